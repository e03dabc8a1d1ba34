/*
 * Reads a command's line into a syn_block: its varlist, if, in, using, weights or =exp, and where
 * its options stand, as far as the block's specification bytes admit them. syn_parse is the main
 * way in: it makes sure the block has storage, empties its two expression programs, reads the
 * varlist and then the qualifiers in any order, and checks last that the required parts came. For
 * the dispatcher's block under by, the first parse is saved as a snapshot and later groups load
 * that instead of reading the line. syn_parse_kept is a shortcut for a line that holds one
 * expression compiled before, and must leave the block as syn_parse would. Ownership flags in the
 * block tell arrays and programs it must free from those it borrows.
 */
#include "interp/syntax/syntax.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/parse_snapshot.h"
#include "interp/syntax/varlist.h"
#include "interp/syntax/weights.h"

syn_block cmd_dispatch_block;
// Mode 0 is a plain parse, 1 a parse whose result is saved for the groups that follow, 2 a group
// that reuses it. prog_args alone is enough to make parse_range refuse an in range.
syn_by_state by_state;

namespace {
// The specification is saved and restored as raw bytes from sp_ts to exp_plain, so a new
// specification field has to be declared between these two to take part.
constexpr size_t SPEC_BEGIN = offsetof(syn_block, sp_ts);
constexpr size_t SPEC_END = offsetof(syn_block, exp_plain) + 1;
static_assert(SPEC_END - SPEC_BEGIN <= sizeof(syn_spec_saved::bytes));

// ---- Storage ------------------------------------------------------------------------

expr_prog* new_prog()
{
    // The object is constructed in memory from mem_alloc, which is why free_prog calls the
    // destructor by hand and then free, not delete.
    void* p = mem_alloc(static_cast<int64_t>(sizeof(expr_prog)));
    return p ? new (p) expr_prog{} : nullptr;
}

// Empties a program: its code, its pools and a list of variables read.
void empty_prog(expr_prog* p)
{
    if (!p) return;
    expr_refs_free(p->var_refs);
    p->var_refs = nullptr;
    expr_prog_free(p);
    p->rc = 0;
    p->zero_on_error = 0;
    p->text_begin = p->text_end = nullptr;
}

// Takes the pointer by reference and nulls it, so a later alloc_progs sees that the program is
// gone and makes a new one.
void free_prog(expr_prog*& p)
{
    if (!p) return;
    empty_prog(p);
    p->~expr_prog();
    free(p);
    p = nullptr;
}

// A program already present is kept, so a block that has one of the two gets just the other.
int32_t alloc_progs(syn_block* b)
{
    if (!b->ifpgm) b->ifpgm = new_prog();
    if (!b->wepgm) b->wepgm = new_prog();
    if (!b->ifpgm || !b->wepgm) return 950;
    b->owns_progs = 1;
    return 0;
}

int32_t alloc_lists(syn_block* b)
{
    // Room for every variable the dataset may hold or holds now, whichever is more, plus one
    // element.
    const int64_t n = static_cast<int64_t>(std::max(ds_maxvar, ds_K)) + 1;
    b->vl_vr = static_cast<int32_t*>(mem_alloc(n * static_cast<int64_t>(sizeof(int32_t))));
    b->vl_rcp = static_cast<syn_vl_rec*>(mem_alloc(n * static_cast<int64_t>(sizeof(syn_vl_rec))));
    // Set before the check so that syn_free releases the one array that was obtained when the
    // other failed.
    b->owns_lists = 1;
    if (!b->vl_vr || !b->vl_rcp) return 950;
    b->vl_cap = static_cast<int32_t>(n);
    return 0;
}

// A block that was not given its storage by syn_init (the engine-wide block
// before start-up finished, a default-constructed one) gets it at its first
// parse; syn_free releases it.
int32_t ensure_storage(syn_block* b)
{
    if (b->ifpgm && b->wepgm && b->vl_vr && b->vl_rcp) return 0;
    if (alloc_progs(b) || (!b->vl_vr && alloc_lists(b))) return err_rc(950);
    return 0;
}

// Unless told otherwise a line may hold a varlist of existing variables, if and in, and nothing
// else. Weights stay refused, but a command that admits them without naming kinds gets aweights
// and fweights.
void set_spec_defaults(syn_block* b)
{
    b->sp_ts = b->sp_fv = SYN_REFUSED;
    b->fvopt[0] = b->fvopt[1] = b->fvopt[2] = b->fvopt[3] = 0;
    b->sp_in = b->sp_if = b->sp_vl = SYN_OPTIONAL;
    b->sp_wt = b->sp_using = b->sp_exp = b->sp_by = b->sp_opts = SYN_REFUSED;
    b->wt_allowed = SYN_WT_A | SYN_WT_F;
    b->vl_exist = 1;
    b->sp_oneof = b->sp_rest = b->sp_skip = b->exp_type = 0;
}

bool is_compound_open(const char* p) { return p[0] == '`' && p[1] == '"'; }

bool is(const char* t, const char* word) { return strcmp(t, word) == 0; }

// ---- Observation ranges -------------------------------------------------------------

// An observation number as typed: blanks, an optional sign, digits and
// blanks, at most 10 significant digits, within the range of observation
// numbers and their negatives.
bool obs_text_value(const char* t, int64_t* out)
{
    while (*t == ' ') ++t;
    bool neg = false;
    if (*t == '+' || *t == '-') neg = *t++ == '-';
    while (*t == ' ') ++t;
    if (!isdigit(static_cast<unsigned char>(*t))) return false;
    while (*t == '0' && isdigit(static_cast<unsigned char>(t[1]))) ++t;
    int64_t v = 0;
    int digits = 0;
    for (; isdigit(static_cast<unsigned char>(*t)); ++t) {
        // Ten digits fit easily in 64 bits, so v cannot overflow before the range test below.
        // Leading zeros were skipped first and do not count: 00000000012 is 12.
        if (++digits > 10) return false;
        v = v * 10 + (*t - '0');
    }
    while (*t == ' ') ++t;
    // Anything after the number makes the whole token invalid, so 12x is not read as 12.
    if (*t) return false;
    if (neg) v = -v;
    if (v < -2147483647 || v > SYN_OBS_MAX) return false;
    *out = v;
    return true;
}

// One observation token of a range: f, l, or a number (negative numbers
// count from the end). 0, or 198 after the message.
int32_t obs_token(const char* t, const syn_block* b, int32_t* out)
{
    const int64_t n = ds_N;
    int64_t v;
    bool ok = true;
    if ((t[0] == 'f' || t[0] == 'F') && !t[1]) {
        v = 1;
    } else if ((t[0] == 'l' || t[0] == 'L') && !t[1]) {
        // With sp_in 2 the range is not tied to the data in memory, so the last observation is the
        // largest possible number, not ds_N.
        v = b->sp_in == 2 ? SYN_OBS_MAX : n;
    } else if (obs_text_value(t, &v)) {
        if (v < 0) {
            if (b->sp_in == 2) ok = false;
            // With 100 observations, -1 becomes 100 and -5 becomes 96, while -101 becomes 0 and
            // fails the test below. A typed 0 fails there too, as does l in an empty dataset.
            v = n + 1 + v;
        }
    } else {
        ok = false;
    }
    if (!ok || v < 1) {
        out_set_level(OUT_ERROR);
        out_textf("'%s' ", t);
        out_text("invalid observation number\n");
        return 198;
    }
    *out = static_cast<int32_t>(v);
    return 0;
}

// The range after "in".
int32_t parse_range(tok_cursor* cur, syn_block* b)
{
    if (b->sp_in == SYN_REFUSED) return err_not_allowed("in range");
    if (by_state.mode == 1 || by_state.mode == 2 || by_state.prog_args) {
        out_error("'in' may not be combined with 'by'\n");
        return 190;
    }
    if (b->has_in) return err_rc(198);
    b->has_in = 1;
    std::string first = tok_next(cur, tok_delims_value);
    int32_t lo, hi;
    if (int32_t rc = obs_token(first.c_str(), b, &lo)) return rc;
    // A single number is a range of one observation: in 5 gives 5 to 5.
    hi = lo;
    std::string text = first;
    if (is(tok_next(cur, tok_delims_value), "/")) {
        std::string second = tok_next(cur, tok_delims_value);
        if (int32_t rc = obs_token(second.c_str(), b, &hi)) return rc;
        text += "/" + second;
    } else {
        // The token was not a slash, so it belongs to what follows the range and is given back.
        tok_unget(cur);
    }
    b->in_first = lo;
    b->in_last = hi;
    // With 10 observations, both 8/3 and 5/12 are refused here, although each end is a valid
    // number in form. The upper limit is dropped when sp_in is 2.
    if (hi < lo || lo < 1 || (b->sp_in != 2 && static_cast<int64_t>(hi) > static_cast<int64_t>(ds_N))) {
        out_error("observation numbers out of range\n");
        return 198;
    }
    std::string packed;
    for (char c : text)
        if (c != ' ') packed += c;
    // in_text keeps the range as typed, so f, l and negative numbers stay as they are; the
    // resolved numbers are in in_first and in_last.
    snprintf(b->in_text, sizeof b->in_text, "%s", packed.c_str());
    return 0;
}

// "if exp": compiled as numeric; a failed evaluation makes it false.
int32_t parse_if(tok_cursor* cur, syn_block* b, bool dataset_names)
{
    b->has_if = 1;
    const int32_t visible = cmd_var_mark;
    // With sp_in 2 the expression may see all ds_K variables. The mark is global, so it is put
    // back before the return whether or not the compile succeeded.
    if (b->sp_in == 2) cmd_var_mark = static_cast<int32_t>(ds_K);
    const char* names = dataset_names ? nullptr : b->cmp_names;
    const int32_t count = dataset_names ? 0 : b->cmp_nnames;
    const int32_t rc = expr_compile(cur, b->ifpgm, EXPR_NUMERIC, 0, b->sp_if == 4, names, count);
    b->ifpgm->zero_on_error = 1;
    cmd_var_mark = visible;
    return rc;
}

// "using file".
int32_t parse_using(tok_cursor* cur, syn_block* b)
{
    if (b->sp_using == SYN_REFUSED) return err_not_allowed("using");
    if (b->using_fn[0]) return err_rc(198);
    if (tok_get_word(cur, b->using_fn) == 0) return 0;
    b->using_fn[0] = 0;
    tok_unget(cur);
    tok_state saved;
    tok_state_save(cur, &saved);
    const char* t = tok_next(cur, tok_delims_std);
    const bool omitted = !*t || is(t, ",");
    tok_state_restore(cur, &saved);
    if (b->sp_using == 2 && omitted) {
        // One blank stands for a file name left out. It makes using_fn nonempty, so the check for
        // a required using in parse_proper passes once sp_using has turned from 2 to 1.
        strcpy(b->using_fn, " ");
        return 0;
    }
    return err_rc(7197);
}

// The weight word of "[word = exp]": its kind, 0 for the plain word
// weight, or -1.
int weight_kind_of(const char* w)
{
    // Tried first, so a word that matches weight gives the plain kind, 0, which parse_weights does
    // not test against wt_allowed.
    if (tok_abbrev_match(w, "weight", 1)) return SYN_WT_NONE;
    if (tok_abbrev_match(w, "cellsize", 4)) return SYN_WT_A;
    if (tok_abbrev_match(w, "frequency", 4)) return SYN_WT_F;
    static const struct {
        const char* word;
        int kind;
    } kinds[] = {{"fweight", SYN_WT_F}, {"aweight", SYN_WT_A}, {"pweight", SYN_WT_P}, {"iweight", SYN_WT_I}};
    for (const auto& k : kinds)
        if (tok_abbrev_match(w, k.word, 2)) return k.kind;
    return -1;
}

// "[" has been read: "]" alone, or "kind = exp ]".
int32_t parse_weights(tok_cursor* cur, syn_block* b)
{
    const std::string w = tok_next(cur, tok_delims_std);
    // Empty brackets are accepted even where weights are refused, because this test comes first.
    if (w == "]") return 0;
    if (b->sp_wt == SYN_REFUSED) return err_not_allowed("weights");
    // Weights and =exp share has_wexp and wepgm, so a line can hold one or the other, and a second
    // of either kind is an error.
    if (b->has_wexp) {
        out_error("too many weights\n");
        return 198;
    }
    const int kind = weight_kind_of(w.c_str());
    if (kind < 0) {
        out_set_level(OUT_ERROR);
        out_text(w.c_str());
        out_text(" unknown weight type\n");
        return 198;
    }
    if (kind && !(b->wt_allowed & kind)) {
        char name[16];
        syn_weight_name(name, kind);
        out_set_level(OUT_ERROR);
        out_ovtx_reset();
        out_ovtx("{bf}");
        out_text(name);
        out_ovtx("{sf}s");
        return err_not_allowed("");
    }
    b->wt_kind = b->wt_given = static_cast<uint8_t>(kind);
    if (tok_expect(cur, '=')) return err_rc(198);
    util_poll_tick();
    // A pending break stops the parse before the compile, with the flag's value as the return
    // code.
    if (break_flag) return break_flag;
    b->has_wexp = 1;
    if (int32_t rc = expr_compile(cur, b->wepgm, EXPR_NUMERIC, 1, 0, nullptr, 0)) return rc;
    if (!is(tok_next(cur, tok_delims_std), "]")) return err_rc(198);
    return 0;
}

// "= exp": the =exp, or weights in their old form when weights are allowed.
int32_t parse_exp(tok_cursor* cur, syn_block* b)
{
    if (b->sp_exp == SYN_REFUSED && b->sp_wt == SYN_REFUSED) return err_not_allowed("=exp");
    if (b->has_wexp) return err_rc(198);
    int type = b->exp_type;
    // Where weights are allowed, =exp is taken as a weight of no stated kind and compiled as
    // numeric, whatever type the block expected. parse_proper decides at the end whether the
    // version in force accepts that form.
    if (b->sp_wt != SYN_REFUSED) {
        b->wt_kind = b->wt_given = SYN_WT_NONE;
        b->wt_old = 1;
        b->exp_type = 0;
        type = EXPR_NUMERIC;
    }
    b->has_wexp = 1;
    if (b->exp_plain) return expr_compile(cur, b->wepgm, type, 0, 0, b->cmp_names, b->cmp_nnames);
    return expr_compile_refs(cur, b->wepgm, type, 0, 0, b->cmp_names, b->cmp_nnames);
}

// After the loop: the token that ended it, unless the line was used up.
int32_t leftover_word(const std::string& word)
{
    return err_invalid(("'" + word + "' ").c_str());
}

// The qualifiers after a command's varlist, up to the first word that is
// none of them, which is left in left and as the cursor's current token.
// whole: a command's full syntax (using, weights, =exp; with the rest of
// the line kept, a second if ends the qualifiers); else an if/in/options
// tail, whose if reads the dataset's own names.
int32_t parse_qualifiers(tok_cursor* cur, syn_block* b, bool whole, std::string& left)
{
    for (;;) {
        // The token is looked at before anything else reads the cursor.
        const char* t = tok_next(cur, tok_delims_std);
        if (!*t) return 0;
        int32_t rc;
        if (is(t, "if")) {
            if (b->sp_if == SYN_REFUSED) return err_not_allowed("if");
            if (b->has_if) {
                if (whole && b->sp_rest == 1) return 0;
                return err_rc(198);
            }
            rc = parse_if(cur, b, !whole);
        } else if (is(t, "in")) {
            rc = parse_range(cur, b);
        } else if (whole && is(t, "using")) {
            rc = parse_using(cur, b);
        } else if (is(t, ",")) {
            rc = syn_parse_opts(cur, b);
        } else if (whole && is(t, "[")) {
            rc = parse_weights(cur, b);
        } else if (whole && is(t, "=")) {
            rc = parse_exp(cur, b);
        } else {
            // The word stays the cursor's current token.
            tok_unget(cur);
            left = tok_next(cur, tok_delims_std);
            return 0;
        }
        if (rc) return rc;
    }
}

// The parse of the line itself.
int32_t parse_proper(tok_cursor* cur, syn_block* b)
{
    b->wt_kind = b->wt_given = b->wt_old = 0;
    const int32_t visible = cmd_var_mark;
    // The previous output level comes back only at the end of a successful parse; after an error
    // return the level is still OUT_ERROR.
    const uint8_t level = out_set_level(OUT_ERROR);
    if (b->sp_if == 2) b->sp_if = 0;

    if (by_state.mode == 1 || by_state.mode == 2) {
        if (b->sp_by == SYN_REFUSED) return err_rc(190);
        // The group counts as an in range, so it also satisfies a command that requires one. A
        // typed in is refused by parse_range in these modes.
        b->has_in = 1;
        b->in_first = static_cast<int32_t>(by_group_first);
        b->in_last = static_cast<int32_t>(by_group_last);
    } else {
        b->in_first = 1;
        b->in_last = static_cast<int32_t>(ds_N);
        by_group_first = 1;
        by_group_last = ds_N;
        b->has_in = 0;
    }
    b->has_if = b->has_wexp = b->has_vl = 0;
    b->using_fn[0] = 0;
    b->in_text[0] = 0;
    b->opt_n = 0;
    // by_group_last is raised along with in_last, so neither stops at the current dataset's size.
    if (b->sp_in == 2) b->in_last = static_cast<int32_t>(by_group_last = SYN_OBS_MAX);

    if (int32_t rc = syn_parse_varlist(cur, b, visible)) return rc;

    std::string left;
    if (int32_t rc = parse_qualifiers(cur, b, true, left)) return rc;

    // The special value 2 holds for one successful parse. It can be cleared only now, since
    // parse_range, obs_token and parse_if test it while the qualifiers are read.
    if (b->sp_in == 2) b->sp_in = 0;
    if (b->sp_using == 2) b->sp_using = 1;

    if (b->sp_in == 1 && !b->has_in) return err_required("in range");
    if (b->sp_oneof == 1 && !b->has_in && !b->has_vl && !b->has_if)
        return err_required("varlist, if exp, or in range");
    if (b->sp_using == 1 && !b->using_fn[0]) return err_required("using");
    if (b->sp_exp == 1 && !b->has_wexp) return err_required("=exp");
    // With any other sp_rest the unread word is no error and stays in the cursor for the caller.
    if (b->sp_rest == 0 && !left.empty()) return leftover_word(left);

    // Old-style weights are an error from version 300 on. Below that they work, with a reminder
    // unless a program body is running.
    if (b->wt_old) {
        if (set_version >= 300) return err_rc(198);
        if (!exec_in_program_body()) {
            out_set_level(OUT_TEXT);
            out_text("(please avoid =exp old-style weight syntax)\n");
        }
    }
    out_set_level(level);
    return 0;
}
}  // namespace

