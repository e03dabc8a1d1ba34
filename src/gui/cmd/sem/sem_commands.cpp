/*
 * Answers questions about menu and toolbar items without changing anything: tables turn a method
 * and tag into an action name, and the item states are worked out afresh on each call from the
 * context's sem fields and the canvas's counts. Undo and Redo share one helper, so the menu and
 * the toolbar show the same step. Methods are matched by their exact names.
 */
#include "gui/cmd/sem/sem_commands.h"

#include <iterator>

#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_gestures.h"
#include "gui/cmd/sem/sem_pointer.h"

namespace {

// One menu item: the tag it carries and the action it stands for. Tags need to be unique only
// within one table, since a lookup never leaves the table its method picks.
struct sc_tag {
    int32_t tag;
    const char* action;
};

const sc_tag sc_align[] = {{0, "align_htop"},  {1, "align_hcenter"}, {2, "align_hbottom"},
                           {3, "align_vleft"}, {4, "align_vcenter"}, {5, "align_vright"}};
const sc_tag sc_select_variables[] = {
    {33256, "select_variable"}, {33258, "select_latent"}, {33259, "select_observed"}, {33260, "select_lexog"},
    {33261, "select_lendog"},   {33262, "select_oexog"},  {33263, "select_oendog"},   {33265, "select_error"},
    {33266, "select_lerror"},   {33267, "select_oerror"},
};
const sc_tag sc_select_connections[] = {
    {33275, "select_connection"}, {33277, "select_path"}, {33278, "select_cov"}, {33279, "select_errpath"}};
const sc_tag sc_settings[] = {
    {33270, "dlg_automation"}, {33303, "dlg_text"}, {33304, "clear_prefs"}, {33380, "dlg_area"}};
// Tag 33380 is also in sc_settings, with the same action; each method finds it in its own table.
const sc_tag sc_settings_variables[] = {
    {33273, "dlg_allnodes"}, {33280, "dlg_latent"},    {33281, "dlg_observed"},  {33369, "dlg_olin"},
    {33370, "dlg_oglm"},     {33371, "dlg_lstd"},      {33372, "dlg_lml"},       {33373, "dlg_olinexog"},
    {33374, "dlg_olinendog"}, {33375, "dlg_lstdexog"}, {33376, "dlg_lstdendog"}, {33377, "dlg_lmlexog"},
    {33378, "dlg_lmlendog"}, {33287, "dlg_error"},     {33288, "dlg_lerror"},    {33289, "dlg_oerror"},
    {33380, "dlg_area"},
};
const sc_tag sc_settings_connections[] = {
    {33298, "dlg_alledges"}, {33300, "dlg_path"}, {33301, "dlg_cov"}, {33302, "dlg_errpath"}};

// Takes the array by reference so that its length comes from the type and a table can grow without
// a count to update. The first match wins, and the name returned is a literal that outlives the
// call.
template <size_t N>
const char* sc_find(const sc_tag (&table)[N], int32_t tag)
{
    for (const sc_tag& t : table)
        if (t.tag == tag) return t.action;
    return nullptr;
}

// Undo and Redo: offered while the model has the step, named after it.
sem_item_state sc_step(const ginfodf* c, bool undo)
{
    // Starts from a fresh state, so a caller that assigns the result drops whatever it had set
    // before, the enabled flag included.
    sem_item_state s;
    s.enabled = (undo ? c->sem.can_undo : c->sem.can_redo) != 0;
    s.title_key = undo ? "EDIT_UNDO" : "EDIT_REDO";
    s.title_tail = undo ? c->sem.undo_title : c->sem.redo_title;
    return s;
}

}  // namespace

