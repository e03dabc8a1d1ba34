#!/usr/bin/env bash
# Simulation and dynamic-panel kernels against numpy/scipy doing the same
# work on the same data, each timed inside its own program:
#   _ghk() with d = 5, 10^5 Hammersley draws, method 1 (probability and
#     derivatives) and method 0, against a numpy GHK vectorised over the
#     draws on the same points (probability only);
#   ghalton(10^7, 2, 0) against scipy's unscrambled one-dimensional Halton
#     sequence of 10^7 + 1 points (its leading 0 dropped);
#   _xtdpd_mkzi(), _xtdpd_inmult4i() and _xtdpd_glsaccum3i() over 10^5
#     panels of 10 periods with 50 instrument columns (5 lags per period)
#     against numpy building the same instrument matrix and summing the
#     per-panel products with einsum.
# The goal of each row: a ratio of at most 1.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-scipy
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/ghk.py" <<'EOF'
import sys, time
import numpy as np
from scipy.special import ndtr, ndtri
what = sys.argv[1]
if what == "halton":
    from scipy.stats import qmc
    n = int(sys.argv[2])
    t = time.perf_counter()
    x = qmc.Halton(d=1, scramble=False).random(n + 1)[1:]
    print(f"{time.perf_counter() - t:.6f}")
    sys.exit(0)
if what == "ghk":
    d, N = 5, int(sys.argv[2])
    V = 0.4 * np.ones((d, d)) + 0.6 * np.eye(d)
    b = np.array([-.5, -.2, 0, .3, .6])
    primes = [2, 3, 5, 7]
    t = time.perf_counter()
    L = np.linalg.cholesky(V)
    idx = np.arange(1, N + 1)
    U = np.empty((N, d - 1))
    U[:, 0] = (2 * np.arange(N) + 1) / (2 * N)
    for j in range(1, d - 1):
        q, n, f, v = primes[j - 1], idx.copy(), 1.0 / primes[j - 1], np.zeros(N)
        while n.any():
            v += (n % q) * f
            n //= q
            f /= q
        U[:, j] = v
    eta = np.empty((N, d - 1))
    p = np.ones(N)
    for j in range(d):
        z = (b[j] - eta[:, :j] @ L[j, :j]) / L[j, j]
        P = ndtr(z)
        p *= P
        if j < d - 1:
            eta[:, j] = ndtri(U[:, j] * P)
    est = p.mean()
    print(f"{time.perf_counter() - t:.6f}")
    sys.exit(0)
# xtdpd: N panels of T periods, group variable y, lags 1..5 at every period.
N, T, K = int(sys.argv[2]), 10, 5
n = N * T
r = np.arange(n)
pid = r // T
tim = r % T + 1
y = np.mod(r * 13, 17) / 17 - .5
u = np.mod(r * 7, 11) / 11 - .5
X = np.column_stack([np.mod(r * 3, 5) / 5, np.mod(r * 5, 7) / 7])
H = 2 * np.eye(T) - np.eye(T, k=1) - np.eye(T, k=-1)
t = time.perf_counter()
Z = np.zeros((n, T * K))
for p in range(1, T + 1):
    rows = r[tim == p]
    for c, lag in enumerate(range(K, 0, -1)):
        src = rows - lag
        ok = (src >= 0)
        ok[ok] &= pid[src[ok]] == pid[rows[ok]]
        Z[rows[ok], (p - 1) * K + c] = y[src[ok]]
Z3 = Z.reshape(N, T, T * K)
s = np.einsum('ntl,nt->nl', Z3, u.reshape(N, T))
R4 = s.T @ s
R3 = np.einsum('ntl,ts,nsc->lc', Z3, H, X.reshape(N, T, 2), optimize=True)
print(f"{time.perf_counter() - t:.6f}")
EOF

cat > "$dir/ghk1.do" <<'EOF'
trelm: V = .4*J(5,5,1) + .6*I(5); b = (-.5,-.2,0,.3,.6)
timer clear 1
timer on 1
trelm: R = _ghk(b, V, (1,2,100000))
timer off 1
timer list 1
EOF
sed 's/(1,2,100000)/(0,2,100000)/' "$dir/ghk1.do" > "$dir/ghk0.do"
cat > "$dir/halton.do" <<'EOF'
timer clear 1
timer on 1
trelm: x = ghalton(10000000, 2, 0)
timer off 1
timer list 1
EOF
cat > "$dir/xtdpd.do" <<'EOF'
trelm: N = 100000; T = 10; n = N*T; r = (0::n-1); pid = floor(r:/T); tim = mod(r,T):+1
trelm: OBS = (pid, J(n,1,0), tim, mod(r*13,17)/17:-.5); u = mod(r*7,11)/11:-.5; X = (mod(r*3,5)/5, mod(r*5,7)/7)
trelm: PI = ((0::N-1)*T:+1, (1::N)*T, (0::N-1)*T:+1, J(N,1,0), J(N,1,T), J(N,2,0), J(N,1,(2..T+1))); TI = ((1::T), J(T,1,5), J(T,1,1), J(T,1,5) \ (0, 5*T, 0, 0))
trelm: H = 2*I(T) - (J(T,1,0), I(T)[.,1..T-1]) - (I(T)[.,2..T], J(T,1,0)); PG = (J(N,1,T), (0::N-1)*T:+1, J(N,1,0), J(N,1,(1..T)))
trelm: Z = J(n, T*5, 0); S1 = .; S2 = .; R4 = .; R3 = .
timer clear 1
timer on 1
trelm: _xtdpd_mkzi(0, T*5, OBS, PI, TI, 1, Z); _xtdpd_inmult4i(PI, 5, N, u, u, Z, Z, S1, S2, R4); _xtdpd_glsaccum3i(Z, H, PG, X, T, S1, S2, R3)
timer off 1
timer list 1
EOF

peer_compare "peer_ghk_xtdpd: _ghk d=5, 10^5 draws, method 1 vs numpy GHK (probability only)" ghk1.do "$py" ghk.py ghk 100000
peer_compare "peer_ghk_xtdpd: _ghk d=5, 10^5 draws, method 0 vs numpy GHK" ghk0.do "$py" ghk.py ghk 100000
peer_compare "peer_ghk_xtdpd: ghalton(10^7,2,0) vs scipy qmc.Halton(d=1, scramble=False)" halton.do "$py" ghk.py halton 10000000
peer_compare "peer_ghk_xtdpd: _xtdpd_mkzi + _inmult4i + _glsaccum3i, 10^5 panels x 10, 50 instruments vs numpy einsum" xtdpd.do "$py" ghk.py xtdpd 100000
