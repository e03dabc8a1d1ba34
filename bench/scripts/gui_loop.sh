#!/usr/bin/env bash
# The desktop program's cost beside the terminal program in the same run:
#   forvalues i = 1/10^7 with an empty body, in orvel-gui (headless,
#   offscreen) and in orvel, the best of BENCH_RUNS (7) runs each, and their
#   ratio (the target: at most 1.03);
#   processor time of an idle orvel-gui over 10 s at its prompt, as a share
#   of one core (the target: at most 2 %), less what a session without the
#   idle wait takes.
# Usage: gui_loop.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
runs=${BENCH_RUNS:-7}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

cat > "$dir/loop.do" <<'DO'
timer clear 1
timer on 1
forvalues i = 1/10000000 {
}
timer off 1
quietly timer list 1
file open f using "t.txt", write replace
file write f "`r(t1)'" _n
file close f
DO
printf 'type do loop.do\nkey Return\nwait\n' > "$dir/loop.gsc"

loop_terminal() { (cd "$dir" && printf 'do loop.do\nexit, clear\n' | HOME="$dir" "$orvel" -q > /dev/null) && cat "$dir/t.txt"; }
loop_gui() { (cd "$dir" && HOME="$dir" "$gui" -q -script loop.gsc > /dev/null) && cat "$dir/t.txt"; }

# The best of BENCH_RUNS runs of each, taken in turn so that a change in
# the machine's load falls on both.
t_term="" t_gui=""
for _ in $(seq "$runs"); do
  t=$(loop_terminal)
  t_term=$(awk -v a="$t_term" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
  t=$(loop_gui)
  t_gui=$(awk -v a="$t_gui" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
done
awk -v a="$t_term" -v b="$t_gui" "$figures_awk"'BEGIN { printf "forvalues 1/10^7: orvel %.3f s, orvel-gui %.3f s, ratio %.3f\n", a, b, ratio(b, a, "forvalues 1/10^7") }'

# Processor seconds (user + system) of one scripted session.
cpu_of() {
  printf '%s\n' "$1" > "$dir/idle.gsc"
  (cd "$dir" && HOME="$dir" /usr/bin/time -f '%U %S' -o "$dir/cpu" "$gui" -q -script idle.gsc > /dev/null)
  awk '{ print $1 + $2 }' "$dir/cpu"
}
c0=$(cpu_of 'sleep 0')
c10=$(cpu_of 'sleep 10000')
awk -v a="$c0" -v b="$c10" 'BEGIN { printf "idle 10 s: %.3f s of processor time, %.2f %% of a core\n", b - a, (b - a) * 10 }'
