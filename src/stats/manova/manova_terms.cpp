// The term list of a multivariate fit comes from the builder of the
// regression analysis of variance, which numbers columns from 1 as if there
// were one dependent variable; the multivariate record numbers them after
// all its dependent variables.
#include "stats/manova/manova_terms.h"

#include <algorithm>
#include <cstring>

#include "core/output.h"
#include "stats/anova/aov_plist.h"

namespace {

int32_t mt_too_many()
{
    out_error("too many variables or values\n");
    return 146;
}

}  // namespace

int32_t mv_zmanova_take_terms(mv_zmanova_model* m, const anova_yanova& a)
{
    const int64_t size = util_plist_size(a.terms);
    if (a.nvars > m->varcap || size > m->termcap - 1) return mt_too_many();
    const int32_t shift = m->ndep - 1;
    // Columns run from ndep to ndep + ncols - 1 and must stay below matsize.
    if (m->ndep + a.ncols > m->matsize) return mt_too_many();
    std::copy(a.vars, a.vars + a.nvars, m->vars.begin());
    std::copy(a.varkind, a.varkind + a.nvars, m->varkind.begin());
    std::copy(a.terms, a.terms + size, m->terms.begin());
    uint8_t* list = m->terms.data();
    for (int64_t t = util_plist_next(list, -1); t >= 0; t = util_plist_next(list, t)) {
        uint8_t* r = list + t;
        const int32_t c = r[10];
        const int32_t L = util_read_i16(r + 11);
        uint8_t* lev = r + 14 + 4 * c;
        for (int32_t l = 0; l < L; ++l, lev += 2 + 6 * c) util_write_i16(lev, util_read_i16(lev) + shift);
    }
    m->nvars = a.nvars;
    m->nterms = a.nterms;
    m->ncols = a.ncols;
    return 0;
}

int32_t mv_term_index(const mv_zmanova_model& m, int32_t pos)
{
    int32_t i = 0;
    for (int64_t t = util_plist_next(m.terms.data(), -1); t >= 0; t = util_plist_next(m.terms.data(), t), ++i)
        if (t == pos) return i;
    return -1;
}
