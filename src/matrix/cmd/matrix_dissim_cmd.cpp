/*
 * Turns a matrix dissimilarity line into a request for mv_matrix_dissimilarity. The result name
 * and equals sign are read by hand, the rest by the syntax parser; then read_options fills in the
 * measure and form, and the variables and the observations that pass the if and in conditions are
 * added. The options go first because the check on the variables depends on the form they choose.
 */
#include "matrix/cmd/matrix_dissim_cmd.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/opts/opts_dissim.h"
#include "matrix/matrix.h"
#include "stats/multivariate/mv_dissim.h"
#include "stats/multivariate/mv_dissim_matrix.h"

namespace {

// Prints at error level and restores the previous level on return; the code is handed back so that
// callers can return it directly.
int32_t dis_error(int32_t rc, const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s\n", msg);
    return rc;
}

// The dissim() and s2d() complaints go out at the current level.
int32_t dis_plain(const char* msg)
{
    out_textf("%s\n", msg);
    return 198;
}

// The transform word of dissim() or s2d(): 1 oneminus, 2 standard, 0 none,
// -1 bad.
int transform_word(const char* w)
{
    if (!w[0]) return 0;
    if (std::strcmp(w, "oneminus") == 0) return 1;
    if (tok_abbrev_match(w, "standard", 2)) return 2;
    return -1;
}

// The options into q: 0 or the code of the first one refused.
int32_t read_options(syn_block* b, mv_dissim_matrix_req* q)
{
    const bool variables = syn_opt_onoff(b, "variables", 3, 0) == 1;
    const bool observations = syn_opt_onoff(b, "observations", 3, 0) == 1;
    if (variables && observations) return err_rc(198);
    // Observations is the default form, used when neither option is given.
    q->obsform = !variables;
    // Read only in the observation form, so with variables a names() option is left unclaimed for
    // the final check.
    if (q->obsform) syn_opt_varlist(b, "names", 4, &q->names_var, 1);
    q->allbinary = syn_opt_onoff(b, "allbinary", 4, 0) == 1;
    // With allbinary, proportions is not read at all and stays behind as an unclaimed option.
    q->prop = !q->allbinary && syn_opt_onoff(b, "proportions", 4, 0) == 1;
    char word[129] = "", word2[129] = "";
    syn_opt_words(b, "dissim", 6, word, sizeof word, 1);
    int t = transform_word(word);
    if (t < 0) return dis_plain("invalid dissim() argument");
    syn_opt_words(b, "s2d", 3, word2, sizeof word2, 1);
    // At most one of the two words survives this test, so t can serve for both: s2d(st) gives 2,
    // and with neither word it stays 0.
    if (word[0] && word2[0]) return dis_plain("dissim() and s2d() may not be specified together");
    if (word2[0]) {
        t = transform_word(word2);
        if (t < 0) return dis_plain("invalid s2d() argument");
    }
    uint8_t is_dissim = 1;
    // The measure is optional here, and the observation form checks the
    // number of variables for the similarities and Gower.
    if (int32_t rc = stat_dissim_options(b, &q->code, &q->power, false, q->obsform, &is_dissim)) return rc;
    // These tests need the measure, which is known only after stat_dissim_options has run.
    if (q->code == MV_GOWER && q->allbinary) return dis_error(198, "allbinary not allowed with Gower");
    if (q->code == MV_GOWER && q->prop) return dis_error(198, "proportions not allowed with Gower");
    // The transform turns similarities into dissimilarities, so it is dropped when the measure is
    // already a dissimilarity.
    q->transform = is_dissim ? 0 : t;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (q->names_var) {
        // The type code of a str# variable is its length: str32 is accepted and str33 refused.
        const uint16_t type = ds_var_type(ds_current, static_cast<uint32_t>(q->names_var));
        if (!ds_is_str(type)) return dis_error(459, "only str# variables allowed in name()");
        if (type > 32) return dis_error(459, "strings too long in name() variable");
    }
    return 0;
}

}  // namespace

int32_t matrix_dissimilarity(tok_cursor* cur, syn_block* b)
{
    mv_dissim_matrix_req q;
    char dest[129];
    if (int32_t rc = mat_parse_name(cur, dest, nullptr)) return rc;
    if (int32_t rc = syn_check_reserved(dest)) return rc;
    if (int32_t rc = tok_expect(cur, '=')) return rc;
    q.dest = dest;
    static constexpr syn_cmd_spec spec{
        .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    if (int32_t rc = read_options(b, &q)) return rc;
    // Without a varlist the pointer is null and the list stays empty; the check below decides
    // whether the form allows that.
    if (b->vl_vr) q.vars.assign(b->vl_vr, b->vl_vr + b->vl_n);
    // A varlist that does not suit the form is refused before the
    // condition is evaluated.
    if (int32_t rc = mv_dissim_vars_check(q.obsform, q.vars.size())) return rc;
    // Observations count from one, and the in range is cut to the data: 5 to 20 with 12
    // observations gives 5 to 12. If first ends up above last, no observation is chosen.
    const int64_t first = std::max(1, b->in_first), last = std::min<int64_t>(b->in_last, ds_N);
    for (int64_t o = first; o <= last; ++o) {
        util_poll_tick();
        // Break is tested for each observation, since evaluating the condition over a large
        // dataset can take long.
        if (break_flag) return 1;
        if (util_if_true_in(b, o)) q.obs.push_back(static_cast<uint32_t>(o));
    }
    return mv_matrix_dissimilarity(q);
}
