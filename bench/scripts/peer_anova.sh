#!/usr/bin/env bash
# The analysis of variance by cells against R, each timed inside its own
# program after the data are made:
#   - _anova10 y a b a*b over 10^6 observations, two 8-level factors and
#     their interaction (81 coefficients), against R's anova(lm(y ~ a*b));
#   - _test of 50 constraints on the 90 coefficients of a 9-level by
#     8-level design with its interaction (goal < 0.5 s), timed over 100
#     tests.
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
generate a = 1 + mod(_n * 7, 8)
generate b = 1 + mod(int(_n / 8) * 3 + int(_n / 97), 8)
generate double y = mod(_n * 31, 101) / 7 + a + 2 * b + mod(a * b, 5)
EOF2
cat > "$dir/anova.do" <<'EOF2'
do data.do
timer clear
timer on 1
quietly _anova10 y a b a*b
timer off 1
timer list 1
EOF2
cat > "$dir/anova.R" <<EOF2
n <- 1:$N
a <- factor(1 + (n * 7) %% 8)
b <- factor(1 + (floor(n / 8) * 3 + floor(n / 97)) %% 8)
y <- ((n * 31) %% 101) / 7 + as.integer(a) + 2 * as.integer(b) + (as.integer(a) * as.integer(b)) %% 5
t <- system.time(r <- anova(lm(y ~ a * b)))[["elapsed"]]
cat(sprintf("%.6f\n", t))
EOF2
peer_compare "peer_anova: _anova10 y a b a*b, 10^6 obs, 8 x 8 levels vs R anova(lm(y ~ a*b))" anova.do Rscript anova.R

# 50 constraints on 90 coefficients: _cons, 9 + 8 main effects, 72 cells.
cat > "$dir/test.do" <<EOF2
_dsasys Nmax 100001
set obs 100000
generate a = 1 + mod(_n, 9)
generate b = 1 + mod(int(_n / 9), 8)
generate double y = mod(_n * 31, 101) / 7 + a + b
quietly _anova10 y a b a*b
forvalues i = 1/50 {
    local c = 1 + mod(\`i' - 1, 8)
    local d = 1 + int((\`i' - 1) / 8)
    quietly _test _b[a[\`c']*b[\`d']] = _b[b[\`d']] / 2, notest accumulate
}
timer clear
timer on 1
forvalues r = 1/100 {
    quietly _test
}
timer off 1
display r(df)
timer list 1
EOF2
best=""
for r in $(seq 1 "${BENCH_RUNS:-5}"); do
  t=$(orvel_timer test.do)
  if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
done
printf "peer_anova: _test of 50 constraints on 90 coefficients: best %.5f s a test (100 in %.3f s; goal < 0.5 s) (%d threads)\n" \
  "$(awk -v t="$best" 'BEGIN { print t / 100 }')" "$best" "$(orvel_threads)"
