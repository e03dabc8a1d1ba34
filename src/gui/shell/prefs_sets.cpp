/*
 * Maps the names of preference sets to files in one folder, and the store's keys to their spelling
 * inside a set. pathForSetName and prefs_set_names apply the same name check, so building a path
 * and listing the folder agree on what counts as a name.
 */
#include "gui/shell/prefs_sets.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/user_files.h"
#include "gui/kit/kit_defaults.h"

namespace {

constexpr int PREFS_NAME_BYTES_MAX = 200;  // with ".plist", under the file-name limit

}  // namespace

std::string prefs_folder()
{
    const std::string base = user_xdg_base("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : base + "/Orvel/Orvel 14";
}

bool prefs_set_name_ok(const QString& name)
{
    if (name.isEmpty() || name.startsWith('.') || name.contains('/')) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0)) return false;
    // Decoding a file name that is not UTF-8 puts the replacement character in it, and such a name
    // would no longer lead back to its file.
    if (name.contains(QChar::ReplacementCharacter) || !name.isValidUtf16()) return false;
    // Counted in bytes, not characters: 67 characters of three bytes each make 201 and are
    // refused.
    return name.toUtf8().size() <= PREFS_NAME_BYTES_MAX;
}

QString OVPrefsSetDelegate::pathForSetName(const QString& name)
{
    const std::string dir = prefs_folder();
    if (dir.empty() || !prefs_set_name_ok(name)) return {};
    const QString folder = QString::fromStdString(dir);
    const QString path = folder + "/" + name + "." + fileExtension();
    // Whatever the checks above let through, the file must lie in the folder.
    const qsizetype slash = path.lastIndexOf('/');
    if (path.left(slash) != folder) return {};
    // Nor may a link in the folder lead a write elsewhere.
    struct stat st {};
    // lstat looks at the link itself rather than its target. A path that does not exist passes, as
    // a new set needs one.
    if (lstat(path.toUtf8().constData(), &st) == 0 && S_ISLNK(st.st_mode)) return {};
    return path;
}

QStringList prefs_set_names()
{
    QStringList names;
    const std::string dir = prefs_folder();
    if (dir.empty()) return names;
    if (!user_folder_make(dir)) return names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    const QString ext = "." + OVPrefsSetDelegate::fileExtension();
    while (const dirent* e = readdir(d)) {
        const QString file = QString::fromUtf8(e->d_name);
        if (!file.endsWith(ext) || file.size() == ext.size()) continue;
        const QString name = file.left(file.size() - ext.size());
        if (prefs_set_name_ok(name)) names.push_back(name);
    }
    closedir(d);
    return names;
}

std::string prefs_set_key_of(const std::string& store_key)
{
    const std::string ui = std::string(KIT_PREF_GROUP) + ".";
    if (store_key.compare(0, ui.size(), ui) == 0) {
        const std::string name = store_key.substr(ui.size());
        // "ui.a.b" keeps its group, because a bare "a.b" would be read back as name "b" in group
        // "a".
        if (name.find('.') == std::string::npos) return name;
    }
    return store_key;
}

bool prefs_store_key_of(const std::string& set_key, std::string* group, std::string* name)
{
    if (set_key.empty() || set_key.find_first_of("\r\n") != std::string::npos) return false;
    // The first full stop divides, so "ui.a.b" gives group "ui" and name "a.b". The outputs are
    // left untouched when false is returned.
    const size_t dot = set_key.find('.');
    if (dot == std::string::npos) {
        *group = KIT_PREF_GROUP;
        *name = set_key;
        return true;
    }
    if (dot == 0 || dot + 1 == set_key.size()) return false;
    *group = set_key.substr(0, dot);
    *name = set_key.substr(dot + 1);
    return true;
}
