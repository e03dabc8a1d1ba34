// insheet under Break, which no transcript can press: before the values are
// read the dataset in memory stays as it was; while they are read the
// observations completed so far stay. Neither prints the line of the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"

namespace {

constexpr int LINES = 1000;

class InsheetBreakTest : public FileCmdBreakTest {
protected:
    void SetUp() override
    {
        FileCmdBreakTest::SetUp();
        std::string text = "line,square\n";
        for (int i = 1; i <= LINES; ++i) text += std::to_string(i) + "," + std::to_string(i * i) + "\n";
        write_file(".csv", text);
    }
};

TEST_F(InsheetBreakTest, BreakKeepsTheDataOrTheObservationsRead)
{
    // Each pass over the file polls every 100 fields, 20 times: the scan
    // that counts and types the columns comes first, then the values.
    struct {
        int pass;
        bool during_values;
    } cases[] = {{5, false}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        ASSERT_EQ(cmd("drop _all"), 0) << out_;
        ASSERT_EQ(cmd("set obs 3"), 0) << out_;
        ASSERT_EQ(cmd("generate keep = 7"), 0) << out_;
        util_poll_set_rate(100);
        poll_counter = 0;
        break_at_pass(c.pass);
        const std::string line = "insheet using \"" + path_ + "\", clear";
        EXPECT_EQ(cmd(line.c_str()), 1) << out_;
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        EXPECT_EQ(out_.find("error in line"), std::string::npos) << out_;
        if (!c.during_values) {
            EXPECT_EQ(ds_K, 1u);
            EXPECT_EQ(ds_N, 3u);
            EXPECT_EQ(ds_get_num(ds_current, 1, 3), 7);
            continue;
        }
        ASSERT_EQ(ds_K, 2u);
        EXPECT_GT(ds_N, 0u);
        EXPECT_LT(ds_N, static_cast<uint32_t>(LINES));
        // Every observation kept is whole.
        for (uint32_t o = 1; o <= ds_N; ++o) {
            ASSERT_EQ(ds_get_num(ds_current, 1, o), o);
            ASSERT_EQ(ds_get_num(ds_current, 2, o), static_cast<double>(o) * o);
        }
        EXPECT_NE(ds_change_count, 0);
    }
}

}  // namespace
