// net: the current package site and its table of contents, moving between
// sites, describing packages, and the dispatch to install, get, uninstall,
// search and news.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/out_record.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "data/datefmt.h"
#include "fileio/cmd/net_state.h"
#include "fileio/file_copy.h"
#include "fileio/pkg/net_site.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The longest argument net_arg_check lets through; net_describe sizes its from() buffer by it,
// with one more byte for the terminator.
constexpr size_t NET_NAME_MAX = 5286;
constexpr int TOC_NAME_COLUMNS = 18;

// The one copy of the site, its table of contents and the chosen folders. net_st() hands it out by
// reference, so what one command opens is still current for the next, and the packages_reset hook
// can replace it whole.
net_state net_state_value;

// One word, quote-aware, from the line ("" when there is none).
std::string net_line_word(tok_cursor* cur)
{
    // The tokenizer writes a C string into the buffer, so the string is made at full size first
    // and cut to the real length afterwards.
    std::string w(TOK_MAX + 1, '\0');
    tok_get_word(cur, w.data());
    w.resize(strlen(w.c_str()));
    // A comma opens the options. It is put back so that the option parser still finds it, and
    // callers see an empty word, just as at the end of the line.
    if (w == ",") {
        tok_unget(cur);
        return "";
    }
    return w;
}

// Looks one token ahead and puts it back. A pending comma counts as not at the end, so commands
// without options use this to refuse them.
bool net_at_end(tok_cursor* cur)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (*t) {
        tok_unget(cur);
        return false;
    }
    return true;
}

// "CD" and "DISKETTE" ask the interface for a folder.
int32_t removable_media(std::string* text)
{
    if (*text != "CD" && *text != "DISKETTE") return 0;
    char buf[PATH_MAX_ORVEL];
    str_lcopy(buf, text->c_str(), sizeof buf);
    const int32_t rc = *text == "CD" ? prog_source_cd(buf, 0) : prog_source_diskette(buf, 0);
    if (rc) return rc;
    *text = buf;
    return 0;
}

// Pads the name to 18 columns: a name of 5 characters is followed by 13 blanks, one of 18 or more
// by a single blank. An empty name or "-" prints no link and leaves the whole column blank, so the
// description still lines up and can continue the entry above.
void print_padded_link(int v, const char* args_word, const std::string& name, const std::string& desc)
{
    out_spaces(4);
    int used = 0;
    if (!name.empty() && name != "-") {
        net_link(v, "net", std::string(args_word) + " " + name, name);
        used = static_cast<int>(name.size());
    }
    out_spaces(used < TOC_NAME_COLUMNS ? TOC_NAME_COLUMNS - used : 1);
    out_ovtx(desc.c_str());
    out_text("\n");
}

int32_t net_toc_show()
{
    net_state& st = net_st();
    const net_toc& t = st.toc;
    const int v = t.version;
    // Changes the link types of the current stream until the function returns, by whichever path,
    // including the returns on Break.
    net_link_guard links;
    net_page_start(v);
    net_divider(v);
    out_text(st.site.c_str());
    out_text("\n");
    if (t.titles.empty()) out_text("(no title)\n");
    else {
        net_hilite(v, t.titles[0]);
        out_text("\n");
    }
    net_divider(v);
    if (t.titles.size() > 1) {
        out_text("\n");
        for (size_t i = 1; i < t.titles.size(); ++i) {
            if (break_flag) return 1;
            out_ovtx(t.titles[i].c_str());
            out_text("\n");
        }
    }
    // Entries are counted by kind so that a section without entries prints no heading. The kind is
    // used directly as the index, so it must stay within 0 to 2.
    int n[3] = {0, 0, 0};
    for (const toc_entry& e : t.entries) ++n[e.kind];
    if (!n[0] && !n[1] && !n[2]) {
        out_text("This site provides additions and other materials for use with Orvel but\n");
        out_text("provides no table of contents.  No doubt you have a memo from somebody\n");
        out_text("telling you what you can -");
        net_hilite(v, "net install");
        out_text("- and -");
        net_hilite(v, "net get");
        out_text("-.\n");
        net_divider(v);
        return 0;
    }
    if (n[TOC_LINK]) {
        out_text("\nPLACES you could -");
        net_hilite(v, "net link");
        out_text("- to:\n");
        for (const toc_entry& e : t.entries) {
            if (break_flag) return 1;
            if (e.kind != TOC_LINK) continue;
            out_spaces(4);
            // The link carries the entry's link_name, not its address. Clicking it runs net link,
            // and net_link_cmd looks the name up in the table again to find the address.
            net_link(v, "net", "link " + e.link_name, e.link_name);
            const int used = static_cast<int>(e.link_name.size());
            out_spaces(used < TOC_NAME_COLUMNS ? TOC_NAME_COLUMNS - used : 1);
            out_ovtx(e.desc.c_str());
            out_text("\n");
        }
    }
    if (n[TOC_DIR]) {
        out_text("\nDIRECTORIES you could -");
        net_hilite(v, "net cd");
        out_text("- to:\n");
        out_ovtx("{p2colset 5 23 23 2}{...}\n");
        for (const toc_entry& e : t.entries) {
            if (break_flag) return 1;
            if (e.kind != TOC_DIR) continue;
            out_ovtx("{p2col :");
            net_link(2, "net", "cd " + e.name, e.name);
            out_ovtx("}");
            out_ovtx(e.desc.c_str());
            out_ovtx("{p_end}\n");
        }
        out_ovtx("{p2colreset}{...}\n");
    }
    if (n[TOC_PKG]) {
        out_text("\nPACKAGES you could -");
        net_hilite(v, "net describe");
        out_text("-:\n");
        for (const toc_entry& e : t.entries) {
            if (break_flag) return 1;
            if (e.kind == TOC_PKG) print_padded_link(v, "describe", e.name, e.desc);
        }
    }
    net_divider(2);
    return 0;
}

