# A session killed (SIGKILL: nothing of it runs to clean up) in the middle
# of a save leaves its temporary beside the target and its own files in the
# temporary folder. The next write into that folder, by any writer, removes
# what the dead session left there, and the next session's start removes
# its files in the temporary folder (this folder here); what a live session
# is writing, and its files, stay. A session that ends leaves nothing of
# its own behind, and what one left without its lock goes at the next start.
#   tests/cli/leftovers.sh ORVEL [ORVEL_GUI]
# With ORVEL_GUI every session is one of the desktop program, headless,
# typing each line into its Command pane.
source "$(dirname "$0")/lib.bash"
gui=${2:+$(realpath "$2")}
if [ -n "$gui" ]; then
  mkdir -p "$work/run" && chmod 700 "$work/run"
  export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/run
fi
scripts=0
# gui_script LINES [stay]: a desktop session's script typing each line;
# without stay each line is waited for and the Results are shown at the
# end, with stay the lines are typed at once and the session stays on.
gui_script() {
  local f=$work/script$((scripts += 1)).gsc l
  while IFS= read -r l; do
    printf 'type %s\nkey Return\n' "$l"
    [ -n "${2:-}" ] || printf 'wait\n'
  done <<< "$1" > "$f"
  if [ -n "${2:-}" ]; then printf 'sleep 300000\n' >> "$f"; else printf 'show main/winInfoView\n' >> "$f"; fi
  echo "$f"
}
# session LINES: runs the lines in a session; prints what it shows.
session() {
  if [ -n "$gui" ]; then "$gui" -q -script "$(gui_script "$1")" 2> /dev/null
  else printf '%s\n' "$1" | "$orvel" -q 2>&1; fi
}
# session_bg LINES [stay]: the same in the background, its process number
# in $pid; with stay it stays on after its lines, until it is killed.
session_bg() {
  if [ -n "$gui" ]; then
    local f
    f=$(gui_script "$1" "${2:-}")
    "$gui" -q -script "$f" > /dev/null 2>&1 &
  else
    printf '%s\n' "$1" | "$orvel" -q > /dev/null 2>&1 &
  fi
  pid=$!
}
mkdir d
printf 'a line\n' > plain.txt
# stalled_save NAME: starts a session whose save into the FIFO d/NAME waits
# for a reader (the whole file is in its temporary by then); returns once
# the temporary is there, with the session's process number in $pid.
stalled_save() {
  rm -f "d/$1"
  mkfifo "d/$1"
  session_bg "set obs 2000
generate double x = runiform()
save d/$1, replace" stay
  local found=
  poll_begin
  while poll_on; do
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
# A process number that no process has now: that of a process that ended.
ended_pid() { sh -c 'echo $$'; }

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
  out=$(session "set obs 3
generate x = _n
label define yn 0 no 1 yes
${rest#*|}")
  expect_lacks "$out" $'\nr(' "$name: the write succeeds"
  [ -f "d/$file" ] || fail "$name: d/$file was written"
  expect_lacks "$(ls -A d)" ".dead$i.dta." "$name: the dead session's temporary is gone"
  expect_contains "$(ls -A d)" ".live.dta." "$name: the live session's temporary stays"
  kill -0 "$live" 2> /dev/null || fail "$name: the live session still runs"
done

# A temporary whose writer no longer runs goes at the next save even while
# another process holds its lock (one that took the descriptor over, or
# the writer still ending); one whose writer runs and holds it stays.
host=$(hostname)
host=${host%%.*}
host=${host//[^A-Za-z0-9-]/-}
host=${host:0:24}
orphan=d/.k.dta.orvel-$(printf %05d "$(ended_pid)")@${host:-host}.abc123
: > "$orphan"
(exec 9>> "$orphan" && flock -x 9 && exec sleep 300) > /dev/null 2>&1 &
holder=$!
poll_begin
while poll_on; do
  [ -n "$(awk -v i="$(stat -c %i "$orphan")" '$6 ~ ":" i "$"' /proc/locks)" ] && break
  sleep 0.01
done
out=$(session "set obs 3
generate x = _n
save d/w.dta, replace")
expect_lacks "$out" $'\nr(' "locked orphan: the save succeeds"
[ -e "$orphan" ] && fail "locked orphan: the temporary of a writer that no longer runs is still there"
expect_contains "$(ls -A d)" ".live.dta." "locked orphan: the live session's temporary stays"
kill "$holder" 2> /dev/null
wait "$holder" 2> /dev/null

# A session's start alone (it writes nothing) sweeps the temporary folder.
killed_save dead0.dta
dead=$pid
[ -n "$(session_files "$dead")" ] || fail "start-up: the killed session left no files in the temporary folder"
out=$(session 'display "started"')
expect_contains "$out" started "start-up: the session runs"
expect_lacks "$(session_files "$dead")" "S" "start-up: the dead session's files in the temporary folder are gone"
[ -n "$(session_files "$live")" ] || fail "start-up: the live session's files in the temporary folder stay"

# A session that drew a graph leaves nothing of its own when it ends.
session_bg 'set obs 5
generate x = _n
gr7 x x
display "drawn"'
ended=$pid
wait "$ended"
[ -z "$(session_files "$ended")" ] || fail "graph: the ended session left $(session_files "$ended")"

# Files of a session without its lock (left by one that ended without
# removing them) go at the next start once no process has their number;
# those of a process that runs stay.
gone=$(printf %05d "$(ended_pid)")
sleep 300 > /dev/null 2>&1 &
running_pid=$!
running=$(printf %05d "$running_pid")
for n in "$gone" "$running"; do : > "SG$n.000001" && : > "S_$n.000002"; done
out=$(session 'display "started"')
expect_contains "$out" started "no lock: the session runs"
compgen -G "S?$gone.*" > /dev/null && fail "no lock: the files of a number no process has are still there"
[ -e "SG$running.000001" ] && [ -e "S_$running.000002" ] || fail "no lock: the files of a running process's number are gone"
kill "$running_pid"
wait "$running_pid" 2> /dev/null
rm -f "SG$running.000001" "S_$running.000002"

# A session killed while it copies a web file (a server that sends a byte
# at a time and never the end) leaves its folder of copies in the
# temporary folder: the next session's start removes it with its contents.
slow_server
before=$(ls -A)
session_bg "use http://127.0.0.1:$(cat port)/slow.dta, clear" stay
copy=
poll_begin
while poll_on; do
  copy=$(comm -13 <(printf '%s\n' "$before") <(ls -A) | grep '^SW' | head -1)
  [ -n "$copy" ] && [ -d "$copy" ] && [ -n "$(ls -A "$copy")" ] && break
  copy=
  sleep 0.005
done
kill -KILL "$pid"
wait "$pid" 2> /dev/null
kill "$server"
wait "$server" 2> /dev/null
[ -n "$copy" ] || fail "web copy: the killed session left no folder of copies"
session 'display "started"' > /dev/null
[ -n "$copy" ] && [ -e "$copy" ] && fail "web copy: the dead session's folder $copy is still there"

kill -TERM "$live"
wait "$live" 2> /dev/null
finish
