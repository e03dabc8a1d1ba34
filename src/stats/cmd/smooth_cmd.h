// _KDE and _KDE2 varname [if] [in] [weight], at(varname) kde(varname)
// width(#) [kernel]: kernel density sums at the points of at() into kde();
// _LOWESS yvar xvar [if] [in], lowess(varname) bwidth(#) [noweight mean]:
// the lowess smooth into lowess().
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__KDE(cmd_ctx& ctx);
int32_t cmd__KDE2(cmd_ctx& ctx);
int32_t cmd__LOWESS(cmd_ctx& ctx);
