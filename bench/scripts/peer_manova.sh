#!/usr/bin/env bash
# The multivariate analysis of variance against R, each timed inside its own
# program after the data are made: 10^6 observations, five dependent
# variables, factors of 10 and 8 levels (every level its own column: 19 with
# the constant), `_manova y1-y5 = i.a i.b` against R's manova() with
# summary(test = "Wilks") (goal: at most 1x); the same model by _manova10
# (goal: at most 1.5x _manova).
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages r-base-core
N=1000000

cat > "$dir/data.do" <<EOF2
_dsasys Nmax $((N + 1))
set obs $N
generate a = 1 + mod(_n * 7, 10)
generate b = 1 + mod(int(_n / 10) * 3 + int(_n / 97), 8)
generate double y1 = mod(_n * 31, 101) / 7 + a
generate double y2 = mod(_n * 17, 89) / 5 + 2 * b
generate double y3 = mod(_n * 13, 97) / 3 + mod(a * b, 5)
generate double y4 = mod(_n * 29, 83) / 11 + y1 / 4
generate double y5 = mod(_n * 23, 79) / 2 - b
EOF2
cat > "$dir/fit.do" <<'EOF2'
do data.do
timer clear
timer on 1
quietly _manova y1-y5 = i.a i.b
timer off 1
timer list
EOF2
cat > "$dir/manova.R" <<EOF2
n <- 1:$N
a <- 1 + (n * 7) %% 10
b <- 1 + (floor(n / 10) * 3 + floor(n / 97)) %% 8
y1 <- ((n * 31) %% 101) / 7 + a
y2 <- ((n * 17) %% 89) / 5 + 2 * b
y3 <- ((n * 13) %% 97) / 3 + (a * b) %% 5
y4 <- ((n * 29) %% 83) / 11 + y1 / 4
y5 <- ((n * 23) %% 79) / 2 - b
fa <- factor(a); fb <- factor(b)
t <- system.time(s <- summary(manova(cbind(y1, y2, y3, y4, y5) ~ fa + fb), test = "Wilks"))[["elapsed"]]
cat(sprintf("%.6f\n", t))
EOF2
peer_compare "peer_manova: _manova y1-y5 = i.a i.b, 10^6 obs, 10 x 8 levels vs R manova() + summary(test=\"Wilks\")" \
  fit.do Rscript manova.R

# The test of a term after the fit, timed beside the fit itself (goal: one
# test at most 0.05x): it works on the saved cross-products, never on the
# data, so one test is below the timer's resolution and 100 are timed (the
# ratio printed is that of 100 tests to one fit).
cat > "$dir/test.do" <<'EOF2'
do data.do
quietly _manova y1-y5 = i.a i.b
timer clear
timer on 1
forvalues i = 1/100 {
    quietly _manovatest a
}
timer off 1
timer list
EOF2
peer_compare "peer_manova: 100 x _manovatest a after _manova y1-y5 = i.a i.b, 10^6 obs, vs one _manova fit" \
  test.do orvel_timer fit.do

# The version-10 fit of the same model beside the current one (goal: at
# most 1.5x): its design columns come from the cells found in the data.
cat > "$dir/fit10.do" <<'EOF2'
do data.do
timer clear
timer on 1
quietly _manova10 y1-y5 = a b
timer off 1
timer list
EOF2
peer_compare "peer_manova: _manova10 y1-y5 = a b, 10^6 obs, 10 x 8 levels vs _manova y1-y5 = i.a i.b" \
  fit10.do orvel_timer fit.do
