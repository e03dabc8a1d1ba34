// The accumulation engine's given-list and score entries (the optimiser
// kernels and the likelihood commands call them; no command of their own
// reaches them yet) against sums formed over the expanded columns one by
// one. a = 1 2 3 1 2 3, b = 1 1 2 2 1 2, x = 1 .. 6 (missing at 6 where
// asked), z = 2 0 1 3 1 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/mem_alloc.h"
#include "core/par.h"
#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/accum/acc_slices.h"
#include "interp/expr/expr.h"
#include "interp/syntax/obs_values.h"
#include "matrix/fv/fv_termref.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

class AccEngine : public Matrix {
protected:
    void SetUp() override
    {
        Matrix::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* n : {"a", "b", "x", "z", "m"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, n, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
        const double a[] = {1, 2, 3, 1, 2, 3}, bb[] = {1, 1, 2, 2, 1, 2}, z[] = {2, 0, 1, 3, 1, 1};
        for (uint32_t o = 1; o <= 6; ++o) {
            ds_set_num(ds_.get(), 1, o, a[o - 1]);
            ds_set_num(ds_.get(), 2, o, bb[o - 1]);
            ds_set_num(ds_.get(), 3, o, o);
            ds_set_num(ds_.get(), 4, o, z[o - 1]);
            ds_set_num(ds_.get(), 5, o, o == 3 ? 0 : 1);
        }
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        fv_free_all_levels();
        Matrix::TearDown();
        ds_.reset();
    }
    int32_t parse(syn_block* b, const char* line)
    {
        b->sp_fv = 1;
        b->sp_ts = 0;
        b->sp_opts = SYN_REFUSED;
        tok_cursor cur;
        tok_init(&cur, line);
        if (int32_t rc = syn_parse(&cur, b)) return rc;
        return fv_varlist_expand(b, 0, 0, 0);
    }
    // Column i's value as the engine must see it: 0 for an omitted column.
    static double col(syn_block* b, int32_t i, uint32_t o)
    {
        return fv_varlist_is_omitted(b, i) ? 0 : fv_varlist_value_ts(b, i, o);
    }
    ds_ptr ds_;
};

const uint32_t k_list[] = {1, 2, 4, 5, 6};
const double k_w[] = {0.5, -2, 1.5, 0, 3};  // a zero weight and a negative one

const char* const k_lists[] = {"x i.a",      "x i.a a#c.z", "i.a#i.b z", "ib2.a x i(1 3).a#c.x",
                                "z o.x i.b", "i(2 3).a z",  "x ib3.a i.b"};

TEST_F(AccEngine, GivenListSumsMatchTheExpandedColumns)
{
    for (const char* line : k_lists)
        for (int cons = 0; cons <= 1; ++cons) {
            syn_local_block b;
            ASSERT_EQ(parse(b.get(), line), 0) << line << capture_->text();
            const int32_t k = fv_varlist_count(b.get());
            const int32_t d = k + cons;
            auto xcol = [&](int32_t i, uint32_t o) { return i == k ? 1.0 : col(b.get(), i, o); };
            stat_moments_req req;
            stat_moments_init(&req);
            req.constant = static_cast<uint8_t>(cons);
            std::vector<double> vec(d + 1, 99), xx(d * d, 99);
            ASSERT_EQ(mat_fv_vecsum(b.get(), &req, k_list, k_w, 5, 0, vec.data()), 0);
            EXPECT_EQ(req.missing_found, 0);
            EXPECT_DOUBLE_EQ(req.N, 3.0);
            ASSERT_EQ(mat_fv_matsum_xx(b.get(), &req, k_list, k_w, 5, 0, xx.data()), 0);
            for (int32_t i = 0; i < d; ++i) {
                double s = 0;
                for (int n = 0; n < 5; ++n) s += k_w[n] * xcol(i, k_list[n]);
                EXPECT_NEAR(vec[i], s, 1e-12) << line << " cons " << cons << " entry " << i;
                for (int32_t j = 0; j < d; ++j) {
                    double p = 0;
                    for (int n = 0; n < 5; ++n) p += k_w[n] * xcol(i, k_list[n]) * xcol(j, k_list[n]);
                    EXPECT_NEAR(xx[i * d + j], p, 1e-12) << line << " cons " << cons << " (" << i << "," << j << ")";
                }
            }
        }
}

// X1'X2 over a table that holds the first group's columns, then the
// second's, with each group's constant last; a first group of no columns
// is its constant alone.
TEST_F(AccEngine, GivenListCrossBlocks)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "x i.a i.b a#c.z"), 0) << capture_->text();
    const int32_t k = fv_varlist_count(b.get());
    for (const int32_t k1 : {4, 0})  // x and the three levels of a, or nothing
        for (int c1 = 0; c1 <= 1; ++c1)
            for (int c2 = 0; c2 <= 1; ++c2) {
                if (k1 + c1 == 0) continue;
                stat_moments_req req;
                stat_moments_init(&req);
                req.constant = static_cast<uint8_t>(c1);
                req.constant2 = static_cast<uint8_t>(c2);
                req.split = k1 + c1;
                const int32_t rows = k1 + c1, cols = k - k1 + c2;
                std::vector<double> out(rows * cols, 99);
                ASSERT_EQ(mat_fv_matsum_xy(b.get(), &req, k_list, k_w, 5, 0, out.data()), 0);
                auto rv = [&](int32_t i, uint32_t o) { return i == k1 ? 1.0 : col(b.get(), i, o); };
                auto cv = [&](int32_t j, uint32_t o) { return j == k - k1 ? 1.0 : col(b.get(), k1 + j, o); };
                for (int32_t i = 0; i < rows; ++i)
                    for (int32_t j = 0; j < cols; ++j) {
                        double p = 0;
                        for (int n = 0; n < 5; ++n) p += k_w[n] * rv(i, k_list[n]) * cv(j, k_list[n]);
                        EXPECT_NEAR(out[i * cols + j], p, 1e-12) << k1 << c1 << c2 << " (" << i << "," << j << ")";
                    }
            }
}

