#include "core/strutil.h"
#include "interp/syntax/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/memory.h"
#include "core/missing.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "support/output_capture.h"

namespace {

// The options of a command line ", ..." parsed into a block of their own.
class Options {
public:
    explicit Options(const char* options) : line_(std::string(", ") + options)
    {
        b_->sp_vl = SYN_REFUSED;
        b_->sp_opts = SYN_OPTIONAL;
        tok_cursor cur;
        tok_init(&cur, line_.c_str());
        rc_ = syn_parse(&cur, b_.get());
    }
    syn_block* operator->() { return b_.get(); }
    syn_block* get() { return b_.get(); }
    // Where option i begins, as an offset into the options text.
    long offset(int i) const { return b_->opt_at[i] - line_.c_str() - 2; }
    int32_t parse_rc() const { return rc_; }
    // What syn_opts_leftover says about the options nobody took.
    std::string leftover(int32_t expected_rc = 198)
    {
        output_capture cap;
        EXPECT_EQ(syn_opts_leftover(b_.get()), expected_rc);
        return cap.text();
    }

private:
    std::string line_;  // the options point into it
    syn_local_block b_;
    int32_t rc_;
};

TEST(OptionList, SplitsOptionsWithTheirArguments)
{
    Options o("a(b(c) d) e title(\"x) y\") f (g)");
    ASSERT_EQ(o.parse_rc(), 0);
    // Each option is kept as where it begins in the line.
    ASSERT_EQ(o->opt_n, 4);
    EXPECT_EQ(o.offset(0), 0);   // a(b(c) d)
    EXPECT_EQ(o.offset(1), 10);  // e
    EXPECT_EQ(o.offset(2), 12);  // title("x) y")
    EXPECT_EQ(o.offset(3), 26);  // f (g)
}

TEST(OptionList, Failures)
{
    const struct {
        std::string options;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"a(b", 100, ") required\n"},
        {"a(\"b)", 198, "unmatched quote\n"},
        {std::string(), 0, ""},
    };
    for (const auto& c : cases) {
        output_capture cap;
        Options o(c.options.c_str());
        EXPECT_EQ(o.parse_rc(), c.rc) << c.options;
        EXPECT_EQ(cap.text(), c.message) << c.options;
    }
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += " o" + std::to_string(i);
    EXPECT_EQ(Options(seventy.c_str()).parse_rc(), 0);
    output_capture cap;
    EXPECT_EQ(Options((seventy + " extra").c_str()).parse_rc(), 1003);
}

TEST(OptionFind, FormsAndCursor)
{
    Options o("lev level(90) nolog");
    tok_cursor cur;
    // "lev" matches the name but lacks the argument: it stays for leftover.
    EXPECT_EQ(syn_opt_find(o.get(), &cur, "level", 1, 1), 2);
    EXPECT_EQ(o->last_found, 2);
    EXPECT_STREQ(tok_next(&cur, tok_delims_value), "90");
    EXPECT_EQ(syn_opt_find(o.get(), &cur, "level", 1, 1), 0);  // taken options are not found again
    EXPECT_EQ(o->last_found, 0);
    EXPECT_EQ(o.leftover(), "option lev incorrectly specified\n");
}

TEST(OptionFind, MinimumAbbreviation)
{
    Options o("det");
    tok_cursor cur;
    EXPECT_EQ(syn_opt_find(o.get(), &cur, "detail", 4, 0), 0);
    EXPECT_EQ(syn_opt_find(o.get(), &cur, "detail", 3, 0), 1);
    EXPECT_EQ(o.leftover(0), "");
}

