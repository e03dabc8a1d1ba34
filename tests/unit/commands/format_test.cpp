// The %fmt readers that other commands share, and the note about business
// calendars that are not loaded.
#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/tokenizer.h"
#include "data/cmd/format.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"
#include "interp/syntax/names.h"

namespace {

// The tests may replace the global date hooks; each fixture object keeps a copy and puts it back.
class FormatTest : public SessionTest {
protected:
    void TearDown() override
    {
        // Without this, later tests in the same process would go on using the replaced parse hook.
        fmt_date_hooks = saved_dates_;
        SessionTest::TearDown();
    }
    // Formats lie end to end, DS_FMT_SIZE bytes per variable, and variable numbers start at 1, so
    // variable 2 is at offset DS_FMT_SIZE. The variable must exist, since index 0 would point
    // before the block.
    std::string format_of(const char* var) const
    {
        return ds_fmt + static_cast<size_t>(syn_var_index(var) - 1) * DS_FMT_SIZE;
    }
    // Initialized as the fixture object is built, before the test body can change the hooks.
    fmt_date_hooks_t saved_dates_ = fmt_date_hooks;
};

TEST(FormatToken, KindsAndTheCursorAfterTheToken)
{
    // Two refusals differ in the cursor: "9s" where only numeric is allowed is consumed whole,
    // while a leading blank leaves " 9.2f" unread. In both dst stays empty.
    const struct {
        const char* text;  // after the "%"
        int kinds;
        int kind;
        const char* format;
        const char* rest;
    } cases[] = {
        {"9.2f x", FMT_ALLOW_ANY, DM_FMT_NUMERIC, "%9.2f", " x"},
        {"-12s", FMT_ALLOW_ANY, DM_FMT_STRING, "%-12s", ""},
        {"~8s rest", FMT_ALLOW_ANY, DM_FMT_STRING, "%~8s", " rest"},
        {"9s", FMT_ALLOW_NUMERIC, DM_FMT_INVALID, "", ""},
        {"9.2q", FMT_ALLOW_ANY, DM_FMT_INVALID, "", ""},
        {" 9.2f", FMT_ALLOW_ANY, DM_FMT_INVALID, "", " 9.2f"},
    };
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.text);
        char dst[DS_FMT_SIZE] = "";
        EXPECT_EQ(dm_fmt_parse_arg(&cur, dst, c.kinds), c.kind) << c.text;
        EXPECT_STREQ(dst, c.format) << c.text;
        EXPECT_STREQ(tok_rest(&cur), c.rest) << c.text;
    }
}

TEST_F(FormatTest, BusinessCalendarNotLoadedIsANote)
{
    // Business-date formats parse as dates of unit b.
    fmt_date_hooks.parse = [](const char* text, fmt_date_spec* out) {
        // Only the three-character prefix is compared, so whatever calendar name follows is
        // accepted; other formats get 1.
        if (strncmp(text, "%tb", 3) != 0) return 1;
        out->width = 9;
        out->unit = 'b';
        return 0;
    };
    ASSERT_EQ(cmd("set obs 1"), 0);
    ASSERT_EQ(cmd("generate d = 1"), 0);
    // A missing calendar gives a note, not an error: the code is 0 and the format is stored all
    // the same.
    EXPECT_EQ(cmd("format d %tbnosuchcal"), 0) << out_;
    EXPECT_NE(out_.find("note: file nosuchcal.ovbcal not found"), std::string::npos) << out_;
    EXPECT_EQ(format_of("d"), "%tbnosuchcal");
    // The format may also come before the variable, and it replaces the one stored above.
    EXPECT_EQ(cmd("format %tbmycal d"), 0);
    EXPECT_NE(out_.find("note: file mycal.ovbcal not found"), std::string::npos) << out_;
    EXPECT_EQ(format_of("d"), "%tbmycal");
}

}  // namespace
