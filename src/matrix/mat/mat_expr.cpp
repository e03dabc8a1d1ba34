/*
 * Evaluates the operators of matrix expressions on operands named by slots, a slot being a kind
 * letter followed by a matrix name. An operator finds its operands, checks shapes and matsize,
 * fills the caller's work array ws, stores it under the destination and then settles the row and
 * column names. Numbers are finished in ws before the store, which is what lets a destination be
 * one of its own operands. Names that depend on both operands are first built in a scratch stripe
 * for the same reason. The lookups leave mat_cur_kind at the last operand's kind, so it is set
 * again wherever another matrix is read or stored.
 */
#include "matrix/mat/mat_expr.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/strutil.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

const char* const MAT_SCRATCH = "1<>2";
const char* const MAT_SCRATCH1 = "<mat1>";

namespace {


// which is 1 for rows and 2 for columns throughout these helpers, whereas some ms_ calls count the
// sides 0 and 1.
int32_t stripe_kind(const char* slot, int which)
{
    return which == 1 ? mat_slot_rowstripe_kind(slot) : mat_slot_colstripe_kind(slot);
}

ms_stripe* stripe_of(const char* slot, int which) { return ms_find(mat_slot_name(slot), stripe_kind(slot, which)); }


// Stores rows x cols of the work array under the destination with the
// storage type; a failed store drops the destination (950, the store has
// spoken).
int32_t store_result(const char* dst, int32_t type, const double* ws, int32_t rows, int32_t cols)
{
    // The kind is set here because operand lookups have usually left mat_cur_kind at another
    // slot's kind.
    const int32_t kind = mat_slot_kind(dst);
    mat_cur_kind = kind;
    void* p;
    if (type == MAT_SYMMETRIC) p = mat_store_sym(mat_slot_name(dst), ws, 0, rows - 1);
    else if (type == MAT_DENSE) p = mat_store_full(mat_slot_name(dst), ws, rows, cols);
    else p = mat_store_ws(mat_slot_name(dst), type, ws, 0, rows - 1, 0, cols - 1);
    if (!p) {
        mat_drop_kind(mat_slot_name(dst), kind);
        return 950;
    }
    return 0;
}

// Unlike mat_find_operand, it reports an absent or empty matrix by returning false, with no error
// raised here; h is filled either way for the caller to inspect.
bool lookup_quiet(const char* slot, mat_handle* h)
{
    mat_cur_kind = mat_slot_kind(slot);
    mat_lookup(mat_slot_name(slot), h);
    return h->object && h->rows > 0 && h->cols > 0;
}

// Silences every message for the life of the scope.
struct quiet_scope {
    uint8_t old = out_threshold;
    quiet_scope() { out_threshold = 255; }
    ~quiet_scope() { out_threshold = old; }
    // Not copyable, so the old threshold is put back exactly once.
    quiet_scope(const quiet_scope&) = delete;
    quiet_scope& operator=(const quiet_scope&) = delete;
};

// ---- Element-wise operations -------------------------------------------------------

enum class elem_op { add, mul };

// Both operations are commutative, and the callers depend on it: when the destination is b, the
// operands are passed in swapped order.
inline double combine(elem_op op, double a, double b) { return op == elem_op::add ? a + b : a * b; }

// Combines other into self in place. Mode 2 gives the result other's names; any other mode leaves
// self's names as they are.
int32_t elementwise_into(const char* self, const char* other, int mode, double* ws, elem_op op)
{
    mat_handle hs, ho;
    if (int32_t rc = mat_find_operand(mat_slot_name(self), mat_slot_kind(self), &hs)) return rc;
    if (int32_t rc = mat_find_operand(mat_slot_name(other), mat_slot_kind(other), &ho)) return rc;
    if (hs.rows != ho.rows || hs.cols != ho.cols) return err_rc(503);
    if (int32_t rc = mat_check_matsize(hs.rows, hs.cols)) return rc;
    const bool sym = hs.type == MAT_SYMMETRIC && ho.type == MAT_SYMMETRIC;
    const int32_t rows = hs.rows, cols = hs.cols;
    mat_cur_kind = mat_slot_kind(self);
    mat_load_ws(mat_slot_name(self), ws);
    for (int32_t i = 0; i < rows; ++i) {
        double* row = ws + i * mat_ws_stride();
        // Two symmetric operands give a symmetric result, so only the lower triangle is computed:
        // row 2 handles columns 0 to 2. If just one is symmetric, every column is needed and the
        // result is dense.
        const int32_t end = sym ? i + 1 : cols;
        for (int32_t j = 0; j < end; ++j) {
            const double o = mat_get(&ho, i, j);
            // A missing element of other makes the result system missing. One that is missing only
            // in self keeps the value it already has.
            if (mv_is_missing(o)) row[j] = MV_SYS;
            else if (!mv_is_missing(row[j])) row[j] = combine(op, o, row[j]);
        }
    }
    if (int32_t rc = store_result(self, sym ? MAT_SYMMETRIC : MAT_DENSE, ws, rows, cols)) return rc;
    if (mode == 2 && !mat_slot_same(self, other)) return mat_copy_stripes(self, other, 1);
    return 0;
}

int32_t elementwise(const char* dst, const char* a, const char* b, double* ws, elem_op op)
{
    mat_handle ha, hb;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &ha)) return rc;
    if (int32_t rc = mat_find_operand(mat_slot_name(b), mat_slot_kind(b), &hb)) return rc;
    // The modes make the names come from b in every case: mode 2 copies them from b into a, mode 1
    // keeps them because the destination is b, and the general path below copies them from b.
    if (mat_slot_same(dst, a)) return elementwise_into(a, b, 2, ws, op);
    if (mat_slot_same(dst, b)) return elementwise_into(b, a, 1, ws, op);
    if (ha.rows != hb.rows || ha.cols != hb.cols) return err_rc(503);
    if (int32_t rc = mat_check_matsize(ha.rows, ha.cols)) return rc;
    const bool sym = ha.type == MAT_SYMMETRIC && hb.type == MAT_SYMMETRIC;
    for (int32_t i = 0; i < ha.rows; ++i) {
        double* row = ws + i * mat_ws_stride();
        const int32_t end = sym ? i + 1 : ha.cols;
        for (int32_t j = 0; j < end; ++j) {
            const double x = mat_get(&ha, i, j), y = mat_get(&hb, i, j);
            row[j] = mv_is_missing(x) || mv_is_missing(y) ? MV_SYS : combine(op, x, y);
        }
    }
    if (int32_t rc = store_result(dst, sym ? MAT_SYMMETRIC : MAT_DENSE, ws, ha.rows, ha.cols)) return rc;
    return mat_copy_stripes(dst, b, 1);
}