TEST(OptionLevel, LevelAndASwitch)
{
    {
        Options o("level(90) nolog");
        EXPECT_EQ(syn_opt_level(o.get(), 1), 0);
        EXPECT_EQ(syn_conf_level, 90);
        EXPECT_EQ(syn_opt_onoff(o.get(), "log", 3, 1), 0);
        EXPECT_EQ(o.leftover(0), "");
    }
    {
        Options o("level(90) nolog");
        EXPECT_EQ(syn_opt_level(o.get(), 1), 0);
        EXPECT_EQ(o.leftover(), "option nolog not allowed\n");
    }
    {
        Options o("level");
        EXPECT_EQ(syn_opt_level(o.get(), 1), 0);
        EXPECT_EQ(o.leftover(), "option level incorrectly specified\n");
    }
}

TEST(OptionLevel, ValuesAndDefaults)
{
    const double saved = set_level;
    set_level = 80;
    {
        Options o("");
        syn_conf_level = 0;
        EXPECT_EQ(syn_opt_level(o.get(), 1), 0);
        EXPECT_EQ(syn_conf_level, 80);
    }
    set_level = saved;
    const struct {
        const char* options;
        int32_t rc;
        double level;
        const char* message;
    } cases[] = {
        {"l(99.5)", 0, 99.5, ""},
        {"level(+095.5)", 0, 95.5, ""},
        {"level(95.555)", 198, -1, "level() can have at most two digits after the decimal point\n"},
        {"level(100)", 198, -1, "level() must be between 10 and 99.99 inclusive\n"},
        {"level(abc)", 198, -1, "abc found where number expected\n"},
    };
    for (const auto& c : cases) {
        Options o(c.options);
        syn_conf_level = -1;
        output_capture cap;
        EXPECT_EQ(syn_opt_level(o.get(), 1), c.rc) << c.options;
        EXPECT_EQ(syn_conf_level, c.level) << c.options;
        EXPECT_EQ(cap.text(), c.message) << c.options;
    }
    Options o("clevel(75)");
    EXPECT_EQ(syn_opt_clevel(o.get(), "clevel", 2), 0);
    EXPECT_EQ(syn_cred_level, 75);
    Options bad("clevel(5)");
    output_capture cap;
    EXPECT_EQ(syn_opt_clevel(bad.get(), "clevel", 2), 198);
    EXPECT_EQ(cap.text(), "clevel() must be between 10 and 99.99 inclusive\n");
}

TEST(OptionSwitch, OnOffAndNo)
{
    const struct {
        const char* options;
        int result;
        const char* leftover;
    } cases[] = {
        {"log", 1, ""},
        {"nolog", 0, ""},
        {"nol", -1, "option nol not allowed\n"},  // "no" raises the minimum by two
        {"", -1, ""},
        {"log(1)", -1, "option log() incorrectly specified\n"},
    };
    for (const auto& c : cases) {
        Options o(c.options);
        EXPECT_EQ(syn_opt_onoff(o.get(), "log", 3, -1), c.result) << c.options;
        output_capture cap;
        syn_opts_leftover(o.get());
        EXPECT_EQ(cap.text(), c.leftover) << c.options;
    }
}

TEST(OptionNumbers, Integers)
{
    const struct {
        const char* options;
        int32_t value;
        bool wrong;
    } cases[] = {
        {"iter(5)", 5, false},
        {"iter(-2147483648)", INT32_MIN, false},
        {"iter( 7 )", 7, false},
        {"iter(2.5)", 99, true},
        {"iter(2147483648)", 99, true},
        {"iter(.)", 99, true},
        {"iter()", 99, true},
        {"iter(1,2)", 99, true},
        {"iter(x)", 99, true},
        {"", 99, false},
    };
    for (const auto& c : cases) {
        Options o(c.options);
        EXPECT_EQ(syn_opt_int(o.get(), "iterate", 4, 99), c.value) << c.options;
        if (c.wrong) EXPECT_NE(o.leftover().find("incorrectly specified"), std::string::npos) << c.options;
        else EXPECT_EQ(o.leftover(0), "") << c.options;
    }
    Options o("max(2147483620) min(-2147483648)");
    EXPECT_EQ(syn_opt_long(o.get(), "max", 3, 0), 2147483620);
    EXPECT_EQ(syn_opt_long(o.get(), "min", 3, 0), 0);  // below the long range
    EXPECT_EQ(o.leftover(), "option min() incorrectly specified\n");
}

