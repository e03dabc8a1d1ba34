#!/usr/bin/env bash
# The stripe commands of margins over 10^7 observations, timed with timer,
# against numpy and pandas doing the matching work, each timed inside its
# own program; the data are made first, outside the timing:
# - _ms_means of a 20-coefficient stripe (19 variables and _cons) against
#   numpy's X.mean(axis=0) over the same 19 columns;
# - _ms_build_info of i.a, a of 100 levels (a stripe may hold no more
#   columns than matsize, 100), against pandas' value_counts of a.
#
# BENCH_RUNS sets the turns of each comparison (default 2 here);
# ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-2}

head='_dsasys Nmax 10000001
_dsasys Kmax 32767
set obs 10000000'
cat > "$dir/ms1.do" <<DO
$head
local names
forvalues j = 1/19 {
    generate double x\`j' = mod(_n * \`j', 97) / 7
    local names \`names' x\`j'
}
matrix b = J(1, 20, 1)
matrix colnames b = \`names' _cons
timer on 1
_ms_means b
timer off 1
timer list 1
DO
cat > "$dir/ms2.do" <<DO
$head
generate long a = mod(_n * 7919, 100) + 1
matrix b = J(1, 100, 1)
local names
forvalues j = 1/100 {
    local names \`names' \`j'.a
}
matrix colnames b = \`names'
timer on 1
_ms_build_info b
timer off 1
timer list 1
DO
cat > "$dir/mean.py" <<'PY'
import time
import numpy as np
n = np.arange(1, 10**7 + 1, dtype=np.int64)
X = np.column_stack([(n * j % 97) / 7 for j in range(1, 20)])
t = time.perf_counter()
m = X.mean(axis=0)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
cat > "$dir/vc.py" <<'PY'
import time
import numpy as np
import pandas as pd
a = pd.Series(np.arange(1, 10**7 + 1, dtype=np.int64) * 7919 % 100 + 1, dtype=np.int32)
t = time.perf_counter()
c = a.value_counts().sort_index()
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_msinfo: _ms_means of 20 coefficients, 10^7 obs vs numpy X.mean(axis=0)" ms1.do "$py" mean.py
peer_compare "peer_msinfo: _ms_build_info of i.a, 10^7 obs of 100 levels vs pandas value_counts" ms2.do "$py" vc.py