// A dense row-major view of a matrix: its own elements when it is stored
// dense, else a copy.
struct dense_view {
    std::vector<double> copy;
    const double* data = nullptr;
    explicit dense_view(const mat_handle& h)
    {
        if (h.type == MAT_DENSE) {
            // This borrows the matrix's own storage, so the view must be gone before that matrix
            // is replaced or dropped.
            data = h.data;
            return;
        }
        copy.resize(static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
        mat_copy_out(&h, copy.data());
        data = copy.data();
    }
};

// A new empty scratch stripe "1<>2" of the destination's family and kind.
ms_stripe* new_scratch_stripe(const char* dst, int which, int32_t n)
{
    const int32_t kind = stripe_kind(dst, which);
    // A leftover from an earlier operation is removed first. The row and column scratch stripes
    // share one name but differ in kind, so both can exist together.
    ms_drop(MAT_SCRATCH, kind);
    return ms_new(MAT_SCRATCH, kind, n);
}

// Appends the count default names prefix1 ... with the equation eq.
int32_t append_defaults(ms_stripe* s, const char* eq, char prefix, int32_t count)
{
    char buf[32];
    for (int32_t k = 0; k < count; ++k) {
        // Numbering starts at 1 on each call: prefix 'c' with count 3 appends c1, c2 and c3.
        std::snprintf(buf, sizeof buf, "%c%d", prefix, k + 1);
        if (int32_t rc = ms_append(s, eq, 0, nullptr, buf)) return rc;
    }
    return 0;
}

// Drops a failed result with its scratch stripes.
int32_t fail_store(const char* dst, int32_t rc)
{
    ms_drop(MAT_SCRATCH, mat_slot_rowstripe_kind(dst));
    ms_drop(MAT_SCRATCH, mat_slot_colstripe_kind(dst));
    mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
    // Code 1000 is turned into 950 here; other codes pass through unchanged.
    return rc == 1000 ? 950 : rc;
}

// Places b to the right of a (cols true) or below it. An operand that is absent or empty counts as
// nothing, so the result is a copy of the other one; only when both are absent or empty is it an
// error, reported under b's name.
int32_t join(const char* dst, const char* a, const char* b, double* ws, bool cols)
{
    mat_handle ha, hb;
    const bool ea = lookup_quiet(a, &ha);
    const bool eb = lookup_quiet(b, &hb);
    if (!ea && !eb) return err_matrix_not_found(mat_slot_name(b));
    if (!ea) return mat_copy_named(dst, b, 1);
    if (!eb) return mat_copy_named(dst, a, 1);
    if (cols ? ha.rows != hb.rows : ha.cols != hb.cols) return err_rc(503);
    const int32_t rows = cols ? ha.rows : ha.rows + hb.rows;
    const int32_t ncol = cols ? ha.cols + hb.cols : ha.cols;
    if (int32_t rc = mat_check_matsize(rows, ncol)) return rc;
    // The lookup of b came last and left its kind current, so a's kind must be restored before a
    // is loaded by name.
    mat_cur_kind = mat_slot_kind(a);
    mat_load_ws(mat_slot_name(a), ws);
    // Top left corner of b inside the result. Joining a 2 x 3 and a 2 x 1 matrix by columns gives
    // r0 = 0 and c0 = 3, so b fills column 3 of a 2 x 4 result.
    const int32_t r0 = cols ? 0 : ha.rows, c0 = cols ? ha.cols : 0;
    for (int32_t i = 0; i < hb.rows; ++i)
        for (int32_t j = 0; j < hb.cols; ++j) ws[(r0 + i) * mat_ws_stride() + c0 + j] = mat_get(&hb, i, j);
    if (int32_t rc = store_result(dst, MAT_DENSE, ws, rows, ncol)) return rc;
    // The kept dimension's names come from a, the joined one's from both.
    const int keep = cols ? 1 : 2, joined = cols ? 2 : 1;
    if (!mat_slot_same(dst, a))
        if (int32_t rc = mat_copy_stripe(dst, keep, a, keep, 1)) return rc;
    return mat_concat_stripes(dst, joined, a, b, cols ? ha.cols : ha.rows, cols ? hb.cols : hb.rows);
}

}  // namespace

