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
#   timed from outside (wall time of the whole process);
#   loops whose conditions and bodies call functions, scalar(), _b[] after a
#   fit and macros that do not change, and a macro copy (local s `i') nested
#   in another loop and at a do-file's top level, each against the same loop
#   in a Tcl proc, with the share of the compiled expressions they asked for
#   that the cache of compiled expressions served (hits);
#   the loop on scalar() again in the orders that must not change its speed
#   (after a do-file of the same loop to 10, two lines swapped, the body
#   indented otherwise, the environment padded by 4 KB), and a loop whose
#   macro gives another number every pass (local a = `j' * 2, scalar s =
#   s + `a'), each against Tcl in a proc;
#   the macro copy and a program called 10^5 times with the session's
#   standard input a pipe at its end, a pipe still open and a terminal
#   (input_state.py), each against Tcl in a proc.
# Usage: peer_loop.sh ORVEL [OLD_ORVEL]: with a second binary (the build
# before a change, or the one ORVEL_BEFORE names) its figures are taken in
# the same run, and the two binaries are set side by side. A row whose time
# is missing or whose ratio comes out 0 is reported as a failure, and the
# script then ends with status 1.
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
# loop_do FILE LINES [SETUP]: the lines timed, after what SETUP does.
loop_do() {
  printf '%s\ntimer clear 1\ntimer on 1\n%s\ntimer off 1\ntimer list 1\n' "${3:-}" "$2" > "$dir/$1"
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
# Conditions and bodies that call functions, scalar(), _b[] and macros that
# do not change, and the macro copy.
loop_do scalar_fn.do "scalar i = 0
while scalar(i) < 1000000 {
    scalar i = scalar(i) + 1
}"
loop_do scalar_abs.do "scalar i = 0
while abs(i) < 1000000 {
    scalar i = mod(i, 2000000) + 1
}"
loop_do local_fn.do "local i = 0
while abs(\`i') < 1000000 {
    local i = max(\`i', 0) + 1
}"
loop_do forv_fn.do "local s = 0
forvalues j = 1/1000000 {
    local s = \`s' + mod(\`j', 7)
}"
loop_do coef.do "scalar i = 0
scalar s = 0
while i < 1000000 {
    scalar i = i + 1
    scalar s = s + _b[x]
}" "quietly set obs 10
quietly generate x = _n
quietly generate y = 2 * x + 1
quietly _regress y x"
loop_do scalar_macro.do "local n 1000000
local step 1
scalar i = 0
while i < \`n' {
    scalar i = i + \`step'
}"
loop_do local_macro.do "local n 1000000
local i = 0
while \`i' < \`n' {
    local i = \`i' + 1
}"
loop_do copy_nested.do "forvalues j = 1/10 {
    forvalues i = 1/100000 {
        local s \`i'
    }
}"
loop_do copy_top.do "forvalues i = 1/1000000 {
    local s \`i'
}"
# A program called 10^5 times, and the loops of the input states below.
loop_do prog_call.do "forvalues i = 1/100000 {
    f
}" "capture program drop f
program define f
end"
# The loop on scalar() in the orders that must not change its speed: after
# a do-file that ran the same loop shape to 10, with two lines swapped,
# with the body's indent changed (run with the environment padded too,
# below).
printf 'scalar i = 0\nwhile scalar(i) < 10 {\n    scalar i = scalar(i) + 1\n}\n' > "$dir/pre10.do"
loop_do scalar_fn_after.do "scalar i = 0
while scalar(i) < 1000000 {
    scalar i = scalar(i) + 1
}" "quietly do pre10.do"
printf 'timer clear 1\nscalar i = 0\ntimer on 1\nwhile scalar(i) < 1000000 {\n    scalar i = scalar(i) + 1\n}\ntimer off 1\ntimer list 1\n' > "$dir/scalar_fn_swapped.do"
loop_do scalar_fn_indent.do "scalar i = 0
while scalar(i) < 1000000 {
  scalar i = scalar(i) + 1
}"
# A macro whose value changes every pass, read by the next line.
loop_do macro_pass.do "scalar s = 0
forvalues j = 1/100000 {
    local a = \`j' * 2
    scalar s = s + \`a'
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

# The Tcl forms of the loops that call functions, read a coefficient, read
# variables for the macros and copy a value, each in a proc.
tcl_proc_do() {
  printf 'proc loop {} {\n%s\n}\nset t0 [clock microseconds]\nloop\nputs [format %%.4f [expr {([clock microseconds] - $t0) / 1e6}]]\n' "$2" > "$dir/$1"
}
tcl_proc_do abs_proc.tcl '    set i 0
    while {abs($i) < 1000000} { set i [expr {$i % 2000000 + 1}] }'
tcl_proc_do max_proc.tcl '    set i 0
    while {abs($i) < 1000000} { set i [expr {max($i, 0) + 1}] }'
tcl_proc_do mod_proc.tcl '    set s 0
    for {set j 1} {$j <= 1000000} {incr j} { set s [expr {$s + $j % 7}] }'
tcl_proc_do coef_proc.tcl '    set b 2.0
    set i 0
    set s 0
    while {$i < 1000000} {
        set i [expr {$i + 1}]
        set s [expr {$s + $b}]
    }'
tcl_proc_do macro_proc.tcl '    set n 1000000
    set step 1
    set i 0
    while {$i < $n} { set i [expr {$i + $step}] }'
tcl_proc_do copy_nested_proc.tcl '    for {set j 1} {$j <= 10} {incr j} {
        for {set i 1} {$i <= 100000} {incr i} { set s $i }
    }'
tcl_proc_do copy_proc.tcl '    for {set i 1} {$i <= 1000000} {incr i} { set s $i }'
printf 'proc f {} {}\n' > "$dir/call_proc.tcl"
tcl_proc_do call_body.tcl '    for {set i 1} {$i <= 100000} {incr i} { f }'
cat "$dir/call_body.tcl" >> "$dir/call_proc.tcl"
tcl_proc_do macro_pass_proc.tcl '    set s 0
    for {set j 1} {$j <= 100000} {incr j} {
        set a [expr {$j * 2}]
        set s [expr {$s + $a}]
    }'

tcl_line() { tclsh < "$dir/loop_line.tcl"; }
tcl_abs() { tclsh "$dir/abs_proc.tcl"; }
tcl_max() { tclsh "$dir/max_proc.tcl"; }
tcl_mod() { tclsh "$dir/mod_proc.tcl"; }
tcl_coef() { tclsh "$dir/coef_proc.tcl"; }
tcl_macro() { tclsh "$dir/macro_proc.tcl"; }
tcl_copy_nested() { tclsh "$dir/copy_nested_proc.tcl"; }
tcl_copy() { tclsh "$dir/copy_proc.tcl"; }
tcl_call() { tclsh "$dir/call_proc.tcl"; }
tcl_macro_pass() { tclsh "$dir/macro_pass_proc.tcl"; }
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

# A row's line as peer_compare prints it, refused when a time is missing or
# zero or a ratio comes out 0 (a turn out of step, a do-file that failed).
failed=0
checked() {
  local line
  line=$("$@")
  echo "$line"
  if ! awk '{
      if (!match($0, /orvel best [0-9.]+ s median [0-9.]+ s/) || !match($0, /peer best [0-9.]+ s median [0-9.]+ s/) ||
          !match($0, /ratio best [0-9.]+ median [0-9.]+$/)) exit 1
      n = split($0, w, " ")
      for (i = 1; i < n; i++)
        if ((w[i] == "best" || w[i] == "median") && w[i + 1] + 0 <= 0) exit 1
    }' <<< "$line"; then
    echo "FAILED: a time is missing or 0, or the ratio is 0: $line"
    failed=1
  fi
}

# The share of the compiled expressions a do-file asked for that the cache
# served: orvel's count of expressions found kept and compiled afresh
# (_spctest kept), over the do-file alone.
hit_rate() {
  local label=$1 dofile=$2
  printf '_spctest kept\nlocal f0 = r(found)\nlocal c0 = r(compiled)\nquietly do %s\n_spctest kept\ndisplay "hits " r(found) - `f0%s " compiled " r(compiled) - `c0%s\n' \
    "$dofile" "'" "'" > "$dir/hits.do"
  (cd "$dir" && printf 'do hits.do\n' | HOME="$dir" "$orvel" -q) | awk -v label="$label" '$1 == "hits" {
      h = $2; c = $4
      printf "%s: cache of compiled expressions: %d found kept, %d compiled afresh, hit rate %.6f\n", label, h, c, (h + c > 0 ? h / (h + c) : 0)
      seen = 1 }
    END { if (!seen) { printf "%s: FAILED: no counts\n", label; exit 1 } }' || failed=1
}

# The rows set beside Tcl: label, do-file, Tcl form.
rows=(
  "while 10^6 local i = \`i' + 1 vs tclsh, one line (goal 2)|while.do|tcl_line"
  "while 10^6 local i = \`i' + 1 vs tclsh, in a proc (goal 2)|while.do|tcl_proc"
  "while 10^6 local i = \`i' + 1 vs tclsh, top level of a script (reference)|while.do|tcl_script"
  "while 10^6 local ++i vs tclsh incr in a proc (goal 2)|incr.do|tcl_incr"
  "forvalues j = 1/10^6 local s = \`s' + \`j' vs tclsh for in a proc (goal 2)|forv_sum.do|tcl_for"
  "while 10^6 scalar i = i + 1 vs tclsh in a proc (goal 2)|scalar.do|tcl_proc"
  "while scalar(i) < 10^6 scalar i = scalar(i) + 1 vs tclsh in a proc (goal 2)|scalar_fn.do|tcl_proc"
  "while abs(i) < 10^6 scalar i = mod(i, 2000000) + 1 vs tclsh in a proc (goal 2)|scalar_abs.do|tcl_abs"
  "while abs(\`i') < 10^6 local i = max(\`i', 0) + 1 vs tclsh in a proc (goal 2)|local_fn.do|tcl_max"
  "forvalues j = 1/10^6 local s = \`s' + mod(\`j', 7) vs tclsh for in a proc (goal 2)|forv_fn.do|tcl_mod"
  "while 10^6 scalar s = s + _b[x] after a fit vs tclsh in a proc (goal 2)|coef.do|tcl_coef"
  "while i < \`n' scalar i = i + \`step' (macros unchanged) vs tclsh in a proc (goal 2)|scalar_macro.do|tcl_macro"
  "while \`i' < \`n' local i = \`i' + 1 (macro unchanged) vs tclsh in a proc (goal 2)|local_macro.do|tcl_macro"
  "macro copy local s \`i' nested in another loop, 10 x 10^5 vs tclsh set s \$i in a proc (goal 2)|copy_nested.do|tcl_copy_nested"
  "macro copy local s \`i' at a do-file's top level, 10^6 vs tclsh set s \$i in a proc (goal 2)|copy_top.do|tcl_copy"
  "while scalar(i) < 10^6 after a do-file of the same loop to 10 vs tclsh in a proc (goal 2)|scalar_fn_after.do|tcl_proc"
  "while scalar(i) < 10^6 with two lines swapped vs tclsh in a proc (goal 2)|scalar_fn_swapped.do|tcl_proc"
  "while scalar(i) < 10^6 with the body indented by 2 vs tclsh in a proc (goal 2)|scalar_fn_indent.do|tcl_proc"
  "forvalues j = 1/10^5 local a = \`j' * 2, scalar s = s + \`a' vs tclsh in a proc (goal 2)|macro_pass.do|tcl_macro_pass"
)
# The rows taken with the session's standard input in each state: a pipe
# closed once read, a pipe still open (a front end driving orvel -q), a
# terminal.
input_rows=(
  "macro copy local s \`i' at a do-file's top level, 10^6 vs tclsh set s \$i in a proc (goal 2)|copy_top.do|tcl_copy"
  "program called 10^5 times vs tclsh proc call in a proc (goal 2)|prog_call.do|tcl_call"
)
run_rows() {
  local prefix=$1 row label dofile peer state
  for row in "${rows[@]}"; do
    IFS='|' read -r label dofile peer <<< "$row"
    checked peer_compare "$prefix$label" "$dofile" "$peer"
  done
  # The loop on scalar() once more with the environment padded, which moves
  # where the session's memory lies.
  PEER_LOOP_PADDING=$(printf '%*s' 4099 '' | tr ' ' x) checked peer_compare \
    "${prefix}while scalar(i) < 10^6 with the environment padded by 4 KB vs tclsh in a proc (goal 2)" scalar_fn.do tcl_proc
  local -A input_name=([closed]="a pipe at its end" [open]="a pipe still open" [terminal]="a terminal")
  for state in closed open terminal; do
    for row in "${input_rows[@]}"; do
      IFS='|' read -r label dofile peer <<< "$row"
      ORVEL_INPUT=$state checked peer_compare "$prefix$label, input ${input_name[$state]}" "$dofile" "$peer"
    done
  done
}

run_rows ""
for row in "${rows[@]}"; do
  IFS='|' read -r label dofile peer <<< "$row"
  hit_rate "$dofile" "$dofile"
done
forvalues_rate orvel
startup_compare orvel "$orvel"
before=${2:-${ORVEL_BEFORE:-}}
if [ -n "$before" ]; then
  ORVEL_BEFORE=$before checked peer_before "while.do" while.do
  # Shapes the fast passes do not take (goal 1.0: no slower than before).
  ORVEL_BEFORE=$before checked peer_before "near_ops.do, local i = \`i' + 2 - 1" near_ops.do
  ORVEL_BEFORE=$before checked peer_before "near_line.do, a second body line" near_line.do
  orvel=$(realpath "$before")
  run_rows "before: "
  forvalues_rate before
  startup_compare before "$orvel"
fi
exit $failed
