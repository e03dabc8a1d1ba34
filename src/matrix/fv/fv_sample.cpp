// The sample pass and the expansion into columns.
#include "matrix/fv/fv_sample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_levels.h"
#include "numeric/ksum.h"

namespace fvl {

namespace {

// A compensated (Neumaier) running sum.
struct ksum {
    double sum = 0, comp = 0;
    void add(double x)
    {
        double t = sum + x;
        // The branch recovers the low digits that the addition just dropped, taken from the
        // operand of larger magnitude. Adding 1e16, 1 and -1e16 leaves sum at 0 but comp at 1, so
        // value() gives 1 where a plain sum would give 0.
        comp += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    // comp must be read together with sum; sum alone is just the ordinary rounded total.
    double value() const { return sum + comp; }
};

// The weight of an observation from the parse result's weight expression:
// 0 and *w, -1 to leave it out (missing or zero), or the weight rc.
int32_t expr_weight(const syn_block* b, int64_t obs, double* w)
{
    const double v = expr_eval_num(b, b->wepgm, obs);
    *w = v;
    // Missing and zero are tested first, so a missing weight only skips the observation and never
    // reaches the sign and whole-number checks. Negative weights pass only for SYN_WT_I;
    // fractional ones are refused only for SYN_WT_F.
    if (mv_is_missing(v) || v == 0) return -1;
    if (b->wt_kind != SYN_WT_I && v < 0) return err_rc(402);
    if (b->wt_kind == SYN_WT_F && v != std::floor(v)) return err_rc(401);
    return 0;
}

// Walks the sample, calling fn(obs, weight); stops with the first rc (the
// weight rc, fn's, or the break rc).
template <class F> int32_t visit(const fv_sample_spec& s, F fn)
{
    // Without a dataset fn is never called and 0 is returned, so callers must cope with a count
    // and a sum of zero.
    if (!ds_current) return 0;
    // A last of 0 or less means "through ds_N", and a larger last is cut back to ds_N. With ds_N =
    // 100, last = 0 and last = 500 both walk through observation 100.
    int64_t last = s.last > 0 ? s.last : static_cast<int64_t>(ds_N);
    if (last > static_cast<int64_t>(ds_N)) last = static_cast<int64_t>(ds_N);
    const bool cond = s.parse && s.cond;
    const bool wexp = s.parse && s.wexp && s.parse->wepgm;
    for (int64_t o = s.first > 0 ? s.first : 1; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        auto obs = static_cast<uint32_t>(o);
        // Exclusion goes marker, condition, weight. Because the weight comes last, a bad weight in
        // an observation already left out by the marker or the condition cannot stop the walk with
        // an error.
        if (s.marker > 0 && ds_get_num(ds_current, static_cast<uint32_t>(s.marker), obs) == 0) continue;
        if (cond && !util_if_true_in(s.parse, o)) continue;
        double w = 1;
        if (wexp) {
            const int32_t rc = expr_weight(s.parse, o, &w);
            // The sign separates the two outcomes of expr_weight: -1 skips this observation and
            // goes on, a positive code ends the whole walk.
            if (rc < 0) continue;
            if (rc) return rc;
        } else if (s.weight > 0) {
            w = ds_get_num(ds_current, static_cast<uint32_t>(s.weight), obs);
            if (mv_is_missing(w) || w == 0) continue;
        }
        // A callback that wants to skip an observation must return 0; any nonzero value stops the
        // walk and becomes visit's own result.
        if (int32_t rc = fn(o, w)) return rc;
    }
    return 0;
}

// Mirrors the two weight sources visit uses. Callers use it to choose between the compensated sum
// of weights and the exact observation count, so it has to agree with visit about when a weight
// applies.
bool weighted(const fv_sample_spec& s) { return s.weight > 0 || (s.parse && s.wexp && s.parse->wepgm); }

// Shared by the functions that need a particular table shape; it prints the message and hands back
// 171 for the caller to return.
int32_t incomplete()
{
    out_level_scope lv(OUT_ERROR);
    out_text("internal FV error: FV information not complete\n");
    return 171;
}

// Unlike level_kind, this one reports the bad value itself and returns the final code, so it suits
// a walk that stops at the first bad value. *out is written only on success.
int32_t level_of(const fv_fvar* f, double x, int32_t* out)
{
    // The whole-number test comes before the sign test, so -1.5 is reported as kind 1 and -2 as
    // kind 2. Magnitudes above 2147483647 also count as kind 1, which keeps the cast to int32_t in
    // range.
    if (x != std::trunc(x) || std::fabs(x) > 2147483647.0) {
        fv_err_level_values(1, obj_name(f));
        return 452;
    }
    if (x < 0) {
        fv_err_level_values(2, obj_name(f));
        return 452;
    }
    *out = static_cast<int32_t>(x);
    return 0;
}

// 0 with the level of a factor value, 1 for a noninteger and 2 for a
// negative value.
int level_kind(double x, int32_t* out)
{
    // The tests and their order match level_of, so both ways of reading a factor classify a value
    // alike. Nothing is printed here, which lets a pass remember the kind and report it later.
    if (x != std::trunc(x) || std::fabs(x) > 2147483647.0) return 1;
    if (x < 0) return 2;
    *out = static_cast<int32_t>(x);
    return 0;
}

// The levels the data give a record, merged with those listed in its
// operators, then its base; levels known.
int32_t finish_levels(fv_toc* t, fv_fvar* f, const fv_level_set& set, const std::vector<int32_t>& listed,
                      const std::vector<uint8_t>& listed_flags, int default_base)
{
    // emit fills the record from the data, and the code below then reads f->levels and f->nlevels
    // as the data's levels. That is why the callers copy the listed levels out of the record
    // before calling. A sumw that is not positive is passed as 1.
    if (int32_t e = set.emit(f, t->sumw > 0 ? t->sumw : 1)) return e;
    if (!listed.empty()) {
        // Listed levels: exactly those when listed by an operator, else
        // joined to the data's; the data keep their means and weights.
        std::vector<int32_t> lv;
        std::vector<double> mn, wt;
        std::vector<uint8_t> fl;
        // A merge of two ascending lists. With data levels 1, 2, 4 and listed levels 2, 3, a
        // record with explicit_levels ends with 2, 3, and one without it ends with 1, 2, 3, 4.
        // Level 3 is not in the data, so it gets mean 0 and weight 0.
        size_t i = 0, j = 0;
        auto n = static_cast<size_t>(f->nlevels);
        while (i < n || j < listed.size()) {
            if (j >= listed.size() || (i < n && f->levels[i] < listed[j])) {
                // A level found only in the data is dropped when the levels were listed
                // explicitly; i still advances, or the loop would not end.
                if (!f->explicit_levels) {
                    lv.push_back(f->levels[i]);
                    mn.push_back(f->means[i]);
                    wt.push_back(f->weights[i]);
                    fl.push_back(0);
                }
                ++i;
            } else if (i >= n || listed[j] < f->levels[i]) {
                lv.push_back(listed[j]);
                mn.push_back(0);
                wt.push_back(0);
                fl.push_back(listed_flags[j]);
                ++j;
            } else {
                lv.push_back(listed[j]);
                mn.push_back(f->means[i]);
                wt.push_back(f->weights[i]);
                fl.push_back(listed_flags[j]);
                ++i;
                ++j;
            }
        }
        // The merged result sits in local vectors until here, because the loop above reads f's
        // current arrays and this call sets up arrays of the new length.
        if (int32_t e = fv_level_arrays_new(f, static_cast<int32_t>(lv.size()), 1, 0)) return e;
        for (size_t k = 0; k < lv.size(); ++k) {
            f->levels[k] = lv[k];
            f->means[k] = mn[k];
            f->weights[k] = wt[k];
            // A level is omitted if it was listed as omitted or if it carries no weight, so a
            // listed level that never occurs in the sample keeps its place but is flagged.
            f->omit[k] = static_cast<uint8_t>(fl[k] || wt[k] == 0);
        }
        f->nlevels = static_cast<int32_t>(lv.size());
        int32_t m = f->nlevels;
        // first_consec holds the lowest level when the levels have no gaps, else -1. Levels 3, 4,
        // 5 give 5 - 3 + 1 = 3, equal to their number, so it is 3; levels 1, 2, 4 give 4, not 3,
        // so it is -1. The test relies on ascending, distinct levels, and the 64-bit arithmetic
        // keeps the difference from overflowing.
        f->first_consec = (m > 0 && int64_t(f->levels[m - 1]) - f->levels[0] + 1 == m) ? f->levels[0] : -1;
    }
    // The base is resolved only now, since it has to be chosen from the final merged levels.
    if (int32_t e = fv_resolve_base(f, default_base)) return e;
    if (default_base) f->explicit_levels = 1;
    // first_pass collects only records without this flag, so a later pass leaves this factor's
    // levels alone.
    f->levels_known = 1;
    return 0;
}

// ---- The unweighted pass over threads -------------------------------------------------------
//
// Without weights every level and cell weight is a count: a whole number
// that adds up exactly in any order. So when the sample is a plain range
// (perhaps with a marker), the factors are stored variables and no means
// are wanted, the observations are cut into pieces that count on their own,
// and the counts are added together after: the levels, their weights and
// N come out bit for bit as one observation after another would give them.
// The observed tuples of an interaction of such factors are counted in the
// same pass, keyed by the members' raw level values; they become cells once
// the levels are known (a tuple maps to one cell, so a cell's count is its
// tuple's).

constexpr uint32_t kPieceDense = 1u << 16;  // level values counted in an array
// A key is two 64-bit words of two 32-bit halves, so this limit is tied to the key layout in
// add_hashed, add_to and scan_cells and cannot be raised by itself.
constexpr int kTupleMax = 4;                 // members packed into a tuple key

// Counts of tuples of up to four level values (each below 2^31), keyed by
// the values packed two to a word. Open addressing; a count of 0 marks a
// free slot.
class tuple_counts {
public:
    struct slot {
        uint64_t k0 = 0, k1 = 0;
        int64_t n = 0;
    };
    // Linear probing from the hashed slot. n must not be 0: a slot stored with n = 0 would still
    // look free to later probes. The callers pass 1 or check the count first.
    void add(uint64_t k0, uint64_t k1, int64_t n)
    {
        // Storage is allocated on the first add, so an interaction that never reaches the hash
        // costs no table. Sizes start at 1024 and only double, so they stay powers of two, as the
        // mask requires.
        if (slots_.empty()) resize(1024);
        size_t h = hash(k0, k1) & mask_;
        for (;;) {
            slot& s = slots_[h];
            if (s.n == 0) {
                s.k0 = k0;
                s.k1 = k1;
                s.n = n;
                // The table is kept at most half full, so a probe always meets a free slot and the
                // loop ends. At 1024 slots the 513th distinct tuple doubles it to 2048. The
                // reference s is dead after resize, hence the return straight after.
                if (2 * ++used_ > slots_.size()) resize(2 * slots_.size());
                return;
            }
            if (s.k0 == k0 && s.k1 == k1) {
                s.n += n;
                return;
            }
            h = (h + 1) & mask_;
        }
    }
    void merge(const tuple_counts& o)
    {
        for (const slot& s : o.slots_)
            if (s.n) add(s.k0, s.k1, s.n);
    }
    const std::vector<slot>& slots() const { return slots_; }

private:
    // Only the low bits survive the mask, so the last step folds the high bits of the product down
    // into them.
    static size_t hash(uint64_t a, uint64_t b)
    {
        uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        return static_cast<size_t>(h ^ (h >> 31));
    }
    // Positions depend on mask_, so every used slot is added afresh instead of copied. used_ is
    // reset first because add counts the tuples again; the doubled table has room for them, so
    // these adds do not resize once more.
    void resize(size_t n)
    {
        std::vector<slot> old;
        old.swap(slots_);
        slots_.assign(n, slot{});
        mask_ = n - 1;
        used_ = 0;
        for (const slot& s : old)
            if (s.n) add(s.k0, s.k1, s.n);
    }
    std::vector<slot> slots_;
    size_t mask_ = 0, used_ = 0;
};

// A piece's tuple counts: while the members' values are small, in an array
// indexed by the values' bits side by side (the widths grow as larger
// values come), else in a tuple_counts.
class piece_tuples {
public:
    // Makes room for values up to top[j] of each member; false when the
    // array would pass kMaxBits (the counts have then moved to the hash).
    void cover(int nm, const int32_t* top)
    {
        // cover has to run before each block of add_direct or add_pairs, because those index the
        // array without a bounds check. Once the counts have moved to the hash it does nothing,
        // and callers learn the mode from direct().
        if (!direct_) return;
        int bits[kTupleMax] = {};
        int sum = 0;
        // The first call always differs from the initial nm_ of 0, so a table is created even if
        // no member has a usable value yet.
        bool grow = nm_ != nm;
        for (int j = 0; j < nm; ++j) {
            // Widths never shrink. A top of 5 needs 3 bits and a top of 8 needs 4; OR-ing in 1
            // makes a top of 0 take one bit and avoids counting the leading zeros of 0, which is
            // undefined. A negative top means the block has no level for this member and asks for
            // no bits.
            bits[j] = std::max(bits_[j], top[j] < 0 ? 0 : 32 - __builtin_clz(static_cast<uint32_t>(top[j]) | 1u));
            grow = grow || bits[j] != bits_[j];
            sum += bits[j];
        }
        if (!grow) return;
        // Tops of 300 and 100 need 9 + 7 = 16 bits and still fit; 300 and 200 need 9 + 8 = 17 and
        // go to the hash. spill runs before bits_ and shift_ change, since it decodes the table
        // with the old layout.
        if (sum > kMaxBits) {
            spill();
            return;
        }
        // 32-bit counters suffice because a piece covers at most kPieceObs = 262144 observations.
        std::vector<uint32_t> table(size_t(1) << sum, 0);
        int shift[kTupleMax] = {};
        // The last member takes the lowest bits. With widths 3 and 2 the shifts are 2 and 0, so
        // the tuple (5, 2) sits at 5 * 4 + 2 = 22.
        for (int j = nm, at = 0; j-- > 0;) {
            shift[j] = at;
            at += bits[j];
        }
        // Moves the counts already made to their places in the wider layout. If the second width
        // grows from 2 to 3 bits, the tuple (5, 2) moves from index 22 to 5 * 8 + 2 = 42.
        // Different tuples keep different indexes, so plain assignment is enough.
        for (size_t i = 0; i < table_.size(); ++i) {
            if (!table_[i]) continue;
            size_t to = 0;
            for (int j = 0; j < nm_; ++j) to |= ((i >> shift_[j]) & ((size_t(1) << bits_[j]) - 1)) << shift[j];
            table[to] = table_[i];
        }
        table_.swap(table);
        nm_ = nm;
        for (int j = 0; j < kTupleMax; ++j) {
            bits_[j] = bits[j];
            shift_[j] = shift[j];
        }
    }
    bool direct() const { return direct_; }
    // Every v[j] must be within the top last given to cover, or its bits would run into the
    // neighbouring member's.
    void add_direct(const uint32_t* v)
    {
        size_t i = 0;
        for (int j = 0; j < nm_; ++j) i |= size_t(v[j]) << shift_[j];
        ++table_[i];
    }
    // The pairs of two members' codes (skipping any negative code).
    void add_pairs(const int32_t* x0, const int32_t* x1, int m)
    {
        // The common two-member case gets its own loop, with shifts and table pointer held in
        // locals. OR-ing the two codes leaves the sign bit set if either is negative, so one
        // comparison skips the pair.
        const int s0 = shift_[0], s1 = shift_[1];
        uint32_t* tab = table_.data();
        for (int i = 0; i < m; ++i)
            if ((x0[i] | x1[i]) >= 0) ++tab[size_t(x0[i]) << s0 | size_t(x1[i]) << s1];
    }
    // All four entries of v are read, so callers zero the unused ones; otherwise equal tuples
    // would get different keys.
    void add_hashed(const uint32_t* v) { hash_.add(v[0] | uint64_t(v[1]) << 32, v[2] | uint64_t(v[3]) << 32, 1); }
    // Adds the counts to a pass total.
    void add_to(tuple_counts* total) const
    {
        if (!direct_) {
            total->merge(hash_);
            return;
        }
        // Each array index is taken apart into member values and packed as add_hashed packs them,
        // with member 0 in the low half of the first word. Pieces that stayed direct and pieces
        // that spilled therefore add into the same slots of the total.
        for (size_t i = 0; i < table_.size(); ++i) {
            if (!table_[i]) continue;
            uint64_t v[kTupleMax] = {};
            for (int j = 0; j < nm_; ++j) v[j] = (i >> shift_[j]) & ((size_t(1) << bits_[j]) - 1);
            total->add(v[0] | v[1] << 32, v[2] | v[3] << 32, table_[i]);
        }
    }

private:
    static constexpr int kMaxBits = 16;
    void spill()
    {
        // This must precede clearing direct_, because add_to would otherwise take its hash branch
        // and merge hash_ into itself. Swapping with an empty vector then gives the array's memory
        // back, which clear would not do.
        add_to(&hash_);
        direct_ = false;
        std::vector<uint32_t>().swap(table_);
    }
    bool direct_ = true;
    int nm_ = 0;
    int bits_[kTupleMax] = {}, shift_[kTupleMax] = {};
    std::vector<uint32_t> table_;
    tuple_counts hash_;
};

// What one piece (or the whole pass, once added up) counted.
struct level_counts {
    std::vector<std::vector<int64_t>> dense;                    // per factor: count by value below kPieceDense
    std::vector<std::unordered_map<int32_t, int64_t>> sparse;   // per factor: larger values
    std::vector<int> bad;                                       // per factor: first bad kind met
    std::vector<tuple_counts> tuples;                           // per fused interaction (the total)
    std::vector<piece_tuples> ptuples;                          // per fused interaction (a piece)
    int64_t n = 0;

