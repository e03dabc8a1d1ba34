#!/usr/bin/env bash
# Trelm's matrix product, cross products and column sums, each timed
# inside its own program, the data made first, outside the timing:
#   A*A                  numpy A @ A, A 1000 x 1000 (the goal: <= 1.05),
#                        TLMUL_REPS products in a row (10) after one
#                        untimed, so that a millisecond timer can tell 5 %
#   cross(X,X)           numpy X.T @ X, X 10^7 x 20, an array and a view
#                        (the goal: <= 1.5)
#   quadcross(X,X)       the same (the goal: <= 3)
#   X'X                  numpy X.T @ X, X 2 x 10^6 x 20 (the goal: <= 1.1)
#   A'B                  numpy A.T @ B, A and B 2 x 10^6 x 20
#   A*B'                 numpy A @ B.T, A and B of order 1000, TLMUL_REPS
#                        products in a row after one untimed
#   colsum(V), quadcolsum(V)
#                        V a view of 10^7 x 10, against the same built-in
#                        on an array of V's values in the same orvel (the
#                        goal: <= 1.2)
# numpy runs on the same OpenBLAS with its default threads. Column j of X
# (and of the dataset behind the views) holds mod(i * j, 97) / 97 at row i.
# BENCH_RUNS sets the turns (default 3); TLMUL_N the rows (10^7),
# TLMUL_ORDER the order of A (1000), TLMUL_TN the rows of the transposed
# products' operands (2 x 10^6); TLMUL_ONLY, an extended regular expression,
# keeps the rows whose label it matches. With ORVEL_BEFORE=<binary>, each
# orvel row is also timed against that build.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
export BENCH_RUNS=${BENCH_RUNS:-3}
n=${TLMUL_N:-10000000}
order=${TLMUL_ORDER:-1000}
reps=${TLMUL_REPS:-10}
tn=${TLMUL_TN:-2000000}

cat > "$dir/tlmul.py" <<'EOF'
import sys, time
import numpy as np
what, n = sys.argv[1], int(sys.argv[2])
def columns(n, first):
    i = np.arange(1, n + 1, dtype=np.float64)
    X = np.empty((n, 20))
    for j in range(20):
        X[:, j] = np.mod(i * (j + first), 97) / 97
    return X
if what in ("mul", "nt"):
    A = np.random.rand(n, n)
    B = np.random.rand(n, n) if what == "nt" else A
    prod = (lambda: A @ B.T) if what == "nt" else (lambda: A @ A)
    reps = int(sys.argv[3])
    C = prod()
    def work():
        global C
        for _ in range(reps):
            C = prod()
elif what == "tn":
    A, B = columns(n, 1), columns(n, 21)
    work = lambda: A.T @ B
else:
    i = np.arange(1, n + 1, dtype=np.float64)
    X = np.empty((n, 20))
    for j in range(20):
        X[:, j] = np.mod(i * (j + 1), 97) / 97
    work = lambda: X.T @ X
t = time.perf_counter()
work()
print(f"{time.perf_counter() - t:.6f}")
EOF

