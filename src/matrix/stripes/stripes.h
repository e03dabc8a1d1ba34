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
struct syn_block;
namespace fvl {
struct fv_toc;
struct fv_sample_spec;
}

constexpr int32_t MS_PAYLOAD_TYPE = 15;  // the stripe object's first attribute
constexpr int MS_EQ_MAX = 1337;          // bytes of an equation name
constexpr int MS_LABEL_MAX = 309;        // bytes of an equation label
constexpr int MS_OP_MAX = 19;            // characters of an operator text
constexpr int MS_NAME_MAX = 128;         // bytes of an interned name
constexpr int MS_SPEC_NAME_MAX = 1171;   // bytes of a name part in a spec
constexpr int32_t MS_SYNTAX_LEVEL = 1420; // the element grammar of this version, x 100

// Name record kinds.
enum : uint32_t { MS_TERM_NAME = 0, MS_TERM_ERROR = 1, MS_TERM_FACTOR = 2, MS_TERM_LATENT = 3, MS_TERM_INTER = 4 };

struct ms_stripe {
    int32_t state;       // 0 open, 1 finished, 2 statistics refreshed
    int32_t companion;   // the pool's kind
    int32_t capacity;    // rows or columns described
    int32_t n_eq;        // equations
    int32_t n_ops;       // distinct operator texts (the operator table)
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
    // Tables kept in the pool (offsets, -1 until the first entry): the
    // name records, the hash over them, the operator texts.
    int32_t rec_off, rec_cap;
    int32_t hash_off, hash_slots;
    int32_t op_off, op_cap;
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
    int32_t detail;  // pool offset of the details of kinds 2 to 4, -1 none
    double mean;     // kind 0
};

constexpr int MS_MEMBERS = 8;        // factors, variables, latents of an interaction
constexpr int MS_FNAME_MAX = 1167;   // bytes of a factor part's variable name
constexpr int MS_TS_MAX = 78;        // characters of a decoded time-series text

// Details of a factor record (kind 2), in the pool. Its four level arrays
// are one pool block of cap entries each: values, versus levels (-1 none),
// means, sums of weights.
struct ms_fterm {
    int32_t n_levels;
    int32_t cap;
    int32_t block;   // pool offset of the level block, -1 none
    int32_t base;    // base level value, -1 none
    int32_t coding;  // coding operator code, 0 none
    int32_t pad;
};

// Details of a latent record (kind 3): the level-variable names, outermost
// first.
struct ms_lterm {
    uint8_t eflag;
    uint8_t pad[3];
    int32_t n_levels;
    int32_t levels[MS_MEMBERS];  // pool offsets of names
};

// Details of an interaction record (kind 4). Members are name-record
// indexes. The cell block holds cap entries of level indexes (n_factor per
// cell), then cap means and cap sums of weights; base flags are their own
// block of one byte per cell, made when the stripe is finished.
struct ms_iterm {
    int32_t n_factor, n_var, n_latent;
    int32_t factor[MS_MEMBERS];
    int32_t var[MS_MEMBERS];
    int32_t latent[MS_MEMBERS];
    uint8_t sep[MS_MEMBERS];  // '@' or '|' after factor j, 0 for the joiner
    uint8_t verr[MS_MEMBERS];
    uint8_t any_sep;
    uint8_t star;
    uint8_t fully;      // some base cell marked through a lower-order term
    uint8_t base_done;  // base flags computed
    int32_t n_cells;
    int32_t cap;        // entries of the cell block
    int32_t block;      // pool offset of the cell block, -1 none
    int32_t base_flags; // pool offset of the base flags, -1 none
    int32_t base_n;     // cells the base flags cover
};

