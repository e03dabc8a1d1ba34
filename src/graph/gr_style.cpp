// Style files: lists of styles by class and the place of a style file.
#include "graph/gr_style.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/numparse.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/class/class_node.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"

namespace {

// File-wide state: set by gr_style_set_ext, it stays in force for later populate calls. It is
// compared with everything from the first dot on, so it must begin with a dot to match.
std::string g_ext = ".style";

// One style of a list. A seq of INT32_MAX stands for "no sequence number" and sorts such styles
// last.
struct sty_entry {
    std::string name, label;
    int32_t seq;
};

// Raises only an ASCII a-z first byte, "scheme" to "Scheme"; a digit or a byte of a longer
// character stays as it is.
std::string sty_default_label(const std::string& name)
{
    std::string l = name;
    if (!l.empty() && l[0] >= 'a' && l[0] <= 'z') l[0] = static_cast<char>(l[0] - 'a' + 'A');
    return l;
}

// Gives path_find_ado the two-argument shape that loc_lookup takes as its file finder in
// gr_style_header_parse.
int sty_find_file(const char* name, char* out) { return path_find_ado(name, nullptr, 1, out); }

// The header of a file on disk; false when it cannot be read.
bool sty_read_header(const std::string& path, gr_style_header* h)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    // Only the first lines matter; a header never needs more than this.
    std::vector<char> buf(1 << 16);
    // A short read is enough, since the parser goes by the count n and needs no closing zero. An
    // empty file leaves the header at its defaults and still counts as read.
    size_t n = fread(buf.data(), 1, buf.size(), f);
    fclose(f);
    gr_style_header_parse(buf.data(), n, h);
    return true;
}

bool sty_has(const std::vector<sty_entry>& list, const std::string& name)
{
    for (const auto& e : list)
        if (e.name == name) return true;
    return false;
}

// Adds the styles of cls found in one directory. A name already in the list is kept, so the
// directory scanned first wins; a directory that cannot be opened adds nothing.
void sty_scan_dir(const std::string& dir, const std::string& cls, std::vector<sty_entry>* list)
{
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    // The hyphen belongs to the prefix, so a class whose name merely starts with cls does not
    // match.
    const std::string prefix = cls + "-";
    // The names are copied because the next readdir may overwrite the entry it returned.
    std::vector<std::string> names;
    while (dirent* de = readdir(d)) names.push_back(de->d_name);
    closedir(d);
    // Directory order is the system's; names sorted make the first-found rule repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& fname : names) {
        if (fname.compare(0, prefix.size(), prefix) != 0) continue;
        std::string path = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + fname;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string rest = fname.substr(prefix.size());
        size_t dot = rest.find('.');
        // The extension starts at the first dot after the prefix: with ".style", "a.b.style"
        // leaves ".b.style" and is skipped.
        if (dot == std::string::npos || rest.substr(dot) != g_ext) continue;
        std::string n = rest.substr(0, dot);
        if (n.size() > GR_STYLE_NAME_MAX) continue;
        // One "p#" file stands for fifteen styles: "p#bar" with sequence 10 gives p1bar with 10 up
        // to p15bar with 24. Their labels come from the names; a label in the header is not used.
        if (n.compare(0, 2, "p#") == 0) {
            gr_style_header h;
            if (!sty_read_header(path, &h)) continue;
            // Without a sequence line all fifteen get INT32_MAX and are then ordered by name,
            // which puts p10bar before p1bar.
            int32_t s = h.has_seq ? h.seq : INT32_MAX;
            for (int i = 1; i <= 15; ++i) {
                std::string pn = "p" + std::to_string(i) + n.substr(2);
                if (sty_has(*list, pn) || list->size() >= GR_STYLE_MAX) continue;
                // Saturates at the largest number rather than wrapping.
                int64_t q = static_cast<int64_t>(s) + (i - 1);
                list->push_back({pn, sty_default_label(pn), static_cast<int32_t>(std::min<int64_t>(q, INT32_MAX))});
            }
            continue;
        }
        // Names of p and a digit enter the list only through their "p#" file, not through files of
        // their own.
        if (n.size() >= 2 && n[0] == 'p' && n[1] >= '0' && n[1] <= '9') continue;
        // Tested before the file is opened, so a hidden duplicate costs no read. A file that
        // cannot be read does not take the name, and a later directory can still supply it.
        if (sty_has(*list, n) || list->size() >= GR_STYLE_MAX) continue;
        gr_style_header h;
        if (!sty_read_header(path, &h)) continue;
        sty_entry e{n, sty_default_label(n), INT32_MAX};
        if (h.has_seq) e.seq = h.seq;
        if (h.has_label) e.label = h.label;
        list->push_back(e);
    }
}