// A missing value: the lenient call passes the observation over, the
// strict one flags it and leaves the result cleared.
TEST_F(AccEngine, MissingValues)
{
    ds_set_num(ds_.get(), 3, 6, MV_SYS);
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "x i.a"), 0);
    stat_moments_req req;
    stat_moments_init(&req);
    req.constant = 1;
    std::vector<double> v(6, 99);
    ASSERT_EQ(mat_fv_vecsum(b.get(), &req, k_list, k_w, 5, 1, v.data()), 0);
    EXPECT_EQ(req.missing_found, 0);
    EXPECT_DOUBLE_EQ(v[0], 0.5 * 1 - 2 * 2 + 1.5 * 4);  // x
    EXPECT_DOUBLE_EQ(v[1], 0);                          // 1b.a
    EXPECT_DOUBLE_EQ(v[2], -2);                         // 2.a: obs 2 (obs 5 has weight 0)
    EXPECT_DOUBLE_EQ(v[4], 0.5 - 2 + 1.5);              // the constant, obs 6 skipped
    ASSERT_EQ(mat_fv_vecsum(b.get(), &req, k_list, k_w, 5, 0, v.data()), 0);
    EXPECT_EQ(req.missing_found, 1);
    for (double e : v) EXPECT_TRUE(e == 0 || e == 99);

    // A missing factor value, the factor alone: observation 4 is skipped.
    ds_set_num(ds_.get(), 2, 4, MV_SYS);
    syn_local_block f;
    ASSERT_EQ(parse(f.get(), "i.b"), 0);
    stat_moments_init(&req);
    req.constant = 1;
    std::vector<double> u(3, 99);
    ASSERT_EQ(mat_fv_vecsum(f.get(), &req, k_list, k_w, 5, 1, u.data()), 0);
    EXPECT_EQ(req.missing_found, 0);
    EXPECT_EQ(u[0], 0);    // 1b.b
    EXPECT_EQ(u[1], 3);    // 2.b: observation 6
    EXPECT_EQ(u[2], 1.5);  // the constant
    EXPECT_EQ(req.N, 1.5);
    ASSERT_EQ(mat_fv_vecsum(f.get(), &req, k_list, k_w, 5, 0, u.data()), 0);
    EXPECT_EQ(req.missing_found, 1);
}

