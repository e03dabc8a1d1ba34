/*
 * Works out what Tab inserts at the cursor and, on request, the list of candidates.
 * mw_tab_complete decides from the quotes whether the word is a variable name or a path, then cuts
 * that word out of the text. Names from the shared source, or the entries of one folder, are
 * folded through a matcher into insert, which meanwhile holds a candidate from its first byte.
 * finish strips the typed part last, so closing characters must be appended before it runs.
 */
#include "gui/main/completion.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "gui/kit/kit_beep.h"
#include "interp/sys/searchpath.h"

namespace {

const char* engine_var_name(int32_t i)
{
    if (i < 1 || static_cast<uint32_t>(i) > ds_K || !ds_nam) return nullptr;
    return ds_nam + static_cast<size_t>(i - 1) * DS_NAME_SIZE;
}

int32_t engine_var_count() { return static_cast<int32_t>(ds_K); }

mw_complete_source source{engine_var_name, engine_var_count, nullptr};

// The tokenizer's delimiters: a name word starts after the last of them.
bool is_delimiter(char c) { return c != 0 && strchr(" \t\"'`~:;,<>/?!@|#$%^&*()-+=[]{}", c) != nullptr; }

// Length in bytes of the UTF-8 character starting at s (1 for a stray byte).
size_t utf8_len(const unsigned char* s)
{
    if (s[0] < 0xC0) return 1;
    const size_t n = s[0] < 0xE0 ? 2 : s[0] < 0xF0 ? 3 : 4;
    // The terminating zero is not a continuation byte, so a character cut short at the end of the
    // string stops the loop before anything past it is read.
    for (size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) return 1;
    return n;
}

// Repairs invalid UTF-8 in a name before it is shown: a stray byte becomes "?".
void append_repaired(std::string& out, const char* s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        const size_t n = utf8_len(p);
        if (n == 1 && *p >= 0x80) out += '?';
        else out.append(reinterpret_cast<const char*>(p), n);
        p += n;
    }
}

struct matcher {
    const char* word;
    size_t len;
    char* insert;
    int unique = 0;
    int matches = 0;
    std::string* list;

    bool take(const char* name, const char* tail, int case_sensitive)
    {
        if (!mw_complete_match(word, name, insert, len, &unique, case_sensitive)) return false;
        ++matches;
        if (list) {
            if (!list->empty()) *list += '\\';
            append_repaired(*list, name);
            *list += tail;
        }
        return true;
    }
};

// Drops the typed bytes from the front in place; n - typed + 1 carries the terminator along.
// "price " with 3 bytes typed leaves "ce ", and a text no longer than the typed part leaves "".
char* finish(char* insert, size_t typed)
{
    const size_t n = strlen(insert);
    if (n > typed) memmove(insert, insert + typed, n - typed + 1);
    else insert[0] = 0;
    return insert;
}

void hand_list(char** list, const std::string& s, bool empty)
{
    if (!list) return;
    // The temporary lives as long as the reference v. If malloc fails *list is null, which differs
    // from the "" handed over for a single match.
    const std::string& v = empty ? std::string() : s;
    *list = static_cast<char*>(malloc(v.size() + 1));
    if (*list) memcpy(*list, v.c_str(), v.size() + 1);
}

}  // namespace

void mw_complete_set_source(const mw_complete_source* src)
{
    // The struct is copied, but the cwd string it points to is not, so that must stay valid while
    // completion uses it.
    source = src ? *src : mw_complete_source{engine_var_name, engine_var_count, nullptr};
}

int mw_complete_match(const char* word, const char* candidate, char* common, size_t len, int* unique, int case_sensitive)
{
    if (strlen(candidate) < len) return 0;
    if (case_sensitive ? strncmp(word, candidate, len) != 0 : strncasecmp(word, candidate, len) != 0) return 0;
    // An empty common stands for "no candidate yet". With len 0 the common part can also shrink to
    // nothing, and the next candidate is then taken as a first one with unique set again;
    // mw_tab_complete therefore clears insert for an empty word with several candidates.
    if (common[0] == 0) {
        strncpy(common, candidate, MW_COMPLETE_BUF - 1);
        common[MW_COMPLETE_BUF - 1] = 0;
        if (unique) *unique = 1;
        return 1;
    }
    // The common beginning, by whole characters past the typed bytes.
    size_t i = std::min(len, strlen(common));
    const auto* a = reinterpret_cast<const unsigned char*>(common);
    const auto* b = reinterpret_cast<const unsigned char*>(candidate);
    // With "pr" typed, "price" followed by "product" starts at i = 2, differs there and is cut to
    // "pr". Stepping by whole characters keeps the cut from splitting a UTF-8 sequence.
    while (a[i] && b[i]) {
        const size_t n = utf8_len(a + i);
        if (utf8_len(b + i) != n || memcmp(a + i, b + i, n) != 0) break;
        i += n;
    }
    common[i] = 0;
    if (unique) *unique = 0;
    return 1;
}

