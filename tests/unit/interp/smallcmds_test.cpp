/*
 * Drives the sort-seed generator, the text and hex helpers, the message table, the profiler, the
 * parse snapshot and the break flags through their public calls. The seed, the profile table, the
 * snapshot objects and the break flags live outside the tests, so a test puts what it reads into a
 * known state before it checks anything. The snapshot test goes furthest: it fills a syntax block
 * by hand, saves it, spoils it, loads it and then loads again with the snapshot gone.
 */
#include "interp/smallcmds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/object_store.h"
#include "interp/dispatch.h"
#include "interp/syntax.h"
#include "interp_fixture.h"
#include "support/output_capture.h"

namespace {

TEST(SortSeed, GeneratorStepsAndDrawsInItsRange)
{
    ASSERT_EQ(sortseed_set("1001"), 0);
    EXPECT_EQ(rng_lcg_range(0, 10), 10);
    const int32_t first = rng_lcg_draw();
    EXPECT_EQ(sortseed_value(), 69037969);  // 1001 x 68969, within 31 bits
    // The draw scales the stepped state, not the seed it started from: 69037969 / 2147483646 x 10
    // is about 0.32, and adding 0.5 and truncating gives 0.
    EXPECT_EQ(first, static_cast<int32_t>(69037969 / 2147483646.0 * 10 + 0.5));
    rng_lcg_range(5, 8);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = rng_lcg_draw();
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 8);
    }
    // The state wraps in 32 bits and keeps 31.
    ASSERT_EQ(sortseed_set("2147483647"), 0);
    rng_lcg_draw();
    // Unsigned arithmetic keeps the expected value defined where an int32 product would overflow.
    // It comes to 2147483648 - 68969 = 2147414679.
    EXPECT_EQ(sortseed_value(), static_cast<int32_t>((2147483647u * 68969u) & 2147483647u));
}

TEST(SortSeed, SetFromText)
{
    // An X ends the number, so 12X99 sets 12. Here 0 stands for the start value 1001 and a minus
    // sign is dropped, while an empty number or one above 2147483647 is refused.
    const struct {
        const char* text;
        int32_t rc;
        int32_t seed;
    } cases[] = {
        {"12", 0, 12}, {"0", 0, 1001}, {"-5", 0, 5}, {"12X99", 0, 12}, {"77Xjunk", 0, 77},
        {"", 198, 0},  {"X12", 198, 0}, {"abc", 198, 0}, {"2147483648", 198, 0},
    };
    for (const auto& c : cases) {
        // Starting from 3 lets a refused text show that it left the old seed alone.
        ASSERT_EQ(sortseed_set("3"), 0);
        output_capture cap;
        EXPECT_EQ(sortseed_set(c.text), c.rc) << c.text;
        EXPECT_EQ(sortseed_value(), c.rc ? 3 : c.seed) << c.text;
        EXPECT_EQ(cap.text(), c.rc ? "invalid sortseed\n" : "") << c.text;
    }
    ASSERT_EQ(sortseed_set("-42"), 0);
    char* text = sortseed_text();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "42");
    // The caller owns the text and releases it with free.
    free(text);
}

TEST(StateTextHelpers, HashAndHexDecoding)
{
    // 96354 is ((97 x 31) + 98) x 31 + 99, taken over the bytes of abc.
    EXPECT_EQ(cmd_str_hash("abc", 3), 16318);  // 96354 mod 20009
    EXPECT_EQ(cmd_str_hash("", 0), 0);
    // Unsigned wrap-around: a long text still lands in 0..20008.
    const std::string long_text(1000, '\xff');
    const int32_t h = cmd_str_hash(long_text.data(), long_text.size());
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 20009);

    unsigned char out[4];
    // The pairs are stored last one first, so the text 0102 puts 02 in out[0] and 01 in out[1].
    syn_hex_decode(out, "0102", 2);
    EXPECT_EQ(out[0], 0x02);
    EXPECT_EQ(out[1], 0x01);
    syn_hex_decode(out, "deadbeef", 4);
    EXPECT_EQ(out[0], 0xef);
    EXPECT_EQ(out[3], 0xde);
    syn_hex_decode(out, "0G", 1);  // not a digit: half-byte 255
    EXPECT_EQ(out[0], 0xff);
}

TEST(LegacyMessages, EntriesAndGaps)
{
    char buf[80];
    EXPECT_STREQ(cmd_msg_text(buf, 93), "insufficient observations\n");
    EXPECT_STREQ(cmd_msg_text(buf, 6), "\r\nInitialization failure.\r\n");
    EXPECT_STREQ(cmd_msg_text(buf, 104), "Component    Eigenvalue     Difference    Proportion    Cumulative\n");
    for (int empty : {0, 2, 9, 10, 15, 20, 38, 40, 41, 43, 48, 53, 61, 62, 64, 65, 87, 88, 105, -1})
        EXPECT_STREQ(cmd_msg_text(buf, empty), "") << empty;
    // The callers' buffer holds 80 bytes, so a text must stay below 80 to leave room for its
    // terminator.
    for (int i = 0; i < CMD_MSG_COUNT; ++i) EXPECT_LT(strlen(cmd_msg_text(buf, i)), 80u) << i;
}

