// The matrix command: the assignments matrix NAME = exp and
// matrix NAME[i,j] = exp, and its subcommands, each handed to its handler.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_matrix(cmd_ctx& ctx);
// mat_put_rr matname: the matrix installed as the restriction matrix Rr.
int32_t cmd_mat_put_rr(cmd_ctx& ctx);
