// news and net search: a page of the maker's site and the answer of a
// search engine, both ready-made markup downloaded and shown with links
// that confirm before they run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_txt.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "fileio/cmd/net_state.h"
#include "fileio/file_copy.h"
#include "fileio/pkg/net_site.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"

namespace {

// Both commands download into temporary files and print the result as markup. For a search,
// net_search_cmd turns the command line into a search_request; net_search then checks the
// keywords, contacts the engine and streams the answer block by block, or hands it to
// net_search_error when it begins "++". For news, cmd_news sets the shared net state around
// news_show, which loads the page whole and prints it line by line.
constexpr int SEARCH_KEYWORDS_MAX = 200;

struct search_request {
    std::string keywords;  // the text before the options
    std::string engine;
    // Three letters and the closing zero, sent as the s= parameter; net_search_cmd sets all three
    // from the options.
    char code[4] = "bds";
    bool any = false;  // "or": any keyword
    bool errnone = false;
    bool window = false;
};

// Prints bytes as markup in the current stream, line ends normalised.
void stream_markup(uint8_t* pending, const char* bytes, long n)
{
    // Text still held by out_text has to go out first, since the markup is written straight to the
    // stream and would otherwise overtake it.
    out_flush();
    if (out_current) out_stream_text(pending, out_current, bytes, n);
}

// An answer beginning "++": "++", blanks, a return code and the rest of
// the line, then the error text.
int32_t net_search_error(const char* first, long n, int fd)
{
    // The caller has already seen the "++". For "++ 601 not found", a line end and "Sorry", the
    // digits are "601", "not found" is dropped and printing starts at "Sorry"; blank lines in
    // between are skipped too.
    long i = 2;
    while (i < n && first[i] == ' ') ++i;
    const long start = i;
    while (i < n && !strchr(" \t\r\n", first[i])) ++i;
    const std::string digits(first + start, static_cast<size_t>(i - start));
    char* end = nullptr;
    long code = strtol(digits.c_str(), &end, 10);
    // A missing code, or one with other characters in it such as "60x", becomes 198.
    if (digits.empty() || *end) code = 198;
    while (i < n && first[i] != '\r' && first[i] != '\n') ++i;
    while (i < n && (first[i] == '\r' || first[i] == '\n')) ++i;
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    uint8_t pending = 0;
    stream_markup(&pending, first + i, n - i);
    char buf[512];
    // The descriptor stands just after the first block, so reading on gives the rest of the error
    // text; closing it is left to the caller.
    for (ssize_t m; (m = read(fd, buf, sizeof buf)) > 0;) stream_markup(&pending, buf, m);
    out_flush();
    return static_cast<int32_t>(code);
}

// Returns 0 once the answer is shown, 1 after a break, 111 for an empty answer under errnone, and
// otherwise the code of the failure or the one the engine sent.
int32_t net_search(const search_request& q)
{
    const std::string engine = q.engine.empty() ? net_search_engine() : q.engine;
    out_ovtx_reset();
    out_level_scope lv(OUT_TEXT);
    if (q.window) {
        net_divider(2);
        out_text(engine.c_str());
        out_text("\n");
        net_hilite(2, "Search web for user-written additions to Orvel");
        out_text("\n");
        net_divider(2);
        out_text("\n");
    }
    tok_cursor cur;
    tok_init(&cur, q.keywords.c_str());
    std::string joined;
    int count = 0;
    for (;;) {
        const char* t = tok_next(&cur, tok_delims_std);
        if (!*t || (t[0] == ',' && !t[1])) break;
        // A plus sign joins the keywords in the URL and an ampersand would begin another
        // parameter, so neither may stand as a keyword.
        if ((t[0] == '+' || t[0] == '&') && !t[1]) return net_error("keywords may not contain characters + or &\n", 198);
        std::string w = t;
        // Quotes around a keyword are not sent: panel "gee" is joined as panel+gee. An opening
        // quote without its partner is dropped as well.
        if (w.size() >= 2 && w.front() == '"' && w.back() == '"') w = w.substr(1, w.size() - 2);
        else if (!w.empty() && w.front() == '"') w.erase(0, 1);
        if (count++) joined += "+";
        joined += w;
    }
    if (!count) return net_error("keywords required\n", 198);
    // The length includes the joining plus signs.
    if (joined.size() >= SEARCH_KEYWORDS_MAX)
        return net_error("keywords may not exceed " + std::to_string(SEARCH_KEYWORDS_MAX) + " characters\n", 198);
    // With code "bds" and the keywords panel gee, the part after the engine is
    // /websee.cgi?r=2&s=bds&o=w&j=a&k=panel+gee; the option "or" makes it j=o.
    char url[1024];
    snprintf(url, sizeof url, "%s/websee.cgi?r=2&s=%s&o=w&j=%c&k=%s", engine.c_str(), q.code, q.any ? 'o' : 'a',
             joined.c_str());
    out_text(("(contacting " + engine + ")\n").c_str());
    out_flush();
    char raw[PATH_MAX_ORVEL], text[PATH_MAX_ORVEL];
    util_tmpfile_new(raw);
    util_tmpfile_new(text);
    int32_t rc = file_copy(url, raw, FO_WRITE | FO_NOCHECKSUM);
    if (rc == 0) rc = copytextfile(raw, text, 1);
    // The raw download is finished with whether or not the conversion worked; from here on each
    // return has only the converted copy to remove.
    unlink(raw);
    if (rc) {
        unlink(text);
        return rc;
    }
    const int fd = open(text, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        unlink(text);
        return err_rc(9610);
    }
    char buf[512];
    // The first block is read apart from the rest because it decides the case: no answer, an error
    // answer or markup to show.
    const ssize_t n = read(fd, buf, sizeof buf);
    // Declared before the cases part, so that it also covers the text net_search_error prints.
    net_link_guard links;
    if (n <= 0) {
        close(fd);
        unlink(text);
        out_text("no matches\n");
        return q.errnone ? 111 : 0;
    }
    if (n >= 2 && buf[0] == '+' && buf[1] == '+') {
        rc = net_search_error(buf, n, fd);
        close(fd);
        unlink(text);
        return rc;
    }
    out_text("\n");
    // The answer is current markup: the old help mode would show its braces.
    out_ovtx_reset();
    // One pending byte serves all blocks of the answer; a fresh one for each read would lose what
    // is carried across the boundary.
    uint8_t pending = 0;
    stream_markup(&pending, buf, n);
    for (ssize_t m; !break_flag && (m = read(fd, buf, sizeof buf)) > 0;) {
        ++poll_counter;
        stream_markup(&pending, buf, m);
    }
    out_flush();
    close(fd);
    unlink(text);
    return break_flag ? 1 : 0;
}

}  // namespace

