// gdi's drawing, serset and scale subcommands: geometry and texts in graph
// coordinates, whole plots from sersets, polygon and object brackets, and
// nice scales into r(). Like the register subcommands, each checks its
// operands even when no graph is current and then does nothing.
#include <cmath>
#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "graph/cmd/gdi_parse.h"
#include "graph/cmd/natscale_cmd.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_ssdraw.h"
#include "graph/text/text_directives.h"
#include "graph/serset/serset_store.h"
#include "interp/class/class_node.h"
#include "numeric/geo_plane.h"

namespace gdi {
namespace {

// Reads n coordinates: 0, 198, or -1 when one is missing (the subcommand
// then does nothing and the rest of the line is not looked at).
int32_t gd_coords(gd_line& l, double* p, int n)
{
    for (int i = 0; i < n; ++i) {
        bool missing;
        if (int32_t rc = gd_coord(l, &p[i], &missing)) return rc;
        if (missing) return -1;
    }
    return 0;
}

// n coordinates and nothing after them; act(p) on the current graph.
template <class Act>
int32_t gd_geom(gd_line& l, int n, Act act)
{
    double p[16];
    int32_t rc = gd_coords(l, p, n);
    if (rc == -1) return 0;
    if (rc) return rc;
    if ((rc = gd_end(l))) return rc;
    if (l.c()) act(p);
    return 0;
}

int32_t gd_ints(gd_line& l, int32_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (gd_int(l, &v[i])) return 198;
    return 0;
}

// x y and a text; ext draws it as markup when the setting allows.
int32_t gd_text_at(gd_line& l, bool ext)
{
    double p[2];
    int32_t rc = gd_coords(l, p, 2);
    if (rc == -1) return 0;
    if (rc) return rc;
    const std::string t = gd_rest(l);
    if (t.empty() || !l.c()) return 0;
    if (ext && set_graphexttext) gc_exttext(t.c_str(), p[0], p[1]);
    else gc_text(t.c_str(), p[0], p[1]);
    return 0;
}

int32_t gd_ctext(gd_line& l, bool ext)
{
    const std::string t = gd_rest(l);
    ginfodf* c = l.c();
    if (t.empty() || !c) return 0;
    char buf[TR_EXPAND_MAX + 1];
    tr_expand_chars(buf, t.c_str());
    if (ext && set_graphexttext) gr_extctext(c, buf);
    else gr_ctext(c, buf);
    return 0;
}

// A range check whose bounds print with three decimals however large.
int32_t gd_range(const char* what, double v, double lo, double hi)
{
    if (!(v < lo || v > hi)) return 0;
    out_set_level(OUT_ERROR);
    out_textf("%s must be between %.3f and %.3f\n", what, lo, hi);
    return 198;
}

// The t of a text along a line or curve must lie in [0, 1].
int32_t gd_text_along(gd_line& l, int npts, const char* range, bool from_proj)
{
    double p[12];
    int32_t rc = gd_coords(l, p, npts + 2);
    if (rc == -1) return 0;
    if (rc) return rc;
    const double t = p[npts], gap = p[npts + 1];
    if ((rc = gd_range(range, t, 0, 1))) return rc;
    const std::string text = gd_rest(l);
    if (text.empty() || !l.c()) return 0;
    if (npts == 4) {
        gc_linetext(text.c_str(), p[0], p[1], p[2], p[3], t, gap);
        return 0;
    }
    double q[8];
    if (from_proj) {
        q[0] = p[0];
        q[1] = p[1];
        q[6] = p[2];
        q[7] = p[3];
        geo_ctrl_from_proj(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &q[2], &q[3], &q[4], &q[5]);
    } else {
        memcpy(q, p, sizeof q);
    }
    gc_beziertext(text.c_str(), q, t, gap);
    return 0;
}

// The storage type of serset variable v (from 0) of a slot: 0 when the
// slot or the variable does not exist. The current serset is kept.
uint16_t gd_ss_var_type(int32_t ss, int32_t v)
{
    const int32_t keep = serset_current_id();
    uint16_t t = 0;
    if (serset_select(ss) == 0) t = v >= 0 ? serset_var_type(v) : 0;
    serset_use_id(keep);
    return t;
}

bool gd_numeric_type(uint16_t t) { return t >= 65526 && t <= 65530; }

int32_t gd_scattervalue(gd_line& l, bool ext)
{
    int32_t v[4];
    if (gd_ints(l, v, 4)) return 198;
    const uint16_t type = gd_ss_var_type(v[0], v[3] - 1);
    if (type == 0) return err_rc(111);
    const bool str = !gd_numeric_type(type);
    std::string fmt = tok_next(&l.ctx.cur, " ");
    if (!fmt.empty()) {
        syn_fmt f;
        if (fmt[0] != '%' || syn_fmt_parse(fmt.c_str(), str ? FMT_ALLOW_STRING : FMT_ALLOW_NUMERIC, &f) != 0)
            return err_rc(120);
        if (int32_t rc = gd_end(l)) return rc;
    } else {
        fmt = str ? "%s" : "%10.0g";
    }
    if (ginfodf* c = l.c())
        gr_ss_scattervalue(c, v[0], v[1] - 1, v[2] - 1, v[3] - 1, fmt.c_str(), ext && set_graphexttext);
    return 0;
}

int32_t gd_scatterlabel(gd_line& l, bool ext)
{
    int32_t v[4];
    if (gd_ints(l, v, 4)) return 198;
    static const char keydelims[] = " \\\"'`~:;,<>/?!@|#$%^&*=[]{}";
    const std::string key = tok_next(&l.ctx.cur, keydelims);
    if (key.empty()) return err_required("__key()");
    cls_key k = CLS_NULL;
    const char* end = nullptr;
    if (key.compare(0, 6, "__key(") != 0 || cls_key_parse(&k, key.c_str(), &end) != 0 || (end && *end))
        return err_rc(4009);
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c()) gr_ss_scatterlabel(c, v[0], v[1] - 1, v[2] - 1, v[3] - 1, k, ext && set_graphexttext);
    return 0;
}

int32_t gd_objectbgn(gd_line& l)
{
    static const char* const kinds[] = {"compound", "line", "curve", "rectangle", "oval", "text", "area"};
    const std::string w = l.next_word();
    if (w.empty()) return err_rc(198);
    int kind = -1;
    for (int i = 0; i < 7; ++i)
        if (w == kinds[i]) kind = i;
    if (kind < 0) return err_not_allowed(w.c_str());
    int32_t n = -1, m = -1;
    if (kind == 1 || kind == 2) {
        std::string t = l.next_num();
        if (!t.empty()) {
            if (syn_str_to_int(t.c_str(), &n) != 0) return err_rc(198);
            if (gd_int(l, &m)) return 198;
        }
    }
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c()) gr_objectbgn(c, kind, n, m);
    return 0;
}

