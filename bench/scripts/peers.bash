# Shared by the scripts that set an orvel command beside a peer doing the
# same work in the same run (numpy, pandas, Tcl, Lua), each timed inside its
# own program. Source it after timing.bash.
#
#   peer_packages PKG...       installs the Debian packages a peer needs
#                              (the benchmarks only: the build needs none)
#   py                         the system's python3, which the Debian
#                              packages of the peers serve
#   orvel_do LINE...           types the lines into orvel in the scratch
#                              folder, its output discarded (the data sets
#                              the timed runs and the peers read)
#   orvel_timer DOFILE [N]     seconds of timer N (default 1) of DOFILE, run
#                              in the scratch folder; the session's standard
#                              input is a pipe closed once its line is read,
#                              or as ORVEL_INPUT names it (input_state.py):
#                              closed, open (a pipe still open while the
#                              do-file runs) or terminal
#   peer_compare LABEL DOFILE CMD...
#                              BENCH_RUNS (default 5) turns of the do-file's
#                              timer 1 and of CMD (which prints its own
#                              seconds), taking turns at going first; prints
#                              the best and median of both and their ratio
#                              (orvel / peer: below 1, orvel is faster)
#   peer_before LABEL DOFILE   the same, against the orvel binary that
#                              ORVEL_BEFORE names (nothing when unset)
#   peer_memory LABEL DOFILE CMD...
#                              the peak resident memory of a session running
#                              the do-file and of CMD (/usr/bin/time, from
#                              the Debian package time), and their ratio;
#                              with ORVEL_BEFORE, that binary's peak too
#
# The thread count orvel uses is printed with each row: ORVEL_THREADS in
# the environment sets it, as in a session.

peer_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
}

py=/usr/bin/python3

orvel_do() {
  (cd "$dir" && printf '%s\n' "$@" | HOME="$dir" "$orvel" -q > /dev/null)
}

# A do-file that lists timer N more than once prints nothing here: which
# listing would be the time is not known, and need_time refuses the turn.
bench_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
orvel_timer() {
  local n=${2:-1}
  if [ -n "${ORVEL_INPUT:-}" ]; then
    (cd "$dir" && HOME="$dir" "$py" "$bench_scripts/input_state.py" "$ORVEL_INPUT" "$orvel" "$1")
  else
    (cd "$dir" && printf 'do %s\n' "$1" | HOME="$dir" "$orvel" -q)
  fi | awk -v t="$n:" '$1 == t { v = $NF; k++ } END { if (k == 1) print v }'
}

orvel_threads() {
  if [ -n "${ORVEL_THREADS:-}" ]; then echo "$ORVEL_THREADS"; else
    local n; n=$(nproc); [ "$n" -gt 8 ] && n=8; echo "$n"; fi
}

peer_compare() {
  local label=$1 dofile=$2; shift 2
  local runs=${BENCH_RUNS:-5} r o p times
  times=$(mktemp -p "$dir")
  for r in $(seq 1 "$runs"); do
    if [ $((r % 2)) -eq 1 ]; then
      o=$(orvel_timer "$dofile") || o=""; p=$(cd "$dir" && "$@") || p=""
    else
      p=$(cd "$dir" && "$@") || p=""; o=$(orvel_timer "$dofile") || o=""
    fi
    # Each turn is one line of two checked times, orvel's first: a turn
    # that lost one (or printed two) stops the row rather than shift the
    # next turn's time into its place.
    need_time "$o" "$label: orvel, turn $r"
    need_time "$p" "$label: peer, turn $r"
    printf '%s\t%s\n' "$o" "$p" >> "$times"
  done
  awk -F '\t' -v label="$label" -v threads="$(orvel_threads)" -v runs="$runs" "$figures_awk"'
    NF != 2 { printf "bench: %s: turn %d holds %d times\n", label, NR, NF > "/dev/stderr"; figures_failed = 1; exit 1 }
    { o[NR-1] = need($1, label ": orvel"); p[NR-1] = need($2, label ": peer"); n = NR }
    function sort(a, n,   i, j, t) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    function median(a, n) { return n % 2 ? a[(n-1)/2] : (a[n/2-1] + a[n/2]) / 2 }
    END {
      if (figures_failed) exit 1
      if (n != runs) { printf "bench: %s: %d turns of %d\n", label, n, runs > "/dev/stderr"; exit 1 }
      sort(o, n); sort(p, n); mo = median(o, n); mp = median(p, n)
      printf "%s: orvel best %.4f s median %.4f s (%d threads); peer best %.4f s median %.4f s; ratio best %.2f median %.2f\n",
        label, o[0], mo, threads, p[0], mp, ratio(o[0], p[0], label), ratio(mo, mp, label) }' "$times"
}

# peer_before LABEL DOFILE: when ORVEL_BEFORE names another orvel binary,
# DOFILE's timer 1 with it set beside the binary under test, as
# peer_compare does (ratio below 1: the binary under test is faster).
peer_before() {
  [ -n "${ORVEL_BEFORE:-}" ] || return 0
  local before
  before=$(realpath "$ORVEL_BEFORE")
  peer_compare "$1 vs $before" "$2" \
    sh -c "printf 'do $2\n' | HOME='$dir' '$before' -q | awk '\$1 == \"1:\" { v = \$NF; k++ } END { if (k == 1) print v }'"
}

# peer_memory LABEL DOFILE CMD...: peak resident set sizes in MB.
peer_memory() {
  local label=$1 dofile=$2; shift 2
  local o p b=""
  o=$( (cd "$dir" && printf 'do %s\n' "$dofile" | HOME="$dir" /usr/bin/time -f %M "$orvel" -q 2>&1 > /dev/null) | tail -1)
  p=$( (cd "$dir" && /usr/bin/time -f %M "$@" 2>&1 > /dev/null) | tail -1)
  if [ -n "${ORVEL_BEFORE:-}" ]; then
    b=$( (cd "$dir" && printf 'do %s\n' "$dofile" | HOME="$dir" /usr/bin/time -f %M "$(realpath "$ORVEL_BEFORE")" -q 2>&1 > /dev/null) | tail -1)
  fi
  awk -v label="$label" -v o="$o" -v p="$p" -v b="$b" "$figures_awk"'BEGIN {
    printf "%s: peak memory orvel %.1f MB; peer %.1f MB; ratio %.2f", label, o / 1024, p / 1024, ratio(o, p, label ": peak memory")
    if (b != "") printf "; before %.1f MB", b / 1024
    printf "\n" }'
}