// A fresh array member cls of the named instance (made of class "null").
int32_t sty_store(const std::string& obj, const std::string& cls, const std::vector<std::string>& texts)
{
    cls_key o;
    if (int32_t rc = cls_find_or_new(&o, obj.c_str(), "null", false)) return rc;
    cls_deref(&o);
    if (cls_type_of(o) != CLS_OBJECT) return 1;
    if (int32_t rc = cls_add_array(o, cls.c_str())) return rc;
    cls_key a = cls_member(o, cls.c_str(), nullptr);
    if (!a) return 1;
    // Pushed in list order, so the same index in the names array and the labels array means the
    // same style.
    for (const std::string& t : texts)
        if (int32_t rc = cls_array_push_string(a, t.c_str())) return rc;
    return 0;
}

// Whether a file can be made in dir: a probe "emptyN" is made and removed.
bool sty_dir_writable(const std::string& dir)
{
    std::string base = dir.empty() ? "./" : (dir.back() == '/' ? dir : dir + "/");
    for (int i = 1; i < 500; ++i) {
        std::string probe = base + "empty" + std::to_string(i);
        // Names in use are passed over. O_EXCL covers a file that appears after this test: the
        // open fails instead of taking over a file that the unlink would then remove.
        if (access(probe.c_str(), F_OK) == 0) continue;
        int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        close(fd);
        unlink(probe.c_str());
        return true;
    }
    return false;
}

// A directory of that name does not count; a link to a regular file does, because stat follows it.
bool sty_exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void sty_mkdirs(const std::string& dir)
{
    // Makes each leading part in turn: "/a/b" makes "/a", then "/a/b". Results are ignored, as
    // parts that exist fail with no harm; gr_style_file probes the directory afterwards.
    for (size_t i = 1; i <= dir.size(); ++i)
        if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0755);
}

}  // namespace

// Expects a fresh header: a field whose flag is already set is not read again. Parsing stops once
// both are found.
void gr_style_header_parse(const char* data, size_t n, gr_style_header* h)
{
    size_t i = 0;
    while (i < n && !(h->has_seq && h->has_label)) {
        char line[80];
        size_t k = 0;
        // Keeps at most 79 bytes but runs on to the line's end, so the tail of a long line is not
        // taken for a new line. Zero bytes are dropped, as they would end the text early.
        while (i < n && data[i] != '\n' && data[i] != '\r') {
            if (k < sizeof line - 1 && data[i] != 0) line[k++] = data[i];
            ++i;
        }
        while (i < n && (data[i] == '\n' || data[i] == '\r')) ++i;
        line[k] = 0;
        tok_cursor c;
        tok_init(&c, line);
        std::string first = tok_next(&c, tok_delims_std);
        if (first == "sequence" && !h->has_seq) {
            h->has_seq = true;
            // A number that does not convert clears the flag again, which lets a later sequence
            // line supply it.
            std::string w = tok_next(&c, tok_delims_value);
            int32_t v;
            if (syn_str_to_int(w.c_str(), &v) == 0) h->seq = v;
            else h->has_seq = false;
        } else if (first == "label" && !h->has_label) {
            std::string w = tok_next(&c, tok_delims_std);
            // A label line without a value sets nothing, so a later one can still count.
            if (w.empty()) continue;
            h->has_label = true;
            // A quoted label comes with its opening quote still on it.
            if (w[0] == '"') {
                w.erase(0, 1);
            } else if (w == "resource") {
                // The word after "resource" is a key to look up; when the lookup fails, the key
                // itself becomes the label.
                std::string key = tok_next(&c, tok_delims_word);
                char buf[GR_STYLE_NAME_MAX + 1];
                w = loc_lookup("style", key.c_str(), buf, sizeof buf, sty_find_file) ? buf : key;
            }
            if (w.size() > GR_STYLE_NAME_MAX) w.resize(GR_STYLE_NAME_MAX);
            h->label = w;
        }
    }
}

void gr_style_set_ext(const char* ext)
{
    g_ext = ext ? ext : ".style";
    if (g_ext.size() > GR_STYLE_NAME_MAX) g_ext.resize(GR_STYLE_NAME_MAX);
}

