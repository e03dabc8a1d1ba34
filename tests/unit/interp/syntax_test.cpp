/*
 * Parses command lines into a syntax block and checks the variables, ranges, weights, conditions,
 * file names and options found, together with return codes and printed messages. Most tests call
 * the fixture's parse(), which resets the block, applies the test's own settings and keeps the
 * line alive, because cursor and option entries point into it. Settings of the session, such as
 * the by state, the version and the variable mark, are globals that steer the parser and are put
 * back afterwards. The last tests use the block, the weight helpers and the object-name reader
 * directly.
 */
#include "interp/syntax/syntax.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/exec/parse_snapshot.h"
#include "interp/syntax/weights.h"
#include "support/output_capture.h"
#include "syntax_fixture.h"

namespace {

// A current dataset a b c (e) income incdiff s with ten observations
// (a = 1 ... 10, s a str10) and a block with the dispatcher's defaults.
class Syntax : public SyntaxParseTest {
protected:
    // Variable numbers count from 1 in the order added: a is 1, b 2, c 3, (e) 4, income 5, incdiff
    // 6 and s 7. The expected lists below rely on this order.
    void SetUp() override
    {
        SyntaxParseTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"a", "b", "c", "(e)", "income", "incdiff"})
            ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 10, "s", "%10s"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 10, 1), 0);
        // Only a gets values, equal to the observation number, so a condition or weight on a can
        // be worked out from the observation alone.
        for (uint32_t o = 1; o <= 10; ++o) ds_set_num(ds_.get(), 1, o, o);
        // An if-condition sees variables up to this mark, so it must be set after the last
        // variable is added.
        cmd_var_mark = static_cast<int32_t>(ds_K);
        saved_version_ = set_version;
    }
    // These globals outlive the fixture. A by mode, a version or a snapshot left set would change
    // how the next test's lines are parsed.
    void TearDown() override
    {
        set_version = saved_version_;
        by_state = syn_by_state{};
        by_group_first = by_group_last = 0;
        cmd_in_program = 0;
        util_probe_flag = 0;
        syn_snapshot_drop();
        ds_.reset();
        SyntaxParseTest::TearDown();
    }

    // Copies just the first vl_n entries, since what lies behind them in the array does not belong
    // to the list.
    std::vector<int32_t> vars(const syn_block* b = nullptr) const
    {
        b = b ? b : block_.get();
        return std::vector<int32_t>(b->vl_vr, b->vl_vr + b->vl_n);
    }

    ds_ptr ds_;
    int16_t saved_version_ = 0;
};

// Opens the parts that the defaults refuse. The varlist, if and in parts are already optional
// after a reset, so they need no setting here.
void everything(syn_block* b)
{
    b->sp_wt = b->sp_using = b->sp_exp = b->sp_opts = SYN_OPTIONAL;
    b->wt_allowed = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I;
}

