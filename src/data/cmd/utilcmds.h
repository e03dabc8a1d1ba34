// Small utility commands:
//   dir/ls [filespec] [, wide]     the system's ls on the matching files
//   debug [topic]                  engine internals for diagnosis
//   datatimer varname [=exp] [in], rep(#) [store|null] [loop]
//                                  the dataset's cell access in a tight loop
//   _check_eclass                  0 when estimation results are held, else 301
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_dir(cmd_ctx& ctx);
int32_t cmd_debug(cmd_ctx& ctx);
int32_t cmd_datatimer(cmd_ctx& ctx);
int32_t cmd__check_eclass(cmd_ctx& ctx);
