/*
 * Reads two columns of the current serset into vectors, computes a reduced or interpolated curve
 * from them, and stores the result as a new current serset. The source is read through the header
 * and row accessors first; only make_result releases it, so a break or read fault during the
 * computing leaves the source current. Because release and header clearing come before the new
 * variables are added, the source names are copied into strings beforehand. Both curves hand over
 * parallel y and x vectors of equal length.
 */
#include "graph/serset/serset_curves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/dataset.h"
#include "graph/serset/serset_store.h"

namespace {

// Makes the result serset of (y, x) pairs, named like the source variables.
int32_t make_result(const std::string& yname, const std::string& xname, const std::vector<double>& ys,
                    const std::vector<double>& xs)
{
    // The order matters: the old serset is released before its header is cleared, and both columns
    // must be described before serset_new makes a serset from that header. Empty vectors are
    // allowed and give a serset with two variables and no rows.
    if (int32_t rc = serset_release()) return err_rc(rc);
    serset_header_clear();
    serset_add_var(yname.c_str(), "%9.0g", ST_FLOAT);
    serset_add_var(xname.c_str(), "%9.0g", ST_FLOAT);
    if (int32_t rc = serset_new()) return rc;
    for (size_t i = 0; i < ys.size(); ++i) {
        uint8_t* row = serset_append_row();
        // A null row only ends the loop; the fault itself is picked up by the serset_io_rc test
        // after it, before the minimum and maximum are finished.
        if (!row) break;
        serset_put_num(row, 0, ys[i]);
        serset_put_num(row, 1, xs[i]);
    }
    if (serset_io_rc()) return serset_io_fail();
    serset_finish_minmax();
    serset_post_r();
    return 0;
}

// Zero, negative and missing values all become MV_SYS, so a log is taken only where it exists.
double log_or_missing(double v) { return v < MV_SYS && v > 0 ? std::log(v) : MV_SYS; }

}  // namespace

double serset_wmedian(const double* v, const double* w, const bool* count, int64_t n, double W)
{
    // W must be the sum of the counted weights, since half of it is the crossing point. With
    // values 1, 2, 3, 4 of weight 1, half is 2; the sum reaches 2 after the second value, so the
    // third entry returns (2 + 3) / 2 = 2.5. With three such values half is 1.5, and the second is
    // returned as soon as the sum becomes 2.
    const double half = W / 2;
    double c = 0, vprev = MV_SYS, wprev = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (!count[i]) continue;
        if (c == half) return (wprev * vprev + w[i] * v[i]) / (wprev + w[i]);
        c += w[i];
        if (c > half) return v[i];
        vprev = v[i];
        wprev = w[i];
    }
    return MV_SYS;
}