TEST_F(Syntax, EveryPartInAnyOrder)
{
    ASSERT_EQ(parse("a-c in 2/8 [fw=a*2] if a > 3 using \"my file\", detail level(90)",
                    [](syn_block* b) {
                        everything(b);
                        b->sp_exp = SYN_REFUSED;
                    }),
              0)
        << printed();
    EXPECT_EQ(vars(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(b()->has_vl, 1);
    EXPECT_EQ(b()->in_first, 2);
    EXPECT_EQ(b()->in_last, 8);
    EXPECT_STREQ(b()->in_text, "2/8");
    EXPECT_EQ(b()->wt_kind, SYN_WT_F);
    // The weight program is run for observation 3, where a is 3, so a*2 gives 6. The condition a >
    // 3 is false there and true from observation 4.
    EXPECT_EQ(expr_eval_num(b(), b()->wepgm, 3), 6);
    EXPECT_EQ(util_if_true_in(b(), 3), 0);
    EXPECT_EQ(util_if_true_in(b(), 4), 1);
    EXPECT_EQ(b()->ifpgm->zero_on_error, 1);
    EXPECT_STREQ(b()->using_fn, "my file");
    ASSERT_EQ(b()->opt_n, 2);
    // An option entry points into the line and has no end of its own, so the text from the first
    // option runs on through the second. The rfind at position 0 tests for a prefix.
    EXPECT_EQ(std::string(b()->opt_at[0]).rfind("detail level(90)", 0), 0u);
    EXPECT_EQ(std::string(b()->opt_at[1]), "level(90)");
    EXPECT_EQ(tok_rest(&cur_)[0], 0);  // the line is used up
    EXPECT_EQ(printed(), "");

    // Nothing written: the range is the whole dataset and the parts are off.
    ASSERT_EQ(parse(""), 0);
    EXPECT_EQ(b()->has_vl, 0);
    EXPECT_EQ(b()->has_in + b()->has_if + b()->has_wexp + b()->opt_n, 0);
    EXPECT_EQ(b()->in_first, 1);
    EXPECT_EQ(b()->in_last, 10);
    EXPECT_EQ(by_group_last, 10);
}

TEST_F(Syntax, RefusedRequiredAndRepeatedParts)
{
    auto refuse_all = [](syn_block* b) { b->sp_vl = b->sp_if = b->sp_in = SYN_REFUSED; };
    // In this table 101 means a part the command does not take, 100 a part that is missing, and
    // 198 a line that is malformed or gives a part twice.
    const struct {
        const char* line;
        spec_fn spec;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"a", refuse_all, 101, "varlist not allowed\n"},
        {"if a", refuse_all, 101, "if not allowed\n"},
        {"in 1", refuse_all, 101, "in range not allowed\n"},
        {"using f", nullptr, 101, "using not allowed\n"},
        {"[fw=a]", nullptr, 101, "weights not allowed\n"},
        {"= 1", nullptr, 101, "=exp not allowed\n"},
        {", x", nullptr, 101, "options not allowed\n"},
        {"", [](syn_block* b) { b->sp_vl = SYN_REQUIRED; }, 100, "varlist required\n"},
        {"a", [](syn_block* b) { b->sp_in = SYN_REQUIRED; }, 100, "in range required\n"},
        {"", [](syn_block* b) { b->sp_oneof = 1; }, 100, "varlist, if exp, or in range required\n"},
        {"", [](syn_block* b) { b->sp_using = SYN_REQUIRED; }, 100, "using required\n"},
        {"", [](syn_block* b) { b->sp_exp = SYN_REQUIRED; }, 100, "=exp required\n"},
        {"if a if b", nullptr, 198, "invalid syntax\n"},
        {"in 1 in 2", nullptr, 198, "invalid syntax\n"},
        {"using x using y", everything, 198, "invalid syntax\n"},
        {"[fw=a] [fw=b]", everything, 198, "too many weights\n"},
        {"[fw=a] = 2", everything, 198, "invalid syntax\n"},
        {"= 1 = 2", [](syn_block* b) { b->sp_exp = SYN_OPTIONAL; }, 198, "invalid syntax\n"},
        {"a b if a>1 junk", nullptr, 198, "invalid 'junk' \n"},
        {"in 1/2 junk", nullptr, 198, "invalid 'junk' \n"},
    };
    for (const auto& c : cases) {
        // The parse clears the capture first, so the message compared next belongs to this line
        // alone.
        EXPECT_EQ(parse(c.line, c.spec), c.rc) << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
    }
    // With sp_oneof an if-condition alone is enough.
    EXPECT_EQ(parse("if a", [](syn_block* b) { b->sp_oneof = 1; }), 0);
}

TEST_F(Syntax, ObservationRanges)
{
    // A negative number counts back from the last observation: with ten of them, -5 is 10 - 5 + 1
    // = 6 and -11 would fall before the first. With sp_in 2 the dataset's size is no limit: 1/1000
    // passes, l becomes SYN_OBS_MAX and negative numbers are refused.
    const struct {
        const char* range;
        uint8_t sp_in;
        int32_t rc, first, last;
        const char* message;
    } cases[] = {
        {"1/10", 0, 0, 1, 10, ""},
        {"f/l", 0, 0, 1, 10, ""},
        {"F/L", 0, 0, 1, 10, ""},
        {"-5/l", 0, 0, 6, 10, ""},
        {"3", 0, 0, 3, 3, ""},
        {"0", 0, 198, 0, 0, "'0' invalid observation number\n"},
        {"-0", 0, 198, 0, 0, "'-0' invalid observation number\n"},
        {"-11", 0, 198, 0, 0, "'-11' invalid observation number\n"},
        {"2/x", 0, 198, 0, 0, "'x' invalid observation number\n"},
        {"12345678901", 0, 198, 0, 0, "'12345678901' invalid observation number\n"},
        {"5/3", 0, 198, 0, 0, "observation numbers out of range\n"},
        {"1/11", 0, 198, 0, 0, "observation numbers out of range\n"},
        {"1/1000", 2, 0, 1, 1000, ""},
        {"5/l", 2, 0, 5, SYN_OBS_MAX, ""},
        {"-1", 2, 198, 0, 0, "'-1' invalid observation number\n"},
    };
    for (const auto& c : cases) {
        const std::string line = std::string("in ") + c.range;
        EXPECT_EQ(parse(line, [&](syn_block* b) { b->sp_in = c.sp_in; }), c.rc) << line;
        EXPECT_EQ(printed(), c.message) << line;
        // After an error the range is not checked, and the zeros in those rows are fillers.
        if (c.rc) continue;
        EXPECT_EQ(b()->in_first, c.first) << line;
        EXPECT_EQ(b()->in_last, c.last) << line;
        EXPECT_EQ(b()->has_in, 1) << line;
        EXPECT_EQ(b()->sp_in, 0) << line;  // an sp_in of 2 lasts for one parse
    }
    ASSERT_EQ(parse("in -5 / l"), 0);
    // The kept text is put together without the blanks written around the slash.
    EXPECT_STREQ(b()->in_text, "-5/l");
}

TEST_F(Syntax, WeightKinds)
{
    // The allowed column is a mask of kinds: 3 takes analytic and frequency weights, 6 leaves
    // importance weights out and 15 takes them too. A bare w or weight names no kind and yields
    // SYN_WT_NONE, which syn_weight_assumed can settle later. Short forms are fixed words, so freq
    // is known but fre is not.
    const struct {
        const char* line;
        uint8_t allowed;
        int32_t rc;
        uint8_t kind;
        const char* message;
    } cases[] = {
        {"[fw=a]", 3, 0, SYN_WT_F, ""},
        {"[freq=a]", 3, 0, SYN_WT_F, ""},
        {"[fweight = a]", 3, 0, SYN_WT_F, ""},
        {"[aw=a]", 3, 0, SYN_WT_A, ""},
        {"[cell=a]", 3, 0, SYN_WT_A, ""},
        {"[w=a]", 3, 0, SYN_WT_NONE, ""},
        {"[weight=a]", 3, 0, SYN_WT_NONE, ""},
        {"[iw=a]", 15, 0, SYN_WT_I, ""},
        {"[pw=a]", 3, 101, 0, "pweights not allowed\n"},
        {"[iweight=a]", 6, 101, 0, "iweights not allowed\n"},
        {"[f=a]", 15, 198, 0, "f unknown weight type\n"},
        {"[fre=a]", 15, 198, 0, "fre unknown weight type\n"},
        {"[fw a]", 15, 198, 0, "invalid syntax\n"},
        {"[fw=a", 15, 198, 0, "invalid syntax\n"},
        {"[fw=zz]", 15, 111, 0, "zz not found\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.line,
                        [&](syn_block* b) {
                            b->sp_wt = SYN_OPTIONAL;
                            b->wt_allowed = c.allowed;
                        }),
                  c.rc)
            << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
        if (c.rc) continue;
        EXPECT_EQ(b()->wt_kind, c.kind) << c.line;
        // What the user wrote and the kind in force agree straight after a parse.
        EXPECT_EQ(b()->wt_given, c.kind) << c.line;
        EXPECT_EQ(b()->has_wexp, 1) << c.line;
        EXPECT_EQ(b()->wt_old, 0) << c.line;
    }
    // Empty brackets after a varlist set nothing, even where weights are refused.
    ASSERT_EQ(parse("a b []"), 0);
    EXPECT_EQ(b()->has_wexp, 0);
    EXPECT_EQ(b()->vl_n, 2);
}

