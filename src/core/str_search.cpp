#include "core/str_search.h"

#include <cstring>

int str_contains(const char* text, const char* pattern)
{
    if (!*pattern) return 1;
    const size_t n = std::strlen(pattern);
    // Find the pattern's first byte, then compare the whole pattern there.
    for (const char* p = std::strchr(text, *pattern); p; p = std::strchr(p + 1, *pattern))
        if (std::strncmp(p, pattern, n) == 0) return 1;
    return 0;
}
