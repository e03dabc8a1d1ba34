// The handle a new paragraph or table of the PDF store gets.
#pragma once
#include <cstdint>
#include <map>

// The largest handle in use plus 1, or 0 for an empty map; when that is not
// below limit, the lowest free handle from 0 instead, and only when none is
// free below limit the largest plus 1 (which the builder then refuses).
template <class V>
int32_t pdf_store_next_handle(const std::map<int32_t, V>& m, int32_t limit)
{
    if (m.empty()) return 0;
    const int32_t last = m.rbegin()->first;
    if (last < limit - 1) return last + 1;
    int32_t want = 0;
    for (const auto& kv : m) {
        if (kv.first < want) continue;
        if (kv.first > want || want >= limit) break;
        ++want;
    }
    return want < limit ? want : last + 1;
}
