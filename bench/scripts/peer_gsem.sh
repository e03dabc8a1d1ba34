#!/usr/bin/env bash
# The generalized SEM evaluators against numpy computing the same outputs
# on the same data in the same run, each timed inside its own program (the
# data are made first, outside the timing), at N = 10^6 and order 2:
#   __gsem_eval_noaux() id 2 (bernoulli logit): lnf, d/d eta and d2/d eta2,
#     with the extreme-predictor rule, against numpy's exp, log and where;
#   __gsem_eval_scale() id 15 (Weibull, proportional hazards): lnf, the
#     gradient in (eta, ln p) and the three Hessian entries, with delayed
#     entry for a third of the observations, against the same formulas in
#     numpy.
# y = mod(13 i, 7) < 3; eta = 8 mod(7 i, 97)/97 - 4 (logit) or
# mod(7 i, 97)/97 - .5 (Weibull); t = .5 + mod(13 i, 17)/4, t0 = t/2 when
# mod(i, 3) = 0 else 0, d = mod(i, 4) != 0, ln p = .3.
# The goal of each row: a ratio of at most 1.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/gsem.py" <<'EOF'
import sys, time
import numpy as np
what, n = sys.argv[1], int(sys.argv[2])
i = np.arange(1, n + 1, dtype=np.float64)
sel = np.ones(n)
off = np.zeros(n)
if what == "logit":
    y = (np.mod(i * 13, 7) < 3).astype(np.float64)
    xb = np.mod(i * 7, 97) / 97 * 8 - 4
    t = time.perf_counter()
    eta = xb + off
    s = y != 0
    ext = ((eta > 18) & s) | ((eta < -18) & ~s)
    p = np.exp(np.clip(eta, -18, 18))
    q = 1 / (p + 1)
    mu = p * q
    keep = (sel != 0) & ~ext
    lnf = np.where(keep, np.log(np.where(s, mu, q)), 0)
    g = np.where(keep, np.where(s, q, -mu), 0)
    h = np.where(keep, -mu * q, 0)
else:
    tt = .5 + np.mod(i * 13, 17) / 4
    t0 = np.where(np.mod(i, 3) == 0, tt / 2, 0)
    d = (np.mod(i, 4) != 0).astype(np.float64)
    xb = np.mod(i * 7, 97) / 97 - .5
    x = .3
    t = time.perf_counter()
    eta = xb + off
    sp = np.exp(x)
    w = sp * np.log(tt)
    z = eta + w
    H = np.exp(z)
    has0 = t0 > 0
    w0 = np.where(has0, sp * np.log(np.where(has0, t0, 1)), 0)
    H0 = np.where(has0, np.exp(eta + w0), 0)
    f = d != 0
    keep = sel != 0
    lnf = np.where(keep, np.where(f, z + x, 0) + H0 - H, 0)
    dH = d + H0 - H
    wH = w0 * H0 - w * H
    g = np.where(keep[:, None], np.column_stack((dH, wH + np.where(f, 1 + w, 0))), 0)
    h = np.where(keep[:, None], np.column_stack((H0 - H, wH, H0 * w0 * (1 + w0) - H * w * (1 + w) + np.where(f, w, 0))), 0)
print(f"{time.perf_counter() - t:.6f}")
EOF

cat > "$dir/noaux.do" <<'EOF'
trelm: n = 1000000; i = (1::n); y = mod(i*13, 7) :< 3; xb = mod(i*7, 97)/97*8 :- 4; o = J(n,1,0); s = J(n,1,1); lnf = g = h = J(n,1,.)
timer clear 1
timer on 1
trelm: d = __gsem_eval_noaux(2, 2, s, y, xb, o, lnf, g, h)
timer off 1
timer list 1
EOF

cat > "$dir/scale.do" <<'EOF'
trelm: n = 1000000; i = (1::n); t = .5 :+ mod(i*13, 17)/4; Y = (t, (mod(i, 3) :== 0):*t/2, mod(i, 4) :!= 0); xb = mod(i*7, 97)/97 :- .5; o = J(n,1,0); s = J(n,1,1); lnf = J(n,1,.); g = J(n,2,.); h = J(n,3,.)
timer clear 1
timer on 1
trelm: d = __gsem_eval_scale(15, 2, s, Y, xb, o, .3, lnf, g, h)
timer off 1
timer list 1
EOF

peer_compare "peer_gsem: __gsem_eval_noaux id 2 order 2 vs numpy, 10^6" noaux.do "$py" gsem.py logit 1000000
peer_compare "peer_gsem: __gsem_eval_scale id 15 order 2 vs numpy, 10^6" scale.do "$py" gsem.py weibull 1000000