// areas: nine operands; a tenth without digits counts as omitted.
int32_t gd_areas(gd_line& l)
{
    int32_t v[8];
    double base;
    if (gd_ints(l, v, 8) || gd_real(l, &base)) return 198;
    int32_t lineonly = 0;
    const std::string t = l.next_num();
    if (!t.empty()) {
        size_t digits = 0;
        while (digits < t.size() && (isdigit(static_cast<unsigned char>(t[digits])) || (digits == 0 && t[0] == '-')))
            ++digits;
        const bool any = t.find_first_of("0123456789") != std::string::npos;
        if (any) {
            if (digits != t.size()) return err_rc(198);
            lineonly = atoi(t.c_str());
        }
    }
    if (int32_t rc = gd_end(l)) return rc;
    if (ginfodf* c = l.c())
        gr_ss_areas(c, v[0], v[2] - 1, v[1] - 1, v[3] - 1, v[4] - 1, base, v[5] != 0, v[6] != 0, v[7] != 0,
                    lineonly != 0);
    return 0;
}

int32_t gd_natscale(gd_line& l)
{
    double lo, hi;
    int32_t n;
    if (gd_real(l, &lo) || gd_real(l, &hi) || gd_int(l, &n)) return 198;
    if (int32_t rc = gd_end(l)) return rc;
    double step;
    gr_natscale(&lo, &hi, &n, &step);
    res_r_clear();
    if (int32_t rc = res_r_post_scalar("delta", RES_ORDINARY, step)) return rc;
    if (int32_t rc = res_r_post_scalar("max", RES_ORDINARY, hi)) return rc;
    if (int32_t rc = res_r_post_scalar("min", RES_ORDINARY, lo)) return rc;
    return res_r_post_scalar("n", RES_ORDINARY, n);
}

}  // namespace

