#!/usr/bin/env bash
# The generalized SEM quadrature and block-sum kernels and the Box-Cox
# smearing estimate against numpy doing the same arithmetic on the same
# data in the same run, each timed inside its own program (the data are
# made first, outside the timing):
#   __gsem_rescale() at N = 10^6: the log scale kept within 708 of every
#     value, a third of the rows shifted up, a third down, f2 and f3 on;
#     numpy forms the same shifts with where over whole vectors;
#   __gsem_ps_colprod() over 10^4 blocks of 100 rows (N = 10^6 data rows,
#     c = 3 columns of X against columns 2..4 of B, weights w); numpy
#     sums w X B' per row and reduces the blocks with add.reduceat;
#   _boxcox_smearing_u() at N = 10^4 (10^8 powers, lambda .3); numpy
#     broadcasts the same bases over blocks of 500 observations and
#     averages the positive, finite ones.
# s = mod(i, 11) - 5 (0 for i a multiple of 3), l = mod(7 i, 2001) - 1000,
# m = 0, v = e = 1; X[r, l] = mod(r + l, 7)/7, B[r, l] = mod(3 r + l, 5)/5,
# w = 1 + mod(r, 3)/2; xb = mod(7 i, 101)/101, u = mod(13 i, 97)/97 - .5.
# The goal of each row: a ratio of at most 1.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/gsemq.py" <<'EOF2'
import sys, time
import numpy as np
what = sys.argv[1]
np.seterr(all="ignore")
if what == "rescale":
    n = 1000000
    i = np.arange(1, n + 1, dtype=np.float64)
    s = np.where(np.mod(i, 3) == 0, 0, np.mod(i, 11) - 5)
    l = np.mod(7 * i, 2001) - 1000
    v = np.ones(n)
    e = np.ones(n)
    m, f2, f3 = 0.0, True, True
    t = time.perf_counter()
    d = l - s
    w = m + d
    delta = w - 708
    over = w > 708
    big = over & (delta > 708)
    und = ~over & (d < -708) & (s >= -708) & (s <= 708)
    fresh = und & (not f2) & (s == 0)
    mid = und & ~fresh & (delta >= -708) & (delta <= 708)
    scaled = (over & ~big) | mid
    ex = np.exp(-delta)
    e = np.where(scaled, ex, np.where(big, 0, e))
    v = np.where(scaled, ex * v, np.where(big, 0, v))
    shift = over | fresh | mid
    s = np.where(shift, s + delta, s)
    l = np.where(shift, d - delta, d)
    resc = bool((over | mid).any())
    under = f3 and bool((fresh | (und & ~fresh & ~mid)).any())
elif what == "ps_colprod":
    T, G, c = 1000000, 10000, 3
    r = np.arange(1, T + 1, dtype=np.float64)[:, None]
    X = np.mod(r + np.arange(1, c + 1), 7) / 7
    B = np.mod(3 * r + np.arange(1, c + 2), 5) / 5
    w = 1 + np.mod(r[:, 0], 3) / 2
    A = np.zeros((G, 2))
    starts = np.arange(G) * (T // G)
    t = time.perf_counter()
    inner = (X * B[:, 1:1 + c]).sum(axis=1)
    A[:, 0] += np.add.reduceat(w * inner, starts)
else:
    n, lam, blk = 10000, .3, 500
    i = np.arange(1, n + 1, dtype=np.float64)
    xb = np.mod(7 * i, 101) / 101
    u = np.mod(13 * i, 97) / 97 - .5
    out = np.empty(n)
    t = time.perf_counter()
    rr = 1 / lam
    for a in range(0, n, blk):
        g = (u[None, :] + xb[a:a + blk, None]) * lam + 1
        ok = np.isfinite(g) & (g > 0)
        p = np.where(ok, np.power(np.where(ok, g, 1), rr), 0)
        sm = p.sum(axis=1)
        cnt = ok.sum(axis=1)
        out[a:a + blk] = np.where((cnt > 0) & np.isfinite(sm), sm / np.maximum(cnt, 1), np.nan)
print(f"{time.perf_counter() - t:.6f}")
EOF2

cat > "$dir/rescale.do" <<'EOF2'
trelm: n = 1000000; i = (1::n); s = (mod(i, 3) :!= 0) :* (mod(i, 11) :- 5); l = mod(7*i, 2001) :- 1000; v = e = J(n,1,1); u = r = 0
timer clear 1
timer on 1
trelm: d = __gsem_rescale(0, 1, 1, u, r, s, e, l, v)
timer off 1
timer list 1
EOF2

cat > "$dir/ps_colprod.do" <<'EOF2'
trelm: T = 1000000; G = 10000; r = (1::T); X = mod(r*(1,1,1) + J(T,1,(1,2,3)), 7)/7; B = mod(3*r*(1,1,1,1) + J(T,1,(1,2,3,4)), 5)/5; w = 1 :+ mod(r, 3)/2; R = ((0::G-1)*100 :+ 1, (1::G)*100); A = J(G,2,0)
timer clear 1
timer on 1
trelm: d = __gsem_ps_colprod(A, 1, R, X, w, B, 2)
timer off 1
timer list 1
EOF2

cat > "$dir/boxcox.do" <<'EOF2'
trelm: n = 10000; i = (1::n); xb = mod(7*i, 101)/101; u = mod(13*i, 97)/97 :- .5; o = J(n,1,.)
timer clear 1
timer on 1
trelm: d = _boxcox_smearing_u(.3, xb, u, o)
timer off 1
timer list 1
EOF2

peer_compare "peer_gsem_quad: __gsem_rescale vs numpy, 10^6" rescale.do "$py" gsemq.py rescale
peer_compare "peer_gsem_quad: __gsem_ps_colprod 10^4 blocks vs numpy, 10^6" ps_colprod.do "$py" gsemq.py ps_colprod
peer_compare "peer_gsem_quad: _boxcox_smearing_u vs numpy, 10^4" boxcox.do "$py" gsemq.py boxcox