// ---- Slots ------------------------------------------------------------------------------

void mat_slot_make(mat_operand_slot* slot, char letter, const char* name)
{
    // Two bytes are held back, one for the letter and one for the terminator; a longer name is cut
    // to fit.
    const size_t n = strnlen(name, MAT_SLOT_BYTES - 2);
    slot->text[0] = letter;
    std::memcpy(slot->text + 1, name, n);
    slot->text[1 + n] = 0;
}

int32_t mat_slot_kind(const char* slot) { return mat_kind_of(slot[0]); }
int32_t mat_slot_rowstripe_kind(const char* slot) { return mat_rowstripe_kind(mat_slot_kind(slot)); }
int32_t mat_slot_colstripe_kind(const char* slot) { return mat_colstripe_kind(mat_slot_kind(slot)); }
// The letter is tested first so that an empty slot is not read past its terminator.
bool mat_slot_is_temp(const char* slot) { return slot[0] && slot[1] == '1'; }
// Takes 64-bit sizes so that a Kronecker product's dimensions can be tested before they are
// narrowed to 32 bits. Both sides must fit, since ws has matsize elements per row.
int32_t mat_check_matsize(int64_t rows, int64_t cols) { return rows > matsize || cols > matsize ? err_rc(908) : 0; }
// Distance in doubles between the starts of consecutive rows of ws, whatever the width of the
// matrix held there. It is 64-bit so that row offsets are multiplied in 64 bits.
int64_t mat_ws_stride() { return matsize; }

