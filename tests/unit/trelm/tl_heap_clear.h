// Destroys everything on the Trelm heap and empties its caches, so that
// each test starts from an empty heap and leaves nothing behind.
#pragma once
#include <vector>

#include "trelm/tl_funcstore.h"
#include "trelm/tl_value.h"

inline void clear_heap()
{
    std::vector<void*> all;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) all.push_back(f);
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) all.push_back(v);
    for (void* p : all) tl_destroy_any(p);
    tl_heap_release_caches();
}
