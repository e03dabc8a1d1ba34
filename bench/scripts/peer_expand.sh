#!/usr/bin/env bash
# expand 10 over 10^6 observations of four doubles against numpy's
# np.repeat(B, 10, axis=0) on a 10^6 x 4 array of the same values, each
# timed inside its own program (the values are made first, outside the
# timing). Both end with 10^7 rows of 32 bytes.
#
# The array is row-major (C order): the dataset keeps each observation's
# cells together in one record, so repeating a row copies one contiguous
# run of 32 bytes in both programs. Column-major would make numpy repeat
# four separate columns, which is other work than orvel's.
#
# Run it under taskset -c with four cores (taskset -c 4-7) and
# ORVEL_THREADS=4 to hold both to the same four. BENCH_RUNS sets the turns
# (default 5); with ORVEL_BEFORE naming another orvel binary the do-file
# is also timed with it in the same run (ratio below 1: the binary under
# test is faster).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy

# x_j = mod(n * p_j, 10007) / 3 for n = 1 .. N, exact in integer arithmetic
# and rounded once by the division.
cat > "$dir/expand.do" <<'DO'
_dsasys Nmax 10000001
set obs 1000000
generate double x1 = mod(_n * 7919, 10007) / 3
generate double x2 = mod(_n * 7927, 10007) / 3
generate double x3 = mod(_n * 7933, 10007) / 3
generate double x4 = mod(_n * 7937, 10007) / 3
timer on 1
expand 10
timer off 1
timer list 1
DO
cat > "$dir/expand.py" <<'PY'
import time
import numpy as np
n = np.arange(1, 10**6 + 1, dtype=np.int64)
B = np.column_stack([(n * p % 10007) / 3.0 for p in (7919, 7927, 7933, 7937)])
assert B.flags["C_CONTIGUOUS"]
t = time.perf_counter()
r = np.repeat(B, 10, axis=0)
t = time.perf_counter() - t
print(f"{t:.6f}")
PY
peer_compare "peer_expand: expand 10, 10^6 obs x 4 doubles vs numpy repeat(B, 10, axis=0), C order" expand.do "$py" expand.py
peer_before "peer_expand: expand 10, 10^6 obs x 4 doubles" expand.do
