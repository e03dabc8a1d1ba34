// Graph output settings and the graph colour schemes.
#include "graph/gr_settings.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/numparse.h"
#include "core/prefs.h"
#include "core/strutil.h"
#include "graph/gr_ctx.h"

// These records hold zeros until gr_settings_defaults fills them.
gr_screenset gr_screen;
gr_svgset gr_svg;
gr_outset gr_printer, gr_psprinter, gr_epsprinter;
gr_pctset gr_gpct;

// The order matches gr_scheme::symmag, and the names also form the preference keys, such as
// symmag_all. Renaming one would orphan its stored value; symmag_O and symmag_o differ only in
// case.
const char* const gr_symmag_names[8] = {"all", "O", "o", "S", "T", "d", "p", "x"};

namespace {

// Indexed by scheme number. Only the three custom entries are ever loaded from or saved to the
// store.
gr_scheme gs_g_schemes[GR_NSCHEME];
// Laid out like the PostScript record; only its windowfont flag is read.
gr_outset gs_pdf_ps;

// Red, green and blue of the ten pens for each of the three fixed schemes. The custom schemes
// start from the same rows, see gr_scheme_defaults.
constexpr uint8_t gs_PENS[3][10][3] = {
    {{0, 0, 0}, {0, 255, 255}, {255, 255, 0}, {255, 0, 0}, {0, 128, 0}, {128, 0, 128}, {0, 0, 255},
     {0, 0, 128}, {192, 192, 192}, {255, 255, 255}},
    {{255, 255, 255}, {0, 0, 128}, {0, 128, 0}, {128, 64, 0}, {255, 0, 0}, {128, 0, 128}, {0, 0, 255},
     {224, 192, 0}, {64, 64, 64}, {0, 0, 0}},
    {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
     {0, 0, 0}, {0, 0, 0}},
};
const char* const gs_NAMES[GR_NSCHEME] = {"Black background", "White background", "Monochrome",
                                       "Custom 1", "Custom 2", "Custom 3"};
// Indexed by scheme number, like gs_NAMES, so both must follow the order of the GR_SCHEME_ values.
const char* const gs_WORDS[GR_NSCHEME] = {"blackbg", "whitebg", "monochrome", "custom1", "custom2", "custom3"};

// Cuts a text that is too long and always terminates the copy. cap must be at least 1, since cap -
// 1 would wrap around at 0.
void gs_copy_text(char* dst, const char* src, size_t cap)
{
    size_t n = strlen(src);
    if (n > cap - 1) n = cap - 1;
    memcpy(dst, src, n);
    dst[n] = 0;
}

void gs_faces_defaults(gr_faces* f)
{
    gs_copy_text(f->face, "Helvetica", PATH_MAX_ORVEL);
    gs_copy_text(f->mono, "Courier", PATH_MAX_ORVEL);
    gs_copy_text(f->sans, "Helvetica", PATH_MAX_ORVEL);
    gs_copy_text(f->serif, "Times", PATH_MAX_ORVEL);
    gs_copy_text(f->symbol, "Symbol", PATH_MAX_ORVEL);
}

// A key's text, empty when absent (80-byte buffer as the record's loaders use).
std::string gs_get(const char* group, const char* key)
{
    // A pen list of ten three-digit values and nine commas takes 39 characters, so it fits.
    char buf[80] = {};
    set_pref_get_str(group, key, "", buf, sizeof buf);
    return buf;
}

// An absent key or a text that does not parse leaves *v alone. The loaders all build on this: a
// record must hold its defaults before it is loaded.
void gs_load_int(const char* group, const char* key, int32_t* v)
{
    std::string t = gs_get(group, key);
    int32_t x;
    if (!t.empty() && syn_str_to_int(t.c_str(), &x) == 0) *v = x;
}
// Any positive number sets the flag to 1, zero or a negative one to 0, so a loaded flag is 0 or 1
// whatever the store holds.
void gs_load_flag(const char* group, const char* key, uint8_t* v)
{
    int32_t x = *v;
    std::string t = gs_get(group, key);
    if (!t.empty() && syn_str_to_int(t.c_str(), &x) == 0) *v = x > 0 ? 1 : 0;
}
void gs_load_num(const char* group, const char* key, double* v)
{
    std::string t = gs_get(group, key);
    double x;
    if (!t.empty() && syn_str_to_num(t.c_str(), &x, 0) == 0) *v = x;
}
void gs_load_face(const char* group, const char* key, char* v)
{
    std::string t = gs_get(group, key);
    if (!t.empty()) gs_copy_text(v, t.c_str(), PATH_MAX_ORVEL);
}
// fontdir and addfonts: read through a buffer of the field's size.
void gs_load_long(const char* group, const char* key, char* v)
{
    std::string buf(PATH_MAX_ORVEL, '\0');
    set_pref_get_str(group, key, "", buf.data(), PATH_MAX_ORVEL);
    // An empty stored text counts as absent, so it cannot clear a field that already has a value.
    if (buf[0]) str_lcopy(v, buf.c_str(), PATH_MAX_ORVEL);
}
void gs_load_faces(const char* group, gr_faces* f)
{
    gs_load_face(group, "fontface", f->face);
    gs_load_face(group, "fontfacemono", f->mono);
    gs_load_face(group, "fontfacesans", f->sans);
    gs_load_face(group, "fontfaceserif", f->serif);
    gs_load_face(group, "fontfacesymbol", f->symbol);
}

void gs_put_int(const char* group, const char* key, int32_t v)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%d", v);
    set_pref_put_str(group, key, buf);
}
void gs_put_num(const char* group, const char* key, double v)
{
    char buf[64];
    // Only three decimals are stored: 8.26772 is written as 8.268 and comes back as that on the
    // next load.
    snprintf(buf, sizeof buf, "%.3f", v);
    set_pref_put_str(group, key, buf);
}
void gs_put_faces(const char* group, const gr_faces* f)
{
    set_pref_put_str(group, "fontface", f->face);
    set_pref_put_str(group, "fontfacemono", f->mono);
    set_pref_put_str(group, "fontfacesans", f->sans);
    set_pref_put_str(group, "fontfaceserif", f->serif);
    set_pref_put_str(group, "fontfacesymbol", f->symbol);
}

