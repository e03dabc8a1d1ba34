// The matrix language's Unicode built-ins as kernels: the frame's checks and
// codes, element-by-element results over arrays and views, the in-place
// paths and the outputs written into arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "core/hooks.h"
#include "core/missing.h"
#include "support/output_capture.h"
#include "support/temp_files.h"
#include "unicode/function_locale.h"
#include "unicode/loc_tables.h"
#include "unicode/locale_info.h"
#include "trelm/builtins/unicode/tlb_uconv.h"
#include "trelm/builtins/unicode/tlb_ulocinfo.h"
#include "trelm/builtins/unicode/tlb_uregex.h"
#include "trelm/builtins/unicode/tlb_ustr.h"
#include "trelm/builtins/unicode/tlb_uword.h"

namespace tlk {

using kernel = tl_kernel;

tl_val S(std::string s) { return tl_str_scalar(std::move(s)); }
tl_val R(double x) { return tl_real_scalar(x); }
// A value of kind -1, which the argument checks turn down with 3102.
tl_val fn_value()
{
    tl_val v;
    v.kind = -1;
    return v;
}
// Marks a copy of the value as a view (kind 1); the data stays in the value itself. Kernels read a
// view's strings only up to the first NUL, and refuse a view with 3103 where an argument is to be
// written.
tl_val as_view(tl_val v)
{
    v.kind = 1;
    return v;
}

// Runs a kernel; the result, or "rc=N" when it failed (then the arguments
// and the result must be untouched, and the kernel's name stays set).
tl_val run(kernel k, tl_args a, int* rc = nullptr)
{
    // The arguments came in by value, so whatever a kernel writes into them is lost here. Tests
    // that look at an argument afterwards call the kernel directly on their own tl_args.
    tl_val res;
    const int r = k(a, res);
    if (rc) *rc = r;
    return res;
}

int code(kernel k, tl_args a)
{
    tl_val res;
    return k(a, res);
}

std::string str1(kernel k, tl_args a)
{
    int rc = 0;
    tl_val r = run(k, std::move(a), &rc);
    if (rc) return "rc=" + std::to_string(rc);
    EXPECT_EQ(r.eltype, TL_STRING);
    EXPECT_TRUE(r.scalar());
    return r.str.empty() ? "<none>" : r.str[0];
}

double real1(kernel k, tl_args a)
{
    int rc = 0;
    tl_val r = run(k, std::move(a), &rc);
    // Failures map below -100000, so 3254 reads as -103254, and a result without elements reads as
    // -99999. Neither can be mistaken for a value expected in these tests, the lowest of which is
    // -1001.
    if (rc) return -100000 - rc;
    EXPECT_EQ(r.eltype, TL_REAL);
    EXPECT_TRUE(r.scalar());
    return r.re.empty() ? -99999 : r.re[0];
}

}  // namespace tlk

using namespace tlk;

// ---- The frame ----------------------------------------------------------------

TEST(TrelmFrame, PositionNumbersAndArgumentChecks)
{
    // Both system and extended missing values become the largest int32, which callers can treat as
    // "to the end".
    EXPECT_EQ(tl_pos32(MV_SYS), 2147483647);
    EXPECT_EQ(tl_pos32(mv_ext(3)), 2147483647);
    EXPECT_EQ(tl_pos32(1e12), 2147483647);
    EXPECT_EQ(tl_pos32(-1e12), INT32_MIN);
    // The second argument replaces the lower bound. With -2147483647 the position can still be
    // negated within int32, which INT32_MIN cannot.
    EXPECT_EQ(tl_pos32(-1e12, -2147483647), -2147483647);
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(tl_pos32(-2.9), -2);
    EXPECT_EQ(tl_pos32(2.9), 2);

    // The first failing argument decides; the name stays for the report.
    struct {
        kernel k;
        tl_args a;
        // In these cases 3253 means a real was needed, 3254 a string, 3200 shapes that do not fit
        // together, 3204 a matrix where a scalar is needed, and 3103 a view in a place that does
        // not accept one. Within one argument the type is tested before the shape: ustrpos given a
        // 1 x 2 real matrix as its second argument returns 3254, while a 1 x 2 string matrix
        // returns 3204.
        int rc;
        // The reported name need not resemble the C++ one: tlb_ustrpos reports ustrfindfirst() and
        // tlb_ustrrpos reports ustrfindlast().
        const char* name;
    } const cases[] = {
        {tlb_ustrlen, {fn_value()}, 3102, "ustrlen()"},
        {tlb_ustrlen, {R(1)}, 3254, "ustrlen()"},
        {tlb_getlocale, {S("x")}, 3253, "getlocale()"},
        {tlb_udsubstr, {S("a"), tl_real_mat(2, 2, {1, 1, 1, 1}), R(1)}, 3200, "udsubstr()"},
        {tlb_udsubstr, {S("a"), S("1"), tl_real_mat(2, 2, {})}, 3253, "udsubstr()"},
        {tlb_usubstr, {tl_str_mat(1, 3, {"a", "b", "c"}), tl_real_mat(3, 1, {1, 1, 1}), R(1)}, 3200, "usubstr()"},
        {tlb_ustrpos, {S("abc"), tl_str_mat(1, 2, {"a", "b"})}, 3204, "ustrfindfirst()"},
        {tlb_ustrpos, {S("abc"), tl_real_mat(1, 2, {1, 2})}, 3254, "ustrfindfirst()"},
        {tlb_ustrrpos, {S("abc"), S("a"), S("1")}, 3253, "ustrfindlast()"},
        {tlb_ustrupper, {S("a"), tl_str_mat(1, 2, {"en", "tr"})}, 3204, "ustrupper()"},
        {tlb_ustrfrom, {S("a"), tl_real_mat(1, 2, {1, 2}), R(1)}, 3204, "ustrfrom()"},
        {tlb__ustrfromstop, {S("a"), S("utf-8"), as_view(R(0))}, 3103, "_ustrfromstop()"},
        {tlb_ubsubstr, {S("abc"), as_view(R(1))}, 3103, "ubsubstr()"},
        {tlb_ubsubstr, {tl_str_mat(2, 1, {"a", "b"}), tl_real_mat(3, 1, {1, 1, 1})}, 3200, "ubsubstr()"},
        {tlb__usubstr, {as_view(S("abc")), S("x"), R(1)}, 3103, "_usubstr()"},
        {tlb__usubstr, {S("abc"), S("x"), [] { tl_val v = as_view(R(1)); v.opvars = true; return v; }()}, 3206,
         "_usubstr()"},
        {tlb_ustrregexm, {S("a"), tl_str_mat(1, 2, {"a", "b"})}, 3200, "ustrregexm()"},
        {tlb_ustrregexm, {S("a"), S("a"), S("1")}, 3253, "ustrregexm()"},
        {tlb_ustrcompare, {S("a"), tl_str_mat(1, 2, {"a", "b"}), R(1)}, 3254, "ustrcompare()"},
        {tlb_ustrcompareex, {S("a"), S("a"), S("en"), R(1), R(1), R(1), R(1), R(1), R(1), tl_real_mat(1, 2, {})},
         3204, "ustrcompareex()"},
        {tlb_ustrword, {S("a b"), S("1")}, 3253, "ustrword()"},
        {tlb__stringabbrevatetocol, {S("abc"), R(-1), as_view(S("")), R(10), R(8), S("~")}, 3103,
         "_stringabbrevatetocol()"},
        {tlb_issamefile, {S("a"), R(1)}, 3254, "issamefile()"},
    };
    for (const auto& c : cases) {
        // Kernels take their arguments by non-const reference and may write into them, so each
        // const case is run on a copy.
        tl_args a = c.a;
        tl_val res;
        EXPECT_EQ(c.k(a, res), c.rc) << c.name;
        EXPECT_EQ(tl_builtin_name, c.name);
        EXPECT_EQ(res.size(), 0) << c.name;
    }
    tl_val res;
    tl_args ok{S("abc")};
    EXPECT_EQ(tlb_ustrlen(ok, res), 0);
    // The loop's last failure left "issamefile()" here, so the empty name shows that a successful
    // call clears it.
    EXPECT_EQ(tl_builtin_name, "");
}

