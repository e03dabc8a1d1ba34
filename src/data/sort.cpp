#include "data/sort.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/hooks.h"
#include "data/strl.h"

uint64_t dm_sort_buffer_max = uint64_t{1} << 30;
int64_t dm_sort_leaf_min = int64_t{1} << 12;

namespace {

// ---- Random transpositions ------------------------------------------------------

// The generator used when no layer above lends the sort seed's: the same
// 31-bit congruential recurrence.
struct {
    int32_t state = 1001;
    int32_t low = 0;
    int32_t width = 0;
} own_lcg;

}  // namespace

void dm_sort_draw_range(int32_t low, int32_t high)
{
    if (dm_sort_hooks.rng_range) {
        dm_sort_hooks.rng_range(low, high);
        return;
    }
    own_lcg.low = low;
    own_lcg.width = high - low;
}

int32_t dm_sort_draw()
{
    if (dm_sort_hooks.rng_draw) return dm_sort_hooks.rng_draw();
    own_lcg.state = static_cast<int32_t>((static_cast<uint32_t>(own_lcg.state) * 68969u) & 2147483647u);
    return static_cast<int32_t>(own_lcg.state / 2147483646.0 * own_lcg.width + 0.5) + own_lcg.low;
}

void dm_sort_draws(int32_t* out, int64_t n)
{
    if (dm_sort_hooks.rng_draw && dm_sort_hooks.rng_draws) {
        dm_sort_hooks.rng_draws(out, n);
        return;
    }
    for (int64_t i = 0; i < n; ++i) out[i] = dm_sort_draw();
}

