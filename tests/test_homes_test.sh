# The fixture test test-homes (cmake/test_homes.cmake) on a folder of homes
# of its own: what a killed run left goes, what a run still going uses
# stays, and a folder that is not one of test homes is refused.
#
#     test_homes_test.sh CMAKE TEST_HOMES_SCRIPT
set -u
cmake=$1 script=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvel-homes-$$-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

root=$scratch/test-homes home=$root/unit_a_0 fresh=$root/unit_b_0
true &
ended=$!
wait "$ended"
mkdir -p "$home/tmp/orvel-unit-$(printf %07d "$ended")-Ab12Cd/tmp" "$home/tmp/orvel-cli-$(printf %07d $$)-Ef34Gh" "$home/tmp/kept" \
  "$home/.config/orvel" "$root/renamed_test/tmp"
touch "$home/tmp/orvel-unit-$(printf %07d "$ended")-Ab12Cd/tmp/SG00000.000000" "$home/.config/orvel/profile.do" "$home/stray"
printf '%s\n%s\n' "$home" "$fresh" > "$scratch/list"

"$cmake" -DROOT="$root" -DLIST="$scratch/list" -P "$script" || fail "the fixture failed"
left=$(cd "$root" && find . | sort | tr '\n' ' ')
want=". ./unit_a_0 ./unit_a_0/tmp ./unit_a_0/tmp/kept ./unit_a_0/tmp/orvel-cli-$(printf %07d $$)-Ef34Gh ./unit_b_0 ./unit_b_0/tmp "
[ "$left" = "$want" ] || fail "the homes hold [$left], not [$want]"

# Only a folder named test-homes is ever emptied.
mkdir -p "$scratch/other/x"
if "$cmake" -DROOT="$scratch/other" -DLIST="$scratch/list" -P "$script" > /dev/null 2>&1; then
  fail "a folder not named test-homes was taken"
fi
[ -d "$scratch/other/x" ] || fail "a folder not named test-homes was emptied"
# The folder holding the homes may lie in a shared /tmp: one open to others
# is closed to them first, and one that is a link is refused, its target
# left as it was.
chmod 0777 "$scratch"
"$cmake" -DROOT="$root" -DLIST="$scratch/list" -P "$script" > /dev/null || fail "the fixture failed on an open folder"
[ "$(stat -c %a "$scratch")" = 700 ] || fail "the homes' folder stayed open to others: $(stat -c %a "$scratch")"
mkdir -p "$scratch/target/test-homes/x"
ln -s "$scratch/target" "$scratch/link"
if "$cmake" -DROOT="$scratch/link/test-homes" -DLIST="$scratch/list" -P "$script" > /dev/null 2>&1; then
  fail "a linked folder of homes was taken"
fi
[ -d "$scratch/target/test-homes/x" ] || fail "a linked folder of homes was emptied"
[ "$failures" -eq 0 ]
