/*
 * Runs a braced block of update and score subcommands over the data one observation at a time,
 * applying the subcommands in order to an observation before moving to the next. The whole block
 * is read, macro-expanded and parsed into records first, so a mistake in a subcommand is found
 * before a value changes. The text after the closing brace then gives the if and in that govern
 * the whole block, on top of each subcommand's own if. On failure the lines up to the closing
 * brace are still consumed, so that they are not taken for commands afterwards.
 */
#include "interp/exec/byobs.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/expr/expr.h"
#include "interp/hooks.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"

namespace {

constexpr size_t BYOBS_MAX_COMMANDS = 128;
enum : int { BYOBS_UPDATE = 1, BYOBS_SCORE = 2 };

// One parsed subcommand. The block holds its own if-condition and, for
// update, the expression (as its =exp).
struct byobs_rec {
    // The kind decides which of the fields below count: update uses the expression held in blk,
    // score the matrix fields. missval and the if-condition in blk serve both.
    int kind = BYOBS_UPDATE;
    double missval = MV_SYS;
    int32_t target = 0;
    // Owned through a pointer, so the parsed block stays at its address when recs grows and moves
    // its records.
    std::unique_ptr<syn_local_block> blk;
    // score: the coefficient matrix and its columns scored, one variable per
    // column (0 for _cons) with its operators, and the replacement vector.
    std::string matrix;
    // First and last matrix column scored, counted from 0 and both included. vars[k] and ops[k]
    // belong to column first + k.
    int32_t first = 0, last = -1;
    std::vector<int32_t> vars;
    std::vector<syn_tsop> ops;
    bool any_ops = false;
    std::string missvec;
};

struct byobs_block {
    std::vector<byobs_rec> recs;
    bool ended = false;       // the closing brace was met
    bool source_end = false;  // the lines ran out before it
    std::string tail;         // the text after the closing brace
};

// Cuts text at its first "}" (quotes are not regarded): the text after it,
// and true; or false when there is none.
bool byobs_closing(std::string* text, std::string* after)
{
    // For "update x = 1 } in 1/10" text becomes "update x = 1 " and after becomes " in 1/10". The
    // tail has to be copied out before text is shortened.
    const size_t at = text->find('}');
    if (at == std::string::npos) return false;
    *after = text->substr(at + 1);
    text->resize(at);
    return true;
}

// The next line of the source, macro-expanded, into line. 0; 612 at the end
// of the source; or the expansion's code.
int32_t next_line(byobs_block* st, std::string* line)
{
    if (exec_next_line(1, 0)) {
        st->source_end = true;
        return err_rc(612);
    }
    // An expansion error leaves source_end unset, so byobs_cleanup can go on reading towards the
    // closing brace.
    if (int32_t rc = mac_expand_line()) return rc;
    *line = cmd_line;
    return 0;
}

int32_t usage()
{
    out_level_scope lv(OUT_ERROR);
    out_text("_byobs syntax is:\n");
    out_text("byobs {\n");
    out_text("    byobs_subcommand ...\n");
    out_text("    ... \n");
    out_text("}\n");
    return err_rc(198);
}

// "varname =" of a subcommand: the target variable, the cursor left on "=".
int32_t byobs_target(tok_cursor* cur, int32_t* target, bool keep_eq)
{
    const std::string name = tok_next(cur, tok_delims_std);
    if (name.empty() || name == "=") return err_rc(198);
    // Abbreviated names are accepted only while the varabbrev setting is on. Variable numbers
    // start at 1, which leaves 0 free to mark _cons in the score records.
    const int32_t v = syn_var_find(name.c_str(), 1, set_varabbrev ? 0 : 1);
    if (v < 1) return 110;
    *target = v;
    if (!keep_eq) return 0;
    if (strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    // The equals sign is only checked here and put back, because the =exp parser in parse_update
    // expects to read it itself.
    tok_unget(cur);
    return 0;
}

// A block with the rules common to all uses: no varlist, weights or file, and by default no in
// range. Callers apply further specs on top. Returns null with *rc set when the block cannot be
// initialized.
std::unique_ptr<syn_local_block> new_block(int32_t* rc)
{
    auto blk = std::make_unique<syn_local_block>();
    *rc = blk->init_rc();
    if (*rc) return nullptr;
    syn_block* b = blk->get();
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    syn_cmd_spec_apply(b, line_spec);
    return blk;
}

double missval_option(syn_block* b)
{
    double v = MV_SYS;
    // Anything but exactly one number falls back to system missing, whatever the option parser may
    // have left in v.
    if (syn_opt_reals(b, "missval", 1, &v, 1, 1) != 1) v = MV_SYS;
    return v;
}

int32_t parse_update(tok_cursor* cur, byobs_rec* r)
{
    if (int32_t rc = byobs_target(cur, &r->target, true)) return rc;
    int32_t rc;
    r->blk = new_block(&rc);
    if (rc) return rc;
    syn_block* b = r->blk->get();
    static constexpr syn_cmd_spec line_spec{.exp = SYN_REQUIRED, .exp_type = 0};
    if ((rc = syn_parse_as(cur, b, line_spec))) return rc;
    r->missval = missval_option(b);
    // Must come after missval has been taken, since it objects to the options nobody has read.
    return syn_opts_leftover(b);
}

bool mat_dims(const char* name, int32_t* rows, int32_t* cols)
{
    // The matrix functions are reached through hooks that may be unset; without them every matrix
    // counts as not found.
    return byobs_mat_svc.dims && byobs_mat_svc.dims(name, rows, cols);
}

int32_t parse_score(tok_cursor* cur, byobs_rec* r)
{
    r->kind = BYOBS_SCORE;
    if (int32_t rc = byobs_target(cur, &r->target, false)) return rc;
    r->matrix = tok_next(cur, tok_delims_std);
    int32_t rows = 0, cols = 0;
    if (r->matrix.empty()) return err_rc(198);
    if (!mat_dims(r->matrix.c_str(), &rows, &cols)) return err_matrix_not_found(r->matrix.c_str());
    // Coefficients are read from row 0 alone, so the matrix must be a row vector.
    if (rows != 1) return err_rc(503);

    int32_t rc;
    r->blk = new_block(&rc);
    if (rc) return rc;
    syn_block* b = r->blk->get();
    static constexpr syn_cmd_spec line_spec{.exp = SYN_REFUSED};
    syn_cmd_spec_apply(b, line_spec);
    if ((rc = syn_parse_ifin(cur, b))) return rc;
    r->missval = missval_option(b);
    // Without an equation option, or with an empty one, the columns of the first equation are
    // scored.
    char eq[DS_NAME_SIZE + 2] = "#1";
    if (!syn_opt_string(b, "equation", 1, eq, sizeof eq)[0]) strcpy(eq, "#1");
    char missvec[DS_NAME_SIZE + 2] = "";
    syn_opt_string(b, "missvec", 7, missvec, sizeof missvec);
    if ((rc = syn_opts_leftover(b))) return rc;

    if (!byobs_mat_svc.eq_cols || !byobs_mat_svc.col_name || !byobs_mat_svc.get)
        return err_matrix_not_found(r->matrix.c_str());
    if ((rc = byobs_mat_svc.eq_cols(r->matrix.c_str(), eq, &r->first, &r->last))) return rc;
    for (int32_t c = r->first; c <= r->last; ++c) {
        const char* col = byobs_mat_svc.col_name(r->matrix.c_str(), c);
        syn_tsop op{};
        int32_t v = 0;
        // For _cons v stays 0, and score_value then adds the coefficient by itself.
        if (strcmp(col, "_cons") != 0) {
            if ((rc = syn_tsname_parse(&op, &v, col))) return rc;
            if (!syn_tsop_empty(&op)) r->any_ops = true;
        }
        r->vars.push_back(v);
        r->ops.push_back(op);
    }
    if (missvec[0]) {
        int32_t mrows = 0, mcols = 0;
        if (!mat_dims(missvec, &mrows, &mcols)) return err_matrix_not_found(missvec);
        // Columns 2 to 4 make 3 scored columns. The missvec vector is matched by position from its
        // own column 0, not by name, so it needs at least 3 columns; further ones are ignored with
        // a note.
        const int32_t scored = r->last - r->first + 1;
        if (mcols < scored) return err_rc(503);
        if (mcols > scored) {
            out_level_scope lv(OUT_TEXT);
            out_text("note:  missvec() vector has more column elements than those being scored\n");
        }
        r->missvec = missvec;
    }
    return 0;
}

// One piece of the block's text, cut at its closing brace.
int32_t parse_piece(byobs_block* st, const std::string& text)
{
    tok_cursor cur;
    tok_init(&cur, text.c_str());
    const std::string w = tok_next(&cur, tok_delims_std);
    // The first piece is usually empty, the brace ending its line. The closing brace is cut off
    // before this test, so one inside a star comment still ends the block.
    if (w.empty() || w[0] == '*') return 0;
    const bool update = tok_abbrev_match(w.c_str(), "update", 1);
    const bool score = tok_abbrev_match(w.c_str(), "score", 1);
    if (!update && !score) {
        out_error("command not allowed in a byobs { ... } group\n");
        return 198;
    }
    // Tested before adding, so the 128th subcommand is accepted and the 129th refused.
    if (st->recs.size() >= BYOBS_MAX_COMMANDS) {
        out_error("too many commands in a byobs {...} group\n");
        return 198;
    }
    st->recs.emplace_back();
    return update ? parse_update(&cur, &st->recs.back()) : parse_score(&cur, &st->recs.back());
}

// Reads and parses the subcommands up to the closing brace; first is the
// text after the opening brace.
int32_t parse_block(byobs_block* st, std::string piece)
{
    for (bool first = true;; first = false) {
        if (!first)
            if (int32_t rc = next_line(st, &piece)) return rc;
        st->ended = byobs_closing(&piece, &st->tail);
        // The text in front of the closing brace is parsed too, so a last subcommand may share its
        // line.
        if (int32_t rc = parse_piece(st, piece)) return rc;
        if (st->ended) return 0;
    }
}

// Run on every exit once the block has begun: reads the rest of the block
// when it was left early (the compiled records go with st).
int32_t byobs_cleanup(byobs_block* st)
{
    while (!st->ended && !st->source_end) {
        std::string line;
        if (int32_t rc = next_line(st, &line)) return rc;
        st->ended = line.find('}') != std::string::npos;
    }
    return 0;
}

// Sum of coefficient times value over the scored columns. A missing value is replaced from
// missvec, or else by missval, and the sum goes on; if the replacement is missing too, the result
// is missval. With 2*x plus a constant of 1, x missing and missval(0), the result is 1; without
// missval it is system missing.
double score_value(const byobs_rec& r, int64_t o)
{
    const size_t n = r.vars.size();
    double sum = 0;
    for (size_t k = 0; k < n; ++k) {
        const double coef = byobs_mat_svc.get(r.matrix.c_str(), 0, r.first + static_cast<int32_t>(k));
        const int32_t v = r.vars[k];
        if (v == 0) {
            sum += coef;
            continue;
        }
        double x = r.any_ops ? syn_tsop_value(&r.ops[k], v, o) : ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
        if (mv_is_missing(x)) {
            x = r.missvec.empty() ? r.missval : byobs_mat_svc.get(r.missvec.c_str(), 0, static_cast<int32_t>(k));
            if (mv_is_missing(x)) return r.missval;
        }
        sum += coef * x;
    }
    // An overflowing sum, or one that falls in the range of missing codes, is not stored as it is.
    if (mv_is_missing(sum) || !std::isfinite(sum)) return r.missval;
    return sum;
}

int32_t run_block(byobs_block* st)
{
    // The data are no longer known to be sorted by a variable that changes.
    std::vector<int32_t> targets;
    for (const byobs_rec& r : st->recs) targets.push_back(r.target);
    // Comes before the first write, so a Break halfway through cannot leave the data marked as
    // sorted by a changed variable.
    if (!targets.empty()) dm_sort_cut_vars(targets.data(), static_cast<int32_t>(targets.size()));

    int32_t rc;
    auto range = new_block(&rc);
    if (rc) return rc;
    syn_block* b = range->get();
    // Reverses two of new_block's defaults for the tail: an in range is allowed here, and options
    // are not.
    static constexpr syn_cmd_spec line_spec{.range = SYN_OPTIONAL, .options = SYN_REFUSED, .rest = 1};
    syn_cmd_spec_apply(b, line_spec);
    tok_cursor cur;
    tok_init(&cur, st->tail.c_str());
    if ((rc = syn_parse_ifin(&cur, b))) return rc;
    if (cur.token[0]) {
        out_level_scope lv(OUT_ERROR);
        out_text(cur.token);
        out_text(" invalid\n");
        return 198;
    }

    // The time-series settings are needed only when a scored column carries an operator, and one
    // check serves all records.
    for (const byobs_rec& r : st->recs)
        if (r.any_ops) {
            if ((rc = syn_ts_settings())) return rc;
            break;
        }

    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        if (!util_if_true_in(b, o)) continue;
        // Values are stored at once, so a score sees what an earlier update wrote to the same
        // observation.
        for (byobs_rec& r : st->recs) {
            syn_block* rb = r.blk->get();
            if (!util_if_true_in(rb, o)) continue;
            double v;
            if (r.kind == BYOBS_UPDATE) {
                v = expr_eval_num(rb, rb->wepgm, o);
                if (mv_is_missing(v)) v = r.missval;
            } else {
                v = score_value(r, o);
            }
            ds_set_num(ds_current, static_cast<uint32_t>(r.target), static_cast<uint32_t>(o), v);
        }
    }
    return 0;
}

// In skip mode the block is only passed over.
int32_t skip_block(cmd_ctx& ctx)
{
    // The lines are neither expanded nor parsed here; only the braces are looked for, and a block
    // closed on its opening line reads no more lines.
    const char* open = strchr(tok_rest(&ctx.cur), '{');
    if (!open) return err_rc(198);
    if (strchr(open, '}')) return 0;
    for (;;) {
        if (exec_next_line(1, 0)) return err_rc(198);
        if (strchr(cmd_line, '}')) return 0;
    }
}

}  // namespace

int32_t cmd__byobs(cmd_ctx& ctx)
{
    if (!ctx.executing) return skip_block(ctx);
    if (strcmp(tok_next(&ctx.cur, tok_delims_std), "{") != 0) return usage();
    byobs_block st;
    int32_t rc = parse_block(&st, tok_rest(&ctx.cur));
    if (rc == 0) rc = run_block(&st);
    // Does nothing after a successful parse, as the brace has been met by then. After a failure
    // the first error is the one returned.
    const int32_t end_rc = byobs_cleanup(&st);
    return rc ? rc : end_rc;
}
