// summarize's block sums and its pass over the store: the four-lane kernel
// (in every instruction-set build the processor can run) against scalar
// compensated sums, and the pass that reads columns straight from the
// segments and shares blocks over threads against the same rows read one
// observation at a time, on one thread and on several.
#include "stats/tables/tab_summarize.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/segments.h"
#include "interp/expr/expr_block.h"
#include "interp/screen_fixture.h"
#include "interp/syntax/syntax.h"
#include "stats/tables/tab_summ_blocks_kernel.h"

namespace {

// A uniform number in [0, 1) drawn from k alone (cheap where the standard
// distributions are slow: the test tree is built unoptimized).
double unit(uint64_t k)
{
    k += 0x9E3779B97F4A7C15ULL;
    k = (k ^ (k >> 30)) * 0xBF58476D1CE4E5B9ULL;
    k = (k ^ (k >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<double>((k ^ (k >> 31)) >> 11) * 0x1p-53;
}

bool same(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// The block sums one value at a time: value i into running sum i mod 4
// (the last m mod 4 into the first), each a stat_ksum.
stat_summ_block scalar_sums(const double* x, const double* w, int32_t m)
{
    stat_summ_block r{};
    r.m = m;
    if (m == 0) return r;
    stat_ksum4 S, W, D, Q;
    const int32_t m4 = m & ~3;
    auto lane = [m4](int32_t i) { return i < m4 ? i % 4 : 0; };
    r.min = r.max = x[0];
    for (int32_t i = 0; i < m; ++i) {
        S.k[lane(i)].add(w ? x[i] * w[i] : x[i]);
        if (w) W.k[lane(i)].add(w[i]);
        r.min = x[i] < r.min ? x[i] : r.min;
        r.max = x[i] > r.max ? x[i] : r.max;
    }
    r.sum = S.total();
    r.wsum = w ? W.total() : m;
    r.wsum_plain = w ? W.plain() : m;
    const double a = (r.wsum != 0 && std::isfinite(r.sum / r.wsum)) ? r.sum / r.wsum : x[0];
    for (int32_t i = 0; i < m; ++i) {
        const double e = x[i] - a, we = w ? w[i] * e : e;
        D.k[lane(i)].add(we);
        Q.k[lane(i)].add(we * e);
    }
    r.centre = a;
    r.dev = D.total();
    r.sq = Q.total();
    return r;
}

::testing::AssertionResult same_block(const stat_summ_block& a, const stat_summ_block& b)
{
    const double fa[] = {a.sum, a.wsum, a.wsum_plain, a.min, a.max, a.centre, a.dev, a.sq};
    const double fb[] = {b.sum, b.wsum, b.wsum_plain, b.min, b.max, b.centre, b.dev, b.sq};
    const char* names[] = {"sum", "wsum", "wsum_plain", "min", "max", "centre", "dev", "sq"};
    if (a.m != b.m) return ::testing::AssertionFailure() << "m " << a.m << " " << b.m;
    for (int k = 0; k < 8; ++k)
        if (!same(fa[k], fb[k]))
            return ::testing::AssertionFailure() << names[k] << " " << std::hexfloat << fa[k] << " " << fb[k];
    return ::testing::AssertionSuccess();
}

// Values that part the lanes' compensation branches and the extremes: sums
// far larger or smaller than the next value, offsets with small noise,
// signed zeros as extremes, sums that overflow.
double awkward(int kind, std::mt19937_64& g)
{
    std::normal_distribution<double> nd(0, 1);
    std::uniform_real_distribution<double> ud(0, 1);
    switch (kind) {
    case 0: return 100 + 15 * nd(g);
    case 1: return 1e9 + 1e-3 * ud(g);
    case 2: return (g() % 2 ? 1 : -1) * std::pow(10.0, 600 * ud(g) - 300);
    case 3: {
        const int r = static_cast<int>(g() % 4);
        return r == 0 ? 0.0 : r == 1 ? -0.0 : static_cast<double>(r - 1);  // 0, -0, 1, 2: zero the least
    }
    case 4: {
        const int r = static_cast<int>(g() % 4);
        return r == 0 ? 0.0 : r == 1 ? -0.0 : -static_cast<double>(r);  // zero the greatest
    }
    case 5: return (g() % 2 ? 8e307 : -8e307) * (0.5 + ud(g) / 2);
    default: return std::ldexp(nd(g), static_cast<int>(g() % 2000) - 1000);
    }
}

TEST(SummBlocks, EveryBuildGivesTheScalarCompensatedSums)
{
    using kernel = stat_summ_block (*)(const double*, const double*, int32_t, bool);
    std::vector<kernel> builds = {summ_kernel::block_sums};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) builds.push_back(stat_summ_block_sums_avx2);
#endif
    std::mt19937_64 g(7);
    std::vector<double> x(EXPR_BLOCK_OBS), w(EXPR_BLOCK_OBS);
    for (int kind = 0; kind <= 6; ++kind)
        for (int32_t m : {1, 2, 3, 4, 5, 7, 8, 9, 255, 511, 512})
            for (int wk = 0; wk <= 3; ++wk)
                for (int rep = 0; rep < 4; ++rep) {
                    for (int32_t i = 0; i < m; ++i) {
                        x[i] = awkward(kind, g);
                        const double u = std::uniform_real_distribution<double>(0, 1)(g);
                        w[i] = wk == 0 ? 1 + static_cast<double>(g() % 4) : wk == 1 ? 100 * u : wk == 2 ? u - 0.5
                                                                                                 : std::pow(10.0, 400 * u - 200);
                    }
                    for (bool weighted : {false, true}) {
                        const double* wp = weighted ? w.data() : nullptr;
                        const stat_summ_block want = scalar_sums(x.data(), wp, m);
                        for (size_t b = 0; b < builds.size(); ++b) {
                            stat_summ_block got = builds[b](x.data(), wp, m, true);
                            ASSERT_TRUE(same_block(got, want))
                                << "build " << b << " kind " << kind << " m " << m << " weights " << wk << weighted;
                            // Without squares the sums are the same.
                            got = builds[b](x.data(), wp, m, false);
                            EXPECT_TRUE(same(got.sum, want.sum) && same(got.min, want.min) && same(got.max, want.max));
                        }
                    }
                }
}

// Four groups summed side by side give each group's own block sums: groups
// of one length and of lengths that part at every step and in the last
// m mod 4, groups of no values among them, over the awkward values.
TEST(SummBlocks, FourGroupsSideBySideGiveEachGroupsOwnSums)
{
    using kernel4 = void (*)(const double* const*, const int32_t*, stat_summ_block*);
    std::vector<kernel4> builds = {summ_kernel::block_sums4, stat_summ_block_sums4};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) builds.push_back(stat_summ_block_sums4_avx2);
#endif
    const int32_t lengths[][4] = {{10, 10, 10, 10}, {1, 1, 1, 1}, {4, 4, 4, 4}, {64, 64, 64, 64}, {1, 2, 3, 4},
                                  {5, 9, 0, 13},    {0, 0, 0, 7}, {0, 0, 0, 0}, {63, 1, 8, 30}, {7, 6, 5, 4},
                                  {3, 0, 3, 3},     {16, 17, 18, 19}};
    std::mt19937_64 g(11);
    std::vector<double> x[4];
    for (int kind = 0; kind <= 6; ++kind)
        for (const auto& m : lengths)
            for (int rep = 0; rep < 3; ++rep) {
                const double* xp[4];
                for (int k = 0; k < 4; ++k) {
                    x[k].assign(static_cast<size_t>(m[k]) + 3, NAN);  // three past the values, not to be used
                    for (int32_t i = 0; i < m[k]; ++i) x[k][static_cast<size_t>(i)] = awkward(kind, g);
                    xp[k] = m[k] ? x[k].data() : nullptr;
                }
                for (size_t b = 0; b < builds.size(); ++b) {
                    stat_summ_block got[4];
                    builds[b](xp, m, got);
                    for (int k = 0; k < 4; ++k) {
                        const stat_summ_block want =
                            m[k] ? summ_kernel::block_sums(xp[k], nullptr, m[k], false) : stat_summ_block{};
                        ASSERT_TRUE(same_block(got[k], want))
                            << "build " << b << " kind " << kind << " group " << k << " of " << m[0] << " " << m[1]
                            << " " << m[2] << " " << m[3];
                    }
                }
            }
}

TEST(SummBlocks, CountsTheValuesBelowMissing)
{
    const double x[] = {1, MV_SYS, -0.0, mv_ext(26), NAN, 5, -1e300, 7, 8};
    for (auto count : {stat_summ_count_valid, summ_kernel::count_valid}) {
        EXPECT_EQ(count(x, 9), 6);
        EXPECT_EQ(count(x, 3), 2);
        EXPECT_EQ(count(x, 0), 0);
    }
}

// The table pass on a current dataset whose small segments put their
// edges inside blocks; results are read back from r().
constexpr uint32_t N = 530000;  // past a chunk of 1,024 blocks of 512

class SummarizePass : public ScreenTest {
protected:

    // A new current dataset with the least segments (1m).
    ::testing::AssertionResult start()
    {
        ds_.reset();
        return start_fresh_current_dataset(ds_, [](dsadf* ds) { ds_tune_set_u32(ds, &ds->tune.dta.N_max, 2 * N); });
    }
    void TearDown() override
    {
        par_set_threads(0);
        break_flag = 0;
        ds_.reset();
        ScreenTest::TearDown();
    }

    // Variables of the types, filled by fill(var index, observation).
    template <class Fill>
    void make(const std::vector<uint16_t>& types, Fill fill)
    {
        for (size_t v = 0; v < types.size(); ++v)
            ASSERT_EQ(ds_add_var(ds_.get(), types[v], ("v" + std::to_string(v + 1)).c_str(), "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), N, 1), 0);
        for (uint32_t v = 1; v <= types.size(); ++v)
            for (uint32_t o = 1; o <= N; ++o) ds_set_num(ds_.get(), v, o, fill(v, o));
    }

    // The r() results of a summarize of each of the rows, each read from the
    // store (or, with per_obs, one observation at a time through values).
    std::vector<double> results(const std::vector<int32_t>& vars, const stat_summ_sample& s, bool per_obs,
                                bool meanonly)
    {
        stat_summ_opts o;
        o.meanonly = meanonly;
        std::vector<double> got;
        for (int32_t v : vars) {
            stat_summ_row r;
            r.var = v;
            r.text = "v" + std::to_string(v);
            if (per_obs) {
                r.operated = true;
                r.values = [v](int64_t first, int32_t count, const uint8_t* keep, double* out) {
                    for (int32_t i = 0; i < count; ++i)
                        if (!keep || keep[i])
                            out[i] = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(first + i));
                };
            }
            EXPECT_EQ(stat_summarize_table({r}, s, o), 0);
            for (const char* name : {"N", "sum_w", "mean", "Var", "sd", "min", "max", "sum"}) {
                const double* p = res_r_scalar(name);
                got.push_back(p ? *p : -1);
            }
        }
        return got;
    }

    ds_ptr ds_;
};

struct sample_case {
    const char* name;
    int kind;  // 0 unweighted
    bool marks;
    int64_t first, last;
};

void fill_sample(const sample_case& c, stat_summ_sample* s)
{
    s->first = c.first;
    s->last = c.last;
    const auto n = static_cast<size_t>(c.last - c.first + 1);
    s->weighted = c.kind != 0;
    s->kind = c.kind;
    s->keep.clear();
    s->weight.clear();
    if (c.marks) {
        s->keep.resize(n);
        for (size_t i = 0; i < n; ++i) s->keep[i] = (i / 700) % 3 != 1 && unit(3 * i) > 0.2;  // runs and scatter
    }
    if (s->weighted) {
        s->weight.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const double u = unit(3 * i + 1);
            s->weight[i] = c.kind == SYN_WT_F ? std::floor(4 * u)  // zeros drop observations
                           : c.kind == SYN_WT_A ? (unit(3 * i + 2) < 0.02 ? MV_SYS : 10 * u)
                                                : u - 0.3;
        }
    }
}

const sample_case sample_cases[] = {
    {"all", 0, false, 1, N},
    {"aweights if", SYN_WT_A, true, 1, N},
    {"fweights in", SYN_WT_F, false, 1000, 524999},
    {"iweights if in", SYN_WT_I, true, 700, N - 10},
};

// The count, extremes and sum of variable v over the sample, one
// observation at a time, to check r(N), r(min), r(max) and r(sum) (index
// 0, 5, 6 and 7 of a row's results) independently of the pass.
void expect_direct_results(int32_t v, const stat_summ_sample& s, const double* got, const std::string& what)
{
    double n = 0, mn = MV_SYS, mx = MV_SYS;
    long double sum = 0;
    for (int64_t o = s.first; o <= s.last; ++o) {
        const auto i = static_cast<size_t>(o - s.first);
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
        const double w = s.weighted ? s.weight[i] : 1;
        if ((!s.keep.empty() && !s.keep[i]) || !(x < MV_SYS) || !(w < MV_SYS) || w == 0) continue;
        n += s.kind == SYN_WT_F ? w : 1;
        mn = mn == MV_SYS || x < mn ? x : mn;
        mx = mx == MV_SYS || x > mx ? x : mx;
        sum += static_cast<long double>(x) * w;
    }
    EXPECT_EQ(got[0], n) << what;
    EXPECT_EQ(got[5], mn) << what;
    EXPECT_EQ(got[6], mx) << what;
    EXPECT_NEAR(got[7], static_cast<double>(sum), 1e-9 * std::fabs(static_cast<double>(sum))) << what;
}

void expect_same_results(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(same(got[i], want[i])) << what << " result " << i << ": " << std::hexfloat << got[i] << " "
                                           << want[i];
}

// A double column in records of 8 bytes (read in place) and columns of the
// other types beside doubles in wider records (read by blocks): with
// missing values, an offset with small noise, mixed magnitudes and zeros.
TEST_F(SummarizePass, StoreReadsAndThreadsGiveThePerObservationSums)
{
    struct layout {
        std::vector<uint16_t> types;
        bool pack8;
    };
    for (const layout& l : {layout{{ST_DOUBLE}, true}, layout{{ST_DOUBLE, ST_FLOAT, ST_INT, ST_DOUBLE}, false}}) {
        SCOPED_TRACE(l.types.size());
        ASSERT_TRUE(start());
        make(l.types, [&](uint32_t v, uint32_t o) {
            const double u = unit(o * 8 + v);
            if (o % 997 == 0 || (o > 200000 && o < 201500)) return v == 1 ? mv_ext(o % 27) : MV_SYS;
            switch (v) {
            case 1: return 1e9 + u * 1e-3;
            case 2: return std::round(u * 1000) / 8;
            case 3: return std::floor(u * 2000) - 1000;
            default: return (o % 2 ? 1 : -1) * std::pow(10.0, 40 * u - 20) + (o % 5 == 0 ? -0.0 : 0.0);
            }
        });
        if (l.pack8) {
            ASSERT_EQ(ds_repart(ds_.get(), 8), 0);
            ASSERT_EQ(ds_record_stride(ds_.get()), 8u);
        }
        ASSERT_LT(ds_.get()->obs.n_per_S, N / 4);
        // The double in place, or the types read by blocks.
        const std::vector<int32_t> vars = l.pack8 ? std::vector<int32_t>{1} : std::vector<int32_t>{2, 3, 4};
        for (const sample_case& c : sample_cases) {
            stat_summ_sample s;
            fill_sample(c, &s);
            par_set_threads(1);
            const std::vector<double> want = results(vars, s, true, false);
            for (size_t k = 0; k < vars.size(); ++k) expect_direct_results(vars[k], s, &want[8 * k], c.name);
            for (unsigned threads : {1u, 4u}) {
                par_set_threads(threads);
                expect_same_results(results(vars, s, false, false), want,
                                    std::string(c.name) + " threads " + std::to_string(threads));
            }
        }
        stat_summ_sample s;
        fill_sample(sample_cases[0], &s);
        expect_same_results(results(vars, s, false, true), results(vars, s, true, true), "meanonly");
        // The rows in one table leave the last one's results.
        std::vector<stat_summ_row> rows(vars.size());
        for (size_t k = 0; k < vars.size(); ++k) rows[k].var = vars[k];
        ASSERT_EQ(stat_summarize_table(rows, s, stat_summ_opts{}), 0);
        const double mean = *res_r_scalar("mean");
        results({vars.back()}, s, false, false);
        EXPECT_TRUE(same(mean, *res_r_scalar("mean")));
    }
}

TEST_F(SummarizePass, BreakEndsThePassWithItsCode)
{
    ASSERT_TRUE(start());
    make({ST_DOUBLE}, [](uint32_t, uint32_t o) { return static_cast<double>(o); });
    stat_summ_sample s;
    s.first = 1;
    s.last = N;
    stat_summ_row r;
    r.var = 1;
    r.text = "v1";
    for (unsigned threads : {1u, 4u}) {
        par_set_threads(threads);
        break_flag = 1;
        EXPECT_EQ(stat_summarize_table({r}, s, stat_summ_opts{}), 1);
        break_flag = 0;
    }
    ASSERT_EQ(stat_summarize_table({r}, s, stat_summ_opts{}), 0);
    EXPECT_EQ(*res_r_scalar("sum"), static_cast<double>(N) * (N + 1) / 2);
    EXPECT_EQ(*res_r_scalar("max"), N);
}

}  // namespace
