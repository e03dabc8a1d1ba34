// Linear restrictions R b = r on the coefficients of the current estimates:
// specifications written as text (exp = exp, a coefficient list, [eq],
// [eq]: list, [eq1=eq2], [eq1=eq2]: list) become rows of a restriction
// matrix of k + 1 columns (the row of R, then r), kept among the
// estimation matrices; the rows are shown as text or posted in r().
// The constraint matrix of posted results, e(Cns), is built from the
// numbered constraints of the constraint command (matrix makeCns), or
// installed from a matrix, and displayed by matrix dispCns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ms_stripe;

// The form of a specification: 0 invalid ("[" without "]"), 1 exp = exp, 2 a
// coefficient list, 3 [eq], 4 [eq]: list, 5 [eq=eq], 6 [eq=eq]: list, 7
// empty. Every "==" is read as "=".
int32_t est_test_form(const char* text);

// What a specification is read against and where its rows go.
struct est_test {
    std::string matrix = "Cns";  // the restriction matrix (estimation matrices)
    int32_t n = 0;               // elements of the coefficient stripe
    int32_t k = 0;               // row width: the number of coefficients
    const ms_stripe* stripe = nullptr;
    int32_t cls = 0;             // the class of the estimates
    int32_t bcols = 0;           // columns of _b
    int32_t form = 0;
    bool accumulate = false;
    bool show = false;
    bool common = false;
    bool constant = false;
    bool blank_first = false;
    // A model that names its coefficients by its own tables (the analysis
    // of variance): the rows show these names, exp = exp reaches a
    // coefficient only as _b[name], and no automatic restriction is skipped.
    std::vector<std::string> own_names;
    // The own names also name the coefficients the restrictions are written
    // in; a model whose stripe names them takes its own names for display only.
    bool own_names_parse = true;
};

// The context of the current estimates: class 1, 3, 4, 6 or 7 (else 9501),
// the coefficient stripe (9502) and _b (9503); no message.
int32_t est_cns_context_init(est_test* t);

// Reads a specification of forms 2 to 7 and appends its rows to the
// restriction matrix; the matrix is stored only when the whole
// specification was read. With text_out shown rows go to r().
int32_t est_test_parse(est_test* t, const char* text, bool text_out, bool show_all);
// The row of left = right (exp = exp): the coefficients of left minus
// right, and in column k the right side's constant minus the left's,
// appended to the restriction matrix.
int32_t stat_constraint_row(est_test* t, const char* left, const char* right, int anova);
// Shows (or with text_out posts as r(cns1) ... and r(k)) rows of k + 1
// values.
int32_t est_test_show(const std::vector<double>& rows, int32_t count, const est_test* t, bool text_out,
                      bool show_all);
// The index of the coefficient of that name (with an operator prefix when
// prefix is given), or -1 after the regressor-not-found message.
int32_t est_coef_index_by_name(const char* name, const char* prefix, const ms_stripe* s, int32_t n);

// matrix makeCns [numlist | matname]; matrix dispCns [, r]; mat_put_rr.
int32_t est_cns_make(int32_t type_code, const char* text);
int32_t est_cns_install(const char* name, const char* target);
// One constraint's text read against the current estimates, its rows
// appended to the restriction matrix "Cns" (empty forms add nothing).
int32_t est_cns_apply_text(const char* text);
int32_t est_cns_display(int32_t type_code, bool to_r);
// matrix makeCns with the rest of its line: the constraints of a posted
// maximum-likelihood result (classes 6 and 7; else 301) made afresh, none
// left when they fail.
int32_t est_matrix_makecns(const std::string& text);