// The leading decimal digits (with sign) of a text; 0 when none.
int32_t gs_leading_int(const char* t, const char** end)
{
    char* e = nullptr;
    long long v = strtoll(t, &e, 10);
    // strtoll leaves e at t when it finds no digits, so the caller's end then points at the start
    // of the text.
    if (e == t) v = 0;
    if (end) *end = e;
    // Clamps instead of letting the cast wrap: "4294967295" gives 2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return static_cast<int32_t>(v);
}

// One stored key of a record: an integer, a flag or a number at an offset.
struct gs_key {
    const char* key;
    char kind;  // 'i' int32_t, 'f' flag, 'n' double
    // Byte offset of the field in its record. The loaders and savers cast the address by kind
    // without a check, so kind must match the field's real type or neighbouring bytes get read and
    // overwritten.
    size_t off;
};

// Walks a key table and loads each field in place, so a new stored setting needs just a table row.
// A kind other than 'i' or 'f' is treated as a double.
template <class R, size_t N>
void gs_load_keys(const char* group, R* rec, const gs_key (&keys)[N])
{
    char* base = reinterpret_cast<char*>(rec);
    for (const gs_key& k : keys) {
        if (k.kind == 'i') gs_load_int(group, k.key, reinterpret_cast<int32_t*>(base + k.off));
        else if (k.kind == 'f') gs_load_flag(group, k.key, reinterpret_cast<uint8_t*>(base + k.off));
        else gs_load_num(group, k.key, reinterpret_cast<double*>(base + k.off));
    }
}

// Mirror of gs_load_keys over the same table, which keeps the keys read and written in step. Flags
// are stored as plain integers.
template <class R, size_t N>
void gs_save_keys(const char* group, const R* rec, const gs_key (&keys)[N])
{
    const char* base = reinterpret_cast<const char*>(rec);
    for (const gs_key& k : keys) {
        if (k.kind == 'i') gs_put_int(group, k.key, *reinterpret_cast<const int32_t*>(base + k.off));
        else if (k.kind == 'f') gs_put_int(group, k.key, *reinterpret_cast<const uint8_t*>(base + k.off));
        else gs_put_num(group, k.key, *reinterpret_cast<const double*>(base + k.off));
    }
}

// A stored scheme number outside the table keeps the scheme in force.
void gs_load_scheme(const char* group, int32_t* scheme)
{
    // Loads into a copy first, so a bad number never reaches the record. With scheme 2 in force, a
    // stored 9 leaves it at 2 and a stored 4 replaces it.
    int32_t v = *scheme;
    gs_load_int(group, "scheme", &v);
    if (v >= 0 && v < GR_NSCHEME) *scheme = v;
}

