// The Unicode functions over 10^6 observations of a str20 that mixes ASCII
// and accented text, as typed (generate ... = ustrlen(s), ustrupper(s),
// ustrregexm(s, pattern), ustrcompare(s, "m", "en")), each beside a plain
// loop that calls ICU directly on the same texts with one converter, one
// compiled pattern and one collator. Read the ratios; the aims are ustrlen
// within 0.3 s, ustrupper and ustrregexm within 1.5 s, ustrcompare within
// 2 s. The file conversion turns 100 MB of UTF-8 into Latin-1 beside the
// iconv program on the same file (skipped where iconv is missing); the aim
// is within 3 s.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/uregex.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "unicode/encoding_conv.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t N = 1000000;
// The ustrregexm command line below spells this pattern out again, so change both together or the
// two rows time different searches.
constexpr const char* PATTERN = "^[a-z]+-[0-9]+";

// Depends on i alone, so the dataset, the ICU loops and the file block all see the same texts. For
// i = 100003 the word index is 3 and the number is 3, giving "Straße-3". 8 divides 100000, so the
// texts repeat every 100000 values; the longest takes 13 bytes, within str20 and buf.
std::string text_of(uint32_t i)
{
    // "Stra\xC3\x9F" and "e" are separate literals because e is a hex digit and would otherwise be
    // read as part of the \x9F escape.
    static const char* const words[] = {"caf\xC3\xA9", "item", "\xC3\xA9t\xC3\xA9", "Stra\xC3\x9F" "e", "order",
                                        "na\xC3\xAFve", "box", "Zo\xC3\xAB"};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s-%u", words[i % 8], i % 100000);
    return buf;
}

// Element k holds the text of observation k + 1. The ICU loops fetch the vector before their timed
// loop, so filling it is not measured.
const std::vector<std::string>& texts()
{
    static std::vector<std::string> t;
    if (t.empty())
        for (uint32_t i = 1; i <= N; ++i) t.push_back(text_of(i));
    return t;
}

dsadf* unicode_data()
{
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, 20, "s", "%20s") == 0, "variable s");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    for (uint32_t o = 1; o <= N; ++o) ds_set_str(ds, 1, o, text_of(o).c_str());
    cmd_var_mark = 1;
    return ds;
}

// Each pass creates the same variable name, so the untimed part puts the dataset back to s alone
// before the next pass; otherwise the name would already be taken.
void generate(benchmark::State& state, const char* line)
{
    dsadf* ds = unicode_data();
    for (auto _ : state) {
        must(run(line) == 0, line);
        state.PauseTiming();
        cmd_var_mark = 1;
        ds_trunc_vars(ds, 1, 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_unicode_ustrlen_1e6(benchmark::State& state) { generate(state, "generate double n = ustrlen(s)"); }
BENCHMARK(BM_unicode_ustrlen_1e6)->Unit(benchmark::kMillisecond);

void BM_unicode_ustrupper_1e6(benchmark::State& state) { generate(state, "generate str40 t = ustrupper(s)"); }
BENCHMARK(BM_unicode_ustrupper_1e6)->Unit(benchmark::kMillisecond);

// Three of the eight words match: item, order and box. The others hold an accented letter or ß
// outside a-z, or begin with a capital, so 375,000 of the 10^6 observations match.
void BM_unicode_ustrregexm_1e6(benchmark::State& state)
{
    generate(state, "generate byte m = ustrregexm(s, \"^[a-z]+-[0-9]+\")");
}
BENCHMARK(BM_unicode_ustrregexm_1e6)->Unit(benchmark::kMillisecond);

void BM_unicode_ustrcompare_1e6(benchmark::State& state)
{
    generate(state, "generate byte c = ustrcompare(s, \"m\", \"en\")");
}
BENCHMARK(BM_unicode_ustrcompare_1e6)->Unit(benchmark::kMillisecond);

// ---- Plain loops calling ICU ----------------------------------------------------------

std::u16string to16(const std::string& s)
{
    // The text must fit in 64 UTF-16 units, because ICU sets n to the full length needed even when
    // buf is too small. The texts here need at most 12.
    UErrorCode e = U_ZERO_ERROR;
    int32_t n = 0;
    UChar buf[64];
    // Malformed UTF-8 becomes U+FFFD instead of making the conversion fail.
    u_strFromUTF8WithSub(buf, 64, &n, s.data(), static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &e);
    // ICU can be configured with a UChar other than char16_t, hence the casts here and in the
    // calls below.
    return std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n));
}

void BM_unicode_icu_length_baseline(benchmark::State& state)
{
    const auto& t = texts();
    std::vector<double> out(N);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) {
            UErrorCode e = U_ZERO_ERROR;
            UChar buf[64];
            int32_t n = 0;
            u_strFromUTF8WithSub(buf, 64, &n, t[i].data(), static_cast<int32_t>(t[i].size()), 0xFFFD, nullptr, &e);
            // Counts code points, not bytes: "café-8" is 7 bytes but 6 characters.
            out[i] = u_countChar32(buf, n);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_unicode_icu_length_baseline)->Unit(benchmark::kMillisecond);

void BM_unicode_icu_upper_baseline(benchmark::State& state)
{
    const auto& t = texts();
    std::vector<std::string> out(N);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) {
            const std::u16string s = to16(t[i]);
            // Uppercasing can lengthen a text, as ß becomes SS: "Straße-3" has 8 units and
            // "STRASSE-3" has 9. The result then goes back to UTF-8.
            UChar up[128];
            UErrorCode e = U_ZERO_ERROR;
            const int32_t n = u_strToUpper(up, 128, reinterpret_cast<const UChar*>(s.data()),
                                           static_cast<int32_t>(s.size()), "", &e);
            char u8[256];
            int32_t m = 0;
            u_strToUTF8(u8, sizeof u8, &m, up, n, &e);
            out[i].assign(u8, static_cast<size_t>(m));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_unicode_icu_upper_baseline)->Unit(benchmark::kMillisecond);

void BM_unicode_icu_regex_baseline(benchmark::State& state)
{
    const auto& t = texts();
    UErrorCode e = U_ZERO_ERROR;
    const std::u16string p = to16(PATTERN);
    // Compiled once, outside the timed loop, so only setting the text and searching are measured
    // per observation, plus the conversion to UTF-16.
    URegularExpression* re =
        uregex_open(reinterpret_cast<const UChar*>(p.data()), static_cast<int32_t>(p.size()), 0, nullptr, &e);
    must(U_SUCCESS(e), "compile");
    std::vector<char> out(N);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) {
            const std::u16string s = to16(t[i]);
            // ICU keeps a pointer to the text and does not copy it, so s has to live until
            // uregex_find has returned.
            uregex_setText(re, reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), &e);
            out[i] = uregex_find(re, 0, &e) ? 1 : 0;
        }
        benchmark::DoNotOptimize(out.data());
    }
    uregex_close(re);
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_unicode_icu_regex_baseline)->Unit(benchmark::kMillisecond);