// Resolves the argument against the current site. A URL or a path starting with a separator
// replaces the site, ".." and "." are handled here, and anything else is taken as a folder below
// the site.
int32_t net_cd(const std::string& arg)
{
    std::string path = arg;
    if (int32_t rc = removable_media(&path)) return rc;
    path = net_expand(path);
    if (path.empty()) return err_rc(198);
    net_state& st = net_st();
    // path cannot be empty here, and that matters: strchr also matches the terminating NUL, so an
    // empty path would pass for an absolute one.
    if (prog_is_url(path.c_str()) || strchr("/:\\", path[0])) return net_site_open(path, true);
    const std::string& cur = net_current_site();
    if (cur.empty()) return net_error("from not yet set\n", 198);
    // The trailing separator is dropped only in this copy, so that "../" and "./" are recognised
    // like ".." and ".".
    std::string p = path;
    if (p.size() > 1 && strchr("/:\\", p.back())) p.pop_back();
    if (p == "..") {
        std::string s = cur;
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        const size_t slash = s.rfind('/');
        std::string parent = slash == std::string::npos ? s : slash == 0 ? "/" : s.substr(0, slash);
        // A URL keeps its host.
        if (prog_is_url(s.c_str()) && parent.find("://") + 3 >= parent.size()) parent = s;
        return net_site_open(parent, true);
    }
    // Clearing loaded is what makes this a reload; otherwise net_site_open would see the same site
    // and show the table it already has.
    if (p == ".") {
        st.loaded = false;
        return net_site_open(cur, true);
    }
    // Other words that begin with a dot are refused, such as "../other": only a single step up is
    // taken at a time.
    if (p[0] == '.') return err_rc(198);
    return net_site_open(net_join(cur, path), true);
}

int32_t net_from(tok_cursor* cur)
{
    const std::string a = net_line_word(cur);
    if (int32_t rc = net_arg_check(a)) return rc;
    if (!net_at_end(cur)) return err_rc(198);
    return net_site_open(a, true);
}

int32_t net_link_cmd(tok_cursor* cur)
{
    const std::string name = net_line_word(cur);
    if (int32_t rc = net_pkg_name(name)) return rc;
    if (!net_at_end(cur)) return err_rc(198);
    net_state& st = net_st();
    // The names are looked up in the table of contents, so it is fetched first if need be, without
    // being shown.
    if (!st.loaded)
        if (int32_t rc = net_site_open(net_current_site(), false)) return rc;
    for (const toc_entry& e : st.toc.entries) {
        if (e.kind != TOC_LINK || e.link_name != name) continue;
        // A relative address counts from the site that lists it. The target is a copy on purpose:
        // opening the new site replaces st.toc, and the entry e goes with it.
        const std::string target =
            prog_is_url(e.name.c_str()) || e.name[0] == '/' ? e.name : net_join(st.site, e.name);
        return net_site_open(target, true);
    }
    return err_not_found(name.c_str());
}

int32_t net_query()
{
    net_state& st = net_st();
    out_text("from    ");
    net_hilite(2, net_current_site());
    out_text("\n");
    out_text("ado     ");
    out_text(net_ado_dir().c_str());
    out_text("\n");
    out_text("other   ");
    out_text(st.other_dir.empty() ? "(current directory)" : st.other_dir.c_str());
    out_text("\n");
    return 0;
}

