#!/usr/bin/env bash
# The command language's cost per command, beside Tcl 8.6 in the same run:
#   a while loop of 10^6 passes of local i = `i' + 1, against Tcl's
#   while {$i < 1000000} { set i [expr {$i + 1}] } in its fast forms (a
#   peer runs at its best): typed as one line at its prompt (standard
#   input), which Tcl compiles whole,
#   and inside a proc; a top-level loop of a script file, its slowest form,
#   is shown for reference only;
#   forvalues i = 1/10^7 with an empty body, as passes per second;
#   local ++i, forvalues j = 1/10^6 { local s = `s' + `j' } and scalar
#   i = i + 1 counted to 10^6, each against the same in a Tcl proc;
#   start-up: orvel -b of an empty do-file against python3 -c pass, both
#   timed from outside (wall time of the whole process).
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
# Shapes beside the fast one: an operator more, a body line the passes do
# not take (against the build before a change, ORVEL_BEFORE), local ++i,
# a forvalues body and a scalar counted up (against Tcl in a proc).
loop_do() {
  printf 'timer clear 1\ntimer on 1\n%s\ntimer off 1\ntimer list 1\n' "$2" > "$dir/$1"
}
loop_do near_ops.do "local i = 0
while \`i' < 1000000 {
    local i = \`i' + 2 - 1
}"
loop_do near_line.do "local i = 0
while \`i' < 1000000 {
    local i = \`i' + 1
    local j x
}"
loop_do incr.do "local i = 0
while \`i' < 1000000 {
    local ++i
}"
loop_do forv_sum.do "local s = 0
forvalues j = 1/1000000 {
    local s = \`s' + \`j'
}"
loop_do scalar.do "scalar i = 0
while i < 1000000 {
    scalar i = i + 1
}"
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

cat > "$dir/incr_proc.tcl" <<'TCL'
proc loop {} {
    set i 0
    while {$i < 1000000} { incr i }
}
set t0 [clock microseconds]
loop
puts [format %.4f [expr {([clock microseconds] - $t0) / 1e6}]]
TCL
cat > "$dir/for_proc.tcl" <<'TCL'
proc loop {} {
    set s 0
    for {set j 1} {$j <= 1000000} {incr j} { set s [expr {$s + $j}] }
}
set t0 [clock microseconds]
loop
puts [format %.4f [expr {([clock microseconds] - $t0) / 1e6}]]
TCL

tcl_line() { tclsh < "$dir/loop_line.tcl"; }
tcl_incr() { tclsh "$dir/incr_proc.tcl"; }
tcl_for() { tclsh "$dir/for_proc.tcl"; }
tcl_proc() { tclsh "$dir/loop_proc.tcl"; }
tcl_script() { tclsh "$dir/loop_script.tcl"; }

# forvalues: the best of BENCH_RUNS runs, as passes per second.
forvalues_rate() {
  local best=999 t r
  for r in $(seq 1 "${BENCH_RUNS:-5}"); do
    t=$(orvel_timer forvalues.do)
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  awk -v t="$best" -v label="$1" "$figures_awk"'BEGIN { printf "%s: forvalues 1/10^7 empty, best %.3f s, %.2f million passes per second (goal 10)\n", label, t, 10 / need(t, label) }'
}

# start-up: BENCH_RUNS turns each of orvel -b empty.do and python3 -c pass,
# taking turns at going first, wall time of each process; best and median.
: > "$dir/empty.do"
wall_of() {
  local s e
  s=$(date +%s%N)
  (cd "$dir" && HOME="$dir" "$@" > /dev/null 2>&1)
  e=$(date +%s%N)
  echo $(( (e - s) / 1000 ))
}
startup_compare() {
  local label=$1 bin=$2 runs=${BENCH_RUNS:-5} r o p times
  times=$(mktemp -p "$dir")
  for r in $(seq 1 "$runs"); do
    if [ $((r % 2)) -eq 1 ]; then
      o=$(wall_of "$bin" -b empty.do); p=$(wall_of "$py" -c pass)
    else
      p=$(wall_of "$py" -c pass); o=$(wall_of "$bin" -b empty.do)
    fi
    need_time "$o" "$label: start-up of orvel, turn $r"
    need_time "$p" "$label: start-up of python3, turn $r"
    printf '%s\t%s\n' "$o" "$p" >> "$times"
  done
  awk -F '\t' -v label="$label" "$figures_awk"'NF != 2 { figures_failed = 1; exit 1 }
    { o[NR-1] = need($1, label) / 1e6; p[NR-1] = need($2, label) / 1e6; n = NR }
    function sort(a, n,   i, j, t) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    function median(a, n) { return n % 2 ? a[(n-1)/2] : (a[n/2-1] + a[n/2]) / 2 }
    END {
      if (figures_failed) exit 1
      sort(o, n); sort(p, n); mo = median(o, n); mp = median(p, n)
      printf "%s: start-up, orvel -b of an empty do-file vs python3 -c pass (goal 1.2): orvel best %.4f s median %.4f s; peer best %.4f s median %.4f s; ratio best %.2f median %.2f\n",
        label, o[0], mo, p[0], mp, ratio(o[0], p[0], label), ratio(mo, mp, label) }' "$times"
}

peer_compare "while 10^6 local i = \`i' + 1 vs tclsh, one line (goal 2)" while.do tcl_line
peer_compare "while 10^6 local i = \`i' + 1 vs tclsh, in a proc (goal 2)" while.do tcl_proc
peer_compare "while 10^6 local i = \`i' + 1 vs tclsh, top level of a script (reference)" while.do tcl_script
peer_compare "while 10^6 local ++i vs tclsh incr in a proc (goal 2)" incr.do tcl_incr
peer_compare "forvalues j = 1/10^6 local s = \`s' + \`j' vs tclsh for in a proc (goal 2)" forv_sum.do tcl_for
peer_compare "while 10^6 scalar i = i + 1 vs tclsh in a proc (goal 3)" scalar.do tcl_proc
forvalues_rate orvel
startup_compare orvel "$orvel"
before=${2:-${ORVEL_BEFORE:-}}
if [ -n "$before" ]; then
  ORVEL_BEFORE=$before peer_before "while.do" while.do
  # Shapes the fast passes do not take (goal 1.0: no slower than before).
  ORVEL_BEFORE=$before peer_before "near_ops.do, local i = \`i' + 2 - 1" near_ops.do
  ORVEL_BEFORE=$before peer_before "near_line.do, a second body line" near_line.do
  orvel=$(realpath "$before")
  peer_compare "before: while 10^6 vs tclsh, one line" while.do tcl_line
  peer_compare "before: while 10^6 vs tclsh, in a proc" while.do tcl_proc
  forvalues_rate before
  startup_compare before "$orvel"
fi
