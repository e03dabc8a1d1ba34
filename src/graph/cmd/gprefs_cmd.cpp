// gprefs: shows and changes the graph-window settings and the custom colour
// schemes. Changes act on the records in memory and are written to the
// preference store at once, so they persist.
#include "graph/cmd/gprefs_cmd.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "graph/cmd/tr_values.h"
#include "graph/gr_settings.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"

namespace {

// Prints the window settings from the record in memory. The first row or rule that reports a
// nonzero result ends the listing, and the function returns 1.
int32_t gp_query_window()
{
    // Clearing comes before the first row, so a query that stops early leaves no results of an
    // earlier command behind.
    res_r_clear();
    const gr_screenset& s = gr_screen;
    if (tr_rule2("TT", "TT")) return 1;
    const char* rows[][2] = {{"scheme", gr_scheme_word(s.scheme)}, {"fontface", s.f.face},
                             {"fontfacesans", s.f.sans},          {"fontfaceserif", s.f.serif},
                             {"fontfacemono", s.f.mono},          {"fontfacesymbol", s.f.symbol}};
    for (auto& r : rows)
        if (tr_query_row(r[0], r[1])) return 1;
    if (tr_rule2("+", "+")) return 1;
    char xs[32], ys[32];
    snprintf(xs, sizeof xs, "%.2f", s.xsize);
    snprintf(ys, sizeof ys, "%.2f", s.ysize);
    if (tr_query_row("usegphsize", tr_onoff(s.usegphsize), "xsize", xs)) return 1;
    if (tr_query_row("displaythick", tr_onoff(s.displaythick), "ysize", ys)) return 1;
    return tr_rule2("BT", "BT") ? 1 : 0;
}

// Each channel is padded to three places, so 0, 128 and 255 give "  0 128 255" and the rows line
// up.
std::string gp_rgb(const gr_pen& p)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%3d %3d %3d", static_cast<int32_t>(p.r), static_cast<int32_t>(p.g),
             static_cast<int32_t>(p.b));
    return buf;
}

std::string gp_d3(int32_t v)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%3d", v);
    return buf;
}

// The record is used without a null test. The callers pass either a fixed scheme constant or a
// number from gp_custom_of that has been tested for -1.
int32_t gp_query_scheme(int32_t type)
{
    res_r_clear();
    const gr_scheme* s = gr_scheme_get(type);
    if (tr_rule2("TT", "TT")) return 1;
    // Pen 0 holds the background colour and is listed without a thickness; pens 1 to 9 have both.
    if (tr_query_row("background_color", gp_rgb(s->pens[0]).c_str())) return 1;
    for (int i = 1; i <= 9; ++i) {
        std::string c = "pen" + std::to_string(i) + "_color", t = "pen" + std::to_string(i) + "_thick";
        if (tr_query_row(c.c_str(), gp_rgb(s->pens[i]).c_str(), t.c_str(),
                      gp_d3(static_cast<int32_t>(s->pens[i].thick)).c_str()))
            return 1;
    }
    if (tr_rule2("+", "+")) return 1;
    // These are index pairs into both gr_symmag_names and symmag, two to a printed row. Together
    // they cover 0 to 7 once each, so a change must keep every index present.
    static const int pairs[4][2] = {{0, 7}, {1, 2}, {3, 5}, {4, 6}};
    for (auto& p : pairs) {
        std::string a = std::string("symmag_") + gr_symmag_names[p[0]];
        std::string b = std::string("symmag_") + gr_symmag_names[p[1]];
        if (tr_query_row(a.c_str(), gp_d3(s->symmag[p[0]]).c_str(), b.c_str(), gp_d3(s->symmag[p[1]]).c_str())) return 1;
    }
    return tr_rule2("BT", "BT") ? 1 : 0;
}

// Answers a query that names no subject with a list of links, one for each subject that the query
// branch of cmd_gprefs accepts.
int32_t gp_query_list()
{
    {
        out_level_scope lv(OUT_TEXT);
        out_text("please query one of the following:\n");
    }
    out_level_scope lv(OUT_TEXT);
    return out_ovtx(
               "{p 4 4}{orvel gprefs query window:window}, {orvel gprefs query blackbg:blackbg}, "
               "{orvel gprefs query whitebg:whitebg}, {orvel gprefs query monochrome:monochrome}, "
               "{orvel gprefs query custom1:custom1}, {orvel gprefs query custom2:custom2}, "
               "{orvel gprefs query custom3:custom3}{p_end}\n")
               ? 1
               : 0;
}

