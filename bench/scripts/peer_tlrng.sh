#!/usr/bin/env bash
# The matrix language's normal and logistic variates against numpy's
# default_rng() on the same counts, each timed inside its own program:
#   rnormal(1e7, 1, 0, 1)   (numpy: default_rng(1).normal(size=10**7))
#   rlogistic(1e7, 1)       (numpy: default_rng(1).logistic(size=10**7))
# The generator is seeded before the timer starts (MT64, the default), as
# numpy's generator is made before its clock starts. ORVEL_BEFORE=<binary>
# sets another orvel beside them; BENCH_RUNS sets the turns (default 5).
# Usage: peer_tlrng.sh path/to/orvel
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy

for f in rnormal rlogistic; do
  case $f in
    rnormal) call='rnormal(1e7, 1, 0, 1)' ;;
    rlogistic) call='rlogistic(1e7, 1)' ;;
  esac
  cat > "$dir/$f.do" <<DO
set seed 1
timer clear 1
timer on 1
trelm: x = $call
timer off 1
timer list 1
DO
done
for f in normal logistic; do
  cat > "$dir/$f.py" <<PY
import time
import numpy as np
g = np.random.default_rng(1)
t = time.perf_counter()
x = g.$f(size=10**7)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
done

peer_compare "peer_tlrng: rnormal(1e7,1,0,1) vs numpy default_rng().normal" rnormal.do "$py" normal.py
peer_before "peer_tlrng: rnormal(1e7,1,0,1)" rnormal.do
peer_compare "peer_tlrng: rlogistic(1e7,1) vs numpy default_rng().logistic" rlogistic.do "$py" logistic.py
peer_before "peer_tlrng: rlogistic(1e7,1)" rlogistic.do
