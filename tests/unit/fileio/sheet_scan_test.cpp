// The in-memory field scanner and number conversion of the delimited-text
// reader, held against what they replace: the character reader over the
// same bytes and syn_str_to_num over the same texts. Texts are drawn from
// small alphabets of the characters that matter (quotes, delimiters, every
// line end, blanks, NUL), so that their mixtures come up often.
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/numparse.h"
#include "fileio/text/sheet_reader.h"
#include "fileio/text/sheet_scan.h"

namespace {

struct field_seen {
    std::string text;
    int32_t raw_len;
    bool quoted;
    bool eol;
    bool operator==(const field_seen&) const = default;
};

std::string show(const std::vector<field_seen>& v)
{
    std::string s;
    for (const auto& f : v)
        s += "[" + f.text + "|" + std::to_string(f.raw_len) + (f.quoted ? "q" : "") + (f.eol ? "$" : "") + "]";
    return s;
}

// Every field of the file by the character reader, from its first line.
std::vector<field_seen> by_characters(const std::string& bytes, char delim, int32_t limit)
{
    std::string name = ::testing::TempDir() + "orvel_sheet_scan_XXXXXX";
    const int fd = mkstemp(name.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::vector<field_seen> out;
    auto r = std::make_unique<io_sheet_reader>();
    io_sheet_open(r.get(), fd, limit);
    r->delim = delim;
    if (io_sheet_rewind(r.get()) == 0) {
        for (;;) {
            EXPECT_EQ(io_sheet_field(r.get()), 0);
            if (r->eof) break;
            out.push_back({r->text, r->raw_len, r->quoted, r->eol});
        }
    }
    close(fd);
    unlink(name.c_str());
    return out;
}

// The same from memory, the bytes cut into parts at io_sheet_cut's points
// (searched from every `step` bytes), each part read on its own.
std::vector<field_seen> by_parts(const std::string& bytes, char delim, int32_t limit, size_t step)
{
    const char* data = bytes.data();
    const size_t size = bytes.size();
    std::vector<field_seen> out;
    const size_t start = io_sheet_first_line(data, size);
    if (start == size) return out;
    std::vector<size_t> cuts{start};
    size_t quotes = 0, counted = 0;
    for (size_t from = step; from < size; from += step) {
        for (; counted < from; ++counted) quotes += data[counted] == '"';
        const size_t cut = io_sheet_cut(data, size, from, quotes & 1);
        if (cut > cuts.back()) cuts.push_back(cut);
    }
    cuts.push_back(size);
    auto c = std::make_unique<io_sheet_cursor>();
    io_sheet_span f;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        io_sheet_cursor_init(c.get(), data + cuts[k], data + size, delim, limit);
        for (;;) {
            const char* p = io_sheet_line_start(c->p, data + size);
            if (p == data + size || p >= data + cuts[k + 1]) break;
            c->p = p;
            do {
                io_sheet_next(c.get(), &f);
                out.push_back({std::string(f.text, static_cast<size_t>(f.len)), f.raw_len, f.quoted, f.eol});
            } while (!f.eol);
        }
    }
    return out;
}

TEST(SheetScan, FieldsAreTheCharacterReadersWhereverTheFileIsCut)
{
    // Blank lines, leading blank-only lines of commas and tabs, quotes that
    // open mid-field, pairs of quotes, line ends inside quotes, NUL bytes,
    // a long field past a small limit, the last line with or without its end.
    const std::string alphabet[] = {"a", "7", " ", ",", "\t", "\"", "\r", "\n", "\r\n", std::string(1, '\0'), ";",
                                    "bcdefgh", "  ", "\"\""};
    std::mt19937 rng(20261218);
    for (int i = 0; i < 3000; ++i) {
        std::string bytes;
        const int n = static_cast<int>(rng() % 60);
        for (int k = 0; k < n; ++k) bytes += alphabet[rng() % std::size(alphabet)];
        for (const char delim : {',', '\t', ' ', ';'}) {
            for (const int32_t limit : {2045, 3}) {
                const auto want = by_characters(bytes, delim, limit);
                for (const size_t step : {size_t{1}, size_t{7}, size_t{1000}}) {
                    const auto got = by_parts(bytes, delim, limit, step);
                    ASSERT_EQ(show(got), show(want)) << "bytes " << testing::PrintToString(bytes) << " delim "
                                                     << int{delim} << " limit " << limit << " step " << step;
                }
            }
        }
    }
}

void expect_same_number(const std::string& text)
{
    double want = 0, got = 0;
    const bool want_ok = syn_str_to_num(text.c_str(), &want, 0) == 0;
    const bool got_ok = io_text_number(text.data(), static_cast<int32_t>(strlen(text.c_str())), &got);
    ASSERT_EQ(got_ok, want_ok) << testing::PrintToString(text);
    if (want_ok) ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << testing::PrintToString(text);
}

TEST(SheetScan, NumbersAreTheParsersToTheBit)
{
    const char* texts[] = {
        "0", "-0", "+0", "-0.0", "+5", "-7", "007", "12", "1.", ".5", "-.5", "+.5", "5.", ".", "-", "+", "-.",
        "1e5", "1E+05", "1e-5", "1.5e-3", "1e", "1e+", "e5", ".e5", "1.e5", "1d3", "1D-2", "1.5d+3", "1e5 ",
        " 12", "  -3.5", "12 ", "1 2", "1.2.3", "--1", "+-1", "0x10", "1,5", "inf", "-inf", "nan", "NaN",
        "infinity", "1.8X+001", "1.0000000000000X+000", "-1.8x+01", "0.0000000000000X-3ff", "1.fffffffffffffX+3ff",
        "1.8X+401", "1e308", "1.7976931348623157e308", "1.7976931348623159e308", "8.98846567431158e307",
        "9e307", "1e400", "-1e400", "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
        "2.2250738585072011e-308", "2.2250738585072014e-308", "1e-400", "-1e-400", "7.2e-323", "-1.5e-310",
        "0.000000000000000000000000000000000000000000001e-300", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827021181583404541015625", "9007199254740993", "9007199254740992",
        "999999999999999", "1000000000000000", "1234567890123456", "18446744073709551616", "3.14159265358979323846",
        "-1423.8250364546311", "2147483620", "2147483621", "-2147483647", "-2147483648", "40000", "32740",
        "100", "101", "-127", "-128", "", " ", "a", "1a", "a1"};
    for (const char* t : texts) expect_same_number(t);

    // Drawn texts: signs, digit runs of every length, points, exponents.
    const std::string parts[] = {"", "-", "+", "0", "1", "9", "12345678", "000", ".", "e", "E", "d", "-", "+", "5",
                                 "99999999999999999999", "3", " ", "x", "X"};
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        const int n = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < n; ++k) t += parts[rng() % std::size(parts)];
        expect_same_number(t);
    }
    // Doubles written with every precision, and the shortest text.
    std::uniform_real_distribution<double> u(-30, 30);
    for (int i = 0; i < 50000; ++i) {
        const double x = std::pow(10.0, u(rng)) * (rng() % 2 ? 1 : -1);
        char buf[64];
        snprintf(buf, sizeof buf, "%.*g", 1 + static_cast<int>(rng() % 19), x);
        expect_same_number(buf);
        snprintf(buf, sizeof buf, "%.*f", static_cast<int>(rng() % 12), x);
        expect_same_number(buf);
    }
}

}  // namespace
