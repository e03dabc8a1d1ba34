#pragma once
#include <cstdint>

struct cmd_ctx;

// _exact_msa depvar [indepvars] [if] [in] [fweight], f(newvar) [options]:
// replaces the data by the enumerated distribution of the sufficient
// statistics of exact logistic or Poisson regression.
int32_t cmd__exact_msa(cmd_ctx& ctx);
