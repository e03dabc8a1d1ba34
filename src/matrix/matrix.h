// The classic matrix object and its handle.
//
// A matrix is a named object whose payload is an 8-byte head (nnz, rows,
// cols) followed by its elements; the object's length field holds the
// storage type, its first attribute is 1 and its second the result
// category of an r() or e() matrix (-1 otherwise). Storage types:
//   1 dense      rows x cols doubles by row
//   2 symmetric  the lower triangle packed by row, cols(cols+1)/2 doubles
//   3 sparse     nnz triplets {double value, int16 row, int16 col} by row,
//                absent elements reading as 0
// Row and column names are the matrix's stripes (matrix/stripes/stripes.h): objects
// of the family's stripe kinds under the matrix's name.
//
// Names are looked up under mat_cur_kind, which every operation that
// depends on it sets first. Indexes here count from 0.
#pragma once
#include <cstdint>

enum : int32_t { MAT_DENSE = 1, MAT_SYMMETRIC = 2, MAT_SPARSE = 3 };
constexpr int32_t MAT_DIM_MAX = 32767;
constexpr int64_t MAT_HEAD_BYTES = 8;
constexpr int64_t MAT_TRIPLET_BYTES = 12;

struct mat_head {
    int32_t nnz;
    int16_t rows;
    int16_t cols;
};
static_assert(sizeof(mat_head) == MAT_HEAD_BYTES);

struct mat_handle {
    double* data = nullptr;  // the first element, or null when absent
    void* object = nullptr;  // the object's payload, or null
    int32_t type = MAT_DENSE;
    int32_t nnz = 0;
    int32_t rows = 0;
    int32_t cols = 0;
};

extern int32_t mat_cur_kind;  // starts at 9, the ordinary matrices

// ---- Families ---------------------------------------------------------------------
// 'm' 9, 'r' 22, 'e' 27, any other letter the pending return() matrices of
// the running level.
int32_t mat_kind_of(char letter);
int32_t mat_rowstripe_kind(int32_t kind);
int32_t mat_colstripe_kind(int32_t kind);
// The element storage of a family's row and column stripes.
int32_t mat_rowstripe_elem_kind(int32_t kind);
int32_t mat_colstripe_elem_kind(int32_t kind);
// The scalar kind of the family (a matrix and a scalar of one family never
// share a name).
int32_t mat_scalar_kind(int32_t kind);

// ---- Lookup and elements ------------------------------------------------------------
// Fills h from (name, mat_cur_kind); an absent or damaged object gives the
// empty handle (null data, type 1, 0 rows and cols).
void mat_lookup(const char* name, mat_handle* h);
double mat_get(const mat_handle* h, int32_t i, int32_t j);
// Stores at a dense or symmetric index; sparse storage takes nothing.
void mat_put(mat_handle* h, int32_t i, int32_t j, double x);
// After a block from outside code was stored: every element that is no
// number of the program (NaN, an infinity, past the largest number)
// becomes . (mv_from_outside).
void mat_mend_outside(mat_handle* h);

// ---- Creation and removal ----------------------------------------------------------
// The matrix of that shape under mat_cur_kind (type 3 taken as 1): an
// existing one of the same type and shape is kept with its contents,
// otherwise a new one replaces it. Null after the store's out-of-memory
// message.
void* mat_create(mat_handle* h, const char* name, int32_t type, int32_t rows, int32_t cols);
// A new ordinary matrix (any old one of the name dropped first) named r1 ...
// and c1 ...: 0, or 950 (or the naming's code, the matrix dropped again).
int32_t mat_define(mat_handle* h, const char* name, int32_t type, int32_t rows, int32_t cols);
// Frees the ordinary matrix, its stripes and the scalar of the name.
void mat_drop(const char* name);
// The same for the family whose matrix kind is kind.
void mat_drop_kind(const char* name, int32_t kind);
// Renames the matrix object of mat_cur_kind only (its stripes keep the old
// name): 0, or 1 when it does not exist.
int32_t mat_rename(const char* name, const char* new_name);
// The ordinary matrix src, with its stripes, takes the name dst (any old dst
// dropped first): how a finished temporary result moves into place.
void mat_replace_by(const char* dst, const char* src);