int32_t serset_xmedians(int yvar, int xvar, int wvar, bool logx, bool logy, double xmin, double xmax, int32_t bands)
{
    const int64_t N = serset_nobs();
    // The limits are in the units of the stored x even when logx is set; they are logged further
    // down, after the missing ones have been filled in.
    if (xmin >= MV_SYS) xmin = serset_var_min(xvar);
    if (xmax >= MV_SYS) xmax = serset_var_max(xvar);
    const serset_hdr& h = serset_header();
    const std::string yname = h.name[yvar], xname = h.name[xvar];
    std::vector<double> x(static_cast<size_t>(N)), y(x.size()), w(x.size(), 1.0);
    for (int64_t r = 0; r < N; ++r) {
        x[static_cast<size_t>(r)] = serset_get_num(xvar, r);
        y[static_cast<size_t>(r)] = serset_get_num(yvar, r);
        if (wvar >= 0) w[static_cast<size_t>(r)] = serset_get_num(wvar, r);
        if (r % 4096 == 0) {
            util_poll_tick();
            if (break_flag) return break_flag;
        }
    }
    if (serset_io_rc()) return serset_io_fail();
    // Observations in x-then-y order.
    std::vector<int64_t> pos(static_cast<size_t>(N));
    for (int64_t r = 0; r < N; ++r) pos[static_cast<size_t>(r)] = r;
    // Missing values are the largest numbers, so they sort to the end. Equal pairs keep their row
    // order, which makes the result repeatable when weights differ.
    std::stable_sort(pos.begin(), pos.end(), [&](int64_t a, int64_t b) {
        const auto A = static_cast<size_t>(a), B = static_cast<size_t>(b);
        if (x[A] != x[B]) return x[A] < x[B];
        return y[A] < y[B];
    });
    std::vector<double> ys, xs;
    double lo = std::min(xmin, xmax), hi = std::max(xmin, xmax);
    // When a limit is missing, there are no rows, bands is below 1, or a log is wanted of a lower
    // limit that is not positive, the result is an empty serset and not an error.
    bool go = N >= 1 && xmin < MV_SYS && xmax < MV_SYS && bands >= 1;
    if (go && logx) {
        if (lo <= 0) go = false;
        else {
            lo = std::log(lo);
            hi = std::log(hi);
        }
    }
    if (go) {
        // Band number is (x - lo) * scale + 1, truncated. With lo 0, hi 10 and 5 bands, scale is
        // 0.5 and offset 1, so x = 3 gives 2.5 and falls in band 2, while x = 10 gives 6 and is
        // held to band 5.
        const double scale = bands / (hi - lo), offset = 1 - lo * scale;
        std::vector<double> vx(x.size()), vy(x.size()), vw(x.size());
        std::vector<char> counts(x.size());
        std::vector<int32_t> band(x.size());
        for (size_t j = 0; j < pos.size(); ++j) {
            const auto r = static_cast<size_t>(pos[j]);
            // Counting is decided on the values before any log, and a weight must be present and
            // positive. Rows that fail keep band 0 and are passed over below.
            const bool c = x[r] < MV_SYS && y[r] < MV_SYS && (wvar < 0 || (w[r] < MV_SYS && w[r] > 0));
            counts[j] = c;
            vx[j] = logx ? log_or_missing(x[r]) : x[r];
            vy[j] = logy ? log_or_missing(y[r]) : y[r];
            vw[j] = w[r];
            if (c) {
                const double bd = vx[j] * scale + offset;
                int32_t bn = 1;
                // Equal limits make scale infinite and bd not finite; the test keeps such values
                // out of the integer conversion and leaves them in band 1.
                if (std::isfinite(bd) && std::fabs(bd) < 2147483647.0) bn = static_cast<int32_t>(std::trunc(bd));
                band[j] = std::max(1, std::min(bands, bn));
            }
        }
        // One band's point: the x median in x-then-y order, the y median
        // over the band's members sorted by y.
        auto band_point = [&](size_t from, size_t to) {
            double W = 0;
            std::vector<size_t> members;
            for (size_t j = from; j < to; ++j)
                if (counts[j]) {
                    W += vw[j];
                    members.push_back(j);
                }
            if (members.empty()) return;
            std::vector<double> mv, mw;
            std::vector<bool> mc;
            for (size_t j : members) {
                mv.push_back(vx[j]);
                mw.push_back(vw[j]);
            }
            // A plain bool array is used because serset_wmedian takes a bool pointer, which the
            // packed std::vector<bool> cannot supply. All entries are true, as members holds
            // counted rows only.
            std::unique_ptr<bool[]> all(new bool[members.size()]);
            std::fill(all.get(), all.get() + members.size(), true);
            const double xm = serset_wmedian(mv.data(), mw.data(), all.get(), static_cast<int64_t>(members.size()), W);
            std::stable_sort(members.begin(), members.end(), [&](size_t a, size_t b) { return vy[a] < vy[b]; });
            mv.clear();
            mw.clear();
            for (size_t j : members) {
                mv.push_back(vy[j]);
                mw.push_back(vw[j]);
            }
            const double ym = serset_wmedian(mv.data(), mw.data(), all.get(), static_cast<int64_t>(members.size()), W);
            ys.push_back(ym);
            xs.push_back(xm);
        };
        size_t start = 0;
        int32_t cur = 0;
        bool have = false;
        // Rows are in x order, so a band's members lie together and a change of band closes the
        // run. Bands without members add no point, and the last run is closed after the loop.
        for (size_t j = 0; j < pos.size(); ++j) {
            if (!counts[j]) continue;
            if (!have) {
                have = true;
                cur = band[j];
                start = j;
            } else if (band[j] != cur) {
                band_point(start, j);
                cur = band[j];
                start = j;
            }
        }
        if (have) band_point(start, pos.size());
    }
    return make_result(yname, xname, ys, xs);
}