// Takes the offset from the field name itself, so reordering a record's fields does not break the
// tables. The kind letter is still chosen by hand.
#define GS_KEY(rec, key, kind, field) gs_key{key, kind, offsetof(rec, field)}
// The scheme is missing from these tables because it needs the range check of gs_load_scheme, and
// the faces because they are texts. The key need not equal the field name: "dithick" stores
// displaythick.
constexpr gs_key GS_SCREEN_KEYS[] = {
    GS_KEY(gr_screenset, "xsize", 'n', xsize),          GS_KEY(gr_screenset, "ysize", 'n', ysize),
    GS_KEY(gr_screenset, "usegphsize", 'f', usegphsize), GS_KEY(gr_screenset, "dithick", 'f', displaythick),
    GS_KEY(gr_screenset, "orvelfonts", 'f', orvelfonts),
};
// Common to the printer, PostScript and EPS records, each under its own group. flag2 has no key,
// so it is neither loaded nor saved.
constexpr gs_key GS_OUT_KEYS[] = {
    GS_KEY(gr_outset, "xsize", 'n', xsize),         GS_KEY(gr_outset, "ysize", 'n', ysize),
    GS_KEY(gr_outset, "usegphsize", 'f', usegphsize), GS_KEY(gr_outset, "tmargin", 'n', tmargin),
    GS_KEY(gr_outset, "lmargin", 'n', lmargin),     GS_KEY(gr_outset, "mag", 'i', mag),
    GS_KEY(gr_outset, "xmag", 'i', xmag),           GS_KEY(gr_outset, "ymag", 'i', ymag),
    GS_KEY(gr_outset, "prlogo", 'f', prlogo),       GS_KEY(gr_outset, "preview", 'f', preview),
    GS_KEY(gr_outset, "fittopage", 'f', fittopage), GS_KEY(gr_outset, "orvelfonts", 'f', orvelfonts),
};
// The PostScript part both PostScript and EPS keep, then PostScript's own.
constexpr gs_key GS_PS_KEYS[] = {
    GS_KEY(gr_outset, "orientation", 'i', orientation),
    GS_KEY(gr_outset, "prcmyk", 'f', prcmyk),
};
// Kept apart so that loading or saving the EPS record never touches page settings.
constexpr gs_key GS_PS_ONLY_KEYS[] = {
    GS_KEY(gr_outset, "pagesize", 'i', pagesize),     GS_KEY(gr_outset, "pageheight", 'n', pageheight),
    GS_KEY(gr_outset, "pagewidth", 'n', pagewidth),   GS_KEY(gr_outset, "windowfont", 'f', windowfont),
};
constexpr gs_key GS_PCT_KEYS[] = {
    GS_KEY(gr_pctset, "xsize", 'n', xsize),           GS_KEY(gr_pctset, "ysize", 'n', ysize),
    GS_KEY(gr_pctset, "resx", 'i', resx),             GS_KEY(gr_pctset, "resy", 'i', resy),
    GS_KEY(gr_pctset, "usegphsize", 'f', usegphsize), GS_KEY(gr_pctset, "mag", 'i', mag),
    GS_KEY(gr_pctset, "xmag", 'i', xmag),             GS_KEY(gr_pctset, "ymag", 'i', ymag),
    GS_KEY(gr_pctset, "orvelfonts", 'f', orvelfonts),
};
// Only the SVG switches are stored here; the scheme, the size and usegphsize stay as they are in
// memory.
constexpr gs_key GS_SVG_KEYS[] = {
    GS_KEY(gr_svgset, "ignorefont", 'f', ignorefont),
    GS_KEY(gr_svgset, "bgfill", 'f', bgfill),
    GS_KEY(gr_svgset, "scalestrokewidth", 'f', scalestrokewidth),
    GS_KEY(gr_svgset, "baselineshift", 'f', baselineshift),
    GS_KEY(gr_svgset, "nbsp", 'f', nbsp),
};
#undef GS_KEY

// The scheme's preference group: gschemecustom_1 for custom1 ...
std::string gs_custom_group(int32_t type) { return "gschemecustom_" + std::to_string(type - 2); }

}  // namespace

const char* gr_scheme_word(int32_t type) { return gs_WORDS[(type >= 0 && type < GR_NSCHEME) ? type : 0]; }

void gr_gscreen_defaults()
{
    gr_screen.scheme = 0;
    gr_screen.xsize = 6.0;
    gr_screen.ysize = 4.0;
    gr_screen.usegphsize = 1;
    gr_screen.displaythick = 0;
    gr_screen.orvelfonts = 0;
    gs_faces_defaults(&gr_screen.f);
}

