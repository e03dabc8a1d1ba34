#include "stats/anova/aov_stripe.h"

#include "matrix/stripes/stripes.h"

int32_t aov_elem_namerec(const ms_stripe* s, int32_t i)
{
    const ms_elem* e = ms_elem_at(s, i);
    return e ? e->namerec : -1;
}

bool aov_elem_slash(const ms_stripe* s, int32_t i)
{
    const ms_elem* e = ms_elem_at(s, i);
    return e && s->group_sep && e->sep_after;
}
