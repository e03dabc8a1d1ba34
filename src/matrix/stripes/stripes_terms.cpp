// The term counts of a stripe that the matrix language's stripe queries
// return. A term is a run of consecutive elements with the same equation
// and the same name record.
#include <algorithm>
#include <cstdint>

#include "matrix/stripes/stripes.h"

namespace {

int32_t counted(const ms_stripe* s, int32_t n) { return s ? std::min(n, ms_count(s)) : 0; }

// Whether element i begins a new term.
bool starts_term(const ms_stripe* s, int32_t i)
{
    if (i == 0) return true;
    return ms_elem_at(s, i)->eq != ms_elem_at(s, i - 1)->eq ||
           ms_elem_at(s, i)->namerec != ms_elem_at(s, i - 1)->namerec;
}

// The levels of a term's name record: an interaction the product of its
// factor members' level counts, a factor its level count, else 1.
double term_levels(const ms_stripe* s, int32_t rec)
{
    const ms_namerec* r = ms_rec(s, rec);
    if (!r) return 1;
    if (r->kind == MS_TERM_FACTOR) {
        const ms_fterm* f = ms_fterm_of(s, rec);
        return f ? f->n_levels : 1;
    }
    if (r->kind == MS_TERM_INTER) {
        const ms_iterm* t = ms_iterm_of(s, rec);
        if (!t) return 1;
        double p = 1;
        for (int32_t j = 0; j < t->n_factor && j < MS_MEMBERS; ++j) {
            const ms_fterm* f = ms_fterm_of(s, t->factor[j]);
            p *= f ? f->n_levels : 1;
        }
        return p;
    }
    return 1;
}

}  // namespace

void ms_term_index(const ms_stripe* s, double* pairs, int32_t n)
{
    const int32_t k = counted(s, n);
    std::fill(pairs, pairs + 2LL * std::max(n, 0), 0.0);
    int32_t eq = 0, term = 0;
    for (int32_t i = 0; i < k; ++i) {
        if (i == 0 || ms_elem_at(s, i)->eq != ms_elem_at(s, i - 1)->eq) {
            ++eq;
            term = 0;
        }
        if (starts_term(s, i)) ++term;
        pairs[2LL * i] = eq;
        pairs[2LL * i + 1] = term;
    }
}

int32_t ms_term_levels(const ms_stripe* s, double* out, int32_t n)
{
    const int32_t k = counted(s, n);
    std::fill(out, out + std::max(n, 0), 0.0);
    int32_t terms = 0;
    for (int32_t i = 0; i < k; ++i)
        if (starts_term(s, i)) out[terms++] = term_levels(s, ms_elem_at(s, i)->namerec);
    return terms;
}

int32_t ms_term_size(const ms_stripe* s, double* out, int32_t n)
{
    const int32_t k = counted(s, n);
    std::fill(out, out + std::max(n, 0), 0.0);
    if (k < 2) {
        if (n > 0) out[0] = 1;
        return n > 0 ? 1 : 0;
    }
    int32_t terms = 0;
    for (int32_t i = 0; i < k; ++i) {
        if (starts_term(s, i)) ++terms;
        out[terms - 1] += 1;
    }
    return terms;
}

int32_t ms_term_omit(const ms_stripe* s, double* out, int32_t n)
{
    const int32_t k = counted(s, n);
    std::fill(out, out + std::max(n, 0), 0.0);
    int32_t terms = 0;
    for (int32_t i = 0; i < k; ++i) {
        if (starts_term(s, i)) ++terms;
        if (ms_elem_is_omitted(s, i)) out[terms - 1] += 1;
    }
    return terms;
}