// ---- Life cycle -----------------------------------------------------------------------

void syn_zero(syn_block* b) { *b = syn_block{}; }

int32_t syn_init(syn_block* b)
{
    syn_zero(b);
    set_spec_defaults(b);
    if (alloc_progs(b) || alloc_lists(b)) {
        syn_free(b);
        return err_rc(950);
    }
    return 0;
}

// Borrowed arrays are left alone and just forgotten. The flags and pointers are cleared, so a
// second call finds nothing to free, as happens when a syn_local_block whose syn_init failed is
// destroyed.
void syn_free(syn_block* b)
{
    if (b->owns_progs) {
        free_prog(b->ifpgm);
        free_prog(b->wepgm);
        b->owns_progs = 0;
    }
    if (b->owns_lists) {
        free(b->vl_vr);
        free(b->vl_rcp);
        b->owns_lists = 0;
    }
    b->vl_vr = nullptr;
    b->vl_rcp = nullptr;
    b->vl_cap = 0;
    b->vl_n = 0;
    free(b->ext_mem);
    b->ext_mem = nullptr;
}

// Both new arrays are obtained before the old ones are touched, so a failure with 950 leaves the
// block as it was. After growth, pointers taken earlier from vl_vr or vl_rcp are no longer valid.
int32_t syn_lists_reserve(syn_block* b, int32_t n)
{
    if (n <= b->vl_cap) return 0;
    // Raising maxvar past the start-up buffers' size: the block moves its
    // list to arrays of its own, keeping the elements it holds.
    auto* vr = static_cast<int32_t*>(mem_alloc(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(int32_t))));
    auto* rcp = static_cast<syn_vl_rec*>(mem_alloc(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(syn_vl_rec))));
    if (!vr || !rcp) {
        free(vr);
        free(rcp);
        return 950;
    }
    const int32_t kept = std::min(b->vl_n, b->vl_cap);
    if (kept > 0) {
        memcpy(vr, b->vl_vr, sizeof(int32_t) * static_cast<size_t>(kept));
        memcpy(rcp, b->vl_rcp, sizeof(syn_vl_rec) * static_cast<size_t>(kept));
    }
    // Arrays lent by syn_engine_block_init are not the block's to free; from here on it owns its
    // own.
    if (b->owns_lists) {
        free(b->vl_vr);
        free(b->vl_rcp);
    }
    b->vl_vr = vr;
    b->vl_rcp = rcp;
    b->vl_cap = n;
    b->owns_lists = 1;
    return 0;
}

