// The linearised score of one observation for each of the m estimates of
// _svy(): its first-order contribution to a total, mean or ratio, each
// optionally poststratified and, for means and ratios, directly
// standardised. A component whose denominator is 0 is 0.
#include "trelm/builtins/estimation/tlb_svyctx.h"
#include "trelm/builtins/estimation/tlb_svyvec.h"

namespace {

// The score functions share one signature, so the context arrives untyped; the cast is unchecked
// and ctx must point to a svy_ctx.
inline const svy_ctx& svy_of(const void* p) { return *static_cast<const svy_ctx*>(p); }
// The cast widens before the multiplication, so a large n times G cannot overflow 32 bits. The
// result is the length of one row of R or S.
inline int64_t row_len(const svy_ctx& c) { return int64_t(c.n) * c.G; }

// R of poststratum h at column col: with standard strata the poststratum's
// rows are split by standard stratum, and a total wants their sum.
double r_post(const svy_ctx& c, int32_t h, int64_t col)
{
    const int64_t len = row_len(c);
    if (!c.st) return c.R[int64_t(h) * len + col];
    double s = 0;
    // With G3 = 3, h = 1 and G2 = 2 this adds rows 1 and 4 of R.
    for (int32_t t = 0; t < c.G2; ++t) s += c.R[(int64_t(t) * c.G3 + h) * len + col];
    return s;
}

}  // namespace

// A total changes by y when the observation's weight grows by one, so the score is the data value,
// placed in the slots of its own group. With n = 2, G = 3 and k = 1 these are u[1] and u[4].
void svy_score_total(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    if (k < 0) return;
    for (int32_t v = 0; v < c.n; ++v) u[int64_t(v) * c.G + k] = c.data.at(i, v);
}

// Differentiates P / D * R by the weight, giving P / D² * (y * D - R). Groups other than k get a
// nonzero score too, since the observation moves D for the whole poststratum. With P = 100, D =
// 50, R = 200 and y = 6 the own group gets 0.04 * (300 - 200) = 4; another group with the same R
// gets -8.
void svy_score_total_post(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    const int32_t h = c.ps[i];
    const double Dh = c.D[h];
    if (Dh == 0) {
        svy_fill(u, c.m, 0.0);
        return;
    }
    const double ch = c.P[h] / (Dh * Dh);
    for (int32_t v = 0; v < c.n; ++v)
        for (int32_t g = 0; g < c.G; ++g) {
            const int64_t col = int64_t(v) * c.G + g;
            const double own = g == k ? c.data.at(i, v) * Dh : 0.0;
            u[col] = ch * (own - r_post(c, h, col));
        }
}

// The derivative of T / W by the weight, (y - T / W) / W, over one denominator. With W = 4, T = 20
// and y = 9 it is (36 - 20) / 16 = 1.
void svy_score_mean(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    if (k < 0) return;
    const double Wk = c.Wg[k];
    if (Wk == 0) return;
    for (int32_t v = 0; v < c.n; ++v) {
        const int64_t col = int64_t(v) * c.G + k;
        u[col] = (c.data.at(i, v) * Wk - c.T[col]) / (Wk * Wk);
    }
}

void svy_score_mean_std(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    if (k < 0) return;
    // The stratum is looked up after the test on k, so an observation outside the groups needs no
    // valid entry in st.
    const int32_t s = c.st[i];
    const double A = c.A[int64_t(s) * c.G + k];
    const double B = c.B[int64_t(s) * c.G + k];
    if (B == 0) return;
    const double* Ss = c.S + int64_t(s) * row_len(c);
    for (int32_t v = 0; v < c.n; ++v) {
        const int64_t col = int64_t(v) * c.G + k;
        u[col] = A * (c.data.at(i, v) * B - Ss[col]) / (B * B);
    }
}

// Applies the quotient rule to T / Wg, where both parts depend on the poststratum's adjustment.
// With ch = 0.4, D = 5, y = 3, R = 10, Q = 4, Wg = 8 and T = 20, the own group gets 0.4 * (5 * 8 -
// 1 * 20) / 64 = 0.125.
void svy_score_mean_post(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    const int32_t h = c.ps[i];
    const double Dh = c.D[h];
    if (Dh == 0) {
        svy_fill(u, c.m, 0.0);
        return;
    }
    const double ch = c.P[h] / (Dh * Dh);
    const double* Rh = c.R + int64_t(h) * row_len(c);
    const double* Qh = c.Q + int64_t(h) * c.G;
    for (int32_t v = 0; v < c.n; ++v)
        for (int32_t g = 0; g < c.G; ++g) {
            const int64_t col = int64_t(v) * c.G + g;
            const double Wg = c.Wg[g];
            if (Wg == 0) {
                u[col] = 0;
                continue;
            }
            const double d = g == k ? 1.0 : 0.0;
            const double y = g == k ? c.data.at(i, v) : 0.0;
            u[col] = ch * ((y * Dh - Rh[col]) * Wg - (d * Dh - Qh[g]) * c.T[col]) / (Wg * Wg);
        }
}

