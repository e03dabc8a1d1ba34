# An installed orvel removes the old copy an update left beside it, through
# the file system, without following links out of the installation.
source "$(dirname "$0")/lib.bash"
mkdir -p inst/share outside
cp "$orvel" inst/orvel
touch inst/share/isorvel.140
mkdir -p inst/share/orvel_old.app/sub
echo x > inst/share/orvel_old.app/sub/file
echo keep > outside/precious
ln -s "$work/outside" inst/share/orvel_old.app/link
out=$(printf 'error 0\n' | ./inst/orvel -q 2>&1)
[ ! -e inst/share/orvel_old.app ] || fail "the old copy is still there"
[ -f outside/precious ] || fail "a file outside the installation was removed"
# A link in place of the old copy is removed as a link, never followed.
ln -s "$work/outside" inst/share/orvel_old.app
out=$(printf 'error 0\n' | ./inst/orvel -q 2>&1)
[ ! -L inst/share/orvel_old.app ] || fail "the link is still there"
[ -f outside/precious ] || fail "the link was followed"
# Without the marker file the program does not start.
rm inst/share/isorvel.140
out=$(printf 'error 0\n' | ./inst/orvel -q 2>&1)
expect_contains "$out" 'The file "isorvel.140" is missing.' "missing marker"
finish
