// The file command: handles opened by command files.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct exec_again_line;
int32_t cmd_file(cmd_ctx& ctx);
// A "file read" line run again as the last text read wrote it (line->rest,
// the line after the word file): the read made, true with its code in *rc
// and line->end at the end of its words, or false with nothing done.
bool file_read_again(exec_again_line* line, int32_t* rc);
