// The _merge and _append commands: read the line once and hand the ds3
// engine (fileio/ds3) the keys, the file and the options.
#include "fileio/cmd/merge.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/varnames.h"
#include "fileio/cmd/file_varlist.h"
#include "fileio/ds3/ds3.h"
#include "fileio/file_names.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The argument of option NAME when it was given with one: *given tells
// whether it was. 0 or the code of a bad argument.
int32_t opt_arg(syn_block* b, const char* name, int min, bool* given, std::string* text)
{
    tok_cursor cur;
    *given = syn_opt_find(b, &cur, name, min, 1) != 0;
    // An absent option leaves *text untouched and succeeds, so the caller must test *given before
    // using the text.
    if (!*given) return 0;
    std::vector<char> buf(static_cast<size_t>(macrolen) + 1);
    if (int32_t rc = syn_opt_arg_text(&cur, buf.data())) return rc;
    *text = buf.data();
    while (!text->empty() && text->front() == ' ') text->erase(0, 1);
    while (!text->empty() && text->back() == ' ') text->pop_back();
    // Blanks at both ends are gone by now, and an option given with nothing but blanks yields an
    // empty text with *given true. The callers judge whether empty is acceptable; tabulate() does
    // so in check_tab_name.
    return 0;
}

// keep(varlist) against the using data's names.
int32_t choose_keep(void* arg, const char* names, const uint16_t* types, int32_t K, std::vector<int32_t>* vars)
{
    // arg is the keep_text of run, passed through dta_var_choice. The names come from the using
    // data rather than from memory, so the varlist can be resolved only once the engine calls back
    // with them.
    const std::string* text = static_cast<const std::string*>(arg);
    tok_cursor cur;
    tok_init(&cur, text->c_str());
    bool named = false;
    if (int32_t rc = file_varlist_parse(&cur, names, types, K, vars, &named)) return rc;
    // Whatever the varlist parser did not take is an error; without this test trailing text inside
    // keep() would be dropped silently.
    if (*tok_skip_blanks(&cur)) {
        out_level_scope lvl(OUT_ERROR);
        out_textf("%s invalid name\n", tok_skip_blanks(&cur));
        return 198;
    }
    return 0;
}

int32_t replace_without_update()
{
    out_level_scope lvl(OUT_ERROR);
    out_ovtx("option {bf:replace} may not be specified without {bf:update}\n");
    out_ovtx("{p 4 4 2}\nYou must specify options {bf:update} and {bf:replace}.\n{p_end}\n");
    out_ovtx("{p 4 4 2}\n{bf:merge}'s {bf:update} option specifies that\nmissing and \"\" values in the master be "
             "updated\nwith corresponding values from the using data when such\ncorresponding values exist.\nThey "
             "exist for variables that appear in both the master\nand using data where the observations match.\n"
             "{p_end}\n");
    out_ovtx("{p 4 4 2}\nOption {bf:replace} removes the caveat that original\nvalues are changed only when they "
             "contain missing\nor \"\".\nThe only values not replaced are when the using data\nthemselves contain "
             "missing or \"\".\n{p_end}\n");
    return 198;
}

// Checks that the name can be a new variable, then that memory does not hold it already. Variables
// count from 1 but their names lie in fixed slots from 0, so variable 3 is read at 2 *
// DS_NAME_SIZE. An existing name gives 110.
int32_t check_merge_name(const std::string& name)
{
    if (int32_t rc = syn_newvar_name_check(name.c_str())) return rc;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (name == ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE) {
            out_level_scope lvl(OUT_ERROR);
            out_textf("variable %s already defined\n", name.c_str());
            return 110;
        }
    return 0;
}

// The limit is 31 because run puts an underscore before the name when it sets the macro: 31
// characters become 32.
int32_t check_tab_name(const std::string& name)
{
    out_level_scope lvl(OUT_ERROR);
    if (name.empty()) {
        out_text("nothing found where local macro name expected\n");
        return 198;
    }
    if (name.size() > 31) {
        out_textf("local macro name %s too long\n", name.c_str());
        return 198;
    }
    return 0;
}

