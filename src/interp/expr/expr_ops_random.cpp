// Handlers of the uniform random functions. Arguments lie with the first
// on top: a[-1] is the first as written; the result replaces the deepest.
#include "interp/expr/expr_ops_random.h"

#include <cmath>

#include "core/hooks.h"
#include "core/missing.h"
#include "core/settings.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/rng/sortseed.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

// Pushes one draw without popping anything, so the number stack grows by one. KIND goes straight
// to the generator call: the tables below use 0 for names without a suffix, 1 for the _kiss32
// names and 2 for the _mt64 names, here and in the other templates.
template <int KIND>
int32_t uniform_kind(expr_machine* m)
{
    *m->num++ = rng_uniform(KIND);
    return 0;
}

// Calls its generator directly instead of going through a KIND. The two-argument form of
// runiform_kiss32 does use one, by way of uniform_ab<1>.
int32_t uniform_kiss32(expr_machine* m)
{
    *m->num++ = rng_kiss32_uniform();
    return 0;
}

// The no-argument form of runiform_mt64; its two-argument form is uniform_ab<2>.
int32_t uniform_mt64(expr_machine* m)
{
    *m->num++ = rng_mt64_uniform();
    return 0;
}

// Runs OP_UNIFORM0, the opcode that uniform0 and runiform0 share. The name uniform carries
// OP_RUNIFORM_0 instead and so draws like runiform().
int32_t uniform_old(expr_machine* m)
{
    *m->num++ = rng_old_uniform();
    return 0;
}

