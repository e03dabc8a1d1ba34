// The internal commands behind the standard errors of VAR forecasts and
// forecast-error variance decompositions: _varfstd (forecast standard
// errors accumulated over observations), _fevdstd (one horizon of the FEVD
// with its delta-method variance) and _sfevdstd (the structural FEVD
// variance). Each receives the names of classic matrices (inputs,
// accumulators, results and the work matrices it defines and drops itself)
// and a few integers; families of matrices indexed by step or equation are
// named by a prefix followed by the index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct var_fstd_args {
    std::string qt, zt, btp, theta, omh, v2, tempa, tempb, tempc, work;
    int32_t touse = 0;             // variable number
    std::vector<int32_t> vars;     // the regressors
    int32_t constant = 0, step = 1, eqs = 1, vcols = 1;
    int32_t first = 1, last = 0;   // observations, 1-based inclusive
};
int32_t var_fstd(const var_fstd_args& a);

// _fevdstd: the names in the order of its options; the integers apart.
struct var_fevdstd_args {
    std::string zp2a, et, phi, ftempa, zp2, sigu, mse, z3, gname, ftempb, ftempc, ftempd, dname, z6, worka, theta,
        omegas, omegab, z1name, z4name, zp0name, pname, ftempe, ftempf, ftempg, hname, littled, dbar, v2, sigsig,
        omegaerr, workb, workc;
    int32_t eqs = 1, im1 = 0, k2p = 1, ksum = 1;
};
int32_t var_fevdstd(const var_fevdstd_args& a);

struct var_sfevdstd_args {
    std::string stdsfevdm, biga, svari, svarmid, tempa, bigj, tempb, v2, svarg, tempc, svarq4j, svarsighb, svarq4i,
        svarsig0, svarz, tempd, tempe, worka, workb, workc;
    int32_t eqs = 1, im1 = 0;
};
int32_t var_sfevdstd(const var_sfevdstd_args& a);
