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
#   by g: generate long m = _N          groupby transform("size")
#   by g: generate long m = _n          groupby cumcount() + 1
#
# pandas groups with sort=False but for size(), where its default sort is
# the faster.
#
# The two summarize rows are also set beside numpy alone over 10^7
# observations in 10^5 groups of a hundred (g = ceil(n / 100), x as
# above), the meanonly row also over 10^6 observations in groups of ten
# (ten repeats a side: one lasts about the timer's step) and 10^7 in groups
# of 10^4, and the two rows of _N and _n over the data above, all over the
# sorted arrays g and x. numpy finds the group starts
# (np.flatnonzero(np.diff(g)) + 1, with 0 in front: the starts s0 of the
# sorted arrays, found before its timing for the two summarize rows and
# inside it for _N and _n) and, inside its timing, each group's count
# (np.diff of the starts and the length), then
#
#   summarize   np.add.reduceat of x and of x * x over the starts, the mean
#               as sum / count, the sd from the sum of squares in one pass
#               ((ss - sum * mean) / (count - 1), its square root), and
#               np.minimum.reduceat and np.maximum.reduceat
#   meanonly    np.add.reduceat of x over the starts, divided by the count
#   _N          np.repeat of the counts, each count times
#   _n          np.arange(len(g)) + 1 less np.repeat of the starts
#
# numpy checks no value for missing (x has none) and keeps its results in
# arrays; orvel keeps the last group's in r().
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

# g = ceil(n / size), x = mod(n * 7919, 10007) / 3 for n = 1 .. obs: the
# data of the rows that follow (10^6 in groups of ten unless set before a
# row).
obs=1000000 size=10
data_do() {
  printf '_dsasys Nmax %d\nset obs %d\ngenerate long g = ceil(_n / %d)\n' $((obs + 1)) $obs $size
  printf 'generate double x = mod(_n * 7919, 10007) / 3\nsort g\n'
}

# timed_do NAME COMMAND BETWEEN: NAME.do makes the data, runs COMMAND once
# untimed, then BETWEEN (undoing what the first run made), then times it
# (repeats times over when repeats is above 1, for a command that lasts
# about a millisecond, the timer's step: a row that sets repeats says so,
# and numpy's side runs as many).
repeats=1
timed_do() {
  local timed=$2
  if [ "$repeats" -gt 1 ]; then
    timed="forvalues repeat = 1/$repeats {
    $2
}"
  fi
  cat > "$dir/$1.do" <<DO
$(data_do)
$2
$3
timer on 1
$timed
timer off 1
timer list 1
DO
}

# row NAME LABEL ORVEL-COMMAND PANDAS-EXPRESSION
row() {
  local name=$1 label=$2 command=$3 expr=$4
  timed_do "$name" "$command" "capture drop m"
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

# nprow NAME LABEL ORVEL-COMMAND NUMPY-STATEMENTS [BETWEEN] (r, the result,
# from g and x; BETWEEN as for timed_do)
nprow() {
  local name=$1 label=$2 command=$3 body=$4 between=${5:-}
  timed_do "$name" "$command" "$between"
  cat > "$dir/$name.py" <<PY
import time
import numpy as np
n = np.arange(1, $obs + 1, dtype=np.int64)
g = (n + $((size - 1))) // $size
x = (n * 7919 % 10007) / 3.0
s0 = np.concatenate(([0], np.flatnonzero(np.diff(g)) + 1))
def work():
$body
    return r
r = work()
t = time.perf_counter()
for repeat in range($repeats):
    r = work()
t = time.perf_counter() - t
print(f"{t:.6f}")
PY
  peer_compare "peer_by: $label" "$name.do" "$py" "$name.py"
  peer_before "peer_by: $label" "$name.do"
}

counts='    c = np.diff(np.concatenate((s0, [len(g)])))'
starts="    s0 = np.concatenate(([0], np.flatnonzero(np.diff(g)) + 1))
$counts"
obs=10000000 size=100
nprow npsumm "quietly by g: summarize x, 10^7 obs in 10^5 groups vs numpy reduceat count, mean, sd, min, max" \
  'quietly by g: summarize x' "$counts
    s = np.add.reduceat(x, s0)
    m = s / c
    sd = np.sqrt((np.add.reduceat(x * x, s0) - s * m) / (c - 1))
    r = (c, m, sd, np.minimum.reduceat(x, s0), np.maximum.reduceat(x, s0))"
nprow npmean "quietly by g: summarize x, meanonly vs numpy reduceat mean (goal <= 3)" \
  'quietly by g: summarize x, meanonly' "$counts
    r = np.add.reduceat(x, s0) / c"
# The same beside numpy at groups of ten (10^6 observations, ten repeats a
# side) and of 10^4 (10^7 observations).
obs=1000000 size=10 repeats=10
nprow npmean10 "quietly by g: summarize x, meanonly, 10^6 obs in 10^5 groups of 10, 10 repeats vs numpy reduceat mean (goal <= 3)" \
  'quietly by g: summarize x, meanonly' "$counts
    r = np.add.reduceat(x, s0) / c"
obs=10000000 size=10000 repeats=1
nprow npmean10k "quietly by g: summarize x, meanonly, 10^7 obs in 10^3 groups of 10^4 vs numpy reduceat mean (goal <= 3)" \
  'quietly by g: summarize x, meanonly' "$counts
    r = np.add.reduceat(x, s0) / c"
obs=1000000 size=10
row summ "quietly by g: summarize x, 10^6 obs in 10^5 groups vs pandas groupby agg(count, mean, std, min, max)" \
  'quietly by g: summarize x' 'd.groupby("g", sort=False)["x"].agg(["count", "mean", "std", "min", "max"])'
row mean "quietly by g: summarize x, meanonly vs pandas groupby mean()" \
  'quietly by g: summarize x, meanonly' 'd.groupby("g", sort=False)["x"].mean()'
row count "quietly by g: count vs pandas groupby size()" \
  'quietly by g: count' 'd.groupby("g").size()'
row sum "by g: generate double m = sum(x) vs pandas groupby cumsum()" \
  'by g: generate double m = sum(x)' 'd.groupby("g", sort=False)["x"].cumsum()'
row gsize "by g: generate long m = _N vs pandas groupby transform(\"size\")" \
  'by g: generate long m = _N' 'd.groupby("g", sort=False)["x"].transform("size")'
row gidx "by g: generate long m = _n vs pandas groupby cumcount() + 1" \
  'by g: generate long m = _n' 'd.groupby("g", sort=False).cumcount() + 1'
nprow npsize "by g: generate long m = _N vs numpy repeat of the counts" \
  'by g: generate long m = _N' "$starts
    r = np.repeat(c, c)" "capture drop m"
nprow npidx "by g: generate long m = _n vs numpy arange less the repeated starts" \
  'by g: generate long m = _n' "$starts
    r = np.arange(1, len(g) + 1) - np.repeat(s0, c)" "capture drop m"
