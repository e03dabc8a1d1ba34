#!/usr/bin/env bash
# One Newton step of a logit with 10 covariates through the evaluator
# commands (mleval, mlsum, mlvecsum, mlmatsum) at 10^6 and 10^7
# observations, against numpy doing the same four steps (X b, the sum of
# the log likelihood, X'(y - p), X' diag(p(1 - p)) X) in the same run;
# then the whole fit (Newton steps until the step's length is below 1e-8)
# against statsmodels' GLM with the binomial family, and R's glm.fit when
# Rscript is installed. Each program times itself; the data are made first,
# outside the timing.
#
# BENCH_RUNS sets the turns of each comparison (default 3); ORVEL_THREADS
# the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-3}

data() {  # N
  cat <<DO
_dsasys Nmax $(($1 + 1))
set obs $1
set seed 12345
forvalues j = 1/10 {
    generate double x\`j' = rnormal()
}
generate double eta = 0.1*(x1+x2+x3+x4+x5) - 0.1*(x6+x7+x8+x9+x10) + 0.2
generate byte y = runiform() < invlogit(eta)
generate byte s = 1
global ML_n 1
global ML_samp s
global ML_x1 x1 x2 x3 x4 x5 x6 x7 x8 x9 x10
global ML_fp1 1
global ML_lp1 11
matrix b = J(1, 11, 0)
matrix colnames b = x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 _cons
DO
}
step='    capture drop xb
    mleval xb = b
    mlsum lnf = y*xb - ln(1+exp(xb))
    mlvecsum lnf g = y - invlogit(xb)
    mlmatsum lnf H = -invlogit(xb)*(1-invlogit(xb))
    matrix b = b + g*invsym(-H)'
for n in 1000000 10000000; do
  { data $n; echo "timer on 1"; echo "$step"; echo "timer off 1"; echo "timer list 1"; } > "$dir/step$n.do"
  { data $n; echo "timer on 1"; echo "forvalues it = 1/25 {"; echo "$step";
    echo '    matrix d = g*invsym(-H)'; echo "    matrix dd = d*d'"; echo '    if el(dd, 1, 1) < 1e-16 continue, break'; echo "}";
    echo "timer off 1"; echo "timer list 1"; } > "$dir/fit$n.do"
done
cat > "$dir/step.py" <<'PY'
import sys, time
import numpy as np
n = int(sys.argv[1]); full = len(sys.argv) > 2
rng = np.random.default_rng(12345)
X = np.column_stack([rng.standard_normal((n, 10)), np.ones(n)])
eta = X @ np.array([.1]*5 + [-.1]*5 + [.2])
y = (rng.random(n) < 1/(1+np.exp(-eta))).astype(np.float64)
b = np.zeros(11)
t = time.perf_counter()
for it in range(25 if full else 1):
    xb = X @ b
    lnf = np.sum(y*xb - np.log1p(np.exp(xb)))
    p = 1/(1+np.exp(-xb))
    g = X.T @ (y - p)
    H = -(X.T * (p*(1-p))) @ X
    d = np.linalg.solve(-H, g)
    b = b + d
    if full and d @ d < 1e-16: break
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
cat > "$dir/glm.py" <<'PY'
import sys, time
import numpy as np
import statsmodels.api as sm
n = int(sys.argv[1])
rng = np.random.default_rng(12345)
X = np.column_stack([rng.standard_normal((n, 10)), np.ones(n)])
eta = X @ np.array([.1]*5 + [-.1]*5 + [.2])
y = (rng.random(n) < 1/(1+np.exp(-eta))).astype(np.float64)
t = time.perf_counter()
sm.GLM(y, X, family=sm.families.Binomial()).fit()
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
cat > "$dir/glm.R" <<'R'
args <- commandArgs(TRUE); n <- as.integer(args[1])
set.seed(12345)
X <- cbind(matrix(rnorm(n * 10), n, 10), 1)
eta <- X %*% c(rep(.1, 5), rep(-.1, 5), .2)
y <- as.numeric(runif(n) < 1/(1+exp(-eta)))
t <- system.time(glm.fit(X, y, family = binomial()))[["elapsed"]]
cat(sprintf("%.4f\n", t))
R
for n in 1000000 10000000; do
  peer_compare "peer_mleval: one logit Newton step, 10 covariates, $n obs, vs numpy" step$n.do "$py" step.py $n
  peer_compare "peer_mleval: logit fit by Newton steps, $n obs, vs numpy" fit$n.do "$py" step.py $n full
  peer_compare "peer_mleval: logit fit by Newton steps, $n obs, vs statsmodels GLM" fit$n.do "$py" glm.py $n
  if command -v Rscript > /dev/null; then
    peer_compare "peer_mleval: logit fit by Newton steps, $n obs, vs R glm.fit" fit$n.do Rscript glm.R $n
  fi
done
