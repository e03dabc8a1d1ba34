/*
 * Exercises a parser that splits delimited text into cells and judges each column as text or
 * number. The usual path is to load the text with make, run tc_analyse to settle the delimiter,
 * choose with tc_set_use_names whether the first row is names or data, and then read counts,
 * column facts and cells. Cells come out row by row from a position kept in the parser, so
 * successive reads continue where the last one stopped. The last parser tests replace the text
 * with a source callback to reach the cancelled and no-text results.
 */
#include "dataeditor/de_cliptext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/missing.h"
#include "dataeditor/grid_fixture.h"

namespace {

struct ParserFree {
    void operator()(TC_Parser* p) const { tc_free(p); }
};
using parser_ptr = std::unique_ptr<TC_Parser, ParserFree>;

// With the default d no delimiter is given and tc_analyse guesses one. The third field of d is the
// no-merge flag.
parser_ptr make(const std::string& text, TC_Delimiter d = {})
{
    parser_ptr p(tc_new());
    tc_set_text(p.get(), text);
    tc_set_delimiter(p.get(), d);
    return p;
}

// Reads on across row ends, so n is usually rows times columns.
std::vector<std::string> cells(TC_Parser* p, int64_t n)
{
    std::vector<std::string> out;
    std::string c;
    for (int64_t i = 0; i < n; ++i) {
        EXPECT_EQ(tc_next_cell(p, &c), TC_OK);
        out.push_back(c);
    }
    return out;
}

// The name test needs the interpreter's name rules.
class ClipText : public GridTest {};

TEST_F(ClipText, ClassifiesNumbersCodesAndThousands)
{
    // A leading zero makes text, as in "007", but "0" and "0.5" stay numbers. Commas must part
    // groups of three: "1,234" is 1234, while "12,34" and "1,2345" are text.
    struct Case {
        const char* cell;
        int32_t text;
        double value;
    } cases[] = {
        {"007", 1, 0},     {"0123", 1, 0},         {"12,34", 1, 0},      {"1,234.5", 1, 0},
        {"123,", 1, 0},    {"1,2345", 1, 0},       {"abc", 1, 0},        {"0", 0, 0},
        {"0.5", 0, 0.5},   {"10", 0, 10},          {"1,234", 0, 1234},   {"1,234,567", 0, 1234567},
        {"12,345", 0, 12345}, {"1,234.56", 0, 1234.56}, {" 42 ", 0, 42},  {"-3", 0, -3},
    };
    for (const Case& c : cases) {
        std::string cell = c.cell;
        double v = -1;
        int32_t len = -1;
        EXPECT_EQ(tc_classify_cell(nullptr, &cell, &v, &len), c.text) << c.cell;
        if (!c.text) EXPECT_DOUBLE_EQ(v, c.value) << c.cell;
        // The length counts the cell as given, blanks included: " 42 " gives 4.
        EXPECT_EQ(len, static_cast<int32_t>(strlen(c.cell))) << c.cell;
    }
    // Empty and blank cells count as numeric, with the system missing value, so they do not turn a
    // column into text.
    for (const char* missing : {".", "", "   "}) {
        std::string cell = missing;
        double v = 0;
        int32_t len = 0;
        EXPECT_EQ(tc_classify_cell(nullptr, &cell, &v, &len), 0) << '"' << missing << '"';
        EXPECT_EQ(v, MV_SYS);
    }
    std::string ext = ".b";
    double v = 0;
    int32_t len = 0;
    EXPECT_EQ(tc_classify_cell(nullptr, &ext, &v, &len), 0);
    // Extended missing codes sort above MV_SYS.
    EXPECT_GT(v, MV_SYS);
}

TEST_F(ClipText, GuessesTheDelimiterFromTheFirstLine)
{
    // Tab wins over comma and comma over blank, with tab as the fallback. Only the first line
    // counts: the last case yields a blank despite the later tab.
    struct Case {
        const char* text;
        char delim;
    } cases[] = {{"a\tb,c", '\t'}, {"a,b c", ','}, {"a b", ' '}, {"abc", '\t'}, {"a b\nc\td", ' '}};
    for (const Case& c : cases) {
        auto p = make(c.text);
        ASSERT_EQ(tc_analyse(p.get()), TC_OK);
        EXPECT_EQ(tc_get_delimiter(p.get()).delim, c.delim) << c.text;
    }
    auto p = make("a\tb,c");
    tc_analyse(p.get());
    tc_set_use_names(p.get(), 0);
    EXPECT_EQ(tc_column_count(p.get()), 2);
    EXPECT_EQ(cells(p.get(), 2), (std::vector<std::string>{"a", "b,c"}));
}

TEST_F(ClipText, SeparatorsMergeOnlyWhenAsked)
{
    // Unmerged, "a,,b" makes three columns and ",a" is padded to match. Merged, it makes two, yet
    // the leading comma of ",a" still opens an empty cell.
    for (uint8_t no_merge : {1, 0}) {
        auto p = make("a,,b\n,a\n", {',', 0, no_merge, 0});
        tc_analyse(p.get());
        tc_set_use_names(p.get(), 0);
        EXPECT_EQ(tc_column_count(p.get()), no_merge ? 3 : 2);
        const auto got = cells(p.get(), 2 * tc_column_count(p.get()));
        if (no_merge)
            EXPECT_EQ(got, (std::vector<std::string>{"a", "", "b", "", "a", ""}));
        else
            EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "a"}));
    }
}

