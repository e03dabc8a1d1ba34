#include "graph/devices/gdev_outbuf.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

void gr_outbuf_drain(gr_outbuf* o)
{
    size_t done = 0;
    while (!o->failed && done < o->n) {
        const ssize_t k = write(o->fd, o->buf + done, o->n - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) o->failed = true;
        else done += static_cast<size_t>(k);
    }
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