bool sem_method_needs_model(const std::string& method)
{
    // The model's commands (sem_act_by_name and the tagged items), the
    // selection the canvas reports to it, and a diagram's new and saved
    // forms, which only the model makes.
    static const char* const signals[] = {
        "undo", "redo", "cloneAction", "estimateAction", "clearEstimatesAction", "showEstimatesAction",
        "standardizedAction", "confidenceLevelAction", "groupPopupButtonAction", "alignAction",
        "selectVariablesAction", "selectConnectionsAction", "settingsAction", "settingsVariablesAction",
        "settingsConnectionsAction", "selectAll", "deleteAction", "deselectObjectAction", "newDocument",
        "saveDocument", "saveDocumentAs",
    };
    for (const char* s : signals)
        if (method == s) return true;
    return false;
}

const char* sem_tagged_action(const std::string& method, int32_t tag)
{
    if (method == "alignAction") return sc_find(sc_align, tag);
    if (method == "selectVariablesAction") return sc_find(sc_select_variables, tag);
    if (method == "selectConnectionsAction") return sc_find(sc_select_connections, tag);
    if (method == "settingsAction") return sc_find(sc_settings, tag);
    if (method == "settingsVariablesAction") return sc_find(sc_settings_variables, tag);
    if (method == "settingsConnectionsAction") return sc_find(sc_settings_connections, tag);
    return nullptr;
}

sem_item_state sem_menu_item_state(const sem_canvas* canvas, const std::string& a, bool grid_shown)
{
    sem_item_state s;
    const ginfodf* c = canvas ? canvas->ginfo() : nullptr;
    // No canvas or no context leaves the default state, which is disabled and has no title.
    if (!c) return s;
    // Connections are counted here. For alignAction, 3 selected less 2 counted by
    // sem_selected_lines leaves 1, which is not above 1, so the item stays disabled.
    const int32_t selected = canvas->selection_count();
    // From here on an action that no branch names stays enabled with its own title.
    s.enabled = true;
    if (a == "saveDocument") {
        s.enabled = c->sem.dirty != 0;
    } else if (a == "undo" || a == "redo") {
        s = sc_step(c, a == "undo");
    } else if (a == "propertiesAction" || a == "deleteAction" || a == "deselectObjectAction") {
        s.enabled = selected > 0;
    } else if (a == "alignAction") {
        // Aligning takes two objects that are not connections.
        s.enabled = selected - sem_selected_lines(*canvas) > 1;
    } else if (a == "selectAll") {
        // Offered only while the pointer tool is chosen, and only when something is drawn.
        s.enabled = c->sem.tool == SEM_TOOL_POINTER && canvas->object_count() > 0;
    } else if (a == "selectVariablesAction" || a == "selectConnectionsAction") {
        s.enabled = canvas->object_count() > 0;
    } else if (a == "showGrid") {
        s.title_key = grid_shown ? "SEMBUILDER_VIEW_HIDE_GRID" : "SEMBUILDER_VIEW_SHOW_GRID";
    } else if (a == "showEstimatesAction") {
        s.enabled = c->sem.estimates != 0;
        // Only the value 2 gives the hide title; 0 shows the other title on a disabled item, and
        // further values show it enabled.
        s.title_key = c->sem.estimates == 2 ? "SEMBUILDER_VIEW_HIDEESTIMATES" : "SEMBUILDER_VIEW_SHOWESTIMATES";
    } else if (a == "standardizedAction") {
        s.checkable = true;
        s.checked = c->sem.stdized != 0;
    }
    return s;
}

sem_item_state sem_toolbar_item_state(const sem_canvas* canvas, const std::string& a)
{
    sem_item_state s;
    const ginfodf* c = canvas ? canvas->ginfo() : nullptr;
    if (!c) return s;
    // Fewer actions are checked than in the menu: deleteAction, for one, stays enabled here with
    // nothing selected.
    s.enabled = true;
    if (a == "saveDocument") s.enabled = c->sem.dirty != 0;
    else if (a == "deselectObjectAction") s.enabled = canvas->selection_count() > 0;
    else if (a == "undo" || a == "redo") s = sc_step(c, a == "undo");
    else if (a == "groupPopupButtonAction") s.enabled = c->sem.group >= 0;
    return s;
}
