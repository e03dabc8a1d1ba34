#!/usr/bin/env bash
# The matrix language's row ordering and permutation against R on the same
# data, each timed inside its own program:
#   order(X, (1,2))  with X 10^7 x 2 holding many ties   (R: order(x1, x2))
#   _collate(X, p)   with X 10^7 x 5 and p a permutation (R: X[p, ])
# The columns are whole numbers from a multiplicative walk, so that both
# programs build the same matrix without reading a file: column c is
# mod(k * m_c, r_c) for k = 1..10^7. The goals are order() in at most 3
# seconds and _collate() in at most 1 second. BENCH_RUNS sets the turns.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages r-base-core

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

peer_compare "peer_tlorder: order(X,(1,2)), 10^7 x 2 with ties vs R order(x1, x2)" order.do \
  bash -c "r_secs 'x1 <- (k*7919) %% 1000; x2 <- (k*104729) %% 97' 'p <- order(x1, x2)'"
peer_compare "peer_tlorder: _collate(X,p), 10^7 x 5 vs R X[p, ]" collate.do \
  bash -c "r_secs 'X <- cbind((k*7919) %% 1000, (k*104729) %% 97, k, k, k); storage.mode(X) <- \"double\"; p <- order((k*31) %% (1e7+19))' 'Y <- X[p, ]'"
peer_before "peer_tlorder: order(X,(1,2)), 10^7 x 2 with ties" order.do
peer_before "peer_tlorder: _collate(X,p), 10^7 x 5" collate.do