    // Also used to wipe a piece's counts before it is reused in the next chunk; fresh piece_tuples
    // start in array mode again even if the last chunk spilled.
    void start(size_t nf, size_t ni)
    {
        dense.assign(nf, {});
        sparse.assign(nf, {});
        bad.assign(nf, 0);
        tuples.assign(ni, {});
        ptuples.assign(ni, {});
        n = 0;
    }
    // Adds a later piece's counts (its first bad kinds count only where
    // none was met before).
    void merge(const level_counts& o)
    {
        n += o.n;
        for (size_t k = 0; k < dense.size(); ++k) {
            if (dense[k].size() < o.dense[k].size()) dense[k].resize(o.dense[k].size(), 0);
            for (size_t v = 0; v < o.dense[k].size(); ++v) dense[k][v] += o.dense[k][v];
            for (const auto& [v, c] : o.sparse[k]) sparse[k][v] += c;
            if (!bad[k]) bad[k] = o.bad[k];
        }
        for (size_t i = 0; i < tuples.size(); ++i) o.ptuples[i].add_to(&tuples[i]);
    }
};

// An interaction whose cells the pass counts: its members' places among the
// factors read.
struct fused_iterm {
    fv_iterm* rec = nullptr;
    int nm = 0;
    int member[kTupleMax] = {};
};

// Such a factor's value is simply a cell of the dataset, so the counting pass can read it by
// storage type without going through fv_fvar_value.
bool plain_factor(const fv_fvar* f) { return f->var > 0 && !f->has_op; }

// The interactions the pass can count: factors only, every member read by
// the pass, at most four members. Others keep their own pass.
std::vector<fused_iterm> fusable_iterms(const fv_toc* t, const std::vector<fv_fvar*>& recs)
{
    std::vector<fused_iterm> out;
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        // Interactions with variables are left out because their cells need sums of products,
        // which a tuple count does not hold.
        if (r->cells_built || r->nsvars > 0 || r->nlvars > 0 || r->nfvars < 1 || r->nfvars > kTupleMax) continue;
        fused_iterm u;
        u.rec = r;
        u.nm = r->nfvars;
        bool ok = true;
        for (int j = 0; j < u.nm && ok; ++j) {
            // Members are matched by record pointer against the factors this pass reads. A factor
            // whose levels were known beforehand is not among them, so its interactions are
            // scanned by observation in scan_cells instead.
            auto it = std::find(recs.begin(), recs.end(), r->fvars[j]);
            ok = it != recs.end();
            if (ok) u.member[j] = static_cast<int>(it - recs.begin());
        }
        if (ok) out.push_back(u);
    }
    return out;
}

// Whether the sample and the records allow the counting pass.
bool counting_pass_fits(const fv_toc* t, const fv_sample_spec& s, size_t nv, const std::vector<fv_fvar*>& recs)
{
    // Anything that needs evaluation per observation, a weight or an if condition, or a mean (nv >
    // 0), sends the caller to the general visit loop. An empty recs still qualifies, and the pass
    // then yields just N.
    if (!ds_current || nv > 0 || weighted(s) || (s.parse && s.cond)) return false;
    if (s.weight > 0) return false;
    for (const fv_fvar* f : recs)
        if (!plain_factor(f)) return false;
    (void)t;
    return true;
}

constexpr int kBlock = 1024;                 // observations read a column at a time

// The level codes of observations obs.. obs+m-1 of a variable: the level,
// -1 for a missing value, -2 for a noninteger and -3 for a negative one
// (the kinds of level_kind, negated, less 1).
template <uint16_t T> void read_codes_of(uint32_t var, uint32_t obs, int m, int32_t* out)
{
    // The missing test must come before level_kind, so that a missing value becomes -1 and is
    // skipped instead of being classified as a bad level. T of 0 selects the general reader.
    for (int i = 0; i < m; ++i) {
        const double x = T == 0 ? ds_get_num(ds_current, var, obs + uint32_t(i))
                                : ds_detail::decode<T>(ds_cell_ptr(ds_current, var, obs + uint32_t(i)));
        int32_t v = 0;
        if (mv_is_missing(x)) v = -1;
        else if (const int kind = level_kind(x, &v)) v = -1 - kind;
        out[i] = v;
    }
}

// Choosing the type once per block keeps the switch out of the inner loop; storage types not
// listed use the general numeric reader.
void read_codes(uint16_t type, uint32_t var, uint32_t obs, int m, int32_t* out)
{
    switch (type) {
    case ST_DOUBLE: return read_codes_of<ST_DOUBLE>(var, obs, m, out);
    case ST_FLOAT: return read_codes_of<ST_FLOAT>(var, obs, m, out);
    case ST_LONG: return read_codes_of<ST_LONG>(var, obs, m, out);
    case ST_INT: return read_codes_of<ST_INT>(var, obs, m, out);
    case ST_BYTE: return read_codes_of<ST_BYTE>(var, obs, m, out);
    default: return read_codes_of<0>(var, obs, m, out);
    }
}

// The values of one variable (at offset off in each record) of nb records.
template <uint16_t T> void read_cells_of(const char* const* recs, uint32_t off, int nb, double* out)
{
    for (int i = 0; i < nb; ++i) out[i] = ds_detail::decode<T>(recs[i] + off);
}

// The counterpart of read_codes for raw record pointers; it delivers plain values, so missing
// values come through and the caller has to test for them.
void read_cells(uint16_t type, const char* const* recs, uint32_t off, int nb, double* out)
{
    switch (type) {
    case ST_DOUBLE: return read_cells_of<ST_DOUBLE>(recs, off, nb, out);
    case ST_FLOAT: return read_cells_of<ST_FLOAT>(recs, off, nb, out);
    case ST_LONG: return read_cells_of<ST_LONG>(recs, off, nb, out);
    case ST_INT: return read_cells_of<ST_INT>(recs, off, nb, out);
    case ST_BYTE: return read_cells_of<ST_BYTE>(recs, off, nb, out);
    default:
        for (int i = 0; i < nb; ++i) out[i] = ds_cell_decode_num(type, recs[i] + off);
    }
}

// A full chunk of 4194304 observations splits into 16 pieces of 262144.
constexpr int64_t kChunkObs = int64_t(1) << 22;  // observations between Break polls
constexpr int64_t kPieceObs = int64_t(1) << 18;  // observations of a piece

// Counts the observations first..last of the sample into *total; the
// Break rc when interrupted.
int32_t count_levels(const fv_sample_spec& s, const std::vector<fv_fvar*>& recs, const std::vector<fused_iterm>& fused,
                     int64_t first, int64_t last, level_counts* total)
{
    const size_t nf = recs.size();
    total->start(nf, fused.size());
    std::vector<uint32_t> vars(nf);
    std::vector<uint16_t> types(nf);
    for (size_t k = 0; k < nf; ++k) {
        vars[k] = static_cast<uint32_t>(recs[k]->var);
        // Variable numbers start at 1 while the type array starts at 0.
        types[k] = ds_current->var.typ.p[vars[k] - 1];
    }
    const auto marker = static_cast<uint32_t>(s.marker > 0 ? s.marker : 0);
    const int64_t chunk_pieces = par_slices(kChunkObs, kPieceObs);
    // The parts are reused from chunk to chunk. Each piece writes only to the element with its own
    // number, so the threads need no lock.
    std::vector<level_counts> part(static_cast<size_t>(chunk_pieces));
    for (int64_t o0 = first; o0 <= last;) {
        // Break is checked here, between chunks, and not inside the parallel loop. An interrupted
        // count returns at once, leaving *total partial, so the caller must not use it.
        util_poll_events();
        if (break_flag) return break_flag;
        const int64_t n = std::min(kChunkObs, last - o0 + 1);
        par_for(n, kPieceObs, [&](int64_t piece, int64_t lo, int64_t hi) {
            level_counts& c = part[static_cast<size_t>(piece)];
            c.start(nf, fused.size());
            // One column of kBlock codes per factor, factor k starting at k * kBlock. All columns
            // are filled before any counting, since interactions combine codes from several
            // factors of the same block.
            std::vector<int32_t> codes(nf * size_t(kBlock));
            uint8_t sel[kBlock];
            std::vector<int32_t> tops_of(nf, -1);
            const std::vector<int32_t>& top = tops_of;
            for (int64_t p = lo; p < hi;) {
                const int m = static_cast<int>(std::min<int64_t>(kBlock, hi - p));
                const auto obs = static_cast<uint32_t>(o0 + p);
                p += m;
                for (size_t k = 0; k < nf; ++k) read_codes(types[k], vars[k], obs, m, &codes[k * size_t(kBlock)]);
                if (marker) {
                    for (int i = 0; i < m; ++i) sel[i] = ds_get_num(ds_current, marker, obs + uint32_t(i)) != 0;
                    // N counts every selected observation, including those with missing or bad
                    // factor values, just as the general loop in first_pass does.
                    for (int i = 0; i < m; ++i) c.n += sel[i];
                } else {
                    c.n += m;
                }
                for (size_t k = 0; k < nf; ++k) {
                    int32_t* code = &codes[k * size_t(kBlock)];
                    std::vector<int64_t>& d = c.dense[k];
                    int32_t& top = tops_of[k];
                    top = -1;
                    // An unselected observation is turned into a missing code. That one change
                    // keeps it out of the level counts, the bad kinds and the tuples.
                    if (marker)
                        for (int i = 0; i < m; ++i)
                            if (!sel[i]) code[i] = -1;
                    for (int i = 0; i < m; ++i) top = std::max(top, code[i]);
                    // The array at least doubles to limit the number of resizes, but never passes
                    // kPieceDense. With size 10 and a top of 12 it becomes 20; a top of 70000
                    // stops at 65536, and that value goes to the sparse map.
                    if (top >= 0 && static_cast<size_t>(top) >= d.size())
                        d.resize(std::min<size_t>(std::max<size_t>(size_t(top) + 1, 2 * d.size()), kPieceDense), 0);
                    for (int i = 0; i < m; ++i) {
                        const int32_t v = code[i];
                        // As an unsigned number a negative code is huge, so this one comparison
                        // sends both negative codes and large levels past the array.
                        if (static_cast<uint32_t>(v) < kPieceDense) {
                            ++d[static_cast<size_t>(v)];
                        } else if (v >= 0) {
                            ++c.sparse[k][v];
                        } else if (v <= -2 && !c.bad[k]) {
                            // Undoes the coding of read_codes_of: -2 gives kind 1 and -3 gives
                            // kind 2. Only the first one in the piece is kept.
                            c.bad[k] = -v - 1;
                        }
                    }
                }
                for (size_t u = 0; u < fused.size(); ++u) {
                    const fused_iterm& f = fused[u];
                    const int32_t* col[kTupleMax] = {};
                    int32_t tops[kTupleMax] = {};
                    for (int j = 0; j < f.nm; ++j) {
                        col[j] = &codes[size_t(f.member[j]) * size_t(kBlock)];
                        tops[j] = top[size_t(f.member[j])];
                    }
                    piece_tuples& pt = c.ptuples[u];
                    // If this call spills, the current block has not been counted yet, so its
                    // tuples enter the hash once through the last loop below.
                    pt.cover(f.nm, tops);
                    if (pt.direct() && f.nm == 2) {
                        pt.add_pairs(col[0], col[1], m);
                        continue;
                    }
                    if (pt.direct()) {
                        for (int i = 0; i < m; ++i) {
                            uint32_t key[kTupleMax] = {};
                            bool all = true;
                            for (int j = 0; j < f.nm; ++j) {
                                all = all && col[j][i] >= 0;
                                // A negative code casts to a meaningless key, but all is then
                                // false and the key is thrown away.
                                key[j] = static_cast<uint32_t>(col[j][i]);
                            }
                            if (all) pt.add_direct(key);
                        }
                        continue;
                    }
                    for (int i = 0; i < m; ++i) {
                        uint32_t key[kTupleMax] = {};
                        bool all = true;
                        for (int j = 0; j < f.nm; ++j) {
                            all = all && col[j][i] >= 0;
                            key[j] = static_cast<uint32_t>(col[j][i]);
                        }
                        if (all) pt.add_hashed(key);
                    }
                }
            }
        });
        // The last chunk can have fewer pieces than part has elements; the elements beyond them
        // still hold the previous chunk's counts and must not be merged.
        const int64_t pieces = par_slices(n, kPieceObs);
        for (int64_t k = 0; k < pieces; ++k) total->merge(part[static_cast<size_t>(k)]);
        o0 += n;
    }
    return 0;
}

// The first pass over the sample: N and the sum of weights, the means of
// the variable records (with means), and the levels of every factor record
// not yet known, read together. A record with a noninteger or negative
// value stops nothing in the pass, but the first such record in table
// order is then reported (452) after N, the sum of weights and the means
// are stored.
int32_t first_pass(fv_toc* t, const fv_sample_spec& s, bool means, int default_base,
                   std::unordered_map<const fv_iterm*, tuple_counts>* tuples)
{
    // Only factors without known levels are read, in table order; that order also decides which
    // bad record is reported.
    std::vector<fv_fvar*> recs;
    for (int32_t i = 0; i < t->nfvars; ++i)
        if (!t->fvars[i]->levels_known) recs.push_back(t->fvars[i]);
    const size_t n = recs.size();
    const size_t nv = means ? static_cast<size_t>(t->nsvars) : 0;
    std::vector<fv_level_set> sets(n);
    std::vector<int> bad(n, 0);
    std::vector<ksum> sums(nv);
    ksum total;
    int64_t count = 0;
    // Both branches leave the same results in t and the factor records. This one counts levels
    // and, where possible, interaction tuples in a single parallel pass; the other goes through
    // visit and leaves *tuples empty.
    if (counting_pass_fits(t, s, nv, recs)) {
        const std::vector<fused_iterm> fused = fusable_iterms(t, recs);
        int64_t last = s.last > 0 ? s.last : static_cast<int64_t>(ds_N);
        if (last > static_cast<int64_t>(ds_N)) last = static_cast<int64_t>(ds_N);
        level_counts c;
        if (int32_t rc = count_levels(s, recs, fused, s.first > 0 ? s.first : 1, last, &c)) return rc;
        t->N = static_cast<int32_t>(c.n);
        t->sumw = static_cast<double>(c.n);
        for (size_t k = 0; k < n; ++k)
            if (c.bad[k]) {
                fv_err_level_values(c.bad[k], obj_name(recs[k]));
                return 452;
            }
        for (size_t k = 0; k < n; ++k) {
            // Slots with a zero count are only spare room in the array, not levels, and are
            // skipped. Each level is added once with its whole count as the weight, in place of
            // once per observation with weight 1.
            for (size_t v = 0; v < c.dense[k].size(); ++v)
                if (c.dense[k][v]) sets[k].add(static_cast<int32_t>(v), static_cast<double>(c.dense[k][v]));
            for (const auto& [v, cnt] : c.sparse[k]) sets[k].add(v, static_cast<double>(cnt));
        }
        for (size_t k = 0; k < n; ++k) {
            fv_fvar* f = recs[k];
            // These copies must be taken before finish_levels, which overwrites the record's
            // levels and omit flags.
            const std::vector<int32_t> listed(f->levels, f->levels + f->nlevels);
            const std::vector<uint8_t> flags(f->omit, f->omit + f->nlevels);
            if (int32_t e = finish_levels(t, f, sets[k], listed, flags, default_base)) return e;
        }
        // Handed over only after every factor has its levels, because scan_cells turns raw tuple
        // values into level indexes.
        for (size_t i = 0; i < fused.size(); ++i) (*tuples)[fused[i].rec] = std::move(c.tuples[i]);
        return 0;
    }
    // On a break or a weight error the function returns before storing N, sumw or any levels, so t
    // is unchanged. Missing factor values are skipped for that factor alone; the observation still
    // counts in N.
    int32_t rc = visit(s, [&](int64_t o, double w) -> int32_t {
        ++count;
        total.add(w);
        for (size_t i = 0; i < nv; ++i) {
            const double x = fv_svar_value(t->svars[i], o) * w;
            if (!mv_is_missing(x)) sums[i].add(x);
        }
        for (size_t k = 0; k < n; ++k) {
            const double x = fv_fvar_value(recs[k], o);
            if (mv_is_missing(x)) continue;
            int32_t v = 0;
            if (const int kind = level_kind(x, &v)) {
                // The walk goes on after a bad value, so N and the means are complete when the
                // error is reported; only the first kind per record is remembered.
                if (!bad[k]) bad[k] = kind;
                continue;
            }
            sets[k].add(v, w);
        }
        return 0;
    });
    if (rc) return rc;
    t->N = static_cast<int32_t>(count);
    // Without weights the whole count is used, so sumw is an exact integer value.
    t->sumw = weighted(s) ? total.value() : static_cast<double>(count);
    for (size_t i = 0; i < nv; ++i) t->svars[i]->mean = t->sumw != 0 ? sums[i].value() / t->sumw : 0;
    for (size_t k = 0; k < n; ++k)
        if (bad[k]) {
            fv_err_level_values(bad[k], obj_name(recs[k]));
            return 452;
        }
    for (size_t k = 0; k < n; ++k) {
        fv_fvar* f = recs[k];
        const std::vector<int32_t> listed(f->levels, f->levels + f->nlevels);
        const std::vector<uint8_t> flags(f->omit, f->omit + f->nlevels);
        if (int32_t e = finish_levels(t, f, sets[k], listed, flags, default_base)) return e;
    }
    return 0;
}

// Fills one interaction's cells, either from tuples already counted or by walking the sample. The
// factor levels must be known, since both ways look up level indexes.
int32_t scan_cells(fv_toc* t, fv_iterm* r, const fv_sample_spec& s, const tuple_counts* counted)
{
    // The rows o. lists named, kept aside before the cell table is built.
    std::vector<int32_t> orows;
    std::vector<uint8_t> oflags;
    // A row of cell_levels has 8 entries however many members the interaction has, hence the
    // factor 8 here and in the comparison at the end.
    if (r->cell_levels && r->cell_omit && !r->cells_built) {
        orows.assign(r->cell_levels, r->cell_levels + 8 * r->ncells);
        int64_t nflags = obj_size(r->cell_omit);
        oflags.assign(r->cell_omit, r->cell_omit + nflags);
    }
    int32_t norows = static_cast<int32_t>(orows.size() / 8);
    fv_cell_table cells;
    if (int32_t rc = cells.prepare(r)) return rc;
    // A factor interaction without cells is finished at once; marking it built keeps
    // levels_and_cells from scanning it again.
    if (r->ncells == 0 && r->nfvars > 0) {
        r->cells_built = 1;
        return 0;
    }
    int32_t idx[FV_ITERM_MEMBERS];
    if (counted) {
        // The tuples the counting pass met, each at its cell.
        for (const tuple_counts::slot& u : counted->slots()) {
            if (!u.n) continue;
            const uint64_t key[2] = {u.k0, u.k1};
            // Member j lies in word j / 2, in the low half for even j and the high half for odd j.
            // Member 3, for example, is the top 32 bits of key[1]. This is the packing add_hashed
            // uses.
            for (int32_t j = 0; j < r->nfvars; ++j)
                idx[j] = fv_level_index(r->fvars[j], static_cast<int32_t>(key[j / 2] >> (32 * (j % 2)) & 0xFFFFFFFFu));
            cells.add_counted(idx, u.n);
        }
    }
    // An observation with any member missing adds to no cell. With no variables in the interaction
    // the product stays 1, so a cell collects just the weight.
    int32_t rc = counted ? 0 : visit(s, [&](int64_t o, double w) -> int32_t {
        for (int32_t j = 0; j < r->nfvars; ++j) {
            double x = fv_fvar_value(r->fvars[j], o);
            if (mv_is_missing(x)) return 0;
            int32_t v = 0;
            if (int32_t e = level_of(r->fvars[j], x, &v)) return e;
            idx[j] = fv_level_index(r->fvars[j], v);
        }
        double prod = 1;
        for (int32_t j = 0; j < r->nsvars; ++j) prod *= fv_svar_value(r->svars[j], o);
        if (mv_is_missing(prod)) return 0;
        cells.add_index(idx, prod, w);
        return 0;
    });
    if (rc) return rc;
    cells.emit(r, set_emptycells == 1, t->sumw > 0 ? t->sumw : 1);
    for (int32_t c = 0; c < r->ncells; ++c) {
        // A cell with zero weight is omitted whatever the lists said. The saved rows are applied
        // after emit, since only then do the final cell levels exist to compare against.
        r->cell_omit[c] = r->cell_weights[c] == 0 ? 1 : 0;
        for (int32_t k = 0; k < norows; ++k) {
            // A saved row whose flag is 0 was listed but not omitted, so it is passed over; a row
            // beyond the saved flags counts as omitted.
            if (k < static_cast<int32_t>(oflags.size()) && !oflags[static_cast<size_t>(k)]) continue;
            bool same = true;
            for (int32_t j = 0; j < r->nfvars && same; ++j) same = orows[8 * size_t(k) + size_t(j)] == r->cell_levels[8 * c + j];
            if (same) r->cell_omit[c] = 1;
        }
    }
    return 0;
}

// The factor levels and interaction cells still unknown, then state 4.
// The first pass, then the interaction cells still unknown; state 4.
int32_t levels_and_cells(fv_toc* t, const fv_sample_spec& s, bool means, int default_base)
{
    // The tuple counts live only for this call: first_pass fills them, scan_cells reads them, and
    // an interaction without an entry is scanned by observation instead.
    std::unordered_map<const fv_iterm*, tuple_counts> tuples;
    if (int32_t e = first_pass(t, s, means, default_base, &tuples)) return e;
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        if (r->cells_built) continue;
        auto it = tuples.find(r);
        if (int32_t e = scan_cells(t, r, s, it == tuples.end() ? nullptr : &it->second)) return e;
        if (r->nfvars > 0) fv_iterm_omit_cells(t, r);
    }
    // The state advances only when every level and cell has been found; an error leaves it as it
    // was.
    t->state = FVS_LEVELS;
    return 0;
}

}  // namespace

