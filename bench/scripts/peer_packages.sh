#!/usr/bin/env bash
# The package commands against plain readers and downloaders, each timed
# inside its own program:
#   ado dir of a database of 2,000 installed packages (output discarded)
#     beside a C++ program that reads the same orvel.trk and splits it into
#     its records;
#   net install of a package of 100 files of 20 KB over loopback http from
#     a local Python server (127.0.0.1, a port below 32000), force given so
#     that every turn fetches and writes them all, beside one curl run
#     fetching the same 100 URLs.
# BENCH_RUNS sets the turns (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages curl g++

mkdir -p "$dir/plus" "$dir/web/s" "$dir/dest"
"$py" - "$dir" <<'PY'
import os, sys
d = sys.argv[1]
with open(os.path.join(d, "plus", "orvel.trk"), "w") as f:
    f.write("* 00002000\n*! version 1.0.0\n* Do not erase or edit this file\n"
            "* It is used by Orvel to track the ado and help\n* files you have installed.\n\n")
    for i in range(1, 2001):
        f.write(f"S http://example.invalid/packages/site{i % 37}\nN pkg{i}.pkg\nD  1 Jan 2020\nU {i}\n")
        f.write(f"d pkg{i}: a package for benchmarking number {i}\nd Written by an author {i}\n"
                f"d Support: nobody@example.invalid\n")
        f.write(f"f p/pkg{i}.ado\nf p/pkg{i}.ovhlp\nf p/pkg{i}_util.ado\ne\n")
s = os.path.join(d, "web", "s")
with open(os.path.join(s, "orvel.toc"), "w") as f:
    f.write("p big a package of 100 files\n")
with open(os.path.join(s, "big.pkg"), "w") as f:
    f.write("d big: 100 files\n")
    for i in range(100):
        f.write(f"f bfile{i}.plugin\n")
        with open(os.path.join(s, f"bfile{i}.plugin"), "wb") as g:
            g.write(os.urandom(20000))
PY

cat > "$dir/trk.cpp" <<'CPP'
// Reads orvel.trk whole and splits it into records of source, name,
// description lines and files: the work ado dir does before it prints.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
struct rec { std::string source, name; std::vector<std::string> desc, files; };
int main()
{
    const auto t0 = std::chrono::steady_clock::now();
    std::ifstream in("plus/orvel.trk", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::vector<rec> recs(1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.size() < 2) { if (line == "e") recs.emplace_back(); continue; }
        const std::string v = line.substr(2);
        switch (line[0]) {
        case 'S': recs.back().source = v; break;
        case 'N': recs.back().name = v; break;
        case 'd': recs.back().desc.push_back(v); break;
        case 'f': recs.back().files.push_back(v); break;
        }
    }
    size_t bytes = 0;
    for (const rec& r : recs) bytes += r.name.size() + r.source.size() + (r.desc.empty() ? 0 : r.desc[0].size());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "%zu records, %zu bytes\n", recs.size() - 1, bytes);
    std::printf("%.6f\n", s);
}
CPP
g++ -O2 -o "$dir/trk" "$dir/trk.cpp"

cat > "$dir/adodir.do" <<DO
sysdir set PLUS "$dir/plus"
timer clear 1
timer on 1
ado dir
timer off 1
timer list 1
DO
peer_compare "peer_packages: ado dir of 2,000 packages vs a C++ read of orvel.trk" adodir.do ./trk

port=$((20000 + $$ % 9000))
(cd "$dir/web" && exec "$py" -m http.server "$port" --bind 127.0.0.1 > /dev/null 2>&1) &
server=$!
trap 'kill $server 2> /dev/null; rm -rf "$dir"' EXIT
for i in $(seq 1 50); do curl -s -o /dev/null "http://127.0.0.1:$port/s/orvel.toc" && break; sleep 0.1; done
urls=()
for i in $(seq 0 99); do urls+=(-o "dest/bfile$i.plugin" "http://127.0.0.1:$port/s/bfile$i.plugin"); done
cat > "$dir/curl.sh" <<SH
#!/usr/bin/env bash
s=\$(date +%s.%N)
curl -s ${urls[*]}
e=\$(date +%s.%N)
awk -v a="\$s" -v b="\$e" 'BEGIN { printf "%.6f\n", b - a }'
SH
chmod +x "$dir/curl.sh"
cat > "$dir/install.do" <<DO
sysdir set PLUS "$dir/plus2"
quietly net from http://127.0.0.1:$port/s
timer clear 1
timer on 1
net install big, force
timer off 1
timer list 1
DO
peer_compare "peer_packages: net install of 100 files over loopback vs curl of the same URLs" install.do ./curl.sh
cmp -s "$dir/web/s/bfile99.plugin" "$dir/plus2/b/bfile99.plugin" || echo "peer_packages: the installed copy differs"
