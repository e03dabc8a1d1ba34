/*
 * Holds several small services for the interpreter. A parsed block is written by the packer into
 * one stored object and read back by the unpacker, so the save, the load and the size formula have
 * to agree on the fields and their order. The legacy messages are a sparse constant table checked
 * while compiling. Profile totals sit in a nested map. The sort-seed functions share one generator
 * state, and rng_lcg_range has to set the bounds before rng_lcg_draw gives numbers within them.
 */
#include "interp/smallcmds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/dispatch.h"
#include "interp/syntax.h"

// ---- The parse snapshot -----------------------------------------------------------------

namespace {

constexpr const char SNAPSHOT_NAME[] = "symbol";
constexpr int32_t OBJ_FV_TABLE = 19;  // the factor-variable table "varlist"

// Packs and unpacks the items in a fixed order.
class packer {
public:
    explicit packer(char* p) : p_(p) {}
    template <class T>
    void put(const T& v)
    {
        // memcpy is used because a field may start at an unaligned offset, as the programs may
        // behind the byte-sized flags.
        memcpy(p_, &v, sizeof v);
        p_ += sizeof v;
    }
    void put_bytes(const void* src, size_t n)
    {
        // An array may be null when there are no variables, and memcpy must not get a null pointer
        // even for 0 bytes.
        if (n) memcpy(p_, src, n);
        p_ += n;
    }

private:
    char* p_;
};

class unpacker {
public:
    explicit unpacker(const char* p) : p_(p) {}
    template <class T>
    void get(T* v)
    {
        memcpy(v, p_, sizeof *v);
        p_ += sizeof *v;
    }
    void get_bytes(void* dst, size_t n)
    {
        if (n) memcpy(dst, p_, n);
        p_ += n;
    }
    void skip(size_t n) { p_ += n; }

private:
    const char* p_;
};

constexpr size_t PROG_BYTES = sizeof(expr_prog);
constexpr size_t GROUP_BYTES = sizeof(int32_t) * (SYN_MAX_GROUPS + 1);
// The bytes that do not depend on the number of variables. Each 2 counts a pair of one-byte flags:
// has_vl with has_if, then has_wexp with wt_kind. A new snapshot field has to be added here, in
// the save and in the load.
constexpr size_t FIXED_BYTES = sizeof(int32_t) + GROUP_BYTES + 2 + PROG_BYTES + 2 + PROG_BYTES + sizeof(int32_t) +
                               sizeof(const char*) * SYN_MAX_OPTIONS;

size_t snapshot_size(int32_t n) { return FIXED_BYTES + static_cast<size_t>(n) * (sizeof(int32_t) + sizeof(syn_vl_rec)); }

}  // namespace

int32_t syn_snapshot_save(const syn_block* b)
{
    // The old snapshot goes first, so at most one exists; if the new allocation fails there is
    // none, and a later load gives an empty block.
    syn_snapshot_drop();
    const int32_t n = b->vl_n > 0 ? b->vl_n : 0;
    // n is also given to the store as the object's length, from which the load learns how many
    // variables follow.
    auto* p = static_cast<char*>(obj_new(SNAPSHOT_NAME, OBJ_VARLIST, n, static_cast<int64_t>(snapshot_size(n))));
    if (!p) return 950;
    packer out(p);
    out.put(b->vl_ngrp);
    out.put_bytes(b->vl_grp, GROUP_BYTES);
    out.put_bytes(b->vl_vr, n ? sizeof(int32_t) * static_cast<size_t>(n) : 0);
    out.put_bytes(b->vl_rcp, n ? sizeof(syn_vl_rec) * static_cast<size_t>(n) : 0);
    out.put(b->has_vl);
    out.put(b->has_if);
    // A missing program is stored as zeros of the same size, so the fields behind it keep their
    // offsets.
    if (b->ifpgm) out.put(*b->ifpgm);
    else out.put_bytes(std::string(PROG_BYTES, '\0').data(), PROG_BYTES);
    out.put(b->has_wexp);
    out.put(b->wt_kind);
    if (b->wepgm) out.put(*b->wepgm);
    else out.put_bytes(std::string(PROG_BYTES, '\0').data(), PROG_BYTES);
    out.put(b->opt_n);
    out.put_bytes(b->opt_at, sizeof b->opt_at);
    return 0;
}

