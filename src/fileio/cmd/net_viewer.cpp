// The Viewer's pages of the package commands: net and ado text run for a
// page (whose output the Viewer captures, so that the commands print links
// where the Results window gets typed instructions), the sites of the net
// pages kept so that going back to a page goes back to its site, the help
// file of a package on its site, and any file or URL shown as a page.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "fileio/cmd/net_state.h"
#include "fileio/file_copy.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/prefix.h"
#include "interp/sys/searchpath.h"

namespace {

constexpr size_t REMOTE_LINE_MAX = 1023;
constexpr size_t REDIRECT_NAME_MAX = 36;

// The first word of a page's text, as the command reads it.
std::string first_word(const char* text)
{
    tok_cursor cur;
    tok_init(&cur, text);
    return tok_next(&cur, tok_delims_std);
}

// What every page of a command ends with: the code's explanation after a
// failure, and the way back.
void page_end(int32_t rc, bool back)
{
    out_ovtx_reset();
    if (rc) {
        out_text("\n");
        out_ovtxf("{search r(%d):r(%d);}\n", static_cast<int>(rc), static_cast<int>(rc));
        net_divider(2);
    }
    if (back) out_ovtx("({back:click here to return to the previous screen})\n");
}

// A downloaded copy read a line at a time, each cut to REMOTE_LINE_MAX
// bytes.
class remote_lines {
public:
    explicit remote_lines(const char* path) : f_(fopen(path, "rb")) {}
    ~remote_lines()
    {
        if (f_) fclose(f_);
    }
    remote_lines(const remote_lines&) = delete;
    remote_lines& operator=(const remote_lines&) = delete;
    bool ok() const { return f_ != nullptr; }
    bool next(std::string* line)
    {
        line->clear();
        int c = 0;
        bool any = false;
        while ((c = fgetc(f_)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (c == '\r') {
                const int d = fgetc(f_);
                if (d != '\n' && d != EOF) ungetc(d, f_);
                break;
            }
            if (line->size() < REMOTE_LINE_MAX) line->push_back(static_cast<char>(c));
        }
        return any;
    }

private:
    FILE* f_;
};

// Downloads url into a temporary file (named into tmp): 0, or 601.
int32_t fetch(const std::string& url, char* tmp)
{
    util_tmpfile_new(tmp);
    if (file_copy_checked(url.c_str(), tmp, FO_WRITE) == 0) return 0;
    unlink(tmp);
    return 601;
}

int32_t remote_help(const char* text)
{
    out_ovtx("\n");
    net_divider(2);
    net_hilite(2, "display remote help file");
    out_ovtx("\n");
    net_divider(2);
    out_ovtx("\n");
    tok_cursor cur;
    tok_init(&cur, text);
    std::string url(TOK_MAX + 1, '\0');
    tok_get_word(&cur, url.data());
    url.resize(strlen(url.c_str()));
    if (int32_t rc = net_arg_check(url)) return rc;
    char tmp[PATH_MAX_ORVEL];
    if (fetch(url, tmp)) return file_error(601, url.c_str());
    auto lines = std::make_unique<remote_lines>(tmp);
    if (!lines->ok()) return file_error(601, url.c_str());
    std::string first;
    bool have_first = lines->next(&first);
    if (first.compare(0, 3, ".h ") == 0) {
        // A redirect names the real file, of the same kind, beside this one.
        std::string name = first.substr(3, REDIRECT_NAME_MAX);
        const size_t slash = url.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "" : url.substr(0, slash + 1);
        const std::string target = dir + name + net_ext(url);
        out_text((url + " redirects to " + target + "\n\n").c_str());
        url = target;
        lines.reset();
        if (fetch(url, tmp)) return file_error(601, url.c_str());
        lines = std::make_unique<remote_lines>(tmp);
        if (!lines->ok()) return file_error(601, url.c_str());
        have_first = false;
    }
    out_ovtx("{p 0 7}\n");
    out_ovtx("Note:  Some links below may not work because you have not yet chosen to install this package.\n");
    // A line at a time: the blank lines end the paragraph.
    out_ovtx("\n");
    out_ovtx("\n");
    net_hilite(2, url);
    out_ovtx(":\n");
    out_ovtx_reset();
    out_ovtx("{s6hlp}\n");
    std::string line;
    if (have_first) {
        out_ovtx(first.c_str());
        out_ovtx("\n");
    }
    while (!break_flag && lines->next(&line)) {
        ++poll_counter;
        out_ovtx(line.c_str());
        out_ovtx("\n");
    }
    lines.reset();
    out_ovtx_reset();
    if (break_flag) return 1;
    net_hilite(2, "(remote file ends)");
    out_ovtx("\n");
    net_divider(2);
    return 0;
}

enum class file_mode { asis, ovtx, help };

// Writes text as it is: braces become the characters they are.
void stream_asis(uint8_t* pending, const char* bytes, long n)
{
    std::string t;
    t.reserve(static_cast<size_t>(n) + 16);
    for (long i = 0; i < n; ++i) {
        if (bytes[i] == '{') t += "{c -(}";
        else if (bytes[i] == '}') t += "{c )-}";
        else t += bytes[i];
    }
    out_stream_text(pending, out_current, t.data(), static_cast<long>(t.size()));
}

// Shows the file: 0, or the code after the request's echo and the message.
int32_t show_file(const char* text)
{
    tok_cursor cur;
    tok_init(&cur, text);
    std::string name(TOK_MAX + 1, '\0');
    tok_get_word(&cur, name.data());
    name.resize(strlen(name.c_str()));
    if (name == ",") name.clear();
    if (name.empty() || name.size() > 5286) {
        // The check's own message follows the echo.
        view_request_echo(text);
        return net_arg_check(name);
    }
    // Options: asis, ovtx and help choose how it is shown (the last one
    // given), adopath looks for it along the search path.
    bool adopath = false;
    int chosen = -1;
    const char* rest = str_skip_blanks(tok_rest(&cur));
    if (*rest) {
        if (*rest != ',') {
            view_request_echo(text);
            return err_rc(198);
        }
        tok_init(&cur, rest + 1);
        for (std::string w; !(w = tok_next(&cur, tok_delims_std)).empty();) {
            if (w == "asis") chosen = static_cast<int>(file_mode::asis);
            else if (w == "ovtx") chosen = static_cast<int>(file_mode::ovtx);
            else if (w == "help") chosen = static_cast<int>(file_mode::help);
            else if (w == "adopath") adopath = true;
            else {
                view_request_echo(text);
                return err_rc(198);
            }
        }
    }
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, name.c_str(), sizeof path);
    char ext[32];
    prog_path_ext(ext, path, sizeof ext);
    if (adopath) {
        std::string stem = name.substr(0, name.size() - strlen(ext));
        if (!path_find_ado(stem.c_str(), ext[0] ? ext + 1 : nullptr, 1, path)) {
            view_request_echo(text);
            return file_error(601, name.c_str());
        }
    }
    file_mode mode = file_mode::asis;
    if (chosen >= 0) mode = static_cast<file_mode>(chosen);
    else if (strcmp(ext, ".ovtx") == 0 || strcmp(ext, ".OVTX") == 0) mode = file_mode::ovtx;
    else if (strcmp(ext, ".ovhlp") == 0 || strcmp(ext, ".OVHLP") == 0 || strcmp(ext, ".hlp") == 0 ||
             strcmp(ext, ".HLP") == 0)
        mode = file_mode::help;

