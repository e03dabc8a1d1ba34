// Coefficient references against planted estimation results: the matrices
// "_b" and "VCE", the name stripes, the saved model of an analysis of
// variance and the class, which no estimation command posts yet.
#include "interp/expr/coef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "interp/hooks.h"
#include "interp/interp_fixture.h"
#include "interp/exec/scalars.h"

namespace {

// The layout the planted objects use: a matrix is this head and its
// elements by row, a stripe its element texts one after another.
struct planted_head {
    int32_t reserved;
    int16_t rows;
    int16_t cols;
};

// The estimation-results readers, over the planted objects (the matrix
// layer, which fills them in a session, is not part of this test).
bool planted_dims(const char* name, int32_t* rows, int32_t* cols)
{
    const void* p = obj_find_plain(name, OBJ_EST_RESULT);
    if (!p || obj_size(p) < static_cast<int64_t>(sizeof(planted_head))) return false;
    planted_head h;
    memcpy(&h, p, sizeof h);
    *rows = h.rows;
    *cols = h.cols;
    return true;
}

double planted_get(const char* name, int32_t row, int32_t col)
{
    const auto* p = static_cast<const char*>(obj_find_plain(name, OBJ_EST_RESULT));
    planted_head h;
    memcpy(&h, p, sizeof h);
    double x;
    memcpy(&x, p + sizeof h + (static_cast<size_t>(row) * h.cols + col) * sizeof x, sizeof x);
    return x;
}

bool planted_stripe(const char* name, void (*each)(void* ctx, const char* text), void* ctx)
{
    const auto* p = static_cast<const char*>(obj_find_plain(name, OBJ_STRIPE));
    if (!p) return false;
    int64_t at = 0;
    for (int32_t i = 0; i < obj_user_length(p); ++i) {
        each(ctx, p + at);
        at += static_cast<int64_t>(strlen(p + at)) + 1;
    }
    return true;
}

class CoefTest : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        est_read_svc = {planted_dims, planted_get, planted_stripe};
    }
    void TearDown() override
    {
        est_read_svc = {};
        interp_hooks.regress_kept = nullptr;
        for (const char* n : {"_b", "VCE", "regress", "_bv"})
            if (void* p = obj_find_plain(n, OBJ_EST_RESULT)) obj_free(p);
        for (const char* n : {"colnames", "mlogit", "vn", "mvn", "_bn"})
            if (void* p = obj_find_plain(n, OBJ_STRIPE)) obj_free(p);
        if (void* p = obj_find_plain("s", OBJ_SCALAR)) obj_free(p);
        est_set_type(0, false);
        est_drop_model();
        InterpTest::TearDown();
    }

    static void plant_matrix(const char* name, int rows, int cols, const std::vector<double>& cells)
    {
        ASSERT_EQ(cells.size(), static_cast<size_t>(rows * cols));
        const planted_head head{0, static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
        auto* p = static_cast<char*>(obj_new(name, OBJ_EST_RESULT, 1, sizeof head + cells.size() * sizeof(double)));
        ASSERT_NE(p, nullptr);
        memcpy(p, &head, sizeof head);
        memcpy(p + sizeof head, cells.data(), cells.size() * sizeof(double));
    }
    // A square variance matrix with the given diagonal.
    static void plant_vce(const std::vector<double>& diagonal)
    {
        const int n = static_cast<int>(diagonal.size());
        std::vector<double> cells(static_cast<size_t>(n * n), 0.0);
        for (int i = 0; i < n; ++i) cells[static_cast<size_t>(i * n + i)] = diagonal[static_cast<size_t>(i)];
        plant_matrix("VCE", n, n, cells);
    }
    static void plant_stripe(const char* name, const std::vector<std::string>& elements)
    {
        std::string bytes;
        for (const std::string& e : elements) bytes += e + '\0';
        void* p = obj_new(name, OBJ_STRIPE, static_cast<int32_t>(elements.size()), static_cast<int64_t>(bytes.size()));
        ASSERT_NE(p, nullptr);
        memcpy(p, bytes.data(), bytes.size());
    }
    // A kept regression fit whose VCE multiplier is factor.
    static double& kept_factor()
    {
        static double factor = 1;
        return factor;
    }
    static void plant_factor(double factor)
    {
        kept_factor() = factor;
        interp_hooks.regress_kept = [](double* mse, bool* hide_cons) {
            *mse = kept_factor();
            *hide_cons = false;
            return true;
        };
    }

    struct lookup_case {
        const char* text;
        int what;
        int32_t eq;  // -1: none in front
        int32_t rc;
        double value;
        int32_t column;
        const char* message;  // printed on failure
    };
    void check(const lookup_case* cases, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const lookup_case& c = cases[i];
            capture_->clear();
            double value = -1;
            int32_t column = -1;
            const char* end = c.text + strlen(c.text);
            EXPECT_EQ(coef_lookup(c.text, end, c.what, c.eq, &value, &column), c.rc) << c.text << " eq " << c.eq;
            if (c.rc == 0) {
                EXPECT_DOUBLE_EQ(value, c.value) << c.text << " eq " << c.eq;
                EXPECT_EQ(column, c.column) << c.text << " eq " << c.eq;
                EXPECT_EQ(capture_->text(), "") << c.text;
            } else {
                EXPECT_EQ(capture_->text(), std::string(c.message) + "\n") << c.text << " eq " << c.eq;
            }
        }
    }
    // Runs scalar s = expression: the return code, with the value in *v.
    int32_t scalar_of(const std::string& expression, double* v, std::string* printed = nullptr)
    {
        const std::string out = run(("scalar s = " + expression).c_str());
        if (printed) *printed = out;
        if (out.find("r(") != std::string::npos) return std::stoi(out.substr(out.rfind("r(") + 2));
        return scalar_get("s", v, 0);
    }
};

