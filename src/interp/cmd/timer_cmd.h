// timer: the 100 stopwatches of interp/timer.h.
//
//   timer on #      start timer # (nothing when it already runs)
//   timer off #     stop it and add the run to its total
//   timer clear [#] zero one timer or all
//   timer list [#]  show and post r(t#) (total seconds) and r(nt#) (starts)
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_timer(cmd_ctx& ctx);
