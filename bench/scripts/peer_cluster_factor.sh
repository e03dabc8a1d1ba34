#!/usr/bin/env bash
# Cluster and factor analysis against R and scipy on the same data, each
# timed inside its own program after the data are made:
#   - hierarchical linkage of 10^4 observations of 5 variables (Euclidean
#     distance; complete, average, centroid and Ward's methods in turn)
#     against R's dist + hclust and scipy's pdist + linkage;
#   - kmeans, 10^6 observations of 5 variables, k = 10 from given centres,
#     20 passes, against R's kmeans (Lloyd's algorithm);
#   - maximum-likelihood factors, 5 of 50 variables over 10^6 observations,
#     against R's factanal.
#
# BENCH_RUNS sets the turns (default 5); ORVEL_THREADS the threads orvel uses.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages r-base-core python3-numpy python3-scipy
py=/usr/bin/python3

cat > "$dir/linkage.do" <<'EOF2'
_dsasys Nmax 10001
set obs 10000
forvalues j = 1/5 {
    generate double x`j' = mod(_n * (7919 + 13*`j'), 10007) / 10007 + sin(_n * `j')
}
timer clear
timer on 1
foreach m in complete average centroid wards {
    _cluster x1-x5, L2 `m' idvar(i) ordvar(o) hgtvar(h) phtvar(p)
    drop i o h p
}
timer off 1
timer list 1
EOF2
cat > "$dir/linkage.R" <<'EOF2'
n <- 1:10000
X <- sapply(1:5, function(j) ((n * (7919 + 13*j)) %% 10007) / 10007 + sin(n * j))
t <- 0
for (m in c("complete", "average", "centroid", "ward.D")) {
  t0 <- proc.time()[["elapsed"]]
  h <- hclust(dist(X), method = m)
  t <- t + proc.time()[["elapsed"]] - t0
}
cat(sprintf("%.6f\n", t))
EOF2
cat > "$dir/linkage.py" <<'EOF2'
import time
import numpy as np
from scipy.cluster.hierarchy import linkage
from scipy.spatial.distance import pdist
n = np.arange(1, 10001, dtype=np.float64)
X = np.column_stack([np.mod(n * (7919 + 13 * j), 10007) / 10007 + np.sin(n * j) for j in range(1, 6)])
t = 0.0
for m in ("complete", "average", "centroid", "ward"):
    t0 = time.perf_counter()
    # scipy's centroid and Ward methods take the observations themselves
    linkage(X if m in ("centroid", "ward") else pdist(X), method=m)
    t += time.perf_counter() - t0
print(f"{t:.6f}")
EOF2

cat > "$dir/kmeans.do" <<'EOF2'
_dsasys Nmax 1000011
set obs 1000010
forvalues j = 1/5 {
    generate double x`j' = mod(_n * (7919 + 13*`j'), 10007) / 10007 + sin(_n * `j')
}
generate byte use = _n <= 1000000
timer clear
timer on 1
_cluster x1-x5 if use, L2 kmeans(10) generate(g) means iterate(20)
timer off 1
timer list 1
EOF2
cat > "$dir/kmeans.R" <<'EOF2'
n <- 1:1000010
X <- sapply(1:5, function(j) ((n * (7919 + 13*j)) %% 10007) / 10007 + sin(n * j))
C <- X[1000001:1000010, ]
X <- X[1:1000000, ]
t0 <- proc.time()[["elapsed"]]
k <- suppressWarnings(kmeans(X, C, iter.max = 20, algorithm = "Lloyd"))
cat(sprintf("%.6f\n", proc.time()[["elapsed"]] - t0))
EOF2

cat > "$dir/factor.do" <<'EOF2'
_dsasys Nmax 1000001
set obs 1000000
generate double n = _n
forvalues k = 1/5 {
    generate double f`k' = sin(n * (`k' + .5) * 1.37)
}
forvalues j = 1/50 {
    local k = mod(`j', 5) + 1
    local k2 = mod(`j' + 2, 5) + 1
    generate double x`j' = f`k' + .5 * f`k2' * (`j' / 50) + .8 * cos(n * (`j' * 2.71 + 11.3))
}
timer clear
timer on 1
quietly factor_cmd8 x1-x50, ml factors(5)
timer off 1
timer list 1
EOF2
cat > "$dir/factor.R" <<'EOF2'
n <- as.numeric(1:1000000)
F <- sapply(1:5, function(k) sin(n * (k + .5) * 1.37))
X <- sapply(1:50, function(j) { k <- j %% 5 + 1; k2 <- (j + 2) %% 5 + 1
  F[, k] + .5 * F[, k2] * (j / 50) + .8 * cos(n * (j * 2.71 + 11.3)) })
t0 <- proc.time()[["elapsed"]]
f <- factanal(X, 5)
cat(sprintf("%.6f\n", proc.time()[["elapsed"]] - t0))
EOF2

peer_compare "peer_cluster_factor: linkage, 10^4 obs x 5, 4 methods vs R hclust" linkage.do Rscript "$dir/linkage.R"
peer_compare "peer_cluster_factor: linkage, 10^4 obs x 5, 4 methods vs scipy linkage" linkage.do "$py" "$dir/linkage.py"
peer_compare "peer_cluster_factor: kmeans, 10^6 obs x 5, k = 10, 20 passes vs R kmeans (Lloyd)" kmeans.do Rscript "$dir/kmeans.R"
peer_compare "peer_cluster_factor: factor ml, 50 vars, 5 factors, 10^6 obs vs R factanal" factor.do Rscript "$dir/factor.R"
