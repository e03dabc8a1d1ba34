/*
 * Keeps the type code, operator flag and saved model of the last estimation in one static record,
 * and reads matrices, stripes and the kept fit on demand through the est_read_svc and interp_hooks
 * callbacks. A callback that is not installed reads as "no results". Equation references are
 * resolved in two steps, first against the names of the "_bn" stripe and then against the outcome
 * values of the "_bv" matrix, with the class deciding how equations are counted. The abort path
 * undoes a posting by clearing the results, the model and, on request, the sample variable.
 */
#include "interp/expr/est_results.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/dmprims.h"
#include "interp/hooks.h"
#include "interp/syntax/names.h"

namespace {

struct est_state {
    int32_t type_code = 0;
    bool opnames = false;
    std::unique_ptr<est_model> model;
};
est_state est;

}  // namespace

int32_t est_type_code() { return est.type_code; }

bool est_has_opnames() { return est.opnames; }

int32_t est_last_class()
{
    // The class is worked out on each call, not stored, so for code 27 the answer follows
    // set_marginscmd without a new posting. Codes not listed, such as 7 or 16, fall to EST_NONE.
    switch (est.type_code) {
    case 1: case 11: case 12: return 1;
    case 2: return EST_ANOVA;
    case 3: case 4: case 5: case 6: case 8: case 9: case 13: case 14: case 23: return 3;
    case 10: return EST_MLOGIT;
    case 15: return 5;
    case 18: return 6;
    case 19: case 24: return 7;
    case 20: return 8;
    case 25: return EST_MANOVA;
    case 26: return 10;
    case 27: return set_marginscmd ? 7 : 11;
    default: return EST_NONE;
    }
}

uint64_t est_results_changes = 0;

void est_set_type(int32_t code, bool opnames)
{
    est_results_touch();
    est.type_code = code;
    est.opnames = opnames;
}

bool est_matrix_find(const char* name, est_matrix* m)
{
    int32_t rows = 0, cols = 0;
    // An empty matrix counts as not found, and *m is left untouched on failure, so a fresh
    // est_matrix stays 0 by 0.
    if (!est_read_svc.dims || !est_read_svc.dims(name, &rows, &cols) || rows < 1 || cols < 1) return false;
    m->rows = rows;
    m->cols = cols;
    // Cells lie row by row, as est_matrix::at expects: in a 2 by 3 matrix, cell (1, 2) is at 1 * 3
    // + 2 = 5.
    m->cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) m->cells[static_cast<size_t>(i) * static_cast<size_t>(cols) + j] = est_read_svc.get(name, i, j);
    return true;
}

namespace {

bool regress_kept(double* mse, bool* hide_cons)
{
    *mse = 1.0;
    *hide_cons = false;
    // The defaults are set first because the hook may be absent, in which case the answer is false
    // and the outputs still hold 1 and false.
    return interp_hooks.regress_kept && interp_hooks.regress_kept(mse, hide_cons);
}

}  // namespace

bool est_regress_kept()
{
    double mse;
    bool hide;
    return regress_kept(&mse, &hide);
}

double est_regress_factor()
{
    double mse;
    bool hide;
    return regress_kept(&mse, &hide) ? mse : 1.0;
}

bool est_regress_hides_cons()
{
    double mse;
    bool hide;
    return regress_kept(&mse, &hide) && hide;
}

bool est_stripe(const char* name, std::vector<std::string>* elements)
{
    elements->clear();
    if (!est_read_svc.stripe) return false;
    // The lambda captures nothing, so it can be passed as a plain callback; the vector travels
    // through the context pointer instead.
    return est_read_svc.stripe(
        name, [](void* ctx, const char* text) { static_cast<std::vector<std::string>*>(ctx)->emplace_back(text); },
        elements);
}

void est_elem_split(const std::string& element, std::string* equation, std::string* name)
{
    // Only the first colon splits: "a:b:c" gives equation "a" and name "b:c". The equation must
    // not be the same string as the element, which is read again after the equation is written.
    const size_t colon = element.find(':');
    if (colon == std::string::npos) {
        equation->clear();
        *name = element;
    } else {
        *equation = element.substr(0, colon);
        *name = element.substr(colon + 1);
    }
}

namespace {

// The equation names of "_bn", one per outcome or equation; false without it.
bool est_bn_equations(std::vector<std::string>* equations)
{
    std::vector<std::string> elements;
    equations->clear();
    if (!est_stripe("_bn", &elements)) return false;
    std::string eq, name;
    // Empty and repeated equation names are kept, so that a position in the list is the equation's
    // index.
    for (const std::string& e : elements) {
        est_elem_split(e, &eq, &name);
        equations->push_back(eq);
    }
    return true;
}

// The first row of "_bv", the outcome values.
std::vector<double> est_bv_values()
{
    std::vector<double> v;
    est_matrix bv;
    if (est_matrix_find("_bv", &bv))
        for (int32_t j = 0; j < bv.cols; ++j) v.push_back(bv.at(0, j));
    return v;
}

// Classes whose equations are counted by "_bn" rather than by the rows of _b.
bool est_class_counts_bn(int32_t cls) { return cls == 6 || cls == 7 || cls == EST_MANOVA || cls == 11; }

// Classes whose last "_bn" equation is an equation of its own, not the
// base outcome.
bool est_class_last_is_eq(int32_t cls) { return cls == 7 || cls == EST_MANOVA || cls == 11; }

}  // namespace

