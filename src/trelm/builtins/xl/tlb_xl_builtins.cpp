// The list of the spreadsheet built-ins, for the table of built-ins.
#include "trelm/builtins/xl/tlb_xl_builtins.h"

#define TLX_ROW(name, least, most) {#name, tlb_##name, least, most},
const tl_xl_builtin tl_xl_builtins[] = {TLX_BUILTIN_LIST(TLX_ROW)};
#undef TLX_ROW
const int32_t tl_xl_builtin_count = static_cast<int32_t>(sizeof tl_xl_builtins / sizeof tl_xl_builtins[0]);
