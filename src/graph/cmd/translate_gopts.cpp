/*
 * Applies a translation's options on top of graph settings that the caller has already loaded, for
 * a printer, a PDF copy and the PostScript writer. Each of the three drivers reads its own
 * options, then sizes and magnifications, then the scheme, symbol and pen options they share, and
 * checks for unread options near its end. An absent option leaves the loaded value alone. The
 * first error ends the reading with earlier options already stored, so the settings passed in must
 * be a copy or be restored afterwards.
 */
#include "graph/cmd/translate_gopts.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "graph/cmd/tr_values.h"
#include "graph/cmd/translate_text.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/devices/gdev_ps.h"
#include "graph/translate/tr_settings.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {

int32_t go_bad_rgb(const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("invalid rgb value in %s()\n", name);
    return 198;
}

// Halves round up.
int32_t go_h(double x) { return static_cast<int32_t>(std::trunc(x + 0.5)); }

// A one-word (or quoted) text option of up to 245 bytes into dst.
void go_text(syn_block* sb, const char* name, int min, char* dst, size_t cap)
{
    char w[246];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 1);
    // An option given with an empty word keeps the stored text.
    if (sb->last_found && w[0]) str_lcopy(dst, w, cap);
}

// A lower-cased word option; false when absent.
bool go_word(syn_block* sb, const char* name, int min, std::string* out)
{
    char w[246];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 1);
    // Unlike go_text, an empty word still returns true here, leaving the caller's lookup to judge
    // it.
    if (!sb->last_found) return false;
    *out = w;
    for (char& c : *out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return true;
}

// Either size in inches switches usegphsize off, since the graph's own size would otherwise win.
// The drivers therefore read usegphsize first. With xsize(4) alone, the height is the stored
// ysize, not the graph's.
int32_t go_sizes(syn_block* sb, double* xsize, double* ysize, uint8_t* usegphsize)
{
    bool given;
    if (int32_t rc = tr_opt_real(sb, "xsize", 2, xsize, 0.5, 20, &given)) return rc;
    if (given) *usegphsize = 0;
    if (int32_t rc = tr_opt_real(sb, "ysize", 2, ysize, 0.5, 20, &given)) return rc;
    if (given) *usegphsize = 0;
    return 0;
}

// Percentages without a range check. The overall one multiplies each side's: mag 50 with xmag 200
// gives the full width and, at ymag 100, half the height.
int32_t go_mags(syn_block* sb, int32_t* mag, int32_t* xmag, int32_t* ymag)
{
    if (int32_t rc = tr_opt_integer(sb, "mag", 3, mag)) return rc;
    if (int32_t rc = tr_opt_integer(sb, "xmag", 3, xmag)) return rc;
    return tr_opt_integer(sb, "ymag", 3, ymag);
}

int32_t go_margins(syn_block* sb, double* lmargin, double* tmargin)
{
    bool given;
    if (int32_t rc = tr_opt_real(sb, "lmargin", 2, lmargin, 0, 20, &given)) return rc;
    return tr_opt_real(sb, "tmargin", 2, tmargin, 0, 20, &given);
}

// The pens' display colours follow their components.
void go_pen_colors(winpendf* pens)
{
    for (int i = 0; i < 10; ++i)
        pens[i].color =
            gr_rgb8_to_16(static_cast<int32_t>(pens[i].r), static_cast<int32_t>(pens[i].g), static_cast<int32_t>(pens[i].b));
}

}  // namespace

// Splits at the first two blanks: "255 0 10" gives 255, 0 and 10. The pen is written only after
// all three parts pass, so an error leaves it whole. Its display colour is not touched here;
// tr_opt_graph_common derives it at the end.
int32_t tr_opt_rgb(syn_block* sb, const char* name, int min, winpendf* pen)
{
    char w[256];
    w[0] = 0;
    syn_opt_string(sb, name, min, w, sizeof w);
    if (!sb->last_found) return 0;
    const std::string t = w;
    const size_t a = t.find(' ');
    // Without a first blank, b is npos too, so the next test covers both cases.
    const size_t b = a == std::string::npos ? a : t.find(' ', a + 1);
    if (b == std::string::npos) return go_bad_rgb(name);
    const std::string parts[3] = {t.substr(0, a), t.substr(a + 1, b - a - 1), t.substr(b + 1)};
    int32_t v[3];
    for (int k = 0; k < 3; ++k) {
        if (syn_is_int_text(parts[k].c_str()) != 0 || syn_str_to_int(parts[k].c_str(), &v[k]) != 0)
            return go_bad_rgb(name);
        if (int32_t rc = syn_check_range(name, v[k], 0, 255)) return rc;
    }
    pen->r = static_cast<uint32_t>(v[0]);
    pen->g = static_cast<uint32_t>(v[1]);
    pen->b = static_cast<uint32_t>(v[2]);
    return 0;
}

