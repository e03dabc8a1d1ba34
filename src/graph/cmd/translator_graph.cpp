/*
 * Shows, changes and resets the stored output settings of the graph translators. A translator kind
 * is first reduced to a group, and the group picks one of five global records: printer,
 * PostScript, EPS, PDF copy or SVG. Setting reads one option word from the cursor, lets the
 * group's parser write the value straight into the record, and saves the record only on a zero
 * code. Querying prints the same record as a ruled two-column box and gives up with 1 as soon as a
 * rule reports a stop. Since the records are global, a change is seen by whatever else reads them,
 * even before it is saved.
 */
#include "graph/cmd/translator_graph.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "graph/cmd/tr_values.h"
#include "graph/gr_settings.h"
#include "graph/translate/tr_settings.h"

namespace {

// The record a kind works on; TG_NONE marks a kind that has none here.
enum tg_group { TG_NONE, TG_PRINTER, TG_PS, TG_EPS, TG_PCT, TG_SVG };

// Both spellings of a source share a group: a scheme set through TR_GPH2PS is the one shown for
// TR_GRAPH2PS. A new kind must be added here, or tr_graph_kind answers false for it.
tg_group tg_of(int32_t kind)
{
    switch (kind) {
    case TR_GPH2PRN:
    case TR_GRAPH2PRN: return TG_PRINTER;
    case TR_GPH2PS:
    case TR_GRAPH2PS: return TG_PS;
    case TR_GPH2EPS:
    case TR_GRAPH2EPS: return TG_EPS;
    case TR_GPH2PDF:
    case TR_GRAPH2PDF: return TG_PCT;
    case TR_GPH2SVG:
    case TR_GRAPH2SVG: return TG_SVG;
    default: return TG_NONE;
    }
}

// Whatever is neither printer nor PS gets the EPS record, so PCT, SVG and NONE must be sorted out
// before the call.
gr_outset* tg_outset(tg_group g) { return g == TG_PRINTER ? &gr_printer : g == TG_PS ? &gr_psprinter : &gr_epsprinter; }

// Writes out the group's whole record, not just the field that changed, so it must run after the
// new value is in place.
void tg_save(tg_group g)
{
    switch (g) {
    case TG_PRINTER: gr_outset_save(&gr_printer, "gprinter"); break;
    case TG_PS: gr_gpsprinter_save(&gr_psprinter); break;
    case TG_EPS: gr_gepsprinter_save(&gr_epsprinter); break;
    case TG_PCT: gr_gpct_save(); break;
    case TG_SVG: gr_svg_save(); break;
    case TG_NONE: break;
    }
}

bool tg_is(const std::string& w, const char* name, int min) { return tok_abbrev_match(w.c_str(), name, min); }

// The five font faces with the texts the quoted word default restores.
struct tg_face {
    const char* name;
    int min;
    char* field;
    const char* dflt;
};

// A face setting of f: true when w names one, its code in *rc.
bool tg_set_face(tok_cursor* cur, const std::string& w, gr_faces* f, int32_t* rc)
{
    // Built on each call because the entries point into the buffers of the f passed in. Each
    // minimum equals the length of its name, 8 for fontface and 12 for fontfacesans.
    const tg_face faces[5] = {{"fontface", 8, f->face, "Helvetica"},
                              {"fontfacesans", 12, f->sans, "Helvetica"},
                              {"fontfaceserif", 13, f->serif, "Times"},
                              {"fontfacemono", 12, f->mono, "Courier"},
                              {"fontfacesymbol", 14, f->symbol, "Symbol"}};
    for (const tg_face& x : faces)
        if (tg_is(w, x.name, x.min)) {
            *rc = tr_parse_quoted(cur, x.field, PATH_MAX_ORVEL, x.dflt);
            return true;
        }
    // False leaves *rc untouched, so the caller can go on trying other names. True with a nonzero
    // *rc means the name was right but its value failed, and the search must end.
    return false;
}

// xsize, ysize, mag, xmag and ymag of any record with those fields.
template <class R>
bool tg_set_size(tok_cursor* cur, const std::string& w, R* r, int32_t* rc)
{
    if (tg_is(w, "xsize", 2)) *rc = tr_parse_num(cur, &r->xsize, "xsize", 0.5, 20);
    else if (tg_is(w, "ysize", 2)) *rc = tr_parse_num(cur, &r->ysize, "ysize", 0.5, 20);
    else if (tg_is(w, "mag", 3)) *rc = tr_parse_int(cur, &r->mag);
    else if (tg_is(w, "xmag", 4)) *rc = tr_parse_int(cur, &r->xmag);
    else if (tg_is(w, "ymag", 4)) *rc = tr_parse_int(cur, &r->ymag);
    else return false;
    return true;
}

// The face fields take a long text; the default texts stand for the face
// of a system's fonts.

int32_t tg_set_outset(tok_cursor* cur, const std::string& w, tg_group g)
{
    gr_outset* o = tg_outset(g);
    const bool ps = g == TG_PS || g == TG_EPS;
    int32_t rc = 0;
    if (tg_is(w, "scheme", 5)) return tr_parse_gscheme(cur, &o->scheme);
    if (ps) {
        if (tg_is(w, "fontdir", 7)) return tr_parse_quoted(cur, o->fontdir, PATH_MAX_ORVEL, GR_DEFAULT_FONTDIR);
        if (tg_set_face(cur, w, &o->f, &rc)) return rc;
    } else if (tg_is(w, "fontface", 8)) {
        // The printer draws with the screen's faces: accepted, unread.
        return 0;
    }
    if (tg_is(w, "usegphsize", 7)) return tr_parse_onoff(cur, &o->usegphsize);
    if (tg_is(w, "logo", 4)) return tr_parse_onoff(cur, &o->prlogo);
    if (tg_is(w, "orvelfonts", 6)) return tr_parse_onoff(cur, &o->orvelfonts);
    // EPS has a preview switch where the printer and PS have margins: lmargin given for EPS
    // matches nothing below and ends as an invalid option.
    if (g != TG_EPS) {
        if (tg_is(w, "lmargin", 2)) return tr_parse_num(cur, &o->lmargin, "lmargin", 0, 20);
        if (tg_is(w, "tmargin", 2)) return tr_parse_num(cur, &o->tmargin, "tmargin", 0, 20);
    } else if (tg_is(w, "preview", 3)) {
        return tr_parse_onoff(cur, &o->preview);
    }
    if (g == TG_PRINTER && tg_is(w, "fittopage", 3)) return tr_parse_onoff(cur, &o->fittopage);
    if (tg_set_size(cur, w, o, &rc)) return rc;
    if (ps) {
        if (tg_is(w, "cmyk", 4)) return tr_parse_onoff(cur, &o->prcmyk);
        if (tg_is(w, "orientation", 3)) return tr_parse_orientation(cur, &o->orientation);
    }
    if (g == TG_PS) {
        if (tg_is(w, "pagesize", 8)) return tr_parse_pagesize(cur, &o->pagesize, &o->pagewidth, &o->pageheight);
        const bool pw = tg_is(w, "pagewidth", 5), ph = !pw && tg_is(w, "pageheight", 5);
        if (pw || ph) {
            // Size 4 is custom, the one case in which the record's own width and height are used.
            // With pagesize at 3 (A4), pagewidth stops here with 198, its value unread and the
            // record neither changed nor saved.
            if (o->pagesize != 4) {
                out_level_scope lv(OUT_ERROR);
                out_text("please set pagesize to custom first\n");
                return 198;
            }
            return pw ? tr_parse_num(cur, &o->pagewidth, "pagewidth", 1, 20)
                      : tr_parse_num(cur, &o->pageheight, "pageheight", 1, 20);
        }
    }
    return tr_invalid_option(w.c_str());
}

// The PDF-copy counterpart of tg_set_outset, with resolutions in place of margins and page
// options.
int32_t tg_set_pct(tok_cursor* cur, const std::string& w)
{
    gr_pctset& p = gr_gpct;
    int32_t rc = 0;
    if (tg_is(w, "scheme", 5)) return tr_parse_gscheme(cur, &p.scheme);
    // Accepted with its value left on the cursor, as for the printer; the zero code still leads to
    // a save.
    if (tg_is(w, "fontface", 8)) return 0;
    if (tg_is(w, "usegphsize", 7)) return tr_parse_onoff(cur, &p.usegphsize);
    if (tg_is(w, "orvelfonts", 6)) return tr_parse_onoff(cur, &p.orvelfonts);
    if (tg_is(w, "resx", 4)) return tr_parse_int(cur, &p.resx);
    if (tg_is(w, "resy", 4)) return tr_parse_int(cur, &p.resy);
    if (tg_set_size(cur, w, &p, &rc)) return rc;
    return tr_invalid_option(w.c_str());
}

int32_t tg_set_svg(tok_cursor* cur, const std::string& w)
{
    gr_svgset& s = gr_svg;
    int32_t rc = 0;
    if (tg_is(w, "scheme", 5)) return tr_parse_gscheme(cur, &s.scheme);
    if (tg_set_face(cur, w, &s.f, &rc)) return rc;
    // Each entry holds the address of a field in gr_svg, so a match writes the record directly. A
    // further on/off option needs a row here and the array size raised.
    const struct {
        const char* name;
        int min;
        uint8_t* flag;
    } flags[5] = {{"ignorefont", 7, &s.ignorefont},
                  {"bgfill", 5, &s.bgfill},
                  {"scalestrokewidth", 8, &s.scalestrokewidth},
                  {"baselineshift", 4, &s.baselineshift},
                  {"nbsp", 4, &s.nbsp}};
    for (const auto& f : flags)
        if (tg_is(w, f.name, f.min)) return tr_parse_onoff(cur, f.flag);
    // Parsed here rather than through tg_set_size, which also takes the magnifications that SVG
    // does not offer.
    if (tg_is(w, "xsize", 2)) return tr_parse_num(cur, &s.xsize, "xsize", 0.5, 20);
    if (tg_is(w, "ysize", 2)) return tr_parse_num(cur, &s.ysize, "ysize", 0.5, 20);
    return tr_invalid_option(w.c_str());
}

// Two decimals, rounded: 8.5 gives 8.50 and 7.456 gives 7.46. A text beyond 31 characters is cut
// by snprintf rather than overrunning the buffer.
std::string tg_f2(double v)
{
    char b[32];
    snprintf(b, sizeof b, "%.2f", v);
    return b;
}

std::string tg_d(int32_t v) { return std::to_string(v); }

// Fills the right half of a row that has only one setting to show.
const char* const TG_BLANK = " ";

// usegphsize | mag; xsize | xmag; ysize | ymag.
template <class R>
void tg_size_rows(const R& r)
{
    // The temporary strings behind c_str() last until the call returns, so tr_query_row may read
    // them during the call.
    tr_query_row("usegphsize", tr_onoff(r.usegphsize), "mag", tg_d(r.mag).c_str());
    tr_query_row("xsize", tg_f2(r.xsize).c_str(), "xmag", tg_d(r.xmag).c_str());
    tr_query_row("ysize", tg_f2(r.ysize).c_str(), "ymag", tg_d(r.ymag).c_str());
}

// Prints the box in three parts parted by rules: looks, sizes, then page layout. A nonzero rule
// ends it at once with 1, leaving the rows printed so far.
int32_t tg_query_outset(tg_group g)
{
    const gr_outset& o = *tg_outset(g);
    if (tr_rule2("TT", "TT")) return 1;
    const char* scheme = gr_scheme_word(o.scheme);
    if (g == TG_PRINTER) {
        tr_query_row("scheme", scheme, TG_BLANK, TG_BLANK);
        tr_query_row("logo", tr_onoff(o.prlogo), TG_BLANK, TG_BLANK);
        tr_query_row("fittopage", tr_onoff(o.fittopage), TG_BLANK, TG_BLANK);
    } else {
        tr_query_row("scheme", scheme, "cmyk", tr_onoff(o.prcmyk));
        tr_query_row("fontface", o.f.face, "logo", tr_onoff(o.prlogo));
        tr_query_row("fontfacesans", o.f.sans, TG_BLANK, TG_BLANK);
        tr_query_row("fontfaceserif", o.f.serif, TG_BLANK, TG_BLANK);
        tr_query_row("fontfacemono", o.f.mono, TG_BLANK, TG_BLANK);
        tr_query_row("fontfacesymbol", o.f.symbol, TG_BLANK, TG_BLANK);
        if (g == TG_EPS) tr_query_row("preview", tr_onoff(o.preview), TG_BLANK, TG_BLANK);
    }
    if (tr_rule2("+", "+")) return 1;
    tg_size_rows(o);
    if (tr_rule2("+", "+")) return 1;
    if (g != TG_EPS) tr_query_row("lmargin", tg_f2(o.lmargin).c_str(), "tmargin", tg_f2(o.tmargin).c_str());
    // Any value but 1 shows as portrait.
    const char* orient = o.orientation == 1 ? "landscape" : "portrait";
    if (g == TG_EPS) tr_query_row("orientation", orient, TG_BLANK, TG_BLANK);
    if (g == TG_PS) {
        static const char* const names[5] = {"letter", "legal", "executive", "A4", "custom"};
        // Guards both table lookups below: a stored size outside 0 to 4 shows an empty name and
        // the 8.5 by 11 set next.
        const bool known = o.pagesize >= 0 && o.pagesize <= 4;
        tr_query_row("orientation", orient, "pagesize", known ? names[o.pagesize] : "");
        double w = 8.5, h = 11;
        // Sizes 0 to 3 take their measures from the table, so a custom width still held in the
        // record does not show: with pagesize 1 the row gives the legal entry, with 4 it gives
        // pagewidth and pageheight.
        if (known && o.pagesize < 4) w = tr_page_sizes[o.pagesize][0], h = tr_page_sizes[o.pagesize][1];
        else if (known) w = o.pagewidth, h = o.pageheight;
        tr_query_row("pagewidth", tg_f2(w).c_str(), "pageheight", tg_f2(h).c_str());
    }
    return tr_rule2("BT", "BT") ? 1 : 0;
}

int32_t tg_query_pct()
{
    const gr_pctset& p = gr_gpct;
    if (tr_rule2("TT", "TT")) return 1;
    tr_query_row("scheme", gr_scheme_word(p.scheme), TG_BLANK, TG_BLANK);
    if (tr_rule2("+", "+")) return 1;
    tg_size_rows(p);
    if (tr_rule2("+", "+")) return 1;
    tr_query_row("resx", tg_d(p.resx).c_str(), "resy", tg_d(p.resy).c_str());
    return tr_rule2("BT", "BT") ? 1 : 0;
}

int32_t tg_query_svg()
{
    const gr_svgset& s = gr_svg;
    if (tr_rule2("TT", "TT")) return 1;
    tr_query_row("scheme", gr_scheme_word(s.scheme), "baselineshift", tr_onoff(s.baselineshift));
    tr_query_row("fontface", s.f.face, "ignorefont", tr_onoff(s.ignorefont));
    tr_query_row("fontfacesans", s.f.sans, "nbsp", tr_onoff(s.nbsp));
    tr_query_row("fontfaceserif", s.f.serif, "scalestrokewidth", tr_onoff(s.scalestrokewidth));
    tr_query_row("fontfacemono", s.f.mono, TG_BLANK, TG_BLANK);
    tr_query_row("fontfacesymbol", s.f.symbol, "bgfill", tr_onoff(s.bgfill));
    if (tr_rule2("+", "+")) return 1;
    tr_query_row("usegphsize", tr_onoff(s.usegphsize), TG_BLANK, TG_BLANK);
    tr_query_row("xsize", tg_f2(s.xsize).c_str(), TG_BLANK, TG_BLANK);
    tr_query_row("ysize", tg_f2(s.ysize).c_str(), TG_BLANK, TG_BLANK);
    return tr_rule2("BT", "BT") ? 1 : 0;
}

}  // namespace

