#include "matrix/cmd/est_post_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_post.h"
#include "matrix/hooks.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// What post and repost accept after their matrices.
constexpr syn_cmd_spec k_post_line{
    .range = SYN_REFUSED,
    .cond = SYN_REFUSED,
    .varlist = SYN_REFUSED,
    .weights = SYN_OPTIONAL,
    .using_file = SYN_REFUSED,
    .exp = SYN_REFUSED,
    .options = SYN_OPTIONAL,
    .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
};

// Reads the matrix name next on the line and takes its copy into slot i.
int32_t take_named_copy(tok_cursor* cur, est_post_mats& m, int i)
{
    char name[129];
    mat_handle h;
    mat_cur_kind = OBJ_MATRIX;
    if (int32_t rc = mat_parse_name(cur, name, &h)) return rc;
    return est_post_take(m, i, name);
}

// Post's matrices, b, V and C in that order up to the first keyword or
// bracket, each taken as a copy as soon as it is read, so that a matrix that
// is not there is reported before the rest of the line is looked at.
int32_t read_post_matrices(tok_cursor* cur, est_post_mats& m)
{
    mat_cur_kind = OBJ_MATRIX;
    for (int n = 0; n < 3; ++n) {
        tok_state at;
        tok_state_save(cur, &at);
        const std::string w = tok_next(cur, tok_delims_std);
        tok_state_restore(cur, &at);
        if (w.empty() || syn_is_keyword_or_bracket(w.c_str())) break;
        if (int32_t rc = take_named_copy(cur, m, n)) return rc;
    }
    return 0;
}

// Repost's "b = name", "V = name" and "C = name", in any order, each taken
// as a copy as soon as it is read, as post's are.
int32_t read_repost_matrices(tok_cursor* cur, est_post_mats& m)
{
    mat_cur_kind = OBJ_MATRIX;
    for (int n = 0; n < 3; ++n) {
        tok_state at;
        tok_state_save(cur, &at);
        const std::string w = tok_next(cur, tok_delims_std);
        if (w.empty() || syn_is_keyword_or_bracket(w.c_str())) {
            tok_state_restore(cur, &at);
            break;
        }
        int which = -1;
        if (w == "b" || w == "_b") which = EST_POST_B;
        else if (w == "V" || w == "VCE") which = EST_POST_V;
        else if (w == "C" || w == "Cns") which = EST_POST_C;
        if (which < 0 || m.given[which]) return err_rc(198);
        if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
        if (int32_t rc = take_named_copy(cur, m, which)) return rc;
    }
    return 0;
}

// The text between the brackets of a weight in the rest of a line, or "".
std::string weight_text(const char* rest)
{
    const char* open = tok_find_unquoted(rest, [](const char* c) { return *c == '[' || *c == ','; });
    if (!open || *open != '[') return "";
    const char* close = std::strchr(open, ']');
    if (!close) return "";
    return std::string(open + 1, close);
}

void read_options(syn_block* b, est_post_opts* o)
{
    syn_opt_string(b, "esample", 1, o->esample, sizeof o->esample);
    syn_opt_string(b, "eqvalues", 3, o->eqvalues, sizeof o->eqvalues);
    o->has_properties = syn_opt_string(b, "properties", 4, o->properties, sizeof o->properties)[0] != 0;
    o->fatal = syn_opt_onoff(b, "fatal", 5, 0) == 1;
    o->findomitted = syn_opt_onoff(b, "findomitted", 11, 0) == 1;
    o->buildfvinfo = syn_opt_onoff(b, "buildfvinfo", 7, 0) == 1;
    o->fvinfo_eq = syn_opt_int(b, "fvinfoequation", 8, -1);
    o->hmat = syn_opt_onoff(b, "Hmat", 4, 1) == 1;
    o->addcons = syn_opt_onoff(b, "ADDCONS", 6, 0) == 1;
}

// The factor-variable information over e(sample), built through the parse
// with e(sample) as its condition, once post or repost has put the
// coefficients in place.
int32_t build_fvinfo(syn_block* b, const est_post_opts& o)
{
    if (!(o.buildfvinfo && set_buildfvinfo && syn_var_index("(e)") > 0)) return 0;
    tok_cursor c;
    tok_init(&c, "e(sample)");
    if (expr_compile(&c, b->ifpgm, 0, 0, 0, nullptr, 0) != 0) return 0;
    b->has_if = 1;
    return o.hmat && matrix_hooks.build_fvinfo_h ? matrix_hooks.build_fvinfo_h(b, o.addcons ? 1 : 0, o.fvinfo_eq)
                                                 : res_b_fvinfo_refresh(b);
}

}  // namespace

int32_t est_post_line(tok_cursor* cur, syn_block* b, int32_t& var_mark)
{
    est_post_mats m;
    if (int32_t rc = read_post_matrices(cur, m)) return rc;
    est_post_req q;
    q.wtext = weight_text(tok_rest(cur));
    if (int32_t rc = syn_parse_as(cur, b, k_post_line)) return rc;
    q.keepfile = syn_opt_onoff(b, "keepbayesmhtmpfn", 16, 0) == 1;
    q.clear = syn_opt_onoff(b, "clear", 5, 1) == 1;
    char depname[150] = "";
    syn_opt_words(b, "depname", 3, depname, sizeof depname, 1);
    q.depname = depname;
    q.obs_given = syn_opt_numbers(b, "obs", 1, &q.obs, 1) == 1;
    q.dof_given = syn_opt_numbers(b, "dof", 1, &q.dof, 1) == 1;
    read_options(b, &q.opts);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    q.wt_given = b->wt_given;
    if (int32_t rc = stat_ereturn_post(q, m, var_mark)) return rc;
    if (int32_t rc = build_fvinfo(b, q.opts)) return rc;
    return m.given[EST_POST_B] ? ms_keep_vlabels(nullptr) : 0;
}

int32_t est_repost_line(tok_cursor* cur, syn_block* b, int32_t& var_mark, bool eclass)
{
    if (!eclass) return err_rc(152);
    const int32_t cls = est_last_class();
    est_post_mats m;
    if (int32_t rc = read_repost_matrices(cur, m)) return rc;
    est_repost_req q;
    q.wtext = weight_text(tok_rest(cur));
    if (int32_t rc = syn_parse_as(cur, b, k_post_line)) return rc;
    read_options(b, &q.opts);
    q.rename = m.given[EST_POST_B] && syn_opt_onoff(b, "rename", 3, 0) == 1;
    q.resize = (cls == 0 || cls == 6 || cls == 7) && syn_opt_onoff(b, "resize", 6, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    q.wt_given = b->wt_given;
    if (int32_t rc = stat_ereturn_repost(q, m, var_mark)) return rc;
    if (!q.finish) return 0;
    if (int32_t rc = build_fvinfo(b, q.opts)) return rc;
    return ms_keep_vlabels(nullptr);
}
