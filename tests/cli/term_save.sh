# SIGTERM while save writes leaves no temporary beside the target, and
# the target is whole (as it was, or as saved).
source "$(dirname "$0")/lib.bash"
# killed_save TARGET: a session that keeps saving to TARGET is ended by
# SIGTERM once a temporary of TARGET is there and its main thread waits in
# a system call (a FIFO's open, which waits for a reader; a write); prints
# "killed" when it was.
killed_save() {
  local target=$1 pid killed=
  rm -f in
  mkfifo in
  "$orvel" -q < in > out 2>&1 &
  pid=$!
  exec 3> in
  printf 'set obs 1200\nforvalues i = 1/100 {\n  generate double v`i'"'"' = runiform()\n}\n' >&3
  printf 'forvalues i = 1/100000 {\n  quietly save %s, replace\n}\n' "$target" >&3
  for _ in $(seq 1 2000); do
    kill -0 "$pid" 2>/dev/null || break
    if compgen -G ".$target.*" > /dev/null; then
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
# A FIFO: the whole file is written to the temporary first, which waits
# there until the FIFO has a reader.
mkfifo f.dta
out=$(killed_save f.dta)
expect_contains "$out" killed "FIFO: the save was ended"
expect_lacks "$(ls -A)" ".f.dta." "FIFO: the temporary is gone"
# A regular file replaced again and again.
printf 'set obs 3\ngenerate x = _n\nsave r.dta\n' | "$orvel" -q > /dev/null 2>&1
out=$(killed_save r.dta)
expect_contains "$out" killed "file: the save was ended"
expect_lacks "$(ls -A)" ".r.dta." "file: the temporary is gone"
out=$(printf 'use r\ndisplay "obs " _N " vars " c(k)\n' | "$orvel" -q 2>&1)
case $out in
  *"obs 3 vars 1"* | *"obs 1200 vars 100"*) ;;
  *) fail "file: the target is whole: $out" ;;
esac
finish
