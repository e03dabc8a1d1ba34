// .xpt transport files: 80-byte records holding a library of members
// (datasets), each described by 140-byte NAMESTR records and followed by
// its observations, numbers in IBM hexadecimal floating point. This header
// holds the record layout shared by the reader and the writer, the number
// conversions and the table of the format names such files carry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int XPT_REC = 80;
constexpr int XPT_NAMESTR = 140;

// The fixed texts of the header records (78 significant bytes, blanks
// after).
extern const char XPT_LIBRARY_HEADER[];  // 78 bytes
extern const char XPT_MEMBER_HEADER[];   // 78 bytes; 75-77 the NAMESTR length
extern const char XPT_DSCRPTR_HEADER[];  // 78 bytes
extern const char XPT_NAMESTR_HEADER[];  // 54 bytes, then the count
extern const char XPT_OBS_HEADER[];      // 78 bytes
extern const char XPT_REAL_HEADER[];     // 64 bytes of the first real header
extern const char XPT_MEMBER_DATA[];     // 48 bytes of member data 1 after the name

// Variable kinds of a member.
enum : int { XPT_STRING = 0, XPT_NUMERIC = 1, XPT_DATE = 2, XPT_TIME = 3, XPT_DATETIME = 4 };

// The kind a numeric variable with this (lowercased, trimmed) format name
// has: XPT_NUMERIC for an empty, a numeric or an unknown name, else the
// date, time or date-time kind. *known says whether the name is one of the
// format names of the table (any kind).
int xpt_sas_format_class(const char* name, bool* known);

// The limits of the writer: magnitudes from 2^249 up do not fit, below
// 2^-104 they are written as zero.
constexpr double XPT_NUM_MAX = 0x1p249;
constexpr double XPT_NUM_TINY = 0x1p-104;

// The 8 bytes of an IBM hexadecimal floating-point number (big-endian)
// from a double: exact for every double of magnitude 2^-260 to below
// 2^252 (the 53-bit fraction fits the 56 bits), zero below; above, the
// largest IBM number of the sign. Missing values are the caller's.
void xpt_double_to_ibm(double x, unsigned char out[8]);
// The double nearest to an IBM number (unnormalised fractions included);
// exact whenever the fraction has at most 53 significant bits. A zero
// fraction gives 0 whatever the exponent.
double xpt_ibm_to_double(const unsigned char in[8]);
// The missing value that 8 bytes stand for ("." ., "A" to "Z" .a to .z,
// "_" .u, the other seven bytes zero), or 0 when they are a number.
double xpt_missing_of(const unsigned char in[8]);

// formats.xpf in the directory of path (up to the last "/", ":" or "\"),
// or "formats.xpf" alone.
std::string xpt_formats_path(const char* path);

// The date-time stamp of a header, ddMMMyy:hh:mm:ss, of the current local
// time (17 bytes with the NUL).
void xpt_stamp_now(char out[17]);
