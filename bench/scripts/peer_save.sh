#!/usr/bin/env bash
# save of 10^7 observations of 4 doubles (320 MB of records) with replace,
# timed with timer, against numpy's tofile of the same bytes (a C-ordered
# 10^7 x 4 array, the records' layout) into a new file renamed over the old
# one with os.replace, the way save replaces a file, in the same folder.
# Both write to the page cache and both replace a file of that size that
# exists already; both have the new file's blocks reserved before the bytes
# go in (numpy's tofile reserves the whole array's size, save reserves
# ahead as the file grows), so the rename starts no write-out on either
# side. A second row saves to a new name, beside tofile into a new file:
# the writing alone, without a file to replace. A third row is the first
# while another writer keeps the disk busy (dd with oflag=direct, 256 MB
# at a time, in the same folder, during both sides). The goal of the first
# and third rows: best and median at most 1.2.
#
# BENCH_RUNS sets the turns of the comparison (default 5); ORVEL_THREADS
# the threads orvel uses. With ORVEL_BEFORE naming another orvel binary, it
# is compared with the binary under test in the same run.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy
py=/usr/bin/python3

{
  echo '_dsasys Nmax 10000001'
  echo 'set obs 10000000'
  echo 'generate double x1 = _n + 0.5'
  echo 'generate double x2 = 2*_n'
  echo 'generate double x3 = _n/3'
  echo 'generate double x4 = _n/7'
  echo 'save big, replace'
  echo 'timer on 1'
  echo 'save big, replace'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/save.do"

# With the argument rename, numpy writes a new file and renames it over the
# old one, as save does.
cat > "$dir/np.py" <<'PY'
import os, sys, time
import numpy as np
n = np.arange(1, 10**7 + 1, dtype="f8")
a = np.empty((10**7, 4))
a[:, 0] = n + 0.5
a[:, 1] = 2 * n
a[:, 2] = n / 3
a[:, 3] = n / 7
a.tofile("peer.bin")
t = time.perf_counter()
if sys.argv[1:] == ["rename"]:
    a.tofile("peer.tmp")
    os.replace("peer.tmp", "peer.bin")
else:
    a.tofile("peer.bin")
t = time.perf_counter() - t
print(f"{t:.4f}")
PY

peer_compare "peer_save: save of 10^7 x 4 doubles over an existing file vs numpy tofile + os.replace (goal 1.2)" save.do "$py" np.py rename

{
  echo '_dsasys Nmax 10000001'
  echo 'set obs 10000000'
  echo 'generate double x1 = _n + 0.5'
  echo 'generate double x2 = 2*_n'
  echo 'generate double x3 = _n/3'
  echo 'generate double x4 = _n/7'
  echo 'save big, replace'
  echo 'capture erase fresh.dta'
  echo 'timer on 1'
  echo 'save fresh'
  echo 'timer off 1'
  echo 'timer list 1'
} > "$dir/save_new.do"
cat > "$dir/np_new.py" <<'PY'
import os, time
import numpy as np
n = np.arange(1, 10**7 + 1, dtype="f8")
a = np.empty((10**7, 4))
a[:, 0] = n + 0.5
a[:, 1] = 2 * n
a[:, 2] = n / 3
a[:, 3] = n / 7
a.tofile("peer.bin")
if os.path.exists("fresh.bin"):
    os.remove("fresh.bin")
t = time.perf_counter()
a.tofile("fresh.bin")
t = time.perf_counter() - t
print(f"{t:.4f}")
PY
peer_compare "peer_save: save of 10^7 x 4 doubles to a new name vs numpy tofile to a new file" save_new.do "$py" np_new.py

# The same save over an existing file while a direct writer keeps the disk
# busy; stopping the writer stops the dd under way too.
busy_writer() {
  local dd=
  trap 'kill "$dd" 2> /dev/null; exit 0' TERM
  while :; do
    dd if=/dev/zero of="$dir/busy.bin" bs=1M count=256 oflag=direct status=none &
    dd=$!
    wait "$dd" || break
  done
}
busy_writer &
busy=$!
peer_compare "peer_save: save of 10^7 x 4 doubles over an existing file, dd oflag=direct beside, vs numpy tofile + os.replace (goal 1.2)" save.do "$py" np.py rename
kill "$busy" 2> /dev/null || true
wait "$busy" 2> /dev/null || true
rm -f "$dir/busy.bin"

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_save: save of 10^7 x 4 doubles over an existing file vs $before" save.do \
    sh -c "printf 'do save.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
fi
