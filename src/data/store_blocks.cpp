#include "data/store_blocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/segments.h"
#include "data/strl.h"

namespace {

// The block's cells of one variable: one run of records stride bytes
// apart, or (run null) a look-up per observation.
struct cell_walk {
    const dsadf* ds;
    char* run;
    uint64_t stride;
    int32_t off;
    uint32_t first;
};

cell_walk walk_of(const dsadf* ds, uint32_t v, uint32_t first, int32_t n)
{
    char* run = ds_record_run(ds, first, n);
    return {ds, run ? run + ds->var.off.p[v - 1] : nullptr, ds->obs.width, ds->var.off.p[v - 1], first};
}

// Runs loop with a function giving the cell of the block's i-th
// observation; in a run the address is a multiplication, so the loop over
// the cells is one the compiler can vectorize.
template <class Loop>
inline void over_cells(const cell_walk& w, Loop loop)
{
    if (w.run) {
        char* const base = w.run;
        const uint64_t stride = w.stride;
        loop([base, stride](int32_t i) { return base + static_cast<uint64_t>(i) * stride; });
    } else {
        const dsadf* const ds = w.ds;
        const uint32_t first = w.first;
        const int32_t off = w.off;
        loop([ds, first, off](int32_t i) { return ds_record_ptr(ds, first + static_cast<uint32_t>(i)) + off; });
    }
}

// Decoding: the type is a constant in each loop.
template <class Cell>
inline void decode(uint16_t t, int32_t n, double* __restrict out, Cell cell)
{
    switch (t) {
    case ST_DOUBLE:
        for (int32_t i = 0; i < n; ++i) out[i] = ds_detail::decode<ST_DOUBLE>(cell(i));
        break;
    case ST_FLOAT:
        for (int32_t i = 0; i < n; ++i) out[i] = ds_detail::decode<ST_FLOAT>(cell(i));
        break;
    case ST_LONG:
        for (int32_t i = 0; i < n; ++i) out[i] = ds_detail::decode<ST_LONG>(cell(i));
        break;
    case ST_INT:
        for (int32_t i = 0; i < n; ++i) out[i] = ds_detail::decode<ST_INT>(cell(i));
        break;
    case ST_BYTE:
        for (int32_t i = 0; i < n; ++i) out[i] = ds_detail::decode<ST_BYTE>(cell(i));
        break;
    default:
        for (int32_t i = 0; i < n; ++i) out[i] = ds_cell_decode_num(t, cell(i));
        break;
    }
}

// The same into every ld-th element of out.
template <class Cell>
inline void decode_strided(uint16_t t, int32_t n, double* __restrict out, int64_t ld, Cell cell)
{
    switch (t) {
    case ST_DOUBLE:
        for (int32_t i = 0; i < n; ++i) out[i * ld] = ds_detail::decode<ST_DOUBLE>(cell(i));
        break;
    case ST_FLOAT:
        for (int32_t i = 0; i < n; ++i) out[i * ld] = ds_detail::decode<ST_FLOAT>(cell(i));
        break;
    case ST_LONG:
        for (int32_t i = 0; i < n; ++i) out[i * ld] = ds_detail::decode<ST_LONG>(cell(i));
        break;
    case ST_INT:
        for (int32_t i = 0; i < n; ++i) out[i * ld] = ds_detail::decode<ST_INT>(cell(i));
        break;
    case ST_BYTE:
        for (int32_t i = 0; i < n; ++i) out[i * ld] = ds_detail::decode<ST_BYTE>(cell(i));
        break;
    default:
        for (int32_t i = 0; i < n; ++i) out[i * ld] = ds_cell_decode_num(t, cell(i));
        break;
    }
}

// Encoding of one type, as ds_set_num does it (a double is stored as a
// double without the type switch).
template <uint16_t T>
inline void put(double x, char* cell)
{
    ds_detail::encode<T>(x, cell);
}

template <uint16_t T, class Cell>
inline void encode_as(int32_t n, const double* __restrict x, const uint8_t* __restrict mask, Cell cell)
{
    if constexpr (T == ST_DOUBLE) {
        if (mask) {
            // A cell left as it is gets its own bytes back: a select instead
            // of a branch that a mask of no pattern would mispredict.
            for (int32_t i = 0; i < n; ++i) {
                char* const c = cell(i);
                const uint64_t kept = ds_detail::load<uint64_t>(c);
                ds_detail::store(c, mask[i] ? std::bit_cast<uint64_t>(x[i]) : kept);
            }
            return;
        }
    }
    if (mask) {
        for (int32_t i = 0; i < n; ++i)
            if (mask[i]) put<T>(x[i], cell(i));
    } else {
        for (int32_t i = 0; i < n; ++i) put<T>(x[i], cell(i));
    }
}

template <class Cell>
inline void encode(uint16_t t, int32_t n, const double* __restrict x, const uint8_t* __restrict mask, Cell cell)
{
    switch (t) {
    case ST_DOUBLE: encode_as<ST_DOUBLE>(n, x, mask, cell); break;
    case ST_FLOAT: encode_as<ST_FLOAT>(n, x, mask, cell); break;
    case ST_LONG: encode_as<ST_LONG>(n, x, mask, cell); break;
    case ST_INT: encode_as<ST_INT>(n, x, mask, cell); break;
    case ST_BYTE: encode_as<ST_BYTE>(n, x, mask, cell); break;
    default:
        for (int32_t i = 0; i < n; ++i)
            if (!mask || mask[i]) ds_cell_encode_num(t, x[i], cell(i));
        break;
    }
}

// One cell of a double read and, where asked and the value differs as a
// number, stored: a select instead of a branch that a mask of no pattern
// would mispredict; an unchanged cell gets its own bytes back.
inline uint8_t update_double(char* c, double x, bool asked, double* old)
{
    const uint64_t bits = ds_detail::load<uint64_t>(c);
    const double was = std::bit_cast<double>(bits);
    const bool put = asked & !(x == was);
    *old = was;
    ds_detail::store(c, put ? std::bit_cast<uint64_t>(x) : bits);
    return put;
}

// The same over n doubles that lie back to back, every cell asked for.
void update_packed_doubles(char* __restrict cells, int32_t n, const double* __restrict x, double* __restrict old,
                           uint8_t* __restrict changed)
{
    const auto one = [cells, x, old, changed](int32_t i) {
        uint64_t bits;
        std::memcpy(&bits, cells + static_cast<size_t>(i) * sizeof(double), sizeof bits);
        const double was = std::bit_cast<double>(bits);
        const bool put = !(x[i] == was);
        old[i] = was;
        const uint64_t now = put ? std::bit_cast<uint64_t>(x[i]) : bits;
        std::memcpy(cells + static_cast<size_t>(i) * sizeof(double), &now, sizeof now);
        changed[i] = put;
    };
    // Runs of eight, which the compiler vectorizes whole; then the rest.
    const int32_t whole = n & ~7;
    for (int32_t j = 0; j < whole; j += 8)
        for (int32_t k = 0; k < 8; ++k) one(j + k);
    for (int32_t i = whole; i < n; ++i) one(i);
}

// Reading and storing in one pass: the old value of each cell, and the new
// one stored where it is asked for and differs as a number.
template <uint16_t T, class Cell>
inline void update_as(int32_t n, const double* __restrict x, const uint8_t* __restrict mask, double* __restrict old,
                      uint8_t* __restrict changed, Cell cell)
{
    if constexpr (T == ST_DOUBLE) {
        if (mask) {
            for (int32_t i = 0; i < n; ++i) changed[i] = update_double(cell(i), x[i], mask[i] != 0, old + i);
        } else {
            for (int32_t i = 0; i < n; ++i) changed[i] = update_double(cell(i), x[i], true, old + i);
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            char* const c = cell(i);
            const double was = ds_detail::decode<T>(c);
            const bool put = (!mask || mask[i]) && !(x[i] == was);
            old[i] = was;
            changed[i] = put;
            if (put) ds_detail::encode<T>(x[i], c);
        }
    }
}

template <class Cell>
inline void update(uint16_t t, int32_t n, const double* x, const uint8_t* mask, double* old, uint8_t* changed,
                   Cell cell)
{
    switch (t) {
    case ST_DOUBLE: update_as<ST_DOUBLE>(n, x, mask, old, changed, cell); break;
    case ST_FLOAT: update_as<ST_FLOAT>(n, x, mask, old, changed, cell); break;
    case ST_LONG: update_as<ST_LONG>(n, x, mask, old, changed, cell); break;
    case ST_INT: update_as<ST_INT>(n, x, mask, old, changed, cell); break;
    case ST_BYTE: update_as<ST_BYTE>(n, x, mask, old, changed, cell); break;
    default:
        for (int32_t i = 0; i < n; ++i) {
            char* const c = cell(i);
            old[i] = ds_cell_decode_num(t, c);
            changed[i] = (!mask || mask[i]) && !(x[i] == old[i]);
            if (changed[i]) ds_cell_encode_num(t, x[i], c);
        }
        break;
    }
}

// ---- Dropping observations ----------------------------------------------------------------

constexpr int32_t DROP_BLOCK = 512;

// Copies a record of n bytes; a short one word by word in line, a long one
// through memcpy.
inline void copy_record(char* dst, const char* src, size_t n)
{
    if (n > 64) {
        memcpy(dst, src, n);
        return;
    }
    size_t k = 0;
    for (; k + 8 <= n; k += 8) memcpy(dst + k, src + k, 8);
    for (; k < n; ++k) dst[k] = src[k];
}

}  // namespace

