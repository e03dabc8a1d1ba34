/*
 * Resolves the bracketed text of a coefficient reference to a value and a flat column in the
 * stored matrices "_b" and "VCE". coef_lookup checks the brackets and picks a reader by the class
 * of the last results: coef_legacy parses a product of names, coef_stripe a single column-name
 * element. Both end in coef_value, or in coef_value_manova for the one-row layout, and only these
 * two read the matrices. Failures travel up as positive return codes, except from coef_name_index,
 * which negates them because its non-negative results are indices.
 */
#include "interp/expr/coef.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "interp/hooks.h"

namespace {

// One factor of a product of names: the name and its level (-1 for none).
struct coef_part {
    std::string name;
    int32_t level = -1;
};

// Splits the text between the brackets at "*" into names with optional
// levels: name, name[#] (at most 9 digits). 0, or 198 after its message.
int32_t coef_split_parts(const std::string& inner, std::vector<coef_part>* parts)
{
    int depth = 0;
    // Catches a stray "]" as in "a]", which the scan below would take as part of the name, since
    // it stops only at "[" and "*".
    for (char c : inner) {
        if (c == '[') ++depth;
        else if (c == ']' && --depth < 0) return err_rc(198);
    }
    size_t at = 0;
    for (;;) {
        coef_part part;
        // For "a[2]*b[1]" the first pass takes "a" with level 2 and steps over "*"; the second
        // takes "b" with level 1 and finishes at the end of the text.
        const size_t name_end = inner.find_first_of("[*", at);
        part.name = inner.substr(at, (name_end == std::string::npos ? inner.size() : name_end) - at);
        if (part.name.size() > static_cast<size_t>(COEF_MAX_NAME)) return err_rc(198);
        at = name_end == std::string::npos ? inner.size() : name_end;
        if (at < inner.size() && inner[at] == '[') {
            size_t digits = 0;
            int32_t level = 0;
            for (++at; at < inner.size() && inner[at] >= '0' && inner[at] <= '9'; ++at, ++digits)
                level = level * 10 + (inner[at] - '0');
            if (digits == 0 || digits > 9 || at >= inner.size() || inner[at] != ']') return err_rc(198);
            part.level = level;
            ++at;
        }
        if (parts->size() == static_cast<size_t>(COEF_MAX_PARTS)) return err_rc(198);
        parts->push_back(part);
        if (at == inner.size()) return 0;
        if (inner[at] != '*') return err_rc(198);
        ++at;
    }
}

// The column of the cell of the saved model that the parts select, 0 when
// none; the parts' names have been looked up as indices into the model's
// names.
int32_t coef_model_cell(const est_model& model, const std::vector<int32_t>& vars, const std::vector<coef_part>& parts)
{
    for (const est_model_term& term : model.terms) {
        // The vectors are compared in order, so a term stored as a, b is not found by the product
        // b*a.
        if (term.vars != vars) continue;
        for (const est_model_cell& cell : term.cells) {
            if (cell.levels.size() != parts.size()) continue;
            // A cell level of 0 accepts whatever the reference has there. Cell levels {2, 0} match
            // a[2]*b as well as a[2]*b[1], while the -1 of a part without a level fails against a
            // cell level such as 1.
            bool match = true;
            for (size_t i = 0; i < parts.size() && match; ++i)
                match = cell.levels[i] == 0 || cell.levels[i] == parts[i].level;
            if (match) return cell.column;
        }
    }
    return 0;
}

// The names of an analysis-of-variance model: its name stripe and, with a
// constant, "_cons" at the end. False without the stripe.
bool coef_model_names(const char* stripe, const est_model& model, std::vector<std::string>* names)
{
    if (!est_stripe(stripe, names)) return false;
    // "_cons" has to go last: coef_legacy takes the last index as the constant's.
    if (model.constant) names->push_back("_cons");
    return true;
}

// Looks every part up among names: 0 with their indices, or a return code
// after its message.
int32_t coef_part_indices(const std::vector<coef_part>& parts, const std::vector<std::string>& names,
                          std::vector<int32_t>* vars)
{
    for (const coef_part& p : parts) {
        const int32_t i = coef_name_index(p.name.c_str(), names);
        if (i < 0) return -i;
        vars->push_back(i);
    }
    return 0;
}

// text still has its brackets, at least three characters in all, as coef_lookup has checked. For a
// multinomial logit the name's index is the column itself. The two variance-analysis classes go
// through the saved model: names become indices, indices and levels select a cell, and the cell's
// column is shifted to one of "_b".
int32_t coef_legacy(const std::string& text, int what, int32_t cls, int32_t eq, double* value, int32_t* column)
{
    std::vector<coef_part> parts;
    if (const int32_t rc = coef_split_parts(text.substr(1, text.size() - 2), &parts)) return rc;
    // For other classes a nonzero equation ends here, even when there are no results at all.
    if (eq != 0 && cls != EST_MLOGIT && cls != EST_MANOVA) return err_eq_not_found(res_eq_label(eq).c_str());
    if (cls == EST_NONE) return coef_not_found(text.c_str(), what);

    if (cls == EST_MLOGIT) {
        if (parts.size() > 1) return coef_not_found(text.c_str(), what);
        std::vector<std::string> names;
        if (!est_stripe("mlogit", &names)) {
            if (!est_stripe("colnames", &names)) return coef_not_found(text.c_str(), what);
            std::string equation;
            // The copy is needed because n is both the text being split and the place the name is
            // written to.
            for (std::string& n : names) est_elem_split(std::string(n), &equation, &n);
        }
        if (static_cast<int64_t>(names.size()) > matsize) return err_rc(908);
        const int32_t i = coef_name_index(parts[0].name.c_str(), names);
        if (i < 0) return -i;
        return coef_value(what, cls, eq, i, column, value);
    }

    const est_model* model = est_saved_model();
    if (!model) return err_rc(909);
    // eq is 0-based, so with two dependent variables 0 and 1 pass and 2 is refused.
    if (cls == EST_MANOVA && eq >= model->depvars) return err_eq_not_found(res_eq_label(eq).c_str());
    std::vector<std::string> names;
    if (!coef_model_names(cls == EST_ANOVA ? "vn" : "mvn", *model, &names)) return coef_not_found(text.c_str(), what);
    if (static_cast<int64_t>(names.size()) > matsize) return err_rc(908);
    std::vector<int32_t> vars;
    if (const int32_t rc = coef_part_indices(parts, names, &vars)) return rc;
    const int32_t cons = model->constant ? static_cast<int32_t>(names.size()) - 1 : -1;
    const int32_t no_constant = model->constant ? 0 : 1;
    // The constant sits in column 0 and can only stand alone; inside a product it counts as not
    // found.
    for (int32_t v : vars) {
        if (v != cons) continue;
        if (parts.size() > 1) return coef_not_found(text.c_str(), what);
        if (cls == EST_ANOVA) return coef_value(what, cls, 0, 0, column, value);
        return coef_value_manova(what, eq, model->depvars, 0, column, value);
    }
    // Cell columns start at 1 and keep a place for the constant even when the model has none. For
    // an analysis of variance, cell column 2 becomes 1 with a constant and 0 without. With two
    // dependent variables, cell column 3 becomes 1 or 0 in the same way, and coef_value_manova
    // adds the equation's offset.
    const int32_t c = coef_model_cell(*model, vars, parts);
    if (c == 0) return coef_not_found(text.c_str(), what);
    if (cls == EST_ANOVA) return coef_value(what, cls, 0, c - 1 - no_constant, column, value);
    return coef_value_manova(what, eq, model->depvars, c - no_constant - model->depvars, column, value);
}

std::string coef_trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    // Without this return substr would get npos as its start and throw.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The index of the element of stripe named equation:name: exactly, or as the one
// element of the same equation whose name it abbreviates when abbreviations
// are allowed; -1 when none or several.
int32_t coef_find_elem(const std::vector<std::string>& stripe, const std::string& equation, const std::string& name)
{
    const std::string wanted = equation.empty() ? name : equation + ":" + name;
    // The exact pass covers the whole stripe first, so a full name wins even when it also begins
    // other names.
    for (size_t i = 0; i < stripe.size(); ++i)
        if (stripe[i] == wanted) return static_cast<int32_t>(i);
    if (!set_varabbrev) return -1;
    int32_t found = -1;
    std::string eq, n;
    for (size_t i = 0; i < stripe.size(); ++i) {
        est_elem_split(stripe[i], &eq, &n);
        if (eq != equation || n.compare(0, name.size(), name) != 0) continue;
        if (found >= 0) return -1;
        found = static_cast<int32_t>(i);
    }
    return found;
}

// The equation may come from the caller or from the brackets, but not from both. Its index is
// turned back into a label, which becomes the prefix of the element to search for.
int32_t coef_stripe(const std::string& text, int what, int32_t cls, int32_t eq, bool eq_given, double* value,
                    int32_t* column)
{
    // One element: name, eq:name or [eq]name.
    const std::string inner = text.substr(1, text.size() - 2);
    std::string equation;
    std::string name;
    bool named_eq = false;
    if (!inner.empty() && inner[0] == '[') {
        const size_t close = inner.find(']');
        if (close == std::string::npos) return err_rc(198);
        equation = coef_trim(inner.substr(1, close - 1));
        name = coef_trim(inner.substr(close + 1));
        named_eq = true;
    } else if (inner.find(':') != std::string::npos) {
        est_elem_split(inner, &equation, &name);
        equation = coef_trim(equation);
        name = coef_trim(name);
        named_eq = true;
    } else {
        name = coef_trim(inner);
    }
    // A bracket or colon left in the name means a second qualifier, so "[eq]a:b" is refused like
    // an empty name.
    if (name.empty() || (named_eq && equation.empty()) || name.find_first_of("[]:") != std::string::npos)
        return err_rc(198);
    if (named_eq) {
        if (eq_given) return err_rc(198);
        eq = res_eq_index(equation.c_str());
        if (eq < 0 || eq == EST_BASE_OUTCOME) return err_eq_name_not_found(equation.c_str());
    }
    const std::string label = res_eq_label(eq);
    // A label that begins with "#" is dropped, and the element is then searched for without an
    // equation prefix.
    equation = label[0] == '#' ? "" : label;

    int32_t i = -1;
    if (est_read_svc.find) {
        // Read as an element: 1b.a names the base level 1.a is written as,
        // 2bn.a the level 2.a, L1.x the lag L.x.
        const std::string probe = equation.empty() ? name : equation + ":" + name;
        if (est_read_svc.find("colnames", probe.c_str(), set_varabbrev != 0, &i) != 0) i = -1;
    } else {
        std::vector<std::string> stripe;
        if (est_stripe("colnames", &stripe)) i = coef_find_elem(stripe, equation, name);
    }
    if (i < 0) {
        out_level_scope lv(OUT_ERROR);
        out_text(text.c_str());
        out_text(" not found\n");
        return 111;
    }
    // Equation 0 is passed because i already counts across the whole stripe, equations included.
    return coef_value(what, cls, 0, i, column, value);
}

}  // namespace

