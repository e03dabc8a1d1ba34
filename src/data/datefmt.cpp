/*
 * Turns date and time format text into a list of one-byte rendering codes, then writes values out
 * by that list. dt_fmt_parse fills a dt_fmt_spec, trying the new-style texts first and the older
 * single letters second. dt_fmt_render reduces a value to a calendar day, plus a time of day for
 * clock kinds, and render_codes walks the code list over that moment. Values that give no date are
 * shown as numbers instead, padded to the format's width. datefmt_install puts three functions in
 * the core's date slots, so it has to run before the core can reach this code through them.
 */
#include "data/datefmt.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fmt.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/bcal.h"
#include "data/dates.h"

namespace {

// One byte of the shared buffer size is kept for the terminating zero.
constexpr int PAD_WIDTH_MAX = OUT_FMTBUF_SIZE - 1;
// The lower bound also protects the cut in dt_fmt_render, which writes two dots at w - 2 and w -
// 1. The upper bound keeps the width to two digits, which the 8-byte result of dt_fmt_narrow
// counts on.
constexpr int NARROW_MIN = 9;
constexpr int NARROW_MAX = 79;

// Display width of each rendering code.
constexpr int code_width(uint8_t code)
{
    // These are the widest forms, not the actual ones: a month name counts 9 because of September,
    // though May fills 3. Codes without a case take 2, which also fits .s (a dot and one digit),
    // Da and am.
    switch (code) {
    case DT_CODE_Mon:
    case DT_CODE_mon:
    case DT_CODE_JJJ:
    case DT_CODE_jjj:
    case DT_CODE_dot_ss:
    case DT_CODE_Day:
    case DT_CODE_day:
        return 3;
    case DT_CODE_Month:
    case DT_CODE_month:
    case DT_CODE_DAYNAME:
    case DT_CODE_Dayname:
    case DT_CODE_dayname:
        return 9;
    case DT_CODE_h:
    case DT_CODE_q:
    case DT_CODE_LITERAL:
        return 1;
    case DT_CODE_dot_sss:
    case DT_CODE_a_m:
    case DT_CODE_A_M:
        return 4;
    default:
        return 2;
    }
}

// The new-style texts, longest first so that the first match at a position
// is the longest one (.sss before .ss before .s, DAYNAME before Day before
// Da, Month before Mon, A.M. before AM ...).
struct code_text {
    const char* text;
    uint8_t code;
};
// Matching is case-sensitive, and case selects the form: HH is 00 to 23, Hh is 01 to 12, and hH is
// 0 to 23 without the leading zero. With h placed before hh, the text hh would read as two
// half-year codes.
constexpr code_text NEW_STYLE[] = {
    {"DAYNAME", DT_CODE_DAYNAME}, {"Dayname", DT_CODE_Dayname}, {"dayname", DT_CODE_dayname},
    {"Month", DT_CODE_Month},     {"month", DT_CODE_month},     {".sss", DT_CODE_dot_sss},
    {"a.m.", DT_CODE_a_m},        {"A.M.", DT_CODE_A_M},        {"Mon", DT_CODE_Mon},
    {"mon", DT_CODE_mon},         {"JJJ", DT_CODE_JJJ},         {"jjj", DT_CODE_jjj},
    {".ss", DT_CODE_dot_ss},      {"Day", DT_CODE_Day},         {"day", DT_CODE_day},
    {"CC", DT_CODE_CC},           {"cc", DT_CODE_cc},           {"YY", DT_CODE_YY},
    {"yy", DT_CODE_yy},           {"NN", DT_CODE_NN},           {"nn", DT_CODE_nn},
    {"DD", DT_CODE_DD},           {"dd", DT_CODE_dd},           {"WW", DT_CODE_WW},
    {"ww", DT_CODE_ww},           {"HH", DT_CODE_HH},           {"Hh", DT_CODE_Hh},
    {"hH", DT_CODE_hH},           {"hh", DT_CODE_hh},           {"MM", DT_CODE_MM},
    {"mm", DT_CODE_mm},           {"SS", DT_CODE_SS},           {"ss", DT_CODE_ss},
    {".s", DT_CODE_dot_s},        {"Da", DT_CODE_Da},           {"da", DT_CODE_da},
    {"am", DT_CODE_am},           {"AM", DT_CODE_AM},           {"h", DT_CODE_h},
    {"q", DT_CODE_q},
};

// The older single letters.
uint8_t old_style_code(char c)
{
    // DT_CODE_END is 0, so parse_old_style can test the result as a truth value and try a
    // character without a code as a literal.
    switch (c) {
    case 'C': return DT_CODE_CC;
    case 'c': return DT_CODE_cc;
    case 'Y': return DT_CODE_YY;
    case 'y': return DT_CODE_yy;
    case 'm': return DT_CODE_Mon;
    case 'M': return DT_CODE_Month;
    case 'l': return DT_CODE_mon;
    case 'L': return DT_CODE_month;
    case 'N': return DT_CODE_NN;
    case 'n': return DT_CODE_nn;
    case 'D': return DT_CODE_DD;
    case 'd': return DT_CODE_dd;
    case 'J': return DT_CODE_JJJ;
    case 'j': return DT_CODE_jjj;
    case 'h': return DT_CODE_h;
    case 'q': return DT_CODE_q;
    case 'W': return DT_CODE_WW;
    case 'w': return DT_CODE_ww;
    default: return DT_CODE_END;
    }
}

// Appends to a parsed format's code list; false when the list is full.
struct code_list {
    // The list is closed with DT_CODE_END after each append, so it can be walked even when parsing
    // stops halfway. The width grows along with it.
    dt_fmt_spec* spec;
    int n = 0;

