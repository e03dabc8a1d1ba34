#!/usr/bin/env bash
# generate double u = runiform() over 10^7 observations after set seed 1
# (MT64, the default generator), timed with timer, against numpy's
# RandomState(1).random_sample(10**7) (MT19937), timed inside Python; the
# two take turns in the same run. The observations are made and the seed
# set before the timer starts, as the generator is made before numpy's.
# Then the same draws beside an existing variable and in place (replace),
# and runiform_mt64() against runiform() (see below).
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

# Draws into data that already hold a variable: generate beside it (the
# records widen for the new one) against the same numpy draws, and replace
# in place against numpy drawing into an existing array (random(out=),
# MT19937); the goal is at most 1.0 for both.
printf '_dsasys Nmax 10000001\nset obs 10000000\ngenerate double x = 0\nset seed 1\ntimer clear 1\ntimer on 1\ngenerate double u = runiform()\ntimer off 1\ntimer list 1\n' > "$dir/beside.do"
printf '_dsasys Nmax 10000001\nset obs 10000000\ngenerate double x = 0\nset seed 1\ntimer clear 1\ntimer on 1\nreplace x = runiform()\ntimer off 1\ntimer list 1\n' > "$dir/inplace.do"
cat > "$dir/inplace.py" <<'PY'
import time
import numpy as np
x = np.zeros(10**7)
g = np.random.Generator(np.random.MT19937(1))
t = time.perf_counter()
g.random(out=x)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_runiform: generate double u = runiform() beside a variable (10^7, MT64) vs numpy RandomState.random_sample" \
  beside.do "$py" runiform.py
peer_compare "peer_runiform: replace x = runiform() in place (10^7, MT64) vs numpy Generator(MT19937).random(out=x)" \
  inplace.do "$py" inplace.py

# The named generator's form against the generator the settings choose,
# both MT64 under set rng mt64: the same draws, the goal a ratio of at most
# 1.1.
for f in runiform runiform_mt64; do
  printf '_dsasys Nmax 10000001\nset obs 10000000\nset rng mt64\nset seed 1\ntimer clear 1\ntimer on 1\ngenerate u = %s()\ntimer off 1\ntimer list 1\n' "$f" > "$dir/$f.do"
done
peer_compare "peer_runiform: generate u = runiform_mt64() vs generate u = runiform() (10^7, both MT64)" runiform_mt64.do \
  sh -c "printf 'do runiform.do\n' | HOME='$dir' '$orvel' -q | awk '\$1 == \"1:\" { print \$NF }'"
