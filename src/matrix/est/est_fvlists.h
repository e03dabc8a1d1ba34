// Lists and statistics that post-estimation commands, dialogs and the
// matrix language take from a coefficient stripe: the model's names, the
// factor variables and covariates with their interactions, the per-element
// sample statistics as one vector, and the small text helpers the
// coefficient table's label column uses.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "matrix/fv/fv_parse.h"

struct ms_stripe;
struct ms_spec;
namespace fvl {
struct fv_toc;
}
struct util_strlist;

// 0 when the stripe has elements; else 301 with its message for the current
// estimates' stripe, "matrix not found" and 111 for another (or none).
int32_t ms_require_elements(const ms_stripe* s);

// The stripe's distinct names but "_cons" (name records in interning
// order: plain names, factor and latent variables), then extra when given.
// 0; 9999 with its message for an extra name longer than 128 bytes.
int32_t ms_varname_list(const ms_stripe* s, const char* extra, std::vector<std::string>* names);

// While open, the factor-variable parser reads names against the stripe's
// (ms_varname_list with extra) in place of the dataset's.
class ms_name_universe {
public:
    // 0, or the list's code after its message.
    int32_t open(const ms_stripe* s, const char* extra);

private:
    std::vector<std::string> names_;
    std::optional<fvl::fv_name_scope> scope_;
};

// Lists of the current estimates' stripe for dialogs (empty without it):
// kind 0 the factor variables without an operator; 1 the plain covariates
// but "_cons", written op.name; 2 the factor variables, then the plain
// covariates, each op.name; 3 the factor variables and their interactions
// a#b, a#b#c and a#b#c#d of distinct ones, whole degrees added while the
// list stays at most 200 names. 0, or 909 when out of memory.
int32_t fv_dialog_list(int kind, std::vector<std::string>* list);

// A parsed factor-variable list checked against the stripe: the variable
// members of interactions must be the stripe's plain names, and each
// factor term takes the stripe's levels of that factor (those it names,
// positions under the numbering codings p. and q.), their means and sums
// of weights, and the stripe's base unless it gives its own. "_eqns"
// stands for the equations. Plain terms and interactions without factors
// are refused unless allow_other; need_base refuses a factor without a
// base. *balanced (when given) says whether every nonzero level weight is
// the same. 0, 111, 175, 198 or 6101 after their messages.
int32_t fv_check_terms(const ms_stripe* s, fvl::fv_toc* t, int allow_other, int need_base, int* balanced);

// "level 2 of factor i.a not found in list of covariates" (without the
// level part for level -1), at the error level.
void fv_level_not_found(double level, const char* op_text, const char* name);

// The statistics vector of elements [first, end): the stripe's sum of
// weights, then a plain name's mean, a factor level's mean and sum of
// weights, an interaction cell's mean and sum of weights followed by each
// factor member's level mean and sum of weights. get fills vector (when
// given) and gives its length in *count; put stores one of that length.
// 9999 with its message for a bad range or length.
int32_t ms_get_usb(const ms_stripe* s, int32_t first, int32_t end, int32_t* count, double* vector);
int32_t ms_put_usb(ms_stripe* s, int32_t first, int32_t end, const double* vector, int32_t count);

// ---- Label texts ----------------------------------------------------------------------
// Each adds lines to the label cell and returns 0, 950 or the break flag.

// While text is wider than width columns, its longest beginning that fits
// is added as a line; the rest stays in text.
int32_t fv_wrap_text(util_strlist* cell, std::string& text, int width);
// The same, then the rest with end_char (unless 0) as the last line
// (nothing for an empty rest).
int32_t fv_wrap_text_end(util_strlist* cell, std::string& text, int width, char end_char);
// "[" the members joined by ">" "]" appended to dst, each abbreviated to
// width columns unless width is 0; nothing for no members.
void fv_append_list(const std::vector<std::string>& members, std::string& dst, int width);
// A factor-level label: the part before a "." in pieces of width - 1 bytes
// (the last with the "."), then the name, a bracketed member list
// "name[m1>m2]" wider than width spread over lines with each member
// abbreviated to the room left, any other name abbreviated to width
// columns; end_char (unless 0) closes the last line.
int32_t fv_wrap_level_label(const std::string& text, int width, char end_char, util_strlist* cell);
// The label of latent part i of a spec: "e." for an error term, its name
// and its level variables "[" joined by ">" "]", the parts sharing width
// columns; "" for a width below 5.
std::string fv_latent_label(const ms_spec* spec, int32_t i, int width);
// 0 when element i is the plain "_cons" of a labelled equation whose name
// (less the label in front, then less a leading "_") reads as a parameter
// (mean(), var(), cov(), corr(), sd(): *kind its function kind) or a plain
// element (*kind 0), *canon its canonical text; else 1.
int fv_is_param_cons(const ms_stripe* s, int32_t i, int32_t* kind, std::string* canon);
// 0 for a match. mode 1: b a prefix of a (a null b matches anything, a null
// a nothing); mode 2: a null or empty b matches anything, else exact;
// otherwise a null b matches only a null a, else exact.
int fv_name_compare(const char* a, const char* b, int mode);
