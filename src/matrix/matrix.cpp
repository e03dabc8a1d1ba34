/*
 * Stores named matrices as objects in three layouts (dense, packed symmetric, sparse triplets) and
 * moves them to and from work arrays, result families and evaluator services. Most operations look
 * a name up under the shared mat_cur_kind, get a handle that points straight into the object's
 * payload, and then work through that handle. The kind must therefore be set before the call, and
 * a handle has to be filled again once its object has been freed or replaced. Row names, column
 * names and the scalar of a matrix are separate objects under sibling kinds, so dropping or
 * posting a matrix handles each of them. matrix_install connects these routines to the expression
 * evaluator and the name parser.
 */
#include "matrix/matrix.h"
#include "matrix/fv/fv_termref.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/hooks.h"
#include "interp/syntax/names.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/mat/mat_ref.h"
#include "matrix/mat/mat_opcodes.h"
#include "matrix/stripes/stripes.h"
#include "core/events.h"
#include "core/output.h"

// Shared by the lookup, create, store and rename routines as an unstated argument. Some calls
// change it as a side effect: mat_drop sets it to OBJ_MATRIX, and mat_is_symmetric leaves it at
// the kind it was given.
int32_t mat_cur_kind = OBJ_MATRIX;

namespace {

constexpr int32_t KIND_ROWS = 10, KIND_COLS = 11, KIND_ROWS_ELEM = 50, KIND_COLS_ELEM = 51;
constexpr int16_t MAT_ATTR1 = 1;

// An unpacked triplet for use in memory. Where doubles align to 8 bytes the struct is padded
// beyond the 12 stored bytes, so it cannot be laid over the payload; triplet() copies field by
// field instead.
struct sparse_entry {
    double value;
    int16_t row;
    int16_t col;
};
static_assert(MAT_TRIPLET_BYTES == sizeof(double) + 2 * sizeof(int16_t));

// Counts stored doubles, not logical elements. A symmetric matrix with 4 columns needs 4 * 5 / 2 =
// 10 doubles where a dense 4 x 4 needs 16. The product is widened to 64 bits before multiplying.
int64_t element_count(int32_t type, int32_t rows, int32_t cols)
{
    if (type == MAT_SYMMETRIC) return static_cast<int64_t>(cols) * (cols + 1) / 2;
    return static_cast<int64_t>(rows) * cols;
}

// The payload size a head asks for; -1 for a head that cannot be.
int64_t payload_bytes(int32_t type, const mat_head& head)
{
    if (head.rows < 0 || head.cols < 0) return -1;
    if (type == MAT_SPARSE) {
        // More nonzeros than cells would be a contradictory head, so it is refused before nnz is
        // used to compute a size.
        if (head.nnz < 0 || static_cast<int64_t>(head.nnz) > static_cast<int64_t>(head.rows) * head.cols) return -1;
        return MAT_HEAD_BYTES + MAT_TRIPLET_BYTES * head.nnz;
    }
    // Packed storage is sized from cols alone, so unequal dimensions would make the row indexes
    // disagree with the allocation.
    if (type == MAT_SYMMETRIC && head.rows != head.cols) return -1;
    if (type != MAT_DENSE && type != MAT_SYMMETRIC) return -1;
    return MAT_HEAD_BYTES + 8 * element_count(type, head.rows, head.cols);
}

sparse_entry triplet(const mat_handle* h, int32_t k)
{
    sparse_entry e;
    // Triplets sit 12 bytes apart, so the double of entry 1 starts at offset 12, which is not a
    // multiple of 8. Copying with memcpy avoids a misaligned read.
    const char* at = reinterpret_cast<const char*>(h->data) + static_cast<int64_t>(k) * MAT_TRIPLET_BYTES;
    memcpy(&e.value, at, sizeof e.value);
    memcpy(&e.row, at + 8, sizeof e.row);
    memcpy(&e.col, at + 10, sizeof e.col);
    return e;
}

// Repeats the search until nothing is found, so several objects sharing the name and kind all go.
// A name that does not exist is no error.
void free_named(const char* name, int32_t kind)
{
    while (void* p = obj_find_plain(name, kind)) obj_free(p);
}

}  // namespace

// ---- Families -----------------------------------------------------------------------

int32_t mat_kind_of(char letter)
{
    switch (letter) {
    case 'm': return OBJ_MATRIX;
    case 'r': return RES_K_R_MATRIX;
    case 'e': return RES_K_E_MATRIX;
    // The pending return() kinds are offsets from a base that is asked for on each call, so the
    // answer should not be kept across a change of that base.
    default: return res_ret_base() + RES_RET_MATRIX;
    }
}