    bool add(uint8_t code)
    {
        // codes has DT_FMT_MAX_CODES + 1 places, so with n at most 79 the end mark still fits at
        // index 79.
        if (n + 1 > DT_FMT_MAX_CODES) return false;
        spec->codes[n++] = code;
        spec->codes[n] = DT_CODE_END;
        spec->width += code_width(code);
        return true;
    }
    bool literal(char c)
    {
        // The code and its character go in together or not at all. With 78 places used a literal
        // is refused, while a plain code would still fit.
        if (n + 2 > DT_FMT_MAX_CODES) return false;
        spec->codes[n++] = DT_CODE_LITERAL;
        spec->codes[n++] = static_cast<uint8_t>(c);
        spec->codes[n] = DT_CODE_END;
        // A literal uses two places in the list but shows one column.
        spec->width += 1;
        return true;
    }
    void clear()
    {
        n = 0;
        spec->codes[0] = DT_CODE_END;
        spec->width = 0;
    }
};

// dt_fmt_parse returns these values unchanged, so they have to match the 0, 1 and 2 its callers
// are promised.
enum { DETAILS_OK = 0, DETAILS_INVALID = 1, DETAILS_FULL = 2 };

// A literal character at p: "_" is a blank, "!" takes the next character
// as it stands, and a few punctuation marks stand for themselves (the new
// style also knows the backslash). Advances p past what it read; false when
// p starts no literal.
bool literal_at(const char*& p, bool new_style, char* lit)
{
    switch (*p) {
    case '_': *lit = ' '; break;
    case '!':
        // A "!" at the very end has nothing to quote, which makes the details invalid.
        if (!p[1]) return false;
        *lit = *++p;
        break;
    case '\\':
        if (!new_style) return false;
        *lit = *p;
        break;
    case '\'': case ',': case '-': case '.': case '/': case ':': *lit = *p; break;
    default: return false;
    }
    // After "!" p already stands on the quoted character, so this one step passes the end of the
    // literal in both forms.
    ++p;
    return true;
}

int parse_new_style(code_list& out, const char* p)
{
    while (*p) {
        bool matched = false;
        // Codes are tried before literals, so a dot followed by s starts a fraction of a second
        // and other dots stand for themselves. HH:MM:SS.ss becomes HH, a colon, MM, a colon, SS
        // and .ss, with width 2+1+2+1+2+3 = 11.
        for (const code_text& ct : NEW_STYLE) {
            const size_t len = strlen(ct.text);
            if (strncmp(p, ct.text, len) == 0) {
                if (!out.add(ct.code)) return DETAILS_FULL;
                p += len;
                matched = true;
                break;
            }
        }
        if (matched) continue;
        // The plus sign keeps neighbours from joining: h+h is two half-year codes, where hh is an
        // hour.
        if (*p == '+') {  // separates codes, shows nothing
            ++p;
            continue;
        }
        char lit;
        if (!literal_at(p, true, &lit)) return DETAILS_INVALID;
        if (!out.literal(lit)) return DETAILS_FULL;
    }
    return DETAILS_OK;
}

int parse_old_style(code_list& out, const char* p)
{
    while (*p) {
        if (uint8_t code = old_style_code(*p)) {
            if (!out.add(code)) return DETAILS_FULL;
            ++p;
            continue;
        }
        char lit;
        if (!literal_at(p, false, &lit)) return DETAILS_INVALID;
        if (!out.literal(lit)) return DETAILS_FULL;
    }
    return DETAILS_OK;
}

inline bool digit_at(char c) { return c >= '0' && c <= '9'; }
inline int clamp_narrow(int w) { return w < NARROW_MIN ? NARROW_MIN : (w > NARROW_MAX ? NARROW_MAX : w); }
// The negated comparison also catches NaN, for which every ordering test is false. The isinf test
// is needed for minus infinity, which lies below MV_SYS.
inline bool no_value(double x) { return !(x < MV_SYS) || std::isinf(x); }

constexpr const char* MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DAY_NAMES[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// What one value shows: its calendar date and time of day.
struct moment {
    int32_t day, month, dom, year;
    int32_t hour, minute, second, ms;
};

// Appends the first n characters of name (all of it when n < 0), padded
// with blanks to pad characters, the first letter lowered when asked.
char* put_name(char* o, const char* name, int n, bool lower_first, bool lower_all, int pad)
{
    const int len = static_cast<int>(strlen(name));
    // A negative n asks for the whole name, and an n beyond its end is cut back, so the loop never
    // reads past the name.
    if (n < 0 || n > len) n = len;
    for (int k = 0; k < n; ++k) {
        char c = name[k];
        if ((k == 0 && lower_first) || lower_all) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        *o++ = c;
    }
    // Padding only lengthens: Sunday with pad 9 gets three blanks, and a pad of 0 adds none. No
    // terminating zero is written here; render_codes adds it at the end.
    for (int k = n; k < pad; ++k) *o++ = ' ';
    return o;
}

char* put_day_name(char* o, int32_t dow, int n, bool lower_first, int pad)
{
    // Day 0 is Sunday. A number outside 0 to 6 prints a placeholder instead of indexing past the
    // table.
    const char* name = dow >= 0 && dow <= 6 ? DAY_NAMES[dow] : "Xxxxxxxx";
    return put_name(o, name, n, lower_first, false, pad);
}

// snprintf returns the length without the zero, so the next piece overwrites that zero. An int
// with these formats needs at most 12 characters, so the limit of 16 never shortens the text and
// the returned length is what was written.
char* put_num(char* o, const char* f, int v) { return o + snprintf(o, 16, f, v); }

// Writes the codes for the moment into out (room for 9 bytes a code).
void render_codes(char* out, const uint8_t* codes, const moment& t)
{
    const int32_t century = t.year / 100;
    const int32_t yy = t.year % 100;
    const int32_t jan1 = dt_mdy_int(1, 1, t.year);
    const int32_t doy = t.day - jan1 + 1;
    // Counts from the week that holds 1 January, which is week 1, by subtracting two running week
    // numbers.
    const int32_t week = dt_wofd_int(t.day) - dt_wofd_int(jan1) + 1;
    const int32_t dow = dt_dow_int(t.day);
    // Midnight and noon both show 12: hour 0 gives 12 am, hour 12 gives 12 pm, and hour 13 gives 1
    // pm.
    const int32_t hour12 = t.hour == 0 ? 12 : (t.hour <= 12 ? t.hour : t.hour - 12);
    const bool am = t.hour < 12;
    // The month has to be 1 to 12 here. dt_fmt_render calls this function only after dt_mdy_of has
    // accepted the day.
    const char* month = MONTH_NAMES[t.month - 1];
    char* o = out;
    for (const uint8_t* c = codes; *c; ++c) {
        switch (*c) {
        case DT_CODE_CC: o = put_num(o, "%02d", century); break;
        case DT_CODE_cc: o = put_num(o, "%d", century); break;
        case DT_CODE_YY: o = put_num(o, "%02d", yy); break;
        case DT_CODE_yy: o = put_num(o, "%d", yy); break;
        case DT_CODE_Mon: o = put_name(o, month, 3, false, false, 0); break;
        case DT_CODE_Month: o = put_name(o, month, -1, false, false, 0); break;
        case DT_CODE_mon: o = put_name(o, month, 3, false, true, 0); break;
        case DT_CODE_month: o = put_name(o, month, -1, false, true, 0); break;
        case DT_CODE_NN: o = put_num(o, "%02d", t.month); break;
        case DT_CODE_nn: o = put_num(o, "%d", t.month); break;
        case DT_CODE_DD: o = put_num(o, "%02d", t.dom); break;
        case DT_CODE_dd: o = put_num(o, "%d", t.dom); break;
        case DT_CODE_JJJ: o = put_num(o, "%03d", doy); break;
        case DT_CODE_jjj: o = put_num(o, "%d", doy); break;
        case DT_CODE_h: o = put_num(o, "%d", t.month <= 6 ? 1 : 2); break;
        // Month 8 gives 7 / 3 + 1 = 3, the third quarter.
        case DT_CODE_q: o = put_num(o, "%d", (t.month - 1) / 3 + 1); break;
        case DT_CODE_WW: o = put_num(o, "%02d", week); break;
        case DT_CODE_ww: o = put_num(o, "%d", week); break;
        case DT_CODE_HH: o = put_num(o, "%02d", t.hour); break;
        case DT_CODE_Hh: o = put_num(o, "%02d", hour12); break;
        case DT_CODE_hH: o = put_num(o, "%d", t.hour); break;
        case DT_CODE_hh: o = put_num(o, "%d", hour12); break;
        case DT_CODE_MM: o = put_num(o, "%02d", t.minute); break;
        case DT_CODE_mm: o = put_num(o, "%d", t.minute); break;
        case DT_CODE_SS: o = put_num(o, "%02d", t.second); break;
        case DT_CODE_ss: o = put_num(o, "%d", t.second); break;
        // Fractions are cut, not rounded: 987 ms shows as .9, .98 or .987, so a displayed time
        // never runs ahead of the value.
        case DT_CODE_dot_s: o = put_num(o, ".%d", t.ms / 100); break;
        case DT_CODE_dot_ss: o = put_num(o, ".%02d", t.ms / 10); break;
        case DT_CODE_dot_sss: o = put_num(o, ".%03d", t.ms); break;
        // The extra step over c keeps the loop from reading the literal character as a code of its
        // own.
        case DT_CODE_LITERAL:
            // The parser always puts the character after the code.
            *o++ = static_cast<char>(*++c);
            break;
        // The pad of 9 keeps what follows aligned across days. Despite its capitals, the code
        // shows the name in mixed case.
        case DT_CODE_DAYNAME: o = put_day_name(o, dow, -1, false, 9); break;
        case DT_CODE_Dayname: o = put_day_name(o, dow, -1, false, 0); break;
        case DT_CODE_dayname: o = put_day_name(o, dow, -1, true, 0); break;
        case DT_CODE_Day: o = put_day_name(o, dow, 3, false, 0); break;
        case DT_CODE_day: o = put_day_name(o, dow, 3, true, 0); break;
        case DT_CODE_Da: o = put_day_name(o, dow, 2, false, 0); break;
        case DT_CODE_da: o = put_day_name(o, dow, 2, true, 0); break;
        case DT_CODE_am: o = put_name(o, am ? "am" : "pm", -1, false, false, 0); break;
        case DT_CODE_a_m: o = put_name(o, am ? "a.m." : "p.m.", -1, false, false, 0); break;
        case DT_CODE_AM: o = put_name(o, am ? "AM" : "PM", -1, false, false, 0); break;
        case DT_CODE_A_M: o = put_name(o, am ? "A.M." : "P.M.", -1, false, false, 0); break;
        default: break;
        }
    }
    *o = 0;
}

// The first day that x shows under a date kind other than c, C and g, or
// . when there is none.
double first_day_of(const dt_fmt_spec* spec, double x)
{
    // Kinds c, C and g end in the default, so callers deal with them beforehand. Under y the value
    // is the year itself, and under b a format without a calendar yields missing, which
    // dt_fmt_render then shows as a number.
    switch (spec->kind) {
    case 'd': return std::floor(x);
    case 'w': return dt_dofw(x);
    case 'm': return dt_dofm(x);
    case 'q': return dt_dofq(x);
    case 'h': return dt_dofh(x);
    case 'y': return dt_mdy(1, 1, x);
    case 'b': return spec->calendar ? bcal_dofb(spec->calendar, x) : MV_SYS;
    default: return MV_SYS;
    }
}

// The core's view of a date format: the parsed record's calendar travels
// in the details.
int parse_for_core(const char* text, fmt_date_spec* out)
{
    dt_fmt_spec s;
    // Too many codes and invalid text both become 1, and out is left untouched. The code list is
    // not handed over, so dt_fmt_value parses the text again when it renders.
    if (dt_fmt_parse(&s, text) != 0) return 1;
    out->details = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(s.calendar));
    out->justify = s.justify;
    out->width = s.width;
    out->unit = s.kind;
    return 0;
}

// The core narrows the format that dst holds. A business-date format must
// keep its calendar to stay valid, so it becomes %tbNAME:0w, where the
// kind-only form would give %tb0w, a format with no calendar name.
char* narrow_for_core(char* dst, char kind, int width)
{
    // dst is both input and output, so the calendar name is copied aside before dst is
    // overwritten. With width 12, %-tbmycal:CCYY becomes %tbmycal:012; the justification mark is
    // not carried over.
    const char* p = dst[0] == '%' ? dst + 1 : nullptr;
    if (p && (*p == '-' || *p == '~')) ++p;
    if (kind != 'b' || !p || strncmp(p, "tb", 2) != 0) return dt_fmt_narrow(dst, kind, width);
    p += 2;
    const size_t n = strcspn(p, ":");
    char name[64];
    // An empty name, or one longer than 63 characters, takes the kind-only form.
    if (n == 0 || n >= sizeof name) return dt_fmt_narrow(dst, kind, width);
    memcpy(name, p, n);
    name[n] = 0;
    snprintf(dst, FMT_TEXT_MAX + 1, "%%tb%s:0%d", name, clamp_narrow(width));
    return dst;
}

}  // namespace

