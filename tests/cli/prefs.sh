# Settings given with permanently outlive the session: a second run with the
# same home folder starts with them. The preference file is private to the
# user, and a damaged one is ignored with a note.
source "$(dirname "$0")/lib.bash"
unset XDG_CONFIG_HOME
prefs=$HOME/.config/orvel/preferences

out=$(printf 'set adosize 500, perm\nset level 90, permanently\nset dp comma, perm\nset trelmlnum on, perm\nset more 20, permanently\n' |
  "$orvel" -q 2>&1)
expect_contains "$out" "(set adosize preference recorded)" "adosize recorded"
expect_contains "$out" "(set level preference recorded)" "level recorded"
expect_contains "$out" "old syntax -set more #- may not be combined with permanent option" "more refused"
[ -f "$prefs" ] || fail "no preference file at $prefs"
file=$(cat "$prefs" 2>/dev/null)
expect_contains "$file" "$(printf 'i\tset_w.adosize\t500')" "adosize stored as an integer"
expect_contains "$file" "$(printf 's\tset_w.cilevel\t90')" "level stored as a text under cilevel"
expect_contains "$file" "$(printf 'i\tset_w.trelmlnum\t1')" "trelmlnum stored"
expect_lacks "$file" "set_w.more" "a refused setting stores nothing"
[ "$(stat -c %a "$prefs")" = 600 ] || fail "preference file mode is $(stat -c %a "$prefs")"
left=$(ls -A "$(dirname "$prefs")" | grep -v '^preferences$' || true)
[ -z "$left" ] || fail "left beside the preference file: $left"

# The next session starts with the stored level and decimal comma. It
# changes no setting, so the file is left as it was (a second name for it
# still names the file: one written again is a new file renamed over it);
# a session that changes a setting writes it.
ln "$prefs" "$work/kept"
out=$(printf 'macro list S_level\nset obs 5000\n' | "$orvel" -q 2>&1)
expect_contains "$out" "S_level:        90" "level reloaded"
expect_contains "$out" "1.200" "decimal comma reloaded"
[ "$prefs" -ef "$work/kept" ] || fail "a session that changed no setting wrote the preference file"
out=$(printf 'set level 90, perm\n' | "$orvel" -q 2>&1)
[ "$prefs" -ef "$work/kept" ] || fail "a setting stored again as it was wrote the preference file"
out=$(printf 'set level 80, perm\n' | "$orvel" -q 2>&1)
[ "$prefs" -ef "$work/kept" ] && fail "a changed setting left the preference file as it was"
expect_contains "$(cat "$prefs")" "$(printf 's\tset_w.cilevel\t80')" "the changed level stored"
rm -f "$work/kept"
out=$(printf 'set level 90, perm\n' | "$orvel" -q 2>&1)

# XDG_CONFIG_HOME, when set, is where the file lives.
out=$(printf 'set maxiter 50, perm\n' | XDG_CONFIG_HOME=$HOME/xdg "$orvel" -q 2>&1)
expect_contains "$(cat "$HOME/xdg/orvel/preferences" 2>/dev/null)" "set_w.maxiter" "XDG_CONFIG_HOME honoured"
expect_lacks "$(cat "$prefs")" "set_w.maxiter" "the home file untouched under XDG_CONFIG_HOME"

# A damaged file: a note, the defaults, and the file kept aside on the next change.
printf 'orvel preferences 1\ni\tset_w.adosize\tlots\n' > "$prefs"
out=$(printf 'macro list S_level\nset adosize 600, perm\n' | "$orvel" -q 2>&1)
expect_contains "$out" "(note: the preferences could not be read and were ignored:" "damage noted"
expect_contains "$out" "S_level:        95" "defaults after damage"
expect_contains "$(cat "$prefs.damaged" 2>/dev/null)" "lots" "damaged file moved aside"
expect_contains "$(cat "$prefs")" "$(printf 'i\tset_w.adosize\t600')" "new file written"
finish