void ds_get_num_block(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, double* out)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    over_cells(walk_of(ds, v, first, n), [t, n, out](auto cell) { decode(t, n, out, cell); });
}

namespace {
template <class C>
void mark_differs(const char* cell, uint64_t stride, int32_t n, uint8_t* differs)
{
    C before = ds_detail::load<C>(cell - stride);
    for (int32_t i = 0; i < n; ++i) {
        const C now = ds_detail::load<C>(cell + static_cast<uint64_t>(i) * stride);
        differs[i] |= static_cast<uint8_t>(!(now == before));
        before = now;
    }
}
// Whether the n cells from cell, stride bytes apart, all equal v as
// numbers: cells of whole numbers by their bits, doubles by comparing.
template <class C>
inline bool all_equal(const char* cell, uint64_t stride, int32_t n, C v)
{
    if constexpr (std::is_integral_v<C>) {
        C bits = 0;
#pragma GCC unroll 16
        for (int32_t j = 0; j < n; ++j) bits |= static_cast<C>(ds_detail::load<C>(cell + static_cast<uint64_t>(j) * stride) ^ v);
        return bits == 0;
    } else {
        bool same = true;
#pragma GCC unroll 16
        for (int32_t j = 0; j < n; ++j) same &= ds_detail::load<C>(cell + static_cast<uint64_t>(j) * stride) == v;
        return same;
    }
}

// The positions i whose cell differs from the one before, into at; their
// count. Every position is written, the count moving on where it differs.
// Sixteen cells at a time; where the last sixteen held no change, the next
// sixteen are first compared with the cell before them alone, and passed
// over when they all equal it (long groups cost little more than a read
// per cell, short ones no second look). Grouped: each value's cells lie
// side by side, so a span whose last cell equals the cell before it holds
// no change; once LONG runs of sixteen in a row were passed over, spans of
// 16, 32, 64 ... cells are passed over on their last cell alone, and a
// long group costs a few reads (a group shorter than that, whose end the
// spans would mostly guess wrong, is read as without).
template <class C, bool Grouped>
int32_t changes(const char* cell, uint64_t stride, int32_t n, int32_t* at)
{
    constexpr int32_t RUN = 16, LONG = 8;
    C before = ds_detail::load<C>(cell - stride);
    int64_t k = 0, i = 0;
    bool dense = true;
    int32_t quiet = 0;  // runs passed over in a row
    while (i + RUN <= n) {
        if (!dense) {
            if (Grouped && quiet >= LONG) {
                int64_t span = RUN, passed = 0;
                while (i + passed + span <= n &&
                       ds_detail::load<C>(cell + static_cast<uint64_t>(passed + span - 1) * stride) == before) {
                    passed += span;
                    span *= 2;
                }
                if (passed > 0) {
                    i += passed;
                    cell += static_cast<uint64_t>(passed) * stride;
                    continue;
                }
            } else if (all_equal(cell, stride, RUN, before)) {
                ++quiet;
                i += RUN;
                cell += RUN * stride;
                continue;
            }
        }
        quiet = 0;
        const int64_t k0 = k;
        for (int32_t j = 0; j < RUN; j += 4) {
            const char* c = cell + static_cast<uint64_t>(j) * stride;
            const C a = ds_detail::load<C>(c), b = ds_detail::load<C>(c + stride);
            const C d = ds_detail::load<C>(c + 2 * stride), e = ds_detail::load<C>(c + 3 * stride);
            at[k] = static_cast<int32_t>(i + j);
            k += !(a == before);
            at[k] = static_cast<int32_t>(i + j + 1);
            k += !(b == a);
            at[k] = static_cast<int32_t>(i + j + 2);
            k += !(d == b);
            at[k] = static_cast<int32_t>(i + j + 3);
            k += !(e == d);
            before = e;
        }
        dense = k != k0;
        i += RUN;
        cell += RUN * stride;
    }
    for (; i < n; ++i, cell += stride) {
        const C now = ds_detail::load<C>(cell);
        at[k] = static_cast<int32_t>(i);
        k += !(now == before);
        before = now;
    }
    return static_cast<int32_t>(k);
}
}  // namespace