// Sets the codes and the width and leaves kind, justify and narrow alone. The results of add and
// literal can be ignored because the longest list, for c and C, takes 13 of the 79 places. Its
// width is 18, as in 05mar2024 13:45:00; d and b give 9.
void dt_fmt_defaults(dt_fmt_spec* spec, char kind)
{
    code_list out{spec};
    out.clear();
    auto year = [&] {
        out.add(DT_CODE_CC);
        out.add(DT_CODE_YY);
    };
    switch (kind) {
    case 'd':
    case 'b':
    case 'c':
    case 'C':
        out.add(DT_CODE_DD);
        out.add(DT_CODE_mon);
        year();
        if (kind == 'c' || kind == 'C') {
            out.literal(' ');
            out.add(DT_CODE_HH);
            out.literal(':');
            out.add(DT_CODE_MM);
            out.literal(':');
            out.add(DT_CODE_SS);
        }
        break;
    case 'w':
    case 'm':
    case 'q':
    case 'h':
        year();
        // The kind letter itself is the separator, giving texts such as 2024q3 or 2024w17.
        out.literal(kind);
        out.add(kind == 'w' ? DT_CODE_ww : kind == 'm' ? DT_CODE_nn : kind == 'q' ? DT_CODE_q : DT_CODE_h);
        break;
    case 'y':
        year();
        break;
    default:  // g: shown as a number by %9.0g
        spec->width = 9;
        break;
    }
}

