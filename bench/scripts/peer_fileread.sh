#!/usr/bin/env bash
# file read of a text file of 10^6 lines (30 bytes each), line by line,
# against Python's `for line in f` over the same file, each timed inside
# its own program:
#   a while loop on r(eof), as a user writes it (the loop's condition is
#     parsed again every turn: the interpreter's cost, beside the command's);
#   a forvalues loop of 10^6 file reads, less an empty forvalues loop of
#     10^6 turns (timer 2 of the same do-file): what one file read line
#     costs the command loop and the command.
# BENCH_RUNS sets the turns (default 5). With ORVEL_BEFORE naming another
# orvel binary (the build before a change), the while loop is also timed
# with it beside Python in the same run, and the two binaries side by side.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
py=/usr/bin/python3
"$py" -c "
with open('$dir/lines.txt', 'w') as f:
    for i in range(10**6):
        f.write('line %7d of the file, text\n' % i)
"
cat > "$dir/while.do" <<'DO'
timer on 1
file open h using lines.txt, read
file read h line
while r(eof) == 0 {
    file read h line
}
file close h
timer off 1
timer list 1
DO
cat > "$dir/lines.py" <<'PY'
import time
t = time.perf_counter()
n = 0
with open("lines.txt") as f:
    for line in f:
        n += 1
print(f"{time.perf_counter() - t:.4f}")
PY
peer_compare "peer_fileread: file read of 10^6 lines in a while loop vs Python for line in f (goal 2)" while.do "$py" lines.py

cat > "$dir/each.do" <<'DO'
file open h using lines.txt, read
timer on 1
forvalues i = 1/1000000 {
    file read h line
}
timer off 1
file close h
timer on 2
forvalues i = 1/1000000 {
}
timer off 2
timer list
DO
runs=${BENCH_RUNS:-5}
for r in $(seq 1 "$runs"); do
  (cd "$dir" && printf 'do each.do\n' | HOME="$dir" "$orvel" -q) | awk '$1 == "1:" { s = $NF } $1 == "2:" { d = $NF } END { print s, d }'
done | sort -n | head -1 | awk '{ printf "peer_fileread: forvalues of 10^6 file reads best %.4f s, empty forvalues %.4f s: %.3f us a line\n", $1, $2, ($1 - $2) }'
if [ -n "${ORVEL_BEFORE:-}" ]; then
  peer_before "peer_fileread: while.do" while.do
  orvel=$(realpath "$ORVEL_BEFORE")
  peer_compare "peer_fileread before: file read of 10^6 lines in a while loop vs Python for line in f" while.do "$py" lines.py
fi
