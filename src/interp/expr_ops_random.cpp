// Handlers of the uniform random functions. Arguments lie with the first
// on top: a[-1] is the first as written; the result replaces the deepest.
#include "interp/expr_ops_random.h"

#include <cmath>

#include "core/hooks.h"
#include "core/missing.h"
#include "core/settings.h"
#include "interp/expr_eval.h"
#include "interp/sortseed.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

// The generator is a compile-time parameter, so a table row names the instantiation and nothing is
// chosen at run time. With no argument to overwrite, the draw goes into the free slot at m->num
// and the stack grows by one.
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
    // For arguments written (2, 5), a[-1] is 2 and a[-2] is 5. The kernel gets them in written
    // order, its result overwrites the 5, and lowering num by one leaves that result on top.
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
    // Both bounds are copied out before anything is written, because the result later lands in the
    // slot that held hi.
    double* a = m->num;
    const double lo = a[-1], hi = a[-2];
    double r = MV_SYS;
    // The range test has to pass before the casts below: with 1 <= lo <= hi <= 2147483620 both
    // values fit an int32_t. Fractions are then cut off, so 2.7 and 5.9 give the range 2 to 5.
    // Rejected arguments leave the generator untouched, since no draw is made for them.
    if (!mv_is_missing(lo) && !mv_is_missing(hi) && lo <= hi && lo >= 1 && hi <= 2147483620.0) {
        // The range has to be set first, because the draw itself takes no bounds.
        rng_lcg_range(static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        r = std::trunc(static_cast<double>(rng_lcg_draw()));
    }
    a[-2] = r;
    m->num -= 1;
    return 0;
}


// Variates: N arguments replace themselves by one draw; shorter forms fill
// in the defaults before calling the full kernel.
template <int KIND, int NARGS, double (*FN)(int, double)>
int32_t variate1(expr_machine* m)
{
    // NARGS takes no part in the body; the assertion makes a table row that states another
    // argument count fail to compile.
    static_assert(NARGS == 1);
    double* a = m->num;
    a[-1] = FN(KIND, a[-1]);
    return 0;
}