// The block brings its own buffers: the arrays, and the programs where it has them, are filled in
// place and not allocated.
void syn_snapshot_load(syn_block* b)
{
    int32_t n = 0;
    const auto* p = static_cast<const char*>(obj_find(SNAPSHOT_NAME, OBJ_VARLIST, &n));
    if (!p) {
        b->vl_ngrp = 0;
        b->vl_n = 0;
        b->opt_n = 0;
        b->has_if = 0;
        b->has_wexp = 0;
        b->wt_kind = 0;
        b->has_vl = 0;
        return;
    }
    unpacker in(p);
    in.get(&b->vl_ngrp);
    in.get_bytes(b->vl_grp, GROUP_BYTES);
    // The block's arrays were sized for maxvar + 1 elements when the
    // snapshot was taken from it; a smaller block keeps what fits.
    const int32_t keep = b->vl_cap > 0 ? std::min(n, b->vl_cap) : n;
    // With n = 10 and vl_cap = 6, each array gives 6 elements and skips 4, which leaves the reader
    // at the start of the next field.
    in.get_bytes(b->vl_vr, sizeof(int32_t) * static_cast<size_t>(keep));
    in.skip(sizeof(int32_t) * static_cast<size_t>(n - keep));
    in.get_bytes(b->vl_rcp, sizeof(syn_vl_rec) * static_cast<size_t>(keep));
    in.skip(sizeof(syn_vl_rec) * static_cast<size_t>(n - keep));
    b->vl_n = keep;
    in.get(&b->has_vl);
    in.get(&b->has_if);
    if (b->ifpgm) in.get(b->ifpgm);
    else in.skip(PROG_BYTES);
    in.get(&b->has_wexp);
    in.get(&b->wt_kind);
    if (b->wepgm) in.get(b->wepgm);
    else in.skip(PROG_BYTES);
    in.get(&b->opt_n);
    in.get_bytes(b->opt_at, sizeof b->opt_at);
    // The table pointer is not part of the snapshot; it is looked up again, so it points to the
    // table now in the store.
    b->fvtab = b->sp_fv == 1 ? obj_find_plain("varlist", OBJ_FV_TABLE) : nullptr;
}

void syn_snapshot_drop()
{
    if (void* p = obj_find_plain(SNAPSHOT_NAME, OBJ_VARLIST)) obj_free(p);
}

// ---- Legacy message texts ----------------------------------------------------------------

