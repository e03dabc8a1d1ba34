// The commands that show the engine's internals for diagnosis:
//   debug [topic]                  engine internals
//   datatimer varname [=exp] [in], rep(#) [store|null] [loop]
//                                  the dataset's cell access in a tight loop
//   _check_eclass                  0 when estimation results are held, else 301
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_debug(cmd_ctx& ctx);
int32_t cmd_datatimer(cmd_ctx& ctx);
int32_t cmd__check_eclass(cmd_ctx& ctx);
