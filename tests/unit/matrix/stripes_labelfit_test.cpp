// Row labels of coefficient tables: fitting and wrapping label texts,
// contrast and parameter labels, parameter texts, element descriptions
// (structural models and omitted constants included), and the refusal of
// constraint matrices that do not fit.
#include "matrix/stripes/stripes_labelfit.h"
#include "matrix/stripes/stripes_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/expr/est_results.h"
#include "interp/hooks.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_restrict.h"
#include "matrix/stripes/stripes_rowlabel.h"
#include "matrix/stripes/stripes.h"
#include "matrix_fixture.h"
#include "support/output_capture.h"

namespace {

std::string joined(const ms_lines& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "|" : "") + lines[i];
    return out;
}

TEST(MsLabels, FittingAndWrapping)
{
    // Five words, 33 characters.
    const std::string label = "alpha beta gamma delta epsilonzz";
    ASSERT_EQ(label.size(), 32u);
    const std::string label33 = label + "z";
    const struct {
        const char* what;
        int mode;  // 0 fit, 1 width wrap, 2 word wrap, 3 term split
        std::string text;
        int w, k;
        const char* expected;
    } cases[] = {
        // One line when no further line is allowed: its first 9 columns and "..".
        {"fvwrap(1)", 1, label33, 11, 0, "alpha bet.."},
        {"fvwrap(1) word", 2, label33, 11, 0, "alpha bet.."},
        // Two lines at words: the first ends in ".." as words were dropped.
        {"fvwrap(2) word", 2, label33, 11, 1, "alpha.."
                                                 "|epsilonzzz"},
        // Width wrapping keeps the last columns whole, blank included.
        {"fvwrap(2) width", 1, label33, 11, 1, "alpha bet..| epsilonzzz"},
        {"fits", 2, "short text", 11, 2, "short text"},
        {"words that all fit", 2, "one two three", 8, 2, "one two|three"},
        // A final separator stays the last character.
        {"separator kept", 2, "a label that wraps#", 8, 2, "a label|that|wraps#"},
        {"words dropped before the last line", 2, "one two three four five six#", 9, 2, "one two|three..|five six#"},
        {"separator kept, width", 1, "abcdefghijkl#", 5, 3, "abcde|fghij|kl#"},
        // Texts with a blank or over 32 characters are cut with "..",
        // names abbreviated with "~".
        {"40 letters", 0, std::string(40, 'q'), 12, 0, "qqqqqqqqqq.."},
        {"20-letter name", 0, "abcdefghijklmnopqrst", 12, 0, "abcdefghij~t"},
        {"parenthesised", 0, "(a long label here)", 10, 0, "(a long.."
                                                            ")"},
        {"term with operator", 3, "L2D.averyveryverylongname", 8, 0, "L2D.|averyv~e"},
        // Level names go to a new line when the room left is 4 or less.
        {"latent levels", 3, "Mlatent[school>classroom]", 12, 0, "Mlatent[|school>|classroom]"},
        {"latent name abbreviated", 3, "averyverylonglatent[a>b]", 12, 0, "averyvery~t[|a>b]"},
    };
    for (const auto& c : cases) {
        ms_lines lines;
        switch (c.mode) {
        case 0: {
            std::string t = c.text;
            lines.push_back(ms_fit_text(t, c.w));
            break;
        }
        case 1: ASSERT_EQ(ms_wrap_width(c.text, c.w, c.k, &lines), 0) << c.what; break;
        case 2: ASSERT_EQ(ms_wrap_word(c.text, c.w, c.k, &lines), 0) << c.what; break;
        default: ASSERT_EQ(ms_split_term(c.text, c.w, 0, &lines), 0) << c.what; break;
        }
        EXPECT_EQ(joined(lines), c.expected) << c.what;
        if (c.mode == 1 || c.mode == 2) EXPECT_LE(static_cast<int>(lines.size()), c.k + 1) << c.what;
    }
}

TEST(MsLabels, WideCharactersCountTwoColumns)
{
    const std::string cjk = "\xe4\xb8\xad\xe6\x96\x87\xe6\xa0\x87\xe7\xad\xbe";  // four CJK characters
    EXPECT_EQ(ms_cols(cjk), 8);
    std::string t = cjk + " " + cjk;
    ms_trunc_dots(t, 7);
    EXPECT_EQ(t, "\xe4\xb8\xad\xe6\x96\x87..");  // two characters (4 columns) fit in 5
    ms_lines lines;
    ASSERT_EQ(ms_wrap_word(cjk + " " + cjk, 9, 1, &lines), 0);
    EXPECT_EQ(joined(lines), cjk + "|" + cjk);
}