// var of 0 stands for a constant 1 and a negative var for a constant 0; only the remaining cases
// read the dataset or apply the operator.
double fv_svar_value(const fv_svar* s, int64_t obs)
{
    if (s->var == 0) return 1;
    if (s->var < 0) return 0;
    if (s->has_op) return syn_tsop_value(&s->op, s->typed_var, obs);
    return ds_get_num(ds_current, static_cast<uint32_t>(s->var), static_cast<uint32_t>(obs));
}

// Here var of 0 or less gives 0, in contrast to the 1 that fv_svar_value gives for 0, so such a
// factor reads as level 0 everywhere.
double fv_fvar_value(const fv_fvar* f, int64_t obs)
{
    if (f->var <= 0) return 0;
    if (f->has_op) return syn_tsop_value(&f->op, f->typed_var, obs);
    return ds_get_num(ds_current, static_cast<uint32_t>(f->var), static_cast<uint32_t>(obs));
}

int32_t fv_toc_sample(fv_toc* t, const fv_sample_spec& s)
{
    if (int32_t rc = fv_toc_need_terms(t)) return rc;
    return levels_and_cells(t, s, true, t->no_default_base ? 0 : 1);
}

// A negative sample takes every observation and ignores the parsed range and condition, keeping
// only the weight expression. Zero uses range, condition and weight expression. A positive sample
// is a marker variable, combined with the range and weight_var, and the condition and expression
// are not evaluated. A last of 0 means the end of the data.
fv_sample_spec fv_sample_of(const syn_block* parse, int32_t sample, int32_t weight_var)
{
    fv_sample_spec s;
    s.parse = parse;
    if (sample < 0) {
        s.first = 1;
        s.last = 0;
        s.wexp = parse && parse->has_wexp;
        return s;
    }
    if (parse) {
        s.first = parse->in_first > 0 ? parse->in_first : 1;
        s.last = parse->in_last > 0 ? parse->in_last : 0;
    }
    if (sample == 0) {
        s.cond = parse && parse->has_if;
        s.wexp = parse && parse->has_wexp;
    } else {
        s.marker = sample;
        s.weight = weight_var;
    }
    return s;
}

