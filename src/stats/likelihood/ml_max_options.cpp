/*
 * Relabels a robust fit's criterion in a caller's buffer of 33 bytes.
 */
#include "stats/likelihood/ml_max_options.h"

#include <cstdio>

void ml_robust_crittype(char* crittype, bool robust, bool crittype_set)
{
    if (robust && !crittype_set) std::snprintf(crittype, 33, "%s", "log pseudolikelihood");
}
