#include "data/vlabels.h"

#include "core/missing.h"

const vl_set* vl_find(const char*) { return nullptr; }

double vl_value_of_text(const vl_set* set, const char*)
{
    (void)set;
    return MV_SYS;
}
