# A save into a FIFO whose reader stops early fails and says so, and one
# whose reader stops reading ends with Break; the session goes on. (Break
# while any command waits on a FIFO or reads an endless stream is the
# table of file_break.py, over every command that opens a file.)
source "$(dirname "$0")/lib.bash"
# break_session READY COMMAND: runs COMMAND in a session over the FIFOs
# made afresh, sends Ctrl-C (SIGINT) whenever READY (a function given the
# session's process number) says its main thread waits as the test wants,
# and prints what orvel printed. The signal is sent again while it still
# waits (a first one may come before the wait started).
break_session() {
  local ready=$1 done=0
  "$orvel" -q < in > out 2>&1 &
  local pid=$!
  exec 3> in
  echo "$2" >&3
  echo 'display "still here"' >&3
  poll_begin
  while poll_on; do
    if grep -q '^still here' out; then
      done=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    "$ready" "$pid" && kill -INT "$pid"
    sleep 0.02
  done
  exec 3>&-
  [ "$done" = 1 ] || kill -KILL "$pid"
  wait "$pid"
  cat out
}
fifos=(p.dta)
new_fifos() {
  rm -f in out p p.*
  mkfifo in "${fifos[@]}"
}
# The reader takes 10 bytes of about a megabyte, then closes the FIFO.
rm -f p.dta
mkfifo p.dta
# (bounded: a save that never opens the FIFO leaves the reader waiting)
timeout 60 head -c 10 p.dta > /dev/null &
reader=$!
out=$(printf 'set obs 1200\nforvalues i = 1/100 {\n  generate double v`i'"'"' = runiform()\n}\nsave p, replace\ndisplay "still here"\n' |
      "$orvel" -q 2>&1)
wait "$reader"
expect_contains "$out" "was closed by its reader before the" "early reader: what happened"
expect_contains "$out" "r(603);" "early reader: return code"
expect_lacks "$out" "disk" "early reader: no full disk"
expect_contains "$out" "still here" "early reader: the session goes on"
# A reader that holds the FIFO open and reads nothing leaves the save
# waiting to write: Break ends it.
in_write() {
  local nr
  read -r nr _ < "/proc/$1/syscall" 2>/dev/null || nr=
  [ "$nr" = 1 ] || [ "$nr" = 7 ]
}
new_fifos
sleep 100 < p.dta &
reader=$!
out=$(break_session in_write "set obs 1200
forvalues i = 1/100 {
  generate double v\`i' = runiform()
}
save p, replace")
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
expect_contains "$out" "--Break--" "stalled reader: the Break is reported"
expect_contains "$out" "r(1);" "stalled reader: return code 1"
expect_lacks "$out" "r(693)" "stalled reader: no full disk"
expect_contains "$out" "still here" "stalled reader: the session goes on"
expect_lacks "$(ls -A)" ".p.dta." "stalled reader: the temporary is gone"
finish