// Means are not asked for, so a table that also has variables can still take the parallel counting
// pass.
int32_t fv_toc_levels(const syn_block* parse, fv_toc* t, int default_bases)
{
    if (int32_t rc = fv_toc_need_terms(t)) return rc;
    return levels_and_cells(t, fv_sample_of(parse, 0, 0), false, default_bases);
}

int32_t fv_toc_expand(fv_toc* t)
{
    if (int32_t rc = fv_toc_need_levels(t)) return rc;
    for (int32_t i = 0; i < t->nterms; ++i) {
        fv_term* term = t->terms[i];
        switch (term->kind) {
        case FVT_FACTOR: {
            const auto* f = static_cast<const fv_fvar*>(term->rec);
            for (int32_t k = 0; k < f->nlevels; ++k) {
                // The base level gets a column too, marked omitted, so column and level positions
                // stay in step for the whole factor.
                bool om = f->levels[k] == f->base_value || (f->omit && f->omit[k]);
                if (int32_t rc = fv_toc_add_col(t, nullptr, term, k, om)) return rc;
            }
            break;
        }
        case FVT_INTER: {
            const auto* r = static_cast<const fv_iterm*>(term->rec);
            // One column per cell in cell order; a missing cell_omit array means no cell is
            // omitted.
            for (int32_t c = 0; c < r->ncells; ++c)
                if (int32_t rc = fv_toc_add_col(t, nullptr, term, c, r->cell_omit && r->cell_omit[c])) return rc;
            break;
        }
        case FVT_VAR:
            if (int32_t rc = fv_toc_add_col(t, nullptr, term, 0, term->omitted)) return rc;
            break;
        default:
            if (int32_t rc = fv_toc_add_col(t, nullptr, term, 0, 0)) return rc;
            break;
        }
    }
    t->state = FVS_EXPANDED;
    return 0;
}