TEST_F(Syntax, OldFormWeightsAndTheExpression)
{
    // The old form needs weights allowed and =exp refused; only then can an equals sign stand for
    // a weight. The string type set here must be ignored for it.
    auto weights = [](syn_block* b) {
        b->sp_wt = SYN_OPTIONAL;
        b->sp_exp = SYN_REFUSED;
        b->exp_type = 1;
    };
    // Versions are held as hundredths, so 200 is 2.00 and still takes the old form, with a note.
    set_version = 200;
    ASSERT_EQ(parse("a = b", weights), 0);
    EXPECT_EQ(printed(), "(please avoid =exp old-style weight syntax)\n");
    EXPECT_EQ(b()->wt_old, 1);
    EXPECT_EQ(b()->wt_kind, SYN_WT_NONE);
    EXPECT_EQ(b()->exp_type, 0);  // weights are numeric
    // Inside a program the old form still works, but the note is not printed.
    cmd_in_program = 1;
    ASSERT_EQ(parse("a = b", weights), 0);
    EXPECT_EQ(printed(), "");
    cmd_in_program = 0;
    // From 3.00 the old form fails once the whole line was read.
    set_version = 300;
    // The unknown name in the condition gives 111 before the old form gives 198, which shows that
    // the weight is refused only at the end of the line.
    EXPECT_EQ(parse("a = b if zz", weights), 111);
    EXPECT_EQ(parse("a = b", weights), 198);
    EXPECT_EQ(printed(), "invalid syntax\n");

    // The =exp with its expected type.
    auto exp_of_type = [](int type) {
        return [type](syn_block* b) {
            b->sp_exp = SYN_OPTIONAL;
            b->exp_type = static_cast<uint8_t>(type);
        };
    };
    ASSERT_EQ(parse("= \"x\" + \"y\"", exp_of_type(1)), 0);
    EXPECT_EQ(b()->wepgm->result_kind, EXPR_STRING);
    // A string where a number is expected is a type mismatch, reported as 109.
    EXPECT_EQ(parse("= \"x\"", exp_of_type(0)), 109);
    // exp_plain 0 keeps the variables the expression reads.
    ASSERT_EQ(parse("= income + a * a",
                    [](syn_block* b) {
                        b->sp_exp = SYN_OPTIONAL;
                        b->exp_plain = 0;
                    }),
              0);
    ASSERT_NE(b()->wepgm->var_refs, nullptr);
    // The expression reads income once and a twice. Compacting merges the repeats, so two
    // variables remain.
    expr_refs_compact(b()->wepgm->var_refs);
    EXPECT_EQ(b()->wepgm->var_refs->count, 2);
    // A block reset leaves exp_plain as it is, so it has to be set back by hand.
    b()->exp_plain = 1;
}

TEST_F(Syntax, IfConditions)
{
    ASSERT_EQ(parse("if 1/(a-3) > 0 | a == 3"), 0);
    // For a = 4 the first half is 1/1 > 0 and holds. For a = 2 it is 1/-1, which is not above 0,
    // and a == 3 fails as well.
    EXPECT_EQ(util_if_true_in(b(), 4), 1);
    EXPECT_EQ(util_if_true_in(b(), 2), 0);
    // Located only.
    ASSERT_EQ(parse("if zz > 1, x", [](syn_block* b) {
                  b->sp_if = 4;
                  b->sp_opts = SYN_OPTIONAL;
              }),
              0);
    EXPECT_LT(b()->ifpgm->code_last, 0);
    EXPECT_EQ(std::string(b()->ifpgm->text_begin, b()->ifpgm->text_end), "zz > 1");
    EXPECT_EQ(b()->opt_n, 1);
    // Variables made after the command began are not seen, except with sp_in 2.
    cmd_var_mark = static_cast<int32_t>(ds_K) - 1;
    EXPECT_EQ(parse("if s == \"\""), 111);
    EXPECT_EQ(printed(), "s not found\n");
    EXPECT_EQ(parse("if s == \"\"", [](syn_block* b) { b->sp_in = 2; }), 0);
    // The parse with sp_in 2 looks past the mark, yet must leave it at the value it had.
    EXPECT_EQ(cmd_var_mark, static_cast<int32_t>(ds_K) - 1);
}

