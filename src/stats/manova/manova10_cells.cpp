// The version-10 record run through the cells code of the analysis of
// variance: the data pass over several dependent variables, the level
// codes, their listing and the renumbering of the columns.
#include "stats/manova/manova10.h"

#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "stats/anova/anova10.h"
#include "stats/anova/aov_plist.h"

namespace {

// The cells model's fields over the record's arrays and the term list at
// terms (cap bytes).
void mc_view_of(const mv_manova_model& m, uint8_t* terms, int32_t cap, anova_model* a)
{
    // Counts are copied by value while the arrays are shared by pointer, so a changed count
    // reaches the record through sync alone. The record's vectors must not be resized while a view
    // exists. The casts drop const: a view of a const record still points at its variable arrays,
    // so code run on it must not write them.
    a->nvars = m.nvars;
    a->vars = const_cast<int16_t*>(m.vars.data());
    a->varclass = const_cast<uint8_t*>(m.varkind.data());
    a->varcap = m.varcap;
    a->nterms = m.nterms;
    a->ncols = m.ncols;
    a->constant = m.hascons;
    a->dev = m.dev;
    a->wscale = m.aweights;
    a->terms = terms;
    a->termcap = cap;
    a->colcap = m.matsize;
}

}  // namespace

mv10_view::mv10_view(mv_manova_model& m) { mc_view_of(m, m.terms.data(), m.termcap, &a); }

// copy is declared before a, so the term list exists when a is pointed at it. It is copied even
// when coefficients is false, which keeps the listing off the record's own terms.
mv10_view::mv10_view(const mv_manova_model& m, bool coefficients) : copy(m.terms)
{
    mc_view_of(m, copy.data(), static_cast<int32_t>(copy.size()), &a);
    if (!coefficients) return;
    // The record's columns follow its p dependent variables and the
    // constant; the cells model has one dependent variable.
    const int32_t shift = m.ndep - 1;
    // With 3 dependent variables the columns are 0 to 2, the constant 3 and the cells from 4; a
    // shift of 2 moves the constant to 1 and the first cell to 2.
    for (int32_t t = anova_term_next(&a, -1); t >= 0; t = anova_term_next(&a, t))
        for (int32_t c = 0; c < anova_term_ncells(&a, t); ++c) {
            uint8_t* q = copy.data() + anova_cell_offset(&a, t, c);
            util_write_i16(q, util_read_i16(q) - shift);
        }
}

// The term and variable arrays need no copying back, since a live view writes straight into them.
void mv10_view::sync(mv_manova_model* m) const
{
    m->nvars = a.nvars;
    m->nterms = a.nterms;
    m->ncols = a.ncols;
    m->dev = a.dev;
}

int32_t mv10_accum(mv_manova_model* m, const obs_select& s, int32_t esample, double* W)
{
    const int32_t p = m->ndep;
    // The columns before the cells, and one for each variable or term, must fit in matsize before
    // the pass fills W.
    if (m->nvars + p + 1 >= matsize || p + m->nterms + 1 >= matsize) return err_rc(146);
    mv10_view v(*m);
    anova_cells_req r;
    r.deps = m->depvars.data();
    r.p = p;
    r.means = m->means.data();
    r.wscale = m->aweights != 0;
    int64_t used = 0;
    const int32_t rc = anova_cells_pass(&v.a, r, s, esample, W, &used);
    // Done whatever the return code, so the counts in the record agree with the arrays the pass
    // has worked on.
    v.sync(m);
    // The constant's cross-product with itself is the sum of the weights, so nobs is a weighted
    // count and not the number of rows in used.
    m->nobs = W[static_cast<size_t>(p) * matsize + p];
    return rc;
}

void mv10_code_levels(mv_manova_model* m)
{
    mv10_view v(*m);
    anova_code_levels(&v.a);
}

int32_t mv10_list_levels(const mv_manova_model& m, bool replay)
{
    std::vector<std::string> names;
    if (replay) {
        est_stripe("mvn", &names);
    } else {
        for (int32_t i = 0; i < m.nvars; ++i) {
            const int32_t var = m.vars[static_cast<size_t>(i)];
            // A variable number outside the dataset gives an empty name rather than none, so later
            // names keep their positions.
            names.emplace_back(var >= 1 && static_cast<uint32_t>(var) <= ds_K ? ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE : "");
        }
    }
    const mv10_view v(m, false);
    return anova_show_levels_named(&v.a, names, true);
}

