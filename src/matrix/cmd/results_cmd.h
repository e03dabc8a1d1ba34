// The saved-result commands: return and sreturn (programs post r() and
// s() results and list them), ereturn (list, clear, local, scalar, matrix
// of e()) and _return (set r() aside under a name and bring it back).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_return(cmd_ctx& ctx);
int32_t cmd_sreturn(cmd_ctx& ctx);
int32_t cmd_ereturn(cmd_ctx& ctx);
int32_t cmd__return(cmd_ctx& ctx);
