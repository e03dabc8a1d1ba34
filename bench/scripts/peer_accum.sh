#!/usr/bin/env bash
# matrix accum A = x1-x20 over 10^7 observations (estimation's hot path),
# timed with timer, against numpy's X.T @ X on one BLAS thread and, when
# Rscript is installed, R's crossprod(X), each timed inside its own program;
# the data are made first, outside the timing. orvel's time includes the
# marking of the sample and the compensated column sums.
#
# BENCH_RUNS sets the turns (default 3 here); ORVEL_THREADS the threads
# orvel uses. With ORVEL_BEFORE naming another orvel binary, it is compared
# with the binary under test in the same run.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3
export BENCH_RUNS=${BENCH_RUNS:-3}

cat > "$dir/accum.do" <<DO
_dsasys Nmax 10000001
set obs 10000000
set seed 1
forvalues j = 1/20 {
    generate double x\`j' = runiform()
}
timer on 1
quietly matrix accum A = x1-x20
timer off 1
timer list 1
DO
cat > "$dir/xtx.py" <<'PY'
import os, time
import numpy as np
X = np.random.default_rng(1).random((10**7, 20))
t = time.perf_counter()
A = X.T @ X
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
cat > "$dir/xtx.R" <<'R'
set.seed(1)
X <- matrix(runif(1e7 * 20), ncol = 20)
t <- system.time(A <- crossprod(X))[["elapsed"]]
cat(sprintf("%.4f\n", t))
R

OPENBLAS_NUM_THREADS=1 peer_compare "peer_accum: matrix accum x1-x20, 10^7 obs vs numpy X.T @ X (one BLAS thread)" \
  accum.do env OPENBLAS_NUM_THREADS=1 "$py" xtx.py
if command -v Rscript > /dev/null; then
  peer_compare "peer_accum: matrix accum x1-x20, 10^7 obs vs R crossprod" accum.do Rscript xtx.R
else
  echo "peer_accum: Rscript is not installed; the R row is skipped"
fi

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_accum: accum.do vs $before" accum.do \
    sh -c "printf 'do accum.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
fi