// Overlays stored values on what gr_screen already holds, so gr_gscreen_defaults must have run
// before it.
void gr_gscreen_load()
{
    gs_load_scheme("gscreen", &gr_screen.scheme);
    gs_load_keys("gscreen", &gr_screen, GS_SCREEN_KEYS);
    gs_load_faces("gscreen", &gr_screen.f);
}

void gr_gscreen_save()
{
    gs_put_int("gscreen", "scheme", gr_screen.scheme);
    gs_save_keys("gscreen", &gr_screen, GS_SCREEN_KEYS);
    gs_put_faces("gscreen", &gr_screen.f);
}

// Sets the common part alone. The PostScript part of the record keeps its old contents, which is
// why the PostScript and EPS versions call this and then add their own fields.
void gr_gprinter_defaults(gr_outset* o)
{
    o->scheme = 2;
    o->xsize = 6.0;
    o->ysize = 4.0;
    o->usegphsize = 1;
    o->flag2 = 1;
    o->tmargin = 1.0;
    o->lmargin = 1.0;
    // Magnifications are percentages, with 100 leaving the size unchanged.
    o->mag = o->xmag = o->ymag = 100;
    o->prlogo = 1;
    o->preview = 0;
    o->fittopage = 1;
    o->orvelfonts = 0;
}

// The group name decides whose settings are read, so one function serves the printer, PostScript
// and EPS records.
void gr_outset_load(gr_outset* o, const char* g)
{
    gs_load_scheme(g, &o->scheme);
    gs_load_keys(g, o, GS_OUT_KEYS);
}

void gr_outset_save(const gr_outset* o, const char* g)
{
    gs_put_int(g, "scheme", o->scheme);
    gs_save_keys(g, o, GS_OUT_KEYS);
}

namespace {

// The PostScript part both the PostScript and the EPS records have.
void gs_ps_part_defaults(gr_outset* o)
{
    o->orientation = 0;
    o->prcmyk = 0;
    gs_copy_text(o->fontdir, GR_DEFAULT_FONTDIR, PATH_MAX_ORVEL);
    gs_faces_defaults(&o->f);
}
// Covers the keys that PostScript and EPS share beyond the common part. The font folders go
// through gs_load_long because a path list can outgrow the 80-byte buffer of gs_get.
void gs_ps_part_load(gr_outset* o, const char* g)
{
    gs_load_keys(g, o, GS_PS_KEYS);
    gs_load_long(g, "fontdir", o->fontdir);
    gs_load_faces(g, &o->f);
}
void gs_ps_part_save(const gr_outset* o, const char* g)
{
    gs_save_keys(g, o, GS_PS_KEYS);
    set_pref_put_str(g, "fontdir", o->fontdir);
    gs_put_faces(g, &o->f);
}

}  // namespace

// Builds the record in layers: the common part, the part shared with EPS, then the page fields.
// Also used for gs_pdf_ps.
void gr_gpsprinter_defaults(gr_outset* o)
{
    gr_gprinter_defaults(o);
    gs_ps_part_defaults(o);
    o->pagesize = 0;
    o->pageheight = 11.0;
    o->pagewidth = 8.5;
    o->addfonts[0] = 0;
    o->windowfont = 1;
}

// The steps read different keys of one group into different fields, so their order does not
// matter. It also fills gs_pdf_ps, so both records see the same stored values.
void gr_gpsprinter_load(gr_outset* o)
{
    gr_outset_load(o, "gpsprinter");
    gs_ps_part_load(o, "gpsprinter");
    gs_load_keys("gpsprinter", o, GS_PS_ONLY_KEYS);
    gs_load_long("gpsprinter", "addfonts", o->addfonts);
}

void gr_gpsprinter_save(const gr_outset* o)
{
    gr_outset_save(o, "gpsprinter");
    gs_ps_part_save(o, "gpsprinter");
    gs_save_keys("gpsprinter", o, GS_PS_ONLY_KEYS);
    set_pref_put_str("gpsprinter", "addfonts", o->addfonts);
}

void gr_gepsprinter_defaults(gr_outset* o)
{
    // An EPS file has no page: its page fields are left as they are.
    gr_gprinter_defaults(o);
    gs_ps_part_defaults(o);
}

void gr_gepsprinter_load(gr_outset* o)
{
    gr_outset_load(o, "gepsprinter");
    gs_ps_part_load(o, "gepsprinter");
}