    const bool url = file_is_url(path) != 0;
    char opened[PATH_MAX_ORVEL];
    char open_name[PATH_MAX_ORVEL];
    str_lcopy(open_name, path, sizeof open_name);
    const int fd = file_open(open_name, FO_QUIET, opened);
    if (fd < 0) {
        view_request_echo(text);
        return file_error(-fd, path);
    }
    // Markup that came over the network runs commands only once confirmed.
    std::unique_ptr<net_link_guard> links;
    if (url) links = std::make_unique<net_link_guard>();
    out_level_scope lv(OUT_TEXT);
    if (out_current) out_stream_restart(out_current);
    out_ovtx("{gr}");
    if (mode == file_mode::help) out_ovtx("{s6hlp}\n");
    out_flush();
    uint8_t pending = 0;
    char buf[512];
    for (ssize_t n; !break_flag && (n = read(fd, buf, sizeof buf)) > 0;) {
        ++poll_counter;
        if (!out_current) break;
        if (mode == file_mode::asis) stream_asis(&pending, buf, n);
        else out_stream_text(&pending, out_current, buf, n);
    }
    out_flush();
    file_close(fd);
    return 0;
}

}  // namespace

uint32_t net_viewer_run(char* text, int cap, int allow)
{
    out_level_scope lv(OUT_TEXT);
    net_state& st = net_st();
    const std::string word = first_word(text);
    // A page that moves to a site reads it again: refreshing the page shows
    // the site as it is now.
    if (word == "cd" || word == "from") st.loaded = false;
    st.page_allow = allow != 0;
    const int32_t rc = exec_run_nested("net", text);
    st.page_allow = true;
    out_set_level(OUT_TEXT);
    if (rc == 0 && (word == "cd" || word == "from" || word == "link")) {
        // The page is what "from" of the site reached shows.
        const std::string echo = "from \"" + st.site + "\"";
        if (echo.size() < static_cast<size_t>(cap)) str_lcopy(text, echo.c_str(), static_cast<size_t>(cap));
    }
    page_end(rc, word != "news");
    if (st.loaded) {
        if (st.site_newest < 0) st.site_newest = 0;
        else if (st.site != st.site_history[st.site_newest])
            st.site_newest = (st.site_newest + 1) % net_state::SITE_HISTORY;
        st.site_history[st.site_newest] = st.site;
    }
    return static_cast<uint32_t>(st.site_newest + 2);
}

