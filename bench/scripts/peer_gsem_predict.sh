#!/usr/bin/env bash
# The generalized SEM prediction kernels against numpy computing the same
# outputs on the same data in the same run, each timed inside its own
# program (the data are made first, outside the timing), at N = 10^6:
#   __gsem_predict_dens() id 2 (bernoulli logit): the probability of y with
#     eta clamped to +-18, against numpy's clip, exp and where;
#   __gsem_predict_dens() id 15 (Weibull, proportional hazards): the
#     density of t at ln p = .3;
#   __gsem_mu() id 27 (multinomial logit) with q = 3 and base 2: the four
#     category probabilities into an N x 4 array;
# and __gsem_mu() id 27 into a view onto four double variables against the
# same call into an array (orvel against itself).
# y = mod(13 i, 7) < 3; eta = 8 mod(7 i, 97)/97 - 4 (logit) or
# mod(7 i, 97)/97 - .5 (Weibull, multinomial column 1, with mod(11 i, 89)/89
# - .5 and mod(5 i, 83)/83 - .5 for columns 2 and 3); t = .5 + mod(13 i,
# 17)/4.
# The goals: a ratio of at most 1 against numpy, at most 1.5 for the view.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/predict.py" <<'EOF'
import sys, time
import numpy as np
what, n = sys.argv[1], int(sys.argv[2])
i = np.arange(1, n + 1, dtype=np.float64)
sel = np.ones(n)
if what == "logit":
    y = (np.mod(i * 13, 7) < 3).astype(np.float64)
    xb = np.mod(i * 7, 97) / 97 * 8 - 4
    off = np.zeros(n)
    t = time.perf_counter()
    eta = xb + off
    e = np.exp(np.clip(eta, -18, 18))
    out = np.where(sel != 0, np.where(y != 0, e / (e + 1), 1 / (e + 1)), np.nan)
elif what == "weibull":
    tt = .5 + np.mod(i * 13, 17) / 4
    xb = np.mod(i * 7, 97) / 97 - .5
    off = np.zeros(n)
    a = .3
    t = time.perf_counter()
    eta = xb + off
    p = np.exp(a)
    L = np.log(tt)
    z = p * L + eta
    H = np.exp(z)
    out = np.where(sel != 0, np.exp(z + a - L - H), np.nan)
else:
    eta = np.column_stack((np.mod(i * 7, 97) / 97 - .5, np.mod(i * 11, 89) / 89 - .5, np.mod(i * 5, 83) / 83 - .5))
    R = np.full((n, 4), np.nan)
    t = time.perf_counter()
    E = np.exp(eta)
    S = 1 + E.sum(axis=1)
    keep = sel != 0
    R[keep, 0] = E[keep, 0] / S[keep]
    R[keep, 1] = 1 / S[keep]
    R[keep, 2] = E[keep, 1] / S[keep]
    R[keep, 3] = E[keep, 2] / S[keep]
print(f"{time.perf_counter() - t:.6f}")
EOF

cat > "$dir/logit.do" <<'EOF'
trelm: n = 1000000; i = (1::n); y = mod(i*13, 7) :< 3; xb = mod(i*7, 97)/97*8 :- 4; o = J(n,1,0); s = J(n,1,1); out = J(n,1,.)
timer clear 1
timer on 1
trelm: d = __gsem_predict_dens(2, s, y, xb, ., o, out)
timer off 1
timer list 1
EOF

cat > "$dir/weibull.do" <<'EOF'
trelm: n = 1000000; i = (1::n); t = .5 :+ mod(i*13, 17)/4; Y = (t, J(n,1,0), J(n,1,1)); xb = mod(i*7, 97)/97 :- .5; o = J(n,1,0); s = J(n,1,1); out = J(n,1,.)
timer clear 1
timer on 1
trelm: d = __gsem_predict_dens(15, s, Y, xb, .3, o, out)
timer off 1
timer list 1
EOF

# The multinomial case, into an array (mu.do) or through a view onto the
# dataset (mu_view.do); both sessions hold the same dataset.
mu_setup='_dsasys Nmax 1000001
set obs 1000000
generate double p1 = .
generate double p2 = .
generate double p3 = .
generate double p4 = .
trelm: n = 1000000; i = (1::n); E = (mod(i*7, 97)/97 :- .5, mod(i*11, 89)/89 :- .5, mod(i*5, 83)/83 :- .5); s = J(n,1,1); R = J(n,4,.); V = .; ov_view(V, ., ("p1","p2","p3","p4"))'
printf '%s\ntimer clear 1\ntimer on 1\ntrelm: d = __gsem_mu(R, 1, (1,1,1,1), 27, s, 1, 0, 0, 2, E)\ntimer off 1\ntimer list 1\n' "$mu_setup" > "$dir/mu.do"
printf '%s\ntimer clear 1\ntimer on 1\ntrelm: d = __gsem_mu(V, 1, (1,1,1,1), 27, s, 1, 0, 0, 2, E)\ntimer off 1\ntimer list 1\n' "$mu_setup" > "$dir/mu_view.do"

peer_compare "peer_gsem_predict: __gsem_predict_dens id 2 vs numpy, 10^6" logit.do "$py" predict.py logit 1000000
peer_compare "peer_gsem_predict: __gsem_predict_dens id 15 vs numpy, 10^6" weibull.do "$py" predict.py weibull 1000000
peer_compare "peer_gsem_predict: __gsem_mu id 27 q 3 vs numpy, 10^6" mu.do "$py" predict.py mlogit 1000000
peer_compare "peer_gsem_predict: __gsem_mu id 27 q 3 into a view vs into an array, 10^6" mu_view.do orvel_timer mu.do
