#include "data/sortidx.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/events.h"
#include "data/cells.h"
#include "data/strl.h"

namespace {

// The bytes of a string key and their count.
struct str_key {
    const char* p;
    int64_t n;
};

inline bool str_less(const str_key& a, const str_key& b)
{
    const int c = memcmp(a.p, b.p, static_cast<size_t>(std::min(a.n, b.n)));
    return c < 0 || (c == 0 && a.n < b.n);
}

// A bottom-up merge sort of the positions 0..n-1 by less: stable, and it
// polls for Break by the count of elements merged. False on Break (order
// then undefined).
template <class Less>
bool merge_sort(std::vector<int32_t>& a, Less less)
{
    const size_t n = a.size();
    std::vector<int32_t> tmp(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) tmp[k++] = less(a[j], a[i]) ? a[j++] : a[i++];
            while (i < mid) tmp[k++] = a[i++];
            while (j < hi) tmp[k++] = a[j++];
            poll_counter += static_cast<int32_t>(hi - lo);
            if (poll_counter >= poll_every_slow) {
                util_poll_events();
                if (break_flag) return false;
            }
        }
        a.swap(tmp);
    }
    return true;
}

int32_t sort_index(dsadf* ds, uint32_t keyvar, uint32_t idxvar, uint32_t first, uint32_t last)
{
    const uint32_t n = last - first + 1;
    const uint32_t nobs = ds_N;
    std::vector<double> obs(n);  // the index values as read
    std::vector<uint8_t> valid(n);
    for (uint32_t i = 0; i < n; ++i) {
        const double o = ds_get_num(ds, idxvar, first + i);
        obs[i] = o;
        valid[i] = o >= 1 && o <= nobs && o == static_cast<double>(static_cast<uint32_t>(o));
    }
    std::vector<int32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i);

    // Invalid observation numbers after all others, among themselves in
    // their old order.
    auto ranked = [&](auto key_less) {
        return [&, key_less](int32_t a, int32_t b) {
            if (!valid[a] || !valid[b]) return valid[a] > valid[b];
            return key_less(a, b);
        };
    };

    bool done;
    const uint16_t type = ds->var.typ.p[keyvar - 1];
    if (ds_is_numeric(type)) {
        std::vector<double> key(n);
        for (uint32_t i = 0; i < n; ++i)
            key[i] = valid[i] ? ds_get_num(ds, keyvar, static_cast<uint32_t>(obs[i])) : 0;
        done = merge_sort(order, ranked([&](int32_t a, int32_t b) { return key[a] < key[b]; }));
    } else {
        std::vector<str_key> key(n, str_key{"", 0});
        for (uint32_t i = 0; i < n; ++i) {
            if (!valid[i]) continue;
            const uint32_t o = static_cast<uint32_t>(obs[i]);
            if (type == ST_STRL) {
                dsablobdf* holder;
                strl_gso* value;
                ds_get_strl(ds, keyvar, o, &holder, &value);
                const char* bytes = strl_gso_bytes(value);
                key[i].p = bytes;
                key[i].n = value->type == STRL_POOLED ? static_cast<int64_t>(strlen(bytes))
                                                      : strl_textlen(value->type, value->storlen);
            } else {
                const char* cell = ds_cell_ptr(ds, keyvar, o);
                key[i].p = cell;
                key[i].n = static_cast<int64_t>(strnlen(cell, static_cast<size_t>(ds_type_width(type))));
            }
        }
        done = merge_sort(order, ranked([&](int32_t a, int32_t b) { return str_less(key[a], key[b]); }));
    }
    if (!done) return 1;
    for (uint32_t i = 0; i < n; ++i) ds_set_num(ds, idxvar, first + i, obs[static_cast<size_t>(order[i])]);
    return 0;
}

}  // namespace

int32_t dm_sort_idx_var(const syn_block* ctx, int32_t keyvar, int32_t idxvar, int32_t first, int32_t last)
{
    (void)ctx;
    dsadf* ds = ds_current;
    if (!ds) return 198;
    const int64_t K = ds->var.K;
    if (keyvar < 1 || keyvar > K || idxvar < 1 || idxvar > K) return 198;
    if (first >= last) return 0;
    if (first < 1 || last > static_cast<int64_t>(ds_N)) return 198;
    try {
        return sort_index(ds, static_cast<uint32_t>(keyvar), static_cast<uint32_t>(idxvar),
                          static_cast<uint32_t>(first), static_cast<uint32_t>(last));
    } catch (const std::bad_alloc&) {
        return 909;
    }
}
