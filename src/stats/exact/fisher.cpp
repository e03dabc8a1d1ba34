#include "stats/exact/fisher.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "numeric/ksum.h"
#include "stats/exact/fisher_bounds.h"
#include "stats/tables/tab_assoc.h"

namespace {

constexpr int MAX_DIM = 20;
constexpr double EPS = 2.220446049250313e-16;  // 2^-52
constexpr int NBUCKET = 10007;
constexpr uint64_t EMPTY_KEY = ~0ULL;

double stat_fisher_lnchoose(const fisher_lnfact& lf, int n, int a, int b)
{
    const double r = lf(n) - lf(a) - lf(b);
    return r < 0 ? 0 : r;
}

// Sorts [lo, hi) ascending in place.
void stat_fisher_isort(int* lo, int* hi) { std::sort(lo, hi); }

// Whether past value m is within the tolerance of the stored value v.
bool close_to(double v, double m)
{
    const double d = std::fabs(v - m);
    return std::fabs(v) <= EPS ? d < 100 * EPS : d < 100 * EPS * std::fabs(v);
}

int32_t overflow(const char* what)
{
    out_newline();
    out_level_scope lv(OUT_ERROR);
    out_text(what);
    return 1400;
}

int32_t pool_limit(int32_t units)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p}\n");
    out_text("exceeded memory limits using\n");
    out_ovtxf("{cmd:exact(%d)};\n", units);
    out_ovtx("try again with larger {it:#}; see\n");
    out_ovtx("{cmd:help} {help tabulate} for details\n");
    out_ovtx("{p_end}\n");
    return 910;
}

// The key of the sorted remaining row totals: their digits in radix radix.
int32_t stat_fisher_key(const int* digits, int n, uint64_t radix, uint64_t* key)
{
    uint64_t k = 0, p = 1;
    for (int i = 0; i < n; ++i) {
        uint64_t term;
        if (__builtin_mul_overflow(static_cast<uint64_t>(digits[i]), p, &term) || __builtin_add_overflow(k, term, &k))
            return overflow("integer overflow due to large row margin frequencies\n");
        if (i + 1 < n && __builtin_mul_overflow(p, radix, &p))
            return overflow("integer overflow due to large row margin frequencies\n");
    }
    if (k == EMPTY_KEY) return 1400;
    *key = k;
    return 0;
}

void decode_key(uint64_t key, int n, uint64_t radix, int* digits)
{
    for (int i = 0; i < n - 1; ++i) {
        digits[i] = static_cast<int>(key % radix);
        key /= radix;
    }
    digits[n - 1] = static_cast<int>(key);
}

// The distinct past values of the partial paths reaching a node, in a
// search tree by value, each with the number of paths that have it. The
// tree's records hold the value and the children by their place in the
// pool (0 for none), 16 bytes that a search reads in one cache line; the
// numbers of paths sit in a pool of their own at the same places.
struct fisher_pastnode {
    double value;
    uint32_t greater;
    uint32_t smaller;  // values smaller or equal
};

// A node of a stage: its key (the sorted remaining row totals) and its tree
// of past values, chained with the other keys of its bucket.
struct fisher_keynode {
    uint64_t key;
    uint32_t root;
    fisher_keynode* next;
};

// The bounds of a child node, computed once per stage, with the child's
// node in the stage being built once it has one.
struct fisher_cache {
    uint64_t key;
    double upper, lower;
    fisher_cache* next;
    fisher_keynode* node;
};