// Sets one of the two target folders. An empty argument clears it, which for ado means that
// net_ado_dir falls back to PLUS and for other that net_query shows the current directory.
int32_t net_set_dir(tok_cursor* cur, std::string* dir, bool* set)
{
    std::string a = net_line_word(cur);
    if (a.empty()) {
        if (!net_at_end(cur)) return err_rc(198);
        dir->clear();
        return 0;
    }
    if (int32_t rc = net_arg_check(a)) return rc;
    if (!net_at_end(cur)) return err_rc(198);
    if (int32_t rc = removable_media(&a)) return rc;
    a = net_expand(a);
    // The folder is tested before anything is stored, so a failed command leaves the earlier
    // setting in force.
    if (int32_t rc = file_dir_writable(a.c_str(), 1)) return rc;
    *dir = a;
    *set = true;
    return 0;
}

int32_t net_set(tok_cursor* cur)
{
    const std::string w = net_line_word(cur);
    net_state& st = net_st();
    if (w == "from") return net_from(cur);
    if (w == "ado") return net_set_dir(cur, &st.ado_dir, &st.ado_set);
    if (w == "other") return net_set_dir(cur, &st.other_dir, &st.other_set);
    return err_rc(198);
}

// Turns an issue number into a folder below the journal or bulletin site, then shows either the
// issue's table of contents or one package of it. The macro S_QJ or S_QRB, when not empty,
// replaces the built-in site.
int32_t net_issue(tok_cursor* cur, bool journal)
{
    char base[5028];
    mac_get_n(journal ? "S_QJ" : "S_QRB", base, sizeof base);
    std::string site = base[0] ? base : journal ? net_journal_site() : net_bulletin_site();
    std::string w = net_lower(net_line_word(cur));
    std::string dir;
    auto whole = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (journal) {
        // The prefix is optional and the word is already in lower case, so QJ4-3, qj4-3 and 4-3
        // name the same folder. Both sides of the dash must be all digits; atoi then drops leading
        // zeros, and 04-03 gives qj4-3 too.
        if (w.compare(0, 2, "qj") == 0) w.erase(0, 2);
        const size_t dash = w.find('-');
        if (dash == std::string::npos || !whole(w.substr(0, dash)) || !whole(w.substr(dash + 1))) return err_rc(198);
        dir = "qj" + std::to_string(atoi(w.substr(0, dash).c_str())) + "-" + std::to_string(atoi(w.c_str() + dash + 1));
    } else {
        // Accepts qrb12, qrb-12 and 12, which all give the folder qrb12.
        if (w.compare(0, 3, "qrb") == 0) w.erase(0, 3);
        if (!w.empty() && w[0] == '-') w.erase(0, 1);
        if (!whole(w)) return err_rc(198);
        dir = "qrb" + std::to_string(atoi(w.c_str()));
    }
    const std::string issue = net_join(site, dir);
    std::string pkg = net_line_word(cur);
    if (pkg.empty()) return net_cd(issue);
    if (int32_t rc = net_pkg_name(pkg)) return rc;
    if (!net_at_end(cur)) return err_rc(198);
    // Dots become underscores before the extension is added. Otherwise net_pkg_ext would take the
    // part after the dot for an extension: sg12.1 has to become sg12_1.pkg, but would stay sg12.1.
    for (char& c : pkg)
        if (c == '.') c = '_';
    pkg = net_pkg_ext(pkg);
    // pkg_load reads from the current site, so the issue must be opened first. It remains the
    // current site afterwards.
    if (int32_t rc = net_site_open(issue, false)) return rc;
    pkg_rec rec;
    if (int32_t rc = pkg_load(pkg, &rec)) return rc;
    return pkg_show(rec, 1 | 4);
}

int32_t net_describe(tok_cursor* cur, cmd_ctx& ctx)
{
    std::string site, name;
    if (int32_t rc = net_pkg_arg(cur, &site, &name)) return rc;
    const syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                            .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                            .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, &ctx.syn, spec)) return rc;
    char from[NET_NAME_MAX + 1] = "";
    // from() is read only when the name carried no path of its own. Given together with one, it
    // remains unclaimed and the leftover check refuses it.
    if (site.empty()) syn_opt_string(&ctx.syn, "from", 4, from, sizeof from);
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    if (from[0]) site = net_unquote(from);
    if (int32_t rc = net_site_open(site.empty() ? net_current_site() : site, false)) return rc;
    pkg_rec rec;
    if (int32_t rc = pkg_load(name, &rec)) return rc;
    return pkg_show(rec, 1 | 4);
}