namespace {

// ---- Break ------------------------------------------------------------------------

// Inner loops count their steps and come here every POLL_STEP of them.
constexpr int32_t POLL_STEP = 4096;
// Work shared over the threads goes in rounds of ROUND_OBS observations,
// Break polled between them, each cut in slices of SLICE_OBS.
constexpr int64_t ROUND_OBS = int64_t{1} << 16;
constexpr int64_t SLICE_OBS = int64_t{1} << 14;

bool poll_break(int64_t units)
{
    poll_counter += static_cast<int32_t>(std::min<int64_t>(units, 1 << 30));
    if (poll_counter >= poll_every_fast) {
        util_poll_events();
        if (poll_counter >= poll_every_fast) poll_counter = 0;  // the poll may be held off
    }
    return break_flag != 0;
}

// ---- Scratch arrays ----------------------------------------------------------------

// An array of n elements for the sort's own use, left uninitialised: from
// mem_alloc, which asks for huge pages for a big block (its pages are then
// backed at a fault per 2 MB as the threads first write them). Throws
// bad_alloc.
template <class T>
class scratch {
public:
    explicit scratch(int64_t n) : p_(static_cast<T*>(mem_alloc(n * static_cast<int64_t>(sizeof(T)))))
    {
        if (!p_) throw std::bad_alloc();
    }
    ~scratch() { free(p_); }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    T* data() const { return p_; }
    T& operator[](int64_t i) const { return p_[i]; }
    void release()
    {
        free(p_);
        p_ = nullptr;
    }

private:
    T* p_;
};

// ---- Keys and their order ----------------------------------------------------------

enum : uint8_t { K_NUM, K_STR, K_STRL };

struct key_col {
    uint32_t var;
    uint8_t kind;
    int32_t width;  // str#
};

// A double as an unsigned integer of the same order: negative numbers
// below positive ones, missing values above every number in the order
// . .a ... .z. -0 ties with 0 and NaN, which no cell should hold, with . .
inline uint64_t num_key(double d)
{
    if (d != d) d = MV_SYS;
    if (d == 0) d = 0.0;
    const uint64_t u = std::bit_cast<uint64_t>(d);
    return (u >> 63) ? ~u : (u | (uint64_t{1} << 63));
}

// The first 8 bytes of a string, big-endian, zero-padded: comparing two
// of these orders the strings as their bytes do, ties aside.
inline uint64_t prefix_key(const char* p, int64_t n)
{
    uint64_t k = 0;
    const int64_t m = std::min<int64_t>(n, 8);
    for (int64_t i = 0; i < 8; ++i) k = (k << 8) | (i < m ? static_cast<unsigned char>(p[i]) : 0u);
    return k;
}

inline int sign(int c) { return (c > 0) - (c < 0); }

inline int cmp_bytes(const char* a, int64_t na, const char* b, int64_t nb)
{
    const int c = memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
    if (c) return sign(c);
    return (na > nb) - (na < nb);
}

inline int cmp_u64(uint64_t a, uint64_t b) { return (a > b) - (a < b); }

inline int32_t str_len(const char* cell, int32_t width)
{
    return static_cast<int32_t>(strnlen(cell, static_cast<size_t>(width)));
}

// The key columns of a list of variables; false for a bad variable number.
bool make_cols(const dsadf* ds, const int32_t* vars, int32_t nvars, std::vector<key_col>* cols)
{
    cols->clear();
    for (int32_t i = 0; i < nvars; ++i) {
        const int32_t v = vars[i];
        if (v < 1 || static_cast<uint32_t>(v) > ds->var.K) return false;
        const uint16_t t = ds->var.typ.p[v - 1];
        key_col c{static_cast<uint32_t>(v), K_NUM, 0};
        if (ds_is_str(t)) {
            c.kind = K_STR;
            c.width = t ? t : 1;
        } else if (!ds_is_numeric(t)) {
            c.kind = K_STRL;
        }
        cols->push_back(c);
    }
    return true;
}

// Observations a and b compared on their cells.
int cmp_cells(const dsadf* ds, const key_col* cols, size_t ncols, uint32_t a, uint32_t b)
{
    for (size_t i = 0; i < ncols; ++i) {
        const key_col& c = cols[i];
        int r;
        switch (c.kind) {
        case K_NUM: r = cmp_u64(num_key(ds_get_num(ds, c.var, a)), num_key(ds_get_num(ds, c.var, b))); break;
        case K_STR:
            r = sign(strncmp(ds_cell_ptr(ds, c.var, a), ds_cell_ptr(ds, c.var, b), static_cast<size_t>(c.width)));
            break;
        default: {
            int64_t na, nb;
            const char* pa = ds_strl_text(ds, c.var, a, &na);
            const char* pb = ds_strl_text(ds, c.var, b, &nb);
            r = cmp_bytes(pa, na, pb, nb);
        }
        }
        if (r) return r;
    }
    return 0;
}

// ---- Pre-scan -------------------------------------------------------------------------

// The shape of the keys at positions 0..n-1 (observation at(p)), or -1 on
// Break. With stable, tied neighbours count as ascending: the position is
// the last key.
template <class ObsAt>
int prescan(const dsadf* ds, const std::vector<key_col>& cols, bool stable, int64_t n, ObsAt at)
{
    if (n < 2) return DM_SHAPE_EQUAL;
    int d = 0;
    int64_t p = 0;
    int32_t steps = 0;
    auto tick = [&] {
        if (++steps < POLL_STEP) return false;
        steps = 0;
        return poll_break(POLL_STEP);
    };
    // Takes the comparison c of two neighbours into the direction d; false
    // when it goes against the direction so far.
    auto agrees = [&](int c) {
        if (c == 0 && stable) c = -1;
        if (c && !d) d = c;
        return c == 0 || c == d;
    };
    if (cols.size() == 1 && cols[0].kind == K_NUM) {
        // One numeric key: each cell is read once.
        const uint32_t v = cols[0].var;
        uint64_t prev = num_key(ds_get_num(ds, v, at(0)));
        for (p = 1; p < n; ++p) {
            const uint64_t k = num_key(ds_get_num(ds, v, at(p)));
            const int c = cmp_u64(prev, k);
            prev = k;
            if (!agrees(c)) return DM_SHAPE_MIXED;
            if (tick()) return -1;
        }
    } else {
        for (p = 1; p < n; ++p) {
            if (!agrees(cmp_cells(ds, cols.data(), cols.size(), at(p - 1), at(p)))) return DM_SHAPE_MIXED;
            if (tick()) return -1;
        }
    }
    if (!d) return DM_SHAPE_EQUAL;
    return d < 0 ? DM_SHAPE_ASCENDING : DM_SHAPE_DESCENDING;
}

// ---- Extracted keys --------------------------------------------------------------------

// What the quicksort moves: the first key (exact for a number, the first
// 8 bytes for a string) and the slot that names the observation's further
// keys and its position before the sort.
struct item {
    uint64_t k;
    uint32_t slot;
    uint32_t unused;
};

// The full key of one column, by slot.
struct col_keys {
    uint8_t kind = K_NUM;
    int32_t width = 0;
    std::vector<uint64_t> num;
    std::vector<const char*> ptr;
    std::vector<int64_t> len;

