// The layout of the memory report and of about, whose figures depend on
// the session and the machine: every row in its place with its figures
// right-aligned under the headings, digit groups by the decimal-point
// setting, the grand total the sum of the rows, and the physical memory
// line in gigabytes.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "data/dataset.h"
#include "data/memusage.h"
#include "commands/session_fixture.h"

namespace {

// The line ends are dropped, so a line's size counts only its printed columns.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Strips padding and group separators before converting, so "  1,234" with ',' gives 1234. Text
// without a digit makes std::stoll throw.
int64_t figure(const std::string& text, char sep)
{
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != sep) digits += c;
    return std::stoll(digits);
}

class Memory : public SessionTest {
protected:
    // Both settings are globals that outlive a test, so they go back to 0 even when an assertion
    // ends the test early.
    void TearDown() override
    {
        set_dp_comma = 0;
        max_memory = 0;
        SessionTest::TearDown();
    }
};

TEST_F(Memory, EveryRowHasItsFiguresUnderTheHeadings)
{
    ASSERT_EQ(cmd("set obs 3"), 0);
    ASSERT_EQ(cmd("generate double x = 1"), 0);
    struct {
        bool comma;
        char sep;
    } const cases[] = {{false, ','}, {true, '.'}};
    for (const auto& c : cases) {
        set_dp_comma = c.comma ? 1 : 0;
        ASSERT_EQ(cmd("memory"), 0) << out_;
        const std::vector<std::string> lines = lines_of(out_);
        // Rows in printed order. "data & strLs" stands here twice because the report prints it
        // twice.
        const std::vector<std::string> rows = {"data",           "strLs",         "data & strLs",   "data & strLs",
                                               "var. names, %fmts, ...", "overhead", "Orvel matrices", "ado-files",
                                               "stored results", "Trelm matrices", "Trelm functions", "set maxvar usage",
                                               "other",          "grand total"};
        // Index of the next row expected. A line counts only if it starts with that row's name, so
        // a missing or misplaced row leaves the index short of the end.
        size_t at = 0;
        int64_t allocated_sum = 0;
        // No sum of the rows can be -1, so a grand total that is never found fails the comparison
        // below.
        int64_t total = -1;
        // The backslash ending the first raw string escapes the separator; a bare '.' would match
        // any character.
        const std::regex group(std::string(R"(^ *\d{1,3}(\)") + c.sep + R"(\d{3})*$)");
        for (const std::string& line : lines) {
            if (at == rows.size() || line.rfind("    " + rows[at], 0) != 0) continue;
            // Must be fatal: the substr calls below throw if the line is shorter than their start.
            ASSERT_EQ(line.size(), 73u) << line;
            // used ends at column 48, under "used"; allocated at column 73.
            const std::string used = line.substr(29, 19), allocated = line.substr(54, 19);
            EXPECT_TRUE(std::regex_match(used, group)) << line;
            EXPECT_TRUE(std::regex_match(allocated, group)) << line;
            // The name field is 25 wide, so "data" must be followed by 21 blanks.
            EXPECT_EQ(line.substr(4 + rows[at].size(), 25 - rows[at].size()), std::string(25 - rows[at].size(), ' '));
            // Both "data & strLs" rows stay out of the sum, since "data" and "strLs" are already
            // in it.
            if (rows[at] == "grand total")
                total = figure(allocated, c.sep);
            else if (rows[at] != "data & strLs")
                allocated_sum += figure(allocated, c.sep);
            ++at;
        }
        EXPECT_EQ(at, rows.size()) << "row " << (at < rows.size() ? rows[at] : "") << " missing:\n" << out_;
        EXPECT_EQ(total, allocated_sum);
        EXPECT_NE(out_.find("used                allocated"), std::string::npos) << out_;
        EXPECT_EQ(out_.find("maximum allowed"), std::string::npos);
    }
}

TEST_F(Memory, MaximumAllowedShownWhenSet)
{
    max_memory = 2147483648u;
    ASSERT_EQ(cmd("memory"), 0) << out_;
    // The name takes 36 columns, the gap 24 and the figure 13, so it ends at column 73 like the
    // allocated figures.
    const std::regex line(R"(\n    maximum allowed \(set max_memory\) {24}2,147,483,648\n)");
    EXPECT_TRUE(std::regex_search(out_, line)) << out_;
    ASSERT_EQ(cmd("version 11: quietly memory"), 0);
    EXPECT_EQ(run("display r(M_data)"), "2.147e+09\n");
}

TEST_F(Memory, DigitGroups)
{
    char buf[64];
    // The width is a minimum: 1234567 in width 3 still takes 9 characters, while -45678 in width 8
    // gets one leading blank.
    struct {
        int64_t value;
        int width;
        bool comma;
        const char* shown;
    } const cases[] = {
        {0, 5, false, "    0"},
        {999, 3, false, "999"},
        {1000, 7, false, "  1,000"},
        {1234567, 3, false, "1,234,567"},  // never cut
        {1234567, 10, true, " 1.234.567"},
        {-45678, 8, false, " -45,678"},
    };
    for (const auto& c : cases) {
        set_dp_comma = c.comma ? 1 : 0;
        EXPECT_STREQ(mem_fmt_num(buf, c.width, c.value), c.shown) << c.value;
    }
}

TEST_F(Memory, AboutShowsTheProgramAndThePhysicalMemory)
{
    ASSERT_EQ(cmd("about"), 0) << out_;
    const std::regex layout(
        R"(\nOrvel \d+\.\d for Linux \(64-bit\)\nRevision \d{1,2} [A-Z][a-z]{2} \d{4}\n[^\n]+\n\nTotal physical memory: [ \d]{4}\.\d\d GB\n\n)");
    // regex_match must cover the whole output, so an extra line fails too.
    EXPECT_TRUE(std::regex_match(out_, layout)) << out_;
}

}  // namespace