// Picks the subcommand by its first word. With allow false the words that change the installation
// are turned into harmless views: get and install describe the package, and uninstall goes to
// ado_main.
int32_t net_main(tok_cursor* cur, cmd_ctx& ctx, bool allow)
{
    const std::string w = net_line_word(cur);
    // The word is empty both at the end of the line and before a comma, so net_at_end has to tell
    // a bare net, which shows the current site, from a line that goes on.
    if (w.empty()) {
        if (!net_at_end(cur)) return err_rc(198);
        return net_site_open(net_current_site(), true);
    }
    const char* s = w.c_str();
    if (w == "cd") {
        const std::string a = net_line_word(cur);
        if (int32_t rc = net_arg_check(a)) return rc;
        if (!net_at_end(cur)) return err_rc(198);
        return net_cd(a);
    }
    if (tok_abbrev_match(s, "describe", 1)) return net_describe(cur, ctx);
    if (w == "qrb" || w == "QRB") return net_issue(cur, false);
    if (w == "qj" || w == "QJ") return net_issue(cur, true);
    if (w == "from") return net_from(cur);
    if (w == "get") return allow ? net_install(cur, ctx, false) : net_describe(cur, ctx);
    if (tok_abbrev_match(s, "install", 3)) return allow ? net_install(cur, ctx, true) : net_describe(cur, ctx);
    if (w == "uninstall") return allow ? ado_uninstall(cur, ctx) : ado_main(cur, ctx, 1, false);
    if (w == "link") return net_link_cmd(cur);
    if (tok_abbrev_match(s, "query", 1)) {
        if (!net_at_end(cur)) return err_rc(198);
        return net_query();
    }
    if (w == "set") return net_set(cur);
    if (w == "clear") {
        if (!net_at_end(cur)) return err_rc(198);
        return 0;
    }
    if (w == "news") {
        if (!net_at_end(cur)) return err_rc(198);
        return news_show();
    }
    if (tok_abbrev_match(s, "search", 3)) return net_search_cmd(cur, ctx);
    // An unknown subcommand fails with 198 either way, but the message is issued only when output
    // goes to the results.
    if (net_in_results()) return err_rc(198);
    return 198;
}

}  // namespace

net_state& net_st() { return net_state_value; }

// Refuses an empty argument and one above NET_NAME_MAX. In viewer mode the reason is written into
// the page as text; the shortened form keeps the first 19 and the last 15 characters of an
// overlong argument.
int32_t net_arg_check(const std::string& a)
{
    if (!a.empty() && a.size() <= NET_NAME_MAX) return 0;
    if (net_st().viewer_mode && !net_in_results()) {
        std::string shown = "<nothing>";
        if (!a.empty()) shown = a.substr(0, 19) + "..." + a.substr(a.size() > 15 ? a.size() - 15 : 0);
        out_text(("The file or URL specified, " + shown + ", is invalid\n").c_str());
        return 198;
    }
    return err_rc(198);
}

bool net_in_results() { return out_to_results() != 0; }

// The default site is filled in on first use. Only its name is set: loaded is not touched, so its
// table of contents still has to be fetched by net_site_open.
const std::string& net_current_site()
{
    net_state& st = net_st();
    if (!st.site_set) {
        st.site = net_package_site();
        st.site_set = true;
    }
    return st.site;
}

// Remembers the stream along with its link types, so that the destructor restores the stream that
// was changed even if out_current has moved on by then. Without a current stream nothing is
// changed or restored.
net_link_guard::net_link_guard() : stream(out_current)
{
    out_stream* s = out_current;
    cmd_type = s ? s->cmd_link_type : 21;
    trelm_type = s ? s->trelm_link_type : 23;
    if (s) {
        s->cmd_link_type = 22;
        s->trelm_link_type = 24;
    }
}

net_link_guard::~net_link_guard()
{
    out_stream* s = static_cast<out_stream*>(stream);
    if (s) {
        s->cmd_link_type = cmd_type;
        s->trelm_link_type = trelm_type;
    }
}

// The old markup forms of version 1 pages only render inside an old help
// page, which leaves every brace of the page's own markup as text; pages of
// every version are therefore shown in the current forms.
void net_divider(int) { out_dashes_line(2); }

void net_hilite(int, const std::string& text) { out_hilite(2, text.c_str()); }

// Builds one directive: net, "describe abc" and abc give {net describe abc:abc}. The text is run
// as markup, so braces in it are not shown literally.
void net_link(int, const char* cmd, const std::string& args, const std::string& text)
{
    const std::string m = "{" + std::string(cmd) + " " + args + ":" + text + "}";
    out_ovtx(m.c_str());
}

void net_page_start(int) { out_sync_class(); }

