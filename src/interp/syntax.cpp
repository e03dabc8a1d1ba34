/*
 * Reads pieces of a command line through a token cursor, into a syntax block or a caller's array.
 * syn_block_reset empties a block and refuses the parts it has a spec_ field for, except options;
 * a caller that wants more changes those fields before syn_parse, which stores the expression and
 * the option texts. The block owns these until the next reset or clear. The number-list and
 * variable-list readers push back the token that holds the terminator, so that the caller reads it
 * next.
 */
#include "interp/syntax.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/dispatch.h"
#include "interp/names.h"

syn_block cmd_dispatch_block;

namespace {
std::string inserted_line;  // a line with "=" inserted, kept while it is parsed

void free_options(syn_block* b)
{
    for (int i = 0; i < b->n_options; ++i) {
        free(b->options[i]);
        b->options[i] = nullptr;
    }
    b->n_options = 0;
}

// Reads the option list after a comma: each token is an option, and a "("
// right after it opens its argument, which runs to the matching ")". The
// end of the line or a "," ends the list.
int32_t split_options(syn_block* b, tok_cursor* cur)
{
    for (;;) {
        const char* t = tok_next(cur, tok_delims_value);
        if (!*t || strcmp(t, ",") == 0) return 0;
        const char* start = tok_last_start(cur);
        // Checked before the text is stored, so n_options never passes the array; options read
        // before an error stay in the block for the next reset to free.
        if (b->n_options == SYN_MAX_OPTIONS) return err_rc(1003);
        if (strcmp(tok_next(cur, tok_delims_value), "(") == 0) {
            int32_t rc = syn_opt_close(cur);
            if (rc) return rc;
        } else {
            tok_unget(cur);
        }
        const char* end = tok_rest(cur);
        while (end > start && end[-1] == ' ') --end;
        b->options[b->n_options] = strndup(start, static_cast<size_t>(end - start));
        b->option_flags[b->n_options++] = 0;
    }
}

bool is_compound_open(const char* p) { return p[0] == '`' && p[1] == '"'; }
}  // namespace

void syn_block_clear(syn_block* b)
{
    // The texts and programs are released before the assignment below overwrites the pointers to
    // them.
    free_options(b);
    expr_prog_clear(&b->ifpgm);
    expr_prog_clear(&b->exp);
    *b = syn_block{};
    b->flag = 1;
}

void syn_block_reset(syn_block* b)
{
    free_options(b);
    b->spec_varlist = b->spec_if = b->spec_in = b->spec_using = b->spec_exp = SYN_REFUSED;
    b->spec_options = SYN_OPTIONAL;
    b->first_obs = 1;
    b->last_obs = 0;
    b->has_if = 0;
    expr_prog_clear(&b->ifpgm);
    b->has_exp = 0;
    expr_prog_clear(&b->exp);
    b->exp_obs = 1;
    b->has_wexp = 0;
    b->wt_kind = b->wt_given = SYN_WT_NONE;
    b->wt_old = 0;
    b->using_file[0] = 0;
    b->last_found = 0;
    memset(b->option_flags, 0, sizeof b->option_flags);
}

// The first token is only peeked at. "2+2, opt" becomes "=2+2, opt"; an empty line or one that
// begins with "," or "=" leaves the cursor as it was. After an insertion the cursor runs over
// inserted_line, so it is valid only until the next insertion.
void syn_insert_equals(tok_cursor* cur)
{
    tok_state saved;
    tok_state_save(cur, &saved);
    const char* t = tok_next(cur, tok_delims_std);
    bool insert = *t && strcmp(t, ",") != 0 && strcmp(t, "=") != 0;
    tok_state_restore(cur, &saved);
    if (!insert) return;
    inserted_line = "=";
    inserted_line += tok_skip_blanks(cur);
    tok_init(cur, inserted_line.c_str());
}