TEST_F(ClipText, QuotesBindSeparatorsAndLineEnds)
{
    // The text has three line ends but two rows, because the quoted one is bound into its cell.
    auto p = make("\"x,y\",z\n\"two\nlines\",w\n", {',', 0, 1, 0});
    tc_set_bind_quotes(p.get(), 1);
    tc_set_strip_quotes(p.get(), 1);
    tc_analyse(p.get());
    tc_set_use_names(p.get(), 0);
    EXPECT_EQ(tc_column_count(p.get()), 2);
    EXPECT_EQ(tc_row_count(p.get()), 2);
    auto got = cells(p.get(), 4);
    EXPECT_EQ(got, (std::vector<std::string>{"\"x,y\"", "z", "\"two\nlines\"", "w"}));
    double v = 0;
    int32_t len = 0;
    // Cells are delivered with their quotes; classifying strips them in place, and the length is
    // then that of x,y.
    EXPECT_EQ(tc_classify_cell(p.get(), &got[0], &v, &len), 1);
    EXPECT_EQ(got[0], "x,y");
    EXPECT_EQ(len, 3);
}

TEST_F(ClipText, RowsPadAndEmptyLinesCount)
{
    // Merging separators does not merge line ends: the empty line remains a row, and the final
    // line end opens no fourth one.
    for (uint8_t no_merge : {1, 0}) {
        auto p = make("a\n\nb\n", {'\t', 0, no_merge, 0});
        tc_analyse(p.get());
        tc_set_use_names(p.get(), 0);
        EXPECT_EQ(tc_row_count(p.get()), 3);
        EXPECT_EQ(cells(p.get(), 3), (std::vector<std::string>{"a", "", "b"}));
    }
    auto p = make("a,b,c\r\nd\r\n", {',', 0, 1, 0});
    tc_analyse(p.get());
    tc_set_use_names(p.get(), 0);
    EXPECT_EQ(tc_column_count(p.get()), 3);
    EXPECT_EQ(tc_row_count(p.get()), 2);
    // Two rows of three make six cells; the seventh read, past the end, still returns TC_OK with
    // an empty cell.
    EXPECT_EQ(cells(p.get(), 7), (std::vector<std::string>{"a", "b", "c", "d", "", "", ""}));
}