    int cmp(uint32_t a, uint32_t b) const
    {
        switch (kind) {
        case K_NUM: return cmp_u64(num[a], num[b]);
        case K_STR: return sign(strncmp(ptr[a], ptr[b], static_cast<size_t>(width)));
        default: return cmp_bytes(ptr[a], len[a], ptr[b], len[b]);
        }
    }
};

struct tie_none {
    int operator()(uint32_t, uint32_t) const { return 0; }
};
struct tie_slot {
    int operator()(uint32_t a, uint32_t b) const { return (a > b) - (a < b); }
};
struct tie_cols {
    const col_keys* cols;
    size_t ncols;
    bool stable;
    int operator()(uint32_t a, uint32_t b) const
    {
        for (size_t i = 0; i < ncols; ++i)
            if (int r = cols[i].cmp(a, b)) return r;
        return stable ? (a > b) - (a < b) : 0;
    }
};

template <class Tie>
struct item_cmp {
    Tie tie;
    int operator()(const item& a, const item& b) const
    {
        if (a.k != b.k) return a.k < b.k ? -1 : 1;
        return tie(a.slot, b.slot);
    }
};

// A range of positions lo..hi still to sort.
struct qs_range {
    int64_t lo, hi;
    int64_t size() const { return hi - lo + 1; }
};

// One partition of lo..hi (lo < hi) around its last element: the pivot
// lands between two ranges left to sort (either may be empty); a pivot that
// lands on a run of equal keys takes the whole run out of both.
template <class Cmp>
void partition(item* a, int64_t lo, int64_t hi, const Cmp& cmp, qs_range* left, qs_range* right)
{
    const item pivot = a[hi];
    int64_t i = lo - 1, j = hi;
    int c;
    for (;;) {
        while ((c = cmp(a[++i], pivot)) < 0) {
        }
        while (--j > i && cmp(a[j], pivot) > 0) {
        }
        if (j <= i) break;
        std::swap(a[i], a[j]);
    }
    if (c != 0 || i == hi) {
        std::swap(a[i], a[hi]);
        *left = {lo, i - 1};
        *right = {i + 1, hi};
        return;
    }
    // A run equal to the pivot starts at i: close it with the pivot, and
    // leave the run and the equal keys just before it out of the left part.
    int64_t k = i + 1;
    while (k < hi && cmp(a[k], pivot) == 0) ++k;
    std::swap(a[k], a[hi]);
    int64_t h = i - 1;
    while (h >= lo && cmp(a[h], pivot) == 0) --h;
    *left = {lo, h};
    *right = {k + 1, hi};
}

// The quicksort of r on one thread: the smaller part first, the larger
// waiting, so that the depth stays logarithmic (the parts are disjoint:
// which goes first changes nothing).
template <class Cmp>
void sort_range(item* a, qs_range r, const Cmp& cmp, std::vector<qs_range>& pending)
{
    pending.clear();
    for (;;) {
        while (r.lo < r.hi) {
            qs_range left, right;
            partition(a, r.lo, r.hi, cmp, &left, &right);
            if (left.size() > right.size()) std::swap(left, right);
            if (right.lo < right.hi) pending.push_back(right);
            r = left;
        }
        if (pending.empty()) return;
        r = pending.back();
        pending.pop_back();
    }
}

// The quicksort of positions 0..n-1, on the threads. Every range is
// partitioned exactly as the one-thread quicksort partitions it, so the
// order, ties included, is the same on any number of threads: the ranges
// of one level of partitions are partitioned side by side until each is
// small enough to be one thread's whole quicksort, and those are then
// sorted side by side, a round at a time. Break is polled between levels
// and rounds, on this thread. False on Break.
template <class Cmp>
bool quicksort(item* a, int64_t n, const Cmp& cmp)
{
    const int64_t threads = par_threads();
    const int64_t leaf_max = std::max<int64_t>(dm_sort_leaf_min, std::min<int64_t>(n / (8 * threads), int64_t{1} << 20));
    std::vector<qs_range> level, next, leaves;
    (n > leaf_max ? level : leaves).push_back({0, n - 1});
    while (!level.empty()) {
        next.assign(2 * level.size(), qs_range{0, -1});
        int64_t items = 0;
        for (const qs_range& r : level) items += r.size();
        par_for(static_cast<int64_t>(level.size()), 1, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t k = lo; k < hi; ++k) {
                const qs_range& r = level[static_cast<size_t>(k)];
                partition(a, r.lo, r.hi, cmp, &next[static_cast<size_t>(2 * k)], &next[static_cast<size_t>(2 * k + 1)]);
            }
        });
        if (poll_break(items)) return false;
        level.clear();
        for (const qs_range& r : next) {
            if (r.lo >= r.hi) continue;
            (r.size() > leaf_max ? level : leaves).push_back(r);
        }
    }
    // The longest first, so that no thread is left with a long one at the
    // end of a round.
    std::sort(leaves.begin(), leaves.end(), [](const qs_range& x, const qs_range& y) { return x.size() > y.size(); });
    const int64_t round_items = std::max<int64_t>(leaf_max, int64_t{1} << 22);
    for (size_t r0 = 0; r0 < leaves.size();) {
        size_t r1 = r0;
        int64_t items = 0;
        while (r1 < leaves.size() && (r1 == r0 || items < round_items)) items += leaves[r1++].size();
        par_for(static_cast<int64_t>(r1 - r0), 1, [&](int64_t, int64_t lo, int64_t hi) {
            std::vector<qs_range> pending;
            for (int64_t k = lo; k < hi; ++k) sort_range(a, leaves[r0 + static_cast<size_t>(k)], cmp, pending);
        });
        if (poll_break(items)) return false;
        r0 = r1;
    }
    return true;
}

