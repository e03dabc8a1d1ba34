#pragma once
#include <cstdint>

struct cmd_ctx;

// fft realvar [imagvar] [if] [in], generate(re im) [idft n(#)]
int32_t cmd_fft(cmd_ctx& ctx);
