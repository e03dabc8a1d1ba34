#!/usr/bin/env bash
# The SEM fourth-moment matrix and the dynamic-correlation likelihood
# against peers doing the same work on the same data, each timed inside its
# own program (the data are made first, outside the timing):
#   _cov_ss(), p = 10 (55 pairs, 1540 cells), N = 10^5, unweighted, against
#     a plain C++ loop (g++ -O2) of the same compensated sums, and against
#     numpy's Z'Z of the pair products (no compensation: reported only);
#   _mgarch_ll_dcc_u(), n = 5, T = 10^5, normal, against a plain C++ loop
#     of the same recursion (Q update, correlation, Cholesky, solve, logs).
# Data: X[i, j] = mod(i (j + 1), 17)/17 - .5 about m = 0, S = I;
# Zs[t, j] = mod(t (j + 2), 19)/19 - .5, H[t, j] = 1 + mod(t (j + 1), 7)/7,
# correlations .1, alpha .05, beta .9.
# Goals: at most 1.2 against the compensated loop, 1.5 against the
# recursion loop. BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/covss.cpp" <<'EOF'
// The fourth-moment cells of 10 variables over 10^5 rows, each cell a
// running sum with its own Neumaier correction.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
int main(int argc, char** argv)
{
    const long N = std::atol(argv[1]);
    const int p = 10, q = p * (p + 1) / 2;
    std::vector<double> X(size_t(N) * p);
    for (long i = 0; i < N; ++i)
        for (int j = 0; j < p; ++j) X[size_t(i) * p + j] = std::fmod(double(i + 1) * (j + 1), 17.0) / 17 - .5;
    std::vector<double> sum(size_t(q) * q), comp(size_t(q) * q), pp(q);
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < N; ++i) {
        const double* d = X.data() + i * p;
        for (int a = 0, r = 0; a < p; ++a)
            for (int b = a; b < p; ++b) pp[r++] = d[a] * d[b];
        for (int a = 0, r = 0; a < p; ++a)
            for (int b = a; b < p; ++b, ++r) {
                double* s = sum.data() + size_t(r) * q;
                double* c = comp.data() + size_t(r) * q;
                int t = r;
                for (int e = a; e < p; ++e) {
                    const double pe = pp[r] * d[e];
                    for (int f = (e == a ? b : e); f < p; ++f, ++t) {
                        const double x = pe * d[f], old = s[t], nw = old + x;
                        c[t] += std::fabs(old) >= std::fabs(x) ? (old - nw) + x : (x - nw) + old;
                        s[t] = nw;
                    }
                }
            }
    }
    for (int r = 0; r < q; ++r)
        for (int t = r; t < q; ++t) {
            const double g = (comp[size_t(r) * q + t] + sum[size_t(r) * q + t]) / double(N);
            sum[size_t(r) * q + t] = sum[size_t(t) * q + r] = g;
        }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    volatile double sink = 0;  // keeps the loop from being dropped
    for (double x : sum) sink = sink + x;
    std::printf("%.6f\n", secs);
}
EOF
g++ -O2 -o "$dir/covss" "$dir/covss.cpp"

cat > "$dir/covss.py" <<'EOF'
import sys, time
import numpy as np
n, p = int(sys.argv[1]), 10
i = np.arange(1, n + 1, dtype=np.float64)
X = np.empty((n, p))
for j in range(p):
    X[:, j] = np.mod(i * (j + 1), 17) / 17 - .5
a, b = np.triu_indices(p)
t = time.perf_counter()
D = X - 0.0
Z = D[:, a] * D[:, b]
G = Z.T @ Z / n - np.outer(np.eye(p)[a, b], np.eye(p)[a, b])
print(f"{time.perf_counter() - t:.6f}")
EOF

