// The numbers of the graph record format: the opcode that heads each
// record, the sub-codes of the register record, and the header's magic,
// versions and byte order. Live .gph files store these numbers, so none of
// them ever changes; the writers (rec_prim), the reader and executor
// (rec_record), the player and copier of graph files (gr7_play), the
// devices and the recording device all name them from this one list.
#pragma once
#include <cstdint>

// ---- Opcodes: the first byte of a record, then its operands -------------------------
// Coordinates are 16-bit unless said otherwise; a text is an int16 length
// with its NUL, then the bytes and the NUL.
enum : int {
    GR_OP_BEGIN = 0,          // int16 x and y metrics, double x and y sizes, r g b bytes
    GR_OP_END = 15,
    GR_OP_LINE = 48,          // x1 y1 x2 y2
    GR_OP_LINETO = 49,        // x y
    GR_OP_MOVETO = 50,        // x y
    GR_OP_RECTANGLE = 51,     // x1 y1 x2 y2
    GR_OP_POINT = 52,         // x y
    GR_OP_SLEEP = 53,         // int32 milliseconds
    GR_OP_UPDATE = 54,
    GR_OP_CPOINT = 55,        // a marker at the current point
    GR_OP_CTEXT = 56,         // text at the current point
    GR_OP_RLINETO = 57,       // dx dy
    GR_OP_RMOVETO = 58,       // dx dy
    GR_OP_POLYBEGIN = 59,
    GR_OP_POLYEND = 60,
    GR_OP_SIZEDPOINT = 61,    // x y, int16 size
    GR_OP_OVAL = 62,          // x1 y1 x2 y2
    GR_OP_CURVE = 66,         // int32 x1 y1 .. x4 y4
    GR_OP_CURVETO = 67,       // int32 x2 y2 .. x4 y4
    GR_OP_RCURVETO = 68,      // int32 x2 y2 .. x4 y4, from the current point
    GR_OP_OBJECTBGN = 69,     // int16 kind, arg1, arg2
    GR_OP_OBJECTEND = 70,
    GR_OP_HEADER = 129,       // magic, version, byte order (bytes)
    GR_OP_PATHBEGIN = 144,
    GR_OP_PATHSTROKE = 145,
    GR_OP_POINTCLOUD = 146,   // int16 serset, x var, y var; int32 box x0 y0 x1 y1
    GR_OP_SCATTER = 147,      // int16 serset, x var, y var
    GR_OP_SETREG = 148,       // a register sub-code (below) and its operands
    GR_OP_SCATTERLINE = 149,  // int16 serset, x var, y var
    GR_OP_TEXT = 150,         // x y, text
    GR_OP_PIESLICE = 151,     // x y, int16 radius, double angles 1 and 2
    GR_OP_SCATTERVALUE = 152,      // int16 serset, x var, y var, label var; format text
    GR_OP_SCATTERLABEL = 153,      // int16 serset, x var, y var, label var; int64 labels
    GR_OP_SCATTERWEIGHT = 154,     // int16 serset, x var, y var, weight var; double scale
    GR_OP_EXTTEXT = 155,           // as GR_OP_TEXT, the text holding markup
    GR_OP_EXTCTEXT = 156,          // as GR_OP_CTEXT, the text holding markup
    GR_OP_EXTSCATTERVALUE = 157,   // as GR_OP_SCATTERVALUE, the labels holding markup
    GR_OP_EXTSCATTERLABEL = 158,   // as GR_OP_SCATTERLABEL, the labels holding markup
    // Not records: a replay's first and last call of its device.
    GR_DEV_BEGIN = 5000,
    GR_DEV_END = 5001,
};