int32_t mat_find_operand(const char* name, int32_t kind, mat_handle* h)
{
    // Left set on return: code that follows may load the same operand by name without setting the
    // kind again, as mat_scale does.
    mat_cur_kind = kind;
    mat_lookup(name, h);
    if (h->object && h->rows > 0 && h->cols > 0) return 0;
    return err_matrix_not_found(name);
}

// ---- Operators ----------------------------------------------------------------------------

int32_t mat_add(const char* dst, const char* a, const char* b, double* ws)
{
    return elementwise(dst, a, b, ws, elem_op::add);
}
int32_t mat_add_into(const char* self, const char* other, int mode, double* ws)
{
    return elementwise_into(self, other, mode, ws, elem_op::add);
}
int32_t mat_hadamard(const char* dst, const char* a, const char* b, double* ws)
{
    return elementwise(dst, a, b, ws, elem_op::mul);
}
int32_t mat_hadamard_into(const char* self, const char* other, int mode, double* ws)
{
    return elementwise_into(self, other, mode, ws, elem_op::mul);
}

int32_t mat_scale(const char* dst, const char* a, double* ws, double k)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    if (int32_t rc = mat_check_matsize(h.rows, h.cols)) return rc;
    mat_load_ws(mat_slot_name(a), ws);
    const bool sym = h.type == MAT_SYMMETRIC;
    const bool kmiss = mv_is_missing(k);
    for (int32_t i = 0; i < h.rows; ++i) {
        double* row = ws + i * mat_ws_stride();
        // A symmetric matrix is scaled over its lower triangle only and is stored back with the
        // same storage type.
        const int32_t end = sym ? i + 1 : h.cols;
        for (int32_t j = 0; j < end; ++j) {
            // A missing factor makes every element system missing, while with an ordinary factor
            // the elements already missing keep their value.
            if (kmiss) row[j] = MV_SYS;
            else if (!mv_is_missing(row[j])) row[j] *= k;
        }
    }
    if (int32_t rc = store_result(dst, h.type, ws, h.rows, h.cols)) return rc;
    return mat_slot_same(dst, a) ? 0 : mat_copy_stripes(dst, a, 1);
}

int32_t mat_product(const char* dst, const char* a, const char* b, double* ws)
{
    mat_handle ha, hb;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &ha)) return rc;
    if (int32_t rc = mat_find_operand(mat_slot_name(b), mat_slot_kind(b), &hb)) return rc;
    // A 1 x 1 operand acts as a scalar only when the shapes do not conform. 1 x 1 times 3 x 2
    // scales b and takes b's names, but 1 x 1 times 1 x 4 conforms and runs as a true product,
    // with its row name from a.
    if (ha.cols != hb.rows) {
        if (ha.rows == 1 && ha.cols == 1) return mat_scale(dst, b, ws, mat_get(&ha, 0, 0));
        if (hb.rows == 1 && hb.cols == 1) return mat_scale(dst, a, ws, mat_get(&hb, 0, 0));
        return err_rc(503);
    }
    if (int32_t rc = mat_check_matsize(ha.rows, hb.cols)) return rc;
    {
        // The views live in their own block so that any borrowed operand storage is no longer
        // referenced when the store replaces the destination.
        const dense_view va(ha), vb(hb);
        mat_product_kernel(ws, mat_ws_stride(), va.data, ha.cols, vb.data, hb.cols, ha.rows, ha.cols, hb.cols);
    }
    if (int32_t rc = store_result(dst, MAT_DENSE, ws, ha.rows, hb.cols)) return rc;
    // Row names come from a and column names from b. A destination that is an operand already has
    // its side right, and the other copy touches only the opposite side, so neither copy spoils
    // the source of the other.
    if (!mat_slot_same(dst, a))
        if (int32_t rc = mat_copy_stripe(dst, 1, a, 1, 1)) return rc;
    if (!mat_slot_same(dst, b))
        if (int32_t rc = mat_copy_stripe(dst, 2, b, 2, 1)) return rc;
    return 0;
}

