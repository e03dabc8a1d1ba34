/*
 * Turns the menu and button actions of the SEM canvas into signals to the diagram's object, or
 * into post-estimation dialogs. Most actions are rows of one table: a wrapper made by SEM_ACT, or
 * a name given to sem_act_by_name, finds its row, and sem_send passes it on under the graph's
 * name. Actions that depend on the diagram's state or on an index form their signal in functions
 * of their own. The dialogs go through one replaceable opener pointer, and the estimation menu
 * maps its tags onto them.
 */
#include "gui/cmd/sem/sem_actions.h"

#include <cstdio>
#include <cstring>

#include "dialog/dlg_open.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_signal.h"

namespace {

// One opener for the whole process, not one per diagram. It is never null, since
// sem_set_dialog_opener turns null into dlg_open_postest, so the calls below do not test it.
sem_dialog_opener_fn sem_opener = dlg_open_postest;

// The null test sits here, so table actions can hand their context on unchecked.
void sem_send(ginfodf* c, const char* signal, const char* value, const char* description)
{
    if (c) sem_signal(c->name, signal, value, description);
}

// One row per action that sends a fixed signal.
struct sem_act_row {
    const char* name;
    const char* signal;
    const char* value;
    const char* description;
};
// The names are the keys that SEM_ACT and sem_act_by_name look up, so a renamed row needs its
// SEM_ACT line and its declaration renamed too. Where a LaunchDlg value has two words, the dialog
// and its argument travel as one text, as in "text_prop text".
constexpr sem_act_row sem_act_rows[] = {
    {"align_htop", "Align", "htop", "align top"},
    {"align_hcenter", "Align", "hcenter", "align center"},
    {"align_hbottom", "Align", "hbottom", "align bottom"},
    {"align_vleft", "Align", "vleft", "align left"},
    {"align_vcenter", "Align", "vcenter", "align center"},
    {"align_vright", "Align", "vright", "align right"},
    {"clone", "Clone", "", ""},
    {"undo", "Undo", "", ""},
    {"redo", "Redo", "", ""},
    {"estimate", "Estimate", "", ""},
    {"clear_est", "ClearEst", "", ""},
    {"clear_prefs", "ClearPrefs", "", ""},
    {"dlg_level", "LaunchDlg", "level", ""},
    {"select_variable", "SelectSet", "variable", ""},
    {"select_latent", "SelectSet", "latent", ""},
    {"select_observed", "SelectSet", "observed", ""},
    {"select_lexog", "SelectSet", "lexog", ""},
    {"select_lendog", "SelectSet", "lendog", ""},
    {"select_oexog", "SelectSet", "oexog", ""},
    {"select_oendog", "SelectSet", "oendog", ""},
    {"select_error", "SelectSet", "error", ""},
    {"select_lerror", "SelectSet", "lerror", ""},
    {"select_oerror", "SelectSet", "oerror", ""},
    {"select_connection", "SelectSet", "connection", ""},
    {"select_path", "SelectSet", "path", ""},
    {"select_cov", "SelectSet", "cov", ""},
    {"select_errpath", "SelectSet", "errpath", ""},
    {"dlg_automation", "LaunchDlg", "automation", ""},
    {"dlg_text", "LaunchDlg", "text_prop text", ""},
    {"dlg_area", "LaunchDlg", "area_prop area", ""},
    {"dlg_allnodes", "LaunchDlg", "variables_prop allnodes", ""},
    {"dlg_latent", "LaunchDlg", "variables_prop latent", ""},
    {"dlg_observed", "LaunchDlg", "variables_prop observed", ""},
    {"dlg_olin", "LaunchDlg", "variables_prop olin", ""},
    {"dlg_oglm", "LaunchDlg", "variables_prop oglm", ""},
    {"dlg_lstd", "LaunchDlg", "variables_prop lstd", ""},
    {"dlg_lml", "LaunchDlg", "variables_prop lml", ""},
    {"dlg_olinexog", "LaunchDlg", "variables_prop olinexog", ""},
    {"dlg_olinendog", "LaunchDlg", "variables_prop olinendog", ""},
    {"dlg_lstdexog", "LaunchDlg", "variables_prop lstdexog", ""},
    {"dlg_lstdendog", "LaunchDlg", "variables_prop lstdendog", ""},
    {"dlg_lmlexog", "LaunchDlg", "variables_prop lmlexog", ""},
    {"dlg_lmlendog", "LaunchDlg", "variables_prop lmlendog", ""},
    {"dlg_error", "LaunchDlg", "variables_prop error", ""},
    {"dlg_lerror", "LaunchDlg", "variables_prop lerror", ""},
    {"dlg_oerror", "LaunchDlg", "variables_prop oerror", ""},
    {"dlg_alledges", "LaunchDlg", "connections_prop alledges", ""},
    {"dlg_path", "LaunchDlg", "connections_prop path", ""},
    {"dlg_cov", "LaunchDlg", "connections_prop cov", ""},
    {"dlg_errpath", "LaunchDlg", "connections_prop errpath", ""},
};

// A linear search in which the first match wins; the row returned is part of the constant table
// and stays valid.
const sem_act_row* sem_act_find(const char* name)
{
    for (const sem_act_row& r : sem_act_rows)
        if (strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

// A name without a row sends nothing and reports nothing, so a SEM_ACT line whose row is missing
// still compiles but does nothing.
void sem_act_fixed(ginfodf* c, const char* name)
{
    if (const sem_act_row* r = sem_act_find(name)) sem_send(c, r->signal, r->value, r->description);
}

// Instance name and argument text are formed into buffers of this size.
constexpr size_t sem_dlg_buf = 129;

// Opens a dialog for one subcommand. With dialog "sem_estat" and sub "gof" the instance is
// "sem_estat_gof" and the argument text "-gof-". A null or overlong subcommand opens nothing, so
// the buffers never cut a name short.
void sem_postest(ginfodf* c, const char* sub, size_t max_len, const char* dialog, bool check)
{
    if (!c || !sub || strlen(sub) > max_len) return;
    char instance[sem_dlg_buf], args[sem_dlg_buf];
    snprintf(instance, sizeof instance, "%s_%s", dialog, sub);
    snprintf(args, sizeof args, "-%s-", sub);
    sem_opener(dialog, instance, check, args, nullptr, false, nullptr);
}

}  // namespace

void sem_act_new(ginfodf* c)
{
    // The context only decides whether the signal goes out; its name is not used.
    if (c) sem_signal("", "New", "", "");
}

void sem_act_exit(ginfodf* c)
{
    // Tested first, so with the switch on the model is not even asked whether it is ready.
    if (gr_sem_cert == 1) return;
    // A diagram closing without the model has no model to let it go:
    // the close goes on without an alert about what it does not need.
    if (!sem_model_ready_quietly()) return;
    sem_send(c, "Exit", "", "");
}

void sem_act_group(ginfodf* c, int32_t index)
{
    // Room for the longest value: "-2147483648" takes 11 characters and the closing null.
    char v[16];
    snprintf(v, sizeof v, "%d", index);
    sem_send(c, "GroupID", v, "group selected");
}

void sem_act_toggle_est(ginfodf* c)
{
    if (!c || c->sem.estimates == 0) return;
    // The value sent is the state asked for, not the present one: estimates at 1 sends "0",
    // another nonzero value sends "1".
    sem_send(c, "HideEst", c->sem.estimates == 1 ? "0" : "1", "");
}

void sem_act_toggle_stdized(ginfodf* c)
{
    if (!c || c->sem.estimates == 0) return;
    // A nonzero stdized asks for "0", zero for "1". The field is not changed here, so a second
    // call before the model updates it sends the same value again.
    sem_send(c, "Stdized", c->sem.stdized ? "0" : "1", "");
}

// The name serves twice, pasted into the function's name and as the text looked up: SEM_ACT(undo)
// defines sem_act_undo, which sends the row "undo".
#define SEM_ACT(name) \
    void sem_act_##name(ginfodf* c) { sem_act_fixed(c, #name); }
SEM_ACT(align_htop)
SEM_ACT(align_hcenter)
SEM_ACT(align_hbottom)
SEM_ACT(align_vleft)
SEM_ACT(align_vcenter)
SEM_ACT(align_vright)
SEM_ACT(clone)
SEM_ACT(undo)
SEM_ACT(redo)
SEM_ACT(estimate)
SEM_ACT(clear_est)
SEM_ACT(clear_prefs)
SEM_ACT(dlg_level)
SEM_ACT(select_variable)
SEM_ACT(select_latent)
SEM_ACT(select_observed)
SEM_ACT(select_lexog)
SEM_ACT(select_lendog)
SEM_ACT(select_oexog)
SEM_ACT(select_oendog)
SEM_ACT(select_error)
SEM_ACT(select_lerror)
SEM_ACT(select_oerror)
SEM_ACT(select_connection)
SEM_ACT(select_path)
SEM_ACT(select_cov)
SEM_ACT(select_errpath)
SEM_ACT(dlg_automation)
SEM_ACT(dlg_text)
SEM_ACT(dlg_area)
SEM_ACT(dlg_allnodes)
SEM_ACT(dlg_latent)
SEM_ACT(dlg_observed)
SEM_ACT(dlg_olin)
SEM_ACT(dlg_oglm)
SEM_ACT(dlg_lstd)
SEM_ACT(dlg_lml)
SEM_ACT(dlg_olinexog)
SEM_ACT(dlg_olinendog)
SEM_ACT(dlg_lstdexog)
SEM_ACT(dlg_lstdendog)
SEM_ACT(dlg_lmlexog)
SEM_ACT(dlg_lmlendog)
SEM_ACT(dlg_error)
SEM_ACT(dlg_lerror)
SEM_ACT(dlg_oerror)
SEM_ACT(dlg_alledges)
SEM_ACT(dlg_path)
SEM_ACT(dlg_cov)
SEM_ACT(dlg_errpath)
#undef SEM_ACT

bool sem_act_by_name(ginfodf* c, const char* name, int32_t arg)
{
    if (!name) return false;
    struct special {
        const char* name;
        void (*fn)(ginfodf*);
    };
    // These have functions of their own because they test some state first or, for "new", send an
    // empty object name. They are searched before the signal table, so a row of the same name
    // there would not be reached.
    static constexpr special specials[] = {
        {"new", sem_act_new},
        {"exit", sem_act_exit},
        {"toggle_est", sem_act_toggle_est},
        {"toggle_stdized", sem_act_toggle_stdized},
    };
    for (const special& s : specials)
        if (strcmp(s.name, name) == 0) {
            s.fn(c);
            // True says that the name is known, not that a signal went out: "toggle_est" on a
            // diagram without estimates sends nothing and still gives true.
            return true;
        }
    // Kept out of the list above because its function also takes the index.
    if (strcmp(name, "group") == 0) {
        sem_act_group(c, arg);
        return true;
    }
    // Looked up here only to tell an unknown name from a known one; sem_act_fixed finds the row
    // again.
    if (!sem_act_find(name)) return false;
    sem_act_fixed(c, name);
    return true;
}

// The limits keep instance names inside sem_dlg_buf, 129 bytes: "gsem_estat_" is 11 characters, so
// 11 + 114 + 1 = 126, and "gsem_p_" is 7, so 7 + 118 + 1 = 126. A longer dialog name needs a
// smaller limit. The predict dialogs pass check as true, the estat ones as false.
void sem_estat_dialog(ginfodf* c, const char* sub) { sem_postest(c, sub, 114, "sem_estat", false); }
void sem_gsem_estat_dialog(ginfodf* c, const char* sub) { sem_postest(c, sub, 114, "gsem_estat", false); }
void sem_predict_dialog(ginfodf* c, const char* sub) { sem_postest(c, sub, 118, "sem_p", true); }
void sem_gsem_predict_dialog(ginfodf* c, const char* sub) { sem_postest(c, sub, 118, "gsem_p", true); }

void sem_open_dialog(ginfodf* c, const char* dialog)
{
    if (!c || !dialog) return;
    // The diagram's name goes as it is, without dashes around it, and no length limit applies
    // because nothing is copied into a buffer here.
    sem_opener(dialog, "", false, c->name, nullptr, false, nullptr);
}

bool sem_estimation_menu_action(ginfodf* c, int32_t tag)
{
    struct item {
        int32_t tag;
        void (*open)(ginfodf*, const char*);
        const char* sub;
    };
    // The text is a subcommand for the estat and predict openers but the dialog's own name for
    // sem_open_dialog; their common signature lets one table hold both. Tag 33326 thus opens the
    // estat dialog for "gof", and 33320 the dialog "lrtest".
    static constexpr item items[] = {
        {33269, sem_estat_dialog, "mindices"},     {33316, sem_estat_dialog, "scoretests"},
        {33317, sem_estat_dialog, "eqtest"},       {33318, sem_estat_dialog, "teffects"},
        {33319, sem_estat_dialog, "stdize"},       {33326, sem_estat_dialog, "gof"},
        {33327, sem_estat_dialog, "eqgof"},        {33328, sem_estat_dialog, "residuals"},
        {33329, sem_estat_dialog, "ic"},           {33330, sem_estat_dialog, "ggof"},
        {33331, sem_estat_dialog, "ginvariant"},   {33336, sem_estat_dialog, "framework"},
        {33337, sem_estat_dialog, "stable"},       {33338, sem_estat_dialog, "summarize"},
        {33339, sem_estat_dialog, "vce"},          {33332, sem_predict_dialog, "xb"},
        {33333, sem_predict_dialog, "xblatent"},   {33334, sem_predict_dialog, "latent"},
        {33335, sem_predict_dialog, "scores"},     {33400, sem_gsem_predict_dialog, "mu"},
        {33401, sem_gsem_predict_dialog, "eta"},   {33402, sem_gsem_predict_dialog, "latent"},
        {33403, sem_gsem_estat_dialog, "eform"},   {33320, sem_open_dialog, "lrtest"},
        {33321, sem_open_dialog, "test"},          {33322, sem_open_dialog, "lincom"},
        {33323, sem_open_dialog, "testnl"},        {33324, sem_open_dialog, "nlcom"},
    };
    for (const item& i : items)
        if (i.tag == tag) {
            // The openers ignore a null context, so a known tag gives true even when nothing
            // opens.
            i.open(c, i.sub);
            return true;
        }
    return false;
}

void sem_set_dialog_opener(sem_dialog_opener_fn fn) { sem_opener = fn ? fn : dlg_open_postest; }

// Only answers whether an item is offered; sem_estimation_menu_action does not ask it. With
// estmode 0, tag 33316 gives true and 33400 false; with estmode 1 it is the other way round, and
// 33320 gives true in both.
bool sem_estimation_menu_enabled(const ginfodf* c, int32_t tag)
{
    if (!c) return false;
    // The tests and predictions of the linear estimator, then those of the
    // generalized one; the rest (and tags that are not the menu's) always.
    static constexpr int32_t linear[] = {33269, 33316, 33317, 33318, 33319, 33326, 33327, 33328,
                                         33329, 33330, 33331, 33332, 33333, 33334, 33335};
    static constexpr int32_t generalized[] = {33400, 33401, 33403};
    for (int32_t t : linear)
        if (t == tag) return c->sem.estmode == 0;
    for (int32_t t : generalized)
        if (t == tag) return c->sem.estmode != 0;
    return true;
}