// This and the four mappings below must cover the same families as mat_kind_of. Any kind other
// than the three listed falls through to the pending return() family, so pass a matrix kind here
// and not a stripe or scalar kind.
int32_t mat_rowstripe_kind(int32_t kind)
{
    switch (kind) {
    case OBJ_MATRIX: return KIND_ROWS;
    case RES_K_R_MATRIX: return RES_K_R_ROWS;
    case RES_K_E_MATRIX: return RES_K_E_ROWS;
    default: return res_ret_base() + RES_RET_ROWS;
    }
}

int32_t mat_colstripe_kind(int32_t kind)
{
    switch (kind) {
    case OBJ_MATRIX: return KIND_COLS;
    case RES_K_R_MATRIX: return RES_K_R_COLS;
    case RES_K_E_MATRIX: return RES_K_E_COLS;
    default: return res_ret_base() + RES_RET_COLS;
    }
}

int32_t mat_rowstripe_elem_kind(int32_t kind)
{
    switch (kind) {
    case OBJ_MATRIX: return KIND_ROWS_ELEM;
    case RES_K_R_MATRIX: return RES_K_R_ROWS_ELEM;
    case RES_K_E_MATRIX: return RES_K_E_ROWS_ELEM;
    default: return res_ret_base() + RES_RET_ROWS_ELEM;
    }
}

int32_t mat_colstripe_elem_kind(int32_t kind)
{
    switch (kind) {
    case OBJ_MATRIX: return KIND_COLS_ELEM;
    case RES_K_R_MATRIX: return RES_K_R_COLS_ELEM;
    case RES_K_E_MATRIX: return RES_K_E_COLS_ELEM;
    default: return res_ret_base() + RES_RET_COLS_ELEM;
    }
}

int32_t mat_scalar_kind(int32_t kind)
{
    switch (kind) {
    case OBJ_MATRIX: return OBJ_SCALAR;
    case RES_K_R_MATRIX: return RES_K_R_SCALAR;
    case RES_K_E_MATRIX: return RES_K_E_SCALAR;
    default: return res_ret_base() + RES_RET_SCALAR;
    }
}

// ---- Lookup and elements ------------------------------------------------------------

void mat_lookup(const char* name, mat_handle* h)
{
    *h = mat_handle{};
    void* p = obj_find_plain(name, mat_cur_kind);
    // The head may be read only once the object is known to hold at least 8 bytes.
    if (!p || obj_size(p) < MAT_HEAD_BYTES) return;
    mat_head head;
    memcpy(&head, p, sizeof head);
    const int32_t type = obj_user_length(p);
    const int64_t need = payload_bytes(type, head);
    // A damaged object reads as none rather than past its end.
    if (need < 0 || obj_size(p) < need) return;
    h->object = p;
    // The handle borrows the payload rather than copying it: writes through data change the stored
    // matrix, and the pointer dies with the object.
    h->data = reinterpret_cast<double*>(static_cast<char*>(p) + MAT_HEAD_BYTES);
    h->type = type;
    // The nnz field of the head counts for sparse storage alone; other types report 0 so that
    // loops over triplets do nothing.
    h->nnz = type == MAT_SPARSE ? head.nnz : 0;
    h->rows = head.rows;
    h->cols = head.cols;
}

// Indexes are not range-checked, and the handle must refer to an existing matrix. For sparse
// storage each call is a linear search, so loops over whole matrices do better with mat_copy_out
// or mat_load_ld.
double mat_get(const mat_handle* h, int32_t i, int32_t j)
{
    double x;
    if (h->type == MAT_DENSE) {
        memcpy(&x, h->data + static_cast<int64_t>(i) * h->cols + j, sizeof x);
        return x;
    }
    if (h->type == MAT_SYMMETRIC) {
        // Folds both halves onto the stored lower triangle. Elements (1,3) and (3,1) both give r =
        // 3, c = 1 and so offset 3 * 4 / 2 + 1 = 7.
        const int64_t r = i > j ? i : j, c = i > j ? j : i;
        memcpy(&x, h->data + r * (r + 1) / 2 + c, sizeof x);
        return x;
    }
    for (int32_t k = 0; k < h->nnz; ++k) {
        const sparse_entry e = triplet(h, k);
        if (e.row < i) continue;
        // Relies on triplets being ordered by row and then by column: once the scan has passed (i,
        // j), the element is absent and reads as 0.
        if (e.row > i || e.col > j) break;
        if (e.col == j) return e.value;
    }
    return 0.0;
}

// With symmetric storage one write changes both (i, j) and (j, i), since they share a slot.
void mat_put(mat_handle* h, int32_t i, int32_t j, double x)
{
    if (h->type == MAT_DENSE) {
        memcpy(h->data + static_cast<int64_t>(i) * h->cols + j, &x, sizeof x);
    } else if (h->type == MAT_SYMMETRIC) {
        const int64_t r = i > j ? i : j, c = i > j ? j : i;
        memcpy(h->data + r * (r + 1) / 2 + c, &x, sizeof x);
    }
}

