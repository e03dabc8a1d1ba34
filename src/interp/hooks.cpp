/*
 * Holds the single instance of each hook table; every slot starts out null.
 */
#include "interp/hooks.h"

interp_hooks_t interp_hooks;
expr_mat_services expr_mat_svc;
byobs_mat_services byobs_mat_svc;
discard_hooks_t discard_hooks;
syn_fv_services syn_fv_svc;
est_read_services est_read_svc;
cls_dialog_hooks_t cls_dialog_hooks;
