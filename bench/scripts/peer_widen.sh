#!/usr/bin/env bash
# set obs 10^7 and then ten generate double, each widening every record of
# the dataset (the store repartitions to make room), against numpy adding
# the same ten columns one at a time to a row-major array (np.hstack, which
# copies the whole array each time), each timed inside its own program.
#
# Run it under taskset -c 0 or -c 0,1 to hold both to one or two cores
# (orvel then uses that many threads). BENCH_RUNS sets the turns (default
# 5); with ORVEL_BEFORE naming another orvel binary the same do-file is
# also timed with it in the same run (ratio below 1: the binary under test
# is faster).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy

{
  echo '_dsasys Nmax 10000001'
  echo 'timer on 1'
  echo 'set obs 10000000'
  for v in 1 2 3 4 5 6 7 8 9 10; do echo "generate double v$v = _n * $v"; done
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/widen.do"
cat > "$dir/np.py" <<'EOF2'
import time
import numpy as np
t = time.perf_counter()
n = np.arange(1, 10**7 + 1, dtype=np.float64)
x = np.empty((10**7, 0))
for v in range(1, 11):
    x = np.hstack([x, (n * v)[:, None]])
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF2
peer_compare "peer_widen: set obs 10^7 and ten generate double vs numpy hstack of ten columns" widen.do "$py" np.py

peer_before "peer_widen: widen.do" widen.do
