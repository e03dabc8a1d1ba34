/*
 * Draws one y series against x inside a region: markers or text, jitter, weighted sizes, rugs and
 * the connecting style. gr7_sort_order can first write an x-sorted list of observation numbers
 * into a variable, which gr7_series_draw then follows position by position. The drawing routine
 * stores the data-to-page maps in the context, and the spline code reads them from there, so they
 * must be set before a curve is drawn. Observations pass gr7_point_valid before they are placed,
 * and points are collected on the way for the styles that connect them afterwards.
 */
#include "graph/cmd/graph7_series.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "graph/gr7/scatter_median_bands.h"
#include "interp/syntax/syntax.h"

namespace {

double sval(int32_t v, int64_t o) { return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o)); }

// With an order variable, row pos of it holds the number of the observation to draw; without one,
// the position is the observation.
int64_t order_at(const gr7_series_ctx& s, int64_t pos)
{
    return s.order_var ? static_cast<int64_t>(sval(s.order_var, pos)) : pos;
}

// For text markers the symbol field holds a variable number, with zero meaning the observation
// number itself. Strings and value labels are cut to s.trim characters.
std::string obs_label(const gr7_series_ctx& s, int64_t obs)
{
    const int32_t v = s.marker.symbol;
    if (v == 0) return std::to_string(obs);
    std::string t;
    if (!ds_is_numeric(ds_typ[v - 1])) {
        char buf[2100];
        ds_get_str_n(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(obs), buf, sizeof buf - 1);
        t = buf;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    } else {
        const double x = sval(v, obs);
        char buf[400];
        if (!s.marker.vlset.empty() && vl_label_of_name(s.marker.vlset.c_str(), buf, sizeof buf, x)) {
            t = buf;
        } else {
            fmt_to_str_n(buf, sizeof buf, ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, x);
            t = buf;
            while (!t.empty() && t.front() == ' ') t.erase(0, 1);
            // A formatted number returns before the cut below, because dropping digits would show
            // a different value.
            return t;
        }
    }
    if (static_cast<int>(t.size()) > s.trim) t.resize(static_cast<size_t>(s.trim));
    return t;
}

void draw_mark(const gr7_series_ctx& s, int64_t obs, int32_t r, int32_t c, int32_t size)
{
    if (s.marker.text) {
        // Text takes the size set beforehand through gr7_text_size; the size argument matters only
        // for symbols.
        gr7_text(obs_label(s, obs).c_str(), r, c, 0, 0);
        return;
    }
    if (s.marker.symbol == GR7_INVISIBLE) return;
    gr7_marker(r, c, size, s.marker.symbol);
}

int32_t clampi(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The natural cubic spline through the points, each interval a polyline.
int32_t spline(const gr7_series_ctx& s, const double* x, const double* y, int n)
{
    std::vector<double> h(static_cast<size_t>(n)), sig(static_cast<size_t>(n), 0.0), a(static_cast<size_t>(n)),
        b(static_cast<size_t>(n)), r(static_cast<size_t>(n));
    // h[k] is the width of the interval from point k to k + 1, so only the first n - 1 entries are
    // filled.
    for (int k = 0; k + 1 < n; ++k) h[static_cast<size_t>(k)] = x[k + 1] - x[k];
    // Tridiagonal system for sigma (one sixth of the second derivatives),
    // zero at both ends.
    for (int k = 1; k + 1 < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        a[i] = h[i - 1];
        b[i] = 2 * (h[i - 1] + h[i]);
        // The right side is the change of slope at the point. For (0,0), (1,1), (2,0) it is -1 - 1
        // = -2 and b is 4, which gives sigma -0.5 in the middle.
        r[i] = (y[k + 1] - y[k]) / h[i] - (y[k] - y[k - 1]) / h[i - 1];
    }
    for (int k = 2; k + 1 < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Forward elimination. The matrix is symmetric, so h[i - 1] also serves as the entry above
        // the diagonal in the previous row and needs no array of its own.
        const double m = a[i] / b[i - 1];
        b[i] -= m * h[i - 1];
        r[i] -= m * r[i - 1];
    }
    for (int k = n - 2; k >= 1; --k) {
        const size_t i = static_cast<size_t>(k);
        // Back substitution from the last inner point, which drops the right neighbour's term
        // because sigma is zero at the end.
        sig[i] = (r[i] - (k + 1 < n - 1 ? h[i] * sig[i + 1] : 0)) / b[i];
    }
    for (int k = 0; k + 1 < n; ++k) {
        if (++poll_counter >= 100) util_poll_events();
        if (break_flag) return break_flag;
        const size_t i = static_cast<size_t>(k);
        const double hk = h[i];
        if (!(hk > 0)) continue;
        // Coefficients of y[k] + bk t + ck t^2 + dk t^3, with t measured from x[k]. In the example
        // above the first interval has 1.5, 0 and -0.5, which gives 1 at t = 1 and so meets the
        // middle point.
        const double bk = (y[k + 1] - y[k]) / hk - (2 * sig[i] + sig[i + 1]) * hk, ck = 3 * sig[i],
                     dk = (sig[i + 1] - sig[i]) / hk;
        std::vector<int32_t> rows, cols;
        auto put = [&](double xx, double yy) {
            // The cubic is computed in data units, and logs are taken only here, since the maps
            // were built from logged limits.
            rows.push_back(static_cast<int32_t>(s.ay * (s.ylog ? std::log(yy) : yy) + s.by));
            cols.push_back(static_cast<int32_t>(s.ax * (s.xlog ? std::log(xx) : xx) + s.bx));
        };
        put(x[k], y[k]);
        // The end points are added separately, so a density of 10 gives nine inner points and
        // eleven in all. Neighbouring polylines share an end point and join up.
        for (int j = 1; j < s.density; ++j) {
            const double t = hk * j / s.density;
            put(x[k] + t, y[k] + bk * t + ck * t * t + dk * t * t * t);
        }
        put(x[k + 1], y[k + 1]);
        gr7_polyline(rows.data(), cols.data(), static_cast<int>(rows.size()), s.conn.pat);
    }
    return 0;
}

}  // namespace

