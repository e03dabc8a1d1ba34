// The saved-result commands: return and sreturn (programs post r() and
// s() results and list them) and _return (set r() aside under a name and
// bring it back); and the posting lines of ereturn.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_return(cmd_ctx& ctx);
int32_t cmd_sreturn(cmd_ctx& ctx);
int32_t cmd__return(cmd_ctx& ctx);

// [category] local|scalar|matrix ... at the cursor: posts an e() result from
// inside an e-class program (152 elsewhere, 198 for any other word).
int32_t ereturn_post_line(cmd_ctx& ctx);
