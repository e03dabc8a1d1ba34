/*
 * Runs outfile and outsheet, which write the data in memory as text. Both take the same path:
 * textout_parse reads the line into the command's syntax block, an options function fills the
 * writer's option struct and refuses bad combinations, and the filename gets a default extension
 * before the writer is called. The block stays in use during the write, because the if test
 * evaluates its condition from it.
 */
#include "fileio/cmd/textout.h"

#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "fileio/export/outfile.h"
#include "fileio/export/outsheet.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Matches the writers' callback form; arg is the syntax block that the commands put into
// fio_obs_test.
bool textout_keep_obs(void* arg, uint32_t o) { return util_if_true_in(static_cast<const syn_block*>(arg), o) != 0; }

int32_t textout_parse(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    return syn_parse_as(&ctx.cur, b, line_spec);
}

// Returns 198 after the message, so the caller can end the command in one statement.
int32_t textout_refuse(const char* message)
{
    out_set_level(OUT_ERROR);
    out_text(message);
    return 198;
}

// The options of outfile; an option outside its combination stays unread
// and the leftover check refuses it.
int32_t outfile_options(syn_block* b, io_outfile_opts* o)
{
    o->runtogether = syn_opt_onoff(b, "runtogether", 11, 0) != 0;
    o->replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    // runtogether allows no layout option but replace. The others are not looked for, so
    // "runtogether comma" leaves comma unread and is refused.
    if (o->runtogether) {
        o->label = false;
        o->quote = false;
        return syn_opts_leftover(b);
    }
    o->label = syn_opt_onoff(b, "label", 1, 1) != 0;
    o->dictionary = syn_opt_onoff(b, "dictionary", 1, 0) != 0;
    if (!o->dictionary) {
        o->comma = syn_opt_onoff(b, "comma", 1, 0) != 0;
        o->wide = syn_opt_onoff(b, "wide", 1, 0) != 0;
        o->quote = syn_opt_onoff(b, "quote", 1, 1) != 0;
        // missing belongs to comma; without comma it stays unread and is refused as well.
        if (o->comma) o->missing = syn_opt_onoff(b, "missing", 1, 0) != 0;
    }
    o->fjs = syn_opt_onoff(b, "fjs", 3, 0) != 0;
    // Below version 800 rjs is on unless turned off, so finding both set does not yet prove that
    // the user typed both.
    o->rjs = syn_opt_onoff(b, "rjs", 3, set_version < 800) != 0;
    if (o->rjs && o->fjs) {
        // Under old versions rjs is the default; fjs then replaces it.
        if (set_version >= 800 || syn_opt_onoff(b, "rjs", 3, 0)) return textout_refuse("options -rjs- and -fjs- may not be combined\n");
        o->rjs = false;
    }
    return syn_opts_leftover(b);
}

int32_t outsheet_options(syn_block* b, io_outsheet_opts* o)
{
    const int comma = syn_opt_onoff(b, "comma", 1, 0);
    // One character and its NUL, so delimiter() can supply a single character.
    char delim[2] = {};
    syn_opt_words(b, "delimiter", 5, delim, sizeof delim, 1);
    o->names = syn_opt_onoff(b, "names", 1, 1) != 0;
    o->label = syn_opt_onoff(b, "label", 1, 1) != 0;
    o->quote = syn_opt_onoff(b, "quote", 1, 1) != 0;
    o->replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    if (comma && delim[0]) return textout_refuse("both comma and delimiter() not allowed\n");
    // delimiter() comes first, then comma, then the tab as default.
    o->delimiter = delim[0] ? delim[0] : comma ? ',' : '\t';
    return syn_opts_leftover(b);
}

}  // namespace

int32_t cmd_outfile(cmd_ctx& ctx)
{
    if (int32_t rc = textout_parse(ctx)) return rc;
    syn_block* b = &ctx.syn;
    io_outfile_opts o;
    if (int32_t rc = outfile_options(b, &o)) return rc;
    // This follows the options because dictionary decides the extension: "using x" gives x.dct
    // with it and x.raw without.
    fio_default_ext(b->using_fn, PATH_MAX_ORVEL, o.dictionary ? ".dct" : ".raw");
    const fio_obs_test test{textout_keep_obs, b};
    // A null test stands for no if condition, which spares the writer a call per observation.
    return io_outfile(b->using_fn, o, b->vl_vr, b->vl_n, b->in_first, b->in_last, b->has_if ? &test : nullptr);
}

int32_t cmd_outsheet(cmd_ctx& ctx)
{
    if (int32_t rc = textout_parse(ctx)) return rc;
    syn_block* b = &ctx.syn;
    io_outsheet_opts o;
    if (int32_t rc = outsheet_options(b, &o)) return rc;
    fio_default_ext(b->using_fn, PATH_MAX_ORVEL, ".out");
    const fio_obs_test test{textout_keep_obs, b};
    return io_outsheet(b->using_fn, o, b->vl_vr, b->vl_n, b->in_first, b->in_last, b->has_if ? &test : nullptr);
}
