// Contrast specifications against the coefficient stripe. Each factor of
// the specification takes its levels, base and level weights from the
// stripe's factor of the same name; a factor term's matrix comes from the
// builder of its coding operator, an interaction's is the Kronecker
// product of its members' matrices (the first member outermost). Margin
// rows hold the margin's own factors at its levels and the other factors
// as balanced (or as observed when the stripe carries level weights).
#include "matrix/fv/fv_contrast_spec.h"

#include "matrix/fv/fv_contrast_shared.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/fv/fv_contrast.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"

using namespace fvl;

namespace fv_cspec {

// The rows of a member: which level each row belongs to and its
// comparison level (-1 none).
struct member_rows {
    // Has a row per contrast and a column per level of the member. level and peer run parallel to
    // its rows, so a row digit found later while naming rows indexes them directly; code that
    // fills the matrix must push to both vectors once per row.
    ctr_matrix m;
    std::vector<int32_t> level;  // the level's index, or the row number for polynomials and user contrasts
    std::vector<int32_t> peer;   // comparison level value, -1 none
};

// The caller supplies the trailing space in what: "factor " and "a" print as "factor a not found
// in list of covariates". Returning the code lets callers report and leave in one statement.
int32_t not_found(const std::string& what, const std::string& name)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtxf("{p}%s%s not found in list of covariates{p_end}\n", what.c_str(), name.c_str());
    return 111;
}

// A null table names nothing and gives false, so callers need not test for an empty specification
// first.
bool uses_eqns(const fv_toc* t)
{
    for (int32_t j = 0; t && j < t->nfvars; ++j)
        if (strcmp(obj_name(t->fvars[j]), eqns_name) == 0) return true;
    return false;
}

int32_t eqns_refused(const char* when)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtxf("{p 0 0 2}factor '%s' is not allowed %s{p_end}\n", eqns_name, when);
    return 198;
}

namespace {

// The equations' pseudo-factor: levels 1 to the number of equations (1
// without equation names), the first the base unless an operator picks
// another; no level weights.
int32_t eqns_factor(const ms_stripe* s, const fv_fvar* f, factor_info* x)
{
    if (f->has_op) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid specification for special factor _eqns;\n");
        return 6101;
    }
    x->eqns = true;
    // Differs both from the unset -1 and from the stripe's record numbers, which count up from 0,
    // so no comparison by rec can match this member. eqns_narrow recognizes it by the eqns flag
    // instead and takes it out of the term.
    x->rec = -2;
    const int32_t n = ms_has_eqnames(s) ? std::max(ms_neq(s), 1) : 1;
    // The listed levels are checked before the factor is filled: with three equations a listed
    // level 4 or 0 ends in 111, so the loop below meets just levels that exist.
    for (int32_t j = 0; f->explicit_levels && j < f->nlevels; ++j)
        if (f->levels[j] < 1 || f->levels[j] > n)
            return not_found("level " + std::to_string(f->levels[j]) + " of factor ", x->name);
    for (int32_t v = 1; v <= n; ++v) {
        x->values.push_back(v);
        // Without a list every equation counts as listed. Unlisted levels stay in values and are
        // merely flagged in omit: with three equations and the list 1, 3 the result is values 1,
        // 2, 3 and omit 0, 1, 0. The positions must stay because columns and margin cells are
        // counted over values.
        bool listed = !f->explicit_levels || f->nlevels <= 0;
        for (int32_t j = 0; !listed && j < f->nlevels; ++j) listed = f->levels[j] == v;
        x->omit.push_back(listed ? 0 : 1);
    }
    switch (f->base_mode) {
    case FVB_NONE: {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("base level for factor %s required\n", x->name.c_str());
        return 198;
    }
    case FVB_LAST: x->base = n - 1; break;
    // Position and value coincide here, since level v sits at index v - 1: an argument of 2 gives
    // index 1 in either mode. An argument outside 1 to n leaves -1, which the test after the
    // switch turns into 175.
    case FVB_KTH: x->base = f->base_arg >= 1 && f->base_arg <= n ? f->base_arg - 1 : -1; break;
    case FVB_VALUE: x->base = f->base_arg >= 1 && f->base_arg <= n ? f->base_arg - 1 : -1; break;
    default: x->base = 0; break;
    }
    if (x->base < 0) return err_rc(175);
    return 0;
}

}  // namespace

// The result is assembled in a local and copied to *out at the successful ends, so a failing call
// leaves the caller's factor_info as it was. f is kept as a borrowed pointer into the
// specification's table; rows_of reads user-defined contrasts through it, so the table has to
// outlive the result.
int32_t factor_of(const ms_stripe* s, const fv_fvar* f, bool have_weights, factor_info* out)
{
    factor_info x;
    x.f = f;
    x.op = f->has_op ? syn_tsop_text(&f->op, 0) : "";
    x.name = obj_name(f);
    x.coding = f->coding;
    if (x.name == eqns_name) {
        if (int32_t rc = eqns_factor(s, f, &x)) return rc;
        *out = x;
        return 0;
    }
    // The search uses operator and name together, so a factor with a time-series operator and the
    // same factor without one are different records. A miss is reported with both parts, as
    // "op.name".
    x.rec = ms_find_fterm(s, x.op.c_str(), x.name.c_str(), -1, 0);
    const ms_fterm* ft = x.rec >= 0 ? ms_fterm_of(s, x.rec) : nullptr;
    const std::string shown = x.op.empty() ? x.name : x.op + "." + x.name;
    if (!ft) return not_found("factor ", shown);
    // Every level of the stripe's factor is kept in the stripe's order, and the specification's
    // own list merely sets omit. Contrast columns and margin cells are both counted over values,
    // so dropping a level here would shift one against the other.
    for (int32_t k = 0; k < ft->n_levels; ++k) {
        const int32_t v = ms_level_value(s, x.rec, k);
        x.values.push_back(v);
        if (v == ft->base) x.base = k;
        bool listed = !f->explicit_levels || f->nlevels <= 0;
        for (int32_t j = 0; !listed && j < f->nlevels; ++j) listed = f->levels[j] == v;
        x.omit.push_back(listed ? 0 : 1);
    }
    if (x.base < 0) {
        out_level_scope lv(OUT_ERROR);
        out_ovtxf("base level for factor %s required\n", shown.c_str());
        return 198;
    }
    // Level weights come from the elements of the factor's own record, where index is the level's
    // position. A level that has no such element keeps the weight 0.
    if (have_weights) {
        x.weights.assign(x.values.size(), 0.0);
        for (int32_t i = 0; i < ms_count(s); ++i) {
            const ms_elem* e = ms_elem_at(s, i);
            if (e->namerec == x.rec && e->index >= 0 && e->index < ft->n_levels)
                x.weights[static_cast<size_t>(e->index)] = ms_get_sumw(s, i);
        }
    }
    // In this numbering the weighted codings are the even ones from 4 on, each one above its
    // unweighted form, so subtracting 1 below turns 4 into 3 or 10 into 9. Code 2 is even as well
    // but takes no weights in rows_of and must stay off the list.
    const bool weighted = x.coding == 4 || x.coding == 6 || x.coding == 8 || x.coding == 10 || x.coding == 12;
    if (weighted && !have_weights) {
        out_ovtxf("{p 0 6 2}note: weights not available for factor %s, unweighted contrast used instead{p_end}\n",
                  shown.c_str());
        x.coding -= 1;
    }
    *out = x;
    return 0;
}

bool equally_spaced(const std::vector<int32_t>& v)
{
    // Compares each step with the first one: 1, 3, 5 passes, while 1, 2, 4 fails at the second
    // step. With fewer than three values the loop does not run and the answer is true.
    for (size_t i = 2; i < v.size(); ++i)
        if (v[i] - v[i - 1] != v[1] - v[0]) return false;
    return true;
}