// Removes one layer of quotes, compound or plain. The length tests keep the opening and closing
// marks from being the same characters, so a lone quote comes back unchanged.
std::string net_unquote(const char* text)
{
    std::string t = text;
    if (t.size() >= 4 && t.compare(0, 2, "`\"") == 0 && t.compare(t.size() - 2, 2, "\"'") == 0)
        return t.substr(2, t.size() - 4);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
    return t;
}

int32_t net_error(const std::string& text, int32_t rc)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
    return rc;
}

std::string net_expand(const std::string& text)
{
    if (text.empty()) return text;
    char buf[PATH_MAX_ORVEL];
    str_lcopy(buf, text.c_str(), sizeof buf);
    path_sysdir_expand(buf);
    // Only a system-directory word changes into something other than the
    // text with a "/" added.
    std::string out = buf;
    // For an ordinary path the expansion may add a slash, and that is undone here: /data/pkg stays
    // /data/pkg. Sites are compared as text, so a stray slash would make the current site look
    // like another one.
    if (out == text || out == text + "/") out = text;
    str_lcopy(buf, out.c_str(), sizeof buf);
    util_expand_tilde(buf, 0);
    return buf;
}

// Names too long for the buffer are joined as plain strings, so prog_path_join never gets more
// than fits.
std::string net_join(const std::string& dir, const std::string& name)
{
    char buf[PATH_MAX_ORVEL * 2];
    if (dir.size() + name.size() + 2 >= sizeof buf) return dir + "/" + name;
    prog_path_join(buf, dir.c_str(), name.c_str());
    return buf;
}

