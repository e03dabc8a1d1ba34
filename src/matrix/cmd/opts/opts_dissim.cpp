#include "matrix/cmd/opts/opts_dissim.h"

#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "stats/multivariate/mv_dissim.h"

int32_t stat_dissim_options(syn_block* b, int32_t* code, double* power, bool required, bool check_variables,
                            uint8_t* dissim)
{
    // An option's first spelling given is the one taken: a second spelling
    // of it is left over, and refused as such.
    mv_measure_given g;
    for (int i = 0; i < MV_MEASURE_ROWS_N; ++i) {
        const mv_measure_row& r = MV_MEASURE_ROWS[i];
        if (r.number) {
            g.given[i] = syn_opt_reals(b, r.names[0], r.mins[0], &g.number[i], 1, 1) == 1;
            continue;
        }
        for (int k = 0; k < 4 && r.names[k] && !g.given[i]; ++k) g.given[i] = syn_opt_onoff(b, r.names[k], r.mins[k], 0) == 1;
    }
    return mv_dissim_choose(g, b->vl_n, required, check_variables, code, power, dissim);
}
