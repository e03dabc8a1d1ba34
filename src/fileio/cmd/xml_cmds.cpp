// xmlsave and xmluse: their lines read once, the documents written and read
// by the XML engine (src/fileio/xml).
#include "fileio/cmd/xml_cmds.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/hooks.h"
#include "core/window_title.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "fileio/cmd/clear_option.h"
#include "fileio/dta/dta.h"
#include "fileio/file_names.h"
#include "fileio/reload.h"
#include "fileio/xml/xml_save.h"
#include "fileio/xml/xml_use.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Whether the line holds the word "using" before its options.
bool xml_line_has_using(const tok_cursor& cur)
{
    tok_cursor scan;
    tok_save_full(&cur, &scan);
    for (;;) {
        const std::string t = tok_next(&scan, tok_delims_std);
        if (t.empty() || t == ",") return false;
        if (t == "using") return true;
    }
}

// The doctype option: 0 absent, or the type; 198 after its message.
int32_t xml_doctype_opt(syn_block* b, int* type)
{
    char word[256] = {};
    *type = XML_DOCTYPE_NONE;
    syn_opt_string(b, "doctype", 3, word, sizeof word);
    std::string w = word;
    while (!w.empty() && w.front() == ' ') w.erase(0, 1);
    while (!w.empty() && w.back() == ' ') w.pop_back();
    if (w.empty()) return 0;
    if (w == "dta") {
        *type = XML_DOCTYPE_DTA;
    } else if (w == "excel") {
        *type = XML_DOCTYPE_EXCEL;
    } else {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid DTD specification ");
        out_text(w.c_str());
        out_text("\n");
        return 198;
    }
    return 0;
}

bool xml_keep_obs(void* arg, uint32_t o) { return util_if_true_in(static_cast<const syn_block*>(arg), o) != 0; }

int32_t xml_newvar(const char* name, uint16_t type) { return syn_newvar(name, type); }

int32_t xml_var_find(const char* name)
{
    const int32_t v = syn_var_find(name, 11, set_varabbrev ? 0 : 1);
    return v >= 1 && static_cast<uint32_t>(v) <= ds_K ? v : 0;
}

int32_t xml_check_name(const char* name) { return syn_check_name(name, 0); }

bool xml_is_reserved(const char* name) { return syn_is_reserved(name) != 0; }

struct xml_use_job {
    const char* path;
    const xml_use_opts* opts;
    xml_use_result result;
};

int32_t xml_use_fill(void* arg)
{
    xml_use_job* j = static_cast<xml_use_job*>(arg);
    return xml_use_file(j->path, *j->opts, &j->result);
}

int32_t xml_refuse_strls()
{
    {
        out_level_scope lv(OUT_ERROR);
        out_text("data cannot be saved because of strLs\n");
    }
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Data contain one or more {bf:strL} variables.  ");
    out_ovtx("Either {bf:drop} the {bf:strL} variables or use ");
    out_ovtx("{bf:recast} with the {bf:force} option to change ");
    out_ovtx("them to {bf:str}{it:#} variables.\n");
    out_ovtx("{p_end}\n");
    return 459;
}

}  // namespace

int32_t cmd_xmlsave(cmd_ctx& ctx)
{
    if (int32_t rc = err_old_cmd_bigdata("xmlsave", ds_N)) return rc;
    syn_block* b = &ctx.syn;
    const bool with_using = xml_line_has_using(ctx.cur);
    if (!with_using) tok_push_text(&ctx.cur, "using");
    const syn_cmd_spec line_spec{
        .varlist = with_using ? SYN_REQUIRED : SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    std::vector<int32_t> vars;
    for (int32_t i = 0; i < b->vl_n; ++i) {
        const int32_t v = b->vl_vr[i];
        if (v < 1 || strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) continue;
        vars.push_back(v);
    }
    if (vars.empty()) return err_rc(111);
    if (ds_N == 0) {
        err_rc(2000);
        return 2000;
    }
    for (uint32_t v = 0; v < ds_K; ++v)
        if (ds_typ[v] == ST_STRL) return xml_refuse_strls();

    xml_save_opts opts;
    opts.replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    opts.legible = syn_opt_onoff(b, "legible", 3, 0) != 0;
    opts.dtd = syn_opt_onoff(b, "dtd", 3, 0) != 0;
    int type = XML_DOCTYPE_NONE;
    if (int32_t rc = xml_doctype_opt(b, &type)) return rc;
    opts.excel = type == XML_DOCTYPE_EXCEL;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "xml", 1, path);
    const fio_obs_test test{xml_keep_obs, b};
    char timestamp[DTA_TIMESTAMP_SIZE];
    if (int32_t rc = xml_write_doc(path, opts, vars.data(), static_cast<int32_t>(vars.size()), b->in_first, b->in_last,
                                   b->has_if ? &test : nullptr, timestamp))
        return rc;
    mac_set("S_FN", path);
    gui_set_dataset_name(path);
    gui_refresh_title(0);
    mac_set("S_FNDATE", timestamp);
    return 0;
}

int32_t cmd_xmluse(cmd_ctx& ctx)
{
    const bool clear = fio_line_has_clear(ctx.cur);
    syn_block* b = &ctx.syn;
    const bool with_using = xml_line_has_using(ctx.cur);
    if (!with_using) tok_push_text(&ctx.cur, "using");
    const syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = with_using ? SYN_REQUIRED : SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    if (!clear && (ds_N != 0 || ds_K != 0)) return err_rc(18);

    xml_use_opts opts;
    if (int32_t rc = xml_doctype_opt(b, &opts.doctype)) return rc;
    char word[256] = {};
    syn_opt_words(b, "sheet", 5, word, 129, 1);
    opts.sheet = word;
    opts.given_sheet = !opts.sheet.empty();
    word[0] = 0;
    syn_opt_words(b, "cells", 4, word, 129, 1);
    opts.cells = word;
    opts.given_cells = !opts.cells.empty();
    opts.given_firstrow = opts.firstrow = syn_opt_onoff(b, "firstrow", 5, 0) != 0;
    opts.given_missing = opts.missing = syn_opt_onoff(b, "missing", 4, 0) != 0;
    opts.given_allstring = opts.allstring = syn_opt_onoff(b, "allstring", 3, 0) != 0;
    opts.given_datestring = opts.datestring = syn_opt_onoff(b, "datestring", 4, 0) != 0;
    opts.given_nocompress = opts.nocompress = syn_opt_onoff(b, "compress", 4, 1) == 0;
    syn_opt_onoff(b, "clear", 5, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    opts.newvar = xml_newvar;
    opts.var_find = xml_var_find;
    opts.check_name = xml_check_name;
    opts.is_reserved = xml_is_reserved;

    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "xml", 1, path);
    if (!file_exists(path)) return file_error(601, path);
    // With clear the document is read into a fresh dataset, which replaces
    // the one in memory only when the whole document was read: a failure
    // leaves the data, their labels and S_FN as they were. Without it the
    // dataset is empty and the value-label sets in memory stay beside the
    // document's (those of its sets they name are kept); a failure clears
    // what the read made, the sets with it.
    xml_use_job job{path, &opts, {}};
    int32_t rc;
    if (clear) {
        rc = fio_replace_dataset(xml_use_fill, &job);
    } else {
        rc = xml_use_fill(&job);
        if (rc) dm_clear_data(true);
    }
    if (rc) return rc;
    const xml_use_result& result = job.result;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    mac_set("S_FN", path);
    gui_set_dataset_name(path);
    gui_refresh_title(0);
    if (result.timestamp[0]) mac_set("S_FNDATE", result.timestamp);
    return 0;
}