// The member's contrast rows (indicator rows in indicator mode).
int32_t rows_of(const factor_info& x, bool indicator, bool remap, member_rows* out, const uint8_t* mask = nullptr)
{
    const int32_t n = static_cast<int32_t>(x.values.size());
    std::vector<uint8_t> omit = x.omit;
    const uint8_t* om = omit.data();
    // Missing weights go to the builders as null, which makes cases 4, 6, 8, 10 and 12 the same
    // calls as 3, 5, 7, 9 and 11. The equations' pseudo-factor needs this, because factor_of
    // returns it before reaching the step that lowers a weighted code.
    const double* w = x.weights.empty() ? nullptr : x.weights.data();
    uint32_t code = x.coding;
    // Turns 9 into 11 and 10 into 12 when the level values have equal gaps. Those cases hand the
    // polynomial builder null in place of the values, so levels 10, 20, 30 are not passed on,
    // whereas 1, 2, 4 keep code 9 and their values.
    if (remap && (code == 9 || code == 10) && equally_spaced(x.values)) code += 2;
    // An index into values, not a level value. It has to name the level for which the chosen
    // builder makes no row, because the labelling loop below relies on it to stay in step with the
    // matrix. It stays -1 for codes 3 and 4 and in indicator mode, where no level is passed over
    // on this account.
    int32_t skip = -1;  // the level without a row
    int32_t rc = 0;
    if (indicator) {
        rc = ctr_indicator(&out->m, n, om, -1);
    } else {
        switch (code) {
        case 1: skip = n - 1; rc = ctr_adjacent(&out->m, n, om, mask); break;
        case 2: skip = 0; rc = ctr_rev_adjacent(&out->m, n, om, mask); break;
        case 3: rc = ctr_grand_mean(&out->m, n, om, nullptr, x.base, mask); break;
        case 4: rc = ctr_grand_mean(&out->m, n, om, w, x.base, mask); break;
        case 5: skip = n - 1; rc = ctr_helmert(&out->m, n, om, nullptr, mask); break;
        case 6: skip = n - 1; rc = ctr_helmert(&out->m, n, om, w, mask); break;
        case 7: skip = 0; rc = ctr_rev_helmert(&out->m, n, om, nullptr, mask); break;
        case 8: skip = 0; rc = ctr_rev_helmert(&out->m, n, om, w, mask); break;
        case 9: skip = n - 1; rc = ctr_orthpoly(&out->m, n, x.values.data(), om, nullptr, mask); break;
        case 10: skip = n - 1; rc = ctr_orthpoly(&out->m, n, x.values.data(), om, w, mask); break;
        case 11: skip = n - 1; rc = ctr_orthpoly(&out->m, n, nullptr, om, nullptr, mask); break;
        case 12: skip = n - 1; rc = ctr_orthpoly(&out->m, n, nullptr, om, w, mask); break;
        case FV_CODING_USER: {
            // User contrasts bring their own row count. There can be at most as many as the factor
            // has levels; the levels flagged in omit count here too, since n is the size of
            // values.
            const int32_t m = x.f->ncontrasts;
            if (n < m) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("too many user defined contrasts on %s\n", x.name.c_str());
                return 503;
            }
            out->m.rows = m;
            out->m.cols = n;
            out->m.v.assign(static_cast<size_t>(m) * static_cast<size_t>(n), 0.0);
            // The vectors are packed one after another, each preceded by its length. With three
            // levels, the sequence 2, 1, -1, 3, 1, 0, -1 gives the rows 1 -1 0 and 1 0 -1; a
            // vector shorter than n keeps the zeros set above in its remaining columns.
            const double* p = x.f->contrasts;
            for (int32_t r = 0; r < m && p; ++r) {
                const auto len = static_cast<int32_t>(*p++);
                if (len > n) {
                    out_level_scope lv(OUT_ERROR);
                    out_ovtxf("too many contrast elements supplied to factor %s\n", x.name.c_str());
                    return 503;
                }
                for (int32_t j = 0; j < len; ++j) out->m.v[static_cast<size_t>(r) * n + j] = p[j];
                p += len;
                // A user contrast belongs to no single level, so its row is labelled by its number
                // from 1 and has no comparison level.
                out->level.push_back(r + 1);
                out->peer.push_back(-1);
            }
            return 0;
        }
        default: skip = x.base; rc = ctr_reference(&out->m, n, om, x.base, mask); break;
        }
    }
    if (rc) return rc;
    // A polynomial row stands for a degree rather than a level, so these rows are labelled 1, 2, 3
    // and so on instead of by level value.
    const bool numbered = !indicator && code >= 9 && code <= 12;
    int32_t row = 0;
    // Labels the rows by walking the levels in order and passing over omitted ones and skip. i
    // follows the levels and row follows the matrix, so row advances just for levels that are
    // kept; the bound on row stops the walk when the builder made fewer rows than there are kept
    // levels.
    for (int32_t i = 0; i < n && row < out->m.rows; ++i) {
        if (omit[static_cast<size_t>(i)] || i == skip) continue;
        int32_t peer = -1;
        if (!indicator) switch (code) {
            // With values 1, 2, 3, code 1 labels its rows 1 against 2 and 2 against 3, and code 2
            // labels them 2 against 1 and 3 against 2. The neighbour is taken from the full list
            // of values, not from the levels left after omit.
            case 1: peer = i + 1 < n ? x.values[static_cast<size_t>(i + 1)] : -1; break;
            case 2: peer = i > 0 ? x.values[static_cast<size_t>(i - 1)] : -1; break;
            case 5:
            // A Helmert row compares a level with the mean of several others, so a single
            // comparison level exists at one end of the matrix alone. With levels 1 to 4, codes 5
            // and 6 give a peer to the last row, 3 against 4, and codes 7 and 8 to the first row,
            // 2 against 1; the rows between get -1.
            case 6: peer = row == out->m.rows - 1 && i + 1 < n ? x.values[static_cast<size_t>(i + 1)] : -1; break;
            case 7:
            case 8: peer = row == 0 ? x.values[0] : -1; break;
            case 3: case 4: case 9: case 10: case 11: case 12: break;
            // Reference contrasts compare with the base. The index is valid because factor_of
            // refuses a factor without a base level.
            default: peer = x.values[static_cast<size_t>(x.base)]; break;
            }
        out->level.push_back(numbered ? row + 1 : x.values[static_cast<size_t>(i)]);
        out->peer.push_back(peer);
        ++row;
    }
    return 0;
}

ctr_matrix kron(const ctr_matrix& a, const ctr_matrix& b)
{
    // Row k of b within row i of a lands on row i * b.rows + k, and columns follow the same rule.
    // If b has 3 rows, row 1 of a with row 2 of b becomes row 5. The row and cell decoding
    // elsewhere takes the last member as the fastest digit, so this order must not change on its
    // own.
    ctr_matrix r;
    r.rows = a.rows * b.rows;
    r.cols = a.cols * b.cols;
    r.v.assign(static_cast<size_t>(r.rows) * static_cast<size_t>(r.cols), 0.0);
    for (int32_t i = 0; i < a.rows; ++i)
        for (int32_t j = 0; j < a.cols; ++j)
            for (int32_t k = 0; k < b.rows; ++k)
                for (int32_t l = 0; l < b.cols; ++l)
                    r.v[static_cast<size_t>(i * b.rows + k) * r.cols + static_cast<size_t>(j * b.cols + l)] =
                        a.v[static_cast<size_t>(i) * a.cols + j] * b.v[static_cast<size_t>(k) * b.cols + l];
    return r;
}

// The term's factors: one for a factor term, the members of an
// interaction (continuous members refused).
int32_t term_factors(const fv_term* term, std::vector<const fv_fvar*>* out)
{
    // Appends to *out without clearing it, so callers pass an empty vector. The pointers still
    // belong to the specification's table.
    if (term->kind == FVT_FACTOR) {
        out->push_back(static_cast<const fv_fvar*>(term->rec));
        return 0;
    }
    if (term->kind == FVT_INTER) {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        // One continuous or latent member is enough to refuse the whole interaction, since a
        // margin cell is defined by factor levels alone. Members are appended in the order of the
        // term, which later code relies on when it indexes sep and contrast_span by the same
        // position.
        if (r->nsvars > 0 || r->nlvars > 0 || r->nfvars == 0) {
            out_level_scope lv(OUT_ERROR);
            out_text(r->nfvars == 0 ? "interactions without factor variables are not allowed\n"
                                    : "only factor variables and their interactions are allowed\n");
            return 198;
        }
        for (int32_t j = 0; j < r->nfvars; ++j) out->push_back(r->fvars[j]);
        return 0;
    }
    out_level_scope lv(OUT_ERROR);
    out_text("only factor variables and their interactions are allowed\n");
    return 198;
}

