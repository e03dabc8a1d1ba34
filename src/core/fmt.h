// Number display formats.
//
// Every variable, scalar, matrix cell and statistic is shown through a
// display format: %9.0g, %10.2fc, %9,2f (decimal comma), %-20s, %~12s, %21x,
// %16H, %td ... This module parses format texts into a record, classifies
// them, and renders doubles by them into the shared formatting buffer
// (out_fmtbuf_text) or a caller's buffer. It also holds the small
// integer-to-text helpers with thousands separators used in messages and
// tables.
//
// Dates and times (%t..., the old %d...) are parsed and rendered by the date
// layer above the core, reached through fmt_date_hooks; value labels are
// looked up through fmt_vlab_hooks (both in core/hooks.h). While a slot is
// empty, every date format is refused by the parser (and a date-formatted
// value renders as %9.0g would), and no value has a label.
#pragma once
#include <cstdint>

// The date and value-label slots the formats call through.
#include "core/hooks.h"

constexpr int FMT_TEXT_MAX = 56;     // longest format text, in bytes
constexpr int FMT_WIDTH_MAX = 2045;  // largest width of a format

// What syn_fmt_parse accepts (11, 12 and 13 behave as 1, 2 and 3).
enum : int { FMT_ALLOW_NUMERIC = 1, FMT_ALLOW_STRING = 2, FMT_ALLOW_ANY = 3 };

// A parsed format.
struct syn_fmt {
    uint64_t date_details;  // what the date-format parser returned; 0 otherwise
    int32_t justify;        // 1 right, -1 left, 0 centred
    uint32_t width;
    uint32_t decimals;      // 0 for string, hexadecimal and date formats
    char base;              // 'f' for f; 'g' for e, g, x, H, L and dates; 's' for strings
    char letter;            // e f g s x H L, or t for every date format
    char date_unit;         // the unit letter of a date format (c C d w m q h y b g), 0 otherwise
    char comma;             // 'c' when present, else ' '
    uint8_t dcomma;         // 1 when "," was the decimal separator
};

// Format kinds of syn_fmt_kind.
enum : int {
    FMT_KIND_OTHER = 0,  // invalid texts, x, H, L, and %t with an unknown unit
    FMT_KIND_STRING = 1,
    FMT_KIND_FIXED = 2,
    FMT_KIND_GENERAL = 3,
    FMT_KIND_EXP = 4,
    FMT_KIND_TC_LEAP = 5,  // %tC
    FMT_KIND_TC = 6,       // %tc
    FMT_KIND_TD = 7,       // %td and the old %d
    FMT_KIND_TW = 8,
    FMT_KIND_TM = 9,
    FMT_KIND_TQ = 10,
    FMT_KIND_TH = 11,
    FMT_KIND_TY = 12,
    FMT_KIND_TB = 13,
};

// ---- Dates ------------------------------------------------------------------

// What the date-format parser reports about a valid %t or %d format.
struct fmt_date_spec {
    uint64_t details = 0;
    int32_t justify = 1;  // 1 right, -1 left, 0 centred
    int32_t width = 0;
    char unit = 0;        // the unit letter
};

// The date-format parser as the format layer sees it: refuses every text
// (returns 1) until the date layer fills fmt_date_hooks.parse.
int fmt_date_parse(const char* text, fmt_date_spec* out);

// ---- Format texts ---------------------------------------------------------

