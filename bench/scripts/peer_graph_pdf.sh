#!/usr/bin/env bash
# A graph's PDF page against matplotlib's PDF back end, each timed inside
# its own program, the data made first outside the timing:
#   gr7 y x over 10^5 observations (hollow circles) and translate @Graph
#   to PDF, beside matplotlib's plot of hollow circles (ms=3, no face
#   colour) and savefig to PDF at the same page size.
# ORVEL_BEFORE=<binary> sets another build beside it.
# BENCH_RUNS sets the turns (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-matplotlib python3-numpy

cat > "$dir/gr7pdf.do" <<'DO'
_dsasys Nmax 100001
set obs 100000
set seed 1
generate double x = runiform()
generate double y = runiform()
timer on 1
gr7 y x
translate @Graph f.pdf, replace
timer off 1
timer list 1
DO
cat > "$dir/plotpdf.py" <<'PY'
import time
import numpy as np
import matplotlib
matplotlib.use("pdf")
import matplotlib.pyplot as plt
rng = np.random.default_rng(1)
x = rng.random(10**5)
y = rng.random(10**5)
t = time.perf_counter()
fig, ax = plt.subplots(figsize=(6, 4))
ax.plot(x, y, "o", ms=3, mfc="none")
fig.savefig("m.pdf")
plt.close(fig)
print(f"{time.perf_counter() - t:.4f}")
PY
label="peer_graph_pdf: gr7 y x of 10^5 obs + translate @Graph f.pdf vs matplotlib plot 'o' mfc=none + savefig PDF"
peer_compare "$label" gr7pdf.do "$py" plotpdf.py
peer_before "$label" gr7pdf.do
