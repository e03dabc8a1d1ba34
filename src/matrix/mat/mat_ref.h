// Matrix references: a family letter and a name, as users write them
// (name, r(name), e(name), return(name)), and the services that read a
// matrix's size, values and stripe texts through one. The estimation
// matrices e(b), e(V) and e(Cns) are never handed out themselves: they are
// copied, with proper names, into the ordinary temporary "<mat1>".
#pragma once
#include <cstdint>

struct tok_cursor;

constexpr int MAT_REF_SIZE = 130;  // the letter, up to 128 name bytes, NUL

// Mode 0 plain names only; 1 every form; 2 a destination (return() only in
// an r-class program, 151; e() only in an e-class program, 152; r() never).
int32_t mat_ref_parse(tok_cursor* cur, char* out, int mode);
// "return(%s)", "e(%s)", "r(%s)" or "%s".
void mat_ref_text(char* buf, const char* ref);
// The same after a word and a blank.
void mat_ref_describe(char* buf, const char* word, const char* ref);
int32_t mat_ref_not_found(const char* ref);
int32_t scalar_ref_not_found(const char* ref);

// "b" -> "_b", "V" -> "VCE", "Cns" -> "Cns" (version 11 on: the version in
// force, or the one given); null otherwise.
const char* mat_est_internal_name(const char* name);
const char* mat_est_internal_name_at(const char* name, int32_t version);
// Copies the estimation matrix with that internal name into "<mat1>" with
// its row and column names (ws: a matsize x matsize work array).
int32_t mat_est_materialize_ws(const char* internal, double* ws);
int32_t mat_est_materialize(const char* internal);

// rows (what 1), cols (what 2) or rows x cols of the matrix a reference
// names: 0, or 1 with out = -1 when it does not exist; other failures
// their code.
int32_t mat_dim_by_ref(const char* text, int32_t* out, int what);
// Its elements by row into values (rows x cols doubles): 0, or 1.
int32_t mat_values_by_ref(const char* text, double* values);
// Its row (columns 0) or column (1) texts, what as ms_text: the texts one
// after another in buffer (size bytes), pointers[i] at element i's (the
// caller gives one pointer per element). Options "quoted" and "slash" may
// follow the reference.
int32_t mat_names_by_ref(const char* text, char** pointers, char* buffer, int32_t size, int columns, int what);
// The same texts, blank-separated, for the extended macro functions
// (rownames ... colfullnames), the reference read from the cursor.
int32_t mat_stripe_text_by_ref(tok_cursor* cur, char* dst, int columns, int what);
// The element range [first, last] of one equation of a stripe: "#n", "" the
// first, or its name.
struct ms_stripe;
int32_t mat_eq_range_spec(tok_cursor* cur, int32_t* first, int32_t* last, const char* spec, const ms_stripe* s);
