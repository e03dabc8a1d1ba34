/*
 * Turns linear restrictions on coefficients into matrix rows of k + 1 cells, k coefficient weights
 * and then the right-hand constant, and stores or displays them. A restriction's text is first
 * classed by est_test_form; an equality goes through the recursive parser in stat_constraint_row,
 * the other forms through est_test_parse, and both paths append through rs_add_rows.
 * est_cns_context_init has to fill the est_test first, because every later step sizes its rows by
 * t->k and finds names in t->stripe. The current matrix kind and the estimation type are global
 * settings that functions here change for a scope and then put back.
 */
#include "matrix/est/est_restrict.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/numlist.h"
#include "interp/exec/version.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

constexpr int32_t EST_KIND = 5;  // the estimation matrices

// mat_cur_kind set for the duration of a scope.
struct kind_scope {
    // The member initializer runs before the constructor's body, so the old kind is saved before k
    // overwrites it. Nested scopes unwind in reverse order, and early returns restore the kind
    // too.
    int32_t saved = mat_cur_kind;
    explicit kind_scope(int32_t k) { mat_cur_kind = k; }
    ~kind_scope() { mat_cur_kind = saved; }
};

// Strips spaces at both ends but not tabs; text of nothing but spaces gives "".
std::string rs_trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

bool rs_version8() { return set_version >= 800; }

