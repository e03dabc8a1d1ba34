#!/usr/bin/env bash
# The command language's cost per command, beside Tcl 8.6 in the same run:
#   a while loop of 10^6 passes of local i = `i' + 1, against Tcl's
#   while {$i < 1000000} { set i [expr {$i + 1}] } in its fast forms (a
#   peer runs at its best): typed as one line at its prompt (standard
#   input), which Tcl compiles whole,
#   and inside a proc; a top-level loop of a script file, its slowest form,
#   is shown for reference only;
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
# Each Tcl form prints its own seconds.
cat > "$dir/loop_line.tcl" <<'TCL'
set t0 [clock microseconds]; set i 0; while {$i < 1000000} { set i [expr {$i + 1}] }; puts [format %.4f [expr {([clock microseconds] - $t0) / 1e6}]]
TCL
cat > "$dir/loop_proc.tcl" <<'TCL'
proc loop {} {
    set i 0
    while {$i < 1000000} { set i [expr {$i + 1}] }
}
set t0 [clock microseconds]
loop
puts [format %.4f [expr {([clock microseconds] - $t0) / 1e6}]]
TCL
cat > "$dir/loop_script.tcl" <<'TCL'
set t0 [clock microseconds]
set i 0
while {$i < 1000000} {
    set i [expr {$i + 1}]
}
puts [format %.4f [expr {([clock microseconds] - $t0) / 1e6}]]
TCL

tcl_line() { tclsh < "$dir/loop_line.tcl"; }
tcl_proc() { tclsh "$dir/loop_proc.tcl"; }
tcl_script() { tclsh "$dir/loop_script.tcl"; }

# forvalues: the best of BENCH_RUNS runs, as passes per second.
forvalues_rate() {
  local best=999 t r
  for r in $(seq 1 "${BENCH_RUNS:-5}"); do
    t=$(orvel_timer forvalues.do)
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  awk -v t="$best" -v label="$1" 'BEGIN { printf "%s: forvalues 1/10^7 empty, best %.3f s, %.2f million passes per second (goal 10)\n", label, t, (t > 0 ? 10 / t : 0) }'
}

peer_compare "while 10^6 local i = \`i' + 1 vs tclsh, one line (goal 2)" while.do tcl_line
peer_compare "while 10^6 local i = \`i' + 1 vs tclsh, in a proc" while.do tcl_proc
peer_compare "while 10^6 local i = \`i' + 1 vs tclsh, top level of a script (reference)" while.do tcl_script
forvalues_rate orvel
before=${2:-${ORVEL_BEFORE:-}}
if [ -n "$before" ]; then
  ORVEL_BEFORE=$before peer_before "while.do" while.do
  orvel=$(realpath "$before")
  peer_compare "before: while 10^6 vs tclsh, one line" while.do tcl_line
  peer_compare "before: while 10^6 vs tclsh, in a proc" while.do tcl_proc
  forvalues_rate before
fi