int32_t fv_iterm_base_cell(const fv_iterm* r)
{
    // Returns -1 where no base cell applies, 0 when some factor has no base, else the cell's
    // number counted from 1.
    if (r->nfvars == 0 || r->nsvars > 0) return -1;
    int64_t cell = 0;
    for (int32_t j = 0; j < r->nfvars; ++j) {
        const fv_fvar* f = r->fvars[j];
        if (f->base_arg <= 0 || f->base_value < 0) return 0;
        // Positions combine with the last factor varying fastest. For 3 and 4 levels with base_arg
        // 2 and 3, cell goes 0, then 1, then 1 * 4 + 2 = 6, and 7 is returned.
        cell = cell * f->nlevels + (f->base_arg - 1);
    }
    return static_cast<int32_t>(cell + 1);
}

// The outputs are written only on success; after an error or a break *sumw and *n keep their old
// values.
int32_t fv_toc_sample_size(const fv_sample_spec& s, double* sumw, int64_t* n)
{
    ksum total;
    int64_t count = 0;
    int32_t rc = visit(s, [&](int64_t, double w) -> int32_t {
        ++count;
        total.add(w);
        return 0;
    });
    if (rc) return rc;
    *n = count;
    *sumw = weighted(s) ? total.value() : static_cast<double>(count);
    return 0;
}