// The likelihood commands' entries: the sample marker and the if
// condition pick the observations, the =exp score times the weight
// variable weighs them, the constant sits after the columns.
TEST_F(AccEngine, ScoreSumsOverTheMarkedSample)
{
    syn_local_block b;
    b->sp_exp = 0;
    ASSERT_EQ(parse(b.get(), "x i.a = z if b == 1"), 0) << capture_->text();
    ASSERT_EQ(fv_varlist_count(b.get()), 3);  // x, 1b.a, 2.a: a is 1 or 2 where b is 1
    stat_moments_req req;
    stat_moments_init(&req);
    req.constant = 1;
    req.outcome_marker = 5;  // m: 0 at observation 3
    std::vector<double> v(4, 99), h(static_cast<size_t>(matsize) * matsize, 99);
    ASSERT_EQ(mat_accum_fv_vec(b.get(), &req, v.data()), 0);
    // b == 1 and m: observations 1, 2, 5 with scores 2, 0, 1.
    const double expect_v[] = {2 * 1 + 1 * 5, 0, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(v[i], expect_v[i]) << i;
    EXPECT_DOUBLE_EQ(req.N, 3);
    ASSERT_EQ(mat_accum_fv_sym(b.get(), &req, h.data()), 0);
    auto at = [&](int i, int j) { return h[static_cast<size_t>(i) * matsize + j]; };
    EXPECT_DOUBLE_EQ(at(0, 0), 2 * 1 + 1 * 25);
    EXPECT_DOUBLE_EQ(at(2, 0), 5);
    EXPECT_DOUBLE_EQ(at(3, 0), 7);
    EXPECT_DOUBLE_EQ(at(3, 3), 3);
    EXPECT_DOUBLE_EQ(at(3, 2), 1);
    EXPECT_DOUBLE_EQ(at(1, 1), 0);  // the base level
    EXPECT_DOUBLE_EQ(at(0, 3), 7);
}

// An element written in an expression finds its column in a coefficient
// stripe by the text the stripe writes; constraints need e(b) and the
// estimation stripe.
TEST_F(AccEngine, TermReferencesFindTheirStripeElements)
{
    ms_stripe* s = ms_new(nullptr, 10, 5);
    for (const char* t : {"x", "1b.a", "3.a#c.x", "L.z", "_cons"}) {
        ms_spec spec;
        ASSERT_EQ(ms_parse_spec(nullptr, &spec, t, 1420, 1, 0, 1), 0) << t;
        ASSERT_EQ(ms_append_spec(s, &spec), 0);
    }
    const struct {
        const char* text;
        int32_t at;
    } cases[] = {{"3.a#c.x", 2}, {"1b.a", 1}, {"x", 0}, {"L.z", 3}, {"2.a#c.x", -1}, {"3.a", -1}};
    for (const auto& c : cases) {
        expr_term t;
        ASSERT_EQ(fv_termref_parse(&t, c.text, 1), 0) << c.text;
        capture_->clear();
        EXPECT_EQ(fv_termref_find(&t, s, "", nullptr), c.at) << c.text;
        if (c.at < 0) EXPECT_EQ(capture_->text(), std::string("regressor ") + c.text + " not found\n");
    }
    ms_free(s);
    ms_cns_ctx ctx;
    EXPECT_EQ(ms_makecns_init(&ctx), 301);
    EXPECT_STREQ(ctx.matrix, "Cns");
    EXPECT_EQ(ctx.cns_kind, 7);
}

// The moment matrix over many observations runs in slices: the result is
// the same on one thread or on four, for plain and factor-variable lists.
TEST_F(AccEngine, MomentsDoNotDependOnTheThreads)
{
    fv_free_all_levels();
    ds_.reset();
    ASSERT_TRUE(start_fresh_current_dataset(ds_));
    dsadf* big = ds_.get();
    for (const char* n : {"a", "x", "z", "m"}) ASSERT_EQ(ds_add_var(big, ST_DOUBLE, n, "%9.0g"), 0);
    constexpr uint32_t N = 70000;
    ASSERT_EQ(ds_add_obs(big, N, 1), 0);
    for (uint32_t o = 1; o <= N; ++o) {
        ds_set_num(big, 1, o, o % 7);
        ds_set_num(big, 2, o, std::sqrt(o) / 3);
        ds_set_num(big, 3, o, (o * 7919) % 101 / 7.0);
        ds_set_num(big, 4, o, o % 5 != 0);
    }
    cmd_var_mark = 4;
    for (const char* line : {"x z", "i.a x a#c.z"}) {
        std::vector<double> one, four;
        for (unsigned threads : {1u, 4u}) {
            par_set_threads(threads);
            syn_local_block b;
            ASSERT_EQ(parse(b.get(), line), 0) << line << capture_->text();
            stat_moments_req req;
            stat_moments_init(&req);
            req.outcome_marker = 4;
            std::vector<double> out(static_cast<size_t>(matsize + 1) * (matsize + 1), 0.0);
            acc_moments_range r{b.get()->in_first, b.get()->in_last};
            ASSERT_EQ(acc_moments(var_cols_of(b.get()), r, &req, out.data(), nullptr, nullptr), 0) << line;
            EXPECT_EQ(req.N, N - N / 5);
            (threads == 1 ? one : four) = out;
        }
        par_set_threads(0);
        EXPECT_EQ(one, four) << line;
        // Against sums over the marked observations: x, x'x, and in the
        // factor list the count of a == 2 and x'z where a == 3.
        double sx = 0, sxx = 0, n2 = 0, xz3 = 0;
        for (uint32_t o = 1; o <= N; ++o) {
            if (o % 5 == 0) continue;
            const double x = std::sqrt(o) / 3, z = (o * 7919) % 101 / 7.0;
            sx += x;
            sxx += x * x;
            n2 += o % 7 == 2;
            if (o % 7 == 3) xz3 += x * z;
        }
        auto at = [&](int i, int j) { return one[static_cast<size_t>(i) * matsize + j]; };
        const bool fv = std::string(line) != "x z";
        const int xc = fv ? 8 : 1;  // 7 levels of a, then x
        EXPECT_NEAR(at(xc, 0), sx, 1e-9 * sx);
        EXPECT_NEAR(at(xc, xc), sxx, 1e-9 * sxx);
        if (fv) {
            EXPECT_EQ(at(3, 0), n2);
            EXPECT_NEAR(at(12, xc), xz3, 1e-9 * xz3);  // 3.a#c.z is column 11
        }
    }
}

// The slice passes (the regression's, correlate's) over many observations:
// raw sums, cross products centred at the means, then within absorbed
// groups, and the residual's products; each the same on one thread or on
// four, for plain columns and for factor-variable columns read a block at
// a time, and the frequency-weighted sums of the centred marked values.
TEST_F(AccEngine, SlicePassesDoNotDependOnTheThreads)
{
    fv_free_all_levels();
    ds_.reset();
    ASSERT_TRUE(start_fresh_current_dataset(ds_));
    dsadf* big = ds_.get();
    for (const char* n : {"y", "x", "a", "g", "w", "m"}) ASSERT_EQ(ds_add_var(big, ST_DOUBLE, n, "%9.0g"), 0);
    constexpr uint32_t N = 30000;  // 4 slices, the last one short
    ASSERT_EQ(ds_add_obs(big, N, 1), 0);
    auto xv = [](uint32_t o) { return std::sqrt(o) / 3; };
    auto av = [](uint32_t o) { return static_cast<double>(o % 7); };
    auto gv = [](uint32_t o) { return static_cast<double>(o * 37 % 101); };  // first seen out of order
    auto yv = [&](uint32_t o) { return 2 * xv(o) + av(o) + (o * 7919) % 101 / 7.0; };
    auto wv = [](uint32_t o) { return 1.0 + o % 3; };
    auto in = [](uint32_t o) { return o % 5 != 0; };
    for (uint32_t o = 1; o <= N; ++o) {
        const double row[] = {yv(o), xv(o), av(o), gv(o), wv(o), in(o) ? 1.0 : 0.0};
        for (uint32_t v = 0; v < 6; ++v) ds_set_num(big, v + 1, o, row[v]);
    }
    struct passes {
        acc_sums su;
        std::vector<double> Cm, Cg, gmean, gweight, xe;
        std::vector<int32_t> gid;
        double rss = 0;
    };
    for (const bool fv : {false, true}) {
        const char* line = fv ? "y x i.a" : "y x a";
        passes one, four;
        for (unsigned threads : {1u, 4u}) {
            par_set_threads(threads);
            syn_local_block b;
            b.get()->sp_fv = fv ? 1 : SYN_REFUSED;
            b.get()->sp_ts = 0;
            b.get()->sp_opts = SYN_REFUSED;
            tok_cursor cur;
            tok_init(&cur, line);
            ASSERT_EQ(syn_parse(&cur, b.get()), 0) << line << capture_->text();
            acc_sample d;
            acc_sample_init(d, var_cols_of(b.get()), b.get()->in_first, b.get()->in_last, 6, 5, SYN_WT_F);
            if (fv) {
                ASSERT_EQ(fv_varlist_expand(b.get(), 6, 5, 0), 0) << line << capture_->text();
                d.fv = true;
                d.elems.clear();
                for (int32_t e = 0; e < fv_varlist_count(b.get()); ++e) d.elems.push_back(e);
                d.K = static_cast<int32_t>(d.elems.size());
                acc_fv_block_check(d);
                ASSERT_TRUE(d.fv_block) << line;
            }
            passes& r = threads == 1 ? one : four;
            ASSERT_EQ(acc_pass_sums(d, r.su), 0);
            ASSERT_GT(r.su.W, 0);
            d.centre.resize(static_cast<size_t>(d.K));
            for (int32_t j = 0; j < d.K; ++j) d.centre[static_cast<size_t>(j)] = r.su.S[static_cast<size_t>(j)] / r.su.W;
            ASSERT_EQ(acc_pass_cross(d, r.Cm), 0);
            ASSERT_EQ(acc_pass_groups(d, 4), 0);
            ASSERT_EQ(acc_pass_cross(d, r.Cg), 0);
            std::vector<double> c(static_cast<size_t>(d.K) - 1, 0.0);
            c[0] = 0.5;
            c[1] = 0.25;
            ASSERT_EQ(acc_pass_resid(d, c, &r.rss, &r.xe), 0);
            r.gid = d.gid;
            r.gmean = d.gmean;
            r.gweight = d.gweight;
            EXPECT_EQ(d.ngroups, 101) << line;
        }
        par_set_threads(0);
        EXPECT_EQ(one.su.W, four.su.W) << line;
        EXPECT_EQ(one.su.n, four.su.n) << line;
        EXPECT_EQ(one.su.S, four.su.S) << line;
        EXPECT_EQ(one.Cm, four.Cm) << line;
        EXPECT_EQ(one.gid, four.gid) << line;
        EXPECT_EQ(one.gmean, four.gmean) << line;
        EXPECT_EQ(one.gweight, four.gweight) << line;
        EXPECT_EQ(one.Cg, four.Cg) << line;
        EXPECT_EQ(one.rss, four.rss) << line;
        EXPECT_EQ(one.xe, four.xe) << line;
        if (fv) continue;

        // The plain list against sums formed observation by observation.
        double W = 0, n = 0, sx = 0, sy = 0;
        std::vector<double> gw(101, 0.0), gx(101, 0.0), gy(101, 0.0), ga(101, 0.0);
        int32_t next = 0;
        for (uint32_t o = 1; o <= N; ++o) {
            const int32_t id = one.gid[o - 1];
            if (!in(o)) {
                EXPECT_EQ(id, -1) << o;
                continue;
            }
            // Ids are given in the order the groups are first met.
            if (id == next) ++next;
            else EXPECT_LT(id, next) << o;
            const double w = wv(o);
            W += w, n += 1, sx += w * xv(o), sy += w * yv(o);
            gw[static_cast<size_t>(id)] += w;
            gx[static_cast<size_t>(id)] += w * xv(o);
            gy[static_cast<size_t>(id)] += w * yv(o);
            ga[static_cast<size_t>(id)] += w * av(o);
        }
        EXPECT_EQ(next, 101);
        EXPECT_EQ(one.su.W, W);
        EXPECT_EQ(one.su.n, static_cast<int64_t>(n));
        EXPECT_NEAR(one.su.S[1], sx, 1e-12 * sx);
        double xxm = 0, xxg = 0, rss = 0, xe = 0;
        for (uint32_t o = 1; o <= N; ++o) {
            if (!in(o)) continue;
            const auto id = static_cast<size_t>(one.gid[o - 1]);
            const double w = wv(o), dm = xv(o) - sx / W, dg = xv(o) - gx[id] / gw[id];
            const double e = (yv(o) - gy[id] / gw[id]) - 0.5 * dg - 0.25 * (av(o) - ga[id] / gw[id]);
            xxm += w * dm * dm, xxg += w * dg * dg, rss += w * e * e, xe += w * e * dg;
        }
        EXPECT_NEAR(one.Cm[1 * 3 + 1], xxm, 1e-9 * xxm);
        EXPECT_NEAR(one.Cg[1 * 3 + 1], xxg, 1e-9 * xxg);
        EXPECT_EQ(one.Cg[1 * 3 + 2], one.Cg[2 * 3 + 1]);  // both triangles
        EXPECT_NEAR(one.rss, rss, 1e-9 * rss);
        EXPECT_NEAR(one.xe[0], xe, 1e-9 * std::abs(xe) + 1e-9);
    }
}

// The grouped mode of the moment matrix: the caller's list (an index
// variable in group order, b = 1 then b = 2), the first column standing
// for the constant, values centred as z - (group mean - overall mean)
// under the weights, then summed under the scores: per group totals t t',
// or within groups with the squared scores.
TEST_F(AccEngine, GroupedModeOverAPresortedList)
{
    const uint32_t order[] = {1, 2, 5, 3, 4, 6};
    const int64_t gstart[] = {0, 3, 6};
    const double sc[] = {1, -1, 2, 0.5, -2, 1};  // the score, by observation
    const double wv[] = {1, 2, 1, 3, 2, 1};      // the weight, by observation
    const double xs[] = {1, 2, 3, 4, 5, 6}, as[] = {1, 2, 3, 1, 2, 3};
    ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "idx", "%12.0g"), 0);
    const auto idx = static_cast<int32_t>(ds_K);
    ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "s", "%9.0g"), 0);
    const auto svar = static_cast<int32_t>(ds_K);
    ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "w", "%9.0g"), 0);
    const auto wvar = static_cast<int32_t>(ds_K);
    ASSERT_EQ(ds_add_var(ds_.get(), 4, "bs", "%9s"), 0);  // b as text
    const auto bs = static_cast<int32_t>(ds_K);
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_str(ds_.get(), static_cast<uint32_t>(bs), o, ds_get_num(ds_.get(), 2, o) == 1 ? "lo" : "high");
        ds_put_long_raw(ds_.get(), static_cast<uint32_t>(idx), o, static_cast<int32_t>(order[o - 1]));
        ds_set_num(ds_.get(), static_cast<uint32_t>(svar), o, sc[o - 1]);
        ds_set_num(ds_.get(), static_cast<uint32_t>(wvar), o, wv[o - 1]);
    }
    const struct {
        uint8_t kind;  // weight kind, 0 none
        bool totals, groups, text = false;
    } cases[] = {{0, true, true},          {SYN_WT_F, true, true},  {SYN_WT_A, true, true},
                 {SYN_WT_P, true, true},   {0, false, true},        {SYN_WT_F, false, true},
                 {SYN_WT_A, false, true},  {SYN_WT_F, false, false}, {SYN_WT_P, true, true, true},
                 {SYN_WT_A, false, true, true}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(cs.kind) << " totals " << cs.totals << " groups " << cs.groups
                                        << " text " << cs.text);
        fv_free_all_levels();  // the constant is set in the shared record of z
        syn_local_block b;
        // z stands for the constant; 1b.a is omitted.
        ASSERT_EQ(parse(b.get(), "z x i.a"), 0) << capture_->text();
        const int32_t k = fv_varlist_count(b.get());
        ASSERT_EQ(k, 5);
        stat_moments_req req;
        stat_moments_init(&req);
        req.outcome_marker = idx;
        req.list_from_index = 1;
        acc_moments_range r{b->in_first, b->in_last, 6};
        req.presorted = 1;
        req.score_var = svar;
        req.weight_kind = cs.kind;
        req.weight_var = cs.kind ? wvar : 0;
        const int32_t group = cs.text ? bs : 2;  // b
        req.absorb_var = cs.groups ? group : 0;
        req.group2_var = cs.totals ? group : 0;
        std::vector<double> out(static_cast<size_t>(matsize + 1) * (matsize + 1), 99);
        capture_->clear();
        ASSERT_EQ(acc_moments(var_cols_of(b.get()), r, &req, out.data(), nullptr, nullptr), 0) << capture_->text();
        EXPECT_EQ(capture_->text(), "");  // no "(sum of wgt" note in this mode
        EXPECT_EQ(req.weight_kind, SYN_WT_I);
        EXPECT_EQ(req.ngroups, cs.groups ? 2 : 0);

        // By hand: the weights (analytic ones normalised to sum to 6), the
        // values (z the constant only when grouped), the centring.
        double w0[6], W0 = 0;
        for (int i = 0; i < 6; ++i) W0 += w0[i] = cs.kind ? wv[order[i] - 1] : 1;
        if (cs.kind == SYN_WT_A)
            for (double& e : w0) e *= 6 / W0;
        const double N0 = cs.kind == SYN_WT_A ? 6 : W0;
        const double zs[] = {2, 0, 1, 3, 1, 1};
        auto val = [&](int i, int j) {  // column j at list position i
            const uint32_t o = order[i] - 1;
            const double row[] = {cs.groups ? 1 : zs[o], xs[o], 0, as[o] == 2 ? 1.0 : 0.0, as[o] == 3 ? 1.0 : 0.0};
            return row[j];
        };
        auto neww = [&](int i) {
            const double s = sc[order[i] - 1];
            if (cs.totals) return s;
            return cs.kind == SYN_WT_F ? s * s / w0[i] : s * s;
        };
        double om[5] = {}, c[6][5] = {};
        if (cs.groups) {
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 5; ++j) om[j] += w0[i] * val(i, j) / N0;
            for (int g = 0; g < 2; ++g) {
                double Wg = 0, m[5] = {};
                for (int64_t i = gstart[g]; i < gstart[g + 1]; ++i) {
                    Wg += w0[i];
                    for (int j = 0; j < 5; ++j) m[j] += w0[i] * val(static_cast<int>(i), j);
                }
                for (int64_t i = gstart[g]; i < gstart[g + 1]; ++i)
                    for (int j = 0; j < 5; ++j) c[i][j] = m[j] / Wg - om[j];
            }
        }
        double N = 0, sums[5] = {}, xx[5][5] = {};
        for (int i = 0; i < 6; ++i) {
            N += neww(i);
            for (int j = 0; j < 5; ++j) sums[j] += neww(i) * val(i, j);
        }
        for (int g = 0; g < 2; ++g) {
            double t[5] = {};
            for (int64_t i = gstart[g]; i < gstart[g + 1]; ++i) {
                const int ii = static_cast<int>(i);
                for (int j = 0; j < 5; ++j) {
                    const double dj = val(ii, j) - c[ii][j];
                    t[j] += neww(ii) * dj;
                    if (!cs.totals)
                        for (int q = 0; q < 5; ++q) xx[j][q] += neww(ii) * dj * (val(ii, q) - c[ii][q]);
                }
            }
            if (cs.totals)
                for (int j = 0; j < 5; ++j)
                    for (int q = 0; q < 5; ++q) xx[j][q] += t[j] * t[q];
        }
        auto at = [&](int i, int j) { return out[static_cast<size_t>(i) * matsize + j]; };
        EXPECT_NEAR(req.N, N, 1e-12);
        EXPECT_NEAR(at(0, 0), N, 1e-12);
        for (int j = 0; j < 5; ++j) {
            const bool omitted = j == 2;
            EXPECT_NEAR(at(j + 1, 0), omitted ? 0 : sums[j], 1e-12) << "sum " << j;
            EXPECT_EQ(at(0, j + 1), at(j + 1, 0));
            for (int q = 0; q < 5; ++q) {
                EXPECT_NEAR(at(j + 1, q + 1), omitted || q == 2 ? 0 : xx[j][q], 1e-11) << "(" << j << "," << q << ")";
                EXPECT_EQ(at(j + 1, q + 1), at(q + 1, j + 1));
            }
        }
        if (cs.kind == 0 && cs.totals) {
            // The constant's group totals are the groups' score sums,
            // -2 and 3.5; N is the scores' total.
            EXPECT_DOUBLE_EQ(at(1, 1), 4 + 12.25);
            EXPECT_DOUBLE_EQ(at(0, 0), 1.5);
        }
    }
    fv_free_all_levels();
}