cat > "$dir/dcc.cpp" <<'EOF'
// The dynamic-correlation recursion over 5 series and 10^5 periods, with a
// plain Cholesky factor, forward solve and log sums per period.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
int main(int argc, char** argv)
{
    const long T = std::atol(argv[1]);
    const int n = 5;
    std::vector<double> Zs(size_t(T) * n), H(size_t(T) * n), ll(size_t(T - 1));
    for (long t = 0; t < T; ++t)
        for (int j = 0; j < n; ++j) {
            Zs[size_t(t) * n + j] = std::fmod(double(t + 1) * (j + 2), 19.0) / 19 - .5;
            H[size_t(t) * n + j] = 1 + std::fmod(double(t + 1) * (j + 1), 7.0) / 7;
        }
    const double a = .05, b = .9, ln2pi = 1.8378770664093453;
    double Rbar[25], Q[25], Rc[25], R[25], z[5];
    const auto t0 = std::chrono::steady_clock::now();
    for (int j = 0; j < n; ++j)
        for (int m = 0; m < n; ++m) Rbar[j * n + m] = j == m ? 1 : .1;
    for (int e = 0; e < 25; ++e) Q[e] = 0;
    for (long t = 1; t < T; ++t)
        for (int j = 0; j < n; ++j)
            for (int m = 0; m < n; ++m) Q[j * n + m] += Zs[size_t(t) * n + j] * Zs[size_t(t) * n + m];
    for (int e = 0; e < 25; ++e) {
        Q[e] = ((1 - a - b) / (1 - b)) * Rbar[e] + (a / (1 - b)) * Q[e];
        Rc[e] = (1 - a - b) * Rbar[e];
    }
    for (long t = 1; t < T; ++t) {
        const double* v = Zs.data() + (t - 1) * n;
        for (int j = 0; j < n; ++j)
            for (int m = 0; m < n; ++m) Q[j * n + m] = (Rc[j * n + m] + b * Q[j * n + m]) + a * (v[j] * v[m]);
        double d[5];
        for (int j = 0; j < n; ++j) d[j] = std::sqrt(Q[j * n + j]);
        for (int j = 0; j < n; ++j)
            for (int m = 0; m < n; ++m) R[j * n + m] = Q[j * n + m] / (d[j] * d[m]);
        for (int j = 0; j < n; ++j) {
            double s = R[j * n + j];
            for (int k = 0; k < j; ++k) s -= R[j * n + k] * R[j * n + k];
            R[j * n + j] = std::sqrt(s);
            for (int i = j + 1; i < n; ++i) {
                double u = R[i * n + j];
                for (int k = 0; k < j; ++k) u -= R[i * n + k] * R[j * n + k];
                R[i * n + j] = u / R[j * n + j];
            }
        }
        double logdet = 0, q = 0, s = 0;
        for (int j = 0; j < n; ++j) {
            double u = Zs[size_t(t) * n + j];
            for (int k = 0; k < j; ++k) u -= R[j * n + k] * z[k];
            z[j] = u / R[j * n + j];
            q += z[j] * z[j];
            logdet += std::log(R[j * n + j]);
            s += std::log(H[size_t(t) * n + j]);
        }
        ll[size_t(t - 1)] = (-0.5 * s + -0.5 * q) - (n / 2.0) * ln2pi - logdet;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    volatile double sink = 0;  // keeps the loop from being dropped
    for (double x : ll) sink = sink + x;
    std::printf("%.6f\n", secs);
}
EOF
g++ -O2 -o "$dir/dcc" "$dir/dcc.cpp"

cat > "$dir/covss.do" <<'EOF'
trelm: n = 100000; p = 10; i = (1::n); X = mod(i*(1..p), 17)/17 :- .5; m = J(1, p, 0); S = I(p)
timer clear 1
timer on 1
trelm: G = _cov_ss(X, m, S)
timer off 1
timer list 1
EOF
cat > "$dir/dcc.do" <<'EOF'
trelm: T = 100000; n = 5; t = (1::T); Zs = mod(t*(2..6), 19)/19 :- .5; H = 1 :+ mod(t*(1..5), 7)/7; th = J(1, 10, .1); ll = J(T - 1, 1, 0); Rb = I(n); R = J(n, n, 0); Q = J(n, n, 0)
timer clear 1
timer on 1
trelm: r = _mgarch_ll_dcc_u(th, 0, n, T, 1, H, Zs, Rb, R, Q, .05, .9, 1, 0, 0, ll)
timer off 1
timer list 1
EOF

peer_compare "peer_tlsem_mgarch: _cov_ss p=10 vs a C++ loop of the same compensated sums, 10^5" covss.do "$dir/covss" 100000
peer_compare "peer_tlsem_mgarch: _cov_ss p=10 vs numpy Z'Z of the pair products, 10^5" covss.do "$py" covss.py 100000
peer_compare "peer_tlsem_mgarch: _mgarch_ll_dcc_u n=5 vs a C++ loop of the recursion, 10^5" dcc.do "$dir/dcc" 100000
