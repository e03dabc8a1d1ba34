// Matrix stripes: the row and column names of every matrix.
//
// A stripe names each row or column of a matrix by an element: an optional
// equation and a name part (a name with its time-series operator text, or
// an error term e.name). It lives in the named-object store as two objects
// under the matrix's name:
//   (name, stripe kind)     the header (ms_stripe) followed by fixed tables
//                           sized by the capacity: elements, equations,
//                           name records and the hash of the name records;
//   (name, companion kind)  the text pool: every string of the stripe.
// Both are free of pointers (every reference is an index or an offset), so
// the store may rename, retype, byte-copy or free them as a pair, and a
// stripe pointer (the header's payload) stays valid while the stripe lives:
// only the pool grows.
//
// Names are interned: elements with the same operator text and name share
// one name record. Name records carry a kind (0 plain name, 1 error term; 2
// factor level, 3 latent variable, 4 interaction, 5 product are the
// factor-variable records, which attach their details through the record's
// detail offset when they come).
//
// Stripe kinds and their companions: 10/50 and 11/51 ordinary matrices,
// 23/52 and 24/53 r(), 28/54 and 29/55 e(), 49/56 the coefficient stripe
// "colnames", and the slotted blocks of held results, pending return()
// results and result holds (ms_kind_map).
#pragma once
#include <cstddef>
#include <cstdint>

struct tok_cursor;

constexpr int32_t MS_PAYLOAD_TYPE = 15;  // the stripe object's first attribute
constexpr int MS_EQ_MAX = 1337;          // bytes of an equation name
constexpr int MS_LABEL_MAX = 309;        // bytes of an equation label
constexpr int MS_OP_MAX = 19;            // characters of an operator text
constexpr int MS_NAME_MAX = 128;         // bytes of an interned name
constexpr int MS_SPEC_NAME_MAX = 1171;   // bytes of a name part in a spec

// Name record kinds.
enum : uint32_t { MS_TERM_NAME = 0, MS_TERM_ERROR = 1, MS_TERM_FACTOR = 2, MS_TERM_LATENT = 3, MS_TERM_INTER = 4 };

struct ms_stripe {
    int32_t state;       // 0 open, 1 finished, 2 statistics refreshed
    int32_t companion;   // the pool's kind
    int32_t capacity;    // rows or columns described
    int32_t n_eq;        // equations
    int32_t n_ops;       // name records with an operator text
    int32_t n_names;     // interned names
    int32_t n_namerecs;  // name records
    uint8_t group_sep;   // some element is followed by a group separator
    uint8_t pad[3];
    int32_t n_omitted;
    int32_t n_factor;  // name records of kind 2
    int32_t n_latent;  // kind 3
    int32_t n_inter;   // kind 4
    int32_t n_elem;
    int32_t nobs;  // of the sample the statistics came from; 0 unknown
    double sumw;   // of that sample
};

// Element i: its equation (-1 none), name record, level or cell index and
// flags.
struct ms_elem {
    int32_t eq;
    int32_t namerec;
    int32_t index;
    uint8_t omitted;
    uint8_t sep_after;
    uint8_t pad[2];
};

struct ms_eq {
    int32_t name;   // pool offset ("" for the unnamed equation)
    int32_t label;  // pool offset
    double value;   // outcome value, missing for none
    int32_t count;  // elements
    int32_t first;  // index of its first element
};

struct ms_namerec {
    uint32_t kind;
    int32_t op;      // pool offset of the operator text ("" none)
    int32_t name;    // pool offset of the name
    int32_t detail;  // pool offset of the factor-variable details, -1 none
    double mean;     // kind 0
};

// A parsed element specification: the plain forms (types 0 and 1) fill
// variable part 0; the factor-variable forms add their parts later.
struct ms_spec {
    char eq[MS_EQ_MAX + 1];
    char label[MS_LABEL_MAX + 1];
    double value;
    uint32_t type;  // 0 name, 1 error term, 2 factor, 3 latent, 4 '#', 5 '*'
    int32_t n_factor, n_var, n_latent;
    char op[MS_OP_MAX + 1];
    char name[MS_SPEC_NAME_MAX + 1];
    uint8_t omitted;
};

