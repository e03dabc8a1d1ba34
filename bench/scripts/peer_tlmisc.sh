#!/usr/bin/env bash
# Two specialised Trelm kernels beside a peer doing the same work, each
# timed inside its own program, the data made first, outside the timing:
# - _matchnn_neighbors_u(), one nearest control for each of N = 20,000
#   observations (half treated) on one covariate, against a plain
#   nearest-control double loop in C++ (g++ -O2);
# - panelsum() of a 10^7 x 5 matrix in 10^5 panels of 100 rows, against
#   numpy.add.reduceat.
#
# BENCH_RUNS sets the turns (default 3 here).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy g++
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/matchnn.do" <<'DO'
trelm
struct mstore {
pointer colvector p
}
N = 20000
x = runiform(N, 1)
t = runiform(N, 1) :< .5
lists = J(N, 1, NULL)
rev = J(N, 1, NULL)
s = mstore()
s.p = (&lists \ &rev)
stats = .
end
timer on 1
trelm: rc = _matchnn_neighbors_u(s, 1, 1e-7, ., 1, J(0,1,.), t, J(N,1,1), J(N,1,1), 0, x, J(N,0,.), stats, 0, 0, J(0,1,.))
timer off 1
timer list 1
DO
cat > "$dir/nearest.cpp" <<'CPP'
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
int main()
{
    const int N = 20000;
    std::mt19937_64 g(1);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> x(N), t(N);
    for (int i = 0; i < N; ++i) { x[i] = u(g); t[i] = u(g) < .5; }
    std::vector<int> best(N);
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < N; ++i) {
        double bd = INFINITY;
        int bj = -1;
        for (int j = 0; j < N; ++j) {
            if (t[j] == t[i]) continue;
            const double e = x[i] - x[j], d = std::sqrt(e * e);
            if (d < bd) { bd = d; bj = j; }
        }
        best[i] = bj;
    }
    const auto b = std::chrono::steady_clock::now();
    long s = 0;
    for (int v : best) s += v;
    std::fprintf(stderr, "%ld\n", s);
    std::printf("%.4f\n", std::chrono::duration<double>(b - a).count());
}
CPP
g++ -O2 -o "$dir/nearest" "$dir/nearest.cpp"
peer_compare "peer_tlmisc: _matchnn_neighbors_u() N 20,000, M 1 vs a nearest-control double loop (g++ -O2)" \
  matchnn.do sh -c "./nearest 2> /dev/null"

cat > "$dir/panelsum.do" <<'DO'
trelm
X = runiform(10^7, 5)
info = ((0::99999) :* 100 :+ 1, (1::100000) :* 100)
end
timer on 1
trelm: S = panelsum(X, info)
timer off 1
timer list 1
DO
cat > "$dir/reduceat.py" <<'PY'
import time
import numpy as np
X = np.random.default_rng(1).random((10**7, 5))
starts = np.arange(0, 10**7, 100)
t = time.perf_counter()
S = np.add.reduceat(X, starts, axis=0)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_tlmisc: panelsum() 10^7 x 5 in 10^5 panels vs numpy.add.reduceat" \
  panelsum.do "$py" reduceat.py
