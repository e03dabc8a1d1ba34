#!/usr/bin/env bash
# A new variable over 10^7 observations made in the same session, beside
# numpy making the same new column, each timed inside its own program (the
# data made first, outside the timing):
#
#   _predict double p, xb after _regress y x1-x10    X @ b, X of the ten
#                                                    columns in column order
#                                                    (as a data frame holds
#                                                    them), into a new array
#   generate double z = x1 + x2                      np.add(x1, x2) into a
#                                                    new array
#
# Each orvel turn is a fresh session that makes the data, so the timed
# command is the first to add a variable to them. Whether the records have
# room for it then depends on where the variables made before it left the
# records' growth; two rows follow that set that apart:
#
#   a second _predict double q, xb, right after the first, beside the same
#   X @ b: where the first took the records' room, q moves them;
#   a plain C++ program (bench/bounds/newvar_bound.cpp) writing x'b and
#   x1 + x2 in place into records of 96 bytes that have room, the least
#   work of the layout, and into records of the layout each timed session
#   writes into (the width, and the byte its new cell starts at): x'b where
#   _predict writes after _regress, x1 + x2 where the first generate
#   writes, beside X @ b and np.add.
#
# Then the first generate double z = x1 + x2 after use of the same data
# saved: a dataset read from a file lies back to back as the file's
# records do (88 bytes), so the new variable widens every record. Beside
# np.add, and beside the least work of that widening
# (bench/bounds/widen_copy_bound.cpp): the records copied to the width the
# session widens them to, with x1 + x2 written after their old bytes, into
# memory already backed, on as many threads (goal <= 1.2).
#
# The script pins itself and everything it starts to four cores
# (taskset -c 0-3; NEWVAR_CPUS sets others), with four threads on each side
# (ORVEL_THREADS, and OPENBLAS_NUM_THREADS and OMP_NUM_THREADS for numpy's
# matrix product). BENCH_RUNS sets the turns (default 7). With ORVEL_BEFORE
# naming another orvel binary, its rows beside numpy follow in the same
# run.
set -euo pipefail
if [ -z "${NEWVAR_PINNED:-}" ]; then
  NEWVAR_PINNED=1 exec taskset -c "${NEWVAR_CPUS:-0-3}" "$0" "$@"
fi
export ORVEL_THREADS=${ORVEL_THREADS:-4} OPENBLAS_NUM_THREADS=4 OMP_NUM_THREADS=4 MKL_NUM_THREADS=4
export BENCH_RUNS=${BENCH_RUNS:-7}
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
N=10000000

# x_j = mod(n * p_j, 10007) / 97 for ten primes p_j; y their sum with
# weights j plus mod(n * 31, 101) / 7: the same values on both sides.
primes=(7919 7927 7933 7937 7949 7951 7963 7993 8009 8011)
{
  echo "_dsasys Nmax $((N + 1))"
  echo "set obs $N"
  for j in $(seq 1 10); do echo "generate double x$j = mod(_n * ${primes[$((j - 1))]}, 10007) / 97"; done
  echo -n 'generate double y = mod(_n * 31, 101) / 7'
  for j in $(seq 1 10); do echo -n " + $j * x$j"; done
  echo
} > "$dir/data.do"
cat > "$dir/predict.do" <<'EOF'
do data.do
quietly _regress y x1-x10
timer on 1
_predict double p, xb
timer off 1
timer list 1
EOF
cat > "$dir/predict2.do" <<'EOF'
do data.do
quietly _regress y x1-x10
_predict double p, xb
timer on 1
_predict double q, xb
timer off 1
timer list 1
EOF
cat > "$dir/generate.do" <<'EOF'
do data.do
timer on 1
generate double z = x1 + x2
timer off 1
timer list 1
EOF
cat > "$dir/np.py" <<EOF
import sys, time
import numpy as np
n = np.arange(1, $N + 1, dtype=np.int64)
primes = [$(IFS=,; echo "${primes[*]}")]
X = np.empty(($N, 10), order="F")
for j, p in enumerate(primes):
    X[:, j] = (n * p % 10007) / 97
b = np.arange(1, 11, dtype=np.float64) / 3
x1, x2 = X[:, 0], X[:, 1]
t = time.perf_counter()
if sys.argv[1] == "predict":
    p = X @ b
else:
    z = np.add(x1, x2)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF

