/*
 * Copies one length-prefixed record into a caller's buffer, cutting it at UTIL_RECORD_MAX bytes.
 */
#include "data/record_sink.h"

#include <cstring>

int32_t util_copy_rendered_record(void* dst, const uint8_t* record, int op)
{
    if (op != 1 || !record) return 0;
    uint16_t len;
    memcpy(&len, record, sizeof len);
    if (len > UTIL_RECORD_MAX) len = UTIL_RECORD_MAX;
    memcpy(dst, record, len);
    return 0;
}
