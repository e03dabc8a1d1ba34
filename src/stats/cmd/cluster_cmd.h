// _cluster and _clustermat: the internal commands behind cluster analysis.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__cluster(cmd_ctx& ctx);
int32_t cmd__clustermat(cmd_ctx& ctx);
