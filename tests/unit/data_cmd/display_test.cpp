// display into a macro's text, and the states around a call that no
// transcript reaches: the by prefix, batch mode.
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "data/cmd/display.h"
#include "data_cmd/data_cmd_fixture.h"
#include "interp/macro/macro.h"
#include "interp/syntax/syntax.h"

namespace {

// Runs display in two ways: into a character buffer through dm_display, and as a console line
// through cmd. The buffer tests compare the return code and the built text, once with macrolen
// lowered so that pieces no longer fit. The console tests change one global around the call and
// restore it before checking the result, so the changed state covers the call alone.
class DisplayTest : public DataCmdTest {
protected:
    // The text the directives build in the string form, or the return code.
    std::string into_text(const char* directives, int32_t* rc)
    {
        // Sized from macrolen at the time of the call, so lowering macrolen shrinks the buffer
        // too. The 'x' fill keeps an unwritten buffer from passing as an empty result.
        std::vector<char> buf(static_cast<size_t>(macrolen) + 1, 'x');
        tok_cursor cur;
        tok_init(&cur, directives);
        *rc = dm_display(cur, cmd_dispatch_block, buf.data());
        return buf.data();
    }
};

TEST_F(DisplayTest, StringFormBuildsTheTextWithoutScreenDirectives)
{
    // _col stays a {col 6} directive until _asis turns it into padding: "  a" is three long, two
    // blanks bring b to column 6, and _col(2), already passed, adds nothing before c.
    const struct {
        const char* directives;
        int32_t rc;
        const char* text;
    } cases[] = {
        {"_skip(2) \"a\" _col(6) \"b\"", 0, "  a{col 6}b"},
        {"_asis _skip(2) \"a\" _col(6) \"b\" _col(2) \"c\"", 0, "  a  bc"},
        {"_dup(2) _char(65) \"x\"", 0, "AAx"},
        {"%5s \"ab\" \",\" %-4s \"c\" \"|\"", 0, "   ab,c   |"},
        {"%9.2f 1/4", 0, "     0.25"},
        {"", 0, ""},
        // The screen directives are read as expressions there.
        {"_newline", 111, ""},
        {"as text \"x\"", 111, ""},
        {"_continue", 111, ""},
    };
    for (const auto& c : cases) {
        int32_t rc = -1;
        const std::string text = into_text(c.directives, &rc);
        EXPECT_EQ(rc, c.rc) << c.directives;
        if (!c.rc) {
            EXPECT_EQ(text, c.text) << c.directives;
        }
    }
}

TEST_F(DisplayTest, StringFormDropsPiecesThatDoNotFitAndFillsWithBlanks)
{
    const int32_t saved = macrolen;
    macrolen = 8;
    int32_t rc = -1;
    // The text stops at seven characters here: "abcdef" takes six, "ghi" is dropped whole,
    // _skip(5) is cut to one blank, and "z" finds no room.
    const std::string text = into_text("\"abcdef\" \"ghi\" _skip(5) \"z\"", &rc);
    macrolen = saved;
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(text, "abcdef ");
}

TEST_F(DisplayTest, RefusedUnderBy)
{
    by_state.mode = 1;
    const int32_t rc = cmd("display 1");
    by_state.mode = 0;
    EXPECT_EQ(rc, 190);
    EXPECT_NE(out_.find("request may not be combined with by"), std::string::npos) << out_;
}

TEST_F(DisplayTest, RequestInBatchModeSetsAnEmptyMacro)
{
    // An old value is set first, so that finding nothing afterwards shows the request cleared the
    // macro.
    ASSERT_EQ(mac_set("answer", "old"), 0);
    const int32_t mode = batch_mode;
    batch_mode = 1;
    const int32_t rc = cmd("display \"question? \" _request(answer)");
    batch_mode = mode;
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out_.find("request ignored because of batch mode"), std::string::npos) << out_;
    EXPECT_EQ(mac_find("answer"), nullptr);
}

}  // namespace
