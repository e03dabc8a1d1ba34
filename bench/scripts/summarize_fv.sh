#!/usr/bin/env bash
# summarize of a factor variable's indicators: summarize i.a, a of 100
# levels over 10^6 observations, against summarize of the same 100
# indicator variables made beforehand by fvrevar, in the same session and
# the same run; the best of several turns of each (BENCH_RUNS, default 5),
# and their ratio (goal: at most 1.5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
runs=${BENCH_RUNS:-5}
{
  echo '_dsasys Nmax 1000001'
  echo '_dsasys Kmax 1000'
  echo 'set obs 1000000'
  echo 'generate long a = mod(_n * 7919, 100) + 1'
  echo 'fvrevar ibn.a'
  echo 'local ind `r(varlist)'"'"
  for r in $(seq 1 "$runs"); do
    echo "timer on $((10 + r))"
    echo 'quietly summarize i.a'
    echo "timer off $((10 + r))"
    echo "timer on $((30 + r))"
    echo 'quietly summarize `ind'"'"
    echo "timer off $((30 + r))"
  done
  echo 'timer list'
} > "$dir/fv.do"
(cd "$dir" && printf 'do fv.do\n' | HOME="$dir" "$orvel" -q) |
  awk -v runs="$runs" "$figures_awk"'$1 ~ /^[0-9]+:$/ { k = int(substr($1, 1, length($1) - 1)); t = $NF + 0
      g = k < 30 ? 1 : 2
      if (!(g in best) || t < best[g]) best[g] = t }
    END { if (figures_failed) exit 1; printf "summarize_fv: summarize i.a (100 levels, 10^6 obs) best %.3f s; summarize of the 100 fvrevar indicators best %.3f s; ratio %.2f (goal <= 1.5)\n",
            best[1], best[2], ratio(best[1], best[2], "summarize_fv") }'
