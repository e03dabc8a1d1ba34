#include "stats/cmd/stats_install.h"

#include "matrix/hooks.h"
#include "stats/cmd/fvinfo_h.h"

void stats_install()
{
    matrix_hooks.build_fvinfo_h = stat_build_fvinfo_h;
}
