// A buffered byte stream over a file for text readers, with push-back and a
// rewindable mark (the free-format data reader reads through it).
//
// Bytes come back as 0..255 and the end as TEXT_STREAM_EOF, so that every
// byte value, 0xFF included, reads as data. A carriage return reads as a
// line feed (a CR LF pair gives two line feeds).
#pragma once
#include <cstdint>

constexpr int TEXT_STREAM_EOF = -1;
constexpr int TEXT_STREAM_BUFSIZE = 512;
constexpr int TEXT_STREAM_PUSHBACK = 2;  // bytes that can be pushed back before the buffer

struct text_stream {
    int32_t fd = -1;         // -1 once closed
    int32_t left = 0;        // bytes left in the buffer
    int64_t mark_pos = -1;   // the file offset recorded by a mark (-1: none)
    int32_t pos = 0;         // index in area of the next byte
    // The push-back bytes followed by the buffer. The position is an index,
    // not a pointer, so that a copy made by a mark stays valid.
    unsigned char area[TEXT_STREAM_PUSHBACK + TEXT_STREAM_BUFSIZE] = {};
    uint8_t marked = 0;
    uint8_t at_end = 0;      // a read returned less than a full buffer
};

// Opens the file read-only through the file door (URLs allowed) and fills
// the buffer: 0, or 1 when the file cannot be opened (the door has printed
// its message).
int text_stream_open(text_stream* s, const char* path);
// The next byte (0..255), or TEXT_STREAM_EOF at the end.
int text_stream_getc(text_stream* s);
// Puts c back in front of the current position; returns c, or
// TEXT_STREAM_EOF when c is the end value or there is no room.
int text_stream_ungetc(int c, text_stream* s);
// Sets the end flag and, unless the stream is marked, closes the file.
void text_stream_close(text_stream* s);
// Marks the stream: save receives a copy of it (buffer included) and the
// file's current offset. While marked, the file stays open at the end.
void text_stream_mark(text_stream* save, text_stream* s);
// Returns to the mark: the stream restored from save, the file moved back to
// the recorded offset, the mark cleared.
void text_stream_reset(text_stream* s, const text_stream* save);
// Drops the mark; a stream already at its end closes its file.
void text_stream_unmark(text_stream* s);
