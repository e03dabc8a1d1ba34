// The bytes as a file of matrix-language values: each value read through
// the file handles is written back and must read again; nothing may be
// left behind, cycles included.
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "core/object_store.h"
#include "harness.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_value.h"

namespace {

// Frees a value and everything its pointers reach, cycles included.
void free_graph(tl_matrix* top)
{
    // Serves as list and work queue at once: it grows during the loop, hence the index. With a
    // pointing to b and b back to a, b is added once, a is refused by seen, and the loop ends at
    // two.
    std::vector<tl_matrix*> all{top};
    std::unordered_set<tl_matrix*> seen{top};
    for (size_t i = 0; i < all.size(); ++i) {
        tl_matrix* m = all[i];
        if (m->cu3 != 0 || (m->cu2 != TL_POINTER && m->cu2 != TL_STRUCT && m->cu2 != TL_CLASS)) continue;
        auto** slots = static_cast<void**>(m->data);
        // Widened before multiplying, as 65536 by 65536 exceeds 32 bits.
        const int64_t n = int64_t(m->u1) * m->u2;
        for (int64_t k = 0; k < n; ++k) {
            auto* t = static_cast<tl_matrix*>(slots[k]);
            // Once every slot is cleared, no listed value refers to another, so the order of
            // freeing does not matter. A target of another kind is unlinked but not freed.
            slots[k] = nullptr;
            if (t && obj_kind_of(t) == TL_KIND_VALUE && seen.insert(t).second) all.push_back(t);
        }
    }
    for (tl_matrix* m : all) tl_free_matrix(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    // Taken before any file is opened, so the final comparison needs both the handles closed and
    // the values freed.
    const int64_t before = tl_heap_count();
    fuzz_write_file("fz.val", data, size);
    const int32_t in = tl_fopen("fz.val", "r", 0, 1);
    if (in < 0) abort();
    for (int i = 0; i < 4; ++i) {
        tl_matrix* v = nullptr;
        const int32_t rc = tl_fgetmatrix(in, &v, i & 1);
        if ((rc == 0) != (v != nullptr)) abort();
        if (rc != 0) break;
        const int32_t out = tl_fopen("copy.val", "w", 0, 1);
        if (out < 0 || tl_fputmatrix(out, v) != 0) abort();
        // Closed before the copy is opened for reading, so that all of it has been written.
        tl_fclose(out);
        const int32_t back = tl_fopen("copy.val", "r", 0, 1);
        tl_matrix* w = nullptr;
        // Compares the element type and both dimensions, not the contents.
        if (tl_fgetmatrix(back, &w, 1) != 0 || w->cu2 != v->cu2 || w->u1 != v->u1 || w->u2 != v->u2) abort();
        tl_fclose(back);
        free_graph(w);
        free_graph(v);
        std::remove("copy.val");
    }
    tl_fclose(in);
    if (tl_heap_count() != before) abort();
    return 0;
}