// Writes a byte into every page of bytes lo .. hi - 1 of p (blocks from
// mem_alloc, whose pages are backed at their first write): the thread that
// touches a page pays for backing it.
void back_pages(void* p, int64_t lo, int64_t hi)
{
    constexpr int64_t PAGE = 4096;
    auto* b = static_cast<volatile char*>(p);
    for (int64_t at = lo; at < hi; at += PAGE) b[at] = 0;
}

// Sorts the observations at(0..n-1) by the keys: order[p] (n of them)
// becomes the slot (position before the sort) of the observation that goes
// to position p. The shuffle makes ntrans transpositions of positions drawn
// from draw_lo..draw_hi (n positions). 0 or 1 on Break; throws bad_alloc.
template <class ObsAt>
int32_t sort_slots(const dsadf* ds, const std::vector<key_col>& cols, bool stable, int64_t n, ObsAt at,
                   int64_t ntrans, int32_t draw_lo, int32_t draw_hi, uint32_t* order)
{
    const key_col& c0 = cols[0];
    // One numeric key is read where the shuffle puts each observation,
    // once the shuffle is done; other keys are read first, by slot.
    const bool one_number = cols.size() == 1 && c0.kind == K_NUM;
    std::vector<col_keys> more(cols.size());
    const size_t tie_from = c0.kind == K_NUM ? 1 : 0;  // a numeric first key is exact
    for (size_t i = tie_from; i < cols.size(); ++i) {
        col_keys& ck = more[i];
        ck.kind = cols[i].kind;
        ck.width = cols[i].width;
        if (ck.kind == K_NUM)
            ck.num.resize(static_cast<size_t>(n));
        else
            ck.ptr.resize(static_cast<size_t>(n));
        if (ck.kind == K_STRL) ck.len.resize(static_cast<size_t>(n));
    }

    // Extraction: each observation's first key by its slot, and the further
    // keys. A long string is read through the store's look-up, which stays
    // on this thread; cells are read on the threads too.
    std::optional<scratch<uint64_t>> first_key;
    if (!one_number) {
        first_key.emplace(n);
        const bool strls = std::any_of(cols.begin(), cols.end(), [](const key_col& c) { return c.kind == K_STRL; });
        uint64_t* const fk = first_key->data();
        auto extract = [&](int64_t s) {
            const uint32_t o = at(s);
            const auto u = static_cast<size_t>(s);
            switch (c0.kind) {
            case K_NUM: fk[s] = num_key(ds_get_num(ds, c0.var, o)); break;
            case K_STR: {
                const char* cell = ds_cell_ptr(ds, c0.var, o);
                fk[s] = prefix_key(cell, str_len(cell, c0.width));
                more[0].ptr[u] = cell;
                break;
            }
            default: {
                int64_t len;
                const char* p = ds_strl_text(ds, c0.var, o, &len);
                fk[s] = prefix_key(p, len);
                more[0].ptr[u] = p;
                more[0].len[u] = len;
            }
            }
            for (size_t i = 1; i < cols.size(); ++i) {
                col_keys& ck = more[i];
                const uint32_t v = cols[i].var;
                switch (ck.kind) {
                case K_NUM: ck.num[u] = num_key(ds_get_num(ds, v, o)); break;
                case K_STR: ck.ptr[u] = ds_cell_ptr(ds, v, o); break;
                default: ck.ptr[u] = ds_strl_text(ds, v, o, &ck.len[u]);
                }
            }
        };
        for (int64_t s0 = 0; s0 < n; s0 += ROUND_OBS) {
            const int64_t m = std::min<int64_t>(ROUND_OBS, n - s0);
            if (strls)
                for (int64_t s = s0; s < s0 + m; ++s) extract(s);
            else
                par_for(m, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
                    for (int64_t s = s0 + lo; s < s0 + hi; ++s) extract(s);
                });
            if (poll_break(m)) return 1;
        }
    }

    // The shuffle protects the last-element pivot from ordered input: the
    // transpositions move the slots (four bytes each, so that more of them
    // stay in the cache than of the items), and the items are made from the
    // slots in their new order.
    scratch<uint32_t> slots(n);
    uint32_t* const sl = slots.data();
    par_for(n, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t p = lo; p < hi; ++p) sl[p] = static_cast<uint32_t>(p);
    });
    scratch<item> items(n);
    dm_sort_draw_range(draw_lo, draw_hi);
    {
        // A round of pairs at a time: while one thread swaps a round's
        // pairs in their order, another draws the next round's positions
        // and the others back the pages of the items and of the order that
        // the later steps write (the swaps are the one step that cannot be
        // shared). While a pair is swapped, the slots of the pair AHEAD
        // pairs on are asked for.
        constexpr int64_t PAIRS = int64_t{1} << 18, AHEAD = 32, BACKERS = 6;
        const int64_t rounds = par_slices(ntrans, PAIRS);
        const int64_t room = 2 * std::min<int64_t>(PAIRS, std::max<int64_t>(ntrans, 1));
        scratch<int32_t> pos_a(room), pos_b(room);
        int32_t* now = pos_a.data();
        int32_t* next = pos_b.data();
        const int32_t low = draw_lo;
        auto draw = [&](int64_t r, int32_t* pos) {
            const int64_t m = std::min<int64_t>(PAIRS, ntrans - r * PAIRS);
            dm_sort_draws(pos, 2 * m);
            for (int64_t i = 0; i < 2 * m; ++i)
                pos[i] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{pos[i]} - low, 0, n - 1));
        };
        auto swap_pairs = [&](const int32_t* pos, int64_t m) {
            for (int64_t i = 0; i < std::min<int64_t>(2 * m, 2 * AHEAD); ++i) __builtin_prefetch(sl + pos[i], 1);
            for (int64_t i = 0; i < m; ++i) {
                if (i + AHEAD < m) {
                    __builtin_prefetch(sl + pos[2 * (i + AHEAD)], 1);
                    __builtin_prefetch(sl + pos[2 * (i + AHEAD) + 1], 1);
                }
                std::swap(sl[pos[2 * i]], sl[pos[2 * i + 1]]);
            }
        };
        const int64_t item_bytes = n * static_cast<int64_t>(sizeof(item));
        const int64_t backed = item_bytes + n * static_cast<int64_t>(sizeof(uint32_t));
        auto back = [&](int64_t lo, int64_t hi) {
            if (lo < item_bytes) back_pages(items.data(), lo, std::min(hi, item_bytes));
            if (hi > item_bytes) back_pages(order, std::max<int64_t>(lo - item_bytes, 0), hi - item_bytes);
        };
        if (rounds > 0) draw(0, now);
        for (int64_t r = 0; r < rounds; ++r) {
            const int64_t m = std::min<int64_t>(PAIRS, ntrans - r * PAIRS);
            // This round's share of the pages, whole pages of 4 kB.
            auto page_start = [&](int64_t k) { return k == rounds ? backed : (backed * k / rounds) & ~int64_t{4095}; };
            const int64_t b_lo = page_start(r), b_hi = page_start(r + 1);
            par_for(2 + BACKERS, 1, [&](int64_t, int64_t lo, int64_t hi) {
                for (int64_t k = lo; k < hi; ++k) {
                    if (k == 0)
                        swap_pairs(now, m);
                    else if (k == 1 && r + 1 < rounds)
                        draw(r + 1, next);
                    else if (k >= 2)
                        back(b_lo + (b_hi - b_lo) * (k - 2) / BACKERS, b_lo + (b_hi - b_lo) * (k - 1) / BACKERS);
                }
            });
            std::swap(now, next);
            if (poll_break(m)) return 1;
        }
    }
    if (one_number) {
        // Each item's key from its observation's cell, asked for two steps
        // ahead: the observation map's entry, then the cell it leads to.
        constexpr int64_t AHEAD = 16;
        const uint32_t var = c0.var;
        const int32_t off = ds->var.off.p[var - 1];
        auto map_entry = [ds](uint32_t o) { return &ds->fsa.fsa[o >> DS_FSA_SHIFT][o & (DS_FSA_CHUNK - 1)]; };
        for (int64_t p0 = 0; p0 < n; p0 += ROUND_OBS) {
            const int64_t m = std::min<int64_t>(ROUND_OBS, n - p0);
            par_for(m, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
                for (int64_t p = p0 + lo; p < p0 + hi; ++p) {
                    if (p + 2 * AHEAD < p0 + hi) __builtin_prefetch(map_entry(at(sl[p + 2 * AHEAD])));
                    if (p + AHEAD < p0 + hi) __builtin_prefetch(ds_record_ptr(ds, at(sl[p + AHEAD])) + off);
                    items[p] = {num_key(ds_get_num(ds, var, at(sl[p]))), sl[p], 0};
                }
            });
            if (poll_break(m)) return 1;
        }
    } else {
        const uint64_t* const fk = first_key->data();
        par_for(n, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t p = lo; p < hi; ++p) items[p] = {fk[sl[p]], sl[p], 0};
        });
        first_key.reset();
    }
    slots.release();

    bool done;
    if (one_number)
        done = stable ? quicksort(items.data(), n, item_cmp<tie_slot>{})
                      : quicksort(items.data(), n, item_cmp<tie_none>{});
    else
        done = quicksort(items.data(), n,
                         item_cmp<tie_cols>{{more.data() + tie_from, cols.size() - tie_from, stable}});
    if (!done) return 1;

    more.clear();
    par_for(n, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t p = lo; p < hi; ++p) order[p] = items[p].slot;
    });
    return 0;
}