int32_t net_search_cmd(tok_cursor* cur, cmd_ctx& ctx)
{
    search_request q;
    // The keywords are cut off by hand at the first comma outside quotes, so the syntax parser,
    // which refuses everything but options here, never sees them.
    const char* rest = tok_rest(cur);
    const char* comma = tok_find_unquoted(rest, [](const char* p) { return *p == ','; });
    q.keywords.assign(rest, comma ? static_cast<size_t>(comma - rest) : strlen(rest));
    if (comma) {
        tok_init(cur, comma);
    } else {
        tok_init(cur, "");
    }
    const syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                            .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                            .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, &ctx.syn, spec)) return rc;
    syn_block* b = &ctx.syn;
    q.errnone = syn_opt_onoff(b, "errnone", 7, 0) != 0;
    const bool everywhere = syn_opt_onoff(b, "everywhere", 1, 0) != 0;
    const bool filenames = syn_opt_onoff(b, "filenames", 1, 0) != 0;
    q.any = syn_opt_onoff(b, "or", 2, 0) != 0;
    const bool pkg = syn_opt_onoff(b, "pkg", 3, 0) != 0;
    const bool qrb = syn_opt_onoff(b, "qrb", 3, 1) != 0;
    const bool qj = syn_opt_onoff(b, "qj", 2, 1) != 0;
    const bool tocpkg = syn_opt_onoff(b, "tocpkg", 6, 0) != 0;
    const bool toc = syn_opt_onoff(b, "toc", 3, 0) != 0;
    q.window = syn_opt_onoff(b, "window", 6, 0) != 0;
    char engine[257] = "";
    syn_opt_string(b, "engine", 3, engine, sizeof engine);
    // Has to follow the last option lookup, since it rejects whatever has not been taken by then.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    q.engine = net_unquote(engine);
    if (pkg + tocpkg + toc > 1) return net_error("options tocpkg, toc, and pkg are mutually exclusive\n", 198);
    if (everywhere && filenames) return net_error("options everywhere and filenames are mutually exclusive\n", 198);
    if (filenames && (tocpkg || toc)) return net_error("option filenames may not be combined with tocpkg or toc\n", 198);
    // The filenames option gives "ff" even together with pkg; toc gives "td", pkg "pd", and tocpkg
    // or none of them "bd". The third letter is s only when qrb and qj are both on.
    q.code[0] = filenames ? 'f' : tocpkg ? 'b' : toc ? 't' : pkg ? 'p' : 'b';
    q.code[1] = filenames && !everywhere ? 'f' : 'd';
    q.code[2] = qrb && qj ? 's' : 'n';
    return net_search(q);
}

