// _manovatest: tests after the multivariate analysis of variance (terms,
// a constraint matrix, a transformation of the dependent variables) and
// the listing of its design columns.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__manovatest(cmd_ctx& ctx);
// The same tests after _manova10, with its term syntax and tables.
int32_t cmd__manovatest10(cmd_ctx& ctx);