// ---- Moving the records ------------------------------------------------------------------

// Positions first..last, reversed by swaps from both ends; on Break the
// swaps made are undone.
int32_t reverse_records(dsadf* ds, uint32_t first, uint32_t last)
{
    uint32_t a = first, b = last;
    int32_t steps = 0;
    while (a < b) {
        ds_swap_records(ds, a++, b--);
        if (++steps == POLL_STEP) {
            steps = 0;
            if (poll_break(POLL_STEP)) {
                for (uint32_t x = first, y = last; x < a; ++x, --y) ds_swap_records(ds, x, y);
                return 1;
            }
        }
    }
    return 0;
}

// Copies one record of n bytes; narrow records, the common case, without a
// call (two overlapping fixed-size moves).
inline void copy_record(char* to, const char* from, size_t n)
{
    if (n >= 8 && n <= 16) {
        uint64_t a, b;
        memcpy(&a, from, 8);
        memcpy(&b, from + n - 8, 8);
        memcpy(to, &a, 8);
        memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t a, b;
        memcpy(&a, from, 4);
        memcpy(&b, from + n - 4, 4);
        memcpy(to, &a, 4);
        memcpy(to + n - 4, &b, 4);
    } else {
        memcpy(to, from, n);
    }
}

// Through a buffer: the records in their new order are gathered (Break
// stops here with nothing changed), then copied back in one sweep, both
// on the threads, each slice its own positions.
int32_t apply_gather(dsadf* ds, const uint32_t* src, uint32_t first, int64_t n, char* buf)
{
    const size_t lrec = ds->obs.lrec;
    // Two steps ahead: the observation map's entry, then the record it
    // leads to.
    constexpr int64_t AHEAD = 16;
    auto map_entry = [ds](uint32_t o) { return &ds->fsa.fsa[o >> DS_FSA_SHIFT][o & (DS_FSA_CHUNK - 1)]; };
    for (int64_t p0 = 0; p0 < n; p0 += ROUND_OBS) {
        const int64_t m = std::min<int64_t>(ROUND_OBS, n - p0);
        par_for(m, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t p = p0 + lo; p < p0 + hi; ++p) {
                if (p + 2 * AHEAD < p0 + hi) __builtin_prefetch(map_entry(first + src[p + 2 * AHEAD]));
                if (p + AHEAD < p0 + hi) __builtin_prefetch(ds_record_ptr(ds, first + src[p + AHEAD]));
                copy_record(buf + static_cast<size_t>(p) * lrec, ds_record_ptr(ds, first + src[p]), lrec);
            }
        });
        if (poll_break(m)) return 1;
    }
    // Back a run of records of one segment at a time.
    const uint32_t last = first + static_cast<uint32_t>(n - 1);
    par_for(n, SLICE_OBS, [&](int64_t, int64_t lo, int64_t hi) {
        for (uint32_t o = first + static_cast<uint32_t>(lo); o < first + static_cast<uint32_t>(hi);) {
            const uint32_t len = std::min(ds_record_run_length(ds, o, last), first + static_cast<uint32_t>(hi) - o);
            const char* from = buf + static_cast<size_t>(o - first) * lrec;
            char* to = ds_record_ptr(ds, o);
            if (ds->obs.width == lrec)
                memcpy(to, from, len * lrec);
            else
                for (uint32_t i = 0; i < len; ++i) copy_record(to + i * ds->obs.width, from + i * lrec, lrec);
            o += len;
        }
    });
    return 0;
}

