/*
 * Stores two statistics functions in the hook tables of the matrix and interpreter layers.
 */
#include "stats/cmd/stats_install.h"

#include "interp/hooks.h"
#include "matrix/hooks.h"
#include "stats/cmd/fvinfo_h.h"
#include "stats/regress/reg_fit.h"

void stats_install()
{
    matrix_hooks.build_fvinfo_h = stat_build_fvinfo_h;
    interp_hooks.regress_kept = reg_fit_kept;
}