bool tr_graph_kind(int32_t kind) { return tg_of(kind) != TG_NONE; }

// The results are cleared before the first rule is drawn, so they are gone even when the box is
// cut short. The kind should be one that tr_graph_kind accepts, since tg_query_outset has no case
// for TG_NONE.
int32_t tr_graph_query_kind(int32_t kind)
{
    res_r_clear();
    const tg_group g = tg_of(kind);
    if (g == TG_PCT) return tg_query_pct();
    if (g == TG_SVG) return tg_query_svg();
    return tg_query_outset(g);
}

int32_t tr_graph_set_kind(tok_cursor* cur, int32_t kind)
{
    const char* t = tok_next(cur, tok_delims_std);
    // A std::string may not be built from null, so the end of the input becomes an empty word,
    // which fails with 198 just below.
    const std::string w = t ? t : "";
    if (w.empty()) return err_rc(198);
    const tg_group g = tg_of(kind);
    const int32_t rc = g == TG_PCT ? tg_set_pct(cur, w) : g == TG_SVG ? tg_set_svg(cur, w) : tg_set_outset(cur, w, g);
    // A failed parse leaves the store as it was.
    if (rc == 0) tg_save(g);
    return rc;
}

// Puts the defaults into the record in memory and then saves it, so the reset outlasts the
// session's own copy. A kind without a record returns before the save.
void tr_graph_reset_kind(int32_t kind)
{
    const tg_group g = tg_of(kind);
    switch (g) {
    case TG_PRINTER: gr_gprinter_defaults(&gr_printer); break;
    case TG_PS: gr_gpsprinter_defaults(&gr_psprinter); break;
    case TG_EPS: gr_gepsprinter_defaults(&gr_epsprinter); break;
    case TG_PCT: gr_gpct_defaults(); break;
    case TG_SVG: gr_svg_defaults(); break;
    case TG_NONE: return;
    }
    tg_save(g);
}