// ---- Kinds --------------------------------------------------------------------------
// (kind, slot) to the stripe kind and its companion; 1000 reported for a
// kind or slot outside the table.
int32_t ms_kind_map(int32_t kind, int32_t slot, int32_t* base, int32_t* companion);

// ---- Creation and removal -----------------------------------------------------------
// A new empty stripe of capacity n (an existing one of the name and kind is
// not removed); null after the report of 950 or 1000. A null or empty name
// makes an unnamed temporary stripe, to be freed with ms_free.
ms_stripe* ms_new(const char* name, int32_t kind, int32_t n);
// The row (col 0) or column (col 1) stripe of a matrix of matrix kind k,
// dropped and recreated empty with capacity n.
ms_stripe* ms_reset(const char* name, int32_t k, int col, int32_t n);
// Frees the stripe of (name, kind [, slot]) with its pool: 0, or 1000.
int32_t ms_drop(const char* name, int32_t kind, int32_t slot = 0);
void ms_free(ms_stripe* s);
// The stripe of (name, kind), or null (also for an object of another form).
ms_stripe* ms_find(const char* name, int32_t kind);
const char* ms_name_of(const ms_stripe* s);
int32_t ms_kind_of(const ms_stripe* s);

// ---- Filling ------------------------------------------------------------------------
// Appends an element: the equation (null, "" or "_" the unnamed one; the
// same name as the last equation continues it), the omitted flag, the
// operator text (null or "" none) and the name. 1000 when full, 950.
int32_t ms_append(ms_stripe* s, const char* eq, int omitted, const char* op, const char* name);
int32_t ms_append_spec(ms_stripe* s, const ms_spec* spec);
// Appends capacity elements prefix1 ... prefixN (1 ... N without a prefix).
int32_t ms_fill_default_names(ms_stripe* s, const char* prefix);
// The row (col 0) or column (col 1) stripe of the matrix (name, k) rebuilt
// with default names; 950 when it cannot be made.
int32_t ms_default_stripe(const char* name, int32_t k, int col, const char* prefix);
// Rows r1 ... rN and columns c1 ... cM.
int32_t ms_set_default_names(const char* name, int32_t k);
int32_t ms_set_elem_eq(ms_stripe* s, int32_t i, const char* eq, const char* label, double value);
void ms_set_omitted(ms_stripe* s, int32_t i);
int32_t ms_set_eq_value(ms_stripe* s, int32_t e, double value);
// Equation e's outcome value; missing for none or outside the equations.
double ms_eq_value(const ms_stripe* s, int32_t e);
void ms_drop_eqs(ms_stripe* s);
void ms_clear_eqinfo(ms_stripe* s);
// Makes the stripe's tables hold at least n entries, keeping its contents;
// the header may move, so *s is updated. 0, 950, or 1000 past the largest
// dimension.
int32_t ms_grow(ms_stripe** s, int32_t n);
// Appends an equation name (no elements yet), growing the stripe by one
// entry when it is full; the name is kept whole at its own length (198
// after the invalid-name message when longer than an equation name may
// be). 0, or the code of the growth or of the pool (950).
int32_t ms_eq_name_add(ms_stripe** s, const char* name);
int32_t ms_finish(ms_stripe* s);
void ms_set_state(ms_stripe* s, int32_t value);
int32_t ms_get_state(const ms_stripe* s);
void ms_set_mean(ms_stripe* s, int32_t i, double value);
double ms_get_mean(const ms_stripe* s, int32_t i);
void ms_set_sumw(ms_stripe* s, int32_t i, double value);
double ms_get_sumw(const ms_stripe* s, int32_t i);

