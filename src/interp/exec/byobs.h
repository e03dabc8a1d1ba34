// _byobs: a block of subcommands run observation by observation, for
// recursive computations in ado-files.
//
//   _byobs {
//       update varname = exp [if exp] [, missval(#)]
//       score varname matname [if exp] [, missval(#) equation(name) missvec(name)]
//       * comment
//   } [if exp] [in range]
//
// For each observation of the range, each subcommand computes its value and
// stores it into its (existing) variable at once, so later subcommands and
// later observations see it: update x = x[_n-1] + y is a running sum. The
// block may stand on one line. A block that fails is still read to its
// closing brace.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__byobs(cmd_ctx& ctx);
