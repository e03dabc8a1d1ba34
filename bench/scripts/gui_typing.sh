#!/usr/bin/env bash
# What a user of orvel-gui waits for (headless, offscreen):
#   Return to the first paint of the Results after a command's result,
#   over BENCH_COMMANDS (1,000) display commands: the median and the 99th
#   percentile (the target: p99 at most 16 ms), beside the time orvel
#   takes to run the same commands from a do-file (per command);
#   Tab in the Command pane over a folder of BENCH_FILES (50,000) files,
#   completing a prefix they all share (the list shows them all): the
#   slowest of 20 (the target: at most 200 ms), beside `ls -f` of the
#   folder.
# Usage: gui_typing.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
n=${BENCH_COMMANDS:-1000}
files=${BENCH_FILES:-50000}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

percentiles() {
  # Reads milliseconds, one a line; prints the median and the 99th percentile.
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no measures"; exit 1 }
    m = v[int((NR + 1) / 2)]; i = int(NR * 0.99 + 0.999); if (i > NR) i = NR
    printf "median %.2f ms, p99 %.2f ms, max %.2f ms (%d measures)", m, v[i], v[NR], NR }'
}

# ---- Return to the painted result -------------------------------------------------
: > "$dir/typing.gsc"
: > "$dir/typing.do"
for i in $(seq "$n"); do
  # After the prompt is back the session idles a little, as a user does,
  # so that the paint is not held up by the next command's typing.
  printf 'type display %d\nkey Return\nwait\nsleep 20\n' "$i" >> "$dir/typing.gsc"
  printf 'display %d\n' "$i" >> "$dir/typing.do"
done
(cd "$dir" && HOME="$dir" ORVEL_LATENCY_LOG="$dir/typing.log" "$gui" -q -script typing.gsc > /dev/null)
typing=$(awk '$1 == "submit" { print $2 }' "$dir/typing.log" | percentiles)
t_do=$(time_of typing.do)
awk -v t="$t_do" -v n="$n" -v s="$typing" 'BEGIN {
  printf "Return to result painted, %d display commands: %s; orvel runs one in %.3f ms\n", n, s, t * 1000 / n }'

# ---- Tab over a large folder ------------------------------------------------------------
mkdir "$dir/many"
(cd "$dir/many" && seq -f 'f%06g.txt' 1 "$files" | xargs touch)
: > "$dir/tab.gsc"
for _ in $(seq 20); do printf 'type use "f0\nkey Tab\nkey Escape\nkey Escape\n' >> "$dir/tab.gsc"; done
(cd "$dir/many" && HOME="$dir" ORVEL_LATENCY_LOG="$dir/tab.log" "$gui" -q -script ../tab.gsc > /dev/null)
tab=$(awk '$1 == "tab" { print $2 }' "$dir/tab.log" | percentiles)
start=$(date +%s.%N)
ls -f "$dir/many" > /dev/null
end=$(date +%s.%N)
awk -v a="$start" -v b="$end" -v f="$files" -v s="$tab" 'BEGIN {
  printf "Tab over %d files: %s; ls -f of the folder %.2f ms\n", f, s, (b - a) * 1000 }'
