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
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// X(name, number, least, most) for every built-in: the handler is tlb_name,
// the number the one compiled code keeps (so it never changes), the least and
// most argument counts.
#define TLX_BUILTIN_LIST(X)                  \
    /* books */                              \
    X(_xlbkcreate, 900, 1, 1)                \
    X(_xlbkcreateex, 901, 2, 2)              \
    X(_xlbkload, 902, 2, 2)                  \
    X(_xlbkloadex, 903, 3, 3)                \
    X(_xlbksave, 904, 2, 2)                  \
    X(_xlbksaveex, 905, 3, 3)                \
    X(_xlbkrelease, 906, 1, 1)               \
    X(_xlbkreleaseex, 907, 2, 2)             \
    X(_xlbksetlocale, 908, 2, 2)             \
    X(_xlbktypequery, 909, 1, 1)             \
    X(_xlbkis1904, 910, 1, 1)                \
    X(_xlbkaddsheet, 911, 2, 2)              \
    X(_xlbkaddsheetex, 912, 3, 3)            \
    X(_xlbksheetcount, 913, 1, 1)            \
    X(_xlbksheetcountex, 914, 2, 2)          \
    X(_xlbksheetlist, 915, 1, 1)             \
    X(_xlbksheetlistex, 916, 2, 2)           \
    X(_xlbkgetactivesheet, 917, 1, 1)        \
    X(_xlbkdeletesheet, 918, 3, 3)           \
    X(_xlbkfmtcount, 919, 1, 1)              \
    X(_xlbkaddformat, 920, 2, 2)             \
    X(_xlbkactivefmt, 921, 3, 3)             \
    X(_xlbkaddcustomnumformat, 922, 3, 3)    \
    X(_xlcustomnumformat, 923, 2, 2)         \
    X(_xlbkcolorpack, 924, 5, 5)             \
    X(_xlbkfontcount, 925, 1, 1)             \
    X(_xlbkaddfont, 926, 2, 2)               \
    X(_xlbkgetfont, 927, 1, 1)               \
    X(_xlbksetdefaultfont, 928, 4, 4)        \
    X(_xlbkgetdefaultfont, 929, 2, 2)        \
    X(_xlbkdatepack, 930, 2, 2)              \
    X(_xlbkdateunpack, 931, 2, 2)            \
    X(_xlbkaddpicture, 932, 3, 3)            \
    X(_xlbkgetpicture, 933, 4, 4)            \
    /* utilities */                          \
    X(orveldatepack, 934, 4, 4)              \
    X(numtobase26, 935, 1, 1)                \
    X(_xlformcolrowlbl, 936, 2, 2)           \
    X(_xlgetcolrowfromlbl, 937, 1, 1)        \
    X(fsize, 938, 1, 1)                      \
    X(_fsize, 939, 1, 1)                     \
    /* reading cells and columns */          \
    X(_xlshreadstr, 940, 4, 4)               \
    X(_xlshreadnum, 941, 4, 4)               \
    X(_xlshreadnumcol, 942, 5, 5)            \
    X(_xlshreadnumcolex, 943, 6, 6)          \
    X(_xlshreadnumcolforce, 944, 8, 8)       \
    X(_xlshreadstringcolforce, 945, 6, 6)    \
    X(_xlshreadstringcolforceex, 946, 7, 7)  \
    X(_xlshreaddtcol, 947, 5, 5)             \
    X(_xlshreadcolovfmt, 948, 5, 5)          \
    X(_xlshreadcolasdate, 949, 5, 5)         \
    X(_xlshreadcolasdateex, 950, 6, 6)       \
    X(_xlshcelltype, 951, 4, 4)              \
    X(_xlshisdate, 952, 4, 4)                \
    X(_xlshcoltype, 953, 8, 8)               \
    X(_xlshrowasvars, 954, 5, 5)             \
    X(_xlshvarnamesforrow, 955, 5, 5)        \
    /* writing cells and matrices */         \
    X(_xlshwritestr, 956, 5, 5)              \
    X(_xlshwritestrcol, 957, 5, 5)           \
    X(_xlshwritestrcolex, 958, 6, 6)         \
    X(_xlshwritestrmat, 959, 5, 5)           \
    X(_xlshwritenum, 960, 5, 6)              \
    X(_xlshwritenumcol, 961, 9, 9)           \
    X(_xlshwritenumcolex, 962, 10, 10)         \
    X(_xlshwritenummat, 963, 9, 9)           \
    X(_xlshwritedatecol, 964, 11, 11)        \
    X(_xlshwritedatecolex, 965, 12, 12)      \
    X(_xlshwriteformula, 966, 7, 7)          \
    X(_xlshsetpicture, 967, 7, 7)            \
    /* cell formats and fonts */             \
    X(_xlfmtsetnumfmt, 968, 4, 4)            \
    X(_xlfmtsethalignfmt, 969, 4, 4)         \
    X(_xlfmtsetvalignfmt, 970, 4, 4)         \
    X(_xlfmtsettxtwrapfmt, 971, 4, 4)        \
    X(_xlfmtsettxtrotatefmt, 972, 4, 4)      \
    X(_xlfmtsettxtindentfmt, 973, 4, 4)      \
    X(_xlfmtsetshrinktofitfmt, 974, 4, 4)    \
    X(_xlfmtsetborderfmt, 975, 5, 5)         \
    X(_xlfmtsetbordercolorfmt, 976, 5, 5)    \
    X(_xlfmtsetborderdiagonalstylefmt, 977, 4, 4)\
    X(_xlfmtsetborderdiagonalfmt, 978, 4, 4) \
    X(_xlfmtsetborderdiagonalcolorfmt, 979, 4, 4)\
    X(_xlfmtsetfillpatternfmt, 980, 4, 4)    \
    X(_xlfmtsetpatternbgcolorfmt, 981, 4, 4) \
    X(_xlfmtsetpatternfgcolorfmt, 982, 4, 4) \
    X(_xlfmtsetlockedfmt, 983, 4, 4)         \
    X(_xlfmtsethiddenfmt, 984, 4, 4)         \
    X(_xlfmtsetfontfmt, 985, 4, 4)           \
    X(_xlfmtsetfontnamefmt, 986, 4, 4)       \
    X(_xlfmtsetfontsizefmt, 987, 4, 4)       \
    X(_xlfmtsetfontcolorfmt, 988, 4, 4)      \
    X(_xlfmtsetfontitalicfmt, 989, 4, 4)     \
    X(_xlfmtsetfontstrikeoutfmt, 990, 4, 4)  \
    X(_xlfmtsetfontboldfmt, 991, 4, 4)       \
    X(_xlfmtsetfontscriptfmt, 992, 4, 4)     \
    X(_xlfmtsetfontunderlinefmt, 993, 4, 4)  \
    X(_xlfmtgetnumfmt, 994, 1, 1)            \
    X(_xlshgetcellfmt, 995, 4, 4)            \
    X(_xlshgetcellfont, 996, 4, 4)           \
    X(_xlshcellfmt, 997, 4, 4)               \
    X(_xlshsetcellfmt, 998, 6, 6)            \
    X(_xlgetovformat, 999, 1, 1)             \
    X(_xlgetxlformat, 1000, 1, 1)            \
    /* sheet structure */                    \
    X(_xlshname, 1001, 2, 2)                 \
    X(_xlshfirstrow, 1002, 2, 2)             \
    X(_xlshlastrow, 1003, 2, 2)              \
    X(_xlshfirstcol, 1004, 2, 2)             \
    X(_xlshlastcol, 1005, 2, 2)              \
    X(_xlshclear, 1006, 6, 6)                \
    X(_xlshremoverow, 1007, 4, 4)            \
    X(_xlshremovecol, 1008, 4, 4)            \
    X(_xlshdisplaygridlines, 1009, 2, 2)     \
    X(_xlshsetdisplaygridlines, 1010, 4, 4)  \
    X(_xlshgetmerge, 1011, 4, 4)             \
    X(_xlshsetmerge, 1012, 7, 7)             \
    X(_xlshdeletemerge, 1013, 5, 5)          \
    X(_xlshsetcol, 1014, 8, 8)               \
    X(_xlshcolwidth, 1015, 4, 4)             \
    X(_xlshsetrow, 1016, 7, 7)               \
    X(_xlshrowheight, 1017, 4, 4)

#define TLX_DECLARE(name, number, least, most) void tlb_##name(int32_t m);
TLX_BUILTIN_LIST(TLX_DECLARE)
#undef TLX_DECLARE

// The rows of the list, for the table of built-ins.
std::span<const tlb_row> tlb_xl_rows();
