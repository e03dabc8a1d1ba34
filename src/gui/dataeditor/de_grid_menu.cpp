/*
 * Builds the grid's context menu afresh each time and asks for confirmation before selected data
 * are kept or dropped. Many items stand for actions of the window, found by object name; the
 * value-label submenus are filled from the dataset as it is at that moment. The items that change
 * data do so by sending a command, not by writing cells here. contextMenu settles the selection
 * before build runs, because build reads the current cell and the selection. handleDropKeep works
 * from a plan made by the record and runs its commands once the alert is confirmed.
 */
#include "gui/dataeditor/de_grid_menu.h"

#include <QAction>
#include <QCollator>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_keepdrop.h"
#include "dataeditor/de_keys.h"
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_menus.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

namespace {

QString dgm_text(const char* key) { return localizedMacMenuStringForCKey(key); }

// A label's value as it would be typed: the integer, or .a to .z.
std::string dgm_value_text(int32_t code)
{
    // Codes from VL_CODE_DOT up are the missing values: the code itself gives a bare dot, the next
    // .a, and 26 above it .z.
    if (code >= VL_CODE_DOT) {
        std::string t = ".";
        if (code > VL_CODE_DOT) t += static_cast<char>('a' + (code - VL_CODE_DOT - 1));
        return t;
    }
    return std::to_string(code);
}

// An item standing for the window's own action of that name (the
// clipboard, dialog and view actions live with the window): on exactly
// when that action is, with its reason when a rule keeps it off.
void dgm_forward(QMenu* menu, OVDataEditorGridView* v, const char* name, const char* key)
{
    QWidget* win = v->window();
    // Only direct children of the window are searched, so an action must be parented to the window
    // itself to be found. Renaming its object breaks the link without a compile error.
    kit_menu_forward(menu, win ? win->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr,
                     dgm_text(key));
}

// The selection covers exactly one column holding a variable, in edit
// mode, on an observation of the data: the value-label items apply.
int32_t dgm_label_var(const deGrid* g)
{
    // Each refusal returns 0; otherwise the result is the variable's number, counted from 1, which
    // callers lower by one to index the dataset's arrays.
    if (!g->editable) return 0;
    const int32_t v = deg_col_to_var(g, g->cur.col);
    if (!v) return 0;
    const int64_t o = deg_row_to_obs(g, g->cur.row);
    // The current row can lie outside the observations, where there is no value to label.
    if (o < 1 || o > static_cast<int64_t>(ds_N)) return 0;
    // The corners may be in either order: c1 4 and c2 2 span three columns and are refused. A
    // single-cell selection passes whatever its corners hold.
    if (std::min(g->sel.c1, g->sel.c2) != std::max(g->sel.c1, g->sel.c2) && g->sel.kind != DE_SEL_CELL) return 0;
    // Selected rows are refused even when the data have a single column.
    if (g->sel.kind == DE_SEL_ROWS) return 0;
    return v;
}

// Adds the submenu disabled and enables it once the variable proves to have a value label. An
// early return therefore leaves a grey entry instead of none, and the menu keeps its shape.
void dgm_assign_value(QMenu* parent, OVDataEditorGridView* v)
{
    QMenu* sub = parent->addMenu(dgm_text("TOOLS_ASSIGN_VALUE_FROM_VALUE_LABEL"));
    sub->setObjectName("assignValueMenu");
    sub->menuAction()->setObjectName("assignValueFromValueLabel");
    sub->menuAction()->setEnabled(false);
    deGrid* g = v->grid();
    const int32_t var = dgm_label_var(g);
    if (!var) return;
    // Label names lie in slots of DS_NAME_SIZE bytes, so variable 3 starts two slots in. An empty
    // slot means no label is attached.
    const char* vl = ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
    if (!*vl) return;
    char buf[1024];
    const char* title = loc_format(buf, sizeof buf, "menu", "TOOLS_ASSIGN_VALUE_FROM_VALUE_LABEL_FMT", "%s", vl);
    // When no formatted title comes back, the general one set above stays.
    if (title) sub->setTitle(QString::fromUtf8(title));
    sub->menuAction()->setEnabled(true);
    const vl_set* set = vl_find(vl);
    // A label can be attached by name without a set of that name existing; the submenu is then
    // enabled but empty.
    const int32_t n = set ? set->n : 0;
    // Past the limit a single disabled placeholder takes the place of the values.
    if (n > OVDataEditorGridMenu::kMaxLabelItems) {
        QAction* a = sub->addAction("<" + dgm_text("TOOLS_ERROR_TOO_MANY_VALUES") + ">");
        a->setObjectName("tooManyValues");
        a->setEnabled(false);
        return;
    }
    const int64_t o = deg_row_to_obs(g, g->cur.row);
    // A string variable has no number to compare; NAN equals nothing, itself included, so no item
    // gets checked.
    const double present = ds_is_string(ds_typ[var - 1]) ? NAN
                                                          : ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o));
    struct item {
        QString title;
        double value;
        int32_t code;
    };
    std::vector<item> items;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t code = vl_val(set)[i];
        const QString value = QString::fromStdString(dgm_value_text(code));
        // The set keeps its texts in one block and an offset for each. A text Foreign with code 1
        // becomes the title "Foreign (1)".
        items.push_back({QString::fromUtf8(vl_text(set) + vl_off(set)[i]) + " (" + value + ")", vl_value_of_code(code), code});
    }
    QCollator coll;
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorted by title without regard to case; the stable sort leaves titles that compare equal in
    // the set's own order.
    std::stable_sort(items.begin(), items.end(), [&coll](const item& a, const item& b) { return coll.compare(a.title, b.title) < 0; });
    for (const item& it : items) {
        QAction* a = sub->addAction(it.title);
        a->setObjectName("labelValue");
        a->setData(it.value);
        a->setCheckable(true);
        const bool checked = it.value == present;
        a->setChecked(checked);
        // The value's text and the checked state are copied in when the menu is built. Choosing
        // the value the cell already has sends no command.
        QObject::connect(a, &QAction::triggered, v, [v, text = dgm_value_text(it.code), checked] {
            deGrid* gg = v->grid();
            if (!gg || checked) return;
            // As if typed into the cell: the edit's own quoting and checks.
            deg_edit_to_command(gg, text);
        });
    }
}

