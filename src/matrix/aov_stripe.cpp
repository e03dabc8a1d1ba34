#include "matrix/aov_stripe.h"

#include "matrix/stripes.h"
#include "matrix/stripes_pool.h"

int32_t aov_elem_namerec(const ms_stripe* s, int32_t i)
{
    if (!s || i < 0 || i >= s->n_elem) return -1;
    return ms_pool::elems(s)[i].namerec;
}

bool aov_elem_slash(const ms_stripe* s, int32_t i)
{
    if (!s || i < 0 || i >= s->n_elem) return false;
    return s->group_sep && ms_pool::elems(s)[i].sep_after;
}
