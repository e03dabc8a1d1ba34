// Colour schemes and pens of the text windows and of printed output.
#include "help/win_scheme.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "core/prefs.h"

// Indexed by schemetype, in the order of scheme_window_table: 0 to 6 are built in, 7 to 9 are the
// custom ones, whose settings are stored in the preference groups ending in _1 to _3.
const char* const win_scheme_names[WIN_SCHEMES] = {"Standard", "Studio",   "Classic",  "Desert",   "Mountain",
                                                   "Ocean",    "Simple",   "Custom 1", "Custom 2", "Custom 3"};

namespace {

// A compact table entry; {0, 0, 255, 0, 1} is blue, not bold, underlined.
struct scheme_pen {
    uint8_t r, g, b;
    uint8_t bold, ul;
};

constexpr scheme_pen SCH_BOLD = {0, 0, 0, 1, 0};  // black, bold
constexpr scheme_pen SCH_BLACK = {0, 0, 0, 0, 0};
constexpr scheme_pen SCH_PLAIN = {0, 255, 255, 0, 0};  // the pen of runs with code 0
constexpr scheme_pen SCH_RED = {255, 0, 0, 0, 0};
constexpr scheme_pen SCH_BLUE = {0, 0, 255, 0, 0};
constexpr scheme_pen SCH_WHITE = {255, 255, 255, 0, 0};

// The seven built-in window schemes; the custom ones start as copies of
// the first three.
constexpr scheme_pen scheme_window_table[7][WIN_PENS] = {
    // Standard
    {SCH_WHITE, SCH_BOLD, SCH_BLACK, SCH_PLAIN, SCH_RED, SCH_BOLD, SCH_BLUE, SCH_BOLD},
    // Studio
    {SCH_WHITE, {0, 0, 128, 0, 0}, SCH_BLACK, SCH_PLAIN, SCH_RED, SCH_BOLD, {0, 0, 255, 0, 1}, SCH_BOLD},
    // Classic
    {{0, 0, 0, 0, 0}, {255, 255, 0, 0, 0}, {0, 255, 0, 0, 0}, SCH_PLAIN, SCH_RED, SCH_WHITE, SCH_PLAIN, {255, 255, 255, 1, 0}},
    // Desert
    {{251, 249, 247, 0, 0}, {128, 64, 0, 0, 0}, SCH_BLACK, SCH_PLAIN, SCH_RED, SCH_BOLD, SCH_BLUE, SCH_BOLD},
    // Mountain
    {SCH_WHITE, {0, 80, 0, 0, 0}, SCH_BLACK, SCH_PLAIN, SCH_RED, SCH_BOLD, SCH_BLUE, SCH_BOLD},
    // Ocean
    {{240, 243, 249, 0, 0}, {50, 79, 88, 0, 0}, SCH_BLACK, SCH_PLAIN, SCH_RED, SCH_BOLD, SCH_BLUE, SCH_BOLD},
    // Simple
    {SCH_WHITE, SCH_BLACK, {70, 70, 70, 0, 0}, SCH_PLAIN, SCH_RED, SCH_BOLD, SCH_BLUE, SCH_BOLD},
};

// Without colour, weight and underline have to tell the pens apart: pen 4 is bold where the colour
// scheme also makes it red, and pen 6 keeps its underline but loses the blue.
constexpr scheme_pen scheme_print_table[2][WIN_PENS] = {
    // black and white
    {SCH_WHITE, SCH_BOLD, SCH_BLACK, SCH_BLACK, SCH_BOLD, SCH_BLACK, {0, 0, 0, 0, 1}, SCH_BOLD},
    // colour
    {SCH_WHITE, SCH_BOLD, SCH_BLACK, SCH_PLAIN, {255, 0, 0, 1, 0}, SCH_BLACK, {0, 0, 255, 0, 1}, SCH_BOLD},
};

void scheme_fill(winschemedf* dst, const scheme_pen* src)
{
    for (int k = 0; k < WIN_PENS; ++k) {
        dst[k] = winschemedf{};
        dst[k].pred = src[k].r;
        dst[k].pgreen = src[k].g;
        dst[k].pblue = src[k].b;
        dst[k].bold = src[k].bold;
        dst[k].ul = src[k].ul;
    }
}

// Leaves the pens' 16-bit colour untouched, so pens_16bit has to run afterwards, as both apply
// functions see to.
void scheme_to_pens(winpendf* pens, const winschemedf* scheme)
{
    for (int k = 0; k < WIN_PENS; ++k) {
        pens[k].pred = scheme[k].pred;
        pens[k].pblue = scheme[k].pblue;
        pens[k].pgreen = scheme[k].pgreen;
        pens[k].bold = scheme[k].bold;
        pens[k].ul = scheme[k].ul;
    }
}

// Multiplying by 257 spreads 0 to 255 evenly over the full 16-bit range: 255 gives 65535 and 128
// gives 32896. A stored 256 gives 65792, which wraps to 256.
void pens_16bit(winpendf* pens)
{
    for (int k = 0; k < WIN_PENS; ++k) {
        // Stored values are not clamped: the 16-bit colour wraps as the
        // arithmetic does.
        pens[k].color.red = static_cast<uint16_t>(pens[k].pred * 257);
        pens[k].color.green = static_cast<uint16_t>(pens[k].pgreen * 257);
        pens[k].color.blue = static_cast<uint16_t>(pens[k].pblue * 257);
    }
}

std::string scheme_custom_group(const char* base, int n)
{
    char g[WIN_NAME_SIZE + 16];
    std::snprintf(g, sizeof g, "%s_%d", base, n);
    return g;
}

// Fills pens 0, 1, ... from a comma-separated list, stopping at its end or
// after the eighth value.
template <typename Store>
void scheme_read_list(const char* group, const char* name, Store store)
{
    // An absent list changes nothing, so the pens keep the values they were filled with before.
    if (!pref_has(group, name)) return;
    char text[PREF_TEXT_MAX + 1] = {};
    set_pref_get_str(group, name, "", text, sizeof text);
    const char* p = text;
    // A short list sets only the pens it reaches: "1,0,1" stores to pens 0 to 2 and leaves the
    // rest. A trailing comma adds no value, because the loop stops at the NUL.
    for (int k = 0; k < WIN_PENS && *p; ++k) {
        // A malformed item reads as 0.
        store(k, static_cast<int32_t>(std::strtol(p, nullptr, 10)));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
}

template <typename Get>
void scheme_write_list(const char* group, const char* name, Get get)
{
    std::string text;
    for (int k = 0; k < WIN_PENS; ++k) {
        if (k) text += ',';
        text += std::to_string(get(k));
    }
    set_pref_put_str(group, name, text.c_str());
}

bool scheme_read_int(const char* group, const char* name, int32_t* v)
{
    // Telling a missing setting from a stored 0 is the point of the result; when it is false, v is
    // left as it was.
    if (!pref_has(group, name)) return false;
    *v = set_pref_get_int(group, name, 0);
    return true;
}

// The login user's full name (the first field of the account's comment),
// else the login name.
void scheme_user_name(char* dst, size_t size)
{
    dst[0] = 0;
    const passwd* pw = getpwuid(getuid());
    if (!pw) return;
    const char* name = pw->pw_gecos && *pw->pw_gecos ? pw->pw_gecos : pw->pw_name;
    // "Full Name,Room 1" is cut at the comma to "Full Name". A longer name than dst can hold is
    // cut to size - 1 bytes, which leaves room for the NUL.
    size_t n = std::strcspn(name, ",");
    if (n >= size) n = size - 1;
    std::memcpy(dst, name, n);
    dst[n] = 0;
}

}  // namespace

void win_scheme_read_lists(const char* group, winschemedf* pens)
{
    // The five lists are independent, so a group holding only pen_red changes just that component.
    // For the two flags, zero and negative values mean off.
    scheme_read_list(group, "pen_ul", [&](int k, int32_t v) { pens[k].ul = v > 0; });
    scheme_read_list(group, "pen_bold", [&](int k, int32_t v) { pens[k].bold = v > 0; });
    scheme_read_list(group, "pen_red", [&](int k, int32_t v) { pens[k].pred = static_cast<uint32_t>(v); });
    scheme_read_list(group, "pen_green", [&](int k, int32_t v) { pens[k].pgreen = static_cast<uint32_t>(v); });
    scheme_read_list(group, "pen_blue", [&](int k, int32_t v) { pens[k].pblue = static_cast<uint32_t>(v); });
}

void win_scheme_write_lists(const char* group, const winschemedf* pens)
{
    scheme_write_list(group, "pen_ul", [&](int k) { return static_cast<int64_t>(pens[k].ul ? 1 : 0); });
    scheme_write_list(group, "pen_bold", [&](int k) { return static_cast<int64_t>(pens[k].bold ? 1 : 0); });
    // Colours are written as signed 32-bit numbers to match the reader's cast: 4294967295 is
    // stored as -1 and comes back as 4294967295.
    scheme_write_list(group, "pen_red", [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(pens[k].pred)); });
    scheme_write_list(group, "pen_green", [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(pens[k].pgreen)); });
    scheme_write_list(group, "pen_blue", [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(pens[k].pblue)); });
}

