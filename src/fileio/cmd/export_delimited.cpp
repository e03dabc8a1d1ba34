// The _export_delimited command: its line parsed once, the file written by
// fio_export_delimited.
#include "fileio/cmd/export_delimited.h"

#include "core/output.h"
#include "core/strutil.h"
#include "fileio/export/export_delimited.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Options and their conflicts, in the order the command reads them. 0 or
// 198 after the message.
int32_t read_options(syn_block* b, fio_delim_opts* o)
{
    o->label = syn_opt_onoff(b, "label", 1, 1) != 0;
    const int comma = syn_opt_onoff(b, "comma", 1, 0);
    const int tab = syn_opt_onoff(b, "tab", 1, 0);
    // Two bytes hold one delimiter character and its NUL; an empty delim[0] is how the tests below
    // see that delimiter() was not given.
    char delim[2];
    syn_opt_words(b, "delimiter", 5, delim, sizeof delim, 1);
    o->names = syn_opt_onoff(b, "names", 1, 1) != 0;
    const int noquote = syn_opt_onoff(b, "noquote", 3, 0);
    const int quote = syn_opt_onoff(b, "quote", 1, 0);
    o->replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    o->datafmt = syn_opt_onoff(b, "datafmt", 7, 0) != 0;
    o->exceldquotes = syn_opt_onoff(b, "exceldquotes", 6, 1) != 0;

    // One message at most: with delimiter(), comma and tab all given, the first test matches and
    // the message names comma and delimiter().
    const char* conflict = nullptr;
    if (delim[0] && comma)
        conflict = "both comma and delimiter() not allowed\n";
    else if (delim[0] && tab)
        conflict = "both tab and delimiter() not allowed\n";
    else if (tab && comma)
        conflict = "both tab and comma not allowed\n";
    if (conflict) {
        out_set_level(OUT_ERROR);
        out_text(conflict);
        return 198;
    }
    // Past the conflict tests at most one of the three is set, so this branch takes both an
    // explicit comma and a line that names no delimiter.
    if (comma || (!tab && !delim[0]))
        o->delimiter = ',';
    else if (tab)
        o->delimiter = '\t';
    else
        o->delimiter = delim[0];
    // quote is tested first, so it wins when quote and noquote are both given; that pair is not
    // treated as a conflict.
    o->quote = quote ? FIO_QUOTE_ALWAYS : noquote ? FIO_QUOTE_NEVER : FIO_QUOTE_AS_NEEDED;
    // Comes last because an option that has not been read by now counts as left over.
    return syn_opts_leftover(b);
}

// The writer's observation test: arg is the syn_block of the command line, handed over in
// cmd__export_delimited.
bool export_keep_obs(void* arg, uint32_t o) { return util_if_true_in(static_cast<const syn_block*>(arg), o) != 0; }

}  // namespace

int32_t cmd__export_delimited(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{.using_file = SYN_REQUIRED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    fio_delim_opts o;
    if (int32_t rc = read_options(b, &o)) return rc;
    fio_default_ext(b->using_fn, PATH_MAX_ORVEL, ".csv");
    // The test points into ctx.syn and lives on this stack frame, which is enough for a writer
    // that runs to its end within this call. Without an if condition the writer gets a null test
    // and just the observation range.
    const fio_obs_test test{export_keep_obs, b};
    return fio_export_delimited(b->using_fn, o, b->vl_vr, b->vl_n, b->in_first, b->in_last, b->has_if ? &test : nullptr);
}
