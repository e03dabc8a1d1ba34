// File handles: files a command file opened under a name of its own and
// keeps open across commands (the file command, the serset reader and
// writer). Each handle is a named object of kind OBJ_FILE_HANDLE holding
// the record below; its one 512-byte buffer serves reading and writing in
// turn, and its error flag, once set by a failed transfer, makes every
// later operation fail.
//
// Under the buffer, a handle that reads keeps a larger block read ahead
// from the descriptor, so that a file is read in a few large system calls
// while the buffer fills exactly as reads of 512 bytes would fill it: the
// system position every rule of the buffer sees is the descriptor's less
// the bytes still ahead. The block is read again when the session has
// written files meanwhile (io_write_epoch), and given back to the
// descriptor before the handle writes or seeks.
#pragma once
#include <cstdint>

struct io_bfile;

constexpr int32_t FILE_H_BUF = 512;
constexpr int32_t FILE_H_AHEAD = 65536;

enum : uint8_t { FILE_H_READ = 1, FILE_H_WRITE = 2, FILE_H_RW = 3 };
enum : uint8_t { FILE_H_HILO = 1, FILE_H_LOHI = 2 };

struct file_hrec {
    uint32_t fd;
    int32_t pos;  // next byte to read, or bytes waiting to be written
    int32_t len;  // bytes in the buffer after the last refill
    uint8_t mode;
    uint8_t type;  // 1 binary, 0 text
    uint8_t border;
    uint8_t bufisoutput;
    uint8_t eof;
    uint8_t error;
    uint8_t append;
    uint32_t txt_col;  // bytes since the last line end, page break, seek or turn
    unsigned char buffer[FILE_H_BUF];
    // The read-ahead (FILE_H_AHEAD bytes once the handle first reads, else
    // null): ahead[ahead_pos, ahead_len) came from the descriptor and has not
    // reached the buffer; ahead_epoch is io_write_epoch when it was read.
    unsigned char* ahead;
    int32_t ahead_pos;
    int32_t ahead_len;
    uint64_t ahead_epoch;
    // A handle that writes a new file, or one that replaces a file, writes
    // a temporary beside it that file_h_close puts in place once every byte
    // went out (null for a handle that reads, updates or appends): a
    // failure or a Break leaves the earlier file as it was and no partial
    // file under the name.
    io_bfile* stage;
};

// Set once a handle with a temporary name ("__...") has been opened.
extern uint8_t file_h_temp_flag;

// 0, or 1 when the bytes could not be written (the handle is then in
// error; error is 2 when a Break ended a write that waited, 3 once that
// Break was told).
int file_h_flush(file_hrec* h);
// The code of a write that failed: 1 after a Break not told yet, else 691
// (printed).
int32_t file_h_write_failed(file_hrec* h);
// 0 data available, 100 end of file, 902 error, 1 a Break while the read
// waited for bytes (a FIFO whose writer writes nothing).
int file_h_fill(file_hrec* h);
int file_h_reset(file_hrec* h);
int file_h_write(file_hrec* h, const void* bytes, int64_t length);
// Bytes read; -1 error (or a Break: break_flag is set), -2 a text handle
// under binary_only, -3 write-only.
int64_t file_h_read(file_hrec* h, void* dst, int64_t length, int binary_only);
// whence 0 start, 1 logical position, 2 end: the new position or -1.
int64_t file_h_seek(file_hrec* h, int64_t offset, int whence);
// The position the user sees (the system position corrected by the
// buffer); -1 when the system position cannot be had.
int64_t file_h_logical_pos(const file_hrec* h);
// The direction of a read-write handle: 0 or 691 (printed).
int32_t file_h_turn(file_hrec* h, int to_writing);
// Each 0, 1 after a Break, or 691 (printed).
int32_t file_h_write_n(int64_t count, file_hrec* h, const void* bytes, int64_t length);
int32_t file_h_fill_bytes(int64_t count, file_hrec* h, unsigned char value);
int32_t file_h_write_fmt(file_hrec* h, const char* text, const char* format, int64_t count, int64_t length);

// Finds an open handle by name (null when none).
file_hrec* file_h_find(const char* name);
// Opens path for a handle that writes it whole (flags FO_WRITE, with
// FO_REPLACE, FO_PUBLIC), with the messages of file_open: the descriptor
// the handle writes, with *stage set, or the negative of a return code.
int file_h_open_staged(const char* path, uint32_t flags, io_bfile** stage);
// Flushes, closes and frees: 0, 1 when a Break kept its bytes from being
// written, 602 when a new file's name was taken meanwhile (printed), or
// 691 when the flush or the putting in place failed (not printed).
int32_t file_h_close(file_hrec* h);
// Frees the read-ahead of a record that is not closed through
// file_h_close (the descriptor is left as it is).
void file_h_release(file_hrec* h);
// Closes every handle, ignoring errors.
void file_h_close_all();
// Closes the handles named by temporary names made since mark.
void file_close_temp_handles(int64_t mark);