TEST(TrelmFrame, MemoryThatRunsOutEndsWith3900)
{
    tl_args a{S("abc")};
    // The 7 is a marker: a failed run must leave it in place, and the successful run below must
    // replace it instead of adding to it.
    tl_val res = R(7);
    const tl_kernel greedy = [](tl_args&, tl_val&) -> int { throw std::bad_alloc(); };
    EXPECT_EQ(tl_run(greedy, a, res), 3900);
    EXPECT_EQ(res.re, (std::vector<double>{7}));
    EXPECT_EQ(tl_run(tlb_ustrlen, a, res), 0);
    EXPECT_EQ(res.re, (std::vector<double>{3}));
}

TEST(TrelmFrame, ViewElementsEndAtTheirFirstNul)
{
    // The explicit length 5 is needed because building the string from the literal alone would
    // stop at the NUL.
    const std::string with_nul("ab\0cd", 5);
    EXPECT_EQ(real1(tlb_ustrlen, {S(with_nul)}), 5);
    EXPECT_EQ(real1(tlb_ustrlen, {as_view(S(with_nul))}), 2);
    // Besides ending at a NUL, a view's element is cut at 2,047 bytes, so 3,000 characters count
    // as 2,047.
    EXPECT_EQ(real1(tlb_ustrlen, {as_view(S(std::string(3000, 'x')))}), 2047);
}

// ---- Locale and encoding ---------------------------------------------------------

TEST(TrelmConv, ListsOfLocalesConvertersAndAliases)
{
    tl_val loc = run(tlb_getlocale, {R(0)});
    // The list sizes are tested as lower bounds only, so the test does not depend on the exact set
    // of locales or converters available.
    ASSERT_GT(loc.rows, 10);
    ASSERT_EQ(loc.cols, 3);
    bool saw_en_us = false;
    // Matrices are stored by rows: with three columns, row i starts at 3 * i, and the display
    // names of language and country follow the locale in the same row.
    for (long i = 0; i < loc.rows; ++i)
        if (loc.str[3 * i] == "en_US") {
            saw_en_us = true;
            EXPECT_EQ(loc.str[3 * i + 1], "English");
            EXPECT_EQ(loc.str[3 * i + 2], "United States");
        }
    EXPECT_TRUE(saw_en_us);
    EXPECT_GT(run(tlb_icu_col_locale, {}).rows, 10);
    tl_val conv = run(tlb_getconverter, {});
    EXPECT_GT(conv.rows, 20);
    EXPECT_EQ(conv.cols, 1);
    tl_val al = run(tlb_getaliases, {S("latin1")});
    EXPECT_GT(al.rows, 1);
    // An unknown encoding is not an error for this kernel; it gives a 1 x 1 result holding an
    // empty string.
    tl_val none = run(tlb_getaliases, {S("no-such-encoding")});
    EXPECT_TRUE(none.scalar());
    EXPECT_EQ(none.str[0], "");
    EXPECT_EQ(real1(tlb_isvalidconverter, {S("latin1")}), 1);
    EXPECT_EQ(real1(tlb_isvalidconverter, {S("no-such-encoding")}), 0);
}