int dt_fmt_parse(dt_fmt_spec* spec, const char* text)
{
    *spec = dt_fmt_spec{};
    if (!text || text[0] != '%') return 1;
    const char* p = text + 1;
    if (*p == '-') {
        spec->justify = -1;
        ++p;
    } else if (*p == '~') {
        spec->justify = 0;
        ++p;
    }
    if (*p == 'd') {
        spec->kind = 'd';
        ++p;
    } else if (*p == 't' && p[1] && strchr("Cbcdghmqwy", p[1])) {
        // The test of p[1] in the condition above rejects a bare %t, because strchr would
        // otherwise match the string's terminating zero.
        spec->kind = p[1];
        p += 2;
    } else {
        return 1;
    }
    if (spec->kind == 'b') {
        const char* colon = strchr(p, ':');
        const size_t n = colon ? static_cast<size_t>(colon - p) : strlen(p);
        char name[64], checked[64];
        // A business format needs a name of 1 to 63 characters, leaving room for the zero.
        if (n == 0 || n >= sizeof name) return 1;
        memcpy(name, p, n);
        name[n] = 0;
        if (!bcal_name_of(checked, name)) return 1;
        // A null calendar does not make the format invalid. It still parses with 0, and its values
        // later fall back to numbers.
        spec->calendar = bcal_find(checked);
        p += colon ? n + 1 : n;
    }
    // A zero counts as a narrowed width only with one or two digits up to the end of the text.
    // %tc012 gives 12, %td05 is raised to 9, and %td0123 goes on to the code parsers, where the 0
    // is invalid.
    if (p[0] == '0' && digit_at(p[1]) && (!p[2] || (digit_at(p[2]) && !p[3]))) {
        // The defaults come first because they set the width to the kind's natural one, which the
        // next line replaces.
        dt_fmt_defaults(spec, spec->kind);
        spec->narrow = spec->width = clamp_narrow(atoi(p + 1));
        return 0;
    }
    if (!*p) {
        dt_fmt_defaults(spec, spec->kind);
        return 0;
    }
    // Kind g has no codes, so it accepts nothing after it but a narrowed width, handled above.
    if (spec->kind == 'g') return 1;
    code_list out{spec};
    out.clear();
    int rc = parse_new_style(out, p);
    // Only invalid details get a second reading; a full list is returned as it is. D/M/Y fails at
    // once in the new style, where a lone D means nothing, and then gives day, slash, month name,
    // slash, year, with width 2+1+9+1+2 = 15. The list is cleared first because the failed attempt
    // may have left codes in it.
    if (rc == DETAILS_INVALID) {
        // Not new-style details: read them again as the older single letters.
        out.clear();
        rc = parse_old_style(out, p);
    }
    return rc;
}

