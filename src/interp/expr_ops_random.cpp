// Handlers of the uniform random functions. Arguments lie with the first
// on top: a[-1] is the first as written; the result replaces the deepest.
#include "interp/expr_ops_random.h"

#include <cmath>

#include "core/hooks.h"
#include "core/missing.h"
#include "core/settings.h"
#include "interp/expr_eval.h"
#include "interp/smallcmds.h"
#include "numeric/rng.h"

namespace {

template <int KIND>
int32_t uniform_kind(expr_machine* m)
{
    *m->num++ = rng_uniform(KIND);
    return 0;
}

int32_t uniform_kiss32(expr_machine* m)
{
    *m->num++ = rng_kiss32_uniform();
    return 0;
}

int32_t uniform_mt64(expr_machine* m)
{
    *m->num++ = rng_mt64_uniform();
    return 0;
}

int32_t uniform_old(expr_machine* m)
{
    *m->num++ = rng_old_uniform();
    return 0;
}

template <int KIND>
int32_t uniform_ab(expr_machine* m)
{
    double* a = m->num;
    a[-2] = rng_uniform_ab(KIND, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

template <int KIND>
int32_t uniformint(expr_machine* m)
{
    double* a = m->num;
    a[-2] = rng_uniformint(KIND, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// One draw of the sort-seed generator on [lo, hi], both within
// [1, 2147483620] and in order; . otherwise.
int32_t sys_rndobs(expr_machine* m)
{
    double* a = m->num;
    const double lo = a[-1], hi = a[-2];
    double r = MV_SYS;
    if (!mv_is_missing(lo) && !mv_is_missing(hi) && lo <= hi && lo >= 1 && hi <= 2147483620.0) {
        rng_lcg_range(static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        r = std::trunc(static_cast<double>(rng_lcg_draw()));
    }
    a[-2] = r;
    m->num -= 1;
    return 0;
}

char state_buf[RNG_MT64_STATE_LEN + 1];

const char* state_text(int gen)
{
    return gen == 3 ? rng_mt64_state_str(state_buf) : rng_kiss32_state_str(state_buf);
}

struct binding {
    int opcode;
    expr_handler fn;
};

constexpr binding BINDINGS[] = {
    {20, uniform_old},        {501, uniform_kind<0>},      {502, uniform_ab<0>},   {428, uniform_kiss32},
    {503, uniform_ab<1>},     {429, uniform_mt64},     {504, uniform_ab<2>},   {498, uniformint<0>},
    {499, uniformint<1>},     {500, uniformint<2>},    {404, sys_rndobs},
};

}  // namespace

void expr_random_install()
{
    for (const binding& b : BINDINGS) expr_set_handler(b.opcode, b.fn);
    rng_startup(set_version);
    set_service_hooks.rng_state_text = state_text;
}