void mat_mend_outside(mat_handle* h)
{
    // Sparse matrices are left alone because mat_put has no way to store into them.
    if (!h || !h->object || h->type == MAT_SPARSE) return;
    for (int32_t i = 0; i < h->rows; ++i)
        for (int32_t j = 0; j < h->cols; ++j) {
            const double x = mat_get(h, i, j);
            const double v = mv_from_outside(x);
            // Written as a negated equality so that NaN, which compares unequal to everything, is
            // replaced too. Unchanged elements are not rewritten.
            if (!(v == x)) mat_put(h, i, j, v);
        }
}

// ---- Creation and removal ----------------------------------------------------------

void* mat_create(mat_handle* h, const char* name, int32_t type, int32_t rows, int32_t cols)
{
    // A sparse block is sized by its nonzero count, which this call is not given, so the request
    // becomes dense.
    if (type == MAT_SPARSE) type = MAT_DENSE;
    mat_lookup(name, h);
    // A match returns with its old elements still in place; callers that need zeros must clear
    // them or drop the matrix first.
    if (h->object && h->type == type && h->rows == rows && h->cols == cols) return h->object;
    // The old matrix goes before the new shape is checked, so a refused shape or a failed
    // allocation leaves no matrix of that name. Stripes are other kinds and stay.
    free_named(name, mat_cur_kind);
    *h = mat_handle{};
    // The head holds dimensions as int16, so anything above 32767 would not survive the narrowing
    // casts below.
    if (rows < 0 || cols < 0 || rows > MAT_DIM_MAX || cols > MAT_DIM_MAX || (type == MAT_SYMMETRIC && rows != cols))
        return nullptr;
    const int64_t bytes = MAT_HEAD_BYTES + 8 * element_count(type, rows, cols);
    void* p = obj_new_attr(name, mat_cur_kind, type, MAT_ATTR1, RES_ORDINARY, bytes);
    if (!p) return nullptr;
    // A new matrix starts at zero, never with what the block held before.
    memset(p, 0, static_cast<size_t>(bytes));
    const mat_head head{0, static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
    memcpy(p, &head, sizeof head);
    mat_lookup(name, h);
    return p;
}

int32_t mat_define(mat_handle* h, const char* name, int32_t type, int32_t rows, int32_t cols)
{
    // Besides clearing the name, this sets mat_cur_kind to OBJ_MATRIX, which mat_create and the
    // later lookup depend on.
    mat_drop(name);
    if (!mat_create(h, name, type, rows, cols)) return 950;
    if (int32_t rc = ms_set_default_names(name, OBJ_MATRIX)) {
        mat_drop(name);
        *h = mat_handle{};
        return rc;
    }
    // The handle is filled afresh after the naming step, so it describes the store as it stands on
    // return.
    mat_lookup(name, h);
    return 0;
}

void mat_drop(const char* name)
{
    mat_drop_kind(name, OBJ_MATRIX);
    mat_cur_kind = OBJ_MATRIX;
}

// Works from the kind argument alone and leaves mat_cur_kind as it was, unlike mat_drop.
void mat_drop_kind(const char* name, int32_t kind)
{
    free_named(name, kind);
    // A stripe is its header and its pool (the companion kind).
    for (int32_t k : {mat_rowstripe_kind(kind), mat_colstripe_kind(kind), mat_rowstripe_elem_kind(kind),
                      mat_colstripe_elem_kind(kind), mat_scalar_kind(kind)})
        free_named(name, k);
}

int32_t mat_rename(const char* name, const char* new_name)
{
    void* p = obj_find_plain(name, mat_cur_kind);
    if (!p) return 1;
    obj_rename(p, new_name);
    return 0;
}

void mat_replace_by(const char* dst, const char* src)
{
    // With equal names the drop below would destroy the very matrix that is to be kept.
    if (strcmp(dst, src) == 0) return;
    mat_drop(dst);
    if (void* p = obj_find_plain(src, OBJ_MATRIX)) obj_rename(p, dst);
    // Stripes go through ms_find and ms_rename rather than obj_rename, and a missing stripe is
    // simply passed over. A scalar named src is not moved.
    for (int32_t k : {KIND_ROWS, KIND_COLS})
        if (ms_stripe* s = ms_find(src, k)) ms_rename(s, dst);
}

// ---- Store family -------------------------------------------------------------------

void* mat_store_block(const char* name, int32_t type, const double* data, int32_t ld, int32_t r0, int32_t r1,
                      int32_t c0, int32_t c1)
{
    // Bounds are inclusive, so r1 = r0 - 1 describes an empty block with 0 rows and is accepted.
    const int32_t rows = r1 - r0 + 1, cols = c1 - c0 + 1;
    if (rows < 0 || cols < 0 || rows > MAT_DIM_MAX || cols > MAT_DIM_MAX || (type == MAT_SYMMETRIC && rows != cols))
        return nullptr;
    auto at = [&](int32_t i, int32_t j) { return data[static_cast<int64_t>(r0 + i) * ld + c0 + j]; };
    int64_t nnz = 0;
    if (type == MAT_SPARSE) {
        // Counting must use the same zero test as the writing loop at the end, because the block
        // is sized from this count. Negative zero counts as zero in both, and NaN as nonzero.
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j) nnz += at(i, j) != 0.0;
        // A triplet takes 12 bytes against 8 for a dense element. For 3 x 4 the dense form takes
        // 96 bytes: 7 nonzeros need 84 and stay sparse, while 8 need 96 and turn dense, since a
        // tie goes to dense.
        if (12 * nnz >= 8 * static_cast<int64_t>(rows) * cols) type = MAT_DENSE;
    } else if (type != MAT_SYMMETRIC) {
        type = MAT_DENSE;
    }
    if (type != MAT_SPARSE) nnz = 0;
    const int64_t bytes =
        type == MAT_SPARSE ? MAT_HEAD_BYTES + MAT_TRIPLET_BYTES * nnz : MAT_HEAD_BYTES + 8 * element_count(type, rows, cols);
    mat_handle h;
    mat_lookup(name, &h);
    void* p = h.object;
    // nnz is part of the match because it fixes the size of a sparse block. On a match the head
    // and elements are overwritten in place and the object keeps its attributes.
    if (!p || h.type != type || h.rows != rows || h.cols != cols || h.nnz != nnz) {
        int16_t category = RES_ORDINARY;
        if (void* old = obj_find_plain(name, mat_cur_kind)) {
            // The category is read before the old object is freed and handed to its replacement,
            // so an r() or e() matrix stays in its result category.
            category = obj_attr2(old);
            free_named(name, mat_cur_kind);
        }
        p = obj_new_attr(name, mat_cur_kind, type, MAT_ATTR1, category, bytes);
        if (!p) return nullptr;
    }
    const mat_head head{static_cast<int32_t>(nnz), static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
    memcpy(p, &head, sizeof head);
    char* out = static_cast<char*>(p) + MAT_HEAD_BYTES;
    if (type == MAT_DENSE) {
        for (int32_t i = 0; i < rows; ++i)
            memcpy(out + 8 * static_cast<int64_t>(i) * cols, &data[static_cast<int64_t>(r0 + i) * ld + c0],
                   8 * static_cast<size_t>(cols));
    } else if (type == MAT_SYMMETRIC) {
        // Row i contributes its first i + 1 values and lands after the i * (i + 1) / 2 values of
        // the earlier rows. The upper triangle of the source is not read, so asymmetry there goes
        // unnoticed.
        for (int32_t i = 0; i < rows; ++i)
            memcpy(out + 8 * (static_cast<int64_t>(i) * (i + 1) / 2), &data[static_cast<int64_t>(r0 + i) * ld + c0],
                   8 * static_cast<size_t>(i + 1));
    } else {
        // Going by row and then by column produces the order that the early exit in mat_get
        // depends on.
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j) {
                const double x = at(i, j);
                if (x == 0.0) continue;
                const int16_t r = static_cast<int16_t>(i), c = static_cast<int16_t>(j);
                memcpy(out, &x, 8);
                memcpy(out + 8, &r, 2);
                memcpy(out + 10, &c, 2);
                out += MAT_TRIPLET_BYTES;
            }
    }
    return p;
}