// The shared body of both commands. It parses the line, collects the options, checks what can be
// checked before any file is read, and runs the engine; the macro and the change mark are set only
// after the engine succeeds.
int32_t run(cmd_ctx& ctx, bool append)
{
    syn_block* b = &ctx.syn;
    const syn_cmd_spec line_spec{
        .tsops = SYN_REFUSED,
        .factor_vars = SYN_REFUSED,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = append ? SYN_REFUSED : SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;

    ds3_opts o;
    o.append = append;
    o.version = set_version;
    bool keep_given = false, merge_given = false, tab_given = false;
    std::string keep_text, merge_text, tab_text;
    if (int32_t rc = opt_arg(b, "keep", 4, &keep_given, &keep_text)) return rc;
    o.label = syn_opt_onoff(b, "label", 1, 1) != 0;
    o.notes = syn_opt_onoff(b, "notes", 4, 1) != 0;
    o.force = syn_opt_onoff(b, "force", 5, 0) != 0;
    if (!append) {
        o.keep = syn_opt_onoff(b, "keep", 1, 1) != 0;
        o.update = syn_opt_onoff(b, "update", 6, 0) != 0;
        o.replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
        o.uniqmaster = syn_opt_onoff(b, "uniqmaster", 5, 0) != 0;
        o.uniqusing = syn_opt_onoff(b, "uniqusing", 6, 0) != 0;
        // unique is shorthand for both sides. It only turns the two switches on, so leaving it out
        // does not undo uniqmaster or uniqusing given by themselves.
        if (syn_opt_onoff(b, "unique", 4, 0)) o.uniqmaster = o.uniqusing = true;
        o.warn = syn_opt_onoff(b, "warn", 4, 1) != 0;
        o.msginit = syn_opt_onoff(b, "msginit", 7, 0) != 0;
        if (int32_t rc = opt_arg(b, "_merge", 2, &merge_given, &merge_text)) return rc;
        if (int32_t rc = opt_arg(b, "tabulate", 8, &tab_given, &tab_text)) return rc;
    }
    // Must follow the last option lookup, since it refuses what nobody asked for. An _append line
    // with update or tabulate() fails here because the block above was skipped.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (o.replace && !o.update) return replace_without_update();

    // Merging needs variables in memory. Appending to an empty dataset is accepted from version
    // 1100 on; with set_version at 1000 it ends in error 3 just as _merge does.
    if (ds_K == 0 && (!append || set_version < 1100)) return err_rc(3);
    if (!append) {
        // Without _merge() the name ds3_opts starts with stays in place, and it goes through the
        // same check, so a variable of that name already in memory stops the command before the
        // file is touched.
        if (merge_given) o.merge_name = merge_text;
        if (int32_t rc = check_merge_name(o.merge_name)) return rc;
        if (tab_given)
            if (int32_t rc = check_tab_name(tab_text)) return rc;
        // With no varlist the keys stay empty, which is how the engine is told to match by
        // observation number.
        if (b->has_vl) o.keys.assign(b->vl_vr, b->vl_vr + b->vl_n);
    }
    // choice holds a pointer to keep_text, and o holds a pointer to choice. Both must outlive
    // ds3_run, so they are locals of this function and not of the block that sets them.
    const dta_var_choice choice{choose_keep, &keep_text};
    if (keep_given) o.keep_vars = &choice;

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "dta", 0, path);
    ds3_result result;
    if (int32_t rc = ds3_run(path, o, &result)) return rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    dm_note_data_change();
    // The five counts go into one macro, separated by single blanks: counts of 0, 3, 0, 2 and 12
    // give "0 3 0 2 12". tabulate(t) sets the macro named _t.
    if (tab_given) {
        std::string counts;
        for (int k = 0; k < 5; ++k) counts += (k ? " " : "") + std::to_string(result.counts[k]);
        mac_set(("_" + tab_text).c_str(), counts.c_str());
    }
    return 0;
}

}  // namespace

int32_t cmd__merge(cmd_ctx& ctx) { return run(ctx, false); }

int32_t cmd__append(cmd_ctx& ctx) { return run(ctx, true); }