// May be called again: programs are made once, and the lists are switched to the start-up buffers
// when those exist and are not in use yet. The switch drops the list's elements. If a program
// cannot be allocated here, ensure_storage tries again at the first parse.
void syn_engine_block_init()
{
    syn_block& b = cmd_dispatch_block;
    if (!b.ifpgm) {
        syn_zero(&b);
        set_spec_defaults(&b);
        alloc_progs(&b);
    }
    if (mem_vl_vr && mem_vl_rcp && b.vl_vr != mem_vl_vr) {
        if (b.owns_lists) {
            free(b.vl_vr);
            free(b.vl_rcp);
        }
        b.vl_vr = mem_vl_vr;
        b.vl_rcp = reinterpret_cast<syn_vl_rec*>(mem_vl_rcp);
        b.vl_cap = maxmaxvar + 1;
        b.owns_lists = 0;
        b.vl_n = 0;
    }
}

// Storage and the results of the last parse stay; only specification bytes go back to their
// defaults.
void syn_block_reset(syn_block* b)
{
    set_spec_defaults(b);
}

syn_spec_saved syn_spec_save(const syn_block* b)
{
    syn_spec_saved s{};
    memcpy(s.bytes, reinterpret_cast<const char*>(b) + SPEC_BEGIN, SPEC_END - SPEC_BEGIN);
    return s;
}

