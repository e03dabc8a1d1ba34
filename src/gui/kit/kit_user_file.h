// Reading a file a user chose from a window, on the window thread.
//
// The window thread must never wait on a file: a FIFO's open waits for a
// writer, and its reads (or a device's) for bytes that may never come,
// where neither a Break nor the window's events reach. Such a file is
// opened without waiting and refused; only a regular file is read.
#pragma once
#include <QByteArray>
#include <QString>

// At most limit bytes (all when limit is negative) of the regular file at
// path into *out: true, or false when it cannot be opened or read or is not
// a regular file (a FIFO, a device, a folder).
bool kit_read_regular(const QString& path, QByteArray* out, qint64 limit = -1);
