// The save command: writes the dataset in memory to a .dta file.
//
//   save [filename] [, replace nolabel orphans dtaformat(#) all emptyok]
//
// "save, replace" saves under the name the data were last used or saved
// with (S_FN). The writer is fileio/dta/dta_save.h.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_save(cmd_ctx& ctx);