int32_t coef_lookup(const char* text, const char* end, int what, int32_t eq, double* value, int32_t* column)
{
    *value = 0;
    *column = 0;
    if (end - text < 3 || text[0] != '[' || end[-1] != ']') return err_rc(198);
    const std::string bracketed(text, end);
    // Recorded before eq is set to 0, so that coef_stripe can tell a caller's first equation from
    // none.
    const bool eq_given = eq >= 0;
    if (!eq_given) eq = 0;
    const int32_t cls = est_last_class();
    if (cls == EST_NONE || cls == EST_ANOVA || cls == EST_MLOGIT || cls == EST_MANOVA)
        return coef_legacy(bracketed, what, cls, eq, value, column);
    return coef_stripe(bracketed, what, cls, eq, eq_given, value, column);
}

int32_t coef_value(int what, int32_t cls, int32_t eq, int32_t column, int32_t* column_out, double* value)
{
    if (eq == EST_BASE_OUTCOME) {
        *column_out = EST_BASE_OUTCOME;
        *value = 0;
        return 0;
    }
    est_matrix b;
    if (!est_matrix_find("_b", &b)) return err_rc(111);
    if (cls == 6 || cls == 7) eq = 0;
    if (eq < 0 || eq >= b.rows) return err_eq_not_found(res_eq_label(eq).c_str());
    if (column < 0 || column >= b.cols) return err_rc(503);
    // "VCE" is indexed by this flat number: with 3 columns, column 2 of equation 1 is 2 + 3 * 1 =
    // 5.
    const int32_t flat = column + b.cols * eq;
    *column_out = flat;
    if (what == COEF_VALUE) {
        *value = b.at(eq, column);
        return 0;
    }
    est_matrix v;
    if (!est_matrix_find("VCE", &v)) return err_rc(111);
    if (flat >= v.rows || flat >= v.cols) return err_rc(503);
    // A negative or missing variance gives the system missing value instead of a square root. The
    // regression factor of classes 1, 2 and 10 applies to the variance, so it comes before the
    // root.
    double variance = v.at(flat, flat);
    if (cls == 1 || cls == 2 || cls == 10) variance *= est_regress_factor();
    *value = variance < 0 || mv_is_missing(variance) ? MV_SYS : std::sqrt(variance);
    return 0;
}

