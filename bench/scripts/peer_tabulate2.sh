#!/usr/bin/env bash
# Two-way tabulate of 10^7 observations in 160 x 20 cells against pandas'
# crosstab, and the summary table of a response by 375 groups against
# pandas' groupby mean, std and count, and tabulate with chi2 of 30 x 20
# cells against numpy and scipy; each timed inside its own program,
# the data made first, outside the timing. Then Fisher's exact test of a
# 5 x 5 table of 100 observations with exact(1) against R's fisher.test;
# fft of 20,000 values against a plain C++ loop of the direct transform;
# and _exact_msa of a logistic model of 100 observations (timed alone).
#
# BENCH_RUNS sets the turns of each comparison (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas python3-scipy r-base-core g++

# r = mod(n * 7919, 160), c = mod(n * 104729, 20), g = mod(n * 7919, 375),
# y = mod(n * 31, 1000) / 8 for n = 1 .. N.
cat > "$dir/tab2.do" <<'DO'
_dsasys Nmax 10000001
set obs 10000000
generate r = mod(_n * 7919, 160)
generate c = mod(_n * 104729, 20)
timer on 1
tabulate r c
timer off 1
timer list 1
DO
cat > "$dir/pd2.py" <<'PY'
import time
import numpy as np
import pandas as pd
n = np.arange(1, 10**7 + 1, dtype=np.int64)
r = pd.Series(n * 7919 % 160)
c = pd.Series(n * 104729 % 20)
t = time.perf_counter()
x = pd.crosstab(r, c, margins=True)
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_tabulate2: tabulate r c, 10^7 obs in 160 x 20 vs pandas crosstab" tab2.do "$py" pd2.py

# tabulate with Pearson's chi2 of 10^7 observations in 30 x 20 cells
# against numpy's bincount of the cell codes and scipy's chi2_contingency
# (numpy's own formula of the statistic when scipy is missing).
# b = mod(n * 7919, 30), a = mod(n * 104729, 20) for n = 1 .. N.
cat > "$dir/chi2.do" <<'DO'
_dsasys Nmax 10000001
set obs 10000000
generate b = mod(_n * 7919, 30)
generate a = mod(_n * 104729, 20)
timer on 1
tabulate b a, chi2
timer off 1
timer list 1
DO
cat > "$dir/chi2.py" <<'PY'
import time
import numpy as np
try:
    from scipy.stats import chi2_contingency
except ImportError:
    chi2_contingency = None
n = np.arange(1, 10**7 + 1, dtype=np.int64)
b = n * 7919 % 30
a = n * 104729 % 20
t = time.perf_counter()
tab = np.bincount(b * 20 + a, minlength=600).reshape(30, 20)
if chi2_contingency:
    chi2, p, df, e = chi2_contingency(tab, correction=False)
else:
    e = np.outer(tab.sum(1), tab.sum(0)) / tab.sum()
    chi2 = ((tab - e) ** 2 / e).sum()
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_tabulate2: tabulate b a, chi2, 10^7 obs in 30 x 20 vs numpy bincount + scipy chi2_contingency" chi2.do "$py" chi2.py

cat > "$dir/summ.do" <<'DO'
_dsasys Nmax 10000001
set obs 10000000
generate g = mod(_n * 7919, 375)
generate double y = mod(_n * 31, 1000) / 8
timer on 1
tabulate g, summarize(y)
timer off 1
timer list 1
DO
cat > "$dir/pds.py" <<'PY'
import time
import numpy as np
import pandas as pd
n = np.arange(1, 10**7 + 1, dtype=np.int64)
d = pd.DataFrame({"g": n * 7919 % 375, "y": (n * 31 % 1000) / 8.0})
t = time.perf_counter()
s = d.groupby("g")["y"].agg(["mean", "std", "count"])
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_tabulate2: tabulate g, summarize(y), 10^7 obs in 375 groups vs pandas groupby" summ.do "$py" pds.py

cat > "$dir/fisher.do" <<'DO'
set obs 100
generate r = 1 + mod(_n * 7, 5)
generate c = 1 + mod(floor(_n * _n / 13), 5)
timer on 1
tabulate r c, exact(1) nolog
timer off 1
timer list 1
DO
cat > "$dir/fisher.R" <<'R'
m <- matrix(c(4,3,6,3,4, 7,2,2,5,4, 3,2,5,4,6, 3,4,4,3,6, 5,4,4,5,2), 5, byrow = TRUE)
t <- system.time(p <- fisher.test(m, workspace = 2e7)$p.value)[["elapsed"]]
cat(sprintf("%.4f\n", t))
R
peer_compare "peer_tabulate2: Fisher's exact test of a 5 x 5 table, N = 100, vs R fisher.test" fisher.do Rscript fisher.R

cat > "$dir/fft.do" <<'DO'
_dsasys Nmax 20001
set obs 20000
generate t = _n
generate double x = sin(_n / 7) + mod(_n, 13) / 13
char _dta[_TStvar] t
sort t
timer on 1
fft x, generate(re im)
timer off 1
timer list 1
DO
cat > "$dir/dft.cpp" <<'CPP'
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
int main()
{
    const int n = 20000;
    std::vector<double> x(n), re(n), im(n);
    for (int j = 0; j < n; ++j) x[j] = std::sin((j + 1) / 7.0) + ((j + 1) % 13) / 13.0;
    auto t0 = std::chrono::steady_clock::now();
    const double w = 2 * M_PI / n;
    for (int k = 0; k < n; ++k) {
        double a = 0, b = 0;
        for (int j = 0; j < n; ++j) {
            const double ang = w * (static_cast<long long>(j) * k % n);
            a += x[j] * std::cos(ang);
            b -= x[j] * std::sin(ang);
        }
        re[k] = a;
        im[k] = b;
    }
    auto t1 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "%g\n", re[1] + im[2]);
    std::printf("%.4f\n", std::chrono::duration<double>(t1 - t0).count());
}
CPP
g++ -O2 -o "$dir/dft" "$dir/dft.cpp"
peer_compare "peer_tabulate2: fft of 20,000 values vs a direct C++ transform" fft.do "$dir/dft"

cat > "$dir/exact.do" <<'DO'
set obs 100
generate x = mod(_n * 7, 23)
generate y = mod(_n * 5, 9) < 3
timer on 1
_exact_msa y x, f(f) condcons nolog
timer off 1
timer list 1
DO
echo "peer_tabulate2: _exact_msa of 100 observations: orvel $(orvel_timer exact.do) s"