// 0 valid, 1 invalid. The record (may be null) is filled on success and
// partly on failure.
int syn_fmt_parse(const char* text, int allowed, syn_fmt* rec);
// The width; -1 when invalid.
int syn_fmt_width(const char* text);
// The width; 9 when invalid.
int fmt_width(const char* text);
// Fills the shared formatting buffer with as many blanks as the format is
// wide (9 when invalid) and returns it.
char* fmt_blank_field(const char* text);
int syn_fmt_kind(const char* text);
bool syn_fmt_is_datetime(const char* text);
// The canonical form of a format into dst (at least FMT_TEXT_MAX + 1 bytes):
// %w.dL for numeric formats with "-" or "c"; string and date formats without
// "-" or "~"; a decimal-comma format with its "," made "."; otherwise a copy.
// An invalid src gives "%9.0g".
char* syn_fmt_canon(char* dst, const char* src);
// The string format "%Ns" of the same width for missing values and labels:
// N = width x justification (mode 0), -width (mode -1), width (mode 1);
// "%9s" for an invalid text. dst holds at least 8 bytes.
char* fmt_missing_fmt(const char* text, char* dst, int mode);
// Widens a numeric e, f or g format in place to width n (capped at 2045)
// when it is narrower; other formats are unchanged. text holds at least
// FMT_TEXT_MAX + 1 bytes.
void fmt_widen(char* text, int n);
// The format for showing a source in a column whose format is target: a
// source f or g format whose decimals fit the target's width gives the
// target's width with the source's decimals, letter, decimal separator and
// "c"; a source date format is taken whole; anything else, or an invalid
// text, gives the target. dst holds at least FMT_TEXT_MAX + 1 bytes.
char* fmt_merge(const char* target, const char* source, char* dst);
// fmt_merge, and a source date format wider than the target narrowed to the
// target's width.
char* fmt_merge_t(const char* target, const char* source, char* dst);

// ---- Rendering ------------------------------------------------------------

// Renders x by the format into the shared formatting buffer and returns it.
// Never fails: a number that does not fit falls back from fixed to
// exponential notation, and a value too wide even for that prints in full.
char* fmt_num(const char* text, double x);
// The label of x in the named set (null: none) shown in the format's width,
// otherwise fmt_num.
char* fmt_num_vlab(const char* text, const char* set, double x);
// The same into dst (room for the rendered text: the format's width plus 1,
// at most OUT_FMTBUF_SIZE); the shared buffer is left as it was.
char* fmt_to_str(char* dst, const char* text, double x);
char* fmt_num_vlab_to_str(char* dst, const char* text, const char* set, double x);
// fmt_to_str into a buffer of n bytes (the result cut to n - 1 bytes).
char* fmt_to_str_n(char* dst, int n, const char* text, double x);
// Render and print as plain text.
int32_t fmt_show(const char* text, double x);
int32_t fmt_show_label(const char* text, const char* set, double x);
// The label of x cut to the display columns, or fmt_num, right-justified to
// that many display columns, printed.
int32_t fmt_show_vlab(const char* text, const char* set, int columns, double x);
// Prepends blanks so that the UTF-8 text occupies the given number of display
// columns (at most 79 bytes of the text are kept when padding). text holds
// at least columns + 80 bytes; columns is capped at FMT_WIDTH_MAX.
char* fmt_pad_cols(char* text, int columns);

int32_t out_hex(unsigned long value);
int32_t out_ulong(unsigned long value);
int32_t out_int(int value);
int32_t out_long(long value);

// ---- Integers with separators ---------------------------------------------
// The separator is "," or, when the dp setting is comma, ".". Destinations
// hold the result (at most 81 bytes for the capped forms; the width plus 22
// for the others).

char* str_rjust_long(char* dst, int width, long value);
char* str_rjust_int(char* dst, int width, int value);
char* str_rjust_int2(char* dst, int width, int value);
char* str_rjust_commas(char* dst, int width, long value);
char* str_rjust_int_commas(char* dst, int width, int value);
char* str_rjust_ulong_commas(char* dst, int width, unsigned long value);
// value with a separator between groups of three digits from the right.
char* fmt_ulong_commas(char* dst, unsigned long value);
// fmt_ulong_commas right-justified in width (no padding when width <= 0).
char* fmt_ulong_commas_rjust(char* dst, int width, unsigned long value);
char* fmt_ulong_sep(char* dst, unsigned long value, int width);
// Inserts at most three separators into a number in text (before its last
// 3, 6 and 9 digits), keeps a leading "-", and right-justifies it in width.
// Unchanged when empty, when its length or width is 80 or more, or when
// width < length + (length - 1) / 3. text holds at least 81 bytes.
char* fmt_group_digits(char* text, int width);
