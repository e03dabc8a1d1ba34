// Paths of the matrix language's directory built-ins.
#include "trelm/builtins/files/tlb_path.h"

#include <unistd.h>

#include <cstring>

#include "core/strutil.h"

int32_t tlb_path_expand_home(char* path, size_t size)
{
    if (!path || !*path) return 0;
    return util_expand_tilde_n(path, size, 0) ? 3602 : 0;
}

int32_t tlb_path_chdir(char* path, size_t size)
{
    if (!*path) {
        // "~" and its terminating zero need two bytes.
        if (size < 2) return 3602;
        strcpy(path, "~");
    }
    // strcmp compares whole strings, so "../a" still goes through the expansion, which rewrites
    // path in place before chdir sees it.
    if (strcmp(path, ".") != 0 && strcmp(path, "..") != 0)
        if (tlb_path_expand_home(path, size)) return 3602;
    return chdir(path) == 0 ? 0 : 1;
}