void syn_spec_restore(syn_block* b, const syn_spec_saved& saved)
{
    memcpy(reinterpret_cast<char*>(b) + SPEC_BEGIN, saved.bytes, SPEC_END - SPEC_BEGIN);
}

// A constructor cannot return a code, so the result of syn_init is kept in rc_.
syn_local_block::syn_local_block() : b_(std::make_unique<syn_block>()), rc_(syn_init(b_.get())) {}

syn_local_block::~syn_local_block() { syn_free(b_.get()); }

// ---- Parsing ----------------------------------------------------------------------------

int32_t syn_parse(tok_cursor* cur, syn_block* b)
{
    if (int32_t rc = ensure_storage(b)) return rc;
    // Only the dispatcher's block is kept for the later groups of by.
    const bool engine_block = b == &cmd_dispatch_block;
    const bool replay = engine_block && by_state.mode == 2;
    // A replay restores the programs whole from the snapshot, which holds
    // their bytes but not their string literals: they are kept, not emptied.
    if (!replay) {
        empty_prog(b->ifpgm);
        empty_prog(b->wepgm);
    }
    b->fvtab = nullptr;

    if (replay) {
        // Nothing is read from the cursor in a replay; apart from the options, the parts of the
        // line come from the snapshot.
        if (int32_t rc = syn_snapshot_load(b)) return rc;
        // The options are found again in every group.
        syn_opts_reset(b);
        // The last group has its copy in the block by now, so the snapshot can go.
        if (by_state.last_group) syn_snapshot_drop();
        // The snapshot was taken in the first group, so its range must be replaced by the current
        // group's.
        b->has_in = 1;
        b->in_first = static_cast<int32_t>(by_group_first);
        b->in_last = static_cast<int32_t>(by_group_last);
        return 0;
    }

    if (engine_block && by_state.mode == 1 && syn_fv_svc.forget_kept_table) syn_fv_svc.forget_kept_table();
    if (int32_t rc = parse_proper(cur, b)) return rc;

    // Reached only after a successful parse, so a failed first group leaves no new snapshot.
    if (engine_block && by_state.mode == 1) return syn_snapshot_save(b);
    return 0;
}