TEST(OptionNumbers, Lists)
{
    double v[3] = {0, 0, 0};
    {
        Options o("range(1, .)");
        EXPECT_EQ(syn_opt_numbers(o.get(), "range", 1, v, 2), 2);
        EXPECT_EQ(v[0], 1);
        EXPECT_EQ(v[1], MV_SYS);
        EXPECT_EQ(o.leftover(0), "");
    }
    for (const char* wrong : {"range(1 2)", "range(1,2,3)", "range(1,)"}) {
        Options o(wrong);
        EXPECT_EQ(syn_opt_numbers(o.get(), "range", 1, v, 2), 0) << wrong;
        EXPECT_EQ(o.leftover(), "option range() incorrectly specified\n") << wrong;
    }
}

TEST(OptionNumbers, Reals)
{
    double v[5] = {};
    {
        Options o("at(1/3 10)");
        EXPECT_EQ(syn_opt_reals(o.get(), "at", 2, v, 5, 0), 4);
        EXPECT_EQ(v[2], 3);
        EXPECT_EQ(v[3], 10);
        EXPECT_EQ(o.leftover(0), "");
    }
    {
        Options o("at(0(.25)1)");
        EXPECT_EQ(syn_opt_reals(o.get(), "at", 2, v, 5, 0), 5);
        EXPECT_EQ(v[4], 1);
    }
    const struct {
        const char* options;
        int allow_missing;
        int count;
    } cases[] = {
        {"at(1 .)", 1, 2},
        {"at(1 .)", 0, 0},
        {"at(1/9)", 0, 0},  // more than five
        {"at()", 0, 0},
        {"at(a)", 0, 0},
        {"at(4)", 0, 1},
    };
    for (const auto& c : cases) {
        Options o(c.options);
        EXPECT_EQ(syn_opt_reals(o.get(), "at", 2, v, 5, c.allow_missing), c.count) << c.options;
        output_capture cap;
        EXPECT_EQ(syn_opts_leftover(o.get()), c.count ? 0 : 198) << c.options;
    }
    Options one("at(2.5)");
    EXPECT_EQ(syn_opt_reals(one.get(), "at", 2, v, 1, 0), 1);
    EXPECT_EQ(v[0], 2.5);
}

TEST(OptionText, Strings)
{
    char dst[80];
    const struct {
        const char* options;
        int size;
        const char* value;
        bool wrong;
    } cases[] = {
        {"title(hello world)", 80, "hello world", false},
        {"title(\"a, (b)\")", 80, "\"a, (b)\"", false},
        {"title(f(x))", 80, "f(x)", false},
        {"title(hello)", 5, "", true},
        {"title(hell)", 5, "hell", false},
        {"title()", 80, "", false},
        {"title", 80, "", true},
        {"", 80, "", false},
    };
    for (const auto& c : cases) {
        Options o(c.options);
        strcpy(dst, "unchanged");
        EXPECT_STREQ(syn_opt_string(o.get(), "title", 2, dst, c.size), c.value) << c.options;
        output_capture cap;
        EXPECT_EQ(syn_opts_leftover(o.get()), c.wrong ? 198 : 0) << c.options;
    }
}

TEST(OptionText, ArgumentTextRestartsTheCursor)
{
    Options o("by(a (b) \"c)\") rest");
    tok_cursor cur;
    ASSERT_EQ(syn_opt_find(o.get(), &cur, "by", 2, 1), 1);
    std::string line(static_cast<size_t>(macrolen), '\0');
    ASSERT_EQ(syn_opt_arg_text(&cur, line.data()), 0);
    EXPECT_STREQ(line.c_str(), "a (b) \"c)\"");
    EXPECT_STREQ(tok_next(&cur, tok_delims_value), "a");
}