// Anything but one number read counts as absent: 0 is returned, *v is kept and *given is false. A
// value outside lo..hi is not stored either.
int32_t tr_opt_real(syn_block* sb, const char* name, int min, double* v, double lo, double hi, bool* given)
{
    double o;
    *given = false;
    if (syn_opt_reals(sb, name, min, &o, 1, 0) != 1 || !sb->last_found) return 0;
    if (int32_t rc = syn_check_range_real(name, o, lo, hi)) return rc;
    *v = o;
    *given = true;
    return 0;
}

// No range is checked and absence is not reported, so callers that must know preset *v to
// INT32_MIN and compare afterwards.
int32_t tr_opt_integer(syn_block* sb, const char* name, int min, int32_t* v)
{
    char w[256];
    w[0] = 0;
    syn_opt_string(sb, name, min, w, sizeof w);
    if (!sb->last_found) return 0;
    int32_t k;
    if (syn_is_int_text(w) != 0 || syn_str_to_int(w, &k) != 0) return tr_err_not_int(w);
    *v = k;
    return 0;
}

// The order decides what wins: the scheme replaces all pens and symbol sizes, then symmag_all, the
// single symbols, the colours and the thicknesses change parts of that. In symmag, slot 0 is the
// overall percentage and slots 1 to 7 hold sizes with the overall already applied.
int32_t tr_opt_graph_common(syn_block* sb, winpendf* pens, int32_t* symmag)
{
    std::string word;
    if (go_word(sb, "scheme", 5, &word)) {
        const int k = tr_gscheme_of(word);
        if (k < 0) return tr_word_invalid("scheme", word);
        const gr_scheme* sch = gr_scheme_get(k);
        gr_scheme_pens(sch, pens);
        symmag[0] = sch->symmag[0];
        // A scheme's 50 under an overall 80 is kept as 40.
        for (int i = 1; i < 8; ++i) symmag[i] = go_h(symmag[0] * static_cast<double>(sch->symmag[i]) / 100);
    }
    int32_t all = INT32_MIN;
    if (int32_t rc = tr_opt_integer(sb, "symmag_all", 10, &all)) return rc;
    if (all != INT32_MIN) {
        symmag[0] = all;
        // Scales the sizes held, not the scheme's raw percentages: 40 becomes 20 under
        // symmag_all(50).
        for (int i = 1; i < 8; ++i) symmag[i] = go_h(all * static_cast<double>(symmag[i]) / 100);
    }
    // The names are whole and their case counts: symmag_O is not symmag_o.
    static const int order[7] = {1, 3, 4, 2, 5, 6, 7};  // O, S, T, o, d, p, x
    for (int i : order) {
        const std::string n = std::string("symmag_") + gr_symmag_names[i];
        int32_t v = INT32_MIN;
        if (int32_t rc = tr_opt_integer(sb, n.c_str(), 8, &v)) return rc;
        // Replaces the held size, taking the overall as it now stands: 150 after symmag_all(80)
        // gives 120.
        if (v != INT32_MIN) symmag[i] = go_h(symmag[0] * static_cast<double>(v) / 100);
    }
    for (int i = 1; i <= 9; ++i) {
        char n[24];
        snprintf(n, sizeof n, "pen%d_color", i);
        if (int32_t rc = tr_opt_rgb(sb, n, 6, &pens[i])) return rc;
    }
    // Pen 0 carries the background; pens 1 to 9 draw.
    if (int32_t rc = tr_opt_rgb(sb, "background_color", 12, &pens[0])) return rc;
    for (int i = 1; i <= 9; ++i) {
        char n[24];
        snprintf(n, sizeof n, "pen%d_thick", i);
        int32_t v = INT32_MIN;
        if (int32_t rc = tr_opt_integer(sb, n, 6, &v)) return rc;
        if (v == INT32_MIN) continue;
        if (int32_t rc = syn_check_range(n, v, 1, 9)) return rc;
        pens[i].width = static_cast<uint32_t>(v);
    }
    // Must follow the scheme and every colour option, as those readers change only components.
    go_pen_colors(pens);
    return 0;
}

