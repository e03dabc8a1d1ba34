#!/usr/bin/env bash
# copy against the system's tools, each timed from outside (orvel's start
# is measured by an empty do-file and taken off):
#   copy of a 1 GB local file (replace) beside cp of the same file;
#   copy of a 200 MB file over loopback http from a local Python server
#     (127.0.0.1, a port below 32000) beside curl -o of the same URL;
#   hexdump, analyze of a 100 MB file beside a C++ loop counting its bytes
#     by value, each timed inside its own program.
# BENCH_RUNS sets the turns (default 3).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages curl g++
runs=${BENCH_RUNS:-3}
head -c 1000000000 /dev/urandom > "$dir/big.bin"
head -c 200000000 /dev/urandom > "$dir/web.bin"
head -c 100000000 /dev/urandom > "$dir/hex.bin"

secs() { local s e; s=$(date +%s.%N); "$@" > /dev/null 2>&1; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN { printf "%.4f", b - a }'; }
best() { sort -n | head -1; }

echo '' > "$dir/none.do"
echo 'copy big.bin big2.bin, replace' > "$dir/copy.do"
start=$(for r in $(seq 1 "$runs"); do time_of none.do; echo; done | best)
o=$(for r in $(seq 1 "$runs"); do time_of copy.do; echo; done | best)
p=$(for r in $(seq 1 "$runs"); do (cd "$dir" && secs cp big.bin big3.bin); echo; done | best)
# copy syncs the new file before it takes the name; cp followed by sync of
# the file is the same work.
q=$(for r in $(seq 1 "$runs"); do (cd "$dir" && secs sh -c 'cp big.bin big4.bin && sync big4.bin'); echo; done | best)
awk -v o="$o" -v s="$start" -v p="$p" -v q="$q" "$figures_awk"'BEGIN { c = need(o, "copy") - need(s, "start-up")
  printf "peer_copy: copy of 1 GB best %.4f s (%.4f s less start-up); cp best %.4f s, ratio %.2f; cp and sync best %.4f s, ratio %.2f\n", o, c, p, ratio(c, p, "copy less start-up vs cp"), q, ratio(c, q, "copy less start-up vs cp and sync") }'
rm -f "$dir/big2.bin" "$dir/big3.bin" "$dir/big4.bin"

port=$((20000 + $$ % 9000))
(cd "$dir" && exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 > /dev/null 2>&1) &
server=$!
trap 'kill $server 2> /dev/null; rm -rf "$dir"' EXIT
sleep 1
echo "copy http://127.0.0.1:$port/web.bin web2.bin, replace" > "$dir/web.do"
o=$(for r in $(seq 1 "$runs"); do time_of web.do; echo; done | best)
p=$(for r in $(seq 1 "$runs"); do (cd "$dir" && secs curl -s -o web3.bin "http://127.0.0.1:$port/web.bin"); echo; done | best)
cmp -s "$dir/web.bin" "$dir/web2.bin" || echo "peer_copy: the downloaded copy differs"
awk -v o="$o" -v s="$start" -v p="$p" "$figures_awk"'BEGIN { c = need(o, "copy over loopback") - need(s, "start-up")
  printf "peer_copy: copy of 200 MB over loopback best %.4f s (%.4f s less start-up); curl -o best %.4f s; ratio %.2f\n", o, c, p, ratio(c, p, "copy over loopback less start-up vs curl") }'

cat > "$dir/count.cpp" <<'CPP'
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
int main()
{
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open("hex.bin", O_RDONLY);
    static unsigned char buf[1 << 16];
    uint64_t count[256] = {};
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) ++count[buf[i]];
    }
    close(fd);
    uint64_t sum = 0;
    for (uint64_t c : count) sum += c;
    fprintf(stderr, "%llu\n", static_cast<unsigned long long>(sum));
    printf("%.4f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
CPP
g++ -O2 -o "$dir/count" "$dir/count.cpp"
{ echo 'timer on 1'; echo 'hexdump using hex.bin, analyze'; echo 'timer off 1'; echo 'timer list 1'; } > "$dir/hex.do"
peer_compare "peer_copy: hexdump, analyze of 100 MB vs a C++ byte count" hex.do sh -c "./count 2> /dev/null"