// Has to run before view_load_scheme, which only lays stored lists over the custom schemes and
// leaves the other pens as they are.
void view_scheme_builtin(wininfodf* w)
{
    for (int s = 0; s < 7; ++s) scheme_fill(w->schemes[s], scheme_window_table[s]);
    for (int s = 7; s < WIN_SCHEMES; ++s) scheme_fill(w->schemes[s], scheme_window_table[s - 7]);
}

void view_scheme_apply(wininfodf* w)
{
    // An index out of range draws with scheme 0, but schemetype itself is not corrected.
    const int s = w->schemetype >= 0 && w->schemetype < WIN_SCHEMES ? w->schemetype : 0;
    scheme_to_pens(w->pens, w->schemes[s]);
    win_pen_colors(w);
}

void win_pen_colors(wininfodf* w) { pens_16bit(w->pens); }

// The schemes' own colours are left alone; only the line gap, the choice of scheme and the pens
// made from it change.
void view_scheme_reset(wininfodf* w)
{
    w->linegap = w->kind == WIN_KIND_RESULTS ? 1 : 0;
    w->schemetype = 0;
    view_scheme_apply(w);
}

void view_load_scheme(wininfodf* w)
{
    int32_t v;
    if (scheme_read_int(w->prefgroup, "linegap", &v)) {
        w->linegap = v;
        // A negative gap brings back the defaults. schemetype is read after this, so a valid
        // stored choice still takes effect.
        if (v < 0) view_scheme_reset(w);
    }
    if (!scheme_read_int(w->prefgroup, "schemetype", &v) || v < 0 || v > 9) view_scheme_reset(w);
    else w->schemetype = v;
    for (int n = 1; n <= 3; ++n) win_scheme_read_lists(scheme_custom_group(w->prefgroup, n).c_str(), w->schemes[6 + n]);
    // The lists went into the schemes, not the pens, so the pens must be rebuilt last for a
    // selected custom scheme to show its stored colours.
    view_scheme_apply(w);
}

