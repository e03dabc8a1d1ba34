# SIGTERM while save writes leaves no temporary beside the target, and
# the target is whole (as it was, or as saved); SIGTERM in the middle of
# any work leaves none of the session's files in the temporary folder.
source "$(dirname "$0")/lib.bash"
# killed_when PATTERN LINES: a session that runs LINES is ended by SIGTERM
# once a file matching PATTERN is there; prints "killed" when it was.
killed_when() {
  local pattern=$1 pid killed=
  rm -f in
  mkfifo in
  "$orvel" -q < in > out 2>&1 &
  pid=$!
  exec 3> in
  printf '%s\n' "$2" >&3
  poll_begin
  while poll_on; do
    kill -0 "$pid" 2>/dev/null || break
    if compgen -G "$pattern" > /dev/null; then
      kill -TERM "$pid"
      killed=1
      break
    fi
    sleep 0.005
  done
  exec 3>&-
  [ -n "$killed" ] || kill -KILL "$pid"
  wait "$pid"
  [ -n "$killed" ] && echo killed
}
# The session's files in the temporary folder (this folder here): "S", a
# letter, the process number.
session_temps() { compgen -G 'S?[0-9][0-9][0-9][0-9][0-9]*.*'; }
wide_data='set obs 1200
forvalues i = 1/100 {
  generate double v`i'"'"' = runiform()
}'
# killed_save TARGET: a session that keeps saving to TARGET is ended by
# SIGTERM once a temporary of TARGET is there (its main thread waits in a
# FIFO's open, which waits for a reader, or writes).
killed_save() {
  killed_when ".$1.*" "$wide_data
forvalues i = 1/100000 {
  quietly save $1, replace
}"
}
# A FIFO: the whole file is written to the temporary first, which waits
# there until the FIFO has a reader.
mkfifo f.dta
out=$(killed_save f.dta)
expect_contains "$out" killed "FIFO: the save was ended"
expect_lacks "$(ls -A)" ".f.dta." "FIFO: the temporary is gone"
expect_lacks "$(session_temps)" "S" "FIFO: the session's temporaries are gone"
# A regular file replaced again and again.
printf 'set obs 3\ngenerate x = _n\nsave r.dta\n' | "$orvel" -q > /dev/null 2>&1
out=$(killed_save r.dta)
expect_contains "$out" killed "file: the save was ended"
expect_lacks "$(ls -A)" ".r.dta." "file: the temporary is gone"
expect_lacks "$(session_temps)" "S" "file: the session's temporaries are gone"
out=$(printf 'use r\ndisplay "obs " _N " vars " c(k)\n' | "$orvel" -q 2>&1)
case $out in
  *"obs 3 vars 1"* | *"obs 1200 vars 100"*) ;;
  *) fail "file: the target is whole: $out" ;;
esac
# SIGKILL (nothing of the session runs to clean up) at points through the
# writing of a file large enough to have its blocks reserved ahead of the
# writer (9.6 MB): each time the target is whole, the file of one complete
# save, as it was or as saved, whatever the temporary had reached. Each
# save writes its number into its first observation; a kill after the
# temporary reached a size (from a table, first bytes to the last
# megabyte) leaves that save's file or the one before.
printf '_dsasys Nmax 12001\nset obs 12000\nforvalues i = 1/100 {\n  generate double v`i'"'"' = runiform()\n}\ngenerate long n = 0\nsave big.dta\n' |
  "$orvel" -q > /dev/null 2>&1
for size in 1 65536 4000000 8400000 9500000 9600000; do
  rm -f in
  mkfifo in
  "$orvel" -q < in > out 2>&1 &
  pid=$!
  exec 3> in
  printf '_dsasys Nmax 12001\nuse big\nforvalues i = 1/100000 {\n  quietly replace n = `i'"'"' in 1\n  quietly save big, replace\n}\n' >&3
  killed=
  poll_begin
  while poll_on; do
    kill -0 "$pid" 2> /dev/null || break
    temp=$(compgen -G '.big.dta.*' | head -1)
    if [ -n "$temp" ] && [ "$(stat -c %s "$temp" 2> /dev/null || echo 0)" -ge "$size" ]; then
      kill -KILL "$pid"
      killed=1
      break
    fi
    sleep 0.002
  done
  exec 3>&-
  [ -n "$killed" ] || { kill -KILL "$pid" 2> /dev/null; fail "killed at $size bytes: the temporary never grew so far"; }
  wait "$pid" 2> /dev/null
  out=$(printf '_dsasys Nmax 12001\nuse big\ndisplay "obs " _N " vars " c(k) " n " n[1] " rest " n[2] + n[_N]\n' | "$orvel" -q 2>&1)
  case $out in
    *"obs 12000 vars 101 n "[0-9]*" rest 0"*) ;;
    *) fail "killed at $size bytes: the target is whole: $out" ;;
  esac
done
# Preserved data, temporary files and what a session keeps for itself in
# the temporary folder go too when SIGTERM ends it in the middle of the
# work that makes them.
loops=("preserve|$wide_data
forvalues i = 1/100000 {
  preserve
  quietly drop in 1/10
  restore
}" "tempfile|$wide_data
forvalues i = 1/100000 {
  tempfile t
  quietly save \`t'
  quietly use \`t', clear
  sort v1
}")
for loop in "${loops[@]}"; do
  name=${loop%%|*}
  out=$(killed_when 'S_[0-9]*' "${loop#*|}")
  expect_contains "$out" killed "$name: the session was ended"
  expect_lacks "$(session_temps)" "S" "$name: the session's temporaries are gone"
  expect_lacks "$(ls -A)" ".S" "$name: no temporary beside one"
done
# A file read from the web is copied into a folder of the session's own
# first: SIGTERM in the middle of the copy (a server that sends a byte
# at a time and never the end) leaves neither the copy nor its folder.
slow_server
out=$(killed_when 'SW*/.W*' "use http://127.0.0.1:$(cat port)/slow.dta, clear")
kill "$server"
wait "$server" 2> /dev/null
expect_contains "$out" killed "web copy: the session was ended"
expect_lacks "$(ls -A)" "SW" "web copy: its folder is gone"
expect_lacks "$(session_temps)" "S" "web copy: the session's temporaries are gone"
finish
