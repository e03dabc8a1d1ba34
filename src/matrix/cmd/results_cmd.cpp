/*
 * Runs the commands that list, clear and post r(), s() and e() results, and _return, which sets
 * r() aside under a name. Posting lines of return and ereturn pass through post_target, then a
 * check of the running program's class, then the macro, scalar or matrix poster. _return works by
 * changing the kind of objects in the object store: hold moves r() to the kinds of a free slot,
 * and restore moves or copies them back. A RES_K_HOLD object ties the name to its slot, so the set
 * of these objects is the only record of which slots are taken.
 */
#include "matrix/cmd/results_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/macro/macro_cmds.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/matrix.h"
#include "matrix/mat/mat_results_list.h"

namespace {

enum : uint8_t { CLASS_R = 1, CLASS_S = 2, CLASS_E = 3 };
constexpr int32_t RC_NO_MESSAGE = 9999;

// 0 when nothing follows, else "WORD not allowed" and 101.
int32_t nothing_after(tok_cursor& cur)
{
    const char* w = tok_next(&cur, tok_delims_std);
    return *w ? err_not_allowed(w) : 0;
}

// "= exp" evaluated once at the first observation of its range.
int32_t read_value(cmd_ctx& ctx, double* out)
{
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REQUIRED,
        .options = SYN_REFUSED,
        .exp_type = 0,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    // A string expression parses without error, so its type is refused here, before the numeric
    // evaluation.
    if (b.wepgm->result_kind != EXPR_NUMERIC) return err_rc(109);
    if (int32_t rc = expr_eval_num_rc(&b, b.wepgm, b.in_first, out)) return err_rc(rc);
    return 0;
}

// NAME = exp for a post function; 950 when the store cannot keep it (its
// message printed).
int32_t post_scalar(cmd_ctx& ctx, int16_t category, int32_t (*post)(const char*, int16_t, double))
{
    // Kept as a copy, since the expression is read from the same cursor before the name is used.
    const std::string name = tok_next(&ctx.cur, tok_delims_std);
    if (name.empty()) return err_rc(198);
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
    double x;
    // The value is worked out before anything is posted, so a failing expression leaves an earlier
    // result of that name as it was.
    if (int32_t rc = read_value(ctx, &x)) return rc;
    return post(name.c_str(), category, x);
}

// Drops the category, which s() macros lack, to fit the three-argument poster that
// mac_local_result calls.
int32_t post_s_macro(const char* name, const char* text, int16_t) { return res_s_post_macro(name, text); }

// ---- _return ---------------------------------------------------------------------------

// Each r() kind and the kind it has in hold slot 0 (slot s adds s), with
// the copy that restore ..., hold makes of it.
struct hold_kind {
    int32_t r;
    int32_t hold;
    // Nonzero means the copy failed; return_restore turns that into 950.
    int32_t (*copy)(int32_t from, int32_t to);
};
// Hold and restore both walk this table, so an r() kind without a row would be neither set aside
// nor brought back. The hold kinds must lie at least RES_HOLD_SLOTS apart, or one row's slots
// would run into another's.
constexpr hold_kind k_hold_kinds[] = {
    {RES_K_R_SCALAR, RES_K_HOLD_SCALAR, res_hold_copy_kind},
    {RES_K_R_MACRO, RES_K_HOLD_MACRO, res_hold_copy_kind},
    {RES_K_R_MATRIX, RES_K_HOLD_MATRIX, res_hold_copy_kind},
    {RES_K_R_ROWS, RES_K_HOLD_ROWS, res_hold_copy_stripes},
    {RES_K_R_COLS, RES_K_HOLD_COLS, res_hold_copy_stripes},
    {RES_K_R_ROWS_ELEM, RES_K_HOLD_ROWS_ELEM, res_hold_copy_stripes},
    {RES_K_R_COLS_ELEM, RES_K_HOLD_COLS_ELEM, res_hold_copy_stripes},
};

void* find_hold(const char* name) { return obj_find_plain(name, RES_K_HOLD); }

int32_t hold_not_found(const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_text("_return ");
    out_text(name);
    out_text(" not found");
    out_newline();
    return 111;
}

int32_t hold_name(tok_cursor& cur, std::string* name)
{
    *name = tok_next(&cur, tok_delims_std);
    if (name->empty()) return syn_report_bad_name("");
    return syn_check_name(name->c_str(), 1);
}

// Name, duplicate and slot checks all come before the first change, so a refused hold leaves r()
// untouched.
int32_t return_hold(cmd_ctx& ctx)
{
    std::string name;
    if (int32_t rc = hold_name(ctx.cur, &name)) return rc;
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    if (find_hold(name.c_str())) {
        out_level_scope lv(OUT_ERROR);
        out_text("_return ");
        out_text(name.c_str());
        out_text(" already exists");
        out_newline();
        return 110;
    }
    // Slot use is worked out afresh from the existing holds: with slots 0 and 2 taken, the search
    // below stops at 1.
    bool used[RES_HOLD_SLOTS] = {};
    for (void* p = obj_next(nullptr, nullptr, RES_K_HOLD, nullptr); p; p = obj_next(p, nullptr, RES_K_HOLD, nullptr)) {
        const int32_t s = res_hold_slot(p);
        if (s >= 0 && s < RES_HOLD_SLOTS) used[s] = true;
    }
    int32_t slot = 0;
    while (slot < RES_HOLD_SLOTS && used[slot]) ++slot;
    if (slot == RES_HOLD_SLOTS) {
        out_level_scope lv(OUT_ERROR);
        out_text("too many _returns held");
        out_newline();
        return 1000;
    }
    void* hold = obj_new(name.c_str(), RES_K_HOLD, slot, 0);
    if (!hold) return 950;
    if (util_is_tempname_since(name.c_str(), 0)) res_temp_holds = 1;
    // Retyping reaches only what is in the object store, so r() is spilled there first. If that
    // fails, freeing the hold object gives back its name and slot.
    if (int32_t rc = res_r_spill()) {
        obj_free(hold);
        return rc;
    }
    // Nothing is copied: in slot 2, each r() object simply becomes kind k.hold + 2.
    for (const hold_kind& k : k_hold_kinds) obj_retype_all(k.r, k.hold + slot);
    res_r_flags = 0;
    return 0;
}

// Without the hold option the held set is used up and its slot becomes free; with it, r() gets a
// copy and the same name can be restored again.
int32_t return_restore(cmd_ctx& ctx)
{
    std::string name;
    if (int32_t rc = hold_name(ctx.cur, &name)) return rc;
    syn_block& b = ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    tok_cursor oc;
    const bool keep = syn_opt_find(&b, &oc, "hold", 1, 0) != 0;
    // Leftover options and an unknown name are both refused before r() is cleared, so a mistyped
    // line costs no results.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;

    void* hold = find_hold(name.c_str());
    if (!hold) return hold_not_found(name.c_str());
    const int32_t s = res_hold_slot(hold);
    // Cleared first, so that current results do not mix with those coming back.
    res_r_clear();
    if (keep) {
        for (const hold_kind& k : k_hold_kinds)
            if (k.copy(k.hold + s, k.r)) {
                // A failure partway would leave r() with some kinds filled and others not, so it
                // is emptied; the held set stays.
                res_r_clear_all();
                return 950;
            }
    } else {
        for (const hold_kind& k : k_hold_kinds) obj_retype_all(k.hold + s, k.r);
        // The contents now belong to r(), so only the object carrying the name is freed.
        obj_free(hold);
    }
    res_hold_mark_r();
    return 0;
}

int32_t return_drop(cmd_ctx& ctx)
{
    const std::string name = tok_next(&ctx.cur, tok_delims_std);
    if (name.empty() || *tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    // Tested ahead of the name lookup, so _all means every hold. The loop restarts from the first
    // object each time, because the one just found is gone after the drop.
    if (name == "_all") {
        while (void* p = obj_next(nullptr, nullptr, RES_K_HOLD, nullptr)) res_hold_drop(p);
        return 0;
    }
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
    void* hold = find_hold(name.c_str());
    if (!hold) return hold_not_found(name.c_str());
    res_hold_drop(hold);
    return 0;
}

// Reads what a posting line of return and ereturn stores: an optional
// category, then local, scalar or matrix (kind 'l', 's' or 'm').
int32_t post_target(tok_cursor& cur, int16_t* category, char* kind)
{
    if (int32_t rc = res_parse_category_qualifier(&cur, category)) return rc;
    const char* w = tok_next(&cur, tok_delims_std);
    // Three letters are enough: loc, sca and mat pass, while lo ends in 198.
    if (tok_abbrev_match(w, "local", 3)) *kind = 'l';
    else if (tok_abbrev_match(w, "scalar", 3)) *kind = 's';
    else if (tok_abbrev_match(w, "matrix", 3)) *kind = 'm';
    else return err_rc(198);
    return 0;
}

int32_t return_dir(cmd_ctx& ctx)
{
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    char name[OBJ_NAME_MAX + 1];
    out_level_scope lv(OUT_TEXT);
    for (void* p = obj_next(nullptr, name, RES_K_HOLD, nullptr); p; p = obj_next(p, name, RES_K_HOLD, nullptr)) {
        out_text(name);
        out_newline();
        // A break stops the listing between two names.
        if (break_flag) return 1;
    }
    return 0;
}

}  // namespace

// Subcommands are tried first and anything else is taken as a posting line. Listing and clearing
// work in any program, while drop, add and posting need an r-class one, else 151.
int32_t cmd_return(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    const bool rclass = ctx.run_class == CLASS_R;
    const char* w = tok_next(&cur, tok_delims_std);
    if (tok_abbrev_match(w, "dir", 3)) {
        if (int32_t rc = nothing_after(cur)) return rc;
        return RC_NO_MESSAGE;
    }
    if (tok_abbrev_match(w, "list", 2)) return res_list(&cur, RES_CLASS_R);
    if (tok_abbrev_match(w, "drop", 4)) return rclass ? RC_NO_MESSAGE : err_rc(151);
    if (tok_abbrev_match(w, "clear", 5)) {
        if (int32_t rc = nothing_after(cur)) return rc;
        res_ret_clear();
        return 0;
    }
    if (tok_abbrev_match(w, "add", 3)) {
        if (!rclass) return err_rc(151);
        if (*tok_next(&cur, tok_delims_std)) return err_rc(198);
        return res_ret_add_r();
    }
    // The word was no subcommand, so it goes back for post_target to read as a category or kind.
    tok_unget(&cur);
    int16_t category;
    char kind;
    if (int32_t rc = post_target(cur, &category, &kind)) return rc;
    // Checked after post_target, so a malformed line gives 198 even outside an r-class program.
    if (!rclass) return err_rc(151);
    if (kind == 'l') return mac_local_result(cur, &ctx.syn, res_ret_post_macro, category);
    if (kind == 's') return post_scalar(ctx, category, res_ret_post_scalar);
    return res_matrix_post(&cur, 'R', category);
}

// Only macros can be posted to s(), so there is no category or kind to read and post_target is not
// used.
int32_t cmd_sreturn(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    const bool sclass = ctx.run_class == CLASS_S;
    const char* w = tok_next(&cur, tok_delims_std);
    if (tok_abbrev_match(w, "local", 3)) {
        if (!sclass) return err_rc(153);
        return mac_local_result(cur, &ctx.syn, post_s_macro, RES_ORDINARY);
    }
    if (tok_abbrev_match(w, "drop", 4)) return sclass ? RC_NO_MESSAGE : err_rc(153);
    if (tok_abbrev_match(w, "list", 2)) return res_list(&cur, RES_CLASS_S);
    if (tok_abbrev_match(w, "clear", 5)) {
        if (int32_t rc = nothing_after(cur)) return rc;
        res_s_clear();
        return 0;
    }
    return err_rc(198);
}

int32_t ereturn_post_line(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    int16_t category;
    char kind;
    if (int32_t rc = post_target(cur, &category, &kind)) return rc;
    if (ctx.run_class != CLASS_E) return err_rc(152);
    // Done once the line's kind and the class are accepted but before the value is read, so it
    // holds even if the posting then fails.
    res_e_drop_estname();
    if (kind == 'l') return mac_local_result(cur, &ctx.syn, res_e_set_macro, category);
    if (kind == 's') return post_scalar(ctx, category, res_e_set_scalar);
    return res_matrix_post(&cur, 'e', category);
}

// Subcommands must be spelled in full here, unlike those of return and sreturn: _return rest gives
// 198.
int32_t cmd__return(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    if (strcmp(w, "hold") == 0) return return_hold(ctx);
    if (strcmp(w, "restore") == 0) return return_restore(ctx);
    if (strcmp(w, "drop") == 0) return return_drop(ctx);
    if (strcmp(w, "dir") == 0) return return_dir(ctx);
    return err_rc(198);
}
