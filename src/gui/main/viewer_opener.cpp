#include "gui/main/viewer_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <string>
#include <vector>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_script.h"
#include "help/viewer/view_port.h"

namespace {

std::vector<std::string> opened_in_session;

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
    if (kit_scripted()) {
        opened_in_session.push_back(u.toString(QUrl::FullyEncoded).toStdString());
        return true;
    }
    return QDesktopServices::openUrl(u);
}

// opened: what the session's links handed to the opener since the last
// call, one a line.
void opened_verb(const std::vector<std::string>& words)
{
    if (!words.empty()) kit_script_fail("opened takes nothing");
    std::string text;
    for (const std::string& u : opened_in_session) text += "opened " + u + "\n";
    opened_in_session.clear();
    kit_script_say(text);
}

const kit_front_route vo_fronts[] = {{"Viewer", {"command view"}}};

}  // namespace

void ov_viewer_opener_install()
{
    view_opener_hook = desktop_open;
    kit_script_add_verb("opened", opened_verb);
}
