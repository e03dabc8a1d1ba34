// String elements as the byte-oriented built-ins read and write them: an
// array's element by its stored length (NUL bytes count), a view's element
// through the view accessor (at most the first 2,045 bytes of a cell, up to
// its first NUL); results built slot by slot, an empty text leaving the
// slot empty.
#pragma once
#include <cstdint>
#include <cstring>

#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

struct tlb_sv {
    const char* p;
    int64_t n;
};

// Element k (row-major) of a string value; buf holds TL_VIEW_STRBUF + 1
// bytes and is used only for a view.
inline tlb_sv tlb_str_elem(const tl_matrix* v, int64_t k, char* buf)
{
    if (v->cu3 == 0) {
        const void* s = static_cast<void* const*>(v->data)[k];
        return {tl_str_bytes(s), tl_str_len(s)};
    }
    const char* t = tl_view_get_str_lin(v, k, buf);
    return {t, static_cast<int64_t>(std::strlen(t))};
}

// Stores n bytes as element k of the string array r; false (3900 set)
// when memory ran out.
inline bool tlb_str_put(tl_matrix* r, int64_t k, const char* p, int64_t n)
{
    return tl_str_set(static_cast<void**>(r->data), k, p, n) == 0;
}
