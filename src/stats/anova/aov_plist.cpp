#include "stats/anova/aov_plist.h"

#include <cstring>


namespace {
const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }
}  // namespace

int16_t util_read_i16(const void* p)
{
    int16_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void util_write_i16(void* p, int32_t value)
{
    const auto v = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
    memcpy(p, &v, sizeof v);
}

int32_t util_read_i32(const void* p)
{
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void util_write_i32(void* p, int32_t value) { memcpy(p, &value, sizeof value); }

void util_memcpy(void* dst, const void* src, size_t n)
{
    if (n) memmove(dst, src, n);
}

int64_t util_plist_next(const void* list, int64_t offset)
{
    const int64_t at = offset < 0 ? 0 : offset + util_read_i32(bytes(list) + offset);
    return util_read_i32(bytes(list) + at) == 0 ? -1 : at;
}

int64_t util_plist_size(const void* list)
{
    int64_t at = 0;
    for (int32_t len; (len = util_read_i32(bytes(list) + at)) != 0;) at += len;
    return at + 4;
}

int64_t util_plist_find(const void* list, int16_t key)
{
    for (int64_t at = util_plist_next(list, -1); at >= 0; at = util_plist_next(list, at))
        if (util_read_i16(bytes(list) + at + 8) == key) return at;
    return -1;
}