void gr_gepsprinter_save(const gr_outset* o)
{
    gr_outset_save(o, "gepsprinter");
    gs_ps_part_save(o, "gepsprinter");
}

// Scheme 2 is the monochrome one, as for the printer and SVG records; only the screen starts on
// the black background.
void gr_gpct_defaults()
{
    gr_gpct.scheme = 2;
    gr_gpct.xsize = 6.0;
    gr_gpct.ysize = 4.0;
    gr_gpct.resx = gr_gpct.resy = 300;
    gr_gpct.usegphsize = 1;
    gr_gpct.mag = gr_gpct.xmag = gr_gpct.ymag = 100;
    gr_gpct.orvelfonts = 0;
}

void gr_gpct_load()
{
    gs_load_scheme("gpct", &gr_gpct.scheme);
    gs_load_keys("gpct", &gr_gpct, GS_PCT_KEYS);
}

void gr_gpct_save()
{
    gs_put_int("gpct", "scheme", gr_gpct.scheme);
    gs_save_keys("gpct", &gr_gpct, GS_PCT_KEYS);
}

// Reads gs_pdf_ps, not gr_psprinter. A change to gr_psprinter.windowfont shows up here only after
// it has been saved and the settings loaded again.
int gr_pdf_windowfont() { return gs_pdf_ps.windowfont ? 1 : 0; }

void gr_svg_defaults()
{
    gr_svg.scheme = 2;
    gr_svg.xsize = 6.0;
    gr_svg.ysize = 4.0;
    gr_svg.usegphsize = 1;
    gr_svg.ignorefont = 0;
    gr_svg.bgfill = 0;
    gr_svg.scalestrokewidth = 0;
    gr_svg.baselineshift = 0;
    gr_svg.nbsp = 1;
    gs_faces_defaults(&gr_svg.f);
}

void gr_svg_load()
{
    gs_load_keys("svg", &gr_svg, GS_SVG_KEYS);
    gs_load_faces("svg", &gr_svg.f);
}

void gr_svg_save()
{
    gs_save_keys("svg", &gr_svg, GS_SVG_KEYS);
    gs_put_faces("svg", &gr_svg.f);
}

// Overwrites the whole scheme, so edits to a custom scheme that were not saved are lost.
void gr_scheme_defaults(gr_scheme* s, int32_t type)
{
    if (type < 0 || type >= GR_NSCHEME) type = 0;
    s->type = type;
    // Custom schemes 3, 4 and 5 map to rows 0, 1 and 2, so they begin as copies of the black,
    // white and monochrome pens.
    const auto& pens = gs_PENS[type % 3];
    // The background pen gets thickness 0, the nine others 1.
    for (int i = 0; i < 10; ++i) s->pens[i] = {pens[i][0], pens[i][1], pens[i][2], i == 0 ? 0u : 1u};
    for (int32_t& m : s->symmag) m = 100;
    s->usepens = 1;
    gs_copy_text(s->name, gs_NAMES[type], sizeof s->name);
}

gr_scheme* gr_scheme_get(int32_t type) { return &gs_g_schemes[(type >= 0 && type < GR_NSCHEME) ? type : 0]; }

// Overlays the stored values on the scheme in the table, whose defaults must already be set. The
// fixed schemes are refused, so the store cannot alter them.
void gr_scheme_load_custom(int32_t type)
{
    if (type < GR_SCHEME_CUSTOM1 || type > GR_SCHEME_CUSTOM3) return;
    gr_scheme* s = &gs_g_schemes[type];
    std::string g = gs_custom_group(type);
    for (int i = 0; i < 8; ++i) {
        std::string t = gs_get(g.c_str(), (std::string("symmag_") + gr_symmag_names[i]).c_str());
        // Unlike gs_load_int, this takes leading digits: "120x" gives 120, and a text without
        // digits gives 0 instead of keeping the default.
        if (!t.empty()) s->symmag[i] = gs_leading_int(t.c_str(), nullptr);
    }
    std::string t = gs_get(g.c_str(), "usepens");
    if (!t.empty()) s->usepens = gs_leading_int(t.c_str(), nullptr) > 0 ? 1 : 0;
    const char* keys[4] = {"pen_red", "pen_green", "pen_blue", "pen_thick"};
    // Each component is stored as one comma-separated list over the ten pens, so a single pen is
    // spread over four keys.
    for (int c = 0; c < 4; ++c) {
        t = gs_get(g.c_str(), keys[c]);
        if (t.empty()) continue;
        const char* p = t.c_str();
        for (int pen = 0; pen < 10; ++pen) {
            const char* e;
            // A negative entry wraps to a large unsigned value, which gr_scheme_save_custom writes
            // back as the same negative number.
            uint32_t v = static_cast<uint32_t>(gs_leading_int(p, &e));
            uint32_t* f = c == 0 ? &s->pens[pen].r : c == 1 ? &s->pens[pen].g : c == 2 ? &s->pens[pen].b
                                                                                     : &s->pens[pen].thick;
            *f = v;
            const char* comma = strchr(p, ',');
            // A short list leaves the remaining pens as they were, while an empty entry counts as
            // 0: "10,,30" sets pens 0, 1 and 2 to 10, 0 and 30.
            if (!comma) break;
            p = comma + 1;
        }
    }
}

