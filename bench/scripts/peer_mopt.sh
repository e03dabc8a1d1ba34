#!/usr/bin/env bash
# The optimiser's kernels against numpy and statsmodels doing the same work
# on the same data, each timed inside its own program (the data are made
# first, outside the timing):
#   _mopt_logit_d2() at level 2 (log likelihood, gradient, Hessian) against
#     numpy (X @ b, the logistic, X' g, X' W X) and statsmodels' Logit
#     (loglike + score + hessian), at 10^6 x 20 and 10^7 x 10;
#   _mopt_matsum_xx() of 10^6 x 50 against numpy X.T @ (d[:,None] * X);
#   _mopt_xb() of 10^6 x 50 against numpy X @ b;
#   _mopt_vecsum() over a view of a factor of 100 levels, 10^6
#     observations, against np.bincount(level, weights=s).
# X[i, j] = mod(i j, 97) / 97 - .5 (i, j from 1), y = mod(13 i, 7) < 3,
# b_j = (mod(j, 5) - 2) / 10, the constant .1; d and s mod(13 i, 17) / 17 - .5.
# The goal of each row: a ratio of at most 1 against the faster peer.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/mopt.py" <<'EOF'
import sys, time, warnings
import numpy as np
warnings.simplefilter("ignore")
what, n, k = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
i = np.arange(1, n + 1, dtype=np.float64)
if what == "vecsum":
    level = np.mod(i * 7, 100).astype(np.int64)
    s = np.mod(i * 13, 17) / 17 - .5
    t = time.perf_counter()
    g = np.bincount(level, weights=s, minlength=100)
    print(f"{time.perf_counter() - t:.6f}")
    sys.exit(0)
X = np.empty((n, k))
for j in range(k):
    X[:, j] = np.mod(i * (j + 1), 97) / 97 - .5
b = (np.mod(np.arange(1, k + 1), 5) - 2) / 10
if what in ("logit", "sm"):
    y = (np.mod(i * 13, 7) < 3).astype(np.float64)
    if what == "sm":
        import statsmodels.api as smapi
        X1 = np.column_stack([X, np.ones(n)])
        model = smapi.Logit(y, X1)
        p1 = np.append(b, .1)
        t = time.perf_counter()
        ll, sc, H = model.loglike(p1), model.score(p1), model.hessian(p1)
    else:
        t = time.perf_counter()
        xb = X @ b + .1
        p = 1 / (1 + np.exp(-xb))
        ll = np.sum(np.where(y != 0, np.log(p), np.log1p(-p)))
        r = y - p
        g = np.append(X.T @ r, r.sum())
        w = p * (1 - p)
        H = -(X.T @ (w[:, None] * X))
elif what == "matsum":
    d = np.mod(i * 13, 17) / 17 - .5
    t = time.perf_counter()
    H = X.T @ (d[:, None] * X)
elif what == "xb":
    t = time.perf_counter()
    xb = X @ b
print(f"{time.perf_counter() - t:.6f}")
EOF

# mo_do FILE N K LINE: a do-file making X (N x K), y, b and d, then LINE
# under timer 1.
mo_do() {
  cat > "$dir/$1" <<EOF
trelm: n = $2; k = $3; i = (1::n); X = J(n, k, 0); for (j=1; j<=k; j++) X[., j] = mod(i*j, 97)/97 :- .5; y = mod(i*13, 7) :< 3; b = (mod((1..k), 5) :- 2)/10; d = mod(i*13, 17)/17 :- .5
timer clear 1
timer on 1
trelm: $4
timer off 1
timer list 1
EOF
}

mo_do logit20.do 1000000 20 '_mopt_logit_d2(2, y, &X, NULL, NULL, (b, .1), v=., pp=., g=., H=.)'
mo_do logit10.do 10000000 10 '_mopt_logit_d2(2, y, &X, NULL, NULL, (b, .1), v=., pp=., g=., H=.)'
mo_do matsum.do 1000000 50 'H = _mopt_matsum_xx(&X, 0, NULL, d, v=0)'
mo_do xb.do 1000000 50 'xb = _mopt_xb(&X, 0, b, 1, k, NULL, 0, 0)'
cat > "$dir/vecsum.do" <<'EOF'
_dsasys Nmax 1000001
set obs 1000000
generate double level = mod(_n * 7, 100)
generate double s = mod(_n * 13, 17) / 17 - .5
trelm: ov_view(V=., ., "i.level"); ov_view(S=., ., "s"); v = 0
timer clear 1
timer on 1
trelm: g = _mopt_vecsum(&V, 0, NULL, S, 1, v)
timer off 1
timer list 1
EOF

peer_compare "peer_mopt: _mopt_logit_d2 level 2 vs numpy, 10^6 x 20" logit20.do "$py" mopt.py logit 1000000 20
peer_compare "peer_mopt: _mopt_logit_d2 level 2 vs statsmodels Logit, 10^6 x 20" logit20.do "$py" mopt.py sm 1000000 20
peer_compare "peer_mopt: _mopt_logit_d2 level 2 vs numpy, 10^7 x 10" logit10.do "$py" mopt.py logit 10000000 10
peer_compare "peer_mopt: _mopt_logit_d2 level 2 vs statsmodels Logit, 10^7 x 10" logit10.do "$py" mopt.py sm 10000000 10
peer_compare "peer_mopt: _mopt_matsum_xx vs numpy X.T @ (d X), 10^6 x 50" matsum.do "$py" mopt.py matsum 1000000 50
peer_compare "peer_mopt: _mopt_xb vs numpy X @ b, 10^6 x 50" xb.do "$py" mopt.py xb 1000000 50
peer_compare "peer_mopt: _mopt_vecsum over a 100-level factor view vs np.bincount, 10^6" vecsum.do "$py" mopt.py vecsum 1000000 0
