#include "fileio/pkg/pkg_rec.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/output.h"

namespace {

constexpr size_t PKG_LINE_MAX = 199;
constexpr size_t TOC_POOL = 50000;
constexpr size_t TOC_TITLES = 50;
constexpr size_t TOC_ENTRIES = 500;

std::string trimmed(const std::string& s, size_t from = 0)
{
    size_t a = from;
    while (a < s.size() && s[a] == ' ') ++a;
    size_t b = s.size();
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

// The next word of text at *pos: a double-quoted string (without its
// quotes) or a run of characters up to a blank or one of the name
// delimiters.
std::string next_word(const std::string& s, size_t* pos)
{
    static const char delims[] = " \"'`;,<>()=[]{}|";
    size_t p = *pos;
    while (p < s.size() && s[p] == ' ') ++p;
    std::string w;
    if (p < s.size() && s[p] == '"') {
        const size_t end = s.find('"', p + 1);
        if (end == std::string::npos) {
            w = s.substr(p + 1);
            p = s.size();
        } else {
            w = s.substr(p + 1, end - p - 1);
            p = end + 1;
        }
    } else {
        const size_t start = p;
        while (p < s.size() && !strchr(delims, s[p])) ++p;
        if (p == start && p < s.size()) ++p;  // a delimiter on its own
        w = s.substr(start, p - start);
    }
    *pos = p;
    return w;
}

// The refusal of a "v" line's version, shown with the number as written
// (without a sign or leading zeros), however large.
int32_t version_refused(const std::string& line, const char* what)
{
    std::string n = trimmed(line, 1);
    if (!n.empty() && n[0] == '+') n.erase(0, 1);
    while (n.size() > 1 && n[0] == '0') n.erase(0, 1);
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_textf("your version of Orvel does not understand version %s %s;\n", n.c_str(), what);
    out_ovtx("you should update your copy of Orvel -- see help {help update}\n");
    return 610;
}

int32_t too_long()
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text("package file too long\n");
    return 640;
}

// Files are installed under lower-case names, so their kind is decided
// on those.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

const char* base_of(const std::string& path)
{
    const size_t s = path.find_last_of("/\\:");
    return path.c_str() + (s == std::string::npos ? 0 : s + 1);
}

// A package's file name that leads out of its site's folder (a ".." step
// or an absolute path) is refused before anything is fetched.
int32_t outside_refused(char letter, const std::string& name)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_textf("%c \"%s\": a file outside the package's folder\n", letter, name.c_str());
    return 641;
}

// An "f"/"F" line (database mode: always an installation file).
int32_t add_file(pkg_rec* rec, const std::string& name, uint8_t kind)
{
    if (static_cast<int>(rec->files.size()) >= PKG_MAX_FILES || !pkg_save(rec, name)) return too_long();
    pkg_file f;
    f.name = name;
    f.kind = kind;
    rec->files.push_back(std::move(f));
    return 0;
}

void add_desc(pkg_rec* rec, const std::string& text, bool must_fit, int32_t* rc)
{
    if (static_cast<int>(rec->desc.size()) >= PKG_MAX_DESC || !pkg_save(rec, text)) {
        if (must_fit) *rc = too_long();
        return;
    }
    rec->desc.push_back(text);
}

}  // namespace

bool pkg_lines::next(std::string* line)
{
    const size_t size = text.size();
    if (pos >= size) return false;
    const char* base = text.data();
    const char* lf = static_cast<const char*>(memchr(base + pos, '\n', size - pos));
    size_t end = lf ? static_cast<size_t>(lf - base) : size;
    size_t next = lf ? end + 1 : size;
    // A lone CR ends a line too.
    if (const char* cr = static_cast<const char*>(memchr(base + pos, '\r', end - pos))) {
        end = static_cast<size_t>(cr - base);
        next = end + 1 < size && base[end + 1] == '\n' ? end + 2 : end + 1;
    }
    const size_t n = end - pos;
    line->assign(base + pos, n < PKG_LINE_MAX ? n : PKG_LINE_MAX);
    if (line->find('\t') != std::string::npos)
        for (char& c : *line)
            if (c == '\t') c = ' ';
    pos = next;
    return true;
}

int32_t pkg_lines_load(const char* path, pkg_lines* lines)
{
    lines->text.clear();
    lines->pos = 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 601;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return 692;
        }
        if (n == 0) break;
        lines->text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return 0;
}