std::string gr_style_label_name(const char* obj)
{
    std::string o = obj;
    if (o.size() + 6 > GR_STYLE_NAME_MAX) o.resize(122);
    return o + "_LABEL";
}

int gr_style_populate(const char* obj, const char* cls)
{
    cls_key o = cls_find(obj);
    if (o) cls_deref(&o);
    // An array already there ends the call with 0 and no scan, so files added later are seen only
    // after gr_style_drop.
    if (o && (cls_type_of(o) != CLS_OBJECT || cls_member(o, cls, nullptr))) return 0;
    const char* ado = path_ado_list();
    if (!ado) return 1;
    char sub[PATH_MAX_ORVEL];
    prog_subdir_for((std::string(cls) + g_ext).c_str(), sub);
    std::vector<sty_entry> list;
    char entry[PATH_MAX_ORVEL];
    for (const char* pos = ado; (pos = path_list_next(pos, 0, entry)) != nullptr;) {
        path_sysdir_expand(entry);
        // An empty entry means the current directory; this also keeps dir non-empty for the
        // dir.back() below.
        std::string dir = entry[0] ? entry : "./";
        sty_scan_dir(dir, cls, &list);
        sty_scan_dir(dir + (dir.back() == '/' ? "" : "/") + sub, cls, &list);
    }
    // Equal numbers, such as the INT32_MAX of unnumbered styles, fall back to name order.
    std::stable_sort(list.begin(), list.end(), [](const sty_entry& a, const sty_entry& b) {
        return a.seq != b.seq ? a.seq < b.seq : a.name < b.name;
    });
    std::vector<std::string> names, labels;
    for (const auto& e : list) {
        names.push_back(e.name);
        labels.push_back(e.label);
    }
    std::string lname = gr_style_label_name(obj);
    // Labels are stored only after the names succeed. On failure both objects go, because a names
    // array left behind would make the next call return 0 as if the lists were complete.
    if (sty_store(obj, cls, names) || sty_store(lname, cls, labels)) {
        cls_drop(obj, false);
        cls_drop(lname.c_str(), false);
        return 1;
    }
    return 0;
}

int gr_style_find(const char* obj, const char* cls)
{
    // Puts the default back, since an extension set by gr_style_find_ext would otherwise still
    // apply.
    gr_style_set_ext(".style");
    return gr_style_populate(obj, cls);
}

int gr_style_find_ext(const char* obj, const char* cls, const char* ext)
{
    gr_style_set_ext(ext);
    return gr_style_populate(obj, cls);
}

void gr_style_drop(const char* obj)
{
    cls_drop(obj, false);
    cls_drop(gr_style_label_name(obj).c_str(), false);
}

// Takes ext from the caller, dot included; the extension set for populate plays no part here.
int gr_style_file(const char* cls, const char* name, const char* ext, std::string* path)
{
    const std::string file = std::string(cls) + "-" + name + ext;
    char sub[PATH_MAX_ORVEL];
    prog_subdir_for(file.c_str(), sub);
    // A fixed search order, not that of the ado-path: the first directory holding the file wins,
    // and each is tried itself before its subdirectory.
    const char* order[] = {"UPDATES", "BASE", "SITE", ".", "PERSONAL", "PLUS", "OLDPLACE"};
    for (const char* w : order) {
        std::string dir = strcmp(w, ".") == 0 ? "./" : (path_sysdir(w) ? path_sysdir(w) : "");
        if (dir.empty()) continue;
        if (dir.back() != '/') dir += '/';
        for (const std::string& d : {dir, dir + sub + "/"}) {
            if (!sty_exists(d + file)) continue;
            *path = d + file;
            return 1 | (sty_dir_writable(d) ? 2 : 0);
        }
    }
    std::string personal = path_sysdir("PERSONAL") ? path_sysdir("PERSONAL") : "";
    if (personal.empty()) {
        path->clear();
        return 0;
    }
    // Directories are made only when the first probe fails; the second probe decides whether that
    // helped.
    if (!sty_dir_writable(personal)) {
        sty_mkdirs(personal);
        if (!sty_dir_writable(personal)) {
            path->clear();
            return 0;
        }
    }
    *path = personal + (personal.back() == '/' ? "" : "/") + file;
    // The file was found nowhere, hence 2 without the 1.
    return 2;
}