rows() {
  peer_compare "peer_newvar: $1_predict double p, xb after _regress y x1-x10, 10^7 obs vs numpy X @ b (X in column order)" \
    predict.do "$py" np.py predict
  peer_compare "peer_newvar: $1first generate double z = x1 + x2, 10^7 obs vs numpy np.add(x1, x2)" \
    generate.do "$py" np.py generate
}
rows ""
peer_compare "peer_newvar: a second _predict double q, xb, right after the first, 10^7 obs vs numpy X @ b" \
  predict2.do "$py" np.py predict
bounds=$(cd "$(dirname "$0")/../bounds" && pwd)
c++ -O2 -std=c++20 -pthread -o "$dir/newvar_bound" "$bounds/newvar_bound.cpp"
# The width of the records a timed command writes into, and the byte its
# new cell starts at (the record's length before it), as the session has
# them just before it: the bound there too, beside the bound at the least
# width that has room.
layout_of() {
  printf '%s\n_dsasys query data\n' "$1" > "$dir/layout.do"
  local layout
  layout=$(cd "$dir" && printf 'do layout.do\n' | HOME="$dir" "$orvel" -q)
  echo "$(sed -n 's/.*width=\([0-9]*\).*/\1/p' <<< "$layout") $(sed -n 's/.*lrec=\([0-9]*\).*/\1/p' <<< "$layout")"
}
predict_layout=$(layout_of $'do data.do\nquietly _regress y x1-x10')
generate_layout=$(layout_of 'do data.do')
for shape in "96 88 xb add" "$predict_layout xb" "$generate_layout add"; do
 read -r w at whats <<< "$shape"
 for what in $whats; do
  np_what=generate; [ $what = xb ] && np_what=predict
  for r in $(seq 1 "$BENCH_RUNS"); do
    echo "$("$dir/newvar_bound" "$ORVEL_THREADS" "$w" $what "$at") $(cd "$dir" && "$py" np.py $np_what)"
  done | awk -v what=$what -v w="$w" -v at="$at" -v runs="$BENCH_RUNS" "$figures_awk"'
    NF != 2 { printf "bench: bound %s: turn %d holds %d times\n", what, NR, NF > "/dev/stderr"; figures_failed = 1; exit 1 }
    { b[NR-1] = need($1, "bound " what); p[NR-1] = need($2, "numpy " what); n = NR }
    function sort(a, n,   i, j, t) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    function median(a, n) { return n % 2 ? a[(n-1)/2] : (a[n/2-1] + a[n/2]) / 2 }
    END { if (figures_failed || n != runs) exit 1
      sort(b, n); sort(p, n); mb = median(b, n); mp = median(p, n)
      printf "peer_newvar: bound, %s written in place at byte %d of 10^7 records of %d bytes: best %.4f s median %.4f s; numpy best %.4f s median %.4f s; ratio best %.2f median %.2f\n",
        what, at, w, b[0], mb, p[0], mp, ratio(b[0], p[0], "bound " what), ratio(mb, mp, "bound " what) }'
 done
done

# The first generate after use of the data saved: the records widen.
orvel_do 'do data.do' 'save packed, replace'
cat > "$dir/usegen.do" <<'EOF'
_dsasys Nmax 10000001
use packed, clear
timer on 1
generate double z = x1 + x2
timer off 1
timer list 1
EOF
peer_compare "peer_newvar: first generate double z = x1 + x2 after use of the data saved, 10^7 obs vs numpy np.add(x1, x2)" \
  usegen.do "$py" np.py generate
c++ -O2 -std=c++20 -pthread -o "$dir/widen_copy_bound" "$bounds/widen_copy_bound.cpp"
read -r used_w used_at <<< "$(layout_of $'_dsasys Nmax 10000001\nuse packed, clear')"
read -r widened_w _ <<< "$(layout_of $'_dsasys Nmax 10000001\nuse packed, clear\ngenerate double z = x1 + x2')"
peer_compare "peer_newvar: first generate double z = x1 + x2 after use, records $used_w -> $widened_w bytes, vs the bound, a widening copy into backed memory (goal <= 1.2)" \
  usegen.do "$dir/widen_copy_bound" "$ORVEL_THREADS" "$used_at" "$widened_w"

if [ -n "${ORVEL_BEFORE:-}" ]; then
  orvel=$(realpath "$ORVEL_BEFORE") rows "before ($(realpath "$ORVEL_BEFORE")): "
fi
