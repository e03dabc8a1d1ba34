/*
 * Reads a file name and its options, computes the checksum of that local or remote file into one
 * checksum_result, and then either hands the result to checksum_write_sum or prints it and posts
 * it to r(). The two endings exclude each other: a run that writes a .sum file returns before the
 * display and before r() is cleared. Messages use the name as typed, while the file is opened
 * through a separate working copy of the path.
 */
#include "data/cmd/checksum_cmd.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/checksum.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_checksum(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    syn_block* b = &ctx.syn;
    // This comes before the parse because the spec below demands a using file, while the command
    // is typed with a bare file name.
    syn_imply_using(cur);
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(cur, b, line_spec)) return rc;
    const std::string name = b->using_fn;

    char saving[PATH_MAX_ORVEL] = {};
    const int saving_form = syn_opt_saving(b, 2, saving, 1);
    bool save = false, replace = false;
    // The save and replace options are read only when saving() is absent; typed beside it, they
    // stay unread for syn_opts_leftover to find.
    if (!saving_form) {
        save = syn_opt_onoff(b, "save", 4, 0) != 0;
        if (save) replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    } else {
        replace = saving_form == 2;
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    char path[PATH_MAX_ORVEL];
    str_lcopy(path, name.c_str(), sizeof path);
    checksum_result r;
    if (file_is_url(path)) {
        // The file door fetches a copy of the remote file; its checksum is
        // the file's.
        const int fd = file_open(path, FO_READ, nullptr);
        // A negative descriptor is a negated return code.
        if (fd < 0) return -fd;
        const int got = checksum_fd(fd, &r);
        file_close(fd);
        // Result 3 ends the command with code 1 and no message, as case 3 does for local files.
        if (got) return got == 3 ? 1 : file_error(692, name.c_str());
    } else {
        util_expand_tilde(path, 0);
        switch (checksum_file(path, &r)) {
        case 1: return file_error(601, name.c_str());
        case 2: return file_error(692, name.c_str());
        case 3: return 1;
        case 4:
            file_error_msg(name.c_str(), "is a directory");
            return 603;
        default: break;
        }
    }

    if (saving_form) return checksum_write_sum(saving, r, replace);
    if (save) {
        // The last component with its extension removed, plus ".sum", in
        // the working directory.
        std::string base = name;
        const size_t slash = base.find_last_of('/');
        if (slash != std::string::npos) base = base.substr(slash + 1);
        const size_t dot = base.find_last_of('.');
        // The test dot > 0 keeps a name that starts with its only dot: "data/auto.dta" gives
        // "auto.sum", but ".profile" gives ".profile.sum".
        if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
        return checksum_write_sum((base + ".sum").c_str(), r, replace);
    }

    out_textf("Checksum for %s = %u, size = %" PRIu64 "\n", name.c_str(), r.checksum, r.length);
    res_r_clear();
    res_r_post_scalar("version", RES_ORDINARY, r.version);
    res_r_post_scalar("filelen", RES_ORDINARY, static_cast<double>(r.length));
    res_r_post_scalar("checksum", RES_ORDINARY, r.checksum);
    res_legacy_slots[1] = r.version;
    res_legacy_slots[2] = static_cast<double>(r.length);
    res_legacy_slots[3] = r.checksum;
    return 0;
}