char* dt_fmt_num_into(char* dst, const char* numeric_format, double x)
{
    // When dst is the shared buffer there is nothing to preserve, and the pointer returned is the
    // one from fmt_num.
    if (dst == out_fmtbuf_text) return fmt_num(numeric_format, x);
    char saved[OUT_FMTBUF_SIZE];
    // Saves just the text in use and its zero. The bound on strnlen keeps the count within saved
    // even if the buffer holds no zero.
    const size_t keep = strnlen(out_fmtbuf_text, OUT_FMTBUF_SIZE - 1) + 1;
    memcpy(saved, out_fmtbuf_text, keep);
    const char* r = fmt_num(numeric_format, x);
    // The result is copied out before the buffer is restored, since r may point into that buffer.
    memcpy(dst, r, strlen(r) + 1);
    memcpy(out_fmtbuf_text, saved, keep);
    return dst;
}

char* dt_fmt_pad(char* text, int width, int justify)
{
    // Widths that come from parsing stay far below this limit: 79 codes of at most 9 columns make
    // 711.
    if (width > PAD_WIDTH_MAX) return text;
    const char* s = text;
    while (*s == ' ') ++s;
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == ' ') --n;
    const int len = static_cast<int>(n);
    const int pad = width > len ? width - len : 0;
    // With 5 spare blanks, centring puts 3 in front and 2 behind.
    const int front = justify > 0 ? pad : (justify < 0 ? 0 : (pad + 1) / 2);
    // The text moves before any blanks are written, since they may land where it stood. Source and
    // target can overlap, hence memmove.
    memmove(text + front, s, n);
    memset(text, ' ', static_cast<size_t>(front));
    memset(text + front + len, ' ', static_cast<size_t>(pad - front));
    text[len + pad] = 0;
    return text;
}

