#include "graph/devices/gdev_outbuf.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/io_full.h"

void gr_outbuf_drain(gr_outbuf* o)
{
    // The door's writes: one that waits for room (a FIFO whose reader
    // reads nothing) ends on a Break, as a failure.
    if (!o->failed && o->n > 0 && io_write_full64(o->fd, o->buf, static_cast<int64_t>(o->n)) != static_cast<int64_t>(o->n))
        o->failed = true;
    o->n = 0;
}

void gr_outbuf_put(gr_outbuf* o, const char* p, size_t n)
{
    while (n > 0 && !o->failed) {
        if (o->n == sizeof o->buf) gr_outbuf_drain(o);
        if (o->failed) return;
        const size_t k = std::min(n, sizeof o->buf - o->n);
        memcpy(o->buf + o->n, p, k);
        o->n += k;
        p += k;
        n -= k;
    }
}