namespace {
template <bool Grouped>
int32_t changes_of(uint16_t t, const char* cell, uint64_t stride, int32_t n, int32_t* at)
{
    switch (t) {
    case ST_DOUBLE: return changes<double, Grouped>(cell, stride, n, at);
    case ST_LONG: return changes<int32_t, Grouped>(cell, stride, n, at);
    case ST_INT: return changes<int16_t, Grouped>(cell, stride, n, at);
    case ST_BYTE: return changes<int8_t, Grouped>(cell, stride, n, at);
    default: return -1;
    }
}
}  // namespace

int32_t ds_num_changes(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, int32_t* at, bool grouped)
{
    const char* run = ds_record_run(ds, first - 1, n + 1);
    if (run) {
        const uint64_t stride = ds->obs.width;
        const char* cell = run + stride + ds->var.off.p[v - 1];
        const uint16_t t = ds->var.typ.p[v - 1];
        const int32_t k = grouped ? changes_of<true>(t, cell, stride, n, at) : changes_of<false>(t, cell, stride, n, at);
        if (k >= 0) return k;
    }
    double before = ds_get_num(ds, v, first - 1);
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double now = ds_get_num(ds, v, first + static_cast<uint32_t>(i));
        at[k] = i;
        k += !(now == before);
        before = now;
    }
    return k;
}