// ---- Store family -------------------------------------------------------------------
// Rows r0..r1 and columns c0..c1 of data (row stride ld) stored as name under
// mat_cur_kind: type 1 dense, 2 symmetric (the block's lower triangle), 3
// sparse when that is smaller, else dense. The object is reused when the
// shape and storage match; a new one keeps the old one's result category.
// Null after the store's out-of-memory message.
void* mat_store_block(const char* name, int32_t type, const double* data, int32_t ld, int32_t r0, int32_t r1,
                      int32_t c0, int32_t c1);
// Elements c0..c1 of x as a 1 x n dense matrix.
void* mat_store_rowvec(const char* name, const double* x, int32_t c0, int32_t c1);
// Rows and columns k0..k1 of a matsize-strided work array, symmetric.
void* mat_store_sym(const char* name, const double* ws, int32_t k0, int32_t k1);
// Any block of a work array with the given storage type.
void* mat_store_ws(const char* name, int32_t type, const double* ws, int32_t r0, int32_t r1, int32_t c0, int32_t c1);
// The top-left rows x cols block of a work array, dense.
void* mat_store_full(const char* name, const double* ws, int32_t rows, int32_t cols);

// ---- Load family --------------------------------------------------------------------
// The full matrix into dst with row stride ld: 0, or 1 (nothing copied) when
// it has more rows or columns than ld. An absent matrix loads nothing.
int32_t mat_load_ld(const char* name, double* dst, int32_t ld);
// With ld = matsize; 1 means "matsize too small" (908) to callers.
int32_t mat_load_ws(const char* name, double* ws);
// A dense matrix's elements by row: 0, or 1 when it is not dense or has more
// than matsize elements.
int32_t mat_get_vec(const char* name, double* dst);
// Every element by row into dst (rows x cols doubles), from any storage.
void mat_copy_out(const mat_handle* h, double* dst);
// Exchanges a symmetric matrix of k1 - k0 + 1 columns with the block of the
// work array (row stride ld) at rows k0.., columns k0.., through the packed
// rows (tmp holds one); rows 0..cols-1 of ws end mirrored. 0, or 1.
int32_t mat_swap_sym_ws(const char* name, double* ws, int32_t ld, int32_t k0, int32_t k1, double* tmp);
// A 1 x 1 symmetric matrix relabelled dense.
void mat_sym1_to_dense(mat_handle* h);

// ---- Names and checks ---------------------------------------------------------------
// The name must be valid; with h the matrix must exist under mat_cur_kind
// (111 after "matrix name not found").
struct tok_cursor;
int32_t mat_find_checked(const char* name, mat_handle* h);
// The next token (standard delimiters) through mat_find_checked, copied to
// dst (129 bytes).
int32_t mat_parse_name(tok_cursor* cur, char* dst, mat_handle* h);
// Whether the matrix (name, kind) is symmetric within a relative tolerance
// (sets mat_cur_kind to kind).
int mat_is_symmetric(const char* name, int32_t kind);
// The first element at or above the system missing value (only j <= i with
// lower_only or symmetric storage): "label: " at error level when a label is
// given, and 504; otherwise the break flag.
int32_t mat_check_missing(const mat_handle* h, int lower_only, const char* label);
// For the store's dump: whether a payload looks like a matrix (head, type
// 1..3, both dimensions 1..100), storing them.
int mat_header_plausible(const void* payload, int32_t* rows, int32_t* cols);

// For kind 27 only: whether the estimation matrix behind e(Cns) ('C'),
// e(V) ('V') or e(b) ('b') exists (mat_cur_kind is left at 5).
int mat_est_exists(int32_t kind, char letter);

// Registers the matrix opcodes and services with the expression evaluator.
void matrix_install();

// return matrix and ereturn matrix: name [=] matname [, copy] read from cur;
// the ordinary matrix matname (with its stripes) moves, or with copy is
// copied, into the pending return() results (letter 'R') or e() (letter
// 'e') under name with the category. Any result of that name goes first.
// 0, or a return code after its message.
int32_t res_matrix_post(tok_cursor* cur, char letter, int16_t category);
