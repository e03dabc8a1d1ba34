#include "data/cmd/tostring_cmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/tostring.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

int32_t ts_refuse(const char* text, int32_t rc)
{
    out_set_level(OUT_ERROR);
    out_text(text);
    return rc;
}

// "NAME what" at the text level, the name in bold.
void ts_note(const char* name, const char* what)
{
    out_level_scope lvl(OUT_TEXT);
    out_ovtx("{bf}");
    out_text(name);
    out_ovtx("{sf}");
    out_text(what);
    out_newline();
}

const char* ts_var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The names of generate(), each a free new name and none twice; 0 or the code.
int32_t ts_read_new_names(const char* text, size_t want, std::vector<std::string>* out)
{
    tok_cursor c;
    tok_init(&c, text);
    for (const char* t = tok_next(&c, tok_delims_std); *t; t = tok_next(&c, tok_delims_std)) out->emplace_back(t);
    if (out->size() != want)
        return ts_refuse("generate() must name one new variable for each variable\n", 198);
    for (size_t i = 0; i < out->size(); ++i) {
        const char* n = (*out)[i].c_str();
        if (int32_t rc = syn_newvar_name_check(n)) return rc;
        if (int32_t r = syn_var_find(n, 0, 0); r < 0) return -r;
        for (size_t j = 0; j < i; ++j)
            if ((*out)[j] == (*out)[i]) {
                out_set_level(OUT_ERROR);
                out_text("variable ");
                return err_name(3, n);
            }
    }
    return 0;
}

}  // namespace

int32_t cmd_tostring(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = 3,
        .factor_vars = 3,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;

    // Room for a name per variable and more, so that a list that is too
    // long is still read and refused for its count.
    std::vector<char> gen(static_cast<size_t>(b->vl_n + 8) * (DS_NAME_SIZE + 1), 0);
    tok_cursor probe;
    const bool has_gen = syn_opt_string(b, "generate", 3, gen.data(), static_cast<int>(gen.size()))[0] ||
                         syn_opt_find(b, &probe, "generate", 3, 1);
    if (has_gen && !gen[0]) return ts_refuse("option generate() incorrectly specified\n", 198);
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    char fmt[FMT_TEXT_MAX + 1] = "";
    if (syn_opt_string(b, "format", 6, fmt, sizeof fmt)[0] || syn_opt_find(b, &probe, "format", 6, 1)) {
        if (!fmt[0] || syn_fmt_parse(fmt, FMT_ALLOW_NUMERIC, nullptr)) return err_rc(120);
    } else {
        strcpy(fmt, "%12.0g");
    }
    const bool force = syn_opt_onoff(b, "force", 5, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (has_gen == replace) {
        return ts_refuse(replace ? "options generate() and replace may not be combined\n"
                              : "must specify either generate() or replace\n",
                      198);
    }

    const std::vector<int32_t> vars(b->vl_vr, b->vl_vr + b->vl_n);
    std::vector<std::string> names;
    if (has_gen)
        if (int32_t rc = ts_read_new_names(gen.data(), vars.size(), &names)) return rc;

    const char* skipped = replace ? "; no replace" : "; no generate";
    for (size_t i = 0; i < vars.size(); ++i) {
        const auto v = static_cast<uint32_t>(vars[i]);
        const uint16_t old = ds_typ[v - 1];
        if (ds_is_string(old)) {
            ts_note(ts_var_name(v), (std::string(" already string") + skipped).c_str());
            continue;
        }
        int32_t width = 1;
        int64_t inexact = 0;
        dm_tostring_measure(v, fmt, &width, &inexact);
        if (inexact && !force) {
            ts_note(ts_var_name(v), (std::string(" cannot be converted reversibly") + skipped).c_str());
            continue;
        }
        const auto type = static_cast<uint16_t>(width < ST_STR_MAX ? width : ST_STR_MAX);
        if (replace) {
            if (int32_t rc = dm_tostring_replace(v, fmt, type)) return rc;
            ++fmt_change_count;
            dm_note_recast(ts_var_name(v), old, type, false);
            continue;
        }
        if (int32_t rc = syn_newvar(names[i].c_str(), type)) return rc;
        const uint32_t nv = ds_K;
        if (int32_t rc = dm_tostring_fill(v, nv, fmt)) return rc;
        ctx.var_mark = static_cast<int32_t>(ds_K);
        ts_note(names[i].c_str(), (std::string(" generated as ") + dm_stype_name(type)).c_str());
    }
    return 0;
}
