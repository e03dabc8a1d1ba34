// Margins specifications against the coefficient stripe. Each factor of
// the specification binds to the stripe's factor of the same name; the
// cells of a term are the combinations of its factors' kept levels, last
// factor fastest. The at rows come from the margin weight rows shared with
// contrast specifications.
#include "matrix/fv/fv_margins.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/fv/fv_contrast_shared.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"

using namespace fvl;
using namespace fv_cspec;

namespace {

// A term of the specification: its factors, the level indexes each keeps,
// and its cells.
struct margin_term {
    // fx, kept and sep run side by side, one entry per factor. kept[j] holds positions into
    // fx[j].values, not level values.
    std::vector<factor_info> fx;
    std::vector<std::vector<int32_t>> kept;
    std::vector<uint8_t> sep;
    // Product of the kept counts, so 0 once a factor keeps no level.
    int64_t cells = 1;

    // The level index of each member in cell c.
    void cell(int64_t c, std::vector<int32_t>* at) const
    {
        at->assign(fx.size(), 0);
        // Peels c from the last factor back: with 2 and 3 kept levels, c = 4 gives position 4 % 3
        // = 1 in the last factor and then 4 / 3 = 1 in the first. Each position is mapped through
        // kept to a level index.
        for (size_t j = fx.size(); j-- > 0;) {
            const auto n = static_cast<int64_t>(kept[j].size());
            (*at)[j] = kept[j][static_cast<size_t>(c % n)];
            c /= n;
        }
    }
};

std::string shown_name(const factor_info& x) { return x.op.empty() ? x.name : x.op + "." + x.name; }

// Binds the term's factors to the stripe. A factor's kept levels are those
// its level list names (all without one); a listed level the stripe lacks
// is refused.
int32_t bind_term(const ms_stripe* s, const fv_term* term, bool have_weights, margin_term* out)
{
    std::vector<const fv_fvar*> fs;
    if (int32_t rc = term_factors(term, &fs)) return rc;
    const fv_iterm* it = term->kind == FVT_INTER ? static_cast<const fv_iterm*>(term->rec) : nullptr;
    out->fx.resize(fs.size());
    for (size_t j = 0; j < fs.size(); ++j) {
        factor_info& x = out->fx[j];
        if (int32_t rc = factor_of(s, fs[j], have_weights, &x)) return rc;
        // Listed levels are looked up in x.values as factor_of filled it; the first one that is
        // absent ends the binding with its message.
        if (fs[j]->explicit_levels)
            for (int32_t q = 0; q < fs[j]->nlevels; ++q) {
                bool known = false;
                for (int32_t v : x.values) known = known || v == fs[j]->levels[q];
                if (!known)
                    return not_found("level " + std::to_string(fs[j]->levels[q]) + " of factor ", shown_name(x));
            }
        std::vector<int32_t> kept;
        for (size_t l = 0; l < x.values.size(); ++l)
            if (!x.omit[l]) kept.push_back(static_cast<int32_t>(l));
        out->cells *= static_cast<int64_t>(kept.size());
        out->kept.push_back(std::move(kept));
        // sep[j] joins factor j to factor j + 1, so the last factor, and the factor of a
        // single-factor term, get 0.
        out->sep.push_back(it && j + 1 < fs.size() ? it->sep[j] : 0);
    }
    return 0;
}

// Whether the recorded frequencies of x's levels are alike (zero
// frequencies before the first level seen skipped).
bool balanced_levels(const factor_info& x)
{
    // The first nonzero frequency is the yardstick, and a zero after it counts as a difference: 0,
    // 5, 5 is balanced, 5, 0, 5 is not. No weights, or all of them zero, leave nothing to compare
    // and give true.
    size_t l = 0;
    while (l < x.weights.size() && x.weights[l] == 0) ++l;
    for (size_t q = l + 1; q < x.weights.size(); ++q)
        if (x.weights[q] != x.weights[l]) return false;
    return true;
}

// The text of a cell, or with peer the comparison of cell at with cell
// peer.
int32_t cell_text(const margin_term& t, const std::vector<int32_t>& at, const std::vector<int32_t>* peer,
                  std::string* out)
{
    auto p = std::make_unique<ms_spec>();
    ms_spec_init(p.get());
    p->type = t.fx.size() == 1 ? 2 : 4;
    p->n_factor = static_cast<int32_t>(t.fx.size());
    for (size_t j = 0; j < t.fx.size(); ++j) {
        const factor_info& x = t.fx[j];
        snprintf(p->factor[j].name, sizeof p->factor[j].name, "%s", x.name.c_str());
        snprintf(p->factor[j].op, sizeof p->factor[j].op, "%s", x.op.c_str());
        p->factor[j].level = x.values[static_cast<size_t>(at[j])];
        // -1 marks a cell shown alone; with peer this is the level compared against.
        p->vs[j] = peer ? x.values[static_cast<size_t>((*peer)[j])] : -1;
        if (j > 0) p->sep[j - 1] = t.sep[j - 1];
    }
    char buf[4096];
    if (ms_spec_text(p.get(), 2, 0, buf, sizeof buf)) return err_rc(1000);
    *out = buf;
    return 0;
}

}  // namespace

