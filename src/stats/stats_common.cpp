// Helpers the statistical commands share.
#include "stats/stats_common.h"
