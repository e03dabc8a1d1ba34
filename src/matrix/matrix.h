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
// Row and column names are objects of the family's stripe kinds under the
// matrix's name; a matrix without them has the names r1 ... and c1 ....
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

// ---- Creation and removal ----------------------------------------------------------
// The matrix of that shape under mat_cur_kind (type 3 taken as 1): an
// existing one of the same type and shape is kept with its contents,
// otherwise a new one replaces it. Null after the store's out-of-memory
// message.
void* mat_create(mat_handle* h, const char* name, int32_t type, int32_t rows, int32_t cols);
// A new ordinary matrix (any old one of the name dropped first): 0, or 950.
int32_t mat_define(mat_handle* h, const char* name, int32_t type, int32_t rows, int32_t cols);
// Frees the ordinary matrix, its stripes and the scalar of the name.
void mat_drop(const char* name);
// The same for the family whose matrix kind is kind.
void mat_drop_kind(const char* name, int32_t kind);
// For kind 27 only: whether the estimation matrix behind e(Cns) ('C'),
// e(V) ('V') or e(b) ('b') exists (mat_cur_kind is left at 5).
int mat_est_exists(int32_t kind, char letter);

// Registers el() and M[i,j] with the expression evaluator.
void matrix_install();

// return matrix and ereturn matrix: name [=] matname [, copy] read from cur;
// the ordinary matrix matname (with its stripes) moves, or with copy is
// copied, into the pending return() results (letter 'R') or e() (letter
// 'e') under name with the category. Any result of that name goes first.
// 0, or a return code after its message.
struct tok_cursor;
int32_t res_matrix_post(tok_cursor* cur, char letter, int16_t category);