char* dt_fmt_fallback(char* dst, const dt_fmt_spec* spec, double x)
{
    // The limit applies to the number format only; the padding below uses the full width. A format
    // 18 wide writes the number by %12.0g and then pads it to 18.
    int w = spec->width < 4 ? 4 : (spec->width > 12 ? 12 : spec->width);
    char numfmt[16];
    snprintf(numfmt, sizeof numfmt, "%%%d.0g", w);
    dt_fmt_num_into(dst, numfmt, x);
    return dt_fmt_pad(dst, spec->width, spec->justify);
}

char* dt_fmt_render(char* dst, const dt_fmt_spec* spec, double x)
{
    // Missing values leave before the kind is looked at, so the conversions below get ordinary
    // numbers.
    if (no_value(x)) return dt_fmt_fallback(dst, spec, x);
    // Kind g ignores a narrowed width and the justification here, though a missing value under g
    // has already taken the padded path above.
    if (spec->kind == 'g') return dt_fmt_num_into(dst, "%9.0g", x);
    moment t{};
    double day;
    if (spec->kind == 'c' || spec->kind == 'C') {
        dt_clock_parts parts;
        if (dt_clock_split(&parts, spec->kind, x) != 0) return dt_fmt_fallback(dst, spec, x);
        day = parts.day;
        t.hour = parts.hour;
        t.minute = parts.minute;
        t.second = parts.second;
        t.ms = parts.ms;
    } else {
        day = first_day_of(spec, x);
    }
    // The test for a missing day stands first, so dt_mdy_of is not called with one.
    if (no_value(day) || dt_mdy_of(&t.month, &t.dom, &t.year, day) != 0) return dt_fmt_fallback(dst, spec, x);
    t.day = static_cast<int32_t>(std::floor(day));

    // Nine bytes a code suffice because the longest names, September and Wednesday, have nine
    // letters; the extra byte is the zero.
    char text[DT_FMT_MAX_CODES * 9 + 1];
    render_codes(text, spec->codes, t);
    if (spec->narrow) {
        const char* s = text;
        while (*s == ' ') ++s;
        size_t n = strlen(s);
        while (n > 0 && s[n - 1] == ' ') --n;
        const size_t w = static_cast<size_t>(spec->narrow);
        // The length is compared after outer blanks are dropped. Under %tc012, 05mar2024 13:45:00
        // has 18 characters, so the first 12 are kept and the last two of those become dots,
        // giving "05mar2024 ..".
        if (w < n) {
            // Too wide for its column: cut, the cut marked by "..".
            memcpy(dst, s, w);
            dst[w - 2] = dst[w - 1] = '.';
            dst[w] = 0;
            return dst;
        }
    }
    memcpy(dst, text, strlen(text) + 1);
    // Blanks at the ends of the rendered text, such as those DAYNAME adds, are stripped and then
    // put back where the justification wants them.
    return dt_fmt_pad(dst, spec->narrow ? spec->narrow : spec->width, spec->justify);
}

