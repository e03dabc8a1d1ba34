/*
 * Opens the path without blocking, checks the type on the open descriptor, not the path, and reads
 * up to the smaller of limit and size.
 */
#include "gui/kit/kit_user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "core/io_full.h"

bool kit_read_regular(const QString& path, QByteArray* out, qint64 limit)
{
    out->clear();
    const QByteArray fs = QFile::encodeName(path);
    const int fd = ::open(fs.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        const qint64 want = limit < 0 || limit > st.st_size ? st.st_size : limit;
        out->resize(want);
        const int64_t got = io_read_full64(fd, out->data(), want);
        ok = got >= 0;
        // A short read trims the buffer; a failed one empties it.
        out->resize(ok ? got : 0);
    }
    ::close(fd);
    return ok;
}