int32_t coef_value_manova(int what, int32_t eq, int32_t depvars, int32_t column, int32_t* column_out, double* value)
{
    if (eq == EST_BASE_OUTCOME) {
        *column_out = EST_BASE_OUTCOME;
        *value = 0;
        return 0;
    }
    est_matrix b;
    if (!est_matrix_find("_b", &b)) return err_rc(111);
    // With 6 columns and 2 dependent variables each equation has 3 columns, so column 1 of
    // equation 1 becomes 4. The depvars > 0 test avoids a division by zero.
    const int32_t per_eq = depvars > 0 && b.cols / depvars > 1 ? b.cols / depvars : 1;
    column += eq * per_eq;
    if (column < 0 || column >= b.cols) return err_rc(503);
    *column_out = column;
    if (what == COEF_VALUE) {
        *value = b.at(0, column);
        return 0;
    }
    est_matrix v;
    if (!est_matrix_find("VCE", &v)) return err_rc(111);
    if (column >= v.rows || column >= v.cols) return err_rc(503);
    const double variance = v.at(column, column);
    *value = variance < 0 || mv_is_missing(variance) ? MV_SYS : std::sqrt(variance);
    return 0;
}

// Abbreviations are accepted whatever set_varabbrev says, unlike in coef_find_elem. An exact match
// returns at once, even after a prefix match: in {"age2", "age"} the name "age" gives 1, not 0.
int32_t coef_name_index(const char* name, const std::vector<std::string>& names)
{
    const std::string n(name);
    int32_t found = -1;
    int count = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == n) return static_cast<int32_t>(i);
        if (names[i].compare(0, n.size(), n) == 0) {
            if (count++ == 0) found = static_cast<int32_t>(i);
        }
    }
    if (count == 1) return found;
    if (count > 1) return -err_ambiguous_abbrev(name);
    return -err_regressor_not_found(name);
}

int32_t coef_not_found(const char* text, int what)
{
    out_level_scope lv(OUT_ERROR);
    out_text(what == COEF_SE ? "_se" : "_b");
    out_text(text);
    out_text(" not found\n");
    return 111;
}
