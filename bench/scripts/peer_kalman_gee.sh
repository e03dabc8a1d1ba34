#!/usr/bin/env bash
# _kalman1 over 10^6 observations of a two-state model (one covariate and
# the constant) against a plain C++ loop doing the same filter, and one
# _GEEBT pass over 10^5 panels of 5 observations with 10 covariates
# (log link, Poisson variance, exchangeable correlation) against numpy
# forming the same cross-products with einsum. Each side is timed inside
# its own program, the data made first.
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

cat > "$dir/kalman.do" <<'EOF2'
_dsasys Nmax 1000001
set obs 1000000
generate t = _n
sort t
char _dta[_TStvar] t
generate double y = mod(_n * 7919, 10007) / 10007
generate double x = mod(_n * 104729, 1009) / 1009
foreach v in yh ms lf {
    generate double `v' = .
}
matrix F = (.5, .2 \ .1, .3)
matrix Q = (1, 0 \ 0, 1)
matrix H = (1 \ .5)
matrix R = (1)
matrix P = (1, 0 \ 0, 1)
matrix Xi = (0 \ 0)
matrix b = (.3, .1)
matrix colnames b = x _cons
timer on 1
_kalman1 yh ms lf : y F F Q b H Xi Xi R P
timer off 1
timer list 1
EOF2
cat > "$dir/kalman.cpp" <<'EOF2'
// The same filter on plain arrays: predict, the observation's prediction
// and variance, the log likelihood, the gain update.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
int main() {
    const long n = 1000000;
    std::vector<double> y(n), x(n), yh(n), ms(n), lf(n);
    for (long i = 0; i < n; ++i) { long k = i + 1; y[i] = (k * 7919 % 10007) / 10007.0; x[i] = (k * 104729 % 1009) / 1009.0; }
    auto t0 = std::chrono::steady_clock::now();
    const double F[4] = {.5, .2, .1, .3}, Q[4] = {1, 0, 0, 1}, H[2] = {1, .5}, R = 1, b0 = .3, b1 = .1;
    double xi[2] = {0, 0}, P[4] = {1, 0, 0, 1};
    const double l2p = std::log(2 * M_PI);
    for (long i = 0; i < n; ++i) {
        double f0 = F[0] * xi[0] + F[1] * xi[1], f1 = F[2] * xi[0] + F[3] * xi[1];
        xi[0] = f0; xi[1] = f1;
        double A[4];
        for (int r = 0; r < 2; ++r) for (int c = 0; c < 2; ++c) A[r * 2 + c] = F[r * 2] * P[c] + F[r * 2 + 1] * P[2 + c];
        for (int r = 0; r < 2; ++r) for (int c = 0; c < 2; ++c) P[r * 2 + c] = A[r * 2] * F[c * 2] + A[r * 2 + 1] * F[c * 2 + 1] + Q[r * 2 + c];
        double yhat = b0 * x[i] + b1 + H[0] * xi[0] + H[1] * xi[1];
        double PH0 = P[0] * H[0] + P[1] * H[1], PH1 = P[2] * H[0] + P[3] * H[1];
        double S = H[0] * PH0 + H[1] * PH1 + R;
        yh[i] = yhat; ms[i] = S;
        double e = y[i] - yhat;
        lf[i] = -(e * e / S + std::log(S) + l2p) / 2;
        double K0 = PH0 / S, K1 = PH1 / S;
        xi[0] += K0 * e; xi[1] += K1 * e;
        double KH[4] = {K0 * H[0], K0 * H[1], K1 * H[0], K1 * H[1]}, B[4];
        for (int r = 0; r < 2; ++r) for (int c = 0; c < 2; ++c) B[r * 2 + c] = KH[r * 2] * P[c] + KH[r * 2 + 1] * P[2 + c];
        for (int k = 0; k < 4; ++k) P[k] -= B[k];
    }
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    volatile double sink = lf[n / 2] + yh[7] + ms[9]; (void)sink;
    std::printf("%.6f\n", t);
}
EOF2
g++ -O2 -o "$dir/kalman_cpp" "$dir/kalman.cpp"
peer_compare "peer_kalman_gee: _kalman1, 2 states, 10^6 obs vs a plain C++ loop" kalman.do "$dir/kalman_cpp"

cat > "$dir/gee.do" <<'EOF2'
_dsasys Nmax 500001
set obs 500000
generate id = ceil(_n / 5)
forvalues j = 1/10 {
    generate double x`j' = mod(_n * (7919 + `j'), 1009) / 1009 - .5
}
generate double y = mod(_n * 104729, 7)
generate double eta = .1 * x1 - .2 * x2 + .3
generate one = 1
generate w = 1
global S_X_link log
global S_X_mvar poiss
global S_X_corr exchan
global S_X_con 1
matrix b = J(1, 11, .1)
matrix R = J(5, 5, .3) + .7 * I(5)
timer on 1
_GEEBT x1-x10, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(5)
timer off 1
timer list 1
EOF2
cat > "$dir/gee.py" <<'EOF2'
import time
import numpy as np
n = np.arange(1, 500001, dtype=np.int64)
X = np.stack([(n * (7919 + j) % 1009) / 1009.0 - .5 for j in range(1, 11)], axis=1)
y = (n * 104729 % 7).astype(float)
eta = .1 * X[:, 0] - .2 * X[:, 1] + .3
b = np.full(11, .1)
R = np.full((5, 5), .3) + .7 * np.eye(5)
t = time.perf_counter()
mu = np.exp(eta)
D = np.concatenate([X, np.ones((X.shape[0], 1))], axis=1) * mu[:, None]
isv = 1 / np.sqrt(mu)
s = (y + D @ b - mu) * isv
Ds = (D * isv[:, None]).reshape(-1, 5, 11)
s = s.reshape(-1, 5)
Ri = np.linalg.inv(R)
M = np.einsum('puc,uj->pcj', Ds, Ri)
xx = np.einsum('pcj,pje->ce', M, Ds)
xy = np.einsum('pcj,pj->c', M, s)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF2
peer_compare "peer_kalman_gee: _GEEBT one pass, 10^5 panels of 5, 10 covariates vs numpy einsum" gee.do "$py" gee.py
