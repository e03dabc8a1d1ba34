/*
 * Checks the arguments of the geometry built-ins, unpacks them into a flat array of doubles and
 * hands the numbers to the plane-geometry routines. Point k lands in v[2(k - 1)] and the element
 * after it, and an angle follows the last point. Results with several values go back through
 * geo_deliver, which puts a new row in place of the arguments. _geo_lineprop_nearpt does its own
 * checking, because it also takes column vectors, and returns a scalar.
 */
#include "trelm/builtins/geometry/tlb_geo.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/geo_plane.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

constexpr double GEO_PI = 3.14159265358979323846;

// Point arguments: each a real row vector; afterwards every one must have
// two columns. The angle argument (last, when angle) a real scalar that is
// not missing.
bool geo_args(int32_t m, bool angle, double* v)
{
    // With three arguments and an angle, two points fill v[0] to v[3] and the angle goes to v[4].
    const int32_t points = angle ? m - 1 : m;
    for (int32_t k = 1; k <= m; ++k) {
        void* a = tl_arg_any(m, k);
        if (!tl_test_matrix(a)) return false;
        tl_matrix* x = tl_arg(m, k);
        if (k > points) {
            if (!tl_test_scalar(x) || !tl_test_real(x)) return false;
            v[2 * points] = tl_real_at(x, 0);
            if (v[2 * points] >= MV_SYS) return tl_bi_fail(3001);
        } else if (!tl_test_real(x) || !tl_test_rowvector(x)) {
            return false;
        }
    }
    // Widths are tested in a second pass, so a wrong type in a later argument is reported before a
    // short row in an earlier one. Columns after the second are not read.
    for (int32_t k = 1; k <= points; ++k) {
        tl_matrix* x = tl_arg(m, k);
        if (x->u2 < 2) return tl_bi_fail(3200);
        v[2 * (k - 1)] = tl_real_at(x, 0);
        v[2 * (k - 1) + 1] = tl_real_at(x, 1);
    }
    return true;
}

void geo_deliver(int32_t m, const double* r, int32_t n)
{
    tl_matrix* out = tl_new_matrix(TL_REAL, 1, n);
    if (!out) return;
    auto* d = static_cast<double*>(out->data);
    for (int32_t i = 0; i < n; ++i) d[i] = 0;
    for (int32_t i = 0; i < n; ++i) d[i] = r[i];
    tl_result_replace(m, out);
}

// Missing and NaN both become MV_SYS instead of being scaled, which would alter the missing value;
// pi / 2 gives 90.
double geo_deg(double phi) { return phi >= MV_SYS || std::isnan(phi) ? MV_SYS : phi * 180 / GEO_PI; }

void tlb_geo_line_intersect(int32_t m)
{
    tl_bi_begin("_geo_line_intersect()");
    double v[8], r[3];
    if (!geo_args(m, false, v)) return;
    geo_line_intersect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], &r[0], &r[1], &r[2]);
    geo_deliver(m, r, 3);
}

void tlb_geo_ellipseline_intersect2(int32_t m)
{
    tl_bi_begin("_geo_ellipseline_intersect2()");
    double v[8], r[5];
    if (!geo_args(m, false, v)) return;
    // The return value leads the row, ahead of the four values written through the pointers.
    r[0] = geo_ellipse_seg_intersect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], &r[1], &r[2], &r[3], &r[4]);
    geo_deliver(m, r, 5);
}

template <bool Ellipse, bool Angle>
void geo_outline(int32_t m, const char* name)
{
    tl_bi_begin(name);
    double v[6], r[3];
    if (!geo_args(m, Angle, v)) return;
    double px = v[4], py = v[5];
    if (Angle) {
        // The angle, in degrees, becomes a point one unit from the midpoint of the first two
        // points: (0, 0), (4, 2) and 90 give about (2, 2).
        const double t = v[4] * GEO_PI / 180;
        px = (v[0] + v[2]) / 2 + std::cos(t);
        py = (v[1] + v[3]) / 2 + std::sin(t);
    }
    double phi;
    if (Ellipse) geo_ellipse_edge_point(v[0], v[1], v[2], v[3], px, py, &r[0], &r[1], &phi);
    else geo_box_edge_point(v[0], v[1], v[2], v[3], px, py, &r[0], &r[1], &phi);
    r[2] = geo_deg(phi);
    geo_deliver(m, r, 3);
}

void tlb_geo_boxline_intersect(int32_t m) { geo_outline<false, false>(m, "_geo_boxline_intersect()"); }
void tlb_geo_ellipseline_intersect(int32_t m) { geo_outline<true, false>(m, "_geo_ellipseline_intersect()"); }
void tlb_geo_boxangle_intersect(int32_t m) { geo_outline<false, true>(m, "_geo_boxangle_intersect()"); }
void tlb_geo_ellipseangle_intersect(int32_t m) { geo_outline<true, true>(m, "_geo_ellipseangle_intersect()"); }

void tlb_geo_lineprop_nearpt(int32_t m)
{
    tl_bi_begin("_geo_lineprop_nearpt()");
    for (int32_t k = 1; k <= m; ++k) {
        if (!tl_test_matrix(tl_arg_any(m, k))) return;
        tl_matrix* x = tl_arg(m, k);
        if (!tl_test_vector(x) || !tl_test_real(x)) return;
    }
    double v[6];
    for (int32_t k = 1; k <= m; ++k) {
        tl_matrix* x = tl_arg(m, k);
        // Both 1 x 2 and 2 x 1 pass, but exactly two elements are required; the product is taken
        // in 64 bits so that large dimensions cannot overflow it.
        if (static_cast<int64_t>(x->u1) * x->u2 != 2) {
            tl_bi_fail(3200);
            return;
        }
        v[2 * (k - 1)] = tl_real_at(x, 0);
        v[2 * (k - 1) + 1] = tl_real_at(x, 1);
    }
    tl_result_real(m, geo_seg_param(v[0], v[1], v[2], v[3], v[4], v[5]));
}

}  // namespace

std::span<const tlb_row> tlb_geo_rows()
{
    // The array is static because the returned span only points at it.
    static constexpr tlb_row rows[] = {
        {"_geo_line_intersect", 2202, tlb_geo_line_intersect, 1, 3, 4, 4},
        {"_geo_ellipseline_intersect2", 2203, tlb_geo_ellipseline_intersect2, 1, 3, 4, 4},
        {"_geo_boxline_intersect", 2204, tlb_geo_boxline_intersect, 1, 3, 3, 3},
        {"_geo_ellipseline_intersect", 2205, tlb_geo_ellipseline_intersect, 1, 3, 3, 3},
        {"_geo_boxangle_intersect", 2206, tlb_geo_boxangle_intersect, 1, 3, 3, 3},
        {"_geo_ellipseangle_intersect", 2207, tlb_geo_ellipseangle_intersect, 1, 3, 3, 3},
        {"_geo_lineprop_nearpt", 2208, tlb_geo_lineprop_nearpt, 1, 1, 3, 3},
    };
    return rows;
}
