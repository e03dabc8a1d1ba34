/*
 * Filters the standard delimiters into a static buffer on first use, then reuses it.
 */
#include "data/cmd/delims.h"

#include "core/tokenizer.h"

const char* dm_delims_no_tilde()
{
    static char set[64];
    if (!set[0]) {
        char* d = set;
        for (const char* s = tok_delims_std; *s; ++s)
            if (*s != '~') *d++ = *s;
        *d = 0;
    }
    return set;
}
