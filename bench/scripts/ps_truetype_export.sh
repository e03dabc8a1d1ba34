#!/usr/bin/env bash
# PostScript export of a graph with one text in DejaVu Sans, whose face is
# converted and embedded in the file, beside the same graph in the default
# Helvetica (nothing to convert), each timed around translate by orvel's
# timer in the same run, taking turns at going first. Prints the best and
# median of both and the extra time of the embedded face (goal: at most
# 0.2 s). BENCH_RUNS sets the turns (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"

export_do() {
  cat <<DO
set graphexttext on
gdi init 6 4 255 255 255
gdi exttext 100 100 Hello
gdi end
timer on 1
translate @Graph $1, replace $2
timer off 1
timer list 1
DO
}
export_do dejavu.ps 'fontface("DejaVu Sans") fontdir("/usr/share/fonts/truetype/dejavu")' > "$dir/dejavu.do"
export_do helvetica.ps '' > "$dir/helvetica.do"

runs=${BENCH_RUNS:-5}
times=$(mktemp -p "$dir")
for r in $(seq 1 "$runs"); do
  if [ $((r % 2)) -eq 1 ]; then
    d=$(orvel_timer dejavu.do); h=$(orvel_timer helvetica.do)
  else
    h=$(orvel_timer helvetica.do); d=$(orvel_timer dejavu.do)
  fi
  need_time "$d" "ps_truetype_export: DejaVu Sans, turn $r"
  need_time "$h" "ps_truetype_export: Helvetica, turn $r"
  echo "$d $h" >> "$times"
done
grep -q '%!PS-AdobeFont-1.0: DejaVuSans' "$dir/dejavu.ps" || { echo "ps_truetype_export: dejavu.ps embeds no face" >&2; exit 1; }
awk '{ d[NR-1] = $1; h[NR-1] = $2; n = NR }
  function sort(a, n,   i, j, t) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
  function median(a, n) { return n % 2 ? a[(n-1)/2] : (a[n/2-1] + a[n/2]) / 2 }
  END {
    sort(d, n); sort(h, n); md = median(d, n); mh = median(h, n)
    printf "ps_truetype_export: translate to PostScript embedding DejaVu Sans best %.4f s median %.4f s; in Helvetica best %.4f s median %.4f s; extra best %.4f s median %.4f s (goal <= 0.2 s)\n",
      d[0], md, h[0], mh, d[0] - h[0], md - mh }' "$times"
