// creturn list: its sections in order, the layout of a value line, and how
// Break ends the listing. The listing shows this machine's date, host and
// folders, so it is checked here rather than in a transcript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cmd/creturn.h"
#include "core/events.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "core_cmd/core_cmd_fixture.h"
#include "support/output_capture.h"
#include "support/setting_guard.h"

namespace {

class CReturn : public CoreCmdTest {
protected:
    std::string creturn(const char* args)
    {
        return run((std::string("creturn ") + args).c_str());
    }

    // The section titles in the order printed (a title is the line above
    // a line of dashes as long as it).
    static std::vector<std::string> titles(const std::string& text)
    {
        std::vector<std::string> out;
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            const size_t nl = text.find('\n', at);
            lines.push_back(text.substr(at, nl - at));
            at = nl + 1;
        }
        for (size_t i = 1; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i] == std::string(lines[i - 1].size(), '-')) out.push_back(lines[i - 1]);
        return out;
    }

    setting_guard<int16_t> version_{set_version};
    setting_guard<uint8_t> debug_{set_debug};
};

TEST_F(CReturn, SectionsInOrder)
{
    const std::vector<std::string> plain = {
        "System values",      "Directories and paths", "System limits",   "Numerical and string limits",
        "Current dataset",    "Memory settings",       "Output settings", "Interface settings",
        "Graphics settings",  "Efficiency settings",   "Network settings", "Update settings",
        "Trace (program debugging) settings", "Trelm settings", "Unicode settings", "Other settings",
        "Other",
    };
    const std::string shown = creturn("list");
    EXPECT_EQ(titles(shown), plain);
    // The last section ends with its rule; the first begins with a blank line.
    EXPECT_EQ(shown.substr(0, 1), "\n");
    EXPECT_EQ(shown.substr(shown.size() - 80), "    " + std::string(75, '-') + "\n");
    EXPECT_EQ(shown.find("c(textsize)"), std::string::npos);

    set_debug = 1;
    std::vector<std::string> with_debug = plain;
    with_debug.push_back("Debug settings");
    const std::string debug = creturn("list");
    EXPECT_EQ(titles(debug), with_debug);
    EXPECT_NE(debug.find("              c(di_g) = \"off\"                      (set gi_d)\n"), std::string::npos);
    EXPECT_NE(debug.find("               c(tol_r) = 1                          (set tol r)\n"), std::string::npos);

    set_debug = 0;
    set_version = 700;
    EXPECT_NE(creturn("list").find("            c(textsize) = 100                        (set textsize)\n"),
              std::string::npos);
}

TEST_F(CReturn, OutputSectionHasNoClosingRule)
{
    const std::string shown = creturn("list");
    EXPECT_NE(shown.find("      c(coeftabresults) = \"on\"                       (set coeftabresults)\n"
                         "\n"
                         "Interface settings\n"),
              std::string::npos);
}

TEST_F(CReturn, ValueLines)
{
    struct {
        const char* name;
        const char* note;
        const char* shown;
    } cases[] = {
        {"N", nullptr, "                   c(N) = 0\n"},
        {"matsize", "{help matsize:set matsize}",
         "             c(matsize) = 100                        (set matsize)\n"},
        {"dirsep", nullptr, "              c(dirsep) = \"/\"\n"},
        {"Months", nullptr, "              c(Months) = \"January February ..\"\n"},
        {"max_memory", nullptr, "          c(max_memory) = .\n"},
        {"max_width_theory", nullptr, "    c(max_width_theory) = 1048576\n"},
        {"curscm", "x", "              c(curscm) = \"\"                         (x)\n"},
        {"a_name_longer_than_twenty", nullptr, ""},  // no such value: nothing
    };
    for (const auto& c : cases) {
        output_capture cap(79);
        creturn_line(c.name, c.note);
        EXPECT_EQ(cap.text(), c.shown) << c.name;
    }
}

// The executor clears a Break before it runs a line, so the handler is
// called with Break already pressed.
TEST_F(CReturn, BreakEndsTheListing)
{
    output_capture cap(79);
    tok_cursor cur;
    tok_init(&cur, "list");
    cmd_ctx ctx{cur, cmd_dispatch_block, by_state, 0, 0, "creturn", "creturn", cmd_var_mark, true, false, 0};
    break_flag = 1;
    EXPECT_NE(cmd_creturn(ctx), 0);
    break_flag = 0;
    EXPECT_EQ(titles(cap.text()), std::vector<std::string>{"System values"});
}

}  // namespace
