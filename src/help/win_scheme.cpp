// Colour schemes and pens of the text windows and of printed output.
#include "help/win_scheme.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "core/prefs.h"

const char* const win_scheme_names[WIN_SCHEMES] = {"Standard", "Studio",   "Classic",  "Desert",   "Mountain",
                                                   "Ocean",    "Simple",   "Custom 1", "Custom 2", "Custom 3"};

namespace {

struct pen_spec {
    uint8_t r, g, b;
    uint8_t bold, ul;
};

constexpr pen_spec B = {0, 0, 0, 1, 0};    // black, bold
constexpr pen_spec K = {0, 0, 0, 0, 0};    // black
constexpr pen_spec P3 = {0, 255, 255, 0, 0};  // the pen of runs with code 0
constexpr pen_spec RED = {255, 0, 0, 0, 0};
constexpr pen_spec BLUE = {0, 0, 255, 0, 0};
constexpr pen_spec WHITE = {255, 255, 255, 0, 0};

// The seven built-in window schemes; the custom ones start as copies of
// the first three.
constexpr pen_spec window_schemes[7][WIN_PENS] = {
    {WHITE, B, K, P3, RED, B, BLUE, B},                                                    // Standard
    {WHITE, {0, 0, 128, 0, 0}, K, P3, RED, B, {0, 0, 255, 0, 1}, B},                       // Studio
    {{0, 0, 0, 0, 0}, {255, 255, 0, 0, 0}, {0, 255, 0, 0, 0}, P3, RED, WHITE, P3, {255, 255, 255, 1, 0}},  // Classic
    {{251, 249, 247, 0, 0}, {128, 64, 0, 0, 0}, K, P3, RED, B, BLUE, B},                   // Desert
    {WHITE, {0, 80, 0, 0, 0}, K, P3, RED, B, BLUE, B},                                     // Mountain
    {{240, 243, 249, 0, 0}, {50, 79, 88, 0, 0}, K, P3, RED, B, BLUE, B},                   // Ocean
    {WHITE, K, {70, 70, 70, 0, 0}, P3, RED, B, BLUE, B},                                   // Simple
};

constexpr pen_spec print_schemes[2][WIN_PENS] = {
    {WHITE, B, K, K, B, K, {0, 0, 0, 0, 1}, B},                                  // black and white
    {WHITE, B, K, P3, {255, 0, 0, 1, 0}, K, {0, 0, 255, 0, 1}, B},               // colour
};

void fill(winschemedf* dst, const pen_spec* src)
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

void apply(winpendf* pens, const winschemedf* scheme)
{
    for (int k = 0; k < WIN_PENS; ++k) {
        pens[k].pred = scheme[k].pred;
        pens[k].pblue = scheme[k].pblue;
        pens[k].pgreen = scheme[k].pgreen;
        pens[k].bold = scheme[k].bold;
        pens[k].ul = scheme[k].ul;
    }
}

void colors(winpendf* pens)
{
    for (int k = 0; k < WIN_PENS; ++k) {
        // Stored values are not clamped: the 16-bit colour wraps as the
        // arithmetic does.
        pens[k].color.red = static_cast<uint16_t>(pens[k].pred * 257);
        pens[k].color.green = static_cast<uint16_t>(pens[k].pgreen * 257);
        pens[k].color.blue = static_cast<uint16_t>(pens[k].pblue * 257);
    }
}

std::string custom_group(const char* base, int n)
{
    char g[WIN_NAME_SIZE + 16];
    std::snprintf(g, sizeof g, "%s_%d", base, n);
    return g;
}

// Fills pens 0, 1, ... from a comma-separated list, stopping at its end or
// after the eighth value.
template <typename Store>
void read_list(const char* group, const char* name, Store store)
{
    if (!pref_has(group, name)) return;
    char text[PREF_TEXT_MAX + 1] = {};
    set_pref_get_str(group, name, "", text, sizeof text);
    const char* p = text;
    for (int k = 0; k < WIN_PENS && *p; ++k) {
        // A malformed item reads as 0.
        store(k, static_cast<int32_t>(std::strtol(p, nullptr, 10)));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
}

template <typename Get>
void write_list(const char* group, const char* name, Get get)
{
    std::string text;
    for (int k = 0; k < WIN_PENS; ++k) {
        if (k) text += ',';
        text += std::to_string(get(k));
    }
    set_pref_put_str(group, name, text.c_str());
}

bool read_int(const char* group, const char* name, int32_t* v)
{
    if (!pref_has(group, name)) return false;
    *v = set_pref_get_int(group, name, 0);
    return true;
}

// The login user's full name (the first field of the account's comment),
// else the login name.
void full_user_name(char* dst, size_t size)
{
    dst[0] = 0;
    const passwd* pw = getpwuid(getuid());
    if (!pw) return;
    const char* name = pw->pw_gecos && *pw->pw_gecos ? pw->pw_gecos : pw->pw_name;
    size_t n = std::strcspn(name, ",");
    if (n >= size) n = size - 1;
    std::memcpy(dst, name, n);
    dst[n] = 0;
}

}  // namespace

void win_scheme_read_lists(const char* group, winschemedf* pens)
{
    read_list(group, "pen_ul", [&](int k, int32_t v) { pens[k].ul = v > 0; });
    read_list(group, "pen_bold", [&](int k, int32_t v) { pens[k].bold = v > 0; });
    read_list(group, "pen_red", [&](int k, int32_t v) { pens[k].pred = static_cast<uint32_t>(v); });
    read_list(group, "pen_green", [&](int k, int32_t v) { pens[k].pgreen = static_cast<uint32_t>(v); });
    read_list(group, "pen_blue", [&](int k, int32_t v) { pens[k].pblue = static_cast<uint32_t>(v); });
}

void win_scheme_write_lists(const char* group, const winschemedf* pens)
{
    write_list(group, "pen_ul", [&](int k) { return static_cast<int64_t>(pens[k].ul ? 1 : 0); });
    write_list(group, "pen_bold", [&](int k) { return static_cast<int64_t>(pens[k].bold ? 1 : 0); });
    write_list(group, "pen_red", [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(pens[k].pred)); });
    write_list(group, "pen_green", [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(pens[k].pgreen)); });
    write_list(group, "pen_blue", [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(pens[k].pblue)); });
}

