#!/usr/bin/env bash
# generate double u = runiform() over 10^7 observations after set seed 1
# (MT64, the default generator), timed with timer, against numpy's
# RandomState(1).random_sample(10**7) (MT19937), timed inside Python; the
# two take turns in the same run. The observations are made and the seed
# set before the timer starts, as the generator is made before numpy's.
# BENCH_RUNS sets the number of turns (default 5); ORVEL_THREADS the
# threads orvel may use. Usage: peer_runiform.sh path/to/orvel
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

printf '_dsasys Nmax 10000001\nset obs 10000000\nset seed 1\ntimer clear 1\ntimer on 1\ngenerate double u = runiform()\ntimer off 1\ntimer list 1\n' > "$dir/runiform.do"
cat > "$dir/runiform.py" <<'PY'
import time
import numpy as np
rs = np.random.RandomState(1)
t = time.perf_counter()
u = rs.random_sample(10**7)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_runiform: generate double u = runiform() (10^7, MT64) vs numpy RandomState.random_sample" \
  runiform.do "$py" runiform.py
