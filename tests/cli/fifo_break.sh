# Break while a command waits on a FIFO that no one opens from the other
# end (no writer for a reader, no reader for a writer), or whose writer
# opened it and writes nothing, ends the command with Break, r(1), and the
# session goes on; it is no missing file, no damaged or short file and no
# full disk. A save into a FIFO whose reader stops early fails and says
# so, and one whose reader stops reading ends with Break; the session goes
# on.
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
  for _ in $(seq 1 1000); do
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
fifos=(p p.dta p.raw p.do p.xml p.ovhlp p.csv)
new_fifos() {
  rm -f in out p p.*
  mkfifo in "${fifos[@]}"
}
# The main thread waits in open(2).
in_open() {
  local nr
  read -r nr _ < "/proc/$1/syscall" 2>/dev/null || nr=
  [ "$nr" = 257 ]
}
# blocked_break COMMAND: no one opens the FIFOs from the other end; the
# signal goes while the main thread waits in open(2).
blocked_break() {
  new_fifos
  break_session in_open "$1"
}
for cmd in "use p" "infile x using p" "infix x 1-2 using p" "insheet using p" "do p" "run p" \
           "type p" "file open fh using p, read" "xmluse p" "help p" \
           "import delimited using p.csv" "save p, replace"; do
  [ "$cmd" = "save p, replace" ] && cmd="set obs 2
generate x = 1
save p, replace"
  out=$(blocked_break "$cmd")
  expect_contains "$out" "--Break--" "$cmd: the Break is reported"
  expect_contains "$out" "r(1);" "$cmd: return code 1"
  expect_lacks "$out" "not found" "$cmd: no missing file"
  expect_lacks "$out" "r(693)" "$cmd: no full disk"
  expect_contains "$out" "still here" "$cmd: the session goes on"
done
# The session holds one of the FIFOs open and its main thread sleeps.
holds_one_asleep() {
  local l state held=
  for l in /proc/"$1"/fd/*; do
    case $(readlink "$l") in "$PWD"/p | "$PWD"/p.*) held=1 ;; esac
  done
  read -r _ _ state _ < "/proc/$1/stat" 2>/dev/null || state=
  [ -n "$held" ] && [ "$state" = S ]
}
# stalled_break COMMAND: as blocked_break, but every FIFO has a writer that
# opened it and writes nothing: the signal goes once the session holds the
# FIFO open and its main thread sleeps (the reader waits for bytes).
stalled_break() {
  new_fifos
  local writers=() f
  for f in "${fifos[@]}"; do
    sleep 100 > "$f" &
    writers+=($!)
  done
  break_session holds_one_asleep "$1"
  kill "${writers[@]}" 2>/dev/null
  wait "${writers[@]}" 2>/dev/null
}
for cmd in "use p" "use p.dta" "infile x using p" "infile using p.raw" "infix x 1-2 using p" "insheet using p" \
           "do p" "run p" "include p" "type p" "file open fh using p, read
file read fh line" "file open fh using p, read binary
file read fh %4s word" "xmluse p" "help p" "import delimited using p.csv" "checksum p" "copy p q"; do
  out=$(stalled_break "$cmd")
  expect_contains "$out" "--Break--" "$cmd (writer holds it): the Break is reported"
  expect_contains "$out" "r(1);" "$cmd (writer holds it): return code 1"
  expect_lacks "$out" "end of" "$cmd (writer holds it): no end of the file"
  expect_lacks "$out" "corrupt" "$cmd (writer holds it): no damaged file"
  expect_lacks "$out" "observations read" "$cmd (writer holds it): nothing read"
  expect_contains "$out" "still here" "$cmd (writer holds it): the session goes on"
done
expect_lacks "$(ls -A)" ".q." "copy: the unfinished copy is gone"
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
