#include "matrix/cmd/est_post_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/est_results.h"
#include "interp/expr.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_post.h"
#include "matrix/hooks.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

constexpr syn_cmd_spec k_repost_line{
    .range = SYN_REFUSED,
    .cond = SYN_REFUSED,
    .varlist = SYN_REFUSED,
    .weights = SYN_OPTIONAL,
    .using_file = SYN_REFUSED,
    .exp = SYN_REFUSED,
    .options = SYN_OPTIONAL,
    .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
};

// "b = name", "V = name" and "C = name", each taken as a copy as soon as it
// is read, so that a matrix that is not there is reported before the rest
// of the line is looked at.
int32_t read_matrices(tok_cursor* cur, est_post_mats& m)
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
        char name[129];
        mat_handle h;
        mat_cur_kind = OBJ_MATRIX;
        if (int32_t rc = mat_parse_name(cur, name, &h)) return rc;
        if (int32_t rc = est_post_take(m, which, name)) return rc;
    }
    return 0;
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
// with e(sample) as its condition.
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

int32_t est_repost_line(tok_cursor* cur, syn_block* b, int32_t& var_mark, bool eclass)
{
    if (!eclass) return err_rc(152);
    const int32_t cls = est_last_class();
    est_post_mats m;
    if (int32_t rc = read_matrices(cur, m)) return rc;
    est_repost_req q;
    q.wtext = est_post_weight_text(tok_rest(cur));
    if (int32_t rc = syn_parse_as(cur, b, k_repost_line)) return rc;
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
