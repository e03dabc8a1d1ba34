#!/usr/bin/env bash
# The analysis of variance of a regression against R, each timed inside its
# own program after the data are made: 10^6 observations, two 8-level
# factors and their interaction (every level its own column: 81 with the
# constant), `_regress y i.a##i.b, AnovaExtras` then `_reg_to_anova,
# buildit` against the faster of R's aov(y ~ a*b) and anova(lm(y ~ a*b))
# (goal: at most 1x); and `buildit` alone against its `_regress` (goal: at
# most 0.3x).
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
cat > "$dir/both.do" <<'EOF2'
do data.do
timer clear
timer on 1
quietly _regress y i.a##i.b, AnovaExtras
quietly _reg_to_anova, buildit
timer off 1
timer on 2
quietly _regress y i.a##i.b, AnovaExtras
timer off 2
timer on 3
quietly _reg_to_anova, buildit
timer off 3
timer list
EOF2
cat > "$dir/aov.R" <<EOF2
n <- 1:$N
a <- factor(1 + (n * 7) %% 8)
b <- factor(1 + (floor(n / 8) * 3 + floor(n / 97)) %% 8)
y <- ((n * 31) %% 101) / 7 + as.integer(a) + 2 * as.integer(b) + (as.integer(a) * as.integer(b)) %% 5
t1 <- system.time(r1 <- summary(aov(y ~ a * b)))[["elapsed"]]
t2 <- system.time(r2 <- anova(lm(y ~ a * b)))[["elapsed"]]
cat(sprintf("%.6f\n", min(t1, t2)))
EOF2
peer_compare "peer_reg_to_anova: _regress y i.a##i.b + _reg_to_anova, buildit, 10^6 obs, 8 x 8 levels vs the faster of R aov() and anova(lm())" \
  both.do Rscript aov.R
best_r=""; best_b=""
for r in $(seq 1 "${BENCH_RUNS:-5}"); do
  tr_=$(orvel_timer both.do 2); tb=$(orvel_timer both.do 3)
  need_time "$tr_" "peer_reg_to_anova: _regress, turn $r"
  need_time "$tb" "peer_reg_to_anova: buildit, turn $r"
  if [ -z "$best_r" ] || awk -v a="$tr_" -v b="$best_r" 'BEGIN { exit !(a < b) }'; then best_r=$tr_; fi
  if [ -z "$best_b" ] || awk -v a="$tb" -v b="$best_b" 'BEGIN { exit !(a < b) }'; then best_b=$tb; fi
done
printf "peer_reg_to_anova: buildit alone best %.4f s, its _regress best %.4f s, ratio %.2f (goal <= 0.3) (%d threads)\n" \
  "$best_b" "$best_r" "$(awk -v a="$best_b" -v b="$best_r" "$figures_awk"'BEGIN { print ratio(a, b, "peer_reg_to_anova") }')" "$(orvel_threads)"
