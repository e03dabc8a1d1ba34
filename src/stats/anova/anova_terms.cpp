// The terms of the analysis-of-variance model: their numbering by size and
// the queries of their packed bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova10.h"

// Numbers the terms from 0 by how many variables they have. The exchange sort does not keep ties
// in list order: sizes 2, 2, 1 for terms a, b, c give c 0, b 1, a 2. A stable sort would therefore
// number some models differently.
void anova_rank_terms(anova_model* m)
{
    std::vector<int32_t> order;
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) order.push_back(t);
    for (size_t p = 0; p < order.size(); ++p)
        for (size_t q = p + 1; q < order.size(); ++q)
            if (anova_term_nvars(m, order[q]) < anova_term_nvars(m, order[p])) std::swap(order[p], order[q]);
    for (size_t i = 0; i < order.size(); ++i) anova_st<int16_t>(m->terms + order[i] + 8, static_cast<int16_t>(i));
}

// ---- Term bytes ---------------------------------------------------------------------

int32_t anova_term_link(const anova_model* m, int32_t t) { return anova_ld<int32_t>(m->terms + t + 4); }
// A term is named by its byte offset t in m->terms; the link takes the four bytes at t + 4, just
// before the number at t + 8.
void anova_set_link(anova_model* m, int32_t t, int32_t link) { anova_st<int32_t>(m->terms + t + 4, link); }
// Reads back the 16-bit rank that anova_rank_terms stores, so it is a rank only after that has
// run.
int32_t anova_term_number(const anova_model* m, int32_t t) { return anova_ld<int16_t>(m->terms + t + 8); }
bool anova_term_continuous(const anova_model* m, int32_t t) { return m->terms[t + 13] != 0; }

// Turns a byte offset into a list position by walking from the start; anova_term_at_index is the
// inverse. Both give -1 when nothing matches, a negative position included.
int32_t anova_term_index(const anova_model* m, int32_t t)
{
    int32_t i = 0;
    for (int32_t u = anova_term_next(m, -1); u >= 0; u = anova_term_next(m, u), ++i)
        if (u == t) return i;
    return -1;
}
int32_t anova_term_at_index(const anova_model* m, int32_t i)
{
    for (int32_t u = anova_term_next(m, -1); u >= 0; u = anova_term_next(m, u), --i)
        if (i == 0) return u;
    return -1;
}

int32_t anova_var_position(const anova_model* m, int32_t var)
{
    for (int32_t i = 0; i < m->nvars; ++i)
        if (m->vars[i] == var) return i;
    return -1;
}

// Compares as multisets, in any order. vars holds dataset variable numbers, while a term holds
// positions in m->vars, hence the lookup through m->vars.
bool anova_term_same_vars(const anova_model* m, int32_t t, const int32_t* vars, int32_t n)
{
    const int32_t k = anova_term_nvars(m, t);
    if (k != n) return false;
    std::vector<uint8_t> used(static_cast<size_t>(k), 0);
    for (int32_t i = 0; i < n; ++i) {
        bool hit = false;
        for (int32_t j = 0; j < k && !hit; ++j) {
            // Each slot can be matched once, so repeats must agree in number: 5, 5, 7 against 5,
            // 7, 7 fails at the second 7.
            if (used[static_cast<size_t>(j)]) continue;
            if (m->vars[anova_term_var(m, t, j)] == vars[i]) hit = used[static_cast<size_t>(j)] = 1;
        }
        if (!hit) return false;
    }
    return true;
}

// Here var is a position in m->vars, not a dataset number. Pass -1 to begin and the last result to
// go on: for slots 2, 0, 2 a search for 2 yields 0, then 2, then -1.
int32_t anova_term_var_index(const anova_model* m, int32_t t, int32_t var, int32_t start)
{
    const int32_t k = anova_term_nvars(m, t);
    for (int32_t j = start + 1; j < k; ++j)
        if (anova_term_var(m, t, j) == var) return j;
    return -1;
}

// Returns a sorted copy with repeats kept and leaves the term's own order alone, so terms that
// differ only in order give equal vectors.
std::vector<int32_t> anova_term_sorted(const anova_model* m, int32_t t)
{
    std::vector<int32_t> v;
    for (int32_t j = 0; j < anova_term_nvars(m, t); ++j) v.push_back(anova_term_var(m, t, j));
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> anova_data_names(const anova_model* m)
{
    std::vector<std::string> names;
    // Dataset variable numbers start at 1 and names sit in slots of DS_NAME_SIZE bytes, so
    // variable 3 is read from 2 * DS_NAME_SIZE.
    for (int32_t i = 0; i < m->nvars; ++i)
        names.emplace_back(ds_nam + static_cast<size_t>(m->vars[i] - 1) * DS_NAME_SIZE);
    return names;
}

std::vector<std::string> anova_vn_names()
{
    std::vector<std::string> names;
    est_stripe("vn", &names);
    return names;
}