int32_t gd_draw_dispatch(gd_line& l, const std::string& w)
{
    auto is = [&](const char* name) { return w == name; };
    if (is("moveto")) return gd_geom(l, 2, [](const double* p) { gc_moveto(p[0], p[1]); });
    if (is("lineto")) return gd_geom(l, 2, [](const double* p) { gc_lineto(p[0], p[1]); });
    if (is("rmoveto")) return gd_geom(l, 2, [](const double* p) { gc_rmoveto(p[0], p[1]); });
    if (is("rlineto")) return gd_geom(l, 2, [](const double* p) { gc_rlineto(p[0], p[1]); });
    if (is("gm_rmoveto")) return gd_geom(l, 2, [](const double* p) { gc_gm_rmoveto(p[0], p[1]); });
    if (is("gm_rlineto")) return gd_geom(l, 2, [](const double* p) { gc_gm_rlineto(p[0], p[1]); });
    if (is("line")) return gd_geom(l, 4, [](const double* p) { gc_line(p[0], p[1], p[2], p[3]); });
    if (is("curveto")) return gd_geom(l, 6, [](const double* p) { gc_curveto(p); });
    if (is("rcurveto")) return gd_geom(l, 6, [](const double* p) { gc_rcurveto(p); });
    if (is("curve")) return gd_geom(l, 8, [](const double* p) { gc_curve(p); });
    if (is("rectangle") || is("area")) return gd_geom(l, 4, [](const double* p) { gc_area(p[0], p[1], p[2], p[3]); });
    if (is("oval")) return gd_geom(l, 4, [](const double* p) { gc_oval(p[0], p[1], p[2], p[3]); });
    if (is("point")) return gd_geom(l, 2, [](const double* p) { gc_point(p[0], p[1]); });
    if (is("cpoint")) return gd_geom(l, 0, [&](const double*) { gr_cpoint(l.c()); });
    if (is("sleep")) {
        double v;
        std::string t = l.next_word();
        if (t.empty() || syn_str_to_num(t.c_str(), &v, 0) != 0) return err_rc(198);
        if (int32_t rc = gd_range("time", v, 1, 100000)) return rc;
        if (int32_t rc = gd_end(l)) return rc;
        if (ginfodf* c = l.c()) gr_sleep(c, static_cast<int32_t>(v));
        return 0;
    }
    if (is("text")) return gd_text_at(l, false);
    if (is("ctext")) return gd_ctext(l, false);
    if (is("exttext")) return gd_text_at(l, true);
    if (is("extctext")) return gd_ctext(l, true);
    if (is("pointcloud")) {
        int32_t v[3];
        double b[4];
        if (gd_ints(l, v, 3) || gd_real(l, &b[0]) || gd_real(l, &b[1]) || gd_real(l, &b[2]) || gd_real(l, &b[3]))
            return 198;
        if (int32_t rc = gd_end(l)) return rc;
        if (l.c()) gc_pointcloud(v[0], v[1], v[2], b[0], b[1], b[2], b[3]);
        return 0;
    }
    if (is("scatter") || is("scatterline")) {
        int32_t v[3];
        if (gd_ints(l, v, 3)) return 198;
        if (int32_t rc = gd_end(l)) return rc;
        if (l.c()) gc_scatter(v[0], v[1], v[2], is("scatterline"));
        return 0;
    }
    if (is("scattervalue")) return gd_scattervalue(l, false);
    if (is("scatterlabel")) return gd_scatterlabel(l, false);
    if (is("extscattervalue")) return gd_scattervalue(l, true);
    if (is("extscatterlabel")) return gd_scatterlabel(l, true);
    if (is("scatterweight")) {
        int32_t v[4];
        double scale;
        if (gd_ints(l, v, 4) || gd_real(l, &scale)) return 198;
        if (int32_t rc = gd_end(l)) return rc;
        if (ginfodf* c = l.c()) gr_ss_scatterweight(c, v[0], v[1] - 1, v[2] - 1, v[3] - 1, scale);
        return 0;
    }
    if (is("pieslice")) {
        double p[2], r, a0, a1;
        int32_t rc = gd_coords(l, p, 2);
        if (rc == -1) return 0;
        if (rc) return rc;
        if (gd_real(l, &r) || gd_real(l, &a0) || gd_real(l, &a1)) return 198;
        if ((rc = gd_end(l))) return rc;
        if (l.c()) gc_pieslice(p[0], p[1], r, a0, a1);
        return 0;
    }
    if (is("polybegin") || is("polyend") || is("objectend")) {
        if (int32_t rc = gd_rest_empty(l)) return rc;
        if (ginfodf* c = l.c()) (is("polybegin") ? gr_polybegin : is("polyend") ? gr_polyend : gr_objectend)(c);
        return 0;
    }
    if (is("objectbgn")) return gd_objectbgn(l);
    if (is("natscale")) return gd_natscale(l);
    if (is("tsnatscale")) return cmd__tsnatscale(l.ctx);
    if (is("filledcontour") || is("linecontour")) {
        const bool line = is("linecontour");
        int32_t v[5];
        if (gd_ints(l, v, line ? 5 : 4)) return 198;
        if (int32_t rc = gd_end(l)) return rc;
        if (ginfodf* c = l.c()) {
            if (line) gr_ss_linecontour(c, v[0], v[3] - 1, v[2] - 1, v[1] - 1, v[4]);
            else gr_ss_filledcontour(c, v[0], v[3] - 1, v[2] - 1, v[1] - 1);
        }
        return 0;
    }
    if (is("linetext")) return gd_text_along(l, 4, "line range", false);
    if (is("curvetext")) return gd_text_along(l, 8, "Bezier range", false);
    if (is("beziertext")) return gd_text_along(l, 8, "Bezier range", true);
    if (is("curvemove")) return gd_geom(l, 10, [](const double* p) { gc_curvemove(p, p[8], p[9]); });
    if (is("curvescale")) return gd_geom(l, 9, [](const double* p) { gc_curvescale(p, p[8]); });
    if (is("curverotate")) return gd_geom(l, 9, [](const double* p) { gc_curverotate(p, p[8]); });
    if (is("curvetrans")) return gd_geom(l, 12, [](const double* p) { gc_curvetrans(p, p[8], p[9], p[10], p[11]); });
    if (is("bezier"))
        return gd_geom(l, 8, [](const double* p) { gc_bezier(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]); });
    if (is("beziertrans"))
        return gd_geom(l, 12, [](const double* p) {
            gc_beziertrans(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]);
        });
    if (is("linewitharrow"))
        return gd_geom(l, 4, [&](const double* p) { gr_linewitharrow(l.c(), p[0], p[1], p[2], p[3]); });
    if (is("bezierwitharrow"))
        return gd_geom(l, 8, [](const double* p) {
            gc_bezierwitharrow(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        });
    if (is("areas")) return gd_areas(l);
    return 199;
}

}  // namespace gdi
