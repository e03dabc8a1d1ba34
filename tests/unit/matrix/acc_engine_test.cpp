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
#include "interp/dispatch.h"
#include "interp/syntax.h"
#include "matrix/acc_engine.h"
#include "interp/expr.h"
#include "matrix/fv_termref.h"
#include "matrix/fv_toc.h"
#include "matrix/stripes.h"
#include "matrix/fv_varlist.h"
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

// The moment matrix over many observations runs in pieces: the result is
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
            ASSERT_EQ(acc_moments(b.get(), &req, out.data(), nullptr, nullptr), 0) << line;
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

}  // namespace
