#!/usr/bin/env bash
# save of 10^7 observations of 4 doubles (320 MB of records) with replace,
# timed with timer, against numpy's tofile of the same bytes (a C-ordered
# 10^7 x 4 array, the records' layout) into the same folder. Both write to
# the page cache and both replace a file of that size that exists already.
# A second row saves to a new name, beside tofile into a new file: the
# writing alone, without a file to replace. A third row saves over the file
# while another writer keeps the disk busy, beside tofile to a new name
# renamed over the old file: a file system may write a file renamed over
# another out before the rename completes (so that a crash cannot leave the
# name on a file of zeros), which on a busy disk takes as long as the disk
# needs for the whole file. save renames too; it starts the new file's
# write-out while it writes (until the disk makes a request wait), so that
# less is left for the rename. The row follows how busy the disk is when
# the rename comes.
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

peer_compare "peer_save: save of 10^7 x 4 doubles over an existing file vs numpy tofile" save.do "$py" np.py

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

# The same save over an existing file while another writer keeps the disk
# busy (dd writing and syncing 256 MB at a time in the same folder, during
# both sides), against numpy's tofile + rename. Goal: best and median at
# most 1.2.
(while :; do dd if=/dev/zero of="$dir/busy.bin" bs=1M count=256 conv=fsync status=none || break; done) &
busy=$!
peer_compare "peer_save: save of 10^7 x 4 doubles over an existing file, disk busy, vs numpy tofile + rename" save.do "$py" np.py rename
kill "$busy" 2> /dev/null || true
wait "$busy" 2> /dev/null || true
rm -f "$dir/busy.bin"

if [ -n "${ORVEL_BEFORE:-}" ]; then
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_save: save of 10^7 x 4 doubles over an existing file vs $before" save.do \
    sh -c "printf 'do save.do\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { print \$NF }'"
fi
