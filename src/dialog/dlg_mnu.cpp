#include "dialog/dlg_mnu.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/file_txt.h"
#include "core/hooks.h"
#include "core/strutil.h"
#include "dialog/dlg_args.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

namespace {

struct mnu_token {
    std::string text;
    bool quoted = false;
};

// One load: the file being read, where it is, and what its entries go to.
struct mnu_load {
    gui_menu_sink* sink = nullptr;
    bool error_shown = false;
    bool adding = true;
    bool has_table = false;  // a "menu" string table to translate by
    void* menu = nullptr;  // none at the top level
    file_txt* reader = nullptr;
    int line = 0;
    int depth = 1;
    std::string path;
    // A line of DLG_MNU_LINE_MAX - 1 bytes fits; the reader keeps its line
    // end in the buffer too.
    std::vector<char> buf = std::vector<char>(DLG_MNU_LINE_MAX + 1);
    std::vector<mnu_token> toks;  // the current line's, reused line after line
};

bool mnu_is_delim(char c)
{
    return c == '"' || c == '`' || c == '*' || c == '{' || c == '}' || c == '[' || c == ']';
}

// Splits the line into tokens. A quoted text without its closing quote
// takes the rest of the line, as the command language's reader does.
void mnu_split(const char* p, std::vector<mnu_token>& toks)
{
    size_t n = 0;
    auto next = [&]() -> mnu_token& {
        if (n == toks.size()) toks.emplace_back();
        mnu_token& t = toks[n++];
        t.text.clear();
        t.quoted = false;
        return t;
    };
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        mnu_token& t = next();
        if (*p == '"') {
            const char* q = ++p;
            while (*q && *q != '"') ++q;
            t.text.assign(p, q);
            t.quoted = true;
            p = *q ? q + 1 : q;
        } else if (p[0] == '`' && p[1] == '"') {
            const char* q = p + 2;
            int depth = 1;
            while (*q) {
                if (q[0] == '`' && q[1] == '"') {
                    ++depth;
                    q += 2;
                } else if (q[0] == '"' && q[1] == '\'') {
                    if (--depth == 0) break;
                    q += 2;
                } else {
                    ++q;
                }
            }
            t.text.assign(p + 2, q);
            t.quoted = true;
            p = *q ? q + 2 : q;
        } else if (mnu_is_delim(*p)) {
            t.text.assign(p, 1);
            ++p;
        } else {
            const char* q = p;
            while (*q && *q != ' ' && !mnu_is_delim(*q)) ++q;
            t.text.assign(p, q);
            p = q;
        }
    }
    toks.resize(n);
}

bool mnu_is(const mnu_token& t, const char* word) { return !t.quoted && t.text == word; }
// A description, tag, action or include name: a word or a quoted text,
// not one of the delimiters.
bool mnu_is_text(const mnu_token& t) { return t.quoted || (t.text.size() != 1 || !mnu_is_delim(t.text[0])); }

void mnu_box(const std::string& a, const std::string& b, const std::string& c)
{
    std::string msg = a;
    if (!b.empty()) msg += " " + b;
    if (!c.empty()) msg += " " + c;
    gui_msgbox(3, msg.c_str(), nullptr);
}

// Why a menu file found along the ado-path could not be opened, as the
// file commands say it: a folder "is a directory"; false after a Break
// ended the wait for it (a FIFO), which says nothing more.
bool mnu_open_fault(const char* path, std::string parts[3])
{
    if (break_flag) return false;
    struct stat st {};
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        parts[0] = "file";
        parts[1] = path;
        parts[2] = "is a directory";
    } else {
        parts[0] = "could not open";
        parts[1] = path;
        parts[2] = "";
    }
    return true;
}

// A fault of the load: only the first one is shown.
void mnu_fault(mnu_load& st, const std::string& a, const std::string& b, const std::string& c)
{
    if (st.error_shown) return;
    st.error_shown = true;
    mnu_box(a, b, c);
}
void mnu_line_fault(mnu_load& st, const char* what)
{
    mnu_fault(st, st.path, "line " + std::to_string(st.line), what);
}

// Whether the "menu" table has a file in the interface's language (the
// string tables look along the ado-path for one at every lookup until one
// is there, which would cost a search per line).
bool mnu_table_exists()
{
    if (!resource_hooks.find) return false;
    const std::string lang = loc_ui_language(), country = loc_ui_country();
    const std::string names[] = {"menu_" + lang + "_" + country + ".resource", "menu_" + lang + ".resource",
                                 "menu.resource"};
    char path[PATH_MAX_ORVEL];
    for (const std::string& n : names)
        if (resource_hooks.find(n.c_str(), path)) return true;
    return false;
}

