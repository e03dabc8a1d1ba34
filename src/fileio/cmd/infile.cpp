// The infile and infix commands: their lines read once, the data read by
// the text engine. A read that fails leaves the data in memory as they
// were: with clear the new data are built beside the old ones and replace
// them only at the end; without it the dataset was empty and is emptied
// again.
#include "fileio/cmd/infile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "fileio/cmd/clear_option.h"
#include "fileio/file_names.h"
#include "fileio/reload.h"
#include "fileio/text/dictionary.h"
#include "fileio/text/infile_free.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

bool keep_if(void* user, int64_t obs) { return util_if_true_in(static_cast<const syn_block*>(user), obs) != 0; }

// The rest of the line after the dictionary or the specifications: if, in
// (counted in the file) and options; no varlist.
int32_t parse_rest(cmd_ctx& ctx, bool using_required)
{
    syn_block* b = &ctx.syn;
    const syn_cmd_spec line_spec{
        .range = 2,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = using_required ? SYN_REQUIRED : SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    return syn_parse_as(&ctx.cur, b, line_spec);
}

io_dct_env dct_env()
{
    io_dct_env env;
    env.stype = syn_storage_type;
    env.default_type = ST_FLOAT;
    env.max_entries = static_cast<int32_t>(ds_maxvar) - 1;
    env.old_version = set_version < 1300;
    return env;
}

io_dct_read_opts read_opts(const syn_block* b)
{
    io_dct_read_opts o;
    if (b->has_in) {
        o.in_first = b->in_first;
        o.in_last = b->in_last;
    }
    if (b->has_if) {
        o.keep = keep_if;
        o.user = const_cast<syn_block*>(b);
    }
    return o;
}

// Opens a data file given by name (".raw" added) into src. 0 or the code.
int32_t open_data(const char* given, io_dct_reader* src)
{
    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(given, "raw", 0, path);
    return src->src.open(path);
}

// After the dictionary: the rest of the line, the data file, the data.
int32_t read_with_dictionary(cmd_ctx& ctx, io_dct* d, io_dct_reader* dict_src, bool infile, bool using_required)
{
    if (int32_t rc = io_dct_make_vars(d, syn_newvar)) return rc;
    if (int32_t rc = parse_rest(ctx, using_required)) return rc;
    syn_block* b = &ctx.syn;
    char data[PATH_MAX_ORVEL] = {};
    const int has_using_opt = syn_opt_saving(b, 1, data, 0);
    if (infile) {
        d->automatic = syn_opt_onoff(b, "automatic", 1, 0) != 0;
        d->ebcdic = syn_opt_onoff(b, "ebcdic", 6, 0) != 0;
    }
    syn_opt_onoff(b, "clear", 5, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    auto other = std::make_unique<io_dct_reader>();
    io_dct_reader* src = dict_src;
    if (has_using_opt) {
        if (int32_t rc = open_data(data, other.get())) return rc;
        src = other.get();
    } else if (using_required) {
        if (int32_t rc = open_data(b->using_fn, other.get())) return rc;
        src = other.get();
    } else if (d->names_data) {
        if (open_data(d->datafile.c_str(), other.get())) return err_rc(614);
        src = other.get();
    }
    if (src != dict_src && dict_src) dict_src->src.close();
    const int32_t rc = io_dct_read_data(*d, src, read_opts(b));
    if (rc == 0 && d->automatic && ds_K > 0) fmt_fit_vlab_vars(1, ds_K);
    return rc;
}

// A dictionary file: the word after "using", ".dct" added, read and echoed.
int32_t read_dictionary_file(cmd_ctx& ctx, bool infix, io_dct* d, io_dct_reader* src)
{
    char given[PATH_MAX_ORVEL];
    if (tok_get_word(&ctx.cur, given) != 0 || !given[0]) return err_rc(198);
    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(given, "dct", 0, path);
    if (int32_t rc = src->src.open(path)) return rc;
    const io_dct_env env = dct_env();
    if (int32_t rc = io_dct_read(src, infix, env, d)) return rc;
    return io_dct_finish(d);
}

int32_t infile_dictionary(cmd_ctx& ctx)
{
    auto d = std::make_unique<io_dct>();
    auto src = std::make_unique<io_dct_reader>();
    if (int32_t rc = read_dictionary_file(ctx, false, d.get(), src.get())) return rc;
    return read_with_dictionary(ctx, d.get(), src.get(), true, false);
}

int32_t infile_free(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = 2,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 0,
        .skip = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;

    io_infile_opts o;
    o.automatic = syn_opt_onoff(b, "automatic", 1, 0) != 0;
    o.pipe = syn_opt_onoff(b, "pipe", 4, 0) != 0;
    const int32_t byvar = syn_opt_long(b, "byvariable", 1, INT32_MIN);
    const bool has_byvar = b->last_found != 0;
    syn_opt_onoff(b, "clear", 5, 0);
    if (has_byvar) {
        // As many observations as the dataset may hold.
        const int64_t hi = std::min<int64_t>(dm_obs_limit(), 2147483619);
        if (byvar < 1 || byvar > hi) return syn_check_obs_total("byvariable", byvar, 1, hi);
        if (b->has_if) return err_not_allowed("if");
        o.byvariable = byvar;
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    bool any = false;
    for (int32_t i = 0; i < b->vl_n; ++i) {
        o.vars.push_back(b->vl_vr[i] > 0 ? b->vl_vr[i] : 0);
        any = any || b->vl_vr[i] > 0;
    }
    if (!any) return err_rc(102);
    if (b->has_in) {
        o.in_first = b->in_first;
        o.in_last = b->in_last;
    } else if (has_byvar) {
        o.in_last = byvar;
    }
    if (b->has_if) {
        o.keep = keep_if;
        o.user = b;
    }
    o.old_version = set_version < 1300;
    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "raw", 0, path);
    const int32_t rc = io_infile_read(path, o);
    if (rc == 0 && o.automatic && ds_K > 0) fmt_fit_vlab_vars(1, ds_K);
    return rc;
}

int32_t infix_read(cmd_ctx& ctx)
{
    auto d = std::make_unique<io_dct>();
    tok_cursor peek;
    tok_save_full(&ctx.cur, &peek);
    if (std::string(tok_next(&peek, tok_delims_std)) == "using") {
        tok_next(&ctx.cur, tok_delims_std);
        auto src = std::make_unique<io_dct_reader>();
        if (int32_t rc = read_dictionary_file(ctx, true, d.get(), src.get())) return rc;
        return read_with_dictionary(ctx, d.get(), src.get(), false, false);
    }
    // The specifications run to the first syntax word.
    const char* from = ctx.cur.pos;
    const char* to = from;
    for (;;) {
        const std::string w = tok_next(&ctx.cur, tok_delims_std);
        if (w.empty() || w == "using" || w == "if" || w == "in" || w == ",") {
            to = w.empty() ? ctx.cur.pos : ctx.cur.start;
            tok_unget(&ctx.cur);
            break;
        }
    }
    const std::string specs(from, static_cast<size_t>(to - from));
    const io_dct_env env = dct_env();
    if (int32_t rc = io_dct_parse_infix_text(specs.c_str(), env, d.get())) return rc;
    if (int32_t rc = io_dct_finish(d.get())) return rc;
    return read_with_dictionary(ctx, d.get(), nullptr, false, true);
}

// Runs a reader so that a failure before any observation was read, or a
// Break (the user abandoning the read), leaves the data in memory as they
// were (with clear) or none (without); a read that fails part way keeps
// the observations it completed.
struct job {
    cmd_ctx* ctx;
    int32_t (*read)(cmd_ctx&);
};

int32_t run_job(void* arg)
{
    job* j = static_cast<job*>(arg);
    return j->read(*j->ctx);
}

int32_t guarded(cmd_ctx& ctx, int32_t (*read)(cmd_ctx&))
{
    if (ctx.by.mode != 0) return err_rc(190);
    const bool clear = fio_line_has_clear(ctx.cur);
    if (!clear && (ds_N != 0 || ds_K != 0)) return err_rc(18);
    job j{&ctx, read};
    int32_t rc;
    bool kept = true;
    if (clear) {
        rc = fio_replace_dataset(run_job, &j, true, &kept);
    } else {
        rc = read(ctx);
        if (rc && (ds_N == 0 || rc == 1)) {
            dm_clear_data(false);
            kept = false;
        }
    }
    if (kept) ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

}  // namespace

int32_t cmd_infile(cmd_ctx& ctx)
{
    tok_cursor peek;
    tok_save_full(&ctx.cur, &peek);
    if (std::string(tok_next(&peek, tok_delims_std)) == "using") {
        tok_next(&ctx.cur, tok_delims_std);
        return guarded(ctx, infile_dictionary);
    }
    return guarded(ctx, infile_free);
}

int32_t cmd_infix(cmd_ctx& ctx) { return guarded(ctx, infix_read); }
