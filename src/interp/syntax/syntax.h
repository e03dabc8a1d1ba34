// The standard syntax parser and its block.
//
// Nearly every command line has the same shape: an optional varlist, then in
// any order "if exp", "in range", "[weight=exp]", "using file" and "=exp",
// and last a comma and options. A handler says which parts it accepts in the
// specification bytes of a syn_block, calls syn_parse on its cursor and reads
// the results from the same block. Options are not interpreted here: the
// parser only records where each one begins in the line; the handler asks for
// them by name with the option readers of options.h.
//
// The dispatcher owns one engine-wide block (cmd_dispatch_block) and puts its
// specification bytes back to the defaults before every built-in command
// (syn_block_reset). A nested or independent parse uses a block of its own:
// syn_init ... syn_free, or the owning syn_local_block.
#pragma once
#include <cstdint>
#include <memory>

#include "core/strutil.h"
#include "interp/expr/expr.h"

struct tok_cursor;

// Specification values shared by several parts.
enum : uint8_t { SYN_OPTIONAL = 0, SYN_REQUIRED = 1, SYN_REFUSED = 3 };

constexpr int SYN_MAX_OPTIONS = 70;
constexpr int SYN_MAX_TSOPS = 100;   // distinct operator records of one varlist
constexpr int SYN_MAX_GROUPS = 4;    // closed parenthesised groups of one varlist
constexpr int32_t SYN_OBS_MAX = 2147483620;  // the largest observation number

// opt_used: bit 0 taken by a handler, bit 1 its name was matched.
enum : uint8_t { SYN_OPT_USED = 1, SYN_OPT_MATCHED = 2 };

// Weight kinds (wt_kind, wt_given, wt_allowed bits).
enum : uint8_t { SYN_WT_NONE = 0, SYN_WT_A = 1, SYN_WT_F = 2, SYN_WT_P = 4, SYN_WT_I = 8 };

// A time-series operator record: net lag (L positive, F negative), number of
// differences, and up to 8 seasonal lags in ascending order. All zero is the
// empty record (the plain variable).
struct syn_tsop {
    int32_t lag = 0;
    int32_t ndiff = 0;
    int32_t nseas = 0;
    int32_t seas[8] = {};
};

// One varlist element's operator: its record (null for a plain variable)
// and the variable it operates on.
struct syn_vl_rec {
    const syn_tsop* op;
    int32_t var;
};
static_assert(sizeof(syn_vl_rec) == 16);

struct syn_block {
    // ---- Specification (set by the caller before the parse) ----------------
    // These bytes come first and lie together (syn_spec_save copies them).
    uint8_t sp_ts = 0;       // 0 time-series operators allowed, 3 not
    uint8_t sp_fv = 0;       // 1 a factor-variable varlist, 3 a plain one
    uint8_t fvopt[5] = {};   // switches for the factor-variable reader
    uint8_t sp_in = 0;       // 0 optional, 1 required, 2 optional and may pass N, 3 refused
    uint8_t sp_if = 0;       // 0 optional, 2 as 0, 3 refused, 4 located but not compiled
    uint8_t sp_vl = 0;       // 0 optional, 1 required, 3 refused; others optional
    uint8_t sp_wt = 0;       // 3 refused, else allowed
    uint8_t sp_using = 0;    // 0 optional, 1 required, 2 required but the name may be left out, 3 refused
    uint8_t sp_exp = 0;      // 0 optional, 1 required, 3 refused
    uint8_t sp_by = 0;       // 3 the command refuses the by prefix
    uint8_t sp_opts = 0;     // 3 refused, else allowed
    uint8_t wt_allowed = 0;  // SYN_WT_ bits the command accepts
    uint8_t vl_exist = 0;    // 1 existing variables, 0 a new-variable list
    uint8_t sp_oneof = 0;    // 1: at least one of varlist, if and in
    uint8_t sp_rest = 0;     // 1: stop quietly at a word that begins no part
    uint8_t sp_skip = 0;     // 1: _skip placeholders in a new-variable list
    uint8_t exp_type = 0;    // expected type of the =exp (expr_compile's codes)
    uint8_t exp_plain = 1;   // 1 expr_compile, 0 the entry that records the variables read

