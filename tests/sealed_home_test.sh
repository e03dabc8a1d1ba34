# The test runners keep the user's settings out: a home of the user's own
# is planted with odd preferences (written by orvel itself), profiles that
# announce themselves and change a setting (in the configuration folder,
# the home and a folder along PATH), and settings in the environment. orvel
# run plainly in that home shows all of them; the transcripts of the folder
# core, run by orvel_transcripts and by tests/run-transcript in that same
# environment, must still match, and the user's home must be left as it was.
#
#     sealed_home_test.sh ORVEL_TRANSCRIPTS RUN_TRANSCRIPT ORVEL FILE.do...
set -u
runner=$1 run_one=$2 orvel=$3
shift 3
user=$(mktemp -d "${TMPDIR:-/tmp}/orvel-user-$$-XXXXXX")
trap 'rm -rf "$user"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The user's environment.
export HOME=$user XDG_CONFIG_HOME=$user/.config XDG_DATA_HOME=$user/.local/share
export PATH=$user/bin:$PATH S_ADO="$user/ado;BASE" http_proxy=http://proxy.invalid:3128
export ORVEL_SITE=http://site.invalid/ ORVEL_GW=stub ORVEL_THREADS=3 ORVEL_LATENCY_LOG=$user/latency.log \
  ORVEL_SHOTS=$user/shots ODBCINI=$user/odbc.ini ODBCSYSINI=$user
mkdir -p "$user/.config/orvel" "$user/bin" "$user/ado"
printf 'set httpproxyport 18777\nset httpproxyauth on\nset maxiter 77, permanently\n' | "$orvel" -q > /dev/null 2>&1
for p in "$user/.config/orvel/profile.do" "$user/profile.do" "$user/bin/profile.do" "$user/bin/sysprofile.do"; do
  printf 'display "the user profile %s ran"\nset level 80\n' "$p" > "$p"
done

# The bait is taken by a session that is not sealed. The user's folder is
# in the test's temporary folder, as long as the build tree's path makes it:
# a path cut at the line's end (to go on after "> ") is joined again.
plain=$(printf 'query\nmacro list S_ADO\ndo "%s"\n' "$(dirname "$run_one")/scripts/core/sealed_env.do" |
  (cd "$user" && "$orvel" -q) 2>&1 | perl -0pe 's/\n *> //g')
for want in "set httpproxyport    18777" "set httpproxyauth    on" "running $user/" "set level            80" \
  "set maxiter          77" "$user/ado" "ORVEL_SITE [http://site.invalid/]" "ORVEL_THREADS [3]" "ODBCINI [$user/odbc.ini]"; do
  case "$plain" in *"$want"*) ;; *) fail "an unsealed session does not show [$want]: the bait is not taken" ;; esac
done

before=$(cd "$user" && find . -printf '%p %s %T@\n' | sort)
"$runner" "$@" || fail "orvel_transcripts over ${#@} transcripts of core in the user's environment"
for do in "$@"; do
  case "$do" in
    */query.do | */set_handover.do | */sealed_env.do) "$run_one" "$orvel" "$do" || fail "tests/run-transcript $do in the user's environment" ;;
  esac
done
after=$(cd "$user" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the user's home changed: $(diff <(echo "$before") <(echo "$after"))"
# Under ctest the seal is a list of names: it names every ORVEL_ variable
# that any program of the tree reads (ORVEL_BLESS only tells the runners to
# write their expected outputs).
src=$(cd "$(dirname "$run_one")/.." && pwd)
for v in $(grep -rhoE 'getenv\("ORVEL_[A-Z_]+"\)' "$src/src" "$src/tests" "$src/fuzz" | grep -oE 'ORVEL_[A-Z_]+' | sort -u); do
  [ "$v" = ORVEL_BLESS ] && continue
  grep -qw "$v" "$src/cmake/orvel.cmake" || fail "the ctest seal leaves $v set (ORVEL_TEST_UNSET in cmake/orvel.cmake)"
done
[ "$failures" -eq 0 ]