namespace {

// A margin held at a level of the equations' pseudo-factor covers that
// equation's columns alone: [first, end) becomes its range and the member
// leaves the term (*fx, *at). False when the term has no such member.
bool eqns_narrow(const ms_stripe* s, const std::vector<factor_info>& fx_in, const std::vector<int32_t>& at_in,
                 int32_t* first, int32_t* end, std::vector<factor_info>* fx, std::vector<int32_t>* at)
{
    // The remaining members are copied to fx and at in step, so the two stay parallel after the
    // pseudo-factor is dropped. Without such a member the copies are complete but the callers keep
    // using their own vectors.
    bool found = false;
    for (size_t j = 0; j < fx_in.size(); ++j) {
        if (!fx_in[j].eqns) {
            fx->push_back(fx_in[j]);
            at->push_back(at_in[j]);
            continue;
        }
        found = true;
        // values turns the index into the equation number: index 1 means equation 2. The range is
        // first widened to all columns and then narrowed, so it replaces whatever range the caller
        // passed in; a stripe without equation names keeps all columns.
        const int32_t eq = fx_in[j].values[static_cast<size_t>(at_in[j])];
        *first = 0;
        *end = ms_count(s);
        if (ms_has_eqnames(s)) ms_eq_range(s, eq, 1, first, end);
    }
    return found;
}

}  // namespace

// The margin row of one margin (the term's factors held at the levels
// given by index) over equation range [first, end).
// Indicator weights pick out the margin's own level or cell alone: 1 in the
// column of the term's factors at the margin's levels, 0 everywhere else.
double indicator_weight(const ms_stripe* s, int32_t i, const std::vector<factor_info>& fx,
                        const std::function<int32_t(int32_t)>& fixed_level)
{
    const ms_elem* e = ms_elem_at(s, i);
    const ms_namerec* rec = ms_rec(s, e->namerec);
    if (!rec) return 0;
    // A factor's own columns count just when the margin has this one factor. For a margin over two
    // factors the main-effect columns therefore stay 0 and the 1 falls on the interaction's cell.
    if (rec->kind == MS_TERM_FACTOR) {
        if (fx.size() != 1 || fx[0].rec != e->namerec) return 0;
        return ms_level_value(s, e->namerec, e->index) == fixed_level(e->namerec) ? 1 : 0;
    }
    if (rec->kind != MS_TERM_INTER) return 0;
    const ms_iterm* it = ms_iterm_of(s, e->namerec);
    // The interaction must have as many factors as the margin and no continuous or latent member.
    // Together with the loop below, which gives up on a factor the margin does not hold, this
    // leaves the cell of exactly the margin's factors, whatever order the stripe lists them in.
    if (!it || it->n_var > 0 || it->n_latent > 0 || static_cast<size_t>(it->n_factor) != fx.size()) return 0;
    for (int32_t j = 0; j < it->n_factor; ++j) {
        const int32_t frec = it->factor[j];
        const int32_t fixed = fixed_level(frec);
        if (fixed < 0 || ms_level_value(s, frec, ms_cell_level(s, e->namerec, e->index, j)) != fixed) return 0;
    }
    return 1;
}

// Whether element i is the constant: "_cons" without an operator.
bool plain_cons(const ms_stripe* s, int32_t i)
{
    const char* eq = nullptr;
    const char* op = nullptr;
    const char* name = nullptr;
    // Name and operator are compared apart, so a "_cons" carrying an operator is not taken for the
    // constant. The operator may come back as null or as an empty string; both mean there is none.
    ms_elem_parts(s, i, &eq, &op, &name);
    return name && strcmp(name, "_cons") == 0 && (!op || !*op);
}

