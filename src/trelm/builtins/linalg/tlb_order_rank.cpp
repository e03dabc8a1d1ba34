// order() by ranks. A key column with few distinct values is ranked
// through a small hash table of its values (sorted once); any other through
// a radix sort of its doubles' bit patterns, mapped so that unsigned order
// is numeric order. The ranks of the keys are combined into one number per
// row, most significant key first, and packed with the row for the
// quicksort, whose partition finds its exchanges a block at a time.
#include "trelm/builtins/linalg/tlb_order_rank.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/mem_alloc.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

// Working space that is released on every way out.
template <class T>
struct ork_buf {
    T* p = nullptr;
    explicit ork_buf(int64_t n) : p(static_cast<T*>(mem_alloc(n > 0 ? n * int64_t(sizeof(T)) : 8))) {}
    ork_buf(const ork_buf&) = delete;
    ork_buf& operator=(const ork_buf&) = delete;
    ~ork_buf() { std::free(p); }
    T& operator[](int64_t i) { return p[i]; }
};

// A double's bits as an unsigned number in the double's numeric order:
// negative numbers reversed under the positive ones; -0 is made 0 first.
// No double but a NaN maps to 0.
inline uint64_t ork_bits(double x)
{
    if (x == 0.0) x = 0.0;
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return (b >> 63) ? ~b : b | (uint64_t{1} << 63);
}

// Rows between two Break polls of a pass.
constexpr int64_t ORK_POLL_ROWS = int64_t{1} << 16;

// ---- ranks by a hash table of the distinct values -------------------------------------------

constexpr int ORK_HASH_BITS = 15;
constexpr uint32_t ORK_SLOTS = uint32_t{1} << ORK_HASH_BITS, ORK_MASK = ORK_SLOTS - 1;
// More distinct values than this go to the radix sort: the table stays in
// the processor's cache and half empty.
constexpr uint32_t ORK_MAX_DISTINCT = ORK_SLOTS / 2;

// Open addressing by multiplicative hashing; a key of 0 marks an empty slot.
struct ork_table {
    uint64_t key[ORK_SLOTS];
    uint32_t rank[ORK_SLOTS];
    uint32_t count;

    static uint32_t home(uint64_t k) { return static_cast<uint32_t>((k * 0x9E3779B97F4A7C15ull) >> (64 - ORK_HASH_BITS)); }
    // The slot of k, taken for it when new; false when the table is full.
    bool add(uint64_t k)
    {
        uint32_t h = home(k);
        while (key[h] != 0) {
            if (key[h] == k) return true;
            h = (h + 1) & ORK_MASK;
        }
        if (count == ORK_MAX_DISTINCT) return false;
        key[h] = k;
        ++count;
        return true;
    }
    // The rank of a key that is in the table.
    uint32_t find(uint64_t k) const
    {
        uint32_t h = home(k);
        while (key[h] != k) h = (h + 1) & ORK_MASK;
        return rank[h];
    }
};

// The combined ranks through each column's table of distinct values (a
// pass to fill it, then their ranks, then a pass to read them), the first
// key most significant. TL_RANK_OK, TL_RANK_NAN, TL_RANK_BREAK, or -1 when
// a column has too many distinct values or the combined ranks pass 32 bits.
int ork_hash_ranks(const tl_order_key* keys, int nk, int64_t n, uint64_t* a)
{
    ork_buf<ork_table> table(1);
    ork_buf<uint64_t> sorted(ORK_MAX_DISTINCT);
    if (!table.p || !sorted.p) return -1;
    ork_table& t = *table.p;
    uint64_t span = 1;
    for (int q = 0; q < nk; ++q) {
        std::memset(t.key, 0, sizeof t.key);
        t.count = 0;
        const double* base = keys[q].base;
        const int64_t stride = keys[q].stride;
        for (int64_t i0 = 0; i0 < n; i0 += ORK_POLL_ROWS) {
            const int64_t i1 = std::min(n, i0 + ORK_POLL_ROWS);
            for (int64_t i = i0; i < i1; ++i) {
                const double x = base[i * stride];
                if (std::isnan(x)) return TL_RANK_NAN;
                if (!t.add(ork_bits(x))) return -1;
            }
            if (tl_break_poll()) return TL_RANK_BREAK;
        }
        const uint64_t d = t.count;
        span *= d;
        if (span > TL_RANK_ROW + uint64_t{1}) return -1;
        // Each slot's rank: the place of its key among the distinct keys
        // sorted (from the top for a descending key).
        uint32_t m = 0;
        for (uint32_t h = 0; h < ORK_SLOTS; ++h)
            if (t.key[h] != 0) sorted[m++] = t.key[h];
        std::sort(sorted.p, sorted.p + m);
        for (uint32_t h = 0; h < ORK_SLOTS; ++h) {
            if (t.key[h] == 0) continue;
            const auto r = static_cast<uint32_t>(std::lower_bound(sorted.p, sorted.p + m, t.key[h]) - sorted.p);
            t.rank[h] = keys[q].desc ? m - 1 - r : r;
        }
        for (int64_t i0 = 0; i0 < n; i0 += ORK_POLL_ROWS) {
            const int64_t i1 = std::min(n, i0 + ORK_POLL_ROWS);
            if (q == 0) {
                for (int64_t i = i0; i < i1; ++i) a[i] = t.find(ork_bits(base[i * stride]));
            } else {
                for (int64_t i = i0; i < i1; ++i) a[i] = a[i] * d + t.find(ork_bits(base[i * stride]));
            }
            if (tl_break_poll()) return TL_RANK_BREAK;
        }
    }
    return TL_RANK_OK;
}

