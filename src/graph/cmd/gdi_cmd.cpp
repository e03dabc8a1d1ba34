// gdi: the low-level drawing command the graph programs draw through, one
// subcommand per call. The handler only parses and checks; every effect is
// a call of the current-graph layer or a register setter on the current
// graph. Without a current graph a subcommand still checks its operands and
// then does nothing.
#include "graph/cmd/gdi_cmd.h"

#include "graph/cmd/gdi_parse.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/tokenizer.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_ssdraw.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

using namespace gdi;

// r g b after "=", each checked from lo to 255.
int32_t gd_rgb(gd_line& l, int32_t rgb[3], int32_t lo)
{
    if (int32_t rc = gd_equals(l)) return rc;
    static const char* const names[3] = {"red value", "green value", "blue value"};
    for (int i = 0; i < 3; ++i) {
        if (int32_t rc = gd_int(l, &rgb[i])) return rc;
        if (int32_t rc = syn_check_range(names[i], rgb[i], lo, 255)) return rc;
    }
    return gd_end(l);
}

struct gd_kw {
    const char* name;
    int min;
    int code;
};

// "=" and a keyword of the list: its code, or 101 (198 for no "=" or no word).
int32_t gd_keyword(gd_line& l, const gd_kw* list, int n, int* code)
{
    if (int32_t rc = gd_equals(l)) return rc;
    std::string w = l.next_word();
    if (w.empty()) return err_rc(198);
    for (int i = 0; i < n; ++i)
        if (tok_abbrev_match(w.c_str(), list[i].name, list[i].min)) {
            *code = list[i].code;
            return 0;
        }
    return err_not_allowed(w.c_str());
}

template <size_t N>
int32_t gd_keyword(gd_line& l, const gd_kw (&list)[N], int* code)
{
    return gd_keyword(l, list, static_cast<int>(N), code);
}

constexpr gd_kw GD_YESNO[] = {{"yes", 3, 1}, {"no", 2, 0}};

int32_t gd_init(gd_line& l)
{
    double xs, ys;
    int32_t r, g, b;
    if (gd_real(l, &xs) || gd_real(l, &ys) || gd_int(l, &r) || gd_int(l, &g) || gd_int(l, &b)) return 198;
    syn_block& sb = l.ctx.syn;
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&l.ctx.cur, &sb, spec)) return rc;
    const int usepens = syn_opt_onoff(&sb, "usepens", 7, 0);
    const int live = syn_opt_onoff(&sb, "live", 4, 0);
    const int sem = syn_opt_onoff(&sb, "sem", 3, 0);
    if (live && sem) return err_rc(198);
    const int mode = live ? 2 : sem ? 3 : 1;
    std::string name;
    if (mode == 3) {
        static char words[TOK_MAX + 1];
        words[0] = 0;
        syn_opt_words(&sb, "name", 4, words, sizeof words, TOK_MAX);
        name = words;
        // A graph name holds 128 bytes: a longer one is cut.
        if (name.size() > GR_NAME_BYTES - 1) name.resize(GR_NAME_BYTES - 1);
    }
    if (int32_t rc = syn_opts_leftover(&sb)) return rc;
    if (int32_t rc = syn_check_range_real("xsize", xs, 1, 20)) return rc;
    if (int32_t rc = syn_check_range_real("ysize", ys, 1, 20)) return rc;
    return gr_open_graph(r, g, b, static_cast<uint8_t>(usepens != 0), mode, xs, ys, name.c_str());
}

int32_t gd_linedash(gd_line& l)
{
    if (int32_t rc = gd_equals(l)) return rc;
    linestydf d;
    d.positions[0] = 0;
    double sum = 0;
    int32_t k = 1;
    ginfodf* c = l.c();
    const double m = c ? std::max(c->regs.xmetric, c->regs.ymetric) : 32000;
    for (;;) {
        std::string t = l.next_num();
        if (t.empty()) break;
        double v;
        if (syn_str_to_num(t.c_str(), &v, 0) != 0) return err_rc(198);
        sum += v / m * 65000;
        d.positions[k] = static_cast<int32_t>(c ? gr_scale_size(c, sum) : sum);
        if (++k == 19) break;
    }
    if (int32_t rc = gd_end(l)) return rc;
    d.count = k == 1 ? 0 : k;
    d.positions[d.count] = 0;
    if (c) gr_set_linedash(c, d);
    return 0;
}

