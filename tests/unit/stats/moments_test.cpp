// Moment accumulation on small datasets: weights, centring, the outcome
// column, zero columns, the size limit, the sample-size refusals, the
// correlation matrix and a sample of plain values; and the header block of
// two-way tables, which reads a variable's label.
#include "stats/moments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/syntax/obs_values.h"
#include "interp/screen_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "stats/sample.h"
#include "stats/textwrap.h"

namespace {

// Fixture that turns a command line into a moment matrix: data() fills the dataset, run_req()
// parses, marks and accumulates into out_, and at() reads a cell. Row and column 0 belong to the
// constant, so variable k of the request sits at index k.
class Moments : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        // The -1 fill makes a cell that was never written differ from a computed zero.
        out_.assign(static_cast<size_t>(matsize) * matsize, -1);
    }
    void TearDown() override
    {
        // matsize and cmd_var_mark are globals that tests change, so they are put back here for
        // the next test.
        matsize = 100;
        cmd_var_mark = 0;
        ds_.reset();
        ScreenTest::TearDown();
    }
    // Variables of the given columns (the same number of values each).
    void data(const std::vector<std::pair<const char*, std::vector<double>>>& cols)
    {
        // All variables are added before the observations. The first column's length sets the
        // observation count, which is why the columns must be equally long.
        for (const auto& c : cols) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, c.first, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), static_cast<uint32_t>(cols[0].second.size()), 1), 0);
        for (size_t v = 0; v < cols.size(); ++v)
            for (size_t o = 0; o < cols[v].second.size(); ++o)
                ds_set_num(ds_.get(), static_cast<uint32_t>(v + 1), static_cast<uint32_t>(o + 1), cols[v].second[o]);
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    // Parses line into the block, marks its sample and runs the request
    // on it; the code.
    int32_t run_req(const char* line, stat_moments_req& req)
    {
        // Leaves only this request's output on the screen, so that a test can compare the whole
        // text.
        clear_screen();
        syn_block* b = block_.get();
        syn_block_reset(b);
        // Set after the reset, and before parsing, so that the weight rules are in force when the
        // line is read.
        b->sp_wt = SYN_OPTIONAL;
        b->sp_ts = 0;
        b->wt_allowed = SYN_WT_A | SYN_WT_F | SYN_WT_I;
        tok_cursor cur;
        tok_init(&cur, line);
        // The first nonzero code ends the run, so a refusal in parsing or marking reaches the test
        // unchanged.
        if (int32_t rc = syn_parse(&cur, b)) return rc;
        if (int32_t rc = stat_moments_mark(obs_select_of(b), var_cols_of(b), &req, 0, sample_)) return rc;
        return stat_moments_run(sample_, &req, out_.data());
    }
    // The row stride is the current matsize, not the one out_ was sized with.
    double at(int i, int j) const { return out_[static_cast<size_t>(i) * matsize + j]; }

    ds_ptr ds_;
    syn_local_block block_;
    est_sample sample_;
    std::vector<double> out_;
};

TEST_F(Moments, AnalyticWeightsAreRescaledToTheCount)
{
    data({{"x", {1, 2, 3}}, {"w", {2, 2, 4}}});
    stat_moments_req req;
    stat_moments_init(&req);
    ASSERT_EQ(run_req("x [aw=w]", req), 0) << screen();
    EXPECT_NE(screen().find("(sum of wgt is   8.0000e+00)"), std::string::npos) << screen();
    EXPECT_EQ(at(0, 0), 3);
    // The weights 2, 2, 4 sum to 8 over 3 observations, so each is multiplied by 3/8, giving 0.75,
    // 0.75, 1.5 and a weighted sum of 6.75.
    EXPECT_DOUBLE_EQ(at(1, 0), 0.75 * 1 + 0.75 * 2 + 1.5 * 3);
    EXPECT_DOUBLE_EQ(sample_.ascale, 8.0 / 3);
    const double want[] = {0.75, 0.75, 1.5};
    // The rescaled weights are also left in the dataset, in the variable that sample_.weight
    // numbers.
    for (uint32_t o = 1; o <= 3; ++o)
        EXPECT_DOUBLE_EQ(ds_get_num(ds_current, static_cast<uint32_t>(sample_.weight), o), want[o - 1]);

    stat_moments_init(&req);
    req.quiet_sumw = 1;
    ASSERT_EQ(run_req("x [aw=w]", req), 0);
    EXPECT_EQ(screen().find("sum of wgt"), std::string::npos);
}