void* mat_store_rowvec(const char* name, const double* x, int32_t c0, int32_t c1)
{
    // A stride of 0 is harmless here because there is one row, at index 0, so the stride is
    // multiplied by zero.
    return mat_store_block(name, MAT_DENSE, x, 0, 0, 0, c0, c1);
}

void* mat_store_sym(const char* name, const double* ws, int32_t k0, int32_t k1)
{
    return mat_store_block(name, MAT_SYMMETRIC, ws, set_matsize, k0, k1, k0, k1);
}

void* mat_store_ws(const char* name, int32_t type, const double* ws, int32_t r0, int32_t r1, int32_t c0, int32_t c1)
{
    return mat_store_block(name, type, ws, set_matsize, r0, r1, c0, c1);
}

void* mat_store_full(const char* name, const double* ws, int32_t rows, int32_t cols)
{
    return mat_store_block(name, MAT_DENSE, ws, set_matsize, 0, rows - 1, 0, cols - 1);
}

// ---- Load family --------------------------------------------------------------------

int32_t mat_load_ld(const char* name, double* dst, int32_t ld)
{
    mat_handle h;
    mat_lookup(name, &h);
    // Tested before any write, so a refusal leaves dst untouched. An absent matrix has 0 rows and
    // 0 columns, passes this test and returns 0 below; success alone does not prove that something
    // was loaded.
    if (h.rows > ld || h.cols > ld) return 1;
    if (!h.object) return 0;
    if (h.type == MAT_DENSE) {
        for (int32_t i = 0; i < h.rows; ++i)
            memcpy(dst + static_cast<int64_t>(i) * ld, h.data + static_cast<int64_t>(i) * h.cols,
                   8 * static_cast<size_t>(h.cols));
    } else if (h.type == MAT_SYMMETRIC) {
        for (int32_t i = 0; i < h.rows; ++i) {
            memcpy(dst + static_cast<int64_t>(i) * ld, h.data + static_cast<int64_t>(i) * (i + 1) / 2,
                   8 * static_cast<size_t>(i + 1));
            // Row i has just been written in full up to its diagonal, so it can be mirrored into
            // column i of the rows above. Those cells lie right of their own diagonals and no
            // later row copy touches them.
            for (int32_t j = 0; j < i; ++j) dst[static_cast<int64_t>(j) * ld + i] = dst[static_cast<int64_t>(i) * ld + j];
        }
    } else {
        // Only nonzeros are stored, so the rows x cols area is cleared first; the rest of each
        // ld-wide row keeps its contents.
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < h.cols; ++j) dst[static_cast<int64_t>(i) * ld + j] = 0.0;
        for (int32_t k = 0; k < h.nnz; ++k) {
            const sparse_entry e = triplet(&h, k);
            // mat_lookup verifies the size of the payload but not the indexes inside it, so an
            // entry pointing outside the matrix is dropped here instead of being written.
            if (e.row >= 0 && e.row < h.rows && e.col >= 0 && e.col < h.cols)
                dst[static_cast<int64_t>(e.row) * ld + e.col] = e.value;
        }
    }
    return 0;
}

