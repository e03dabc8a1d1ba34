// The spreadsheet built-ins of the matrix language: the handlers, named
// tlb_ followed by the built-in's name, and the list that the table of
// built-ins takes them from (name, handler, least and most arguments).
//
// Every handler has the machine's built-in signature: it is called with the
// number of arguments of the call and finds them on the operand stack
// (tlb_xl_frame.h). Books, sheets, formats and fonts are the spreadsheet
// layer's handles (fileio/xl): a book is a slot 0 to 49, sheets, formats
// and fonts are positions in the book's lists, rows and columns count from 0.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

// X(name, least, most) for every built-in.
#define TLX_BUILTIN_LIST(X)                  \
    /* books */                              \
    X(_xlbkcreate, 1, 1)                     \
    X(_xlbkcreateex, 2, 2)                   \
    X(_xlbkload, 2, 2)                       \
    X(_xlbkloadex, 3, 3)                     \
    X(_xlbksave, 2, 2)                       \
    X(_xlbksaveex, 3, 3)                     \
    X(_xlbkrelease, 1, 1)                    \
    X(_xlbkreleaseex, 2, 2)                  \
    X(_xlbksetlocale, 2, 2)                  \
    X(_xlbktypequery, 1, 1)                  \
    X(_xlbkis1904, 1, 1)                     \
    X(_xlbkaddsheet, 2, 2)                   \
    X(_xlbkaddsheetex, 3, 3)                 \
    X(_xlbksheetcount, 1, 1)                 \
    X(_xlbksheetcountex, 2, 2)               \
    X(_xlbksheetlist, 1, 1)                  \
    X(_xlbksheetlistex, 2, 2)                \
    X(_xlbkgetactivesheet, 1, 1)             \
    X(_xlbkdeletesheet, 3, 3)                \
    X(_xlbkfmtcount, 1, 1)                   \
    X(_xlbkaddformat, 2, 2)                  \
    X(_xlbkactivefmt, 3, 3)                  \
    X(_xlbkaddcustomnumformat, 3, 3)         \
    X(_xlcustomnumformat, 2, 2)              \
    X(_xlbkcolorpack, 5, 5)                  \
    X(_xlbkfontcount, 1, 1)                  \
    X(_xlbkaddfont, 2, 2)                    \
    X(_xlbkgetfont, 1, 1)                    \
    X(_xlbksetdefaultfont, 4, 4)             \
    X(_xlbkgetdefaultfont, 2, 2)             \
    X(_xlbkdatepack, 2, 2)                   \
    X(_xlbkdateunpack, 2, 2)                 \
    X(_xlbkaddpicture, 3, 3)                 \
    X(_xlbkgetpicture, 4, 4)                 \
    /* utilities */                          \
    X(orveldatepack, 4, 4)                   \
    X(numtobase26, 1, 1)                     \
    X(_xlformcolrowlbl, 2, 2)                \
    X(_xlgetcolrowfromlbl, 1, 1)             \
    X(fsize, 1, 1)                           \
    X(_fsize, 1, 1)                          \
    /* reading cells and columns */          \
    X(_xlshreadstr, 4, 4)                    \
    X(_xlshreadnum, 4, 4)                    \
    X(_xlshreadnumcol, 5, 5)                 \
    X(_xlshreadnumcolex, 6, 6)               \
    X(_xlshreadnumcolforce, 8, 8)            \
    X(_xlshreadstringcolforce, 6, 6)         \
    X(_xlshreadstringcolforceex, 7, 7)       \
    X(_xlshreaddtcol, 5, 5)                  \
    X(_xlshreadcolovfmt, 5, 5)               \
    X(_xlshreadcolasdate, 5, 5)              \
    X(_xlshreadcolasdateex, 6, 6)            \
    X(_xlshcelltype, 4, 4)                   \
    X(_xlshisdate, 4, 4)                     \
    X(_xlshcoltype, 8, 8)                    \
    X(_xlshrowasvars, 5, 5)                  \
    X(_xlshvarnamesforrow, 5, 5)             \
    /* writing cells and matrices */         \
    X(_xlshwritestr, 5, 5)                   \
    X(_xlshwritestrcol, 5, 5)                \
    X(_xlshwritestrcolex, 6, 6)              \
    X(_xlshwritestrmat, 5, 5)                \
    X(_xlshwritenum, 5, 6)                   \
    X(_xlshwritenumcol, 8, 8)                \
    X(_xlshwritenumcolex, 9, 9)              \
    X(_xlshwritenummat, 8, 8)                \
    X(_xlshwritedatecol, 10, 10)             \
    X(_xlshwritedatecolex, 11, 11)           \
    X(_xlshwriteformula, 7, 7)               \
    X(_xlshsetpicture, 7, 7)                 \
    /* cell formats and fonts */             \
    X(_xlfmtsetnumfmt, 4, 4)                 \
    X(_xlfmtsethalignfmt, 4, 4)              \
    X(_xlfmtsetvalignfmt, 4, 4)              \
    X(_xlfmtsettxtwrapfmt, 4, 4)             \
    X(_xlfmtsettxtrotatefmt, 4, 4)           \
    X(_xlfmtsettxtindentfmt, 4, 4)           \
    X(_xlfmtsetshrinktofitfmt, 4, 4)         \
    X(_xlfmtsetborderfmt, 5, 5)              \
    X(_xlfmtsetbordercolorfmt, 5, 5)         \
    X(_xlfmtsetborderdiagonalstylefmt, 4, 4) \
    X(_xlfmtsetborderdiagonalfmt, 4, 4)      \
    X(_xlfmtsetborderdiagonalcolorfmt, 4, 4) \
    X(_xlfmtsetfillpatternfmt, 4, 4)         \
    X(_xlfmtsetpatternbgcolorfmt, 4, 4)      \
    X(_xlfmtsetpatternfgcolorfmt, 4, 4)      \
    X(_xlfmtsetlockedfmt, 4, 4)              \
    X(_xlfmtsethiddenfmt, 4, 4)              \
    X(_xlfmtsetfontfmt, 4, 4)                \
    X(_xlfmtsetfontnamefmt, 4, 4)            \
    X(_xlfmtsetfontsizefmt, 4, 4)            \
    X(_xlfmtsetfontcolorfmt, 4, 4)           \
    X(_xlfmtsetfontitalicfmt, 4, 4)          \
    X(_xlfmtsetfontstrikeoutfmt, 4, 4)       \
    X(_xlfmtsetfontboldfmt, 4, 4)            \
    X(_xlfmtsetfontscriptfmt, 4, 4)          \
    X(_xlfmtsetfontunderlinefmt, 4, 4)       \
    X(_xlfmtgetnumfmt, 1, 1)                 \
    X(_xlshgetcellfmt, 4, 4)                 \
    X(_xlshgetcellfont, 4, 4)                \
    X(_xlshcellfmt, 4, 4)                    \
    X(_xlshsetcellfmt, 6, 6)                 \
    X(_xlgetovformat, 1, 1)                  \
    X(_xlgetxlformat, 1, 1)                  \
    /* sheet structure */                    \
    X(_xlshname, 2, 2)                       \
    X(_xlshfirstrow, 2, 2)                   \
    X(_xlshlastrow, 2, 2)                    \
    X(_xlshfirstcol, 2, 2)                   \
    X(_xlshlastcol, 2, 2)                    \
    X(_xlshclear, 6, 6)                      \
    X(_xlshremoverow, 4, 4)                  \
    X(_xlshremovecol, 4, 4)                  \
    X(_xlshdisplaygridlines, 2, 2)           \
    X(_xlshsetdisplaygridlines, 4, 4)        \
    X(_xlshgetmerge, 4, 4)                   \
    X(_xlshsetmerge, 7, 7)                   \
    X(_xlshdeletemerge, 5, 5)                \
    X(_xlshsetcol, 8, 8)                     \
    X(_xlshcolwidth, 4, 4)                   \
    X(_xlshsetrow, 7, 7)                     \
    X(_xlshrowheight, 4, 4)

// Handler indexes in the table of built-ins: 900 onwards in the order of the
// list above. Compiled code keeps these numbers, so a new built-in joins
// at the end of the list.
namespace tl_xl_h {
#define TLX_INDEX(name, least, most) name,
enum : int32_t { FIRST_BEFORE = 899, TLX_BUILTIN_LIST(TLX_INDEX) LAST_AFTER };
#undef TLX_INDEX
}  // namespace tl_xl_h

#define TLX_DECLARE(name, least, most) void tlb_##name(int32_t m);
TLX_BUILTIN_LIST(TLX_DECLARE)
#undef TLX_DECLARE

// One row of the list.
struct tl_xl_builtin {
    const char* name;  // without the parentheses
    tl_builtin_fn fn;
    int16_t min_args;
    int16_t max_args;
};
extern const tl_xl_builtin tl_xl_builtins[];
extern const int32_t tl_xl_builtin_count;