namespace {
// Whether the block's specification lets a line of no more than the
// expression stand as it is, with nothing that makes parse_proper do more
// than kept_parsed.
bool kept_allowed(const tok_cursor* cur, const syn_block* b, bool cond)
{
    // A pushed-back token means the cursor's position is already past text still to be read, so
    // the expression cannot be taken from there.
    if (by_state.mode != 0 || (cur && cur->pushed_back) || !b->ifpgm || !b->wepgm || b->cmp_names) return false;
    if (b->sp_vl != SYN_REFUSED || b->sp_in == SYN_REQUIRED || b->sp_in == 2 || b->sp_oneof == 1 ||
        b->sp_using == 1 || b->sp_using == 2 || b->sp_if == 2)
        return false;
    // An if line needs sp_rest 1, as text may follow the expression. An =exp line needs weights
    // refused, or parse_exp would take it as an old-style weight, and exp_plain, since otherwise
    // parse_exp compiles with expr_compile_refs.
    if (cond) {
        if (b->sp_if == SYN_REFUSED || b->sp_if == 4 || b->sp_exp == SYN_REQUIRED || b->sp_rest != 1) return false;
    } else if (b->sp_exp == SYN_REFUSED || b->sp_wt != SYN_REFUSED || !b->exp_plain) {
        return false;
    }
    return true;
}

// What parse_proper and the varlist reader set for such a line.
void kept_parsed(syn_block* b, bool cond)
{
    // empty_prog cleared this flag, and parse_if would have set it. Any result field newly reset
    // in parse_proper has to be reset in this function too.
    if (cond) b->ifpgm->zero_on_error = 1;
    b->fvtab = nullptr;
    b->wt_kind = b->wt_given = b->wt_old = 0;
    b->in_first = 1;
    b->in_last = static_cast<int32_t>(ds_N);
    by_group_first = 1;
    by_group_last = ds_N;
    b->has_in = b->has_vl = 0;
    b->has_if = cond ? 1 : 0;
    b->has_wexp = cond ? 0 : 1;
    b->using_fn[0] = 0;
    b->in_text[0] = 0;
    b->opt_n = 0;
    b->ts_n = 0;
    b->vl_ngrp = 0;
    memset(b->vl_grp, 0, sizeof b->vl_grp);
    b->vl_n = 0;
}
}  // namespace