// Records handed out from chunks of PER_CHUNK, at most 10 chunks per unit
// of exact(#); the first chunk is kept when the pool is reset.
template <class T, size_t PER_CHUNK>
class fisher_pool {
public:
    // The first chunk; 909 after its message when it cannot be had.
    int32_t init(int32_t units)
    {
        units_ = units;
        cap_ = 10;
        return stat_fisher_pool_grow();
    }
    ~fisher_pool()
    {
        for (T* c : chunks_) delete[] c;
    }
    // A record, or null with *rc set (910 or 909 after its message).
    T* take(int32_t* rc)
    {
        if (pos_ == PER_CHUNK) {
            if ((*rc = stat_fisher_pool_grow()) != 0) return nullptr;
        }
        return &chunks_.back()[pos_++];
    }
    void stat_fisher_pool_reset()
    {
        for (size_t i = 1; i < chunks_.size(); ++i) delete[] chunks_[i];
        chunks_.resize(std::min<size_t>(chunks_.size(), 1));
        cap_ = 10;
        pos_ = 0;
    }

private:
    int32_t stat_fisher_pool_grow()
    {
        if (chunks_.size() == cap_) {
            if (cap_ >= 10 * static_cast<size_t>(units_)) return pool_limit(units_);
            cap_ += 10;
        }
        T* c = new (std::nothrow) T[PER_CHUNK];
        if (c == nullptr) return err_rc(909);
        try {
            chunks_.push_back(c);
        } catch (const std::bad_alloc&) {
            delete[] c;
            return err_rc(909);
        }
        pos_ = 0;
        return 0;
    }

    std::vector<T*> chunks_;
    size_t cap_ = 10;
    size_t pos_ = PER_CHUNK;
    int32_t units_ = 1;
};

// The same for the past values, whose records are found by their place:
// the chunks lie in one mapping, which grows (and may move) ten chunks at
// a time as the pool does, so that a place is a plain index and nothing
// keeps a record's address across a new record. Each chunk starts at a
// multiple of stride records, a whole number of pages for records of 8
// and 16 bytes, so that two arenas give their records the same places and
// a reset can hand all but the first chunk back.
template <class T>
class fisher_arena {
public:
    static constexpr size_t PER_CHUNK = 75000;

    static size_t stride()
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t unit = std::max<size_t>(page / 8, 1);
        return (PER_CHUNK + unit - 1) / unit * unit;
    }
    // Maps room for ten chunks and takes the first.
    int32_t init(int32_t units)
    {
        units_ = units;
        stride_ = stride();
        bytes_ = bytes_for(10);
        void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            bytes_ = 0;
            return err_rc(909);
        }
        base_ = static_cast<T*>(p);
        return stat_fisher_pool_grow();
    }
    ~fisher_arena()
    {
        if (base_ != nullptr) munmap(base_, bytes_);
    }
    // The place of a new record (0 is taken first, and means none), or 0
    // with *rc set (910 or 909 after its message).
    uint32_t take(int32_t* rc)
    {
        if (pos_ == PER_CHUNK) {
            if ((*rc = stat_fisher_pool_grow()) != 0) return 0;
        }
        return static_cast<uint32_t>((chunks_ - 1) * stride_ + pos_++);
    }
    T& at(uint32_t i) { return base_[i]; }
    // Keeps the first chunk and the room for ten.
    void stat_fisher_pool_reset()
    {
        if (chunks_ > 1) madvise(base_ + stride_, (chunks_ - 1) * stride_ * sizeof(T), MADV_DONTNEED);
        if (cap_ > 10) {
            const size_t keep = bytes_for(10);
            if (mremap(base_, bytes_, keep, 0) != MAP_FAILED) bytes_ = keep;
        }
        chunks_ = std::min<size_t>(chunks_, 1);
        cap_ = bytes_ / (stride_ * sizeof(T));
        pos_ = 0;
    }

private:
    size_t bytes_for(size_t chunks) const { return chunks * stride_ * sizeof(T); }

    int32_t stat_fisher_pool_grow()
    {
        if (chunks_ == cap_) {
            if (cap_ >= 10 * static_cast<size_t>(units_)) return pool_limit(units_);
            const size_t more = bytes_for(cap_ + 10);
            void* p = mremap(base_, bytes_, more, MREMAP_MAYMOVE);
            if (p == MAP_FAILED) return err_rc(909);
            base_ = static_cast<T*>(p);
            bytes_ = more;
            cap_ += 10;
        }
        ++chunks_;
        pos_ = 0;
        return 0;
    }

    T* base_ = nullptr;
    size_t bytes_ = 0, stride_ = 0;
    size_t chunks_ = 0, cap_ = 10;
    size_t pos_ = PER_CHUNK;
    int32_t units_ = 1;
};