TEST_F(Syntax, UsingFileNames)
{
    // With sp_using 2 the file name may be left out, and a single blank stands for it; a name that
    // is present but malformed still fails. Compound quotes let a name hold quotes of its own.
    const struct {
        const char* line;
        uint8_t sp_using;
        int32_t rc;
        const char* file;
        const char* message;
    } cases[] = {
        {"using my.dta", 0, 0, "my.dta", ""},
        {"using `\"a \"b\" c\"'", 0, 0, "a \"b\" c", ""},
        {"using", 2, 0, " ", ""},
        {"using, x", 2, 0, " ", ""},
        {"using", 1, 198, "", "invalid file specification\n"},
        {"using, x", 0, 198, "", "invalid file specification\n"},
        {"using )", 2, 198, "", "invalid file specification\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.line,
                        [&](syn_block* b) {
                            b->sp_using = c.sp_using;
                            b->sp_opts = SYN_OPTIONAL;
                        }),
                  c.rc)
            << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
        if (!c.rc) {
            EXPECT_STREQ(b()->using_fn, c.file) << c.line;
            // Like an sp_in of 2, the value 2 is good for one parse, after which the block holds
            // 1.
            EXPECT_EQ(b()->sp_using, c.sp_using == 2 ? 1 : c.sp_using) << c.line;
        }
    }
}

TEST_F(Syntax, OptionsAreKeptAsPositions)
{
    auto options = [](syn_block* b) {
        b->sp_opts = SYN_OPTIONAL;
        b->sp_exp = SYN_OPTIONAL;
    };
    ASSERT_EQ(parse("a, a(b(c) d) e , if a > 2", options), 0);
    ASSERT_EQ(b()->opt_n, 2);
    // Counting from 0, the first option starts at character 3 and e at 13. The blank and the
    // parentheses nested in a(b(c) d) do not split it into more options.
    EXPECT_EQ(b()->opt_at[0], line_.c_str() + 3);
    EXPECT_EQ(b()->opt_at[1], line_.c_str() + 13);
    EXPECT_EQ(b()->has_if, 1);  // the second comma ended the options
    // The parser finds the options but marks none as used, and or-ing the two marks checks both at
    // once.
    EXPECT_EQ(b()->opt_used[0] | b()->opt_used[1], 0);

    // Builds a list of exactly 70 options, o0 to o69, which is the most a block takes. The next
    // line adds one more and gets 1003.
    std::string seventy = ",";
    for (int i = 0; i < 70; ++i) seventy += " o" + std::to_string(i);
    EXPECT_EQ(parse(seventy, options), 0);
    EXPECT_EQ(b()->opt_n, 70);
    EXPECT_EQ(parse(seventy + " o70", options), 1003);
    EXPECT_EQ(printed(), "too many options\n");
    EXPECT_EQ(parse(", a(b", options), 100);
    EXPECT_EQ(printed(), ") required\n");
    // The open quote swallows the closing parenthesis, and the quote is what gets reported, with
    // 198 rather than the 100 for a missing parenthesis.
    EXPECT_EQ(parse(", a(\"b) c", options), 198);
    EXPECT_EQ(printed(), "unmatched quote\n");
}

TEST_F(Syntax, RestOfTheLineBelongsToTheCommand)
{
    // With sp_rest set, a word the parser cannot place ends the parse without an error. Without
    // it, the same repeated if gives 198.
    auto rest = [](syn_block* b) { b->sp_rest = 1; };
    // A second if stops the parse; it is the cursor's current token.
    ASSERT_EQ(parse("a if a > 1 if b > 2", rest), 0);
    EXPECT_EQ(b()->has_if, 1);
    EXPECT_STREQ(cur_.token, "if");
    // The stopping word has already been read as the current token, so the rest of the line starts
    // just behind it. A command that goes on from here must look at the token first.
    EXPECT_STREQ(tok_rest(&cur_), " b > 2");
    // So does a word that begins no part.
    ASSERT_EQ(parse("if a > 1 to here", [](syn_block* b) {
                  b->sp_rest = 1;
                  b->sp_vl = SYN_REFUSED;
              }),
              0);
    EXPECT_STREQ(cur_.token, "to");
    EXPECT_STREQ(tok_rest(&cur_), " here");
}