TEST_F(Moments, RawAndCentredCrossProducts)
{
    data({{"x", {1, 2, 3, 4}}, {"y", {2, 0, 1, 5}}, {"z", {0, 0, 0, 0}}});
    stat_moments_req req;
    stat_moments_init(&req);
    req.summary = 1;
    ASSERT_EQ(run_req("x y z", req), 0);
    EXPECT_EQ(at(0, 0), 4);
    EXPECT_EQ(at(1, 0), 10);
    // Without deviations, row 0 holds the sums as well: 2 + 0 + 1 + 5 = 8.
    EXPECT_EQ(at(0, 2), 8);
    EXPECT_EQ(at(1, 1), 30);
    EXPECT_EQ(at(2, 1), 2 + 0 + 3 + 20);
    EXPECT_EQ(at(1, 2), at(2, 1));
    // A column of zeros keeps its row, filled with zeros, instead of being dropped.
    for (int j = 0; j <= 3; ++j) EXPECT_EQ(at(3, j), 0) << j;
    const std::string s = screen();
    EXPECT_NE(s.find("(obs=4)"), std::string::npos) << s;
    EXPECT_NE(s.find("           z |            0            0            0            0"), std::string::npos) << s;
    // Mean, standard deviation, minimum and maximum; the deviation is sqrt(5/3), with divisor n -
    // 1.
    EXPECT_NE(s.find("           x |          2.5     1.290994            1            4"), std::string::npos) << s;

    stat_moments_init(&req);
    req.deviations = 1;
    ASSERT_EQ(run_req("x y", req), 0);
    EXPECT_EQ(at(0, 1), 10);  // sums, not means, on return
    EXPECT_EQ(at(1, 0), 10);
    // The raw sum of squares less the squared sum over n: 30 - 10 * 10 / 4 = 5.
    EXPECT_DOUBLE_EQ(at(1, 1), 5);
    EXPECT_DOUBLE_EQ(at(2, 1), 25 - 10 * 8 / 4.0);
}

TEST_F(Moments, OutcomeModeUsesTheIndicator)
{
    data({{"y", {0, 3, -1}}, {"x", {1, 1, 1}}});
    stat_moments_req req;
    stat_moments_init(&req);
    req.mode = 2;
    ASSERT_EQ(run_req("y x", req), 0);
    EXPECT_EQ(at(1, 0), 2);  // 0 + 1 + 1
    // This cell tells the indicator from the raw values: 0, 1, 1 gives 2, while squaring 0, 3, -1
    // would give 10. The sum above is 2 either way.
    EXPECT_EQ(at(1, 1), 2);
}

TEST_F(Moments, SizeLimitAndSampleRefusals)
{
    data({{"a", {1, 2}}, {"b", {1, 3}}, {"c", {1, 4}}, {"d", {2, 5}}, {"e", {1, .5}}, {"w", {0, 0}}});
    // The constant takes one row, so four variables just fit in 5. A fifth variable, or one extra
    // column, needs 6 and gives 908.
    matsize = 5;
    stat_moments_req req;
    stat_moments_init(&req);
    EXPECT_EQ(run_req("a b c d", req), 0);
    EXPECT_EQ(run_req("a b c d e", req), 908);
    req.extra_cols = 1;
    EXPECT_EQ(run_req("a b c d", req), 908);
    matsize = 100;
    out_.assign(static_cast<size_t>(matsize) * matsize, 0);
    stat_moments_init(&req);
    EXPECT_EQ(run_req("a if a > 5", req), 2000);
    EXPECT_EQ(screen(), "no observations\n");
    EXPECT_EQ(run_req("a in 1", req), 2001);
    // Weights that are all zero count as no observations, although both rows hold values.
    EXPECT_EQ(run_req("a [aw=w]", req), 2000);

    // One observation with a positive importance weight is accepted; with
    // the caller's flag an empty importance-weighted sample gives N = 0.
    EXPECT_EQ(run_req("a [iw=b] in 1", req), 0);
    EXPECT_EQ(at(0, 0), 1);
    req.allow_empty = 1;
    EXPECT_EQ(run_req("a [iw=w]", req), 0);
    // The 1 from the run before has been overwritten, so the empty sample still fills this cell.
    EXPECT_EQ(at(0, 0), 0);
}