TEST(MsLabels, ContrastLabels)
{
    auto member = [](int32_t coding, int32_t level, int32_t vs, std::vector<int32_t> levels) {
        ms_fmember m;
        m.coding = coding;
        m.level = level;
        m.vs = vs;
        m.levels = std::move(levels);
        m.vs_levels.assign(m.levels.size(), -1);
        return m;
    };
    const struct {
        const char* what;
        ms_fmember m;
        bool joint;
        const char* text;
    } cases[] = {
        {"r. with vs", member(13, 3, 1, {2, 3}), false, "(3 vs 1)"},
        {"r. without vs", member(13, 3, -1, {2, 3}), false, "(3 vs base)"},
        {"p. linear", member(9, 1, -1, {1, 2, 12}), false, "(linear)"},
        {"p. quadratic", member(9, 2, -1, {1, 2, 12}), false, "(quadratic)"},
        {"p. degree 12", member(9, 12, -1, {1, 2, 12}), false, "(degree 12)"},
        {"h. without vs", member(5, 1, -1, {1, 2, 3}), false, "(1 vs >1)"},
        {"j. without vs", member(7, 3, -1, {2, 3}), false, "(3 vs <3)"},
        {"g.", member(3, 2, -1, {1, 2, 3}), false, "(2 vs mean)"},
        {"a. next", member(1, 1, -1, {1, 2}), false, "(1 vs next)"},
        {"ar. prev", member(2, 2, -1, {2, 3}), false, "(2 vs prev)"},
        {"u. has no right side", member(14, 2, -1, {1, 2}), false, "(2)"},
        {"no operator under joint", member(0, 2, -1, {1, 2}), true, "(joint)"},
        {"no operator", member(0, 2, -1, {1, 2}), false, "(2 vs base)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ms_contrast_text(c.m, 0, 0, c.joint), c.text) << c.what;
    // The level column of a polynomial contrast reaching level 12 is 9 wide
    // ("degree 12"); levels line up on the left width.
    EXPECT_EQ(ms_level_width(cases[2].m), 9);
    EXPECT_EQ(ms_vslevel_width(cases[2].m), 1);
    EXPECT_EQ(ms_level_width(member(13, 3, 1, {2, 3, 12})), 2);
    EXPECT_EQ(ms_contrast_text(member(13, 3, 1, {3, 12}), 2, 2, false), " (3 vs  1)");
    // The wrapped form: left side, "vs", right side with ")".
    ms_lines lines;
    ASSERT_EQ(ms_contrast_lines(member(13, 3, 1, {3}), 0, 6, 1, false, &lines), 0);
    EXPECT_EQ(joined(lines), "(3|vs|1)");
}

TEST(MsLabels, ParameterLabels)
{
    const struct {
        std::string text;
        int w;
        const char* lines;
    } cases[] = {
        {"var(e.y)", 12, "var(e.y)"},
        {"var(e.a_very_long_name)", 12, "var(e.a_v~e)"},
        {"cov(e.y,e.x)", 12, "cov(e.y,e.x)"},
        {"corr(a,b)", 8, "corr(a,|b)"},
        {"corr(alpha,beta)", 8, "corr(|alpha,|beta)"},
        {"mean(x)", 5, "mean(.|x)"},
        {"sd(L.averyverylongname)", 12, "sd(L.aver~e)"},
        {"var(L.averyverylongname)", 8, "var(L.|avery~e)"},
        {"2b.averylongfactorname", 12, "2b.averylo~e"},
        {"12o.averylongfactorname", 7, "12o.|avery~e"},
        {"var(M1[school>classroom])", 20, "var(M1[sch~l>cla~m])"},
        {"var(M1[school>classroom])", 14, "var(|M1[school>|classroom])"},
        {"cov(1.a,x)", 4, "1.a*|x"},
        {"cov(x,y,z)", 4, "x*|y*|z"},
    };
    for (const auto& c : cases) {
        ms_lines lines;
        ASSERT_EQ(ms_param_label(c.text, c.w, &lines), 0) << c.text;
        EXPECT_EQ(joined(lines), c.lines) << c.text << " in " << c.w;
    }
}

// Parameter texts read into specifications: the form and whether its
// argument suits the parameter.
TEST(MsLabels, ParameterTexts)
{
    const struct {
        const char* text;
        int32_t rc;
        int is_param;
        uint32_t type;  // of the argument, when it parsed
    } cases[] = {
        {"var(e.y)", 0, 1, 1},
        {"cov(e.y,e.x)", 0, 1, 5},
        {"corr(a,b)", 0, 1, 5},
        {"cov(x,x)", 0, 1, 0},  // the same member twice is a variance
        {"sd(M1[school])", 0, 1, 3},
        {"sd(1.a)", 1, 1, 2},
        {"sd(x*y)", 1, 1, 5},
        {"var(1.a#2.b)", 1, 1, 4},
        {"cov(x,y,z)", 1, 1, 5},
        {"eq1:L.x", 0, 0, 0},
        {"2.a", 0, 0, 2},
        {"var()", 198, 1, 0},
        {"var(1.a#)", 198, 1, 0},
    };
    for (const auto& c : cases) {
        ms_spec spec;
        int is_param = -1;
        EXPECT_EQ(ms_parse_param_spec(nullptr, &spec, &is_param, c.text), c.rc) << c.text;
        EXPECT_EQ(is_param, c.is_param) << c.text;
        if (c.rc <= 1) EXPECT_EQ(spec.type, c.type) << c.text;
    }
    ms_spec spec;
    int is_param = 0;
    ASSERT_EQ(ms_parse_param_spec(nullptr, &spec, &is_param, "eq1:L.x"), 0);
    EXPECT_STREQ(spec.eq, "eq1");
    EXPECT_STREQ(spec.var[0].op, "L");
    // From a cursor, which is moved past the text.
    tok_cursor cur;
    tok_init(&cur, "cov(e.y,e.x)");
    ASSERT_EQ(ms_parse_param_spec(&cur, &spec, &is_param, nullptr), 0);
    EXPECT_EQ(is_param, 1);
    EXPECT_EQ(*cur.pos, '\0');
    // Texts longer than any argument are parsed as they stand.
    const std::string huge = "var(" + std::string(5300, 'x') + ")";
    EXPECT_NE(ms_parse_param_spec(nullptr, &spec, &is_param, huge.c_str()), 0);
    EXPECT_EQ(is_param, 0);
}

class RowLabels : public Matrix {
protected:
    void TearDown() override
    {
        for (int32_t k : {5, 49, 56}) obj_free_type(k);
        est_set_type(0, false);
        Matrix::TearDown();
    }
};

// Posted results with a zero coefficient of zero variance: that row is
// omitted; a name wider than the label column is abbreviated, the whole
// name kept as item 0.
TEST_F(RowLabels, OmittedAndAbbreviated)
{
    const std::string longname(40, 'v');
    ms_stripe* s = ms_new("colnames", 49, 2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ms_append(s, nullptr, 0, nullptr, "x"), 0);
    ASSERT_EQ(ms_append(s, nullptr, 0, nullptr, longname.c_str()), 0);
    const double b[] = {0, 2.5};
    const double v[] = {0, 0, 0, 4};
    mat_cur_kind = 5;
    ASSERT_NE(mat_store_block("_b", MAT_DENSE, b, 2, 0, 0, 0, 1), nullptr);
    ASSERT_NE(mat_store_block("VCE", MAT_DENSE, v, 2, 0, 1, 0, 1), nullptr);
    mat_cur_kind = OBJ_MATRIX;
    est_set_type(18, false);
    ms_disp_opts o;
    ms_einfo e;
    ms_einfo_init(&e);
    ASSERT_EQ(ms_elem_describe(&e, nullptr, &o, s, 0, 0), 0);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.se, 0);
    EXPECT_EQ(e.omitted, 1);
    ms_einfo_reset(&e);
    ASSERT_EQ(ms_elem_describe(&e, nullptr, &o, s, 0, 1), 0);
    EXPECT_EQ(e.omitted, 0);
    EXPECT_EQ(e.se, 2);
    ASSERT_EQ(e.term.size(), 2u);
    EXPECT_EQ(e.term[0], longname);
    EXPECT_EQ(ms_cols(e.term[1]), 12);
    EXPECT_NE(e.term[1].find('~'), std::string::npos);
    capture_->clear();
    ms_einfo_display(&e, nullptr, &o);
    EXPECT_EQ(capture_->text().substr(0, 14), e.term[1] + " |");
    ms_einfo_free(&e);
}

// A linear fit's record may ask for its omitted `_cons` to be left out of
// the table; other omitted rows, and other estimators, keep theirs.
TEST_F(RowLabels, OmittedConstantHiddenByTheRegressionRecord)
{
    ms_stripe* s = ms_new("colnames", 49, 3);
    ASSERT_NE(s, nullptr);
    for (const char* name : {"x", "z", "_cons"}) ASSERT_EQ(ms_append(s, nullptr, 0, nullptr, name), 0);
    const double b[] = {2, 0, 0};
    const double v[] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    mat_cur_kind = 5;
    ASSERT_NE(mat_store_block("_b", MAT_DENSE, b, 3, 0, 0, 0, 2), nullptr);
    ASSERT_NE(mat_store_block("VCE", MAT_DENSE, v, 3, 0, 2, 0, 2), nullptr);
    mat_cur_kind = OBJ_MATRIX;
    // The kept fit's hide-_cons flag, as the stats layer answers for it.
    static bool hide = false;
    interp_hooks.regress_kept = [](double* mse, bool* hide_cons) {
        *mse = 1;
        *hide_cons = hide;
        return true;
    };
    ms_table_opts t;  // omitted rows shown
    t.omitted = 1;
    ms_disp_opts o;
    auto shown = [&](int32_t type, bool flag, int32_t i) {
        hide = flag;
        est_set_type(type, false);
        ms_einfo e;
        ms_einfo_init(&e);
        EXPECT_EQ(ms_elem_describe(&e, &t, &o, s, 0, i), 0);
        EXPECT_EQ(e.omitted, 1);
        const int r = ms_einfo_shown(&e, &t);
        ms_einfo_free(&e);
        return r;
    };
    const struct {
        int32_t type;  // estimation type code: 1 and 20 are linear fits
        bool flag;
        int32_t elem;
        int shown;
    } cases[] = {
        {1, true, 2, 0},   {20, true, 2, 0}, {1, false, 2, 1},
        {18, true, 2, 1},  // not a linear fit
        {1, true, 1, 1},   // an omitted variable stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.type, c.flag, c.elem), c.shown) << c.type << " " << c.flag << " " << c.elem;
    // Rows described without table options keep every omitted row.
    EXPECT_EQ(shown(1, true, 2), 0);
    ms_einfo e;
    ms_einfo_init(&e);
    ASSERT_EQ(ms_elem_describe(&e, nullptr, &o, s, 0, 2), 0);
    EXPECT_EQ(ms_einfo_shown(&e, nullptr), 1);
    ms_einfo_free(&e);
    interp_hooks.regress_kept = nullptr;
}

// Rows of structural models: parameter constants of a generalized model
// read as their parameter's variable, level or auxiliary name; structural
// equations label a factor's interaction with one variable by its levels,
// parameter equations by the parameter's variable.
TEST_F(RowLabels, StructuralModelRows)
{
    struct elem {
        const char* text;
        const char* label;  // of its equation, null none
    };
    auto make = [](const std::vector<elem>& elems) {
        ms_stripe* s = ms_new("sm", 49, static_cast<int32_t>(elems.size()));
        for (const elem& el : elems) {
            ms_spec spec;
            EXPECT_EQ(ms_parse_spec(nullptr, &spec, el.text, MS_SYNTAX_LEVEL, 1, 0, 1), 0) << el.text;
            EXPECT_EQ(ms_append_spec(s, &spec), 0) << el.text;
        }
        for (size_t i = 0; i < elems.size(); ++i) {
            if (!elems[i].label) continue;
            const std::string t = elems[i].text;
            const std::string eq = t.substr(0, t.rfind(':'));
            EXPECT_EQ(ms_set_elem_eq(s, static_cast<int32_t>(i), eq.c_str(), elems[i].label, MV_SYS), 0) << t;
        }
        return s;
    };
    auto rows = [](ms_stripe* s, const ms_disp_opts& o) {
        std::vector<std::string> out;
        int32_t first = 0;
        for (int32_t i = 0; i < ms_count(s); ++i) {
            if (i > 0 && !ms_same_eq(s, i - 1, i)) first = i;
            ms_einfo e;
            ms_einfo_init(&e);
            EXPECT_EQ(ms_elem_describe(&e, nullptr, &o, s, first, i), 0) << i;
            out.push_back(joined(e.term) + "/" + joined(e.op) + "/" + joined(e.level) + (e.first ? " first" : "") +
                          " kind " + std::to_string(e.kind));
            ms_einfo_free(&e);
        }
        return out;
    };
    ms_stripe* g = make({
        {"y:x", nullptr},
        {"y:_cons", nullptr},
        {"var(e.y):_cons", "L"},
        {"y_sigma:_cons", "y"},
        {"var(1.a):_cons", "L"},
        {"var(2.a):_cons", "L"},
        {"corr(e.y,e.x):_cons", "L"},
        {"cov(x,1.a):_cons", "L"},
        {"cov(1.a,x):_cons", "L"},
        {"cov(e.y,e.x):_cons", "L"},
        {"mean(L.x):_cons", "L"},
        {"var(e.y):w", "L"},
    });
    ms_disp_opts o;
    o.gsem = 1;
    // term/operator/level, whether the row begins a term, the label kind.
    const std::vector<std::string> gsem_rows = {
        "x// first kind 0",
        "_cons// first kind 0",  // an equation without label has no parameters
        "e.y// first kind 1",
        "/sigma// first kind 0",  // y_sigma less its label y
        "a//1 first kind 2",
        "a//2 kind 2",  // the levels of one factor's variances read as one block
        "// first kind 0",
        "a//1 first kind 2",  // a covariance reads as its second member
        "x// first kind 0",
        "x// first kind 0",
        "x/L1./ first kind 0",
        "w// first kind 0",  // only the constant is a parameter
    };
    EXPECT_EQ(rows(g, o), gsem_rows);
    ms_stripe* m = make({
        {"y:1.a", nullptr},
        {"y:2.a", nullptr},
        {"y:1.a#c.x", nullptr},
        {"y:2.a#c.x", nullptr},
        {"y:_cons", nullptr},
        {"var(e.y):_cons", nullptr},
        {"cov(e.y,e.x):_cons", nullptr},
        {"var(2.a):_cons", nullptr},
    });
    o.gsem = 0;
    o.sem = 1;
    const std::vector<std::string> sem_rows = {
        "a//1 first kind 2",
        "a//2 kind 2",
        "a//1 first kind 4",  // the factor's levels, not the interaction
        "a//2 kind 4",
        "_cons// first kind 0",
        "e.y// first kind 1",
        "e.y// first kind 1",
        "a//2 first kind 2",
    };
    EXPECT_EQ(rows(m, o), sem_rows);
    // Without named equations the options change nothing.
    ms_stripe* plain = make({{"_cons", nullptr}, {"1.a#c.x", nullptr}});
    EXPECT_EQ(rows(plain, o), (std::vector<std::string>{"_cons// first kind 0", "a#c.x//1 first kind 4"}));
    ms_free(plain);
    ms_free(g);
    ms_free(m);
}

// The work area of an installed constraint matrix is matsize square: a
// taller matrix is refused before anything is copied.
TEST_F(RowLabels, ConstraintMatrixThatDoesNotFitIsRefused)
{
    ms_stripe* s = ms_new("colnames", 49, 2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ms_append(s, nullptr, 0, nullptr, "x"), 0);
    ASSERT_EQ(ms_append(s, nullptr, 0, nullptr, "y"), 0);
    const double b[] = {1, 2};
    mat_cur_kind = 5;
    ASSERT_NE(mat_store_block("_b", MAT_DENSE, b, 2, 0, 0, 0, 1), nullptr);
    const int32_t rows = set_matsize + 1;
    std::vector<double> tall(static_cast<size_t>(rows) * 3, 1.0);
    mat_cur_kind = OBJ_MATRIX;
    ASSERT_NE(mat_store_block("T", MAT_DENSE, tall.data(), 3, 0, rows - 1, 0, 2), nullptr);
    ASSERT_NE(mat_store_block("F", MAT_DENSE, tall.data(), 3, 0, 1, 0, 2), nullptr);
    est_set_type(18, false);
    output_capture cap;
    EXPECT_EQ(est_cns_install("T", "Cns"), 908);
    EXPECT_FALSE(mat_est_exists(27, 'C'));
    EXPECT_EQ(est_cns_install("F", "Cns"), 0);
    EXPECT_TRUE(mat_est_exists(27, 'C'));
    mat_cur_kind = OBJ_MATRIX;
}

}  // namespace
