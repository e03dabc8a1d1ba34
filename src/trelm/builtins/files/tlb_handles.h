// File handles of the matrix language: a table of 50 open files, each with
// a 512-byte read-ahead buffer, behind the file built-ins (open, close, read
// a line with or without its end, read and write bytes, seek, truncate,
// status, whole values). Results are non-negative, or the negative of an
// error-table code; -1 is end of file. Handles opened by a statement close
// when that statement ends (the marked ones) or when the language is
// cleared (all of that statement level's).
#pragma once
#include <cstdint>

struct tl_matrix;

constexpr int32_t TL_NFILES = 50;
constexpr int32_t TL_FBUF = 512;
constexpr int32_t TL_LINE_MAX = 32768;  // bytes one line read delivers at most

struct tl_file {
    int32_t fd;
    int64_t start;     // position when opened
    int64_t status;    // result of the last operation
    int32_t taken;     // buffer bytes already consumed
    int32_t filled;    // bytes in the buffer
    int32_t level;     // statement level that opened it
    uint8_t autoclose;
    uint8_t at_eof;
    uint8_t io_error;  // sticky: every later transfer gives -691
    uint8_t readable;
    uint8_t writable;
    uint8_t appending;
    uint8_t buffer[TL_FBUF];
};

void tl_files_init();
// mode "r", "w", "a" or "rw". Handle 0..49, or -3603, -3611, -603, -6xx.
int32_t tl_fopen(const char* path, const char* mode, int is_public, int quiet);
int32_t tl_fclose(int32_t h);
int32_t tl_fautoclose(int32_t h);
void tl_fclose_level();
void tl_fclose_auto();
// The handle a 1 x 1 real value denotes when that handle is open, else -1.
int32_t tl_fhandle_arg(const tl_matrix* v);
// dst must hold TL_LINE_MAX bytes.
int32_t tl_fgetnl(int32_t h, char* dst);
int32_t tl_fget(int32_t h, char* dst);
int64_t tl_fread(int32_t h, void* buf, int64_t n);
int64_t tl_fwrite(int32_t h, const void* buf, int64_t n);
// whence: -1 from the start, 0 from the current position, 1 from the end.
int64_t tl_fseek(int32_t h, int64_t offset, int32_t whence);
int64_t tl_ftruncate(int32_t h);
int32_t tl_fputmatrix(int32_t h, const tl_matrix* v);
// strict: the members of saved struct and class elements must match their
// current definitions exactly. *out is the value read (count 0) or NULL.
int32_t tl_fgetmatrix(int32_t h, tl_matrix** out, int strict);
int64_t tl_fstatus(int32_t h);