// ---- Register sub-codes of GR_OP_SETREG, each with its operands -------------------------
// The three selectors carry none: they make the pen, the shade or the text
// style set so far the one drawn with.
enum : int {
    GR_REG_SYMBOL = 1,            // byte
    GR_REG_SYMBOLSIZE = 2,        // int16
    GR_REG_PEN = 3,               // byte
    GR_REG_LINERGB = 4,           // r g b bytes
    GR_REG_PENCHANGE = 5,         // selector
    GR_REG_SHADERGB = 6,          // r g b bytes
    GR_REG_SHADELEVEL = 7,        // double
    GR_REG_SHADEPATTERN = 8,      // byte
    GR_REG_SHADECHANGE = 9,       // selector
    GR_REG_TEXTRGB = 10,          // r g b bytes
    GR_REG_TEXTSIZE = 11,         // double
    GR_REG_TEXTANGLE = 12,        // int16, tenths of a degree
    GR_REG_TEXTHALIGN = 13,       // byte
    GR_REG_TEXTVALIGN = 14,       // byte
    GR_REG_TEXTCHANGE = 15,       // selector
    GR_REG_XALPHA = 16,           // double
    GR_REG_XBETA = 17,            // double
    GR_REG_YALPHA = 18,           // double
    GR_REG_YBETA = 19,            // double
    GR_REG_LINEDASH = 20,         // int16 count n, then n + 1 int32 positions
    GR_REG_CONNECT_TYPE = 21,     // byte
    GR_REG_CONNECT_MISSING = 22,  // byte
    GR_REG_LINEWIDTH = 23,        // double
    GR_REG_GBETA = 24,            // double
    GR_REG_JITTER = 25,           // double
    GR_REG_JITTERSEED = 26,       // double
    GR_REG_XBOUNDS = 27,          // double lo, hi
    GR_REG_YBOUNDS = 28,          // double lo, hi
    GR_REG_XTRANSFORM = 29,       // byte
    GR_REG_YTRANSFORM = 30,       // byte
    GR_REG_TEXTFONT = 31,         // text
    GR_REG_NATURALLY_WHITE = 32,  // byte
    GR_REG_USEPENS = 33,          // byte
    GR_REG_TEXTTANGENT = 36,      // int16
    GR_REG_ARROWLENGTH = 37,      // double
    GR_REG_ARROWBLENGTH = 38,     // double
    GR_REG_ARROWWIDTH = 39,       // double
    GR_REG_ARROWFILL = 40,        // int16
    GR_REG_ARROWCURVE = 41,       // int16
    GR_REG_ARROWLINE = 42,        // int16
    GR_REG_TEXTORIENT = 43,       // byte
    GR_REG_ANTIALIAS = 192,       // byte
};

// ---- Records of the oldest plot files (version 1) ---------------------------------------
// A position is an int16 row, then an int16 column; the point and marker
// opcodes carry the marker symbol in their low four bits.
enum : int {
    GR_V1_PAGE = 0,       // int16 H, W
    GR_V1_END = 15,
    GR_V1_POINT = 32,     // to 47: position
    GR_V1_LINE = 48,      // position, position, a byte skipped
    GR_V1_TEXT = 64,      // position, rotation, alignment, count bytes, the bytes
    GR_V1_TEXTSIZE = 65,  // int16 height, width
    GR_V1_MARKER = 80,    // to 95: position, int16 size
    GR_V1_BOX = 96,       // position, position, shading byte
    GR_V1_PIE = 104,      // position, int16 radius, start, end, shading byte
    GR_V1_PEN = 112,      // byte
    GR_V1_CLEAR = 113,    // position, position
    GR_V1_SYMBOLS = 16,   // the symbols a point or marker opcode can carry
};

// ---- The header record ----------------------------------------------------------------------
constexpr uint8_t GR_MAGIC = 132;
// Versions: live graphs drawn through gdi (33 to 35 are read, 35 written),
// and old-style plots (8 written; 1 has records of its own, 2 to 4 and 8
// the live records). Up to 64 a version is one of this release's updates;
// past it, one of a newer release.
constexpr uint8_t GR_VERSION_LIVE_FIRST = 33, GR_VERSION_LIVE = 35, GR_VERSION_OLD = 8;
constexpr uint8_t GR_VERSION_V1 = 1, GR_VERSION_EARLY_FIRST = 2, GR_VERSION_EARLY_LAST = 4;
constexpr uint8_t GR_VERSION_RELEASE_LAST = 64;
// The byte order of the operands as written here; a file of any other order
// has its multi-byte operands swapped as they are read.
constexpr uint8_t GR_BYTEORDER_NATIVE = 2;