// A custom scheme number from its word, or -1.
int32_t gp_custom_of(const std::string& w)
{
    // The words must be spelled in full. The built-in schemes give -1 here, which is what keeps
    // them from being set or reset.
    if (w == "custom1") return GR_SCHEME_CUSTOM1;
    if (w == "custom2") return GR_SCHEME_CUSTOM2;
    if (w == "custom3") return GR_SCHEME_CUSTOM3;
    return -1;
}

// Changes one setting per call: the first word picks it and the matching parser reads the rest of
// the line. A parse error returns before the save at the end, so nothing is stored for a refused
// value.
int32_t gp_set_window(cmd_ctx& ctx)
{
    std::string w = tok_next(&ctx.cur, tok_delims_std);
    if (w.empty()) return err_rc(198);
    gr_screenset& s = gr_screen;
    // The number is the shortest accepted length. "fontf" is enough for the first row, but the
    // other four need their whole name, since any shorter form would be hard to tell from its
    // neighbours: "fontfaces" matches no row.
    struct face_row {
        const char* name;
        int min;
        char* field;
        const char* dflt;
    } faces[] = {{"fontface", 5, s.f.face, "Helvetica"},
                 {"fontfacesans", 12, s.f.sans, "Helvetica"},
                 {"fontfaceserif", 13, s.f.serif, "Times"},
                 {"fontfacemono", 12, s.f.mono, "Courier"},
                 {"fontfacesymbol", 14, s.f.symbol, "Symbol"}};
    int32_t rc;
    if (w == "scheme") {
        // The value is parsed into a local first, so a bad scheme word leaves the current scheme
        // as it was.
        int32_t v = 0;
        if ((rc = tr_parse_gscheme(&ctx.cur, &v))) return rc;
        s.scheme = v;
    } else if (w == "update") {
        // No graph window exists yet to redraw.
        return 0;
    } else {
        bool done = false;
        for (auto& f : faces)
            if (tok_abbrev_match(w.c_str(), f.name, f.min)) {
                // The name is read into a local buffer and copied only after a good parse. The
                // copy is always PATH_MAX_ORVEL bytes long, so every field in the table must be at
                // least that large.
                char buf[PATH_MAX_ORVEL];
                if ((rc = tr_parse_quoted(&ctx.cur, buf, sizeof buf, f.dflt))) return rc;
                memcpy(f.field, buf, PATH_MAX_ORVEL);
                done = true;
                break;
            }
        if (!done) {
            if (tok_abbrev_match(w.c_str(), "xsize", 2)) {
                // The two sizes share the limits 0.5 and 20, which are handed to the parser along
                // with the name.
                if ((rc = tr_parse_num(&ctx.cur, &s.xsize, "xsize", 0.5, 20))) return rc;
            } else if (tok_abbrev_match(w.c_str(), "ysize", 2)) {
                if ((rc = tr_parse_num(&ctx.cur, &s.ysize, "ysize", 0.5, 20))) return rc;
            } else if (tok_abbrev_match(w.c_str(), "usegphsize", 6)) {
                if ((rc = tr_parse_onoff(&ctx.cur, &s.usegphsize))) return rc;
            } else if (tok_abbrev_match(w.c_str(), "orvelfonts", 6)) {
                if ((rc = tr_parse_onoff(&ctx.cur, &s.orvelfonts))) return rc;
            } else if (tok_abbrev_match(w.c_str(), "displaythick", 7)) {
                if ((rc = tr_parse_onoff(&ctx.cur, &s.displaythick))) return rc;
            } else {
                return tr_invalid_option(w.c_str());
            }
        }
    }
    gr_gscreen_save();
    return 0;
}

