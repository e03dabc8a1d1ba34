// The dialog language's number arguments and formatted texts, which no
// command reaches directly: how an absent number is told from a given
// missing one, and which template arguments a formatted text keeps.
#include <gtest/gtest.h>

#include <string>

#include "core/missing.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"

namespace {

class DialogArgs : public InterpTest {
protected:
    void TearDown() override
    {
        for (const char* m : {"NUM", "TXT", "EMPTY", "DOT"}) mac_drop(m);
        InterpTest::TearDown();
    }
};

TEST_F(DialogArgs, NumbersKeepTheirIndicator)
{
    mac_set("NUM", "2.5");
    mac_set("TXT", "abc");
    mac_set("EMPTY", "");
    mac_set("DOT", ".");
    const struct {
        const char* text;
        double value;  // MV_SYS: missing
        bool given;    // the indicator is not empty
    } cases[] = {
        {"7", 7, true},
        {"-1.5e3", -1500, true},
        {"literal -4", -4, true},
        {".", MV_SYS, true},
        {"global NUM", 2.5, true},
        {"global DOT", MV_SYS, true},
        {"global TXT", MV_SYS, false},
        {"global EMPTY", MV_SYS, false},
        {"global NOSUCH", MV_SYS, false},
        {"literal x", MV_SYS, false},
        {"", MV_SYS, false},
        {"r(nosuch)", MV_SYS, true},
        {"c(maxdb)", 50, true},
        {"class nosuch.member", MV_SYS, false},
    };
    for (const auto& c : cases) {
        std::string indicator;
        const double v = dlg_text_number(c.text, &indicator);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(!indicator.empty(), c.given) << c.text;
    }
}

TEST_F(DialogArgs, FormattedTextFillsItsTemplate)
{
    mac_set("TXT", "abc");
    const struct {
        const char* args;
        const char* want;
    } cases[] = {
        {"\"only one\"", "only one"},
        {"\"{0} and {1}\" x \"global TXT\"", "x and abc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.args);
        EXPECT_EQ(dlg_format_text_arg(&cur), c.want) << c.args;
    }
}

TEST_F(DialogArgs, FormattedTextLeavesOutWhatWouldOverflow)
{
    // Two arguments of 3,000 bytes pass the list's 5,393 bytes together:
    // the second is left out, the short one after it kept.
    const std::string big(3000, 'x');
    const std::string args = "\"{0}|{1}\" " + big + " " + big + " tail";
    tok_cursor cur;
    tok_init(&cur, args.c_str());
    EXPECT_EQ(dlg_format_text_arg(&cur), big + "|tail");
}

}  // namespace
