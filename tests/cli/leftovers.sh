# A session killed (SIGKILL: nothing of it runs to clean up) in the middle
# of a save leaves its temporary beside the target and its own files in the
# temporary folder. The next write into that folder, by any writer, removes
# what the dead session left there, and the next session's start removes
# its files in the temporary folder (this folder here); what a live session
# is writing, and its files, stay.
source "$(dirname "$0")/lib.bash"
mkdir d
printf 'a line\n' > plain.txt
# stalled_save NAME: starts a session whose save into the FIFO d/NAME waits
# for a reader (the whole file is in its temporary by then); returns once
# the temporary is there, with the session's process number in $pid.
stalled_save() {
  rm -f "d/$1"
  mkfifo "d/$1"
  printf 'set obs 2000\ngenerate double x = runiform()\nsave d/%s, replace\n' "$1" |
    "$orvel" -q > /dev/null 2>&1 &
  pid=$!
  local found=
  for _ in $(seq 1 2000); do
    if compgen -G "d/.$1.*" > /dev/null; then
      found=1
      break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.005
  done
  [ -n "$found" ] || fail "$1: no temporary of the stalled save"
}
# killed_save NAME: a stalled save into d/NAME ended by SIGKILL ($pid).
killed_save() {
  stalled_save "$1"
  kill -KILL "$pid"
  wait "$pid" 2> /dev/null
  rm -f "d/$1"
}
# The files of session PID in the temporary folder.
session_files() { compgen -G "S?$(printf %05d "$1").*"; }

stalled_save live.dta
live=$pid
[ -n "$(session_files "$live")" ] || fail "the live session has no files in the temporary folder"

# Each writer that replaces a file through a temporary (NAME|FILE|LINES),
# writing into the folder where a dead session left its temporary. (Logs
# and file handles write their file in place, and make no temporary.)
writers=(
  "save|w.dta|save d/w.dta, replace"
  "saveold|w.dta|saveold d/w.dta, replace"
  "outsheet|w.csv|outsheet using d/w.csv, replace"
  "_export_delimited|w.csv|_export_delimited using d/w.csv, replace"
  "outfile|w.raw|outfile using d/w.raw, replace"
  "xmlsave|w.xml|xmlsave d/w.xml, replace"
  "label save|w.do|label save yn using d/w.do, replace"
  "copy|w.txt|copy plain.txt d/w.txt, replace"
  "filefilter|w.txt|filefilter plain.txt d/w.txt, from(a) to(b) replace"
  "_zipfile|w.zip|_zipfile d/w.zip plain.txt"
  "trelm mosave|w.mo|trelm: real scalar w() return(1)
trelm mosave w(), dir(d) replace"
  "trelm mlib create|lw.mlib|trelm mlib create lw, dir(d) replace"
)
i=0
for row in "${writers[@]}"; do
  name=${row%%|*}
  rest=${row#*|}
  file=${rest%%|*}
  i=$((i + 1))
  rm -f d/w.* d/lw.*
  killed_save "dead$i.dta"
  [ -n "$(compgen -G "d/.dead$i.dta.*")" ] || fail "$name: the killed save left no temporary"
  out=$(printf 'set obs 3\ngenerate x = _n\nlabel define yn 0 no 1 yes\n%s\n' "${rest#*|}" | "$orvel" -q 2>&1)
  expect_lacks "$out" $'\nr(' "$name: the write succeeds"
  [ -f "d/$file" ] || fail "$name: d/$file was written"
  expect_lacks "$(ls -A d)" ".dead$i.dta." "$name: the dead session's temporary is gone"
  expect_contains "$(ls -A d)" ".live.dta." "$name: the live session's temporary stays"
  kill -0 "$live" 2> /dev/null || fail "$name: the live session still runs"
done

# A session's start alone (it writes nothing) sweeps the temporary folder.
killed_save dead0.dta
dead=$pid
[ -n "$(session_files "$dead")" ] || fail "start-up: the killed session left no files in the temporary folder"
out=$(printf 'display "started"\n' | "$orvel" -q 2>&1)
expect_contains "$out" started "start-up: the session runs"
expect_lacks "$(session_files "$dead")" "S" "start-up: the dead session's files in the temporary folder are gone"
[ -n "$(session_files "$live")" ] || fail "start-up: the live session's files in the temporary folder stay"

# A session killed while it copies a web file (a server that sends a byte
# at a time and never the end) leaves its folder of copies in the
# temporary folder: the next session's start removes it with its contents.
slow_server
before=$(ls -A)
printf 'use http://127.0.0.1:%s/slow.dta, clear\n' "$(cat port)" | "$orvel" -q > /dev/null 2>&1 &
pid=$!
copy=
for _ in $(seq 1 2000); do
  copy=$(comm -13 <(printf '%s\n' "$before") <(ls -A) | grep -v '^S[BL]' | head -1)
  [ -n "$copy" ] && [ -d "$copy" ] && [ -n "$(ls -A "$copy")" ] && break
  copy=
  sleep 0.005
done
kill -KILL "$pid"
wait "$pid" 2> /dev/null
kill "$server"
wait "$server" 2> /dev/null
[ -n "$copy" ] || fail "web copy: the killed session left no folder of copies"
printf 'display "started"\n' | "$orvel" -q > /dev/null 2>&1
[ -n "$copy" ] && [ -e "$copy" ] && fail "web copy: the dead session's folder $copy is still there"

kill -TERM "$live"
wait "$live" 2> /dev/null
finish
