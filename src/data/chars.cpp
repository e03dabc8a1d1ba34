#include "data/chars.h"

char* dm_char_get_n(const char*, const char*, char* dst, size_t n)
{
    if (n > 0) dst[0] = 0;
    return dst;
}
