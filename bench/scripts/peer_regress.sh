#!/usr/bin/env bash
# Least squares of y on ten regressors over 10^7 observations: _regress
# against numpy's normal equations with the standard errors (the bound, the
# headline row), numpy.linalg.lstsq and R's lm.fit on the same values (each
# timed inside its own program, the values made first, outside the timing;
# _regress and the normal equations each timed at their second fit, as a
# session that fits again and again finds them); then _regress with 10^5
# clusters and with 10^5 absorbed groups beside the plain fit in the same
# session; 10^4 fits of _regress y x over 100 observations, one after
# another as a bootstrap or a simulation makes them, against the normal
# equations with standard errors in a Python loop; _ROBUST over 10^6
# observations; correlate of ten variables of 10^7 observations against
# numpy.corrcoef.
#
# BENCH_RUNS sets the turns of each comparison (default 5); ORVEL_THREADS
# the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy r-base-core
py=/usr/bin/python3
N=10000000

# The same values everywhere: x_j = mod(n * p_j, 10007) / 97 for ten primes
# p_j, y = the sum of the x_j with weights j plus mod(n * 31, 101) / 7,
# each rounded once by its division.
primes=(7919 7927 7933 7937 7949 7951 7963 7993 8009 8011)
{
  echo "_dsasys Nmax $((N + 1))"
  echo "set obs $N"
  for j in $(seq 1 10); do echo "generate double x$j = mod(_n * ${primes[$((j - 1))]}, 10007) / 97"; done
  echo 'generate double y = mod(_n * 31, 101) / 7'
  for j in $(seq 1 10); do echo "replace y = y + $j * x$j"; done
} > "$dir/data.do"

cat > "$dir/reg.do" <<'EOF'
do data.do
quietly _regress y x1-x10
timer on 1
quietly _regress y x1-x10
timer off 1
timer list 1
EOF
cat > "$dir/data.py" <<EOF
import numpy as np
n = np.arange(1, $N + 1, dtype=np.int64)
primes = [$(IFS=,; echo "${primes[*]}")]
X = np.empty(($N, 11))
for j, p in enumerate(primes):
    X[:, j] = (n * p % 10007) / 97
X[:, 10] = 1.0
y = (n * 31 % 101) / 7
for j in range(10):
    y = y + (j + 1) * X[:, j]
EOF
cat > "$dir/np_lstsq.py" <<'EOF'
import time
exec(open("data.py").read())
t = time.perf_counter()
b = np.linalg.lstsq(X, y, rcond=None)[0]
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF
# The bound: the normal equations as numpy forms them, with what _regress
# reports beside the slopes (residuals, their sum of squares, the standard
# errors).
# The fit both numpy peers time: the normal equations, with what _regress
# reports beside the slopes (residuals, their sum of squares, the standard
# errors).
cat > "$dir/normal.py" <<'EOF'
def fit(X, y):
    XtX = X.T @ X
    b = np.linalg.solve(XtX, X.T @ y)
    e = y - X @ b
    rss = e @ e
    se = np.sqrt(np.diag(np.linalg.inv(XtX)) * rss / (X.shape[0] - X.shape[1]))
    return b, se
EOF
cat > "$dir/np_normal.py" <<'EOF'
import time
exec(open("data.py").read())
exec(open("normal.py").read())
fit(X, y)
t = time.perf_counter()
fit(X, y)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF
cat > "$dir/r_lmfit.R" <<EOF
n <- 1:$N
primes <- c($(IFS=,; echo "${primes[*]}"))
X <- matrix(0, $N, 11)
for (j in 1:10) X[, j] <- ((n * primes[j]) %% 10007) / 97
X[, 11] <- 1
y <- ((n * 31) %% 101) / 7
for (j in 1:10) y <- y + j * X[, j]
t <- system.time(f <- lm.fit(X, y))[["elapsed"]]
cat(sprintf("%.6f\n", t))
EOF
peer_compare "peer_regress: _regress y x1-x10, 10^7 obs vs numpy normal equations (X.T@X, solve, residuals, standard errors), both fitting again (goal <= 0.9)" \
  reg.do "$py" np_normal.py
peer_compare "peer_regress: _regress y x1-x10, 10^7 obs vs numpy.linalg.lstsq" reg.do "$py" np_lstsq.py
if command -v Rscript > /dev/null; then
  peer_compare "peer_regress: _regress y x1-x10, 10^7 obs vs R lm.fit" reg.do Rscript r_lmfit.R
