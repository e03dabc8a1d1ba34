#!/usr/bin/env bash
# _append of a file of 10^7 observations of 4 doubles (320 MB of records,
# in the page cache) onto the same data already in memory, timed with
# timer, beside
#
#   use of the same file in a fresh session, timed the same way: the least
#   a session pays to bring those records in (goal: _append at most 1.5
#   times it, best and median);
#   numpy reading the file's data section (np.fromfile) and joining it to
#   the same array in memory (np.concatenate).
#
# The script pins itself and everything it starts to four cores
# (taskset -c 0-3; APPEND_CPUS sets others), with four threads on each side
# (ORVEL_THREADS). BENCH_RUNS sets the turns (default 7). With ORVEL_BEFORE
# naming another orvel binary, its _append is set beside the binary under
# test, and beside use, in the same run.
set -euo pipefail
if [ -z "${APPEND_PINNED:-}" ]; then
  APPEND_PINNED=1 exec taskset -c "${APPEND_CPUS:-0-3}" "$0" "$@"
fi
export ORVEL_THREADS=${ORVEL_THREADS:-4} OPENBLAS_NUM_THREADS=4 OMP_NUM_THREADS=4
export BENCH_RUNS=${BENCH_RUNS:-7}
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
N=10000000

{
  echo "_dsasys Nmax $((N + 1))"
  echo "set obs $N"
  echo 'generate double x1 = _n + 0.5'
  echo 'generate double x2 = 2*_n'
  echo 'generate double x3 = _n/3'
  echo 'generate double x4 = _n/7'
  echo 'save big, replace'
} > "$dir/make.do"
orvel_do 'do make.do'
cat "$dir/big.dta" > /dev/null

cat > "$dir/append.do" <<EOF
_dsasys Nmax $((2 * N + 1))
use big
timer on 1
_append using big
timer off 1
timer list 1
EOF
cat > "$dir/use.do" <<EOF
_dsasys Nmax $((2 * N + 1))
timer on 1
use big
timer off 1
timer list 1
EOF
cat > "$dir/np.py" <<EOF
import time
import numpy as np
with open("big.dta", "rb") as f:
    head = f.read(1 << 20)
at = head.index(b"<data>") + 6
a = np.fromfile("big.dta", dtype="<f8", count=$N * 4, offset=at).reshape($N, 4)
t = time.perf_counter()
b = np.fromfile("big.dta", dtype="<f8", count=$N * 4, offset=at).reshape($N, 4)
c = np.concatenate((a, b))
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF

# use.do's timer 1 through the binary BIN, in the scratch folder.
use_timer() {
  printf 'do use.do\n' | HOME="$dir" "$1" -q | awk '$1 == "1:" { print $NF }'
}
rows() {
  local bin=$1 label=$2
  peer_compare "peer_append: ${label}_append using a file of 10^7 x 4 doubles onto the same data vs use of the file (goal 1.5)" \
    append.do use_timer "$bin"
  peer_compare "peer_append: ${label}_append using a file of 10^7 x 4 doubles onto the same data vs numpy fromfile + concatenate" \
    append.do "$py" np.py
}
rows "$orvel" ""
if [ -n "${ORVEL_BEFORE:-}" ]; then
  peer_before "peer_append: _append using a file of 10^7 x 4 doubles onto the same data" append.do
  orvel=$(realpath "$ORVEL_BEFORE") rows "$(realpath "$ORVEL_BEFORE")" "before ($(realpath "$ORVEL_BEFORE")): "
fi
