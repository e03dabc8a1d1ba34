// Paths of the matrix language's directory built-ins: home-directory
// expansion and changing the working directory.
#pragma once
#include <cstddef>
#include <cstdint>

// Rewrites a leading "~" (HOME) or "~user" (that user's home directory;
// left as written when there is no such user) in place. A trailing period
// is kept: "a/.." names the parent of a, not a. 0, or 3602 when the
// expanded path does not fit in size bytes (the path is then unchanged).
int32_t tlb_path_expand_home(char* path, size_t size);

// An empty path means "~"; other paths but "." and ".." are expanded. 0
// when the working directory changed; 1 when the system refused; 3602 when
// the expanded path does not fit in size bytes.
int32_t tlb_path_chdir(char* path, size_t size);