// ---- ranks by a radix sort ---------------------------------------------------------------

// The radix sort's buffers: keys (in the caller's array) with their rows,
// and a spare of each.
struct ork_sorter {
    uint64_t* k0;
    ork_buf<uint64_t> k1;
    ork_buf<uint32_t> r0, r1;
    ork_sorter(uint64_t* keys, int64_t n) : k0(keys), k1(n), r0(n), r1(n) {}
    bool ok() const { return k1.p && r0.p && r1.p; }
};

// Sorts the n keys of s.k0 with their rows s.r0, least significant byte
// first, passing over the bytes that every key shares; the sorted keys and
// rows are left in *keys and *rows. False after a Break.
bool ork_radix(ork_sorter& s, int64_t n, uint64_t** keys, uint32_t** rows)
{
    uint64_t* ks = s.k0;
    uint64_t* kd = s.k1.p;
    uint32_t* rs = s.r0.p;
    uint32_t* rd = s.r1.p;
    uint64_t all = ~uint64_t{0}, any = 0;
    for (int64_t i = 0; i < n; ++i) all &= ks[i], any |= ks[i];
    const uint64_t varies = all ^ any;
    for (int d = 0; d < 8; ++d) {
        const int sh = 8 * d;
        if (((varies >> sh) & 255) == 0) continue;
        if (tl_break_poll()) return false;
        uint32_t at[256] = {};
        for (int64_t i = 0; i < n; ++i) ++at[(ks[i] >> sh) & 255];
        uint32_t sum = 0;
        for (uint32_t& c : at) {
            const uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t t = at[(ks[i] >> sh) & 255]++;
            kd[t] = ks[i];
            rd[t] = rs[i];
        }
        std::swap(ks, kd);
        std::swap(rs, rd);
    }
    *keys = ks;
    *rows = rs;
    return true;
}

// Dense ranks of the keys in s.k0 (rows 0..n-1 in s.r0), written to out by
// row (out[row] = out[row] * distinct + rank when combine); *distinct the
// number of distinct keys. False after a Break.
bool ork_dense(ork_sorter& s, int64_t n, uint64_t* out, bool combine, bool desc, uint64_t* distinct)
{
    uint64_t* keys;
    uint32_t* rows;
    if (!ork_radix(s, n, &keys, &rows)) return false;
    uint64_t d = n > 0 ? 1 : 0;
    for (int64_t i = 1; i < n; ++i) d += keys[i] != keys[i - 1];
    uint64_t r = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0 && keys[i] != keys[i - 1]) ++r;
        const uint64_t v = desc ? d - 1 - r : r;
        out[rows[i]] = combine ? out[rows[i]] * d + v : v;
    }
    *distinct = d;
    return true;
}

// The combined ranks by radix sorts: every column ranked densely, and the
// combination made dense again whenever it might pass 64 bits, and at the
// end when it passes 32.
int ork_radix_ranks(const tl_order_key* keys, int nk, int64_t n, uint64_t* a)
{
    ork_sorter s(a, n);
    ork_buf<uint64_t> comp(n);
    if (!s.ok() || !comp.p) return TL_RANK_NOMEM;
    auto densify = [&](uint64_t* span) {
        for (int64_t i = 0; i < n; ++i) {
            s.k0[i] = comp[i];
            s.r0[i] = static_cast<uint32_t>(i);
        }
        return ork_dense(s, n, comp.p, false, false, span);
    };
    uint64_t span = 1;
    for (int q = 0; q < nk; ++q) {
        if (q > 0 && span > UINT64_MAX / uint64_t(n) && !densify(&span)) return TL_RANK_BREAK;
        const double* base = keys[q].base;
        const int64_t stride = keys[q].stride;
        for (int64_t i = 0; i < n; ++i) {
            const double x = base[i * stride];
            if (std::isnan(x)) return TL_RANK_NAN;
            s.k0[i] = ork_bits(x);
            s.r0[i] = static_cast<uint32_t>(i);
        }
        uint64_t d = 0;
        if (!ork_dense(s, n, comp.p, q > 0, keys[q].desc, &d)) return TL_RANK_BREAK;
        span = q == 0 ? d : span * d;
    }
    if (span > TL_RANK_ROW + uint64_t{1} && !densify(&span)) return TL_RANK_BREAK;
    for (int64_t i = 0; i < n; ++i) a[i] = comp[i];
    return TL_RANK_OK;
}