// Works like the submenu above, but needs no label attached yet. Each choice sends one label
// values command for the variable of the current column.
void dgm_attach_label(QMenu* parent, OVDataEditorGridView* v)
{
    QMenu* sub = parent->addMenu(dgm_text("TOOLS_ATTACH_VALUE_LABEL_TO_VARIABLE"));
    sub->setObjectName("attachValueLabelMenu");
    sub->menuAction()->setObjectName("attachValueLabel");
    sub->menuAction()->setEnabled(false);
    deGrid* g = v->grid();
    const int32_t var = dgm_label_var(g);
    // String variables are left out, and the entry stays disabled for them.
    if (!var || ds_is_string(ds_typ[var - 1])) return;
    const char* name = ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
    // Copied into strings because the items' lambdas run after this function has returned and
    // cannot lean on its locals.
    const std::string vname = name, present = ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
    char buf[1024];
    const char* title = loc_format(buf, sizeof buf, "menu", "TOOLS_ATTACH_VALUE_LABEL_TO_VARIABLE_FMT", "%s", name);
    if (title) sub->setTitle(QString::fromUtf8(title));
    sub->menuAction()->setEnabled(true);
    auto add = [&](const QString& text, const std::string& set, bool none) {
        QAction* a = sub->addAction(text);
        a->setObjectName(none ? "labelNameNone" : "labelName");
        a->setCheckable(true);
        // The item for no label is checked when the variable's slot is empty, any other when its
        // name equals the attached one exactly.
        a->setChecked(none ? present.empty() : set == present);
        if (none) {
            QFont f = a->font();
            f.setItalic(true);
            a->setFont(f);
        }
        // For variable rep78 and set quality this reads "label values rep78 quality"; the none
        // item ends in a dot instead, which detaches the label.
        const std::string line = "label values " + vname + " " + (none ? std::string(".") : set);
        QObject::connect(a, &QAction::triggered, v, [v, line] {
            if (deGrid* gg = v->grid()) deg_run_command(gg, line.c_str());
        });
    };
    add(dgm_text("ITEM_NONE"), {}, true);
    // The value-label sets, in the store's order (and no object of another
    // kind: the first of the kinds from the sets' on is none of them when
    // the data have no set).
    char set_name[DS_NAME_SIZE];
    // Each step of the walk overwrites set_name, which works because add has made its own copies
    // by then.
    for (void* p = obj_next(nullptr, set_name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, set_name, OBJ_VALUE_LABEL, nullptr))
        add(QString::fromUtf8(set_name), set_name, false);
}

}  // namespace