int32_t fv_pairwise(int32_t c, int32_t reference, ctr_matrix* out)
{
    if (c < 2) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid pairwise comparison;\nterm with only one level not allowed\n");
        return 322;
    }
    if (reference >= 0) return ctr_reference(out, c, nullptr, reference, nullptr);
    // Four cells give 4 * 3 / 2 = 6 rows. The product is taken in 64 bits and held against matsize
    // before it is narrowed or used to size the matrix.
    const int64_t n = int64_t(c) * (c - 1) / 2;
    if (n > matsize) return err_rc(908);
    out->rows = static_cast<int32_t>(n);
    out->cols = c;
    out->v.assign(static_cast<size_t>(n) * static_cast<size_t>(c), 0.0);
    size_t r = 0;
    for (int32_t i = 0; i < c; ++i)
        for (int32_t j = i + 1; j < c; ++j, ++r) {
            // For c = 3 the rows are -1 1 0, then -1 0 1, then 0 -1 1. fv_margins_parse builds its
            // comparison texts in this same order.
            out->v[r * static_cast<size_t>(c) + static_cast<size_t>(i)] = -1;
            out->v[r * static_cast<size_t>(c) + static_cast<size_t>(j)] = 1;
        }
    return 0;
}

int32_t fv_margins_parse(const char* spec, bool with_eqns, bool alt_rows, fv_margins_result* out)
{
    *out = fv_margins_result{};
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return err_rc(301);
    ms_name_universe universe;
    if (int32_t rc = universe.open(s, with_eqns ? "_eqns" : nullptr)) return rc;
    spec_block sb;
    fv_toc* t = nullptr;
    if (int32_t rc = sb.parse(spec, false, false, &t)) return rc;
    syn_block* b = sb.get();
    const bool ateqs = syn_opt_onoff(b, "atequations", 4, 0) != 0;
    char eqtext[1337] = "";
    // equation() is read only without atequations; when both are given it is still unread at the
    // syn_opts_leftover check.
    if (!ateqs) syn_opt_words(b, "equation", 2, eqtext, sizeof eqtext, 1);
    if (!eqtext[0]) strcpy(eqtext, "#1");
    bool asobserved = syn_opt_onoff(b, "asobserved", 5, 0) != 0;
    const bool reweight = syn_opt_onoff(b, "reweight", 3, 0) != 0;
    const bool dunnett = syn_opt_onoff(b, "dunnett", 4, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (ateqs && uses_eqns(t)) return eqns_refused("when option atequations is specified");

    const bool have_weights = ms_get_state(s) >= 2;
    // Without recorded frequencies the option is dropped with a note, not refused, and the macro
    // posted below then says asbalanced.
    if (asobserved && !have_weights) {
        out_ovtx("{p 0 6 2}\nnote: cell frequencies are not available treating all factors as balanced{p_end}\n");
        asobserved = false;
    }
    res_s_post_macro("margins", asobserved ? "asobserved" : "asbalanced");
    if (!t || t->nterms == 0) return err_required("margin specification");

    // The selected equations, 0-based [first, end).
    const bool named = ms_has_eqnames(s) != 0;
    const int32_t neq = named ? ms_neq(s) : 1;
    int32_t first = 0, end = neq;
    if (!ateqs) {
        int32_t n = 0;
        if (int32_t rc = ms_find_eq(nullptr, s, eqtext, 0, &n)) return rc;
        // ms_find_eq counts from 1, so n = 2 selects first = 1 and end = 2.
        first = n - 1;
        end = first + 1;
    }
    const int32_t E = end - first, T = t->nterms, K = ms_count(s);

    std::vector<margin_term> terms(static_cast<size_t>(T));
    for (int32_t ti = 0; ti < T; ++ti)
        if (int32_t rc = bind_term(s, t->terms[ti], have_weights, &terms[static_cast<size_t>(ti)])) return rc;
    for (const margin_term& mt : terms)
        for (const factor_info& x : mt.fx)
            if (have_weights && !balanced_levels(x)) out->balanced = 0;
    // stage moves on once a part is filled, so after a later error the caller can tell which parts
    // of out hold results.
    out->stage = 1;

    int64_t m = 0;
    for (const margin_term& mt : terms) m += mt.cells;
    // Caps the at matrix at 2^28 values before the narrowing casts and the allocation. max(K, 1)
    // keeps a limit on the rows even for a stripe with no columns.
    if (m * E * std::max(K, 1) > (int64_t(1) << 28)) return err_rc(909);
    out->at.rows = static_cast<int32_t>(m * E);
    out->at.cols = K;
    out->at.v.assign(static_cast<size_t>(m * E) * static_cast<size_t>(K), 0.0);
    std::vector<std::string> eqn;
    std::vector<int32_t> at;
    for (int32_t e = first; e < end; ++e) {
        int32_t a = 0, z = K;
        if (named) ms_eq_range(s, e + 1, 1, &a, &z);
        char name[MS_EQ_MAX + 1] = "";
        if (named && z > a) ms_get_eqname(s, a, name, sizeof name);
        eqn.emplace_back(name);
        // Each equation has a block of m rows: with m = 6 the second selected equation starts at
        // row 6. Within a block the rows follow the terms and then their cells, which is also the
        // order in which the labels are pushed later.
        double* row = out->at.v.data() + static_cast<size_t>((e - first) * m) * static_cast<size_t>(K);
        for (const margin_term& mt : terms)
            for (int64_t c = 0; c < mt.cells; ++c, row += K) {
                mt.cell(c, &at);
                // alt_rows wins over reweight: the rows then come from margin_row.
                if (reweight && !alt_rows) {
                    bool none = false;
                    if (int32_t rc = reweighted_row(s, mt.fx, at, a, z, asobserved, row, &none)) return rc;
                } else {
                    margin_row(s, mt.fx, at, a, z, asobserved, alt_rows, row);
                }
            }
    }
    out->stage = 2;

    // Cells over the equations' pseudo-factor belong to no one equation.
    const bool eqns = uses_eqns(t);
    const bool label_eqs = named && (alt_rows || neq > 1) && !eqns;
    for (int32_t e = 0; e < E; ++e)
        for (const margin_term& mt : terms)
            for (int64_t c = 0; c < mt.cells; ++c) {
                mt.cell(c, &at);
                std::string text;
                if (int32_t rc = cell_text(mt, at, nullptr, &text)) return rc;
                out->label_eq.push_back(label_eqs ? eqn[static_cast<size_t>(e)] : "");
                out->label_text.push_back(std::move(text));
            }
    out->stage = 3;

    // Comparisons: every pair of cells, or with dunnett every cell against
    // the cell of the factors' base levels.
    std::vector<ctr_matrix> cm(static_cast<size_t>(T));
    std::vector<std::string> texts;
    int64_t total = 0;
    std::vector<int32_t> peer;
    for (int32_t ti = 0; ti < T; ++ti) {
        const margin_term& mt = terms[static_cast<size_t>(ti)];
        const auto c = static_cast<int32_t>(std::min<int64_t>(mt.cells, INT32_MAX));
        // -1 asks fv_pairwise for every pair of cells.
        int32_t ref = -1;
        if (dunnett) {
            int64_t r = 0;
            for (size_t j = 0; j < mt.fx.size(); ++j) {
                const auto& kept = mt.kept[j];
                int32_t pos = 0;
                for (size_t q = 0; q < kept.size(); ++q)
                    if (kept[q] == mt.fx[j].base) pos = static_cast<int32_t>(q);
                // Turns the base positions into a cell number, the reverse of margin_term::cell: a
                // base at position 1 among 3 kept levels and one at position 1 among 2 give 1 * 2
                // + 1 = 3. A base that is not among the kept levels falls back to position 0.
                r = r * static_cast<int64_t>(kept.size()) + pos;
            }
            ref = static_cast<int32_t>(r);
        }
        if (int32_t rc = fv_pairwise(c, ref, &cm[static_cast<size_t>(ti)])) return rc;
        total += cm[static_cast<size_t>(ti)].rows;
        // matsize bounds the comparisons of the terms taken together, and the test comes before
        // the texts of this term are made.
        if (total > matsize) return err_rc(908);
        // In the pairwise rows hi carries the +1 and lo the -1, so the text takes hi as the cell
        // and lo as its peer.
        auto add = [&](int32_t hi, int32_t lo) {
            mt.cell(lo, &peer);
            mt.cell(hi, &at);
            std::string text;
            if (int32_t rc = cell_text(mt, at, &peer, &text)) return rc;
            texts.push_back(std::move(text));
            return 0;
        };
        for (int32_t i = 0; i < c; ++i) {
            if (dunnett) {
                if (i == ref) continue;
                if (int32_t rc = add(i, ref)) return rc;
                continue;
            }
            for (int32_t j = i + 1; j < c; ++j)
                if (int32_t rc = add(j, i)) return rc;
        }
    }
    // Matrices and texts are the same for each equation and are repeated per block; only the
    // equation name changes. With T = 2 and E = 3, comps gets 6 entries.
    for (int32_t e = 0; e < E; ++e) {
        out->comps.insert(out->comps.end(), cm.begin(), cm.end());
        for (const std::string& x : texts) {
            out->comp_eq.push_back(named && !eqns ? eqn[static_cast<size_t>(e)] : "");
            out->comp_text.push_back(x);
        }
    }
    out->stage = 4;
    return 0;
}
