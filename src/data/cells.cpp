#include "data/cells.h"

void ds_trunc_vars(dsadf* /*ds*/, uint32_t /*k*/, int /*clear*/) {}
