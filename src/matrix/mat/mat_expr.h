// The operators of matrix expressions and what every matrix operation of
// an expression shares: operand slots, temporaries, the work array, result
// storage and the stripes a result carries.
//
// A slot text is a family letter ('m' ordinary, 'r', 'e', any other the
// pending return() matrices) followed by the matrix name. Intermediate
// results are the ordinary matrices "11", "12", ... (slot texts "m11" ...);
// a slot is a temporary exactly when its name begins with the digit 1.
//
// Every operation takes a destination slot, its operand slots and the
// matsize x matsize work array (row stride matsize), builds its result in
// the work array and stores it under the destination, which may be one of
// the operands: every operand is read before the store. Failures print
// their message and return 111, 503, 504 or 908 with nothing changed; a
// failed store drops the destination and returns 950 quietly.
#pragma once
#include <cstdint>

struct mat_handle;
struct ms_stripe;

constexpr int MAT_SLOT_BYTES = 130;

struct mat_operand_slot {
    char text[MAT_SLOT_BYTES];
};

// Writes the letter and the name (cut to 128 bytes) into the slot.
void mat_slot_make(mat_operand_slot* slot, char letter, const char* name);
// The object-store kinds of a slot's matrix and of its stripes.
int32_t mat_slot_kind(const char* slot);
int32_t mat_slot_rowstripe_kind(const char* slot);
int32_t mat_slot_colstripe_kind(const char* slot);
// Whether the slot holds a temporary of the running evaluation.
bool mat_slot_is_temp(const char* slot);
inline const char* mat_slot_name(const char* slot) { return slot + 1; }
inline bool mat_slot_same(const char* a, const char* b) { return __builtin_strcmp(a, b) == 0; }
// 908 after its message when a dimension passes matsize.
int32_t mat_check_matsize(int64_t rows, int64_t cols);
// The row stride of the work array.
int64_t mat_ws_stride();

// The matrix (name, kind) into h: 0 when it has rows and columns, else the
// not-found message and 111.
int32_t mat_find_operand(const char* name, int32_t kind, mat_handle* h);

// ---- Operators -------------------------------------------------------------------------
int32_t mat_add(const char* dst, const char* a, const char* b, double* ws);
// self = self + other in place; mode 2 gives self other's stripes (when
// the names differ), mode 1 keeps self's.
int32_t mat_add_into(const char* self, const char* other, int mode, double* ws);
int32_t mat_hadamard(const char* dst, const char* a, const char* b, double* ws);
int32_t mat_hadamard_into(const char* self, const char* other, int mode, double* ws);
int32_t mat_scale(const char* dst, const char* a, double* ws, double k);
int32_t mat_product(const char* dst, const char* a, const char* b, double* ws);
int32_t mat_kronecker(const char* dst, const char* a, const char* b, double* ws);
int32_t mat_transpose(const char* dst, const char* a, double* ws);
int32_t mat_join_cols(const char* dst, const char* a, const char* b, double* ws);
int32_t mat_join_rows(const char* dst, const char* a, const char* b, double* ws);
// x as a 1 x 1 dense matrix: with placeholder its row and column are named
// "|" (renamed by mat_fix_placeholders when the evaluation ends), else r1
// and c1; with drop_first any old matrix of the name goes first.
int32_t mat_from_scalar(const char* dst, int placeholder, int drop_first, double x);

// ---- Whole matrices and their stripes ---------------------------------------------------
// The source matrix and both its stripes take the destination's name and
// family; when one of the three is missing both are dropped and the source
// is reported not found (111).
int32_t mat_move(const char* dst, const char* src, int drop_first);
// A copy of the source with its stripes.
int32_t mat_copy_named(const char* dst, const char* src, int drop_first);
// Both stripes, or one (which: 1 rows, 2 columns), copied from the source;
// a failure drops the destination matrix and gives 950.
int32_t mat_copy_stripes(const char* dst, const char* src, int flag);
int32_t mat_copy_stripe(const char* dst, int dst_which, const char* src, int src_which, int flag);
// The destination's rows named as the source's columns and its columns as
// the source's rows (exchanged in place when both are one matrix).
int32_t mat_transpose_stripes(const char* dst, const char* src);
// The destination's stripe (which) becomes na elements of a's stripe of
// that kind followed by nb of b's.
int32_t mat_concat_stripes(const char* dst, int which, const char* a, const char* b, int32_t na, int32_t nb);
// Appends to s, for each element of the outer stripe, every element of the
// inner stripe with the outer element's name as its equation.
int32_t mat_nest_stripe(ms_stripe* s, const char* outer, int outer_col, const char* inner, int inner_col);
// Elements named "|" without an equation become r<i> (rows) and c<j>.
int32_t mat_fix_placeholders(const char* slot);
// The destination's stripe (which) replaced by the scratch stripe "1<>2"
// of the same family and kind.
int32_t mat_stripe_from_scratch(const char* dst, int which);

// The scratch names the operations share.
extern const char* const MAT_SCRATCH;   // "1<>2"
extern const char* const MAT_SCRATCH1;  // "<mat1>"