constexpr int B = COEF_VALUE;
constexpr int SE = COEF_SE;

// A linear regression: one equation, its names in "colnames", and standard
// errors scaled by the regression record's factor.
TEST_F(CoefTest, OneEquationByColumnNames)
{
    est_set_type(1, false);
    plant_stripe("colnames", {"x", "z", "x1", "_cons"});
    plant_matrix("_b", 1, 4, {2, -3, 5, 10});
    plant_vce({4, 9, -1, 16});
    plant_factor(0.25);
    const lookup_case cases[] = {
        {"[x]", B, -1, 0, 2, 0, ""},
        {"[_cons]", B, -1, 0, 10, 3, ""},
        {"[x]", SE, -1, 0, 1, 0, ""},  // sqrt(4 x 0.25)
        {"[_cons]", SE, -1, 0, 2, 3, ""},
        {"[x1]", SE, -1, 0, MV_SYS, 2, ""},  // a negative variance
        {"[z]", B, 0, 0, -3, 1, ""},
        {"[_c]", B, -1, 0, 10, 3, ""},  // the one name it abbreviates
        {"[w]", B, -1, 111, 0, 0, "[w] not found"},
        {"[eq:x]", B, -1, 111, 0, 0, "equation eq not found"},
        {"[#1:x]", B, -1, 0, 2, 0, ""},
        {"[#1:x]", B, 0, 198, 0, 0, "invalid syntax"},  // an equation in front too
        {"[x:]", B, -1, 198, 0, 0, "invalid syntax"},
        {"[]", B, -1, 198, 0, 0, "invalid syntax"},
    };
    check(cases, std::size(cases));

    // Abbreviations follow varabbrev; x is then no abbreviation of x1.
    set_varabbrev = 0;
    const lookup_case exact[] = {{"[_c]", B, -1, 111, 0, 0, "[_c] not found"}};
    check(exact, std::size(exact));
    set_varabbrev = 1;

    // Another class leaves the variance unscaled.
    est_set_type(3, false);
    const lookup_case unscaled[] = {{"[x]", SE, -1, 0, 2, 0, ""}};
    check(unscaled, std::size(unscaled));
}

