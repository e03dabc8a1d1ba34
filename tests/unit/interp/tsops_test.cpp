/*
 * Checks time-series operators from their text to their values. Operator texts are parsed into
 * records and written back in canonical form, then used as prefixes in varlists, single names and
 * expressions. Values are looked up by time rather than by position, so most tests first declare a
 * time variable with tsset() and then load it, either through syn_ts_settings() or by parsing a
 * list with an effective operator. The settings, the sort list and the by-group bounds are
 * globals, which the fixture resets between tests.
 */
#include "interp/syntax/tsops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/names.h"
#include "interp/syntax/weights.h"
#include "syntax_fixture.h"

namespace {

// Variables of the current dataset: t (time), p (panel), x, by (byte),
// s (str10), lx (long), longvariablename; six observations.
enum : int32_t { T = 1, P = 2, X = 3, BY = 4, STR = 5, LX = 6, LONG = 7 };

class Tsops : public SyntaxParseTest {
protected:
    void SetUp() override
    {
        SyntaxParseTest::SetUp();
        // An ASSERT that fails here leaves SetUp at once, and the test body is then skipped.
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        const struct {
            const char* name;
            uint16_t type;
        } vars[] = {{"t", ST_DOUBLE}, {"p", ST_FLOAT}, {"x", ST_DOUBLE},          {"by", ST_BYTE},
                    {"s", 10},        {"lx", ST_LONG}, {"longvariablename", ST_FLOAT}};
        // The order of creation gives the variables their numbers, so this table must stay in step
        // with the enum above.
        for (const auto& v : vars) ASSERT_EQ(ds_add_var(ds_.get(), v.type, v.name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
        // Time 4 is left out on purpose: observation 4 has time 5, which separates a lag in time
        // from a step back of one row.
        fill(T, {1, 2, 3, 5, 6, 7});
        fill(P, {1, 1, 1, 1, 1, 1});
        fill(X, {1, 2, 4, 8, 16, 32});
        fill(BY, {1, 3, 6, 10, 15, 21});
        fill(LX, {5, 6, 7, 8, 9, 10});
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        dm_char_clear_all();
        // The settings, by-group bounds and probe flag are globals; left as they are, they would
        // change how the next test parses and evaluates.
        syn_ts = syn_ts_state{};
        by_group_first = by_group_last = 0;
        util_probe_flag = 0;
        ds_.reset();
        SyntaxParseTest::TearDown();
    }

    void fill(int32_t var, const std::vector<double>& values)
    {
        // Variables and observations count from 1, so values[0] goes to observation 1.
        // Observations beyond the end of the list keep what they had.
        for (size_t o = 0; o < values.size(); ++o)
            ds_set_num(ds_.get(), static_cast<uint32_t>(var), static_cast<uint32_t>(o + 1), values[o]);
    }
    // Declares the time settings and sorts by them (the data are in order).
    void tsset(const char* tvar, const char* panel = "", const char* delta = "")
    {
        // Only the characteristics and the sort list change here. The values in syn_ts follow when
        // the settings are next read, so a test that evaluates directly must call
        // syn_ts_settings() afterwards.
        dm_char_set("_dta", "_TStvar", tvar);
        dm_char_set("_dta", "_TSpanel", panel);
        dm_char_set("_dta", "_TSdelta", delta);
        const int32_t t = syn_var_index(tvar), p = *panel ? syn_var_index(panel) : 0;
        int i = 0;
        // The sort list holds variable numbers, panel before time, and ends with 0: tsset("t",
        // "p") gives 2, 1, 0. No rows are moved, so the data must already be in that order.
        if (p) ds_srt[i++] = static_cast<int16_t>(p);
        ds_srt[i++] = static_cast<int16_t>(t);
        ds_srt[i] = 0;
    }
    // The shared parse with time-series operators allowed before spec.
    int32_t parse(const std::string& line, const spec_fn& spec = nullptr)
    {
        // The caller's spec runs after the default is set and can therefore override it, as the
        // test of refused operators does.
        return SyntaxParseTest::parse(line, [&spec](syn_block* b) {
            b->sp_ts = SYN_OPTIONAL;
            if (spec) spec(b);
        });
    }
    // The elements of the parsed list as written in canonical form.
    std::string elements() const
    {
        std::string s;
        const syn_block* b = block_.get();
        for (int32_t i = 0; i < b->vl_n; ++i) {
            if (i) s += ' ';
            // An element without an operator has no record and comes out as the bare variable
            // name.
            s += syn_tsvar_text(syn_var_tsop(b, i), syn_var_base(b, i));
        }
        return s;
    }
    // The value of the operator text applied to variable var at obs.
    double value(const char* ops, int32_t var, int64_t obs)
    {
        syn_tsop rec;
        // A text that fails to parse is reported but does not stop the evaluation, so operator
        // texts given here should be valid ones.
        EXPECT_EQ(syn_tsop_parse(&rec, ops), 0) << ops;
        return syn_tsop_value(&rec, var, obs);
    }

    ds_ptr ds_;
};

// Turns a number into text so that missing values can be compared like the others. Values from
// MV_SYS upward are missing: letter 0 gives ".", letter 1 gives ".a". Other numbers keep the six
// significant digits of %g.
std::string show(double x)
{
    if (x >= MV_SYS) return mv_letter(x) == 0 ? "." : std::string(".") + static_cast<char>('a' + mv_letter(x) - 1);
    char buf[32];
    snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

TEST_F(Tsops, OperatorTextsAndTheirCanonicalForm)
{
    // Lags add up and leads count against them, so F2L is a lead of 1 and LF cancels to nothing.
    // Differences add up too, and the limit of 20 applies to each one as written: D20D20 passes as
    // D40 while D21 fails. Seasonal differences are sorted by span, S12S4 becoming S4S12. The
    // canonical order is lag or lead, then D, then S, in at most 19 characters.
    const struct {
        const char* text;
        int32_t rc;
        const char* canonical;
        const char* message;
    } cases[] = {
        {"L", 0, "L", ""},
        {"L1", 0, "L", ""},
        {"LL", 0, "L2", ""},
        {"LF", 0, "", ""},
        {"F2L", 0, "F", ""},
        {"L-1", 0, "F", ""},
        {"l2d", 0, "L2D", ""},
        {"D0", 0, "", ""},
        {"S0", 0, "", ""},
        {"S12S4", 0, "S4S12", ""},
        {"SS12", 0, "SS12", ""},
        {"S4s4", 0, "S4S4", ""},
        {"D20D20", 0, "D40", ""},
        {"L.D", 0, "LD", ""},
        {"d s12 l", 0, "LDS12", ""},
        {"L2147483646", 0, "L2147483646", ""},
        {"L1000000000D20S1000", 0, "L1000000000D20S1000", ""},  // 19 characters
        {"D21", 198, "", "D21:  operator invalid:  D20 is maximum allowed difference\n"},
        {"X", 198, "", "X:  operator invalid\n"},
        {"L-", 198, "", "L-:  operator invalid\n"},
        {"D-1", 198, "", "D-1:  operator invalid\n"},
        {"S-12", 198, "", "S-12:  operator invalid\n"},
        {"2L", 198, "", "2L:  operator invalid\n"},
        {"L2147483647", 198, "", "L2147483647:  operator invalid\n"},
        {"S1S2S3S4S5S6S7S8S9", 1000, "", "S1S2S3S4S5S6S7S8S9:  operator too long\n"},
        {"L1000000000D20S10000", 1000, "", "L1000000000D20S10000:  operator too long\n"},
        {"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLX", 198, "", "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLX\noperator invalid\n"},
        {"B", 101, "", "factor variables not allowed\n"},
        {"i", 101, "", "factor variables not allowed\n"},
        {"o", 101, "", "o. operator not allowed\n"},
    };
    for (const auto& c : cases) {
        syn_tsop rec;
        // Drops the output of the case before, so that the message compared below belongs to this
        // text alone.
        capture_->clear();
        EXPECT_EQ(syn_tsop_parse(&rec, c.text), c.rc) << c.text;
        EXPECT_EQ(printed(), c.message) << c.text;
        if (!c.rc) {
            EXPECT_STREQ(syn_tsop_text(&rec, 0), c.canonical) << c.text;
            // A record counts as empty exactly when its canonical text is empty, as for LF, D0 and
            // S0.
            EXPECT_EQ(syn_tsop_empty(&rec), !*c.canonical) << c.text;
        }
    }
    syn_tsop rec;
    ASSERT_EQ(syn_tsop_parse(&rec, "L2D"), 0);
    // With 1 as second argument the text gets its dot, ready to stand before a name; a null record
    // gives an empty text, not a lone dot.
    EXPECT_STREQ(syn_tsop_text(&rec, 1), "L2D.");
    EXPECT_STREQ(syn_tsop_text(nullptr, 1), "");

    // While probing nothing is printed and every failure is 1.
    util_probe_flag = 1;
    capture_->clear();
    // Outside probing these two texts fail with 198 and 101.
    EXPECT_EQ(syn_tsop_parse(&rec, "D21"), 1);
    EXPECT_EQ(syn_tsop_parse(&rec, "B"), 1);
    EXPECT_EQ(printed(), "");
    util_probe_flag = 0;

    // The compiler's quiet check.
    char out[20];
    // The result includes the dot, so the longest canonical text of 19 characters would need 21
    // bytes with the dot and the ending null, one more than out holds.
    EXPECT_EQ(syn_tsop_check("l.d", out), 0);
    EXPECT_STREQ(out, "LD.");
    EXPECT_EQ(syn_tsop_check("", out), 198);
    EXPECT_EQ(syn_tsop_check("Q", out), 198);
    EXPECT_EQ(syn_tsop_check("L1000000000D20S1000", out), 198);  // no room for the dot
    EXPECT_EQ(printed(), "");
}

TEST_F(Tsops, OperatedVarlistElements)
{
    tsset("t");
    // ts_n counts distinct operator records, not operated elements: L(1/2).(x lx) gives four
    // elements but two records. A lag of 0 takes no record, so L(0/1).x needs just one. The lags 1
    // to 100 with a lead would make 101 records and fail with 1000, whereas a numlist of 101
    // numbers is itself refused with 198.
    const struct {
        const char* line;
        int32_t rc;
        const char* elements;
        int32_t ts_n;
        const char* message;
    } cases[] = {
        {"LL.x l2d.x S12S4.x", 0, "L2.x L2D.x S4S12.x", 3, ""},
        {"L(1/3).x", 0, "L.x L2.x L3.x", 3, ""},
        {"L(0/1).x", 0, "x L.x", 1, ""},
        {"F(-1 1).x", 0, "L.x F.x", 2, ""},
        {"L(1/2).(x lx)", 0, "L.x L2.x L.lx L2.lx", 2, ""},
        {"L.(D.x lx)", 0, "LD.x L.lx", 2, ""},
        {"L.x D.x L.lx x", 0, "L.x D.x L.lx x", 2, ""},  // equal records are shared
        {"LF.x D0.lx", 0, "x lx", 0, ""},
        {"(L.x lx) D.x", 0, "L.x lx D.x", 2, ""},
        {"D.l~x", 0, "D.lx", 1, ""},
        {"D21.x", 198, "", 0, "D21:  operator invalid:  D20 is maximum allowed difference\n"},
        {"L.s", 109, "", 0, "s:  may not use time-series operators on string variables\n"},
        {"L(1/a).x", 198, "", 0, "L(1/a)\nnumlist in operator invalid\n"},
        {"L(x", 198, "", 0, "invalid varlist\n"},
        {"L.", 198, "", 0, "invalid varlist\n"},
        {"L.zz", 111, "", 0, "variable zz not found\n"},
        {"B.x", 101, "", 0, "factor variables not allowed\n"},
        {"L(1/100).x F.x", 1000, "", 0, "too many time-series operators\n"},
        {"L(1/101).x", 198, "", 0, "L(1/101)\nnumlist in operator invalid\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.line), c.rc) << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
        if (c.rc) continue;
        EXPECT_EQ(elements(), c.elements) << c.line;
        EXPECT_EQ(b()->ts_n, c.ts_n) << c.line;
    }
    // A group's ")" right after an operated element closes the group.
    ASSERT_EQ(parse("(L.x lx) (D.x)"), 0);
    EXPECT_EQ(b()->vl_ngrp, 2);
    // The group array holds the index of each group's first element and, after the last group, the
    // number of elements: elements 0 and 1 form the first group, element 2 the second.
    EXPECT_EQ(std::vector<int32_t>(b()->vl_grp, b()->vl_grp + 3), (std::vector<int32_t>{0, 2, 3}));
    // An operator part of 80 characters.
    EXPECT_EQ(parse(std::string(80, 'L') + ".x"), 1000);
    EXPECT_EQ(printed().substr(printed().size() - 19), "\noperator too long\n");  // the long text wraps
    // Where operators are refused.
    EXPECT_EQ(parse("L.x", [](syn_block* b) { b->sp_ts = SYN_REFUSED; }), 101);
    EXPECT_EQ(printed(), "factor variables and time-series operators not allowed\n");
}

// A name with an operator prefix: strict with the lookup's messages, quiet
// without; the name's text comes back as it was.
TEST_F(Tsops, VariableNamedWithOperators)
{
    // The name l is ambiguous because both lx and longvariablename begin with it. Where
    // abbreviations are switched off, longvar is simply not found.
    const struct {
        const char* name;
        int abbrev;
        int32_t strict_rc, quiet_rc, var;
        const char* record;
        const char* message;
    } cases[] = {
        {"x", 1, 0, 0, X, "", ""},
        {"L.x", 1, 0, 0, X, "L", ""},
        {"L2D.lx", 1, 0, 0, LX, "L2D", ""},
        {"L.nosuch", 1, 111, 111, -111, "", "variable nosuch not found\n"},
        {"longvar", 1, 0, 0, LONG, "", ""},
        {"longvar", 0, 111, 111, -111, "", "variable longvar not found\n"},
        {"l", 1, 111, 111, -111, "", "l ambiguous abbreviation\n"},
        {"Q.x", 1, 198, 198, X, "", "Q:  operator invalid\n"},
    };
    const uint8_t saved_abbrev = set_varabbrev;
    for (const auto& c : cases) {
        set_varabbrev = static_cast<uint8_t>(c.abbrev);
        for (int strict = 1; strict >= 0; --strict) {
            // The lookup takes a writable buffer, so each call gets a fresh copy, and the check
            // below proves that the text is the same afterwards.
            std::string text = c.name;
            syn_tsop rec;
            // A stale lag shows whether the record is reset: a plain name and a failed lookup must
            // both leave it empty.
            rec.lag = 99;
            int32_t var = 0;
            capture_->clear();
            const int32_t rc =
                strict ? syn_tsvar_find(&rec, &var, text.data()) : syn_tsvar_find_quiet(&rec, &var, text.data());
            EXPECT_EQ(rc, strict ? c.strict_rc : c.quiet_rc) << c.name << strict;
            EXPECT_EQ(text, c.name);
            EXPECT_EQ(printed(), strict ? c.message : "") << c.name;
            // A name that is not found leaves the negated return code, -111, in var. For Q.x the
            // operator is what fails, and the variable number is then not checked.
            if (rc == 0 || c.var < 0) EXPECT_EQ(var, c.var) << c.name << strict;
            EXPECT_STREQ(syn_tsop_text(&rec, 0), c.record) << c.name << strict;
        }
    }
    set_varabbrev = saved_abbrev;
    // A prefix of 80 characters is refused before it is parsed.
    std::string text = std::string(80, 'L') + ".x";
    syn_tsop rec;
    int32_t var = 0;
    capture_->clear();
    EXPECT_EQ(syn_tsvar_find_quiet(&rec, &var, text.data()), 1000);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(syn_tsvar_find(&rec, &var, text.data()), 1000);
    EXPECT_EQ(printed().substr(printed().size() - 18), "operator too long\n");
    text = std::string(79, 'L') + ".x";
    // The limit is on the prefix as written, not on its result: 79 letters pass, although they
    // shorten to a single lag of 79.
    EXPECT_EQ(syn_tsvar_find_quiet(&rec, &var, text.data()), 0);
    EXPECT_EQ(rec.lag, 79);
}

// After a clear the dispatcher's block has no varlist and no operators.
TEST_F(Tsops, VarlistClear)
{
    tsset("t");
    // The parse goes straight to the base class because it must fill the dispatcher's own block:
    // syn_varlist_clear() takes no argument and works on that one.
    ASSERT_EQ(SyntaxParseTest::parse("L.x D.lx", [](syn_block* b) { b->sp_ts = 0; }, &cmd_dispatch_block), 0);
    ASSERT_EQ(cmd_dispatch_block.vl_n, 2);
    // The operator has to be there first, or the null expected after the clear would prove
    // nothing.
    ASSERT_NE(syn_var_tsop(&cmd_dispatch_block, 0), nullptr);
    syn_varlist_clear();
    EXPECT_EQ(cmd_dispatch_block.vl_n, 0);
    EXPECT_EQ(cmd_dispatch_block.ts_n, 0);
    // Asking for element 0 of a list that is now empty must give null, not the record it had
    // before.
    EXPECT_EQ(syn_var_tsop(&cmd_dispatch_block, 0), nullptr);
}

TEST_F(Tsops, TimeSettings)
{
    struct setting {
        const char* tvar;
        const char* panel;
        const char* delta;
        bool sorted;
        int32_t rc;
        const char* message;
    };
    const setting cases[] = {
        {"", "", "", true, 111, "time variable not set\n"},
        {"t", "", "", false, 5, "not sorted\n"},
        {"t", "", "abc", true, 459, "characteristic _dta[_TSdelta] invalid\n"},
        {"t", "", "0", true, 459, "characteristic _dta[_TSdelta] invalid\n"},
        {"t", "", "-1", true, 459, "characteristic _dta[_TSdelta] invalid\n"},
        {"zz", "", "", true, 111, "variable zz not found\n"},
        {"t", "", "2", true, 0, ""},
        {"t", "p", "", true, 0, ""},
    };
    for (const auto& c : cases) {
        tsset(c.tvar, c.panel, c.delta);
        // A 0 in the first place empties the sort list, so the data count as unsorted whatever
        // their real order.
        if (!c.sorted) ds_srt[0] = 0;
        EXPECT_EQ(parse("L.x"), c.rc) << c.tvar << "/" << c.delta;
        EXPECT_EQ(printed(), c.message) << c.tvar << "/" << c.delta;
    }
    // These are the settings of the last case, which names a panel and leaves the step empty. An
    // empty step means 1, and the 2 from the case before it must not survive.
    EXPECT_EQ(syn_ts.tvar, T);
    EXPECT_EQ(syn_ts.panel, P);
    EXPECT_EQ(syn_ts.delta, 1);

    // A panel needs the data sorted by panel, then time.
    tsset("t", "p");
    // The list now names time alone, which is not enough once a panel is set.
    ds_srt[0] = T;
    ds_srt[1] = 0;
    EXPECT_EQ(parse("L.x"), 5);
    // Lists without effective operators need no settings.
    dm_char_clear_all();
    // LF cancels to an empty operator, so the missing time variable is not noticed.
    EXPECT_EQ(parse("LF.x x"), 0);
}

TEST_F(Tsops, ValuesAtObservations)
{
    tsset("t");  // times 1 2 3 5 6 7, x 1 2 4 8 16 32
    ASSERT_EQ(syn_ts_settings(), 0);
    // LD at observation 6 is the difference one step earlier, at time 6: 16 - 8 = 8. D3 at
    // observation 3 would need time 0, and one missing operand makes the whole result missing. SS2
    // fails there for the same reason, since S2 at time 2 also reaches back to time 0.
    const struct {
        const char* ops;
        int64_t obs;
        const char* value;
    } cases[] = {
        {"L", 1, "."},   // before the data
        {"L", 2, "1"},
        {"L", 4, "."},   // time 4 is missing
        {"L2", 4, "4"},  // time 3
        {"L", 5, "8"},
        {"F", 1, "2"},
        {"F", 3, "."},
        {"F", 6, "."},   // after the data
        {"F2", 1, "4"},
        {"D", 2, "1"},
        {"D", 4, "."},
        {"D", 6, "16"},
        {"D2", 3, "1"},   // (4 - 2) - (2 - 1)
        {"D2", 6, "8"},   // (32 - 16) - (16 - 8)
        {"D3", 3, "."},
        {"S2", 4, "4"},   // time 5 less time 3
        {"S2", 5, "."},
        {"LD", 6, "8"},
        {"FD", 1, "1"},
        {"DS2", 6, "."},  // S2 at time 6 needs time 4
        {"SS2", 3, "."},
    };
    for (const auto& c : cases) EXPECT_EQ(show(value(c.ops, X, c.obs)), c.value) << c.ops << " at " << c.obs;
    // Without a record the variable's own value comes back.
    EXPECT_EQ(show(syn_tsop_value(nullptr, X, 3)), "4");

    // Missing operands: a lag keeps an extended missing value, a difference gives . .
    ds_set_num(ds_.get(), X, 2, mv_ext(1));
    EXPECT_EQ(show(value("L", X, 3)), ".a");
    EXPECT_EQ(show(value("D", X, 3)), ".");
    EXPECT_EQ(show(value("D", X, 2)), ".");

    // A seasonal difference with both differences where the times are whole.
    fill(T, {1, 2, 3, 4, 5, 6});
    fill(X, {1, 2, 4, 8, 16, 32});
    EXPECT_EQ(show(value("DS2", X, 6)), "12");  // (32 - 8) - (16 - 4)
    EXPECT_EQ(show(value("S2S2", X, 6)), "18");  // 32 - 2 x 8 + 2
}

TEST_F(Tsops, TimeStepAndRange)
{
    fill(T, {1, 3, 5, 7, 9, 11});
    tsset("t", "", "2");
    // The step scales the lag: with a step of 2, L looks for the time 2 lower and F2 for the time
    // 4 higher.
    ASSERT_EQ(syn_ts_settings(), 0);
    EXPECT_EQ(show(value("L", X, 3)), "2");  // time 5 reaches back to time 3
    EXPECT_EQ(show(value("F2", X, 1)), "4");
    tsset("t");
    ASSERT_EQ(syn_ts_settings(), 0);
    EXPECT_EQ(show(value("L", X, 3)), ".");  // with a step of 1 there is no time 4

    // The search stays within the current observations (a by-group).
    tsset("t", "", "2");
    ASSERT_EQ(syn_ts_settings(), 0);
    syn_tsop lag;
    ASSERT_EQ(syn_tsop_parse(&lag, "L"), 0);
    // The last two arguments bound the search. Observation 3 would need observation 2, which lies
    // outside 3 to 6; observation 4 finds observation 3, whose x is 4.
    EXPECT_EQ(show(syn_tsop_value_in(&lag, X, 3, 3, 6)), ".");
    EXPECT_EQ(show(syn_tsop_value_in(&lag, X, 4, 3, 6)), "4");
    by_group_first = 3;
    by_group_last = 6;
    // Without explicit bounds the by-group globals limit the search in the same way.
    EXPECT_EQ(show(syn_tsop_value(&lag, X, 3)), ".");
}

TEST_F(Tsops, PanelsKeepTheirObservations)
{
    fill(P, {1, 1, 1, 2, 2, 2});
    fill(T, {1, 2, 3, 1, 2, 3});
    tsset("t", "p");
    ASSERT_EQ(syn_ts_settings(), 0);
    // The row just above belongs to panel 1 and must not be taken for the lag.
    EXPECT_EQ(show(value("L", X, 4)), ".");  // the first of panel 2
    EXPECT_EQ(show(value("F", X, 3)), ".");  // the last of panel 1
    EXPECT_EQ(show(value("D", X, 5)), "8");
    EXPECT_EQ(show(value("L2", X, 6)), "8");
}

// The lag search against a plain scan, over times with gaps in several panels.
TEST_F(Tsops, LagSearchFindsWhatAScanFinds)
{
    // The fixture's six rows are given up for a larger dataset, in which t is again variable 1 and
    // p variable 2.
    ds_.reset();
    ASSERT_TRUE(start_current_dataset(ds_, false));
    ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "t", "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "p", "%9.0g"), 0);
    std::vector<std::pair<double, double>> rows;  // panel, time
    uint32_t seed = 12345;
    // The comma runs the assignment first and then returns 15 bits of the new seed. The fixed
    // start gives the same rows on every run, so a failure can be repeated.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int panel = 1; panel <= 3; ++panel) {
        // Panels start at times 0 to 4 and so overlap in time; a search that strayed over a
        // panel's edge would find a wrong row.
        double t = static_cast<double>(next() % 5);
        for (int i = 0; i < 40; ++i) {
            rows.emplace_back(panel, t);
            // Steps are at least 1, so times rise strictly within a panel and the scan below can
            // match one row at most.
            t += 1 + (next() % 4 == 0 ? next() % 6 : 0);  // mostly steps of 1, some gaps
        }
    }
    ASSERT_EQ(ds_add_obs(ds_.get(), static_cast<int64_t>(rows.size()), 1), 0);
    for (size_t o = 0; o < rows.size(); ++o) {
        ds_set_num(ds_.get(), 2, static_cast<uint32_t>(o + 1), rows[o].first);
        ds_set_num(ds_.get(), 1, static_cast<uint32_t>(o + 1), rows[o].second);
    }
    tsset("t", "p");
    ASSERT_EQ(syn_ts_settings(), 0);
    const int64_t n = static_cast<int64_t>(rows.size());
    // Negative lags are leads, and lag 0 must find the observation itself.
    for (int64_t lag = -9; lag <= 9; ++lag) {
        for (int64_t o = 1; o <= n; ++o) {
            const auto& [panel, time] = rows[static_cast<size_t>(o - 1)];
            // 0 means that no observation has the wanted time. The times are whole numbers, so
            // comparing them exactly as doubles is sound.
            int64_t want = 0;
            for (int64_t k = 1; k <= n; ++k)
                if (rows[static_cast<size_t>(k - 1)] == std::make_pair(panel, time - static_cast<double>(lag))) want = k;
            ASSERT_EQ(syn_ts_lag_obs(o, lag, 1, n), want) << "lag " << lag << " at " << o;
        }
    }
}

TEST_F(Tsops, StorageOfOperatedValues)
{
    syn_tsop lag, diff, seas;
    ASSERT_EQ(syn_tsop_parse(&lag, "L2"), 0);
    ASSERT_EQ(syn_tsop_parse(&diff, "LD"), 0);
    ASSERT_EQ(syn_tsop_parse(&seas, "S12"), 0);
    // A pure lag or a null record keeps the variable's type. A difference or seasonal difference
    // widens byte and int to float and long to double, while float and double stay as they are.
    const struct {
        uint16_t type;
        const syn_tsop* rec;
        uint16_t storage;
    } cases[] = {
        {ST_BYTE, &lag, ST_BYTE},      {ST_BYTE, &diff, ST_FLOAT},    {ST_INT, &seas, ST_FLOAT},
        {ST_LONG, &diff, ST_DOUBLE},   {ST_FLOAT, &diff, ST_FLOAT},   {ST_DOUBLE, &seas, ST_DOUBLE},
        {ST_LONG, nullptr, ST_LONG},
    };
    for (const auto& c : cases) EXPECT_EQ(syn_tsop_storage(c.type, c.rec), c.storage) << c.type;
}

TEST_F(Tsops, OperatedElementsBecomeWorkVariables)
{
    tsset("t");
    ASSERT_EQ(parse("D.by x L.lx"), 0);
    // Two variables are expected on top of this count, because x has no operator and keeps its own
    // number in the list.
    const uint32_t k = ds_K;
    ASSERT_EQ(syn_tsvars_make(b()), 0);
    ASSERT_EQ(ds_K, k + 2);
    const int32_t diff = b()->vl_vr[0], lag = b()->vl_vr[2];
    EXPECT_EQ(diff, static_cast<int32_t>(k) + 1);
    EXPECT_EQ(b()->vl_vr[1], X);
    EXPECT_EQ(ds_typ[diff - 1], ST_FLOAT);  // a difference of a byte
    EXPECT_EQ(ds_typ[lag - 1], ST_LONG);
    std::vector<std::string> d, l;
    for (uint32_t o = 1; o <= 6; ++o) {
        d.push_back(show(ds_get_num(ds_.get(), static_cast<uint32_t>(diff), o)));
        l.push_back(show(ds_get_num(ds_.get(), static_cast<uint32_t>(lag), o)));
    }
    // The by values at times 1 2 3 5 6 7 are 1 3 6 10 15 21. Times 1 and 5 have no time just
    // before them and stay missing.
    EXPECT_EQ(d, (std::vector<std::string>{".", "2", "3", ".", "5", "6"}));
    EXPECT_EQ(l, (std::vector<std::string>{".", "5", "6", ".", "8", "9"}));
    // The element still knows what it operates on.
    EXPECT_EQ(syn_var_base(b(), 0), BY);
    // The value is still that of the operated element: 6 - 3 = 3 at observation 3.
    EXPECT_EQ(show(syn_var_value(b(), 0, 3)), "3");
}

TEST_F(Tsops, ExpressionsEvaluateOperatedTerms)
{
    tsset("t");
    auto with_exp = [](syn_block* b) { b->sp_exp = SYN_OPTIONAL; };
    ASSERT_EQ(parse("= L.x + d.x", with_exp), 0) << printed();
    std::vector<std::string> got;
    for (int64_t o = 1; o <= 6; ++o) got.push_back(show(expr_eval_num(b(), b()->wepgm, o)));
    // The lag plus the difference is x itself, as x[t-1] + (x[t] - x[t-1]) = x[t], except where
    // the time before is absent.
    EXPECT_EQ(got, (std::vector<std::string>{".", "2", "4", ".", "16", "32"}));
    ASSERT_EQ(parse("= L2.x", with_exp), 0);
    EXPECT_EQ(show(expr_eval_num(b(), b()->wepgm, 3)), "1");
    dm_char_clear_all();
    // Missing settings already fail the parse, before an expression is evaluated.
    EXPECT_EQ(parse("= L.x", with_exp), 111);
    EXPECT_EQ(printed(), "time variable not set\n");
}

TEST_F(Tsops, OperatedNames)
{
    syn_tsop rec;
    int32_t var = 0;
    EXPECT_EQ(syn_tsname_parse(&rec, &var, "l2.x"), 0);
    EXPECT_EQ(var, X);
    EXPECT_STREQ(syn_tsop_text(&rec, 0), "L2");
    EXPECT_EQ(syn_tsname_parse(&rec, &var, "D.lo"), 0);  // an abbreviation
    EXPECT_EQ(var, LONG);
    EXPECT_EQ(syn_tsname_parse(&rec, &var, "x"), 0);
    // The record still held L or D from the calls before, so a plain name must empty it.
    EXPECT_TRUE(syn_tsop_empty(&rec));
    capture_->clear();
    EXPECT_EQ(syn_tsname_parse(&rec, &var, "Q.x"), 198);
    EXPECT_EQ(printed(), "Q:  operator invalid\n");

    capture_->clear();
    EXPECT_EQ(syn_tsname_probe(&rec, &var, "L.zz"), 111);
    EXPECT_EQ(syn_tsname_probe(&rec, &var, "D21.x"), 198);
    // The probe gives 198 for a factor-variable operator, where the varlist parse gives 101.
    EXPECT_EQ(syn_tsname_probe(&rec, &var, "B.x"), 198);
    // This call must stay the last of the probes: the F it leaves in rec is what syn_tsvar_text()
    // shows further down.
    EXPECT_EQ(syn_tsname_probe(&rec, &var, "F.x"), 0);
    EXPECT_EQ(printed(), "");

    char op[20], name[129];
    // The name need not exist in the data, only be a valid one; 1bad fails because it begins with
    // a digit.
    EXPECT_EQ(syn_tsname_check(op, name, "l.d.newname"), 0);
    EXPECT_STREQ(op, "LD");
    EXPECT_STREQ(name, "newname");
    EXPECT_EQ(syn_tsname_check(op, name, "L.1bad"), 198);

    EXPECT_STREQ(syn_tsvar_text(&rec, X), "F.x");
    EXPECT_STREQ(syn_tsvar_text(nullptr, X), "x");
}

TEST_F(Tsops, NamesFittedIntoColumns)
{
    // The operator is put in canonical form and the name shortened around "~" to fill the width:
    // LD.longvar~e is exactly 12 characters. At width 8 the longer L2D is itself cut to "L." to
    // leave room for the name. An operator that does not parse is shown as written, though an
    // overlong one is cut even in a column of 32.
    const struct {
        const char* text;
        int32_t width;
        const char* shown;
    } cases[] = {
        {"l2d.x", 12, "L2D.x"},
        {"x", 12, "x"},
        {".x", 12, "x"},
        {"LD.longvariablename", 12, "LD.longvar~e"},
        {"LD.longvariablename", 8, "LD.lon~e"},
        {"L2D.longvariablename", 8, "L..lon~e"},
        {"QQ.x", 12, "QQ.x"},
        {"QQQQQQQQQQQQQQQQQQQQQQQQQ.x", 32, "QQQQQQQQQQQQQQQQQQ..x"},
    };
    for (const auto& c : cases) EXPECT_STREQ(syn_tsname_abbrev(c.text, c.width), c.shown) << c.text;
}

}  // namespace
