#!/usr/bin/env bash
# Multinomial and ordered outcomes, and the statistics after a linear fit:
# _mlogit with 10^6 observations, 5 outcomes and 10 regressors against
# statsmodels MNLogit (Newton) and R's nnet::multinom; _ologit 10^6 x 10
# with 5 categories against statsmodels OrderedModel and R's MASS::polr,
# on one data set written once by orvel and read by every peer before its
# timer starts; then _predict xb and stdp after _regress over 10^7 x 10
# against numpy's X @ b and row quadratic form, and _huber against numpy's
# HC0 sandwich, each making the same values itself.
#
# BENCH_RUNS sets the turns (default 3 here); ORVEL_THREADS the threads.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels r-cran-mass r-cran-nnet || true
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/make.do" <<'DO'
_dsasys Nmax 1000001
set obs 1000000
set seed 11
forvalues j = 1/10 {
    generate double x`j' = rnormal()
}
generate double xb = 0
forvalues j = 1/10 {
    replace xb = xb + 0.05 * `j' * x`j'
}
generate double u = runiform()
replace u = xb + ln(u / (1 - u))
generate byte yo = 1 + (u > -1) + (u > 0) + (u > 0.7) + (u > 1.5)
generate double best = -ln(-ln(runiform()))
generate byte ym = 1
forvalues k = 2/5 {
    generate double g = 0.1 * `k' * x1 - 0.05 * `k' * x2 + 0.03 * `k' * x`k' - ln(-ln(runiform()))
    replace ym = `k' if g > best
    replace best = g if g > best
    drop g
}
drop xb u best
DO
cp "$dir/make.do" "$dir/gen.do"
echo 'outsheet ym yo x1-x10 using choice.csv, comma replace' >> "$dir/make.do"
orvel_do 'do make.do'

for m in mlogit:ym ologit:yo; do
  cat > "$dir/${m%%:*}.do" <<DO
quietly do gen.do
timer on 1
quietly _${m%%:*} ${m##*:} x1-x10
timer off 1
timer list 1
DO
done
cat > "$dir/sm.py" <<'PY'
import sys, time, warnings
import numpy as np
import statsmodels.api as sm
warnings.simplefilter("ignore")
d = np.loadtxt("choice.csv", delimiter=",", skiprows=1)
X = d[:, 2:12]
t = time.perf_counter()
if sys.argv[1] == "mlogit":
    sm.MNLogit(d[:, 0], sm.add_constant(X)).fit(method="newton", disp=0)
else:
    from statsmodels.miscmodels.ordinal_model import OrderedModel
    OrderedModel(d[:, 1], X, distr="logit").fit(method="bfgs", disp=0)
print(f"{time.perf_counter() - t:.4f}")
PY
cat > "$dir/r.R" <<'R'
args <- commandArgs(TRUE)
suppressMessages({ library(nnet); library(MASS) })
d <- read.csv("choice.csv")
f <- ~ x1 + x2 + x3 + x4 + x5 + x6 + x7 + x8 + x9 + x10
if (args[1] == "mlogit") {
  d$ym <- factor(d$ym)
  t <- system.time(multinom(update(f, ym ~ .), data = d, trace = FALSE, maxit = 1000))[["elapsed"]]
} else {
  d$yo <- factor(d$yo, ordered = TRUE)
  t <- system.time(polr(update(f, yo ~ .), data = d, method = "logistic"))[["elapsed"]]
}
cat(sprintf("%.4f\n", t))
R
have_r() { command -v Rscript > /dev/null && Rscript -e 'library(nnet); library(MASS)' > /dev/null 2>&1; }
peer_compare "peer_choice: _mlogit 10^6 x 10, 5 outcomes vs statsmodels MNLogit" mlogit.do "$py" sm.py mlogit
# The slowest peers take a minute or two a turn: one turn each.
have_r && BENCH_RUNS=1 peer_compare "peer_choice: _mlogit 10^6 x 10, 5 outcomes vs R nnet::multinom" mlogit.do Rscript r.R mlogit
BENCH_RUNS=1 peer_compare "peer_choice: _ologit 10^6 x 10, 5 categories vs statsmodels OrderedModel" ologit.do "$py" sm.py ologit
have_r && peer_compare "peer_choice: _ologit 10^6 x 10, 5 categories vs R MASS::polr" ologit.do Rscript r.R ologit

# After a linear fit over 10^7 x 10: the same values in orvel and numpy.
N=10000000
cat > "$dir/lin.do" <<DO
_dsasys Nmax $((N + 1))
set obs $N
forvalues j = 1/10 {
    generate double x\`j' = mod(_n * (7919 + \`j'), 10007) / 97
}
generate double y = mod(_n * 31, 101) / 7 + x1 + 2 * x2
quietly _regress y x1-x10
DO
for s in xb stdp; do
  cat > "$dir/p_$s.do" <<DO
do lin.do
timer on 1
quietly _predict double p, $s
timer off 1
timer list 1
DO
done
cat > "$dir/hub.do" <<'DO'
do lin.do
quietly _predict double e, residuals
generate byte h = 1
timer on 1
quietly _huber e h
timer off 1
timer list 1
DO
cat > "$dir/np.py" <<PY
import sys, time
import numpy as np
n = np.arange(1, $N + 1, dtype=np.int64)
X = np.empty(($N, 11))
for j in range(10):
    X[:, j] = (n * (7919 + j + 1) % 10007) / 97
X[:, 10] = 1.0
y = (n * 31 % 101) / 7 + X[:, 0] + 2 * X[:, 1]
b = np.linalg.lstsq(X, y, rcond=None)[0]
V = np.linalg.inv(X.T @ X)
what = sys.argv[1]
if what == "hub":
    e = y - X @ b
t = time.perf_counter()
if what == "xb":
    p = X @ b
elif what == "stdp":
    p = np.sqrt(np.einsum("ij,ij->i", X @ V, X))
else:
    Bi = np.linalg.inv(X.T @ X)
    M = X.T @ (X * (e * e)[:, None])
    Vh = Bi @ M @ Bi
print(f"{time.perf_counter() - t:.4f}")
PY
peer_compare "peer_choice: _predict xb, 10^7 x 10 vs numpy X @ b (the goal: <= 1.0)" p_xb.do "$py" np.py xb
peer_compare "peer_choice: _predict stdp, 10^7 x 10 vs numpy row quadratic form" p_stdp.do "$py" np.py stdp
peer_compare "peer_choice: _huber, 10^7 x 10 vs numpy HC0 sandwich" hub.do "$py" np.py hub
