// log html, texman, translate and webhtml: an ovtx file converted into an
// HTML fragment, TeX source or plain text.
#include "help/cmd/log_convert.h"

#include <cerrno>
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
#include "interp/cmd_ctx.h"
#include "interp/options.h"
#include "interp/syntax.h"

namespace {

// One word or quoted string of the line, quotes removed; empty when the
// line ends or a comma comes.
void read_name(tok_cursor& cur, char* dst)
{
    const char* t = tok_next(&cur, tok_delims_word);
    if (!*t || strcmp(t, ",") == 0) {
        if (*t) tok_unget(&cur);
        dst[0] = 0;
        return;
    }
    std::string s = t;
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
    for (size_t i = len; i-- > 0 && len - i <= 7;) {
        if (name[i] == '.') return true;
        if (name[i] == '/' || name[i] == ':' || name[i] == '\\') return false;
    }
    return false;
}

bool opt(syn_block* b, const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(b, &cur, name, min, 0) > 0;
}

// A failed write: the system's words for it (699 when the disk is full).
int32_t write_failure(int32_t rc, int err, const char* path)
{
    if (err == ENOSPC || err == EDQUOT) rc = 699;
    else if (rc != 602 && rc != 603 && rc != 608 && rc != 699) rc = 693;
    return file_error(rc, path);
}

}  // namespace

int32_t log_convert_cmd(cmd_ctx& ctx, int kind)
{
    if (!ctx.executing) return 0;
    static constexpr int MODES[] = {LOG_MODE_HTML, LOG_MODE_TEX, LOG_MODE_TEXT, LOG_MODE_WEBHTML};
    if (kind < 0 || kind > 3) return err_rc(198);
    const int mode = MODES[kind];

    char src[PATH_MAX_ORVEL], dst[PATH_MAX_ORVEL];
    read_name(ctx.cur, src);
    if (!src[0]) return err_rc(7197);
    read_name(ctx.cur, dst);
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
    auto opts = std::make_unique<char[]>(strlen(rest) + 1);
    strcpy(opts.get(), rest);
    tok_cursor cur;
    tok_init(&cur, opts.get());
    syn_block& b = ctx.syn;
    b.sp_vl = b.sp_if = b.sp_in = b.sp_wt = b.sp_exp = b.sp_using = SYN_REFUSED;
    b.sp_opts = SYN_OPTIONAL;
    if (int32_t rc = syn_parse(&cur, &b)) return rc;
    log_convert_opts o;
    const bool replace = opt(&b, "replace", 7);
    o.width = syn_opt_int(&b, "ll", 2, 79);
    o.book = opt(&b, "book", 4);
    if (mode != LOG_MODE_TEXT) {
        o.yebf = opt(&b, "yebf", 4);
        o.whbf = opt(&b, "whbf", 4);
    }
    if (mode == LOG_MODE_TEX) o.links = opt(&b, "links", 4);
    char helpcgi[SYN_USING_MAX], searchcgi[SYN_USING_MAX];
    if (mode == LOG_MODE_WEBHTML) {
        if (syn_opt_string(&b, "helpcgi", 7, helpcgi, sizeof helpcgi)[0]) o.helpcgi = helpcgi;
        if (syn_opt_string(&b, "searchcgi", 9, searchcgi, sizeof searchcgi)[0]) o.searchcgi = searchcgi;
    }
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    if (int32_t rc = syn_check_range("ll", o.width, 40, 255)) return rc;

    util_expand_tilde(src, 0);
    util_expand_tilde(dst, 0);
    char src_path[PATH_MAX_ORVEL], dst_path[PATH_MAX_ORVEL];
    fio_path_with_ext(src, "ovtx", 1, src_path);
    fio_path_with_ext(dst, (mode == LOG_MODE_TEXT || mode == LOG_MODE_TEX) ? "log" : "html", 1, dst_path);

    int32_t rc = 0;
    io_bfile* in = io_bf_open(src_path, FO_READ, 8192, 1, &rc);
    if (!in) return rc;
    io_bfile* out = io_bf_open(dst_path, replace ? (FO_WRITE | FO_REPLACE) : static_cast<uint32_t>(FO_WRITE), 65536, 1, &rc);
    if (!out) {
        io_bf_close(in);
        return rc;
    }
    // The target is written beside its place and only put there whole: a
    // failed or interrupted conversion leaves no partial file.
    out->erase_on_failure = 1;
    io_bf_set_noisy(out, 0);

    rc = log_convert_markup(in, out, o, mode);
    int err = 0;
    io_bf_close(in);
    if (rc == 0) {
        errno = 0;
        const int64_t f = io_bf_flush(out);
        err = errno;
        if (f < 0) rc = static_cast<int32_t>(-f);
    }
    if (rc) {
        out->failed = 1;
        io_bf_close(out);
        if (rc == 1 || rc == 9813) return rc;
        return write_failure(rc, err, dst_path);
    }
    errno = 0;
    rc = io_bf_close(out);
    if (rc) return write_failure(rc, errno, dst_path);
    out_level_scope lvl(OUT_TEXT);
    out_text("(file ");
    out_text(dst_path);
    out_text(" written)\n");
    return 0;
}
