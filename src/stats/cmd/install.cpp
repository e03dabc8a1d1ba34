// The statistical commands: their rows of the dispatcher's table.
#include "stats/cmd/install.h"

#include "interp/exec/cmd_ctx.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "stats/cmd/anova_cmd.h"
#include "stats/cmd/mlogit_ologit_cmd.h"
#include "stats/cmd/clogit_cmd.h"
#include "stats/cmd/cluster_cmd.h"
#include "stats/cmd/correlate_cmd.h"
#include "stats/cmd/cox_cmd.h"
#include "stats/cmd/exact_cmd.h"
#include "stats/cmd/factor_cmd.h"
#include "stats/cmd/fft_cmd.h"
#include "stats/cmd/gee_cmd.h"
#include "stats/cmd/glqm_cmd.h"
#include "stats/cmd/huber_cmd.h"
#include "stats/cmd/kalman_cmd.h"
#include "stats/cmd/ktau_cmd.h"
#include "stats/cmd/logit_cmd.h"
#include "stats/cmd/manova10_cmd.h"
#include "stats/cmd/manova_cmd.h"
#include "stats/cmd/manovatest_cmd.h"
#include "stats/cmd/ml_cmd.h"
#include "stats/cmd/panel_cmd.h"
#include "stats/cmd/pctile_cmd.h"
#include "stats/cmd/predict_cmd.h"
#include "stats/cmd/qreg_cmd.h"
#include "stats/cmd/reg_to_anova_cmd.h"
#include "stats/cmd/regress_cmd.h"
#include "stats/cmd/rmcoll_cmd.h"
#include "stats/cmd/robust_cmd.h"
#include "stats/cmd/rotate_cmd.h"
#include "stats/cmd/smooth_cmd.h"
#include "stats/cmd/summarize_cmd.h"
#include "stats/cmd/svy_cmd.h"
#include "stats/cmd/tabdisp_cmd.h"
#include "stats/cmd/tabulate.h"
#include "stats/cmd/tobit_cmd.h"