void BM_unicode_icu_collate_baseline(benchmark::State& state)
{
    const auto& t = texts();
    UErrorCode e = U_ZERO_ERROR;
    UCollator* c = ucol_open("en", &e);
    must(U_SUCCESS(e), "collator");
    std::vector<int> out(N);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) {
            const std::u16string a = to16(t[i]), b = to16("m");
            // The result is -1, 0 or 1 in English order, not byte order: "été-2" sorts before "m"
            // although its first byte is larger, and "Straße-3" sorts after it although S is the
            // smaller byte.
            out[i] = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                  reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
        }
        benchmark::DoNotOptimize(out.data());
    }
    ucol_close(c);
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_unicode_icu_collate_baseline)->Unit(benchmark::kMillisecond);

// ---- Files ----------------------------------------------------------------------------

constexpr long FILE_BYTES = 100L << 20;

// 100 MB of UTF-8 text, every character within Latin-1.
const std::string& big_file()
{
    // An empty path means the file is not yet written; later calls return the same name at once.
    static std::string path;
    if (!path.empty()) return path;
    path = "/tmp/orvel_bench_ufileconv_" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    must(f != nullptr, "the input file");
    std::string block;
    // The block ends on a whole text, so repeating it never splits a character.
    for (uint32_t i = 0; block.size() < (1u << 20); ++i) block += text_of(i) + (i % 9 == 0 ? "\n" : " ");
    // Whole blocks are written until the target is reached: 100 copies, at most 1300 bytes over
    // FILE_BYTES.
    for (long done = 0; done < FILE_BYTES; done += static_cast<long>(block.size()))
        std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
    // Registered after path is constructed, so at exit the handler runs before path is destroyed.
    // Being static, path needs no capture.
    std::atexit([] {
        std::remove(path.c_str());
        std::remove((path + ".out").c_str());
    });
    return path;
}

void BM_unicode_ufileconv_100MB(benchmark::State& state)
{
    const std::string& in = big_file();
    // The iconv row writes to this same name, so each pass of either row replaces the previous
    // output.
    const std::string out = in + ".out";
    for (auto _ : state) must(u8_fileconv(in.c_str(), "utf-8", "stop", out.c_str(), "latin1", "stop", 0, 0) == 0, "conv");
    state.SetBytesProcessed(state.iterations() * FILE_BYTES);
}
BENCHMARK(BM_unicode_ufileconv_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_unicode_iconv_program_baseline(benchmark::State& state)
{
    // Tested before big_file is called, so a skipped row does not write the input itself.
    if (std::system("command -v iconv >/dev/null 2>&1") != 0) {
        state.SkipWithError("no iconv program");
        return;
    }
    const std::string& in = big_file();
    const std::string cmd = "iconv -f UTF-8 -t ISO-8859-1 '" + in + "' > '" + in + ".out'";
    // Each pass also pays for starting a shell and the iconv process, small beside converting 100
    // MB.
    for (auto _ : state) must(std::system(cmd.c_str()) == 0, "iconv");
    state.SetBytesProcessed(state.iterations() * FILE_BYTES);
}
BENCHMARK(BM_unicode_iconv_program_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
