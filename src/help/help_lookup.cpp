#include "help/help_lookup.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/binfile.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "interp/sys/searchpath.h"

namespace {

// A file opened quietly for reading, closed when the scope ends.
struct read_file {
    io_bfile* f = nullptr;
    int32_t rc = 0;  // why f did not open (1: Break while it waited)
    explicit read_file(const char* path) { f = io_bf_open(path, FO_READ, 8192, 0, &rc); }
    ~read_file() { io_bf_close(f); }
    read_file(const read_file&) = delete;
    read_file& operator=(const read_file&) = delete;
};

// A help file that was found but could not be read ends the help as the
// file commands end: after a Break 1, and for a folder of that name "is a
// directory" (603); anything else is as if no file were there. The file is
// named by help_refused once the Results are back in their own mode (an
// included file is refused in the middle of its page).
std::string help_refused_path;

int32_t help_file_refusal(const read_file& r, const char* path)
{
    if (r.f || (r.rc != 1 && r.rc != 603)) return 0;
    help_refused_path = path;
    return r.rc;
}

int32_t help_refused(int32_t rc)
{
    struct stat st {};
    const char* path = help_refused_path.c_str();
    if (rc == 603 && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) file_error_msg(path, "is a directory");
    else if (rc == 603) file_error(603, path);
    help_refused_path.clear();
    return rc;
}

// The alias file of a key: its first character, then the table's name.
bool alias_file_path(const char* key, const char* table, char* path)
{
    if (!key[0]) return false;
    char name[32];
    snprintf(name, sizeof name, "%c%s", key[0], table);
    return path_find_ado(name, "maint", 1, path) != 0;
}

}  // namespace

namespace {

// The line reader's walk: hands each byte of the next line to put, which
// answers false once it holds no more (the rest then comes as the next
// line). Whether there was a line.
template <class Put>
bool read_line_bytes(help_line_reader& r, Put put)
{
    bool any = false;
    for (;;) {
        if (r.pos >= r.len && !help_fill_block(r)) break;
        const char c = r.block[r.pos];
        if (c == '\n' || c == '\r') {
            // The second byte of a CR LF or LF CR pair belongs to the line
            // end before; a line of its own ends with a repeated byte.
            if (!any && r.last_end && c != r.last_end) {
                r.last_end = 0;
                ++r.pos;
                continue;
            }
            r.last_end = c;
            ++r.pos;
            return true;
        }
        r.last_end = 0;
        any = true;
        if (!put(c)) return true;
        ++r.pos;
    }
    return any;
}

}  // namespace

int help_read_line(help_line_reader& r, char* dst, int cap)
{
    int n = 0;
    const bool line = read_line_bytes(r, [&](char c) {
        if (n >= cap - 1) return false;
        dst[n++] = c;
        return true;
    });
    dst[n] = 0;
    return line ? n : -1;
}

int help_read_whole_line(help_line_reader& r, std::string& dst)
{
    dst.clear();
    bool too_long = false;
    const bool line = read_line_bytes(r, [&](char c) {
        if (dst.size() >= HELP_LINE_MAX) {
            too_long = true;
            return false;
        }
        dst.push_back(c);
        return true;
    });
    return too_long ? -1 : line ? 1 : 0;
}

void help_topic_name(char* dst, const char* text, int size)
{
    char src[HELP_TOPIC_MAX + 1];
    str_lcopy(src, str_skip_blanks(text), sizeof src);
    str_trim(src);
    const size_t len = strlen(src);
    bool function = len >= 2 && src[len - 2] == '(' && src[len - 1] == ')';
    int n = 0;
    auto put = [&](char c) {
        if (n < size - 1) dst[n++] = c;
    };
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(src[i]);
        if (function && i == len - 2) break;
        if (c == ' ' || c == ':') {
            // A single blank or colon at the very end leaves a trailing "_".
            while (i + 1 < len && (src[i + 1] == ' ' || src[i + 1] == ':')) ++i;
            put('_');
            continue;
        }
        if (c >= 'A' && c <= 'Z') put(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') put(static_cast<char>(c));
    }
    dst[n] = 0;
    if (!function) return;
    char name[HELP_TOPIC_MAX + 4];
    if (strncmp(dst, "trelm_", 6) == 0) snprintf(name, sizeof name, "mf_%s", dst + 6);
    else snprintf(name, sizeof name, "f_%s", dst);
    str_lcopy(dst, name, static_cast<size_t>(size));
}

bool help_alias_find(const char* path, const char* key, char* dst, int size, bool normalise)
{
    read_file rf(path);
    if (!rf.f) return false;
    auto r = std::make_unique<help_line_reader>();
    r->f = rf.f;
    const size_t klen = strlen(key);
    char line[256];
    int n;
    while ((n = help_read_line(*r, line, 255)) >= 0) {
        if (static_cast<size_t>(n) <= klen || strncmp(line, key, klen) != 0) continue;
        if (line[klen] != '\t' && line[klen] != ' ') continue;
        const char* target = line + klen + 1;
        if (normalise) {
            help_topic_name(dst, target, size);
        } else {
            str_lcopy(dst, target, static_cast<size_t>(size));
            str_trim_ws(dst);
        }
        return true;
    }
    return false;
}