TEST_F(CoefTest, EquationsByNameNumberOrBothPlaces)
{
    // Posted results with equation names: "_bn" names the equations and
    // counts them, its last one an equation like the others.
    est_set_type(19, false);
    plant_stripe("colnames", {"eq1:x", "eq1:_cons", "eq2:x", "eq2:_cons"});
    plant_stripe("_bn", {"eq1:_cons", "eq2:_cons"});
    plant_matrix("_b", 1, 4, {1, 2, 3, 4});
    plant_vce({1, 4, 9, 16});
    const struct {
        const char* text;
        int32_t want;
    } refs[] = {
        {"eq2", 1}, {"  eq1", 0}, {"\"eq2\"", 1}, {"#2", 1}, {"#3", -1}, {"#0", -1},
        {"eq3", -1}, {"\"\"", -1}, {"\"eq2", -1}, {"2", -1},
    };
    for (const auto& r : refs) EXPECT_EQ(res_eq_index(r.text), r.want) << r.text;
    EXPECT_EQ(res_eq_label(1), "eq2");
    EXPECT_EQ(res_eq_label(4), "#5");
    const lookup_case cases[] = {
        {"[x]", B, -1, 0, 1, 0, ""},  // the first equation
        {"[eq2:x]", B, -1, 0, 3, 2, ""},
        {"[[eq2]_cons]", SE, -1, 0, 4, 3, ""},
        {"[x]", B, 1, 0, 3, 2, ""},
        {"[eq2:x]", B, 1, 198, 0, 0, "invalid syntax"},
        {"[eq3:x]", B, -1, 111, 0, 0, "equation eq3 not found"},
        {"[eq2:w]", B, -1, 111, 0, 0, "[eq2:w] not found"},
    };
    check(cases, std::size(cases));

    // Through the compiler: an equation in front, by name or number.
    double v = 0;
    EXPECT_EQ(scalar_of("[eq2]_b[x] + [#2][_cons]", &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(scalar_of("[eq2]_se[_cons]", &v), 0);
    EXPECT_EQ(v, 4);
    std::string printed;
    EXPECT_EQ(scalar_of("[eq3]_b[x]", &v, &printed), 303);
    EXPECT_NE(printed.find("equation eq3 not found"), std::string::npos) << printed;
    EXPECT_EQ(scalar_of("[eq1]_b[eq2:x]", &v), 198);
}

// Outcomes of a multiple-outcome model: numbers count the rows of _b,
// names and values find an outcome, and the last one is the base.
TEST_F(CoefTest, OutcomesByNumberNameOrValue)
{
    est_set_type(10, false);
    plant_matrix("_b", 2, 2, {1, 2, 3, 4});
    plant_matrix("_bv", 1, 3, {1, 2.5, 3});
    plant_stripe("_bn", {"low:_cons", "mid:_cons", "high:_cons"});
    const struct {
        const char* text;
        int32_t want;
    } refs[] = {
        {"#2", 1}, {"#3", -1}, {"mid", 1}, {"high", EST_BASE_OUTCOME}, {"2.5", 1},
        {"3", EST_BASE_OUTCOME}, {"2", -1}, {"\"low\"", 0},
    };
    for (const auto& r : refs) EXPECT_EQ(res_eq_index(r.text), r.want) << r.text;
    EXPECT_EQ(res_eq_label(0), "low");
    // Without "_bn" the label is the outcome value, and without one "#" and
    // the number.
    obj_free(obj_find_plain("_bn", OBJ_STRIPE));
    EXPECT_EQ(res_eq_index("mid"), -1);
    EXPECT_EQ(res_eq_label(1), "2.5");
    EXPECT_EQ(res_eq_label(3), "#4");
    obj_free(obj_find_plain("_bv", OBJ_EST_RESULT));
    EXPECT_EQ(res_eq_label(2), "#3");
}

TEST_F(CoefTest, ResultsNeedTheirMatrices)
{
    est_set_type(1, false);
    plant_stripe("colnames", {"x"});
    plant_matrix("_b", 1, 1, {2});
    double v = 0;
    EXPECT_EQ(scalar_of("_b[x]", &v), 0);
    EXPECT_EQ(v, 2);
    std::string printed;
    EXPECT_EQ(scalar_of("_se[x]", &v, &printed), 111) << "no variance matrix";
    EXPECT_EQ(printed.find("_b[x] not found"), std::string::npos) << printed;
    // Without results the matrices are not looked at: the reference is not found.
    est_set_type(0, false);
    EXPECT_EQ(scalar_of("_b[x]", &v, &printed), 111);
    EXPECT_NE(printed.find("_b[x] not found"), std::string::npos) << printed;
}

TEST_F(CoefTest, MultinomialEquationsAndTheBaseOutcome)
{
    est_set_type(10, false);
    plant_stripe("mlogit", {"x", "_cons"});
    plant_matrix("_b", 2, 2, {1, 2, 3, 4});
    plant_vce({1, 4, 9, 16});
    const lookup_case cases[] = {
        {"[x]", B, -1, 0, 1, 0, ""},
        {"[x]", B, 1, 0, 3, 2, ""},
        {"[_cons]", SE, 1, 0, 4, 3, ""},
        {"[_c]", B, 1, 0, 4, 3, ""},
        {"[x]", B, EST_BASE_OUTCOME, 0, 0, EST_BASE_OUTCOME, ""},
        {"[x]", SE, EST_BASE_OUTCOME, 0, 0, EST_BASE_OUTCOME, ""},
        {"[x]", B, 2, 303, 0, 0, "equation #3 not found"},
        {"[x*_cons]", B, -1, 111, 0, 0, "_b[x*_cons] not found"},
        {"[w]", B, -1, 111, 0, 0, "regressor w not found"},
    };
    check(cases, std::size(cases));

    // Without an "mlogit" stripe the names come from "colnames".
    obj_free(obj_find_plain("mlogit", OBJ_STRIPE));
    plant_stripe("colnames", {"o1:x1", "o1:x2"});
    const lookup_case from_colnames[] = {
        {"[x2]", B, 1, 0, 4, 3, ""},
        {"[x]", B, 0, 111, 0, 0, "x ambiguous abbreviation"},
    };
    check(from_colnames, std::size(from_colnames));
}

// An analysis of variance with a factor a, its interaction with b and a
// continuous c; the cells' columns count from 2 after the constant.
TEST_F(CoefTest, AnovaCellsByTheirLevels)
{
    est_set_type(2, false);
    const lookup_case none[] = {{"[a[1]]", B, -1, 909, 0, 0, "op. sys. refuses to provide memory"}};
    check(none, std::size(none));

    plant_stripe("vn", {"a", "b", "c"});
    plant_matrix("_b", 1, 6, {100, 11, 12, 21, 22, 30});
    plant_vce({1, 4, 9, 16, 25, 36});
    plant_factor(4);
    est_model m;
    m.terms = {
        {{0}, {{{1}, 2}, {{2}, 3}}},
        {{0, 1}, {{{1, 1}, 4}, {{2, 1}, 5}}},
        {{2}, {{{0}, 6}}},
    };
    est_save_model(m);
    const lookup_case cases[] = {
        {"[_cons]", B, -1, 0, 100, 0, ""},
        {"[a[2]]", B, -1, 0, 12, 2, ""},
        {"[a[2]*b[1]]", B, -1, 0, 22, 4, ""},
        {"[a[1]*b[1]]", SE, -1, 0, 8, 3, ""},  // sqrt(16 x 4)
        {"[c]", B, -1, 0, 30, 5, ""},  // a continuous variable matches any level
        {"[c[7]]", B, -1, 0, 30, 5, ""},
        {"[a]", B, -1, 111, 0, 0, "_b[a] not found"},
        {"[a[3]]", B, -1, 111, 0, 0, "_b[a[3]] not found"},
        {"[b[1]*a[2]]", B, -1, 111, 0, 0, "_b[b[1]*a[2]] not found"},
        {"[_cons*a[1]]", B, -1, 111, 0, 0, "_b[_cons*a[1]] not found"},
        {"[d[1]]", B, -1, 111, 0, 0, "regressor d not found"},
        {"[a[1]]", B, 1, 303, 0, 0, "equation #2 not found"},
    };
    check(cases, std::size(cases));

    // Without a constant the cells' columns count from 2 all the same.
    m.constant = false;
    m.terms = {{{0}, {{{1}, 2}, {{2}, 3}}}};
    est_save_model(m);
    const lookup_case noconstant[] = {
        {"[a[2]]", B, -1, 0, 11, 1, ""},
        {"[_cons]", B, -1, 111, 0, 0, "regressor _cons not found"},
    };
    check(noconstant, std::size(noconstant));
}

// A multivariate model of two dependent variables, whose equations lie side
// by side in one row: the constant and a's two levels for each.
TEST_F(CoefTest, ManovaEquationsSideBySide)
{
    est_set_type(25, false);
    plant_stripe("mvn", {"a"});
    plant_matrix("_b", 1, 6, {10, 11, 12, 20, 21, 22});
    plant_vce({1, 4, 9, 16, 25, 36});
    plant_factor(100);  // not applied to this class
    est_model m;
    m.depvars = 2;
    m.terms = {{{0}, {{{1}, 3}, {{2}, 4}}}};
    est_save_model(m);
    const lookup_case cases[] = {
        {"[_cons]", B, -1, 0, 10, 0, ""},
        {"[_cons]", B, 1, 0, 20, 3, ""},
        {"[a[1]]", B, 0, 0, 11, 1, ""},
        {"[a[2]]", B, 1, 0, 22, 5, ""},
        {"[a[2]]", SE, 1, 0, 6, 5, ""},
        {"[a[2]]", B, 2, 303, 0, 0, "equation #3 not found"},
        {"[a]", B, 0, 111, 0, 0, "_b[a] not found"},
    };
    check(cases, std::size(cases));
}

// The older rules' text: a product of at most eight names of at most 128
// characters, each with a level of at most nine digits.
TEST_F(CoefTest, ProductsAreBounded)
{
    est_set_type(2, false);
    plant_stripe("vn", {"a"});
    plant_matrix("_b", 1, 2, {100, 11});
    est_model m;
    m.terms = {{{0, 0, 0, 0, 0, 0, 0, 0}, {{{1, 1, 1, 1, 1, 1, 1, 1}, 2}}}};
    est_save_model(m);
    const std::string eight = "[a[1]*a[1]*a[1]*a[1]*a[1]*a[1]*a[1]*a[1]]";
    const std::string nine = "[a[1]*a[1]*a[1]*a[1]*a[1]*a[1]*a[1]*a[1]*a[1]]";
    const std::string long_name = "[" + std::string(129, 'a') + "]";
    const std::string long_level = "[a[" + std::string(10, '1') + "]]";
    const lookup_case cases[] = {
        {eight.c_str(), B, -1, 0, 11, 1, ""},
        {nine.c_str(), B, -1, 198, 0, 0, "invalid syntax"},
        {long_name.c_str(), B, -1, 198, 0, 0, "invalid syntax"},
        {long_level.c_str(), B, -1, 198, 0, 0, "invalid syntax"},
        {"[a]1]", B, -1, 198, 0, 0, "invalid syntax"},
        {"[a[1]x]", B, -1, 198, 0, 0, "invalid syntax"},
    };
    check(cases, std::size(cases));
}

TEST_F(CoefTest, NameIndexExactAbbreviatedOrReported)
{
    const std::vector<std::string> names = {"x", "x1", "x2", "weight"};
    struct name_case {
        const char* name;
        int32_t result;
        const char* message;
    };
    const name_case cases[] = {
        {"x", 0, ""},  // exact beats the abbreviations it starts
        {"x2", 2, ""},
        {"w", 3, ""},
        {"we", 3, ""},
        {"x1a", -111, "regressor x1a not found\n"},
        {"z", -111, "regressor z not found\n"},
    };
    for (const name_case& c : cases) {
        capture_->clear();
        EXPECT_EQ(coef_name_index(c.name, names), c.result) << c.name;
        EXPECT_EQ(capture_->text(), c.message) << c.name;
    }
    capture_->clear();
    EXPECT_EQ(coef_name_index("x", {"x1", "x2"}), -111);
    EXPECT_EQ(capture_->text(), "x ambiguous abbreviation\n");
}

}  // namespace
