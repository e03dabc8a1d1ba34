# Break while a command waits on a FIFO that no one opens from the other
# end (no writer for a reader, no reader for a writer), or whose writer
# opened it and writes nothing, ends the command with Break, r(1), and the
# session goes on; it is no missing file, no damaged or short file and no
# full disk. A save into a FIFO whose reader stops early fails and says
# so; the session goes on.
source "$(dirname "$0")/lib.bash"
# blocked_break COMMAND: runs COMMAND in a session, sends Ctrl-C (SIGINT)
# once the main thread waits in open(2), and prints what orvel printed.
blocked_break() {
  rm -f in out p p.*
  mkfifo in p p.dta p.raw p.do p.xml p.ovhlp p.csv
  "$orvel" -q < in > out 2>&1 &
  local pid=$! nr done=0
  exec 3> in
  echo "$1" >&3
  echo 'display "still here"' >&3
  # The signal is sent again while the thread still waits in open (a
  # first one may come before the open started).
  for _ in $(seq 1 1000); do
    if grep -q '^still here' out; then
      done=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    read -r nr _ < "/proc/$pid/syscall" 2>/dev/null || nr=
    [ "$nr" = 257 ] && kill -INT "$pid"
    sleep 0.02
  done
  exec 3>&-
  [ "$done" = 1 ] || kill -KILL "$pid"
  wait "$pid"
  cat out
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
# stalled_break COMMAND: as blocked_break, but every FIFO has a writer that
# opened it and writes nothing: the signal goes once the session holds the
# FIFO open and its main thread sleeps (the reader waits for bytes).
stalled_break() {
  rm -f in out p p.*
  mkfifo in p p.dta p.raw p.do p.xml p.ovhlp p.csv
  local writers=() f
  for f in p p.dta p.raw p.do p.xml p.ovhlp p.csv; do
    sleep 100 > "$f" &
    writers+=($!)
  done
  "$orvel" -q < in > out 2>&1 &
  local pid=$! done=0 l state held
  exec 3> in
  echo "$1" >&3
  echo 'display "still here"' >&3
  for _ in $(seq 1 1000); do
    if grep -q '^still here' out; then
      done=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    held=
    for l in /proc/"$pid"/fd/*; do
      case $(readlink "$l") in "$PWD"/p | "$PWD"/p.*) held=1 ;; esac
    done
    read -r _ _ state _ < "/proc/$pid/stat" 2>/dev/null || state=
    [ -n "$held" ] && [ "$state" = S ] && kill -INT "$pid"
    sleep 0.02
  done
  exec 3>&-
  [ "$done" = 1 ] || kill -KILL "$pid"
  wait "$pid"
  kill "${writers[@]}" 2>/dev/null
  wait "${writers[@]}" 2>/dev/null
  cat out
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
finish