// For runiform(2, 5), a[-1] is 2 and a[-2] is 5, so the generator gets 2, then 5. The draw
// overwrites the 5, and lowering num by one drops the 2 and leaves the draw on top.
template <int KIND>
int32_t uniform_ab(expr_machine* m)
{
    double* a = m->num;
    a[-2] = rng_uniform_ab(KIND, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// Both bounds are handed on as the doubles they are, with no test for missing values, order or
// fractions here, unlike sys_rndobs.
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
    // These tests must come before the casts below, because converting a double that does not fit
    // int32_t is undefined in C++. The upper limit is tested on hi alone; lo <= hi carries it over
    // to lo.
    if (!mv_is_missing(lo) && !mv_is_missing(hi) && lo <= hi && lo >= 1 && hi <= 2147483620.0) {
        // The range has to be set first, since rng_lcg_draw() takes no bounds of its own. The
        // casts drop fractions: arguments 1.5 and 3.9 set the range 1 to 3.
        rng_lcg_range(static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        r = std::trunc(static_cast<double>(rng_lcg_draw()));
    }
    // When the arguments were refused, r is still MV_SYS and neither generator call was made, so a
    // refused call takes no draw.
    a[-2] = r;
    m->num -= 1;
    return 0;
}


// Variates: N arguments replace themselves by one draw; shorter forms fill
// in the defaults before calling the full kernel.
template <int KIND, int NARGS, double (*FN)(int, double)>
int32_t variate1(expr_machine* m)
{
    // NARGS does not shape the body, which reads and overwrites one slot. The assertion stops a
    // table row that names another count from compiling. The stack height stays the same, so num
    // is not moved.
    static_assert(NARGS == 1);
    double* a = m->num;
    a[-1] = FN(KIND, a[-1]);
    return 0;
}

// FN is a template argument, so each pairing of kernel and KIND becomes a handler with the plain
// signature the tables take. For rnormal(10, 2) the kernel gets 10 from a[-1] and 2 from a[-2].
template <int KIND, double (*FN)(int, double, double)>
int32_t variate2(expr_machine* m)
{
    double* a = m->num;
    a[-2] = FN(KIND, a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// Three operands become one result, so num drops by two and the slot written as a[-3] becomes the
// new top. For rhypergeometric(100, 30, 10) the slots a[-1], a[-2] and a[-3] hold 100, 30 and 10,
// and the kernel gets them in that order.
template <int KIND, double (*FN)(int, double, double, double)>
int32_t variate3(expr_machine* m)
{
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

// The single argument fills the first kernel parameter and 1.0 the second: rnormal(5) draws as
// rnormal(5, 1) does.
template <int KIND>
int32_t normal1(expr_machine* m)
{
    m->num[-1] = rng_normal(KIND, m->num[-1], 1.0);
    return 0;
}

template <int KIND>
int32_t logistic0(expr_machine* m)
{
    *m->num++ = rng_logistic(KIND, 0.0, 1.0);
    return 0;
}

// Here the single argument fills the second kernel parameter, not the first as in normal1:
// rlogistic(3) draws as rlogistic(0, 3) does. Copying one handler's argument order to the other
// would change results without any error.
template <int KIND>
int32_t logistic1(expr_machine* m)
{
    m->num[-1] = rng_logistic(KIND, 0.0, m->num[-1]);
    return 0;
}

// The two-argument Weibull forms have no shift.
template <int KIND, double (*FN)(int, double, double, double)>
int32_t weibull2(expr_machine* m)
{
    // The kernel is the one variate3 uses, so rweibull(2, 3) passes 2, 3 and 0.0, just as
    // rweibull(2, 3, 0) would.
    double* a = m->num;
    a[-2] = FN(KIND, a[-1], a[-2], 0.0);
    m->num -= 1;
    return 0;
}

// One buffer serves both generators, so a later state_text() call writes over the text of an
// earlier one. A caller that needs the text for longer has to copy it. Its size comes from the
// mt64 state, and the kiss32 text must fit in it too.
char state_buf[RNG_MT64_STATE_LEN + 1];

// The numbering of gen is not that of KIND: mt64 is 3 here but 2 in the handler templates, and any
// gen other than 3 gives the kiss32 text.
const char* state_text(int gen)
{
    return gen == 3 ? rng_mt64_state_str(state_buf) : rng_kiss32_state_str(state_buf);
}

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"rbeta", OP_RBETA, 2, 0, 0, 0, expr_by(variate2<0, rng_beta>)},
    {"rgamma", OP_RGAMMA, 2, 0, 0, 0, expr_by(variate2<0, rng_gamma>)},
    {"rpoisson", OP_RPOISSON, 1, 0, 0, 0, expr_by(variate1<0, 1, rng_poisson>)},
    {"rbinomial", OP_RBINOMIAL, 2, 0, 0, 0, expr_by(variate2<0, rng_binomial>)},
    {"rhypergeometric", OP_RHYPERGEOMETRIC, 3, 0, 0, 0, expr_by(variate3<0, rng_hypergeometric>)},
    {"rnbinomial", OP_RNBINOMIAL, 2, 0, 0, 0, expr_by(variate2<0, rng_nbinomial>)},
    {"rt", OP_RT, 1, 0, 0, 0, expr_by(variate1<0, 1, rng_t>)},
    {"rchi2", OP_RCHI2, 1, 0, 0, 0, expr_by(variate1<0, 1, rng_chi2>)},
    {"__sys_rndobs", OP_SYS_RNDOBS, 2, 0, 0, 0, expr_by(sys_rndobs)},
    {"rbeta_kiss32", OP_RBETA_KISS32, 2, 0, 0, 0, expr_by(variate2<1, rng_beta>)},
    {"rbeta_mt64", OP_RBETA_MT64, 2, 0, 0, 0, expr_by(variate2<2, rng_beta>)},
    {"rbinomial_kiss32", OP_RBINOMIAL_KISS32, 2, 0, 0, 0, expr_by(variate2<1, rng_binomial>)},
    {"rbinomial_mt64", OP_RBINOMIAL_MT64, 2, 0, 0, 0, expr_by(variate2<2, rng_binomial>)},
    {"rgamma_kiss32", OP_RGAMMA_KISS32, 2, 0, 0, 0, expr_by(variate2<1, rng_gamma>)},
    {"rgamma_mt64", OP_RGAMMA_MT64, 2, 0, 0, 0, expr_by(variate2<2, rng_gamma>)},
    {"rhypergeometric_kiss32", OP_RHYPERGEOMETRIC_KISS32, 3, 0, 0, 0, expr_by(variate3<1, rng_hypergeometric>)},
    {"rhypergeometric_mt64", OP_RHYPERGEOMETRIC_MT64, 3, 0, 0, 0, expr_by(variate3<2, rng_hypergeometric>)},
    {"rnbinomial_kiss32", OP_RNBINOMIAL_KISS32, 2, 0, 0, 0, expr_by(variate2<1, rng_nbinomial>)},
    {"rnbinomial_mt64", OP_RNBINOMIAL_MT64, 2, 0, 0, 0, expr_by(variate2<2, rng_nbinomial>)},
    {"rpoisson_kiss32", OP_RPOISSON_KISS32, 1, 0, 0, 0, expr_by(variate1<1, 1, rng_poisson>)},
    {"rpoisson_mt64", OP_RPOISSON_MT64, 1, 0, 0, 0, expr_by(variate1<2, 1, rng_poisson>)},
    {"rt_kiss32", OP_RT_KISS32, 1, 0, 0, 0, expr_by(variate1<1, 1, rng_t>)},
    {"rt_mt64", OP_RT_MT64, 1, 0, 0, 0, expr_by(variate1<2, 1, rng_t>)},
    {"rchi2_kiss32", OP_RCHI2_KISS32, 1, 0, 0, 0, expr_by(variate1<1, 1, rng_chi2>)},
    {"rchi2_mt64", OP_RCHI2_MT64, 1, 0, 0, 0, expr_by(variate1<2, 1, rng_chi2>)},
    {"runiformint", OP_RUNIFORMINT, 2, 0, 0, 0, expr_by(uniformint<0>)},
    {"runiformint_kiss32", OP_RUNIFORMINT_KISS32, 2, 0, 0, 0, expr_by(uniformint<1>)},
    {"runiformint_mt64", OP_RUNIFORMINT_MT64, 2, 0, 0, 0, expr_by(uniformint<2>)},
    {"rigaussian", OP_RIGAUSSIAN, 2, 0, 0, 0, expr_by(variate2<0, rng_igaussian>)},
    {"rigaussian_kiss32", OP_RIGAUSSIAN_KISS32, 2, 0, 0, 0, expr_by(variate2<1, rng_igaussian>)},
    {"rigaussian_mt64", OP_RIGAUSSIAN_MT64, 2, 0, 0, 0, expr_by(variate2<2, rng_igaussian>)},
    {"uniform", OP_RUNIFORM_0, 0, 0x80, 0, 0},
    {"uniform0", OP_UNIFORM0, 0, 0x80, 0, 0, expr_by(uniform_old)},
    {"runiform0", OP_UNIFORM0, 0, 0x80, 0, 0},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"rnormal", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RNORMAL_0, OP_RNORMAL_1, OP_RNORMAL_2}, 0, 0,
     {expr_by(normal0<0>), expr_by(normal1<0>), expr_by(variate2<0, rng_normal>)}},
    {"rnormal_kiss32", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RNORMAL_KISS32_0, OP_RNORMAL_KISS32_1, OP_RNORMAL_KISS32_2}, 0, 0,
     {expr_by(normal0<1>), expr_by(normal1<1>), expr_by(variate2<1, rng_normal>)}},
    {"rnormal_mt64", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RNORMAL_MT64_0, OP_RNORMAL_MT64_1, OP_RNORMAL_MT64_2}, 0, 0,
     {expr_by(normal0<2>), expr_by(normal1<2>), expr_by(variate2<2, rng_normal>)}},
    {"rlogistic", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RLOGISTIC_0, OP_RLOGISTIC_1, OP_RLOGISTIC_2}, 0, 0,
     {expr_by(logistic0<0>), expr_by(logistic1<0>), expr_by(variate2<0, rng_logistic>)}},
    {"rlogistic_kiss32", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RLOGISTIC_KISS32_0, OP_RLOGISTIC_KISS32_1, OP_RLOGISTIC_KISS32_2}, 0, 0,
     {expr_by(logistic0<1>), expr_by(logistic1<1>), expr_by(variate2<1, rng_logistic>)}},
    {"rlogistic_mt64", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RLOGISTIC_MT64_0, OP_RLOGISTIC_MT64_1, OP_RLOGISTIC_MT64_2}, 0, 0,
     {expr_by(logistic0<2>), expr_by(logistic1<2>), expr_by(variate2<2, rng_logistic>)}},
    {"runiform", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RUNIFORM_0, 0, OP_RUNIFORM_2}, 0, 0,
     {expr_by(uniform_kind<0>), {}, expr_by(uniform_ab<0>)}},
    {"runiform_kiss32", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RUNIFORM_KISS32_0, 0, OP_RUNIFORM_KISS32_2}, 0, 0,
     {expr_by(uniform_kiss32), {}, expr_by(uniform_ab<1>)}},
    {"runiform_mt64", SF_TYPED, EXPR_NUMERIC_ARGS, {OP_RUNIFORM_MT64_0, 0, OP_RUNIFORM_MT64_2}, 0, 0,
     {expr_by(uniform_mt64), {}, expr_by(uniform_ab<2>)}},
    {"rweibull", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_RWEIBULL_2, OP_RWEIBULL_3}, 0, 0,
     {{}, {}, expr_by(weibull2<0, rng_weibull>), expr_by(variate3<0, rng_weibull>)}},
    {"rweibullph", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_RWEIBULLPH_2, OP_RWEIBULLPH_3}, 0, 0,
     {{}, {}, expr_by(weibull2<0, rng_weibullph>), expr_by(variate3<0, rng_weibullph>)}},
    {"rexponential", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_REXPONENTIAL}, 0, 0,
     {{}, expr_by(variate1<0, 1, rng_exponential>)}},
    {"rexponential_kiss32", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_REXPONENTIAL_KISS32}, 0, 0,
     {{}, expr_by(variate1<1, 1, rng_exponential>)}},
    {"rexponential_mt64", SF_TYPED, EXPR_NUMERIC_ARGS, {0, OP_REXPONENTIAL_MT64}, 0, 0,
     {{}, expr_by(variate1<2, 1, rng_exponential>)}},
    {"rweibull_kiss32", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_RWEIBULL_KISS32_2, OP_RWEIBULL_KISS32_3}, 0, 0,
     {{}, {}, expr_by(weibull2<1, rng_weibull>), expr_by(variate3<1, rng_weibull>)}},
    {"rweibull_mt64", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_RWEIBULL_MT64_2, OP_RWEIBULL_MT64_3}, 0, 0,
     {{}, {}, expr_by(weibull2<2, rng_weibull>), expr_by(variate3<2, rng_weibull>)}},
    {"rweibullph_kiss32", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_RWEIBULLPH_KISS32_2, OP_RWEIBULLPH_KISS32_3}, 0, 0,
     {{}, {}, expr_by(weibull2<1, rng_weibullph>), expr_by(variate3<1, rng_weibullph>)}},
    {"rweibullph_mt64", SF_TYPED, EXPR_NUMERIC_ARGS, {0, 0, OP_RWEIBULLPH_MT64_2, OP_RWEIBULLPH_MT64_3}, 0, 0,
     {{}, {}, expr_by(weibull2<2, rng_weibullph>), expr_by(variate3<2, rng_weibullph>)}},
};

}  // namespace

// The initializer is positional, with the main rows first and the special forms last. In a special
// form the opcode list and the handler list are both indexed by argument count and must stay
// aligned: runiform fills places 0 and 2 and leaves 0 and {} at place 1. A main row without
// expr_by shares an opcode whose handler another row binds, as uniform does with runiform.
const expr_family expr_random_functions = {"random", MAIN_ROWS, {}, {}, {}, {}, SPECIAL_ROWS};

void expr_random_install()
{
    // set_version is handed over here, so it needs its value before this function runs.
    rng_startup(set_version);
    // Only the function is stored; the text is built when the settings call it, and so shows the
    // generator's state at that moment.
    set_service_hooks.rng_state_text = state_text;
}