// False means the caller has to parse the line in the ordinary way. Unless kept_allowed was what
// refused, both programs are empty by then, which does no harm as syn_parse empties them itself.
bool syn_parse_kept(tok_cursor* cur, syn_block* b, bool cond, const char* end, expr_kept_find* found)
{
    if (!kept_allowed(cur, b, cond)) return false;
    expr_prog* prog = cond ? b->ifpgm : b->wepgm;
    empty_prog(b->ifpgm);
    empty_prog(b->wepgm);
    const char* begin = tok_skip_blanks(cur);
    const int type = cond ? static_cast<int>(EXPR_NUMERIC) : static_cast<int>(b->exp_type);
    if (!(found ? expr_compile_kept_find(begin, end, prog, type, found) : expr_compile_kept(begin, end, prog, type)))
        return false;
    prog->text_begin = begin;
    prog->text_end = end;
    // The cursor restarts just after the expression, with no token held back from before it.
    tok_init(cur, end);
    kept_parsed(b, cond);
    return true;
}

bool syn_kept_allowed(const syn_block* b, bool cond) { return kept_allowed(nullptr, b, cond); }

int32_t syn_parse_prog_args(tok_cursor* cur, syn_block* b)
{
    const uint8_t prog_args = by_state.prog_args;
    // Makes parse_range refuse an in range with 190 for this one parse; the old value is put back
    // whatever the result.
    if (by_state.recall) by_state.prog_args = 1;
    const int32_t rc = syn_parse(cur, b);
    by_state.prog_args = prog_args;
    return rc;
}