TEST_F(Syntax, ExistingVariableLists)
{
    // A range follows dataset order, so c-incdiff covers 3 to 6 without the passed-over 4, and c-a
    // runs backwards and fails. An abbreviation must fit one variable: incd fits incdiff, but inc
    // also fits income. The list keeps the order written, not the dataset's.
    const struct {
        const char* line;
        int32_t rc;
        std::vector<int32_t> vars;
        const char* message;
    } cases[] = {
        {"a-c", 0, {1, 2, 3}, ""},
        {"a-a", 0, {1}, ""},
        {"c-incdiff", 0, {3, 5, 6}, ""},  // (e) is passed over
        {"_all", 0, {1, 2, 3, 5, 6, 7}, ""},
        {"incd in~e b", 0, {6, 5, 2}, ""},
        {"c-a", 111, {}, "variables out of order\n"},
        {"inc", 111, {}, "inc ambiguous abbreviation\n"},
        {"inc~", 111, {}, "inc~ ambiguous abbreviation\n"},
        {"zz", 111, {}, "variable zz not found\n"},
        {"a float", 101, {}, "float not allowed\n"},
        {"a _skip", 101, {}, "_skip not allowed\n"},
        {"a #b", 101, {}, "interactions not allowed\n"},
        {"L.a", 101, {}, "factor variables and time-series operators not allowed\n"},
        {"a (b c", 198, {}, "invalid syntax\n"},
        {"a) b", 101, {}, ") not allowed\n"},
        {"(a (b))", 101, {}, "( not allowed\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.line), c.rc) << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
        if (!c.rc) {
            EXPECT_EQ(vars(), c.vars) << c.line;
        }
    }
    // An empty list selects every variable but (e), without has_vl.
    ASSERT_EQ(parse("if a"), 0);
    EXPECT_EQ(vars(), (std::vector<int32_t>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(b()->has_vl, 0);
    // A refused varlist stays empty. The default of selecting the variables applies where a list
    // could have been written.
    ASSERT_EQ(parse("", [](syn_block* b) { b->sp_vl = SYN_REFUSED; }), 0);
    EXPECT_EQ(b()->vl_n, 0);
    // Operated elements where they are allowed need the time settings.
    EXPECT_EQ(parse("L.a", [](syn_block* b) { b->sp_ts = 0; }), 111);
    EXPECT_EQ(printed(), "time variable not set\n");
    // The element limit: maxvar names.
    const uint32_t saved = ds_maxvar;
    // Two names just fit the lowered limit and a third does not. The limit is a global, so it is
    // put back below.
    ds_maxvar = 2;
    EXPECT_EQ(parse("a b"), 0);
    EXPECT_EQ(parse("a b c"), 103);
    EXPECT_EQ(printed(), "too many variables specified\n");
    ds_maxvar = saved;
}

TEST_F(Syntax, VariableListGroups)
{
    // An entry of vl_grp is the index in the list where that group starts, and the entry after the
    // last group holds the length of the whole list. For a (b c) s the group starts at 1 and the
    // next entry is 4, not 3, so the end of the last group is not told apart from names after it.
    const struct {
        const char* line;
        int32_t ngrp;
        std::vector<int32_t> grp;
    } cases[] = {
        {"(a b) (c s)", 2, {0, 2, 4, 0, 0}},
        {"a (b c) s", 1, {1, 4, 0, 0, 0}},
        {"a b", 0, {2, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(parse(c.line), 0) << c.line;
        EXPECT_EQ(b()->vl_ngrp, c.ngrp) << c.line;
        EXPECT_EQ(std::vector<int32_t>(b()->vl_grp, b()->vl_grp + 5), c.grp) << c.line;
    }
    // Four groups and the closing length fill the five entries looked at above, and a fifth group
    // is refused.
    EXPECT_EQ(parse("(a) (b) (c) (s) (a)"), 198);
}

TEST_F(Syntax, NewVariableLists)
{
    // With vl_exist 0 the names are variables to create, and sp_skip lets _skip hold a place in
    // the list.
    auto fresh = [](syn_block* b) {
        b->vl_exist = 0;
        b->sp_skip = 1;
    };
    const uint32_t k = ds_K;
    // A type before parentheses covers the names inside them and a type before a name covers that
    // name, while z has none and becomes float. The new variables follow the seven existing ones
    // as 8 to 11.
    ASSERT_EQ(parse("double(x y) z int w", fresh), 0) << printed();
    EXPECT_EQ(vars(), (std::vector<int32_t>{8, 9, 10, 11}));
    EXPECT_EQ(std::vector<uint16_t>(ds_typ + k, ds_typ + k + 4),
              (std::vector<uint16_t>{ST_DOUBLE, ST_DOUBLE, ST_FLOAT, ST_INT}));

    ASSERT_EQ(parse("x01-x03 _skip(2) q:lbl _skip", fresh), 0) << printed();
    // A skipped place is stored as -1, and _skip(2) gives two of them. The variables go on from
    // 12, because the first parse really added four to the dataset.
    EXPECT_EQ(vars(), (std::vector<int32_t>{12, 13, 14, -1, -1, 15, -1}));
    // The name array counts from 0, so index 12 is variable 13, the second of the range. The zeros
    // in x01-x03 are not kept: it is named x2.
    EXPECT_STREQ(ds_nam + 12 * DS_NAME_SIZE, "x2");
    EXPECT_STREQ(ds_lbl + 14 * DS_NAME_SIZE, "lbl");

    // These lines fail for the range order, the missing start number, the label on a string, a
    // name already taken, and words or parentheses out of place.
    const struct {
        const char* line;
        int32_t rc;
        const char* message;
    } failures[] = {
        {"y3-y1", 198, "invalid syntax\n"},
        {"t-t3", 198, "invalid syntax\n"},
        {"str10 u:lbl", 181, "may not label strings\n"},
        {"a", 110, "variable a already defined\n"},
        {"_all", 101, "_all not allowed\n"},
        {"double(v int w)", 101, "int not allowed\n"},
        {"m)", 101, ") not allowed\n"},
        {"double(n", 198, "invalid syntax\n"},
        {"_skip(0)", 198, "invalid syntax\n"},
    };
    for (const auto& c : failures) {
        EXPECT_EQ(parse(c.line, fresh), c.rc) << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
    }
    // The reset has cleared sp_skip, so _skip is refused again for a new variable list.
    EXPECT_EQ(parse("_skip", [](syn_block* b) { b->vl_exist = 0; }), 101);
    EXPECT_EQ(printed(), "_skip not allowed\n");
}

// This reader takes a list inside an option. It writes to the caller's array, not to the block,
// and stops at the given closing character or at the end of the text.
TEST_F(Syntax, OptionVariableLists)
{
    const struct {
        const char* text;
        // The capacity is the number of entries the caller has room for. Three names with room for
        // 2 give 103, and no row may pass more than the 10 entries of out.
        int32_t capacity;
        int32_t rc;
        std::vector<int32_t> vars;
        const char* message;
    } cases[] = {
        {"a c-income) more", 10, 0, {1, 3, 5}, ""},
        {"_all", 10, 0, {1, 2, 3, 5, 6, 7}, ""},
        {"a b c", 2, 103, {}, "too many variables specified\n"},
        {"a long", 10, 101, {}, "long not allowed\n"},
        {"a if", 10, 198, {}, "if is invalid variable name\n"},
        {"a [b]", 10, 198, {}, "[ is invalid variable name\n"},
        {"L.a", 10, 101, {}, "factor variables and time-series operators not allowed\n"},
    };
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.text);
        int32_t out[10], n = -1;
        capture_->clear();
        EXPECT_EQ(syn_varlist_into(&cur, out, &n, c.capacity, ')'), c.rc) << c.text;
        EXPECT_EQ(printed(), c.message) << c.text;
        if (c.rc) continue;
        EXPECT_EQ(std::vector<int32_t>(out, out + n), c.vars) << c.text;
    }
}

TEST_F(Syntax, ByPrefix)
{
    // Mode 1 stands for the first group, here observations 3 to 5.
    by_state.mode = 1;
    by_group_first = 3;
    by_group_last = 5;
    // Commands refuse by unless they say otherwise.
    EXPECT_EQ(parse("a"), 190);
    EXPECT_EQ(printed(), "request may not be combined with by\n");
    auto byable = [](syn_block* b) { b->sp_by = SYN_OPTIONAL; };
    EXPECT_EQ(parse("a in 1/2", byable), 190);
    EXPECT_EQ(printed(), "'in' may not be combined with 'by'\n");
    ASSERT_EQ(parse("a", byable), 0);
    // The group's bounds are delivered as if an in range had been written, which is why the user
    // may not give one as well.
    EXPECT_EQ(b()->has_in, 1);
    EXPECT_EQ(b()->in_first, 3);
    EXPECT_EQ(b()->in_last, 5);
    by_state = syn_by_state{};
    // A program called under by may not take a range either.
    by_state.prog_args = 1;
    EXPECT_EQ(parse("in 1/2"), 190);
    EXPECT_EQ(printed(), "'in' may not be combined with 'by'\n");
}

TEST_F(Syntax, ByParsesTheLineOnceForAllGroups)
{
    // The parse goes into the dispatcher's own block instead of the fixture's, so the fixture's
    // vars() has to be given that block.
    syn_block& e = cmd_dispatch_block;
    auto spec = [](syn_block* b) {
        b->sp_wt = b->sp_opts = SYN_OPTIONAL;
        b->sp_by = SYN_OPTIONAL;
    };
    by_state.mode = 1;
    by_group_first = 1;
    by_group_last = 4;
    ASSERT_EQ(parse("c a if a > 2 [aw=a], detail", spec, &e), 0) << printed();
    const char* option = e.opt_at[0];

    // Later groups: the line is not read, the first group's parse comes back.
    by_state.mode = 2;
    by_group_first = 5;
    by_group_last = 10;
    // Spoiling two fields shows that their values come back from the snapshot and were not simply
    // left in the block.
    e.vl_n = 0;
    e.has_if = 0;
    const std::string later = "zz";  // not read: it would fail
    tok_init(&cur_, later.c_str());
    // Calls syn_parse directly, because the fixture's parse() would reset the block and replace
    // line_, into which the saved option position points.
    ASSERT_EQ(syn_parse(&cur_, &e), 0);
    EXPECT_EQ(vars(&e), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(e.has_if, 1);
    EXPECT_EQ(e.wt_kind, SYN_WT_A);
    // The range is taken from the current group's bounds and not from the snapshot, which was
    // saved for observations 1 to 4.
    EXPECT_EQ(e.in_first, 5);
    EXPECT_EQ(e.in_last, 10);
    ASSERT_EQ(e.opt_n, 1);
    EXPECT_EQ(e.opt_at[0], option);
    EXPECT_EQ(util_if_true_in(&e, 6), 1);
    // The restored programs still run: a is 6 at observation 6, which passes a > 2, and the weight
    // at observation 7 is 7.
    EXPECT_EQ(expr_eval_num(&e, e.wepgm, 7), 7);

    // The last group drops the snapshot.
    by_state.last_group = 1;
    // The parse is loaded first and the snapshot dropped after, so the last group still gets its
    // two variables.
    ASSERT_EQ(syn_parse(&cur_, &e), 0);
    EXPECT_EQ(e.vl_n, 2);
    EXPECT_EQ(obj_find_plain("symbol", OBJ_VARLIST), nullptr);
}

TEST_F(Syntax, IfInOnly)
{
    auto spec = [](syn_block* b) { b->sp_opts = SYN_OPTIONAL; };
    // The fixture's parse() ends in syn_parse, so the steps it takes before that are repeated here
    // for the narrower entry point.
    syn_block_reset(b());
    spec(b());
    line_ = "if a > 4 in 2/6, detail";
    tok_init(&cur_, line_.c_str());
    ASSERT_EQ(syn_parse_ifin(&cur_, b()), 0);
    EXPECT_EQ(b()->in_first, 2);
    EXPECT_EQ(b()->in_last, 6);
    EXPECT_EQ(util_if_true_in(b(), 5), 1);
    EXPECT_EQ(b()->opt_n, 1);
    // A varlist, a weight and a repeated if get the same plain 198, without the more exact
    // messages of the full parser.
    for (const char* line : {"a", "[fw=a]", "if a if b"}) {
        tok_init(&cur_, line);
        capture_->clear();
        EXPECT_EQ(syn_parse_ifin(&cur_, b()), 198) << line;
    }
    EXPECT_EQ(printed(), "invalid syntax\n");
}

TEST_F(Syntax, ImplicitEquals)
{
    const struct {
        const char* line;
        bool has_exp;
        int32_t rc;
    } cases[] = {{"3 + 4", true, 0}, {"= 3", true, 0}, {"", false, 0}, {", x", false, 0}, {"-2", true, 0}};
    for (const auto& c : cases) {
        syn_block_reset(b());
        b()->sp_vl = SYN_REFUSED;
        b()->sp_exp = b()->sp_opts = SYN_OPTIONAL;
        tok_init(&cur_, c.line);
        // This must run between setting up the cursor and parsing. It lets 3 + 4 be read as = 3 +
        // 4, leaves an equals sign already there alone, and adds nothing to an empty line or
        // before a comma.
        syn_implicit_eq(&cur_);
        EXPECT_EQ(syn_parse(&cur_, b()), c.rc) << c.line;
        EXPECT_EQ(b()->has_wexp, c.has_exp) << c.line;
    }
    // The block still holds the last row, so this evaluates -2 and shows that the minus sign went
    // into the expression.
    EXPECT_EQ(expr_eval_num(b(), b()->wepgm, 1), -2);
}

TEST_F(Syntax, ClearOption)
{
    // The word counts when it stands whole after the comma that begins the options. It does not
    // count inside parentheses or brackets, after a second comma has ended the options, or behind
    // an unmatched parenthesis.
    const struct {
        const char* line;
        bool clears;
    } cases[] = {
        {"using x, clear", true},     {"a b, replace clear", true}, {"a, x(clear)", false}, {"a clear", false},
        {"a, cl", false},             {"a, x , clear", false},      {"a ) , clear", false}, {"a [b, clear]", false},
    };
    for (const auto& c : cases) {
        // A row that clears leaves no variables, so the next one first needs data again. Otherwise
        // an empty dataset would look as if that row had cleared it.
        if (ds_K == 0) {
            ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, "a", "%9.0g"), 0);
            ASSERT_EQ(ds_add_obs(ds_.get(), 1, 1), 0);
        }
        tok_cursor cur;
        tok_init(&cur, c.line);
        syn_opt_clear(&cur);
        EXPECT_EQ(ds_K == 0 && ds_N == 0, c.clears) << c.line;
        EXPECT_EQ(tok_rest(&cur), c.line) << c.line;  // nothing consumed
    }
    // Without data nothing is cleared: the dataset's file name stays.
    ds_.reset();
    // S_FN serves as the witness: it would not survive a clear, so finding it unchanged shows that
    // none took place.
    mac_set("S_FN", "kept.dta");
    tok_cursor cur;
    tok_init(&cur, ", clear");
    syn_opt_clear(&cur);
    ASSERT_NE(mac_find("S_FN"), nullptr);
    EXPECT_STREQ(mac_find("S_FN"), "kept.dta");
    mac_drop("S_FN");
}

TEST(SyntaxWords, KeywordsAndUrls)
{
    // Keywords are matched by case, so If is an ordinary word. A bracket counts only for the
    // second function, which also takes it with text attached, as in [fw.
    for (const char* w : {"", "with", "using", "if", "in", "%", "=", ","}) EXPECT_TRUE(syn_is_keyword(w)) << w;
    for (const char* w : {"If", "use", "[", "x"}) EXPECT_FALSE(syn_is_keyword(w)) << w;
    EXPECT_TRUE(syn_is_keyword_or_bracket("[fw"));
    // A URL needs a scheme before :// that is not empty and has no blank in it; hyphens and digits
    // are fine. The second function also accepts a path from the root.
    const struct {
        const char* text;
        bool url, url_or_abs;
    } cases[] = {
        {"http://x.org/a", true, true}, {"my-site2://x", true, true}, {"://x", false, false},
        {"/usr/x", false, true},        {"a b://x", false, false},    {"file.do", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prog_is_url(c.text), c.url) << c.text;
        EXPECT_EQ(prog_is_url_or_abs(c.text), c.url_or_abs) << c.text;
    }
    EXPECT_FALSE(prog_is_url(nullptr));
}

TEST(SyntaxBlock, ResetAndNestedUse)
{
    syn_local_block b;
    ASSERT_EQ(b.init_rc(), 0);
    EXPECT_EQ(b->sp_ts, SYN_REFUSED);
    EXPECT_EQ(b->sp_opts, SYN_REFUSED);
    EXPECT_EQ(b->wt_allowed, SYN_WT_A | SYN_WT_F);
    EXPECT_EQ(b->vl_exist, 1);
    EXPECT_EQ(b->exp_plain, 1);
    ASSERT_NE(b->ifpgm, nullptr);
    ASSERT_NE(b->vl_vr, nullptr);

    b->sp_vl = SYN_REQUIRED;
    b->sp_opts = 0;
    b->exp_plain = 0;
    b->fvopt[4] = 1;
    // A nested parse would overwrite the settings a command has made on its block, so they can be
    // saved, the block reset and used, and the settings restored.
    const syn_spec_saved saved = syn_spec_save(b.get());
    syn_block_reset(b.get());
    EXPECT_EQ(b->sp_vl, SYN_OPTIONAL);
    EXPECT_EQ(b->sp_opts, SYN_REFUSED);
    // exp_plain and fvopt keep their values across a reset, so whoever changes them has to set
    // them back.
    EXPECT_EQ(b->exp_plain, 0);  // not the dispatcher's to reset
    EXPECT_EQ(b->fvopt[4], 1);
    syn_spec_restore(b.get(), saved);
    EXPECT_EQ(b->sp_vl, SYN_REQUIRED);
    EXPECT_EQ(b->sp_opts, 0);
}

TEST(SyntaxBlock, VarlistFollowsAMovedVariable)
{
    syn_local_block b;
    // The final -1 is a skipped place and names no variable, so a move must leave it as it is.
    const int32_t list[] = {1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 6; ++i) {
        b->vl_vr[i] = list[i];
        b->vl_rcp[i] = syn_vl_rec{nullptr, list[i]};
    }
    b->vl_n = 6;
    // Variable 2 becomes 4, 3 becomes 2 and 4 becomes 3, while 1 and 5 lie outside the move. The
    // places in the list stay put and just the numbers change, in vl_vr and vl_rcp alike.
    syn_varlist_moved(b.get(), 2, 4);  // 2 goes behind 4: 3 and 4 move left
    EXPECT_EQ(std::vector<int32_t>(b->vl_vr, b->vl_vr + 6), (std::vector<int32_t>{1, 4, 2, 3, 5, -1}));
    EXPECT_EQ(b->vl_rcp[1].var, 4);
    syn_varlist_moved(b.get(), 4, 2);  // and back
    EXPECT_EQ(std::vector<int32_t>(b->vl_vr, b->vl_vr + 6), (std::vector<int32_t>{1, 2, 3, 4, 5, -1}));
}

// ---- Weight and object-name helpers ---------------------------------------------------

TEST(Weights, NamesOfTheKinds)
{
    char name[16];
    // A value that is no single known kind, such as 0 or the mask 3, gets the name pweight.
    const struct {
        int kind;
        const char* name;
    } cases[] = {{1, "aweight"}, {2, "fweight"}, {4, "pweight"}, {8, "iweight"}, {0, "pweight"}, {3, "pweight"}};
    for (const auto& c : cases) EXPECT_STREQ(syn_weight_name(name, c.kind), c.name) << c.kind;
}

TEST(Weights, AssumedKindAndItsNote)
{
    // The kind becomes the command's own choice unless the user gave one. The note is extra: it
    // appears for a weight written without a kind in the new form, outside a program or when
    // probing, and not again for later by groups, which have mode 2.
    const struct {
        const char* what;
        uint8_t has_wexp, wt_kind, wt_old, in_program, probe, by_mode;
        int kind;
        uint8_t result;
        const char* note;
    } cases[] = {
        {"plain weight", 1, 0, 0, 0, 0, 0, SYN_WT_A, SYN_WT_A, "(analytic weights assumed)\n"},
        {"frequency", 1, 0, 0, 0, 0, 0, SYN_WT_F, SYN_WT_F, "(frequency weights assumed)\n"},
        {"importance", 1, 0, 0, 0, 0, 0, SYN_WT_I, SYN_WT_I, "(importance weights assumed)\n"},
        {"sampling", 1, 0, 0, 0, 0, 0, SYN_WT_P, SYN_WT_P, "(sampling weights assumed)\n"},
        {"kind given", 1, SYN_WT_A, 0, 0, 0, 0, SYN_WT_F, SYN_WT_A, ""},
        {"no weights", 0, 0, 0, 0, 0, 0, SYN_WT_A, SYN_WT_A, ""},
        {"old form", 1, 0, 1, 0, 0, 0, SYN_WT_A, SYN_WT_A, ""},
        {"in a program", 1, 0, 0, 1, 0, 0, SYN_WT_A, SYN_WT_A, ""},
        {"program probing", 1, 0, 0, 1, 1, 0, SYN_WT_A, SYN_WT_A, "(analytic weights assumed)\n"},
        {"by replay", 1, 0, 0, 0, 0, 2, SYN_WT_A, SYN_WT_A, ""},
    };
    for (const auto& c : cases) {
        syn_block b;
        b.has_wexp = c.has_wexp;
        b.wt_kind = b.wt_given = c.wt_kind;
        b.wt_old = c.wt_old;
        cmd_in_program = c.in_program;
        util_probe_flag = c.probe;
        by_state.mode = c.by_mode;
        output_capture cap;
        syn_weight_assumed(&b, c.kind);
        EXPECT_EQ(b.wt_kind, c.result) << c.what;
        EXPECT_EQ(b.wt_given, c.result) << c.what;
        EXPECT_EQ(cap.text(), c.note) << c.what;
    }
    // The last row leaves mode 2 set, under which a later parse would look for a snapshot instead
    // of reading its line.
    cmd_in_program = util_probe_flag = 0;
    by_state = syn_by_state{};
}

class ObjectNames : public InterpTest {
protected:
    static constexpr int32_t KIND = OBJ_SCALAR;
    void SetUp() override
    {
        InterpTest::SetUp();
        // Scalars left over from earlier would be found as well, so the type is emptied before a
        // and b are made.
        obj_free_type(KIND);
        for (const char* name : {"a", "b"}) ASSERT_NE(obj_new(name, KIND, 8, 8), nullptr);
    }
    void TearDown() override
    {
        obj_free_type(KIND);
        InterpTest::TearDown();
    }
    // Puts the line on the command cursor and returns the reader's result. With keep set the
    // cursor ends behind the names; without it the cursor goes back to the start of the line.
    int32_t names(const char* line, int allow_empty, int keep)
    {
        exec_line_set(line);
        capture_->clear();
        return syn_parse_objnames(&cmd_cursor, KIND, allow_empty, keep, "scalar");
    }
};

TEST_F(ObjectNames, ListsOfExistingObjects)
{
    // The result -1 stands for _all and -2 for an empty list where that is allowed. An if after
    // the names ends the list when keep is set, but without keep the names must fill the whole
    // line.
    const struct {
        const char* line;
        int allow_empty, keep;
        int32_t result;
        const char* rest;  // where the cursor is left
        const char* message;
    } cases[] = {
        {"a b _all", 0, 0, -1, "a b _all", ""},
        {"a b", 0, 0, 0, "a b", ""},
        {"a b", 0, 1, 0, "", ""},
        {"", 1, 0, -2, "", ""},
        {"", 0, 0, 100, "", "name or _all required\n"},
        {"a zz", 0, 0, 111, nullptr, "scalar zz not found\n"},
        {"a 1x", 0, 0, 198, nullptr, "1x invalid name\n"},
        {"a b if x", 0, 1, 0, " if x", ""},
        {"a b if x", 0, 0, 198, "a b if x", "invalid syntax\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(c.line, c.allow_empty, c.keep), c.result) << c.line;
        EXPECT_EQ(capture_->text(), c.message) << c.line;
        // A null rest marks the failures after which the cursor's place is not checked.
        if (c.rest) {
            EXPECT_STREQ(tok_rest(&cmd_cursor), c.rest) << c.line;
        }
    }
}

}  // namespace