TEST(Profile, AccumulatesTimeAndRunsPerItem)
{
    prog_profile_clear();
    // The third argument is the number of runs to add. The middle call passes 0, so it adds time
    // without a run: 1.75 seconds over 2 runs.
    EXPECT_EQ(prog_profile_add("p", "line 1", 1, 0.5), 0);
    EXPECT_EQ(prog_profile_add("p", "line 1", 0, 0.25), 0);
    EXPECT_EQ(prog_profile_add("p", "line 1", 1, 1.0), 0);
    double t = 0, n = 0;
    ASSERT_TRUE(prog_profile_get("p", "line 1", &t, &n));
    EXPECT_DOUBLE_EQ(t, 1.75);
    EXPECT_DOUBLE_EQ(n, 2);

    // Not recorded: empty texts and the profiler itself.
    prog_profile_add("", "x", 1, 1);
    prog_profile_add("p", "", 1, 1);
    prog_profile_add("profiler", "x", 1, 1);
    EXPECT_FALSE(prog_profile_get("profiler", "x", &t, &n));
    EXPECT_FALSE(prog_profile_get("p", "", &t, &n));

    // Items are told apart by their first 127 bytes.
    const std::string a = std::string(127, 'a') + "1", b = std::string(127, 'a') + "2";
    prog_profile_add("q", a.c_str(), 1, 1);
    prog_profile_add("q", b.c_str(), 1, 1);
    // a and b differ only in byte 128, so looking up a finds the runs of both.
    ASSERT_TRUE(prog_profile_get("q", a.c_str(), &t, &n));
    EXPECT_DOUBLE_EQ(n, 2);
    prog_profile_clear();
}

class Snapshot : public InterpTest {};

TEST_F(Snapshot, ALoadGivesBackTheSavedParse)
{
    syn_local_block lb;
    ASSERT_EQ(lb.init_rc(), 0);
    syn_block* b = lb.get();
    const char* line = "a(1) b";
    b->vl_n = 3;
    for (int i = 0; i < 3; ++i) b->vl_vr[i] = 7 + i;
    b->vl_rcp[1].var = 8;
    b->vl_ngrp = 1;
    b->vl_grp[0] = 2;
    b->has_vl = b->has_if = b->has_wexp = 1;
    b->wt_kind = SYN_WT_F;
    b->ifpgm->code_last = 4;
    b->wepgm->code[0] = OP_NUM;
    b->opt_n = 2;
    // Option entries are addresses inside line, and the load gives the same addresses back, so the
    // text must outlive the snapshot.
    b->opt_at[0] = line;
    b->opt_at[1] = line + 5;
    ASSERT_EQ(syn_snapshot_save(b), 0);
    // Starting at -1 shows that the 3 below was written by the lookup.
    int32_t n = -1;
    ASSERT_NE(obj_find("symbol", 3, &n), nullptr);
    EXPECT_EQ(n, 3);

    // What a later group's command might have left in the block.
    b->vl_n = 0;
    b->vl_vr[2] = 0;
    b->has_vl = b->has_if = b->has_wexp = b->wt_kind = 0;
    b->ifpgm->code_last = -1;
    b->wepgm->code[0] = 0;
    b->opt_n = 0;
    b->vl_ngrp = 0;

    syn_snapshot_load(b);
    EXPECT_EQ(b->vl_n, 3);
    EXPECT_EQ(b->vl_vr[2], 9);
    EXPECT_EQ(b->vl_rcp[1].var, 8);
    EXPECT_EQ(b->vl_ngrp, 1);
    EXPECT_EQ(b->vl_grp[0], 2);
    EXPECT_EQ(b->has_vl + b->has_if + b->has_wexp, 3);
    EXPECT_EQ(b->wt_kind, SYN_WT_F);
    EXPECT_EQ(b->ifpgm->code_last, 4);
    EXPECT_EQ(b->wepgm->code[0], OP_NUM);
    EXPECT_EQ(b->opt_n, 2);
    EXPECT_EQ(b->opt_at[1], line + 5);
    EXPECT_EQ(b->fvtab, nullptr);

    // Without a snapshot the block is left with an empty parse.
    syn_snapshot_drop();
    EXPECT_EQ(obj_find_plain("symbol", 3), nullptr);
    syn_snapshot_load(b);
    EXPECT_EQ(b->vl_n + b->vl_ngrp + b->opt_n + b->has_if + b->has_wexp + b->wt_kind + b->has_vl, 0);
}

TEST(BreakHelpers, ClearBothFlags)
{
    break_flag = 1;
    break_parked = 1;
    cmd_break_clear();
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(break_parked, 0);
}

}  // namespace
