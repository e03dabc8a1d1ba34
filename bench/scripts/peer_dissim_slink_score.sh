#!/usr/bin/env bash
# matrix dissimilarity, single linkage and factor scores against numpy and
# scipy on the same data, each timed inside its own program:
#   - matrix dissimilarity, L2, 99 observations of 20 variables (the most
#     the matrix size allows), 200 times, against pdist + squareform;
#   - single linkage of 10^4 observations of 10 variables (L2) against
#     scipy's linkage(pdist(X), "single");
#   - score_cmd8, 3 factors of 10 variables over 10^6 observations, against
#     numpy's ((X - m) / s) @ B.
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-scipy
py=/usr/bin/python3

cat > "$dir/dissim.do" <<'EOF2'
set obs 99
forvalues j = 1/20 {
    generate double x`j' = mod(_n * (7919 + 13*`j'), 10007) / 10007 + sin(_n * `j')
}
timer clear
timer on 1
forvalues r = 1/200 {
    matrix dissimilarity D = x1-x20, L2
}
timer off 1
timer list 1
EOF2
cat > "$dir/dissim.py" <<'EOF2'
import time
import numpy as np
from scipy.spatial.distance import pdist, squareform
n = np.arange(1, 100, dtype=np.float64)
X = np.column_stack([np.mod(n * (7919 + 13 * j), 10007) / 10007 + np.sin(n * j) for j in range(1, 21)])
t0 = time.perf_counter()
for r in range(200):
    D = squareform(pdist(X))
print(f"{time.perf_counter() - t0:.6f}")
EOF2

cat > "$dir/slink.do" <<'EOF2'
_dsasys Nmax 10001
set obs 10000
forvalues j = 1/10 {
    generate double x`j' = mod(_n * (7919 + 13*`j'), 10007) / 10007 + sin(_n * `j')
}
timer clear
timer on 1
_cluster x1-x10, L2 single idvar(i) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
timer off 1
timer list 1
EOF2
cat > "$dir/slink.py" <<'EOF2'
import time
import numpy as np
from scipy.cluster.hierarchy import linkage
from scipy.spatial.distance import pdist
n = np.arange(1, 10001, dtype=np.float64)
X = np.column_stack([np.mod(n * (7919 + 13 * j), 10007) / 10007 + np.sin(n * j) for j in range(1, 11)])
t0 = time.perf_counter()
linkage(pdist(X), method="single")
print(f"{time.perf_counter() - t0:.6f}")
EOF2

cat > "$dir/score.do" <<'EOF2'
_dsasys Nmax 1000001
set obs 1000000
generate double n = _n
forvalues k = 1/3 {
    generate double f`k' = sin(n * (`k' + .5) * 1.37)
}
forvalues j = 1/10 {
    local k = mod(`j', 3) + 1
    generate double x`j' = f`k' + .8 * cos(n * (`j' * 2.71 + 11.3))
}
quietly factor_cmd8 x1-x10, pf factors(3)
timer clear
timer on 1
quietly score_cmd8 double s1 double s2 double s3
timer off 1
timer list 1
EOF2
cat > "$dir/score.py" <<'EOF2'
import time
import numpy as np
n = np.arange(1, 1000001, dtype=np.float64)
F = np.column_stack([np.sin(n * (k + .5) * 1.37) for k in range(1, 4)])
X = np.column_stack([F[:, j % 3] + .8 * np.cos(n * (j * 2.71 + 11.3)) for j in range(1, 11)])
B = np.random.default_rng(1).random((10, 3))
t0 = time.perf_counter()
m = X.mean(axis=0)
s = X.std(axis=0, ddof=1)
S = ((X - m) / s) @ B
print(f"{time.perf_counter() - t0:.6f}")
EOF2

peer_compare "peer_dissim_slink_score: matrix dissimilarity L2, 99 obs x 20, 200 times vs pdist + squareform" dissim.do "$py" "$dir/dissim.py"
peer_compare "peer_dissim_slink_score: single linkage, 10^4 obs x 10 vs scipy linkage single" slink.do "$py" "$dir/slink.py"
peer_compare "peer_dissim_slink_score: score_cmd8, 10^6 obs x 10, 3 factors vs numpy" score.do "$py" "$dir/score.py"