int32_t syn_parse(tok_cursor* cur, syn_block* b)
{
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) break;
        // Only the first "=" starts an expression; a second one falls through to the 198 below, as
        // does any other word.
        if (strcmp(t, "=") == 0 && !b->has_exp) {
            if (b->spec_exp == SYN_REFUSED) return err_rc(198);
            int32_t rc = expr_compile(cur, &b->exp, 0, 0, 0, nullptr, 0);
            if (rc) return rc;
            b->has_exp = 1;
        } else if (strcmp(t, ",") == 0) {
            if (b->spec_options == SYN_REFUSED) return err_rc(198);
            int32_t rc = split_options(b, cur);
            if (rc) return rc;
        } else {
            return err_rc(198);
        }
    }
    if (b->spec_exp == SYN_REQUIRED && !b->has_exp) return err_rc(198);
    return 0;
}

// The cursor must stand just after the opening "(", which is why depth starts at 1. For the rest
// x(")")) the inner "(" raises it to 2, the quoted ")" is jumped over, and the last two bring it
// to 0. On an error the cursor has not moved.
int32_t syn_opt_close(tok_cursor* cur)
{
    const char* p = cur->pos;
    int depth = 1;
    while (*p) {
        if (*p == '"' || is_compound_open(p)) {
            int open;
            const char* end = *p == '"' ? tok_quote_end(p, &open) : tok_compound_end(p, &open);
            if (open) return err_unmatched_quote();
            p = end;
            continue;
        }
        if (*p == '(') {
            ++depth;
        } else if (*p == ')' && --depth == 0) {
            // The cursor is left as if ")" had just been read, with no token pushed back, so the
            // next read starts behind it.
            cur->start = p;
            cur->pos = p + 1;
            cur->pushed_back = cur->redelivered = 0;
            return 0;
        }
        ++p;
    }
    return err_required(")");
}

void syn_weight_assumed(syn_block* b, int kind)
{
    if (b->wt_kind != SYN_WT_NONE) return;
    b->wt_kind = b->wt_given = static_cast<uint8_t>(kind);
    // The kind set above stays even where the note is held back: without a weight expression, with
    // wt_old, or inside a program.
    if (!b->has_wexp || b->wt_old || cmd_in_program) return;
    const char* word = kind == SYN_WT_A ? "analytic" : kind == SYN_WT_F ? "frequency" : kind == SYN_WT_I ? "importance"
                                                                                                          : "sampling";
    uint8_t saved = out_set_level(OUT_TEXT);
    out_textf("(%s weights assumed)\n", word);
    out_level = saved;
}

// ---- Number lists (the form options need until the full reader arrives) ----

namespace {
struct numlist_reader {
    double* out;
    int max_count;
    int flags;
    double lo, hi;
    int n = 0;

    // Returns 0 or the error code for v. Bits 8 and 16 switch on the inclusive bounds, 128 and 256
    // the exclusive ones, 512 asks for whole numbers, 1 and 2 for strictly rising or falling
    // values, and 64 admits missing values, which skip the other tests.
    int32_t check(double v) const
    {
        if (mv_is_missing(v)) return (flags & 64) ? 0 : 127;
        if (((flags & 8) && v < lo) || ((flags & 16) && v > hi) || ((flags & 128) && v <= lo) ||
            ((flags & 256) && v >= hi))
            return 125;
        if ((flags & 512) && v != std::floor(v)) return 126;
        if (n > 0 && !mv_is_missing(out[n - 1])) {
            if ((flags & 1) && !(v > out[n - 1])) return 124;
            if ((flags & 2) && !(v < out[n - 1])) return 124;
        }
        return 0;
    }
    int32_t add(double v)
    {
        if (int32_t rc = check(v)) return rc;
        if (n == max_count) return 123;
        out[n++] = v;
        return 0;
    }
    // From a to b by step s (its sign is taken from the direction).
    int32_t range(double a, double b, double s)
    {
        if (mv_is_missing(a) || mv_is_missing(b) || s == 0 || !std::isfinite(s)) return 121;
        s = b >= a ? std::fabs(s) : -std::fabs(s);
        double steps = (b - a) / s;
        // The allowance keeps rounding from losing the last step: for 0 to .3 by .1 the quotient
        // is just below 3 but still gives k_end 3, and the last value, just above .3, is set to .3
        // itself.
        long k_end = static_cast<long>(std::floor(steps + 1e-9));
        for (long k = 0; k <= k_end; ++k) {
            double v = a + static_cast<double>(k) * s;
            if (k == k_end && std::fabs(v - b) < std::fabs(s) * 1e-9) v = b;
            if (int32_t rc = add(v)) return rc;
        }
        return 0;
    }
};

bool number(const char* t, double* v, int flags) { return syn_str_to_num(t, v, flags & 64) == 0; }
}  // namespace