int32_t mat_kronecker(const char* dst, const char* a, const char* b, double* ws)
{
    mat_handle ha, hb;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &ha)) return rc;
    if (int32_t rc = mat_find_operand(mat_slot_name(b), mat_slot_kind(b), &hb)) return rc;
    // Widened before multiplying: two operands of 50000 rows would give 2,500,000,000, which does
    // not fit in 32 bits.
    const int64_t rows = static_cast<int64_t>(ha.rows) * hb.rows, cols = static_cast<int64_t>(ha.cols) * hb.cols;
    if (int32_t rc = mat_check_matsize(rows, cols)) return rc;
    for (int32_t i = 0; i < ha.rows; ++i)
        for (int32_t l = 0; l < ha.cols; ++l) {
            const double x = mat_get(&ha, i, l);
            for (int32_t k = 0; k < hb.rows; ++k) {
                // Block (i, l) of the result is b multiplied by a(i, l). With a 2 x 2 and b 3 x 2,
                // the block for i = 1, l = 0 starts at row 3, column 0, so its element k = 2, j =
                // 1 lands at row 5, column 1.
                double* row = ws + (i * hb.rows + k) * mat_ws_stride() + l * hb.cols;
                for (int32_t j = 0; j < hb.cols; ++j) {
                    // A missing x is carried through y, so one test below covers a missing value
                    // on either side.
                    const double y = mv_is_missing(x) ? MV_SYS : mat_get(&hb, k, j);
                    row[j] = mv_is_missing(y) ? MV_SYS : x * y;
                }
            }
        }
    // The names first: the destination may be one of the operands.
    for (int which = 1; which <= 2; ++which) {
        ms_stripe* s = new_scratch_stripe(dst, which, static_cast<int32_t>(which == 1 ? rows : cols));
        if (!s) return fail_store(dst, 950);
        // The nesting runs a's elements outside and b's inside, the same order as the blocks
        // above, so names and numbers line up.
        if (int32_t rc = mat_nest_stripe(s, a, which == 2, b, which == 2)) return fail_store(dst, rc);
    }
    if (int32_t rc = store_result(dst, MAT_DENSE, ws, static_cast<int32_t>(rows), static_cast<int32_t>(cols)))
        return fail_store(dst, rc);
    // Only now do the scratch names replace the destination's, once both sides and the numbers are
    // in place.
    for (int which = 1; which <= 2; ++which)
        if (int32_t rc = mat_stripe_from_scratch(dst, which)) return fail_store(dst, rc);
    return 0;
}

int32_t mat_transpose(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    // Transposing a symmetric matrix onto itself changes no element, so only the names are
    // exchanged. In every other case the elements go through ws and the result is dense, even from
    // a symmetric source.
    if (!(h.type == MAT_SYMMETRIC && mat_slot_same(dst, a))) {
        if (int32_t rc = mat_check_matsize(h.rows, h.cols)) return rc;
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < h.cols; ++j) ws[j * mat_ws_stride() + i] = mat_get(&h, i, j);
        if (int32_t rc = store_result(dst, MAT_DENSE, ws, h.cols, h.rows)) return rc;
    }
    return mat_transpose_stripes(dst, a);
}

int32_t mat_join_cols(const char* dst, const char* a, const char* b, double* ws) { return join(dst, a, b, ws, true); }
int32_t mat_join_rows(const char* dst, const char* a, const char* b, double* ws) { return join(dst, a, b, ws, false); }

