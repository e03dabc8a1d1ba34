// Block reads under the text readers.
#include "fileio/text/byte_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/events.h"
#include "core/file_door.h"
#include "core/files.h"
#include "core/io_full.h"
#include "core/strutil.h"

io_byte_source::~io_byte_source() { close(); }

int32_t io_byte_source::open(const char* path)
{
    close();
    char name[PATH_MAX_ORVEL];
    if (str_lcopy_cut(name, path, sizeof name)) return 601;
    const int d = file_open(name, FO_READ, nullptr);
    if (d < 0) return -d;
    adopt(d);
    return 0;
}

void io_byte_source::adopt(int descriptor)
{
    close();
    fd = descriptor;
    pos = fill = 0;
    at_end = failed = broken = false;
    pushed = -2;
}

void io_byte_source::close()
{
    if (fd >= 0) file_close(fd);
    fd = -1;
}

bool io_byte_source::more()
{
    if (pos < fill) return true;
    if (at_end || fd < 0) return false;
    pos = fill = 0;
    for (;;) {
        // Break is looked for once a block, so that an endless stream
        // (a device, a pipe that never closes) ends at Break like a file.
        util_poll_events();
        if (break_flag) {
            at_end = broken = true;
            return false;
        }
        // The read waits for a writer that writes nothing until a Break.
        const int64_t n = io_read_some(fd, buf.get(), BLOCK);
        if (n > 0) {
            fill = static_cast<int32_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;  // the Break is seen above
        if (n < 0) failed = true;
        at_end = true;
        return false;
    }
}

int io_byte_source::refill() { return more() ? buf[pos++] : -1; }
