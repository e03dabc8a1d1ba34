// Showing files in the desktop's file manager, which selects them in a
// window of their folder (org.freedesktop.FileManager1.ShowItems on the
// session bus). The request is sent without waiting: a desktop without a
// file manager on the bus simply shows nothing.
#pragma once
#include <QStringList>

void proj_reveal_files(const QStringList& paths);
// The file URLs of the last request, for a scripted session to read.
const QStringList& proj_reveal_last();