int32_t gd_symbol(gd_line& l)
{
    static constexpr gd_kw list[] = {
        {"none", 2, 255},       {"point", 2, 0},       {"circle", 2, 1},       {"square", 2, 2},
        {"diamond", 3, 8},      {"triangle", 3, 9},    {"plus", 2, 10},        {"x", 1, 11},
        {"smdiamond", 5, 12},   {"smsquare", 4, 13},   {"smcircle", 4, 14},    {"smtriangle", 5, 15},
        {"smplus", 4, 16},      {"smx", 3, 17},        {"lgx", 3, 18},         {"oldtriangle", 5, 3},
        {"oldsmcircle", 6, 4},  {"olddiamond", 5, 5},  {"oldplus", 5, 6},      {"oldcross", 5, 7},
    };
    int code;
    if (int32_t rc = gd_keyword(l, list, &code)) return rc;
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c()) gr_set_symbol(c, static_cast<uint8_t>(code));
    return 0;
}

// An "= exp" register, range-checked when lo <= hi.
template <class Set>
int32_t gd_exp_reg(gd_line& l, const char* name, double lo, double hi, Set set)
{
    double v;
    if (int32_t rc = gd_exp(l, &v)) return rc;
    if (lo <= hi)
        if (int32_t rc = syn_check_range_real(name, v, lo, hi)) return rc;
    if (ginfodf* c = l.c()) set(c, v);
    return 0;
}

// "= keyword" setting a byte register; rest: the line must then parse empty.
template <size_t N, class Set>
int32_t gd_kw_reg(gd_line& l, const gd_kw (&list)[N], bool rest, Set set)
{
    int code;
    if (int32_t rc = gd_keyword(l, list, &code)) return rc;
    if (int32_t rc = rest ? gd_rest_empty(l) : gd_end(l)) return rc;
    if (ginfodf* c = l.c()) set(c, code);
    return 0;
}

// A coordinate operand truncated to an integer; a missing one does nothing.
template <class Set>
int32_t gd_coord_reg(gd_line& l, Set set)
{
    double v;
    bool missing;
    if (int32_t rc = gd_coord(l, &v, &missing)) return rc;
    if (missing) return 0;
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c()) set(c, static_cast<int32_t>(v));
    return 0;
}

// A subcommand that only acts.
template <class Act>
int32_t gd_act(gd_line& l, Act act)
{
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c()) act(c);
    return 0;
}

template <class Set>
int32_t gd_bounds(gd_line& l, Set set)
{
    double lo, hi;
    if (int32_t rc = gd_equals(l)) return rc;
    if (gd_real(l, &lo) || gd_real(l, &hi)) return 198;
    if (int32_t rc = gd_rest_empty(l)) return rc;
    if (ginfodf* c = l.c()) set(c, lo, hi);
    return 0;
}

int32_t gd_contour_set(gd_line& l, bool pen)
{
    if (int32_t rc = gd_equals(l)) return rc;
    int32_t level, rgb[3];
    if (gd_int(l, &level)) return 198;
    if (int32_t rc = syn_check_range("contour level", level, 0, 500)) return rc;
    static const char* const names[3] = {"red value", "green value", "blue value"};
    for (int i = 0; i < 3; ++i) {
        if (gd_int(l, &rgb[i])) return 198;
        if (int32_t rc = syn_check_range(names[i], rgb[i], pen ? -1 : 0, 255)) return rc;
    }
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c()) (pen ? gr_clinepenset : gr_cshadeset)(c, level, rgb[0], rgb[1], rgb[2]);
    return 0;
}

