// Small commands that reach files and the data store directly: erase (also
// rm), touch and the internal timing loop _datatest.
//
// erase deletes what the name names and nothing else: a symbolic link is
// removed itself (its target stays), a directory is refused, and a URL is
// refused without contacting anything (file_erase_named, core/files.h).
#pragma once
#include <cstdint>

struct cmd_ctx;

// erase filename / rm filename.
int32_t cmd_erase(cmd_ctx& ctx);
// touch: says that it is gone; the Break state.
int32_t cmd_touch(cmd_ctx& ctx);
// _datatest count [s]: reads every cell of the current dataset count times
// (as numbers, or as strings with s); the Break state, 198 for a missing
// or bad count.
int32_t cmd__datatest(cmd_ctx& ctx);
