// The reader of .xpt transport files: records read one ahead, members found
// by their headers, NAMESTR records turned into variable descriptors and
// observations read in rows.
//
// Every function returns 0 or a return code after its message, except
// where said. The reader owns its file; xpt_close (or the destructor of
// xpt_file) closes it on every path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct io_bfile;

// Record states (`state` and `ahead_state`).
enum : int {
    XPT_REC_OK = 1,          // an ordinary record
    XPT_REC_MEMBER = 2,      // the record begins with the member header (looked for while data is read)
    XPT_REC_EOF_NEXT = 3,    // the end of the file follows
    XPT_REC_EOF = -1,        // the end of the file was reached
    XPT_REC_MEMBER_END = -2, // a member header ended the data
    XPT_REC_ERROR = -3,      // a short record or a read error
    XPT_REC_BREAK = -4,      // a Break ended the read (a stream whose bytes come slowly or not at all)
};

struct xpt_reader {
    io_bfile* f = nullptr;
    std::string path;
    int pos = 80;  // in the current record; 80: a new record is needed
    unsigned char rec[80] = {};
    unsigned char ahead[80] = {};
    int state = XPT_REC_OK;
    int ahead_state = XPT_REC_OK;
};

struct xpt_var {
    int kind = 0;      // XPT_STRING ... XPT_DATETIME
    int32_t length = 0;
    int64_t offset = 0;
    std::string name;    // lowercased
    std::string label;
    std::string format;  // lowercased; "" when none
    std::string vlname;  // the value-label name (set by the caller)
};

struct xpt_member {
    std::string name;      // lowercased
    std::string datetime;  // lowercased, "" when blank
    bool namestr140 = true;
    std::vector<xpt_var> vars;
    int64_t row_length = 0;
};

// Opens path (noisy: file_open's messages): 0 or file_open's code.
int32_t xpt_open(xpt_reader* r, const char* path, bool noisy);
// The library header: 0, 1 after a Break, or "file PATH not .xpt format"
// and 610.
int32_t xpt_check_library(xpt_reader* r);
void xpt_close(xpt_reader* r);

// Copies n bytes at the current position, moving to the next record when
// the current one is used up. Header mode (data false): 0 or a return code
// after its message (459 at the start, 612 on crossing or at the end of the
// file). Data mode: 0 for a value, -1 at the end of the member's data (a
// member header or the end of the file follows, or the bytes are the blank
// padding of the last record), or 459 after "invalid .xpt file or I/O
// error" for a short record or a read error. In both, 1 when a Break ended
// a read.
int32_t xpt_read(xpt_reader* r, bool data, unsigned char* dst, int64_t n);

// The next member: 0 found (name and date-time in m), -1 no more members,
// or a return code.
int32_t xpt_find_member(xpt_reader* r, xpt_member* m);
// The member named name (lowercased before comparing; "" the first): 0,
// or 612 (".xpt library contains no members") or 111 ("member NAME not
// found").
int32_t xpt_select_member(xpt_reader* r, const char* name, xpt_member* m);
// The NAMESTR header and records of the member found last. With
// string_formats, a string variable with a format name fails with 610.
int32_t xpt_read_namestrs(xpt_reader* r, xpt_member* m, bool string_formats);
// The OBS header record; also works out the offsets and the row length
// (1000 beyond 2147483647 bytes).
int32_t xpt_expect_obs(xpt_reader* r, xpt_member* m);

// ".xpt file appears to be corrupted at point N", 610.
int32_t xpt_corrupt(int point);
// "invalid .xpt file or I/O error", 459.
int32_t xpt_io_error();

// Owns an open reader for a command.
struct xpt_file {
    xpt_reader r;
    ~xpt_file();
};
