// The insheet command: its line read once, the file read by io_insheet;
// and haver, which this platform does not have.
#include "fileio/cmd/insheet.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "fileio/cmd/clear_option.h"
#include "fileio/file_names.h"
#include "fileio/text/insheet.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

bool is(const std::string& a, const char* b) { return a == b; }

// A name ending in digits: the part before them and their number.
bool split_numbered(const std::string& name, std::string* prefix, long* number)
{
    size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    if (i == name.size() || name.size() - i > 9) return false;
    *prefix = name.substr(0, i);
    *number = strtol(name.c_str() + i, nullptr, 10);
    return true;
}

// The list of new names before "using": names and ranges of numbered
// names (x1-x3), checked as new variables would be, with the storage-type
// words a list may hold; the columns' types come from the file, so a type
// other than the default one is refused.
struct name_list {
    std::vector<std::string> names;
    std::vector<char> table;  // the names in DS_NAME_SIZE slots, for the duplicate check
    int32_t maxvar;

    int32_t add(const std::string& name)
    {
        const int32_t n = static_cast<int32_t>(names.size());
        const int32_t r = syn_var_find_in(name.c_str(), 0, 0, table.data(), n);
        if (r < 0) return -r;
        if (int32_t rc = syn_newvar_name_check(name.c_str())) return rc;
        if (n + 1 >= maxvar) {
            err_rc(103);
            err_more_vars(static_cast<uint32_t>(maxvar));
            return 103;
        }
        table.resize(table.size() + DS_NAME_SIZE);
        strcpy(table.data() + static_cast<size_t>(n) * DS_NAME_SIZE, name.c_str());
        names.push_back(name);
        return 0;
    }
};

int32_t read_names(tok_cursor* cur, name_list* list)
{
    const uint16_t dflt = set_type == ST_DOUBLE ? ST_DOUBLE : ST_FLOAT;
    bool typed = false, group = false;
    for (;;) {
        const std::string w = tok_next(cur, tok_delims_std);
        if (w.empty() || is(w, ",") || is(w, "using") || is(w, "if") || is(w, "in")) {
            tok_unget(cur);
            break;
        }
        if (const uint16_t t = syn_storage_type(w.c_str())) {
            if (group) return err_not_allowed(w.c_str());
            if (t != dflt) typed = true;
            if (is(tok_next(cur, tok_delims_std), "("))
                group = true;
            else
                tok_unget(cur);
            continue;
        }
        if (is(w, ")")) {
            if (!group) return err_not_allowed(")");
            group = false;
            continue;
        }
        if (is(w, "_all") || is(w, "_skip")) return err_not_allowed(w.c_str());
        if (w[0] == '-') return err_rc(198);
        if (int32_t rc = list->add(w)) return rc;
        if (!is(tok_next(cur, tok_delims_std), "-")) {
            tok_unget(cur);
            continue;
        }
        const std::string end = tok_next(cur, tok_delims_std);
        std::string p1, p2;
        long n1, n2;
        if (!split_numbered(w, &p1, &n1) || !split_numbered(end, &p2, &n2) || p1 != p2 || n2 <= n1)
            return err_rc(198);
        for (long n = n1 + 1; n <= n2; ++n)
            if (int32_t rc = list->add(p1 + std::to_string(n))) return rc;
    }
    if (group) return err_rc(198);
    if (typed) {
        out_level_scope lv(OUT_ERROR);
        out_text("may not specify variable types\n");
        return 198;
    }
    return 0;
}

int32_t conflict(const char* message)
{
    out_level_scope lv(OUT_ERROR);
    out_text(message);
    return 198;
}

// The options into the reader's settings. 0 or 198 after the message.
int32_t read_options(syn_block* b, io_insheet_opts* o)
{
    const int tab = syn_opt_onoff(b, "tab", 1, 0);
    const int comma = syn_opt_onoff(b, "comma", 1, 0);
    char delim[2];
    syn_opt_words(b, "delimiter", 5, delim, sizeof delim, 1);
    o->names = syn_opt_onoff(b, "names", 1, -1);
    const int keep_case = syn_opt_onoff(b, "case", 2, 0);
    o->dbl = syn_opt_onoff(b, "double", 1, set_type == ST_DOUBLE) != 0;
    o->clear_value_labels = syn_opt_onoff(b, "clear", 5, 0) != 0;
    // import delimited's reading: headings that make refused names become
    // v#, a quote never closed is refused, the count is its own; and
    // (_utf8) the bytes that are no UTF-8 are noted
    const bool imd = syn_opt_onoff(b, "_imd", 4, 0) != 0;
    o->refused_heading_default = o->refuse_open_quote = o->quiet_count = imd;
    o->note_bad_utf8 = syn_opt_onoff(b, "_utf8", 5, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (tab && comma) return conflict("both tab and comma not allowed\n");
    if (tab && delim[0]) return conflict("both tab and delimiter() not allowed\n");
    if (comma && delim[0]) return conflict("both comma and delimiter() not allowed\n");
    if (o->names == 0 && keep_case) return conflict("both nonames and case not allowed\n");
    o->keep_case = keep_case != 0;
    o->delim = tab ? '\t' : comma ? ',' : delim[0];
    return 0;
}

}  // namespace

int32_t cmd_insheet(cmd_ctx& ctx)
{
    if (!fio_line_has_clear(ctx.cur) && (ds_N != 0 || ds_K != 0)) return err_rc(18);
    if (ctx.by.mode != 0) return err_rc(190);

    io_insheet_opts opts;
    opts.maxvar = static_cast<int32_t>(ds_maxvar);
    name_list list{{}, {}, opts.maxvar};
    list.table.resize(DS_NAME_SIZE);
    if (int32_t rc = read_names(&ctx.cur, &list)) return rc;
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    if (int32_t rc = read_options(b, &opts)) return rc;

    opts.given_names = std::move(list.names);
    opts.field_limit = set_version >= 1300 ? 2045 : 244;
    opts.short_names = set_version < 700;
    opts.check_name = syn_newvar_name_check;
    opts.name_ok = syn_newvar_name_ok;
    opts.newvar = syn_newvar;
    char path[PATH_MAX_ORVEL];
    fio_path_with_ext(b->using_fn, "raw", 0, path);
    io_insheet_result result;
    const int32_t rc = io_insheet(path, opts, &result);
    // The variables read stay, also those of a read that stopped part way.
    if (result.replaced) ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

int32_t cmd_haver(cmd_ctx&)
{
    out_level_scope lv(OUT_ERROR);
    out_text("haver");
    out_text(" is not supported on this platform.\n");
    return 198;
}