int pkg_version(const std::string& line)
{
    const std::string t = trimmed(line, 1);
    if (t.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long v = strtol(t.c_str(), &end, 10);
    if (*end || v <= 0) return 0;
    if (errno == ERANGE || v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

bool pkg_name_inside(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name[0] == '~') return false;
    // A NUL ends the name for the file calls: "\0x.ado" would name the
    // folder itself.
    if (name.find('\0') != std::string::npos) return false;
    // A step is ended by either slash: a copy may read a backslash as one.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool pkg_save(pkg_rec* rec, const std::string& text)
{
    const int32_t need = static_cast<int32_t>(text.size()) + 1;
    if (rec->pool_used + need > PKG_POOL) return false;
    rec->pool_used += need;
    return true;
}

int32_t toc_parse(pkg_lines* lines, net_toc* toc)
{
    *toc = net_toc{};
    size_t pool = 0;
    bool full = false;
    auto fits = [&](const std::string& s) {
        if (pool + s.size() + 1 > TOC_POOL) {
            full = true;
            return false;
        }
        pool += s.size() + 1;
        return true;
    };
    std::string line;
    while (!full && lines->next(&line)) {
        if (line == "OFF") {
            toc->off = true;
            return 0;
        }
        if (line.empty()) continue;
        const char c = line[0];
        if (c == 'd' && (line.size() == 1 || line[1] == ' ')) {
            if (toc->titles.size() >= TOC_TITLES) continue;
            const std::string t = trimmed(line, 1);
            if (fits(t)) toc->titles.push_back(t);
            continue;
        }
        if (line.size() < 2 || line[1] != ' ') continue;
        if (c == 'v') {
            const int v = pkg_version(line);
            if (v > 3) return version_refused(line, "orvel.toc files");
            if (v > 0) toc->version = v;
            continue;
        }
        if (c != 'l' && c != 't' && c != 'p') continue;
        if (toc->entries.size() >= TOC_ENTRIES) break;
        toc_entry e;
        size_t pos = 1;
        if (c == 'l') {
            e.kind = TOC_LINK;
            e.link_name = next_word(line, &pos);
            if (!fits(e.link_name)) break;
        } else {
            e.kind = c == 't' ? TOC_DIR : TOC_PKG;
        }
        e.name = next_word(line, &pos);
        e.desc = trimmed(line, pos);
        if (!fits(e.name) || !fits(e.desc)) break;
        toc->entries.push_back(std::move(e));
    }
    return 0;
}

int32_t pkg_read(pkg_rec* rec, pkg_lines* lines, bool database, pkg_adofile_fn on_adopath)
{
    rec->serial = -1;
    rec->version = 1;
    if (database) {
        rec->files.clear();
        rec->desc.clear();
        rec->source.clear();
        rec->name.clear();
        rec->date.clear();
        rec->pool_used = 0;
    }
    std::string line;
    while (lines->next(&line)) {
        if (line.empty()) continue;
        const char c = line[0];
        const bool directive = line.size() == 1 || line[1] == ' ';
        int32_t rc = 0;
        if (c == 'e' && directive) return 0;
        if (c == '*' && directive) continue;
        if (c == 'd' && directive) {
            add_desc(rec, trimmed(line, 1), true, &rc);
            if (rc) return rc;
            continue;
        }
        if (!directive || line.size() == 1) {
            const std::string t = trimmed(line);
            if (!t.empty()) add_desc(rec, t, false, &rc);
            continue;
        }
        const std::string arg = trimmed(line, 1);
        if (c == 'v') {
            const int v = pkg_version(line);
            if (v > 3) return version_refused(line, "package files");
            if (v > 0) rec->version = v;
            continue;
        }
        if (database && (c == 'S' || c == 'N' || c == 'D' || c == 'U')) {
            if (!pkg_save(rec, arg)) return too_long();
            if (c == 'S') rec->source = arg;
            else if (c == 'N') rec->name = arg;
            else if (c == 'D') rec->date = arg.substr(0, 11);
            else rec->serial = static_cast<int32_t>(strtol(arg.c_str(), nullptr, 10));
            continue;
        }
        if (c == 'f' || c == 'F') {
            if (!database && !pkg_name_inside(arg)) return outside_refused(c, arg);
            const uint8_t kind = database || c == 'F' || on_adopath(lower(arg).c_str()) ? 1 : 0;
            if ((rc = add_file(rec, arg, kind))) return rc;
            continue;
        }
        if (!database && (c == 'g' || c == 'G')) {
            size_t pos = 1;
            while (pos < line.size() && line[pos] == ' ') ++pos;
            const size_t pstart = pos;
            while (pos < line.size() && line[pos] != ' ') ++pos;
            const std::string platform = line.substr(pstart, pos - pstart);
            if (platform != PKG_PLATFORM && platform != PKG_PLATFORM_CLASS) continue;
            if (pos >= line.size()) continue;  // nothing after the platform word
            const std::string fetched = next_word(line, &pos);
            if (fetched.empty()) {
                out_level_scope lv(OUT_ERROR);
                out_sync_class();
                out_textf("%c \"%s\"\n", c, platform.c_str());
                return 641;
            }
            std::string local = next_word(line, &pos);
            if (local.empty()) local = fetched;
            if (!pkg_name_inside(fetched)) return outside_refused(c, fetched);
            if (!pkg_name_inside(local)) return outside_refused(c, local);
            const uint8_t kind = c == 'G' || on_adopath(lower(local).c_str()) ? 1 : 0;
            if ((rc = add_file(rec, local, kind))) return rc;
            if (fetched != local) {
                if (!pkg_save(rec, fetched)) return too_long();
                rec->files.back().remote = fetched;
            }
            continue;
        }
        if (!database && c == 'h') {
            bool found = false;
            for (const pkg_file& f : rec->files)
                if (arg == base_of(f.name)) found = true;
            if (!found) {
                out_level_scope lv(OUT_ERROR);
                out_sync_class();
                out_ovtx("{p 0 4 2}\n");
                out_text("package does not contain\n");
                out_text(arg.c_str());
                out_text("\nfor ");
                out_text(PKG_PLATFORM);
                out_text(" platform\n");
                out_ovtx("{p_end}\n");
                return 601;
            }
            continue;
        }
        add_desc(rec, trimmed(line), false, &rc);
    }
    return -1;
}
