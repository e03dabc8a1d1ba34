#include "gui/main/viewer_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "gui/kit/kit_fronts.h"
#include "help/viewer/view_port.h"

namespace {

// A URL (destination null) as the Viewer made it, already encoded, or a
// file with a destination ("page=3", "nameddest=..." or empty) as the
// fragment that PDF readers take.
QUrl url_of(const char* url_or_path, const char* destination)
{
    if (!destination) return QUrl::fromEncoded(QByteArray(url_or_path), QUrl::StrictMode);
    QUrl u = QUrl::fromLocalFile(QString::fromUtf8(url_or_path));
    if (*destination) u.setFragment(QString::fromUtf8(destination));
    return u;
}

bool desktop_open(const char* url_or_path, const char* destination)
{
    if (!url_or_path || !*url_or_path) return false;
    const QUrl u = url_of(url_or_path, destination);
    if (!u.isValid()) return false;
    return QDesktopServices::openUrl(u);
}

const kit_front_route vo_fronts[] = {{"Viewer", {"command view"}}};

}  // namespace

void ov_viewer_opener_install() { view_opener_hook = desktop_open; }
