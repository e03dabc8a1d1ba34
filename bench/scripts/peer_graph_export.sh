#!/usr/bin/env bash
# Graph exports against plain writers of the same output, each timed inside
# its own program:
#   translate to EPS of a scatter of 10^6 x markers beside a C++ loop
#     formatting the same marker lines into one buffer and writing it;
#   translate to PNG (6 by 4 inches at 300 dpi) of a scatter of 10^5 x
#     markers beside matplotlib's Agg back end saving the same scatter;
#   translate @Graph to PNG of gr7 y x over 10^6 observations (hollow
#     circles, 6 by 4 inches at the default 300 dpi, the data and the plot
#     made first outside the timing) beside matplotlib's scatter of hollow
#     circles and savefig to PNG at the same size and dpi, with the peak
#     memory of both.
# ORVEL_BEFORE=<binary> sets another build beside the PNG rows.
# BENCH_RUNS sets the turns (default 5; 3 for the gr7 row).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-matplotlib python3-numpy g++ time
py=/usr/bin/python3

scatter_do() {
  cat <<DO
_dsasys Nmax $(($1 + 1))
set obs $1
set seed 12345
generate double x = floor(runiform() * 30000)
generate double y = floor(runiform() * 20000)
serset create x y
gdi init 6 4 255 255 255
gdi linergb = 0 0 0
gdi penchange
gdi symbol = x
gdi symbolsize = 10
gdi scatter \`r(id)' 1 2
gdi end
timer on 1
translate @Graph $2, replace
timer off 1
timer list 1
DO
}
scatter_do 1000000 s.eps > "$dir/eps.do"
scatter_do 100000 s.png > "$dir/png.do"

cat > "$dir/eps.cpp" <<'CPP'
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>
int main()
{
    const long n = 1000000;
    std::mt19937 g(12345);
    std::vector<int> x(n), y(n);
    for (long i = 0; i < n; ++i) x[i] = static_cast<int>(g() % 30000), y[i] = static_cast<int>(g() % 20000);
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open("c.eps", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> buf(static_cast<size_t>(n) * 24);
    size_t b = 0;
    for (long i = 0; i < n; ++i) b += static_cast<size_t>(snprintf(buf.data() + b, 24, "%d %d 7 Scro\n", x[i], y[i]));
    if (write(fd, buf.data(), b) != static_cast<ssize_t>(b)) return 1;
    close(fd);
    printf("%.4f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
CPP
g++ -O2 -o "$dir/eps_cpp" "$dir/eps.cpp"

cat > "$dir/png.py" <<'PY'
import time
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
rng = np.random.default_rng(12345)
x = np.floor(rng.random(100000) * 30000)
y = np.floor(rng.random(100000) * 20000)
t0 = time.perf_counter()
fig = plt.figure(figsize=(6, 4), dpi=300)
ax = fig.add_axes([0, 0, 1, 1])
ax.set_xlim(0, 32000)
ax.set_ylim(0, 21333)
ax.axis("off")
ax.scatter(x, y, marker="x", s=4, linewidths=0.3, c="black")
fig.savefig("p.png", dpi=300)
print(f"{time.perf_counter() - t0:.4f}")
PY

peer_compare "peer_graph_export: EPS of a 10^6-marker scatter vs a C++ loop of the same lines" eps.do "$dir/eps_cpp"
peer_compare "peer_graph_export: PNG 1800x1200 of a 10^5-marker scatter vs matplotlib Agg" png.do "$py" "$dir/png.py"
peer_before "peer_graph_export: PNG 1800x1200 of a 10^5-marker scatter" png.do

cat > "$dir/gr7png.do" <<'DO'
_dsasys Nmax 1000001
set obs 1000000
set seed 1
generate double x = runiform()
generate double y = runiform()
gr7 y x
timer on 1
translate @Graph g7.png, replace
timer off 1
timer list 1
DO
cat > "$dir/scatter7.py" <<'PY'
import time
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
rng = np.random.default_rng(1)
x = rng.random(10**6)
y = rng.random(10**6)
t = time.perf_counter()
fig, ax = plt.subplots(figsize=(6, 4), dpi=300)
ax.scatter(x, y, s=9, facecolors="none", edgecolors="y")
fig.savefig("m7.png", dpi=300)
plt.close(fig)
print(f"{time.perf_counter() - t:.4f}")
PY
label="peer_graph_export: translate @Graph PNG 1800x1200 of gr7 y x 10^6 obs vs matplotlib scatter + savefig"
BENCH_RUNS=${BENCH_RUNS:-3} peer_compare "$label" gr7png.do "$py" scatter7.py
BENCH_RUNS=${BENCH_RUNS:-3} peer_before "$label" gr7png.do
peer_memory "$label" gr7png.do "$py" scatter7.py
