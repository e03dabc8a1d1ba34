// The random-effects commands: _GetQuad (quadrature points into two
// variables), _GetRho (a starting value for ln sigma_u^2), _XTLLCalc (one
// evaluation of the quadrature log likelihood with its derivatives, for a
// maximisation run by a command file) and _XTRENORM (the whole fit). Their
// handlers read the lines; these take the sample (the varlist's columns over
// the range: the commands take no condition and no weights) and what the
// options gave.
#pragma once
#include <cstdint>
#include <vector>

struct est_sample;
struct ml_settings;
struct xt_re_ctx;

// The variables read beside the varlist: panel id, panel weight, offset,
// censoring type, log scale and linear predictor (0 for none); ndep
// outcome columns lead the varlist.
struct xt_re_vars {
    int32_t ivar = 0, wvar = 0, offset = 0, cvar = 0, logF = 0, xbvar = 0;
    int32_t ndep = 1;
};

// 459 with its message when quad points are more than the observations or
// more than 195; else 0.
int32_t xt_check_quad(int32_t quad);
// The coefficient row vector named name into beta and its length into *k:
// the lookup's code, or 198 with its message.
int32_t xt_load_b(const char* name, std::vector<double>& beta, int32_t* k);

// _GetQuad: the quad points' abscissas and weights into observations 1..quad
// of avar and wvar.
int32_t xt_getquad(int32_t quad, int32_t avar, int32_t wvar);

// _GetRho: rho from the coefficients b() into the scalar rho(), and its
// transform into the last element of b().
struct xt_getrho_opts {
    xt_re_vars v;
    int32_t avar = 0, wvar = 0;  // given quadrature points, 0 to compute them
    char bname[160] = "";
    std::vector<double> beta;    // b()'s elements, k of them
    int32_t k = 0;
    char rho_name[160] = "";
};
int32_t xt_getrho(const est_sample& s, const ml_settings& st, xt_re_ctx& c, xt_getrho_opts& o);

// _XTLLCalc: the panels' log likelihood into lnf(), its gradient and
// negative Hessian into the matrices g() and negH(); marker gets 1 over the
// range.
struct xt_llcalc_opts {
    xt_re_vars v;
    int32_t lnf = 0, shat = 0, hh = 0, avar = 0, wvar = 0, marker = 0;
    int32_t todo = 1;
    bool adapt = true, madapt = false;
    char bname[160] = "", gname[160] = "", hname[160] = "";
    std::vector<double> beta;
    int32_t k = 0;
};
int32_t xt_llcalc(const est_sample& s, xt_re_ctx& c, xt_llcalc_opts& o);

// _XTRENORM: the fit from the start b(), posted as e(); esample gets 1 over
// the range.
struct xt_renorm_opts {
    xt_re_vars v;
    char bname[160] = "";
    bool refine = true;
    int32_t esample = 0;
};
int32_t xt_renorm(const est_sample& smp, ml_settings& st, xt_re_ctx& c, xt_renorm_opts& o);