// The rows already stored in the restriction matrix (k + 1 columns each).
bool rs_load_rows(const est_test* t, std::vector<double>* rows)
{
    kind_scope ks(EST_KIND);
    mat_handle h;
    mat_lookup(t->matrix.c_str(), &h);
    // A matrix of another width would shift every cell after its first row, so it is not read.
    // rows is then left untouched, and the callers, which ignore the result, go on as if no
    // earlier rows existed.
    if (!h.data || h.cols != t->k + 1) return false;
    std::vector<double> cells(static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
    mat_copy_out(&h, cells.data());
    // Earlier rows go in front, so the stored order is the order in which the restrictions were
    // given.
    rows->insert(rows->begin(), cells.begin(), cells.end());
    return true;
}

// Writes all rows at once under the test's matrix name. The code comes back unreported;
// rs_add_rows passes it to err_rc.
int32_t rs_store(const est_test* t, const std::vector<double>& rows)
{
    const auto w = static_cast<size_t>(t->k) + 1;
    const auto count = static_cast<int32_t>(rows.size() / w);
    kind_scope ks(EST_KIND);
    // With no rows the last row index passed below would be -1, so nothing is stored.
    if (count == 0) return 0;
    if (!mat_store_block(t->matrix.c_str(), MAT_DENSE, rows.data(), t->k + 1, 0, count - 1, 0, t->k)) return 950;
    return 0;
}

// Appends finished rows: earlier ones first when accumulating; then the
// matrix is stored and, when the test says so, shown.
int32_t rs_add_rows(est_test* t, std::vector<double> fresh, bool show_all)
{
    const auto w = static_cast<size_t>(t->k) + 1;
    std::vector<double> rows;
    if (t->accumulate) rs_load_rows(t, &rows);
    rows.insert(rows.end(), fresh.begin(), fresh.end());
    const auto count = static_cast<int32_t>(rows.size() / w);
    // The limit applies to earlier and fresh rows together, and it is checked before the store, so
    // a refused addition leaves the stored matrix as it was.
    if (count > set_matsize) return err_rc(908);
    if (count == 0) {
        out_set_level(OUT_ERROR);
        return err_rc(302);
    }
    if (int32_t rc = rs_store(t, rows)) return err_rc(rc);
    if (t->show) return est_test_show(rows, count, t, false, show_all);
    return 0;
}

// ---- The linear form of exp = exp ---------------------------------------------------------

struct lin_row {
    // One weight per coefficient, t->k of them, with the additive constant kept apart in k: 2*x +
    // 3 has 2 in x's cell and k = 3.
    std::vector<double> c;
    double k = 0;
    // Looks at the weights alone. An expression whose coefficients cancel, such as x - x,
    // therefore counts as a constant and may be multiplied or divided by.
    bool constant() const
    {
        for (double x : c)
            if (x != 0) return false;
        return true;
    }
};

// Recursive descent over the text at p: sum calls product, product calls unary, unary calls
// primary, and primary calls sum again inside parentheses. Each level leaves p after what it
// consumed. p points into the caller's text, which has to outlive the parser.
struct lin_parser {
    const char* p;
    est_test* t;
    int32_t rc = 0;

    void blanks()
    {
        while (*p == ' ' || *p == '\t') ++p;
    }
    lin_row zero() const
    {
        lin_row r;
        r.c.assign(static_cast<size_t>(t->k), 0.0);
        return r;
    }
    // Keeps the first code, so an outer level cannot replace the one set where parsing stopped.
    // Returning false lets callers write return fail(...).
    bool fail(int32_t code)
    {
        if (!rc) rc = code;
        return false;
    }
    bool nonlinear() { return fail(err_rc(131)); }

    // The "]" that closes the "[" at p, nested brackets counted (names of
    // cells such as a[1]*b[2] hold brackets of their own).
    static const char* bracket_close(const char* p)
    {
        // For "[a[1]*b[2]]" the depth goes 1, 2, 1, 2, 1, 0 and the last bracket is returned; a
        // plain search would stop after a[1. Text that ends first gives null.
        int depth = 0;
        for (; *p; ++p) {
            if (*p == '[') ++depth;
            else if (*p == ']' && --depth == 0) return p;
        }
        return nullptr;
    }

    // Operator and equation marks such as "." "#" and ":" belong to a word, so L.x or eq:x is read
    // whole, while + - * / and brackets end it. Bytes from 0x80 up are accepted for UTF-8 names,
    // and the casts keep negative chars out of isalnum.
    static bool word_char(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '#' || c == ':' ||
               c == '~' || c == '@' || c == '|' || static_cast<unsigned char>(c) >= 0x80;
    }

    // Sets out to a single coefficient with weight 1. bracketed tells whether the name was written
    // inside _b[ ] or _coef[ ], which matters when the model has its own names.
    bool coefficient(const std::string& text, lin_row* out, bool bracketed = false)
    {
        *out = zero();
        if (!t->own_names.empty() && t->own_names_parse) {
            // Plain names and _cons are not coefficient names of such models.
            if (!bracketed) return fail(err_rc(198));
            // The second bound keeps j inside c, which has t->k cells. A name that matches none of
            // the model's own falls through to the stripe lookup below.
            for (size_t j = 0; j < t->own_names.size() && j < static_cast<size_t>(t->k); ++j)
                if (t->own_names[j] == text) {
                    out->c[j] = 1;
                    return true;
                }
        }
        std::string name = text;
        // Rewrites the bracket form into the stripe's colon form: "[price]mpg" has its close at 6
        // and becomes "price:mpg".
        if (name.size() > 2 && name[0] == '[') {
            const size_t close = name.find(']');
            if (close != std::string::npos) name = name.substr(1, close - 1) + ":" + name.substr(close + 1);
        }
        const int32_t i = est_coef_index_by_name(name.c_str(), nullptr, t->stripe, t->n);
        // The lookup has already printed its message, so the bare 111 is recorded without err_rc.
        if (i < 0) return fail(111);
        if (i < t->k) out->c[static_cast<size_t>(i)] = 1;
        return true;
    }

    bool primary(lin_row* out)
    {
        blanks();
        if (*p == '(') {
            ++p;
            if (!sum(out)) return false;
            blanks();
            if (*p != ')') return fail(err_rc(198));
            ++p;
            return true;
        }
        if (*p == '[') {
            const char* close = bracket_close(p);
            if (!close) return fail(err_rc(198));
            const std::string eq(p, close + 1);
            // From here p stands after the equation's bracket. What follows is either a plain name
            // or _b[name], and both are handed to coefficient with the equation still in front.
            p = close + 1;
            std::string word;
            while (word_char(*p)) word += *p++;
            // [eq]_b[name]: the equation's coefficient of that name.
            if ((word == "_b" || word == "_coef") && *p == '[') {
                const char* shut = bracket_close(p);
                if (!shut) return fail(err_rc(198));
                const std::string inner(p + 1, shut);
                p = shut + 1;
                return coefficient(eq + rs_trim(inner), out, true);
            }
            return coefficient(eq + word, out);
        }
        // Text that ends where an operand is due is a syntax error, 198; a character that cannot
        // start one gives 131.
        if (!word_char(*p)) return *p ? nonlinear() : fail(err_rc(198));
        const char* start = p;
        // The word must also start with a digit for the sign to be taken in: 2e-3 stays one
        // number, while x1e-5 is read as the name x1e minus 5.
        while (word_char(*p)) {
            // An exponent's sign belongs to its number.
            if ((*p == 'e' || *p == 'E') && (p[1] == '+' || p[1] == '-') && p > start &&
                std::isdigit(static_cast<unsigned char>(p[-1])) && std::isdigit(static_cast<unsigned char>(*start)))
                p += 2;
            else
                ++p;
        }
        std::string word(start, p);
        if ((word == "_b" || word == "_coef") && *p == '[') {
            const char* close = bracket_close(p);
            if (!close) return fail(err_rc(198));
            const std::string inner(p + 1, close);
            p = close + 1;
            return coefficient(rs_trim(inner), out, true);
        }
        blanks();
        if (*p == '(') return nonlinear();  // a function
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // The whole word has to convert, so 1.foreign stays a coefficient name although strtod
        // reads its "1.". The first-character test keeps names such as inf and nan, which strtod
        // would accept, from becoming numbers.
        if (end && *end == 0 && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.')) {
            *out = zero();
            out->k = v;
            return true;
        }
        return coefficient(word, out);
    }

    // Calls itself after a sign, so signs may be stacked: --x is x again. A minus negates the
    // constant as well as the weights.
    bool unary(lin_row* out)
    {
        blanks();
        if (*p == '-') {
            ++p;
            if (!unary(out)) return false;
            for (double& x : out->c) x = -x;
            out->k = -out->k;
            return true;
        }
        if (*p == '+') {
            ++p;
            return unary(out);
        }
        return primary(out);
    }

    bool product(lin_row* out)
    {
        if (!unary(out)) return false;
        while (true) {
            blanks();
            const char op = *p;
            if (op != '*' && op != '/') return true;
            ++p;
            lin_row rhs;
            if (!unary(&rhs)) return false;
            if (op == '*') {
                // One factor must be constant. The swap puts the coefficients in out and the
                // number in rhs: for 2*(x+3), out becomes x + 3, rhs holds 2, and the result is
                // weight 2 with constant 6.
                if (!rhs.constant()) {
                    if (!out->constant()) return nonlinear();
                    std::swap(*out, rhs);
                }
                for (double& x : out->c) x *= rhs.k;
                out->k *= rhs.k;
            } else {
                // A divisor has to be a nonzero constant; division by zero gets the same code as
                // division by a coefficient.
                if (!rhs.constant() || rhs.k == 0) return nonlinear();
                for (double& x : out->c) x /= rhs.k;
                out->k /= rhs.k;
            }
        }
    }

    bool sum(lin_row* out)
    {
        if (!product(out)) return false;
        while (true) {
            blanks();
            const char op = *p;
            if (op != '+' && op != '-') return true;
            ++p;
            lin_row rhs;
            if (!product(&rhs)) return false;
            const double sign = op == '+' ? 1 : -1;
            // Both forms come from zero(), so they have the same t->k cells. Adding term by term
            // makes a - b - c group from the left.
            for (size_t j = 0; j < out->c.size(); ++j) out->c[j] += sign * rhs.c[j];
            out->k += sign * rhs.k;
        }
    }

    bool whole(lin_row* out)
    {
        if (!sum(out)) return false;
        blanks();
        // Text left after a complete sum, as in "x y", is refused instead of being ignored.
        if (*p) return nonlinear();
        return true;
    }
};

// One side of exp = exp added into row (side 0 left, 1 right).
int32_t est_linear_row(std::vector<double>* row, const char* text, est_test* t, int side)
{
    lin_parser lp{text, t};
    lin_row r;
    if (!lp.whole(&r)) return lp.rc ? lp.rc : 198;
    // Weights are gathered on the left and constants on the right. For 2*x + 3 = y + 7 the left
    // side adds 2 for x and -3 in the last cell, the right side -1 for y and +7, giving 2*x - y =
    // 4.
    const double sign = side == 0 ? 1 : -1;
    for (int32_t j = 0; j < t->k; ++j) (*row)[static_cast<size_t>(j)] += sign * r.c[static_cast<size_t>(j)];
    (*row)[static_cast<size_t>(t->k)] -= sign * r.k;
    return 0;
}

// ---- Equations and coefficient columns --------------------------------------------------------

bool rs_eqwise(const est_test* t) { return (t->cls == 7 || t->cls == 11) && ms_neq(t->stripe) > 1; }

// The name of element i without its equation.
std::string rs_elem_name(const ms_stripe* s, int32_t i)
{
    char buf[4096];
    if (ms_elem_text(s, i, 2, 0, 0, 0, buf, sizeof buf)) return "";
    return buf;
}

// The column of element `element` within equation eq (0-based): -1 when
// the equation lacks it (with "... not found" when noisy).
int32_t est_test_coef_col(const est_test* t, int32_t eq, int32_t element, bool noisy)
{
    // Without separate equation ranges the columns run equation by equation, bcols apart: with
    // bcols = 4, element 1 of equation 2 is column 9.
    if (!rs_eqwise(t)) return element + eq * t->bcols;
    int32_t first = 0, end = 0;
    // The code is returned negated, so every failure is below zero and callers need a single test.
    if (int32_t rc = ms_eq_range(t->stripe, eq + 1, 1, &first, &end)) return -rc;
    if (element >= first && element < end) return element;
    // An element that lies in another equation is matched by its name alone, which is how one
    // position in the stripe can be asked for in any equation.
    const std::string name = rs_elem_name(t->stripe, element);
    for (int32_t j = first; j < end; ++j)
        if (rs_elem_name(t->stripe, j) == name) return j;
    if (noisy) {
        out_set_level(OUT_ERROR);
        out_text(("[" + std::string(res_eq_label(eq)) + "]" + name + " not found\n").c_str());
    }
    return -1;
}

// One equation reference: #k, a name or an outcome value; 303 after the
// message when it cannot be found.
int32_t est_test_read_eq(const std::string& text, int32_t* out)
{
    const std::string ref = rs_trim(text);
    const int32_t e = res_eq_index(ref.c_str());
    // The base outcome is refused like an unknown equation, so callers get an index of zero or
    // more.
    if (e < 0 || e == EST_BASE_OUTCOME) {
        err_eq_not_found(ref.c_str());
        return 303;
    }
    *out = e;
    return 0;
}

// [eq] or [eq1=eq2] at the start of text; *rest after the "]".
int32_t est_test_parse_eqspec(const char* text, int32_t* eq1, int32_t* eq2, const char** rest)
{
    const char* p = text;
    while (*p == ' ') ++p;
    if (*p != '[') return err_rc(198);
    const char* close = strchr(p, ']');
    if (!close) return err_rc(198);
    const std::string inner(p + 1, close);
    const size_t eqsign = inner.find('=');
    // Without "=" the length is npos and the whole inner text is taken as the one equation.
    if (int32_t rc = est_test_read_eq(inner.substr(0, eqsign), eq1)) return rc;
    if (eqsign != std::string::npos) {
        // A null eq2 means the caller's form takes a single equation, so a pair is a syntax error
        // there.
        if (!eq2) return err_rc(198);
        if (int32_t rc = est_test_read_eq(inner.substr(eqsign + 1), eq2)) return rc;
    }
    *rest = close + 1;
    return 0;
}

// The equations of the estimates as coefficient rows: equation ranges of
// the stripe, or the rows of _b.
int32_t rs_neqs(const est_test* t)
{
    if (rs_eqwise(t)) return ms_neq(t->stripe);
    est_matrix b;
    return est_matrix_find("_b", &b) ? b.rows : 1;
}

// Builds one row per coefficient of eq1: the coefficient itself, or with pair its difference from
// the one of the same name in eq2. With two equations of two like-named coefficients the first row
// is 1 0 -1 0 and constant 0.
int32_t rs_equation_form(est_test* t, const char* after, int32_t eq1, int32_t eq2, bool pair, bool show_all)
{
    while (*after == ' ') ++after;
    if (*after && *after != ',') return err_rc(198);
    int32_t first = 0, end = t->n;
    if (rs_eqwise(t)) {
        if (int32_t rc = ms_eq_range(t->stripe, eq1 + 1, 1, &first, &end)) return rc;
        // Only the sizes are compared here; differing names are caught by the column lookup in the
        // loop. The common option skips the check because unmatched coefficients are then dropped.
        if (pair && !t->common && rs_version8()) {
            int32_t f2 = 0, e2 = 0;
            if (int32_t rc = ms_eq_range(t->stripe, eq2 + 1, 1, &f2, &e2)) return rc;
            if (e2 - f2 != end - first) {
                out_set_level(OUT_ERROR);
                out_ovtx("{p}variables differ between equations{break}");
                out_ovtx("(to test equality of coefficients in common, specify option {bf:common})");
                out_ovtx("{p_end}\n");
                return 111;
            }
        }
    }
    const int32_t cons = ms_find_cons(t->stripe, first, end);
    const auto w = static_cast<size_t>(t->k) + 1;
    std::vector<double> rows;
    int32_t count = 0;
    for (int32_t i = first; i < end; ++i) {
        // The constant term is left out unless the test asks for it.
        if (i == cons && !t->constant) continue;
        if (++count > set_matsize) return err_rc(908);
        std::vector<double> row(w, 0.0);
        const int32_t c1 = est_test_coef_col(t, eq1, i, true);
        if (c1 < 0 || c1 >= t->k) return 111;
        if (!pair) {
            row[static_cast<size_t>(c1)] = 1;
        } else {
            const int32_t c2 = est_test_coef_col(t, eq2, i, !t->common);
            if (c2 < 0 || c2 >= t->k) {
                // With common, a coefficient that eq2 lacks yields no row, so its count is taken
                // back before going on.
                if (t->common && rs_version8()) {
                    --count;
                    continue;
                }
                return 111;
            }
            // Adding and subtracting, not assigning, makes an equation compared with itself give
            // zero rows when both columns coincide.
            row[static_cast<size_t>(c1)] += 1;
            row[static_cast<size_t>(c2)] -= 1;
        }
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rs_add_rows(t, std::move(rows), show_all);
}

// Reads names separated by spaces up to a comma or the end, and makes a row for each name in each
// equation that applies. Form 4 uses eq1, form 6 the difference between eq1 and eq2, and form 2
// lets each name carry its own [eq].
int32_t rs_list_form(est_test* t, const char* text, int32_t eq1, int32_t eq2, bool show_all)
{
    const auto w = static_cast<size_t>(t->k) + 1;
    std::vector<double> rows;
    const char* p = text;
    while (true) {
        while (*p == ' ') ++p;
        if (!*p || *p == ',') break;
        int32_t term_eq = -1;
        if (t->form == 2 && *p == '[') {
            const char* after = nullptr;
            if (int32_t rc = est_test_parse_eqspec(p, &term_eq, nullptr, &after)) return rc;
            p = after;
            while (*p == ' ') ++p;
        }
        const char* start = p;
        while (*p && *p != ' ' && *p != ',') ++p;
        std::string name(start, p);
        if (name.empty()) return err_rc(198);
        if (name.rfind("_b[", 0) == 0 || name.rfind("_coef[", 0) == 0) {
            const size_t lb = name.find('[');
            if (name.back() != ']') return err_rc(198);
            // Takes what lies between the brackets: "_b[mpg]" has length 7 and its bracket at 2,
            // so 3 characters from position 3 are kept.
            name = name.substr(lb + 1, name.size() - lb - 2);
        }
        int32_t elem = -1;
        if (int32_t rc = ms_find_elem(nullptr, t->stripe, -1, name.c_str(), 2, 0, &elem)) return rc;
        std::vector<int32_t> eqs;
        if (t->form != 2) eqs.push_back(eq1);
        else if (term_eq >= 0) eqs.push_back(term_eq);
        else
            for (int32_t e = 0; e < rs_neqs(t); ++e) eqs.push_back(e);
        // An equation the user wrote must contain the name, otherwise 111. When the name is tried
        // in all equations, those that lack it are passed over quietly.
        const bool named = t->form != 2 || term_eq >= 0;
        for (int32_t e : eqs) {
            const int32_t col = est_test_coef_col(t, e, elem, named);
            if (col < 0) {
                if (!named) continue;
                return 111;
            }
            if (col >= t->k) return 111;
            std::vector<double> row(w, 0.0);
            row[static_cast<size_t>(col)] = 1;
            if (t->form == 6) {
                const int32_t c2 = est_test_coef_col(t, eq2, elem, true);
                if (c2 < 0 || c2 >= t->k) return 111;
                row[static_cast<size_t>(c2)] -= 1;
            }
            if (static_cast<int64_t>(rows.size() / w) + 1 > set_matsize) return err_rc(908);
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    return rs_add_rows(t, std::move(rows), show_all);
}

std::string rs_num(const char* f, double v)
{
    return rs_trim(fmt_num(f, v));
}

}  // namespace

// Classes the text: 7 nothing before the options, 1 an equality, 2 a list of names, 3 [eq], 4
// [eq]: names, 5 [eq1=eq2], 6 [eq1=eq2]: names, and 0 a bracket left open.
int32_t est_test_form(const char* text)
{
    std::string s = text ? text : "";
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '=' && s[i + 1] == '=') s[i + 1] = ' ';
    size_t at = s.find_first_not_of(' ');
    if (at == std::string::npos || s[at] == ',') return 7;
    s = s.substr(at);
    size_t after = 1;
    bool inner_eq = false;
    if (s[0] == '[') {
        const size_t close = s.find(']');
        if (close == std::string::npos) return 0;
        // An "=" inside the leading bracket marks a pair of equations. The search for an equality
        // starts after the bracket, so "[a=b]" is form 5 and not form 1.
        inner_eq = s.substr(0, close).find('=') != std::string::npos;
        after = close + 1;
    }
    if (s.find('=', after) != std::string::npos) return 1;
    if (s[0] != '[') return 2;
    const size_t nb = s.find_first_not_of(' ', after);
    if (nb == std::string::npos || s[nb] == ',') return inner_eq ? 5 : 3;
    if (s[nb] == ':') return inner_eq ? 6 : 4;
    return 2;
}

// Joins the prefix with a period, so "L" and "gnp" look up "L.gnp". A failed lookup prints its
// message here and gives -1; callers supply only the code.
int32_t est_coef_index_by_name(const char* name, const char* prefix, const ms_stripe* s, int32_t n)
{
    std::string text = prefix && *prefix ? std::string(prefix) + "." + name : name;
    int32_t i = -1;
    if (ms_find_elem(nullptr, s, n, text.c_str(), 2, 1, &i) != 0 || i < 0) {
        err_regressor_not_found(text.c_str());
        return -1;
    }
    return i;
}

// Fills in what the parsing needs from the current estimates. The 95xx codes are returned without
// a message.
int32_t est_cns_context_init(est_test* t)
{
    t->cls = est_last_class();
    if (t->cls != 1 && t->cls != 3 && t->cls != 4 && t->cls != 6 && t->cls != 7) return 9501;
    t->stripe = ms_find("colnames", 49);
    if (!t->stripe) return 9502;
    est_matrix b;
    if (!est_matrix_find("_b", &b)) return 9503;
    t->matrix = "Cns";
    t->n = ms_count(t->stripe);
    t->bcols = b.cols;
    // In class 4 the coefficients of every row of _b count as columns, so a 2 x 3 _b gives k = 6;
    // the other classes use the width of one row.
    t->k = t->cls == 4 ? b.rows * b.cols : b.cols;
    return 0;
}

int32_t stat_constraint_row(est_test* t, const char* left, const char* right, int)
{
    // A row needs k + 1 cells, so k equal to matsize is already too wide.
    if (t->k >= set_matsize) return err_rc(908);
    std::vector<double> row;
    try {
        row.assign(static_cast<size_t>(t->k) + 1, 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // Both sides add into the same row, the right one with its sign reversed. The row reaches the
    // matrix only when both have parsed.
    if (int32_t rc = est_linear_row(&row, left, t, 0)) return rc;
    if (int32_t rc = est_linear_row(&row, right, t, 1)) return rc;
    return rs_add_rows(t, std::move(row), false);
}

int32_t est_test_parse(est_test* t, const char* text, bool text_out, bool show_all)
{
    switch (t->form) {
    // Form 7 adds nothing: it reads back the stored rows to show them. Without accumulate, rows
    // stays empty and the result is 302.
    case 7: {
        std::vector<double> rows;
        const auto w = static_cast<size_t>(t->k) + 1;
        if (t->accumulate) rs_load_rows(t, &rows);
        if (rows.empty()) return err_rc(302);
        if (t->show) return est_test_show(rows, static_cast<int32_t>(rows.size() / w), t, text_out, show_all);
        return 0;
    }
    case 2: return rs_list_form(t, text, -1, -1, show_all);
    case 3:
    case 5: {
        int32_t eq1 = 0, eq2 = 0;
        const char* after = nullptr;
        if (int32_t rc = est_test_parse_eqspec(text, &eq1, t->form == 5 ? &eq2 : nullptr, &after)) return rc;
        while (*after == ' ') ++after;
        // "[eq]_b" and "[eq]_coef" mean the same as "[eq]". The second character tells the two
        // words apart, to step over 2 or 5 characters.
        if (t->form == 3 && (strncmp(after, "_b", 2) == 0 || strncmp(after, "_coef", 5) == 0))
            after += after[1] == 'b' ? 2 : 5;
        return rs_equation_form(t, after, eq1, eq2, t->form == 5, show_all);
    }
    case 4:
    case 6: {
        int32_t eq1 = 0, eq2 = 0;
        const char* after = nullptr;
        if (int32_t rc = est_test_parse_eqspec(text, &eq1, t->form == 6 ? &eq2 : nullptr, &after)) return rc;
        while (*after == ' ') ++after;
        if (*after == ':') ++after;
        return rs_list_form(t, after, eq1, eq2, show_all);
    }
    // Form 0 ends here, and so does form 1, since equalities go through stat_constraint_row.
    default: return err_rc(198);
    }
}

int32_t est_test_show(const std::vector<double>& rows, int32_t count, const est_test* t, bool text_out, bool show_all)
{
    int32_t skip = 0;
    if (!show_all && t->own_names.empty()) {
        const double a = res_e_get_scalar("k_autoCns");
        // The first k_autoCns rows are hidden and numbering starts after them: with a value of 2
        // and five rows, rows 3 to 5 appear as 1 to 3. The MV_SYS test rejects missing values.
        if (a < MV_SYS && a == std::floor(a) && a > 0) skip = static_cast<int32_t>(a);
    }
    if (text_out)
        res_r_clear();
    else if (t->blank_first)
        out_newline();
    const auto w = static_cast<size_t>(t->k) + 1;
    int32_t shown = 0;
    char name[4096];
    for (int32_t r = skip; r < count; ++r) {
        ++shown;
        const double* row = rows.data() + static_cast<size_t>(r) * w;
        std::string line;
        bool first = true;
        for (int32_t j = 0; j < t->k; ++j) {
            double v = row[j];
            if (v == 0) continue;
            if (v < 0) {
                line += first ? " -" : "-";
                v = -v;
            } else if (!first) {
                line += "+";
            }
            const bool number = v != 1;
            // A weight of 1 is not written out. Weights 1 and -2 on x and y with constant 3 give
            // "x - 2*y = 3". Text kept in r() uses the wider format and so holds more digits.
            if (number) line += " " + rs_num(text_out ? "%18.0g" : "%9.0g", v) + "*";
            if (!number) line += " ";
            if (!t->own_names.empty())
                std::snprintf(name, sizeof name, "%s",
                              static_cast<size_t>(j) < t->own_names.size() ? t->own_names[static_cast<size_t>(j)].c_str() : "");
            else if (ms_elem_text(t->stripe, j, 3, 1, 0, 0, name, sizeof name) != 0)
                name[0] = 0;
            line += name;
            line += " ";
            first = false;
        }
        line += "= " + rs_num(text_out ? "%18.0g" : "%9.0g", row[t->k]);
        if (text_out) {
            res_r_post_macro(("cns" + std::to_string(shown)).c_str(), rs_trim(line).c_str(), -1);
        } else {
            out_set_level(OUT_TEXT);
            out_ovtxf("{p 0 7}{space 1}{text:(%2d)}{space 1}", shown);
            out_text(line.c_str());
            out_ovtx("{p_end}\n");
        }
        util_poll_tick();
        // A break stops between rows with code 1, before r(k) is posted or the output is flushed.
        if (break_flag) return 1;
    }
    if (text_out)
        res_r_post_scalar("k", -1, shown);
    else
        out_flush();
    return 0;
}

// ---- The constraint matrix of posted results ------------------------------------------------

int32_t est_cns_install(const char* name, const char* target)
{
    std::unique_ptr<double[]> ws;
    try {
        ws.reset(new double[static_cast<size_t>(set_matsize) * static_cast<size_t>(set_matsize)]);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    mat_handle h;
    {
        // The user's matrix is looked up under a different kind than the one it is stored under
        // below, so this scope has to close before the second one opens.
        kind_scope ks(9);
        mat_lookup(name, &h);
    }
    if (!h.data) {
        out_set_level(OUT_ERROR);
        out_textf("matrix %s not found\n", name);
        return 111;
    }
    if (int32_t rc = mat_check_missing(&h, 0, name)) return rc;
    est_matrix b;
    if (!est_matrix_find("_b", &b)) return err_rc(301);
    // One column for each coefficient and one for the constant.
    if (h.cols != b.cols + 1) return err_rc(503);
    // The work array is matsize square: a matrix that does not fit it is
    // refused rather than copied past its end.
    if (h.rows > set_matsize || h.cols > set_matsize) return err_rc(908);
    std::vector<double> cells(static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
    mat_copy_out(&h, cells.data());
    // Rows in ws lie set_matsize cells apart, the spacing handed to mat_store_block. With matsize
    // 400, cell (1, 2) goes to 402, while in cells it is at h.cols + 2.
    for (int32_t r = 0; r < h.rows; ++r)
        for (int32_t c = 0; c < h.cols; ++c)
            ws[static_cast<size_t>(r) * static_cast<size_t>(set_matsize) + static_cast<size_t>(c)] =
                cells[static_cast<size_t>(r) * static_cast<size_t>(h.cols) + static_cast<size_t>(c)];
    kind_scope ks(EST_KIND);
    if (!mat_store_block(target, MAT_DENSE, ws.get(), set_matsize, 0, h.rows - 1, 0, h.cols - 1)) return err_rc(950);
    return 0;
}

int32_t est_cns_apply_text(const char* text)
{
    const std::string ctext = text;
    est_test t;
    if (int32_t rc = est_cns_context_init(&t)) return rc;
    // Each constraint is added below the rows already in Cns; without this, every call would
    // replace the one before.
    t.accumulate = true;
    t.form = est_test_form(ctext.c_str());
    if (t.form == 0) return err_rc(198);
    // An empty constraint is no error and adds no row.
    if (t.form == 7) return 0;
    if (t.form == 1) {
        std::string s = ctext;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '=' && s[i + 1] == '=') s[i + 1] = ' ';
        const size_t eq = s.find('=');
        return stat_constraint_row(&t, s.substr(0, eq).c_str(), s.substr(eq + 1).c_str(), 0);
    }
    return est_test_parse(&t, ctext.c_str(), false, false);
}

int32_t est_cns_make(int32_t type_code, const char* text)
{
    const std::string spec = rs_trim(text ? text : "");
    if (spec.empty()) return 0;
    const int32_t saved_code = est_type_code();
    const bool saved_ops = est_has_opnames();
    est_set_type(type_code, false);
    // The destructor puts the estimation type back on every return below, including the error
    // ones.
    struct restore {
        int32_t code;
        bool ops;
        ~restore() { est_set_type(code, ops); }
    } restored{saved_code, saved_ops};
    // A specification made up only of letters, digits and underscores, not starting with a digit,
    // is a matrix name; everything else is read as constraint numbers.
    bool is_name = std::isalpha(static_cast<unsigned char>(spec[0])) || spec[0] == '_';
    for (char c : spec) is_name = is_name && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (is_name) return est_cns_install(spec.c_str(), "Cns");
    // Constraint numbers take ranges written a-b as well as a/b.
    std::string list = spec;
    // Only a dash between two digits is changed, so "1-3" becomes "1/3" and other dashes reach the
    // list reader as written.
    for (size_t i = 1; i + 1 < list.size(); ++i)
        if (list[i] == '-' && std::isdigit(static_cast<unsigned char>(list[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(list[i + 1])))
            list[i] = '/';
    std::vector<int32_t> nums(2000);
    const int32_t count = syn_numlist_ints(nullptr, list.c_str(), nums.data(), 1, 2000, NUMLIST_LO | NUMLIST_HI, 1,
                                           2000, nullptr);
    if (count < 0) return err_numlist(-count, 0);
    for (int32_t k = 0; k < count; ++k) {
        const void* obj = obj_find_plain(std::to_string(nums[static_cast<size_t>(k)]).c_str(), OBJ_CONSTRAINT);
        // Numbers with no constraint defined are skipped. If Cns does not exist after the loop,
        // the check below reports it.
        if (!obj) continue;
        if (int32_t rc = est_cns_apply_text(static_cast<const char*>(obj))) return rc;
    }
    kind_scope ks(EST_KIND);
    mat_handle h;
    mat_lookup("Cns", &h);
    if (!h.data) {
        out_set_level(OUT_ERROR);
        out_text("constraint ");
        return err_not_found("Cns");
    }
    return 0;
}

int32_t est_cns_display(int32_t type_code, bool to_r)
{
    const int32_t saved_code = est_type_code();
    const bool saved_ops = est_has_opnames();
    est_set_type(type_code, false);
    struct restore {
        int32_t code;
        bool ops;
        ~restore() { est_set_type(code, ops); }
    } restored{saved_code, saved_ops};
    bool exists;
    {
        kind_scope ks(EST_KIND);
        mat_handle h;
        mat_lookup("Cns", &h);
        exists = h.data != nullptr;
    }
    if (!exists) {
        // With nothing stored the display prints nothing, but r(k) is still set to 0 so that a
        // caller can read the count.
        if (to_r) {
            res_r_clear();
            res_r_post_scalar("k", -1, 0);
        }
        return 0;
    }
    est_test t;
    if (int32_t rc = est_cns_context_init(&t)) return rc;
    t.form = 7;
    // Form 7 loads the stored rows only when accumulate is set, so the display depends on this
    // line.
    t.accumulate = true;
    t.show = true;
    return est_test_parse(&t, "", to_r, false);
}

int32_t est_matrix_makecns(const std::string& text)
{
    const int32_t cls = est_last_class();
    if (cls != 6 && cls != 7) return err_rc(301);
    {
        kind_scope ks(EST_KIND);
        // The old matrix goes first because constraint rows are appended; otherwise the new
        // restrictions would follow the old ones.
        mat_drop_kind("Cns", EST_KIND);
    }
    const int32_t rc = est_cns_make(est_type_code(), text.c_str());
    if (rc) {
        kind_scope ks(EST_KIND);
        // A failure at a later constraint leaves the rows of earlier ones in Cns, so the partial
        // matrix is dropped and no constraint matrix remains.
        mat_drop_kind("Cns", EST_KIND);
    }
    return rc;
}