// The network of one test: two stage tables that alternate, the one being
// read and the one being built, with their pools and the bound cache.
struct fisher_net {
    const fisher_lnfact* lf = nullptr;
    int rows = 0;
    int32_t units = 1;
    bool log = true;
    double t_obs = 0, k_const = 0;
    double sum = 0, comp = 0;
    fisher_pool<fisher_keynode, 15000> keys[2];
    fisher_arena<fisher_pastnode> past[2];
    fisher_arena<uint64_t> freqs[2];
    fisher_pool<fisher_cache, 30000> cache_pool;
    fisher_keynode* table[2][NBUCKET];
    int lo[2] = {NBUCKET, NBUCKET}, hi[2] = {0, 0};
    // The cache's buckets: a power of two of them, at least as many as
    // records, so that a lookup meets about one record.
    std::vector<fisher_cache*> cache;
    size_t cached = 0;
    int cache_bits = 14;
    uint64_t radix[2] = {0, 0};
    int build = 1;  // the parity being built
    int32_t count = 0, millions = 0;
    std::vector<uint32_t> stack;

    // The past values of the node being expanded, ascending, each with
    // pre = sum over it and the values before it of freq * exp(value - its
    // value): the paths below any threshold are counted with one exp.
    struct past_item {
        double value;
        uint64_t freq;
        double pre;
    };
    std::vector<past_item> items;

    int32_t init(int32_t u)
    {
        units = u;
        std::fill(&table[0][0], &table[0][0] + 2 * NBUCKET, nullptr);
        for (int p = 0; p < 2; ++p) {
            if (int32_t rc = keys[p].init(u)) return rc;
            if (int32_t rc = past[p].init(u)) return rc;
            if (int32_t rc = freqs[p].init(u)) return rc;
            int32_t rc = 0;
            past[p].take(&rc);  // place 0 means no child
            freqs[p].take(&rc);
        }
        if (int32_t rc = cache_pool.init(u)) return rc;
        try {
            stack.reserve(1024);
            cache.assign(size_t{1} << cache_bits, nullptr);
        } catch (const std::bad_alloc&) {
            return err_rc(909);
        }
        return 0;
    }

    void add_p(double x)
    {
        const double old = sum;
        sum = old + x;
        stat_neumaier_step(&comp, &sum, &old, &x);
    }

    // Each new past value is one enumeration.
    void enumerated()
    {
        if (++count < 1000000) return;
        count = 0;
        ++millions;
        if (log) out_ovtxf("{col 11}exceeding %dx10^6 enumerations\n", millions);
    }

    uint32_t stat_fisher_past_new(double m, uint64_t f, int32_t* rc)
    {
        const uint32_t i = past[build].take(rc);
        if (i == 0 || freqs[build].take(rc) == 0) return 0;
        past[build].at(i) = fisher_pastnode{m, 0, 0};
        freqs[build].at(i) = f;
        enumerated();
        return i;
    }

    // The link that holds (or is to hold) the node key in the stage being
    // built: its bucket's chain is followed to it, or to its end.
    fisher_keynode** find_key(uint64_t key)
    {
        const int b = static_cast<int>(key % NBUCKET);
        lo[build] = std::min(lo[build], b);
        hi[build] = std::max(hi[build], b);
        fisher_keynode** link = &table[build][b];
        while (*link != nullptr && (*link)->key != key) link = &(*link)->next;
        return link;
    }