    // ---- Results -------------------------------------------------------------
    void* fvtab = nullptr;   // the expanded factor-variable varlist, when sp_fv is 1
    uint8_t fv_mark = 0;
    uint8_t has_vl = 0;
    uint8_t has_in = 0;      // also 1 under by (the range is the current group)
    char in_text[32] = {};   // the range as written, blanks removed
    uint8_t has_if = 0;
    uint8_t has_wexp = 0;    // weights or an =exp (they share wepgm)
    uint8_t wt_kind = 0;     // the kind in force; commands may change it
    uint8_t wt_given = 0;    // as written, or as syn_weight_assumed settled it
    uint8_t wt_old = 0;      // written in the old "=exp" form
    expr_prog* ifpgm = nullptr;
    expr_prog* wepgm = nullptr;
    const char* opt_at[SYN_MAX_OPTIONS] = {};  // where each option begins in the line
    int32_t opt_n = 0;
    uint8_t opt_used[SYN_MAX_OPTIONS] = {};
    char using_fn[PATH_MAX_ORVEL] = {};  // quotes removed; " " when left out under sp_using 2
    int32_t vl_n = 0;
    int32_t in_first = 1, in_last = 0;  // 1-based, inclusive; 1 and N without a range
    int32_t vl_ngrp = 0;
    int32_t vl_grp[SYN_MAX_GROUPS + 1] = {};
    int32_t* vl_vr = nullptr;     // variable numbers, -1 for a _skip placeholder
    syn_vl_rec* vl_rcp = nullptr;
    syn_tsop ts_rec[SYN_MAX_TSOPS];
    int32_t ts_n = 0;
    const char* cmp_names = nullptr;  // names (129-byte slots) the if and =exp compile against
    int32_t cmp_nnames = 0;
    void* ext_mem = nullptr;          // a caller's memory, freed by syn_free

    // Free for the caller; the parser neither reads nor writes them.
    double user_num = 0;
    int32_t user_int = 0;

    // The option the latest option search found (1-based), or 0.
    int32_t last_found = 0;

    // ---- Storage -------------------------------------------------------------
    int32_t vl_cap = 0;        // elements vl_vr and vl_rcp hold
    uint8_t owns_lists = 0;    // vl_vr and vl_rcp were allocated for this block
    uint8_t owns_progs = 0;    // ifpgm and wepgm were allocated for this block
};

extern syn_block cmd_dispatch_block;

// ---- Life cycle -------------------------------------------------------------------

// Zeroes the block, sets the specification defaults and allocates its two
// programs and varlist arrays (maxvar + 1 elements). 0, or 950 after
// releasing what it got.
int32_t syn_init(syn_block* b);
// Gives the varlist arrays room for n elements (those held are kept). 0, or
// 950 with the block unchanged.
int32_t syn_lists_reserve(syn_block* b, int32_t n);
// Releases the programs, the varlist arrays and ext_mem, each if present.
void syn_free(syn_block* b);
// Zeroes a block without allocating (exp_plain 1).
void syn_zero(syn_block* b);
// Gives the engine-wide block its storage: its programs, and the varlist
// arrays of the start-up buffers once they exist (or its own).
void syn_engine_block_init();
// The dispatcher's reset before each built-in command: the specification
// bytes back to their defaults (exp_plain and the fifth fvopt byte kept).
void syn_block_reset(syn_block* b);

// The specification bytes, kept across a nested use of a block.
struct syn_spec_saved {
    uint8_t bytes[32];
};
syn_spec_saved syn_spec_save(const syn_block* b);
void syn_spec_restore(syn_block* b, const syn_spec_saved& saved);

// A block of its own for an independent parse; freed when it goes.
class syn_local_block {
public:
    syn_local_block();
    ~syn_local_block();
    syn_local_block(const syn_local_block&) = delete;
    syn_local_block& operator=(const syn_local_block&) = delete;
    syn_block* get() const { return b_.get(); }
    syn_block* operator->() const { return b_.get(); }
    int32_t init_rc() const { return rc_; }

private:
    std::unique_ptr<syn_block> b_;
    int32_t rc_;
};

// ---- Parsing ------------------------------------------------------------------------

