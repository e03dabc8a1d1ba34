// The file command: handles opened by command files.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_file(cmd_ctx& ctx);
// A "file read" line run again as the last text read wrote it (rest, the
// line after the word file): the read made, true with its code in *rc, or
// false with nothing done.
bool file_read_again(const char* rest, int32_t* rc);
