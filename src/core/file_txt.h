// Text files read and written line by line whatever their line ends: a
// line that ends in LF, CR, CR LF or LF CR arrives as one line ending in
// LF. The readers of the engine's own text formats and copytextfile use it.
//
// Characters come back as signed bytes (-128 to 127), so every byte value,
// 255 included, is data; the end and an error have values of their own.
#pragma once
#include <cstdint>

constexpr int FILE_TXT_EOF = -1000;
constexpr int FILE_TXT_ERROR = -1001;
// Big enough that the system calls cost little beside the scanning of lines.
constexpr int FILE_TXT_BUFSIZE = 65536;

// Modes and states of a stream.
enum : int32_t { FTXT_READ = 1, FTXT_WRITE = 2, FTXT_APPEND = 3, FTXT_RAW = 4 };
enum : int32_t { FTXT_GOOD = 0, FTXT_END = 1, FTXT_FAILED = -1, FTXT_CLOSED = 2 };

struct file_txt {
    int32_t fd = -1;
    int32_t pos = 0;
    uint64_t count = 0;  // characters delivered (line ends included) or bytes written
    int32_t fill = 0;    // bytes in the buffer; after a write, its result
    int32_t pushback = 0;
    int32_t mode = 0;
    int32_t state = FTXT_CLOSED;
    char buffer[FILE_TXT_BUFSIZE] = {};
    uint8_t has_pushback = 0;
};

// Opens quietly: mode 1 reads, 2 creates a new file (an existing one is
// not replaced; public makes it readable by all), 3 appends to an existing
// file, 4 reads and writes an existing file. 0, or 1 (state stays 2).
int file_txt_open(file_txt* s, const char* path, int32_t mode, int is_public);
// 0, or 1 when the stream was not open or ended in error.
int file_txt_close(file_txt* s);
// The next character, FILE_TXT_EOF or FILE_TXT_ERROR.
int file_txt_getc(file_txt* s);
// One line, or a piece of size - 1 bytes of a longer one, into buf (NUL
// terminated): the count stored (its LF included), 0 at the end, -1 when the
// stream is not readable, FILE_TXT_ERROR on a read error.
int32_t file_txt_read(file_txt* s, char* buf, int32_t size);
// One line without its LF: 1, 2 when it was cut to size - 1 bytes (the rest
// of it is passed over), else file_txt_read's result.
int32_t file_txt_getline(file_txt* s, char* buf, int32_t size);
// 0 written, -1 failed (the stream is then in error).
int file_txt_puts(file_txt* s, const char* text);
// Copies a text file with every line end made LF, onto a destination that
// must not exist: 0, 601, 603, 692 or 699 (noisy: with a message).
int32_t copytextfile(const char* source, const char* destination, int noisy);