TEST(TrelmConv, DisplayColumnsAndCodePoints)
{
    // The literal is split before "b" because a hex escape takes in every hex digit that follows,
    // and b is one. The same splitting is needed in other literals below. The middle character is
    // three bytes long and two display columns wide.
    const std::string a_zh_b = "a\xE4\xB8\xAD" "b";
    EXPECT_EQ(real1(tlb_udstrlen, {S("\xE4\xB8\xAD" "a")}), 3);
    EXPECT_EQ(real1(tlb_udstrlen, {S("")}), 0);
    struct {
        // p counts characters while w counts display columns. The text has three characters on
        // four columns, so p = 4 is already past the end and p = -1 is the b. At p = 2 a width of
        // 1 gives nothing, because the wide character needs two columns and is never split; a
        // missing w takes the rest.
        double p, w;
        const char* want;
    } const cases[] = {
        {2, 1, ""}, {2, 2, "\xE4\xB8\xAD"}, {-1, 5, "b"}, {0, 5, ""}, {2, MV_SYS, "\xE4\xB8\xAD" "b"},
        {4, 5, ""}, {-5, 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(str1(tlb_udsubstr, {S(a_zh_b), R(c.p), R(c.w)}), c.want) << c.p << "," << c.w;
    // Per-element positions go with their element.
    tl_val r = run(tlb_udsubstr, {tl_str_mat(1, 2, {"abc", "xyz"}), tl_real_mat(1, 2, {1, 2}), R(1)});
    // The start matrix pairs with the texts: "abc" from 1 gives "a" and "xyz" from 2 gives "y",
    // with the scalar width 1 used for both.
    EXPECT_EQ(r.str, (std::vector<std::string>{"a", "y"}));

    // 55296 (hex D800) is the first surrogate and 1114112 is one past the last code point, so both
    // give empty strings, as do 0, negative and missing numbers. 1114111 (hex 10FFFF) is the last
    // valid one and takes four bytes.
    tl_val u = run(tlb_uchar, {tl_real_mat(1, 7, {65, 0, -1, MV_SYS, 55296, 1114112, 1114111})});
    EXPECT_EQ(u.str, (std::vector<std::string>{"A", "", "", "", "", "", "\xF4\x8F\xBF\xBF"}));
}

TEST(TrelmConv, StringConversions)
{
    EXPECT_EQ(str1(tlb_ustrfrom, {S("\xE9"), S("latin1"), R(1)}), "\xC3\xA9");
    EXPECT_EQ(str1(tlb_ustrto, {S("\xC3\xA9"), S("latin1"), R(1)}), "\xE9");
    EXPECT_EQ(str1(tlb_ustrfrom, {S("abc"), S("no-such-encoding"), R(1)}), "");
    EXPECT_EQ(str1(tlb_ustrfrom, {S("A\xFF" "B"), S("utf-8"), R(3)}), "");
    tl_val utf16 = run(tlb_ustrto, {S("A"), S("UTF-16LE"), R(1)});
    // The expected string is built with length 2 because the second byte of the UTF-16 unit is
    // NUL, and the result must keep it.
    EXPECT_EQ(utf16.str[0], std::string("A\0", 2));
    // An encoding name is cut at 2,047 bytes in a copy; the argument stays.
    tl_args long_name{S("abc"), S(std::string(5000, 'x')), R(1)};
    tl_val res;
    EXPECT_EQ(tlb_ustrfrom(long_name, res), 0);
    EXPECT_EQ(long_name[1].str[0].size(), 5000u);

    tl_args a{tl_str_mat(2, 1, {"A\xFF" "B", "ok"}), S("utf-8"), R(7)};
    // Called directly because the kernel writes its third argument. The scalar 7 is replaced by a
    // 2 x 1 matrix shaped like the texts, with 1 for the text cut at its invalid byte and 0 for
    // the one converted whole.
    EXPECT_EQ(tlb__ustrfromstop(a, res), 0);
    EXPECT_EQ(res.str, (std::vector<std::string>{"A", "ok"}));
    EXPECT_EQ(a[2].rows, 2);
    EXPECT_EQ(a[2].cols, 1);
    EXPECT_EQ(a[2].re, (std::vector<double>{1, 0}));
}

TEST(TrelmConv, FileConversionReportsThroughItsResult)
{
    scratch_dir dir("tlconv");
    const std::string in = dir.path() + "/in.txt", out = dir.path() + "/out.txt";
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the kernel opens the file.
    std::ofstream(in, std::ios::binary) << "abc\xC3\xA9";
    auto args = [&](const char* in_cb, double bom) {
        return tl_args{S(in), S(out), S("utf-8"), S("latin1"), S(in_cb), S("stop"), S(""), R(0), R(bom), R(0)};
    };
    EXPECT_EQ(real1(tlb_ufileconv, args("stop", 0)), 0);
    std::stringstream got;
    got << std::ifstream(out, std::ios::binary).rdbuf();
    EXPECT_EQ(got.str(), "abc\xE9");
    output_capture cap;
    // Callback names are case-sensitive: "stop" works and "Stop" does not. The kernel itself still
    // returns 0; the 198 arrives as the value of its result, with a message in the output.
    EXPECT_EQ(real1(tlb_ufileconv, args("Stop", MV_SYS)), 198);
    EXPECT_NE(cap.text().find("invalid callback \"Stop\""), std::string::npos) << cap.text();
    // A wrong argument type, by contrast, is the kernel's own return code: the eighth argument is
    // a string where args() passes a real.
    EXPECT_EQ(code(tlb_ufileconv, {S(in), S(out), S("a"), S("b"), S("c"), S("d"), S("e"), S("f"), R(0), R(0)}),
              3253);
}

// ---- Unicode strings ---------------------------------------------------------------

TEST(TrelmUstr, LengthsValidityAndTrims)
{
    // The third text mixes ASCII blanks with two Unicode spaces of three bytes each. It counts
    // eight characters: space, tab, wide space, x, space, y, em space, space. In the first text
    // the invalid byte counts as one character, hence length 4.
    tl_val s = tl_str_mat(1, 3, {"abc\xFF", "", " \t\xE3\x80\x80x y\xE2\x80\x83 "});
    EXPECT_EQ(run(tlb_ustrlen, {s}).re, (std::vector<double>{4, 0, 8}));
    EXPECT_EQ(run(tlb_ustrinvalidcnt, {s}).re, (std::vector<double>{1, 0, 0}));
    // An empty text counts as ASCII.
    EXPECT_EQ(run(tlb_isascii, {s}).re, (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(run(tlb_ustrltrim, {s}).str[2], "x y\xE2\x80\x83 ");
    EXPECT_EQ(run(tlb_ustrrtrim, {s}).str[2], " \t\xE3\x80\x80x y");
    EXPECT_EQ(run(tlb_ustrtrim, {s}).str[2], "x y");
    // The scan stops at an invalid byte, which stays.
    EXPECT_EQ(str1(tlb_ustrtrim, {S(" \xFF a ")}), "\xFF a");
}

TEST(TrelmUstr, InPlaceAndCopyingPathsAgree)
{
    const kernel kernels[] = {tlb_ustrltrim, tlb_ustrrtrim, tlb_ustrtrim, tlb_ustrunescape, tlb_ustrfix};
    const tl_val s = tl_str_mat(2, 2, {"  a\\u00e9 ", "\xFF\xFE", "ok", " \\u00 "});
    for (kernel k : kernels) {
        tl_val shared = s;
        // A count of 2 marks the value as shared, so the kernel has to build a new result. The
        // other copy keeps its default count and may be changed in place; both routes must give
        // the same strings.
        shared.refs = 2;
        tl_val unshared = s;
        const tl_val copied = run(k, {shared});
        tl_args a{unshared};
        tl_val in_place;
        ASSERT_EQ(k(a, in_place), 0);
        EXPECT_EQ(copied.str, in_place.str);
        EXPECT_EQ(copied.rows, 2);
    }
    tl_args fix{tl_str_mat(1, 2, {"\xFF\xFE", "a\xFF"}), S("")};
    tl_val r;
    ASSERT_EQ(tlb_ustrfix(fix, r), 0);
    EXPECT_EQ(r.str, (std::vector<std::string>{"", "a"}));
}

TEST(TrelmUstr, EscapesAndRepair)
{
    EXPECT_EQ(str1(tlb_ustrunescape, {S("\\u00e9")}), "\xC3\xA9");
    // An escape with too few hex digits gives an empty result, not the text as typed.
    EXPECT_EQ(str1(tlb_ustrunescape, {S("\\u00")}), "");
    EXPECT_EQ(str1(tlb_ustrfix, {S("a\xFF" "b")}), "a\xEF\xBF\xBD" "b");
    // Only the first character of the replacement is used. In the next case it is a character
    // beyond U+FFFF, and the kernel falls back to U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(str1(tlb_ustrfix, {S("a\xFF" "b"), S("?!")}), "a?b");
    EXPECT_EQ(str1(tlb_ustrfix, {S("a\xFF" "b"), S("\xF0\x9F\x98\x80")}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(str1(tlb_ustrtohex, {S("a\xC3\xA9\xFF")}), "\\u0061\\u00e9\\ufffd");
    // Starting at the second character skips the "a". A code point above U+FFFF is written with a
    // capital U and eight digits instead of four.
    EXPECT_EQ(str1(tlb_ustrtohex, {S("a\xF0\x9F\x98\x80"), R(2)}), "\\U0001f600");
    EXPECT_EQ(str1(tlb_ustrtohex, {S("abc"), R(0)}), "");
    EXPECT_EQ(str1(tlb_ustrtohex, {S("abc"), R(MV_SYS)}), "");
    // Without a count at most 200 characters are converted. Each x becomes a six-byte escape, so
    // 300 characters yield 1,200 bytes.
    EXPECT_EQ(str1(tlb_ustrtohex, {S(std::string(300, 'x'))}).size(), 200u * 6);
}

TEST(TrelmUstr, CaseMapping)
{
    EXPECT_EQ(str1(tlb_ustrupper, {S("i"), S("tr")}), "\xC4\xB0");
    EXPECT_EQ(str1(tlb_ustrupper, {S("stra\xC3\x9F" "e"), S("en")}), "STRASSE");
    EXPECT_EQ(str1(tlb_ustrlower, {S("I"), S("tr")}), "\xC4\xB1");
    EXPECT_EQ(str1(tlb_ustrtitle, {S("hello wORLD"), S("en")}), "Hello World");
    EXPECT_EQ(str1(tlb_ustrupper, {S("abc"), S(std::string(200, 'x'))}), "");
}

TEST(TrelmUstr, SearchByUtf16Units)
{
    struct {
        kernel k;
        const char* s;
        const char* sub;
        // 0.5 serves as the marker because no case passes a fractional position.
        double n;  // 0.5: omitted
        // Results are positions in UTF-16 units counted from 1, with 0 for not found. The emoji
        // takes two units, so the x after it is at 3. For the search from the right, n limits
        // where the match may end: in "abcabc" with n = 5 the second "abc" would end at 6, so the
        // first one, at 1, is found.
        double want;
    } const cases[] = {
        {tlb_ustrpos, "abc", "", 0.5, 0},       {tlb_ustrpos, "abc", "c", 4, 0},
        {tlb_ustrpos, "abc", "c", -3, 3},       {tlb_ustrpos, "\xF0\x9F\x98\x80" "x", "x", 0.5, 3},
        {tlb_ustrrpos, "abcabc", "abc", 0.5, 4}, {tlb_ustrrpos, "abcabc", "abc", 5, 1},
        {tlb_ustrrpos, "abcabc", "abc", 0, 0},  {tlb_ustrrpos, "abcabc", "abc", -1, 0},
        {tlb_ustrpos, "abcabc", "abc", 2, 4},
    };
    for (const auto& c : cases) {
        tl_args a{S(c.s), S(c.sub)};
        if (c.n != 0.5) a.push_back(R(c.n));
        EXPECT_EQ(real1(c.k, a), c.want) << c.s << " " << c.sub << " " << c.n;
    }
}

TEST(TrelmUstr, CharacterSubstrings)
{
    struct {
        kernel k;
        const char* s;
        // NaN can mark an omitted argument because MV_SYS is not a NaN and still reaches the
        // kernel as a real argument.
        double p, m;  // m: NaN when the kernel takes two arguments
        // Positions count characters, and an invalid byte is one character: the two leftmost of
        // "a", FF, "bc" are "a" and the raw byte, copied unchanged.
        const char* want;
    } const cases[] = {
        {tlb_usubstr, "abcdef", -2, MV_SYS, "ef"}, {tlb_usubstr, "abcdef", 0, 2, ""},
        {tlb_usubstr, "abcdef", 7, 2, ""},        {tlb_usubstr, "a\xC3\xA9" "bc", 2, 2, "\xC3\xA9" "b"},
        {tlb_usubstr, "abc", 2, 0, ""},           {tlb_ustrright, "abc", 5, NAN, "abc"},
        {tlb_ustrright, "abc", 2, NAN, "bc"},     {tlb_ustrright, "abc", 0, NAN, ""},
        {tlb_ustrleft, "abc", MV_SYS, NAN, "abc"}, {tlb_ustrleft, "a\xFF" "bc", 2, NAN, "a\xFF"},
        {tlb_ustrleft, "abc", -1, NAN, ""},
    };
    for (const auto& c : cases) {
        tl_args a{S(c.s), R(c.p)};
        if (!std::isnan(c.m)) a.push_back(R(c.m));
        EXPECT_EQ(str1(c.k, a), c.want) << c.s << " " << c.p;
    }
    EXPECT_EQ(str1(tlb_ustrlastchar, {S("")}), "");
    EXPECT_EQ(str1(tlb_ustrlastchar, {S("ab\xC3\xA9")}), "\xC3\xA9");
    // Reversing, unlike taking a substring, turns the invalid byte into U+FFFD.
    EXPECT_EQ(str1(tlb_ustrreverse, {S("a\xC3\xA9\xFF")}), "\xEF\xBF\xBD\xC3\xA9" "a");
}

TEST(TrelmUstr, ByteSubstringsKeepWholeCharacters)
{
    const std::string ae = "a\xC3\xA9";
    struct {
        // Positions and lengths are bytes here: a is byte 1 and the accented letter bytes 2 and 3.
        // Taking 2 bytes from 1 would split the letter, so its half is dropped and "a" is left.
        // Taking 1 byte from 2 holds no whole character, and then the lone byte is kept. A start
        // before the first byte, such as -4, gives an empty text instead of moving to 1.
        double p, m;  // NaN m: two arguments
        std::string want;
    } const cases[] = {
        {1, 2, "a"}, {2, 1, "\xC3"}, {2, 2, "\xC3\xA9"}, {-2, 5, "\xC3\xA9"}, {-4, 5, ""},
        {4, 1, ""},  {0, 1, ""},     {1, 0, ""},         {2, NAN, "\xC3\xA9"}, {-3, NAN, ae},
        {-4, NAN, ""}, {4, NAN, ""},
    };
    for (const auto& c : cases) {
        tl_args a{S(ae), R(c.p)};
        if (!std::isnan(c.m)) a.push_back(R(c.m));
        EXPECT_EQ(str1(tlb_ubsubstr, a), c.want) << c.p << "," << c.m;
    }
    // A column of texts against a row of starts broadcasts, with or without m.
    for (int with_m = 0; with_m < 2; ++with_m) {
        tl_args a{tl_str_mat(2, 1, {"abc", "xyz"}), tl_real_mat(1, 3, {1, 2, 3})};
        if (with_m) a.push_back(R(1));
        tl_val r = run(tlb_ubsubstr, a);
        ASSERT_EQ(r.rows, 2);
        ASSERT_EQ(r.cols, 3);
        // Two texts against three starts give a 2 x 3 result. Element 4 is row 2, column 2, so
        // "xyz" is read from 2: "yz", or "y" when m is 1.
        EXPECT_EQ(r.str[4], with_m ? "y" : "yz");
    }
}

TEST(TrelmUstr, OverwriteInPlace)
{
    struct {
        std::string s, t;
        // n counts characters, not bytes: in the last case position 2 is the b after the two-byte
        // letter. The new text must fit inside the old one, so "XY" at 3 of "abc" fails with 3300.
        // An empty text succeeds even at 9, as nothing is written.
        double n;
        int rc;
        std::string want;
    } const cases[] = {
        {"abcdef", "XY", 2, 0, "aXYdef"},   {"abc", "XY", 3, 3300, "abc"}, {"abc", "X", 0, 3300, "abc"},
        {"abc", "X", 4, 3300, "abc"},       {"abc", "", 9, 0, "abc"},      {"abc", "X", MV_SYS, 3300, "abc"},
        {"abc", "X", -3e9, 3300, "abc"},    {"\xC3\xA9" "bc", "X", 2, 0, "\xC3\xA9" "Xc"},
    };
    for (const auto& c : cases) {
        tl_args a{S(c.s), S(c.t), R(c.n)};
        tl_val res;
        EXPECT_EQ(tlb__usubstr(a, res), c.rc) << c.s << " " << c.n;
        // On failure the argument must be exactly as before; on success it holds the change, and
        // the result itself is 0 x 0.
        EXPECT_EQ(a[0].str[0], c.want) << c.s << " " << c.n;
        if (c.rc == 0) EXPECT_EQ(res.rows + res.cols, 0);
    }
}

TEST(TrelmUstr, ReplaceOccurrences)
{
    struct {
        // n limits how many occurrences are replaced, from the left and without overlap: "aaaa"
        // holds "aa" twice, so n = 1 gives "baa" and a missing n gives "bb". Zero and negative
        // counts replace nothing, and neither does an empty search text.
        double n;
        const char* from;
        const char* want;
    } const cases[] = {{1, "aa", "baa"}, {MV_SYS, "aa", "bb"}, {0, "aa", "aaaa"}, {-1, "aa", "aaaa"},
                       {MV_SYS, "", "aaaa"}};
    for (const auto& c : cases) EXPECT_EQ(str1(tlb_usubinstr, {S("aaaa"), S(c.from), S("b"), R(c.n)}), c.want) << c.n;
    tl_val r = run(tlb_usubinstr, {tl_str_mat(1, 2, {"ab", "ab"}), tl_str_mat(1, 2, {"a", "b"}), S("-"), R(MV_SYS)});
    EXPECT_EQ(r.str, (std::vector<std::string>{"-b", "a-"}));
}

// ---- Regular expressions ------------------------------------------------------------

TEST(TrelmRegex, MatchThenGroups)
{
    // The match is kept between calls: tlb_ustrregexm stores it and tlb_ustrregexs reads groups
    // from it, 0 being the whole match. The order of calls in this test therefore matters. Groups
    // the pattern lacks, here 3 and -1, read as empty.
    EXPECT_EQ(real1(tlb_ustrregexm, {S("abc123"), S("([a-z]+)([0-9]+)")}), 1);
    tl_val g = run(tlb_ustrregexs, {tl_real_mat(1, 5, {0, 1, 2, 3, -1})});
    EXPECT_EQ(g.str, (std::vector<std::string>{"abc123", "abc", "123", "", ""}));
    // Failed checks leave the match readable.
    EXPECT_EQ(code(tlb_ustrregexm, {S("zzz"), S("z"), S("1")}), 3253);
    EXPECT_EQ(str1(tlb_ustrregexs, {R(1)}), "abc");

    // Over a column the last element's match stays.
    tl_val m = run(tlb_ustrregexm, {tl_str_mat(2, 1, {"ab1", "cd2"}), S("([a-z]+)")});
    // Elements are matched in order and each match replaces the one before, so group 1 then comes
    // from "cd2".
    EXPECT_EQ(m.re, (std::vector<double>{1, 1}));
    EXPECT_EQ(str1(tlb_ustrregexs, {R(1)}), "cd");
    EXPECT_EQ(real1(tlb_ustrregexm, {S("123"), S("[a-z]")}), 0);
    // A search that finds nothing also clears the stored match, so "cd" is gone.
    EXPECT_EQ(str1(tlb_ustrregexs, {R(0)}), "");

    struct {
        // Any nonzero value ignores case, and a missing value counts as nonzero; when the argument
        // is omitted, case matters.
        double noc;  // NaN: omitted
        double want;
    } const noc_cases[] = {{1, 1}, {0, 0}, {NAN, 0}, {MV_SYS, 1}};
    for (const auto& c : noc_cases) {
        tl_args a{S("Hello"), S("h")};
        if (!std::isnan(c.noc)) a.push_back(R(c.noc));
        EXPECT_EQ(real1(tlb_ustrregexm, a), c.want) << c.noc;
    }
    // A pattern that does not compile is no kernel error: the call succeeds with -1 for each
    // element, and no match can be read afterwards.
    tl_val bad = run(tlb_ustrregexm, {tl_str_mat(1, 2, {"a", "b"}), S("(")});
    EXPECT_EQ(bad.re, (std::vector<double>{-1, -1}));
    EXPECT_EQ(str1(tlb_ustrregexs, {R(0)}), "");
}

TEST(TrelmRegex, ReplaceFirstAndAll)
{
    EXPECT_EQ(str1(tlb_ustrregexrf, {S("aXbXc"), S("X"), S("-")}), "a-bXc");
    EXPECT_EQ(str1(tlb_ustrregexra, {S("aXbXc"), S("X"), S("-")}), "a-b-c");
    // $2 names a group the pattern does not have; the result is then empty, not the source text.
    EXPECT_EQ(str1(tlb_ustrregexra, {S("aXbXc"), S("(X)"), S("$2")}), "");
    EXPECT_EQ(str1(tlb_ustrregexrf, {S("abc"), S("X"), S("-")}), "abc");
    // The trailing 1 ignores case, so both X and x match, and $0 puts each back as it was found.
    EXPECT_EQ(str1(tlb_ustrregexra, {S("aXbx"), S("x"), S("<$0>"), R(1)}), "a<X>b<x>");
    // A replacement takes the shared state: the earlier match is gone.
    EXPECT_EQ(real1(tlb_ustrregexm, {S("k9"), S("([0-9])")}), 1);
    EXPECT_EQ(str1(tlb_ustrregexrf, {S("q7"), S("([a-z])"), S("")}), "7");
    EXPECT_NE(str1(tlb_ustrregexs, {R(1)}), "9");
}

// ---- Words, normal forms, collation, names ---------------------------------------------

TEST(TrelmWord, WordsAndNormalForms)
{
    tl_val c = run(tlb_ustrwordcount, {tl_str_mat(1, 3, {"Hello, world.", "", "   "})});
    // Punctuation marks are words of their own and blanks are not: Hello, the comma, world and the
    // full stop make four. That is why word 2 below is "," and word -1 is ".".
    EXPECT_EQ(c.re, (std::vector<double>{4, 0, 0}));
    struct {
        double n;
        const char* want;
    } const words[] = {{2, ","}, {-1, "."}, {5, ""}, {0, ""}, {MV_SYS, ""}, {3, "world"}};
    for (const auto& w : words) EXPECT_EQ(str1(tlb_ustrword, {S("Hello, world."), R(w.n)}), w.want) << w.n;
    EXPECT_EQ(str1(tlb_ustrnormalize, {S("\xC3\xA9"), S("nfd")}), "e\xCC\x81");
    // Form names are case-sensitive; an unknown one gives an empty string.
    EXPECT_EQ(str1(tlb_ustrnormalize, {S("\xC3\xA9"), S("NFD")}), "");
    EXPECT_EQ(str1(tlb_ustrnormalize, {S("\xEF\xAC\x81"), S("nfkc")}), "fi");
    tl_val per = run(tlb_ustrnormalize, {tl_str_mat(1, 2, {"e\xCC\x81", "A"}), tl_str_mat(1, 2, {"nfc", "nfkcc"})});
    EXPECT_EQ(per.str, (std::vector<std::string>{"\xC3\xA9", "a"}));
}

TEST(TrelmWord, CollationAttributesNeverLeak)
{
    // Takes seven attributes after the locale. -1 leaves an attribute at the locale's default,
    // since seven of them give the same answer as the plain comparison.
    auto ex = [](const char* a, const char* b, std::initializer_list<double> attrs) {
        tl_args args{S(a), S(b), S("en")};
        for (double x : attrs) args.push_back(R(x));
        return real1(tlb_ustrcompareex, args);
    };
    EXPECT_EQ(real1(tlb_ustrcompare, {S("a"), S("B"), S("en")}), -1);
    EXPECT_EQ(real1(tlb_ustrcompare, {S("A"), S("a"), S("en")}), 1);
    EXPECT_EQ(ex("A", "a", {-1, 1, -1, -1, -1, -1, -1}), -1);
    // Repeats the plain comparison right after one that set an attribute. It must still give 1; if
    // the setting stayed behind in a collator used again, it would give -1.
    EXPECT_EQ(real1(tlb_ustrcompare, {S("A"), S("a"), S("en")}), 1);
    EXPECT_EQ(ex("a", "A", {1, -1, -1, -1, -1, -1, -1}), 0);
    EXPECT_EQ(ex("A", "a", {3, 1, -1, -1, -1, -1, -1}), -1);
    EXPECT_EQ(ex("A", "a", {-1, -1, -1, -1, -1, -1, -1}), 1);
    // With the fifth attribute on, digit runs compare as numbers, so a10 follows a9. The plain
    // comparison below goes digit by digit, and 1 comes before 9.
    EXPECT_EQ(ex("a10", "a9", {-1, -1, -1, -1, 1, -1, -1}), 1);
    EXPECT_EQ(real1(tlb_ustrcompare, {S("a10"), S("a9"), S("en")}), -1);

    tl_val keys = run(tlb_ustrsortkey, {tl_str_mat(1, 3, {"b", "a", "B"}), S("en")});
    for (const auto& k : keys.str) EXPECT_EQ(k.back(), '\0');
    // Comparing sort keys as bytes must give the collation order a, b, B. std::string compares
    // characters as unsigned, so key bytes above 127 sort correctly.
    EXPECT_LT(keys.str[1], keys.str[0]);
    EXPECT_LT(keys.str[0], keys.str[2]);
    tl_val kx = run(tlb_ustrsortkeyex, {tl_str_mat(1, 2, {"a", "A"}), S("en"), R(1), R(-1), R(-1), R(-1), R(-1),
                                        R(-1), R(-1)});
    // A first attribute of 1 ignores case, so "a" and "A" have identical keys, matching the 0 that
    // ex() gives for that setting.
    EXPECT_EQ(kx.str[0], kx.str[1]);
    tl_val per = run(tlb_ustrcompare, {tl_str_mat(1, 2, {"a", "c"}), tl_str_mat(1, 2, {"b", "b"}), S("en")});
    EXPECT_EQ(per.re, (std::vector<double>{-1, 1}));
    // A locale name of 200 characters gives -1001 as the value, outside the -1, 0 and 1 of a real
    // comparison.
    EXPECT_EQ(real1(tlb_ustrcompare, {S("a"), S("b"), S(std::string(200, 'x'))}), -1001);
}

TEST(TrelmWord, TextsBecomeNames)
{
    struct {
        std::string s;
        // p decides whether a leading digit gets an underscore in front: 0 leaves "1st_place",
        // while an omitted or missing p gives "_1st_place".
        double p;  // NaN: omitted
        std::string want;
    } const cases[] = {
        {"1st place", NAN, "_1st_place"},
        {"1st place", 0, "1st_place"},
        {"1st place", MV_SYS, "_1st_place"},
        {std::string(40, 'x'), NAN, std::string(32, 'x')},
        {"\xFF" "ab", NAN, "_ab"},
        {"", NAN, ""},
        {"caf\xC3\xA9-au lait", NAN, "caf\xC3\xA9_au_lait"},
    };
    for (const auto& c : cases) {
        tl_args a{S(c.s)};
        if (!std::isnan(c.p)) a.push_back(R(c.p));
        EXPECT_EQ(str1(tlb_ustrtoname, a), c.want) << c.s;
    }
}

// ---- Locale information and byte positions --------------------------------------------

TEST(TrelmLocInfo, LocalePartsAndCodes)
{
    EXPECT_EQ(str1(tlb__get_ISO3_country, {S("en_US")}), "USA");
    EXPECT_EQ(str1(tlb__get_ISO3_language, {S("en_US")}), "eng");
    EXPECT_EQ(str1(tlb__get_country, {S("en_US")}), "US");
    EXPECT_EQ(str1(tlb__get_language, {S("en_US")}), "en");
    // A locale without a country part gives an empty code, not an error.
    EXPECT_EQ(str1(tlb__get_ISO3_country, {S("en")}), "");
    EXPECT_EQ(code(tlb__get_country, {tl_str_mat(1, 2, {"en", "de"})}), 3204);
    EXPECT_EQ(code(tlb__get_country, {tl_real_mat(1, 2, {1, 2})}), 3254);
}

TEST(TrelmLocInfo, LanguagePackagesFromTheResourceScan)
{
    const auto saved = resource_hooks.scan;
    resource_hooks.scan = nullptr;
    EXPECT_EQ(code(tlb_getlangpackage, {}), 3001);
    // Stands in for the scan by passing one path to the callback. The file need not exist, because
    // the kernel takes the locale from the name alone: "ui_ex_de_CH.resource" yields de_CH.
    resource_hooks.scan = [](void (*each)(const char*)) {
        each("/nowhere/resource/ui_ex_de_CH.resource");
        return 1;
    };
    tl_val r = run(tlb_getlangpackage, {});
    // Restored before the first ASSERT, which leaves the test at once on failure and would
    // otherwise keep the replacement installed for later tests.
    resource_hooks.scan = saved;
    ASSERT_EQ(r.cols, 3);
    ASSERT_GE(r.rows, 2);
    bool saw_default = false, saw_de = false;
    for (long i = 0; i < r.rows; ++i) {
        if (r.str[3 * i] == "default") {
            saw_default = true;
            char want[64];
            // The default row names the language of the machine's own locale, so the expected text
            // is computed here and is empty when the lookup finds no name.
            EXPECT_EQ(r.str[3 * i + 1], loc_display_language(loc_system_locale(), "en", want, sizeof want) > 0
                                             ? std::string(want) : std::string());
        }
        if (r.str[3 * i] == "de_CH") {
            saw_de = true;
            EXPECT_EQ(r.str[3 * i + 1], "German");
            EXPECT_EQ(r.str[3 * i + 2], "Switzerland");
        }
    }
    EXPECT_TRUE(saw_default);
    EXPECT_TRUE(saw_de);
    // Strictly ascending locales also mean that no locale is listed twice.
    for (long i = 1; i < r.rows; ++i) EXPECT_LT(r.str[3 * (i - 1)], r.str[3 * i]);
}

TEST(TrelmLocInfo, SameFileThroughALink)
{
    scratch_dir dir("tlsame");
    const std::string f = dir.path() + "/f.txt", g = dir.path() + "/g.txt", l = dir.path() + "/link";
    std::ofstream(f) << "x";
    std::ofstream(g) << "x";
    ASSERT_EQ(symlink(f.c_str(), l.c_str()), 0);
    EXPECT_EQ(real1(tlb_issamefile, {S(f), S(l)}), 1);
    // Both files hold the same byte, so the comparison is by file identity and not by content.
    EXPECT_EQ(real1(tlb_issamefile, {S(f), S(g)}), 0);
    // A file that does not exist gives 0, whereas an empty or overlong name fails with 3602.
    EXPECT_EQ(real1(tlb_issamefile, {S(f), S(dir.path() + "/missing")}), 0);
    EXPECT_EQ(code(tlb_issamefile, {S(""), S(f)}), 3602);
    EXPECT_EQ(code(tlb_issamefile, {S(f), S(std::string(5288, 'a'))}), 3602);
}

TEST(TrelmLocInfo, BytePositionsOnCharacterBoundaries)
{
    const std::string ae = "a\xC3\xA9";
    struct {
        kernel k;
        std::string s;
        double n;
        // Bytes 2 and 3 form one character. charlead moves back to its first byte (3 to 2) and
        // charend on to its last (2 to 3); outside the text both give -1. byteleftadj gives the
        // end of the last whole character within n bytes: 2 gives 1, 9 gives 3, and 1 in a text
        // that starts with a two-byte character gives -1.
        double want;
    } const cases[] = {
        {tlb_byte_to_charlead, ae, 3, 2},  {tlb_byte_to_charlead, ae, 1, 1},  {tlb_byte_to_charlead, ae, 0, -1},
        {tlb_byte_to_charlead, ae, 4, -1}, {tlb_byte_to_charend, ae, 2, 3},   {tlb_byte_to_charend, ae, 0, -1},
        {tlb_byte_to_charend, ae, 4, -1},  {tlb_byte_to_charend, "\xFF" "a", 1, 1},
        {tlb_byteleftadj, ae, 2, 1},       {tlb_byteleftadj, ae, 3, 3},       {tlb_byteleftadj, ae, 9, 3},
        {tlb_byteleftadj, "\xC3\xA9", 1, -1}, {tlb_byteleftadj, "", 1, -1},   {tlb_byteleftadj, ae, MV_SYS, -1},
        {tlb_byte_to_charlead, ae, MV_SYS, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(real1(c.k, {S(c.s), R(c.n)}), c.want) << c.s << " " << c.n;
}

TEST(TrelmLocInfo, AbbreviateToColumns)
{
    auto abbrev = [](const std::string& s, double srclen, double destsize, double ncols, const std::string& sep,
                     double* rc) {
        // The third argument receives the text. It starts as "old", so reading "old" back shows
        // that a refused call wrote nothing. Such a refusal appears as -1 in the result, while the
        // kernel still returns 0.
        tl_args a{S(s), R(srclen), S("old"), R(destsize), R(ncols), S(sep)};
        tl_val res;
        EXPECT_EQ(tlb__stringabbrevatetocol(a, res), 0);
        *rc = res.re[0];
        return a[2].str[0];
    };
    double rc = 0;
    // Eight columns are filled with four leading characters, the separator and the last three.
    EXPECT_EQ(abbrev("abcdefghijkl", -1, 100, 8, "~", &rc), "abcd~jkl");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(abbrev("abc", MV_SYS, 100, 8, "~", &rc), "abc");
    // The second argument limits how much of the source is read, so only "ab" is left and it fits
    // without shortening. With -1 or a missing value the whole text is used.
    EXPECT_EQ(abbrev("abcdef", 2, 100, 8, "~", &rc), "ab");
    EXPECT_EQ(abbrev("abcdefghijkl", -1, 100, 4, "~", &rc), "old");
    EXPECT_EQ(rc, -1);
    // A destination size of 4,096 is refused although the text is short, and so is a missing size
    // below.
    EXPECT_EQ(abbrev("abc", -1, 4096, 8, "~", &rc), "old");
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(abbrev("abc", -1, MV_SYS, 8, "~", &rc), "old");
    const std::string cut = abbrev("abcdefghijkl", -1, 100, 8, "", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(cut, "abcd");
}