// Reweighted margin rows average the other factors over the non-empty
// combinations of their levels only: a combination is empty when some factor
// or interaction of the stripe lacks the cell it falls in, or (with recorded
// frequencies) that cell has no weight. Columns get the share of non-empty
// combinations that agree with their levels; 0 everywhere when all are empty.
int32_t reweighted_row(const ms_stripe* s, const std::vector<factor_info>& fx_in, const std::vector<int32_t>& at_in,
                       int32_t first, int32_t end, bool asobserved, double* row, bool* all_empty)
{
    // Works in four steps: split the stripe's factors into held and free ones, number the K
    // combinations of the free levels, mark those that fall in a missing cell, and give each
    // column the weight of unmarked combinations agreeing with it over the weight of all unmarked
    // ones. Time grows with K times the columns, and once more with the missing cells.
    std::vector<factor_info> own;
    std::vector<int32_t> own_at;
    const bool narrowed = eqns_narrow(s, fx_in, at_in, &first, &end, &own, &own_at);
    const std::vector<factor_info>& fx = narrowed ? own : fx_in;
    const std::vector<int32_t>& at = narrowed ? own_at : at_in;
    const int32_t k = ms_count(s);
    const bool weights = ms_get_state(s) >= 2;
    auto need_full = [](bool too_many) {
        out_level_scope lv(OUT_ERROR);
        if (too_many) out_text("too many factor variables for interaction;\n");
        out_text("options asobserved and emptycells(reweight) require that the\n");
        out_text("estimation results contain an interaction term involving all\n");
        out_text("factor variables\n");
        return 322;
    };
    // With asobserved the weights come from one interaction of all the stripe's factors, and more
    // than 8 factors are refused before any of the tables is built.
    if (asobserved && s->n_factor > 8) return need_full(true);
    // Every factor of the stripe: fixed at the margin's level index, or free.
    std::vector<int32_t> frec, fixed, pos(static_cast<size_t>(std::max(s->n_namerecs, 0)), -1);
    // freeidx holds positions in frec and radix the level counts of the same factors. The two are
    // parallel, and their order fixes how combinations are numbered: the last free factor varies
    // fastest.
    std::vector<int32_t> freeidx, radix;
    for (int32_t r = 0; r < s->n_namerecs; ++r) {
        const ms_namerec* nr = ms_rec(s, r);
        if (!nr || nr->kind != MS_TERM_FACTOR) continue;
        const ms_fterm* ft = ms_fterm_of(s, r);
        // Unlike margin_row, this function holds a factor by level index rather than by level
        // value, because element and cell indexes are compared with it directly. -1 marks a free
        // factor.
        int32_t fl = -1;
        for (size_t j = 0; j < fx.size(); ++j)
            if (fx[j].rec == r)
                for (int32_t q = 0; ft && q < ft->n_levels; ++q)
                    if (ms_level_value(s, r, q) == fx[j].values[static_cast<size_t>(at[j])]) fl = q;
        // Recorded before the push, so the size is the position the factor is about to take. pos
        // maps a record number to that position and stays -1 for records that are no factors.
        pos[static_cast<size_t>(r)] = static_cast<int32_t>(frec.size());
        frec.push_back(r);
        fixed.push_back(fl);
        if (fl < 0) {
            freeidx.push_back(static_cast<int32_t>(frec.size()) - 1);
            radix.push_back(ft ? std::max(ft->n_levels, 1) : 1);
        }
    }
    // Free factors with 2, 3 and 4 levels give K = 24. With no free factor K stays 1, and the
    // single combination stands for the margin itself.
    int64_t K = 1;
    for (int32_t n : radix) {
        K *= n;
        // Tested after every multiplication, so the product cannot overflow 64 bits before the
        // limit of 67108864 combinations is noticed. The limit also bounds the tables of size K
        // allocated below.
        if (K > (int64_t(1) << 26)) return err_rc(909);
    }
    // free_slot[f]: the factor's digit among the free factors, -1 when fixed.
    std::vector<int32_t> free_slot(frec.size(), -1);
    for (size_t d = 0; d < freeidx.size(); ++d) free_slot[static_cast<size_t>(freeidx[d])] = static_cast<int32_t>(d);
    auto digit = [&](int64_t c, int32_t d) {
        // Divides away the faster digits and then takes the remainder. With radix 2, 3, 4 and c =
        // 17 the digits are 1, 1, 1, since 17 = 1 * 12 + 1 * 4 + 1.
        for (size_t q = radix.size(); q-- > static_cast<size_t>(d) + 1;) c /= radix[q];
        return static_cast<int32_t>(c % radix[static_cast<size_t>(d)]);
    };
    // The members (factor positions) and level indexes of element i.
    auto members = [&](int32_t i, std::vector<int32_t>* f, std::vector<int32_t>* lv) {
        f->clear();
        lv->clear();
        const ms_elem* e = ms_elem_at(s, i);
        const ms_namerec* nr = ms_rec(s, e->namerec);
        if (!nr) return false;
        if (nr->kind == MS_TERM_FACTOR) {
            f->push_back(pos[static_cast<size_t>(e->namerec)]);
            lv->push_back(e->index);
            return true;
        }
        if (nr->kind != MS_TERM_INTER) return false;
        const ms_iterm* it = ms_iterm_of(s, e->namerec);
        // An interaction that mixes factors with continuous members still reports its factor part,
        // so its cells take part in deciding which combinations are empty. The weight loop at the
        // end gives its columns 0 separately.
        if (!it || it->n_factor == 0) return false;
        for (int32_t j = 0; j < it->n_factor; ++j) {
            f->push_back(pos[static_cast<size_t>(it->factor[j])]);
            lv->push_back(ms_cell_level(s, e->namerec, e->index, j));
        }
        return true;
    };
    std::vector<uint8_t> empty(static_cast<size_t>(K), 0);
    std::vector<int32_t> f, lv;
    std::vector<uint8_t> done(static_cast<size_t>(std::max(s->n_namerecs, 0)), 0);
    for (int32_t i = 0; i < k; ++i) {
        const int32_t r = ms_elem_at(s, i)->namerec;
        // A record is handled once, at its first element, although its columns may recur in
        // further equations. Elements without factor members, such as the constant, say nothing
        // about empty cells and are passed over.
        if (r < 0 || done[static_cast<size_t>(r)] || !members(i, &f, &lv)) continue;
        done[static_cast<size_t>(r)] = 1;
        // The cells this record holds, with their weight.
        std::vector<std::pair<std::vector<int32_t>, double>> cells;
        for (int32_t q = i; q < k; ++q) {
            if (ms_elem_at(s, q)->namerec != r) continue;
            std::vector<int32_t> qf, ql;
            members(q, &qf, &ql);
            cells.emplace_back(ql, ms_get_sumw(s, q));
        }
        std::vector<int32_t> n(f.size());
        int64_t combos = 1;
        for (size_t j = 0; j < f.size(); ++j) {
            const ms_fterm* ft = ms_fterm_of(s, frec[static_cast<size_t>(f[j])]);
            n[j] = ft ? std::max(ft->n_levels, 1) : 1;
            combos *= n[j];
        }
        // Goes through all cells the record could have, whether or not the stripe lists them,
        // since a cell that is absent from the list is exactly what has to be found. want is
        // decoded with the last member fastest.
        for (int64_t c = 0; c < combos; ++c) {
            std::vector<int32_t> want(f.size());
            int64_t rest = c;
            bool match = true;
            for (size_t j = f.size(); j-- > 0;) {
                want[j] = static_cast<int32_t>(rest % n[j]);
                rest /= n[j];
                // A cell at another level of a held factor lies outside this margin, so its
                // absence must not make any combination empty.
                const int32_t fl = fixed[static_cast<size_t>(f[j])];
                if (fl >= 0 && fl != want[j]) match = false;
            }
            if (!match) continue;
            // A listed cell still counts as missing when frequencies are recorded and its weight
            // is 0. Without recorded frequencies being listed is enough.
            bool present = false;
            for (const auto& cell : cells)
                if (cell.first == want) present = !weights || cell.second != 0;
            if (present) continue;
            // Marks each combination that runs through the missing cell. With free factors of 2
            // and 3 levels, a missing second level of the first marks 3, 4 and 5, while a missing
            // cell at indexes (1, 2) of their interaction marks 5 alone. If the record's factors
            // are all held, nothing restricts z and the whole margin becomes empty.
            for (int64_t z = 0; z < K; ++z) {
                bool agree = true;
                for (size_t j = 0; agree && j < f.size(); ++j) {
                    const int32_t d = free_slot[static_cast<size_t>(f[j])];
                    if (d >= 0 && digit(z, d) != want[j]) agree = false;
                }
                if (agree) empty[static_cast<size_t>(z)] = 1;
            }
        }
    }
    // Observed weights: each combination weighs what the cell of the
    // interaction of all factors holding it weighs.
    std::vector<double> cw;
    if (asobserved) {
        int32_t full = -1;
        for (int32_t i = 0; i < k && full < 0; ++i) {
            // The record must involve as many factors as the stripe has, and seen checks that they
            // are all different ones. In a stripe with a single factor, that factor's own record
            // qualifies.
            if (!members(i, &f, &lv) || f.size() != frec.size()) continue;
            std::vector<uint8_t> seen(frec.size(), 0);
            for (int32_t x : f) seen[static_cast<size_t>(x)] = 1;
            if (std::find(seen.begin(), seen.end(), 0) == seen.end()) full = ms_elem_at(s, i)->namerec;
        }
        if (full < 0) return need_full(false);
        cw.assign(static_cast<size_t>(K), 0.0);
        for (int32_t i = 0; i < k; ++i) {
            if (ms_elem_at(s, i)->namerec != full || !members(i, &f, &lv)) continue;
            bool at_fixed = true;
            int64_t z = 0;
            // Builds the combination number in the order of the free factors, not in the order of
            // the interaction's members, so that it agrees with digit. With radix 2, 3 and level
            // indexes 1, 2 the number is 1 * 3 + 2 = 5.
            for (size_t d = 0; d < freeidx.size(); ++d) {
                for (size_t j = 0; j < f.size(); ++j)
                    if (f[j] == freeidx[d]) z = z * radix[d] + lv[j];
            }
            for (size_t j = 0; j < f.size(); ++j) {
                const int32_t fl = fixed[static_cast<size_t>(f[j])];
                if (fl >= 0 && fl != lv[j]) at_fixed = false;
            }
            // Assigned rather than added: the same record may have columns in several equations,
            // and summing would count the cell once per equation. Combinations without a listed
            // cell keep the weight 0.
            if (at_fixed) cw[static_cast<size_t>(z)] = ms_get_sumw(s, i);
        }
    }
    auto weight_of = [&](int64_t z) { return asobserved ? cw[static_cast<size_t>(z)] : 1.0; };
    double nonempty = 0;
    for (int64_t z = 0; z < K; ++z) nonempty += empty[static_cast<size_t>(z)] ? 0 : weight_of(z);
    // Judged by the empty marks, not by nonempty, because with observed weights the sum can be 0
    // while some combination is unmarked. The division below has its own test on nonempty for that
    // case.
    bool none = true;
    for (uint8_t x : empty) none = none && x != 0;
    *all_empty = none;
    for (int32_t i = 0; i < k; ++i) {
        double v = 0;
        if (i >= first && i < end) {
            const ms_elem* e = ms_elem_at(s, i);
            const ms_namerec* nr = ms_rec(s, e->namerec);
            if (members(i, &f, &lv)) {
                const ms_iterm* it = nr->kind == MS_TERM_INTER ? ms_iterm_of(s, e->namerec) : nullptr;
                if (it && (it->n_var > 0 || it->n_latent > 0)) {
                    v = 0;
                } else if (nonempty > 0) {
                    // Suppose the only free factor has three levels and its third combination is
                    // empty. Then nonempty is 2, the columns of the first two levels get 1/2 and
                    // the third gets 0, where margin_row would give 1/3 to each. A column of a
                    // held factor agrees with all combinations or with none, so it gets 1 or 0.
                    double count = 0;
                    for (int64_t z = 0; z < K; ++z) {
                        if (empty[static_cast<size_t>(z)]) continue;
                        bool agree = true;
                        for (size_t j = 0; agree && j < f.size(); ++j) {
                            const int32_t fl = fixed[static_cast<size_t>(f[j])];
                            const int32_t d = free_slot[static_cast<size_t>(f[j])];
                            agree = fl >= 0 ? fl == lv[j] : digit(z, d) == lv[j];
                        }
                        count += agree ? weight_of(z) : 0;
                    }
                    v = count / nonempty;
                }
            } else if (nr && nr->kind == MS_TERM_NAME) {
                v = plain_cons(s, i) ? 1 : 0;
            }
        }
        // Every element of the row is written, with 0 outside the range, so the caller need not
        // clear it first.
        row[i] = v;
    }
    return 0;
}