    // A new node for key, ending the chain at link, with no past values.
    fisher_keynode* stat_fisher_keynode_new(fisher_keynode** link, uint64_t key, int32_t* rc)
    {
        fisher_keynode* kn = keys[build].take(rc);
        if (kn == nullptr) return nullptr;
        *kn = fisher_keynode{key, 0, nullptr};
        *link = kn;
        return kn;
    }

    // Adds f paths of past value m to the node key of the stage being
    // built, made when there is none.
    int32_t stat_fisher_past_add(uint64_t key, uint64_t f, double m)
    {
        fisher_keynode** link = find_key(key);
        int32_t rc = 0;
        fisher_keynode* kn = *link != nullptr ? *link : stat_fisher_keynode_new(link, key, &rc);
        if (kn == nullptr) return rc;
        const past_item one{m, f, 0};
        return stat_fisher_merge_span(kn, &one, &one + 1, 0.0);
    }

    int32_t add_freq(uint32_t at, uint64_t f)
    {
        uint64_t& n = freqs[build].at(at);
        if (__builtin_add_overflow(n, f, &n)) return overflow("integer overflow due to large frequencies\n");
        return 0;
    }

    // New past values, ascending and apart, as a balanced subtree whose
    // root goes to *slot.
    struct run_item {
        double value;
        uint64_t freq;
    };
    std::vector<run_item> run;

    int32_t build_run(size_t lo, size_t hi, uint32_t* root)
    {
        *root = 0;
        if (lo >= hi) return 0;
        const size_t mid = lo + (hi - lo) / 2;
        int32_t rc = 0;
        const uint32_t i = stat_fisher_past_new(run[mid].value, run[mid].freq, &rc);
        if (i == 0) return rc;
        uint32_t below, above;
        if ((rc = build_run(lo, mid, &below)) != 0 || (rc = build_run(mid + 1, hi, &above)) != 0) return rc;
        fisher_pastnode& x = past[build].at(i);  // only now: new records may move the arena
        x.smaller = below;
        x.greater = above;
        *root = i;
        return 0;
    }

    // Adds the paths of [lo, hi) (ascending past values of the node being
    // read, each shifted by f) to the child kn, as each would be added on
    // its own: a value joins a stored one within the tolerance, else it
    // goes to the free place between its stored neighbours. The walk goes
    // through the child's tree in order, seeking past the stored values no
    // new one falls near, and the new values of each gap go in as one
    // balanced subtree.
    int32_t stat_fisher_merge_span(fisher_keynode* kn, const past_item* lo, const past_item* hi, double f)
    {
        auto& pool = past[build];
        std::vector<uint32_t>& succ = stack;  // stored values above the gap, nearest last
        succ.clear();
        uint32_t prev = 0;  // the stored value below the gap
        uint32_t cur = kn->root;
        const past_item* it = lo;
        int32_t rc = 0;
        try {
            for (;;) {
                // Seek the gap of the next new value below cur.
                const double m0 = it->value + f;
                while (cur != 0) {
                    const fisher_pastnode& x = pool.at(cur);
                    if (m0 > x.value) {
                        prev = cur;
                        cur = x.greater;
                    } else {
                        succ.push_back(cur);
                        cur = x.smaller;
                    }
                }
                const uint32_t next = succ.empty() ? 0 : succ.back();
                const double pv = prev != 0 ? pool.at(prev).value : 0, nv = next != 0 ? pool.at(next).value : 0;
                run.clear();
                for (; it < hi; ++it) {
                    const double m = it->value + f;
                    if (next != 0 && m > nv) break;
                    if (prev != 0 && close_to(pv, m)) {
                        rc = add_freq(prev, it->freq);
                    } else if (next != 0 && close_to(nv, m)) {
                        rc = add_freq(next, it->freq);
                    } else if (!run.empty() && close_to(run.back().value, m)) {
                        if (__builtin_add_overflow(run.back().freq, it->freq, &run.back().freq))
                            rc = overflow("integer overflow due to large frequencies\n");
                    } else {
                        run.push_back(run_item{m, it->freq});
                    }
                    if (rc) return rc;
                    util_poll_tick();
                    if (break_flag) return break_flag;
                }
                if (!run.empty()) {
                    uint32_t sub;
                    if ((rc = build_run(0, run.size(), &sub)) != 0) return rc;
                    if (prev != 0 && pool.at(prev).greater == 0)
                        pool.at(prev).greater = sub;
                    else if (next != 0)
                        pool.at(next).smaller = sub;
                    else
                        kn->root = sub;
                }
                if (it == hi || next == 0) return 0;
                succ.pop_back();
                prev = next;
                cur = pool.at(next).greater;
                // Stored values the next new one lies beyond are passed
                // with their right subtrees unseen.
                const double m1 = it->value + f;
                while (!succ.empty() && m1 > pool.at(succ.back()).value) {
                    prev = succ.back();
                    succ.pop_back();
                    cur = pool.at(prev).greater;
                }
            }
        } catch (const std::bad_alloc&) {
            return err_rc(909);
        }
    }