void ds_num_differs(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, uint8_t* differs)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    // The cell before the first lies in the same run.
    const char* run = ds_record_run(ds, first - 1, n + 1);
    if (run) {
        const uint64_t stride = ds->obs.width;
        const char* cell = run + stride + ds->var.off.p[v - 1];
        switch (t) {
        case ST_DOUBLE: mark_differs<double>(cell, stride, n, differs); return;
        case ST_LONG: mark_differs<int32_t>(cell, stride, n, differs); return;
        case ST_INT: mark_differs<int16_t>(cell, stride, n, differs); return;
        case ST_BYTE: mark_differs<int8_t>(cell, stride, n, differs); return;
        default: break;
        }
    }
    double before = ds_get_num(ds, v, first - 1);
    for (int32_t i = 0; i < n; ++i) {
        const double now = ds_get_num(ds, v, first + static_cast<uint32_t>(i));
        differs[i] |= static_cast<uint8_t>(!(now == before));
        before = now;
    }
}

void ds_get_num_rows(const dsadf* ds, const uint32_t* vars, int32_t nv, uint32_t first, int32_t n, double* out,
                     int64_t ld)
{
    bool doubles = true;
    for (int32_t j = 0; j < nv; ++j) doubles &= ds->var.typ.p[vars[j] - 1] == ST_DOUBLE;
    const uint64_t stride = ds->obs.width;
    const uint32_t last = first + static_cast<uint32_t>(n) - 1;
    // A run of records of one segment at a time.
    for (uint32_t o = first; o <= last;) {
        const uint32_t len = ds_record_run_length(ds, o, last);
        const char* const base = ds_record_ptr(ds, o);
        double* const dst = out + static_cast<int64_t>(o - first) * ld;
        if (doubles) {
            constexpr int32_t CHUNK = 64;  // the offsets of so many variables at a time
            int32_t off[CHUNK];
            for (int32_t j0 = 0; j0 < nv; j0 += CHUNK) {
                const int32_t m = nv - j0 < CHUNK ? nv - j0 : CHUNK;
                for (int32_t j = 0; j < m; ++j) off[j] = ds->var.off.p[vars[j0 + j] - 1];
                for (uint32_t i = 0; i < len; ++i) {
                    const char* rec = base + i * stride;
                    double* row = dst + static_cast<int64_t>(i) * ld + j0;
                    for (int32_t j = 0; j < m; ++j) row[j] = ds_detail::load<double>(rec + off[j]);
                }
            }
        } else {
            for (int32_t j = 0; j < nv; ++j) {
                const int32_t off = ds->var.off.p[vars[j] - 1];
                decode_strided(ds->var.typ.p[vars[j] - 1], static_cast<int32_t>(len), dst + j, ld,
                               [base, stride, off](int32_t i) { return base + static_cast<uint64_t>(i) * stride + off; });
            }
        }
        if (o + len - 1 >= last) break;
        o += len;
    }
}