int32_t res_eq_index(const char* text)
{
    while (*text == ' ') ++text;
    const int32_t cls = est_last_class();
    std::vector<std::string> bn;
    const bool has_bn = est_bn_equations(&bn);
    if (text[0] == '#') {
        const char* p = text + 1;
        if (*p < '0' || *p > '9') return -1;
        int64_t n = 0;
        // The range test runs after each digit, so n stops growing long before 64 bits could
        // overflow.
        for (; *p >= '0' && *p <= '9'; ++p)
            if ((n = n * 10 + (*p - '0')) > INT32_MAX) return -1;
        if (*p) return -1;
        int64_t count = 0;
        if (est_class_counts_bn(cls)) {
            // Without "_bn" these classes count as a single equation, so only "#1" is accepted.
            count = has_bn ? static_cast<int64_t>(bn.size()) : 1;
        } else {
            int32_t rows = 0, cols = 0;
            if (est_read_svc.dims && est_read_svc.dims("_b", &rows, &cols)) count = rows;
        }
        // From 1-based to 0-based: with a count of 3, "#3" gives 2, while "#0" and "#4" give -1.
        return n > 0 && n - 1 < count ? static_cast<int32_t>(n - 1) : -1;
    }
    std::string name = text;
    bool lookup = true;
    if (name[0] == '"') {
        // The limit of 1339 is 1337 characters plus the two quotes, and empty quotes are refused.
        // Because '#' was tested before the quotes come off, a quoted "#2" is looked up as a name.
        if (name.size() <= 2 || name.size() > 1339 || name.back() != '"') return -1;
        name = name.substr(1, name.size() - 2);
    } else if (name.size() > 1337) {
        lookup = false;
    }
    if (lookup && has_bn)
        for (size_t k = 0; k < bn.size(); ++k) {
            if (bn[k].empty() || bn[k] != name) continue;
            // In the other classes the last name is the base outcome: with names a, b, c in class
            // 4, "b" gives 1 and "c" gives EST_BASE_OUTCOME.
            if (k + 1 == bn.size() && !est_class_last_is_eq(cls)) return EST_BASE_OUTCOME;
            return static_cast<int32_t>(k);
        }
    // An outcome value.
    char* end = nullptr;
    const double value = std::strtod(name.c_str(), &end);
    // The whole text must be a number. The negated comparison turns away NaN as well as missing
    // values.
    if (end == name.c_str() || *end || !(value < MV_SYS)) return -1;
    const std::vector<double> bv = est_bv_values();
    // Here the last value is the base outcome whatever the class: with values 1 2 3, "2" gives 1
    // and "3" gives EST_BASE_OUTCOME.
    for (size_t j = 0; j < bv.size(); ++j)
        if (bv[j] == value) return j + 1 == bv.size() ? EST_BASE_OUTCOME : static_cast<int32_t>(j);
    return -1;
}

std::string res_eq_label(int32_t index)
{
    std::vector<std::string> bn;
    // A name is preferred, then the outcome value, then the number. For index 1 with no names,
    // values 1 2 3 give "2"; with no values either, the label is "#2".
    if (index >= 0 && est_bn_equations(&bn) && static_cast<size_t>(index) < bn.size() && !bn[static_cast<size_t>(index)].empty())
        return bn[static_cast<size_t>(index)];
    const std::vector<double> bv = est_bv_values();
    if (index >= 0 && static_cast<size_t>(index) < bv.size() && bv[static_cast<size_t>(index)] < MV_SYS) {
        char buf[64];
        fmt_to_str_n(buf, sizeof buf, "%8.0g", bv[static_cast<size_t>(index)]);
        std::string t = buf;
        // The format pads to a width of 8, so the blanks around the value are trimmed.
        const size_t a = t.find_first_not_of(' ');
        return a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(' ') - a + 1);
    }
    return "#" + std::to_string(index + 1);
}

const est_model* est_saved_model() { return est.model.get(); }

// Stores a private copy and destroys the previous one, so a pointer obtained from est_saved_model
// is good only until the next save or drop.
void est_save_model(const est_model& model) { est.model = std::make_unique<est_model>(model); }

void est_drop_model() { est.model.reset(); }

int32_t err_est_abort(bool drop_sample, bool keep_file)
{
    res_e_clear(keep_file ? 1 : 0);  // also resets the type code
    est_drop_model();
    if (drop_sample) {
        const int32_t e = syn_var_index("(e)");
        if (e > 0) {
            int32_t vars[1] = {e};
            int32_t count = 1;
            dm_drop_vars(vars, &count, false);
        }
    }
    return break_flag ? 1 : 950;
}