fi

# Clusters and absorbed groups beside the plain fit, one session.
cat > "$dir/groups.do" <<'EOF'
do data.do
generate long g = mod(_n * 7, 100000)
quietly _regress y x1-x10
forvalues r = 1/3 {
    timer on `=10 + `r''
    quietly _regress y x1-x10
    timer off `=10 + `r''
    timer on `=20 + `r''
    quietly _regress y x1-x10, cluster(g)
    timer off `=20 + `r''
    timer on `=30 + `r''
    quietly _regress y x1-x10, absorb(g)
    timer off `=30 + `r''
}
timer list
EOF
(cd "$dir" && printf 'do groups.do\n' | HOME="$dir" "$orvel" -q) |
  awk -v threads="$(orvel_threads)" "$figures_awk"'$1 ~ /^[0-9]+:$/ { k = int(substr($1, 1, length($1) - 1)); g = int(k / 10); t = $NF + 0
      if (!(g in best) || t < best[g]) best[g] = t }
    END { if (figures_failed) exit 1; printf "peer_regress: 10^7 obs, plain %.4f s; 10^5 clusters %.4f s (ratio %.2f); 10^5 absorbed groups %.4f s (ratio %.2f) (%d threads)\n",
      best[1], best[2], ratio(best[2], best[1], "peer_regress: clusters"), best[3], ratio(best[3], best[1], "peer_regress: absorbed groups"), threads }'

# Small fits one after another: y on x over 100 observations, 10^4 times
# (after one fit untimed on each side).
cat > "$dir/refits.do" <<'EOF'
set obs 100
generate double x = mod(_n * 7919, 10007) / 97
generate double y = 3 + 2 * x + mod(_n * 31, 101) / 7
quietly _regress y x
timer on 1
forvalues i = 1/10000 {
    quietly _regress y x
}
timer off 1
timer list 1
EOF
cat > "$dir/np_refits.py" <<'EOF'
import time
import numpy as np
exec(open("normal.py").read())
n = np.arange(1, 101, dtype=np.int64)
x = (n * 7919 % 10007) / 97
y = 3 + 2 * x + (n * 31 % 101) / 7
X = np.column_stack([x, np.ones(100)])
fit(X, y)
t = time.perf_counter()
for i in range(10000):
    fit(X, y)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF
peer_compare "peer_regress: 10^4 fits of quietly _regress y x, 100 obs vs numpy normal equations and standard errors in a Python loop (goal <= 2)" \
  refits.do "$py" np_refits.py

# _ROBUST over 10^6 observations of one score and three regressors.
cat > "$dir/robust.do" <<'EOF'
_dsasys Nmax 1000001
set obs 1000000
generate double s = mod(_n * 13, 101) / 7 - 7
generate double a = mod(_n * 7919, 10007) / 97
generate double b = mod(_n * 7927, 10007) / 97
generate double c = mod(_n * 7933, 10007) / 97
generate long p = mod(_n, 1000)
matrix V = I(4)
matrix colnames V = a b c _cons
matrix rownames V = a b c _cons
forvalues r = 1/3 {
    timer on `r'
    quietly _ROBUST s, variance(V) psu(p)
    timer off `r'
}
timer list
EOF
(cd "$dir" && printf 'do robust.do\n' | HOME="$dir" "$orvel" -q) |
  awk -v threads="$(orvel_threads)" '$1 ~ /^[0-9]+:$/ { t = $NF + 0; if (best == "" || t < best) best = t }
    END { printf "peer_regress: _ROBUST s, psu(p), 10^6 obs, 1000 PSUs: best %.4f s (goal < 1 s) (%d threads)\n", best, threads }'

# correlate of the ten regressors.
cat > "$dir/cor.do" <<'EOF'
do data.do
timer on 1
quietly correlate x1-x10
timer off 1
timer list 1
EOF
cat > "$dir/np_corr.py" <<'EOF'
import time
exec(open("data.py").read())
Xt = np.ascontiguousarray(X[:, :10].T)
t = time.perf_counter()
r = np.corrcoef(Xt)
t = time.perf_counter() - t
print(f"{t:.6f}")
EOF
peer_compare "peer_regress: correlate x1-x10, 10^7 obs vs numpy.corrcoef" cor.do "$py" np_corr.py