// Maps each statistical command's name to the function that runs it, for the dispatcher to search.
// Each handler takes the command context and returns a return code; where one function serves
// several commands, a captureless lambda fixes its mode argument, as for _ologit (1) and _oprobit
// (0), _test and _anovatest, or tabulate and oneway. The names _xtarm, _xtmka and _xtmkz lead to
// the same handler with no such argument, so the row passes on no difference between them. The row
// for predict is the one with a flag, CMD_BEFORE_V6, and it shares its handler with _predict.
const cmd_row stats_cmd_row_table[] = {
    {"summarize", 2, 0, cmd_summarize},
    {"_regress", 8, 0, cmd__regress},
    {"_logit", 6, 0, cmd__logit},
    {"_probit", 7, 0, cmd__probit},
    {"_tobit", 6, 0, cmd__tobit},
    {"_mlogit", 7, 0, cmd__mlogit},
    {"_ologit", 7, 0, [](cmd_ctx& ctx) { return cmd__ologit(ctx, 1); }},
    {"_oprobit", 8, 0, [](cmd_ctx& ctx) { return cmd__ologit(ctx, 0); }},
    {"_rmcoll", 7, 0, cmd__rmcoll},
    {"_huber", 3, 0, cmd__huber},
    {"_predict", 8, 0, cmd__predict},
    {"predict", 3, CMD_BEFORE_V6, cmd__predict},
    {"_cnreg", 6, 0, cmd__cnreg},
    {"_qreg", 5, 0, cmd__qreg},
    {"_anova10", 7, 0, cmd__anova10},
    {"anovadef", 8, 0, cmd_anovadef},
    {"_manova10", 9, 0, cmd__manova10},
    {"_reg_to_anova", 13, 0, cmd__reg_to_anova},
    {"_manova", 7, 0, cmd__manova},
    {"_test", 5, 0, [](cmd_ctx& ctx) { return cmd__test(ctx, 0); }},
    {"_anovatest", 10, 0, [](cmd_ctx& ctx) { return cmd__test(ctx, 1); }},
    {"_manovatest", 11, 0, cmd__manovatest},
    {"_manovatest10", 13, 0, cmd__manovatest10},
    {"_clogit", 4, 0, cmd__clogit},
    {"_clogit_lf", 10, 0, cmd__clogit_lf},
    {"cox", 3, 0, cmd_cox},
    {"_GetAdap", 6, 0, cmd__GetAdap},
    {"_GetQuad", 4, 0, cmd__GetQuad},
    {"_GetRho", 5, 0, cmd__GetRho},
    {"_XTLLCalc", 6, 0, cmd__XTLLCalc},
    {"_XTRENORM", 9, 0, cmd__XTRENORM},
    {"_xtarm", 6, 0, cmd__xtarm},
    {"_xtmka", 6, 0, cmd__xtarm},
    {"_xtmkz", 6, 0, cmd__xtarm},
    {"_xtzw", 4, 0, cmd__xtzw},
    {"_xtzv", 4, 0, cmd__xtzv},
    {"_xtwhw", 5, 0, cmd__xtwhw},
    {"_xta2", 4, 0, cmd__xta2},
    {"correlate", 3, 0, cmd_correlate},
    {"_ROBUST", 7, 0, cmd__ROBUST},
    // tabulate and oneway share one handler
    {"tabulate", 2, 0, [](cmd_ctx& ctx) { return cmd_tabulate(ctx, 0); }},
    {"oneway", 2, 0, [](cmd_ctx& ctx) { return cmd_tabulate(ctx, 1); }},
    {"fft", 3, 0, cmd_fft},
    {"tabdisp", 4, 0, cmd_tabdisp},
    {"_svy", 4, 0, cmd__svy},
    {"_exact_msa", 2, 0, cmd__exact_msa},
    {"_pctile", 7, 0, cmd__pctile},
    {"_ktau", 5, 0, cmd__ktau},
    {"_KDE", 4, 0, cmd__KDE},
    {"_KDE2", 5, 0, cmd__KDE2},
    {"_LOWESS", 7, 0, cmd__LOWESS},
    {"_GEEBT", 5, 0, cmd__GEEBT},
    {"_GEEUC", 5, 0, cmd__GEEUC},
    {"_GEERC", 5, 0, cmd__GEERC},
    {"_glqm_fl", 8, 0, cmd__glqm_fl},
    {"_glqm_ord", 9, 0, cmd__glqm_ord},
    {"_glqm_nom", 9, 0, cmd__glqm_nom},
    {"_glqm_lnu", 9, 0, cmd__glqm_lnu},
    {"_kalman1", 8, 0, cmd__kalman1},
    {"mleval", 6, 0, cmd_mleval},
    {"mlsum", 5, 0, cmd_mlsum},
    {"mlvecsum", 8, 0, cmd_mlvecsum},
    {"mlmatsum", 8, 0, cmd_mlmatsum},
    {"mlmatbysum", 8, 0, cmd_mlmatbysum},
    {"_mlmatbysum", 11, 0, cmd__mlmatbysum},
    {"_cluster", 8, 0, cmd__cluster},
    {"_clustermat", 11, 0, cmd__clustermat},
    {"factor_cmd8", 11, 0, cmd_factor_cmd8},
    {"rotate_cmd8", 11, 0, cmd_rotate_cmd8},
    {"_rotate_mat", 11, 0, cmd__rotate_mat},
    {"score_cmd8", 10, 0, cmd_score_cmd8},
};

// Hands out a view of the table, not a copy. The array has static storage, so the view may be kept
// for as long as the program runs, and its rows are const, so a caller cannot change them through
// it. The length is taken from the array type: a new row is included without any count to update,
// provided its handler is declared in one of the headers above. The table is const at namespace
// scope and so has internal linkage, which makes this function the way other sources reach it.
std::span<const cmd_row> stats_cmd_rows() { return stats_cmd_row_table; }