// Splits the setting name into a pen number and a colour or thickness choice, then reads the
// values. Names that fit no pen are tried as usepens and last as a symmag entry.
int32_t gp_set_scheme(cmd_ctx& ctx, int32_t type)
{
    std::string w = tok_next(&ctx.cur, tok_delims_std);
    gr_scheme* s = gr_scheme_get(type);
    int32_t rc;
    int pen = -1;
    bool color = false;
    // Twelve letters are the minimum, so "background_c" is the shortest accepted form.
    if (tok_abbrev_match(w.c_str(), "background_color", 12)) {
        pen = 0;
        color = true;
    } else if (w.size() >= 6 && w.compare(0, 3, "pen") == 0 && w[3] >= '1' && w[3] <= '9' && w[4] == '_') {
        // For "pen3_color" the digit is w[3] and rest is "_color". Two characters of rest are
        // enough, so "pen3_c" and "pen3_t" are the shortest forms.
        std::string rest = w.substr(4);
        if (tok_abbrev_match(rest.c_str(), "_color", 2)) color = true;
        else if (!tok_abbrev_match(rest.c_str(), "_thick", 2)) return tr_invalid_option(w.c_str());
        pen = w[3] - '0';
    }
    if (pen >= 0 && color) {
        int32_t v[3];
        std::string toks[3];
        for (auto& t : toks) {
            // A colour needs exactly three values: a missing one gives 198, and anything after the
            // third is caught by the tail check.
            t = tok_next(&ctx.cur, tok_delims_value);
            if (t.empty()) return err_rc(198);
        }
        if ((rc = tr_check_tail(&ctx.cur))) return rc;
        // All three texts are converted before any is stored, so a bad third value does not leave
        // a half-changed colour.
        for (int i = 0; i < 3; ++i)
            if (syn_is_int_text(toks[i].c_str()) != 0 || syn_str_to_int(toks[i].c_str(), &v[i]) != 0)
                return tr_err_not_int(toks[i].c_str());
        s->pens[pen].r = static_cast<uint32_t>(v[0]);
        s->pens[pen].g = static_cast<uint32_t>(v[1]);
        s->pens[pen].b = static_cast<uint32_t>(v[2]);
    } else if (pen >= 0) {
        int32_t v;
        if ((rc = tr_parse_int(&ctx.cur, &v))) return rc;
        s->pens[pen].thick = static_cast<uint32_t>(v);
    } else if (w == "usepens") {
        if ((rc = tr_parse_onoff(&ctx.cur, &s->usepens))) return rc;
    } else {
        int which = -1;
        // The symmag names are compared whole, without abbreviation; which stays -1 when none of
        // the eight fits.
        for (int i = 0; i < 8; ++i)
            if (w == std::string("symmag_") + gr_symmag_names[i]) which = i;
        if (which < 0) return tr_invalid_option(w.c_str());
        if ((rc = tr_parse_int(&ctx.cur, &s->symmag[which]))) return rc;
    }
    // Reached only after a value was stored. The type comes from gp_custom_of, so only a custom
    // scheme is written.
    gr_scheme_save_custom(type);
    return 0;
}

}  // namespace

// Reads an action word and then a subject. "query" may be shortened to "q", while "reset" and
// "set" must be written out. An unknown action or subject is reported as not allowed, and a
// missing action gives 198.
int32_t cmd_gprefs(cmd_ctx& ctx)
{
    std::string w = tok_next(&ctx.cur, tok_delims_std);
    if (w.empty()) return err_rc(198);
    if (w == "reset") {
        std::string what = tok_next(&ctx.cur, tok_delims_std);
        if (what.empty()) return err_rc(198);
        if (tok_abbrev_match(what.c_str(), "window", 3)) {
            // The defaults go into memory first and are then saved; the other order would store
            // the old settings.
            gr_gscreen_defaults();
            gr_gscreen_save();
            return 0;
        }
        int32_t t = gp_custom_of(what);
        if (t < 0) return err_not_allowed(what.c_str());
        gr_scheme_defaults(gr_scheme_get(t), t);
        gr_scheme_save_custom(t);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "query", 1)) {
        std::string what = tok_next(&ctx.cur, tok_delims_std);
        if (what.empty()) return gp_query_list();
        if (tok_abbrev_match(what.c_str(), "window", 3)) return gp_query_window();
        if (tok_abbrev_match(what.c_str(), "blackbg", 5)) return gp_query_scheme(GR_SCHEME_BLACKBG);
        if (tok_abbrev_match(what.c_str(), "whitebg", 5)) return gp_query_scheme(GR_SCHEME_WHITEBG);
        if (tok_abbrev_match(what.c_str(), "monochrome", 4)) return gp_query_scheme(GR_SCHEME_MONO);
        int32_t t = gp_custom_of(what);
        if (t < 0) return err_not_allowed(what.c_str());
        return gp_query_scheme(t);
    }
    if (w == "set") {
        std::string what = tok_next(&ctx.cur, tok_delims_std);
        if (tok_abbrev_match(what.c_str(), "window", 3)) return gp_set_window(ctx);
        // Only window and the three custom schemes get past this point, so "set blackbg" is
        // refused although "query blackbg" works.
        int32_t t = gp_custom_of(what);
        if (t < 0) return err_not_allowed(what.c_str());
        return gp_set_scheme(ctx, t);
    }
    return err_not_allowed(w.c_str());
}
