// The label command (built-in _label): the dataset label, variable labels,
// the value-label set a variable shows, and the value-label sets themselves
// (the store is data/vlabels.h).
//
//   _label variable varname ["text"]
//   _label values varlist [lblname | .] [, nofix | fix]
//   _label data ["text"]
//   _label dir
//   _label list [lblnames]
//   _label drop {lblnames | _all}
//   _label define lblname # "text" [# "text" ...] [, add modify replace nofix]
//   _label copy lblname newname [, replace eclass]
//   _label save [lblnames] using filename [, replace]
//   _label language [name] [, new copy rename delete]   (label_lang_cmd.h)
#pragma once
#include <cstdint>

struct cmd_ctx;

// The longest value-label text the command stores, in bytes.
constexpr int32_t VL_TEXT_LIMIT = 32000;

int32_t cmd__label(cmd_ctx& ctx);