void view_scheme_builtin(wininfodf* w)
{
    for (int s = 0; s < 7; ++s) fill(w->schemes[s], window_schemes[s]);
    for (int s = 7; s < WIN_SCHEMES; ++s) fill(w->schemes[s], window_schemes[s - 7]);
}

void view_scheme_apply(wininfodf* w)
{
    const int s = w->schemetype >= 0 && w->schemetype < WIN_SCHEMES ? w->schemetype : 0;
    apply(w->pens, w->schemes[s]);
    win_pen_colors(w);
}

void win_pen_colors(wininfodf* w) { colors(w->pens); }

void view_scheme_reset(wininfodf* w)
{
    w->linegap = w->kind == WIN_KIND_RESULTS ? 1 : 0;
    w->schemetype = 0;
    view_scheme_apply(w);
}

void view_load_scheme(wininfodf* w)
{
    int32_t v;
    if (read_int(w->prefgroup, "linegap", &v)) {
        w->linegap = v;
        if (v < 0) view_scheme_reset(w);
    }
    if (!read_int(w->prefgroup, "schemetype", &v) || v < 0 || v > 9) view_scheme_reset(w);
    else w->schemetype = v;
    for (int n = 1; n <= 3; ++n) win_scheme_read_lists(custom_group(w->prefgroup, n).c_str(), w->schemes[6 + n]);
    view_scheme_apply(w);
}

void view_save_scheme(wininfodf* w)
{
    set_pref_put_int(w->prefgroup, "linegap", w->linegap);
    set_pref_put_int(w->prefgroup, "schemetype", w->schemetype);
    for (int n = 1; n <= 3; ++n) win_scheme_write_lists(custom_group(w->prefgroup, n).c_str(), w->schemes[6 + n]);
}

void view_scheme_copy(wininfodf* w)
{
    wininfodf* g = w->kind == WIN_KIND_RESULTS ? win_global(WIN_GLOBAL_RESULTS)
                   : w->kind == WIN_KIND_VIEWER ? win_global(WIN_GLOBAL_VIEWER)
                                                : nullptr;
    if (!g || g == w) return;
    w->schemetype = g->schemetype;
    w->linegap = g->linegap;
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
    full_user_name(p->user, sizeof p->user);
    p->header_footer = p->logo = p->line_numbers = 1;
    fill(p->schemes[0], print_schemes[0]);
    fill(p->schemes[1], print_schemes[1]);
    fill(p->schemes[2], print_schemes[0]);
    fill(p->schemes[3], print_schemes[1]);
}

void prn_scheme_apply(wiprinterdf* p)
{
    const int s = p->schemetype >= 0 && p->schemetype < PRN_SCHEMES ? p->schemetype : 0;
    apply(p->pens, p->schemes[s]);
    prn_pen_colors(p);
}

void prn_pen_colors(wiprinterdf* p) { colors(p->pens); }

void prn_scheme_reset(wiprinterdf* p)
{
    p->schemetype = 0;
    prn_scheme_apply(p);
}

void prn_load_scheme(wiprinterdf* p)
{
    int32_t v;
    if (!read_int(p->prefgroup, "schemetype", &v) || v < 0 || v >= PRN_SCHEMES) prn_scheme_reset(p);
    else p->schemetype = v;
    for (int n = 1; n <= 2; ++n) win_scheme_read_lists(custom_group(p->prefgroup, n).c_str(), p->schemes[1 + n]);
    prn_scheme_apply(p);
}

void prn_save_scheme(wiprinterdf* p)
{
    set_pref_put_int(p->prefgroup, "schemetype", p->schemetype);
    for (int n = 1; n <= 2; ++n) win_scheme_write_lists(custom_group(p->prefgroup, n).c_str(), p->schemes[1 + n]);
}
