#!/usr/bin/env bash
# Processor time of a session idle at its prompt, as a share of one core:
# user plus system time of all its threads, read from /proc/PID/stat at
# the start and the end of BENCH_IDLE_SECONDS (60) seconds, taken once the
# session has had BENCH_IDLE_SETTLE (5) seconds to start. The goal: at
# most 0.5 % for each of
#
#   orvel -q at a terminal       a pseudo-terminal of tmux, as a user has
#   orvel -q on a pipe           its input a pipe that stays open
#   orvel-gui -q offscreen       the desktop program with no screen
#   orvel-gui -q on X            the desktop program on a private Xvfb
#
# With ORVEL_BEFORE naming another orvel binary (its orvel-gui beside it),
# its sessions are measured in the same minute. Every session runs at once:
# they wait, so none takes time from another, and one change in the
# machine's load falls on all of them. A session that is gone by the end
# (it failed to start or quit) stops the script, as a figure of 0 would
# pass the goal.
# Usage: idle_cpu.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
seconds=${BENCH_IDLE_SECONDS:-60}
settle=${BENCH_IDLE_SETTLE:-5}
tick=$(getconf CLK_TCK)
export XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/.config HOME=$dir
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME" && chmod 700 "$dir"

for tool in tmux Xvfb; do
  command -v "$tool" > /dev/null || { echo "idle_cpu: $tool is not installed" >&2; exit 1; }
done

pids=() names=()
tmux_sock=$dir/tmux.sock
xvfb=""
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  tmux -S "$tmux_sock" kill-server 2> /dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

mkfifo "$dir/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
xvfb=$!
read -r display < "$dir/display"
[ -n "$display" ] || { echo "idle_cpu: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }

# start_sessions TAG ORVEL: the four sessions of one binary, each in its
# own folder.
start_sessions() {
  local tag=$1 bin=$2 gui w pane
  gui=$(dirname "$bin")/orvel-gui
  for w in term pipe off x; do mkdir -p "$dir/$tag-$w"; done
  tmux -S "$tmux_sock" -f /dev/null new-session -d -s "$tag" -x 80 -y 24 "cd '$dir/$tag-term' && exec '$bin' -q"
  pane=$(tmux -S "$tmux_sock" display-message -p -t "$tag" '#{pane_pid}')
  pids+=("$pane"); names+=("$tag orvel -q at a terminal")
  mkfifo "$dir/$tag-pipe/in"
  (cd "$dir/$tag-pipe" && exec "$bin" -q < in > /dev/null 2>&1) &
  pids+=("$!"); names+=("$tag orvel -q on a pipe")
  # The pipe's writer stays for the whole run, so the session never sees
  # the end of its input.
  exec {w}<> "$dir/$tag-pipe/in"
  (cd "$dir/$tag-off" && QT_QPA_PLATFORM=offscreen exec "$gui" -q > /dev/null 2>&1) &
  pids+=("$!"); names+=("$tag orvel-gui -q offscreen")
  (cd "$dir/$tag-x" && DISPLAY=:$display QT_QPA_PLATFORM=xcb exec "$gui" -q > /dev/null 2>&1) &
  pids+=("$!"); names+=("$tag orvel-gui -q on X")
}

# ticks PID: user plus system clock ticks of the process (all its threads),
# the fields after the command's name in parentheses.
ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2> /dev/null) || return 1
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<< "$stat"
}

start_sessions after "$orvel"
if [ -n "${ORVEL_BEFORE:-}" ]; then
  start_sessions before "$(realpath "$ORVEL_BEFORE")"
fi
sleep "$settle"
first=()
for i in "${!pids[@]}"; do
  t=$(ticks "${pids[$i]}") || { echo "idle_cpu: ${names[$i]} did not start" >&2; exit 1; }
  first+=("$t")
done
s0=$(date +%s.%N)
sleep "$seconds"
s1=$(date +%s.%N)
for i in "${!pids[@]}"; do
  t=$(ticks "${pids[$i]}") || { echo "idle_cpu: ${names[$i]} ended during the run" >&2; exit 1; }
  awk -v name="${names[$i]}" -v a="${first[$i]}" -v b="$t" -v tick="$tick" -v s0="$s0" -v s1="$s1" 'BEGIN {
    printf "idle_cpu: %s: %.3f s of processor time in %.1f s, %.2f %% of a core (goal <= 0.5 %%)\n",
      name, (b - a) / tick, s1 - s0, 100 * (b - a) / tick / (s1 - s0) }'
done