char* mw_tab_complete(char* text, char* insert, size_t pos, char* word, char** list, char* suffix)
{
    insert[0] = 0;
    if (list) *list = nullptr;
    const size_t tlen = strlen(text);
    if (pos > tlen) pos = tlen;

    // Quote analysis up to and including the byte after the cursor.
    const size_t upto = pos < tlen ? pos + 1 : tlen;
    // plain counts ordinary quotes outside compound ones, depth the open compound ones. The extra
    // byte lets a quote just before the cursor be seen as the end of a compound quote.
    int plain = 0, depth = 0;
    long last_quote = -1;
    if (pos > 0) {
        for (size_t i = 0; i < upto; ++i) {
            if (text[i] != '"') continue;
            last_quote = static_cast<long>(i);
            if (i > 0 && text[i - 1] == '`') ++depth;
            else if (i + 1 < upto && text[i + 1] == '\'') --depth;
            else if (depth == 0) ++plain;
        }
    }
    const bool inside = (plain % 2) == 1 || depth > 0;
    // The test against pos matters because the last quote may be the one at the cursor; the
    // subtraction for rel would then wrap.
    const bool path_mode = inside && last_quote >= 0 && last_quote <= MW_PATH_WORD_MAX - 1 && static_cast<size_t>(last_quote) < pos;
    const char* base = path_mode ? text + last_quote + 1 : text;
    const size_t rel = path_mode ? pos - static_cast<size_t>(last_quote) - 1 : pos;
    const size_t limit = path_mode ? MW_PATH_WORD_MAX : MW_NAME_WORD_MAX;

    // A long line is not refused for its length alone: the last 128 bytes are taken, and a
    // delimiter or dot among them shortens the word below the limit.
    const size_t take = rel < limit ? rel : limit;
    std::string w(base + rel - take, take);
    if (!path_mode) {
        size_t cut = 0;
        for (size_t i = 0; i < w.size(); ++i)
            if (is_delimiter(w[i])) cut = i + 1;
        w.erase(0, cut);
        if (const size_t dot = w.find('.'); dot != std::string::npos) w.erase(0, dot + 1);
    }
    if (word) snprintf(word, MW_COMPLETE_BUF, "%s", w.c_str());
    if (w.size() >= limit) {
        gui_kit_beep();
        return insert;
    }

    std::string entries;
    std::string* lp = list ? &entries : nullptr;

    if (!path_mode) {
        const int32_t count = source.var_count ? source.var_count() : 0;
        if (!list && w.empty() && count > 1) return insert;
        matcher m{w.c_str(), w.size(), insert, 0, 0, lp};
        for (int32_t i = 1; i <= count; ++i) {
            const char* name = source.var_name ? source.var_name(i) : nullptr;
            if (!name) break;
            if (strcmp(name, "(e)") == 0) continue;
            m.take(name, " ", 1);
        }
        // Nothing is inserted for an empty word with several candidates.
        if (w.empty() && m.matches > 1) insert[0] = 0;
        const bool one = insert[0] != 0 && m.unique;
        if (one) strncat(insert, " ", MW_COMPLETE_BUF - strlen(insert) - 1);
        hand_list(list, entries, one);
        return finish(insert, w.size());
    }

    // Path mode.
    if (suffix) strcpy(suffix, "\"");
    std::string prefix;
    bool scanned = false;
    {
        char cwd[4096];
        const char* here = source.cwd;
        if (!here) here = getcwd(cwd, sizeof cwd);
        std::string abs;
        if (w.empty()) {
            if (here) abs = std::string(here) + "/";
        } else {
            std::vector<char> dst(MW_COMPLETE_BUF + 16);
            if (prog_path_absolute(w.c_str(), here, dst.data(), static_cast<int>(dst.size()), 1)) {
                abs = dst.data();
                // The path must end in the byte the word ends in. "data/" then keeps its slash,
                // which gives an empty prefix and the folder data instead of its parent.
                if (abs.empty() || abs.back() != w.back()) abs += w.back();
            }
        }
        if (!abs.empty()) {
            const size_t slash = abs.rfind('/');
            // For "/us" the slash is at 0, so the folder has to be spelled "/" and the prefix is
            // "us".
            const std::string dir = slash == 0 ? std::string("/") : abs.substr(0, slash == std::string::npos ? 0 : slash);
            prefix = slash == std::string::npos ? abs : abs.substr(slash + 1);
            // One pass over the folder: what is listed is what was read,
            // however the folder grows meanwhile.
            if (DIR* d = opendir(dir.c_str())) {
                scanned = true;
                matcher m{prefix.c_str(), prefix.size(), insert, 0, 0, lp};
                int entries_seen = 0;
                bool first_is_dir = false;
                while (dirent* e = readdir(d)) {
                    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
                    ++entries_seen;
                    bool is_dir = e->d_type == DT_DIR;
                    // Some file systems report no type, and a link has to be followed: stat looks
                    // at its target, so a link to a folder counts as a folder.
                    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                        struct stat st {};
                        is_dir = stat((dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
                    }
                    const int before = m.matches;
                    m.take(e->d_name, is_dir ? "/" : "", 1);
                    if (before == 0 && m.matches == 1) first_is_dir = is_dir;
                }
                closedir(d);
                bool one = false;
                // With nothing typed after the slash, an entry is inserted only when the folder
                // holds no other; the list is filled either way.
                if (!prefix.empty() || entries_seen <= 1) {
                    if (insert[0] && m.unique) {
                        // A folder ends in "/" so that the path can go on, a file in the closing
                        // quote.
                        strncat(insert, first_is_dir ? "/" : "\"", MW_COMPLETE_BUF - strlen(insert) - 1);
                        one = true;
                    }
                } else {
                    insert[0] = 0;
                }
                hand_list(list, entries, one);
            }
        }
    }
    if (!scanned) hand_list(list, std::string(), true);
    if (depth > 0) {
        const size_t n = strlen(insert);
        if (n && insert[n - 1] == '"' && n + 1 < MW_COMPLETE_BUF) strcat(insert, "'");
        if (suffix) strcat(suffix, "'");
    }
    if (word) {
        if (const char* s = strrchr(word, '/')) memmove(word, s + 1, strlen(s + 1) + 1);
    }
    // The typed part of an entry's name is prefix, not the whole path: for "data/pr" 2 bytes are
    // removed. Without a scan the result is empty.
    return finish(insert, scanned ? prefix.size() : strlen(insert));
}