void net_viewer_site(uint32_t id)
{
    net_state& st = net_st();
    if (id <= 1 || id - 2 >= static_cast<uint32_t>(net_state::SITE_HISTORY)) return;
    const int slot = static_cast<int>(id - 2);
    if (slot == st.site_newest) return;
    st.site_newest = slot;
    const std::string& site = st.site_history[slot];
    if (site.empty() || site == net_current_site()) return;
    st.site = site;
    st.site_set = true;
    st.loaded = false;
}

void ado_viewer_run(const char* text, int uninstall, int allow)
{
    out_level_scope lv(OUT_TEXT);
    net_state& st = net_st();
    st.page_allow = allow != 0;
    st.page_ado_mode = uninstall ? 2 : 1;
    const int32_t rc = exec_run_nested("ado", text);
    st.page_allow = true;
    st.page_ado_mode = 3;
    out_set_level(OUT_TEXT);
    page_end(rc, true);
}

void net_remote_help(const char* text)
{
    out_level_scope lv(OUT_TEXT);
    net_state& st = net_st();
    st.viewer_mode = true;
    const int64_t mark = util_tmpfile_counter();
    int32_t rc = 0;
    {
        // The help file is downloaded markup.
        net_link_guard links;
        rc = remote_help(text);
        out_flush();
    }
    exec_reset_state();
    out_set_level(OUT_TEXT);
    util_tmpfiles_purge(mark);
    st.viewer_mode = false;
    page_end(rc, true);
}

int32_t view_file(const char* text)
{
    exec_reset_state();
    net_state& st = net_st();
    st.viewer_mode = true;
    const int64_t mark = util_tmpfile_counter();
    const int32_t rc = show_file(text);
    util_tmpfiles_purge(mark);
    st.viewer_mode = false;
    out_set_level(OUT_TEXT);
    if (rc) page_end(rc, true);
    return rc;
}

void view_request_echo(const char* text)
{
    out_level_scope lv(OUT_TEXT);
    out_text("request was:\n");
    out_text("\n");
    {
        out_level_scope cmd(OUT_COMMAND);
        out_text("view ");
        out_text(text);
    }
    out_text("\n\n");
}
