// The text translators' line output: each paged line written to the target
// as plain text, with the left margin and the command numbers.
#pragma once
#include <cstdint>

struct io_bfile;
struct trtextdf;
struct out_stream;

struct tr_text_out {
    const trtextdf* set = nullptr;
    io_bfile* f = nullptr;
    int32_t rc = 0;  // the first write failure
    int err = 0;     // its system error number
};

// The pager's writer for the text translators.
int32_t tr_text_line_sink(void* user, const uint8_t* line, int op);
// Passes one chunk to the renderer, holding back an incomplete UTF-8
// character at its end in carry (up to 4 bytes; *ncarry its length).
void tr_text_feed_chunk(uint8_t* pending_cr, out_stream* s, const char* chunk, long n, char* carry, int* ncarry,
                        bool markup);
