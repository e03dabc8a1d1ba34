// Sample marking: programs select the observations they use by a marker, a
// byte variable that is 1 for observations to use and 0 for the others.
//
//   mark newvar [weight] [if] [in] [, zeroweight noby]
//   markout marker [varlist] [, strok sysmissok]
//   marksample lmacname [, zeroweight strok novarlist noby]
//   markin [if] [in] [, name(lmacname) noby]
//
// Under a by prefix that re-runs a program for each group, marking also
// requires an observation's group number (in the variable the local macro
// _byindex names) to be the current group's.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;

int32_t cmd_mark(cmd_ctx& ctx);
int32_t cmd_markout(cmd_ctx& ctx);
int32_t cmd_marksample(cmd_ctx& ctx);
int32_t cmd_markin(cmd_ctx& ctx);

// The current by-group number, kept by the by prefix while it runs a
// program once per group.
extern int64_t syn_by_group_number;

// The by-index variable (the local macro _byindex) and the current group
// number. 0, 111 (macro or variable missing) or 197 (not long or double).
int32_t syn_byindex_var(int32_t* var, int64_t* group);

// Appends piece to a command text being built; 198 when the text would
// reach the maximum line length.
int32_t syn_append_checked(std::string* text, const std::string& piece);
