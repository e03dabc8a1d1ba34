#!/usr/bin/env bash
# Old-style graphics over 10^6 observations, each timed inside its own
# program, the data made first outside the timing:
#   graph7 y x, saving(g, replace) (a twoway plot drawn headless into the
#     built-in graph and recorded into g.gph) beside matplotlib's scatter
#     and savefig to PNG (Agg back end, 6 by 4 inches);
#   translate g.gph g.svg beside matplotlib's savefig to SVG of the same
#     scatter;
#   plot y x (the character plot, 65 by 20 cells) beside numpy's
#     histogram2d over the same 65 by 20 cells.
# BENCH_RUNS sets the turns (default 3 here).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-matplotlib
export BENCH_RUNS=${BENCH_RUNS:-3}

data_do() {
  cat <<DO
_dsasys Nmax 1000001
set obs 1000000
set seed 1
generate double x = runiform()
generate double y = runiform()
DO
}
{ data_do; cat <<'DO'
timer on 1
graph7 y x, saving(g, replace)
timer off 1
timer list 1
DO
} > "$dir/g7.do"
{ data_do; cat <<'DO'
graph7 y x, saving(g, replace)
timer on 1
translate g.gph g.svg, replace
timer off 1
timer list 1
DO
} > "$dir/svg.do"
{ data_do; cat <<'DO'
timer on 1
quietly plot y x
timer off 1
timer list 1
DO
} > "$dir/plot.do"

cat > "$dir/scatter.py" <<'PY'
import sys, time
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
rng = np.random.default_rng(1)
x = rng.random(10**6)
y = rng.random(10**6)
t = time.perf_counter()
fig, ax = plt.subplots(figsize=(6, 4))
ax.scatter(x, y, s=9, facecolors="none", edgecolors="y")
fig.savefig("m." + sys.argv[1], format=sys.argv[1])
plt.close(fig)
print(f"{time.perf_counter() - t:.4f}")
PY
cat > "$dir/hist2d.py" <<'PY'
import time
import numpy as np
rng = np.random.default_rng(1)
x = rng.random(10**6)
y = rng.random(10**6)
t = time.perf_counter()
h, _, _ = np.histogram2d(x, y, bins=(65, 20))
print(f"{time.perf_counter() - t:.4f}")
PY

peer_compare "peer_graph7: graph7 y x, saving() 10^6 obs vs matplotlib scatter + savefig PNG" g7.do "$py" scatter.py png
peer_compare "peer_graph7: translate g.gph g.svg 10^6 points vs matplotlib savefig SVG" svg.do "$py" scatter.py svg
peer_compare "peer_graph7: plot y x 10^6 obs vs numpy histogram2d 65 x 20" plot.do "$py" hist2d.py