// Returns a menu owned by the view, which the caller may delete sooner. It may be called without a
// grid, and then lacks the two submenus that read the dataset.
QMenu* OVDataEditorGridMenu::build(OVDataEditorGridView* v)
{
    auto* menu = new QMenu(v);
    menu->setObjectName("dataEditorContextMenu");
    deGrid* g = v->grid();
    // Makes an item with an action of its own. The view is the connection's context, so the
    // handler is dropped when the view goes.
    auto own = [&](QMenu* m, const char* name, const char* key, auto fn) {
        QAction* a = m->addAction(dgm_text(key));
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, v, fn);
        return a;
    };
    dgm_forward(menu, v, "copy", "EDIT_COPY");
    dgm_forward(menu, v, "paste", "EDIT_PASTE");
    dgm_forward(menu, v, "pasteSpecial", "EDIT_PASTE_SPECIAL");
    menu->addSeparator();
    own(menu, "selectAll", "POPUP_SELECT_ALL", [v] { OVDataEditorGridInput::selectAll(v); })->setEnabled(g && g->nrows > 0);
    menu->addSeparator();
    QMenu* data = menu->addMenu(dgm_text("DATA"));
    data->setObjectName("dataMenu");
    dgm_forward(data, v, "insNewVariable", "TOOLS_GENERATE_INSERT");
    dgm_forward(data, v, "addNewVariable", "TOOLS_GENERATE_ADD");
    dgm_forward(data, v, "replaceContentsOfVariable", "TOOLS_REPLACE");
    data->addSeparator();
    dgm_forward(data, v, "insNewObs", "TOOLS_INSOBS_INSERT");
    dgm_forward(data, v, "addNewObs", "TOOLS_INSOBS_ADD");
    dgm_forward(data, v, "sortVariables", "TOOLS_SORT");
    data->addSeparator();
    QMenu* labels = data->addMenu(dgm_text("TOOLS_VALUE_LABELS_M"));
    labels->setObjectName("valueLabelsMenu");
    // Both helpers use the grid without testing it, so this check has to stand before them.
    if (g) {
        dgm_assign_value(labels, v);
        dgm_attach_label(labels, v);
    }
    // The value-label manager is the program's, as the Window menu opens it.
    kit_menu_forward(labels, kit_bar_action("manageValueLabelAction"), dgm_text("TOOLS_MANAGE_VALUELABELS"));
    // The title names what a click will do, so it is the opposite of the present state. The click
    // flips a display flag and repaints; the labels themselves do not change.
    own(labels, "hideAllValueLabels", g && g->show_vlabels ? "TOOLS_HIDE_VALUELABELS" : "TOOLS_SHOW_VALUELABELS", [v] {
        if (deGrid* gg = v->grid()) {
            gg->show_vlabels = gg->show_vlabels ? 0 : 1;
            v->update();
        }
    });
    data->addSeparator();
    dgm_forward(data, v, "keepSelectedData", "TOOLS_KEEPSELECTED");
    dgm_forward(data, v, "dropSelectedData", "TOOLS_DROPSELECTED");
    data->addSeparator();
    dgm_forward(data, v, "destringAction", "TOOLS_DESTRING");
    dgm_forward(data, v, "tostringAction", "TOOLS_TOSTRING");
    dgm_forward(data, v, "encodeAction", "TOOLS_ENCODE");
    dgm_forward(data, v, "decodeAction", "TOOLS_DECODE");
    menu->addSeparator();
    dgm_forward(menu, v, "hideVariables", "TOOLS_HIDE_SELECTED_VARS");
    dgm_forward(menu, v, "showVariables", "TOOLS_SHOW_ONLY_SELECTED_VARS");
    dgm_forward(menu, v, "showEntireDataset", "TOOLS_UNFILTER_DATA");
    menu->addSeparator();
    // The Windows preferences at the Data Editor's page.
    own(menu, "windowPreferencesAction", "EDIT_PREFERENCES", [] { OVPrefsWindowController::runWindowPreferenceWithIndex(4); })
        ->setData(4);
    menu->addSeparator();
    dgm_forward(menu, v, "printDocument", "FILE_PRINT");
    return menu;
}