TEST(OptionText, Words)
{
    char dst[80];
    const struct {
        const char* options;
        int size;
        int most;
        const char* value;
        bool wrong;
    } cases[] = {
        {"names(a  b)", 80, 2, "a b", false},
        {"names(a b c)", 80, 2, "", true},
        {"names(\"a b\" `\"c\"')", 80, 2, "a b c", false},
        {"names(abc def)", 7, 2, "", true},
        {"names(abc de)", 7, 2, "abc de", false},
        {"names()", 80, 2, "", false},
        {"names(\"a b)", 80, 2, "", true},
    };
    for (const auto& c : cases) {
        output_capture cap;
        Options o(c.options);
        if (o.parse_rc()) {
            // An unterminated string does not get past the parser.
            EXPECT_TRUE(c.wrong) << c.options;
            continue;
        }
        EXPECT_STREQ(syn_opt_words(o.get(), "names", 1, dst, c.size, c.most), c.value) << c.options;
        EXPECT_EQ(syn_opts_leftover(o.get()), c.wrong ? 198 : 0) << c.options;
    }
}

TEST(OptionText, Saving)
{
    char dst[PATH_MAX_ORVEL];
    const struct {
        const char* options;
        int saving_form;
        int result;
        const char* file;
    } cases[] = {
        {"saving(results, replace)", 1, 2, "results"},
        {"saving(results)", 1, 1, "results"},
        {"saving(\"my results.dta\")", 1, 1, "my results.dta"},
        {"saving(results, rep)", 1, 0, "results"},
        {"saving(a b)", 1, 0, "a"},
        {"using(results, replace)", 0, 0, "results"},
        {"using(results)", 0, 1, "results"},
    };
    for (const auto& c : cases) {
        Options o(c.options);
        dst[0] = 0;
        EXPECT_EQ(syn_opt_saving(o.get(), 3, dst, c.saving_form), c.result) << c.options;
        EXPECT_STREQ(dst, c.file) << c.options;
        output_capture cap;
        EXPECT_EQ(syn_opts_leftover(o.get()), c.result ? 0 : 198) << c.options;
    }
}

TEST(OptionWeights, DefaultKind)
{
    {
        Options o("");
        o->has_wexp = 1;
        output_capture cap;
        EXPECT_TRUE(syn_weight_default(o.get(), SYN_WT_A, 2));
        EXPECT_EQ(o->wt_given, SYN_WT_A);
        EXPECT_EQ(cap.text(), "(analytic weights assumed)\n");
    }
    {
        Options o("");
        o->has_wexp = 1;
        o->wt_kind = o->wt_given = SYN_WT_F;
        output_capture cap;
        EXPECT_FALSE(syn_weight_default(o.get(), SYN_WT_A, 2));
        EXPECT_EQ(o->wt_kind, SYN_WT_F);
        EXPECT_EQ(cap.text(), "");
    }
    {
        // Old "=exp" weights: the scale switch decides, without the note.
        Options o("noscale");
        o->has_wexp = 1;
        o->wt_old = 1;
        output_capture cap;
        EXPECT_FALSE(syn_weight_default(o.get(), SYN_WT_A, 2));
        EXPECT_EQ(o->wt_kind, SYN_WT_F);
        EXPECT_EQ(cap.text(), "");
        EXPECT_EQ(o.leftover(0), "");
    }
}

