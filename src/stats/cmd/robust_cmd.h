// _ROBUST scorevars [weight] [if] [in] [, strata() psu() cluster() fpc()
// subpop() minus(#) zeroweight variance(matname) nofatal]: replaces D (the
// named matrix, or e(V)) by D M D with M the design variance of the scores.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__ROBUST(cmd_ctx& ctx);
