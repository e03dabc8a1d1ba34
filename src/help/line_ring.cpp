// The ring of rendered output lines. Nothing is allocated after creation;
// fetching walks slot headers from the nearest known record.
#include "help/line_ring.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps numbered output lines in a circular byte area, dropping the oldest to make room. Appending
// evicts whatever the new record and the write slot after it would overlay, then advances the
// write slot; when the tail is too short, writing restarts at the beginning and leaves a marker
// behind. Replacing the newest line steps the write slot back and appends again. Fetching follows
// the length links in either direction, so links and line numbers must change together.
constexpr int32_t KEEP = -3;  // set_slot: leave the field as it is

int32_t get_prev(const uint8_t* slot)
{
    int32_t v;
    memcpy(&v, slot, 4);
    return v;
}

int32_t get_len(const uint8_t* slot)
{
    int32_t v;
    memcpy(&v, slot + 4, 4);
    return v;
}

void set_slot(uint8_t* slot, int32_t prev, int32_t len)
{
    if (prev != KEEP) memcpy(slot, &prev, 4);
    if (len != KEEP) memcpy(slot + 4, &len, 4);
}

int64_t padded(int64_t n) { return (n + 7) & ~int64_t{7}; }

// The record before the one whose slot (or the write slot) is at s; null
// when none precedes.
uint8_t* prev_record(const circbufdf* r, uint8_t* s)
{
    int32_t p = get_prev(s);
    if (p == -2) {
        // The record at the start of the area has no neighbour just below it; the wrap slot still
        // holds the true previous length.
        s = r->wrap;
        p = get_prev(s);
    }
    if (p < 0) return nullptr;
    return s - 8 - padded(p);
}

}  // namespace

circbufdf* view_ring_new(int32_t size, void* mem)
{
    if (mem) {
        if (size < RING_MIN_SIZE) return nullptr;
        auto* r = static_cast<circbufdf*>(mem);
        r->begin = static_cast<uint8_t*>(mem) + sizeof(circbufdf);
        // Here size includes the header: 1000 bytes of caller's memory leave 936 for data, while
        // the allocating path below adds the header on top.
        r->end = r->begin + ((size - static_cast<int32_t>(sizeof(circbufdf))) & ~7);
        r->alloc_size = 0;
        r->oldest = r->cached = r->wrap = nullptr;
        r->write = r->begin;
        set_slot(r->write, -1, -1);
        r->first = r->next = 1;
        r->cached_no = 0;
        return r;
    }
    if (size < RING_MIN_SIZE) size = RING_MIN_SIZE;
    const int64_t total = static_cast<int64_t>(sizeof(circbufdf)) + (size & ~7);
    void* block = malloc(static_cast<size_t>(total));
    if (!block) return nullptr;
    circbufdf* r = view_ring_new(static_cast<int32_t>(total), block);
    r->alloc_size = static_cast<int32_t>(total);
    return r;
}

void view_ring_free(circbufdf* r)
{
    if (r && r->alloc_size) free(r);
}

uint8_t* view_ring_next(const circbufdf* r, const uint8_t* rec)
{
    uint8_t* s = const_cast<uint8_t*>(rec) + 8 + padded(get_len(rec));
    // Tested before the wrap marker is looked for and again after the jump, since the write slot
    // may itself be at the start.
    if (s == r->write) return nullptr;
    if (get_len(s) == -2) s = r->begin;
    return s == r->write ? nullptr : s;
}

void view_ring_evict(circbufdf* r, const uint8_t* lo, const uint8_t* hi)
{
    auto inside = [lo, hi](const uint8_t* p) { return lo <= hi ? (p >= lo && p < hi) : (p >= lo || p < hi); };
    while (r->oldest && inside(r->oldest)) {
        r->first++;
        r->oldest = view_ring_next(r, r->oldest);
        // Its link still gives the length of the evicted record; -1 stops backward walks here.
        if (r->oldest) set_slot(r->oldest, -1, KEEP);
    }
}

int32_t view_ring_append(circbufdf* r, const void* bytes, int32_t n)
{
    // The changes below may evict or overwrite the cached record, so the pointer is dropped first.
    r->cached = nullptr;
    if (n < 0) return 0;
    // The 16 covers two slots, the record's own and the write slot that must follow it: n = 5
    // needs 24 bytes, though write advances by 16.
    const int64_t room = padded(n) + 16;
    if (r->write + room > r->end) {
        if (r->begin + room > r->end) return 0;
        // These records lie between the write slot and the old wrap slot, so they must go before
        // wrap is moved.
        view_ring_evict(r, r->write + 8, r->end);
        set_slot(r->write, KEEP, -2);
        r->wrap = r->write;
        view_ring_evict(r, r->begin, r->begin + 8);
        r->write = r->begin;
        set_slot(r->write, -2, -1);
    }
    view_ring_evict(r, r->write + 8, r->write + room);
    const bool empty = r->oldest == nullptr;
    uint8_t* rec = r->write;
    set_slot(rec, empty ? -1 : KEEP, n);
    if (n) memcpy(rec + 8, bytes, static_cast<size_t>(n));
    r->write = rec + 8 + padded(n);
    set_slot(r->write, n, -1);
    if (empty) {
        r->oldest = rec;
        r->first = r->next;
    }
    return r->next++;
}

int32_t view_ring_replace_last(circbufdf* r, const void* bytes, int32_t n)
{
    r->cached = nullptr;
    uint8_t* newest = r->oldest ? prev_record(r, r->write) : nullptr;
    if (newest) {
        r->next--;
        if (newest == r->oldest) {
            r->oldest = nullptr;
            r->write = r->begin;
            set_slot(r->write, -1, -1);
            r->first = r->next;
        } else {
            r->write = newest;
            // The link backwards is kept, be it a length or -2, so the record appended here still
            // leads to the one before.
            set_slot(r->write, KEEP, -1);
        }
    }
    return view_ring_append(r, bytes, n);
}

const uint8_t* view_ring_line(circbufdf* r, int32_t k, int32_t* len)
{
    if (len) *len = 0;
    if (!r->oldest || k < r->first || k >= r->next) return nullptr;
    uint8_t* at;
    int32_t no;
    int32_t dist;
    if (k - r->first < r->next - k) {
        at = r->oldest;
        no = r->first;
        dist = k - r->first;
    } else {
        at = r->write;
        no = r->next;
        dist = r->next - k;
    }
    if (r->cached) {
        const int32_t d = r->cached_no > k ? r->cached_no - k : k - r->cached_no;
        if (d < dist) {
            at = r->cached;
            no = r->cached_no;
        }
    }
    while (no < k) {
        at = view_ring_next(r, at);
        ++no;
    }
    while (no > k) {
        at = prev_record(r, at);
        --no;
    }
    r->cached = at;
    r->cached_no = k;
    if (len) *len = get_len(at);
    return at + 8;
}
