#!/usr/bin/env bash
# The matrix language's line reader, whole-value files and string kernels,
# each against R (r-base-core) and a plain C++ loop over the same data, in
# the same run:
#   fget() over a 100 MB file of 80-byte lines      R readLines, std::getline
#   fputmatrix() / fgetmatrix() of 10^7 doubles     R writeBin / readBin, fwrite / fread
#   strtrim() of a 10^6 x 1 temporary (in place)    R trimws, a trimming loop
#   regexm() over 10^6 elements                     R grepl, POSIX regexec
# Orvel's figures come from its timers around one trelm line each; R and the
# C++ program time themselves. The strtrim() row times J() and strtrim()
# together; the J() line alone is timer 2 of that do-file, printed beside.
# BENCH_RUNS sets the turns (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages r-base-core

# 1,310,720 lines of 79 bytes and a new line: 100 MiB.
awk 'BEGIN { l = sprintf("%079d", 0); gsub(/0/, "x", l); for (i = 0; i < 1310720; i++) print l }' > "$dir/lines.txt"

timed() {  # timed FILE LINE [LINE2]: timer 1 around LINE, timer 2 around LINE2
  {
    printf 'timer clear\ntimer on 1\ntrelm: %s\ntimer off 1\n' "$2"
    [ -n "${3:-}" ] && printf 'timer on 2\ntrelm: %s\ntimer off 2\n' "$3"
    printf 'timer list\n'
  } > "$dir/$1"
}
timed fget.do 'fh = fopen("lines.txt", "r"); n = 0; while (rows(fget(fh))) n++; fclose(fh)'
printf 'timer clear\ntrelm: x = (1..1e7) :+ .5; unlink("v.bin"); fh = fopen("v.bin", "w"); fputmatrix(fh, x); fclose(fh)\ntimer on 1\ntrelm: fh = fopen("v.bin", "r"); y = fgetmatrix(fh); fclose(fh)\ntimer off 1\ntimer list\n' > "$dir/get.do"
printf 'timer clear\ntrelm: x = (1..1e7) :+ .5\ntimer on 1\ntrelm: unlink("v.bin"); fh = fopen("v.bin", "w"); fputmatrix(fh, x); fclose(fh)\ntimer off 1\ntimer list\n' > "$dir/put.do"
timed trim.do 't = strtrim(J(1e6, 1, "   padded text   "))' 't = J(1e6, 1, "   padded text   ")'
printf 'timer clear\ntrelm: s = J(1e6, 1, "abc123xyz")\ntimer on 1\ntrelm: r = regexm(s, "[0-9]+x")\ntimer off 1\ntimer list\n' > "$dir/regex.do"

cat > "$dir/plain.cpp" << 'EOF'
#include <regex.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
static double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
int main(int argc, char** argv)
{
    const std::string what = argv[1];
    double t0 = now();
    long n = 0;
    if (what == "fget") {
        std::ifstream in("lines.txt");
        std::string line;
        while (std::getline(in, line)) ++n;
    } else if (what == "put" || what == "get") {
        std::vector<double> x(10000000);
        for (size_t k = 0; k < x.size(); ++k) x[k] = k + 1.5;
        if (what == "get") {
            FILE* f = std::fopen("c.bin", "wb");
            std::fwrite(x.data(), 8, x.size(), f);
            std::fclose(f);
        }
        t0 = now();
        FILE* f = std::fopen("c.bin", what == "put" ? "wb" : "rb");
        n = what == "put" ? std::fwrite(x.data(), 8, x.size(), f) : std::fread(x.data(), 8, x.size(), f);
        std::fclose(f);
    } else if (what == "trim") {
        std::vector<std::string> s(1000000, "   padded text   ");
        t0 = now();
        for (auto& e : s) {
            const size_t a = e.find_first_not_of(' ');
            e = a == std::string::npos ? std::string() : e.substr(a, e.find_last_not_of(' ') - a + 1);
            n += e.size();
        }
    } else {
        std::vector<std::string> s(1000000, "abc123xyz");
        regex_t re;
        regcomp(&re, "[0-9]+x", REG_EXTENDED | REG_NOSUB);
        t0 = now();
        for (auto& e : s) n += regexec(&re, e.c_str(), 0, nullptr, 0) == 0;
        regfree(&re);
    }
    std::printf("%.4f\n", now() - t0);
    return n < 0;
}
EOF
g++ -O2 -o "$dir/plain" "$dir/plain.cpp"
plain() { (cd "$dir" && ./plain "$1"); }
rsecs() { Rscript -e "t0 <- proc.time()[['elapsed']]; $1; cat(sprintf('%.4f\n', proc.time()[['elapsed']] - t0))"; }
rsecs_after() { Rscript -e "$1; t0 <- proc.time()[['elapsed']]; $2; cat(sprintf('%.4f\n', proc.time()[['elapsed']] - t0))"; }
export -f plain rsecs rsecs_after
export dir

peer_compare "peer_tlstrfiles: fget() vs R readLines" fget.do bash -c 'rsecs "x <- readLines(\"lines.txt\")"'
peer_compare "peer_tlstrfiles: fget() vs C++ std::getline" fget.do bash -c 'plain fget'
peer_compare "peer_tlstrfiles: fputmatrix() vs R writeBin" put.do \
  bash -c 'rsecs_after "x <- (1:1e7) + .5" "con <- file(\"r.bin\", \"wb\"); writeBin(x, con); close(con)"'
peer_compare "peer_tlstrfiles: fputmatrix() vs C++ fwrite" put.do bash -c 'plain put'
peer_compare "peer_tlstrfiles: fgetmatrix() vs R readBin" get.do \
  bash -c 'rsecs_after "con <- file(\"r.bin\", \"wb\"); writeBin((1:1e7) + .5, con); close(con)" "con <- file(\"r.bin\", \"rb\"); y <- readBin(con, \"double\", 1e7); close(con)"'
peer_compare "peer_tlstrfiles: fgetmatrix() vs C++ fread" get.do bash -c 'plain get'
peer_compare "peer_tlstrfiles: J() + strtrim() vs R trimws" trim.do \
  bash -c 'rsecs_after "s <- rep(\"   padded text   \", 1e6)" "t <- trimws(s)"'
peer_compare "peer_tlstrfiles: J() + strtrim() vs C++ trimming loop" trim.do bash -c 'plain trim'
echo "peer_tlstrfiles: J() alone (timer 2 of trim.do): $(orvel_timer trim.do 2) s"
peer_compare "peer_tlstrfiles: regexm() vs R grepl" regex.do \
  bash -c 'rsecs_after "s <- rep(\"abc123xyz\", 1e6)" "r <- grepl(\"[0-9]+x\", s)"'
peer_compare "peer_tlstrfiles: regexm() vs C++ regexec loop" regex.do bash -c 'plain regex'
