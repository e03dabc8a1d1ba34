// Date display formats: what no command reaches directly (the code-list
// limit, the day a value shows for the spreadsheet writers, narrowed
// formats, the shared formatting buffer kept across a numeric fallback).
#include "data/datefmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"

namespace {

// Feeds tables of format strings and values to the date-format functions and compares the parsed
// fields, rendered text and day numbers with the expected ones. Most tests loop over a local table
// and print the row's text or format when a check fails. Results are written to buffers that the
// caller supplies. Two tests touch global state: one swaps fmt_date_hooks and restores it at the
// end, the other writes to out_fmtbuf_text.
TEST(DateFormats, ParseCountsCodesAndTheirWidths)
{
    // An rc of 0 means accepted, 1 malformed and 2 too many codes. A justify of 1 is right, -1
    // left (from "-") and 0 centred (from "~"). narrow stays 0 unless the format gives a width in
    // digits.
    struct parse_case {
        std::string text;
        int rc;
        char kind;
        int width, narrow, justify;
    };
    const std::string twos(79 * 2, 'D');      // 79 codes DD
    // With "j" the list takes 39 x 2 + 1 = 79 places and is accepted, 39 + 3 = 42 characters wide.
    // One more literal instead of the "j" needs 80 and is refused with 2.
    const std::string blanks(39, '_');        // 39 literals take 78 places
    // Digits after a zero set a width held between 9 and 79, so "05" gives 9 and "099" gives 79. A
    // third digit makes the format malformed.
    const parse_case cases[] = {
        {"%td", 0, 'd', 9, 0, 1},
        {"%-d", 0, 'd', 9, 0, -1},
        {"%~tc", 0, 'c', 18, 0, 0},
        {"%tg", 0, 'g', 9, 0, 1},
        {"%tcHH:MM:SS.sss", 0, 'c', 12, 0, 1},
        {"%tdDayname_Month_dd,_CCYY", 0, 'd', 28, 0, 1},
        {"%tdD/M/Y", 0, 'd', 15, 0, 1},
        {"%tc05", 0, 'c', 9, 9, 1},
        {"%tC099", 0, 'C', 79, 79, 1},
        {"%tq012", 0, 'q', 12, 12, 1},
        {"%td" + twos, 0, 'd', 158, 0, 1},
        {"%td" + twos + "DD", 2, 'd', 0, 0, 1},
        {"%tdD" + std::string(79, 'M'), 2, 'd', 0, 0, 1},
        {"%td" + blanks + "j", 0, 'd', 42, 0, 1},
        {"%td" + blanks + "_", 2, 'd', 0, 0, 1},
        {"%td0123", 1, 'd', 0, 0, 1},
        {"%tgDD", 1, 'g', 0, 0, 1},
        {"%tx", 1, 0, 0, 0, 1},
        {"td", 1, 0, 0, 0, 1},
    };
    for (const parse_case& c : cases) {
        dt_fmt_spec s;
        EXPECT_EQ(dt_fmt_parse(&s, c.text.c_str()), c.rc) << c.text;
        // Checked for refused formats too: "%tgDD" fails but still reports kind g, while "%tx"
        // leaves kind 0.
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.justify, c.justify) << c.text;
        if (c.rc != 0) continue;
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.narrow, c.narrow) << c.text;
        EXPECT_LE(strlen(reinterpret_cast<const char*>(s.codes)), static_cast<size_t>(DT_FMT_MAX_CODES)) << c.text;
    }
}

TEST(DateFormats, TheLongestCodeListRenders)
{
    // 79 two-digit days fill the list and render in full.
    const std::string text = "%td" + std::string(79 * 2, 'D');
    char out[OUT_FMTBUF_SIZE];
    EXPECT_EQ(std::string(dt_fmt_value(out, text.c_str(), 0)), [] {
        std::string s;
        for (int k = 0; k < 79; ++k) s += "01";
        return s;
    }());
}

TEST(DateFormats, DayShownByEachKind)
{
    struct day_case {
        const char* format;
        double x, day;
    };
    // Weeks run 52 to the year, so week 52 opens 1961 on day 366, not on 52 x 7 = 364. A
    // fractional year is truncated: 1960.9 counts as 1960 and gives day 0. An extended missing
    // value comes back as the plain one.
    const day_case cases[] = {
        {"%td", 5.7, 5.7},         // days, clock values and numbers as they stand
        {"%tc", 1000, 1000},
        {"%tCHH", 1e15, 1e15},
        {"%tg", -3, -3},
        {"%tw", -1, -8},           // 24dec1959
        {"%tw", 52, 366},          // 01jan1961
        {"%tm", 1, 31},            // 01feb1960
        {"%tq", -1, -92},          // 01oct1959
        {"%th", 1, 182},           // 01jul1960
        {"%ty", 1961, 366},
        {"%tyCCYY", 1960.9, 0},
        {"%ty", 99, MV_SYS},       // years before 100 have no days
        {"%tm", 1e10, MV_SYS},
        {"%td", MV_SYS, MV_SYS},
        {"%tw", mv_ext(1), MV_SYS},
        {"%tdDDx", 0, MV_SYS},     // invalid format
    };
    for (const day_case& c : cases) EXPECT_EQ(dt_fmt_to_day(c.format, c.x), c.day) << c.format << " " << c.x;
}

