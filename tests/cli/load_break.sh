# Ctrl-C (SIGINT) while an ado-file or a class file loads leaves nothing of
# the load behind: the functions its matrix-language block compiled before
# the Break go with it, so that the next use loads the file afresh (none of
# them is said to exist already) and runs it.
source "$(dirname "$0")/lib.bash"
mkdir ado
# Run by a file as it loads: Ctrl-C to the session, while $tl_break is 1.
probe_script ctrl_c.sh 'kill -INT $p'
# broken_off FUNCTION TEXT: the part of a file that compiles FUNCTION
# (which prints TEXT) and then has the file broken off.
broken_off() {
  printf '%s\n' "trelm:" "void $1()" "{" "	printf(\"$2\\n\")" "}" "end" \
    'if "$tl_break" == "1" shell sh ctrl_c.sh' 'if "$tl_break" == "1" sleep 200000'
}
{ printf '%s\n' "program define tlhang" "	trelm: _tlh_say()" "end"
  broken_off _tlh_say "tlhang runs"; } > ado/tlhang.ado
{ printf '%s\n' "class tlhk {" "	double x = 1" "}"
  broken_off _tlk_say "tlhk says"
  printf '%s\n' "program say" "	trelm: _tlk_say()" "end"; } > ado/tlhk.class
# broken_load FIRST THEN...: FIRST loads a file that is broken off, the
# commands THEN run after it; what orvel printed.
broken_load() {
  local first=$1
  shift
  { printf '%s\n' 'global S_ADO "ado;BASE"' 'global tl_break 1' "$first" 'display "still here"' 'global tl_break 0'
    printf '%s\n' "$@"; } | "$orvel" -q 2>&1
}
out=$(broken_load tlhang tlhang tlhang)
expect_contains "$out" "--Break--" "ado-file: the load is broken off"
expect_contains "$out" "(error occurred while loading tlhang.ado)" "ado-file: the load failed"
expect_contains "$out" "still here" "ado-file: the session goes on"
expect_lacks "$out" "already exists" "ado-file: loaded afresh"
expect_contains "$out" "tlhang runs
" "ado-file: the reloaded program runs"
out=$(broken_load ".o = .tlhk.new" ".o = .tlhk.new" ".o.say")
expect_contains "$out" "--Break--" "class file: the load is broken off"
expect_contains "$out" "(error occurred while loading tlhk.class)" "class file: the load failed"
expect_lacks "$out" "already exists" "class file: loaded afresh"
expect_contains "$out" "tlhk says" "class file: the reloaded program runs"
finish