// Only tables without interactions are accepted. Arrays a factor already has are kept with their
// contents, and new ones start at zero with room for at least one element.
int32_t fv_toc_alloc_level_means(fv_toc* t)
{
    if (int32_t rc = fv_toc_need_levels(t)) return rc;
    if (t->niterms > 0) {
        return incomplete();
    }
    for (int32_t i = 0; i < t->nfvars; ++i) {
        fv_fvar* f = t->fvars[i];
        const int32_t cap = f->nlevels > 1 ? f->nlevels : 1;
        for (double** arr : {&f->means, &f->weights}) {
            if (*arr) continue;
            *arr = static_cast<double*>(obj_new(obj_name(f), fv_kind(FVK_FVAR_PART, 0), cap, 8 * int64_t(cap)));
            if (!*arr) return 950;
            memset(*arr, 0, sizeof(double) * static_cast<size_t>(cap));
        }
    }
    return 0;
}

int32_t fv_toc_col_means(fv_toc* t, const fv_sample_spec& s)
{
    if (int32_t rc = fv_toc_need_levels(t)) return rc;
    if (t->ncols == 0) {
        return incomplete();
    }
    if (t->has_tsops)
        if (int32_t rc = syn_ts_settings()) return rc;
    // Factor columns keep their weights beside their means.
    for (int32_t i = 0; i < t->nfvars; ++i) {
        fv_fvar* f = t->fvars[i];
        // Allocated before the walk, so running out of memory is reported before any sums are
        // formed.
        if (f->weights) continue;
        const int32_t cap = f->nlevels > 1 ? f->nlevels : 1;
        f->weights = static_cast<double*>(obj_new(obj_name(f), fv_kind(FVK_FVAR_PART, 0), cap, 8 * int64_t(cap)));
        if (!f->weights) return 950;
        memset(f->weights, 0, sizeof(double) * static_cast<size_t>(cap));
    }
    const auto k = static_cast<size_t>(t->ncols);
    std::vector<double> row(k);
    std::vector<ksum> sums(k);
    ksum total;
    int64_t n = 0;
    // The flag is raised while columns are evaluated and must be put back on every way out. From
    // here to the restoring line there is no return at function level; errors travel through rc
    // instead.
    const uint8_t keep = t->keep_omitted;
    t->keep_omitted = 1;
    // The columns of a factor term are indicators of one variable: its
    // value is read once per observation and only the matching column,
    // found by its level, takes the weight (the others add 0).
    struct factor_group {
        const fv_fvar* f;
        std::vector<std::pair<int32_t, size_t>> cols;  // (level value, column), ascending
    };
    std::vector<factor_group> groups;
    std::vector<size_t> generic;
    for (size_t c = 0; c < k; ++c) {
        const fv_col* col = t->cols[c];
        if (col->term->kind != FVT_FACTOR) {
            generic.push_back(c);
            continue;
        }
        const auto* f = static_cast<const fv_fvar*>(col->term->rec);
        factor_group* g = nullptr;
        for (factor_group& x : groups)
            if (x.f == f) g = &x;
        if (!g) {
            groups.push_back(factor_group{f, {}});
            g = &groups.back();
        }
        // Pairs start with the level value, so sorting them makes the columns searchable by level
        // with lower_bound.
        g->cols.emplace_back(f->levels[col->level], c);
    }
    for (factor_group& g : groups) std::sort(g.cols.begin(), g.cols.end());
    std::vector<ptrdiff_t> hit(groups.size());
    // Plain variables are read straight from the dataset.
    std::vector<uint32_t> plain(k, 0);
    for (size_t c : generic) {
        const fv_col* col = t->cols[c];
        if (col->term->kind != FVT_VAR) continue;
        const auto* sv = static_cast<const fv_svar*>(col->term->rec);
        if (!sv->has_op && sv->var > 0) plain[c] = static_cast<uint32_t>(sv->var);
    }
    // An unweighted range over plain variables and plain factors is read
    // record by record on the thread pool, each piece summing its own
    // observations, the pieces added in order.
    bool direct = ds_current && !weighted(s) && s.marker <= 0 && s.weight <= 0 && !(s.parse && s.cond);
    std::vector<uint8_t> constant(k, 0);
    for (size_t c : generic) {
        const fv_col* col = t->cols[c];
        const auto* sv = col->term->kind == FVT_VAR ? static_cast<const fv_svar*>(col->term->rec) : nullptr;
        // The value is 1 in every observation, so its sum is simply the number of complete
        // observations and it need not be read.
        if (sv && sv->var == 0 && !sv->has_op) constant[c] = 1;
        else if (!plain[c]) direct = false;
    }
    for (const factor_group& g : groups) direct = direct && g.f->var > 0 && !g.f->has_op;
    int32_t rc = 0;
    if (direct) {
        int64_t last = s.last > 0 ? s.last : static_cast<int64_t>(ds_N);
        if (last > static_cast<int64_t>(ds_N)) last = static_cast<int64_t>(ds_N);
        const int64_t first = s.first > 0 ? s.first : 1;
        struct reader {
            uint32_t off;
            uint16_t type;
        };
        auto reader_of = [](uint32_t v) {
            return reader{static_cast<uint32_t>(ds_current->var.off.p[v - 1]), ds_current->var.typ.p[v - 1]};
        };
        std::vector<size_t> pcols;
        std::vector<reader> pread, fread;
        for (size_t c : generic)
            if (plain[c]) {
                pcols.push_back(c);
                pread.push_back(reader_of(plain[c]));
            }
        for (const factor_group& g : groups) fread.push_back(reader_of(static_cast<uint32_t>(g.f->var)));
        // Levels spanning a short range map to their column by a table.
        struct level_table {
            double low = 0;
            std::vector<ptrdiff_t> col;
        };
        std::vector<level_table> tables(groups.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& cols = groups[g].cols;
            // Levels 1 and 5 get a table of 5 entries with -1 for 2 to 4. A span of 65536 or more
            // gets no table and uses binary search. The subtraction is done in 64 bits so that it
            // cannot overflow.
            if (cols.empty() || int64_t(cols.back().first) - cols.front().first >= (int64_t(1) << 16)) continue;
            tables[g].low = cols.front().first;
            tables[g].col.assign(static_cast<size_t>(cols.back().first - cols.front().first + 1), -1);
            for (const auto& [v, c] : cols) tables[g].col[static_cast<size_t>(v - cols.front().first)] = static_cast<ptrdiff_t>(c);
        }
        bool all_double = true;
        std::vector<uint32_t> offs;
        for (const reader& r : pread) {
            all_double = all_double && r.type == ST_DOUBLE;
            offs.push_back(r.off);
        }
        // Reading a record is cheap: Break is polled less often here.
        constexpr int64_t chunk_obs = kChunkObs * 4;
        const int64_t chunk_pieces = par_slices(chunk_obs, kPieceObs);
        // Each piece owns k consecutive accumulators, one per column, at offset piece * k.
        std::vector<ksum> part(static_cast<size_t>(chunk_pieces) * k);
        std::vector<int64_t> part_n(static_cast<size_t>(chunk_pieces));
        for (int64_t o0 = first; o0 <= last && !rc;) {
            util_poll_events();
            if (break_flag) {
                rc = break_flag;
                break;
            }
            const int64_t m = std::min(chunk_obs, last - o0 + 1);
            par_for(m, kPieceObs, [&](int64_t piece, int64_t lo, int64_t hi) {
                ksum* acc = part.data() + static_cast<size_t>(piece) * k;
                // The accumulators still hold the previous chunk's sums, so each piece clears its
                // own before use.
                std::fill(acc, acc + k, ksum{});
                // Blocks of records: the missing flags first, column by
                // column, then each column's plain sum over the block,
                // added to the piece's compensated sum.
                constexpr int B = 256;
                const char* recs[B];
                uint8_t miss[B];
                // A multiplier of 0 or 1 per record; within this lambda it hides the outer keep
                // that saves the table's flag.
                double keep[B];
                std::vector<double> vals(pread.size() * B), fvals(fread.size() * B);
                // Factor columns are counted in integers and added to the accumulators once at the
                // end of the piece, so no rounding arises inside it.
                std::vector<int64_t> count(groups.empty() ? 0 : k, 0);
                int64_t used = 0;
                for (int64_t p = lo; p < hi; p += B) {
                    const int nb = static_cast<int>(std::min<int64_t>(B, hi - p));
                    for (int i = 0; i < nb; ++i) {
                        recs[i] = ds_record_ptr(ds_current, static_cast<uint32_t>(o0 + p + i));
                        miss[i] = 0;
                    }
                    if (all_double) {
                        // Doubles only: each record read once, its cells in
                        // order.
                        const size_t np = pread.size();
                        for (int i = 0; i < nb; ++i) {
                            const char* r = recs[i];
                            uint8_t m = 0;
                            for (size_t j = 0; j < np; ++j) {
                                const double x = ds_detail::load<double>(r + offs[j]);
                                vals[j * B + static_cast<size_t>(i)] = x;
                                m |= mv_is_missing(x) ? 1 : 0;
                            }
                            miss[i] = m;
                        }
                    } else {
                        for (size_t j = 0; j < pread.size(); ++j) {
                            double* x = &vals[j * B];
                            read_cells(pread[j].type, recs, pread[j].off, nb, x);
                            for (int i = 0; i < nb; ++i) miss[i] |= mv_is_missing(x[i]);
                        }
                    }
                    // Factor values join the same missing flags, so a record missing in any column
                    // is dropped from all of them, and every mean rests on the same observations.
                    for (size_t g = 0; g < fread.size(); ++g) {
                        double* x = &fvals[g * B];
                        read_cells(fread[g].type, recs, fread[g].off, nb, x);
                        for (int i = 0; i < nb; ++i) miss[i] |= mv_is_missing(x[i]);
                    }
                    for (int i = 0; i < nb; ++i) {
                        used += miss[i] ? 0 : 1;
                        keep[i] = miss[i] ? 0.0 : 1.0;
                    }
                    // vals still holds the values of dropped records, so keep has to multiply them
                    // by 0 here.
                    for (size_t j = 0; j < pcols.size(); ++j) acc[pcols[j]].add(stat_dot4(&vals[j * B], keep, nb));
                    for (size_t g = 0; g < groups.size(); ++g) {
                        const auto& cols = groups[g].cols;
                        const level_table& lt = tables[g];
                        const double* x = &fvals[g * B];
                        for (int i = 0; i < nb; ++i) {
                            if (miss[i]) continue;
                            // Levels are compared after truncation. A value that has no column,
                            // such as 7 among levels 1 to 3, leaves h at -1: the record is still
                            // used, but adds to no column of this factor.
                            const double v = std::trunc(x[i]);
                            ptrdiff_t h = -1;
                            if (!lt.col.empty()) {
                                const double d = v - lt.low;
                                if (d >= 0 && d < static_cast<double>(lt.col.size())) h = lt.col[static_cast<size_t>(d)];
                            } else {
                                auto it = std::lower_bound(cols.begin(), cols.end(), v,
                                                           [](const std::pair<int32_t, size_t>& q, double y) { return q.first < y; });
                                if (it != cols.end() && it->first == v) h = static_cast<ptrdiff_t>(it->second);
                            }
                            if (h >= 0) ++count[static_cast<size_t>(h)];
                        }
                    }
                }
                for (size_t c = 0; c < count.size(); ++c)
                    if (count[c]) acc[c].add(static_cast<double>(count[c]));
                part_n[static_cast<size_t>(piece)] = used;
            });
            const int64_t pieces = par_slices(m, kPieceObs);
            for (int64_t q = 0; q < pieces; ++q) {
                // Pieces are added by number and not by time of completion, so the rounding does
                // not depend on which thread finishes first.
                for (size_t c = 0; c < k; ++c) sums[c].add(part[static_cast<size_t>(q) * k + c].value());
                n += part_n[static_cast<size_t>(q)];
            }
            o0 += m;
        }
        // This waits until n is final, since records with missing values are known only after the
        // pass.
        for (size_t c = 0; c < k; ++c)
            if (constant[c]) sums[c] = ksum{static_cast<double>(n), 0};
        total = ksum{static_cast<double>(n), 0};
    } else rc = visit(s, [&](int64_t o, double w) -> int32_t {
        // Values are gathered first and added only after every column and factor has proved
        // nonmissing; adding as they are read would leave part of an incomplete observation in the
        // sums.
        for (size_t c : generic) {
            row[c] = (plain[c] ? ds_get_num(ds_current, plain[c], static_cast<uint32_t>(o))
                               : fv_term_value(t, static_cast<int32_t>(c), o)) *
                     w;
            if (mv_is_missing(row[c])) return 0;
        }
        for (size_t g = 0; g < groups.size(); ++g) {
            hit[g] = -1;
            const fv_fvar* f = groups[g].f;
            // A factor without a variable matches no column here, and it does not drop the
            // observation.
            if (f->var <= 0) continue;
            const double x = fv_fvar_value(f, o);
            if (mv_is_missing(x)) return 0;
            const auto& cols = groups[g].cols;
            const double v = std::trunc(x);
            auto it = std::lower_bound(cols.begin(), cols.end(), v,
                                       [](const std::pair<int32_t, size_t>& p, double y) { return p.first < y; });
            if (it != cols.end() && it->first == v) hit[g] = static_cast<ptrdiff_t>(it->second);
        }
        for (size_t c : generic) sums[c].add(row[c]);
        for (size_t g = 0; g < groups.size(); ++g)
            if (hit[g] >= 0) sums[static_cast<size_t>(hit[g])].add(w);
        total.add(w);
        ++n;
        return 0;
    });
    // Restored before rc is looked at, so an interrupted walk also leaves the table's flag as it
    // was.
    t->keep_omitted = keep;
    if (rc) return rc;
    const double divisor = weighted(s) ? total.value() : static_cast<double>(n);
    for (size_t c = 0; c < k; ++c) {
        const fv_col* col = t->cols[c];
        // With a divisor of 0 both sum and mean are stored as 0, which avoids a division by zero;
        // N is set to 0 below to match.
        const double sum = divisor != 0 ? sums[c].value() : 0;
        const double mean = divisor != 0 ? sum / divisor : 0;
        switch (col->term->kind) {
        case FVT_VAR:
            static_cast<fv_svar*>(col->term->rec)->mean = mean;
            break;
        case FVT_FACTOR: {
            auto* f = static_cast<fv_fvar*>(col->term->rec);
            f->means[col->level] = mean;
            f->weights[col->level] = sum;
            break;
        }
        case FVT_INTER: {
            auto* r = static_cast<fv_iterm*>(col->term->rec);
            if (r->cell_means) r->cell_means[col->level] = mean;
            if (r->cell_weights) r->cell_weights[col->level] = sum;
            break;
        }
        default:
            break;
        }
    }
    t->N = divisor != 0 ? static_cast<int32_t>(n) : 0;
    t->sumw = divisor;
    t->state = FVS_EXPANDED;
    return 0;
}