void view_save_scheme(wininfodf* w)
{
    set_pref_put_int(w->prefgroup, "linegap", w->linegap);
    set_pref_put_int(w->prefgroup, "schemetype", w->schemetype);
    // Custom schemes are written whichever scheme is selected. The values come from schemes, so a
    // change made only to the pens is not stored.
    for (int n = 1; n <= 3; ++n) win_scheme_write_lists(scheme_custom_group(w->prefgroup, n).c_str(), w->schemes[6 + n]);
}

void view_scheme_copy(wininfodf* w)
{
    wininfodf* g = w->kind == WIN_KIND_RESULTS ? win_global(WIN_GLOBAL_RESULTS)
                   : w->kind == WIN_KIND_VIEWER ? win_global(WIN_GLOBAL_VIEWER)
                                                : nullptr;
    // Windows of other kinds have no global record to copy from, and the global record itself must
    // not be copied onto itself with memcpy.
    if (!g || g == w) return;
    w->schemetype = g->schemetype;
    w->linegap = g->linegap;
    // The pens are copied as they stand, 16-bit colours included, so no apply step is needed here.
    std::memcpy(w->pens, g->pens, sizeof w->pens);
    std::memcpy(w->schemes, g->schemes, sizeof w->schemes);
}

// ---- Printed output ----

void prn_scheme_init(wiprinterdf* p)
{
    std::snprintf(p->prefgroup, sizeof p->prefgroup, "%s", "ovtxprn");
    for (double& d : p->page_settings) d = 1.0;
    p->title[0] = p->project[0] = 0;
    p->user[0] = 0;
    scheme_user_name(p->user, sizeof p->user);
    p->header_footer = p->logo = p->line_numbers = 1;
    scheme_fill(p->schemes[0], scheme_print_table[0]);
    scheme_fill(p->schemes[1], scheme_print_table[1]);
    // Schemes 2 and 3 are the custom ones and start as copies of 0 and 1. The pens are not set
    // here; that takes a call to prn_scheme_apply.
    scheme_fill(p->schemes[2], scheme_print_table[0]);
    scheme_fill(p->schemes[3], scheme_print_table[1]);
}

void prn_scheme_apply(wiprinterdf* p)
{
    const int s = p->schemetype >= 0 && p->schemetype < PRN_SCHEMES ? p->schemetype : 0;
    scheme_to_pens(p->pens, p->schemes[s]);
    prn_pen_colors(p);
}

void prn_pen_colors(wiprinterdf* p) { pens_16bit(p->pens); }

void prn_scheme_reset(wiprinterdf* p)
{
    p->schemetype = 0;
    prn_scheme_apply(p);
}

void prn_load_scheme(wiprinterdf* p)
{
    int32_t v;
    if (!scheme_read_int(p->prefgroup, "schemetype", &v) || v < 0 || v >= PRN_SCHEMES) prn_scheme_reset(p);
    else p->schemetype = v;
    // Groups ovtxprn_1 and ovtxprn_2 fill schemes 2 and 3. prn_save_scheme uses the same offset,
    // and the two must stay in step.
    for (int n = 1; n <= 2; ++n) win_scheme_read_lists(scheme_custom_group(p->prefgroup, n).c_str(), p->schemes[1 + n]);
    prn_scheme_apply(p);
}

void prn_save_scheme(wiprinterdf* p)
{
    set_pref_put_int(p->prefgroup, "schemetype", p->schemetype);
    for (int n = 1; n <= 2; ++n) win_scheme_write_lists(scheme_custom_group(p->prefgroup, n).c_str(), p->schemes[1 + n]);
}