// An interaction cell's observed weight in a margin: 0 when it disagrees
// with a held factor, else the weight of the interaction's cells that agree
// with it on the factors not held, as a share of the sample.
double observed_cell_share(const ms_stripe* s, int32_t i, const ms_iterm* it,
                           const std::function<int32_t(int32_t)>& fixed_level)
{
    const int32_t rec = ms_elem_at(s, i)->namerec, cell = ms_elem_at(s, i)->index;
    for (int32_t j = 0; j < it->n_factor; ++j) {
        const int32_t fixed = fixed_level(it->factor[j]);
        if (fixed >= 0 && ms_level_value(s, it->factor[j], ms_cell_level(s, rec, cell, j)) != fixed) return 0;
    }
    // Take a two-by-two interaction with weights 10, 20 in the first row and 30, 40 in the second,
    // sumw 100, and the row factor held at its first level. The first cell gets (10 + 30) / 100 =
    // 0.4 and the second (20 + 40) / 100 = 0.6; the second row's cells have already returned 0.
    double w = 0;
    for (int32_t q = 0; q < ms_count(s); ++q) {
        const ms_elem* e = ms_elem_at(s, q);
        if (e->namerec != rec) continue;
        bool agree = true;
        for (int32_t j = 0; agree && j < it->n_factor; ++j)
            if (fixed_level(it->factor[j]) < 0)
                agree = ms_cell_level(s, rec, e->index, j) == ms_cell_level(s, rec, cell, j);
        if (agree) w += ms_get_sumw(s, q);
    }
    // The caller makes sure that sumw is positive before it asks for a share.
    return w / s->sumw;
}

void margin_row(const ms_stripe* s, const std::vector<factor_info>& fx_in, const std::vector<int32_t>& at_in,
                int32_t first, int32_t end, bool asobserved, bool indicator, double* row)
{
    std::vector<factor_info> own;
    std::vector<int32_t> own_at;
    const bool narrowed = eqns_narrow(s, fx_in, at_in, &first, &end, &own, &own_at);
    const std::vector<factor_info>& fx = narrowed ? own : fx_in;
    const std::vector<int32_t>& at = narrowed ? own_at : at_in;
    const int32_t k = ms_count(s);
    // Gives the level value at which a factor record is held, or -1 when it is free. The callers
    // test the sign, so this depends on level values not being negative. It refers to fx and at,
    // which are already narrowed at this point.
    const std::function<int32_t(int32_t)> fixed_level = [&](int32_t rec) -> int32_t {
        for (size_t j = 0; j < fx.size(); ++j)
            if (fx[j].rec == rec) return fx[j].values[static_cast<size_t>(at[j])];
        return -1;
    };
    for (int32_t i = 0; i < k; ++i) {
        double v = 0;
        if (indicator) {
            row[i] = i >= first && i < end ? indicator_weight(s, i, fx, fixed_level) : 0;
            continue;
        }
        if (i >= first && i < end) {
            const ms_elem* e = ms_elem_at(s, i);
            const ms_namerec* rec = ms_rec(s, e->namerec);
            if (!rec) {
                v = 0;
            } else if (rec->kind == MS_TERM_FACTOR) {
                const int32_t lv = ms_level_value(s, e->namerec, e->index);
                const int32_t fixed = fixed_level(e->namerec);
                const ms_fterm* ft = ms_fterm_of(s, e->namerec);
                // A held factor gives 1 in the column of its level and 0 in its others. A free one
                // with four levels gives 0.25 to each column when balanced; as observed, a level
                // with weight 30 out of 120 also gets 0.25, but in general the columns differ.
                if (fixed >= 0) v = lv == fixed ? 1 : 0;
                else if (asobserved && s->sumw > 0) v = ms_get_sumw(s, i) / s->sumw;
                else v = ft && ft->n_levels > 0 ? 1.0 / ft->n_levels : 1;
            } else if (rec->kind == MS_TERM_INTER) {
                const ms_iterm* it = ms_iterm_of(s, e->namerec);
                if (!it || it->n_var > 0 || it->n_latent > 0) {
                    v = 0;
                } else if (asobserved && s->sumw > 0) {
                    v = observed_cell_share(s, i, it, fixed_level);
                } else {
                    // The balanced weight is a product over the members. With one member held and
                    // a free one of three levels, a cell at the held level gets 1/3 and the others
                    // 0; with both free and 2 and 3 levels each cell gets 1/6.
                    v = 1;
                    for (int32_t j = 0; j < it->n_factor; ++j) {
                        const int32_t frec = it->factor[j];
                        const int32_t lv = ms_level_value(s, frec, ms_cell_level(s, e->namerec, e->index, j));
                        const int32_t fixed = fixed_level(frec);
                        const ms_fterm* ft = ms_fterm_of(s, frec);
                        if (fixed >= 0) v *= lv == fixed ? 1 : 0;
                        else v *= ft && ft->n_levels > 0 ? 1.0 / ft->n_levels : 1;
                    }
                }
            } else if (rec->kind == MS_TERM_NAME) {
                // The constant enters every margin once. Other columns that are plain names get 0,
                // so they contribute nothing to the margin.
                v = plain_cons(s, i) ? 1 : 0;
            }
        }
        row[i] = v;
    }
}

// A unit of a term's contrast rows: one member, or the members of a
// user-defined group of an interaction with the group's own vectors.
struct contrast_unit {
    // first is a position in the term's factor list and span the number of members from there on;
    // successive units cover the list without gaps, which the naming of rows depends on.
    size_t first = 0, span = 1;
    member_rows rows;
    // Set when the unit carries a contrast operator or user vectors. The rows of coded units tell
    // the groups of the term apart; rows of the other units share a group.
    bool coded = false;
    bool group = false;
};

int32_t term_units(const fv_iterm* it, const std::vector<factor_info>& fx, const std::vector<member_rows>& mr,
                   bool indicator, std::vector<contrast_unit>* out)
{
    for (size_t j = 0; j < fx.size();) {
        contrast_unit u;
        u.first = j;
        // The span is stored at the group's first member and gives the number of members in it. A
        // value of 0, or one reaching past the last member, leaves this member a unit of its own;
        // in indicator mode groups are ignored altogether.
        const int32_t g = it && !indicator ? it->contrast_span[j] : 0;
        if (g <= 0 || j + static_cast<size_t>(g) > fx.size()) {
            u.rows = mr[j];
            u.coded = fx[j].coding != 0;
            out->push_back(std::move(u));
            ++j;
            continue;
        }
        u.span = static_cast<size_t>(g);
        u.coded = u.group = true;
        // A group's vectors run over the cells of its members together, so members with 2 and 3
        // levels give 6 columns. At most 6 vectors of at most 6 elements each are then accepted,
        // and groups of more than 16777216 cells are refused before the matrix is allocated.
        int64_t L = 1;
        for (size_t q = j; q < j + u.span; ++q) L *= static_cast<int64_t>(fx[q].values.size());
        const int32_t nv = it->contrast_count[j];
        auto too_many = [](const char* what) {
            out_level_scope lv(OUT_ERROR);
            out_text(what);
            return 503;
        };
        if (L < nv || L > (int64_t(1) << 24)) return too_many("too many user defined contrasts on interaction\n");
        u.rows.m.rows = nv;
        u.rows.m.cols = static_cast<int32_t>(L);
        u.rows.m.v.assign(static_cast<size_t>(nv) * static_cast<size_t>(L), 0.0);
        // Packed as in rows_of, each vector preceded by its length. Its elements follow the cells
        // with the last member fastest, which is also the column order that kron produces for
        // members taken singly.
        const double* p = it->contrast_vecs[j];
        for (int32_t r = 0; r < nv && p; ++r) {
            const auto len = static_cast<int64_t>(*p++);
            if (len > L) return too_many("too many contrast elements supplied to interaction\n");
            for (int64_t c = 0; c < len; ++c) u.rows.m.v[static_cast<size_t>(r * L + c)] = p[c];
            p += len;
            u.rows.level.push_back(r + 1);
            u.rows.peer.push_back(-1);
        }
        j += u.span;
        out->push_back(std::move(u));
    }
    return 0;
}

