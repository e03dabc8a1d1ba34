# Shared by the script benchmarks: the checks a time passes before a
# script prints it or a ratio of it. A run that lost a time (a program that
# failed, printed nothing or printed two values where one was due) stops
# with a message naming it, so that no row prints a ratio of 0 or of the
# wrong pair, which would pass any goal. Sourced by timing.bash.
#
#   need_time VALUE WHAT      nothing when VALUE is one number above 0;
#                             else a message on the standard error naming
#                             WHAT, and the script ends with status 1 (call
#                             it in the script's own shell, not in $(...))
#   figures_awk               awk functions to put in front of an awk
#                             program that prints figures:
#                               need(VALUE, WHAT)    the same check, in awk
#                               ratio(A, B, WHAT)    A / B of two checked times
#                             (a failed check ends awk with status 1 before
#                             the line is printed; an END after main rules
#                             that check starts with
#                             "if (figures_failed) exit 1", as awk runs
#                             END after an exit there)

need_time() {
  if [[ "$1" =~ ^[[:space:]]*([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?[[:space:]]*$ ]] &&
    awk -v t="$1" 'BEGIN { exit !(t + 0 > 0) }'; then
    return 0
  fi
  printf 'bench: %s: no time measured (got "%s")\n' "$2" "$1" >&2
  exit 1
}

figures_awk='
function need(t, what) {
  if (t !~ /^[ \t]*([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?[ \t]*$/ || t + 0 <= 0) {
    printf "bench: %s: no time measured (got \"%s\")\n", what, t > "/dev/stderr"
    figures_failed = 1
    exit 1
  }
  return t + 0
}
function ratio(a, b, what) { return need(a, what) / need(b, what) }
'