// In place, cycle by cycle through the scratch record 0: each record is
// copied once. Cycles are started at their smallest position, and the
// high bit of src marks the positions filled. On Break the cycle under
// way is closed and every cycle made is rotated back.
int32_t apply_cycles(dsadf* ds, uint32_t* src, uint32_t first, int64_t n)
{
    constexpr uint32_t DONE = 0x80000000u;
    const size_t lrec = ds->obs.lrec;
    auto rec = [&](uint32_t p) { return ds_record_ptr(ds, first + p); };
    char* scratch = ds_record_ptr(ds, 0);
    int32_t steps = 0;
    for (uint32_t s = 0; s < n; ++s) {
        if (src[s] & DONE) continue;
        if (src[s] == s) {
            src[s] |= DONE;
            continue;
        }
        memcpy(scratch, rec(s), lrec);
        uint32_t hole = s;
        for (;;) {
            const uint32_t e = src[hole];
            src[hole] |= DONE;
            if (e == s) {
                memcpy(rec(hole), scratch, lrec);
                break;
            }
            memcpy(rec(hole), rec(e), lrec);
            hole = e;
            if (++steps < POLL_STEP) continue;
            steps = 0;
            if (!poll_break(POLL_STEP)) continue;

            // Close the cycle under way at hole: positions s..hole now
            // hold a rotation like a finished cycle's.
            memcpy(rec(hole), scratch, lrec);
            // Rotating back: swap the start with each later member in turn.
            for (uint32_t x = s; x != hole;) {
                const uint32_t nx = src[x] & ~DONE;
                src[x] &= ~DONE;
                ds_swap_records(ds, first + s, first + nx);
                x = nx;
            }
            for (uint32_t t = 0; t < s; ++t) {
                if (!(src[t] & DONE)) continue;
                uint32_t x = src[t] & ~DONE;
                src[t] &= ~DONE;
                while (x != t) {
                    ds_swap_records(ds, first + t, first + x);
                    const uint32_t nx = src[x] & ~DONE;
                    src[x] &= ~DONE;
                    x = nx;
                }
            }
            return 1;
        }
    }
    return 0;
}

