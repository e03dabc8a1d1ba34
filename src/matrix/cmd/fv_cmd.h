// The factor-variable commands for command files.
#pragma once
#include <cstdint>

#include "interp/syntax/syntax.h"

struct cmd_ctx;
namespace fvl {
struct fv_toc;
}

// How a factor-variable command reads its line: the varlist, then the
// parts of the rest that it allows.
struct fv_line_spec {
    uint8_t varlist = SYN_OPTIONAL;
    uint8_t slash_bar = 0;
    uint8_t latent = 0;
    uint8_t at_coding = 0;  // '@', '|' and contrast operators
    uint8_t cond = SYN_REFUSED;
    uint8_t range = SYN_OPTIONAL;
    uint8_t weights = SYN_REFUSED;
    uint8_t weight_kinds = 0;
};
// Reads the varlist in factor-variable notation, then the rest of the line
// with the standard parser; *out is the table (null without a varlist).
int32_t parse_line(cmd_ctx& ctx, const fv_line_spec& s, fvl::fv_toc** out);

int32_t cmd__fvparse(cmd_ctx& ctx);
int32_t cmd__anovaparse(cmd_ctx& ctx);
int32_t cmd__lvparse(cmd_ctx& ctx);
int32_t cmd__lvset(cmd_ctx& ctx);
int32_t cmd__lvlist(cmd_ctx& ctx);
int32_t cmd_unopvarlist(cmd_ctx& ctx);
int32_t cmd_fvexpand(cmd_ctx& ctx);
int32_t cmd_fvrevar(cmd_ctx& ctx);
int32_t cmd__fvsum(cmd_ctx& ctx);
int32_t cmd__fv_check_depvar(cmd_ctx& ctx);
int32_t cmd__fvisclear(cmd_ctx& ctx);
int32_t cmd__fv_term_info(cmd_ctx& ctx);
