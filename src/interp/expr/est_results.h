// The last estimation results as the interpreter reads them: their class,
// the internal matrices "_b" and "VCE", the name stripes and the saved model
// of an analysis of variance.
//
// Estimation commands post their results by storing these named objects and
// setting the class; until one has run, the class is 0 (none) and nothing
// here is found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- The class ---------------------------------------------------------------------

// Classes with a meaning of their own to coefficient references.
enum est_class : int32_t {
    EST_NONE = 0,
    EST_ANOVA = 2,
    EST_MLOGIT = 4,
    EST_MANOVA = 9,
};

// The last estimation is kept as the type code of the built-in command that
// posted it (0 none; 1 regress, 10 the multinomial logit, 18 and 19 the
// user types, 25 the multivariate analysis of variance ...) and whether its
// coefficient names carry time-series or factor-variable operators; the
// class follows from the code.
int32_t est_type_code();
bool est_has_opnames();
int32_t est_last_class();
// Set by an estimation command when it posts its results, (0, false) when
// they are dropped.
void est_set_type(int32_t code, bool opnames);

// Counts the moments after which the estimation results may read otherwise
// without the named-object store's epoch having moved: each command the
// dispatcher runs in full (a kept loop line changes no results) and each
// posting. A value read from the results holds while the count and the
// store's epoch stay.
extern uint64_t est_results_changes;
inline void est_results_touch() { ++est_results_changes; }

// ---- Matrices ----------------------------------------------------------------------

// A matrix found in the store: its elements by row, whatever its storage.
struct est_matrix {
    std::vector<double> cells;
    int32_t rows = 0;
    int32_t cols = 0;
    double at(int32_t r, int32_t c) const { return cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + c]; }
};

// Finds the internal estimation matrix of that name (named-object kind 5):
// false when absent or empty.
bool est_matrix_find(const char* name, est_matrix* m);

// Whether a regression fit is kept (the slot regress_kept of interp/hooks.h
// answers for it).
bool est_regress_kept();
// The mean squared error that scales the kept fit's VCE for some classes;
// 1 without a kept fit.
double est_regress_factor();
// Whether the kept fit leaves an omitted `_cons` out of its coefficient
// table; false without one.
bool est_regress_hides_cons();

// ---- Name stripes ------------------------------------------------------------------

// Name stripes of kind 49 ("colnames", "mlogit", "vn", "mvn"), read as
// element texts "name" or "equation:name".
constexpr int32_t OBJ_STRIPE = 49;

// The elements of a stripe; false when it does not exist or is damaged.
bool est_stripe(const char* name, std::vector<std::string>* elements);
// The equation and the name of an element ("" for no equation).
void est_elem_split(const std::string& element, std::string* equation, std::string* name);

// The 0-based index of an equation reference: "#" and a number, or the name
// of an equation of "colnames"; -1 when there is none.
int32_t res_eq_index(const char* text);
// The equation's name, or "#" and its 1-based number.
std::string res_eq_label(int32_t index);

// The equation index that stands for the base outcome.
constexpr int32_t EST_BASE_OUTCOME = 120;

// ---- The saved model of an analysis of variance -----------------------------------

// One cell of a term: the level of each of the term's variables (0 for a
// continuous variable) and the cell's 1-based column.
struct est_model_cell {
    std::vector<int32_t> levels;
    int32_t column = 0;
};
// A term: its variables, as 0-based indices into the model's name stripe,
// and its cells.
struct est_model_term {
    std::vector<int32_t> vars;
    std::vector<est_model_cell> cells;
};
struct est_model {
    bool constant = true;
    int32_t depvars = 1;  // dependent variables (several in a multivariate model)
    std::vector<est_model_term> terms;
};

// The saved model, or null when none is saved.
const est_model* est_saved_model();
void est_save_model(const est_model& model);
void est_drop_model();

// ---- Failure exit of the estimation commands ---------------------------------------

// Drops every e() result (and the results' temporary file unless keep_file);
// with drop_sample also the estimation-sample variable "(e)". 1 when Break
// is pending, else 950: an estimation command that runs out of memory
// leaves no half-posted results behind and returns this.
int32_t err_est_abort(bool drop_sample, bool keep_file);