// Puts the records of positions first..first+n-1 in the order src gives
// (src[p]: the position, from first, whose record goes to p).
int32_t apply_order(dsadf* ds, uint32_t* src, uint32_t first, int64_t n)
{
    const uint64_t bytes = static_cast<uint64_t>(n) * ds->obs.lrec;
    const bool room = bytes <= dm_sort_buffer_max && (max_memory == 0 || dsa_seg_bytes + bytes <= max_memory);
    if (room) {
        if (char* buf = static_cast<char*>(mem_alloc(static_cast<int64_t>(bytes)))) {
            const int32_t rc = apply_gather(ds, src, first, n, buf);
            free(buf);
            return rc;
        }
    }
    return apply_cycles(ds, src, first, n);
}

}  // namespace

// ---- Sort-order list ----------------------------------------------------------------------

void dm_sort_list_set(const int32_t* vars, int32_t nvars)
{
    dsadf* ds = ds_current;
    if (!ds || !ds->var.srt.p || ds->var.srt.na < 1) return;
    int16_t* srt = ds->var.srt.p;
    int64_t m = 0;
    for (int32_t i = 0; i < nvars; ++i) {
        const int32_t v = vars[i];
        if (v < 1 || static_cast<uint32_t>(v) > ds->var.K) continue;
        if (std::find(srt, srt + m, static_cast<int16_t>(v)) != srt + m) continue;
        if (m + 1 >= ds->var.srt.na) break;
        srt[m++] = static_cast<int16_t>(v);
    }
    srt[m] = 0;
}

