#include "interp/cmd/sysdir_cmd.h"

#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/autoload.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/discard.h"
#include "interp/syntax/names.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd_sysdir(cmd_ctx& ctx)
{
    if (err_by_active) return err_rc(190);
    tok_cursor* cur = &ctx.cur;
    std::string word = tok_next(cur, tok_delims_std);
    if (word.empty() || tok_abbrev_match(word.c_str(), "list", 1)) {
        if (*tok_next(cur, tok_delims_std)) return err_rc(198);
        return path_sysdir_list();
    }
    if (word != "set") return err_rc(198);

    std::string code = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_check_name(code.c_str(), 1)) return rc;
    const char* t = tok_next(cur, tok_delims_word);
    if (*t == '"') ++t;
    std::string dir = t;
    if (dir.empty()) return err_rc(198);
    if (dir.size() > PATH_SYSDIR_MAX || (dir.size() == PATH_SYSDIR_MAX && dir.back() != '/')) {
        out_level = OUT_ERROR;
        out_text("directory name too long\n");
        return 198;
    }
    if (*tok_next(cur, tok_delims_word)) return err_rc(198);
    if (code == "ORVEL") {
        out_level = OUT_ERROR;
        out_text("may not reset ORVEL directory\n");
        return 198;
    }
    if (!path_sysdir(code.c_str())) return err_not_found(code.c_str());
    return path_sysdir_set(code.c_str(), dir.c_str());
}

int32_t cmd_discard(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    discard_all();
    return 0;
}
