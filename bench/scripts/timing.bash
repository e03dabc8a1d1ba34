# Shared by the script benchmarks: a scratch folder and the wall time of
# running one do-file in it through orvel; the checks of figures.bash.
source "$(dirname "${BASH_SOURCE[0]}")/figures.bash"
orvel=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# time_of FILE: seconds to start orvel, run do FILE in the scratch folder and end.
time_of() {
  local start end
  start=$(date +%s.%N)
  (cd "$dir" && printf 'do %s\n' "$1" | HOME="$dir" "$orvel" -q > /dev/null)
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
