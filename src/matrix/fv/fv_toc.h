// Factor-variable tables: a parsed varlist held as a table of terms (plain
// variables, factor variables, latent variables, interactions), the shared
// records those terms point to, and later its levels and expanded columns.
//
// Every table, array and record is a payload of the named-object store. A
// family of object kinds exists once per syntax level (0 to 49): the kind
// of an object of family k at level L is FV_KIND_BASE + 50*k + L, so a whole
// family of tables can be moved aside while another is built, or freed in
// one sweep. New objects are always made at level 0.
//
// Records are shared: the parser finds a record of the same identity
// (name and time-series operator; for a latent variable its name, e flag
// and level variables) at the table's level before making one, and every
// table that lists a record holds one reference. A table owns its arrays,
// its term locators and its columns.
#pragma once
#include <cstdint>

#include "interp/syntax/syntax.h"

struct fv_opspec;

// The layer's names live in their own namespace: the matrix language keeps
// a narrow view of a table under the same type name for its views.

namespace fvl {

constexpr int32_t FV_KIND_BASE = 5761;
constexpr int32_t FV_LEVELS = 50;
enum fv_family : int32_t {
    FVK_TOC = 0,
    FVK_ARRAY = 1,
    FVK_SVAR = 2,
    FVK_FVAR = 3,
    FVK_LVAR = 4,
    FVK_ITERM = 5,
    FVK_TERM = 6,
    FVK_FVAR_PART = 7,
    FVK_ITERM_PART = 8,
    FVK_COMIT = 9,
    FVK_OLIST = 10,
    FVK_COL = 11,
    FVK_FAMILIES = 12
};
inline int32_t fv_kind(int32_t family, int32_t level) { return FV_KIND_BASE + FV_LEVELS * family + level; }

enum fv_term_kind : uint32_t { FVT_VAR = 0, FVT_FACTOR = 1, FVT_LATENT = 2, FVT_INTER = 3 };

// Base modes of a factor variable.
enum fv_base_mode : uint32_t {
    FVB_DEFAULT = 0,
    FVB_FIRST = 1,
    FVB_FREQ = 2,
    FVB_LAST = 3,
    FVB_KTH = 4,
    FVB_VALUE = 5,
    FVB_NONE = 6
};

struct fv_svar {
    double mean;
    int16_t var;        // the work variable once operators are materialised; <= 0 a constant
    int16_t typed_var;  // the variable as written
    syn_tsop op;
    uint8_t has_op;
    int32_t refs;
    // A view's record only: the number var and typed_var go by once gone
    // while a kept copy of the variables may bring them back (see
    // fv_view_vars_map), else 0.
    int32_t gone[2];
};

struct fv_fvar {
    uint32_t level_cap;
    int32_t* levels;  // ascending level values
    double* means;
    double* weights;
    uint8_t* omit;    // 1 for an omitted or base level
    uint8_t* ignore;  // 1 for a level left out of term lists
    int32_t nlevels;
    uint32_t base_mode;
    int32_t base_arg;    // k or the value given; after resolution the 1-based base position
    int32_t base_value;  // -1 none
    uint32_t explicit_levels;
    uint8_t levels_known;
    uint32_t coding;
    int32_t first_consec;  // smallest level when the levels are consecutive, else -1
    int16_t var;
    int16_t typed_var;
    syn_tsop op;
    uint8_t has_op;
    int32_t refs;
    int32_t ncontrasts;
    double* contrasts;
    int32_t gone[2];  // as fv_svar's
};

constexpr int FV_LATENT_LEVELVARS = 8;
struct fv_lvar {
    int16_t latent_no;
    int16_t levelvars[FV_LATENT_LEVELVARS];
    const void* names;  // the name table the level variables refer to
    int32_t nlevelvars;
    uint8_t eflag;  // written with e.
    int32_t refs;
};

constexpr int FV_ITERM_MEMBERS = 8;
struct fv_iterm {
    int32_t* cell_levels;   // per cell 8 level values
    int32_t* cell_ilevels;  // per cell 8 indexes into each member's level list
    double* cell_means;
    double* cell_weights;
    uint8_t* cell_omit;
    int32_t ncells;
    uint32_t cells_filled;
    uint8_t cells_built;
    uint8_t incomplete;
    fv_fvar* fvars[FV_ITERM_MEMBERS];
    int32_t nfvars;
    fv_svar* svars[FV_ITERM_MEMBERS];
    int32_t nsvars;
    fv_lvar* lvars[FV_ITERM_MEMBERS];
    int32_t nlvars;
    uint8_t sep[FV_ITERM_MEMBERS];  // 0 '#', '|' or '@' after factor member i
    uint8_t nested;
    int32_t refs;
    int32_t contrast_span[FV_ITERM_MEMBERS];
    int32_t contrast_count[FV_ITERM_MEMBERS];
    double* contrast_vecs[FV_ITERM_MEMBERS];
};

struct fv_term {
    uint32_t kind;  // fv_term_kind
    uint8_t omitted;
    void* rec;
};

struct fv_col {
    fv_term* term;
    int32_t level;  // factor: position in the level list; interaction: cell number
    uint8_t omitted;
};

// Omission record of a continuous interaction member written with o.
struct fv_comit {
    syn_tsop op;
    uint8_t omitted;
};

enum fv_toc_state : uint32_t { FVS_BUILDING = 0, FVS_EMPTY = 1, FVS_PARSED = 2, FVS_LEVELS = 4, FVS_EXPANDED = 5 };

struct fv_toc {
    uint32_t state;
    int32_t capacity;
    fv_svar** svars;
    fv_fvar** fvars;
    fv_lvar** lvars;
    fv_iterm** iterms;
    fv_term** terms;
    uint8_t* slash;
    uint8_t has_slash;
    uint8_t keep_omitted;
    uint8_t no_default_base;
    int32_t nsvars, nfvars, nlvars, niterms;
    int32_t nfterms;
    int32_t nlterms;
    int32_t nvterms;
    int32_t nterms;
    int32_t novterms;
    int32_t N;
    double sumw;
    int32_t col_capacity;
    fv_col** cols;
    int32_t ncols;
    int32_t nocols;
    int32_t groups[6];
    uint8_t has_tsops;
    int32_t refs;
};

// ---- Table life --------------------------------------------------------------------
fv_toc* fv_toc_new(const char* base_name);
void fv_toc_free(fv_toc* t, int with_records);
void fv_toc_reset(fv_toc* t, int free_terms);
void fv_toc_retain(fv_toc* t);
void fv_toc_release(fv_toc* t);
fv_toc* fv_toc_copy(const fv_toc* t);
void fv_toc_move_level(fv_toc* t, int32_t level);
void fv_toc_move_iterms(fv_toc* t, int32_t level);
void fv_toc_move_terms(fv_toc* t, int32_t level);
void fv_move_level_iterms(int32_t from, int32_t to);
void fv_toc_rename(fv_toc* t, const char* name);
fv_toc* fv_toc_find(const char* name, int32_t level);
// The level of a table (from its object kind).
int32_t fv_toc_level(const fv_toc* t);
// Frees every object of the twelve families at level L (L < 50). At level
// 0 also detaches the table of the parse result; at level 20 also clears
// the matrix language's cached term pointers.
void fv_free_level(syn_block* parse, int32_t level);
void fv_free_all_levels();
void fv_free_scratch_levels();

// ---- Term constructors (0 or an rc; out arguments may be null) --------------------------
int32_t fv_toc_add_var(fv_toc* t, fv_term** out, const char* name, int32_t var, const syn_tsop* op, int omitted,
                       int in_inter);
int32_t fv_svar_get(fv_toc* t, fv_svar** out, const char* name, int32_t var, const syn_tsop* op);
int32_t fv_toc_add_factor(fv_toc* t, fv_term** out, const char* name, int32_t var, const syn_tsop* op,
                          const fv_opspec* prefix, int in_inter);
int32_t fv_fvar_get(fv_toc* t, fv_fvar** out, const char* name, int32_t var, const syn_tsop* op,
                    const fv_opspec* prefix, int in_inter);
int32_t fv_toc_add_latent(fv_toc* t, fv_term** out, const char* name, const void* names, int32_t latent_no,
                          const int16_t* levelvars, int32_t count, int eflag);
int32_t fv_lvar_get(fv_toc* t, fv_lvar** out, const char* name, const void* names, int32_t latent_no,
                    const int16_t* levelvars, int32_t count, int eflag);
int32_t fv_toc_new_term(fv_toc* t, fv_term** out);
// Appends a column for term (level index, omitted flag); 103 past capacity.
int32_t fv_toc_add_col(fv_toc* t, fv_col** out, fv_term* term, int32_t level, int omitted);

// Appends a term for a record the table may not list yet (registering it,
// an interaction with its members). Factor, latent and interaction terms
// already in the table are returned instead of repeated.
int32_t fv_toc_add_record_term(fv_toc* t, fv_term** out, uint32_t kind, void* rec, int omitted);

// Registration of records in a table's lists (one reference each; 103 past capacity).
int32_t fv_toc_reg_svar(fv_toc* t, fv_svar* r);
int32_t fv_toc_reg_fvar(fv_toc* t, fv_fvar* r);
int32_t fv_toc_reg_latent(fv_toc* t, fv_lvar* r);
int32_t fv_toc_reg_iterm(fv_toc* t, fv_iterm* r);

// The continuous-member omission record of a variable and operator at level 0.
fv_comit* fv_comit_find(const char* name, const syn_tsop* op);

// Signed difference of two time-series operator keys, 0 when equal (a null
// key equals an empty one).
int32_t fv_tsop_compare(const syn_tsop* a, const syn_tsop* b);

// ---- Merging -----------------------------------------------------------------------
int32_t fv_toc_merge(fv_toc* dst, fv_toc* src, int dedup_vars);
int32_t fv_toc_merge_cols(fv_toc* dst, fv_toc* src);

// ---- Small queries -----------------------------------------------------------------
inline int32_t fv_toc_nterms(const fv_toc* t) { return t ? t->nterms : 0; }
inline int32_t fv_toc_ncols(const fv_toc* t) { return t ? t->ncols : 0; }
inline int fv_toc_has_tsops(const fv_toc* t) { return t ? t->has_tsops : 0; }
// 0 when the table is at least in the state asked; else 172 or 171 with
// the internal messages (terms need 2, expansion 4, columns 5).
int32_t fv_toc_need_terms(const fv_toc* t);
int32_t fv_toc_need_levels(const fv_toc* t);
int32_t fv_toc_need_cols(const fv_toc* t);

}  // namespace fvl