int32_t mv10_renumber(mv_manova_model* m, double* W)
{
    mv10_view v(*m);
    return anova_design_order(&v.a, W, m->ndep);
}

// The byte at 10 counts the members; their int16 positions start at 14 and one joiner byte each
// follows. With two members the positions are at 14 and 16 and the joiners at 18 and 19. Joiner j
// stands between members j and j + 1, so the last is not used.
std::string mv10_term_text(const mv_manova_model& m, int32_t t, const std::vector<std::string>& names)
{
    const uint8_t* r = m.terms.data() + t;
    const int32_t c = r[10];
    std::string out;
    for (int32_t j = 0; j < c; ++j) {
        const auto pos = static_cast<size_t>(util_read_i16(r + 14 + 2 * j));
        if (pos < names.size()) out += names[pos];
        const uint8_t join = r[14 + 2 * c + j];
        if (j + 1 < c && join) out += join == 2 ? "|" : "*";
    }
    return out;
}

int32_t mv_design_order10(const mv_manova_model& m, int32_t ncols, const std::vector<std::string>& names, bool alt,
                          bool show)
{
    const mv10_view v(m, true);
    if (int32_t rc = anova_describe_columns(&v.a, ncols, names, alt, show)) return rc;
    if (show && m.ndep > 1) {
        out_level_scope lv(OUT_TEXT);
        out_text((" repeated for each of the " + std::to_string(m.ndep) + " dependent variables\n").c_str());
    }
    util_poll_events();
    return break_flag ? 1 : 0;
}

// Rebuilds the term list entry by entry, because the current layout has an extra byte per member
// and cannot be made in place.
mv_zmanova_model mv10_as_current(const mv_manova_model& m)
{
    mv_zmanova_model c = m;
    c.v10 = false;
    c.cmdline.clear();
    for (int32_t i = 0; i < m.nvars; ++i) c.varkind[static_cast<size_t>(i)] = m.varkind[static_cast<size_t>(i)] == 1 ? 1 : 2;
    // The current form's view counts a column from ndep - 1 on; the
    // version-10 columns follow the constant, which is coefficient 0.
    const int32_t shift = m.hascons ? 0 : -1;
    std::vector<uint8_t> out;
    const uint8_t* list = m.terms.data();
    for (int64_t t = util_plist_next(list, -1); t >= 0; t = util_plist_next(list, t)) {
        const uint8_t* r = list + t;
        const int32_t k = r[10], L = util_read_i16(r + 11);
        const size_t at = out.size();
        // The old entry takes 14 + 3k bytes before its cells, the new one 14 + 4k. For k = 2 and 3
        // cells of 14 bytes that is 62 against 64.
        out.resize(at + 14 + 4 * static_cast<size_t>(k) + static_cast<size_t>(L) * (2 + 6 * k));
        // Taken afresh for each term, since the resize can move the buffer.
        uint8_t* q = out.data() + at;
        std::memcpy(q, r, 14);
        // The copied head still holds the old length, so it is overwritten with the new one.
        util_write_i32(q, 14 + 4 * k + L * (2 + 6 * k));
        for (int32_t j = 0; j < k; ++j) {
            const int32_t pos = util_read_i16(r + 14 + 2 * j);
            util_write_i16(q + 14 + 2 * j, pos);
            // The kind bytes go between the positions and the joiners, which moves the joiners
            // from 14 + 2k to 14 + 3k.
            q[14 + 2 * k + j] = m.varkind[static_cast<size_t>(pos)] == 1 ? 1 : 0;
            q[14 + 3 * k + j] = r[14 + 2 * k + j];
        }
        const uint8_t* lv = r + 14 + 3 * k;
        uint8_t* lq = q + 14 + 4 * k;
        for (int32_t l = 0; l < L; ++l, lv += 2 + 6 * k, lq += 2 + 6 * k) {
            // The codes and values of a cell carry over unchanged; its leading int16 column alone
            // is renumbered.
            std::memcpy(lq, lv, 2 + 6 * static_cast<size_t>(k));
            util_write_i16(lq, util_read_i16(lv) + shift);
        }
    }
    // Four zero bytes close the list where the next entry's length would stand.
    out.resize(out.size() + 4, 0);
    c.terms = std::move(out);
    c.termcap = static_cast<int32_t>(c.terms.size());
    return c;
}
