#!/usr/bin/env bash
# _pctile of one double variable of 10^7 observations at five points
# (10 25 50 75 90) against numpy.percentile of the same values at the same
# points (its default interpolation), each timed inside its own program; and
# _ktau over 10^4 observations (its n^2 / 2 pairs) alone.
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

cat > "$dir/pct.do" <<'EOF2'
_dsasys Nmax 10000001
set obs 10000000
generate double x = mod(_n * 7919, 10007) / 3
timer on 1
_pctile x, p(10 25 50 75 90)
timer off 1
timer list 1
EOF2
cat > "$dir/pct.py" <<'EOF2'
import time
import numpy as np
x = (np.arange(1, 10**7 + 1, dtype=np.int64) * 7919 % 10007) / 3.0
t = time.perf_counter()
r = np.percentile(x, [10, 25, 50, 75, 90])
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF2
peer_compare "peer_pctile: _pctile x, p(10 25 50 75 90), 10^7 doubles vs numpy.percentile" pct.do "$py" pct.py

cat > "$dir/ktau.do" <<'EOF2'
_dsasys Nmax 10001
set obs 10000
generate double x = mod(_n * 7919, 10007)
generate double y = mod(_n * 104729, 1009)
generate t = 1
generate u = 1
timer on 1
_ktau x y t u
timer off 1
timer list 1
EOF2
best=
for r in 1 2 3; do
  s=$(orvel_timer ktau.do)
  if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
done
echo "peer_pctile: _ktau over 10^4 observations: best $best s (goal below 0.5 s)"