int32_t mat_from_scalar(const char* dst, int placeholder, int drop_first, double x)
{
    const int32_t kind = mat_slot_kind(dst);
    const char* name = mat_slot_name(dst);
    if (drop_first) mat_drop_kind(name, kind);
    // The address of x serves as a one-element work array; with a single row the stride does not
    // come into play.
    if (int32_t rc = store_result(dst, MAT_DENSE, &x, 1, 1)) return rc;
    if (!placeholder) {
        if (int32_t rc = ms_set_default_names(name, kind)) {
            mat_drop_kind(name, kind);
            return rc;
        }
        return 0;
    }
    for (int col = 0; col <= 1; ++col) {
        ms_stripe* s = ms_reset(name, kind, col, 1);
        // The name "|" marks a row or column that has no name yet. mat_nest_stripe and
        // mat_fix_placeholders later replace it with a name made from its position.
        if (!s || ms_append(s, nullptr, 0, nullptr, "|")) {
            mat_drop_kind(name, kind);
            return 950;
        }
    }
    return 0;
}

// ---- Whole matrices ----------------------------------------------------------------------

int32_t mat_move(const char* dst, const char* src, int drop_first)
{
    // Moves the object itself under the new name and kind, so no elements are copied and src no
    // longer exists afterwards. Moving a slot onto itself does nothing.
    if (mat_slot_same(dst, src)) return 0;
    const int32_t kd = mat_slot_kind(dst), ks = mat_slot_kind(src);
    if (drop_first) mat_drop_kind(mat_slot_name(dst), kd);
    void* p = obj_find_plain(mat_slot_name(src), ks);
    // The source must have its matrix and both stripes. If one is lacking, what remains of source
    // and destination is dropped, whether or not drop_first was set.
    if (!p || !stripe_of(src, 1) || !stripe_of(src, 2)) {
        mat_drop_kind(mat_slot_name(dst), kd);
        mat_drop_kind(mat_slot_name(src), ks);
        return err_matrix_not_found(mat_slot_name(src));
    }
    // The matrix is retyped and renamed first, then each stripe follows from the source's kind to
    // the destination's.
    obj_retype(p, kd);
    obj_rename(p, mat_slot_name(dst));
    if (kd == OBJ_MATRIX) obj_set_attrs(p, obj_attr1(p), -1);
    ms_move(mat_slot_name(dst), stripe_kind(dst, 1), mat_slot_name(src), stripe_kind(src, 1));
    ms_move(mat_slot_name(dst), stripe_kind(dst, 2), mat_slot_name(src), stripe_kind(src, 2));
    return 0;
}

int32_t mat_copy_named(const char* dst, const char* src, int drop_first)
{
    if (mat_slot_same(dst, src)) return 0;
    const int32_t kd = mat_slot_kind(dst), ks = mat_slot_kind(src);
    if (drop_first) mat_drop_kind(mat_slot_name(dst), kd);
    void* p = obj_copy(mat_slot_name(dst), kd, mat_slot_name(src), ks, 0);
    // A second lookup tells the two failures apart: if the source exists, the copy itself failed
    // (950); otherwise the source is reported as not found.
    if (!p) return obj_find_plain(mat_slot_name(src), ks) ? 950 : err_matrix_not_found(mat_slot_name(src));
    if (kd == OBJ_MATRIX) obj_set_attrs(p, obj_attr1(p), -1);
    return mat_copy_stripes(dst, src, 1);
}

int32_t mat_copy_stripe(const char* dst, int dst_which, const char* src, int src_which, int flag)
{
    // The sides are separate arguments so that rows can be copied to columns. The early return
    // needs both kind and name to match, so copying one matrix's rows to its own columns is not
    // skipped.
    const int32_t kd = stripe_kind(dst, dst_which), ks = stripe_kind(src, src_which);
    if (kd == ks && std::strcmp(mat_slot_name(dst), mat_slot_name(src)) == 0) return 0;
    // A matrix stored without this stripe (a work matrix of an internal
    // command, a serialised block) reads with its default names.
    if (!stripe_of(src, src_which) && obj_find_plain(mat_slot_name(src), mat_slot_kind(src))) {
        // The letter follows the source side, not the destination side: a matrix without row names
        // that is transposed gets columns named r1, r2 and so on.
        if (ms_default_stripe(mat_slot_name(dst), mat_slot_kind(dst), dst_which - 1, src_which == 1 ? "r" : "c")) {
            mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
            return 950;
        }
        return 0;
    }
    if (ms_copy(mat_slot_name(dst), kd, mat_slot_name(src), ks, flag)) {
        // A failed copy takes the whole destination with it, so callers just pass the code on.
        mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
        return 950;
    }
    return 0;
}