const char* ds_num_rows_in_place(const dsadf* ds, const uint32_t* vars, int32_t nv, uint32_t first, int32_t n,
                                 uint64_t* stride)
{
    if (nv < 1) return nullptr;
    const int32_t off = ds->var.off.p[vars[0] - 1];
    for (int32_t j = 0; j < nv; ++j)
        if (ds->var.typ.p[vars[j] - 1] != ST_DOUBLE || ds->var.off.p[vars[j] - 1] != off + 8 * j) return nullptr;
    const char* run = ds_record_run(ds, first, n);
    if (!run) return nullptr;
    *stride = ds->obs.width;
    return run + off;
}

void ds_set_num_block(dsadf* ds, uint32_t v, uint32_t first, int32_t n, const double* x, const uint8_t* mask)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    over_cells(walk_of(ds, v, first, n), [t, n, x, mask](auto cell) { encode(t, n, x, mask, cell); });
}

void ds_encode_num_cells(uint16_t t, int32_t n, const double* x, char* cells, uint64_t stride)
{
    encode(t, n, x, nullptr, [cells, stride](int32_t i) { return cells + static_cast<uint64_t>(i) * stride; });
}

void ds_update_num_block(dsadf* ds, uint32_t v, uint32_t first, int32_t n, const double* x, const uint8_t* mask,
                         double* old, uint8_t* changed)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    const cell_walk w = walk_of(ds, v, first, n);
    if (t == ST_DOUBLE && !mask && w.run && w.stride == sizeof(double)) {
        // Records of one double, back to back: the cells are an array, and
        // the loop over them one the compiler turns into vector code.
        update_packed_doubles(w.run, n, x, old, changed);
        return;
    }
    over_cells(walk_of(ds, v, first, n),
               [t, n, x, mask, old, changed](auto cell) { update(t, n, x, mask, old, changed, cell); });
}

