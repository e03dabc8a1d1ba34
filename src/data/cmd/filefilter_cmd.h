// filefilter: copies a file with one byte sequence replaced by another, or
// converted between ASCII and EBCDIC.
//   filefilter oldfile newfile, {from(text) to(text) | ascii2ebcdic |
//       ebcdic2ascii} [replace]
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_filefilter(cmd_ctx& ctx);
