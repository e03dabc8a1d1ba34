// log html, texman, translate and webhtml: an ovtx file converted into an
// HTML fragment, TeX source or plain text.
#include "help/cmd/log_convert.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "fileio/file_names.h"
#include "help/ovtx_html.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// One word or quoted string of the line, quotes removed; empty when the
// line ends or a comma comes.
void read_name(tok_cursor& cur, char* dst)
{
    // dst must hold PATH_MAX_ORVEL characters; a longer name is cut to fit.
    const char* t = tok_next(&cur, tok_delims_word);
    if (!*t || strcmp(t, ",") == 0) {
        // The comma is put back because the option parser needs it at the start of its text.
        if (*t) tok_unget(&cur);
        dst[0] = 0;
        return;
    }
    std::string s = t;
    // Compound quotes take two characters at each end, so `"a b"' becomes a b. The length tests
    // keep the opening and closing quotes from being the same characters.
    if (s.size() >= 4 && s[0] == '`' && s[1] == '"' && s[s.size() - 2] == '"' && s.back() == '\'')
        s = s.substr(2, s.size() - 4);
    else if (s.size() >= 2 && s[0] == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    str_lcopy(dst, s.c_str(), PATH_MAX_ORVEL);
}

// Whether a name has a suffix: a "." among its last seven characters, not
// crossing a "/", ":" or "\".
bool has_suffix(const char* name)
{
    const size_t len = strlen(name);
    // Walks back from the end. "out.html" has a suffix, "dir.d/log" has none because the "/" is
    // met first, and "a.example" has none because its dot is eighth from the end.
    for (size_t i = len; i-- > 0 && len - i <= 7;) {
        if (name[i] == '.') return true;
        if (name[i] == '/' || name[i] == ':' || name[i] == '\\') return false;
    }
    return false;
}

// A script path given in parentheses, its quotes dropped.
const char* cgi_option(syn_block* b, const char* name, int min, char* dst, int size, const char* dflt)
{
    // Returns either dflt or dst itself, so the caller's buffer must last as long as the returned
    // pointer is used.
    if (!syn_opt_string(b, name, min, dst, size)[0]) return dflt;
    const size_t n = strlen(dst);
    if (n >= 2 && dst[0] == '"' && dst[n - 1] == '"') {
        // Source and target overlap, hence memmove; the terminator is not moved and must be set
        // again.
        memmove(dst, dst + 1, n - 2);
        dst[n - 2] = 0;
    }
    return dst;
}

bool conv_flag(syn_block* b, const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(b, &cur, name, min, 0) > 0;
}

}  // namespace

// Reads one or two file names, then the options, and passes the completed paths to
// log_convert_file. Everything on the line is checked before that call, so a bad option or width
// starts no conversion.
int32_t log_convert_cmd(cmd_ctx& ctx, int kind)
{
    if (!ctx.executing) return 0;
    static constexpr int MODES[] = {LOG_MODE_HTML, LOG_MODE_TEX, LOG_MODE_TEXT, LOG_MODE_WEBHTML};
    // Must precede the lookup, as kind indexes MODES directly.
    if (kind < 0 || kind > 3) return err_rc(198);
    const int mode = MODES[kind];

    char src[PATH_MAX_ORVEL], dst[PATH_MAX_ORVEL];
    read_name(ctx.cur, src);
    if (!src[0]) return err_rc(7197);
    read_name(ctx.cur, dst);
    // With one name, both files share it and differ by extension: "mylog" is read as ovtx and
    // written as html or log. A name with its own suffix cannot serve for both.
    if (!dst[0]) {
        if (has_suffix(src)) {
            out_level_scope lvl(OUT_ERROR);
            out_text("must specify file to be written if source has .suffix\n");
            return 198;
        }
        str_lcopy(dst, src, sizeof dst);
    }

    // The options, from their own copy of the rest of the line.
    const char* rest = tok_rest(&ctx.cur);
    // Sized to the rest of the line plus its terminator, so long options are not cut.
    auto opts = std::make_unique<char[]>(strlen(rest) + 1);
    strcpy(opts.get(), rest);
    tok_cursor cur;
    tok_init(&cur, opts.get());
    syn_block& b = ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(&cur, &b, line_spec)) return rc;
    log_convert_opts o;
    const bool replace = conv_flag(&b, "replace", 7);
    o.width = syn_opt_int(&b, "ll", 2, 79);
    o.book = conv_flag(&b, "book", 4);
    // An option is looked up only in the modes that use it. Elsewhere it stays unread and
    // syn_opts_leftover refuses it, for example yebf with translate or links with html.
    if (mode != LOG_MODE_TEXT) {
        o.yebf = conv_flag(&b, "yebf", 4);
        o.whbf = conv_flag(&b, "whbf", 4);
    }
    if (mode == LOG_MODE_TEX) o.links = conv_flag(&b, "links", 4);
    char helpcgi[PATH_MAX_ORVEL], searchcgi[PATH_MAX_ORVEL];
    if (mode == LOG_MODE_WEBHTML) {
        o.helpcgi = cgi_option(&b, "helpcgi", 7, helpcgi, sizeof helpcgi, o.helpcgi);
        o.searchcgi = cgi_option(&b, "searchcgi", 9, searchcgi, sizeof searchcgi, o.searchcgi);
    }
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    // Both ends are allowed; the default of 79 lies within them.
    if (int32_t rc = syn_check_range("ll", o.width, 40, 255)) return rc;

    util_expand_tilde(src, 0);
    util_expand_tilde(dst, 0);
    char src_path[PATH_MAX_ORVEL], dst_path[PATH_MAX_ORVEL];
    fio_path_with_ext(src, "ovtx", 1, src_path);
    // Plain text and TeX both get the log extension, the two HTML modes html.
    fio_path_with_ext(dst, (mode == LOG_MODE_TEXT || mode == LOG_MODE_TEX) ? "log" : "html", 1, dst_path);

    return log_convert_file(src_path, dst_path, replace, o, mode);
}
