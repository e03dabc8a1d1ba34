#!/usr/bin/env bash
# The random-effects logit by 12-point quadrature: _XTRENORM on 10^5
# observations in 10^4 panels of 10 with 10 regressors against R lme4's
# glmer(nAGQ = 12) on the same data (written once by orvel, read by R
# before its timer starts); one _XTLLCalc evaluation with its derivatives
# beside the fit; the fit again at 10^6 observations (10^5 panels).
#
# BENCH_RUNS sets the turns (default 1: the peer takes minutes); XTRE_BIG=0
# skips the 10^6 rows; XTRE_PEER_BIG=1 also runs the peer there.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages r-base-core r-cran-lme4 || true
export BENCH_RUNS=${BENCH_RUNS:-1}

make_data() {  # N panels-of-10 file
  cat > "$dir/gen$1.do" <<DO
_dsasys Nmax $(($1 + 1))
set obs $1
set seed 11
generate long id = ceil(_n / 10)
generate double u = rnormal() * 0.8
replace u = u[10 * (id - 1) + 1]
generate double xb = -0.2 + u
forvalues j = 1/10 {
    generate double x\`j' = rnormal()
    replace xb = xb + 0.05 * \`j' * x\`j'
}
generate byte y = runiform() < 1 / (1 + exp(-xb))
generate byte one = 1
drop u xb
DO
  cat > "$dir/fit$1.do" <<DO
quietly do gen$1.do
matrix b0 = J(1, 12, 0)
timer on 1
quietly _XTRENORM y x1-x10, i(id) w(one) b(b0) logit quad(12) nolog
timer off 1
matrix b = e(b)
generate double xb = 0
forvalues j = 1/10 {
    quietly replace xb = xb + b[1,\`j'] * x\`j'
}
quietly replace xb = xb + b[1,11]
generate double lnf = .
timer on 2
_XTLLCalc y x1-x10, xbeta(xb) w(one) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) logit quad(12)
timer off 2
display "ll " %12.4f e(ll) " " %12.4f lnf[_N]
timer list
DO
}

make_data 100000
orvel_do 'quietly do gen100000.do' 'outsheet y id x1-x10 using re.csv, comma replace'
cat > "$dir/glmer.R" <<'R'
suppressMessages(library(lme4))
d <- read.csv("re.csv")
f <- y ~ x1 + x2 + x3 + x4 + x5 + x6 + x7 + x8 + x9 + x10 + (1 | id)
t <- system.time(m <- glmer(f, data = d, family = binomial, nAGQ = 12))[["elapsed"]]
cat(sprintf("%.4f\n", t))
cat(sprintf("glmer logLik %.4f\n", as.numeric(logLik(m))), file = stderr())
R

if Rscript -e 'library(lme4)' > /dev/null 2>&1; then
  peer_compare "peer_xtre: _XTRENORM logit quad(12) 10^5 obs / 10^4 panels x 10 vs R glmer(nAGQ = 12)" fit100000.do Rscript glmer.R
else
  echo "peer_xtre: _XTRENORM logit quad(12) 10^5: $(orvel_timer fit100000.do) s (R lme4 is not installed)"
fi
# Both timers of one run: the fit and one evaluation with derivatives.
fit_and_eval() {
  (cd "$dir" && printf 'do %s\n' "$1" | HOME="$dir" "$orvel" -q) |
    awk -v label="$2" "$figures_awk"'$1 == "1:" { f = $NF } $1 == "2:" { e = $NF }
      END { printf "%s: fit %.4f s, one _XTLLCalc todo(1) %.4f s, ratio %.3f (goal <= 0.25)\n", label, f, e, ratio(e, f, label) }'
}
fit_and_eval fit100000.do "peer_xtre: 10^5 obs"

if [ "${XTRE_BIG:-1}" = 1 ]; then
  make_data 1000000
  if [ "${XTRE_PEER_BIG:-0}" = 1 ] && Rscript -e 'library(lme4)' > /dev/null 2>&1; then
    orvel_do 'quietly do gen1000000.do' 'outsheet y id x1-x10 using re.csv, comma replace'
    peer_compare "peer_xtre: _XTRENORM logit quad(12) 10^6 obs / 10^5 panels vs R glmer(nAGQ = 12)" fit1000000.do Rscript glmer.R
  fi
  fit_and_eval fit1000000.do "peer_xtre: 10^6 obs"
fi