namespace {

struct msg_entry {
    int index;
    const char* text;
};

// The indexes have gaps, so a position in the array is not an index. Texts with % directives are
// formats, which cmd_msg_text copies unexpanded.
constexpr msg_entry MESSAGES[] = {
    {1, "     (8087 support included)\r\n"},
    {3, "Expansion Modules Attached:\r\n"},
    {4, "     (none)\r\n"},
    {5, "Invalid option(s)\r\n"},
    {6, "\r\nInitialization failure.\r\n"},
    {7, "\r\nAllocation failure.\r\n"},
    {8, "\r\nThis copy of Orvel is damaged; please contact the Orvel team.\r\n"},
    {11, "nvar %d nobs %d\n"},
    {12, "mvar %d mobs %d tobs %d\n"},
    {13, "lrecl %d\n"},
    {14, "%8x memsize\n"},
    {16, "%8lx xtraptr\n"},
    {17, "%8lx vlblptr\n"},
    {18, "%8lx cddaptr\n"},
    {19, "Map:\n"},
    {21, "base %4x stack %4x mneed %4x\n"},
    {22, "EMSmode %s v%x st=%x mh=%x s0=%x tp=%x fp=%x up=%x\n"},
    {23, "Analysis of Variance\n"},
    {24, "Between groups"},
    {25, " Within groups"},
    {26, "chi2(x) = x%8.4fx  Prob>chi2 = x%5.3f\n"},
    {27, "Bartlett's test for equal variances:  "},
    {28, "Bartlett's test performed on cells with positive variance:\n"},
    {29, "single"},
    {30, "multiple"},
    {31, "%d %s-observation cells not used\n"},
    {32, "Comparison of "},
    {33, "(Bonferroni)\n"},
    {34, "(Scheffe)\n"},
    {35, "(Sidak)\n"},
    {36, "Row Mean-"},
    {37, "Col Mean "},
    {39, "Variable "},
    {42, ", convergence not achieved."},
    {44, " completely determined.\n"},
    {45, "Comparison of Outcomes and Probabilities\n"},
    {46, "Pr < .5"},
    {47, "Pr >= .5"},
    {54, " predicts %s perfectly"},
    {55, "success"},
    {56, "failure"},
    {57, "%s dropped and %d obs not used\n"},
    {58, "outcome = "},
    {59, " except for\n"},
    {60, " subsample:\n"},
    {63, "Number of Observations"},
    {66, "Negative"},
    {67, "Zero"},
    {68, "Positive"},
    {69, "Missing"},
    {70, "(More than 99 unique values)\n"},
    {71, "(%d unique value"},
    {72, " is labeled "},
    {73, "and all values are"},
    {74, "but %d value"},
    {75, "s are"},
    {76, " is"},
    {77, " NOT"},
    {78, " documented in the label.\n"},
    {79, "Means"},
    {80, "Standard Deviations"},
    {81, "Frequencies"},
    {82, "(Type exit to return to Orvel)"},
    {83, " is %s in using data but will be %s now)\n"},
    {84, "(eof not at end of obs)\n"},
    {85, "(%d observations read)\n"},
    {86, "assertion is false"},
    {89, "(null assertion)"},
    {90, "(%d observation"},
    {91, "deleted)"},
    {92, "created)\n"},
    {93, "insufficient observations\n"},
    {94, "nonpositive values encountered\n"},
    {95, "not labeled\n"},
    {96, " duplicated\n"},
    {97, "A new version of Orvel is available\n"},
    {98, "To order, telephone the Orvel team at +1 555 0100.\n"},
    {99, "principal components"},
    {100, "principal component factors"},
    {101, "principal factors"},
    {102, "maximum likelihood factors"},
    {103, "iterated principal factors"},
    {104, "Component    Eigenvalue     Difference    Proportion    Cumulative\n"},
};

consteval bool messages_fit()
{
    for (const msg_entry& e : MESSAGES) {
        if (e.index < 0 || e.index >= CMD_MSG_COUNT) return false;
        int n = 0;
        while (e.text[n]) ++n;
        if (n >= 80) return false;
    }
    return true;
}
static_assert(messages_fit(), "a legacy message is out of range or longer than the 80-byte buffer");

}  // namespace

// A dst of 80 bytes is enough for each entry, as the compile-time check ensures. The search runs
// through the whole table, so of two entries with one index the later would win.
char* cmd_msg_text(char* dst, int i)
{
    const char* text = "";
    for (const msg_entry& e : MESSAGES)
        if (e.index == i) text = e.text;
    strcpy(dst, text);
    return dst;
}

// ---- The profile record ----------------------------------------------------------------------

namespace {

constexpr size_t PROFILE_ITEM_MAX = 127;

struct profile_totals {
    double time = 0;
    double runs = 0;
};
// Keyed by program, then by "P" and the item text.
std::map<std::string, std::map<std::string, profile_totals>> profile;

// Both the adding and the reading side build the key here; items that agree in their first 127
// bytes therefore share one total.
std::string item_key(const char* item) { return "P" + std::string(item).substr(0, PROFILE_ITEM_MAX); }

}  // namespace

