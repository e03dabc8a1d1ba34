// Destroys everything on the Trelm heap and empties its caches, so that
// each test starts from an empty heap and leaves nothing behind; and puts
// the machine's registers back to their start.
#pragma once
#include <vector>

#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

inline void clear_heap()
{
    std::vector<void*> all;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) all.push_back(f);
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) all.push_back(v);
    for (void* p : all) tl_destroy_any(p);
    tl_heap_release_caches();
}

inline void reset_machine()
{
    tl_call_depth = -1;
    tl_stmt_level = 0;
    clear_heap();
    tl_heap_init();
    tl_errcode = tl_first_errcode = 0;
    t_albytes = 0;
}
