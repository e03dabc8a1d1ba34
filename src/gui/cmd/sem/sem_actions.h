// The one-signal action commands behind the SEM canvas's menus and buttons,
// and the openers of the builder's post-estimation dialogs. Each takes the
// graph context of its diagram and does nothing when it is null; the
// canvas and the window controller call them.
#pragma once
#include <cstdint>

struct ginfodf;

// New carries an empty object name; Exit is not sent while the builder's
// certification switch is on.
void sem_act_new(ginfodf* c);
void sem_act_exit(ginfodf* c);
// GroupID with the index of the group chosen in the pop-up.
void sem_act_group(ginfodf* c, int32_t index);
void sem_act_align_htop(ginfodf* c);
void sem_act_align_hcenter(ginfodf* c);
void sem_act_align_hbottom(ginfodf* c);
void sem_act_align_vleft(ginfodf* c);
void sem_act_align_vcenter(ginfodf* c);
void sem_act_align_vright(ginfodf* c);
void sem_act_clone(ginfodf* c);
void sem_act_undo(ginfodf* c);
void sem_act_redo(ginfodf* c);
void sem_act_estimate(ginfodf* c);
void sem_act_clear_est(ginfodf* c);
// HideEst and Stdized ask for the other state of the display; nothing is
// sent while the diagram has no estimates.
void sem_act_toggle_est(ginfodf* c);
void sem_act_toggle_stdized(ginfodf* c);
void sem_act_clear_prefs(ginfodf* c);
void sem_act_dlg_level(ginfodf* c);

// The selection sets (SelectSet with the set's name).
void sem_act_select_variable(ginfodf* c);
void sem_act_select_latent(ginfodf* c);
void sem_act_select_observed(ginfodf* c);
void sem_act_select_lexog(ginfodf* c);
void sem_act_select_lendog(ginfodf* c);
void sem_act_select_oexog(ginfodf* c);
void sem_act_select_oendog(ginfodf* c);
void sem_act_select_error(ginfodf* c);
void sem_act_select_lerror(ginfodf* c);
void sem_act_select_oerror(ginfodf* c);
void sem_act_select_connection(ginfodf* c);
void sem_act_select_path(ginfodf* c);
void sem_act_select_cov(ginfodf* c);
void sem_act_select_errpath(ginfodf* c);

// The model's own settings dialogs (LaunchDlg with the dialog and its
// argument).
void sem_act_dlg_automation(ginfodf* c);
void sem_act_dlg_text(ginfodf* c);
void sem_act_dlg_area(ginfodf* c);
void sem_act_dlg_allnodes(ginfodf* c);
void sem_act_dlg_latent(ginfodf* c);
void sem_act_dlg_observed(ginfodf* c);
void sem_act_dlg_olin(ginfodf* c);
void sem_act_dlg_oglm(ginfodf* c);
void sem_act_dlg_lstd(ginfodf* c);
void sem_act_dlg_lml(ginfodf* c);
void sem_act_dlg_olinexog(ginfodf* c);
void sem_act_dlg_olinendog(ginfodf* c);
void sem_act_dlg_lstdexog(ginfodf* c);
void sem_act_dlg_lstdendog(ginfodf* c);
void sem_act_dlg_lmlexog(ginfodf* c);
void sem_act_dlg_lmlendog(ginfodf* c);
void sem_act_dlg_error(ginfodf* c);
void sem_act_dlg_lerror(ginfodf* c);
void sem_act_dlg_oerror(ginfodf* c);
void sem_act_dlg_alledges(ginfodf* c);
void sem_act_dlg_path(ginfodf* c);
void sem_act_dlg_cov(ginfodf* c);
void sem_act_dlg_errpath(ginfodf* c);

// The action of a menu item or button by its name (the part of the
// function's name after "sem_act_", e.g. "estimate", "align_htop",
// "select_cov", "dlg_path"): false for a name not in the table. Group
// takes its index from arg; the others ignore it.
bool sem_act_by_name(ginfodf* c, const char* name, int32_t arg);

// Dialogs of the dialog-box language, opened with no parent window: the
// estat and predict dialogs of sem and gsem for a subcommand (nothing for a
// subcommand too long for the dialog's instance name), and a dialog by name
// with the diagram's object name as its argument.
void sem_estat_dialog(ginfodf* c, const char* subcommand);
void sem_gsem_estat_dialog(ginfodf* c, const char* subcommand);
void sem_predict_dialog(ginfodf* c, const char* subcommand);
void sem_gsem_predict_dialog(ginfodf* c, const char* subcommand);
void sem_open_dialog(ginfodf* c, const char* dialog);

// The estimation menu's items by their tags: the dialog each opens; false
// for a tag that is not one of them.
bool sem_estimation_menu_action(ginfodf* c, int32_t tag);
// Whether the item of the tag is offered for the diagram: none without a
// diagram; the linear estimator's tests and predictions only in its mode
// (0), the generalized one's only in the other; the rest in both.
bool sem_estimation_menu_enabled(const ginfodf* c, int32_t tag);

// The dialog opener the openers call (the dialog-box language's, unless a
// test puts another in); null puts the language's back.
using sem_dialog_opener_fn = int32_t (*)(const char* name, const char* instance, bool check, const char* args,
                                         void* parent, bool centre, void** window);
void sem_set_dialog_opener(sem_dialog_opener_fn fn);
