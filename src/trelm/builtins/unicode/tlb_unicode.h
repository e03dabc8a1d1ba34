// The machine's handlers of the Unicode built-ins: each moves its arguments
// from the operand stack into the values of the Unicode kernels
// (src/unicode: tlb_uconv, tlb_ustr, tlb_uregex, tlb_uword, tlb_ulocinfo), runs the
// kernel and pushes its result, or leaves the stack as it was with the
// kernel's error code and the built-in's name for the traceback.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

// Handler indexes, one per kernel; names that share a kernel share its index.
namespace tlb_unicode_h {
constexpr int32_t GETLOCALE = 700, GETCONVERTER = 701, GETALIASES = 702, ICU_COL_LOCALE = 703, UDSTRLEN = 704,
                  UDSUBSTR = 705, UCHAR = 706, USTRFROM = 707, USTRTO = 708, USTRFROMSTOP = 709,
                  ISVALIDCONVERTER = 710, UFILECONV = 711, USTRLEN = 712, USTRINVALIDCNT = 713, ISASCII = 714,
                  USTRLTRIM = 715, USTRRTRIM = 716, USTRTRIM = 717, USTRUNESCAPE = 718, USTRFIX = 719,
                  USTRTOHEX = 720, USTRUPPER = 721, USTRLOWER = 722, USTRTITLE = 723, USTRPOS = 724, USTRRPOS = 725,
                  USUBSTR = 726, USTRLEFT = 727, USTRRIGHT = 728, UBSUBSTR = 729, USTRLASTCHAR = 730,
                  UUSUBSTR = 731, USTRREVERSE = 732, USUBINSTR = 733, USTRREGEXM = 734, USTRREGEXS = 735,
                  USTRREGEXRF = 736, USTRREGEXRA = 737, USTRWORDCOUNT = 738, USTRWORD = 739, USTRNORMALIZE = 740,
                  USTRCOMPARE = 741, USTRSORTKEY = 742, USTRCOMPAREEX = 743, USTRSORTKEYEX = 744,
                  USTRTONAME = 745, GET_ISO3_COUNTRY = 746, GET_ISO3_LANGUAGE = 747, GET_COUNTRY = 748,
                  GET_LANGUAGE = 749, GETLANGPACKAGE = 750, ISSAMEFILE = 751, BYTE_TO_CHARLEAD = 752,
                  BYTE_TO_CHAREND = 753, BYTELEFTADJ = 754, STRINGABBREVATETOCOL = 755;
}  // namespace tlb_unicode_h

// Puts these handlers into a handler table.
void tlb_unicode_fill(tl_builtin_fn* fn);