// The test for a drawable point: in the sample, both values present, positive on a log axis, and
// of positive weight when weights are used.
bool gr7_point_valid(const gr7_series_ctx& s, int64_t obs)
{
    if (!gr7_in_sample(*s.p, obs)) return false;
    const double y = sval(s.yvar, obs), x = sval(s.xvar, obs);
    if (y >= MV_SYS || x >= MV_SYS) return false;
    if (s.ylog && !(y > 0)) return false;
    if (s.xlog && !(x > 0)) return false;
    return !gr7_weighted(*s.p) || gr7_obs_weight(*s.p, obs) > 0;
}

// Overwrites ov in rows first..last with observation numbers: usable ones first, by rising x, then
// the rest. It returns the number of usable ones, which fill the first places. For x = 3, missing,
// 1, 3 in rows 1 to 4, ov becomes 3, 1, 4, 2 and the result is 3. A zero yv skips the test on y.
int64_t gr7_sort_order(const gr7_plot& p, int32_t ov, int32_t xv, int32_t yv, int64_t first, int64_t last)
{
    struct item {
        int in;
        double x;
        int64_t obs;
    };
    if (last < first) return 0;
    std::vector<item> v;
    v.reserve(static_cast<size_t>(last - first + 1));
    for (int64_t o = first; o <= last; ++o) {
        const double x = sval(xv, o);
        bool in = gr7_in_sample(p, o) && x < MV_SYS;
        if (in && yv && sval(yv, o) >= MV_SYS) in = false;
        v.push_back({in ? 0 : 1, x, o});
    }
    // A stable sort keeps observations with equal x in data order, so the line through them is the
    // same each time.
    std::stable_sort(v.begin(), v.end(), [](const item& a, const item& b) {
        if (a.in != b.in) return a.in < b.in;
        return a.x < b.x;
    });
    int64_t pos = first, n = 0;
    for (const item& it : v) {
        ds_set_num(ds_current, static_cast<uint32_t>(ov), static_cast<uint32_t>(pos++), static_cast<double>(it.obs));
        if (it.in == 0) ++n;
    }
    return n;
}

