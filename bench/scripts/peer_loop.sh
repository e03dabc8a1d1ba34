#!/usr/bin/env bash
# The command language's cost per command, beside Tcl 8.6 in the same run:
#   a while loop of 10^6 passes of local i = `i' + 1, against Tcl's
#   while {$i < 1000000} { set i [expr {$i + 1}] } at top level;
#   forvalues i = 1/10^7 with an empty body, as passes per second.
# Usage: peer_loop.sh ORVEL [OLD_ORVEL]: with a second binary (the build
# before a change, or the one ORVEL_BEFORE names) its figures are taken in
# the same run, and the two binaries are set side by side.
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages tcl8.6

cat > "$dir/while.do" <<'DO'
timer clear 1
timer on 1
local i = 0
while `i' < 1000000 {
    local i = `i' + 1
}
timer off 1
timer list 1
DO
cat > "$dir/forvalues.do" <<'DO'
timer clear 1
timer on 1
forvalues i = 1/10000000 {
}
timer off 1
timer list 1
DO
cat > "$dir/loop.tcl" <<'TCL'
set t0 [clock microseconds]
set i 0; while {$i < 1000000} { set i [expr {$i + 1}] }
puts [format %.4f [expr {([clock microseconds] - $t0) / 1e6}]]
TCL

tcl_loop() { tclsh "$dir/loop.tcl"; }

# forvalues: the best of BENCH_RUNS runs, as passes per second.
forvalues_rate() {
  local best=999 t r
  for r in $(seq 1 "${BENCH_RUNS:-5}"); do
    t=$(orvel_timer forvalues.do)
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  awk -v t="$best" -v label="$1" 'BEGIN { printf "%s: forvalues 1/10^7 empty, best %.3f s, %.2f million passes per second (goal 10)\n", label, t, (t > 0 ? 10 / t : 0) }'
}

peer_compare "while 10^6 local i = \`i' + 1 vs tclsh" while.do tcl_loop
forvalues_rate orvel
before=${2:-${ORVEL_BEFORE:-}}
if [ -n "$before" ]; then
  ORVEL_BEFORE=$before peer_before "while.do" while.do
  orvel=$(realpath "$before")
  peer_compare "before: while 10^6 vs tclsh" while.do tcl_loop
  forvalues_rate before
fi