    size_t cache_slot(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - cache_bits)); }

    // Doubles the cache's buckets and rechains its records.
    int32_t cache_grow()
    {
        std::vector<fisher_cache*> old;
        try {
            old.assign(cache.size() * 2, nullptr);
        } catch (const std::bad_alloc&) {
            return err_rc(909);
        }
        old.swap(cache);
        ++cache_bits;
        for (fisher_cache* c : old)
            while (c != nullptr) {
                fisher_cache* next = c->next;
                fisher_cache*& head = cache[cache_slot(c->key)];
                c->next = head;
                head = c;
                c = next;
            }
        return 0;
    }

    // The bounds of the child key, from the cache or computed and cached.
    int32_t child_bounds(uint64_t key, const int* s, const int* later, int m, double s_later, fisher_cache** out)
    {
        for (fisher_cache* c = cache[cache_slot(key)]; c != nullptr; c = c->next)
            if (c->key == key) {
                *out = c;
                return 0;
            }
        const fisher_margins mg{s, rows, later, m};
        const double u = stat_fisher_upper_bound(*lf, mg, s_later);
        double l;
        if (m >= 4) {
            l = FISHER_NO_BOUND;
        } else {
            bool equal = true;
            for (int j = 1; j < m; ++j) equal = equal && later[j] == later[0];
            double best;
            if (equal || rows * m > 25)
                l = stat_fisher_lower_quick(*lf, mg);
            else
                l = stat_fisher_lower_search(*lf, mg, 0.0, &best) ? s_later + best : FISHER_NO_BOUND;
        }
        return stat_fisher_cache_new(key, u, l, out);
    }

    int32_t stat_fisher_cache_new(uint64_t key, double u, double l, fisher_cache** out)
    {
        int32_t rc = 0;
        fisher_cache* c = cache_pool.take(&rc);
        if (c == nullptr) return rc;
        if (++cached > cache.size())
            if ((rc = cache_grow()) != 0) return rc;
        fisher_cache*& head = cache[cache_slot(key)];
        *c = fisher_cache{key, u, l, head, nullptr};
        head = c;
        *out = c;
        return 0;
    }


    // Copies a node's tree of past values into items, in order.
    int32_t flatten(uint32_t root)
    {
        auto& pool = past[1 - build];
        items.clear();
        stack.clear();
        try {
            for (uint32_t i = root; i != 0 || !stack.empty();) {
                for (; i != 0; i = pool.at(i).smaller) stack.push_back(i);
                const fisher_pastnode& p = pool.at(stack.back());
                const uint64_t n = freqs[1 - build].at(stack.back());
                stack.pop_back();
                const double f = static_cast<double>(n);
                const double pre = items.empty() ? f : items.back().pre * std::exp(items.back().value - p.value) + f;
                items.push_back(past_item{p.value, n, pre});
                i = p.greater;
            }
        } catch (const std::bad_alloc&) {
            return err_rc(909);
        }
        return 0;
    }

    // The node's past values for one child, whose column adds f and whose
    // completions add between l and u (g over all of them): the paths for
    // which every completion is less probable than the observed table are
    // counted, the others passed on to the child unless (with flag) none of
    // their completions can count. Both sets are ranges of the sorted
    // values; the values passed on go in halving order, so that the
    // child's tree stays shallow.
    int32_t stat_fisher_visit(fisher_cache* child, bool flag, double f, double g, double u, double l)
    {
        const double t = t_obs;
        const past_item* first = items.data();
        const past_item* last = first + items.size();
        const past_item* counted = std::partition_point(first, last, [&](const past_item& it) { return t > (it.value + f) + u; });
        if (counted != first) {
            const past_item& top = counted[-1];
            add_p(top.pre * std::exp(((top.value + f) + g) - k_const));
        }
        util_poll_tick();
        if (break_flag) return break_flag;
        if (child == nullptr) return 0;
        const past_item* kept = last;
        if (flag) kept = std::partition_point(counted, last, [&](const past_item& it) { return !(t <= (it.value + f) + l); });
        if (counted == kept) return 0;
        if (child->node == nullptr) {
            int32_t rc = 0;
            child->node = stat_fisher_keynode_new(find_key(child->key), child->key, &rc);
            if (child->node == nullptr) return rc;
        }
        return stat_fisher_merge_span(child->node, counted, kept, f);
    }

    // The children of one node: every way to fill the current column
    // from the remaining row totals v, row by row.
    struct stage_ctx {
        int c;             // the current column's total
        const int* later;  // the later columns' totals
        int m;             // how many
        int later_sum;
        double a0;         // ln(W!) of the total left after this column
        double s_later;    // sum of ln(c_j!) over the later columns
    };

    int32_t stat_fisher_expand(const int* v, const stage_ctx& sc)
    {
        const fisher_lnfact& lnf = *lf;
        const int r = rows;
        int s[MAX_DIM], lo_d[MAX_DIM], hi_d[MAX_DIM], sorted[MAX_DIM];
        int ps[MAX_DIM + 1], px[MAX_DIM + 1];
        double pf[MAX_DIM + 1], pg[MAX_DIM + 1];
        ps[0] = px[0] = 0;
        pf[0] = pg[0] = 0;
        uint64_t& raise = radix[1 - build];
        auto limits = [&](int d) {
            const int hi = std::min(v[d], sc.later_sum - ps[d]);
            const int lo = std::max(0, px[d] + v[d] - sc.c);
            if (static_cast<uint64_t>(hi) + 1 > raise) raise = static_cast<uint64_t>(hi) + 1;
            lo_d[d] = lo;
            hi_d[d] = hi;
            return lo <= hi;
        };
        if (!limits(0)) return 0;
        int d = 0;
        s[0] = lo_d[0];
        for (;;) {
            const int x = v[d] - s[d];
            ps[d + 1] = ps[d] + s[d];
            px[d + 1] = px[d] + x;
            pf[d + 1] = pf[d] + lnf(x);
            pg[d + 1] = pg[d] + lnf(s[d]);
            if (d + 1 < r) {
                if (limits(d + 1)) {
                    ++d;
                    s[d] = lo_d[d];
                    continue;
                }
            } else if (px[r] == sc.c) {
                const double f = lnf(sc.c) - pf[r], g = sc.a0 - pg[r];
                int32_t rc;
                if (sc.m < 2) {
                    rc = stat_fisher_visit(nullptr, false, f, g, g, g);
                } else {
                    std::copy(s, s + r, sorted);
                    stat_fisher_isort(sorted, sorted + r);
                    uint64_t key;
                    fisher_cache* child = nullptr;
                    if ((rc = stat_fisher_key(sorted, r, radix[build], &key)) != 0) return rc;
                    if ((rc = child_bounds(key, sorted, sc.later, sc.m, sc.s_later, &child)) != 0) return rc;
                    rc = stat_fisher_visit(child, sc.m < 4, f, g, child->upper, child->lower);
                }
                if (rc) return rc;
            }
            while (d >= 0 && s[d] >= hi_d[d]) --d;
            if (d < 0) return 0;
            ++s[d];
        }
    }

    // Starts a stage: the table of the other parity is emptied for the
    // children, with its pools and the cache.
    void begin_stage()
    {
        build = 1 - build;
        keys[build].stat_fisher_pool_reset();
        past[build].stat_fisher_pool_reset();
        freqs[build].stat_fisher_pool_reset();
        int32_t rc = 0;
        past[build].take(&rc);
        freqs[build].take(&rc);
        cache_pool.stat_fisher_pool_reset();
        std::fill(table[build], table[build] + NBUCKET, nullptr);
        std::fill(cache.begin(), cache.end(), nullptr);
        cached = 0;
        lo[build] = NBUCKET;
        hi[build] = 0;
        count = millions = 0;
    }
};

