// Rotation and scoring of factor results: rotate_cmd8 (the last factor
// analysis), _rotate_mat (any matrix of loadings) and score_cmd8.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_rotate_cmd8(cmd_ctx& ctx);
int32_t cmd__rotate_mat(cmd_ctx& ctx);
int32_t cmd_score_cmd8(cmd_ctx& ctx);