int32_t mat_load_ws(const char* name, double* ws) { return mat_load_ld(name, ws, set_matsize); }

int32_t mat_get_vec(const char* name, double* dst)
{
    mat_handle h;
    mat_lookup(name, &h);
    if (!h.object) return 0;
    // The limit is on the total number of elements, not on each dimension: with a matsize of 400,
    // 20 x 20 fits and 21 x 20 does not. An absent matrix has already returned 0 with dst
    // unchanged.
    if (h.type != MAT_DENSE || static_cast<int64_t>(h.rows) * h.cols > set_matsize) return 1;
    memcpy(dst, h.data, 8 * static_cast<size_t>(h.rows) * static_cast<size_t>(h.cols));
    return 0;
}

// The output is tightly packed with cols as the row stride, unlike mat_load_ld, which spaces rows
// by ld.
void mat_copy_out(const mat_handle* h, double* dst)
{
    if (h->type == MAT_DENSE) {
        memcpy(dst, h->data, 8 * static_cast<size_t>(h->rows) * static_cast<size_t>(h->cols));
        return;
    }
    if (h->type == MAT_SPARSE) {
        // One pass over the triplets rather than a search per element.
        const int64_t n = static_cast<int64_t>(h->rows) * h->cols;
        for (int64_t k = 0; k < n; ++k) dst[k] = 0.0;
        for (int32_t k = 0; k < h->nnz; ++k) {
            const sparse_entry e = triplet(h, k);
            if (e.row >= 0 && e.row < h->rows && e.col >= 0 && e.col < h->cols)
                dst[static_cast<int64_t>(e.row) * h->cols + e.col] = e.value;
        }
        return;
    }
    if (h->type == MAT_SYMMETRIC && h->rows == h->cols && h->data) {
        // The packed rows give the lower triangle by row; the upper one is
        // mirrored in tiles so that both sides stay in cache.
        const int64_t n = h->cols;
        // The whole lower triangle has to be in place before mirroring, because tiles read rows
        // further down than the ones they fill.
        for (int64_t i = 0; i < n; ++i) memcpy(dst + i * n, h->data + i * (i + 1) / 2, 8 * static_cast<size_t>(i + 1));
        constexpr int64_t tile = 64;
        for (int64_t i0 = 0; i0 < n; i0 += tile)
            for (int64_t j0 = i0; j0 < n; j0 += tile)
                for (int64_t i = i0; i < std::min(i0 + tile, n); ++i)
                    for (int64_t j = std::max(j0, i + 1); j < std::min(j0 + tile, n); ++j) dst[i * n + j] = dst[j * n + i];
        return;
    }
    for (int32_t i = 0; i < h->rows; ++i)
        for (int32_t j = 0; j < h->cols; ++j) dst[static_cast<int64_t>(i) * h->cols + j] = mat_get(h, i, j);
}