// The standard parse of the rest of the line. On success the cursor is at
// the end of the line or, when sp_rest stopped the parse, holds the stopping
// word as its current token with the position just after it.
int32_t syn_parse(tok_cursor* cur, syn_block* b);
// The parse of a line whose rest is only "= exp" (cond false: the cursor
// just after the "=", the expression running to the end of the line) or
// "if exp" ending at end (cond true: the cursor just after the "if"), taken
// without the full parser when the expression is plain numeric text whose
// compiled form was kept (expr_compile_kept) and the block's specification
// lets the line stand as it is: the block as syn_parse leaves it, and
// true. False otherwise, and the caller parses the line in full, which
// gives any message.
// With found, where the compiled form was found is noted there
// (expr_compile_kept_find).
bool syn_parse_kept(tok_cursor* cur, syn_block* b, bool cond, const char* end, expr_kept_find* found = nullptr);
// Whether the block's specification lets a line of no more than the
// expression stand as syn_parse_kept takes it.
bool syn_kept_allowed(const syn_block* b, bool cond);
// The parse of a program's own arguments (parse, syntax): under a by
// prefix that re-runs the program for each group, an "in range" is
// refused as it is with by.
int32_t syn_parse_prog_args(tok_cursor* cur, syn_block* b);
// Only "if exp", "in range" and options (no varlist, weights, using, =exp,
// no by replay).
int32_t syn_parse_ifin(tok_cursor* cur, syn_block* b);
// The option list after a comma.
int32_t syn_parse_opts(tok_cursor* cur, syn_block* b);
// Makes the cursor deliver "=" first unless the next token is the end of the
// line, "," or "=", for commands whose =exp may be written without "=".
void syn_implicit_eq(tok_cursor* cur);
// When a dataset is in memory and the options hold the word "clear" (exact,
// outside parentheses and brackets), clears it (dm_clear_data)
// before the command reads its data. The cursor is not moved.
void syn_opt_clear(tok_cursor* cur);
// Whether the options hold that word; nothing is cleared, the cursor is not
// moved.
bool syn_line_has_clear(const tok_cursor* cur);
// The syntax words: with using if in % = , and the empty word; the second
// form also takes a word beginning with "[".
bool syn_is_keyword(const char* word);
bool syn_is_keyword_or_bracket(const char* word);
// Letters, digits or "-" followed by "://"; the second form also takes a
// text that begins with "/".
bool prog_is_url(const char* text);
bool prog_is_url_or_abs(const char* text);

// Reads up to the parenthesis that closes an option's argument (nested
// parentheses counted, strings passed whole); the cursor's last token start
// is then that parenthesis and its position just after it. 0, 198 for an
// unterminated string ("unmatched quote") or 100 (") required").
int32_t syn_opt_close(tok_cursor* cur);

// Renumbers a parsed varlist after variable from moved to position to.
void syn_varlist_moved(syn_block* b, uint32_t from, uint32_t to);

// ---- Varlists ---------------------------------------------------------------------
//
// The reader of the block's varlist and of an option's variable list, and
// the lookup of one variable. This reader knows names, unique abbreviations
// (as the varabbrev setting allows), ranges a-b, _all and parenthesised
// groups, and for new-variable lists storage types, _skip, numbered ranges
// and value-label names; wildcard patterns and the ~ form are not read yet.

// Reads the varlist at the cursor into the block (called by syn_parse).
int32_t syn_parse_varlist(tok_cursor* cur, syn_block* b, int32_t visible);
// Existing-variable names, ranges and _all into out, up to the end of the
// line or the end character; more than capacity gives 103. 0 or a code.
int32_t syn_varlist_into(tok_cursor* cur, int32_t* out, int32_t* count, int32_t capacity, char end);
// The number of one variable, or minus a return code after the message.
int32_t syn_var_lookup(const char* name);

// A numlist read from the cursor up to the terminator character (the
// number-list reader, numlist.h): the count, or minus the numlist code.
int32_t syn_numlist_cursor(tok_cursor* cur, double* out, int min_count, int max_count, int flags, char terminator,
                           double lo, double hi);

// ---- The by prefix and its replay --------------------------------------------------

// The by prefix as the parser sees it; the prefix keeps it up to date, with
// the current group's bounds in by_group_first/by_group_last (expr_eval.h).
struct syn_by_state {
    uint8_t mode = 0;         // 0 none, 1 first group, 2 later groups (replayed)
    uint8_t last_group = 0;   // the group being run is the last
    uint8_t recall = 0;       // a program that by re-runs for each group is running
    uint8_t prog_args = 0;    // a program called under by is parsing its own arguments
};
extern syn_by_state by_state;

// Under by, the line is parsed for the first group only; the parse of the
// dispatcher's block is kept as a snapshot (parse_snapshot.h) and restored for
// the later groups. The snapshot holds vl_ngrp, vl_grp, vl_n elements of
// vl_vr and vl_rcp, has_vl, has_if, the bytes of *ifpgm, has_wexp,
// wt_kind, the bytes of *wepgm, opt_n and opt_at. A replay does not empty
// the programs: their string literals stay owned by the block's programs,
// and the snapshot must not release them.
