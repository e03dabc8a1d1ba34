// What set changes that no command shows again: the seed of the old
// generator, the prefix of old versions, the switches without a c() value,
// the level trace counts its depth from, and what every integer setting
// does with zero and negative values. What set prints and the values
// c() and query show are in the transcripts under tests/scripts/core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cmd/set_cmd.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "core_cmd/core_cmd_fixture.h"
#include "interp/rng/sortseed.h"
#include "interp/syntax/syntax.h"
#include "support/setting_guard.h"

namespace {

class SetCmd : public CoreCmdTest {
protected:
    int32_t set(const std::string& rest)
    {
        run(("set " + rest).c_str());
        return cmd_rc;
    }
    setting_guard<int16_t> version_{set_version};
    setting_guard<int32_t> old_seed_{set_old_seed};
};

TEST_F(SetCmd, OldSeedIsMadeOddAndPositive)
{
    set_version = 300;  // "seed" is the old generator's
    EXPECT_EQ(set("seed -4"), 0);
    EXPECT_EQ(set_old_seed, 5);
    EXPECT_EQ(set("seed 0"), 0);
    EXPECT_EQ(set_old_seed, 1001);
    set_version = 1420;  // then only under its own name
    EXPECT_EQ(set("seed0 6"), 0);
    EXPECT_EQ(set_old_seed, 7);
    EXPECT_EQ(set("seed0 x"), 198);
    EXPECT_EQ(set_old_seed, 7);
}

TEST_F(SetCmd, OldVersionsHaveAPrefix)
{
    const std::string saved = set_old_prefix;
    set_version = 600;
    EXPECT_EQ(set("p old"), 0);
    EXPECT_STREQ(set_old_prefix, "old");
    snprintf(set_old_prefix, sizeof set_old_prefix, "%s", saved.c_str());
}

TEST_F(SetCmd, SwitchesWithoutAValueToShow)
{
    const struct {
        const char* line;
        uint8_t* value;
        uint8_t want;
    } cases[] = {
        {"beep on", &set_beep, 1},
        {"bmat on", &set_bmat, 1},
        {"rssmat on", &set_rssmat, 1},
        {"excelxlsxlargefile on", &set_excelxlsxlargefile, 1},
        {"graphexttext off", &set_graphexttext, 0},
        {"dlgcert on whatever", &set_dlgcert, 1},
    };
    for (const auto& c : cases) {
        const uint8_t saved = *c.value;
        *c.value = !c.want;
        EXPECT_EQ(set(c.line), 0) << c.line;
        EXPECT_EQ(*c.value, c.want) << c.line;
        *c.value = saved;
    }
}

// Trace covers the nesting depths from the one it was switched on at. The
// handler runs as the executor would run it three contexts down (the
// contexts restore the trace settings when they end, so a do-file cannot
// show it from outside).
TEST_F(SetCmd, TraceCountsItsDepthFromTheLevelItWasSetAt)
{
    setting_guard<int32_t> base(set_trace_base), limit(set_trace_limit);
    setting_guard<uint8_t> trace(set_trace);
    setting_guard<int32_t> depth(exec_depth, 3);
    for (const char* line : {"tracedepth 2", "trace on"}) {
        tok_cursor cur;
        tok_init(&cur, line);
        syn_block_reset(&cmd_dispatch_block);
        cmd_ctx ctx{cur, cmd_dispatch_block, by_state, 0, 0, "set", "set", cmd_var_mark, true, false, 0};
        EXPECT_EQ(cmd_set(ctx), 0) << line;
    }
    EXPECT_EQ(set_trace_base, 3);
    EXPECT_EQ(set_trace_limit, 5);
}

// Every setting that holds an integer, as the settings table lists them:
// set to 0 or to -1 it either holds that value afterwards (within the row's
// range, when it has one) or is refused with 198 and keeps the value it
// had. fvwrap alone turns values below 1 into 1. None may take the command
// and then store something else, or ignore it.
TEST_F(SetCmd, IntegerSettingsTakeOrRefuseZeroAndNegatives)
{
    // The value the setting holds; false when the row holds no integer.
    auto value_of = [](const set_entry& e, int64_t* v) {
        if (e.action == SET_A_SORTSEED) {
            *v = sortseed_value();
            return true;
        }
        char text[256];
        set_value_text(e, text, sizeof text);
        char* end = nullptr;
        *v = strtoll(text, &end, 10);
        return text[0] && *end == 0;
    };
    size_t n = 0;
    const set_entry* table = set_table(&n);
    std::vector<std::string> seen;
    for (size_t i = 0; i < n; ++i) {
        const set_entry& e = table[i];
        if (!set_available(e) || e.action == SET_A_IRRELEVANT || e.action == SET_A_IRRELEVANT_OLD) continue;
        int64_t before = 0;
        if (!value_of(e, &before)) continue;
        seen.push_back(e.name);
        for (int64_t typed : {0, -1}) {
            const std::string line = std::string(e.name) + " " + std::to_string(typed);
            const int32_t rc = set(line);
            int64_t after = 0;
            ASSERT_TRUE(value_of(e, &after)) << line;
            if (rc == 0) {
                const int64_t want = strcmp(e.name, "fvwrap") == 0 && typed < 1 ? 1 : typed;
                EXPECT_EQ(after, want) << "set " << line << " was taken and " << after << " stored";
                if (e.lo < e.hi) EXPECT_TRUE(after >= e.lo && after <= e.hi) << "set " << line << " stored " << after;
            } else {
                EXPECT_EQ(rc, 198) << "set " << line;
                EXPECT_EQ(after, before) << "set " << line << " was refused but changed the value";
            }
            if (after == before) continue;
            if (e.action == SET_A_SORTSEED) ASSERT_EQ(sortseed_set(std::to_string(before).c_str()), 0);
            else ASSERT_EQ(set(std::string(e.name) + " " + std::to_string(before)), 0) << e.name;
        }
    }
    for (const char* name : {"adosize", "java_heapinit", "linesize", "sortseed", "tracedepth"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name << " was not tried";
}

}  // namespace
