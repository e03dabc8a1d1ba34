// The internal command _dsasys, which shows and changes the memory layout
// of the current dataset by hand (the store's side is data/dsasys.h).
//
//   _dsasys query [tune | table | data | down]    _dsasys history [detail | clear]
//   _dsasys downsize | probe                     _dsasys restart [#segment_size]
//   _dsasys S # | width # | memory_max # | niceness # | Kmax # | Nmax #
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__dsasys(cmd_ctx& ctx);
