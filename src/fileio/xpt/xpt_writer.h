// The writer of .xpt transport files: the header records of a one-member
// library, NAMESTR records and observations, packed into 80-byte records.
//
// The file is written under a temporary name beside the target; it takes
// the target's name only at xpt_w_commit, so a failed or interrupted
// writer leaves no partial file and any earlier file as it was.
#pragma once
#include <cstdint>
#include <string>

struct io_bfile;

struct xpt_writer {
    io_bfile* f = nullptr;
    int64_t written = 0;  // bytes so far
    char stamp[17] = {};  // ddMMMyy:hh:mm:ss, made when the file is opened
    ~xpt_writer();        // a writer not committed is abandoned
};

// A NAMESTR record as the writer fills it.
struct xpt_namestr {
    bool string = false;
    int length = 8;
    int number = 1;       // from 1
    std::string name;     // upper case, at most 8 bytes
    std::string label;    // cut to 40 bytes
    std::string format;   // "" none
    int format_width = 0;
    int64_t offset = 0;
};

// Opens the staged file (file_open's refusals and messages: 602 when it
// exists without replace, 603 ...).
int32_t xpt_w_open(xpt_writer* w, const char* path, bool replace);
// Bytes, blanks and zeros; write failures are sticky and reported by
// xpt_w_finish.
void xpt_w_bytes(xpt_writer* w, const void* p, int64_t n);
void xpt_w_fill(xpt_writer* w, char c, int64_t n);
// Blanks to the end of the current record.
void xpt_w_pad(xpt_writer* w);
// The library header, the two real headers, the member header, the
// descriptor header and the two member data records of member name.
void xpt_w_member(xpt_writer* w, const char* name);
void xpt_w_namestr_header(xpt_writer* w, int count);
void xpt_w_namestr(xpt_writer* w, const xpt_namestr& ns);
void xpt_w_obs_header(xpt_writer* w);
// A number as 8 bytes: a missing value as its letter and zeros, a tiny one
// (below XPT_NUM_TINY in magnitude) as zero, any other as an IBM number.
// false when a value other than 0 was written as 0.
bool xpt_w_number(unsigned char out[8], double x);
// Pads the last record and flushes: 0, or 693 after a failed write.
int32_t xpt_w_finish(xpt_writer* w);
// Puts the finished file in place: 0 or the code.
int32_t xpt_w_commit(xpt_writer* w);
// Drops the temporary file.
void xpt_w_abandon(xpt_writer* w);
