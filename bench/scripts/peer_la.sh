#!/usr/bin/env bash
# The Trelm linear-algebra built-ins against numpy.linalg (and scipy.linalg
# where it calls the very LAPACK routine the built-in calls), on the same
# matrices, the same OpenBLAS and its default threads, each timed inside
# its own program (the matrices are made first, outside the timing):
#   _cholesky            numpy cholesky
#   invsym               numpy inv (LU); the goal row is at 4000 x 4000
#   _hqrdp_la+_hqrdmult  numpy qr (unpivoted), scipy qr with pivoting
#   _svd_la              numpy svd without vectors
#   _symeigen_la         numpy eigh, and scipy's DSYEVX with the built-in's
#                        settings (all eigenvalues, absolute tolerance twice
#                        the safe minimum, the optimal workspace)
#   _lusolve_la          numpy solve
#   cross(X,X)           X.T @ X and a plain C++ loop, X a view of 10^7 x 20
#                        doubles (CROSS_N observations; the goal: <= 3 s)
# A is n x n, filled row by row with v = k / (n^2 + 1), k = 1 .. n^2, taken
# 10 times through the logistic map 4 v (1 - v) (values spread over (0, 1)
# without structure); S = A + A' + 2n I is symmetric positive definite; b
# is A's first column.
# BENCH_RUNS sets the turns (default 3); LA_N the small order (1000),
# LA_BIG the large one (4000).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-scipy
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-3}
small=${LA_N:-1000}
big=${LA_BIG:-4000}

cat > "$dir/la.py" <<'EOF'
import sys, time
import numpy as np
import scipy.linalg as sl
import scipy.linalg.lapack as lp
what, n = sys.argv[1], int(sys.argv[2])
if what == "cross":
    # Column j holds mod(i * j, 97) / 97 at observation i = 1 .. n.
    i = np.arange(1, n + 1, dtype=np.float64)
    X = np.empty((n, 20))
    for j in range(20):
        X[:, j] = np.mod(i * (j + 1), 97) / 97
else:
    v = np.arange(1, n * n + 1) / (n * n + 1)
    for _ in range(10):
        v = 4 * v * (1 - v)
    A = v.reshape(n, n)
    S = A + A.T + 2 * n * np.eye(n)
    b = A[:, 0].copy()
work = {
    "chol": lambda: np.linalg.cholesky(S),
    "inv": lambda: np.linalg.inv(S),
    "qr": lambda: np.linalg.qr(A, mode="raw"),
    "qrp": lambda: sl.qr(A, pivoting=True, mode="raw", overwrite_a=False, check_finite=False),
    "svd": lambda: np.linalg.svd(A, compute_uv=False),
    "eigh": lambda: np.linalg.eigh(S),
    "evx": lambda: lp.dsyevx(S, compute_v=1, range="A", lower=1, abstol=2 * lp.dlamch("s"),
                             lwork=int(lp.dsyevx_lwork(n)[0])),
    "solve": lambda: np.linalg.solve(A, b),
    "cross": lambda: X.T @ X,
}[what]
t = time.perf_counter()
work()
print(f"{time.perf_counter() - t:.6f}")
EOF

# la_do FILE N LINE: a do-file making A, S and b of order N, then LINE
# under timer 1.
la_do() {
  cat > "$dir/$1" <<EOF
trelm: n = $2; v = (1::n*n)/(n*n+1); for (k=1; k<=10; k++) v = 4*v:*(1:-v); A = colshape(v', n); S = A + A' + 2*n*I(n); b = A[., 1]
timer clear 1
timer on 1
trelm: $3
timer off 1
timer list 1
EOF
}

la_do chol.do "$small" 'C = S; _cholesky(C)'
la_do inv.do "$small" 'G = invsym(S)'
la_do invbig.do "$big" 'G = invsym(S)'
la_do qr.do "$small" 'H = A; tau = .; p = .; _hqrdp_la(H, tau, p); y = b; _hqrdmult(H, tau, 1, y)'
la_do svd.do "$small" 'T = A; s = .; _svd_la(T, s)'
la_do eig.do "$small" 'T = S; X = .; L = .; _symeigen_la(1, T, X, L)'
la_do solve.do "$small" 'T = A; y = b; _lusolve_la(T, y)'

crossn=${CROSS_N:-10000000}
{
  echo "_dsasys Nmax $((crossn + 1))"
  echo "set obs $crossn"
  for j in $(seq 1 20); do echo "generate double x$j = mod(_n * $j, 97) / 97"; done
  echo 'trelm: X = .; ov_view(X, ., "x1-x20")'
  echo 'timer clear 1'
  echo 'timer on 1'
  echo 'trelm: C = cross(X, X)'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/cross.do"
cat > "$dir/cross.cpp" <<'EOF'
// X'X of n x 20 doubles stored row by row: the plain loop over rows,
// accumulating the lower triangle.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
int main(int argc, char** argv)
{
    const long n = std::atol(argv[1]);
    const int k = 20;
    std::vector<double> x(static_cast<size_t>(n) * k), c(k * k, 0.0);
    for (long i = 0; i < n; ++i)
        for (int j = 0; j < k; ++j) x[i * k + j] = std::fmod(double(i + 1) * (j + 1), 97.0) / 97.0;
    auto t = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) {
        const double* r = &x[i * k];
        for (int a = 0; a < k; ++a)
            for (int b = 0; b <= a; ++b) c[a * k + b] += r[a] * r[b];
    }
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    return c[0] < 0;
}
EOF
g++ -O2 -o "$dir/cross_cpp" "$dir/cross.cpp"

peer_compare "peer_la: cross(X,X) vs numpy X.T @ X, $crossn x 20 view (the goal: <= 3 s)" cross.do "$py" la.py cross "$crossn"
peer_compare "peer_la: cross(X,X) vs a plain C++ loop, $crossn x 20 view" cross.do "$dir/cross_cpp" "$crossn"
peer_compare "peer_la: _cholesky vs numpy cholesky, $small^2" chol.do "$py" la.py chol "$small"
peer_compare "peer_la: invsym vs numpy inv, $small^2" inv.do "$py" la.py inv "$small"
peer_compare "peer_la: invsym vs numpy inv, $big^2 (the goal: <= 1.1)" invbig.do "$py" la.py inv "$big"
peer_compare "peer_la: _hqrdp_la + _hqrdmult vs numpy qr (unpivoted), $small^2" qr.do "$py" la.py qr "$small"
peer_compare "peer_la: _hqrdp_la + _hqrdmult vs scipy qr with pivoting, $small^2" qr.do "$py" la.py qrp "$small"
peer_compare "peer_la: _svd_la vs numpy svd, $small^2" svd.do "$py" la.py svd "$small"
peer_compare "peer_la: _symeigen_la vs numpy eigh, $small^2" eig.do "$py" la.py eigh "$small"
peer_compare "peer_la: _symeigen_la vs scipy DSYEVX (the same driver and tolerance), $small^2" eig.do "$py" la.py evx "$small"
peer_compare "peer_la: _lusolve_la vs numpy solve, $small^2" solve.do "$py" la.py solve "$small"
