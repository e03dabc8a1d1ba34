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
