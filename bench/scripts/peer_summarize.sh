#!/usr/bin/env bash
# summarize of one double variable of 10^7 observations against numpy's
# x.mean(), x.std(ddof=1), x.min() and x.max() of the same values, each
# timed inside its own program (the values are made first, outside the
# timing); then summarize alone at 10^6, 10^7 and 10^8 observations (800 MB
# for the last), the best of three turns each, with the time per
# observation, which stays flat when the time grows linearly.
#
# BENCH_RUNS sets the turns of the comparison (default 5); ORVEL_THREADS
# the threads orvel uses. With ORVEL_BEFORE naming another orvel binary,
# the 10^7 row is also compared with it in the same run (ratio below 1:
# the binary under test is faster).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

# The same values in both: mod(n * 7919, 10007) / 3 for n = 1 .. N is exact
# in integer arithmetic and rounded once by the division.
values='generate double x = mod(_n * 7919, 10007) / 3'
cat > "$dir/summ.do" <<EOF
_dsasys Nmax 10000001
set obs 10000000
$values
timer on 1
summarize x
timer off 1
timer list 1
EOF
cat > "$dir/np.py" <<'EOF'
import time
import numpy as np
x = (np.arange(1, 10**7 + 1, dtype=np.int64) * 7919 % 10007) / 3.0
t = time.perf_counter()
r = (x.mean(), x.std(ddof=1), x.min(), x.max())
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF
peer_compare "peer_summarize: summarize x, 10^7 doubles vs numpy mean+std+min+max" summ.do "$py" np.py

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_summarize: summarize x, 10^7 doubles vs $before" summ.do \
    sh -c "printf 'do summ.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
fi

# Scaling: a fresh dataset of each size, summarize timed in three turns of
# 10^8 / N runs each (the timer counts milliseconds).
{
  echo '_dsasys Nmax 100000001'
  t=10
  for n in 1000000 10000000 100000000; do
    echo 'drop _all'
    echo "set obs $n"
    echo "$values"
    for r in 1 2 3; do
      echo "timer on $((t + r))"
      echo "forvalues i = 1/$((100000000 / n)) {"
      echo 'quietly summarize x'
      echo '}'
      echo "timer off $((t + r))"
    done
    t=$((t + 10))
  done
  echo 'timer list'
} > "$dir/scale.do"
(cd "$dir" && printf 'do scale.do\n' | HOME="$dir" "$orvel" -q) |
  awk -v threads="$(orvel_threads)" '$1 ~ /^[0-9]+:$/ { k = int(substr($1, 1, length($1) - 1)); g = int(k / 10); t = $NF + 0
      if (!(g in best) || t < best[g]) best[g] = t }
    END { n = 100000
      for (g = 1; g <= 3; g++) { n *= 10; t = best[g] / (100000000 / n)
        printf "peer_summarize: scaling, summarize x of %d doubles: best %.4f s, %.2f ns per observation (%d threads)\n",
          n, t, t / n * 1e9, threads } }'
