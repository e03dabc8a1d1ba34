// The _describe command: the data in memory, or a file after "using", whose
// words before "using" are matched against the file's names.
#include "fileio/cmd/describe.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/describe.h"
#include "fileio/dta/describe_using.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

// The words before "using" are names and patterns of the file's variables:
// "*", "?" and "~" stay inside a word.
constexpr char NAME_DELIMS[] = " \\\"'`:;,<>/!@|#$%^&()-+=[]{}";

struct file_words {
    std::vector<std::string> words;
    const char* path;
};

// A word that names no variable (or too many): the line and where the
// file is; returns 111.
int32_t msg_var_error(const std::string& line, const char* path)
{
    out_set_level(OUT_ERROR);
    out_ovtx("{p 0 4 2}\n");
    out_text_keepclass(line.c_str());
    out_ovtx("in file ");
    out_text_keepclass(path);
    out_ovtx("\n");
    out_ovtx("{p_end}\n");
    return 111;
}

// The variables the words name, in the order of the words; 0 or 111 after
// the message.
int32_t describe_choose_vars(void* arg, const char* names, const uint16_t*, int32_t K, std::vector<int32_t>* vars)
{
    const file_words* fw = static_cast<const file_words*>(arg);
    for (const std::string& w : fw->words) {
        const char* name = w.c_str();
        if (w.find_first_of("*?~") == std::string::npos) {
            int32_t found = 0;
            for (int32_t v = 0; v < K && !found; ++v)
                if (strcmp(names + static_cast<size_t>(v) * DS_NAME_SIZE, name) == 0) found = v + 1;
            if (!found) return msg_var_error("variable " + w + " not found\n", fw->path);
            vars->push_back(found);
            continue;
        }
        const bool tilde = w.find('~') != std::string::npos;
        std::string pattern = w;
        for (char& c : pattern)
            if (c == '~') c = '*';
        int32_t matched = 0;
        for (int32_t v = 0; v < K; ++v) {
            const char* n = names + static_cast<size_t>(v) * DS_NAME_SIZE;
            if (!syn_wild_match(pattern.c_str(), static_cast<int32_t>(pattern.size()), n,
                                static_cast<int32_t>(strlen(n))))
                continue;
            if (tilde && matched) return msg_var_error(w + " matches more than one variable\n", fw->path);
            ++matched;
            vars->push_back(v + 1);
        }
        if (!matched) return msg_var_error("no variables found matching " + w + "\n", fw->path);
    }
    return 0;
}

int32_t describe_using(tok_cursor* cur)
{
    // The words before "using" name variables of the file, not of the
    // dataset in memory: they are taken aside, and the standard parser
    // reads the rest of the line from "using" on.
    file_words fw;
    tok_cursor scan;
    tok_save_full(cur, &scan);
    const char* from_using = nullptr;
    for (;;) {
        const char* t = tok_next(&scan, NAME_DELIMS);
        if (!*t || strcmp(t, ",") == 0) break;
        if (strcmp(t, "using") == 0) {
            from_using = tok_last_start(&scan);
            break;
        }
        fw.words.emplace_back(t);
    }
    tok_cursor rest;
    tok_init(&rest, from_using ? from_using : tok_rest(cur));
    syn_local_block local;
    if (local.init_rc()) return local.init_rc();
    syn_block* b = local.get();
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&rest, b, line_spec)) return rc;
    dta_describe_opts o;
    o.is_short = syn_opt_onoff(b, "short", 1, 0) != 0;
    o.detail = syn_opt_onoff(b, "detail", 1, 0) != 0;
    o.varlist = syn_opt_onoff(b, "varlist", 4, 0) != 0;
    o.date = syn_opt_onoff(b, "date", 2, 1) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    char path[PATH_MAX_ORVEL];
    str_lcopy(path, b->using_fn, sizeof path);
    fio_default_ext(path, sizeof path, ".dta");
    fw.path = path;
    const dta_var_choice vars{describe_choose_vars, &fw};
    return dta_describe(path, o, fw.words.empty() ? nullptr : &vars);
}

int32_t describe_memory(cmd_ctx& ctx)
{
    dm_describe_post_changed();
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = SYN_REFUSED,
        .factor_vars = SYN_REFUSED,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    dm_describe_opts o;
    o.is_short = syn_opt_onoff(b, "short", 1, 0) != 0;
    o.detail = syn_opt_onoff(b, "detail", 1, 0) != 0;
    o.date = syn_opt_onoff(b, "date", 2, 1) != 0;
    o.all = syn_opt_onoff(b, "all", 3, 0) != 0;
    o.varlist = syn_opt_onoff(b, "varlist", 4, 0) != 0;
    o.numbers = syn_opt_onoff(b, "numbers", 1, 0) != 0;
    o.fullnames = syn_opt_onoff(b, "fullnames", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (o.numbers && o.fullnames) {
        out_set_level(OUT_ERROR);
        out_text("options numbers and fullnames may not be combined\n");
        return 198;
    }

    // Without a varlist the parser lists every variable but the
    // estimation-sample marker, which the option all shows too.
    const bool typed = b->has_vl != 0;
    std::vector<int32_t> vars;
    if (!typed && o.all) {
        for (uint32_t v = 1; v <= ds_K; ++v) vars.push_back(static_cast<int32_t>(v));
    } else {
        for (int32_t i = 0; i < b->vl_n; ++i)
            if (b->vl_vr[i] > 0) vars.push_back(b->vl_vr[i]);
    }
    const char* fn = mac_find("S_FN");
    const char* fndate = mac_find("S_FNDATE");
    return dm_describe_data(o, vars, typed, fn ? fn : "", fndate ? fndate : "");
}

}  // namespace

int32_t cmd__describe(cmd_ctx& ctx)
{
    dm_describe_post_sizes();
    tok_cursor scan;
    tok_save_full(&ctx.cur, &scan);
    for (;;) {
        const char* t = tok_next(&scan, tok_delims_std);
        if (!*t || strcmp(t, ",") == 0) break;
        if (strcmp(t, "using") == 0) return describe_using(&ctx.cur);
    }
    return describe_memory(ctx);
}
