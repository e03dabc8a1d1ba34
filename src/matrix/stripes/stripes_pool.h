// Inside the stripe modules: the text pool of a stripe and the typed views
// of its tables. The pool is one object of the companion kind: an 8-byte
// count of bytes used, then strings and 8-aligned blocks by offset. Any
// pool_add or pool_alloc may move the pool, so pointers into it are taken
// again after each.
#pragma once
#include <cstdint>
#include <cstring>

#include "matrix/stripes/stripes.h"

namespace ms_pool {

char* base(const ms_stripe* s);  // first byte after the count; null without a pool
const char* str(const ms_stripe* s, int32_t off);
int32_t add(ms_stripe* s, const char* text);       // -1 without memory
int32_t alloc(ms_stripe* s, int64_t bytes);        // zeroed, 8-aligned; -1 without memory

inline ms_elem* elems(ms_stripe* s) { return reinterpret_cast<ms_elem*>(s + 1); }
inline const ms_elem* elems(const ms_stripe* s) { return reinterpret_cast<const ms_elem*>(s + 1); }
inline ms_eq* eqs(ms_stripe* s) { return reinterpret_cast<ms_eq*>(elems(s) + s->capacity); }
inline const ms_eq* eqs(const ms_stripe* s) { return reinterpret_cast<const ms_eq*>(elems(s) + s->capacity); }

template <class T> T* at(const ms_stripe* s, int32_t off)
{
    char* b = base(s);
    return b && off >= 0 ? reinterpret_cast<T*>(b + off) : nullptr;
}
inline ms_namerec* rec(const ms_stripe* s, int32_t r) { return at<ms_namerec>(s, s->rec_off) + r; }

// A new name record of kind (op and name offsets given): its index or -1.
int32_t new_rec(ms_stripe* s, uint32_t kind, int32_t op_off, int32_t name_off, bool hashed);
// The hash of (kind, op, name) and the first probe slot.
uint32_t key(uint32_t kind, const char* op, const char* name);
int32_t* hash(const ms_stripe* s);
// Places every hashed record again (after a key changed): false never.
bool rehash(ms_stripe* s);
// The bytes of the pool in use.
int64_t used(const ms_stripe* s);

// Whether text names (op, name) equal: a missing operator equals "".
inline bool same(const char* a, const char* b) { return strcmp(a ? a : "", b ? b : "") == 0; }

}  // namespace ms_pool

int32_t ms_user_version();  // the user's version x 100

namespace ms_pool {
// Where element i keeps its mean (which 0) or sum of weights (1): null
// where nothing is kept.
double* stat_slot(const ms_stripe* s, int32_t i, int which);
// Level k of factor record r: its mean (which 0) or sum of weights (1).
double* level_stat(const ms_stripe* s, int32_t r, int32_t k, int which);
// The coding operators and base levels of a spec's factor parts checked
// against the stripe's records and each other: 0, or 198 after the message.
int32_t check_marks(const ms_stripe* s, const ms_spec* spec);
}  // namespace ms_pool
