# Sourced by the shell runners (tests/run-transcript, tests/cli/lib.bash):
# `sealed_home_enter DIR [TMP]` seals what runs after it from the machine's
# user, as support/sealed_home.h does for the runners written in C++: DIR is
# HOME and holds every configuration, data, cache and state folder, and TMP
# (DIR/tmp unless given) is the temporary folder (ORVELTMP, TMPDIR,
# TEST_TMPDIR); the variables the
# program reads as settings are removed (every ORVEL_ and ODBC variable among
# them, but for those the test names in ORVEL_SEAL_KEEP because it set them
# itself, and ORVEL_BLESS, which only the runners read); the locale and the shell are those
# of the expected outputs; the session bus is one that
# is not there (an address of an absent socket in DIR, which cannot launch
# a bus of its own: a program that looks for the machine's bus, or would
# start one that outlives the test, finds none; a test that needs a bus
# starts its own); PATH (along which profiles are looked for) loses
# the folders of the user's home; the BLAS library's spin setting is the one
# the program gives itself (src/ui/blas_spin.h), whatever the user's is.
sealed_home_enter() {
  local dir=$1 tmp=${2:-$1/tmp} homes d kept=
  homes=("${HOME:-}" "$(getent passwd "$(id -u)" | cut -d: -f6)")
  local IFS=:
  for d in $PATH; do
    [ -n "$d" ] || continue
    for h in "${homes[@]}"; do
      h=${h%/}
      if [ -n "$h" ] && { [ "$d" = "$h" ] || [ "${d#"$h"/}" != "$d" ]; }; then
        continue 2
      fi
    done
    kept=${kept:+$kept:}$d
  done
  export PATH=${kept:-/usr/bin:/bin}
  mkdir -p "$tmp"
  export HOME=$dir XDG_CONFIG_HOME=$dir/.config XDG_DATA_HOME=$dir/.local/share \
    XDG_CACHE_HOME=$dir/.cache XDG_STATE_HOME=$dir/.local/state \
    ORVELTMP=$tmp TMPDIR=$tmp TEST_TMPDIR=$tmp
  unset S_ADO TRELMLIB XDG_DOCUMENTS_DIR REMOTEHOST DBUS_SESSION_BUS_ADDRESS http_proxy HTTP_PROXY https_proxy HTTPS_PROXY \
    ALL_PROXY all_proxy LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES
  local v keep=" ${ORVEL_SEAL_KEEP:-} ORVEL_BLESS "
  IFS=$' \t\n'
  for v in $(compgen -v ORVEL_) ODBCINI ODBCSYSINI ODBCINSTINI; do
    [ "${keep/ $v /}" = "$keep" ] && unset "$v"
  done
  unset ORVEL_SEAL_KEEP
  export LANG=C.UTF-8 SHELL=/bin/bash OPENBLAS_THREAD_TIMEOUT=20
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/.no-session-bus
}
