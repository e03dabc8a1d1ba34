# Shared by the command-line tests: a scratch folder as HOME (sealed from
# the user's settings, tests/sealed_home.bash), temporary folder and
# working directory, and small assertions.
source "$(dirname "${BASH_SOURCE[0]}")/../sealed_home.bash"
cli_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
orvel=$1
# Named for this process (cmake/test_homes.cmake removes what a killed run
# left), its number to seven digits so that the path is as long in every run.
work=$(mktemp -d "${TMPDIR:-/tmp}/orvel-cli-$(printf %07d $$)-XXXXXX")
trap 'rm -rf "$work"' EXIT
sealed_home_enter "$work" "$work"
cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_contains() { # text needle what
  case "$1" in *"$2"*) ;; *) fail "$3: expected to find [$2] in [$1]" ;; esac
}
expect_lacks() {
  case "$1" in *"$2"*) fail "$3: did not expect [$2] in [$1]" ;; *) ;; esac
}
finish() { [ "$failures" -eq 0 ] || exit 1; }
# A wait for what a session does in its own time (a line it prints, a file
# it writes, the call it waits in): `poll_begin` before the loop, then
# `while poll_on; do ...; done` runs it until the loop breaks or two
# minutes have passed (a count of rounds ran out far sooner on a loaded
# machine, where each round and the session are slower).
poll_begin() { poll_deadline=$((SECONDS + 120)); }
poll_on() { [ "$SECONDS" -lt "$poll_deadline" ]; }
# slow_server: starts support/slow_http.py, a web server that is always in the
# middle of its answer; its port goes to the file port (once it listens),
# its process number to $server.
slow_server() {
  python3 "$cli_dir/support/slow_http.py" > port &
  server=$!
  poll_begin
  while poll_on; do [ -s port ] && break; sleep 0.01; done
}
# probe_script FILE BODY: writes FILE, a script that a session's shell
# command runs to look at the running orvel process: it walks up from its
# own shell to that process, whose number is then in $p, and runs BODY
# (or prints "no orvel").
probe_script() {
  local exe
  exe=$(readlink -f "$orvel")
  cat > "$1" <<SH
p=\$PPID
while [ "\$p" -gt 1 ] && [ "\$(readlink -f /proc/\$p/exe)" != "$exe" ]; do
  p=\$(awk '/^PPid:/ { print \$2 }' /proc/\$p/status)
done
[ "\$p" -gt 1 ] || { echo "no orvel"; exit; }
$2
SH
}