int32_t mat_copy_stripes(const char* dst, const char* src, int flag)
{
    if (int32_t rc = mat_copy_stripe(dst, 1, src, 1, flag)) return rc;
    return mat_copy_stripe(dst, 2, src, 2, flag);
}

int32_t mat_transpose_stripes(const char* dst, const char* src)
{
    if (mat_slot_same(dst, src)) {
        // Exchanged through the ordinary scratch slot "m1<>2".
        const char* name = mat_slot_name(dst);
        const int32_t rk = stripe_kind(dst, 1), ck = stripe_kind(dst, 2);
        const int32_t sk = mat_rowstripe_kind(OBJ_MATRIX);
        // The order matters: rows go to the scratch, columns to rows, and the scratch to columns.
        // Without the scratch, the first move would overwrite names still needed. The scratch uses
        // the ordinary matrix row kind whatever the slot's own kind.
        ms_drop(MAT_SCRATCH, sk);
        ms_move(MAT_SCRATCH, sk, name, rk);
        ms_move(name, rk, name, ck);
        ms_move(name, ck, MAT_SCRATCH, sk);
        return 0;
    }
    if (int32_t rc = mat_copy_stripe(dst, 1, src, 2, 1)) return rc;
    return mat_copy_stripe(dst, 2, src, 1, 1);
}

int32_t mat_stripe_from_scratch(const char* dst, int which)
{
    const int32_t kind = stripe_kind(dst, which);
    ms_stripe* s = ms_find(MAT_SCRATCH, kind);
    // Tested before the drop, so that without a scratch stripe the destination keeps its present
    // names.
    if (!s) return 950;
    ms_drop(mat_slot_name(dst), kind);
    ms_rename(s, mat_slot_name(dst));
    return 0;
}

int32_t mat_concat_stripes(const char* dst, int which, const char* a, const char* b, int32_t na, int32_t nb)
{
    const ms_stripe* sa = stripe_of(a, which);
    const ms_stripe* sb = stripe_of(b, which);
    // Built apart from the destination because dst may be a or b, whose stripes are still being
    // read.
    ms_stripe* s = new_scratch_stripe(dst, which, na + nb);
    if (!s) return fail_store(dst, 950);
    const char prefix = which == 1 ? 'r' : 'c';
    // An operand without a stripe gets default names, and each operand counts from 1: with neither
    // named, na = 2 and nb = 1 give r1, r2, r1.
    int32_t rc = sa ? ms_copy_elems(s, sa, 0, na, 0) : append_defaults(s, nullptr, prefix, na);
    if (!rc) rc = sb ? ms_copy_elems(s, sb, 0, nb, 0) : append_defaults(s, nullptr, prefix, nb);
    if (!rc) rc = mat_stripe_from_scratch(dst, which);
    return rc ? fail_store(dst, rc) : 0;
}