// Makes a site current and, with show, prints its table of contents. The index is copied to a
// temporary file and parsed into a local table, and st takes the new site only once that has
// worked. A failed copy therefore leaves the previous site in use.
int32_t net_site_open(const std::string& text_in, bool show)
{
    net_state& st = net_st();
    // Nothing is fetched for the site already loaded. The same test follows again after expansion,
    // because a text such as ~/pkgs matches the stored site only once it is expanded.
    if (st.loaded && text_in == net_current_site()) return show ? net_toc_show() : 0;
    if (int32_t rc = net_arg_check(text_in)) return rc;
    // A copy is needed: callers pass net_current_site(), which is a reference to the very st.site
    // assigned below.
    std::string text = text_in;
    if (int32_t rc = removable_media(&text)) return rc;
    text = net_expand(text);
    const bool url = prog_is_url(text.c_str());
    if (!url && text[0] != '/') return net_error(text + " is not an absolute path or a URL\n", 198);
    if (!(st.loaded && text == net_current_site())) {
        char tmp[PATH_MAX_ORVEL];
        util_tmpfile_new(tmp);
        const std::string toc_url = net_join(text, "orvel.toc");
        // An index that is a folder is said to be one, as every file
        // command says it, not as a site without an index.
        struct stat sb {};
        if (!url && stat(toc_url.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) {
            file_error_msg(toc_url.c_str(), "is a directory");
            if (st.loaded) net_error("\ncurrent site is still " + st.site + "\n", 603);
            return 603;
        }
        // Asked quietly, and the copy runs with FO_QUIET, because one message listing the likely
        // causes follows for either failure.
        int32_t rc = net_special_refused(toc_url, true);
        if (rc == 0) rc = file_copy_checked(toc_url.c_str(), tmp, FO_WRITE | FO_QUIET);
        if (rc) {
            unlink(tmp);
            out_level_scope lv(OUT_ERROR);
            out_sync_class();
            out_text((text + " either\n").c_str());
            if (url) {
                out_text("  1)  is not a valid URL, or\n");
                out_text("  2)  could not be contacted, or\n");
                out_text("  3)  is not an Orvel download site (has no orvel.toc file).\n");
            } else {
                out_text("  1)  does not exist or\n");
                out_text("  2)  is not an Orvel download directory (has no orvel.toc file).\n");
            }
            if (st.loaded) out_text(("\ncurrent site is still " + st.site + "\n").c_str());
            return rc;
        }
        pkg_lines lines;
        const int32_t lrc = pkg_lines_load(tmp, &lines);
        unlink(tmp);
        if (lrc) return err_rc(9610);
        // From here on the old table no longer counts as loaded. If parsing fails or the index
        // says the site is off, the old site name remains, but its next use fetches the index
        // again.
        st.loaded = false;
        net_toc toc;
        if (int32_t prc = toc_parse(&lines, &toc)) return prc;
        if (toc.off) return net_error(text + " is temporarily unavailable\n", 696);
        st.toc = std::move(toc);
        st.site = text;
        st.site_set = true;
        st.loaded = true;
    }
    return show ? net_toc_show() : 0;
}

// A leading quote is skipped before testing. The rest must not be empty, must be under 80
// characters and must not start with a separator; separators further on are accepted, so sub/abc
// passes.
bool net_pkg_name_ok(const std::string& name)
{
    const char* p = name.c_str();
    if (*p == '"') ++p;
    return *p && strlen(p) < 80 && !strchr("/:\\", *p);
}

int32_t net_pkg_name(const std::string& name) { return net_pkg_name_ok(name) ? 0 : err_rc(198); }

// Adds .pkg unless the name has an extension: abc gives abc.pkg and abc.toc stays. A trailing dot
// asks for no extension, so "abc." gives abc.
std::string net_pkg_ext(const std::string& name)
{
    // The longest name still extended has 5282 characters, which with .pkg makes 5286, exactly
    // NET_NAME_MAX.
    if (name.size() >= 5283) return name;
    if (!name.empty() && name.back() == '.') return name.substr(0, name.size() - 1);
    // The search runs from the end and stops at a separator, so a dot in a folder name does not
    // count as an extension. The size test keeps the unsigned index from starting below its lower
    // bound.
    if (name.size() > 2)
        for (size_t i = name.size() - 1; i >= 2; --i) {
            if (strchr("/:\\", name[i])) break;
            if (name[i] == '.') return name;
        }
    return name + ".pkg";
}

std::string net_pkg_bare(const std::string& name)
{
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pkg") == 0) return name.substr(0, name.size() - 4);
    return name;
}

// Returns the extension with its dot, as in .gz for x.tar.gz. A dot before the last slash belongs
// to a folder, so /a.b/c has none.
std::string net_ext(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}

// mkstemp creates the file, so on return an empty file of that name exists beside path and the
// caller has to rename or remove it. An empty result means it could not be created.
std::string net_beside(const std::string& path, const char* tag)
{
    std::string t = path + tag + "XXXXXX";
    const int fd = mkstemp(t.data());
    if (fd < 0) return "";
    close(fd);
    return t;
}

// Splits a package argument into site and file name: /pub/stat/abc gives site /pub/stat and name
// abc.pkg, while plain abc leaves the site empty, which callers read as the current one. The path
// is split only when the word is a URL or starts with a separator.
int32_t net_pkg_arg(tok_cursor* cur, std::string* site, std::string* name)
{
    site->clear();
    std::string w = net_line_word(cur);
    if (w.empty()) return err_rc(198);
    if (strchr("/:\\", w[0]) || prog_is_url(w.c_str())) {
        const size_t slash = w.find_last_of("/\\:");
        std::string last = w.substr(slash + 1);
        *site = slash == 0 ? "/" : w.substr(0, slash);
        if (last.size() >= 80) return net_error(last + ": filename too long\n", 198);
        w = last;
        if (w.empty()) return err_rc(198);
    } else if (int32_t rc = net_pkg_name(w)) {
        return rc;
    }
    // The name check tolerates a leading quote, so it has to be removed before the word becomes a
    // file name.
    if (w[0] == '"') w.erase(0, 1);
    *name = net_pkg_ext(w);
    return 0;
}

std::string net_ado_dir()
{
    net_state& st = net_st();
    if (!st.ado_set || st.ado_dir.empty()) {
        char buf[PATH_MAX_ORVEL] = "PLUS";
        path_sysdir_expand(buf);
        return buf;
    }
    return st.ado_dir;
}

std::string net_today()
{
    const time_t now = time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    char b[32];
    // struct tm counts months from 0 and years from 1900, so July 2024 arrives as 6 and 124 and is
    // passed on as 7 and 2024.
    dt_fmt_dmy(b, t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    std::string d = b;
    while (!d.empty() && d[0] == ' ') d.erase(0, 1);
    return d.substr(0, 11);
}

std::string net_lower(const std::string& s)
{
    std::string o = s;
    // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    for (char& c : o) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return o;
}

// Refuses folders, pipes and devices before a copy tries to read them. URLs pass, and so does a
// path that stat cannot find, which leaves the copy to report it. With quiet the caller prints its
// own message.
int32_t net_special_refused(const std::string& url, bool quiet)
{
    if (prog_is_url(url.c_str())) return 0;
    struct stat sb {};
    if (stat(url.c_str(), &sb) != 0 || S_ISREG(sb.st_mode)) return 0;
    return quiet ? 603 : file_error(603, url.c_str());
}

// Whether an entry names a file the folder holds: its last step a name
// (not "." or empty, not a folder nor a link to one) and its folder, every link followed,
// inside dir. A linked folder may lead anywhere (e/V.txt with e a link to
// another folder); a link as the entry itself is the file, and only it is
// removed. An entry whose folder is not there names nothing to remove.
bool net_entry_inside(const std::string& dir, const std::string& name)
{
    const size_t cut = name.find_last_of("/\\");
    const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    if (last.empty() || last == "." || last == "..") return false;
    const std::string path = net_join(dir, name);
    struct stat sb {};
    if (stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) return false;
    return net_path_inside(dir, path, false);
}

int32_t net_outside_error(const std::string& shown)
{
    return net_error("file " + shown + " is not inside its package folder (a folder, or a link leading out)\n", 603);
}

bool net_path_inside(const std::string& root, const std::string& path, bool follow_last)
{
    char real_root[PATH_MAX], real[PATH_MAX];
    if (!realpath(root.c_str(), real_root)) return true;
    std::string probe = path;
    // With follow_last false only the folder of path is resolved, so a link as the last step is
    // judged by where it lies and not by where it points.
    if (!follow_last) {
        const size_t slash = path.find_last_of('/');
        probe = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    }
    if (!realpath(probe.c_str(), real)) return true;
    const std::string base = real_root;
    const std::string r = real;
    if (r == base) return true;
    // The slash at the end of the prefix keeps siblings apart: for root /ado/plus the path
    // /ado/plus2/x must not match. The root "/" already ends in one.
    const std::string prefix = base == "/" ? base : base + "/";
    return r.compare(0, prefix.size(), prefix) == 0;
}

// Reads a package description from the current site into *rec, so the site must be opened first.
// Errors are collected in rc instead of returning early; that way the temporary file is removed on
// every path and the closing message names both package and site.
int32_t pkg_load(const std::string& name, pkg_rec* rec)
{
    *rec = pkg_rec{};
    const std::string url = net_join(net_current_site(), name);
    const size_t slash = url.find_last_of('/');
    rec->source = slash == std::string::npos ? "" : slash == 0 ? "/" : url.substr(0, slash);
    // Works without a slash as well: npos + 1 wraps to 0 and the whole text is the name.
    rec->name = url.substr(slash + 1);
    rec->date = net_today();
    char tmp[PATH_MAX_ORVEL];
    util_tmpfile_new(tmp);
    int32_t rc = net_special_refused(url, false);
    if (rc == 0) rc = file_copy_checked(url.c_str(), tmp, FO_WRITE);
    if (rc == 0) {
        pkg_lines lines;
        if (pkg_lines_load(tmp, &lines)) rc = err_rc(9610);
        else {
            rc = pkg_read(rec, &lines, false, prog_ext_on_adopath);
            // The reader's -1 is not an error for this caller and is turned into success.
            if (rc == -1) rc = 0;
        }
    }
    unlink(tmp);
    if (rc) {
        out_ovtx_reset();
        out_level_scope lv(OUT_ERROR);
        out_sync_class();
        out_text("could not load ");
        net_hilite(2, rec->name);
        out_text(" from ");
        net_hilite(2, net_current_site());
        out_text("\n");
    }
    return rc;
}

namespace {

void pkg_show_name(int v, const std::string& name)
{
    net_hilite(v, net_pkg_bare(name));
}

void pkg_heading(const pkg_rec& rec, int flags)
{
    if (rec.entry > 0 && !(flags & 8)) out_textf("[%d] ", static_cast<int>(rec.entry));
    out_text("package ");
    pkg_show_name(rec.version, rec.name);
    out_text(" from ");
    out_text(rec.source.c_str());
    out_text("\n");
}

bool is_help_file(const std::string& f)
{
    const size_t dot = f.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : f.substr(dot);
    return ext == ".ovhlp" || ext == ".hlp";
}

}  // namespace

// The flags choose the parts. Without 1 only the heading and title are printed, and 16 makes that
// title a link to the details. On the full page 2 adds the installation date, 4 the install and
// get hints, and 32 an uninstall link; 8 hides the entry number.
int32_t pkg_show(const pkg_rec& rec, int flags)
{
    const int v = rec.version;
    const bool results = net_in_results();
    out_text("\n");
    out_ovtx_reset();
    // The package's own texts are downloaded markup.
    net_link_guard links;
    const std::string title = rec.desc.empty() ? "" : rec.desc[0];
    if (!(flags & 1)) {
        net_page_start(v);
        pkg_heading(rec, flags);
        if (flags & 16) {
            out_spaces(6);
            net_link(2, "ado", "describe [*" + std::to_string(rec.serial) + "]",
                     title.empty() ? "(click here to list files)" : title);
            out_text("\n");
        } else if (!title.empty()) {
            out_spaces(6);
            net_hilite(v, title);
            out_text("\n");
        }
        return 0;
    }
    net_divider(v);
    net_page_start(v);
    pkg_heading(rec, flags);
    out_ovtx_reset();
    net_divider(v);
    net_page_start(v);
    out_text("\n");
    net_hilite(v, "TITLE");
    if (flags & 32) {
        out_spaces(48);
        net_link(2, "adorm", "uninstall [*" + std::to_string(rec.serial) + "]", "(click here to uninstall)");
    }
    out_text("\n");
    out_spaces(6);
    if (title.empty()) out_text("(none)");
    else out_ovtx(title.c_str());
    out_text("\n\n");
    net_hilite(v, "DESCRIPTION/AUTHOR(S)");
    out_text("\n");
    if (rec.desc.size() <= 1) {
        out_spaces(6);
        out_text("(none)\n");
    }
    for (size_t i = 1; i < rec.desc.size(); ++i) {
        if (break_flag) return 1;
        out_spaces(6);
        out_ovtx(rec.desc[i].c_str());
        out_text("\n");
    }
    int ninst = 0, nanc = 0;
    for (const pkg_file& f : rec.files) (f.kind ? ninst : nanc)++;
    if (rec.files.empty()) {
        out_text("\n");
        net_hilite(v, "INSTALLATION AND ANCILLARY FILES");
        out_text("\n");
        out_spaces(6);
        out_text("(none)\n");
    }
    const int namelen = static_cast<int>(rec.name.size());
    const std::string bare = net_pkg_bare(rec.name);
    for (int kind = 1; kind >= 0; --kind) {
        if ((kind ? ninst : nanc) == 0) continue;
        out_text("\n");
        net_hilite(v, kind ? "INSTALLATION FILES" : "ANCILLARY FILES");
        if (flags & 4) {
            const char* verb = kind ? "install" : "get";
            if (results) {
                // The two widths differ by 3 because the headings do: INSTALLATION FILES has 18
                // characters and ANCILLARY FILES 15, so both hints start in the same column. The
                // 34 and 37 blanks below follow the same sum.
                const int pad = (kind ? 41 : 44) - namelen;
                out_spaces(pad > 0 ? pad : 1);
                out_text("(type ");
                net_hilite(v, std::string("net ") + verb);
                out_text((" " + bare + ")").c_str());
            } else {
                out_spaces(kind ? 34 : 37);
                out_text("(");
                net_link(2, "net", std::string(verb) + " " + rec.name, kind ? "click here to install" : "click here to get");
                out_text(")");
            }
        }
        out_text("\n");
        for (const pkg_file& f : rec.files) {
            if (break_flag) return 1;
            if (f.kind != kind) continue;
            out_spaces(6);
            if (!results && is_help_file(f.name)) {
                // With flag 4 the package is being viewed at its site, so the link opens the help
                // file there. Without it the link goes to the help topic by name, the file name
                // cut at its first dot: abc.hlp leads to abc.
                if (flags & 4) {
                    net_link(2, "rnethelp", "\"" + net_join(net_current_site(), f.name) + "\"", f.name);
                } else {
                    std::string base = prog_path_base(f.name.c_str());
                    base = base.substr(0, base.find('.'));
                    if (v == 1) out_ovtx(("@" + base + "!" + f.name + "@").c_str());
                    else out_ovtx(("{help " + base + ":" + f.name + "}").c_str());
                }
            } else {
                out_text(f.name.c_str());
            }
            out_text("\n");
        }
    }
    if (flags & 2) {
        out_text("\n");
        net_hilite(v, "INSTALLED ON");
        out_text("\n");
        out_spaces(6);
        std::string d = rec.date;
        while (!d.empty() && d[0] == ' ') d.erase(0, 1);
        out_text(d.c_str());
        out_text("\n");
    }
    out_ovtx_reset();
    net_divider(v);
    return 0;
}

int32_t cmd_net(cmd_ctx& ctx)
{
    out_level_scope lv(OUT_TEXT);
    net_state& st = net_st();
    // page_allow holds for one command: it is read and set back to true in the same step, so a
    // page that forbids installing affects only the next net command, even if that one fails.
    const bool allow = std::exchange(st.page_allow, true);
    st.viewer_mode = true;
    // The mark is taken before any work, so the purge covers just the temporary files this command
    // made, including those left behind by an error return.
    const int64_t mark = util_tmpfile_counter();
    const int32_t rc = net_main(&ctx.cur, ctx, allow);
    util_tmpfiles_purge(mark);
    out_ovtx_reset();
    st.viewer_mode = false;
    return rc;
}
