// The output of the export devices: a file descriptor behind a buffer. A
// failed write sets failed and later writes do nothing, so the caller learns
// of it once, at the end, and removes the file.
#pragma once
#include <cstddef>

struct gr_outbuf {
    int fd = -1;
    size_t n = 0;
    bool failed = false;
    char buf[1 << 16];
};

// Writes what is buffered (nothing after a failure) and empties the buffer.
void gr_outbuf_drain(gr_outbuf* o);
void gr_outbuf_put(gr_outbuf* o, const char* p, size_t n);