// ---- the quicksort ------------------------------------------------------------------------

// Entries between two Break polls of the quicksort.
constexpr int64_t ORK_POLL_WORK = int64_t{1} << 20;
// The partition's blocks: offsets of up to this many entries a side.
constexpr int ORK_BLOCK = 128;

struct ork_qsort {
    uint64_t* a;
    int64_t work = 0;

    // The exchange partition around the pivot a[hi]: i runs up to an entry
    // that does not sort before the pivot, j down to one that does not sort
    // after it, and the two are exchanged until they meet; the pivot goes
    // to where i stopped, which is returned. An entry sorts before the pivot
    // when it lies below the pivot's rank with row 0, after it when above its
    // rank with the largest row.
    int64_t partition(int64_t lo, int64_t hi)
    {
        const uint64_t pivot = a[hi];
        const uint64_t before = pivot & ~TL_RANK_ROW, after = pivot | TL_RANK_ROW;
        int64_t i = lo - 1, j = hi;
        // While both scans are far apart, the places where they would stop
        // are gathered a block at a time without a branch per entry, and the
        // k-th stop from the left is exchanged with the k-th from the right,
        // as the scans exchange them; the scans then go on from the last
        // exchange made.
        if (hi - lo > 2 * ORK_BLOCK) {
            uint8_t offl[ORK_BLOCK], offr[ORK_BLOCK];
            int nl = 0, nr = 0, sl = 0, sr = 0;
            int64_t ls = lo, rs = hi - 1, lbase = 0, rbase = 0;
            while (rs - ls + 1 >= 2 * ORK_BLOCK) {
                if (sl == nl) {
                    nl = sl = 0;
                    for (int t = 0; t < ORK_BLOCK; ++t) {
                        offl[nl] = static_cast<uint8_t>(t);
                        nl += !(a[ls + t] < before);
                    }
                    lbase = ls;
                    ls += ORK_BLOCK;
                }
                if (sr == nr) {
                    nr = sr = 0;
                    for (int t = 0; t < ORK_BLOCK; ++t) {
                        offr[nr] = static_cast<uint8_t>(t);
                        nr += !(a[rs - t] > after);
                    }
                    rbase = rs;
                    rs -= ORK_BLOCK;
                }
                const int k = std::min(nl - sl, nr - sr);
                for (int u = 0; u < k; ++u) std::swap(a[lbase + offl[sl + u]], a[rbase - offr[sr + u]]);
                if (k > 0) {
                    i = lbase + offl[sl + k - 1];
                    j = rbase - offr[sr + k - 1];
                }
                sl += k;
                sr += k;
            }
        }
        for (;;) {
            while (a[++i] < before) {
            }
            while (j > i && a[--j] > after) {
            }
            if (j <= i) break;
            std::swap(a[i], a[j]);
        }
        std::swap(a[i], a[hi]);
        return i;
    }

    int run(int64_t lo, int64_t hi)
    {
        for (;;) {
            if (hi <= lo) return 0;
            work += hi - lo;
            if (work >= ORK_POLL_WORK) {
                work = 0;
                if (tl_break_poll()) return 1;
            }
            const int64_t i = partition(lo, hi);
            if (i - lo < hi - i) {
                if (run(lo, i - 1)) return 1;
                lo = i + 1;
            } else {
                if (run(i + 1, hi)) return 1;
                hi = i - 1;
            }
        }
    }
};

}  // namespace

int tl_order_pack(const tl_order_key* keys, int nk, int64_t n, uint64_t* a)
{
    if (n <= 0) return TL_RANK_OK;
    int rc = ork_hash_ranks(keys, nk, n, a);
    if (rc < 0) rc = ork_radix_ranks(keys, nk, n, a);
    if (rc != TL_RANK_OK) return rc;
    for (int64_t i = 0; i < n; ++i) a[i] = a[i] << 32 | static_cast<uint64_t>(i);
    return TL_RANK_OK;
}

int tl_order_sort_ranked(uint64_t* a, int64_t n)
{
    ork_qsort q{a};
    return q.run(0, n - 1);
}
