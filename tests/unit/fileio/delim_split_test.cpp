// The splitter of import delimited read in parts on the threads, held
// against its reading of the text whole: the same records, cells, rows,
// names, failures and messages wherever the parts are cut, with texts
// drawn from small alphabets of the characters that matter (quotes,
// delimiters, every line end, blanks, NUL), so that a line end in quotes
// at a cut, a record running over several parts, a failure after the last
// row chosen and a row range ending inside a part come up often.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fileio/text/delim_split.h"

namespace {

// The table as text: each record's row and cells (' after a cell marked
// as no field in quotes), then the flags.
std::string shown(const io_delim_table& t)
{
    std::string s;
    for (size_t r = 0; r < t.records(); ++r) {
        s += std::to_string(t.row_of(r)) + ":";
        for (size_t j = 0; j < t.width(r); ++j) {
            size_t len;
            const char* p = t.cell(t.first[r] + j, &len);
            s += "[" + std::string(p, len) + "]";
            if (t.unquoted.size() && t.unquoted[t.first[r] + j]) s += "'";  // a field not in quotes
        }
        s += "\n";
    }
    s += std::string(t.names ? "names " : "") + (t.names_auto ? "auto " : "") + (t.row_end ? "row_end " : "");
    for (const uint8_t k : t.kinds) s += std::to_string(k);
    if (t.nul_record != SIZE_MAX) s += " nul " + std::to_string(t.nul_record) + "@" + std::to_string(t.nul_line);
    return s;
}

std::string split_shown(const std::string& text, const io_delim_opts& o)
{
    io_delim_table t;
    io_delim_error e;
    const int32_t rc = io_delim_split(text.data(), text.size(), o, &t, &e);
    if (rc) return "rc " + std::to_string(rc) + ": " + e.message;
    // A cell with a NUL byte is said to be possible.
    for (size_t r = 0; r < t.records(); ++r)
        for (size_t j = 0; j < t.width(r); ++j) {
            size_t len;
            const char* p = t.cell(t.first[r] + j, &len);
            if (std::string(p, len).find('\0') != std::string::npos && !t.nul) return "a NUL byte not told";
        }
    return shown(t);
}

TEST(DelimSplit, PartsReadTheTextAsAWholeReadingDoes)
{
    const std::string alphabet[] = {"a",  "17", " ", ",",  ";", "\"", "\"\"", "\r", "\n", "\r\n", "\n\n", "||",
                                    "|",  "\t", ".", ".b", "NA", "x y", std::string(1, '\0')};
    struct delims {
        std::vector<std::string> d;
        bool collapse;
    };
    const delims choices[] = {{{","}, false}, {{",", ";"}, true}, {{"||"}, false}, {{","}, true}, {{" "}, false}};
    std::mt19937 rng(20261230);
    for (int i = 0; i < 2500; ++i) {
        std::string text;
        const int n = static_cast<int>(rng() % (i % 8 == 0 ? 400 : 50));
        for (int k = 0; k < n; ++k) text += alphabet[rng() % std::size(alphabet)];
        io_delim_opts o;
        const delims& d = choices[rng() % std::size(choices)];
        o.delims = d.d;
        o.collapse = d.collapse;
        o.bind = static_cast<io_bind>(rng() % 3);
        o.strip = static_cast<io_strip>(rng() % 3);
        const int names = static_cast<int>(rng() % 4);
        o.names_row = names == 0 ? -1 : names == 1 ? 0 : static_cast<int32_t>(rng() % 4 + 1);
        if (rng() % 3 == 0) o.row0 = rng() % 4 + 1;
        if (rng() % 3 == 0) o.row1 = std::max<int64_t>(o.row0, 1) + rng() % 5;
        if (rng() % 4 == 0) o.col0 = static_cast<int32_t>(rng() % 3 + 1);
        if (rng() % 4 == 0) o.col1 = std::max(o.col0, 1) + static_cast<int32_t>(rng() % 3);
        if (rng() % 4 == 0) o.string_cols = {static_cast<int32_t>(rng() % 3 + 1)};
        if (rng() % 4 == 0) o.numeric_cols = {static_cast<int32_t>(rng() % 3 + 1)};
        if (rng() % 6 == 0) o.maxvar = static_cast<int32_t>(rng() % 4 + 1);
        o.mark_unquoted = rng() % 2 == 0;
        o.part_bytes = text.size() + 1;
        const std::string whole = split_shown(text, o);
        for (const size_t part : {size_t{1}, size_t{2}, size_t{5}, size_t{13}}) {
            o.part_bytes = part;
            ASSERT_EQ(split_shown(text, o), whole) << "text " << testing::PrintToString(text) << " part " << part;
        }
    }
}

// The first record past the names with a NUL byte in a kept cell, and the
// line of the text it starts on, whether the text is read whole or in parts
// of a few bytes: blank lines and line ends in quotes before it counted,
// a NUL in the names or in a row or column not kept passed over.
TEST(DelimSplit, TheFirstRecordHoldingANulIsFoundWithItsLine)
{
    const std::string nul(1, '\0');
    struct nul_case {
        std::string text;
        int64_t row0;
        int32_t col0;
        size_t record;  // SIZE_MAX: none
        int64_t line;
    };
    const nul_case cases[] = {
        {"a,b\n1,2\n3" + nul + "4,5\n", -1, -1, 2, 3},
        {"a,b\r\n1,2\r\n3,x" + nul + "\r\n", -1, -1, 2, 3},
        {"a,b\n\n  \n1,x" + nul + "y\n", -1, -1, 1, 4},
        {"a,b\n\"x\ny\",1\n2,z" + nul + "z\n", -1, -1, 2, 4},
        {"a" + nul + ",b\n1,2\n", -1, -1, SIZE_MAX, 0},
        {"a,b\n1,x" + nul + "\n2,y\n3,z" + nul + "\n", 3, -1, 2, 4},
        {"a,b\n1" + nul + ",x\n2,y" + nul + "\n", -1, 2, 2, 3},
    };
    for (const nul_case& c : cases) {
        io_delim_opts o;
        o.delims = {","};
        o.row0 = c.row0;
        o.col0 = c.col0;
        for (const size_t part : {c.text.size() + 1, size_t{1}, size_t{3}}) {
            o.part_bytes = part;
            io_delim_table t;
            io_delim_error e;
            ASSERT_EQ(io_delim_split(c.text.data(), c.text.size(), o, &t, &e), 0) << e.message;
            EXPECT_EQ(t.nul_record, c.record) << testing::PrintToString(c.text) << " part " << part;
            EXPECT_EQ(t.nul_line, c.line) << testing::PrintToString(c.text) << " part " << part;
        }
    }
}

// A delimiter that holds a line end after its first byte joins lines, so
// such a text is read whole.
TEST(DelimSplit, ADelimiterHoldingALineEndJoinsLines)
{
    io_delim_opts o;
    o.delims = {";\n"};
    o.names_row = 0;
    o.part_bytes = 1;
    EXPECT_EQ(split_shown("a;\nb\nc;\nd\n", o), "1:[a][b]\n2:[c][d]\n");
}

}  // namespace