TEST_F(Moments, CorrelationAndCovariance)
{
    data({{"x", {1, 2, 3, 4}}, {"y", {2, 4, 6, 8}}, {"z", {4, 3, 2, 1}}});
    syn_block* b = block_.get();
    auto parse = [&](const char* line) {
        syn_block_reset(b);
        tok_cursor cur;
        tok_init(&cur, line);
        // ASSERT_EQ needs a function that returns void, so the lambda returns nothing.
        ASSERT_EQ(syn_parse(&cur, b), 0);
    };
    est_sample smp;
    parse("x y z");
    ASSERT_EQ(est_mark_sample(obs_select_of(b), var_cols_of(b), {.work_vars = true}, smp), 0);
    ASSERT_EQ(stat_moments_corr(smp, out_.data(), false, false, true, false, false), 0);
    EXPECT_DOUBLE_EQ(at(2, 1), 1);
    // z is 5 - x, hence exactly -1; y is 2x, hence 1 above.
    EXPECT_DOUBLE_EQ(at(3, 1), -1);
    EXPECT_EQ(at(1, 1), 1);
    EXPECT_NE(screen().find("(obs=4)"), std::string::npos);

    parse("x y");
    ASSERT_EQ(est_mark_sample(obs_select_of(b), var_cols_of(b), {.work_vars = true}, smp), 0);
    // The fourth flag, the only one that differs from the call above, selects covariances. The
    // sample was marked again first because the column list changed.
    ASSERT_EQ(stat_moments_corr(smp, out_.data(), false, false, true, true, false), 0);
    EXPECT_DOUBLE_EQ(at(1, 1), 5.0 / 3);
    EXPECT_DOUBLE_EQ(at(2, 1), 10.0 / 3);
    // Row 0 holds means here, not sums: 10 / 4 = 2.5.
    EXPECT_DOUBLE_EQ(at(0, 1), 2.5);
}

// A sample made of values alone, with no parse behind it: the range and
// the columns decide which observations count.
TEST_F(Moments, SampleOfPlainValues)
{
    data({{"x", {1, 2, 3, 9}}, {"y", {2, 4, MV_SYS, 1}}});
    obs_select sel;
    sel.first = 1;
    sel.last = 3;
    const int32_t vars[] = {1, 2};
    var_cols cols;
    cols.n = 2;
    // cols refers to the caller's array, so vars has to outlive the marking.
    cols.var = vars;
    est_sample smp;
    ASSERT_EQ(est_mark_sample(sel, cols, {.work_vars = true}, smp), 0);
    // The range leaves out observation 4 and the missing y leaves out observation 3, so two
    // remain.
    EXPECT_EQ(smp.n, 2);
    ASSERT_EQ(stat_moments_corr(smp, out_.data(), false, false, true, true, false), 0);
    EXPECT_NE(screen().find("(obs=2)"), std::string::npos) << screen();
    EXPECT_DOUBLE_EQ(at(0, 1), 1.5);
    EXPECT_DOUBLE_EQ(at(1, 1), 0.5);
    // The deviations are -0.5, 0.5 for x and -1, 1 for y; their products sum to 1, over n - 1 = 1.
    EXPECT_DOUBLE_EQ(at(2, 1), 1);
}

// The header block: label lines bottom-aligned under the title lines.
using TableHeader = Moments;

TEST_F(TableHeader, LabelUnderCentredTitle)
{
    data({{"x", {1}}, {"longer", {1}}});
    clear_screen();
    str_wrap_header(1, 8, "ab cd", 3);
    out_newline();
    // The title breaks at its blank to fit 3 columns, and the name stands beside the bar on a row
    // of its own below. The last row is left open, hence the out_newline() before the check.
    EXPECT_EQ(screen(), "        | ab\n        | cd\n      x |\n");
    clear_screen();
    str_wrap_header(2, 5, nullptr, 0);
    out_newline();
    // Width 5 leaves 4 columns for text and one blank before the bar, so the six-letter name
    // splits into "long" and a right-aligned "er". With no title, the name's rows are the whole
    // block.
    EXPECT_EQ(screen(), "long |\n  er |\n");
}

}  // namespace