// Reads a tail of if, in and options alone: using, a weight bracket or = counts as a leftover
// word. The range starts as the whole dataset, and required parts are not checked here.
int32_t syn_parse_ifin(tok_cursor* cur, syn_block* b)
{
    if (int32_t rc = ensure_storage(b)) return rc;
    b->in_first = 1;
    b->in_last = static_cast<int32_t>(ds_N);
    by_group_first = 1;
    by_group_last = ds_N;
    b->has_in = b->has_if = b->has_wexp = b->has_vl = 0;
    b->using_fn[0] = 0;
    b->in_text[0] = 0;
    b->opt_n = 0;
    std::string left;
    if (int32_t rc = parse_qualifiers(cur, b, false, left)) return rc;
    if (b->sp_rest != 1 && !left.empty()) return leftover_word(left);
    return 0;
}

// Called after the comma. Options are noted by their start in the line, not copied, so the text
// must stay in place while they are looked up. A second comma ends them and hands back to the
// qualifiers: in "x, a b(2), if y" two options are noted and the if is then read as usual.
int32_t syn_parse_opts(tok_cursor* cur, syn_block* b)
{
    if (b->sp_opts == SYN_REFUSED) return err_not_allowed("options");
    for (;;) {
        const char* t = tok_next(cur, tok_delims_value);
        if (!*t || is(t, ",")) return 0;
        if (b->opt_n == SYN_MAX_OPTIONS) return err_rc(1003);
        b->opt_at[b->opt_n] = tok_last_start(cur);
        b->opt_used[b->opt_n++] = 0;
        if (is(tok_next(cur, tok_delims_value), "(")) {
            if (int32_t rc = syn_opt_close(cur)) return rc;
        } else {
            tok_unget(cur);
        }
    }
}

