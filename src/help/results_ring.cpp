#include "help/results_ring.h"

#include "help/line_ring.h"
#include "help/text_window.h"
#include "help/win_sink.h"

// The ring is the Results window record's buffer: what the window shows,
// translate @Results reads, and cls replaces.
circbufdf* view_results_ring() { return win_results_ring(); }

void view_results_feed(const uint8_t* record, int op)
{
    if (op != 1 && op != 2) return;
    win_sink(win_results(), record, op);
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