TEST(OptionNoCase, MatchesWhateverTheCase)
{
    syn_block_reset(&cmd_dispatch_block);
    cmd_dispatch_block.sp_vl = SYN_REFUSED;
    cmd_dispatch_block.sp_opts = SYN_OPTIONAL;
    std::string line = ", LEVEL(90) NoLog Bogus";
    tok_cursor cur;
    tok_init(&cur, line.c_str());
    ASSERT_EQ(syn_parse(&cur, &cmd_dispatch_block), 0);
    tok_cursor oc;
    EXPECT_EQ(syn_opt_find_nocase(&cmd_dispatch_block, &oc, "level", 3, 1), 1);
    EXPECT_EQ(syn_opt_onoff_nocase(&cmd_dispatch_block, "log", 3, 1), 0);
    EXPECT_EQ(syn_opt_find(&cmd_dispatch_block, &oc, "bogus", 3, 0), 0);  // the plain form keeps the case
    double v;
    EXPECT_EQ(syn_opt_reals_nocase(&cmd_dispatch_block, "bogus", 3, &v, 1, 0), 0);
    output_capture cap;
    EXPECT_EQ(syn_opts_leftover(&cmd_dispatch_block), 198);
    EXPECT_EQ(cap.text(), "option Bogus incorrectly specified\n");
    syn_block_reset(&cmd_dispatch_block);
}

TEST(OptionChecks, Ranges)
{
    output_capture cap;
    EXPECT_EQ(syn_check_range("iterate()", 5, 1, 10), 0);
    EXPECT_EQ(syn_check_range("iterate()", 0, 1, 10), 198);
    EXPECT_EQ(syn_check_range_real("tolerance()", 0.5, 0, 1), 0);
    EXPECT_EQ(syn_check_range_real("tolerance()", std::nan(""), 0, 1), 0);
    EXPECT_EQ(syn_check_range_real("tolerance()", 1.5, 0, 1), 198);
    EXPECT_EQ(cap.text(),
              "iterate() must be between 1 and 10\n"
              "tolerance() must be between 0.000 and 1.000\n");
}

TEST(OptionChecks, ObservationNumbers)
{
    output_capture cap(79);
    EXPECT_EQ(syn_check_obsno("first", 5, 1, 12345), 0);
    EXPECT_EQ(syn_check_obsno("first", 0, 1, 12345), 198);
    EXPECT_EQ(cap.text(),
              "option first(), observation number out of range\n"
              "    Observation number must be between 1 and 12,345.  (Observation numbers\n"
              "    are typed without commas.)\n");
    cap.clear();
    EXPECT_EQ(syn_check_obsno(nullptr, 200, 1, 100), 198);
    EXPECT_EQ(cap.text(),
              "observation number out of range\n"
              "    Observation number must be between 1 and 100.\n");
}

// Variable lists as option arguments need a dataset.
class OptionVarlist : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds_ = ds_new(true, false);
        ds_tune_set_u64(ds_, &ds_->tune.seg.seg_size_suggested, 1024 * 1024);
        ds_->tune.seg.preallocate = 0;
        ASSERT_EQ(ds_start(ds_), 0);
        for (const char* n : {"price", "mpg", "weight", "length"}) ASSERT_EQ(syn_newvar(n, ST_FLOAT), 0);
    }
    void TearDown() override { ds_free(ds_); }
    dsadf* ds_ = nullptr;
};

TEST_F(OptionVarlist, NamesRangesAndErrors)
{
    int32_t vars[10];
    {
        Options o("by(pri weight-length)");
        EXPECT_EQ(syn_opt_varlist(o.get(), "by", 2, vars, 10), 3);
        EXPECT_EQ(vars[0], 1);
        EXPECT_EQ(vars[1], 3);
        EXPECT_EQ(vars[2], 4);
        EXPECT_EQ(o.leftover(0), "");
    }
    {
        Options o("by(price nosuch)");
        output_capture cap;
        EXPECT_EQ(syn_opt_varlist(o.get(), "by", 2, vars, 10), 0);
        EXPECT_EQ(cap.text(), "variable nosuch not found\n");
        EXPECT_EQ(o.leftover(), "option by() incorrectly specified\n");
    }
    {
        Options o("by(price mpg weight)");
        output_capture cap;
        EXPECT_EQ(syn_opt_varlist(o.get(), "by", 2, vars, 2), 0);
        EXPECT_EQ(o.leftover(), "option by() incorrectly specified\n");
    }
}

}  // namespace