// ---- Copying, moving, renaming ------------------------------------------------------
// Appends copies of source elements [from, to); with drop_eqs without their
// equations. 1000 (quiet) for a range outside the source.
int32_t ms_copy_elems(ms_stripe* dst, const ms_stripe* src, int32_t from, int32_t to, int drop_eqs);
// The destination stripe becomes a copy of the source's; a missing source
// reports 950 and, with drop, drops the destination.
int32_t ms_copy(const char* dst, int32_t dst_kind, const char* src, int32_t src_kind, int drop);
// The row (col 0) or column (col 1) stripe of ordinary matrix dst becomes a
// copy of the row or column stripe of ordinary matrix src.
int32_t ms_copy_stripe(const char* dst, int dst_col, const char* src, int src_col);
void ms_move_kind(ms_stripe* s, int32_t kind);
int32_t ms_rename(ms_stripe* s, const char* new_name);
int32_t ms_move(const char* new_name, int32_t new_kind, const char* old_name, int32_t old_kind);

// ---- Queries ------------------------------------------------------------------------
int32_t ms_count(const ms_stripe* s);
int ms_has_eqnames(const ms_stripe* s);
int ms_has_fvinfo(const ms_stripe* s);
int ms_has_tsops(const ms_stripe* s);
// Element i's equation name ("" none), operator text and name.
int32_t ms_get_eqname(const ms_stripe* s, int32_t i, char* buf, size_t size);
int32_t ms_elem_parts(const ms_stripe* s, int32_t i, const char** eq, const char** op, const char** name);
int ms_elem_is_omitted(const ms_stripe* s, int32_t i);
// The element range [first, end) of equation n (0-based): 0, or 1000.
int32_t ms_eq_range(const ms_stripe* s, int32_t n, int32_t* first, int32_t* end);
// Whether elements i and j lie in the same equation.
int ms_same_eq(const ms_stripe* s, int32_t i, int32_t j);

// ---- Specifications -----------------------------------------------------------------
void ms_spec_init(ms_spec* spec);
// One element from text (or, with text null, the rest of the cursor); mode
// 0 full element, 1 equation only, 2 name part only. "invalid matrix
// stripe;" and 198 for text left over.
int32_t ms_parse_spec(tok_cursor* cur, ms_spec* spec, const char* text, int32_t level, int quiet, int mode,
                      int init);
int32_t ms_get_spec(const ms_stripe* s, int32_t i, ms_spec* spec);

// ---- Texts --------------------------------------------------------------------------
// Styles: 0 equation ("_" none), 1 label ("_" empty), 2 name, 3 equation
// when there is one and name, 4 equation ("_" none) and name. Kinds: 0
// eq:name, 1 [eq]name, 2 compound-quoted. 1000 when the buffer is too small.
int32_t ms_spec_text(const ms_spec* spec, int style, int kind, char* buf, size_t size);
// Element i; "matrix stripe index out of range" and 9000 outside.
int32_t ms_elem_text(const ms_stripe* s, int32_t i, int style, int kind, int bn, int marks, char* buf, size_t size);
// Elements [first, end) separated by blanks (1000 quiet for a bad range).
int32_t ms_list_text(const ms_stripe* s, int32_t first, int32_t end, int style, int kind, int marks, int groups,
                     char* buf, size_t size);
// The texts of elements [from, to): what 0 equations, 1 operator prefixes,
// 2 names, 3 full names; quoting 1 bracketed, 2 quoted; with slash, group
// separators. 1000 when they do not fit.
int32_t ms_text(const ms_stripe* s, int32_t from, int32_t to, int what, int quoting, int slash, char* buf,
                size_t size);

// ---- Lookup -------------------------------------------------------------------------
// The position of the element written as text among the first limit
// elements (mode 1: the first element of the equation named): 111 with
// "not found" unless quiet; an empty text gives 0.
int32_t ms_find_elem(tok_cursor* cur, const ms_stripe* s, int32_t limit, const char* text, int mode, int quiet,
                     int32_t* index);
// An element or an equation ("eq:") as text: first its 0-based position,
// end the exclusive end of an equation, -1 for a single element.
int32_t ms_find_range(const ms_stripe* s, const char* text, int quiet, int32_t* first, int32_t* end);
