#!/usr/bin/env bash
# The generalized SEM categorical, Gaussian and structural-model kernels
# against a peer doing the same work on the same data, each timed inside its
# own program (the data are made first, outside the timing):
#   __gsem_eval_ordinal(), logit, k = 4 cut points, 10^6 observations at
#     order 2 (lnf, the gradient in eta and the cut points, the Hessian),
#     against numpy computing the same outputs by category masks;
#   __gsem_eval_gaussian(), p = 5 outcomes in 3 missing-value patterns, the
#     five variances selected (D = 10), 10^6 observations at order 2 (lnf,
#     the means rewritten, the gradient and Hessian), against numpy working
#     pattern by pattern;
#   __gsem_deriv__gauss_sm_d2L(), Z = 3 outcomes, 3 paths, 2 coefficients
#     per equation and 6 covariance parameters (15 parameters, 120 Hessian
#     elements per row), 10^5 rows, against a plain C++ loop (g++ -O2)
#     forming J'HJ from a dense J of the same row.
# Data: i = 1..N; ordinal y = mod(7 i, 5) + 1, xb = mod(13 i, 17)/17 - .5,
# offset mod(i, 3)/10, cut points (-1.5, -.5, .5, 1.5); Gaussian pattern
# mod(i, 3) + 1 (all seen; outcome 5 missing; outcomes 2 and 4 missing),
# Sigma = .5 I + .5 J, y[i, j] = mod(i (j + 1), 7)/7, xb[i, j] = mod(i (j +
# 2), 11)/11 - .5; the structural arrays mod(i j, 13)/13 - .5 by column j.
# Goals: ratios of at most 1 against numpy, at most 1.5 against the C++ loop.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/gsem.py" <<'EOF'
import sys, time
import numpy as np
what, n = sys.argv[1], int(sys.argv[2])
i = np.arange(1, n + 1, dtype=np.float64)
if what == "ordinal":
    k = 4
    kap = np.array([-1.5, -.5, .5, 1.5])
    y = np.mod(7 * i, 5) + 1
    xb = np.mod(13 * i, 17) / 17 - .5
    off = np.mod(i, 3) / 10
    lnf = np.zeros(n); g = np.zeros((n, k + 1)); h = np.zeros((n, (k + 1) * (k + 2) // 2))
    nn = k + 1
    def vp(r, c):
        lo, hi = min(r, c), max(r, c)
        return hi + nn * lo - lo * (lo + 1) // 2
    t = time.perf_counter()
    u = y.astype(np.int64)
    eta = xb + off
    ext = np.concatenate(([-np.inf], kap, [np.inf]))
    P1 = 1 / (1 + np.exp(eta - ext[u - 1]))
    P2 = 1 / (1 + np.exp(eta - ext[u]))
    P = P2 - P1
    lnf[:] = np.log(P)
    G1 = -P1 * (1 - P1) / P
    G2 = -P2 * (1 - P2) / P
    m = G2 - G1
    A1 = (2 * P1 - 1) * G1
    A2 = (2 * P2 - 1) * G2
    g[:, 0] = m
    h[:, 0] = A2 - A1 - m * m
    for c in range(1, k + 2):
        rows = np.nonzero(u == c)[0]
        if c > 1:
            g[rows, c - 1] = G1[rows]
            h[rows, vp(c - 1, 0)] = A1[rows] - G1[rows] * m[rows]
            h[rows, vp(c - 1, c - 1)] = -A1[rows] - G1[rows] ** 2
        if c <= k:
            g[rows, c] = -G2[rows]
            h[rows, vp(c, 0)] = G2[rows] * m[rows] - A2[rows]
            h[rows, vp(c, c)] = A2[rows] - G2[rows] ** 2
        if 1 < c <= k:
            h[rows, vp(c, c - 1)] = G1[rows] * G2[rows]
    print(f"{time.perf_counter() - t:.6f}")
    sys.exit(0)
# Gaussian: p = 5, three patterns, the variances selected.
p = 5
Sig = .5 * np.eye(p) + .5
masks = [np.ones(p), np.array([1, 1, 1, 1, 0.]), np.array([1, 0, 1, 0, 1.])]
Ws, cs = [], [1., 2., 3.]
for mk in masks:
    ix = np.nonzero(mk)[0]
    W = np.zeros((p, p))
    W[np.ix_(ix, ix)] = np.linalg.inv(Sig[np.ix_(ix, ix)])
    Ws.append(W)
pat = np.mod(i, 3).astype(np.int64)
y = np.empty((n, p)); xb = np.empty((n, p))
for j in range(p):
    y[:, j] = np.mod(i * (j + 2), 7) / 7
    xb[:, j] = np.mod(i * (j + 3), 11) / 11 - .5
mask = np.array(masks)[pat]
off = np.zeros((n, p)); lnf = np.zeros(n)
D = 2 * p
g = np.zeros((n, D)); h = np.zeros((n, D * (D + 1) // 2))
def vp(r, c):
    lo, hi = min(r, c), max(r, c)
    return hi + D * lo - lo * (lo + 1) // 2
t = time.perf_counter()
for k in range(3):
    rows = np.nonzero(pat == k)[0]
    mk, S, ck = masks[k], Ws[k], cs[k]
    seen = np.nonzero(mk)[0]
    mu = (xb[rows] + off[rows]) * mk
    off[rows] = mu
    r = (np.where(mk != 0, y[rows], 0) - mu) * mk
    w = r @ S.T
    lnf[rows] = -.5 * (ck + np.einsum("ij,ij->i", w, r))
    for j in seen:
        g[rows, j] = w[:, j]
        g[rows, p + j] = .5 * (w[:, j] ** 2 - S[j, j])
    for j in seen:
        for m in seen[seen >= j]:
            h[rows, vp(j, m)] = -S[j, m]
        for a in seen:
            h[rows, vp(j, p + a)] = -(S[j, a] * w[:, a])
    for a1 in seen:
        for a2 in seen[seen >= a1]:
            h[rows, vp(p + a1, p + a2)] = .5 * S[a1, a2] ** 2 - w[:, a1] * S[a1, a2] * w[:, a2]
print(f"{time.perf_counter() - t:.6f}")
EOF

cat > "$dir/jhj.cpp" <<'EOF'
// J'HJ per row from a dense Jacobian: the plain loop the structural Hessian
// kernel is set beside (same shapes as the orvel run).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
int main(int argc, char** argv)
{
    const long N = std::atol(argv[1]);
    const int Z = 3, c = 3, bw = 6, bh = 6, be = Z + bh, bf = 6, bc = c + bw + bf, nh = be * (be + 1) / 2;
    auto fill = [&](long rows, int cols) {
        std::vector<double> v(size_t(rows) * cols);
        for (long r = 0; r < rows; ++r)
            for (int j = 0; j < cols; ++j) v[size_t(r) * cols + j] = std::fmod(double(r + 1) * (j + 1), 13.0) / 13 - .5;
        return v;
    };
    const std::vector<double> dmdb = fill(N, c * Z), dmdg = fill(N, bw * Z), dSdb = fill(bh, c), dSdP = fill(bh, bf);
    const std::vector<double> d2LdmS = fill(N, nh);
    std::vector<double> out(size_t(N) * bc * (bc + 1) / 2), J(be * bc), H(be * be), HJ(be * bc);
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < N; ++i) {
        const double* hv = d2LdmS.data() + i * nh;
        for (int s = 0, t = 0; s < be; ++s)
            for (int r = s; r < be; ++r, ++t) H[r * be + s] = H[s * be + r] = hv[t];
        for (int q = 0; q < bc; ++q)
            for (int r = 0; r < be; ++r) {
                double v = 0;
                if (q < c) v = r < Z ? dmdb[i * c * Z + q * Z + r] : dSdb[(r - Z) * c + q];
                else if (q < c + bw) v = r < Z ? dmdg[i * bw * Z + (q - c) * Z + r] : 0;
                else v = r < Z ? 0 : dSdP[(r - Z) * bf + (q - c - bw)];
                J[r * bc + q] = v;
            }
        for (int r = 0; r < be; ++r)
            for (int q = 0; q < bc; ++q) {
                double s = 0;
                for (int k = 0; k < be; ++k) s += H[r * be + k] * J[k * bc + q];
                HJ[r * bc + q] = s;
            }
        double* o = out.data() + i * bc * (bc + 1) / 2;
        for (int p1 = 0; p1 < bc; ++p1)
            for (int p2 = p1; p2 < bc; ++p2) {
                double s = 0;
                for (int r = 0; r < be; ++r) s += J[r * bc + p1] * HJ[r * bc + p2];
                *o++ = s;
            }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    volatile double sink = 0;  // keeps the loop from being dropped
    for (double x : out) sink = sink + x;
    std::printf("%.6f\n", secs);
}
EOF
g++ -O2 -o "$dir/jhj" "$dir/jhj.cpp"

cat > "$dir/ordinal.do" <<'EOF'
trelm: n = 1000000; i = (1::n); y = mod(7*i, 5) :+ 1; xb = mod(13*i, 17)/17 :- .5; off = mod(i, 3)/10; s = J(n, 1, 1); k = (-1.5, -.5, .5, 1.5); lnf = J(n, 1, 0); g = J(n, 5, 0); h = J(n, 15, 0)
timer clear 1
timer on 1
trelm: d = __gsem_eval_ordinal(25, 2, s, y, xb, off, k, lnf, g, h)
timer off 1
timer list 1
EOF
cat > "$dir/gaussian.do" <<'EOF'
trelm: n = 1000000; p = 5; i = (1::n); S = .5*I(p) :+ .5; W1 = invsym(S); W2 = J(p, p, 0); W2[1..4, 1..4] = invsym(S[1..4, 1..4]); ix = (1, 3, 5); W3 = J(p, p, 0); W3[ix, ix] = invsym(S[ix, ix])
trelm: pat = mod(i, 3) :+ 1; M = (1,1,1,1,1 \ 1,1,1,1,0 \ 1,0,1,0,1); m = M[pat, .]; y = J(n, p, 0); xb = J(n, p, 0); for (j=1; j<=p; j++) { y[., j] = mod(i*(j+1), 7)/7; xb[., j] = mod(i*(j+2), 11)/11 :- .5; }
trelm: off = J(n, p, 0); lnf = J(n, 1, 0); g = J(n, 10, 0); h = J(n, 55, 0); sel = (1,0,0,0,0,1,0,0,0,1,0,0,1,0,1)'; P = (&W1, &W2, &W3)
timer clear 1
timer on 1
trelm: d = __gsem_eval_gaussian(2, m, y, xb, 3, pat, (1, 2, 3), P, sel, off, lnf, g, h)
timer off 1
timer list 1
EOF
cat > "$dir/d2l.do" <<'EOF'
trelm: n = 100000; i = (1::n); f = mod(i*(1..54), 13)/13 :- .5; dmdb = f[., 1..9]; dmdg = f[., 1..18]; d2mdb2 = f[., 1..18]; d2mdbdg = f; dL = f[., 1..9]; d2L = J(n, 120, 0)
trelm: h = mod(i*(1..45), 13)/13 :- .5; e = mod((1::6)*(1..18), 13)/13 :- .5; dSdb = e[., 1..3]; dSdP = e[., 1..6]; d2Sdb2 = e[., 1..6]; eb = (0, .5, 0 \ 0, 0, .3 \ .2, 0, 0)
timer clear 1
timer on 1
trelm: d = __gsem_deriv__gauss_sm_d2L(eb, I(3), (2, 2, 2), dmdb, dmdg, dSdb, dSdP, d2mdb2, d2mdbdg, d2Sdb2, e, dL, h, d2L)
timer off 1
timer list 1
EOF

peer_compare "peer_gsem_kernels: __gsem_eval_ordinal logit k=4 order 2 vs numpy, 10^6" ordinal.do "$py" gsem.py ordinal 1000000
peer_compare "peer_gsem_kernels: __gsem_eval_gaussian p=5, 3 patterns, D=10, order 2 vs numpy, 10^6" gaussian.do "$py" gsem.py gaussian 1000000
peer_compare "peer_gsem_kernels: __gsem_deriv__gauss_sm_d2L Z=3, 15 parameters vs a C++ loop forming J'HJ, 10^5" d2l.do "$dir/jhj" 100000
