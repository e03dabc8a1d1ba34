/*
 * Reads matrices typed as numbers or as a bracketed block of another matrix, and stores them with
 * row and column names. Both readers take their tokens from the cursor and finish checking the
 * syntax before they store anything; the block reader leans on the range parser, which in turn
 * uses the bound parser. The two remaining functions convert a stored matrix to another storage
 * type and create a default-named one. Functions that look up, store or create a matrix first set
 * the shared mat_cur_kind, because those calls take no family argument.
 */
#include "matrix/mat/mat_input.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/tokenizer.h"
#include "interp/syntax/names.h"
#include "matrix/matrix.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/stripes/stripes.h"
#include "matrix/mat/mat_work_array.h"

int32_t mat_input(tok_cursor* cur)
{
    mat_cur_kind = 9;
    char name[MS_NAME_MAX + 1];
    {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) return syn_report_bad_name(t);
        if (int32_t rc = syn_check_name(t, 1)) return rc;
        if (int32_t rc = syn_check_reserved(t)) return rc;
        // strncpy writes no terminator when the text fills the limit, so the next line sets one.
        std::strncpy(name, t, MS_NAME_MAX);
        name[MS_NAME_MAX] = 0;
    }
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    if (std::strcmp(tok_next(cur, tok_delims_std), "(") != 0) return err_rc(198);

    mat_work_array ws = mat_new_work_array();
    if (!ws) return err_rc(909);
    double* a = ws.get();

    // The matrix is read whole into the work array before anything is
    // stored, so that any failure leaves an old matrix of the name alone.
    int32_t rows = 0, cols = -1, c = 0;
    // A row of the wrong length is only noted, so that a later syntax error (198) or size error
    // (908) is reported in its place; 503 waits for the closing parenthesis.
    bool conformable = true;
    for (;;) {
        if (break_flag) return break_flag;
        const char* t = tok_next(cur, tok_delims_value);
        if (std::strcmp(t, ",") == 0) continue;
        const bool close = std::strcmp(t, ")") == 0;
        if (close || std::strcmp(t, "\\") == 0) {
            if (cols < 0) cols = c;
            else if (c != cols) conformable = false;
            ++rows;
            c = 0;
            if (close) break;
            // A backslash promises one more row, which would not fit once matsize rows are read.
            // The closing parenthesis has left the loop by now, so exactly matsize rows are
            // accepted.
            if (rows == matsize) return err_rc(908);
            continue;
        }
        double x;
        if (!*t || syn_str_to_num(t, &x, 1)) return err_rc(198);
        if (c == matsize) return err_rc(908);
        a[static_cast<int64_t>(rows) * matsize + c] = x;
        ++c;
    }
    if (!conformable) return err_rc(503);
    // "()" is a row without elements: nothing to make a matrix of.
    if (cols == 0) return err_rc(503);

    // The old matrix is gone from here on, so every check of the typed text has to stand above
    // this line.
    mat_drop_kind(name, 9);
    if (!mat_store_full(name, a, rows, cols)) return 950;
    if (int32_t rc = ms_set_default_names(name, 9)) {
        mat_drop(name);
        return rc;
    }
    return 0;
}