// count is a yes-or-no flag, not an amount: after calls with count 1, time 0.5 and count 0, time
// 0.2 the item has time 0.7 and runs 1.
int32_t prog_profile_add(const char* program, const char* item, int count, double time)
{
    if (!program || !item || !*program || !*item || strcmp(program, "profiler") == 0) return 0;
    auto [it, created] = profile[program].try_emplace(item_key(item));
    if (created) {
        it->second.time = time;
        it->second.runs = count ? 1 : 0;
    } else {
        it->second.time += time;
        if (count) it->second.runs += 1;
    }
    return 0;
}

bool prog_profile_get(const char* program, const char* item, double* time, double* runs)
{
    // find is used, not [], so that asking about an unknown program adds no entry; time and runs
    // are left untouched on false.
    auto p = profile.find(program);
    if (p == profile.end()) return false;
    auto i = p->second.find(item_key(item));
    if (i == p->second.end()) return false;
    *time = i->second.time;
    *runs = i->second.runs;
    return true;
}

void prog_profile_clear() { profile.clear(); }

// ---- The sort seed ------------------------------------------------------------------------------

namespace {

constexpr int32_t SORTSEED_START = 1001;
int32_t lcg_state = SORTSEED_START;
int32_t lcg_low = 0;
// While the width is 0, as before the first call of rng_lcg_range, each draw gives lcg_low.
int32_t lcg_width = 0;

}  // namespace

int32_t rng_lcg_range(int32_t low, int32_t high)
{
    lcg_low = low;
    lcg_width = high - low;
    return lcg_width;
}

int32_t rng_lcg_draw()
{
    // The product is formed in unsigned arithmetic, where overflow wraps, and the mask takes it
    // modulo 2^31. The start state 1001 becomes 69037969.
    lcg_state = static_cast<int32_t>((static_cast<uint32_t>(lcg_state) * 68969u) & 2147483647u);
    // The state is scaled to the width and, by adding 0.5 and truncating, rounded to the nearest
    // whole number. For low 1 and high 10 the state 69037969 gives 0.289 + 0.5, cut to 0, so the
    // draw is 1.
    const double x = lcg_state / 2147483646.0 * lcg_width + 0.5;
    return static_cast<int32_t>(x) + lcg_low;
}

int32_t sortseed_value() { return lcg_state; }

void sortseed_reset() { lcg_state = SORTSEED_START; }

char* sortseed_text()
{
    auto* text = static_cast<char*>(mem_alloc(16));
    if (text) snprintf(text, 16, "%d", lcg_state);
    return text;
}

int32_t sortseed_set(const char* text)
{
    // Text from an "X" on is ignored: "12X34" sets the seed 12.
    const size_t n = strcspn(text, "X");
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int64_t>(n) + 1));
    if (!copy) return err_rc(909);
    memcpy(copy, text, n);
    copy[n] = 0;
    int32_t v = 0;
    // INT32_MIN is refused because its absolute value does not fit an int32_t.
    const bool ok = n > 0 && syn_str_to_int32(copy, &v) == 0 && v != INT32_MIN;
    free(copy);
    if (!ok) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid sortseed\n");
        return 198;
    }
    // A state of 0 would reproduce itself at each draw, so 0 selects the start value; -7 becomes
    // 7.
    lcg_state = v == 0 ? SORTSEED_START : (v < 0 ? -v : v);
    return 0;
}

// ---- Helpers of the random-number state texts ------------------------------------------------------

int32_t cmd_str_hash(const void* bytes, size_t length)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    uint32_t h = 0;
    // Unsigned bytes and unsigned wrapping keep the result in 0 to 20008; "ab" gives 31 * 97 + 98
    // = 3105.
    for (size_t i = 0; i < length; ++i) h = 31u * h + b[i];
    return static_cast<int32_t>(h % 20009u);
}

void syn_hex_decode(void* dst, const char* hex, size_t n)
{
    auto half = [](char c) -> unsigned {
        if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
        return 255;
    };
    auto* out = static_cast<unsigned char*>(dst);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>((half(hex[2 * i]) << 4) | half(hex[2 * i + 1]));
    util_swap_bytes(dst, n);
}

void cmd_break_clear()
{
    break_flag = 0;
    break_parked = 0;
}
