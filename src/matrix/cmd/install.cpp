// The saved-result commands and matrix: their rows of the dispatcher's table.
#include "matrix/cmd/install.h"

#include "interp/exec/dispatch.h"
#include "interp/hooks.h"
#include "matrix/cmd/estimates_cmd.h"
#include "matrix/cmd/fv_cmd.h"
#include "matrix/cmd/matrix_cmd.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/results_cmd.h"
#include "matrix/cmd/var_stderr_cmd.h"

// Connects the result, matrix and factor-variable commands to the interpreter in two ways. The
// table pairs a command name with its handler, a number and a flag, and matrix_cmd_rows hands the
// whole of it to the dispatcher. matrix_cmd_install instead fills hook slots, through which the
// interpreter can reach the est_hold functions without a table row. The two are independent, so
// neither has to run before the other.
const cmd_row matrix_cmd_row_table[] = {
    {"return", 3, 0, cmd_return},
    {"sreturn", 4, 0, cmd_sreturn},
    {"ereturn", 4, CMD_FROM_V8, cmd_ereturn},
    {"_return", 4, 0, cmd__return},
    {"_estimates", 4, CMD_FROM_V8, cmd__estimates},
    {"estimates", 3, CMD_BEFORE_V8, cmd_estimates},
    {"matrix", 3, 0, cmd_matrix},
    {"mat_put_rr", 10, 0, cmd_mat_put_rr},
    {"_fvparse", 8, 0, cmd__fvparse},
    {"_lvparse", 8, 0, cmd__lvparse},
    {"_anovaparse", 11, 0, cmd__anovaparse},
    {"_lvset", 6, 0, cmd__lvset},
    {"_lvlist", 6, 0, cmd__lvlist},
    {"unopvarlist", 7, 0, cmd_unopvarlist},
    {"fvexpand", 8, 0, cmd_fvexpand},
    {"fvrevar", 7, 0, cmd_fvrevar},
    {"_fvsum", 5, 0, cmd__fvsum},
    {"_fv_check_depvar", 16, 0, cmd__fv_check_depvar},
    {"_fvisclear", 10, 0, cmd__fvisclear},
    {"_fv_term_info", 13, 0, cmd__fv_term_info},
    {"_varfstd", 7, 0, cmd__varfstd},
    {"_fevdstd", 7, 0, cmd__fevdstd},
    {"_sfevdstd", 8, 0, cmd__sfevdstd},
    {"_msparse", 8, 0, cmd__msparse},
    {"_ms_parse_parts", 15, 0, cmd__ms_parse_parts},
    {"_ms_eq_info", 11, 0, cmd__ms_eq_info},
    {"_ms_op_info", 11, 0, cmd__ms_op_info},
    {"_ms_omit_info", 13, 0, cmd__ms_omit_info},
    {"_ms_empty_info", 14, 0, cmd__ms_empty_info},
    {"_ms_build_info", 14, 0, cmd__ms_build_info},
    {"_ms_setvalues", 12, 0, cmd__ms_setvalues},
    {"_ms_omit_unset", 14, 0, cmd__ms_omit_unset},
    {"_ms_findomitted", 14, 0, cmd__ms_findomitted},
    {"_ms_element_info", 16, 0, cmd__ms_element_info},
    {"_ms_display", 11, 0, cmd__ms_display},
    {"_ms_eq_display", 14, 0, cmd__ms_eq_display},
    {"_msdebug", 8, 0, cmd__msdebug},
    {"margin", 6, 0, cmd_margin},
    {"_post_fvinfo", 12, 0, cmd__post_fvinfo},
    {"_makecns", 8, 0, cmd__makecns},
    {"_ms_means", 9, 0, cmd__ms_means},
    {"_ms_dlg_list_test", 17, 0, cmd__ms_dlg_list_test},
    {"_ms_dzb_dx", 10, 0, cmd__ms_dzb_dx},
    {"_ms_chainrule", 13, 0, cmd__ms_chainrule},
    {"_strip_contrast", 15, 0, cmd__strip_contrast},
    {"_ms_strip_contrast", 18, 0, cmd__ms_strip_contrast},
    {"_at_strip_contrast", 18, 0, cmd__at_strip_contrast},
    {"_pred_strip_contrast", 20, 0, cmd__pred_strip_contrast},
    {"_ms_extract_varlist", 19, 0, cmd__ms_extract_varlist},
    {"_ms_check_varlist", 17, 0, cmd__ms_check_varlist},
    {"_unab", 5, 0, cmd__unab},
    {"_ms_at_parse", 12, 0, cmd__ms_at_parse},
    {"_ms_dydx_parse", 14, 0, cmd__ms_dydx_parse},
    {"_ms_balance", 11, 0, cmd__ms_balance},
};

// The span takes its length from the array, so a new row needs no separate count and no end
// marker. It points at static storage and stays valid for the whole run.
std::span<const cmd_row> matrix_cmd_rows() { return matrix_cmd_row_table; }

// Only assigns the slots, so a second call leaves the same state. Until it has run, the three
// slots keep whatever interp_hooks started with, so it belongs before the first use of a hold.
void matrix_cmd_install()
{
    interp_hooks.est_hold_mark_take = est_hold_mark_take;
    interp_hooks.est_hold_program_end = est_hold_program_end;
    interp_hooks.est_holds_clear = est_holds_clear;
}