void svy_score_mean_post_std(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    const int32_t h = c.ps[i];
    const double Dh = c.D[h];
    if (Dh == 0) return;
    const double ch = c.P[h] / (Dh * Dh);
    const int32_t s = c.st[i];
    const int64_t len = row_len(c);
    for (int32_t v = 0; v < c.n; ++v)
        for (int32_t g = 0; g < c.G; ++g) {
            const int64_t col = int64_t(v) * c.G + g;
            double sum = 0;
            // The sum runs over every standard stratum, not just the observation's own: its weight
            // changes D, which rescales the poststratum's share in the others as well. There y and
            // d are 0 and the R and Q terms remain.
            for (int32_t t = 0; t < c.G2; ++t) {
                const double B = c.B[int64_t(t) * c.G + g];
                if (B == 0) continue;
                const int64_t q = int64_t(t) * c.G3 + h;
                const bool own = t == s && g == k;
                const double y = own ? c.data.at(i, v) : 0.0;
                const double d = own ? 1.0 : 0.0;
                sum += ch * c.A[int64_t(t) * c.G + g] *
                       ((y * Dh - c.R[q * len + col]) * B - (d * Dh - c.Q[q * c.G + g]) * c.S[int64_t(t) * len + col]) /
                       (B * B);
            }
            u[col] = sum;
        }
}

// Data columns come in pairs, numerator 2p and denominator 2p + 1, so u has n / 2 rows of G slots.
// With Y = 8, X = 4 and a data pair of 5 and 2, the score is (5 * 4 - 2 * 8) / 16 = 0.25.
void svy_score_ratio(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    if (k < 0) return;
    for (int32_t p = 0; p < c.n / 2; ++p) {
        const double Y = c.T[int64_t(2 * p) * c.G + k];
        const double X = c.T[int64_t(2 * p + 1) * c.G + k];
        // Skipping leaves the 0 written by the fill above, so that fill must come first.
        if (X == 0) continue;
        u[int64_t(p) * c.G + k] = (c.data.at(i, 2 * p) * X - c.data.at(i, 2 * p + 1) * Y) / (X * X);
    }
}

void svy_score_ratio_std(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    if (k < 0) return;
    const int32_t s = c.st[i];
    const double A = c.A[int64_t(s) * c.G + k];
    const double* Ss = c.S + int64_t(s) * row_len(c);
    for (int32_t p = 0; p < c.n / 2; ++p) {
        // The pair's totals come from the observation's own stratum, and A scales that stratum's
        // ratio into the standardised one.
        const double Y = Ss[int64_t(2 * p) * c.G + k];
        const double X = Ss[int64_t(2 * p + 1) * c.G + k];
        if (X == 0) continue;
        u[int64_t(p) * c.G + k] = A * (c.data.at(i, 2 * p) * X - c.data.at(i, 2 * p + 1) * Y) / (X * X);
    }
}

void svy_score_ratio_post(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    const int32_t h = c.ps[i];
    const double Dh = c.D[h];
    if (Dh == 0) return;
    const double ch = c.P[h] / (Dh * Dh);
    const double* Rh = c.R + int64_t(h) * row_len(c);
    for (int32_t p = 0; p < c.n / 2; ++p)
        for (int32_t g = 0; g < c.G; ++g) {
            const int64_t ca = int64_t(2 * p) * c.G + g, cb = int64_t(2 * p + 1) * c.G + g;
            const double Y = c.T[ca], X = c.T[cb];
            if (X == 0) continue;
            // Outside group k both data values count as 0, but the Rh terms still give a score, so
            // k = -1 is not an early return here.
            const double ya = g == k ? c.data.at(i, 2 * p) : 0.0;
            const double yb = g == k ? c.data.at(i, 2 * p + 1) : 0.0;
            u[int64_t(p) * c.G + g] = ch * ((ya * Dh - Rh[ca]) * X - (yb * Dh - Rh[cb]) * Y) / (X * X);
        }
}

void svy_score_ratio_post_std(double* u, const void* ctx, int64_t i, int32_t k)
{
    const svy_ctx& c = svy_of(ctx);
    svy_fill(u, c.m, 0.0);
    const int32_t h = c.ps[i];
    const double Dh = c.D[h];
    if (Dh == 0) return;
    const double ch = c.P[h] / (Dh * Dh);
    const int32_t s = c.st[i];
    const int64_t len = row_len(c);
    for (int32_t p = 0; p < c.n / 2; ++p)
        for (int32_t g = 0; g < c.G; ++g) {
            const int64_t ca = int64_t(2 * p) * c.G + g, cb = int64_t(2 * p + 1) * c.G + g;
            double sum = 0;
            for (int32_t t = 0; t < c.G2; ++t) {
                const double* St = c.S + int64_t(t) * len;
                const double Y = St[ca], X = St[cb];
                // A stratum whose denominator total is 0 drops out of the sum; the remaining
                // strata still count.
                if (X == 0) continue;
                const int64_t q = int64_t(t) * c.G3 + h;
                const bool own = t == s && g == k;
                const double ya = own ? c.data.at(i, 2 * p) : 0.0;
                const double yb = own ? c.data.at(i, 2 * p + 1) : 0.0;
                sum += ch * c.A[int64_t(t) * c.G + g] *
                       ((ya * Dh - c.R[q * len + ca]) * X - (yb * Dh - c.R[q * len + cb]) * Y) / (X * X);
            }
            u[int64_t(p) * c.G + g] = sum;
        }
}