int32_t news_show()
{
    const bool results = net_in_results();
    const std::string url = net_news_url();
    char tmp[PATH_MAX_ORVEL];
    util_tmpfile_new(tmp);
    // The first try is quiet so that 601 can be shown as "(no news)" and count as success.
    int32_t rc = file_copy_checked(url.c_str(), tmp, FO_WRITE | FO_QUIET);
    if (rc) {
        unlink(tmp);
        if (!results) net_divider(2);
        if (rc == 601) {
            out_text("(no news)\n");
            return 0;
        }
        // Other failures are tried again without FO_QUIET, so that the copy can report the error
        // itself; if this try succeeds, the page is shown as usual.
        rc = file_copy_checked(url.c_str(), tmp, FO_WRITE);
        if (rc) {
            unlink(tmp);
            return rc;
        }
    }
    pkg_lines lines;
    const int32_t lrc = pkg_lines_load(tmp, &lines);
    unlink(tmp);
    if (lrc) return err_rc(9610);
    net_link_guard links;
    // The page is current markup: the old help mode would show its braces.
    out_ovtx_reset();
    // Lines longer than the reader keeps are left out whole; a first line
    // that is the markup header only says what the page is, as in a
    // search's answer, and is not shown.
    size_t pos = 0;
    const std::string& t = lines.text;
    bool first = true;
    while (pos < t.size()) {
        if (break_flag) break;
        size_t end = pos;
        while (end < t.size() && t[end] != '\n' && t[end] != '\r') ++end;
        size_t stop = end;
        while (stop > pos && t[stop - 1] == ' ') --stop;
        // Trailing blanks are ignored for this comparison only; a line that is printed keeps them.
        const bool header = first && t.compare(pos, stop - pos, "{ovtx}") == 0;
        first = false;
        // The length is in bytes without the line end: 199 is still printed, 200 is not.
        if (!header && end - pos <= 199) {
            out_ovtx(t.substr(pos, end - pos).c_str());
            out_text("\n");
        }
        // CR LF counts as one line end, so an empty line between two such pairs is printed once,
        // not doubled.
        if (end < t.size() && t[end] == '\r') ++end;
        if (end < t.size() && t[end] == '\n') ++end;
        pos = end;
    }
    out_ovtx_reset();
    if (!results) net_divider(2);
    return 0;
}

int32_t cmd_news(cmd_ctx& ctx)
{
    out_level_scope lv(OUT_TEXT);
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    net_state& st = net_st();
    st.viewer_mode = true;
    // Taken before news_show makes its temporary file, so that the purge can tell this command's
    // files from earlier ones. The purge and the clearing of viewer_mode run whatever news_show
    // returns.
    const int64_t mark = util_tmpfile_counter();
    const int32_t rc = news_show();
    util_tmpfiles_purge(mark);
    st.viewer_mode = false;
    return rc;
}