int32_t serset_cspline(int yvar, int xvar, int32_t n)
{
    const int64_t N = serset_nobs();
    if (N > 200) {
        out_error("too many knots\n");
        return 134;
    }
    const serset_hdr& h = serset_header();
    const std::string yname = h.name[yvar], xname = h.name[xvar];
    // Knots are taken in row order without sorting, and rows missing either value are left out.
    std::vector<double> kx, ky;
    for (int64_t r = 0; r < N; ++r) {
        const double xv = serset_get_num(xvar, r), yv = serset_get_num(yvar, r);
        if (xv < MV_SYS && yv < MV_SYS) {
            // A knot at the same x as the one before would divide by zero:
            // the later one is passed over.
            if (!kx.empty() && kx.back() == xv) continue;
            kx.push_back(xv);
            ky.push_back(yv);
        }
    }
    if (serset_io_rc()) return serset_io_fail();
    const size_t m = kx.size();
    std::vector<double> ys, xs;
    // Fewer than three knots leave no interior equation to solve, so the knots are returned as
    // they are, with no points between them whatever n is.
    if (m < 3) {
        ys = ky;
        xs = kx;
        return make_result(yname, xname, ys, xs);
    }
    // sig holds one sixth of the second derivative at each knot. Its first and last entries stay
    // 0, which is the natural end condition, and only the interior ones are solved for. For knots
    // (0,0), (1,1), (2,0) the slopes are 1 and -1, diag[1] is 4, rhs[1] is -2 and sig[1] is -0.5.
    std::vector<double> hh(m - 1), s(m - 1), sig(m, 0.0), diag(m, 0.0), rhs(m, 0.0);
    for (size_t i = 0; i + 1 < m; ++i) {
        hh[i] = kx[i + 1] - kx[i];
        s[i] = (ky[i + 1] - ky[i]) / hh[i];
    }
    // Forward elimination and back substitution of the tridiagonal system.
    for (size_t i = 1; i + 1 < m; ++i) {
        diag[i] = 2 * (hh[i - 1] + hh[i]);
        rhs[i] = s[i] - s[i - 1];
        if (i > 1) {
            const double f = hh[i - 1] / diag[i - 1];
            diag[i] -= f * hh[i - 1];
            rhs[i] -= f * rhs[i - 1];
        }
    }
    for (size_t i = m - 2; i >= 1; --i) {
        sig[i] = (rhs[i] - hh[i] * sig[i + 1]) / diag[i];
        if (i == 1) break;
    }
    // Each interval adds its left knot and then n points at equal steps, so m knots give (m - 1) *
    // (n + 1) + 1 points once the last knot is added. In the example above the first interval has
    // b = 1.5, c = 0, d = -0.5, and with n = 1 its midpoint is 0.6875.
    for (size_t i = 0; i + 1 < m; ++i) {
        const double b = s[i] - hh[i] * (2 * sig[i] + sig[i + 1]);
        const double c = 3 * sig[i];
        const double d = (sig[i + 1] - sig[i]) / hh[i];
        ys.push_back(ky[i]);
        xs.push_back(kx[i]);
        const double step = hh[i] / (n + 1);
        double t = step;
        for (int32_t j = 0; j < n; ++j, t += step) {
            ys.push_back(ky[i] + ((d * t + c) * t + b) * t);
            xs.push_back(kx[i] + t);
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    ys.push_back(ky[m - 1]);
    xs.push_back(kx[m - 1]);
    return make_result(yname, xname, ys, xs);
}