// The description's text in the interface's language: without a table,
// the description itself, its "&" markers taken out as the table's texts
// have them.
std::string mnu_title(const mnu_load& st, const std::string& desc)
{
    if (st.has_table) {
        const char* t = loc_menu_text(0, desc.c_str());
        return t ? t : desc;
    }
    std::string out;
    for (size_t i = 0; i < desc.size() && out.size() < DLG_MNU_DESC_MAX; ++i) {
        if (desc[i] == '&' && ++i == desc.size()) break;
        out += desc[i];
    }
    return out;
}

int mnu_parse(mnu_load& st, bool in_block);

// Reads the block that follows with the given adding state and current
// menu, then puts both back.
int mnu_block(mnu_load& st, bool adding, void* menu)
{
    const bool saved_adding = st.adding;
    void* saved_menu = st.menu;
    st.adding = adding;
    st.menu = menu;
    const int r = mnu_parse(st, true);
    st.adding = saved_adding;
    st.menu = saved_menu;
    return r;
}

int mnu_submenu(mnu_load& st)
{
    std::vector<mnu_token>& t = st.toks;
    const size_t n = t.size();
    const bool shape = (n == 2 || n == 3) && mnu_is(t[n - 1], "{") && mnu_is_text(t[0]) && (n == 2 || mnu_is_text(t[1]));
    if (!shape) {
        mnu_line_fault(st, "syntax error");
        mnu_block(st, false, st.menu);
        return 1;
    }
    std::string desc = t[0].text;
    if (desc.size() > DLG_MNU_DESC_MAX) {
        mnu_line_fault(st, "description too long");
        dlg_cut(desc, DLG_MNU_DESC_MAX);
    }
    std::string tag;
    if (n == 3) {
        tag = t[1].text;
        if (tag.size() > DLG_MNU_DESC_MAX) {
            mnu_line_fault(st, "tag too long");
            dlg_cut(tag, DLG_MNU_DESC_MAX);
        }
    }
    if (!st.adding) return mnu_block(st, false, st.menu);
    void* menu = st.sink->gui_menu_add_submenu(mnu_title(st, desc).c_str(), n == 3 ? tag.c_str() : nullptr, st.menu);
    if (!menu) {
        mnu_line_fault(st, "addmenu failed");
        return mnu_block(st, false, st.menu);
    }
    return mnu_block(st, true, menu);
}

int mnu_item(mnu_load& st)
{
    std::vector<mnu_token>& t = st.toks;
    if (!mnu_is_text(t[0])) {
        mnu_line_fault(st, "syntax error");
        return 1;
    }
    std::string desc = t[0].text;
    if (desc.size() > DLG_MNU_DESC_MAX) {
        mnu_line_fault(st, "description too long");
        dlg_cut(desc, DLG_MNU_DESC_MAX);
    }
    if (t.size() != 2 || !mnu_is_text(t[1])) {
        mnu_line_fault(st, "syntax error");
        return 1;
    }
    std::string action = t[1].text;
    if (action.size() > DLG_MNU_ACTION_MAX) {
        mnu_line_fault(st, "action too long");
        dlg_cut(action, DLG_MNU_ACTION_MAX);
    }
    // At the top level there is no menu for an item to go to.
    if (st.adding && st.menu &&
        st.sink->gui_menu_add_item(mnu_title(st, desc).c_str(), action.c_str(), st.menu) != 0)
        mnu_line_fault(st, "additem failed");
    return 0;
}