// Writes the same keys and list order that gr_scheme_load_custom reads; the two must change
// together.
void gr_scheme_save_custom(int32_t type)
{
    if (type < GR_SCHEME_CUSTOM1 || type > GR_SCHEME_CUSTOM3) return;
    const gr_scheme* s = &gs_g_schemes[type];
    std::string g = gs_custom_group(type);
    for (int i = 0; i < 8; ++i)
        gs_put_int(g.c_str(), (std::string("symmag_") + gr_symmag_names[i]).c_str(), s->symmag[i]);
    gs_put_int(g.c_str(), "usepens", s->usepens);
    const char* keys[4] = {"pen_red", "pen_green", "pen_blue", "pen_thick"};
    for (int c = 0; c < 4; ++c) {
        std::string list;
        for (int pen = 0; pen < 10; ++pen) {
            const gr_pen& p = s->pens[pen];
            uint32_t v = c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.thick;
            if (pen) list += ',';
            // Written as signed so that large values survive a round trip: 0xFFFFFFFF is stored as
            // -1 and reads back unchanged, whereas "4294967295" would be clamped on loading.
            list += std::to_string(static_cast<int32_t>(v));
        }
        set_pref_put_str(g.c_str(), keys[c], list.c_str());
    }
}

void gr_schemes_reset()
{
    for (int t = 0; t < GR_NSCHEME; ++t) gr_scheme_defaults(&gs_g_schemes[t], t);
}

// Must run before gr_settings_load, since the loaders leave a field untouched when its key is
// absent.
void gr_settings_defaults()
{
    gr_schemes_reset();
    gr_gscreen_defaults();
    gr_gprinter_defaults(&gr_printer);
    gr_gpct_defaults();
    gr_gpsprinter_defaults(&gr_psprinter);
    gr_gepsprinter_defaults(&gr_epsprinter);
    gr_svg_defaults();
    gr_gpsprinter_defaults(&gs_pdf_ps);
}

// gs_pdf_ps is read from the same group as gr_psprinter, so the two agree on every stored key
// right after a load.
void gr_settings_load()
{
    for (int t = GR_SCHEME_CUSTOM1; t <= GR_SCHEME_CUSTOM3; ++t) gr_scheme_load_custom(t);
    gr_gscreen_load();
    gr_outset_load(&gr_printer, "gprinter");
    gr_gpsprinter_load(&gr_psprinter);
    gr_gepsprinter_load(&gr_epsprinter);
    gr_svg_load();
    gr_gpsprinter_load(&gs_pdf_ps);
    gr_gpct_load();
}

// Writes the current records whole, including values that still equal their defaults, so later
// changes to the built-in defaults will not reach those keys.
void gr_settings_save()
{
    for (int t = GR_SCHEME_CUSTOM1; t <= GR_SCHEME_CUSTOM3; ++t) gr_scheme_save_custom(t);
    gr_gscreen_save();
    gr_outset_save(&gr_printer, "gprinter");
    gr_gpsprinter_save(&gr_psprinter);
    gr_gepsprinter_save(&gr_epsprinter);
    gr_svg_save();
    // The second PostScript-layout record shares "gpsprinter" and is not
    // written back, so that it never overwrites what was just saved there.
    gr_gpct_save();
}

// The caller must provide room for ten pens. They are copied, so later changes to the scheme do
// not reach them until this is called again.
void gr_scheme_pens(const gr_scheme* s, winpendf* pens)
{
    for (int i = 0; i < 10; ++i) pens[i] = {s->pens[i].r, s->pens[i].g, s->pens[i].b, s->pens[i].thick, {}, 0, 0};
}
