#include "data/cmd/filefilter_cmd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/filefilter.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr int ffc_SEQ_MAX = 1024;  // from() and to() hold at most 1,023 bytes

int32_t ffc_message(const char* text)
{
    out_level = OUT_ERROR;
    out_text(text);
    out_newline();
    return 198;
}

void ffc_post(int64_t occurrences, double from_len, double to_len)
{
    res_r_post_scalar("occurrences", RES_ORDINARY, static_cast<double>(occurrences));
    res_r_post_scalar("bytes_from", RES_ORDINARY, from_len);
    res_r_post_scalar("bytes_to", RES_ORDINARY, to_len);
    res_legacy_slots[1] = static_cast<double>(occurrences);
    res_legacy_slots[2] = from_len;
    res_legacy_slots[3] = to_len;
}

// The name as the file door opens it: a leading tilde expanded.
std::string ffc_local_name(const char* given)
{
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, given, sizeof path);
    util_expand_tilde(path, 0);
    return path;
}

// A folder holds no bytes to read and takes none.
int32_t refuse_folder(const char* name)
{
    file_error_msg(name, "is a directory");
    return 603;
}

}  // namespace

int32_t cmd_filefilter(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    char old_name[TOK_MAX + 1], new_name[TOK_MAX + 1];
    if (tok_get_word(cur, old_name) || tok_get_word(cur, new_name)) return ffc_message("invalid file specification");
    syn_block* b = &ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;

    char from_text[ffc_SEQ_MAX] = {}, to_text[ffc_SEQ_MAX] = {};
    syn_opt_string(b, "from", 1, from_text, sizeof from_text);
    const bool has_from = b->last_found != 0;
    syn_opt_string(b, "to", 1, to_text, sizeof to_text);
    const bool has_to = b->last_found != 0;
    const bool a2e = syn_opt_onoff(b, "ascii2ebcdic", 12, 0) != 0;
    const bool alt = syn_opt_onoff(b, "ascii2altebcdic", 15, 0) != 0;
    const bool e2a = syn_opt_onoff(b, "ebcdic2ascii", 12, 0) != 0;
    const bool replace = syn_opt_onoff(b, "replace", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const int conversions = a2e + alt + e2a;
    if (conversions > 1) return ffc_message("only one of ascii2ebcdic, ascii2altebcdic, or ebcdic2ascii is allowed");
    std::string from, to;
    if (!conversions) {
        if (!has_from) return ffc_message("from() required");
        if (!has_to) return ffc_message("to() required");
        if (int32_t rc = filefilter_unescape(from_text, &from)) return rc;
        if (int32_t rc = filefilter_unescape(to_text, &to)) return rc;
    } else {
        if (from_text[0]) return ffc_message("from() not allowed with ascii2ebcdic, ascii2altebcdic, or ebcdic2ascii");
        if (to_text[0]) return ffc_message("to() not allowed with ascii2ebcdic, ascii2altebcdic, or ebcdic2ascii");
        // No second EBCDIC table is defined: refuse it rather than write an
        // empty file and report success.
        if (alt) return ffc_message("option ascii2altebcdic not allowed");
    }

    const std::string old_path = ffc_local_name(old_name), new_path = ffc_local_name(new_name);
    struct stat old_st, new_st;
    if (stat(old_path.c_str(), &old_st) != 0) return file_error(601, old_name);
    const bool new_exists = stat(new_path.c_str(), &new_st) == 0;
    if (new_exists && !replace) return file_error(602, new_name);
    // Two names of one file (the same name, ./a.txt, a link) would truncate
    // the file while it is read.
    if (old_path == new_path || (new_exists && old_st.st_dev == new_st.st_dev && old_st.st_ino == new_st.st_ino)) {
        out_level = OUT_ERROR;
        out_newline();
        out_textf("%s and %s must be different.\n", old_name, new_name);
        return 602;
    }
    if (!conversions && from.empty()) {
        out_level = OUT_TEXT;
        out_text("(from() option is empty, therefore whole operation");
        out_text(" is irrelevant;");
        out_text(" input file will be copied to output file)\n");
    }

    char source[PATH_MAX_ORVEL];
    str_lcopy(source, old_path.c_str(), sizeof source);
    // Through the door: a FIFO's wait ends on a Break, a folder is refused.
    const int in = file_open(source, FO_READ | FO_QUIET, nullptr);
    if (in == -1) return 1;
    if (in == -603 && S_ISDIR(old_st.st_mode)) return refuse_folder(old_name);
    if (in < 0) return file_error(603, old_name);
    int32_t rc = 0;
    char target[PATH_MAX_ORVEL];
    str_lcopy(target, new_path.c_str(), sizeof target);
    // The new file is written beside its name and renamed over it at the
    // end, so a failure leaves an earlier file of that name as it was.
    io_bfile* out = new_exists && S_ISDIR(new_st.st_mode)
                        ? nullptr
                        : io_bf_open(target, FO_WRITE | FO_REPLACE | FO_PUBLIC | FO_QUIET, 1 << 20, 1, &rc);
    if (!out) {
        file_close(in);
        if (rc == 1) return 1;
        if (new_exists && S_ISDIR(new_st.st_mode)) return refuse_folder(new_name);
        return file_error(603, new_name);
    }
    res_r_clear();
    const filefilter_counts c = conversions ? filefilter_convert(in, out, a2e ? filefilter_a2e : filefilter_e2a())
                                            : filefilter_replace(in, out, from, to);
    file_close(in);
    // A Break, while a read or a write waited or as an endless stream was
    // read, or a write that failed: the new file is abandoned.
    if (c.broken || out->rc) {
        const int32_t wrc = out->rc;
        out->failed = 1;
        out->erase_on_failure = 1;
        io_bf_close(out);
        if (c.broken || wrc == 1) return 1;
        return file_error(699, new_name);
    }
    const double from_len = conversions ? 256 : static_cast<double>(from.size());
    const double to_len = conversions ? 256 : static_cast<double>(to.size());
    if (c.read_failed) {
        out->failed = 1;
        io_bf_close(out);
        ffc_post(0, from_len, to_len);
        return file_error(692, old_name);
    }
    if (int32_t wrc = io_bf_close(out)) return wrc == 602 ? wrc : file_error(wrc, new_name);
    if (new_exists) {
        out_level = OUT_TEXT;
        out_textf("(file %s was replaced)\n", new_name);
    }
    ffc_post(c.occurrences, from_len, to_len);
    return 0;
}
