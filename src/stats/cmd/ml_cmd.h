// The likelihood-evaluator commands: mleval, mlsum, mlvecsum, mlmatsum,
// mlmatbysum and _mlmatbysum.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_mleval(cmd_ctx& ctx);
int32_t cmd_mlsum(cmd_ctx& ctx);
int32_t cmd_mlvecsum(cmd_ctx& ctx);
int32_t cmd_mlmatsum(cmd_ctx& ctx);
int32_t cmd_mlmatbysum(cmd_ctx& ctx);
int32_t cmd__mlmatbysum(cmd_ctx& ctx);
