#!/usr/bin/env bash
# Reading a dataset into fresh memory and making a new column, against
# numpy doing the same in the same run, both timed inside their programs:
#  1. use of 10^7 observations of 10 doubles (800 MB, in the page cache),
#     timed with timer, against numpy.fromfile of the file's data section;
#  2. set obs 10000000 followed by generate double x = 1, against
#     numpy.ones(10**7), a fresh array.
# Each run is a new process for both, taken in turns, so that both meet
# the same machine; the figures are the median and the best of the runs
# and the ratio orvel / numpy of each (below 1: orvel is faster).
# BENCH_RUNS sets the number of runs (default 7).
#
# Fresh memory: on a virtual machine the memory a process frees goes back
# to the host a moment later, and the next process to touch it pays for
# the host's faults too; a process that starts at once gets the same
# memory back cheaply. So that neither program inherits the other's warm
# memory, each timed run waits BENCH_PAUSE seconds first (default 3; 0
# runs them back to back).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
runs=${BENCH_RUNS:-7}
pause=${BENCH_PAUSE:-3}
py=/usr/bin/python3
if ! "$py" -c 'import numpy' 2> /dev/null; then
  # numpy is the yardstick here only: the build does not need it.
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends python3-numpy > /dev/null
fi

{
  echo '_dsasys Nmax 10000001'
  echo 'set obs 10000000'
  for i in 1 2 3 4 5 6 7 8 9 10; do echo "generate double x$i = _n*$i + 0.5"; done
  echo 'save big, replace'
} > "$dir/make.do"
(cd "$dir" && printf 'do make.do\n' | HOME="$dir" "$orvel" -q > /dev/null)
cat "$dir/big.dta" > /dev/null

printf '_dsasys Nmax 10000001\ntimer on 1\nuse big\ntimer off 1\ntimer list 1\n' > "$dir/use.do"
printf '_dsasys Nmax 10000001\ntimer on 1\nset obs 10000000\ngenerate double x = 1\ntimer off 1\ntimer list 1\n' > "$dir/gen.do"
cat > "$dir/np.py" <<'EOF'
import sys, time
import numpy as np
if sys.argv[1] == "use":
    with open("big.dta", "rb") as f:
        head = f.read(1 << 20)
    at = head.index(b"<data>") + 6
    t = time.perf_counter()
    a = np.fromfile("big.dta", dtype="<f8", count=10**8, offset=at)
    t = time.perf_counter() - t
else:
    t = time.perf_counter()
    a = np.ones(10**7)
    t = time.perf_counter() - t
print(f"{t:.4f}")
EOF

# orvel_secs DOFILE: timer 1 of the do-file, in seconds (the mean column).
orvel_secs() {
  sleep "$pause"
  (cd "$dir" && printf 'do %s\n' "$1" | HOME="$dir" "$orvel" -q) | awk '$1 == "1:" { print $NF }'
}
np_secs() {
  sleep "$pause"
  (cd "$dir" && "$py" np.py "$1")
}

: > "$dir/times"
# The program that runs just after the other's 800 MB were freed finds
# fresh memory cheaper, whatever the pause: the two take turns at going
# first, so that each meets both machines.
for r in $(seq 1 "$runs"); do
  for what in use gen; do
    if [ $((r % 2)) -eq 1 ]; then
      o=$(orvel_secs $what.do); p=$(np_secs $what)
    else
      p=$(np_secs $what); o=$(orvel_secs $what.do)
    fi
    need_time "$o" "use_numpy: orvel $what, turn $r"
    need_time "$p" "use_numpy: numpy $what, turn $r"
    echo "$what $o $p" >> "$dir/times"
  done
done

summary() {
  awk -v what="$1" -v label="$2" "$figures_awk"'BEGIN { n = 0 } $1 == what { o[n] = $2; p[n] = $3; n++ }
    function sort(a, n,   i, j, t) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    function median(a, n) { return n % 2 ? a[(n-1)/2] : (a[n/2-1] + a[n/2]) / 2 }
    END {
      sort(o, n); sort(p, n)
      mo = median(o, n); mp = median(p, n)
      printf "%s: %d runs; orvel median %.3f s best %.3f s; numpy median %.3f s best %.3f s; ratio orvel/numpy median %.2f best %.2f\n",
        label, n, mo, o[0], mp, p[0], ratio(mo, mp, label), ratio(o[0], p[0], label) }' "$dir/times"
}
summary use "use_numpy: use of 10^7 x 10 doubles vs numpy.fromfile"
summary gen "use_numpy: set obs 10^7 + generate double x = 1 vs numpy.ones(10**7)"