void log_count(int32_t millions, int32_t count)
{
    if (millions == 0)
        out_ovtxf("{col 11}enumerations = %d\n", count);
    else
        out_ovtxf("{col 11}enumerations = %dx10^6 + %d\n", millions, count);
}

}  // namespace

int32_t stat_fisher_exact_2x2(const int32_t* t, int, int, int32_t)
{
    const int a = t[0], b = t[1], c = t[TAB_STRIDE], d = t[TAB_STRIDE + 1];
    const int r1 = a + b, r2 = c + d, k1 = a + c, k2 = b + d, n = r1 + r2;
    fisher_lnfact lf;
    try {
        lf.build(n);
    } catch (const std::bad_alloc&) {
        return 950;
    }
    const double lnd = stat_fisher_lnchoose(lf, n, r1, r2);
    const double w_obs = stat_fisher_lnchoose(lf, k1, a, c) + stat_fisher_lnchoose(lf, k2, b, d);
    const double e = static_cast<double>(r1) * k1 / n;
    double p = 0, lower = 0, upper = 0;
    for (int a2 = std::min(r1, k1); a2 >= std::max(0, r1 + k1 - n); --a2) {
        const int b2 = r1 - a2, c2 = k1 - a2, d2 = r2 - c2;
        const double w = stat_fisher_lnchoose(lf, k1, a2, c2) + stat_fisher_lnchoose(lf, k2, b2, d2);
        if (w <= w_obs * (1 + 7.105427357601002e-15)) {  // 2^-47
            const double pr = std::exp(w - lnd);
            p += pr;
            if (a2 <= a) lower += pr;
            if (a2 >= a) upper += pr;
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    res_legacy_slots[8] = p;
    res_r_post_scalar("p_exact", RES_ORDINARY, p);
    stat_tab_stat_line("Fisher's exact", 0, -1, 3, MV_SYS, p);
    const double p1 = e > a ? lower : (e < a ? upper : std::min(lower, upper));
    res_legacy_slots[14] = p1;
    res_r_post_scalar("p1_exact", RES_ORDINARY, p1);
    stat_tab_stat_line("1-sided Fisher's exact", 0, -1, 3, MV_SYS, p1);
    return 0;
}

int32_t stat_fisher_exact_rxc(int32_t* t, int nr, int nc, int32_t exact_units, bool nolog)
{
    if (std::max(nr, nc) > MAX_DIM) {
        out_newline();
        {
            out_level_scope lv(OUT_ERROR);
            out_textf("exceeded the maximum dimension, %d, for Fisher's exact test\n", MAX_DIM);
        }
        out_newline();
        return 149;
    }
    if (nr > nc) {
        // Rows become the smaller side so that keys have few digits.
        int32_t copy[(MAX_DIM + 1) * TAB_STRIDE];
        for (int i = 0; i <= nr; ++i)
            for (int j = 0; j <= nc; ++j) copy[j * TAB_STRIDE + i] = t[i * TAB_STRIDE + j];
        std::copy(copy, copy + (MAX_DIM + 1) * TAB_STRIDE, t);
        std::swap(nr, nc);
    }
    int rowt[MAX_DIM], colt[MAX_DIM];
    for (int i = 0; i < nr; ++i) rowt[i] = t[i * TAB_STRIDE + nc];
    for (int j = 0; j < nc; ++j) colt[j] = t[nr * TAB_STRIDE + j];
    stat_fisher_isort(rowt, rowt + nr);
    stat_fisher_isort(colt, colt + nc);
    if (rowt[0] == 0 || colt[0] == 0) return 2001;
    const int total = t[nr * TAB_STRIDE + nc];
    fisher_lnfact lf;
    std::unique_ptr<fisher_net> owner;
    try {
        lf.build(std::max(rowt[nr - 1], colt[nc - 1]));
        owner.reset(new fisher_net);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    fisher_net& net = *owner;
    if (int32_t rc = net.init(exact_units)) return rc;
    util_pump_events();
    if (break_flag) return break_flag;

    net.lf = &lf;
    net.rows = nr;
    net.log = !nolog;
    net.radix[0] = net.radix[1] = static_cast<uint64_t>(rowt[nr - 1]) + 1;
    uint64_t key;
    if (int32_t rc = stat_fisher_key(rowt, nr, net.radix[0], &key)) return rc;
    net.build = 0;
    if (int32_t rc = net.stat_fisher_past_add(key, 1, 0)) return rc;
    double v_obs = 0;
    for (int j = 0; j < nc; ++j) v_obs += lf(t[nr * TAB_STRIDE + j]);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) v_obs -= lf(t[i * TAB_STRIDE + j]);
    net.t_obs = v_obs + 1.4901161193847656e-08;  // 2^-26
    net.k_const = lf(total);
    for (int i = 0; i < nr; ++i) net.k_const -= lf(rowt[i]);
    if (net.log) {
        out_newline();
        out_ovtx("{text}Enumerating sample-space combinations:\n");
        out_ovtxf("{text}stage %d:{col 11}enumerations = %d\n", nc, 1);
    }

    // The columns are taken smallest first. The keys read in a stage were
    // made with the radix of their parity; that slot is then raised to one
    // more than every share the children can keep, for the keys the next
    // stage makes.
    int w_rem = total;
    double s_later = 0;
    for (int j = 0; j < nc; ++j) s_later += lf(colt[j]);
    for (int st = 0; nc - st >= 2; ++st) {
        fisher_net::stage_ctx sc;
        sc.c = colt[st];
        sc.later = colt + st + 1;
        sc.m = nc - st - 1;
        sc.later_sum = 0;
        for (int j = 0; j < sc.m; ++j) sc.later_sum += sc.later[j];
        w_rem -= sc.c;
        sc.a0 = lf(w_rem);
        s_later -= lf(sc.c);
        sc.s_later = s_later;
        net.begin_stage();
        const int rd = 1 - net.build;
        const uint64_t read_radix = net.radix[rd];
        net.radix[rd] = 0;
        if (net.log) out_ovtxf("{text}stage %d:", sc.m);
        int v[MAX_DIM];
        for (int b = net.lo[rd]; b <= net.hi[rd]; ++b)
            for (fisher_keynode* kn = net.table[rd][b]; kn != nullptr; kn = kn->next) {
                decode_key(kn->key, nr, read_radix, v);
                if (int32_t rc = net.flatten(kn->root)) return rc;
                if (int32_t rc = net.stat_fisher_expand(v, sc)) return rc;
                util_poll_tick();
                if (break_flag) return break_flag;
            }
        if (net.log) log_count(net.millions, net.count);
        if (sc.m < 2) break;
    }
    const double p = net.sum + net.comp;
    res_legacy_slots[8] = p;
    res_r_post_scalar("p_exact", RES_ORDINARY, p);
    return 0;
}
