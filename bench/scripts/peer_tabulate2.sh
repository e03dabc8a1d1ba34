#!/usr/bin/env bash
# Two-way tabulate of 10^7 observations in 160 x 20 cells against pandas'
# crosstab, and the summary table of a response by 375 groups against
# pandas' groupby mean, std and count; each timed inside its own program,
# the data made first, outside the timing. Then Fisher's exact test of a
# 5 x 5 table of 100 observations with exact(1) against R's fisher.test.
#
# BENCH_RUNS sets the turns of each comparison (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas r-base-core
py=/usr/bin/python3

# r = mod(n * 7919, 160), c = mod(n * 104729, 20), g = mod(n * 7919, 375),
# y = mod(n * 31, 1000) / 8 for n = 1 .. N.
cat > "$dir/tab2.do" <<'DO'
_dsasys Nmax 10000001
set obs 10000000
generate r = mod(_n * 7919, 160)
generate c = mod(_n * 104729, 20)
timer on 1
tabulate r c
timer off 1
timer list 1
DO
cat > "$dir/pd2.py" <<'PY'
import time
import numpy as np
import pandas as pd
n = np.arange(1, 10**7 + 1, dtype=np.int64)
r = pd.Series(n * 7919 % 160)
c = pd.Series(n * 104729 % 20)
t = time.perf_counter()
x = pd.crosstab(r, c, margins=True)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_tabulate2: tabulate r c, 10^7 obs in 160 x 20 vs pandas crosstab" tab2.do "$py" pd2.py

cat > "$dir/summ.do" <<'DO'
_dsasys Nmax 10000001
set obs 10000000
generate g = mod(_n * 7919, 375)
generate double y = mod(_n * 31, 1000) / 8
timer on 1
tabulate g, summarize(y)
timer off 1
timer list 1
DO
cat > "$dir/pds.py" <<'PY'
import time
import numpy as np
import pandas as pd
n = np.arange(1, 10**7 + 1, dtype=np.int64)
d = pd.DataFrame({"g": n * 7919 % 375, "y": (n * 31 % 1000) / 8.0})
t = time.perf_counter()
s = d.groupby("g")["y"].agg(["mean", "std", "count"])
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_tabulate2: tabulate g, summarize(y), 10^7 obs in 375 groups vs pandas groupby" summ.do "$py" pds.py

cat > "$dir/fisher.do" <<'DO'
set obs 100
generate r = 1 + mod(_n * 7, 5)
generate c = 1 + mod(floor(_n * _n / 13), 5)
timer on 1
tabulate r c, exact(1) nolog
timer off 1
timer list 1
DO
cat > "$dir/fisher.R" <<'R'
m <- matrix(c(4,3,6,3,4, 7,2,2,5,4, 3,2,5,4,6, 3,4,4,3,6, 5,4,4,5,2), 5, byrow = TRUE)
t <- system.time(p <- fisher.test(m, workspace = 2e7)$p.value)[["elapsed"]]
cat(sprintf("%.4f\n", t))
R
peer_compare "peer_tabulate2: Fisher's exact test of a 5 x 5 table, N = 100, vs R fisher.test" fisher.do Rscript fisher.R