void ds_drop_obs_flagged(dsadf* ds, const uint8_t* gone)
{
    const uint32_t N = ds->obs.N_ > 0 ? ds->obs.N_ - 1 : 0;
    for (uint32_t v = 1; v <= ds->var.K; ++v) {
        if (ds->var.typ.p[v - 1] != ST_STRL) continue;
        for (uint32_t o = 1; o <= N; ++o) {
            if (!gone[o - 1]) continue;
            if (dsablobdf* h = ds_strl_blob(ds, v, o)) {
                strl_blob_free(h);
                ds_set_strl_blob(ds, v, o, nullptr);
            }
        }
    }
    // A block at a time: where the block's records and the places they go
    // are each one run of a segment, the addresses step by the record width
    // instead of being looked up per observation.
    const size_t lrec = ds->obs.lrec;
    const uint64_t width = ds->obs.width;
    uint32_t to = 1;
    for (uint32_t o = 1; o <= N;) {
        const int32_t n = N - o + 1 < DROP_BLOCK ? static_cast<int32_t>(N - o + 1) : DROP_BLOCK;
        const uint8_t* out = gone + (o - 1);
        int32_t kept = 0;
        for (int32_t i = 0; i < n; ++i) kept += !out[i];
        const char* src = ds_record_run(ds, o, n);
        char* dst = kept > 0 ? ds_record_run(ds, to, kept) : nullptr;
        if (src && dst) {
            for (int32_t i = 0; i < n; ++i, src += width) {
                if (out[i]) continue;
                if (dst != src) copy_record(dst, src, lrec);
                dst += width;
            }
        } else {
            uint32_t t = to;
            for (int32_t i = 0; i < n; ++i) {
                if (out[i]) continue;
                const uint32_t from = o + static_cast<uint32_t>(i);
                if (t != from) memcpy(ds_record_ptr(ds, t), ds_record_ptr(ds, from), lrec);
                ++t;
            }
        }
        to += static_cast<uint32_t>(kept);
        o += static_cast<uint32_t>(n);
    }
    ds_trunc_obs_raw(ds, to - 1);
    ds_downsize(ds);
}

namespace {

// A stamp as the bytes its cell gets.
struct stamp_bytes {
    int32_t off;
    int32_t width;
    char bytes[8];
};

// Destination records one thread writes at a time, and records between two
// polls of Break: a round is a few milliseconds of copying.
constexpr uint64_t COPY_PIECE = uint64_t{1} << 16;
constexpr uint64_t COPY_ROUND = COPY_PIECE * 32;

// Counts n records (at most a round) toward the event poll; true when
// Break was pressed.
bool copies_break(uint64_t n)
{
    const auto k = static_cast<int32_t>(n);
    poll_counter = poll_counter > INT32_MAX - k ? INT32_MAX : poll_counter + k;
    if (poll_counter >= poll_every_fast) util_poll_events();
    return break_flag != 0;
}

// Copies d0 .. d1 - 1 (numbered from 0 among the copies, which start at
// observation base) from their sources. A run of destinations within one
// segment steps by the record width.
void write_copies(dsadf* ds, uint32_t base, uint32_t first, int64_t n, const uint32_t* ends,
                  const std::vector<stamp_bytes>& stamps, uint64_t d0, uint64_t d1)
{
    const size_t lrec = ds->obs.lrec;
    const uint64_t width = ds->obs.width;
    int64_t i = std::upper_bound(ends, ends + n, d0) - ends;
    for (uint64_t d = d0; d < d1;) {
        const uint32_t o = base + static_cast<uint32_t>(d);
        const uint64_t stop = d + ds_record_run_length(ds, o, base + static_cast<uint32_t>(d1 - 1));
        char* dst = ds_record_ptr(ds, o);
        while (d < stop) {
            while (ends[i] <= d) ++i;  // sources without copies
            const char* src = ds_record_ptr(ds, first + static_cast<uint32_t>(i));
            const uint64_t upto = std::min<uint64_t>(ends[i], stop);
            for (; d < upto; ++d, dst += width) {
                copy_record(dst, src, lrec);
                for (const stamp_bytes& s : stamps) memcpy(dst + s.off, s.bytes, static_cast<size_t>(s.width));
            }
        }
    }
}

}  // namespace

