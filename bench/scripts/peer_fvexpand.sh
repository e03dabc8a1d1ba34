#!/usr/bin/env bash
# Factor-variable expansion over 10^7 observations, timed with timer,
# against pandas and numpy doing the matching work, each timed inside its
# own program; the data are made first, outside the timing:
# - fvexpand i.a, a of 1,000 levels, against pandas' value_counts of a;
# - fvexpand i.a#i.b, 100 x 100 cells, against the same value_counts (the
#   list of 10,000 column names is longer than a macro may be, so the
#   command ends with r(1000) after the levels, cells and names are made:
#   it runs under capture);
# - fvrevar i.a#c.x, a of 10 levels, against numpy building the 10 columns.
#
# BENCH_RUNS sets the turns of each comparison (default 2 here, to stay near a minute); ORVEL_THREADS
# the threads orvel uses. With ORVEL_BEFORE naming another orvel binary, it
# is compared with the binary under test in the same run.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-2}

head='_dsasys Nmax 10000001
_dsasys Kmax 32767
set obs 10000000'
cat > "$dir/fv1.do" <<DO
$head
generate long a = mod(_n * 7919, 1000) + 1
timer on 1
fvexpand i.a
timer off 1
timer list 1
DO
cat > "$dir/fv2.do" <<DO
$head
generate a = mod(_n, 100) + 1
generate b = mod(floor(_n / 100), 100) + 1
timer on 1
capture fvexpand i.a#i.b
timer off 1
timer list 1
DO
cat > "$dir/fv3.do" <<DO
$head
generate a = mod(_n, 10) + 1
generate double x = _n / 7
timer on 1
fvrevar i.a#c.x
timer off 1
timer list 1
DO
cat > "$dir/vc.py" <<'PY'
import time
import numpy as np
import pandas as pd
a = pd.Series(np.arange(1, 10**7 + 1, dtype=np.int64) * 7919 % 1000 + 1, dtype=np.int32)
t = time.perf_counter()
c = a.value_counts().sort_index()
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
cat > "$dir/cols.py" <<'PY'
import time
import numpy as np
n = np.arange(1, 10**7 + 1, dtype=np.int64)
a = (n % 10 + 1).astype(np.float32)
x = n / 7
t = time.perf_counter()
levels = np.unique(a)
cols = [np.where(a == k, x, 0.0) for k in levels]
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_fvexpand: fvexpand i.a, 10^7 obs of 1,000 levels vs pandas value_counts" fv1.do "$py" vc.py
peer_compare "peer_fvexpand: fvexpand i.a#i.b, 10^7 obs of 100 x 100 cells vs pandas value_counts of 1,000 levels" fv2.do "$py" vc.py
peer_compare "peer_fvexpand: fvrevar i.a#c.x, 10^7 obs of 10 levels vs numpy building the 10 columns" fv3.do "$py" cols.py

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  for f in fv1 fv2 fv3; do
    peer_compare "peer_fvexpand: $f.do vs $before" $f.do \
      sh -c "printf 'do $f.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
  done
fi
