#!/usr/bin/env bash
# generate and replace over a whole column of 10^7 observations against
# numpy doing the same arithmetic on an array of the same values, each timed
# inside its own program (the values are made first, outside the timing):
#  1. generate double y = 2*x + 1 against numpy 2*x + 1;
#  2. replace k = x*x (k a double) against numpy x*x;
# then generate double y = 2*x + 1 alone at 10^6, 10^7 and 10^8
# observations, the best of a few runs each, with the time per observation,
# which stays flat when the time grows linearly.
#
# BENCH_RUNS sets the turns of the comparisons (default 5); ORVEL_THREADS
# the threads orvel uses. With ORVEL_BEFORE naming another orvel binary,
# the two 10^7 rows are also compared with it in the same run (ratio below
# 1: the binary under test is faster).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

# The same values in both: mod(n * 7919, 10007) / 3 for n = 1 .. N is exact
# in integer arithmetic and rounded once by the division.
values='generate double x = mod(_n * 7919, 10007) / 3'
# generate adds a variable to a dataset that holds x alone (the store
# widens every record for it); replace writes k in place.
for what in gen rep; do
  {
    echo '_dsasys Nmax 10000001'
    echo 'set obs 10000000'
    echo "$values"
    if [ $what = rep ]; then echo 'generate double k = 0'; fi
    echo 'timer on 1'
    if [ $what = gen ]; then echo 'generate double y = 2*x + 1'; else echo 'replace k = x*x'; fi
    echo 'timer off 1'
    echo 'timer list 1'
  } > "$dir/$what.do"
done
cat > "$dir/np.py" <<'EOF2'
import sys, time
import numpy as np
x = (np.arange(1, 10**7 + 1, dtype=np.int64) * 7919 % 10007) / 3.0
t = time.perf_counter()
y = 2*x + 1 if sys.argv[1] == "gen" else x*x
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF2
peer_compare "peer_generate: generate double y = 2*x + 1, 10^7 obs vs numpy 2*x+1" gen.do "$py" np.py gen
peer_compare "peer_generate: replace k = x*x, 10^7 obs vs numpy x*x" rep.do "$py" np.py rep

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  for what in gen rep; do
    peer_compare "peer_generate: $what.do, 10^7 obs vs $before" $what.do \
      sh -c "printf 'do $what.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
  done
fi

# Scaling: a fresh dataset of each size (two doubles at 10^8: about 2 GB),
# generate timed in three runs (the first widens the records, the others
# find the room the first left).
{
  echo '_dsasys Nmax 100000001'
  t=10
  for n in 1000000 10000000 100000000; do
    echo 'drop _all'
    echo "set obs $n"
    echo "$values"
    for r in 1 2 3; do
      echo "timer on $((t + r))"; echo 'generate double y = 2*x + 1'; echo "timer off $((t + r))"; echo 'drop y'
    done
    t=$((t + 10))
  done
  echo 'timer list'
} > "$dir/scale.do"
(cd "$dir" && printf 'do scale.do\n' | HOME="$dir" "$orvel" -q) |
  awk -v threads="$(orvel_threads)" '$1 ~ /^[0-9]+:$/ { k = int(substr($1, 1, length($1) - 1)); g = int(k / 10); t = $NF + 0
      if (!(g in best) || t < best[g]) best[g] = t }
    END { n = 100000
      for (g = 1; g <= 3; g++) { n *= 10
        printf "peer_generate: scaling, generate double y = 2*x + 1 over %d observations: best %.4f s, %.2f ns per observation (%d threads)\n",
          n, best[g], best[g] / n * 1e9, threads } }'
