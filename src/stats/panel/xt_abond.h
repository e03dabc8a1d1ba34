// The instrument sums of the dynamic-panel GMM command file: each panel's
// instrument matrix Z_i built from the GMM triples (variable, time, lag)
// and the plain instrument columns, and the sums Z'v, (Z'e)(Z'e)', W'e,
// Z'He, e'He, Z'W, Z'y and Z'HZ over the panels.
//
// The sample is the command file's: the varlist's first column the
// outcome, its marker the touse() variable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct est_sample;

// What the command's options gave.
struct xt_abond_opts {
    int32_t ivar = 0, tvar = 0;  // panel id (long) and time (long or double)
    int32_t imax = 0, tmin = 0, tmax = 0, lags = 0;
    int32_t zwords = 0, indwords = 0, instwords = 0, wwords = 0;
    // The words of the macros named: the GMM triples' variables, times and
    // lags, the plain and the other instruments (taken only when given),
    // the columns of W.
    std::vector<std::string> zv, tv, lv, ind, inst, wvw;
    bool ind_given = false, inst_given = false;
    std::string zimat;         // a matrix dropped when done
    std::string names[6];      // the result matrices' names, in the command's order
    int32_t res1 = 0;          // _xtwhw: the first-step residuals, 0 none
};

// which: 0 _xtzv, 1 _xta2, 2 _xtwhw, 3 _xtzw.
int32_t xt_abond(int which, const est_sample& s, const xt_abond_opts& o);
// The entry points of an older command file: the message and 499.
int32_t xt_abond_outdated();