int32_t ds_append_copies(dsadf* ds, uint32_t first, int64_t n, const uint32_t* ends, const ds_cell_stamp* stamps,
                         int32_t nstamps)
{
    const uint64_t total = ends[n - 1];
    if (total == 0) return 0;
    std::vector<uint32_t> strls;
    std::vector<stamp_bytes> marks;
    try {
        for (uint32_t v = 1; v <= ds->var.K; ++v)
            if (ds->var.typ.p[v - 1] == ST_STRL) strls.push_back(v);
        for (int32_t k = 0; k < nstamps; ++k) {
            stamp_bytes s{ds_var_offset(ds, stamps[k].v), ds_type_width(ds_var_type(ds, stamps[k].v)), {}};
            ds_cell_encode_num(ds_var_type(ds, stamps[k].v), stamps[k].value, s.bytes);
            marks.push_back(s);
        }
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    const uint32_t old_n = ds->obs.N_ ? ds->obs.N_ - 1 : 0;
    if (int32_t rc = ds_add_obs(ds, static_cast<int64_t>(total), 0)) return rc;
    const uint32_t base = old_n + 1;

    if (strls.empty()) {
        // Each piece writes records of its own and reads only the sources.
        for (uint64_t r = 0; r < total; r += COPY_ROUND) {
            const uint64_t m = std::min(COPY_ROUND, total - r);
            if (copies_break(m)) {
                ds_trunc_obs(ds, old_n);
                return 1;
            }
            par_for(static_cast<int64_t>(m), static_cast<int64_t>(COPY_PIECE), [&](int64_t, int64_t lo, int64_t hi) {
                write_copies(ds, base, first, n, ends, marks, r + static_cast<uint64_t>(lo),
                             r + static_cast<uint64_t>(hi));
            });
        }
        return 0;
    }

    // A copied strL cell names its source's holder: it is cleared and given
    // a reference of its own, one record at a time on this thread (the
    // references are counted in the dataset's list). The records not yet
    // written hold no holder (ds_add_obs cleared them), so removing the
    // copies after a failure releases only what the copies own.
    const size_t lrec = ds->obs.lrec;
    int64_t i = 0;
    for (uint64_t d = 0; d < total; ++d) {
        while (ends[i] <= d) ++i;
        const uint32_t from = first + static_cast<uint32_t>(i), to = base + static_cast<uint32_t>(d);
        char* dst = ds_record_ptr(ds, to);
        memcpy(dst, ds_record_ptr(ds, from), lrec);
        for (const stamp_bytes& s : marks) memcpy(dst + s.off, s.bytes, static_cast<size_t>(s.width));
        for (size_t k = 0; k < strls.size(); ++k) {
            ds_set_strl_blob(ds, strls[k], to, nullptr);
            if (int status = ds_strl_copy(ds, strls[k], to, strls[k], from)) {
                for (size_t j = k + 1; j < strls.size(); ++j) ds_set_strl_blob(ds, strls[j], to, nullptr);
                ds_trunc_obs(ds, old_n);
                return err_dsa_rc(status);
            }
        }
        if (copies_break(1)) {
            ds_trunc_obs(ds, old_n);
            return 1;
        }
    }
    return 0;
}
