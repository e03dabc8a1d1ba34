#!/usr/bin/env bash
# The matrix language's row ordering and permutation against R and numpy on
# the same data, each timed inside its own program:
#   order(X, (1,2))  with X 10^7 x 2 holding many ties   (R: order(x1, x2);
#                                                         numpy: lexsort)
#   _collate(X, p)   with X 10^7 x 5 and p a permutation (R: X[p, ];
#                                                         numpy: X[p])
# The columns are whole numbers from a multiplicative walk, so that every
# program builds the same matrix without reading a file: column c is
# mod(k * m_c, r_c) for k = 1..10^7. The goal of each is at most 1.5 times
# the faster peer. BENCH_RUNS sets the turns;
# ORVEL_BEFORE=<binary> sets another orvel beside them.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages r-base-core python3-numpy

cat > "$dir/order.do" <<'DO'
trelm: k = 1::1e7; X = (mod(k*7919, 1000), mod(k*104729, 97)); k = .
timer clear 1
timer on 1
trelm: p = order(X, (1,2))
timer off 1
timer list 1
DO
cat > "$dir/collate.do" <<'DO'
trelm: k = 1::1e7; X = (mod(k*7919, 1000), mod(k*104729, 97), k, k, k); p = order(mod(k*31, 1e7+19), 1); k = .
timer clear 1
timer on 1
trelm: _collate(X, p)
timer off 1
timer list 1
DO

r_secs() {
  Rscript --vanilla -e "k <- 1:1e7; $1; t0 <- proc.time()[['elapsed']]; $2; cat(sprintf('%.4f\n', proc.time()[['elapsed']] - t0))"
}
export -f r_secs
cat > "$dir/lexsort.py" <<'PY'
import time
import numpy as np
k = np.arange(1, 10**7 + 1, dtype=np.int64)
x1 = ((k * 7919) % 1000).astype(np.float64)
x2 = ((k * 104729) % 97).astype(np.float64)
t = time.perf_counter()
p = np.lexsort((x2, x1))
print(f"{time.perf_counter() - t:.4f}")
PY
cat > "$dir/take.py" <<'PY'
import time
import numpy as np
k = np.arange(1, 10**7 + 1, dtype=np.int64)
X = np.column_stack(((k * 7919) % 1000, (k * 104729) % 97, k, k, k)).astype(np.float64)
p = np.argsort((k * 31) % (10**7 + 19), kind="stable")
t = time.perf_counter()
Y = X[p]
print(f"{time.perf_counter() - t:.4f}")
PY

peer_compare "peer_tlorder: order(X,(1,2)), 10^7 x 2 with ties vs R order(x1, x2)" order.do \
  bash -c "r_secs 'x1 <- (k*7919) %% 1000; x2 <- (k*104729) %% 97' 'p <- order(x1, x2)'"
peer_compare "peer_tlorder: order(X,(1,2)), 10^7 x 2 with ties vs numpy lexsort" order.do "$py" lexsort.py
peer_compare "peer_tlorder: _collate(X,p), 10^7 x 5 vs R X[p, ]" collate.do \
  bash -c "r_secs 'X <- cbind((k*7919) %% 1000, (k*104729) %% 97, k, k, k); storage.mode(X) <- \"double\"; p <- order((k*31) %% (1e7+19))' 'Y <- X[p, ]'"
peer_compare "peer_tlorder: _collate(X,p), 10^7 x 5 vs numpy X[p]" collate.do "$py" take.py
peer_before "peer_tlorder: order(X,(1,2)), 10^7 x 2 with ties" order.do
peer_before "peer_tlorder: _collate(X,p), 10^7 x 5" collate.do