char* dt_fmt_value(char* dst, const char* format, double x)
{
    dt_fmt_spec spec;
    // A format with too many codes is treated like an invalid one.
    if (dt_fmt_parse(&spec, format) != 0) return dt_fmt_num_into(dst, "%9.0g", x);
    return dt_fmt_render(dst, &spec, x);
}

double dt_fmt_to_day(const char* format, double x)
{
    dt_fmt_spec spec;
    if (dt_fmt_parse(&spec, format) != 0 || no_value(x)) return MV_SYS;
    switch (spec.kind) {
    case 'c':
    case 'C':
    case 'd':
    case 'g':
        // x comes back unconverted and without a date check: under c and C it is still a clock
        // value, and under d it keeps its fraction.
        return x;
    default:
        break;
    }
    const double day = first_day_of(&spec, x);
    int32_t m, d, y;
    // The month, day and year are discarded; the call serves only to test that the day is a valid
    // date.
    if (no_value(day) || dt_mdy_of(&m, &d, &y, day) != 0) return MV_SYS;
    return day;
}

char* dt_fmt_narrow(char* dst, char kind, int width)
{
    // The result is always 6 or 7 bytes with its zero, as %td09 or %td012 do not differ in digits
    // after the clamp beyond one place.
    snprintf(dst, 8, "%%t%c0%d", kind, clamp_narrow(width));
    return dst;
}

void datefmt_install()
{
    // Calling this again just stores the same three pointers.
    fmt_date_hooks.parse = parse_for_core;
    fmt_date_hooks.value = dt_fmt_value;
    fmt_date_hooks.narrow = narrow_for_core;
}

int dt_fmt_dmy(char* dst, int month, int day, int year)
{
    // The day is held to 31 whatever the month. The year range keeps the number to four
    // characters, so %5d always leaves a blank before it and the text is 11 characters long, like
    // the error text: " 5 Mar 2024".
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -999 || year > 9999) {
        std::strcpy(dst, " invld date");
        return 1;
    }
    std::snprintf(dst, 16, "%2d %.3s%5d", day, MONTH_NAMES[month - 1], year);
    return 0;
}
