// checksum: a file's cksum checksum and length, shown and left in r(), or
// written to a .sum file.
//   checksum filename [, save replace saving(filename2[, replace])]
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_checksum(cmd_ctx& ctx);