int help_ovtx_alias(const char* key, char* dst)
{
    char path[PATH_MAX_ORVEL];
    if (!key[0] || !alias_file_path(key, "ovtx_alias", path)) return 1;
    return help_alias_find(path, key, dst, 5292, false) ? 0 : 1;
}

int32_t help_print_file(io_bfile* f, int depth)
{
    auto r = std::make_unique<help_line_reader>();
    r->f = f;
    std::string raw, line;
    for (;;) {
        util_poll_tick();
        if (break_flag) return 1;
        // A whole line, however long: a paragraph is commonly one line.
        // The reading ends at the end of the file, or on the file's own
        // failure (a Break while the read waited on a stream): that is
        // the help's code, never a help shown whole.
        const int got = help_read_whole_line(*r, raw);
        if (got == 0) return f->rc;
        if (got < 0) {
            out_level_scope lv(OUT_ERROR);
            out_textf("help file %s has a line longer than %zu bytes\n", f->path, HELP_LINE_MAX);
            return 611;
        }
        // Tabs to the next multiple of 8.
        line.clear();
        for (const char c : raw) {
            if (c == '\t') {
                do line.push_back(' ');
                while (line.size() % 8);
            } else {
                line.push_back(c);
            }
        }
        if (depth <= 10 && line.compare(0, 13, "INCLUDE help ") == 0) {
            char name[PATH_MAX_ORVEL];
            const char* p = str_skip_blanks(line.c_str() + 13);
            str_lcopy(name, p, sizeof name);
            if (name[0] == '"') {
                memmove(name, name + 1, strlen(name));
                if (char* q = strchr(name, '"')) *q = 0;
            } else {
                str_trim(name);
            }
            char ext[16];
            prog_path_ext(ext, name, 11);
            char path[PATH_MAX_ORVEL];
            bool found;
            if (ext[0]) found = path_find_ado(name, nullptr, 1, path);
            else found = path_find_ado(name, "ihlp", 1, path);
            if (found) {
                read_file inc(path);
                if (int32_t rc = help_file_refusal(inc, path)) return rc;
                if (inc.f) {
                    if (int32_t rc = help_print_file(inc.f, depth + 1)) return rc;
                    continue;
                }
            }
        }
        line.push_back('\n');
        out_ovtx(line.c_str());
    }
}

int32_t help_show_topic(const char* topic)
{
    char text[PATH_MAX_ORVEL];
    str_lcopy(text, topic, sizeof text);
    bool rc_topic = false;
    // r(#): the return code's own help, and the not-found message says r().
    if (strncmp(text, "r(", 2) == 0) {
        const char* p = str_skip_blanks(text + 2);
        int n = 0;
        char code[12];
        while (p[n] && p[n] != ' ' && p[n] != ')' && n < 11) {
            code[n] = p[n];
            ++n;
        }
        code[n] = 0;
        if (n > 0) {
            rc_topic = true;
            str_lcopy(text, code, sizeof text);
        }
    }
    out_level_scope lvl(OUT_TEXT);
    char name[HELP_TOPIC_MAX + 1] = "";
    for (int redirects = 0;;) {
        help_topic_name(name, text, sizeof name);
        if (!name[0]) str_lcopy(name, "help", sizeof name);
        char path[PATH_MAX_ORVEL];
        char target[HELP_TOPIC_MAX + 1];
        if (alias_file_path(name, "help_alias", path) && help_alias_find(path, name, target, sizeof target, true) &&
            target[0]) {
            str_lcopy(name, target, sizeof name);
            str_lcopy(text, target, sizeof text);
        }
        if (!path_find_ado2(name, "ovhlp", "hlp", 1, path)) break;
        read_file rf(path);
        if (int32_t rc = help_file_refusal(rf, path)) return help_refused(rc);
        if (!rf.f) break;
        char head[81];
        const int64_t got = io_bf_read(rf.f, head, 80);
        head[got > 0 ? got : 0] = 0;
        if (got >= 3 && strncmp(head, ".h ", 3) == 0) {
            // A redirect: the rest of the first line (bytes 4 to 39) names
            // the topic; at most three are followed.
            head[39] = 0;
            head[strcspn(head, "\r\n")] = 0;
            str_lcopy(text, head + 3, sizeof text);
            if (++redirects > 3) break;
            continue;
        }
        io_bf_seek(rf.f, 0, 0);
        out_ovtx("{s6hlp}\n");
        out_ovtx("\n");
        help_refused_path.clear();
        const int32_t rc = help_print_file(rf.f, 1);
        if (out_current) out_stream_restart(out_current);
        if (out_current == out_results) out_newline();
        return help_refused_path.empty() ? rc : help_refused(rc);
    }
    out_sync_class();
    char msg[HELP_TOPIC_MAX + 64];
    if (rc_topic) snprintf(msg, sizeof msg, "help for {hilite:r(%s)} not found\n", name);
    else snprintf(msg, sizeof msg, "help for {hilite:%s} not found\n", name);
    out_ovtx(msg);
    return -1;
}
