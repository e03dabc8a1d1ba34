/*
 * Asks the desktop's file manager over the session bus to show files, and remembers the last
 * request for proj_reveal_last().
 */
#include "gui/project/proj_reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

namespace {
QStringList last_uris;
}

void proj_reveal_files(const QStringList& paths)
{
    QStringList uris;
    for (const QString& p : paths)
        if (!p.isEmpty()) uris << QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
    if (uris.isEmpty()) return;
    // Kept even when the bus is not connected, so it tells what was asked for, not what was shown.
    // A request without paths leaves the earlier list.
    last_uris = uris;
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("/org/freedesktop/FileManager1"),
                                                    QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("ShowItems"));
    m << uris << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) bus.send(m);
}

const QStringList& proj_reveal_last() { return last_uris; }
