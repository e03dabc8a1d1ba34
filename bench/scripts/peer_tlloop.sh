#!/usr/bin/env bash
# The matrix language's scalar loop typed at the top level,
#   trelm: s = 0; for (i=1; i<=1e7; i++) s = s + i
# timed with timer around the trelm line, against Lua 5.4 in the same run.
#
# The goal (orvel / Lua <= 1.5) is set against Lua's counted loop adding
# to a global:
#   s = 0; for i = 1, 1e7 do s = s + i end
# s and i of the trelm line are both global variables of the session (they
# are still there after the line); two more rows show Lua with both
# variables global, then both local:
#   s = 0; i = 1; while i <= 1e7 do s = s + i; i = i + 1 end
#   local s = 0; for i = 1, 1e7 do s = s + i end
# Lua times itself with os.clock (its processor time, never more than the
# wall time orvel's timer measures). BENCH_RUNS sets the turns (default 5).
#
# A last row sets the same loop inside a function, s and i its real scalar
# locals and its bound n an argument, beside the top-level line in the
# same session (goal 1.2), and the function's loop with s = s + i*0.5
# against the same with s = s + i (goal 1.5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages lua5.4

printf 'timer clear 1\ntimer on 1\ntrelm: s = 0; for (i=1; i<=1e7; i++) s = s + i\ntimer off 1\ntimer list 1\n' > "$dir/loop.do"

lua_secs() {
  lua5.4 -e "local t0 = os.clock(); $1; io.write(string.format('%.4f\n', os.clock() - t0))"
}
export -f lua_secs

peer_compare "peer_tlloop: trelm loop vs Lua globals, while loop" loop.do \
  bash -c "lua_secs 's = 0; i = 1; while i <= 1e7 do s = s + i; i = i + 1 end'"
peer_compare "peer_tlloop: trelm loop vs Lua global s, for loop (the goal)" loop.do \
  bash -c "lua_secs 's = 0; for i = 1, 1e7 do s = s + i end'"
peer_compare "peer_tlloop: trelm loop vs Lua locals, for loop" loop.do \
  bash -c "lua_secs 'local s = 0; for i = 1, 1e7 do s = s + i end'"

cat > "$dir/inproc.do" <<'DO'
trelm:
real scalar addup(real scalar n)
{
    real scalar s, i
    s = 0
    for (i=1; i<=n; i++) s = s + i
    return(s)
}
real scalar addhalf(real scalar n)
{
    real scalar s, i
    s = 0
    for (i=1; i<=n; i++) s = s + i*0.5
    return(s)
}
end
timer clear
timer on 1
trelm: s = 0; for (i=1; i<=1e7; i++) s = s + i
timer off 1
timer on 2
trelm: t = addup(1e7)
timer off 2
timer on 3
trelm: t = addhalf(1e7)
timer off 3
timer list
DO
for r in $(seq 1 "${BENCH_RUNS:-5}"); do
  (cd "$dir" && printf 'do inproc.do\n' | HOME="$dir" "$orvel" -q) |
    awk '$1 == "1:" { s = $NF } $1 == "2:" { d = $NF } $1 == "3:" { h = $NF } END { print s, d, h }'
done > "$dir/inproc.times"
awk "$figures_awk"'{ t[NR-1] = need($1, "peer_tlloop: top-level line, turn " NR); f[NR-1] = need($2, "peer_tlloop: function, turn " NR); n = NR }
  END { if (figures_failed) exit 1; bt = t[0]; bf = f[0]; for (i = 1; i < n; i++) { if (t[i] < bt) bt = t[i]; if (f[i] < bf) bf = f[i] }
    printf "peer_tlloop: the loop inside a function (real scalar locals) best %.4f s vs the top-level line best %.4f s (goal 1.2): ratio %.2f\n", bf, bt, ratio(bf, bt, "peer_tlloop: function vs line") }' "$dir/inproc.times"
awk "$figures_awk"'{ t[NR-1] = need($2, "peer_tlloop: addup, turn " NR); f[NR-1] = need($3, "peer_tlloop: addhalf, turn " NR); n = NR }
  function sort(a, n,   i, j, x) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { x = a[j]; a[j] = a[j-1]; a[j-1] = x } }
  function median(a, n) { return n % 2 ? a[(n-1)/2] : (a[n/2-1] + a[n/2]) / 2 }
  END { if (figures_failed) exit 1; sort(t, n); sort(f, n); mt = median(t, n); mf = median(f, n)
    printf "peer_tlloop: s = s + i*0.5 in a function best %.4f s median %.4f s vs s = s + i best %.4f s median %.4f s (goal 1.5): ratio best %.2f median %.2f\n", f[0], mf, t[0], mt, ratio(f[0], t[0], "peer_tlloop: addhalf vs addup"), ratio(mf, mt, "peer_tlloop: addhalf vs addup") }' "$dir/inproc.times"
