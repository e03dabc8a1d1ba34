// The list of the spreadsheet built-ins, for the table of built-ins.
#include "trelm/builtins/xl/tlb_xl_builtins.h"

std::span<const tlb_row> tlb_xl_rows()
{
#define TLX_ROW(name, number, least, most) {#name, number, tlb_##name, 0, 0, least, most},
    static constexpr tlb_row rows[] = {TLX_BUILTIN_LIST(TLX_ROW)};
#undef TLX_ROW
    return rows;
}