int32_t tr_opt_graph_prn(gipendf* o, syn_block* sb)
{
    if (int32_t rc = tr_opt_flag(sb, "logo", 4, &o->prlogo)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "fittopage", 3, &o->fittopage)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "usegphsize", 6, &o->usegphsize)) return rc;
    if (int32_t rc = go_margins(sb, &o->lmargin, &o->tmargin)) return rc;
    if (int32_t rc = go_sizes(sb, &o->xsize, &o->ysize, &o->usegphsize)) return rc;
    if (int32_t rc = go_mags(sb, &o->mag, &o->xmag, &o->ymag)) return rc;
    if (int32_t rc = tr_opt_graph_common(sb, o->pens, o->symmag)) return rc;
    return syn_opts_leftover(sb);
}

int32_t tr_opt_graph_pdf(gipendf* o, syn_block* sb)
{
    // The copies draw with the screen's faces.
    char ignored[246];
    // Read and dropped, so that the leftover check does not refuse the option.
    go_text(sb, "fontface", 8, ignored, sizeof ignored);
    if (int32_t rc = tr_opt_flag(sb, "usegphsize", 6, &o->usegphsize)) return rc;
    if (int32_t rc = tr_opt_integer(sb, "resx", 4, &o->resx)) return rc;
    if (int32_t rc = tr_opt_integer(sb, "resy", 4, &o->resy)) return rc;
    if (int32_t rc = go_sizes(sb, &o->xsize, &o->ysize, &o->usegphsize)) return rc;
    if (int32_t rc = go_mags(sb, &o->mag, &o->xmag, &o->ymag)) return rc;
    if (int32_t rc = tr_opt_graph_common(sb, o->pens, o->symmag)) return rc;
    return syn_opts_leftover(sb);
}

// Most options land in set, but pens and symbol sizes go straight into the writer. The writer's
// copies of set's fields are made only once every option has passed.
int32_t tr_opt_graph_ps(ps_writer* w, gr_outset* set, syn_block* sb)
{
    if (int32_t rc = tr_opt_flag(sb, "logo", 4, &set->prlogo)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "cmyk", 4, &set->prcmyk)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "orvelfonts", 6, &set->orvelfonts)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "usegphsize", 6, &set->usegphsize)) return rc;
    go_text(sb, "fontdir", 7, set->fontdir, sizeof set->fontdir);
    go_text(sb, "fontface", 8, set->f.face, sizeof set->f.face);
    go_text(sb, "fontfacesans", 12, set->f.sans, sizeof set->f.sans);
    go_text(sb, "fontfaceserif", 13, set->f.serif, sizeof set->f.serif);
    go_text(sb, "fontfacemono", 12, set->f.mono, sizeof set->f.mono);
    go_text(sb, "fontfacesymbol", 14, set->f.symbol, sizeof set->f.symbol);
    // Page size and margins are read for PostScript only and preview for EPS only; in the other
    // format they stay unread for the leftover check.
    if (!w->eps) {
        std::string word;
        if (go_word(sb, "pagesize", 8, &word))
            if (int32_t rc = tr_pagesize_word(word.c_str(), &set->pagesize, &set->pagewidth, &set->pageheight))
                return rc;
        if (int32_t rc = go_margins(sb, &set->lmargin, &set->tmargin)) return rc;
    } else if (int32_t rc = tr_opt_flag(sb, "preview", 3, &set->preview)) {
        return rc;
    }
    if (int32_t rc = go_sizes(sb, &set->xsize, &set->ysize, &set->usegphsize)) return rc;
    if (int32_t rc = go_mags(sb, &set->mag, &set->xmag, &set->ymag)) return rc;
    // The writer keeps the scaled per-symbol sizes; the overall one is the
    // scheme's until an option changes it.
    int32_t symmag[8];
    symmag[0] = gr_scheme_get(set->scheme)->symmag[0];
    // marker_scale has no overall slot, so symbol i sits at i + 1 here and is shifted back
    // afterwards.
    for (int i = 0; i < 7; ++i) symmag[i + 1] = w->marker_scale[i];
    if (int32_t rc = tr_opt_graph_common(sb, w->pens, symmag)) return rc;
    for (int i = 0; i < 7; ++i) w->marker_scale[i] = symmag[i + 1];
    std::string word;
    if (go_word(sb, "orientation", 3, &word)) {
        const int k = tr_orientation_of(word);
        if (k < 0) return tr_word_invalid("orientation", word);
        set->orientation = k;
    }
    if (int32_t rc = syn_opts_leftover(sb)) return rc;
    // The writer keeps the pointer, so set must outlive the replay.
    w->set = set;
    w->xsize = set->xsize;
    w->ysize = set->ysize;
    w->usegphsize = set->usegphsize;
    w->orvelfonts = set->orvelfonts;
    w->prcmyk = set->prcmyk;
    w->orientation = set->orientation;
    w->preview = w->eps ? set->preview : 0;
    return 0;
}
