#!/usr/bin/env bash
# Cox regression and conditional logit on data written once by orvel and
# read by every peer before its timer starts: cox with 10^6 observations of
# 5 covariates, tied integer times and 80% failures (Breslow and Efron)
# against R's coxph and statsmodels PHReg; _clogit with 10^6 observations in
# 2 x 10^5 groups of 5, 5 covariates, one and two positives per group,
# against R's exact clogit (and statsmodels ConditionalLogit at 10^5, which
# takes minutes at 10^6); cox with a time-varying covariate (quadratic in
# the records by design) at 10^4 against coxph with tt().
#
# BENCH_RUNS sets the turns (default 2 here); ORVEL_THREADS the threads.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels r-cran-survival || true
export BENCH_RUNS=${BENCH_RUNS:-2}

cat > "$dir/gen_cox.do" <<'DO'
_dsasys Nmax 1000001
set obs 1000000
set seed 11
forvalues j = 1/5 {
    generate double x`j' = rnormal()
}
generate double t = ceil(20 * rexponential(1) * exp(-(0.1 * x1 - 0.2 * x2 + 0.3 * x3)))
generate byte d = runiform() < 0.8
DO
cat > "$dir/gen_cl.do" <<'DO'
_dsasys Nmax 1000001
set obs 1000000
set seed 5
generate long g = ceil(_n / 5)
forvalues j = 1/5 {
    generate double x`j' = rnormal()
}
generate double u = 0.3 * x1 - 0.2 * x2 + 0.1 * x3 + rnormal()
bysort g (u): generate byte y1 = _n == _N
by g: generate byte y2 = _n >= _N - 1
drop u
DO
cat > "$dir/make.do" <<'DO'
quietly do gen_cox.do
outsheet t d x1-x5 using cox.csv, comma replace
drop _all
quietly do gen_cl.do
outsheet g y1 y2 x1-x5 using cl.csv, comma replace
DO
orvel_do 'do make.do'

for m in breslow efron; do
  cat > "$dir/cox_$m.do" <<DO
quietly do gen_cox.do
timer on 1
quietly cox t x1-x5, dead(d) $m
timer off 1
timer list 1
DO
done
cat > "$dir/cox_tvc.do" <<'DO'
quietly do gen_cox.do
quietly keep in 1/10000
timer on 1
quietly cox t x1 x2, dead(d) tvc(x3)
timer off 1
timer list 1
DO
for k in 1 2; do
  cat > "$dir/cl$k.do" <<DO
quietly do gen_cl.do
timer on 1
quietly _clogit y$k x1-x5, group(g)
timer off 1
timer list 1
DO
  cat > "$dir/cl${k}_small.do" <<DO
quietly do gen_cl.do
quietly keep in 1/100000
timer on 1
quietly _clogit y$k x1-x5, group(g)
timer off 1
timer list 1
DO
done

cat > "$dir/cox.R" <<'R'
suppressMessages(library(survival))
args <- commandArgs(TRUE)
d <- read.csv("cox.csv")
if (args[1] == "tvc") {
  d <- d[1:10000, ]
  t <- system.time(coxph(Surv(t, d) ~ x1 + x2 + tt(x3), data = d, ties = "breslow",
                         tt = function(x, t, ...) x * t))[["elapsed"]]
} else {
  t <- system.time(coxph(Surv(t, d) ~ x1 + x2 + x3 + x4 + x5, data = d, ties = args[1]))[["elapsed"]]
}
cat(sprintf("%.4f\n", t))
R
cat > "$dir/cl.R" <<'R'
suppressMessages(library(survival))
args <- commandArgs(TRUE)
d <- read.csv("cl.csv")
y <- if (args[1] == "1") d$y1 else d$y2
t <- system.time(clogit(y ~ x1 + x2 + x3 + x4 + x5 + strata(g), data = d, method = "exact"))[["elapsed"]]
cat(sprintf("%.4f\n", t))
R
cat > "$dir/sm.py" <<'PY'
import sys, time
import numpy as np
if sys.argv[1] == "phreg":
    from statsmodels.duration.hazard_regression import PHReg
    d = np.loadtxt("cox.csv", delimiter=",", skiprows=1)
    t = time.perf_counter()
    PHReg(d[:, 0], d[:, 2:7], status=d[:, 1], ties=sys.argv[2]).fit()
else:
    from statsmodels.discrete.conditional_models import ConditionalLogit
    d = np.loadtxt("cl.csv", delimiter=",", skiprows=1, max_rows=100000)
    col = 1 if sys.argv[2] == "1" else 2
    t = time.perf_counter()
    ConditionalLogit(d[:, col], d[:, 3:8], groups=d[:, 0]).fit(disp=0)
print(f"{time.perf_counter() - t:.4f}")
PY

have_r=0
Rscript -e 'library(survival)' > /dev/null 2>&1 && have_r=1
for m in breslow efron; do
  [ $have_r = 1 ] && peer_compare "peer_cox_clogit: cox $m 10^6 x 5 vs R coxph" cox_$m.do Rscript cox.R $m
  peer_compare "peer_cox_clogit: cox $m 10^6 x 5 vs statsmodels PHReg" cox_$m.do "$py" sm.py phreg $m
done
for k in 1 2; do
  [ $have_r = 1 ] && peer_compare "peer_cox_clogit: _clogit $k positive(s) 10^6 in groups of 5 vs R clogit exact" cl$k.do Rscript cl.R $k
  peer_compare "peer_cox_clogit: _clogit $k positive(s) 10^5 in groups of 5 vs statsmodels ConditionalLogit" \
    cl${k}_small.do "$py" sm.py clogit $k
done
if [ $have_r = 1 ]; then
  peer_compare "peer_cox_clogit: cox tvc() 10^4 vs R coxph tt()" cox_tvc.do Rscript cox.R tvc
else
  echo "peer_cox_clogit: cox tvc() 10^4: $(orvel_timer cox_tvc.do) s (R survival is not installed)"
fi