int mnu_include(mnu_load& st)
{
    std::vector<mnu_token>& t = st.toks;
    const size_t n = t.size();
    bool bracketed = false;
    std::string name;
    if (n == 2 && mnu_is_text(t[1])) {
        name = t[1].text;
    } else if (n == 4 && mnu_is(t[1], "[") && mnu_is_text(t[2]) && mnu_is(t[3], "]")) {
        name = t[2].text;
        bracketed = true;
    } else {
        mnu_line_fault(st, "syntax error");
        return 1;
    }
    if (name.empty()) {
        mnu_line_fault(st, "syntax error");
        return 1;
    }
    if (name.size() > DLG_MNU_INCLUDE_NAME_MAX) {
        mnu_line_fault(st, "include filename too long");
        dlg_cut(name, DLG_MNU_INCLUDE_NAME_MAX);
    }
    if (st.depth >= DLG_MNU_DEPTH_MAX) {
        mnu_line_fault(st, "too may #includes");
        return 1;
    }
    char path[PATH_MAX_ORVEL];
    if (!path_find_ado(name.c_str(), "mnu", 1, path)) {
        if (!bracketed) mnu_box("file", name + ".mnu", "not found");
        return 0;
    }
    auto reader = std::make_unique<file_txt>();
    if (file_txt_open(reader.get(), path, FTXT_READ, 0) != 0) {
        std::string why[3];
        if (!mnu_open_fault(path, why)) return 1;
        mnu_fault(st, why[0], why[1], why[2]);
        return 0;
    }
    file_txt* saved_reader = st.reader;
    const int saved_line = st.line;
    std::string saved_path = std::move(st.path);
    st.reader = reader.get();
    st.line = 0;
    st.path = path;
    ++st.depth;
    const int r = mnu_parse(st, true);
    --st.depth;
    file_txt_close(reader.get());
    st.reader = saved_reader;
    st.line = saved_line;
    st.path = std::move(saved_path);
    return r;
}

int mnu_guard(mnu_load& st)
{
    std::vector<mnu_token>& t = st.toks;
    if (t.size() != 3 || t[1].quoted || !mnu_is(t[2], "{")) {
        mnu_line_fault(st, "syntax error");
        return 1;
    }
    const std::string& os = t[1].text;
    if (os != "UNIX" && os != "MACINTOSH" && os != "WINDOWS") {
        mnu_line_fault(st, "syntax error");
        return 1;
    }
    // The other systems' entries are read, so that their faults show, but
    // go nowhere.
    return mnu_block(st, os == "UNIX" ? st.adding : false, st.menu);
}

int mnu_parse(mnu_load& st, bool in_block)
{
    char* buf = st.buf.data();
    for (;;) {
        ++st.line;
        const int32_t got = file_txt_getline(st.reader, buf, DLG_MNU_LINE_MAX + 1);
        if (got == 0) return 0;
        if (got == 2 || got < 0) {
            mnu_fault(st, st.path, got == 2 ? "line too long" : "I/O error", "");
            return 1;
        }
        for (char* p = buf; *p; ++p)
            if (*p == '\t') *p = ' ';
        mnu_split(buf, st.toks);
        std::vector<mnu_token>& t = st.toks;
        if (t.empty() || mnu_is(t[0], "*")) continue;
        const mnu_token& first = t[0];
        if (!first.quoted && first.text.size() >= 2 && first.text[0] == '-' && first.text[1] == '-') {
            if (first.text.find_first_not_of('-') != std::string::npos || t.size() > 1) {
                mnu_line_fault(st, "syntax error");
                return 1;
            }
            if (st.adding && st.menu && st.sink->gui_menu_add_item(nullptr, nullptr, st.menu) != 0)
                mnu_line_fault(st, "additem failed");
            continue;
        }
        if (mnu_is(first, "}")) {
            if (t.size() > 1) {
                mnu_line_fault(st, "syntax error");
                return 1;
            }
            if (in_block) return 0;
            mnu_line_fault(st, "unmatched braces");
            return 1;
        }
        int r;
        if (mnu_is(first, "#if")) {
            r = mnu_guard(st);
        } else if (mnu_is(first, "#include")) {
            r = mnu_include(st);
        } else {
            bool brace = false;
            for (const mnu_token& k : t) brace = brace || mnu_is(k, "{");
            r = brace ? mnu_submenu(st) : mnu_item(st);
        }
        if (r) return 1;
    }
}

}  // namespace

int dlg_mnu_load(gui_menu_sink& sink)
{
    char path[PATH_MAX_ORVEL];
    if (!path_find_ado("orvel", "mnu", 1, path)) {
        mnu_box("file", "orvel.mnu", "not found");
        return 1;
    }
    auto reader = std::make_unique<file_txt>();
    if (file_txt_open(reader.get(), path, FTXT_READ, 0) != 0) {
        std::string why[3];
        if (mnu_open_fault(path, why)) mnu_box(why[0], why[1], why[2]);
        return 1;
    }
    mnu_load st;
    st.sink = &sink;
    st.reader = reader.get();
    st.path = path;
    st.has_table = mnu_table_exists();
    const int r = mnu_parse(st, false);
    file_txt_close(reader.get());
    return r;
}
