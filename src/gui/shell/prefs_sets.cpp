#include "gui/shell/prefs_sets.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <memory>

#include "core/binfile.h"
#include "core/user_files.h"
#include "gui/kit/kit_defaults.h"

namespace {

constexpr off_t PREFS_SET_FILE_MAX = 16L << 20;  // far beyond any store
constexpr int PREFS_NAME_BYTES_MAX = 200;         // with ".plist", under the file-name limit

struct prefs_plist_owner {
    plist_t p = nullptr;
    ~prefs_plist_owner()
    {
        if (p) plist_free(p);
    }
};

// The property-list reader recurses into nested arrays and dictionaries, so
// a file nested deep enough would exhaust the stack; a set is one flat
// dictionary, and anything nested far deeper than that is refused unread.
bool prefs_nesting_shallow(const std::string& xml)
{
    constexpr int DEPTH_MAX = 32;
    int depth = 0;
    for (size_t i = xml.find('<'); i != std::string::npos; i = xml.find('<', i + 1)) {
        const bool closing = i + 1 < xml.size() && xml[i + 1] == '/';
        const size_t name = i + (closing ? 2 : 1);
        size_t len = 0;
        if (xml.compare(name, 4, "dict") == 0) len = 4;
        else if (xml.compare(name, 5, "array") == 0) len = 5;
        else continue;
        const size_t end = xml.find('>', name + len);
        if (end == std::string::npos) return false;
        if (closing) --depth;
        else if (xml[end - 1] != '/' && ++depth > DEPTH_MAX) return false;
    }
    return true;
}

// Whether XML can carry the text as it is: valid UTF-8 without control
// characters other than the tab.
bool prefs_xml_text_ok(const std::string& t)
{
    for (unsigned char c : t)
        if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
    const QByteArray b = QByteArray::fromStdString(t);
    return QString::fromUtf8(b).toUtf8() == b;
}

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
    if (name.contains(QChar::ReplacementCharacter) || !name.isValidUtf16()) return false;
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
        if (name.find('.') == std::string::npos) return name;
    }
    return store_key;
}

bool prefs_store_key_of(const std::string& set_key, std::string* group, std::string* name)
{
    if (set_key.empty() || set_key.find_first_of("\r\n") != std::string::npos) return false;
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

int prefs_set_write(const std::string& path, const std::vector<prefs_entry>& entries)
{
    prefs_plist_owner dict{plist_new_dict()};
    for (const prefs_entry& e : entries) {
        // Such a value would make the file unreadable to other readers.
        if (!prefs_xml_text_ok(e.key) || !prefs_xml_text_ok(e.text)) continue;
        plist_t v = nullptr;
        switch (e.type) {
        case 'b': v = plist_new_bool(e.text != "0"); break;
        case 'i': v = plist_new_uint(static_cast<uint64_t>(strtoll(e.text.c_str(), nullptr, 10))); break;
        case 'u': v = plist_new_uint(strtoull(e.text.c_str(), nullptr, 10)); break;
        default: v = plist_new_string(e.text.c_str());
        }
        plist_dict_set_item(dict.p, e.key.c_str(), v);
    }
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(dict.p, &xml, &len);
    if (!xml) return 1;
    const std::string bytes(xml, len);
    plist_to_xml_free(xml);
    std::string tmp;
    if (user_file_stage(path, bytes, &tmp) != 0) return 1;
    return user_file_commit(tmp, path);
}

int prefs_set_read(const std::string& path, std::vector<prefs_entry>* entries)
{
    entries->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > PREFS_SET_FILE_MAX) {
        close(fd);
        return 1;
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    const int64_t got = io_read_full64(fd, bytes.data(), static_cast<int64_t>(bytes.size()));
    close(fd);
    if (got != static_cast<int64_t>(bytes.size())) return 1;
    if (!prefs_nesting_shallow(bytes)) return 1;
    prefs_plist_owner root;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root.p);
    if (!root.p || plist_get_node_type(root.p) != PLIST_DICT) return 1;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root.p, &it);
    if (!it) return 1;
    for (;;) {
        char* key = nullptr;
        plist_t v = nullptr;
        plist_dict_next_item(root.p, it, &key, &v);
        if (!key) break;
        std::unique_ptr<char, decltype(&free)> key_owner(key, free);
        prefs_entry e{key, 's', ""};
        switch (plist_get_node_type(v)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(v, &b);
            e.type = 'b';
            e.text = b ? "1" : "0";
            break;
        }
        case PLIST_UINT: {
            uint64_t n = 0;
            plist_get_uint_val(v, &n);
            const auto s = static_cast<int64_t>(n);
            // Negative numbers come back as their two's complement.
            if (s >= INT32_MIN && s <= INT32_MAX) e.type = 'i', e.text = std::to_string(s);
            else e.type = 'u', e.text = std::to_string(n);
            break;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(v, &d);
            if (!(d >= INT32_MIN && d <= INT32_MAX) || d != std::floor(d)) continue;
            e.type = 'i';
            e.text = std::to_string(static_cast<int32_t>(d));
            break;
        }
        case PLIST_STRING: {
            char* s = nullptr;
            plist_get_string_val(v, &s);
            if (!s) continue;
            e.text = s;
            free(s);
            break;
        }
        default: continue;
        }
        entries->push_back(std::move(e));
    }
    free(it);
    return 0;
}
