#!/usr/bin/env bash
# sort of 10^7 observations of four doubles by one of them, beside numpy's
# argsort(kind="stable") of the key and a take of the rows (numpy sorts on
# one thread) and beside pandas' sort_values, each timed inside its own
# program on the same values (made first, outside the timing):
#
#   a key that arrives partly in order, k = mod(n * 8127, 1000003) / 1000003
#   (ascending runs of about 123, each value ten times), as data often come;
#   a key in no order, k = mod(mod(n * 48271, p) * 48271, p) / p for the
#   prime p = 2^31 - 1 (every value once);
#
# and the other three columns n, mod(n * 7919, 10007) and n / 7. Goal:
# orvel at most 1 beside numpy on both keys, and below 1 beside pandas.
#
# The script pins itself and everything it starts to four cores
# (taskset -c 0-3; SORT_CPUS sets others), orvel with four threads
# (ORVEL_THREADS). BENCH_RUNS sets the turns (default 7). With ORVEL_BEFORE
# naming another orvel binary, each do-file is also timed with it.
set -euo pipefail
if [ -z "${SORT_PINNED:-}" ]; then
  SORT_PINNED=1 exec taskset -c "${SORT_CPUS:-0-3}" "$0" "$@"
fi
export ORVEL_THREADS=${ORVEL_THREADS:-4} OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
export BENCH_RUNS=${BENCH_RUNS:-7}
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas
N=10000000

# sort_do NAME KEY-LINES: the data, then the timed sort by k.
sort_do() {
  cat > "$dir/$1.do" <<DO
_dsasys Nmax $((N + 1))
set obs $N
$2
generate double a = _n
generate double b = mod(_n * 7919, 10007)
generate double c = _n / 7
timer on 1
sort k
timer off 1
timer list 1
DO
}
sort_do runs 'generate double k = mod(_n * 8127, 1000003) / 1000003'
sort_do scrambled $'generate double k = mod(_n * 48271, 2147483647)\nreplace k = mod(k * 48271, 2147483647) / 2147483647'

cat > "$dir/peer.py" <<EOF
import sys, time
import numpy as np
n = np.arange(1, $N + 1, dtype=np.int64)
p = 2147483647
if sys.argv[1] == "runs":
    k = (n * 8127 % 1000003) / 1000003
else:
    k = (n * 48271 % p) * 48271 % p / p
a, b, c = n.astype(np.float64), (n * 7919 % 10007).astype(np.float64), n / 7
if sys.argv[2] == "numpy":
    X = np.empty(($N, 4))
    X[:, 0], X[:, 1], X[:, 2], X[:, 3] = k, a, b, c
    t = time.perf_counter()
    o = np.argsort(X[:, 0], kind="stable")
    Y = X.take(o, axis=0)
    t = time.perf_counter() - t
else:
    import pandas as pd
    d = pd.DataFrame({"k": k, "a": a, "b": b, "c": c})
    t = time.perf_counter()
    e = d.sort_values("k")
    t = time.perf_counter() - t
print(f"{t:.6f}")
EOF

for key in runs scrambled; do
  what="sort k, 10^7 obs of 4 doubles, the key $( [ $key = runs ] && echo 'partly in order' || echo 'in no order')"
  peer_compare "peer_sort: $what vs numpy argsort(kind=\"stable\") + take (goal <= 1)" $key.do "$py" peer.py $key numpy
  peer_compare "peer_sort: $what vs pandas sort_values (goal < 1)" $key.do "$py" peer.py $key pandas
  peer_before "peer_sort: $what" $key.do
done
