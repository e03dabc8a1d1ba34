// The coefficient-stripe commands for command files.
#pragma once
#include <cstdint>

// Declares command handlers that share one signature: the command's context goes in by reference
// and an int32_t return code comes out. The context type is only named here, which is enough for
// reference parameters, so including this header does not pull in its definition. A source file
// that reads arguments from the context has to include that definition itself, as the
// implementations of the display and margins commands do.
struct cmd_ctx;

int32_t cmd__msparse(cmd_ctx& ctx);
int32_t cmd__ms_parse_parts(cmd_ctx& ctx);
int32_t cmd__ms_eq_info(cmd_ctx& ctx);
int32_t cmd__ms_op_info(cmd_ctx& ctx);
int32_t cmd__ms_omit_info(cmd_ctx& ctx);
int32_t cmd__ms_empty_info(cmd_ctx& ctx);
int32_t cmd__ms_build_info(cmd_ctx& ctx);
int32_t cmd__ms_setvalues(cmd_ctx& ctx);
int32_t cmd__ms_omit_unset(cmd_ctx& ctx);
int32_t cmd__ms_findomitted(cmd_ctx& ctx);
int32_t cmd__ms_element_info(cmd_ctx& ctx);
int32_t cmd__ms_display(cmd_ctx& ctx);
int32_t cmd__ms_eq_display(cmd_ctx& ctx);
int32_t cmd__msdebug(cmd_ctx& ctx);
int32_t cmd__post_fvinfo(cmd_ctx& ctx);
int32_t cmd_margin(cmd_ctx& ctx);
int32_t cmd__makecns(cmd_ctx& ctx);
int32_t cmd__ms_at_parse(cmd_ctx& ctx);
int32_t cmd__ms_dydx_parse(cmd_ctx& ctx);
int32_t cmd__ms_balance(cmd_ctx& ctx);
int32_t cmd__unab(cmd_ctx& ctx);
int32_t cmd__ms_extract_varlist(cmd_ctx& ctx);
int32_t cmd__ms_check_varlist(cmd_ctx& ctx);
int32_t cmd__ms_means(cmd_ctx& ctx);
int32_t cmd__ms_dlg_list_test(cmd_ctx& ctx);
int32_t cmd__ms_dzb_dx(cmd_ctx& ctx);
int32_t cmd__ms_chainrule(cmd_ctx& ctx);
int32_t cmd__ms_strip_contrast(cmd_ctx& ctx);
int32_t cmd__at_strip_contrast(cmd_ctx& ctx);
int32_t cmd__pred_strip_contrast(cmd_ctx& ctx);
int32_t cmd__strip_contrast(cmd_ctx& ctx);