// Called just after an opening parenthesis. Parentheses inside quotes do not count: for the rest
// f(x) ")" y) z the depth goes 1, 2, 1, the quoted one is skipped, and the one after y ends the
// scan.
int32_t syn_opt_close(tok_cursor* cur)
{
    const char* p = cur->pos;
    int depth = 1;
    while (*p) {
        if (*p == '"' || is_compound_open(p)) {
            int open;
            const char* end = *p == '"' ? tok_quote_end(p, &open) : tok_compound_end(p, &open);
            if (open) return err_unmatched_quote();
            p = end;
            continue;
        }
        if (*p == '(') {
            ++depth;
        } else if (*p == ')' && --depth == 0) {
            cur->start = p;
            cur->pos = p + 1;
            // The position was moved by hand, so a token still held back would otherwise be
            // delivered from before the parenthesis.
            cur->pushed_back = cur->redelivered = 0;
            return 0;
        }
        ++p;
    }
    return err_required(")");
}

// Lets an expression stand without its equals sign: "x+1, opt" is then read as "= x+1, opt". An
// empty line, or one that begins with a comma or =, is unchanged.
void syn_implicit_eq(tok_cursor* cur)
{
    tok_state saved;
    tok_state_save(cur, &saved);
    const char* t = tok_next(cur, tok_delims_std);
    const bool insert = *t && !is(t, ",") && !is(t, "=");
    tok_state_restore(cur, &saved);
    if (insert) tok_push_text(cur, "=");
}

bool syn_line_has_clear(const tok_cursor* cur)
{
    tok_cursor scan;
    // The scan runs on a copy, so the caller's cursor does not move.
    tok_save_full(cur, &scan);
    int depth = 0;
    bool in_options = false;
    for (;;) {
        const char* t = tok_next(&scan, tok_delims_std);
        if (!*t) return false;
        if (is(t, "(") || is(t, "[")) {
            ++depth;
        } else if (is(t, ")") || is(t, "]")) {
            if (--depth < 0) return false;
        } else if (depth == 0 && is(t, ",")) {
            // Each comma outside brackets switches between options and the rest: "x, clear" is
            // found, but in "x, a(clear), clear" the first is inside parentheses and the second
            // comes after the options have closed.
            in_options = !in_options;
        } else if (depth == 0 && in_options && is(t, "clear")) {
            return true;
        }
    }
}

void syn_opt_clear(tok_cursor* cur)
{
    // An empty dataset saves the scan. Nothing else on the line is checked first, so the data are
    // gone even if the line then fails to parse.
    if ((ds_N != 0 || ds_K != 0) && syn_line_has_clear(cur)) dm_clear_data(false);
}

bool syn_is_keyword(const char* word)
{
    // with using if in % = , (and the empty word), told by the first byte.
    switch (word[0]) {
    // The empty word counts, so a loop that reads names until a keyword also ends at the end of
    // the line.
    case 0: return true;
    case 'w': return strcmp(word, "with") == 0;
    case 'u': return strcmp(word, "using") == 0;
    // The second byte is tested before the third, so the one-letter word i is never read past its
    // end.
    case 'i': return (word[1] == 'f' || word[1] == 'n') && word[2] == 0;
    case '%': case '=': case ',': return word[1] == 0;
    default: return false;
    }
}

bool syn_is_keyword_or_bracket(const char* word) { return word[0] == '[' || syn_is_keyword(word); }

bool prog_is_url(const char* text)
{
    if (!text) return false;
    const char* p = text;
    while (isalnum(static_cast<unsigned char>(*p)) || *p == '-') ++p;
    return p > text && strncmp(p, "://", 3) == 0;
}

bool prog_is_url_or_abs(const char* text) { return text && (text[0] == '/' || prog_is_url(text)); }

// Keeps a parsed list valid after a variable changes position. Moving 2 to 5 turns 2 into 5 and 3,
// 4, 5 into 2, 3, 4; moving 5 to 2 turns 5 into 2 and 2, 3, 4 into 3, 4, 5.
void syn_varlist_moved(syn_block* b, uint32_t from, uint32_t to)
{
    if (from == to || !b->vl_vr) return;
    const bool right = from < to;
    auto moved = [&](int32_t e) -> int32_t {
        const uint32_t u = static_cast<uint32_t>(e);
        // Elements of zero or less are not variable positions and pass through unchanged.
        if (e <= 0) return e;
        if (u == from) return static_cast<int32_t>(to);
        if (right && u > from && u <= to) return e - 1;
        if (!right && u >= to && u < from) return e + 1;
        return e;
    };
    for (int32_t i = 0; i < b->vl_n; ++i) {
        b->vl_vr[i] = moved(b->vl_vr[i]);
        if (b->vl_rcp) b->vl_rcp[i].var = moved(b->vl_rcp[i].var);
    }
}