template <int KIND, double (*FN)(int, double, double)>
int32_t variate2(expr_machine* m)
{
    // Same stack step as uniform_ab, with the kernel supplied as a template argument. The kernel
    // must take its parameters in the order the user writes them.
    double* a = m->num;
    a[-2] = FN(KIND, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

template <int KIND, double (*FN)(int, double, double, double)>
int32_t variate3(expr_machine* m)
{
    // Three arguments become one result: it is stored in a[-3] and num drops by two, so the result
    // ends up at num[-1].
    double* a = m->num;
    a[-3] = FN(KIND, a[-1], a[-2], a[-3]);
    m->num -= 2;
    return 0;
}

template <int KIND>
int32_t normal0(expr_machine* m)
{
    *m->num++ = rng_normal(KIND, 0.0, 1.0);
    return 0;
}

template <int KIND>
int32_t normal1(expr_machine* m)
{
    // The single argument is the kernel's first parameter and the second is fixed at 1. One value
    // replaces another, so num stays as it is.
    m->num[-1] = rng_normal(KIND, m->num[-1], 1.0);
    return 0;
}

template <int KIND>
int32_t logistic0(expr_machine* m)
{
    *m->num++ = rng_logistic(KIND, 0.0, 1.0);
    return 0;
}

template <int KIND>
int32_t logistic1(expr_machine* m)
{
    // Unlike normal1, the single argument goes to the kernel's second parameter and the first is
    // fixed at 0. Copying the argument order of normal1 here would change the results.
    m->num[-1] = rng_logistic(KIND, 0.0, m->num[-1]);
    return 0;
}

// The two-argument Weibull forms have no shift.
template <int KIND, double (*FN)(int, double, double, double)>
int32_t weibull2(expr_machine* m)
{
    double* a = m->num;
    a[-2] = FN(KIND, a[-1], a[-2], 0.0);
    m->num -= 1;
    return 0;
}

// Shared by both generators, so each request writes over the text of the one before. The extra
// byte leaves room for the terminator after the mt64 state; the kiss32 text has to fit in the same
// space.
char state_buf[RNG_MT64_STATE_LEN + 1];

const char* state_text(int gen)
{
    // Only 3 selects the mt64 state; every other value gets the kiss32 state, with no error for an
    // unknown number.
    return gen == 3 ? rng_mt64_state_str(state_buf) : rng_kiss32_state_str(state_buf);
}

struct binding {
    int opcode;
    expr_handler fn;
};

// From the normal rows on, each function form has three opcodes, for KIND 0, 1 and 2 in that
// order. The handlers do not check the stack depth, so a row must pair its opcode with a handler
// that takes exactly as many arguments as the opcode carries; a mismatch would shift every value
// above or below it.
constexpr binding BINDINGS[] = {
    {OP_UNIFORM0, uniform_old},        {501, uniform_kind<0>},      {502, uniform_ab<0>},   {428, uniform_kiss32},
    {OP_RUNIFORM_KISS32_2, uniform_ab<1>},     {429, uniform_mt64},     {504, uniform_ab<2>},   {498, uniformint<0>},
    {OP_RUNIFORMINT_KISS32, uniformint<1>},     {500, uniformint<2>},    {404, sys_rndobs},
    {OP_RNORMAL_0, normal0<0>}, {456, normal0<1>}, {459, normal0<2>},
    {OP_RNORMAL_1, normal1<0>}, {457, normal1<1>}, {460, normal1<2>},
    {OP_RNORMAL_2, variate2<0, rng_normal>}, {458, variate2<1, rng_normal>}, {461, variate2<2, rng_normal>},
    {OP_RBETA, variate2<0, rng_beta>}, {462, variate2<1, rng_beta>}, {463, variate2<2, rng_beta>},
    {OP_RGAMMA, variate2<0, rng_gamma>}, {466, variate2<1, rng_gamma>}, {467, variate2<2, rng_gamma>},
    {OP_RPOISSON, variate1<0, 1, rng_poisson>}, {472, variate1<1, 1, rng_poisson>}, {473, variate1<2, 1, rng_poisson>},
    {OP_RBINOMIAL, variate2<0, rng_binomial>}, {464, variate2<1, rng_binomial>}, {465, variate2<2, rng_binomial>},
    {OP_RHYPERGEOMETRIC, variate3<0, rng_hypergeometric>}, {468, variate3<1, rng_hypergeometric>}, {469, variate3<2, rng_hypergeometric>},
    {OP_RNBINOMIAL, variate2<0, rng_nbinomial>}, {470, variate2<1, rng_nbinomial>}, {471, variate2<2, rng_nbinomial>},
    {OP_RT, variate1<0, 1, rng_t>}, {474, variate1<1, 1, rng_t>}, {475, variate1<2, 1, rng_t>},
    {OP_RCHI2, variate1<0, 1, rng_chi2>}, {476, variate1<1, 1, rng_chi2>}, {477, variate1<2, 1, rng_chi2>},
    {OP_REXPONENTIAL, variate1<0, 1, rng_exponential>}, {557, variate1<1, 1, rng_exponential>}, {558, variate1<2, 1, rng_exponential>},
    {OP_RIGAUSSIAN, variate2<0, rng_igaussian>}, {575, variate2<1, rng_igaussian>}, {576, variate2<2, rng_igaussian>},
    {OP_RLOGISTIC_0, logistic0<0>}, {543, logistic0<1>}, {546, logistic0<2>},
    {OP_RLOGISTIC_1, logistic1<0>}, {544, logistic1<1>}, {547, logistic1<2>},
    {OP_RLOGISTIC_2, variate2<0, rng_logistic>}, {545, variate2<1, rng_logistic>}, {548, variate2<2, rng_logistic>},
    {OP_RWEIBULL_2, weibull2<0, rng_weibull>}, {549, weibull2<1, rng_weibull>}, {550, weibull2<2, rng_weibull>},
    {OP_RWEIBULL_3, variate3<0, rng_weibull>}, {551, variate3<1, rng_weibull>}, {552, variate3<2, rng_weibull>},
    {OP_RWEIBULLPH_2, weibull2<0, rng_weibullph>}, {553, weibull2<1, rng_weibullph>}, {554, weibull2<2, rng_weibullph>},
    {OP_RWEIBULLPH_3, variate3<0, rng_weibullph>}, {555, variate3<1, rng_weibullph>}, {556, variate3<2, rng_weibullph>},
};

}  // namespace

void expr_random_install()
{
    for (const binding& b : BINDINGS) expr_set_handler(b.opcode, b.fn);
    // Runs once per install, after the handlers are in place, and is given the version setting as
    // it stands at that moment.
    rng_startup(set_version);
    set_service_hooks.rng_state_text = state_text;
}