int32_t gr7_series_draw(gr7_series_ctx* sp)
{
    gr7_series_ctx& s = *sp;
    const gr7_box& R = s.region;
    const int32_t width = R.v[3] - R.v[1];
    gr7_pen(s.pen);
    if (s.marker.text) gr7_text_size(R.v[4], R.v[5]);
    // The jitter radius is a percentage of the region's width, rounded: 2 percent of 10000 is 200.
    // Connection style 1 turns jitter off, so its markers stay on the line.
    int32_t b = static_cast<int32_t>(std::floor(static_cast<double>(width) * s.jitter / 100.0 + 0.5));
    if (s.jitter == 0 || s.conn.code == 1) b = 0;
    const bool weighted = gr7_weighted(*s.p);
    double c = 1;
    if (weighted) {
        double wmin = MV_SYS, wmax = 0;
        for (int64_t o = s.first; o <= s.last; ++o) {
            if (!gr7_in_sample(*s.p, o)) continue;
            const double w = gr7_obs_weight(*s.p, o);
            if (w <= 0) continue;
            wmin = std::min(wmin, w);
            wmax = std::max(wmax, w);
        }
        if (wmax <= 0) return 0;
        if (b > 0) {
            // With jitter a weight becomes repeated marks, and c is the weight per mark. Weights
            // from 1 to 5 at jitter 1 give c = 1, so up to five marks. From a ratio of 22 on, c
            // grows so that the heaviest gets about 11.
            const double lim = 2 * (10.0 * s.jitter * s.jitter + 1);
            c = wmax / wmin >= lim ? wmax / (10.0 * s.jitter * s.jitter + 1) : wmin;
        } else {
            // Without jitter the marker size follows the square root of the weight, so area
            // follows weight. The lightest gets 1/120 of the width, unless the heaviest would then
            // exceed 1/20; in that case the heaviest is set to 1/20. The switch comes at a weight
            // ratio above 36.
            c = std::sqrt(wmin) / (width / 120.0);
            if (std::sqrt(wmax) / c > width / 20.0) c = std::sqrt(wmax) / (width / 20.0);
        }
    }
    const double ylo = s.ylog ? std::log(s.ylo) : s.ylo, yhi = s.ylog ? std::log(s.yhi) : s.yhi;
    const double xlo = s.xlog ? std::log(s.xlo) : s.xlo, xhi = s.xlog ? std::log(s.xhi) : s.xhi;
    // The low y value maps to the bottom row v[2], so larger values lie higher. The coefficients
    // go into the context because spline uses them too.
    gr_linmap(ylo, yhi, R.v[2], R.v[0], &s.ay, &s.by);
    gr_linmap(xlo, xhi, R.v[1], R.v[3], &s.ax, &s.bx);
    // Half the length of the cross bars of style 6: one percent of the width when psize is 100.
    const int32_t h = static_cast<int32_t>(std::floor(width * 0.01 * s.psize / 100.0 + 0.5));
    const int32_t msize = static_cast<int32_t>(166.0 * s.psize / 100.0 + 0.5);

    gr7_median_out med;
    // Styles 2 and 3 connect band medians rather than the points. These are computed before any
    // marker is drawn, so a failure there returns with this series unmarked.
    if (s.conn.code == 2 || s.conn.code == 3) {
        gr7_plot_ctx mc;
        mc.first = static_cast<int32_t>(s.first);
        mc.last = static_cast<int32_t>(s.last);
        mc.order_var = s.order_var;
        mc.yvar = s.yvar;
        mc.xvar = s.xvar;
        mc.ylog = s.ylog;
        mc.xlog = s.xlog;
        mc.xrange[0] = s.xlo;
        mc.xrange[1] = s.xhi;
        mc.nbands = s.bands;
        mc.parse = s.p->sb;
        mc.weight = weighted ? s.p->sb->wepgm : nullptr;
        mc.scratch_var = s.scratch_var;
        if (s.order_var && s.scratch_var)
            if (int32_t rc = gr7_median_bands(mc, &med)) return rc;
    }

    auto row_of = [&](double y) { return static_cast<int32_t>(s.ay * (s.ylog ? std::log(y) : y) + s.by); };
    auto col_of = [&](double x) { return static_cast<int32_t>(s.ax * (s.xlog ? std::log(x) : x) + s.bx); };
    // The points are kept only for the styles that connect them.
    const bool keep = s.conn.code == 1 || s.conn.code == 4 || s.conn.code == 5 || s.conn.code == 6 || s.conn.code == 7;
    std::vector<int32_t> rows, cols;
    std::vector<double> xs;
    std::vector<int64_t> obsv;
    int64_t shown = 0;
    for (int64_t pos = s.first; pos <= s.last; ++pos) {
        if (++poll_counter >= poll_every_fast) util_poll_events();
        if (break_flag) return break_flag;
        const int64_t o = order_at(s, pos);
        // The number read from the order variable is checked against the data's bounds before it
        // is used to read any value.
        if (o < 1 || o > ds_N || !gr7_point_valid(s, o)) continue;
        const double y = sval(s.yvar, o), x = sval(s.xvar, o);
        const int32_t r = row_of(y), col = col_of(x);
        ++shown;
        if (keep) {
            // The unjittered position is stored, so connecting lines go through the true values.
            rows.push_back(r);
            cols.push_back(col);
            xs.push_back(x);
            obsv.push_back(o);
        }
        if (b > 0) {
            int64_t copies = 1;
            // A weight lighter than c still gets one mark, so no valid point disappears.
            if (weighted) copies = std::max<int64_t>(1, static_cast<int64_t>(gr7_obs_weight(*s.p, o) / c));
            for (int64_t k = 0; k < copies; ++k) {
                const int32_t u = gr7_rand_int(-b, b);
                // H is half the height of the circle at column offset u, which keeps every mark
                // within radius b: for b = 200 and u = 120 it is 160. Clamping then keeps marks
                // near the edge inside the region.
                const int32_t H = static_cast<int32_t>(std::sqrt(static_cast<double>(b) * b - static_cast<double>(u) * u));
                const int32_t dv = gr7_rand_int(-H, H);
                draw_mark(s, o, clampi(r + dv, R.v[0], R.v[2]), clampi(col + u, R.v[1], R.v[3]), msize);
            }
        } else if (weighted) {
            const int32_t sz = static_cast<int32_t>(
                std::floor(std::floor(std::sqrt(gr7_obs_weight(*s.p, o)) / c) * s.psize / 100.0 + 0.5));
            if (s.marker.text) {
                // The text is scaled so that s.trim characters span one and a half marker sizes:
                // with size 400, character width 100 and trim 8, th is 75 percent.
                const int32_t th = R.v[5] * s.trim > 0 ? static_cast<int32_t>(1.5 * sz * 100.0 / (R.v[5] * s.trim)) : 100;
                gr7_text_size(R.v[4] * th / 100, R.v[5] * th / 100);
                gr7_text(obs_label(s, o).c_str(), r + R.v[4] * th / 100 * 39 / 100, col, 0, 0);
            } else if (s.marker.symbol != GR7_INVISIBLE) {
                gr7_marker(r, col, sz, s.marker.symbol);
            }
        } else {
            draw_mark(s, o, r, col, msize);
        }
        if (s.rug) {
            // The rug uses the unjittered row and column, one tick in each margin strip for each
            // point.
            gr7_line(s.xrug.v[0], col, s.xrug.v[2], col);
            gr7_line(r, s.yrug.v[1], r, s.yrug.v[3]);
        }
    }
    if (shown == 0) return 0;
    const int n = static_cast<int>(rows.size());
    switch (s.conn.code) {
    case 1: gr7_polyline(rows.data(), cols.data(), n, s.conn.pat); break;
    case 7: {
        int start = 0;
        // Style 7 starts a new line wherever x falls: x = 1, 2, 3, 1, 2 gives one line of three
        // points and one of two. Testing i == n first ends the last piece without reading past the
        // array.
        for (int i = 1; i <= n; ++i)
            if (i == n || xs[static_cast<size_t>(i)] < xs[static_cast<size_t>(i - 1)]) {
                gr7_polyline(rows.data() + start, cols.data() + start, i - start, s.conn.pat);
                start = i;
            }
        break;
    }
    case 4:
        for (int i = 0; i + 1 < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            // A step: across at the old height to the new column, then up or down to the new
            // point.
            const int32_t rr[3] = {rows[k], rows[k], rows[k + 1]}, cc[3] = {cols[k], cols[k + 1], cols[k + 1]};
            gr7_polyline(rr, cc, 3, s.conn.pat);
        }
        break;
    case 5:
    case 6:
        if (!s.nextvar) break;
        for (int i = 0; i < n; ++i) {
            const double y2 = sval(s.nextvar, obsv[static_cast<size_t>(i)]);
            // A missing second value, or one without a logarithm on a log axis, drops only this
            // bar; the marker is already drawn.
            if (y2 >= MV_SYS || (s.ylog && !(y2 > 0))) continue;
            const int32_t r2 = row_of(y2), col = cols[static_cast<size_t>(i)];
            const int32_t rr[2] = {rows[static_cast<size_t>(i)], r2}, cc[2] = {col, col};
            gr7_polyline(rr, cc, 2, s.conn.pat);
            if (s.conn.code == 6) {
                gr7_line(rr[0], col - h, rr[0], col + h);
                gr7_line(r2, col - h, r2, col + h);
            }
        }
        break;
    case 2:
    case 3: {
        // A line needs at least two medians, so fewer draw nothing and are not an error.
        if (med.k < 2) break;
        if (s.conn.code == 2) {
            std::vector<int32_t> mr, mcol;
            for (int i = 0; i < med.k; ++i) {
                // Medians are in data units and pass through the same maps as the points, logs
                // included.
                mr.push_back(row_of(med.y[i]));
                mcol.push_back(col_of(med.x[i]));
            }
            gr7_polyline(mr.data(), mcol.data(), med.k, s.conn.pat);
        } else if (int32_t rc = spline(s, med.x, med.y, med.k)) {
            return rc;
        }
        break;
    }
    default: break;
    }
    return 0;
}
