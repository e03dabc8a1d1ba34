#!/usr/bin/env bash
# One-way tabulate of a double variable of 10^7 observations holding 331
# distinct values, timed with timer (the table printed), against pandas'
# Series.value_counts of the same values, each timed inside its own
# program; the values are made first, outside the timing.
#
# BENCH_RUNS sets the turns of the comparison (default 5); ORVEL_THREADS
# the threads orvel uses. With ORVEL_BEFORE naming another orvel binary, it
# is compared with the binary under test in the same run.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas
py=/usr/bin/python3

# x = mod(n * 7919, 331) / 4 for n = 1 .. N: 331 levels, exact in both.
cat > "$dir/tab.do" <<'DO'
_dsasys Nmax 10000001
set obs 10000000
generate double x = mod(_n * 7919, 331) / 4
timer on 1
tabulate x
timer off 1
timer list 1
DO
cat > "$dir/pd.py" <<'PY'
import time
import numpy as np
import pandas as pd
x = pd.Series((np.arange(1, 10**7 + 1, dtype=np.int64) * 7919 % 331) / 4.0)
t = time.perf_counter()
c = x.value_counts()
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_tabulate: tabulate x, 10^7 doubles of 331 levels vs pandas value_counts" tab.do "$py" pd.py

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_tabulate: tabulate x, 10^7 doubles of 331 levels vs $before" tab.do \
    sh -c "printf 'do tab.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
fi
