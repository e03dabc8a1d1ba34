// The internal command _s57, a test bench for the dataset store (the
// store's side is data/s57.h).
//
//   _s57 sortvar0 #                     a sorted observation index in sv0index
//   _s57 strL {head | memreport | linkcnt var # | memholdcnt0 # | trace # #}
//   _s57 ufile {open "file" mode bufsize noisy | close | flush | bufsize # |
//               noisy # | read # | readfl # | seek # {b|c|e} | tell |
//               truncate # | write "text"}
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__s57(cmd_ctx& ctx);
