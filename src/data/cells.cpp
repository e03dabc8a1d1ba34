#include "data/cells.h"

#include "data/dataset.h"

void ds_trunc_vars(uint32_t k, int /*clear_labels*/)
{
    // No command adds variables yet; structure changes arrive with cell access.
    (void)k;
}