# timed FILE LINE...: a do-file whose last line runs under timer 1.
timed() {
  local file=$1; shift
  { while [ $# -gt 1 ]; do echo "$1"; shift; done
    echo 'timer clear 1'; echo 'timer on 1'; echo "$1"; echo 'timer off 1'; echo 'timer list 1'; } > "$dir/$file"
}
# The dataset of cols variables x1 .. x<cols> over n observations.
data() {
  echo "_dsasys Nmax $((n + 1))"
  echo "set obs $n"
  for j in $(seq 1 "$1"); do echo "generate double x$j = mod(_n * $j, 97) / 97"; done
}

timed mul.do "trelm: A = runiform($order, $order)" 'trelm: B = A*A' "trelm: for (k = 1; k <= $reps; k++) B = A*A"
mapfile -t view20 < <(data 20; echo 'trelm: X = .; ov_view(X, ., "x1-x20")')
mapfile -t array20 < <(echo "trelm: i = 1::$n; X = J($n, 20, .); for (j = 1; j <= 20; j++) X[., j] = mod(i*j, 97)/97; i = .")
timed cross_view.do "${view20[@]}" 'trelm: C = cross(X, X)'
timed cross_array.do "${array20[@]}" 'trelm: C = cross(X, X)'
timed quad_view.do "${view20[@]}" 'trelm: C = quadcross(X, X)'
timed quad_array.do "${array20[@]}" 'trelm: C = quadcross(X, X)'
# Column j of A is mod(i * j, 97) / 97, of B mod(i * (j + 20), 97) / 97.
cols20() { echo "trelm: i = 1::$tn; $1 = J($tn, 20, .); for (j = 1; j <= 20; j++) $1[., j] = mod(i*(j + $2), 97)/97; i = ."; }
timed xtx.do "$(cols20 X 0)" "trelm: C = X'X"
timed tn.do "$(cols20 A 0)" "$(cols20 B 20)" "trelm: C = A'B"
timed nt.do "trelm: A = runiform($order, $order); B = runiform($order, $order)" "trelm: C = A*B'" \
  "trelm: for (k = 1; k <= $reps; k++) C = A*B'"
mapfile -t view10 < <(data 10; echo 'trelm: V = .; ov_view(V, ., "x1-x10")')
mapfile -t array10 < <(data 10; echo 'trelm: V = .; ov_view(V, ., "x1-x10"); A = V; V = .'; echo 'drop _all')
timed colsum_view.do "${view10[@]}" 'trelm: s = colsum(V)'
timed colsum_array.do "${array10[@]}" 'trelm: s = colsum(A)'
timed quadcolsum_view.do "${view10[@]}" 'trelm: s = quadcolsum(V)'
timed quadcolsum_array.do "${array10[@]}" 'trelm: s = quadcolsum(A)'

row() {
  local label=$1 dofile=$2; shift 2
  [[ "$label" =~ ${TLMUL_ONLY:-.} ]] || return 0
  peer_compare "peer_tlmul: $label" "$dofile" "$@"
  peer_before "peer_tlmul: $label" "$dofile"
}
row "A*A vs numpy A @ A, $order^2, $reps in a row (the goal: <= 1.05)" mul.do "$py" "$dir/tlmul.py" mul "$order" "$reps"
row "cross(X,X) vs numpy X.T @ X, $n x 20 array (the goal: <= 1.5)" cross_array.do "$py" "$dir/tlmul.py" cross "$n"
row "cross(X,X) vs numpy X.T @ X, $n x 20 view (the goal: <= 1.5)" cross_view.do "$py" "$dir/tlmul.py" cross "$n"
row "quadcross(X,X) vs numpy X.T @ X, $n x 20 array (the goal: <= 3)" quad_array.do "$py" "$dir/tlmul.py" cross "$n"
row "quadcross(X,X) vs numpy X.T @ X, $n x 20 view (the goal: <= 3)" quad_view.do "$py" "$dir/tlmul.py" cross "$n"
row "X'X vs numpy X.T @ X, $tn x 20 (the goal: <= 1.1)" xtx.do "$py" "$dir/tlmul.py" cross "$tn"
row "A'B vs numpy A.T @ B, $tn x 20" tn.do "$py" "$dir/tlmul.py" tn "$tn"
row "A*B' vs numpy A @ B.T, $order^2, $reps in a row" nt.do "$py" "$dir/tlmul.py" nt "$order" "$reps"
# The column sums' peer: the same orvel on the array (timer 1 of its do-file).
on_array() { echo "printf 'do $1\n' | HOME='$dir' '$orvel' -q | awk '\$1 == \"1:\" { print \$NF }'"; }
row "colsum(V) vs colsum() of its array, $n x 10 (the goal: <= 1.2)" colsum_view.do \
  sh -c "$(on_array colsum_array.do)"
row "quadcolsum(V) vs quadcolsum() of its array, $n x 10 (the goal: <= 1.2)" quadcolsum_view.do \
  sh -c "$(on_array quadcolsum_array.do)"