TEST_F(ClipText, FirstRowOfNames)
{
    // An empty name is accepted among valid ones, but numbers or a reserved word such as "if" make
    // the first row data.
    struct Case {
        const char* text;
        uint8_t names;
    } cases[] = {{"name,age\nx,1\n", 1}, {"1995,2000\n3,4\n", 0}, {"id,,score\n1,2,3\n", 1}, {"if,b\n1,2\n", 0}};
    for (const Case& c : cases) {
        auto p = make(c.text, {',', 0, 1, 0});
        ASSERT_EQ(tc_analyse(p.get()), TC_OK);
        EXPECT_EQ(tc_first_row_is_names(p.get()), c.names) << c.text;
    }
    auto p = make("name\tage\nann\t31\nbob\t42\n", {'\t', 0, 1, 0});
    tc_analyse(p.get());
    ASSERT_EQ(tc_set_use_names(p.get(), 1), TC_OK);
    EXPECT_EQ(tc_row_count(p.get()), 2);
    EXPECT_STREQ(tc_column_name(p.get(), 1), "age");
    EXPECT_EQ(tc_column_is_text(p.get(), 0), 1);
    EXPECT_EQ(tc_column_is_text(p.get(), 1), 0);  // the name row never makes a column text
    // The name row does count for the width: "name" has four characters, "ann" and "bob" three.
    EXPECT_EQ(tc_column_width(p.get(), 0), 4);
    EXPECT_EQ(cells(p.get(), 2), (std::vector<std::string>{"ann", "31"}));
    // Rewinding goes back to the very start of the text, so the name row is read as cells even
    // with names in use.
    EXPECT_EQ(std::string(tc_rewind(p.get())).substr(0, 4), "name");
    EXPECT_EQ(cells(p.get(), 1), (std::vector<std::string>{"name"}));
}

TEST_F(ClipText, ColumnFactsGrowPastAHundredAndTwentyColumns)
{
    std::string line;
    for (int i = 0; i < 300; ++i) line += (i ? "\t" : "") + std::string(i == 299 ? "word" : "1");
    // The one-cell first line makes the parser discover the other 299 columns only on the second
    // row.
    auto p = make("1\n" + line + "\n", {'\t', 0, 1, 0});
    tc_analyse(p.get());
    tc_set_use_names(p.get(), 0);
    EXPECT_EQ(tc_column_count(p.get()), 300);
    EXPECT_EQ(tc_column_is_text(p.get(), 299), 1);
    EXPECT_EQ(tc_column_width(p.get(), 299), 4);
    EXPECT_EQ(tc_column_is_text(p.get(), 298), 0);
}

TEST_F(ClipText, RowLimitAndSourceFailures)
{
    std::string text;
    for (int i = 1; i <= 80; ++i) text += std::to_string(i) + "\n";
    auto p = make(text, {'\t', 0, 1, 0});
    tc_set_row_limit(p.get(), 51);
    tc_analyse(p.get());
    tc_set_use_names(p.get(), 0);
    EXPECT_EQ(tc_row_count(p.get()), 51);

    struct Src {
        int asked = 0;
        bool yes = false;
    } src;
    tc_source s;
    s.ctx = &src;
    s.read = [](void*, std::string* t, bool* lossy) {
        *t = "x";
        *lossy = true;
        return true;
    };
    s.ask_lossy = [](void* c) {
        auto* me = static_cast<Src*>(c);
        ++me->asked;
        return me->yes;
    };
    tc_set_source(p.get(), s);
    // A refusal is not remembered: the next tc_analyse asks again, which makes two questions in
    // all.
    EXPECT_EQ(tc_analyse(p.get()), TC_CANCELLED);
    src.yes = true;
    EXPECT_EQ(tc_analyse(p.get()), TC_OK);
    EXPECT_EQ(tc_scan(p.get()), TC_OK);  // asked once with a yes, never again
    EXPECT_EQ(src.asked, 2);
    s.read = [](void*, std::string*, bool*) { return false; };
    tc_set_source(p.get(), s);
    EXPECT_EQ(tc_scan(p.get()), TC_NO_TEXT);
}

TEST_F(ClipText, ValidNames)
{
    EXPECT_TRUE(tc_is_valid_name("price"));
    // "_n" and "if" contain only name characters, so spelling alone does not make a name valid.
    for (const char* bad : {"", "a b", "1x", "_n", "if", "a-b"}) EXPECT_FALSE(tc_is_valid_name(bad)) << bad;
    EXPECT_FALSE(tc_is_valid_name(nullptr));
}

}  // namespace
