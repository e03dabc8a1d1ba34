// What set changes that no command shows again: the seed of the old
// generator, the prefix of old versions, the switches without a c() value,
// and the level trace counts its depth from. What set prints and the values
// c() and query show are in the transcripts under tests/scripts/core.
#include <gtest/gtest.h>

#include <string>

#include "core/cmd/set_cmd.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "core_cmd/core_cmd_fixture.h"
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

}  // namespace