int32_t parse_spec(syn_block* b, const char* spec, bool slash_ok, bool coding_ok, fvl::fv_toc** t)
{
    b->sp_fv = 1;
    b->fvopt[0] = slash_ok ? 1 : 0;
    b->fvopt[3] = coding_ok ? 1 : 0;
    b->sp_vl = SYN_OPTIONAL;
    tok_cursor cur;
    tok_init(&cur, spec);
    // On failure *t is not set, so callers must look at the code before they use the table.
    if (int32_t rc = fv_parse_varlist(&cur, b, nullptr, 1)) return rc;
    *t = static_cast<fv_toc*>(b->fvtab);
    // The options are read by the command-line parser, which would free
    // the level-0 table: park it meanwhile.
    fv_toc_move_level(*t, 18);
    // The code is kept until the table is back at level 0. Returning early on a bad option would
    // leave the table at level 18, where spec_block, which frees level 0 alone, would not reach
    // it.
    const int32_t rc = syn_parse_as(&cur, b, SYN_OPTIONS_ONLY);
    fv_toc_move_level(*t, 0);
    b->fvtab = *t;
    return rc;
}

}  // namespace fv_cspec

using namespace fv_cspec;

namespace {

// A term nested with '|' compares its outer levels within each level (cell)
// of its inner members, over the outer levels that occur there only: for
// inner combination g, an outer level none of whose cells with g holds a
// margin is masked, the base moving to the first unmasked level while the
// member's rows are rebuilt. The rows for g go to rows g, g + G, ...
int32_t mask_nested(const fv_term* term, const std::vector<factor_info>& fx, const std::vector<uint8_t>& filled,
                    bool remap, ctr_matrix* C)
{
    const auto* it = static_cast<const fv_iterm*>(term->rec);
    // Finds the first '|': the members up to it are the outer ones and those after it the inner
    // ones. The size of fx serves as "none found", and the matrix is then left as it is.
    size_t inner = fx.size();
    for (size_t j = 0; j < fx.size(); ++j)
        if (it->sep[j] == '|') {
            inner = j + 1;
            break;
        }
    if (inner >= fx.size()) return 0;
    // Terms with user-defined contrasts or with '@' keep the matrix they came with, because the
    // rebuilding below handles members with one builder each and a plain '|' nesting.
    for (size_t j = 0; j < fx.size(); ++j)
        if (fx[j].coding == FV_CODING_USER || it->contrast_span[j] > 0 || (j + 1 < fx.size() && it->sep[j] == '@'))
            return 0;
    std::vector<int32_t> n(fx.size());
    for (size_t j = 0; j < fx.size(); ++j) n[j] = static_cast<int32_t>(fx[j].values.size());
    // The inner members' rows and the level index of each.
    std::vector<std::vector<int32_t>> inner_levels;
    // G counts the combinations of inner levels that are not omitted, as these are the ones with
    // rows in the matrix. With inner members of 3 and 2 kept levels G is 6.
    int64_t G = 1;
    for (size_t j = inner; j < fx.size(); ++j) {
        std::vector<int32_t> lv;
        for (int32_t l = 0; l < n[j]; ++l)
            if (!fx[j].omit[static_cast<size_t>(l)]) lv.push_back(l);
        G *= static_cast<int64_t>(lv.size());
        inner_levels.push_back(lv);
    }
    if (G <= 0) return 0;
    ctr_matrix out;
    out.rows = C->rows;
    out.cols = C->cols;
    out.v.assign(C->v.size(), 0.0);
    const int64_t cells = static_cast<int64_t>(filled.size());
    for (int64_t g = 0; g < G; ++g) {
        // Decodes g with the last inner member fastest, the same order in which kron laid out the
        // inner rows. gl holds level indexes among all levels, omitted ones included, so it can be
        // compared with cell digits.
        std::vector<int32_t> gl(fx.size() - inner);
        int64_t rest = g;
        for (size_t q = gl.size(); q-- > 0;) {
            const auto& lv = inner_levels[q];
            gl[q] = lv[static_cast<size_t>(rest % static_cast<int64_t>(lv.size()))];
            rest /= static_cast<int64_t>(lv.size());
        }
        // Starts from the one-by-one matrix 1, so that the first product yields the first member's
        // matrix unchanged.
        ctr_matrix prod;
        prod.rows = prod.cols = 1;
        prod.v.assign(1, 1.0);
        for (size_t j = 0; j < inner; ++j) {
            // Counts, for each level of outer member j, the filled cells at that level whose inner
            // digits equal g. A count of 0 means the level does not occur within g and has to be
            // masked.
            std::vector<double> sum(static_cast<size_t>(n[j]), 0.0);
            for (int64_t c = 0; c < cells; ++c) {
                std::vector<int32_t> d(fx.size());
                int64_t r = c;
                for (size_t q = fx.size(); q-- > 0;) {
                    d[q] = static_cast<int32_t>(r % n[q]);
                    r /= n[q];
                }
                bool with_g = true;
                for (size_t q = inner; q < fx.size(); ++q) with_g = with_g && d[q] == gl[q - inner];
                if (with_g) sum[static_cast<size_t>(d[j])] += filled[static_cast<size_t>(c)];
            }
            std::vector<uint8_t> mask(static_cast<size_t>(n[j]), 0);
            for (int32_t l = 0; l < n[j]; ++l) mask[static_cast<size_t>(l)] = sum[static_cast<size_t>(l)] == 0 ? 1 : 0;
            // The base moves in a copy, because the next inner combination may have the original
            // base filled again. With the mask 1, 0, 0 the base goes from index 0 to index 1; when
            // all levels are masked it stays where it was.
            factor_info x = fx[j];
            if (x.base >= 0 && mask[static_cast<size_t>(x.base)])
                for (int32_t l = 0; l < n[j]; ++l)
                    if (!mask[static_cast<size_t>(l)]) {
                        x.base = l;
                        break;
                    }
            member_rows mr;
            if (int32_t rc = rows_of(x, false, remap, &mr, mask.data())) return rc;
            prod = kron(prod, mr.m);
        }
        // Each inner member contributes a single row with a 1 at its level in g, so the rebuilt
        // contrasts touch the cells of this inner combination and no others.
        for (size_t q = inner; q < fx.size(); ++q) {
            ctr_matrix e;
            e.rows = 1;
            e.cols = n[q];
            e.v.assign(static_cast<size_t>(n[q]), 0.0);
            e.v[static_cast<size_t>(gl[q - inner])] = 1;
            prod = kron(prod, e);
        }
        // A rebuilt member with another row count would misplace rows.
        if (prod.cols != C->cols || prod.rows * G != C->rows) return 0;
        // Row o of the rebuilt block belongs at g + G * o because the inner digits vary fastest:
        // with G = 3, g = 2 and o = 1 it goes to row 5. Keeping the original order matters, since
        // row names and group matrices were made before this step and are not rebuilt.
        for (int32_t o = 0; o < prod.rows; ++o)
            std::copy_n(prod.v.data() + static_cast<size_t>(o) * prod.cols, prod.cols,
                        out.v.data() + static_cast<size_t>(g + G * o) * out.cols);
    }
    *C = out;
    return 0;
}

}  // namespace