bool dm_sort_list_has_prefix(const int32_t* vars, int32_t nvars)
{
    if (!ds_current || !ds_srt) return false;
    for (int32_t i = 0; i < nvars; ++i)
        if (!ds_srt[i] || ds_srt[i] != vars[i]) return false;
    return true;
}

// ---- Sorts --------------------------------------------------------------------------------

int dm_sort_cmp_obs(const int32_t* vars, int32_t nvars, uint32_t a, uint32_t b)
{
    std::vector<key_col> cols;
    if (!ds_current || !make_cols(ds_current, vars, nvars, &cols)) return 0;
    return cmp_cells(ds_current, cols.data(), cols.size(), a, b);
}

int32_t dm_sort_data_vars(const int32_t* vars, int32_t nvars, int32_t first, int32_t last, bool stable, int method)
{
    (void)method;  // every method gives the same order; records are moved once
    dsadf* ds = ds_current;
    if (!ds || !vars || nvars < 1) return 198;
    const int64_t N = ds_N;
    if (first < 1 || last > N || static_cast<int64_t>(last) - first < -1) return 198;
    const int64_t n = static_cast<int64_t>(last) - first + 1;
    if (stable && n > 1 && static_cast<int64_t>(nvars) >= static_cast<int64_t>(ds_maxvar) - 1) return err_rc(103);

    try {
        std::vector<key_col> cols;
        if (!make_cols(ds, vars, nvars, &cols)) return 198;
        const uint32_t f = static_cast<uint32_t>(first);
        auto at = [f](int64_t p) { return f + static_cast<uint32_t>(p); };
        const int shape = prescan(ds, cols, stable, n, at);
        if (shape < 0) return 1;
        if (shape == DM_SHAPE_DESCENDING) {
            if (reverse_records(ds, f, static_cast<uint32_t>(last))) return 1;
        } else if (shape == DM_SHAPE_MIXED) {
            scratch<uint32_t> order(n);
            if (sort_slots(ds, cols, stable, n, at, n, first, last, order.data())) return 1;
            if (apply_order(ds, order.data(), f, n)) return 1;
        }
        if (first == 1 && last == N)
            dm_sort_list_set(vars, nvars);
        else if (shape != DM_SHAPE_EQUAL)
            ds_sort_cut(0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    ++ds_sort_change_count;
    return 0;
}

int32_t dm_sort_obs(const int32_t* vars, int32_t nvars, uint32_t* obs, int64_t n, int64_t ntrans, bool stable,
                    int* shape)
{
    const dsadf* ds = ds_current;
    if (shape) *shape = DM_SHAPE_EQUAL;
    if (!ds || !vars || nvars < 1 || n < 0 || (n > 0 && !obs) || n > 2147483647) return 198;
    for (int64_t p = 0; p < n; ++p)
        if (obs[p] < 1 || obs[p] > ds_N) return 198;
    try {
        std::vector<key_col> cols;
        if (!make_cols(ds, vars, nvars, &cols)) return 198;
        auto at = [obs](int64_t p) { return obs[p]; };
        const int s = prescan(ds, cols, stable, n, at);
        if (s < 0) return 1;
        if (shape) *shape = s;
        if (s == DM_SHAPE_DESCENDING) {
            std::reverse(obs, obs + n);
        } else if (s == DM_SHAPE_MIXED) {
            scratch<uint32_t> order(n);
            if (sort_slots(ds, cols, stable, n, at, ntrans, 1, static_cast<int32_t>(n), order.data())) return 1;
            const std::vector<uint32_t> before(obs, obs + n);
            for (int64_t p = 0; p < n; ++p) obs[p] = before[order[p]];
        }
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

int32_t dm_sort_apply_order(const uint32_t* obs, int64_t n)
{
    dsadf* ds = ds_current;
    if (!ds || n != static_cast<int64_t>(ds_N) || (n > 0 && !obs)) return 198;
    try {
        std::vector<uint32_t> src(static_cast<size_t>(n));
        std::vector<bool> seen(static_cast<size_t>(n) + 1);
        bool moves = false;
        for (int64_t p = 0; p < n; ++p) {
            const uint32_t o = obs[p];
            if (o < 1 || o > n || seen[o]) return 198;
            seen[o] = true;
            src[static_cast<size_t>(p)] = o - 1;
            moves = moves || o != p + 1;
        }
        return moves ? apply_order(ds, src.data(), 1, n) : 0;
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
}
