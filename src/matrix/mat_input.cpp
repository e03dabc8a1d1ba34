#include "matrix/mat_input.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/alloc.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/numparse.h"
#include "core/tokenizer.h"
#include "interp/names.h"
#include "matrix/matrix.h"
#include "matrix/stripes.h"

namespace {

struct free_deleter {
    void operator()(double* p) const { std::free(p); }
};
using work_array = std::unique_ptr<double, free_deleter>;

work_array new_work_array()
{
    // Widened before multiplying: a matsize of 50000 means 2500000000 elements, more than an
    // int32_t holds.
    const int64_t n = static_cast<int64_t>(matsize) * matsize;
    return work_array(static_cast<double*>(mem_alloc(n * static_cast<int64_t>(sizeof(double)))));
}

}  // namespace

int32_t mat_input(tok_cursor* cur)
{
    mat_cur_kind = 9;
    char name[MS_NAME_MAX + 1];
    {
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) return syn_report_bad_name(t);
        if (int32_t rc = syn_check_name(t, 1)) return rc;
        if (int32_t rc = syn_check_reserved(t)) return rc;
        std::strncpy(name, t, MS_NAME_MAX);
        // strncpy writes no terminator when it has to cut the name.
        name[MS_NAME_MAX] = 0;
    }
    if (std::strcmp(tok_next(cur, tok_delims_std), "=") != 0) return err_rc(198);
    if (std::strcmp(tok_next(cur, tok_delims_std), "(") != 0) return err_rc(198);

    work_array ws = new_work_array();
    if (!ws) return err_rc(909);
    double* a = ws.get();

    // The matrix is read whole into the work array before anything is
    // stored, so that any failure leaves an old matrix of the name alone.
    int32_t rows = 0, cols = -1, c = 0;
    // Unequal rows are only noted here, so a syntax error further on is reported as 198 before the
    // 503.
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
            // Tested only when another row follows, so exactly matsize rows are accepted.
            if (rows == matsize) return err_rc(908);
            continue;
        }
        double x;
        // An empty token, the input ending before the closing parenthesis, is a syntax error too.
        if (!*t || syn_str_to_num(t, &x, 1)) return err_rc(198);
        if (c == matsize) return err_rc(908);
        a[static_cast<int64_t>(rows) * matsize + c] = x;
        ++c;
    }
    if (!conformable) return err_rc(503);
    // "()" is a row without elements: nothing to make a matrix of.
    if (cols == 0) return err_rc(503);

    mat_drop_kind(name, 9);
    if (!mat_store_full(name, a, rows, cols)) return 950;
    if (int32_t rc = ms_set_default_names(name, 9)) {
        mat_drop(name);
        return rc;
    }
    return 0;
}

// Rewrites the matrix by way of ws, which must hold matsize x matsize doubles and is overwritten.
// If the type already matches, ws is not touched. When storing fails, the matrix of that name is
// dropped.
int32_t mat_set_storage(int32_t type, const char* name, int32_t kind, double* ws)
{
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    if (!h.object || h.rows < 1 || h.cols < 1) return err_matrix_not_found(name);
    if (h.type == type) return 0;
    if (h.rows > matsize || h.cols > matsize || mat_load_ws(name, ws)) return err_rc(908);
    if (!mat_store_ws(name, type, ws, 0, h.rows - 1, 0, h.cols - 1)) {
        mat_drop_kind(name, kind);
        return 950;
    }
    return 0;
}

int32_t mat_create_slot(mat_handle* h, const char* slot, int32_t type, int32_t rows, int32_t cols)
{
    const int32_t kind = mat_kind_of(slot[0]);
    mat_cur_kind = kind;
    // The first character of the slot selects the kind; the name is the rest.
    const char* name = slot + 1;
    if (!mat_create(h, name, type, rows, cols)) return 950;
    if (int32_t rc = ms_set_default_names(name, kind)) {
        mat_drop_kind(name, kind);
        return rc;
    }
    return 0;
}