int32_t mat_swap_sym_ws(const char* name, double* ws, int32_t ld, int32_t k0, int32_t k1, double* tmp)
{
    mat_handle h;
    mat_lookup(name, &h);
    const int32_t n = k1 - k0 + 1;
    if (!h.object || h.type != MAT_SYMMETRIC || h.cols != n || ld < n || k0 < 0) return 1;
    // The block is read from row k0 + i but the old matrix is written at row i, column 0. Going
    // upwards is essential: with k0 = 2 and n = 3, row 2 is read in the first step and overwritten
    // in the third.
    for (int32_t i = 0; i < n; ++i) {
        double* packed = h.data + static_cast<int64_t>(i) * (i + 1) / 2;
        // The packed row is saved in tmp first since it is about to receive the row from ws. tmp
        // needs room for n doubles, the length of the last row.
        memcpy(tmp, packed, 8 * static_cast<size_t>(i + 1));
        memcpy(packed, ws + static_cast<int64_t>(k0 + i) * ld + k0, 8 * static_cast<size_t>(i + 1));
        memcpy(ws + static_cast<int64_t>(i) * ld, tmp, 8 * static_cast<size_t>(i + 1));
    }
    // Mirroring waits until all rows are exchanged; filling the upper half earlier could overwrite
    // parts of the block still to be read.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) ws[static_cast<int64_t>(j) * ld + i] = ws[static_cast<int64_t>(i) * ld + j];
    return 0;
}

void mat_sym1_to_dense(mat_handle* h)
{
    if (!h->object || h->type != MAT_SYMMETRIC || h->rows != 1 || h->cols != 1) return;
    // Both layouts hold a single double at the same place for 1 x 1, so relabelling needs no data
    // move. Object and handle are changed together to keep them in agreement.
    obj_set_user_length(h->object, MAT_DENSE);
    h->type = MAT_DENSE;
}

// ---- Names and checks ---------------------------------------------------------------

int32_t mat_find_checked(const char* name, mat_handle* h)
{
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    // Passing a null handle asks for the name check alone, with no lookup and no change to the
    // store.
    if (!h) return 0;
    mat_lookup(name, h);
    if (!h->object) return err_matrix_not_found(name);
    return 0;
}

int32_t mat_parse_name(tok_cursor* cur, char* dst, mat_handle* h)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (int32_t rc = mat_find_checked(t, h)) return rc;
    // dst is written after the checks succeed, so on an error it keeps its former contents.
    str_lcopy(dst, t, RES_NAME_MAX + 1);
    return 0;
}

int mat_is_symmetric(const char* name, int32_t kind)
{
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    // Symmetric storage settles the question without comparing. An absent matrix has 0 rows and 0
    // columns and therefore also ends up reported as symmetric.
    if (h.type == MAT_SYMMETRIC) return 1;
    if (h.rows != h.cols) return 0;
    for (int32_t i = 0; i < h.rows; ++i) {
        const double aii = mat_get(&h, i, i);
        // A missing diagonal value would make the scale meaningless, so 1 stands in for it.
        const double di = aii >= MV_SYS ? 1.0 : std::fabs(aii);
        for (int32_t j = 0; j < i; ++j) {
            const double aij = mat_get(&h, i, j), aji = mat_get(&h, j, i);
            if (aij == aji) continue;
            // Equal missing codes were accepted by the equality test above; a missing value
            // against a number, or two different codes, makes the matrix asymmetric.
            if (aij >= MV_SYS || aji >= MV_SYS) return 0;
            const double ajj = mat_get(&h, j, j);
            const double dj = ajj >= MV_SYS ? 1.0 : std::fabs(ajj);
            const double delta = aij - aji;
            // The squared form of |delta| <= 1e-8 * sqrt(di * dj), without the square root. With
            // diagonals 4 and 9 a difference up to 6e-8 passes.
            if (delta * delta <= 1e-16 * di * dj) continue;
            if (di != 0.0 && dj != 0.0) return 0;
            // Reached when a diagonal element is zero and gives no scale; the tolerance then comes
            // from the element itself plus a fixed 1e-8. The negated comparison rejects NaN.
            if (!(std::fabs(delta) <= 1e-8 * std::fabs(aij) + 1e-8)) return 0;
        }
    }
    return 1;
}