TEST(DateFormats, NarrowedFormatsHoldTheirWidth)
{
    struct narrow_case {
        char kind;
        int width;
        const char* format;
    };
    const narrow_case cases[] = {
        {'d', 12, "%td012"}, {'c', 5, "%tc09"}, {'C', 200, "%tC079"}, {'w', 79, "%tw079"}, {'g', -4, "%tg09"},
    };
    for (const narrow_case& c : cases) {
        // The longest result, such as "%tC079", is six characters and a terminator.
        char dst[8];
        EXPECT_STREQ(dt_fmt_narrow(dst, c.kind, c.width), c.format);
        dt_fmt_spec s;
        ASSERT_EQ(dt_fmt_parse(&s, dst), 0) << dst;
        EXPECT_EQ(s.kind, c.kind);
        // The limits were applied when the text was made, so parsing it back must not change the
        // width again.
        EXPECT_EQ(s.narrow, s.width) << dst;
    }
}

TEST(DateFormats, ColumnsNarrowTheDateFormatsTheyShow)
{
    // The hooks are global, so they are put back at the end. The checks in between are EXPECTs,
    // which let a failing row still reach that line.
    const fmt_date_hooks_t saved = fmt_date_hooks;
    datefmt_install();
    struct merge_case {
        const char* target;
        const char* source;
        const char* merged;
    };
    // The target's width decides. "%tdDD/NN/CCYY" shows 10 characters, so it is narrowed for 8,
    // where the minimum of 9 applies, and kept for 12. Narrowing also loses the "-" of "%-tc".
    const merge_case cases[] = {
        {"%8.0g", "%tdDD/NN/CCYY", "%td09"},
        {"%12.0g", "%-tc", "%tc012"},
        {"%12.0g", "%tdDD/NN/CCYY", "%tdDD/NN/CCYY"},  // fits as it is
        {"%12.0g", "%tdDDx", "%12.0g"},                // invalid source
    };
    for (const merge_case& c : cases) {
        char dst[FMT_TEXT_MAX + 1];
        EXPECT_STREQ(fmt_merge_t(c.target, c.source, dst), c.merged) << c.source;
    }
    // A business-date format keeps its calendar when narrowed.
    char dst[FMT_TEXT_MAX + 1] = "%-tbbcweek:Dayname";
    // The hook rewrites dst in place: the calendar name stays, while the "-" and the code list
    // after the colon give way to the width.
    EXPECT_STREQ(fmt_date_hooks.narrow(dst, 'b', 12), "%tbbcweek:012");
    strcpy(dst, "%tbbcweek");
    EXPECT_STREQ(fmt_date_hooks.narrow(dst, 'b', 5), "%tbbcweek:09");
    fmt_date_hooks = saved;
}

TEST(DateFormats, NumericFallbackKeepsTheSharedBuffer)
{
    // The core's formatter renders into its shared buffer; a date rendered
    // elsewhere must not disturb what a caller holds there.
    strcpy(out_fmtbuf_text, "held");
    char out[OUT_FMTBUF_SIZE];
    EXPECT_STREQ(dt_fmt_value(out, "%tdDDx", 1.5), "      1.5");  // invalid: %9.0g
    // The value is too large for a clock date, so it prints as a number, still left-justified in
    // the 18 places of a default %tc.
    EXPECT_STREQ(dt_fmt_value(out, "%-tc", 1e18), "1.00000e+18       ");
    EXPECT_STREQ(dt_fmt_value(out, "%td", MV_SYS), "        .");
    EXPECT_STREQ(out_fmtbuf_text, "held");
    // Rendering into the shared buffer itself works in place.
    EXPECT_STREQ(dt_fmt_value(out_fmtbuf_text, "%-ty", 50), "50  ");
    EXPECT_STREQ(dt_fmt_num_into(out_fmtbuf_text, "%5.0g", 2), "    2");
}

TEST(DateFormats, PadTrimsThenJustifies)
{
    // Spaces are trimmed from both ends before padding. Centring "ab" in 5 puts the odd space on
    // the left, and text wider than the field is only trimmed. A width of 5300 leaves the buffer
    // untouched, spaces included.
    struct pad_case {
        const char* text;
        int width, justify;
        const char* out;
    };
    const pad_case cases[] = {
        {"  ab ", 6, 1, "    ab"},  {"  ab ", 6, -1, "ab    "}, {"ab", 5, 0, "  ab "},
        {" abcdef ", 3, 1, "abcdef"}, {"  ab ", 5300, 1, "  ab "},
    };
    for (const pad_case& c : cases) {
        char buf[64];
        strcpy(buf, c.text);
        EXPECT_STREQ(dt_fmt_pad(buf, c.width, c.justify), c.out) << c.text << " " << c.width;
    }
}

TEST(DateFormats, DayMonthYearText)
{
    // The day is checked against 1 to 31 only, not against the month, so 30 Feb passes. A refused
    // date still fills the buffer, with text as wide as a real date's 11 characters.
    struct dmy_case {
        int month, day, year;
        const char* text;
        int rc;
    };
    const dmy_case cases[] = {
        {3, 15, 2024, "15 Mar 2024", 0}, {3, 5, 2024, " 5 Mar 2024", 0},  {2, 30, 2024, "30 Feb 2024", 0},
        {12, 31, -999, "31 Dec -999", 0}, {13, 1, 2024, " invld date", 1}, {0, 1, 2024, " invld date", 1},
        {1, 32, 2024, " invld date", 1},  {1, 0, 2024, " invld date", 1},  {1, 1, 10000, " invld date", 1},
    };
    for (const dmy_case& c : cases) {
        char buf[32];
        EXPECT_EQ(dt_fmt_dmy(buf, c.month, c.day, c.year), c.rc) << c.text;
        EXPECT_STREQ(buf, c.text);
    }
}

}  // namespace