// A parsed element specification. Types 0 and 1 keep their single name in
// variable part 0, type 2 its level in factor part 0, type 3 latent part 0.
struct ms_fpart {
    char op[MS_OP_MAX + 1];
    char name[MS_FNAME_MAX + 1];
    int32_t level;
};
struct ms_vpart {
    char op[MS_OP_MAX + 1];
    char name[MS_SPEC_NAME_MAX + 1];
};
struct ms_lpart {
    char op[MS_OP_MAX + 1];
    char name[MS_NAME_MAX + 1];
    char levels[MS_MEMBERS][MS_NAME_MAX + 1];
    int32_t n_levels;
};
struct ms_spec {
    char eq[MS_EQ_MAX + 1];
    char label[MS_LABEL_MAX + 1];
    double value;
    uint32_t type;  // 0 name, 1 error term, 2 factor, 3 latent, 4 '#', 5 '*'
    int32_t n_factor, n_var, n_latent;
    ms_fpart factor[MS_MEMBERS];
    ms_vpart var[MS_MEMBERS];
    ms_lpart latent[MS_MEMBERS];
    uint8_t sep[MS_MEMBERS];
    uint8_t any_sep;
    uint8_t base[MS_MEMBERS];  // 0 none, 1 b, 2 bn
    int32_t coding[MS_MEMBERS];
    int32_t vs[MS_MEMBERS];  // -1 none
    uint8_t vars_first;
    uint8_t omitted;
    uint8_t f_omit[MS_MEMBERS], v_omit[MS_MEMBERS], l_omit[MS_MEMBERS];
    uint8_t v_err[MS_MEMBERS], l_err[MS_MEMBERS];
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
// Writes element i at *pos of buf (as ms_elem_text), moving *pos past it.
int32_t ms_elem_text_at(const ms_stripe* s, int32_t i, int style, int kind, int bn, int marks, char* buf, size_t size,
                        size_t* pos);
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
// More than one equation, or one with a name.
int ms_has_eqnames(const ms_stripe* s);
// Factor, latent or interaction records, or omitted elements.
int ms_has_fvinfo(const ms_stripe* s);
// Whether the coefficient stripe of the current estimates ("colnames")
// has operator texts or factor information.
int res_b_has_opinfo();
int ms_has_tsops(const ms_stripe* s);
// Element i's equation name ("" none), operator text and name; a
// factor-variable element gives no operator and its whole name text.
int32_t ms_get_eqname(const ms_stripe* s, int32_t i, char* buf, size_t size);
int32_t ms_elem_parts(const ms_stripe* s, int32_t i, const char** eq, const char** op, const char** name);
int ms_elem_is_omitted(const ms_stripe* s, int32_t i);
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

// ---- Lookup (stripes_lookup) ----------------------------------------------------------
// Comparison modes: 0 exact; 1 abbreviation (the probe's text a prefix of
// the stored one); 2 exact, but an empty probe matches anything.
// Comparisons give 0 for a match and a nonzero difference otherwise; the
// probe is always the second operand.
int32_t ms_neq(const ms_stripe* s);
// The 0-based index of the first equation named text exactly, or -1.
int32_t ms_find_eq_name(tok_cursor* cur, const ms_stripe* s, const char* text);
// The 1-based equation a text denotes: its name, #k, or an outcome value.
// 303 (with "equation ... not found" unless quiet), 198 for #k with k no
// integer.
int32_t ms_find_eq(tok_cursor* cur, const ms_stripe* s, const char* text, int quiet, int32_t* n);
// The elements [first, end) of the 1-based equation n (a stripe with at
// most one equation: equation 1 spans its capacity); 111 outside.
int32_t ms_eq_range(const ms_stripe* s, int32_t n, int quiet, int32_t* first, int32_t* end);
int32_t ms_eq_range_by_name(tok_cursor* cur, const ms_stripe* s, const char* text, int quiet, int32_t* first,
                            int32_t* end);
// The elements [first, end) an equation() text selects: the whole stripe
// when it has no equation names, else the named equation's (the whole
// stripe again when that equation holds none); *n (when given) the 1-based
// equation, 0 without names. ms_find_eq's codes, reported.
int32_t ms_eq_span(const ms_stripe* s, const char* text, int32_t* n, int32_t* first, int32_t* end);
// 1 when i == j or both lie in the same equation record; 0 otherwise.
int ms_elems_same_eq(const ms_stripe* s, int32_t i, int32_t j);
int32_t ms_name_cmp(tok_cursor* cur, const char* stored, const char* probe, int mode);
int32_t ms_spec_cmp(tok_cursor* cur, const ms_spec* a, const ms_spec* b, int mode, int eq_only);
int32_t ms_elem_cmp(tok_cursor* cur, const ms_stripe* a, int32_t i, const ms_stripe* b, int32_t j, int mode,
                    int eq_only);
// Element 0 of probe searched among the first limit elements (all when
// negative): its index, -1 none, -2 ambiguous (mode 1).
int32_t ms_match_elem(tok_cursor* cur, const ms_stripe* s, int32_t limit, const ms_stripe* probe, int mode);
// The element written as text: "{bf}text{sf} not found" or "ambiguous
// abbreviation" and 111 unless quiet; an empty text gives 0. In mode 2 an
// equation alone ("eq:") gives its first element.
int32_t ms_find_elem(tok_cursor* cur, const ms_stripe* s, int32_t limit, const char* text, int mode, int quiet,
                     int32_t* index);
// An element (first, end -1) or an equation alone (its range) written as
// text; 111 with "text not found" unless quiet.
int32_t ms_lookup_elem(const ms_stripe* s, const char* text, int quiet, int32_t* first, int32_t* end);
// ms_lookup_elem, with "eq:" always read as an equation name.
int32_t ms_find_range(const ms_stripe* s, const char* text, int quiet, int32_t* first, int32_t* end);
// The first plain "_cons" in [first, end): its index, -1, or -1000 for a
// bad range.
int32_t ms_find_cons(const ms_stripe* s, int32_t first, int32_t end);

// Element properties: 1000 for an index outside the elements (a negative
// one included); a null stripe gives 0 and empty texts.
int32_t ms_get_eqvalue(const ms_stripe* s, int32_t i, double* value);
int32_t ms_get_optext(const ms_stripe* s, int32_t i, int marks, char* buf, size_t size);
int32_t ms_get_basename(const ms_stripe* s, int32_t i, char* buf, size_t size);
// A plain name; a null stripe gives prefix and i + 1; 198 (quiet) for an
// element that is not a plain name.
int32_t ms_get_name(const ms_stripe* s, int32_t i, const char* prefix, char* buf, size_t size);
// Every element's name in consecutive slots of MS_NAME_MAX + 1 bytes; the
// first error.
int32_t ms_get_names(const ms_stripe* s, char* buf, size_t size);
int32_t ms_get_parts(const ms_stripe* s, int32_t i, char* eq, size_t eq_size, char* op, size_t op_size, char* name,
                     size_t name_size);
int ms_is_omitted(const ms_stripe* s, int32_t i);
int ms_is_base(const ms_stripe* s, int32_t i);
int ms_inter_hier(const ms_stripe* s, int32_t i);

// A command's variable list, elements [from, to), appended under the
// equation with their operator texts; "_cons" last with cons. The first
// error.
int32_t ms_append_varlist(syn_block* b, ms_stripe* s, const char* eq, int32_t from, int32_t to, int cons);
// Elements [first, end) appended to the block's variable list as dataset
// variables with their time-series operators (*has_ops set when one has
// any); an empty name and "_cons" give variable 0. 1000 for a bad range
// and 103 past the list's room (reported); 198 for an element that is not
// a plain name (no message); an unknown variable is -1 when quiet, else
// "variable x not found" and 111; the operator parser's codes.
int32_t ms_to_varlist(syn_block* b, const ms_stripe* s, int32_t first, int32_t end, int quiet, int* has_ops);

// Interaction element i: factor j's level mean (sum of weights) at the
// level its cell holds takes values[j]; the means also set variable member
// k's mean to values[MS_MEMBERS + k]. Other elements are left alone.
void ms_set_cell_means(ms_stripe* s, int32_t i, const double* values);
void ms_set_cell_sumws(ms_stripe* s, int32_t i, const double* values);
// Columns [from, to) of an expanded factor-variable table appended under
// the equation, each with its mean and sum of weights (omitted marks with
// marks; a group separator after a term followed by "/"; latent columns
// give no element), then "_cons" with mean 1 when cons; the stripe takes
// the table's N and sum of weights. 171 before expansion, 1000 for a bad
// range, the append's codes.
int32_t ms_append_fvlist(ms_stripe* s, const char* eq, const fvl::fv_toc* t, int32_t from, int32_t to, int marks,
                         int cons);

// The statistics of a stripe's elements taken anew over the data (the
// block's in range): means and sums of weights of every element and of
// its interaction's member levels, the sample's N and sum of weights;
// state 2. Nothing at state 2; a stripe without factor records only takes
// state 2. The table routines' codes, 198 when the rebuilt table does not
// match the stripe, 503 for a cell beyond the table's; the state stays
// below 2 on failure. The block's level-0 tables are freed.
int32_t ms_fvinfo_refresh(ms_stripe* s, syn_block* b);
// The same over a given sample (its range, if-condition and weights).
int32_t ms_fvinfo_refresh_over(ms_stripe* s, syn_block* b, const fvl::fv_sample_spec& sample);
// The same for the current estimates' coefficient stripe, when the last
// estimation's class is 1 to 8 but not 2; else 0.
int32_t res_b_fvinfo_refresh(syn_block* b);

// Factor record t (exactly n levels, ascending levels[], one name each)
// split into plain names: its level elements take the names, and
// interactions holding it take the name as a variable member. The stripe
// is rebuilt aside and replaces *s only when every element converted, so
// a failure (1000 for a record that is not such a factor, 103 after "too
// many variables in interaction", 950) leaves it as it was; *s may move.
int32_t ms_split_factor(ms_stripe** s, int32_t t, int32_t n, const char* const* names, const int32_t* levels);

// ---- Name records (stripes_intern) ---------------------------------------------------
// Finders return a name-record index, -1 for none (-2 ambiguous where
// abbreviations are allowed).
// Appends an operator text to the operator table: 0 or 950.
int32_t ms_intern_op(ms_stripe* s, const char* text);
int32_t ms_find_op(const ms_stripe* s, const char* text);
// With abbrev, a name that is a prefix of a record's name (or the other way
// round) matches when it is the only one: -2 when two or more do.
int32_t ms_find_sterm(const ms_stripe* s, const char* op, const char* name, int abbrev = 0);
int32_t ms_find_eterm(const ms_stripe* s, const char* op, const char* name);
// The factor record of (op, name); with coding >= 0 and the user version
// above 14.0, only one of that coding operator.
int32_t ms_find_fterm(const ms_stripe* s, const char* op, const char* name, int32_t coding, int abbrev = 0);
// The latent record of (op, name, level variables) with that e flag.
int32_t ms_find_latent(const ms_stripe* s, const char* op, const char* name, const char* const* members,
                       int32_t count, int eflag);
// The level (value, versus) of factor record r: its index or -1.
int32_t ms_find_level(const ms_stripe* s, int32_t r, int32_t value, int32_t vs);
// The record of an interaction spec's members, or -1.
int32_t ms_find_inter(const ms_stripe* s, const ms_spec* spec);
// Whether an element of [first, end) is exactly the term of these members
// (name-record indexes; the variable members are kind-0 or kind-1 records).
bool ms_inter_exists(const ms_stripe* s, int32_t first, int32_t end, const int32_t* factors, int32_t nf,
                     const int32_t* vars, int32_t nv, const int32_t* latents, int32_t nl);
// Find-or-create: the record index in *rec, the level or cell in *index.
int32_t ms_intern_sterm(ms_stripe* s, const char* op, const char* name, int32_t* rec);
int32_t ms_intern_eterm(ms_stripe* s, const char* op, const char* name, int32_t* rec);
int32_t ms_intern_level(ms_stripe* s, int32_t coding, int base, int32_t value, int32_t vs, const char* op,
                        const char* name, int32_t* rec, int32_t* index);
int32_t ms_intern_latent(ms_stripe* s, int eflag, const char* op, const char* name, const char* const* members,
                         int32_t count, int32_t* rec);
int32_t ms_intern_inter(ms_stripe* s, const ms_spec* spec, int32_t* rec, int32_t* cell);
// Kind 0 only: renames the interned name of element i's record (every
// element sharing it changes), or points record t at a new name.
int32_t ms_rename_elem(ms_stripe* s, int32_t i, const char* name);
int32_t ms_set_term_name(ms_stripe* s, int32_t t, const char* name);

// ---- Level records and base cells (stripes_intern) -----------------------------------
// Appends a level to factor record r (arrays grow by 32 entries): 0 or 950.
int32_t ms_level_append(ms_stripe* s, int32_t r, int32_t value, int32_t vs);
// Appends an empty name record: 0 or 950.
int32_t ms_name_slot_new(ms_stripe* s);
// Read access to the details of record r (null for another kind). The
// pointers hold until the stripe next grows.
const ms_fterm* ms_fterm_of(const ms_stripe* s, int32_t r);
const ms_iterm* ms_iterm_of(const ms_stripe* s, int32_t r);
const ms_lterm* ms_lterm_of(const ms_stripe* s, int32_t r);
const ms_namerec* ms_rec(const ms_stripe* s, int32_t r);
const ms_elem* ms_elem_at(const ms_stripe* s, int32_t i);
// Factor record r's level k: value and versus level.
int32_t ms_level_value(const ms_stripe* s, int32_t r, int32_t k);
int32_t ms_level_vs(const ms_stripe* s, int32_t r, int32_t k);
// Interaction record r's cell c: level index of factor j; its base flag.
int32_t ms_cell_level(const ms_stripe* s, int32_t r, int32_t c, int32_t j);
int ms_cell_is_base(const ms_stripe* s, int32_t r, int32_t c);
// The base-cell search over [first, end) for interaction record r: the
// factors whose flag is 0, with every variable and latent member, form a
// lower-order term; when present the cells with the flagged factors at
// base are marked.
int32_t ms_find_base_cells(ms_stripe* s, int32_t first, int32_t end, int32_t r, uint8_t* chosen);
void ms_mark_base_cells(ms_stripe* s, int32_t r, const uint8_t* chosen, int mode);
// Marks the base cells of the interactions in [first, end): 1000 for a
// bad range.
int32_t ms_finish_eq(ms_stripe* s, int32_t first, int32_t end);
// Each equation takes the outcome value of the matching column of a 1 x
// n_eq matrix (503 for another shape).
int32_t ms_set_eq_values(ms_stripe* s, const double* values, int32_t rows, int32_t cols);
// Whether any stripe of any kind exists.
bool ms_any_exist();
// Frees the details of name record r (their blocks become unreachable).
void ms_term_free(ms_stripe* s, int32_t r);
// Every factor level and interaction cell takes frequency 1 and the
// proportion 1 / (levels or cells).
void ms_set_balanced_values(ms_stripe* s);
// Clears every omitted mark, every interaction's base flags and every
// factor's base level.
void ms_clear_marks(ms_stripe* s);
// Removes factor member j of a specification, the later ones moving up.
void ms_spec_drop_factor(ms_spec* sp, int32_t j);
// Appends the elements of src to dst with the listed factor terms taken
// out of every factor level and interaction.
int32_t ms_balance_append(ms_stripe* dst, const ms_stripe* src, int32_t nterms, const char* const* ops,
                          const char* const* names, const char* replacement);

// ---- Term counts (stripes_terms) ----------------------------------------------------
// A term is a run of consecutive elements with the same equation and name
// record; each counts over the first min(n, elements) elements and clears
// its n outputs first. ms_term_index gives each element (equation number,
// term number within its equation), both from 1, in pairs; the others one
// value per term (levels: an interaction the product of its factors' level
// counts, a factor its level count, else 1; size: elements, one term of 1
// for fewer than two; omit: omitted elements) and return the term count.
void ms_term_index(const ms_stripe* s, double* pairs, int32_t n);
int32_t ms_term_levels(const ms_stripe* s, double* out, int32_t n);
int32_t ms_term_size(const ms_stripe* s, double* out, int32_t n);
int32_t ms_term_omit(const ms_stripe* s, double* out, int32_t n);

// ---- Debug listings -----------------------------------------------------------------
int32_t ms_debug_dump_named(const char* name, int32_t kind);
int32_t ms_debug_dump(const ms_stripe* s, int32_t from, int32_t to);
int32_t ms_debug_heap_named(const char* name, int32_t kind, int detail);
int32_t ms_debug_heap(const ms_stripe* s, int detail);

// ---- Operator prefixes (stripes_ops) ----------------------------------------------
struct fv_levelspec {
    int32_t kind;  // 0 none, 1 value, 2 #n, 3 first, 4 freq, 5 last, 6 none, 7 label
    int32_t value;
    int32_t n;
    char label[MS_NAME_MAX + 1];
};
// The levels given with i, o or a contrast operator in varlist mode.
constexpr int FV_LEVELS_MAX = 100;
struct fv_levellist {
    int32_t count;
    int32_t levels[FV_LEVELS_MAX];  // ascending, no duplicates
    uint8_t omit[FV_LEVELS_MAX];
    int32_t omit_count;  // levels of the last o list
    int32_t omitted[FV_LEVELS_MAX];
};
struct fv_opspec {
    fv_levelspec level;
    fv_levellist levels;
    uint8_t level_given;
    uint8_t base;
    uint8_t bn;  // stripe mode: bn (base none) was written
    uint8_t continuous;
    uint8_t error_term;
    uint8_t factor;
    uint8_t omit;
    uint8_t time_series;
    uint8_t vs;
    int32_t contrast;
    int32_t vs_level;
};
// Reads the operator prefix at the start of text: *used is the length of
// the prefix (0 for none), ts the time-series text (at least MS_TS_MAX + 1
// bytes). Varlist mode takes level lists (i(1/3), io(2 4), r(2 3)) and the
// base forms b3, b(first), b(#2), b(freq), b("label"); stripe mode one
// level per operator and the vs form. op is filled whole. 0, or 198, 123,
// 1000 with the message unless quiet (some varlist messages show anyway).
int32_t fv_op_parse(const char* text, size_t* used, char* ts, fv_opspec* op, int varlist, int coding_ok, int e_ok,
                    int quiet);
int32_t fv_op_parse_stripe(const char* text, size_t* used, char* ts, fv_opspec* op, int quiet);
// 0 when an interaction member's time-series text has no D or S, else 198
// (with the message when heading is set).
int32_t fv_op_check_inter_ts(const char* ts, int heading);
// The ascending union of two ascending level lists (see the .cpp): the
// count in *out_n, the flagged levels in *out_flagged; 123 past capacity.
int32_t fv_levels_merge(int32_t* out_levels, double* out_values, double* out_values2, uint8_t* out_flags,
                        int32_t* out_n, int32_t* out_flagged, int32_t capacity, const int32_t* a_levels,
                        const double* a_values, const double* a_values2, const uint8_t* a_flags, int32_t a_n,
                        int common_only, const int32_t* b_levels, const uint8_t* b_flags, int32_t b_n,
                        int flags_from_b);
// The canonical form of a time-series text, in place: 0 or 198.
int32_t fv_tsop_normalize(char* ts, int quiet);
// The text of a coding operator code ("" for none).
const char* fv_coding_text(int32_t code);

// ---- More specifications (stripes_spec) ------------------------------------------
void ms_clear_members(ms_spec* spec);
int32_t ms_term_to_spec(const ms_stripe* s, int32_t rec, int32_t index, ms_spec* spec, int init);
// 0, 2 var, 3 cov, 4 corr; two equal members collapse into one.
int32_t ms_parm_kind(ms_spec* spec, int corr);
// A parameter name (mean(), var(), cov(), corr(), sd() of element texts)
// or an element text rewritten in canonical form in place; *is_parm and
// *fn_kind (1 mean ... 5 sd) say which form was taken.
int32_t ms_parm_canon(char* text, size_t size, int* is_parm, int32_t* fn_kind, int quiet);
// Canonical texts of every distinct name of the stripe, blank-separated.
int32_t ms_names_text(const ms_stripe* s, char* buf, size_t size);

// Adds a zeroed element (1000 reported when full) and attaches element i
// to an equation (the last one when the name matches it).
int32_t ms_add_elem(ms_stripe* s);
int32_t ms_intern_eq(ms_stripe* s, int32_t i, const char* eq, const char* label, double value);