int32_t mat_check_missing(const mat_handle* h, int lower_only, const char* label)
{
    const bool lower = lower_only || h->type == MAT_SYMMETRIC;
    for (int32_t i = 0; i < h->rows; ++i) {
        // The min with cols matters when lower_only is used on a dense matrix with more rows than
        // columns.
        const int32_t end = lower ? std::min(i + 1, h->cols) : h->cols;
        for (int32_t j = 0; j < end; ++j)
            if (mat_get(h, i, j) >= MV_SYS) {
                if (label && *label) {
                    out_level = OUT_ERROR;
                    out_write(label, 0);
                    out_write(": ", 0);
                }
                return err_rc(504);
            }
    }
    // A zero result means no missing value and no pending break; the flag is looked at once, after
    // the scan.
    return break_flag;
}

int mat_header_plausible(const void* payload, int32_t* rows, int32_t* cols)
{
    if (!payload || obj_size(payload) < MAT_HEAD_BYTES) return 0;
    const int32_t type = obj_user_length(payload);
    if (type < MAT_DENSE || type > MAT_SPARSE) return 0;
    mat_head head;
    memcpy(&head, payload, sizeof head);
    if (head.rows < 1 || head.rows > 100 || head.cols < 1 || head.cols > 100) return 0;
    *rows = head.rows;
    *cols = head.cols;
    return 1;
}

int mat_est_exists(int32_t kind, char letter)
{
    // The early returns here and for an unknown letter leave mat_cur_kind untouched; it changes
    // only when a lookup is made.
    if (kind != RES_K_E_MATRIX) return 0;
    const char* name = letter == 'C' ? "Cns" : letter == 'V' ? "VCE" : letter == 'b' ? "_b" : nullptr;
    if (!name) return 0;
    mat_cur_kind = RES_K_EST;
    return obj_find_plain(name, RES_K_EST) ? 1 : 0;
}

namespace {

// _byobs's score reads its coefficients from an ordinary matrix and
// coefficient references the estimation matrices: the lookups keep the
// caller's family in mat_cur_kind.
struct kind_scope {
    // The member initializer runs before the constructor body, so the old kind is captured before
    // it is replaced. The destructor restores it on every return path of the functions below.
    int32_t saved = mat_cur_kind;
    explicit kind_scope(int32_t kind) { mat_cur_kind = kind; }
    ~kind_scope() { mat_cur_kind = saved; }
};

template <int32_t Kind>
bool dims_in(const char* name, int32_t* rows, int32_t* cols)
{
    kind_scope kind(Kind);
    mat_handle h;
    mat_lookup(name, &h);
    // An absent matrix leaves both outputs unset, so callers must test the result before using
    // them.
    if (!h.object) return false;
    *rows = h.rows;
    *cols = h.cols;
    return true;
}

// Makes no existence or range check of its own: the name must exist in this family and the indexes
// lie within the sizes dims_in reports. Each call repeats the lookup.
template <int32_t Kind>
double get_in(const char* name, int32_t row, int32_t col)
{
    kind_scope kind(Kind);
    mat_handle h;
    mat_lookup(name, &h);
    return mat_get(&h, row, col);
}

int32_t byobs_eq_cols(const char* name, const char* eq, int32_t* first, int32_t* last)
{
    return mat_eq_range_spec(nullptr, first, last, eq, ms_find(name, mat_colstripe_kind(OBJ_MATRIX)));
}

const char* byobs_col_name(const char* name, int32_t col)
{
    // One static buffer serves all calls, so the returned text lasts until the next call and must
    // be copied to be kept. A column that yields no text gives an empty string.
    static char text[MS_OP_MAX + MS_NAME_MAX + 4];
    if (ms_elem_text(ms_find(name, mat_colstripe_kind(OBJ_MATRIX)), col, 2, 0, 1, 0, text, sizeof text)) text[0] = 0;
    return text;
}

bool est_stripe_texts(const char* name, void (*each)(void* ctx, const char* text), void* ctx)
{
    const ms_stripe* s = ms_find(name, RES_K_EST_STRIPE);
    if (!s) return false;
    std::vector<char> text(static_cast<size_t>(MS_EQ_MAX + MS_SPEC_NAME_MAX + 64));
    for (int32_t i = 0; i < ms_count(s); ++i) {
        // A failing element still reaches the callback, as an empty text, so the number and order
        // of calls match the stripe. The buffer is reused, so the callback must copy what it wants
        // to keep.
        if (ms_elem_text(s, i, 3, 0, 0, 0, text.data(), text.size())) text[0] = 0;
        each(ctx, text.data());
    }
    return true;
}

int32_t est_stripe_find(const char* name, const char* text, bool abbreviate, int32_t* index)
{
    const ms_stripe* s = ms_find(name, RES_K_EST_STRIPE);
    if (!s) return 111;
    return ms_find_elem(nullptr, s, -1, text, abbreviate ? 1 : 0, 1, index);
}

}  // namespace

