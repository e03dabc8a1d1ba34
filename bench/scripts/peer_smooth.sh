#!/usr/bin/env bash
# _KDE and _LOWESS over 10^6 observations. _KDE with the Gaussian kernel at
# 50 points against statsmodels' KDEUnivariate (fft off, the same kernel,
# width and 50 grid points); _LOWESS at bwidth .001 against statsmodels'
# lowess (frac .001, no robustness iterations, delta 0) and against a plain
# C++ loop (one thread) over the same windows. Each side is timed inside
# its own program, the data made first.
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels
py=/usr/bin/python3

# The same values everywhere: x = mod(n * 7919, 10007) / 3, y = mod(n * 104729, 1009) / 7.
cat > "$dir/data.do" <<'EOF2'
_dsasys Nmax 1000001
set obs 1000000
generate double x = mod(_n * 7919, 10007) / 3
generate double y = mod(_n * 104729, 1009) / 7
EOF2
cat > "$dir/kde.do" <<'EOF2'
do data.do
generate double at = 3335.6667 * (_n - 1) / 49 in 1/50
generate double k = .
timer on 1
_KDE x, at(at) kde(k) width(100) gaussian
timer off 1
timer list 1
EOF2
cat > "$dir/kde.py" <<'EOF2'
import time
import numpy as np
from statsmodels.nonparametric.kde import KDEUnivariate
n = np.arange(1, 10**6 + 1, dtype=np.int64)
x = (n * 7919 % 10007) / 3.0
t = time.perf_counter()
k = KDEUnivariate(x)
k.fit(kernel="gau", bw=100.0, fft=False, gridsize=50, cut=0)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF2
peer_compare "peer_smooth: _KDE gaussian, 10^6 obs at 50 points vs statsmodels KDEUnivariate(fft=False)" kde.do "$py" kde.py

cat > "$dir/lowess.do" <<'EOF2'
do data.do
generate double s = .
timer on 1
_LOWESS y x, lowess(s) bwidth(.001)
timer off 1
timer list 1
EOF2
cat > "$dir/lowess.py" <<'EOF2'
import time
import numpy as np
from statsmodels.nonparametric.smoothers_lowess import lowess
n = np.arange(1, 10**6 + 1, dtype=np.int64)
x = (n * 7919 % 10007) / 3.0
y = (n * 104729 % 1009) / 7.0
t = time.perf_counter()
r = lowess(y, x, frac=0.001, it=0, delta=0.0)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF2
cat > "$dir/lowess.cpp" <<'EOF2'
// The same windows, weights and local lines as _LOWESS, on one thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>
static double tricube(double u) { double a = std::fabs(u); if (!(a < 1)) return 0; double t = 1 - a * a * a; return 0.864197530864197 * t * t * t; }
int main() {
    const long n = 1000000;
    std::vector<double> x0(n), y0(n);
    for (long i = 0; i < n; ++i) { long k = i + 1; x0[i] = (k * 7919 % 10007) / 3.0; y0[i] = (k * 104729 % 1009) / 7.0; }
    auto t0 = std::chrono::steady_clock::now();
    std::vector<long> ord(n); std::iota(ord.begin(), ord.end(), 0L);
    std::stable_sort(ord.begin(), ord.end(), [&](long a, long b) { return x0[a] < x0[b]; });
    std::vector<double> x(n), y(n), out(n);
    for (long i = 0; i < n; ++i) { x[i] = x0[ord[i]]; y[i] = y0[ord[i]]; }
    const long k = (long)std::trunc((n * 0.001 - 0.5) / 2);
    for (long w = 0; w < n; ++w) {
        long j = std::max(0L, w - k), B = std::min(n - 1, w + k);
        double xc = x[w], h = 1.0001 * std::max(xc - x[j], x[B] - xc);
        double Sw = 0, Sd = 0, Sdd = 0, Sy = 0, Sdy = 0;
        for (long p = j; p <= B; ++p) { double d = x[p] - xc, wt = tricube(d / h), wd = wt * d; Sw += wt; Sd += wd; Sdd += wd * d; Sy += wt * y[p]; Sdy += wd * y[p]; }
        out[ord[w]] = (Sdd * Sy - Sd * Sdy) / (Sw * Sdd - Sd * Sd);
    }
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    volatile double sink = out[n / 2]; (void)sink;
    std::printf("%.6f\n", t);
}
EOF2
g++ -O2 -o "$dir/lowess_cpp" "$dir/lowess.cpp"
peer_compare "peer_smooth: _LOWESS bwidth(.001), 10^6 obs vs statsmodels lowess(frac=.001, it=0, delta=0)" lowess.do "$py" lowess.py
peer_compare "peer_smooth: _LOWESS bwidth(.001), 10^6 obs vs a plain C++ loop over the same windows (1 thread)" lowess.do "$dir/lowess_cpp"
