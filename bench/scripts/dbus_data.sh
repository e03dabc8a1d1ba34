#!/usr/bin/env bash
# VariableDataNumeric of BENCH_OBS (10^6) observations read by another
# program over the session bus, against a plain loop over the same column
# in that program (orvel_dbus_bench), the best of BENCH_RUNS (5) each, and
# their ratio. The desktop program runs headless on a private bus that the
# script starts and ends.
# Usage: dbus_data.sh ORVEL (orvel-gui and orvel_dbus_bench beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
client=$(dirname "$orvel")/orvel_dbus_bench
conf=$(cd "$(dirname "$0")/../.." && pwd)/tests/gui/dbus/bus.conf
obs=${BENCH_OBS:-1000000}
runs=${BENCH_RUNS:-5}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir HOME=$dir XDG_CONFIG_HOME=$dir/.config
mkdir -p "$XDG_CONFIG_HOME/orvel"
printf '_dsasys Nmax %d\n' $((obs + 1)) > "$XDG_CONFIG_HOME/orvel/profile.do"
echo serve > "$dir/serve.gsc"
exec 4< <(exec dbus-daemon --config-file="$conf" --nofork --print-address=1 --address="unix:abstract=orvel-bench-$$" 2> /dev/null)
daemon=$!
read -r DBUS_SESSION_BUS_ADDRESS <&4
export DBUS_SESSION_BUS_ADDRESS
mkfifo "$dir/out"
(cd "$dir" && "$gui" -q -script serve.gsc > out 2> /dev/null) &
pid=$!
exec 5< "$dir/out"
read -r _ <&5
"$client" "$obs" "$runs" || { kill "$pid"; kill "$daemon"; exit 1; }
wait "$pid"
kill "$daemon"
