/*
 * Tests how numbers, missing values, dates and value labels become text under display formats, and
 * how the format texts themselves are parsed, classified, canonicalised, widened and merged. Much
 * of it is tables of input and exact expected text, blanks included, run by a loop. Settings and
 * layer hooks are global, so guard objects change them for one scope and restore them at its end.
 * Tests that construct no layer_stubs rely on the date and label layers being absent.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "support/output_capture.h"

namespace {

struct render_case {
    const char* fmt;
    double x;
    const char* expected;
};

void expect_renders(const render_case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const auto& c = cases[i];
        // The result is compared as a std::string so that the texts are compared, not two
        // pointers. The message names the format and value, since every row of a table fails at
        // this same place.
        EXPECT_EQ(std::string(fmt_num(c.fmt, c.x)), c.expected) << c.fmt << " of " << c.x;
    }
}
// The row count comes from sizeof, so the argument must be a real array; a pointer would give a
// wrong count.
#define EXPECT_RENDERS(table) expect_renders(table, sizeof(table) / sizeof(table[0]))

// Sets the dp setting for one test.
struct dp_comma {
    // The member initialiser runs before the constructor's body, so this holds the old setting
    // when the body overwrites it.
    uint8_t saved = set_dp_comma;
    explicit dp_comma(uint8_t v) { set_dp_comma = v; }
    ~dp_comma() { set_dp_comma = saved; }
};

// Installs the seams to the date and value-label layers for one test.
struct layer_stubs {
    // Both hook tables are copied before the constructor changes a single entry, and the
    // destructor writes the copies back whole.
    fmt_date_hooks_t saved_dates = fmt_date_hooks;
    fmt_vlab_hooks_t saved_vlab = fmt_vlab_hooks;
    layer_stubs()
    {
        // Dates: %td and %-td are 9 wide, %tc 18; the details in the text are ignored.
        fmt_date_hooks.parse = [](const char* text, fmt_date_spec* out) -> int {
            const char* s = text + 1;
            if (*s == '-' || *s == '~') ++s;
            // A result of 1 means the text is not a date format this stub knows; only units d and
            // c are.
            if (s[0] != 't' || (s[1] != 'd' && s[1] != 'c')) return 1;
            // 42 is just a recognisable value, which the Record test looks for in the parsed
            // format.
            out->details = 42;
            // A centred format gives 0 here, which lets the Record test show that the parser turns
            // it into 1.
            out->justify = text[1] == '-' ? -1 : (text[1] == '~' ? 0 : 1);
            out->width = s[1] == 'd' ? 9 : 18;
            out->unit = s[1];
            return 0;
        };
        fmt_date_hooks.value = [](char* dst, const char*, double x) -> char* {
            // "day 21000" is exactly 9 characters, the width the stub gives %td, so the expected
            // text has no padding.
            snprintf(dst, 32, "day %.0f", x);
            return dst;
        };
        fmt_date_hooks.narrow = [](char* dst, char unit, int width) -> char* {
            // Unit c and width 9 give "%tc09", the text the fmt_merge_t check expects.
            snprintf(dst, 32, "%%t%c0%d", unit, width);
            return dst;
        };
        // Labels: set "yesno" labels 0 and 1, set "wide" labels 1 with two-column characters.
        fmt_vlab_hooks.label_of_name = [](const char* set, char* dst, int len, int dstsize, double x) -> bool {
            const char* t = nullptr;
            if (!strcmp(set, "yesno")) t = x == 0 ? "no" : x == 1 ? "yes, definitely" : nullptr;
            if (!t) return false;
            int n = static_cast<int>(strlen(t));
            // A negative len means no cut; otherwise the label is cut to len bytes, so "yes,
            // definitely" at 9 becomes "yes, defi".
            if (len >= 0 && n > len) n = len;
            // One byte of dst is kept for the terminator.
            if (n > dstsize - 1) n = dstsize - 1;
            memcpy(dst, t, static_cast<size_t>(n));
            dst[n] = 0;
            return true;
        };
        fmt_vlab_hooks.label_of_cols = [](const char* set, char* dst, int ncols, int, double x) -> bool {
            if (strcmp(set, "wide") || x != 1) return false;
            // Each of these characters takes two columns (three bytes).
            const char* t = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
            // Only whole characters are taken, so the text is never cut inside one. 8 columns
            // would hold 4, limited to the 3 there are; 5 columns would hold 2, which are 6 bytes.
            int chars = ncols / 2 < 3 ? ncols / 2 : 3;
            memcpy(dst, t, static_cast<size_t>(chars) * 3);
            dst[chars * 3] = 0;
            return true;
        };
    }
    ~layer_stubs()
    {
        fmt_date_hooks = saved_dates;
        fmt_vlab_hooks = saved_vlab;
    }
};

// ---- Rendering ---------------------------------------------------------------

TEST(FmtNum, GeneralFormatChoosesDigitsToFitTheWidth)
{
    // The digits that fit are the width less one column for the sign and one for the point: 9
    // leaves 7, so pi shows as 3.141593. In the last %26.0g row the 19 recorded digits of 1e25 end
    // in 91 and the one further decimal is filled with a zero.
    const render_case cases[] = {
        {"%9.0g", 0, "        0"},
        {"%9.0g", 1, "        1"},
        {"%9.0g", -1, "       -1"},
        {"%9.0g", -0.0, "        0"},
        {"%9.0g", 0.5, "       .5"},
        {"%9.0g", -0.5, "      -.5"},
        {"%9.0g", 0.1, "       .1"},
        // Seven significant digits at most, the sign position kept.
        {"%9.0g", 3.14159265358979, " 3.141593"},
        {"%9.0g", -3.14159265358979, "-3.141593"},
        {"%9.0g", 123.456789, " 123.4568"},
        {"%9.0g", 1234567, "  1234567"},
        {"%9.0g", -1234567, " -1234567"},
        {"%9.0g", 9999999.4, "  9999999"},
        // Rounding carries into an eighth integer digit: exponential.
        {"%9.0g", 9999999.5, " 1.00e+07"},
        {"%9.0g", 12345678, " 1.23e+07"},
        {"%9.0g", -12345678, "-1.23e+07"},
        {"%9.0g", 1e15, " 1.00e+15"},
        {"%9.0g", 0.99999999, "        1"},
        // Small numbers: fixed down to five leading zeros.
        {"%9.0g", 0.0000123, " .0000123"},
        {"%9.0g", 0.00001, "   .00001"},
        {"%9.0g", 0.00000123, " 1.23e-06"},
        {"%9.0g", -0.00000123, "-1.23e-06"},
        {"%9.0g", 1e-20, " 1.00e-20"},
        // A three-digit exponent costs one decimal.
        {"%9.0g", 1e100, " 1.0e+100"},
        {"%9.0g", -1e100, "-1.0e+100"},
        {"%9.0g", 1e-100, " 1.0e-100"},
        // Half up on the 19 digits of the binary value (2.67499999...).
        {"%9.0g", 2.675, "    2.675"},
        {"%5.0g", 2.675, " 2.67"},
        // Narrow and wide fields.
        {"%8.0g", 0.5, "      .5"},
        {"%8.0g", 12345678, " 1.2e+07"},
        {"%8.0g", 1e100, " 1.e+100"},
        {"%6.0g", 123456, " 1.2e+05"},
        {"%5.0g", 3.14159, " 3.14"},
        {"%4.0g", 3.14159, " 3.1"},
        {"%3.0g", 12, " 1.2e+01"},
        {"%1.0g", 5, " 5.0e+00"},
        {"%10.0g", 123456789, " 1.235e+08"},
        {"%12.0g", 1234567890, "  1234567890"},
        {"%12.0g", 0.000001234567, " 1.23457e-06"},
        {"%12.0g", 3.14159265358979, " 3.141592654"},
        {"%16.0g", 3.14159265358979, " 3.1415926535898"},
        // Beyond the 19 digits of the record, integer digits are zeros.
        {"%26.0g", 1e20, "     100000000000000000000"},
        {"%26.0g", 0.1, "      .1000000000000000056"},
        {"%26.0g", 1e25, " 1.0000000000000000910e+25"},
        // Left-justified.
        {"%-9.0g", 1.5, "1.5      "},
        {"%-9.0g", -1.5, "-1.5     "},
        {"%-9.0g", 12345678, "1.23e+07 "},
        {"%-9.0g", -12345678, "-1.23e+07"},
    };
    EXPECT_RENDERS(cases);
}

// Where fixed notation gives way to exponential as the width changes: small
// numbers go exponential below 0.00001 whatever the width, large ones when
// their integer digits no longer fit.
TEST(FmtNum, GeneralFormatWidthBoundaries)
{
    // In the rows with commas, the sign, the point and each comma take a column from the digits.
    // For 1234567.891 a width of 11 leaves 11 - 2 - 2 = 7 digits, just enough for the integer
    // part. A width of 10 leaves 6, so the commas are given up, and the 8 digits then free show
    // 1234567.9.
    const render_case cases[] = {
        {"%10.0g", 0.00001234, " .00001234"},
        {"%10.0g", 0.000001234, " 1.234e-06"},
        {"%11.0g", 0.000001234, " 1.2340e-06"},
        {"%12.0g", 0.000001234, " 1.23400e-06"},
        {"%9.0g", 0.000099999999, "    .0001"},
        {"%11.0g", 123456789, "  123456789"},
        {"%11.0g", 1234567890, " 1.2346e+09"},
        {"%9.0g", 1e5, "   100000"},
        {"%9.0g", 123456.7, " 123456.7"},
        {"%9.0g", -123456.78, "-123456.8"},
        {"%10.0g", -0.5, "       -.5"},
        {"%7.0g", 0.5, "     .5"},
        {"%7.0g", 1234.5678, " 1234.6"},
        // Exponential needs 8 columns even in a narrower field.
        {"%7.0g", 123456, " 1.2e+05"},
        // Commas cost digits; when the integer part no longer fits with
        // them, the number is shown without commas.
        {"%13.0gc", 1234567.891, " 1,234,567.89"},
        {"%11.0gc", 1234567.891, "  1,234,568"},
        {"%10.0gc", 1234567.891, " 1234567.9"},
        // Rounding carries into a seventh integer digit and a second comma.
        {"%12.0gc", 999999.9999, "   1,000,000"},
    };
    EXPECT_RENDERS(cases);
}

TEST(FmtNum, GeneralFormatWithSignificantDigits)
{
    // The number after the point limits the significant digits, not the decimals. It does not
    // shorten the integer part: 1234567.891 with 4 digits still shows all seven. With %6.4g,
    // .0001234 would need 8 characters in a field of 6, so the exponential form is used and the
    // field is exceeded.
    const render_case cases[] = {
        {"%9.2g", 3.14159, "      3.1"},
        {"%9.3g", 3.14159, "     3.14"},
        {"%-9.3g", 3.14159, "3.14     "},
        {"%9.3g", 0, "        0"},
        // Integer digits are never dropped while they fit.
        {"%9.2g", 1234, "     1234"},
        {"%12.4g", 1234567.891, "     1234568"},
        {"%9.3g", 123456789, " 1.23e+08"},
        {"%9.3g", 0.000123, "  .000123"},
        {"%9.3g", 0.00000123, " 1.23e-06"},
        {"%9.5g", 0.0012345678, " .0012346"},
        {"%6.4g", 0.0001234, " 1.2e-04"},
        {"%9.2gc", 1234, "    1,234"},
        {"%12.4gc", 1234567.891, "   1,234,568"},
    };
    EXPECT_RENDERS(cases);
}

TEST(FmtNum, FixedDecimals)
{
    // An exact tie goes to the even neighbour here: 1234567.5 gives 1234568 but 2.5 gives 2. A
    // negative number that rounds to zero keeps its sign. Zero filling is dropped when the field
    // is left-justified or has commas.
    const render_case cases[] = {
        {"%9.2f", 3.14159, "     3.14"},
        {"%9.2f", -3.14159, "    -3.14"},
        {"%9.2f", 123456.789, "123456.79"},
        // Ten characters needed, more than 8: exponential.
        {"%9.2f", 1234567.891, " 1.23e+06"},
        // Six characters needed: the field widens.
        {"%4.2f", 123.456, "123.46"},
        {"%9.2f", -0.001, "    -0.00"},
        {"%9.0f", 1234567.5, "  1234568"},
        {"%9.0f", 2.5, "        2"},
        {"%-9.2f", 3.5, "3.50     "},
        {"%09.2f", 3.5, "000003.50"},
        {"%09.2f", -3.5, "-00003.50"},
        {"%-09.2f", 3.5, "3.50     "},
        {"%12.2fc", 1234567.891, "1,234,567.89"},
        {"%-14.2fc", 1234567.891, "1,234,567.89  "},
        {"%14.2fc", -1234567.891, " -1,234,567.89"},
        // No room for the commas: none.
        {"%10.2fc", 1234567.891, "1234567.89"},
        {"%012.2fc", 3.5, "        3.50"},
    };
    EXPECT_RENDERS(cases);
}

TEST(FmtNum, Exponential)
{
    // The sign, one digit, the point and a four-character exponent take 7 columns and the rest can
    // hold decimals: 3 in a field of 10, 2 in a field of 9. Zero decimals asks for as many as fit.
    // Ties round up, unlike in the f formats: 1234.5 with 3 decimals gives 1.235e+03. Rounding
    // 9.9996 carries into the exponent.
    const render_case cases[] = {
        {"%9.2e", 1234.5, " 1.23e+03"},
        {"%10.3e", 1234.5, " 1.235e+03"},
        // Four decimals do not fit in 10: as many as fit.
        {"%10.4e", 1234.5, " 1.235e+03"},
        {"%9.0e", 1234.5, " 1.23e+03"},
        {"%12.2e", -0.000123, "   -1.23e-04"},
        {"%-12.2e", 1234.5, "1.23e+03    "},
        {"%10.3e", 9.9996, " 1.000e+01"},
        {"%10.2e", 0, "  0.00e+00"},
    };
    EXPECT_RENDERS(cases);
}

TEST(FmtNum, CommasInGeneralFormat)
{
    // With %9.0gc the number 123456 needs one comma, which leaves 9 - 2 - 1 = 6 digits, so it
    // fits. 1234567 needs two, which leaves 5 digits for 7, so it is shown plain.
    const render_case cases[] = {
        {"%12.0gc", 1234567, "   1,234,567"},
        {"%12.0gc", -1234567, "  -1,234,567"},
        {"%-12.0gc", 1234567, "1,234,567   "},
        {"%9.0gc", 123456, "  123,456"},
        {"%10.0gc", 1234.5678, " 1,234.568"},
        {"%12.0gc", 0.5, "          .5"},
        // Commas leave too few digits: tried again without them.
        {"%9.0gc", 1234567, "  1234567"},
    };
    EXPECT_RENDERS(cases);
}

TEST(FmtNum, DecimalComma)
{
    // A comma in place of the format's point swaps both marks: the decimal mark becomes a comma
    // and the thousands separator a point.
    const render_case in_format[] = {
        {"%9,2f", 3.5, "     3,50"},
        {"%12,2fc", 1234567.891, "1.234.567,89"},
        {"%9,0g", 0.5, "       ,5"},
        {"%9,2e", 1234.5, " 1,23e+03"},
        {"%09,2f", 3.5, "000003,50"},
    };
    EXPECT_RENDERS(in_format);

    // From here to the end of the test the setting does the same for formats written with a point.
    // The table above must run before it.
    dp_comma on(1);
    const render_case by_setting[] = {
        {"%12.0gc", 1234567, "   1.234.567"},
        {"%9.2f", 3.5, "     3,50"},
        {"%9.0g", 3.14159265358979, " 3,141593"},
        {"%9.0g", 12345678, " 1,23e+07"},
        // Missing values keep their point.
        {"%9.2f", MV_SYS, "        ."},
    };
    EXPECT_RENDERS(by_setting);
}

TEST(FmtNum, WidthsAbove26AddBlanks)
{
    // g and e formats beyond 26 columns are filled up with blanks to the full width. 1e-30 takes
    // 25 characters with its 19 decimals, so 5 blanks precede it at width 30.
    const render_case cases[] = {
        {"%30.0g", 1.5, "                           1.5"},
        {"%-30.0g", 1.5, "1.5                           "},
        {"%30.0g", 1e-30, "     1.0000000000000000830e-30"},
        {"%30.2e", 1.5, "                      1.50e+00"},
        {"%30.0g", MV_SYS, "                             ."},
        // f formats render in 26 characters.
        {"%30.2f", 1.5, "                      1.50"},
    };
    EXPECT_RENDERS(cases);
    // 2045 is the widest width a format may have, so this is the longest field.
    EXPECT_EQ(strlen(fmt_num("%2045.0g", 1)), 2045u);
}

TEST(FmtNum, MissingValues)
{
    // Adding 1 to the bit pattern gives the next larger double. It lies between .a and .b and
    // shows as the lower one with an underscore.
    const double between_a_b = std::bit_cast<double>(std::bit_cast<uint64_t>(mv_ext(1)) + 1);
    // Neighbouring missing codes are 1 << 40 apart in their bit patterns, so this is one whole
    // step above .z. Such values, and infinity, show as .z_, while a NaN shows as a plain point.
    const double beyond_z = std::bit_cast<double>(std::bit_cast<uint64_t>(mv_ext(26)) + (1ULL << 40));
    const render_case cases[] = {
        {"%9.0g", MV_SYS, "        ."},
        {"%9.0g", mv_ext(1), "       .a"},
        {"%9.0g", mv_ext(26), "       .z"},
        {"%9.0g", between_a_b, "      .a_"},
        {"%9.0g", std::bit_cast<double>(std::bit_cast<uint64_t>(MV_SYS) + 5), "       ._"},
        {"%9.0g", beyond_z, "      .z_"},
        {"%9.0g", INFINITY, "      .z_"},
        {"%9.0g", NAN, "        ."},
        {"%-9.0g", mv_ext(1), ".a       "},
        {"%-9.0g", between_a_b, ".a_      "},
        {"%10.2fc", mv_ext(3), "        .c"},
        // An invalid format prints missing values in 9 columns.
        {"%9g", MV_SYS, "        ."},
    };
    EXPECT_RENDERS(cases);
}

TEST(FmtNum, BinaryFormats)
{
    // %21x shows the sign, the mantissa in hex and, after X, the power of two in hex, so 0.1 is
    // 1.999999999999a times two to the -4. Zero and subnormal numbers have an exponent field of 0,
    // shown as -3ff. H writes the high byte first and L the low byte first; width 8 converts to
    // single precision, where 1 is 3f800000.
    const render_case cases[] = {
        {"%21x", -2, "-1.0000000000000X+001"},
        {"%21x", 1, "+1.0000000000000X+000"},
        {"%21x", 0, "+0.0000000000000X-3ff"},
        {"%21x", 0.1, "+1.999999999999aX-004"},
        {"%21x", 4.9406564584124654e-324, "+0.0000000000001X-3ff"},
        // Missing values show their bits.
        {"%21x", MV_SYS, "+1.0000000000000X+3ff"},
        {"%16H", 1, "3ff0000000000000"},
        {"%16L", 1, "000000000000f03f"},
        {"%16H", mv_ext(1), "7fe0010000000000"},
        {"%8H", 1, "3f800000"},
        {"%8L", 1, "0000803f"},
        {"%8H", -2.5, "c0200000"},
    };
    EXPECT_RENDERS(cases);
}

// The digit record behind g and e formats must be the platform's correctly
// rounded 19 significant digits for every double, fast path or not.
TEST(FmtNum, SignificantDigitsMatchThePlatform)
{
    // The seed is fixed, so a failure repeats on the next run.
    std::mt19937_64 gen(20240611);
    std::uniform_real_distribution<double> exponent(-40, 40);
    int mismatches = 0;
    // The loop ends at five mismatches, which keeps a broken conversion from flooding the report.
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        double x;
        switch (i % 3) {
        case 0:  // any finite non-missing bit pattern, subnormals included
            // The mask clears the sign bit and one low exponent bit, so the exponent field is at
            // most 7fd. Missing values start at 7fe and would print as letters, not digits.
            x = std::bit_cast<double>(gen() & 0x7FDFFFFFFFFFFFFFULL);
            break;
        case 1:
            x = std::pow(10.0, exponent(gen));
            break;
        default:  // decimal fractions, where ties and near-ties live
            x = static_cast<double>(gen() % 100000000000ULL) / std::pow(10.0, static_cast<int>(gen() % 15));
            break;
        }
        if (gen() & 1) x = -x;
        char expected[64];
        snprintf(expected, sizeof expected, "%.18e", x);
        // 26 columns are just enough for a sign, one digit, the point, 18 decimals and an exponent
        // with three digits, so no decimal is lost. Shorter results are padded, and those blanks
        // are skipped before comparing.
        const char* got = fmt_num("%26.18e", x);
        while (*got == ' ') ++got;
        if (strcmp(got, expected) != 0) {
            ++mismatches;
            ADD_FAILURE() << "got " << got << " expected " << expected;
        }
    }
}

TEST(FmtNum, DateFormatsAreHandedToTheDateLayer)
{
    // Without the date layer a date-formatted value shows as %9.0g would.
    EXPECT_STREQ(fmt_num("%td", 21000), "    21000");
    // The fallback replaces the whole format, so the left justification is lost too.
    EXPECT_STREQ(fmt_num("%-tdDD/NN/CCYY", 1.5), "      1.5");
    EXPECT_STREQ(fmt_num("%td", MV_SYS), "        .");

    // The stubs are installed only now, because the checks above need the date layer to be absent.
    layer_stubs stubs;
    EXPECT_STREQ(fmt_num("%td", 21000), "day 21000");
    // Missing values do not reach the date renderer.
    EXPECT_STREQ(fmt_num("%-td", mv_ext(2)), ".b       ");
}

TEST(FmtNum, ToStrLeavesTheSharedBufferAlone)
{
    // This marker would be overwritten if one of the calls below rendered through the shared
    // buffer.
    strcpy(out_fmtbuf_text, "kept");
    char dst[64];
    EXPECT_STREQ(fmt_to_str(dst, "%9.2f", 3.14159), "     3.14");
    // The size counts the terminator, so only the first 4 characters of "     3.14" are kept, and
    // these are all blanks.
    EXPECT_STREQ(fmt_to_str_n(dst, 5, "%9.2f", 3.14159), "    ");
    EXPECT_STREQ(fmt_to_str_n(dst, 64, "%-9.0g", 2), "2        ");
    EXPECT_STREQ(fmt_num_vlab_to_str(dst, "%9.0g", nullptr, 7), "        7");
    EXPECT_STREQ(out_fmtbuf_text, "kept");
}

TEST(FmtNum, ValueLabels)
{
    EXPECT_STREQ(fmt_num_vlab("%9.0g", "yesno", 1), "        1");  // no label layer yet

    layer_stubs stubs;
    EXPECT_STREQ(fmt_num_vlab("%9.0g", "yesno", 0), "       no");
    EXPECT_STREQ(fmt_num_vlab("%-9.0g", "yesno", 0), "no       ");
    EXPECT_STREQ(fmt_num_vlab("%9.0g", "yesno", 1), "yes, defi");  // cut to the width
    // The set has no label for 2, so the number itself is shown, as it is when no set is given.
    EXPECT_STREQ(fmt_num_vlab("%9.0g", "yesno", 2), "        2");
    EXPECT_STREQ(fmt_num_vlab("%9.0g", nullptr, 0), "        0");
    // An invalid format gives no width to cut to, so the 15 characters of the label overrun the
    // 9-column field.
    EXPECT_STREQ(fmt_num_vlab("%9g", "yesno", 1), "yes, definitely");  // invalid: no cut, %9s
}

TEST(FmtNum, ShowPrintsPlainText)
{
    layer_stubs stubs;
    output_capture cap;
    fmt_show("%9.2f", 3.14159);
    out_text("|\n");
    fmt_show_label("%6.0g", "yesno", 0);
    out_text("|\n");
    // The label takes 6 columns but 9 bytes. Padding to 8 columns must count columns and add 2
    // blanks; counting bytes would add none.
    fmt_show_vlab("%9.0g", "wide", 8, 1);  // three two-column characters
    out_text("|\n");
    // A value of 5 has no label in this set, so the number is printed by its own format, 9 wide.
    fmt_show_vlab("%9.0g", "wide", 8, 5);
    out_text("|\n");
    fmt_show("%9.0g", 0.5);
    out_char(' ');
    out_hex(255);
    out_char(' ');
    out_ulong(42);
    out_char(' ');
    out_int(-7);
    out_char(' ');
    out_long(-8000000000L);
    out_text("\n");
    EXPECT_EQ(cap.text(),
              "     3.14|\n"
              "    no|\n"
              "  \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e|\n"
              "        5|\n"
              "       .5 ff 42 -7 -8000000000\n");
}

TEST(FmtNum, PadByDisplayColumns)
{
    char b[200];
    // The first character takes two columns and three bytes, so filling to 6 columns needs 3
    // blanks.
    strcpy(b, "\xe6\x97\xa5x");  // 3 columns
    EXPECT_STREQ(fmt_pad_cols(b, 6), "   \xe6\x97\xa5x");
    strcpy(b, "abc");
    // Text already wider than the field is left whole, not cut.
    EXPECT_STREQ(fmt_pad_cols(b, 2), "abc");
    // At most 79 bytes of the text are kept when padding.
    std::string longtext(100, 'a');
    strcpy(b, longtext.c_str());
    // 79 bytes are kept, so 120 - 79 = 41 blanks come before them.
    EXPECT_EQ(std::string(fmt_pad_cols(b, 120)), std::string(41, ' ') + std::string(79, 'a'));
}

// ---- Format texts ------------------------------------------------------------

TEST(FmtParse, ValidityByWhatIsAllowed)
{
    const struct {
        const char* text;
        // The three columns are the results when a numeric, a string or either kind of format is
        // allowed. In the rows below a width has at most four digits and lies in 1 to 2045,
        // decimals must be fewer than the width, and x, H and L accept only their fixed widths.
        int numeric, string, any;  // 0 valid, 1 invalid
    } cases[] = {
        {"%9.0g", 0, 1, 0},
        {"%9.2fc", 0, 1, 0},
        {"%-12.3e", 0, 1, 0},
        {"%09.2f", 0, 1, 0},
        {"%9,2f", 0, 1, 0},
        {"%0009.2f", 0, 1, 0},  // four width digits
        {"%00009.2f", 1, 1, 1}, // five
        {"%2045.0g", 0, 1, 0},
        {"%2046.0g", 1, 1, 1},
        {"%9g", 1, 1, 1},
        {"%9.9f", 1, 1, 1},
        {"%9.8f", 0, 1, 0},
        {"%9.2ec", 1, 1, 1},
        {"%9.2gx", 1, 1, 1},
        {"%9.2", 1, 1, 1},
        {"%9.f", 1, 1, 1},
        {"%~9.2f", 1, 1, 1},
        {"%-0-9.2f", 1, 1, 1},
        {"%0.0g", 1, 1, 1},
        {"%20s", 1, 0, 0},
        {"%-20s", 1, 0, 0},
        {"%~20s", 1, 0, 0},
        {"%2045s", 1, 0, 0},
        {"%2046s", 1, 1, 1},
        {"%20sx", 1, 1, 1},
        {"%21x", 0, 1, 0},
        {"%20x", 1, 1, 1},
        {"%16H", 0, 1, 0},
        {"%8L", 0, 1, 0},
        {"%12H", 1, 1, 1},
        {"9.0g", 1, 1, 1},
        {"", 1, 1, 1},
        // Dates are refused until the date layer is installed.
        {"%td", 1, 1, 1},
        {"%d", 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syn_fmt_parse(c.text, FMT_ALLOW_NUMERIC, nullptr), c.numeric) << c.text << " numeric";
        EXPECT_EQ(syn_fmt_parse(c.text, FMT_ALLOW_STRING, nullptr), c.string) << c.text << " string";
        EXPECT_EQ(syn_fmt_parse(c.text, FMT_ALLOW_ANY, nullptr), c.any) << c.text << " any";
        // The value 13 gives the same answers as FMT_ALLOW_ANY for every text in the table.
        EXPECT_EQ(syn_fmt_parse(c.text, 13, nullptr), c.any) << c.text << " 13";
    }
}

TEST(FmtParse, AtMost56Bytes)
{
    layer_stubs stubs;  // date formats are the only ones that long
    // "%td" is 3 bytes and the filler 53, which makes exactly 56; one byte more is refused below.
    std::string f56 = "%td" + std::string(53, 'D');
    EXPECT_EQ(syn_fmt_parse(f56.c_str(), FMT_ALLOW_ANY, nullptr), 0);
    EXPECT_EQ(syn_fmt_parse((f56 + "D").c_str(), FMT_ALLOW_ANY, nullptr), 1);
}

TEST(FmtParse, Record)
{
    syn_fmt f;
    ASSERT_EQ(syn_fmt_parse("%-12,3fc", FMT_ALLOW_ANY, &f), 0);
    // Justification is -1 for left, 0 for centred and 1 for right.
    EXPECT_EQ(f.justify, -1);
    EXPECT_EQ(f.width, 12u);
    EXPECT_EQ(f.decimals, 3u);
    EXPECT_EQ(f.base, 'f');
    EXPECT_EQ(f.letter, 'f');
    EXPECT_EQ(f.comma, 'c');
    EXPECT_EQ(f.dcomma, 1);
    EXPECT_EQ(f.date_unit, 0);

    ASSERT_EQ(syn_fmt_parse("%~20s", FMT_ALLOW_ANY, &f), 0);
    EXPECT_EQ(f.justify, 0);
    EXPECT_EQ(f.base, 's');
    // Without a comma suffix the field holds a blank, not zero.
    EXPECT_EQ(f.comma, ' ');

    ASSERT_EQ(syn_fmt_parse("%9.2e", FMT_ALLOW_ANY, &f), 0);
    // base is a coarser class than letter: e, H and date formats all have the base g here, so code
    // that must tell them apart needs letter or date_unit.
    EXPECT_EQ(f.base, 'g');
    EXPECT_EQ(f.justify, 1);

    ASSERT_EQ(syn_fmt_parse("%16H", FMT_ALLOW_ANY, &f), 0);
    EXPECT_EQ(f.letter, 'H');
    EXPECT_EQ(f.base, 'g');
    EXPECT_EQ(f.decimals, 0u);

    layer_stubs stubs;
    ASSERT_EQ(syn_fmt_parse("%~tdDD", FMT_ALLOW_NUMERIC, &f), 0);
    EXPECT_EQ(f.letter, 't');
    EXPECT_EQ(f.base, 'g');
    EXPECT_EQ(f.date_unit, 'd');
    EXPECT_EQ(f.date_details, 42u);
    EXPECT_EQ(f.width, 9u);
    EXPECT_EQ(f.justify, 1);  // centred dates show right-justified
    // Dates format numbers, so they are refused where only string formats are allowed, even with
    // the date layer present.
    EXPECT_EQ(syn_fmt_parse("%td", FMT_ALLOW_STRING, &f), 1);
}

TEST(FmtParse, WidthsAndBlankFields)
{
    EXPECT_EQ(syn_fmt_width("%-12.2f"), 12);
    // syn_fmt_width reports an invalid format as -1, while fmt_width and fmt_blank_field below
    // fall back to 9 columns.
    EXPECT_EQ(syn_fmt_width("%9g"), -1);
    EXPECT_EQ(fmt_width("%20s"), 20);
    EXPECT_EQ(fmt_width("bad"), 9);
    EXPECT_STREQ(fmt_blank_field("%5s"), "     ");
    EXPECT_STREQ(fmt_blank_field("%5"), "         ");
}

TEST(FmtParse, Kinds)
{
    // Kinds from 5 up are the date and time formats, which is what syn_fmt_is_datetime is checked
    // against. They are recognised from the text alone, without the date layer. 0 stands for an
    // invalid text and also for the binary formats, which are valid but have no kind.
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"%20s", 1}, {"%-20s", 1}, {"%~20s", 1}, {"%9.2f", 2}, {"%9.2fc", 2}, {"%9,2f", 2},
        {"%9.0g", 3}, {"%12.0gc", 3}, {"%-9.0g", 3}, {"%10.2e", 4}, {"%tC", 5}, {"%tc", 6},
        {"%td", 7}, {"%-tdDD", 7}, {"%d", 7}, {"%tw", 8}, {"%tm", 9}, {"%tq", 10},
        {"%th", 11}, {"%ty", 12}, {"%tbcal", 13}, {"%tg", 0}, {"%tx", 0}, {"%21x", 0},
        {"%16H", 0}, {"%8L", 0}, {"%9g", 0}, {"junk", 0}, {"%~td", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syn_fmt_kind(c.text), c.kind) << c.text;
        EXPECT_EQ(syn_fmt_is_datetime(c.text), c.kind >= 5) << c.text;
    }
}

TEST(FmtParse, CanonicalForms)
{
    // The canonical form drops the justification and the commas and turns a decimal comma into a
    // point. Zero filling stays in %09.2f but goes where the format was left-justified. Binary
    // formats are copied as they are, and an invalid text becomes %9.0g.
    const struct {
        const char* src;
        const char* canon;
    } cases[] = {
        {"%-9.2f", "%9.2f"},
        {"%9.2fc", "%9.2f"},
        {"%-012,3gc", "%12.3g"},
        {"%9,2f", "%9.2f"},
        {"%09.2f", "%09.2f"},
        {"%9.0g", "%9.0g"},
        {"%-20s", "%20s"},
        {"%~20s", "%20s"},
        {"%21x", "%21x"},
        {"%-16H", "%-16H"},
        {"%9g", "%9.0g"},
        {"", "%9.0g"},
        {"%td", "%9.0g"},  // no date layer: not a valid format
    };
    for (const auto& c : cases) {
        // FMT_TEXT_MAX does not count the terminator, hence the extra byte.
        char dst[FMT_TEXT_MAX + 1];
        EXPECT_STREQ(syn_fmt_canon(dst, c.src), c.canon) << c.src;
    }
    layer_stubs stubs;
    char dst[FMT_TEXT_MAX + 1];
    EXPECT_STREQ(syn_fmt_canon(dst, "%-tdDD"), "%tdDD");
    EXPECT_STREQ(syn_fmt_canon(dst, "%td"), "%td");
}

TEST(FmtParse, MissingValueFormats)
{
    char dst[16];
    // The result is a string format of the same width. The last argument decides the
    // justification: 0 keeps that of the format, -1 forces left and 1 forces right.
    EXPECT_STREQ(fmt_missing_fmt("%9.2f", dst, 0), "%9s");
    EXPECT_STREQ(fmt_missing_fmt("%-9.2f", dst, 0), "%-9s");
    EXPECT_STREQ(fmt_missing_fmt("%~12s", dst, 0), "%0s");
    EXPECT_STREQ(fmt_missing_fmt("%9.2f", dst, -1), "%-9s");
    EXPECT_STREQ(fmt_missing_fmt("%-2045s", dst, 1), "%2045s");
    // An invalid format counts as 9 columns wide.
    EXPECT_STREQ(fmt_missing_fmt("%9", dst, 1), "%9s");
}

TEST(FmtParse, Widen)
{
    // Widths only grow, and stop at 2045. When a width does change, the justification and zero
    // filling are dropped, but the decimal comma and the comma suffix stay. String, binary and
    // invalid formats are left as they are.
    const struct {
        const char* before;
        int n;
        const char* after;
    } cases[] = {
        {"%9.2f", 12, "%12.2f"},
        {"%-09.2fc", 12, "%12.2fc"},
        {"%9,2gc", 15, "%15,2gc"},
        {"%8.3e", 10, "%10.3e"},
        {"%12.2f", 9, "%12.2f"},  // already wider
        {"%12.2f", 12, "%12.2f"},
        {"%9.0g", 5000, "%2045.0g"},
        {"%9s", 20, "%9s"},
        {"%21x", 30, "%21x"},
        {"%9g", 20, "%9g"},
    };
    for (const auto& c : cases) {
        // The format is rewritten in place and can get longer, as from %9.0g to %2045.0g, so the
        // buffer must have room for the longest text.
        char text[FMT_TEXT_MAX + 1];
        strcpy(text, c.before);
        fmt_widen(text, c.n);
        EXPECT_STREQ(text, c.after) << c.before << " to " << c.n;
    }
}

TEST(FmtParse, Merge)
{
    // The merged format keeps the target's width and takes the decimals, letter and commas of the
    // source: %9.0g with %8.2fc gives %9.2fc. The target's left justification is lost. A string, e
    // or invalid source leaves the target unchanged, as does one whose decimals need more room
    // than the target has.
    const struct {
        const char* target;
        const char* source;
        const char* merged;
    } cases[] = {
        {"%9.0g", "%8.2fc", "%9.2fc"},
        {"%-12.0g", "%9.3g", "%12.3g"},
        {"%9.0g", "%9,2f", "%9,2f"},
        {"%9.0g", "%20s", "%9.0g"},
        {"%9.0g", "%10.2e", "%9.0g"},
        {"%6.0g", "%12.8f", "%6.0g"},  // the decimals do not fit the column
        {"%9.0g", "%9g", "%9.0g"},
        {"%9g", "%9.2f", "%9g"},
        {"%9.0g", "%td", "%9.0g"},  // no date layer: not a valid format
    };
    for (const auto& c : cases) {
        char dst[FMT_TEXT_MAX + 1];
        EXPECT_STREQ(fmt_merge(c.target, c.source, dst), c.merged) << c.target << " + " << c.source;
    }
    layer_stubs stubs;
    char dst[FMT_TEXT_MAX + 1];
    // A date source replaces the target whole, width included.
    EXPECT_STREQ(fmt_merge("%9.0g", "%td", dst), "%td");
    EXPECT_STREQ(fmt_merge("%9.0g", "%tcHH", dst), "%tcHH");
    // fmt_merge_t also respects the target's width: %tcHH is 18 wide in the stub, more than 9, so
    // the narrow hook supplies a shorter format. %td is 9 wide and fits in 12, so it is kept.
    EXPECT_STREQ(fmt_merge_t("%9.0g", "%tcHH", dst), "%tc09");
    EXPECT_STREQ(fmt_merge_t("%12.0g", "%td", dst), "%td");
    EXPECT_STREQ(fmt_merge_t("%9.0g", "%8.2fc", dst), "%9.2fc");
}

// ---- Integers with separators ---------------------------------------------------

TEST(FmtIntegers, RightJustifiedWithSeparators)
{
    char b[128];
    EXPECT_STREQ(str_rjust_int_commas(b, 10, -1234567), "-1,234,567");
    EXPECT_STREQ(str_rjust_int_commas(b, 10, 999), "       999");
    // The width is a minimum: a number that needs more columns is written in full.
    EXPECT_STREQ(str_rjust_int_commas(b, 3, 1000), "1,000");
    // The smallest 64-bit value is written as a subtraction because its positive digits alone do
    // not fit a signed 64-bit literal. It has no positive counterpart, so it also checks that the
    // sign is handled without overflow.
    EXPECT_STREQ(str_rjust_commas(b, 0, -9223372036854775807L - 1), "-9,223,372,036,854,775,808");
    EXPECT_EQ(strlen(str_rjust_commas(b, 200, 5)), 80u);  // the width is capped at 80
    EXPECT_STREQ(str_rjust_ulong_commas(b, 8, 1000000UL), "1,000,000");
    EXPECT_STREQ(str_rjust_long(b, 6, -42), "   -42");
    EXPECT_STREQ(str_rjust_int(b, 2, 12345), "12345");
    EXPECT_STREQ(str_rjust_int2(b, 4, 7), "   7");
    EXPECT_STREQ(fmt_ulong_commas(b, 1234567UL), "1,234,567");
    EXPECT_STREQ(fmt_ulong_commas(b, 0UL), "0");
    EXPECT_STREQ(fmt_ulong_commas_rjust(b, 12, 1234567UL), "   1,234,567");
    EXPECT_STREQ(fmt_ulong_commas_rjust(b, 0, 1234UL), "1,234");

    // The integer helpers follow the decimal comma setting as well, so their separators become
    // points.
    dp_comma on(1);
    EXPECT_STREQ(str_rjust_int_commas(b, 10, -1234567), "-1.234.567");
    EXPECT_STREQ(fmt_ulong_commas(b, 1234567UL), "1.234.567");
}

TEST(FmtIntegers, GroupDigitsInsertsAtMostThreeSeparators)
{
    // With 13 digits only the last nine are split into groups, so the first group keeps four
    // digits. 13 digits and 3 commas make 16 characters, and a width of 17 adds one blank. 1234567
    // needs 9 columns with its commas, so at 8 it comes back as it was; at a width of 80 the text
    // is neither grouped nor padded.
    const struct {
        const char* text;
        int width;
        const char* grouped;
    } cases[] = {
        {"1234567890123", 17, " 1234,567,890,123"},
        {"1234567", 9, "1,234,567"},
        {"1234567", 12, "   1,234,567"},
        {"-1234567", 11, " -1,234,567"},
        {"-123", 6, "  -123"},
        {"123", 3, "123"},
        {"1234567", 8, "1234567"},  // too narrow: unchanged
        {"1234", 80, "1234"},
        {"", 5, ""},
    };
    for (const auto& c : cases) {
        char b[128];
        // The helper works in place, so the text is copied into a buffer with room for the
        // separators and the padding.
        strcpy(b, c.text);
        EXPECT_STREQ(fmt_group_digits(b, c.width), c.grouped) << c.text << " in " << c.width;
    }
    char b[128];
    // Seven digits and two separators make 9 characters, so one blank fills the width of 10.
    EXPECT_STREQ(fmt_ulong_sep(b, 1234567UL, 10), " 1,234,567");
}

}  // namespace
