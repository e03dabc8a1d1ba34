// Date and time display formats (%t..., the old %d...): their parsing into
// rendering codes and the rendering of values. The number formatter of the
// core hands every such format here through its date slots (datefmt_install).
//
// A format is "%", an optional "-" (left) or "~" (centred), then either the
// old kind "d" or "t" and a kind letter (d b c C w m q h y g), then details:
// nothing (the kind's default codes), "0" and a width (the defaults narrowed
// to 9 to 79 columns), or codes such as DD, mon, CCYY, HH:MM:SS.sss, Dayname
// (new style), or the older single letters such as D/M/Y. A %tb format names
// its business calendar before the details: %tbNAME or %tbNAME:details.
#pragma once
#include <cstdint>

struct bcal_rec;

constexpr int DT_FMT_MAX_CODES = 79;  // places in the code list; a literal takes two

// Rendering codes. Each new-style text (or old-style letter) of the details
// compiles to one of these; DT_CODE_LITERAL is followed by its character.
enum : uint8_t {
    DT_CODE_END = 0,
    DT_CODE_CC = 1,        // century, two digits
    DT_CODE_cc = 2,        // century
    DT_CODE_YY = 3,        // year within the century, two digits
    DT_CODE_yy = 4,        // year within the century
    DT_CODE_Mon = 5,       // Jan
    DT_CODE_Month = 6,     // January
    DT_CODE_mon = 7,       // jan
    DT_CODE_month = 8,     // january
    DT_CODE_NN = 9,        // month number, two digits
    DT_CODE_nn = 10,       // month number
    DT_CODE_DD = 11,       // day of month, two digits
    DT_CODE_dd = 12,       // day of month
    DT_CODE_JJJ = 13,      // day of year, three digits
    DT_CODE_jjj = 14,      // day of year
    DT_CODE_h = 15,        // half-year 1 or 2
    DT_CODE_q = 16,        // quarter 1 to 4
    DT_CODE_WW = 17,       // week of year, two digits
    DT_CODE_ww = 18,       // week of year
    DT_CODE_HH = 19,       // hour 00 to 23
    DT_CODE_Hh = 20,       // hour 01 to 12
    DT_CODE_hH = 21,       // hour 0 to 23
    DT_CODE_hh = 22,       // hour 1 to 12
    DT_CODE_MM = 23,       // minute, two digits
    DT_CODE_mm = 24,       // minute
    DT_CODE_SS = 25,       // second, two digits
    DT_CODE_ss = 26,       // second
    DT_CODE_dot_s = 27,    // .t (tenths)
    DT_CODE_dot_ss = 28,   // .hh (hundredths)
    DT_CODE_dot_sss = 29,  // .mmm (milliseconds)
    DT_CODE_LITERAL = 30,  // the next byte, as it stands
    DT_CODE_DAYNAME = 32,  // "Sunday   " (padded to 9)
    DT_CODE_Dayname = 33,  // Sunday
    DT_CODE_dayname = 34,  // sunday
    DT_CODE_Day = 35,      // Sun
    DT_CODE_day = 36,      // sun
    DT_CODE_Da = 37,       // Su
    DT_CODE_da = 38,       // su
    DT_CODE_am = 39,       // am or pm
    DT_CODE_a_m = 40,      // a.m. or p.m.
    DT_CODE_AM = 41,       // AM or PM
    DT_CODE_A_M = 42,      // A.M. or P.M.
};

// One parsed format.
struct dt_fmt_spec {
    const bcal_rec* calendar = nullptr;  // of a %tb format; null when none was found
    int32_t width = 0;                   // the sum of the code widths, or the narrowed width
    int32_t narrow = 0;                  // 9 to 79 for a narrowed format, else 0
    int32_t justify = 1;                 // 1 right, -1 left, 0 centred
    char kind = 0;                       // d b c C w m q h y g
    uint8_t codes[DT_FMT_MAX_CODES + 1] = {};  // ended by DT_CODE_END
};

// 0 valid, 1 invalid, 2 more than DT_FMT_MAX_CODES codes. A %tb format
// looks its calendar up (loading its file when needed) at this moment.
int dt_fmt_parse(dt_fmt_spec* spec, const char* text);
// The default codes and width of a kind (kind g has no codes and width 9).
void dt_fmt_defaults(dt_fmt_spec* spec, char kind);

// x rendered by the format text into dst (at least 5300 bytes); an invalid
// format renders x by %9.0g.
char* dt_fmt_value(char* dst, const char* format, double x);
// x rendered by a parsed format into dst (at least 5300 bytes). A missing
// value, or one that is no date under the format, renders as a number
// (dt_fmt_fallback).
char* dt_fmt_render(char* dst, const dt_fmt_spec* spec, double x);
// x by the numeric format %w.0g, w the parsed format's width held to 4 to 12,
// then justified to that width.
char* dt_fmt_fallback(char* dst, const dt_fmt_spec* spec, double x);
// x rendered by a numeric format into dst; the core's shared formatting
// buffer is kept as it was unless dst is that buffer.
char* dt_fmt_num_into(char* dst, const char* numeric_format, double x);
// Strips the blanks around text, then pads it to width: right-justified
// (justify 1), left (-1) or centred (0, the larger half of the blanks in
// front). A text at least width long is kept whole; widths above 5299
// leave the text unchanged. text holds at least width + 1 bytes.
char* dt_fmt_pad(char* text, int width, int justify);
// The day number that x shows under the format: . for an invalid format or
// a missing x; x itself under kinds c, C, d and g; otherwise the first day
// of x's period (of its business day under %tb), . unless it is a valid date.
double dt_fmt_to_day(const char* format, double x);
// The kind's format narrowed to width (held to 9 to 79) into dst (at least
// 8 bytes): "%t", the kind, "0" and the width, as %td012.
char* dt_fmt_narrow(char* dst, char kind, int width);

// Fills the core formatter's date slots.
void datefmt_install();

// "%2d Mon%5d" (day, three-letter month, year) into dst (at least 16
// bytes): 0. A month outside 1..12, a day outside 1..31 or a year outside
// -999..9999 writes " invld date" and gives 1.
int dt_fmt_dmy(char* dst, int month, int day, int year);