// Appends one element to s for each pair of outer and inner elements, the inner index running
// fastest. The outer element's text becomes the equation and the inner element's own equation is
// not carried over: outer r1, r2 with inner x, y gives r1:x, r1:y, r2:x, r2:y. On an error s may
// be partly filled, and the caller has to discard it.
int32_t mat_nest_stripe(ms_stripe* s, const char* outer, int outer_col, const char* inner, int inner_col)
{
    const ms_stripe* so = stripe_of(outer, outer_col ? 2 : 1);
    const ms_stripe* si = stripe_of(inner, inner_col ? 2 : 1);
    mat_handle ho, hi;
    lookup_quiet(outer, &ho);
    lookup_quiet(inner, &hi);
    // The stripe's own count is used when there is one; the matrix's dimensions matter only
    // without it.
    const int32_t n_outer = so ? ms_count(so) : outer_col ? ho.cols : ho.rows;
    const int32_t n_inner = si ? ms_count(si) : inner_col ? hi.cols : hi.rows;
    std::string text(MS_NAME_MAX + MS_OP_MAX + 8, '\0');
    std::unique_ptr<ms_spec> spec;
    for (int32_t i = 0; i < n_outer; ++i) {
        // Starting from failure sends an outer matrix without a stripe to the default name below,
        // together with a text that cannot be formed or starts with "|". The attempt runs silenced
        // because a fallback exists.
        int32_t rc = 1;
        if (so) {
            quiet_scope quiet;
            rc = ms_elem_text(so, i, 2, 0, 0, 0, text.data(), text.size());
        }
        if (rc || text[0] == '|') std::snprintf(text.data(), text.size(), "%c%d", outer_col ? 'c' : 'r', i + 1);
        const std::string eq(text.c_str());
        for (int32_t k = 0; k < n_inner; ++k) {
            if (si && ms_rec(si, ms_elem_at(si, k)->namerec) &&
                ms_rec(si, ms_elem_at(si, k)->namerec)->kind > MS_TERM_ERROR) {
                // A factor-variable element keeps its records under the new
                // equation.
                if (!spec) spec = std::make_unique<ms_spec>();
                if (int32_t r = ms_get_spec(si, k, spec.get())) return r;
                // Set after ms_get_spec, which fills in the whole spec for the inner element, so
                // that the outer name takes the place of the equation found there.
                str_lcopy(spec->eq, eq.c_str(), sizeof spec->eq);
                if (int32_t r = ms_append_spec(s, spec.get())) return r;
            } else if (si) {
                const char *e, *op, *name;
                ms_elem_parts(si, k, &e, &op, &name);
                std::string op_copy(op), name_copy(name);
                // A literal's element not yet named takes its position's name.
                if (name_copy == "|" && op_copy.empty())
                    name_copy = (inner_col ? "c" : "r") + std::to_string(k + 1);
                if (int32_t r = ms_append(s, eq.c_str(), ms_elem_is_omitted(si, k), op_copy.c_str(), name_copy.c_str()))
                    return r;
            } else {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%c%d", inner_col ? 'c' : 'r', k + 1);
                if (int32_t r = ms_append(s, eq.c_str(), 0, nullptr, buf)) return r;
            }
        }
    }
    return 0;
}

// Gives each unnamed row or column a default name from its position, leaving real names alone: row
// names x, |, y become x, r2, y. An element counts as unnamed only if its equation and operator
// are empty as well.
int32_t mat_fix_placeholders(const char* slot)
{
    for (int which = 1; which <= 2; ++which) {
        const ms_stripe* s = stripe_of(slot, which);
        if (!s) continue;
        const int32_t n = ms_count(s);
        auto is_placeholder = [&](int32_t i) {
            const char *eq, *op, *name;
            ms_elem_parts(s, i, &eq, &op, &name);
            return !*eq && !*op && std::strcmp(name, "|") == 0;
        };
        bool any = false;
        for (int32_t i = 0; i < n && !any; ++i) any = is_placeholder(i);
        // A side without placeholders is left untouched, which spares rebuilding its stripe.
        if (!any) continue;
        ms_stripe* t = new_scratch_stripe(slot, which, n);
        if (!t) return fail_store(slot, 950);
        char buf[32];
        for (int32_t i = 0; i < n; ++i) {
            int32_t rc;
            if (is_placeholder(i)) {
                std::snprintf(buf, sizeof buf, "%c%d", which == 1 ? 'r' : 'c', i + 1);
                rc = ms_append(t, nullptr, 0, nullptr, buf);
            } else {
                // Copies the single element i, the range being half open, so a named element is
                // carried over as a record and not rebuilt from its text.
                rc = ms_copy_elems(t, s, i, i + 1, 0);
            }
            if (rc) return fail_store(slot, rc);
        }
        if (int32_t rc = mat_stripe_from_scratch(slot, which)) return fail_store(slot, rc);
    }
    return 0;
}
