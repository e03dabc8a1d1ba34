#include "gui/shell/file_disk_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

QString dc_named(const char* key, const QString& path)
{
    char text[2048];
    return stringWithOrvelString(
        loc_format(text, sizeof text, "ui_ex", key, "%s", QFileInfo(path).fileName().toUtf8().constData()));
}

kit_alert dc_changed_alert(const file_disk_check& c)
{
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = dc_named("DISK_MSGBOX_CHANGED_ON_DISK_FMT", c.path);
    a.informative = localizedUIEXStringForCKey(c.before_save ? "DISK_MSGBOX_CHANGED_ON_DISK_BEFORE_SAVE"
                                                             : "DISK_MSGBOX_CHANGED_ON_DISK");
    a.buttons = {{localizedUIEXStringForCKey("BTN_RELOAD_FROM_DISK"), 1000, QString()},
                 {localizedUIEXStringForCKey(c.keep_key), 1001, QStringLiteral("Return")}};
    // Both buttons change something (the text, or what the next save
    // overwrites): Escape keeps the text, the file and the window's record
    // of it as they are.
    a.escape_answer = 1002;
    return a;
}

kit_alert dc_removed_alert(const file_disk_check& c)
{
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    if (c.before_save) {
        a.message = dc_named("DISK_MSGBOX_REMOVED_SAVE_AGAIN_FMT", c.path);
        a.informative = localizedUIEXStringForCKey("DISK_MSGBOX_REMOVED_SAVE_AGAIN");
        a.buttons = {{localizedUIEXStringForCKey("BTN_SAVE"), 1000, QStringLiteral("Return")},
                     {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
    } else {
        a.message = dc_named("DISK_MSGBOX_REMOVED_FROM_DISK_FMT", c.path);
        a.informative = localizedUIEXStringForCKey("DISK_MSGBOX_REMOVED_FROM_DISK");
        a.buttons = {{localizedUIEXStringForCKey("BTN_OK"), 1000, QStringLiteral("Return")}};
    }
    return a;
}

}  // namespace

file_disk_stamp file_disk_stamp_of_stat(const struct stat& st)
{
    file_disk_stamp s;
    s.known = true;
    s.exists = true;
    s.size = static_cast<long long>(st.st_size);
    s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.dev = static_cast<unsigned long long>(st.st_dev);
    s.ino = static_cast<unsigned long long>(st.st_ino);
    return s;
}

file_disk_stamp file_disk_stamp_of(const QString& path)
{
    struct stat st {};
    const QByteArray fs = QFile::encodeName(path);
    if (::stat(fs.constData(), &st) == 0) return file_disk_stamp_of_stat(st);
    file_disk_stamp s;
    s.known = true;
    return s;
}

bool file_disk_same(const file_disk_stamp& a, const file_disk_stamp& b)
{
    if (a.exists != b.exists) return false;
    return !a.exists || (a.size == b.size && a.mtime_ns == b.mtime_ns && a.dev == b.dev && a.ino == b.ino);
}

void file_disk_check_run(const file_disk_check& c, std::function<void(file_disk_outcome, const file_disk_stamp&)> done)
{
    const file_disk_stamp now = file_disk_stamp_of(c.path);
    if (c.path.isEmpty() || !c.stamp.known) return done(FILE_DISK_UNCHANGED, now);
    // A file gone since it was read is created again by a save only when
    // the user says so, whether or not its going was reported before.
    if (!now.exists && c.before_save && c.was_there)
        return kit_alert_sheet(dc_removed_alert(c), c.window, [done, now](int answer) {
            done(answer == 1000 ? FILE_DISK_KEEP : FILE_DISK_CANCEL, now);
        });
    if (file_disk_same(c.stamp, now)) return done(FILE_DISK_UNCHANGED, now);
    if (!now.exists) {
        // Reported once; the text stays and a save asks first.
        if (c.before_save) return done(FILE_DISK_UNCHANGED, now);
        return kit_alert_sheet(dc_removed_alert(c), c.window, [done, now](int) { done(FILE_DISK_KEEP, now); });
    }
    // Put aside by the user: the window's activation leaves this file be.
    if (!c.before_save && c.aside.known && file_disk_same(c.aside, now)) return done(FILE_DISK_UNCHANGED, now);
    kit_alert_sheet(dc_changed_alert(c), c.window, [done, now](int answer) {
        done(answer == 1000 ? FILE_DISK_RELOAD : answer == 1002 ? FILE_DISK_ASIDE : FILE_DISK_KEEP, now);
    });
}

// ---- another program's changes, for scripted sessions ---------------------------------------

namespace {

// outside append FILE TEXT…, outside replace FILE TEXT…, outside remove
// FILE: what another program does to a file while the session runs (a
// line appended; the file written anew beside and renamed over, as editors
// save; the file deleted). The text is the words joined by blanks, ended
// by a line break.
void outside_verb(const std::vector<std::string>& w)
{
    if (w.size() < 2 || (w[0] != "remove" && w.size() < 3) || (w[0] != "append" && w[0] != "replace" && w[0] != "remove"))
        kit_script_fail("outside needs append|replace FILE TEXT or remove FILE");
    const QByteArray path = QFile::encodeName(QString::fromStdString(w[1]));
    std::string text;
    for (size_t i = 2; i < w.size(); ++i) text += (i > 2 ? " " : "") + w[i];
    text += '\n';
    if (w[0] == "remove") {
        if (::unlink(path.constData()) != 0) kit_script_fail("outside: cannot remove " + w[1]);
        return;
    }
    if (w[0] == "append") {
        QFile f(QString::fromStdString(w[1]));
        if (!f.open(QIODevice::Append) || f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            kit_script_fail("outside: cannot append to " + w[1]);
        return;
    }
    const QByteArray temp = path + ".outside";
    QFile f(QString::fromUtf8(temp));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        kit_script_fail("outside: cannot write " + w[1]);
    f.close();
    if (::rename(temp.constData(), path.constData()) != 0) kit_script_fail("outside: cannot replace " + w[1]);
}

}  // namespace

void file_disk_script_install() { kit_script_add_verb("outside", outside_verb); }
