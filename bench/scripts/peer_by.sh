#!/usr/bin/env bash
# The by prefix over many small groups: 10^6 observations in 10^5 groups of
# ten, sorted by the group, against pandas' groupby on the same values,
# each timed inside its own program (the data made first, outside the
# timing, and each side's work run once untimed so that both run on data
# and code they have touched):
#
#   quietly by g: summarize x           groupby agg(count, mean, std, min, max)
#   quietly by g: summarize x, meanonly groupby mean()
#   quietly by g: count                 groupby size()
#   by g: generate double m = sum(x)    groupby cumsum()
#
# pandas groups with sort=False but for size(), where its default sort is
# the faster.
#
# Run it under taskset -c with four cores (taskset -c 4-7) and
# ORVEL_THREADS=4 to hold both to the same four. BENCH_RUNS sets the turns
# (default 5); with ORVEL_BEFORE naming another orvel binary each do-file
# is also timed with it in the same run (ratio below 1: the binary under
# test is faster).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas

# g = ceil(n / 10), x = mod(n * 7919, 10007) / 3 for n = 1 .. N.
data='_dsasys Nmax 1000001
set obs 1000000
generate long g = ceil(_n / 10)
generate double x = mod(_n * 7919, 10007) / 3
sort g'

# row NAME LABEL ORVEL-COMMAND PANDAS-EXPRESSION
row() {
  local name=$1 label=$2 command=$3 expr=$4
  cat > "$dir/$name.do" <<DO
$data
$command
capture drop m
timer on 1
$command
timer off 1
timer list 1
DO
  cat > "$dir/$name.py" <<PY
import time
import numpy as np
import pandas as pd
n = np.arange(1, 10**6 + 1, dtype=np.int64)
d = pd.DataFrame({"g": (n + 9) // 10, "x": (n * 7919 % 10007) / 3.0})
r = $expr
t = time.perf_counter()
r = $expr
t = time.perf_counter() - t
print(f"{t:.6f}")
PY
  peer_compare "peer_by: $label" "$name.do" "$py" "$name.py"
  peer_before "peer_by: $label" "$name.do"
}

row summ "quietly by g: summarize x, 10^6 obs in 10^5 groups vs pandas groupby agg(count, mean, std, min, max)" \
  'quietly by g: summarize x' 'd.groupby("g", sort=False)["x"].agg(["count", "mean", "std", "min", "max"])'
row mean "quietly by g: summarize x, meanonly vs pandas groupby mean()" \
  'quietly by g: summarize x, meanonly' 'd.groupby("g", sort=False)["x"].mean()'
row count "quietly by g: count vs pandas groupby size()" \
  'quietly by g: count' 'd.groupby("g").size()'
row sum "by g: generate double m = sum(x) vs pandas groupby cumsum()" \
  'by g: generate double m = sum(x)' 'd.groupby("g", sort=False)["x"].cumsum()'
