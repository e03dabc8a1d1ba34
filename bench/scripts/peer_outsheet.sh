#!/usr/bin/env bash
# outsheet of 10^6 observations of 10 doubles to a comma-separated file,
# timed with timer, against pandas' DataFrame.to_csv of the same values
# (without the index) into the same folder, each timed inside its own
# program; the values are made first, outside the timing. Each program
# writes numbers its own way (orvel in the variables' display format,
# pandas with every digit), as a user of each would get them.
#
# BENCH_RUNS sets the turns of the comparison (default 5); ORVEL_THREADS
# the threads orvel uses. With ORVEL_BEFORE naming another orvel binary, it
# is compared with the binary under test in the same run.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas
py=/usr/bin/python3

# x_i = mod(n * 7919, 10007) / 3 + i for n = 1 .. N: exact in integer
# arithmetic and rounded once by the division, the same in both.
{
  echo '_dsasys Nmax 1000001'
  echo 'set obs 1000000'
  for i in 1 2 3 4 5 6 7 8 9 10; do echo "generate double x$i = mod(_n * 7919, 10007) / 3 + $i"; done
  echo 'timer on 1'
  echo 'outsheet using big.csv, comma replace'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/out.do"
cat > "$dir/pd.py" <<'PY'
import time
import numpy as np
import pandas as pd
base = (np.arange(1, 10**6 + 1, dtype=np.int64) * 7919 % 10007) / 3.0
df = pd.DataFrame({f"x{i}": base + i for i in range(1, 11)})
t = time.perf_counter()
df.to_csv("peer.csv", index=False)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_outsheet: outsheet of 10^6 x 10 doubles vs pandas to_csv" out.do "$py" pd.py

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_outsheet: outsheet of 10^6 x 10 doubles vs $before" out.do \
    sh -c "printf 'do out.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
fi