int32_t syn_numlist_cursor(tok_cursor* cur, double* out, int min_count, int max_count, int flags, char terminator,
                           double lo, double hi)
{
    numlist_reader r{out, max_count, flags, lo, hi};
    for (;;) {
        const char* t = tok_next(cur, tok_delims_value);
        if (!*t) break;
        // The test for 0 is needed because strchr would otherwise find the closing NUL of each
        // token.
        if (terminator && strchr(t, terminator)) {
            tok_unget(cur);
            break;
        }
        if (strcmp(t, ",") == 0) continue;
        double a;
        if (!number(t, &a, flags)) return -121;
        const char* op = tok_next(cur, tok_delims_value);
        int32_t rc;
        if (strcmp(op, "/") == 0) {
            double b;
            if (!number(tok_next(cur, tok_delims_value), &b, flags)) return -121;
            rc = r.range(a, b, 1);
        } else if (strcmp(op, "(") == 0 || strcmp(op, "[") == 0) {
            const char* close = op[0] == '(' ? ")" : "]";
            double d, b;
            if (!number(tok_next(cur, tok_delims_value), &d, flags)) return -121;
            if (strcmp(tok_next(cur, tok_delims_value), close) != 0) return -121;
            if (!number(tok_next(cur, tok_delims_value), &b, flags)) return -121;
            // A step of 0 or against the direction is refused: from 1 to 5 by -1 gives 4 * -1 < 0.
            if (d == 0 || (b - a) * d < 0) return -121;
            rc = r.range(a, b, d);
        } else {
            tok_unget(cur);
            rc = r.add(a);
        }
        // Codes are returned negated, as a result from 0 up is the count.
        if (rc) return -rc;
    }
    if (r.n < min_count) return -122;
    // Sorting comes last, so the order tests in check have seen the values as typed.
    if (flags & 32) std::sort(out, out + r.n);
    return r.n;
}

// ---- Variable lists (names and ranges until the full parser arrives) --------

int32_t syn_varlist_until(tok_cursor* cur, int32_t* out, int32_t* count, int32_t max_count, char terminator)
{
    *count = 0;
    const int exact = set_varabbrev ? 0 : 1;
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) break;
        if (terminator && strchr(t, terminator)) {
            tok_unget(cur);
            break;
        }
        int32_t first = syn_var_find(t, 1, exact);
        if (first < 0) return -first;
        int32_t last = first;
        if (strcmp(tok_next(cur, tok_delims_std), "-") == 0) {
            last = syn_var_find(tok_next(cur, tok_delims_std), 1, exact);
            if (last < 0) return -last;
        } else {
            tok_unget(cur);
        }
        // A range may run backwards: from 5 to 3 the list gets 5, 4, 3. The loop leaves on
        // equality, so both ends are included and a lone name gives one entry.
        int32_t step = last >= first ? 1 : -1;
        for (int32_t v = first;; v += step) {
            if (*count == max_count) return err_rc(103);
            out[(*count)++] = v;
            if (v == last) break;
        }
    }
    return 0;
}