// The grouped mode's refusals, each with the result cleared.
TEST_F(AccEngine, GroupedModeRefusals)
{
    ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "idx", "%12.0g"), 0);
    const auto idx = static_cast<uint32_t>(ds_K);
    for (uint32_t o = 1; o <= 6; ++o) ds_put_long_raw(ds_.get(), idx, o, static_cast<int32_t>(o));
    const struct {
        const char* what;
        int32_t score, group2, index_entry, count;
        bool missing_score;
        int32_t rc;
    } cases[] = {
        {"no score variable", 0, 2, 0, 6, false, 198},
        {"a second group variable that differs", 4, 1, 0, 6, false, 459},
        {"a missing score", 4, 2, 0, 6, true, 459},
        {"an index entry past the data", 4, 2, 7, 6, false, 459},
        {"more entries than observations", 4, 2, 0, 7, false, 459},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        fv_free_all_levels();
        if (cs.index_entry) ds_put_long_raw(ds_.get(), idx, 3, cs.index_entry);
        if (cs.missing_score) ds_set_num(ds_.get(), 4, 5, MV_SYS);
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), "x i.a"), 0);
        stat_moments_req req;
        stat_moments_init(&req);
        req.outcome_marker = static_cast<int32_t>(idx);
        req.list_from_index = 1;
        acc_moments_range r{b->in_first, b->in_last, cs.count};
        req.presorted = 1;
        req.score_var = cs.score;
        req.absorb_var = 2;
        req.group2_var = cs.group2;
        std::vector<double> out(static_cast<size_t>(matsize + 1) * (matsize + 1), 99);
        EXPECT_EQ(acc_moments(var_cols_of(b.get()), r, &req, out.data(), nullptr, nullptr), cs.rc);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[static_cast<size_t>(matsize) + 1], 0);
        ds_put_long_raw(ds_.get(), idx, 3, 3);
        ds_set_num(ds_.get(), 4, 5, 1);
    }
    fv_free_all_levels();
}

}  // namespace