// An index out of range is ignored. The column is freed, the later ones move down by one and the
// last slot is cleared: removing index 1 of 4 leaves three columns and a null fourth slot. Column
// indexes above i held elsewhere are therefore off by one afterwards.
void fv_toc_remove_col(fv_toc* t, int32_t i)
{
    if (!t || i < 0 || i >= t->ncols) return;
    if (t->cols[i]->omitted && t->nocols > 0) --t->nocols;
    obj_free(t->cols[i]);
    for (int32_t j = i + 1; j < t->ncols; ++j) t->cols[j - 1] = t->cols[j];
    t->cols[--t->ncols] = nullptr;
}

int fv_toc_complete_at(const fv_toc* t, int64_t obs)
{
    // Entries with var of 0 or less are constants and cannot be missing, so they are not read. The
    // test covers the table's variables and factors only, not a weight or a condition.
    for (int32_t i = 0; i < t->nsvars; ++i)
        if (t->svars[i]->var > 0 && mv_is_missing(fv_svar_value(t->svars[i], obs))) return 0;
    for (int32_t i = 0; i < t->nfvars; ++i)
        if (t->fvars[i]->var > 0 && mv_is_missing(fv_fvar_value(t->fvars[i], obs))) return 0;
    return 1;
}

int32_t fv_toc_rebuild_cells(fv_toc* t)
{
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        fv_cell_table cells;
        if (int32_t rc = cells.prepare(r)) return rc;
        int32_t idx[FV_ITERM_MEMBERS] = {};
        // Every combination is entered once with value and weight 1, so no cell is left empty and
        // the data are not read. The factors' levels must already be known.
        for (int32_t c = 0; c < cells.size(); ++c) {
            // The members' level indexes of combination c, the last member fastest.
            int32_t rest = c;
            // Takes c apart like a mixed-base number. With 2 and 3 levels, c = 4 gives 4 % 3 = 1
            // for the last member and then 1 % 2 = 1 for the first, the inverse of the numbering
            // in fv_iterm_base_cell.
            for (int32_t j = r->nfvars; j-- > 0;) {
                const int32_t n = r->fvars[j]->nlevels;
                idx[j] = rest % n;
                rest /= n;
            }
            cells.add_index(idx, 1, 1);
        }
        if (cells.size() > 0) cells.emit(r, 1, 1);
        else r->ncells = 0;
        // Earlier omit flags are cleared, so after a rebuild every cell counts as kept.
        if (r->cell_omit) memset(r->cell_omit, 0, static_cast<size_t>(r->ncells > 0 ? r->ncells : 1));
        r->cells_built = 1;
    }
    return 0;
}

}  // namespace fvl
