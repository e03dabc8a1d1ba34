#include "help/results_ring.h"

#include "core/out_record.h"
#include "core/settings.h"
#include "help/line_ring.h"

namespace {
circbufdf* ring = nullptr;
bool tried = false;
bool last_partial = false;
}  // namespace

circbufdf* view_results_ring()
{
    if (!ring && !tried) {
        tried = true;
        ring = view_ring_new(set_scrollbufsize, nullptr);
        if (!ring) ring = view_ring_new(10240, nullptr);
    }
    return ring;
}

void view_results_feed(const uint8_t* record, int op)
{
    if (op != 1 && op != 2) return;
    circbufdf* r = view_results_ring();
    if (!r) return;
    const int32_t n = static_cast<int32_t>(out_get16(record + OUT_REC_TOTAL));
    // A line larger than the whole ring is not kept.
    if (last_partial) view_ring_replace_last(r, record, n);
    else view_ring_append(r, record, n);
    last_partial = op == 2;
}

int32_t view_results_lines(int32_t (*each)(void* user, const uint8_t* record), void* user)
{
    circbufdf* r = view_results_ring();
    if (!r) return -1;
    for (int32_t k = r->first; k < r->next; ++k) {
        const uint8_t* rec = view_ring_line(r, k, nullptr);
        if (!rec) continue;
        if (int32_t rc = each(user, rec)) return rc;
    }
    return 0;
}
