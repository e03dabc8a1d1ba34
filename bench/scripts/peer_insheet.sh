#!/usr/bin/env bash
# insheet of a comma-separated file of 10^6 lines of 10 doubles with a line
# of headings (about 190 MB, written by pandas with the shortest text that
# reads back each double), against pandas.read_csv of the same file, both
# timed inside their programs and taking turns (peer_compare). A second row
# reads the file orvel's outsheet writes of what was read (the digits of
# the variables' display formats). ORVEL_THREADS sets orvel's threads.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-pandas
py=/usr/bin/python3

cat > "$dir/make.py" <<'PY'
import numpy as np, pandas as pd
rng = np.random.default_rng(12345)
a = rng.standard_normal((10**6, 10)) * 1000.0
pd.DataFrame(a, columns=[f"x{i}" for i in range(1, 11)]).to_csv("doubles.csv", index=False)
PY
(cd "$dir" && "$py" make.py)
cat "$dir/doubles.csv" > /dev/null

cat > "$dir/read.py" <<'PY'
import sys, time
import pandas as pd
t = time.perf_counter()
d = pd.read_csv(sys.argv[1])
t = time.perf_counter() - t
assert d.shape == (10**6, 10)
print(f"{t:.4f}")
PY
printf '_dsasys Nmax 1000001\ntimer on 1\ninsheet using doubles.csv, clear\ntimer off 1\ntimer list 1\n' > "$dir/insheet.do"
peer_compare "peer_insheet: insheet of 10^6 x 10 doubles (pandas to_csv) vs pandas.read_csv" insheet.do "$py" read.py doubles.csv

# The same data written by outsheet.
printf '_dsasys Nmax 1000001\ninsheet using doubles.csv, clear\noutsheet using written.csv, comma replace\n' > "$dir/write.do"
(cd "$dir" && printf 'do write.do\n' | HOME="$dir" "$orvel" -q > /dev/null)
printf '_dsasys Nmax 1000001\ntimer on 1\ninsheet using written.csv, clear\ntimer off 1\ntimer list 1\n' > "$dir/insheet2.do"
peer_compare "peer_insheet: insheet of 10^6 x 10 doubles (outsheet) vs pandas.read_csv" insheet2.do "$py" read.py written.csv
