#!/usr/bin/env bash
# Sersets against plain writers of the same bytes, each timed inside its
# own program:
#   serset create y x of 10^7 observations of two doubles beside a C++ loop
#     packing the same 160 MB of rows into a 400,000-byte buffer and writing
#     it to a file in the same folder (both into the page cache); and the
#     peak memory of a session that only makes the dataset, and of one that
#     also makes the serset (the growth should stay within 1 MB);
#   serset sort y x of 10^6 rows beside sort y x of the same columns in
#     the dataset (timer 2 of the same do-file: the ratio is timer 1 over 2);
#   file sersetwrite + sersetread of a serset of 10^6 rows of two doubles
#     beside numpy's tofile + fromfile of the same 16 MB.
# BENCH_RUNS sets the turns (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy g++
py=/usr/bin/python3

make_data() {
  echo "_dsasys Nmax $(($1 + 1))"
  echo "set obs $1"
  echo 'generate double x = _n'
  echo 'generate double y = 2*_n + 0.5'
}

{ make_data 10000000; echo 'timer on 1'; echo 'serset create y x'; echo 'timer off 1'; echo 'timer list 1'; } > "$dir/create.do"
cat > "$dir/rows.cpp" <<'CPP'
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
int main()
{
    const long n = 10000000;
    std::vector<double> x(n), y(n);
    for (long i = 0; i < n; ++i) x[i] = i + 1.0, y[i] = 2 * (i + 1.0) + 0.5;
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open("rows.bin", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    static char buf[400000];
    long b = 0;
    for (long i = 0; i < n; ++i) {
        memcpy(buf + b, &y[i], 8);
        memcpy(buf + b + 8, &x[i], 8);
        b += 16;
        if (b + 16 > static_cast<long>(sizeof buf)) {
            if (write(fd, buf, b) != b) return 1;
            b = 0;
        }
    }
    if (b && write(fd, buf, b) != b) return 1;
    close(fd);
    printf("%.4f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
CPP
g++ -O2 -o "$dir/rows" "$dir/rows.cpp"
peer_compare "peer_serset: serset create y x of 10^7 vs a C++ loop writing the same 160 MB" create.do "$dir/rows"

{ make_data 10000000; } > "$dir/data_only.do"
peak() { (cd "$dir" && printf 'do %s\n' "$1" | HOME="$dir" /usr/bin/time -f %M "$orvel" -q 2>&1 > /dev/null | tail -1); }
before=$(peak data_only.do)
after=$(peak create.do)
echo "peer_serset: peak memory $before kB with the dataset, $after kB with the serset too: growth $((after - before)) kB"

{
  make_data 1000000
  echo 'replace x = mod(_n * 7919, 1000003)'
  echo 'replace y = floor(x / 10007)'
  echo 'serset create y x'
  echo 'timer on 1'
  echo 'serset sort y x'
  echo 'timer off 1'
  echo 'timer on 2'
  echo 'sort y x'
  echo 'timer off 2'
  echo 'timer list'
} > "$dir/sort.do"
runs=${BENCH_RUNS:-5}
for r in $(seq 1 "$runs"); do
  (cd "$dir" && printf 'do sort.do\n' | HOME="$dir" "$orvel" -q) | awk '$1 == "1:" { s = $NF } $1 == "2:" { d = $NF } END { print s, d }'
done | sort -n | head -1 | awk "$figures_awk"'{ printf "peer_serset: serset sort y x of 10^6 best %.4f s; sort y x %.4f s; ratio %.2f\n", $1, $2, ratio($1, $2, "peer_serset") }'

{
  make_data 1000000
  echo 'serset create y x'
  echo 'timer on 1'
  echo 'file open h using ss.bin, write binary replace'
  echo 'file sersetwrite h'
  echo 'file close h'
  echo 'file open h using ss.bin, read binary'
  echo 'file sersetread h'
  echo 'file close h'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/files.do"
cat > "$dir/np.py" <<'PY'
import time
import numpy as np
n = np.arange(1, 10**6 + 1, dtype="f8")
a = np.empty((10**6, 2))
a[:, 0] = 2 * n + 0.5
a[:, 1] = n
a.tofile("peer.bin")
t = time.perf_counter()
a.tofile("peer.bin")
b = np.fromfile("peer.bin", dtype="f8")
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_serset: file sersetwrite + sersetread of 10^6 rows vs numpy tofile + fromfile" files.do "$py" np.py