namespace {

// The standard delimiters and the period, so that "." and ".." stand apart.
constexpr char k_delims_period[] = " \\\"'`~:;,<>/?!@|#$%^&*()-+=[]{}.";

// A quoted stripe text: the characters inside the quotes.
std::string quoted_text(const char* t)
{
    // Expects a text that starts with a quote, which both callers test. The closing quote may be
    // absent.
    std::string s = t + 1;
    if (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

}  // namespace

int32_t mat_parse_bound(const char* token, int32_t* place)
{
    if (std::strcmp(token, ".") == 0) {
        *place = MAT_OPEN_BOUND;
        return 0;
    }
    double x;
    // The negated range test also turns NaN away, and the upper limit keeps the cast within
    // int32_t. Fractions are cut: 2.9 gives 2, while 0.9 fails.
    if (!*token || syn_str_to_num(token, &x, 0) || !(x >= 1 && x < MAT_OPEN_BOUND + 1.0)) return err_rc(198);
    *place = static_cast<int32_t>(x);
    if (*place > matsize) return err_rc(908);
    return 0;
}

int32_t mat_parse_range(tok_cursor* cur, const char* src, int32_t stripe_kind, int32_t* first, int32_t* last)
{
    const ms_stripe* s = ms_find(src, stripe_kind);
    // With the period as a delimiter, 2..4 arrives as 2, two single periods and 4, which is why
    // the periods are tested one by one below.
    std::string t = tok_next(cur, k_delims_period);
    if (t[0] == '"') {
        if (!s) return err_rc(503);
        int32_t pos, end;
        if (int32_t rc = ms_find_range(s, quoted_text(t.c_str()).c_str(), 0, &pos, &end)) return rc;
        *first = pos + 1;
        // pos counts from 0, and an end of 0 or more closes a run of elements exclusively, so it
        // is already the 1-based last: pos 2 and end 5 give 3 to 5. Such a run takes no upper
        // bound after it.
        if (end >= 0) {
            *last = end;
            return 0;
        }
    } else {
        if (int32_t rc = mat_parse_bound(t.c_str(), first)) return rc;
        // A leading period means the whole range and returns at once, without looking for an upper
        // bound.
        if (*first == MAT_OPEN_BOUND) {
            *first = 1;
            *last = MAT_OPEN_BOUND;
            return 0;
        }
    }
    *last = *first;
    if (std::strcmp(tok_next(cur, k_delims_period), ".") == 0) {
        if (std::strcmp(tok_next(cur, k_delims_period), ".") != 0) return err_rc(198);
        t = tok_next(cur, k_delims_period);
        if (t[0] == '"') {
            if (!s) return err_rc(503);
            int32_t pos, end;
            if (int32_t rc = ms_find_range(s, quoted_text(t.c_str()).c_str(), 0, &pos, &end)) return rc;
            // The upper bound must be a single element; a name that stands for a run is refused.
            if (end >= 0) return err_rc(198);
            *last = pos + 1;
        } else if (int32_t rc = mat_parse_bound(t.c_str(), last)) {
            return rc;
        }
    } else {
        // The token belongs to the caller, which expects its comma or closing bracket next.
        tok_unget(cur);
    }
    if (*last < *first) return err_rc(198);
    return 0;
}

int32_t mat_old_subscript(tok_cursor* cur, const char* target)
{
    mat_cur_kind = 9;
    const std::string src = tok_next(cur, tok_delims_std);
    if (src.empty()) return err_rc(198);
    if (int32_t rc = syn_check_name(src.c_str(), 1)) return rc;
    mat_handle h;
    mat_lookup(src.c_str(), &h);
    if (!h.object || h.rows < 1 || h.cols < 1) return err_matrix_not_found(src.c_str());
    int32_t r0, r1, c0, c1;
    if (std::strcmp(tok_next(cur, tok_delims_std), "[") != 0) return err_rc(198);
    if (int32_t rc = mat_parse_range(cur, src.c_str(), mat_rowstripe_kind(9), &r0, &r1)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), ",") != 0) return err_rc(198);
    if (int32_t rc = mat_parse_range(cur, src.c_str(), mat_colstripe_kind(9), &c0, &c1)) return rc;
    if (std::strcmp(tok_next(cur, tok_delims_std), "]") != 0) return err_rc(198);
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);

    // Open ends stop at the source's last row or column; anything beyond it
    // is outside the source.
    if (r1 == MAT_OPEN_BOUND) r1 = h.rows;
    if (c1 == MAT_OPEN_BOUND) c1 = h.cols;
    if (r1 > h.rows || c1 > h.cols) return err_rc(503);
    mat_work_array ws = mat_new_work_array();
    if (!ws) return err_rc(909);
    // The block is built under a scratch name so that the source may be the
    // target.
    constexpr const char* scratch = "<mat1>";
    // The bounds are 1-based and inclusive, while the call takes counts and 0-based offsets: rows
    // 2 to 3 become 2 rows from offset 1.
    if (int32_t rc = mat_submatrix(scratch, r1 - r0 + 1, c1 - c0 + 1, src.c_str(), r0 - 1, c0 - 1, ws.get()))
        return rc;
    for (int col = 0; col < 2; ++col) {
        const int32_t kind = col ? mat_colstripe_kind(9) : mat_rowstripe_kind(9);
        // The rows' names come first, then the columns'. The pair is 0-based with an exclusive
        // end, so rows 2 to 3 give from 1 and to 3, two names.
        const int32_t from = (col ? c0 : r0) - 1, to = col ? c1 : r1;
        const ms_stripe* s = ms_find(src.c_str(), kind);
        ms_drop(scratch, kind);
        ms_stripe* d = ms_new(scratch, kind, to - from);
        if (!d) return 950;
        // A source without a stripe gives the block default names. Code 1000 from either call is
        // passed on as 950.
        if (int32_t rc = s ? ms_copy_elems(d, s, from, to, 0) : ms_fill_default_names(d, col ? "c" : "r"))
            return rc == 1000 ? 950 : rc;
        if (int32_t rc = ms_finish(d)) return rc;
    }
    mat_replace_by(target, scratch);
    return 0;
}

int32_t mat_set_storage(int32_t type, const char* name, int32_t kind, double* ws)
{
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    if (!h.object || h.rows < 1 || h.cols < 1) return err_matrix_not_found(name);
    if (h.type == type) return 0;
    // The sizes are tested before the load because the work array has room for matsize rows and
    // columns only; a failed load gives the same code.
    if (h.rows > matsize || h.cols > matsize || mat_load_ws(name, ws)) return err_rc(908);
    if (!mat_store_ws(name, type, ws, 0, h.rows - 1, 0, h.cols - 1)) {
        mat_drop_kind(name, kind);
        return 950;
    }
    return 0;
}

int32_t mat_create_slot(mat_handle* h, const char* slot, int32_t type, int32_t rows, int32_t cols)
{
    // The slot's first character is the family letter and the name follows it.
    const int32_t kind = mat_kind_of(slot[0]);
    mat_cur_kind = kind;
    const char* name = slot + 1;
    if (!mat_create(h, name, type, rows, cols)) return 950;
    if (int32_t rc = ms_set_default_names(name, kind)) {
        mat_drop_kind(name, kind);
        return rc;
    }
    return 0;
}