int32_t gd_dispatch(gd_line& l, const std::string& w)
{
    auto is = [&](const char* name) { return w == name; };
    if (is("init")) return gd_init(l);
    if (is("resetregs"))
        return gd_act(l, [](ginfodf* c) {
            gr_set_force(c, 1);
            gr_reset_regs();
        });
    if (is("update")) return gd_act(l, [](ginfodf* c) { gr_update(c); });
    if (is("end")) return gd_act(l, [](ginfodf*) { gr_close_current(); });
    if (is("pen")) {
        int32_t v;
        if (int32_t rc = gd_equals(l)) return rc;
        if (gd_int(l, &v)) return 198;
        if (int32_t rc = syn_check_range("pen", v, 1, 9)) return rc;
        if (ginfodf* c = l.c()) gr_set_pen(c, v);
        return 0;
    }
    if (is("linergb") || is("shadergb") || is("textrgb")) {
        int32_t rgb[3];
        if (int32_t rc = gd_rgb(l, rgb, 0)) return rc;
        if (ginfodf* c = l.c()) {
            auto set = is("linergb") ? gr_set_linergb : is("shadergb") ? gr_set_shadergb : gr_set_textrgb;
            set(c, rgb[0], rgb[1], rgb[2]);
        }
        return 0;
    }
    if (is("gm_linewidth"))
        return gd_exp_reg(l, "gm_linewidth", 0, 10000, [](ginfodf* c, double v) { gr_set_linewidth(c, gr_scale_size(c, v)); });
    if (is("linedash")) return gd_linedash(l);
    if (is("penchange")) return gd_act(l, [](ginfodf* c) { gr_penchange(c); });
    if (is("scatterline_connect_type")) {
        static constexpr gd_kw list[] = {{"direct", 6, 1}, {"stairstep", 9, 2}, {"stairstep_up", 12, 3}, {"ascending", 9, 4}};
        return gd_kw_reg(l, list, true, [](ginfodf* c, int v) { gr_set_connect_type(c, static_cast<uint8_t>(v)); });
    }
    if (is("scatterline_connect_missing"))
        return gd_kw_reg(l, GD_YESNO, true, [](ginfodf* c, int v) { gr_set_connect_missing(c, static_cast<uint8_t>(v)); });
    if (is("record")) return gd_kw_reg(l, GD_YESNO, true, [](ginfodf* c, int v) { gr_set_record(c, v); });
    if (is("maybedraw")) return gd_kw_reg(l, GD_YESNO, true, [](ginfodf* c, int v) { gr_set_maybedraw(c, v); });
    if (is("shadelevel"))
        return gd_exp_reg(l, "level", 0, 100, [](ginfodf* c, double v) { gr_set_shadelevel(c, v); });
    if (is("shadepattern")) {
        static constexpr gd_kw list[] = {
            {"pattern1", 8, 0}, {"pattern2", 8, 1}, {"pattern3", 8, 2}, {"pattern4", 8, 3},   {"pattern5", 8, 4},
            {"pattern6", 8, 5}, {"pattern7", 8, 6}, {"pattern8", 8, 7}, {"pattern9", 8, 8},   {"pattern10", 9, 9},
            {"none", 4, 99},    {"background", 10, 100},
        };
        return gd_kw_reg(l, list, false, [](ginfodf* c, int v) { gr_set_shadepattern(c, static_cast<uint8_t>(v)); });
    }
    if (is("shadechange")) return gd_act(l, [](ginfodf* c) { gr_shadechange(c); });
    if (is("textsize")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_textsize(c, v); });
    if (is("gm_textsize")) return gd_exp_reg(l, "", 1, 0, [](ginfodf*, double v) { gc_gm_textsize(v); });
    if (is("textangle"))
        return gd_exp_reg(l, "textangle", -360, 360,
                          [](ginfodf* c, double v) { gr_set_textangle(c, static_cast<int32_t>(v * 10)); });
    if (is("texthalign")) {
        static constexpr gd_kw list[] = {{"left", 4, 0}, {"center", 6, 1}, {"right", 5, 2}};
        return gd_kw_reg(l, list, false, [](ginfodf* c, int v) { gr_set_texthalign(c, static_cast<uint8_t>(v)); });
    }
    if (is("textvalign")) {
        static constexpr gd_kw list[] = {{"top", 3, 0}, {"middle", 6, 1}, {"baseline", 8, 2}, {"bottom", 6, 3}};
        return gd_kw_reg(l, list, false, [](ginfodf* c, int v) { gr_set_textvalign(c, static_cast<uint8_t>(v)); });
    }
    if (is("textfont")) {
        if (int32_t rc = gd_equals(l)) return rc;
        std::string font = l.next_word();
        if (int32_t rc = gd_end(l)) return rc;
        if (ginfodf* c = l.c()) gr_set_textfont(c, font.c_str());
        return 0;
    }
    if (is("textchange")) return gd_act(l, [](ginfodf* c) { gr_textchange(c); });
    if (is("xalpha")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_xalpha(c, v); });
    if (is("xbeta")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_xbeta(c, v); });
    if (is("yalpha")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_yalpha(c, v); });
    if (is("ybeta")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_ybeta(c, v); });
    if (is("gbeta")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_gbeta(c, v); });
    if (is("xtransform") || is("ytransform")) {
        static constexpr gd_kw list[] = {{"linear", 6, 1}, {"ln", 2, 2}};
        const bool x = is("xtransform");
        return gd_kw_reg(l, list, true, [x](ginfodf* c, int v) {
            (x ? gr_set_xtransform : gr_set_ytransform)(c, static_cast<uint8_t>(v));
        });
    }
    if (is("gm_jitter"))
        return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_jitter(c, gr_scale_size(c, v)); });
    if (is("jitterseed")) return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) { gr_set_jitterseed(c, v); });
    if (is("xbounds")) return gd_bounds(l, gr_set_xbounds);
    if (is("ybounds")) return gd_bounds(l, gr_set_ybounds);
    if (is("symbol")) return gd_symbol(l);
    if (is("symbolsize"))
        return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) {
            gr_set_symbolsize(c, static_cast<int32_t>(gr_scale_dx(c, v)));
        });
    if (is("gm_symbolsize"))
        return gd_exp_reg(l, "", 1, 0, [](ginfodf* c, double v) {
            gr_set_symbolsize(c, static_cast<int32_t>(gr_scale_size(c, v / 2)));
        });
    if (is("texttangent")) return gd_coord_reg(l, [](ginfodf* c, int32_t v) { gr_set_texttangent(c, v != 0); });
    if (is("textorient")) {
        static constexpr gd_kw list[] = {{"left", 4, 1}, {"right", 5, 2}, {"above", 5, 3}, {"below", 5, 4}, {"simple", 5, 0}};
        return gd_kw_reg(l, list, false, [](ginfodf* c, int v) { gr_set_textorient(c, static_cast<uint8_t>(v)); });
    }
    if (is("arrowlength"))
        return gd_exp_reg(l, "arrowlength", 0, 30000, [](ginfodf* c, double v) { gr_set_arrowlength(c, gr_scale_size(c, v)); });
    if (is("arrowblength"))
        return gd_exp_reg(l, "arrowblength", 0, 30000, [](ginfodf* c, double v) { gr_set_arrowblength(c, gr_scale_size(c, v)); });
    if (is("arrowwidth"))
        return gd_exp_reg(l, "arrowwidth", 0, 30000, [](ginfodf* c, double v) { gr_set_arrowwidth(c, gr_scale_size(c, v)); });
    if (is("arrowfill")) return gd_coord_reg(l, gr_set_arrowfill);
    if (is("arrowcurve")) return gd_coord_reg(l, gr_set_arrowcurve);
    if (is("arrowline")) return gd_coord_reg(l, gr_set_arrowline);
    if (is("cshadeclear")) return gd_act(l, gr_cshadeclear);
    if (is("cshadeset")) return gd_contour_set(l, false);
    if (is("clinepenclear")) return gd_act(l, gr_clinepenclear);
    if (is("clinepenset")) return gd_contour_set(l, true);
    if (is("clinepenwidth")) {
        int32_t level;
        if (gd_int(l, &level)) return 198;
        return gd_exp_reg(l, "clinepenwidth", -1, 10000, [level](ginfodf* c, double v) { gr_clinepenwidth(c, level, v); });
    }
    return gd_draw_dispatch(l, w);
}

}  // namespace

int32_t cmd_gdi(cmd_ctx& ctx)
{
    gdi::gd_line l{ctx};
    const std::string w = l.next_word();
    return gd_dispatch(l, w);
}