// Parses the specification, settles the options, picks the equation ranges, builds a contrast and
// a group matrix per term with the row names, fills the margin rows, masks nested terms, and
// finally repeats the terms' results for each equation. *out is reset at the start and filled
// along the way, so after a nonzero return its contents must not be used.
int32_t fv_contrast_parse(const char* spec, bool eqns_ok, bool slash_ok, bool indicator, fv_contrast_result* out)
{
    *out = fv_contrast_result{};
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s || ms_count(s) == 0) return err_rc(301);
    ms_name_universe universe;
    if (int32_t rc = universe.open(s, eqns_ok ? "_eqns" : nullptr)) return rc;
    // Owns the parsed table that t, the terms and the factor_info pointers refer to. It has to
    // live to the end of the function, and nothing placed in *out may point into it.
    spec_block sb;
    fv_toc* t = nullptr;
    if (int32_t rc = sb.parse(spec, slash_ok, true, &t)) return rc;
    syn_block* b = sb.get();
    tok_cursor oc;
    const bool ateqs = syn_opt_find(b, &oc, "atequations", 4, 0) > 0;
    char eqtext[MS_EQ_MAX + 2] = "#1";
    if (!ateqs) {
        syn_opt_string(b, "equation", 2, eqtext, sizeof eqtext);
        // An equation option with empty text is treated like an absent one, so both select "#1".
        if (!eqtext[0]) strcpy(eqtext, "#1");
    }
    bool asobserved = syn_opt_find(b, &oc, "asobserved", 5, 0) > 0;
    const bool reweight = syn_opt_find(b, &oc, "reweight", 3, 0) > 0;
    const bool remap = syn_opt_onoff(b, "remap", 5, 1) != 0;
    syn_opt_find(b, &oc, "lincom", 6, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    // Whether the specification carries contrast operators.
    for (int32_t k = 0; t && k < t->nterms; ++k) {
        // Just looks for operators and reports nothing: terms of another kind leave fs empty here
        // and are refused by term_factors further down.
        std::vector<const fv_fvar*> fs;
        if (t->terms[k]->kind == FVT_FACTOR || t->terms[k]->kind == FVT_INTER) {
            if (t->terms[k]->kind == FVT_FACTOR) fs.push_back(static_cast<const fv_fvar*>(t->terms[k]->rec));
            else {
                const auto* r = static_cast<const fv_iterm*>(t->terms[k]->rec);
                for (int32_t j = 0; j < r->nfvars; ++j) fs.push_back(r->fvars[j]);
            }
        }
        for (const fv_fvar* f : fs) out->contrast = out->contrast || f->coding != 0;
        if (t->terms[k]->kind == FVT_INTER)
            out->contrast = out->contrast || static_cast<const fv_iterm*>(t->terms[k]->rec)->contrast_span[0] > 0;
    }
    const bool have_weights = ms_get_state(s) >= 2;
    if (asobserved && !have_weights) {
        out_ovtx("{p 0 6 2}note: cell frequencies are not available, treating all factors as balanced{p_end}\n");
        // Cleared before the "margins" macro is posted below, so the macro names the weighting
        // really applied and not the one requested.
        asobserved = false;
    }
    if (ateqs && uses_eqns(t)) return eqns_refused("when option atequations is specified");
    if (slash_ok && t && t->has_slash && uses_eqns(t)) return eqns_refused("when '/' is specified");
    // Terms that follow directly after '/' compare all their levels.
    for (int32_t j = 1; slash_ok && t && t->has_slash && t->slash && j < t->nterms; ++j) {
        // slash[j - 1] tells whether a '/' stands between term j - 1 and term j. The first term
        // has nothing before it, hence the start at 1.
        if (!t->slash[j - 1]) continue;
        std::vector<const fv_fvar*> fs;
        if (term_factors(t->terms[j], &fs)) continue;
        for (const fv_fvar* f : fs) {
            const bool levels = f->explicit_levels && f->nlevels > 0;
            if (!levels && f->coding != FV_CODING_USER) continue;
            out_level_scope lv(OUT_ERROR);
            out_ovtx(levels ? "{p 0 0 2}level restrictions are not allowed " : "{p 0 0 2}user defined contrasts are not allowed ");
            out_ovtx("in terms following directly after the '/' symbol{p_end}\n");
            return 198;
        }
    }
    res_s_post_macro("margins", asobserved ? "asobserved" : "asbalanced");
    if (!t || t->nterms == 0) return err_required("contrast specification");

    // Equations.
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<std::string> eqn;
    const bool named = ms_has_eqnames(s) != 0;
    const int32_t neq = named ? ms_neq(s) : 1;
    if (ateqs) {
        for (int32_t e = 1; e <= neq; ++e) {
            // Ranges are half open, from a up to but not including z. Without equation names there
            // is a single range over all columns.
            int32_t a = 0, z = ms_count(s);
            if (named) ms_eq_range(s, e, 1, &a, &z);
            ranges.emplace_back(a, z);
        }
    } else {
        int32_t a = 0, z = 0;
        if (int32_t rc = ms_eq_span(s, eqtext, nullptr, &a, &z)) return rc;
        ranges.emplace_back(a, z);
    }
    for (const auto& r : ranges) {
        char name[MS_EQ_MAX + 1] = "";
        // The name stays empty unless the stripe has several equations, so results from a
        // one-equation stripe carry no equation name. eqn gets one entry per range either way and
        // can be indexed alongside it.
        if (named && neq > 1 && r.second > r.first) ms_get_eqname(s, r.first, name, sizeof name);
        eqn.push_back(name);
    }

    // Per term: members, contrast rows, margins.
    const int32_t T = t->nterms, E = static_cast<int32_t>(ranges.size()), k = ms_count(s);
    // Indexed by term, not by equation: the contrasts of a term are the same in every equation, so
    // they are built once here and repeated at the end.
    std::vector<ctr_matrix> C(static_cast<size_t>(T)), G(static_cast<size_t>(T));
    std::vector<std::string> names;
    std::vector<std::vector<factor_info>> all_fx;
    auto spec_buf = std::make_unique<ms_spec>();
    for (int32_t ti = 0; ti < T; ++ti) {
        std::vector<const fv_fvar*> fs;
        if (int32_t rc = term_factors(t->terms[ti], &fs)) return rc;
        std::vector<factor_info> fx(fs.size());
        std::vector<member_rows> mr(fs.size());
        const fv_iterm* it = t->terms[ti]->kind == FVT_INTER ? static_cast<const fv_iterm*>(t->terms[ti]->rec) : nullptr;
        // Set once a member is followed by '@' or '|'. In a term with a before the separator and b
        // after it, a gets contrast rows and b indicator rows, one for each of its kept levels, so
        // that a's contrasts are repeated within each level of b.
        bool after_sep = false;
        for (size_t j = 0; j < fs.size(); ++j) {
            if (int32_t rc = factor_of(s, fs[j], have_weights, &fx[j])) return rc;
            if (after_sep && fx[j].coding != 0) {
                out_level_scope lv(OUT_ERROR);
                out_text(it->sep[j - 1] == '|'
                             ? "contrast operators not allowed to the right of nested within operator '|'\n"
                             : "contrast operators not allowed to the right of simple effects operator '@'\n");
                return 198;
            }
            // A member before any separator that has no operator has coding 0 and falls to the
            // default case of rows_of, that is, contrasts with the base level.
            if (int32_t rc = rows_of(fx[j], indicator || after_sep, remap, &mr[j])) return rc;
            if (it && it->sep[j]) after_sep = true;
        }
        // Units of the term's rows: each member alone, or the members of a
        // user-defined group together.
        std::vector<contrast_unit> units;
        if (int32_t rc = term_units(it, fx, mr, indicator, &units)) return rc;
        ctr_matrix m = units[0].rows.m;
        for (size_t u = 1; u < units.size(); ++u) m = kron(m, units[u].rows.m);
        C[static_cast<size_t>(ti)] = m;
        // Group matrix: the coded units' digits of each row.
        int32_t ncoded = 1;
        // The product of the coded units' row counts. If no unit is coded it stays 1 and all rows
        // of the term share one group column.
        for (const contrast_unit& u : units)
            if (u.coded) ncoded *= u.rows.m.rows;
        ctr_matrix gm;
        gm.rows = m.rows;
        gm.cols = ncoded;
        gm.v.assign(static_cast<size_t>(gm.rows) * static_cast<size_t>(gm.cols), 0.0);
        for (int32_t r = 0; r < m.rows; ++r) {
            // Splits the row number into one digit per unit, last unit fastest, undoing the order
            // of kron. With units of 2 and 3 rows, row 4 has the digits 1 and 1.
            int32_t rest = r, col = 0, mult = 1;
            std::vector<int32_t> digit(units.size());
            for (size_t u = units.size(); u-- > 0;) {
                digit[u] = rest % units[u].rows.m.rows;
                rest /= units[u].rows.m.rows;
            }
            for (size_t u = units.size(); u-- > 0;)
                if (units[u].coded) {
                    // Numbers the group from the digits of coded units alone. If the first unit
                    // has 2 rows and is coded and the second has 3 and is not, rows 0 to 2 fall in
                    // column 0 and rows 3 to 5 in column 1. Each row gets a single 1.
                    col += digit[u] * mult;
                    mult *= units[u].rows.m.rows;
                }
            gm.v[static_cast<size_t>(r) * gm.cols + col] = 1;
            // The row's name; a group's members share its row number.
            ms_spec& p = *spec_buf;
            ms_spec_init(&p);
            p.type = fx.size() == 1 && !it ? 2 : 4;
            p.n_factor = static_cast<int32_t>(fx.size());
            for (size_t u = 0; u < units.size(); ++u) {
                const contrast_unit& un = units[u];
                const auto d = static_cast<size_t>(digit[u]);
                for (size_t j = un.first; j < un.first + un.span; ++j) {
                    snprintf(p.factor[j].name, sizeof p.factor[j].name, "%s", fx[j].name.c_str());
                    snprintf(p.factor[j].op, sizeof p.factor[j].op, "%s", fx[j].op.c_str());
                    p.factor[j].level = un.rows.level[d];
                    p.vs[j] = un.rows.peer[d];
                    if (un.group) p.coding[j] = static_cast<int32_t>(FV_CODING_USER);
                    else
                        p.coding[j] = static_cast<int32_t>(
                            fx[j].coding != 0 || (indicator || (it && j > 0 && it->sep[j - 1])) ? fx[j].coding : 13);
                    if (it && j > 0) p.sep[j - 1] = it->sep[j - 1];
                }
            }
            char buf[4096];
            if (ms_spec_text(&p, 2, 0, buf, sizeof buf)) return err_rc(1000);
            names.emplace_back(buf);
        }
        G[static_cast<size_t>(ti)] = gm;
        all_fx.push_back(fx);
    }

    // Margins: every level (cell) of every term, last member fastest, in
    // each equation block.
    int64_t M = 0;
    // Cells are counted over all level values, omitted ones too, to match the columns of the
    // contrast matrices. Terms with 3 levels and with 2 by 3 levels give M = 9, and two equations
    // then need 18 margin rows.
    for (const auto& fx : all_fx) {
        int64_t cells = 1;
        for (const factor_info& x : fx) cells *= static_cast<int64_t>(x.values.size());
        M += cells;
    }
    out->margins.rows = static_cast<int32_t>(M * E);
    out->margins.cols = k;
    out->margins.v.assign(static_cast<size_t>(M * E) * static_cast<size_t>(k), 0.0);
    // Terms nested with '|' average only over the cells that exist.
    std::vector<uint8_t> nested(static_cast<size_t>(T), 0);
    std::vector<std::vector<uint8_t>> filled(static_cast<size_t>(T));
    for (int32_t ti = 0; ti < T; ++ti) {
        int64_t cells = 1;
        for (const factor_info& x : all_fx[static_cast<size_t>(ti)]) cells *= static_cast<int64_t>(x.values.size());
        // Starts with every cell filled. Cells are cleared only where reweighted_row reports an
        // empty margin.
        filled[static_cast<size_t>(ti)].assign(static_cast<size_t>(cells), 1);
    }
    for (int32_t ti = 0; ti < T; ++ti) {
        if (t->terms[ti]->kind != FVT_INTER) continue;
        const auto* it = static_cast<const fv_iterm*>(t->terms[ti]->rec);
        for (int32_t j = 0; j < it->nfvars; ++j) nested[static_cast<size_t>(ti)] |= it->sep[j] == '|' ? 1 : 0;
    }
    for (int32_t e = 0; e < E; ++e) {
        int64_t r = 0;
        for (int32_t ti = 0; ti < T; ++ti) {
            const auto& fx = all_fx[static_cast<size_t>(ti)];
            int64_t cells = 1;
            for (const factor_info& x : fx) cells *= static_cast<int64_t>(x.values.size());
            for (int64_t c = 0; c < cells; ++c, ++r) {
                std::vector<int32_t> at(fx.size());
                int64_t rest = c;
                // The last member is the fastest digit, as in kron. Margin c of a term therefore
                // corresponds to column c of its contrast matrix.
                for (size_t j = fx.size(); j-- > 0;) {
                    at[j] = static_cast<int32_t>(rest % static_cast<int64_t>(fx[j].values.size()));
                    rest /= static_cast<int64_t>(fx[j].values.size());
                }
                double* row = out->margins.v.data() + static_cast<size_t>(e * M + r) * static_cast<size_t>(k);
                const int32_t a = ranges[static_cast<size_t>(e)].first, z = ranges[static_cast<size_t>(e)].second;
                // Indicator rows go to margin_row even for nested terms, since they pick out
                // single columns and average over nothing.
                if (!indicator && (reweight || nested[static_cast<size_t>(ti)])) {
                    bool none = false;
                    if (int32_t rc = reweighted_row(s, fx, at, a, z, asobserved, row, &none)) return rc;
                    // Taken from the first equation alone, because the term has one contrast
                    // matrix shared by all equations and mask_nested needs one answer per cell.
                    if (e == 0) filled[static_cast<size_t>(ti)][static_cast<size_t>(c)] = none ? 0 : 1;
                } else {
                    margin_row(s, fx, at, a, z, asobserved, indicator, row);
                }
            }
        }
    }
    // Runs after the margin loop, since mask_nested reads the filled flags that loop has set, and
    // before the matrices are copied to the result below.
    for (int32_t ti = 0; ti < T && !indicator; ++ti)
        if (nested[static_cast<size_t>(ti)])
            if (int32_t rc = mask_nested(t->terms[ti], all_fx[static_cast<size_t>(ti)], filled[static_cast<size_t>(ti)],
                                         remap, &C[static_cast<size_t>(ti)]))
                return rc;
    // Term groups of terms joined by '/': a closed group's terms take the
    // position of its last term plus 2, a trailing group 0, a term that
    // stands alone at a group start -1.
    std::vector<double> tg(static_cast<size_t>(T), 0.0);
    // slash[j] stands for a '/' after term j and i is the first term of the open group. With four
    // terms and a '/' after the first and third, the groups come out as 2, 4, 4, -1: the second
    // term is first given -1 and then overwritten when the third closes its group.
    if (t->has_slash && t->slash) {
        int32_t i = 0;
        for (int32_t j = 0; j < T; ++j) {
            if (t->slash[j] && j != T - 1) {
                for (int32_t q = i; q <= j; ++q) tg[static_cast<size_t>(q)] = j + 2;
                i = j + 1;
            } else if (t->slash[j]) {
                if (i > 0) ++i;
                for (int32_t q = i; q <= j; ++q) tg[static_cast<size_t>(q)] = 0;
            } else if (j == i) {
                tg[static_cast<size_t>(j)] = -1;
            }
        }
    }
    // Equations are the outer loop and terms the inner one, in the same order as the blocks of
    // margin rows, so entry e * T + ti of contrasts goes with term ti in equation e.
    for (int32_t e = 0; e < E; ++e) {
        for (int32_t ti = 0; ti < T; ++ti) {
            out->contrasts.push_back(C[static_cast<size_t>(ti)]);
            out->groups.push_back(G[static_cast<size_t>(ti)]);
            out->term_groups.push_back(tg[static_cast<size_t>(ti)]);
        }
        for (const std::string& n : names) {
            // Rows over the equations' pseudo-factor belong to no one equation.
            const bool eq_col = E > 1 || (!eqn[static_cast<size_t>(e)].empty() && !uses_eqns(t));
            // Pushed together with the row's name, so the two lists stay parallel; a row without
            // an equation gets an empty entry, not a missing one.
            out->eq_names.push_back(eq_col ? eqn[static_cast<size_t>(e)] : "");
            out->names.push_back(n);
        }
    }
    return 0;
}
