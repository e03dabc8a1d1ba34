#!/usr/bin/env bash
# The likelihood estimators on one data set written once by orvel and read
# by every peer before its timer starts: _logit and _probit with 10^6
# observations of 10 regressors against statsmodels Logit/Probit and R's
# glm.fit, _tobit with 10^6 x 5 against R's survreg, _qreg with 10^5 x 5
# and of y on x1-x3 against statsmodels QuantReg; _GetAdap over 10^5 panels of 5 and _xtzw
# over 10^4 panels are timed alone.
#
# BENCH_RUNS sets the turns (default 3 here); ORVEL_THREADS the threads.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels r-cran-survival || true
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/make.do" <<'DO'
_dsasys Nmax 1000001
set obs 1000000
set seed 7
forvalues j = 1/10 {
    generate double x`j' = rnormal()
}
generate double xb = 0.2
forvalues j = 1/10 {
    replace xb = xb + 0.1 * `j' / 10 * x`j'
}
generate byte y = runiform() < 1 / (1 + exp(-xb))
generate double yc = max(0, xb + rnormal())
drop xb
outsheet y yc x1-x10 using bin.csv, comma replace
DO
orvel_do 'do make.do'

# Each orvel run makes the same data again (the same seed) before its timer.
load='quietly do gen.do'
grep -v outsheet "$dir/make.do" > "$dir/gen.do"
for m in logit probit; do
  cat > "$dir/$m.do" <<DO
$load
timer on 1
quietly _$m y x1-x10
timer off 1
timer list 1
DO
done
cat > "$dir/tobit.do" <<DO
$load
timer on 1
quietly _tobit yc x1-x5, ll(0)
timer off 1
timer list 1
DO
cat > "$dir/qreg.do" <<DO
$load
quietly keep in 1/100000
timer on 1
quietly _qreg yc x1-x5
timer off 1
timer list 1
DO
# The issue's form: the binary outcome on three regressors, the peer's
# standard errors asked for.
cat > "$dir/qreg3.do" <<DO
$load
quietly keep in 1/100000
timer on 1
quietly _qreg y x1 x2 x3
timer off 1
timer list 1
DO
cat > "$dir/sm.py" <<'PY'
import sys, time
import numpy as np
import statsmodels.api as sm
d = np.loadtxt("bin.csv", delimiter=",", skiprows=1)
y, X = d[:, 0], sm.add_constant(d[:, 2:12])
model = sys.argv[1]
t = time.perf_counter()
if model == "logit":
    sm.Logit(y, X).fit(disp=0)
elif model == "probit":
    sm.Probit(y, X).fit(disp=0)
elif model == "qreg3":
    Xq = sm.add_constant(d[:100000, 2:5])
    t = time.perf_counter()
    sm.QuantReg(d[:100000, 0], Xq).fit(q=0.5).bse
else:
    Xq = sm.add_constant(d[:100000, 2:7])
    t = time.perf_counter()
    sm.QuantReg(d[:100000, 1], Xq).fit(q=0.5)
print(f"{time.perf_counter() - t:.4f}")
PY
cat > "$dir/glm.R" <<'R'
args <- commandArgs(TRUE)
d <- as.matrix(read.csv("bin.csv"))
X <- cbind(1, d[, 3:12])
fam <- if (args[1] == "logit") binomial() else binomial(link = "probit")
t <- system.time(glm.fit(X, d[, 1], family = fam))[["elapsed"]]
cat(sprintf("%.4f\n", t))
R
cat > "$dir/surv.R" <<'R'
suppressMessages(library(survival))
d <- read.csv("bin.csv")
t <- system.time(survreg(Surv(yc, yc > 0, type = "left") ~ x1 + x2 + x3 + x4 + x5, data = d, dist = "gaussian"))[["elapsed"]]
cat(sprintf("%.4f\n", t))
R

for m in logit probit; do
  peer_compare "peer_likelihood: _$m 10^6 x 10 vs statsmodels" $m.do "$py" sm.py $m
  command -v Rscript > /dev/null && peer_compare "peer_likelihood: _$m 10^6 x 10 vs R glm.fit" $m.do Rscript glm.R $m
done
if Rscript -e 'library(survival)' > /dev/null 2>&1; then
  peer_compare "peer_likelihood: _tobit 10^6 x 5 vs R survreg" tobit.do Rscript surv.R
else
  echo "peer_likelihood: _tobit 10^6 x 5: $(orvel_timer tobit.do) s (R survival is not installed)"
fi
peer_compare "peer_likelihood: _qreg 10^5 x 5 vs statsmodels QuantReg" qreg.do "$py" sm.py qreg
peer_compare "peer_likelihood: _qreg y x1 x2 x3 10^5 vs statsmodels QuantReg(q=.5) with its standard errors" qreg3.do "$py" sm.py qreg3

cat > "$dir/adap.do" <<'DO'
_dsasys Nmax 500001
set obs 500000
set seed 3
generate long i = ceil(_n / 5)
generate double x = rnormal()
generate byte y = runiform() < 0.4 + 0.2 * (x > 0)
generate double s = .
generate double h = .
matrix b = (0.5, -0.2, 0)
timer on 1
_GetAdap y x, shat(s) hh(h) ivar(i) b(b) logit
timer off 1
timer list 1
DO
echo "peer_likelihood: _GetAdap 10^5 panels of 5: $(orvel_timer adap.do) s (goal < 5 s)"
cat > "$dir/xtzw.do" <<'DO'
_dsasys Nmax 80001
set obs 80000
generate long id = ceil(_n / 8)
generate long t = _n - 8 * (id - 1)
generate double y = rnormal()
generate double x = rnormal()
generate byte touse = t >= 3
local zv y y y y
local tm 3 4 4 5
local lv 2 2 3 2
local ind x
local w x
timer on 1
_xtzw y, zimat(Zi) zivars(zv) timac(tm) lvmac(lv) indmac(ind) touse(touse) ivar(id) tvar(t) imax(10000) tmin(3) tmax(8) lags(1) zwords(4) indwords(1) aname(A) zwname(ZW) zyname(ZY) wvmac(w) wwords(1)
timer off 1
timer list 1
DO
echo "peer_likelihood: _xtzw 10^4 panels: $(orvel_timer xtzw.do) s (goal < 2 s)"