// Fills global service tables with function pointers; code that calls through these tables depends
// on this having run first.
void matrix_install()
{
    mat_opcodes_install();
    fvl::fv_termref_install();
    interp_hooks.stripe_text = mat_stripe_text_by_ref;
    expr_mat_svc.exists = [](const char* name) { return obj_find_plain(name, OBJ_MATRIX) != nullptr; };
    // Both tables use the same templates with a different fixed kind, so reads through them leave
    // the caller's mat_cur_kind alone.
    byobs_mat_svc = {dims_in<OBJ_MATRIX>, get_in<OBJ_MATRIX>, byobs_eq_cols, byobs_col_name};
    est_read_svc = {dims_in<RES_K_EST>, get_in<RES_K_EST>, est_stripe_texts, est_stripe_find};
    syn_fv_svc.parse = fvl::fv_syntax_parse;
    syn_fv_svc.has_fvops = fvl::fv_varlist_has_fvops;
    syn_fv_svc.has_latent = fvl::fv_varlist_has_latent;
    syn_fv_svc.nterms = fvl::fv_varlist_nterms;
    syn_fv_svc.termlist = [](const syn_block* b, char* dest, size_t size) {
        return fvl::fv_toc_termlist(fvl::fv_varlist_table(b), dest, size, 0, -1);
    };
    syn_fv_svc.replay_table = fvl::fv_varlist_replay_table;
    syn_fv_svc.forget_kept_table = [] { fvl::fv_free_level(nullptr, 19); };
}

// ---- Posting a matrix as a result ----------------------------------------------------

int32_t res_matrix_post(tok_cursor* cur, char letter, int16_t category)
{
    const std::string name = tok_next(cur, tok_delims_std);
    if (name.empty()) return err_rc(198);
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
    // e(b), e(V) and e(Cns) are the estimation matrices, posted otherwise.
    if (letter == 'e' && (name == "b" || name == "V" || (name == "Cns" && set_version >= 1100))) return err_rc(198);
    std::string source = tok_next(cur, tok_delims_std);
    if (source == "=") source = tok_next(cur, tok_delims_std);
    if (source.empty()) return err_rc(198);
    if (int32_t rc = syn_check_name(source.c_str(), 1)) return rc;
    bool copy = false;
    const char* w = tok_next(cur, tok_delims_std);
    if (*w) {
        if (strcmp(w, ",") != 0) return err_rc(198);
        const char* opt = tok_next(cur, tok_delims_std);
        // copy must be spelled with all four letters and be the last word.
        if (!tok_abbrev_match(opt, "copy", 4) || *tok_next(cur, tok_delims_std)) return err_not_allowed(opt);
        copy = true;
    }
    // Everything that can be refused about the request is settled before the old result is
    // dropped, so a mistyped command or a missing source leaves the existing result intact.
    void* src = obj_find_plain(source.c_str(), OBJ_MATRIX);
    if (!src) return err_matrix_not_found(source.c_str());

    const int32_t kind = mat_kind_of(letter);
    if (letter == 'e') res_e_drop(name.c_str());
    else res_ret_drop(name.c_str());

    // Pairs each ordinary kind with its counterpart in the target family: the matrix, the two
    // stripe headers and their element pools.
    const std::pair<int32_t, int32_t> parts[] = {{OBJ_MATRIX, kind},
                                                 {KIND_ROWS, mat_rowstripe_kind(kind)},
                                                 {KIND_COLS, mat_colstripe_kind(kind)},
                                                 {KIND_ROWS_ELEM, mat_rowstripe_elem_kind(kind)},
                                                 {KIND_COLS_ELEM, mat_colstripe_elem_kind(kind)}};
    for (const auto& [f, t] : parts) {
        void* p = obj_find_plain(source.c_str(), f);
        // Stripes are optional, so a missing part is skipped; the source matrix itself was found
        // above.
        if (!p) continue;
        if (copy) {
            if (!obj_new_copy_attr(name.c_str(), t, obj_user_length(p), obj_attr1(p), obj_attr2(p), p, obj_size(p))) {
                // Clears whatever parts were already copied, so no result is left half made. The
                // source is still whole because copying does not alter it.
                mat_drop_kind(name.c_str(), kind);
                return 950;
            }
        } else {
            // A move retags the existing object, so its elements are not copied, and the ordinary
            // matrix no longer exists under its old name.
            obj_retype(p, t);
            obj_rename(p, name.c_str());
        }
    }
    void* result = obj_find_plain(name.c_str(), kind);
    if (!result) return err_rc(9211);
    // The category goes on the matrix object alone; moved or copied stripes keep the attributes
    // they had.
    obj_set_attrs(result, obj_attr1(result), category);
    return 0;
}