void OVDataEditorGridMenu::contextMenu(OVDataEditorGridView* v, QContextMenuEvent* e)
{
    deGrid* g = v->grid();
    if (!g) return;
    // A click inside a selection of more than one cell keeps it; elsewhere
    // it first acts as a click.
    int32_t col = 0, row = 0;
    // The row and column are absolute, like the selection's corners, so they can be compared
    // directly.
    const bool on_cell = deg_hit_test_abs(g, e->pos().x(), e->pos().y(), &col, &row);
    const de_sel& s = g->sel;
    // A block whose corners coincide counts as one cell, like DE_SEL_CELL.
    const bool multi = !(s.kind == DE_SEL_CELL || (s.c1 == s.c2 && s.r1 == s.r2));
    // The same sum as dgi_header_bottom in the input module; the two have to change together, or
    // clicks and menus disagree on where the header ends.
    const double header_bottom = g->top_margin + 2 * g->cell_pad + 1 + g->text_height;
    const bool in_stubs = e->pos().x() < g->col_edges[0] + 1, in_header = e->pos().y() < header_bottom;
    // The corners keep the order in which they were selected, so a block dragged from column 5
    // back to 2 needs min and max.
    bool inside = multi && on_cell && col >= std::min(s.c1, s.c2) && col <= std::max(s.c1, s.c2) &&
                  row >= std::min(s.r1, s.r2) && row <= std::max(s.r1, s.r2);
    // A stub stands for a row and a header for a column, so neither counts as inside a selection
    // of the other kind.
    if ((in_stubs && s.kind == DE_SEL_COLS) || (in_header && s.kind == DE_SEL_ROWS)) inside = false;
    // This has to come before build, which decides from the current cell which label items apply.
    // A point on no cell leaves the selection alone.
    if (!inside && on_cell) OVDataEditorGridInput::clickAt(v, e->pos());
    // One context menu at a time: the last one goes before the next is
    // built, so that its actions cannot be confused with the new one's.
    static QPointer<QMenu> shown;
    // The pointer is shared by all views and turns null when the menu deletes itself, so this
    // deletes a live menu or does nothing.
    delete shown.data();
    QMenu* m = build(v);
    shown = m;
    m->setAttribute(Qt::WA_DeleteOnClose);
    // popup returns at once while the menu stays open, so the menu lives on the heap and deletes
    // itself on closing.
    m->popup(e->globalPos());
}

void OVDataEditorGridMenu::handleDropKeep(OVDataEditorGridView* v, bool keep)
{
    deGrid* g = v->grid();
    if (!g) return;
    de_keep_drop plan;
    // No plan means nothing to ask, and no alert appears.
    if (!deg_keep_drop_plan(g, keep, &plan)) return;
    kit_alert a;
    a.style = KIT_ALERT_INFORMATIONAL;
    char buf[1024];
    const char* msg = nullptr;
    // The ending of the message key tells what the argument holds: _VAR_FMT a name, _VARS_FMT a
    // count as int, any other key a 64-bit count. A new message must fit one of these, because the
    // argument types have to match its format.
    if (plan.argument.empty()) msg = nullptr;
    else if (plan.message == "DATA_EDITOR_MSGBOX_CONFIRM_KEEP_VARS_AND_OBS_FMT") {
        long long vars = 0, obs = 0;
        // An argument of "3 120" gives 3 variables and 120 observations; a part that does not
        // parse stays 0.
        sscanf(plan.argument.c_str(), "%lld %lld", &vars, &obs);
        msg = loc_format(buf, sizeof buf, "ui_ex", plan.message.c_str(), "%d %lld", static_cast<int>(vars), obs);
    } else if (plan.message.find("_VAR_FMT") != std::string::npos)
        msg = loc_format(buf, sizeof buf, "ui_ex", plan.message.c_str(), "%s", plan.argument.c_str());
    else if (plan.message.find("_VARS_FMT") != std::string::npos)
        msg = loc_format(buf, sizeof buf, "ui_ex", plan.message.c_str(), "%d", atoi(plan.argument.c_str()));
    else msg = loc_format(buf, sizeof buf, "ui_ex", plan.message.c_str(), "%lld", atoll(plan.argument.c_str()));
    // Without an argument, or when formatting fails, the message is the localized string as it
    // stands.
    a.message = msg ? QString::fromUtf8(msg) : localizedUIEXStringForCKey(plan.message.c_str());
    if (!plan.informative.empty()) a.informative = localizedUIEXStringForCKey(plan.informative.c_str());
    // The numbers 1000 and 1001 are the answers handed back; the handler below acts on 1000 alone,
    // so anything else changes nothing.
    a.buttons.push_back({localizedUIEXStringForCKey(keep ? "BTN_KEEP" : "BTN_DROP"), 1000, QStringLiteral("Return")});
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")});
    // The answer comes through a callback, by which time the view may be gone; the guard then
    // reads null and no command runs.
    QPointer<OVDataEditorGridView> guard(v);
    // A copy of its own, since the plan is local and ends with this call.
    const std::vector<std::string> commands = plan.commands;
    kit_alert_sheet(a, v->window(), [guard, commands](int answer) {
        if (answer != 1000 || !guard || !guard->grid()) return;
        // Run in the plan's order, with the grid fetched again for each command.
        for (const std::string& c : commands) deg_run_command(guard->grid(), c.c_str());
    });
}
