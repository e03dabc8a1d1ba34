/*
 * Sets two function pointers through which other code calls the statistics routines.
 */
#include "stats/stats_install.h"

#include "matrix/hooks.h"
#include "stats/fvinfo_h.h"
#include "stats/moments.h"

void stats_install()
{
    stat_moments_accum = acc_moments;
    matrix_hooks.build_fvinfo_h = stat_build_fvinfo_h;
}
