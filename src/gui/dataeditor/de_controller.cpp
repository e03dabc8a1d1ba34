/*
 * Builds the Data Editor's actions and turns the grid's selection into the argument texts of the
 * data dialogs. An action's trigger passes through the validator set in addItem, then either works
 * on the grid directly or builds an argument with one of the de_..._args functions and gives it to
 * de_open_dialog. That function logs the call in dec_calls, which the dlgcalls verb empties. The
 * grid is looked up again at each use and may be null. The rest serves scripted sessions: verbs
 * that set the clipboard, alter its block or make a selection without a mouse.
 */
#include "gui/dataeditor/de_controller.h"

#include <QAction>
#include <QFont>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <cstring>
#include <functional>

#include "data/cells.h"
#include "data/dataset.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_keepdrop.h"
#include "dataeditor/de_select.h"
#include "dialog/dlg_open.h"
#include "gui/dataeditor/de_clip_qt.h"
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_grid_menu.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_status.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/kit/kit_script.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

// Shared by the whole program: de_open_dialog appends to it and de_dialog_calls_take empties it.
// Until taken, the records accumulate.
std::vector<std::string> dec_calls;

std::string dec_quoted(const std::string& s) { return "\"" + s + "\""; }

// The selected variables for a dialog: a block or whole columns name every
// selected variable, anything else the current column's.
std::string dec_names(const deGrid* g)
{
    if (g->sel.kind == DE_SEL_BLOCK || g->sel.kind == DE_SEL_COLS) {
        int32_t count = 0;
        return deg_sel_dialog_varlist(g, true, &count);
    }
    return deg_cur_var(g).name;
}

// Appends the observation range with a leading space, so bounds 5 and 9 add " 5 9". When the
// selection yields no bounds the text stays as it was, and the argument simply ends after its
// quoted parts.
void dec_add_bounds(const deGrid* g, std::string* out)
{
    int64_t first = 0, last = 0;
    int32_t count = 0;
    if (deg_sel_obs_bounds(g, &first, &last, &count)) *out += " " + std::to_string(first) + " " + std::to_string(last);
}

bool dec_ready(const deGrid* g) { return g && !g->creating; }

constexpr int DEC_FONT_MIN = 5;

}  // namespace

// Adding needs no position, so the argument is empty and the selection's kind is not looked at.
// Inserting names the current variable in quotes and refuses a block or whole rows. On false, out
// is left untouched.
bool de_generate_args(const deGrid* g, bool insert, std::string* out)
{
    if (!dec_ready(g)) return false;
    if (!insert) return out->clear(), true;
    if (g->sel.kind == DE_SEL_BLOCK || g->sel.kind == DE_SEL_ROWS) return false;
    *out = dec_quoted(deg_cur_var(g).name);
    return true;
}

bool de_insobs_args(const deGrid* g, bool insert, std::string* out)
{
    if (!dec_ready(g)) return false;
    if (!insert) return *out = "add", true;
    // The cursor may stand below the last row. With 10 rows and the cursor in row 13 the text is 0
    // 3 "", where 3 is the distance past the end. With the cursor in row 4 it is 1 "" followed by
    // the observation that deg_row_to_obs gives for row 4, which need not be 4 itself. Row 10
    // still takes the second form.
    const int64_t r = g->cur.row, n = g->nrows;
    if (r > n)
        *out = "0 " + std::to_string(r - n) + " \"\"";
    else
        *out = "1 \"\" " + std::to_string(deg_row_to_obs(g, r));
    return true;
}

// The text is the quoted variable, the quoted condition and the range if there is one. For the
// variable price, the filter "if x > 3" and bounds 2 and 8 it reads "price" "x > 3" 2 8. Without a
// filter the condition is an empty pair of quotes, which keeps the range in third place.
bool de_replace_args(const deGrid* g, std::string* out)
{
    if (!g) return false;
    std::string cond;
    if (g->obs_filtered && !g->if_text.empty()) {
        cond = g->if_text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; an "if " further inside the condition is kept.
        if (cond.rfind("if ", 0) == 0) cond.erase(0, 3);
    }
    *out = dec_quoted(deg_cur_var(g).name) + " " + dec_quoted(cond);
    dec_add_bounds(g, out);
    return true;
}

bool de_sort_args(const deGrid* g, std::string* out)
{
    // A selection of whole rows picks out no variables to sort by, so it is refused.
    if (!g || g->sel.kind == DE_SEL_ROWS) return false;
    *out = dec_quoted(dec_names(g));
    dec_add_bounds(g, out);
    return true;
}

bool de_convert_args(const deGrid* g, bool with_range, std::string* out)
{
    if (!dec_ready(g) || g->sel.kind == DE_SEL_ROWS) return false;
    *out = dec_quoted(dec_names(g));
    if (with_range) dec_add_bounds(g, out);
    return true;
}

// Both outcomes leave a record, so a session can also see the attempts that opened nothing. The
// record is written after dlg_open_named returns because it includes the return code.
int32_t de_open_dialog(const char* file, const char* instance, const std::string& argument)
{
    // A dialog whose file is not installed is not offered (its items are
    // disabled and say why); the gestures that open it only beep.
    if (!kit_dialog_file_missing(file).isEmpty()) {
        gui_kit_beep();
        dec_calls.push_back(std::string(file) + "|" + instance + "|" + argument + " -> not installed");
        return 601;
    }
    // The Data Editor is the dialog's parent, so that its command counts as
    // the editor's own.
    const int32_t rc = dlg_open_named(file, instance, false, argument.c_str(),
                                      OVDataEditorWindowController::sharedInstance(), true, nullptr);
    dec_calls.push_back(std::string(file) + "|" + instance + "|" + argument + " -> " + std::to_string(rc));
    return rc;
}

// The exchange leaves the list empty, so each record is handed out once.
std::vector<std::string> de_dialog_calls_take() { return std::exchange(dec_calls, {}); }

OVDataEditorViewController::OVDataEditorViewController(OVDataEditorWindowController* window)
    : QObject(window), window_(window)
{
    setObjectName("viewController");
    // The status strip sits above the split view of the grid and panes.
    QWidget* split = window->takeCentralWidget();
    // The split view had to be taken out first, since setCentralWidget deletes the widget it
    // replaces. Put back into body with stretch 1, it gets the spare height while the status strip
    // keeps its own.
    auto* body = new QWidget(window);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    status_ = new OVDataEditorStatusBar(window->gridView(), body);
    column->addWidget(status_);
    column->addWidget(split, 1);
    window->setCentralWidget(body);

    OVDataEditorGridView* v = window->gridView();
    connect(v, &OVDataEditorGridView::currentCellChanged, this, &OVDataEditorViewController::refreshStatus);

    // The argument is built when the action is triggered, from the selection of that moment, and a
    // false result opens nothing. The closures keep the bare file and instance pointers, so these
    // must be string literals or live as long as the actions.
    auto open = [this](const char* file, const char* instance, std::function<bool(const deGrid*, std::string*)> args) {
        return [this, file, instance, args] {
            std::string a;
            if (args(grid(), &a)) de_open_dialog(file, instance, a);
        };
    };
    // An item whose dialog file is not installed is offered nowhere: it
    // would only say that the file is missing. Its tip says why, and the
    // menus copying the item read the reason from it.
    auto dialog_item = [this, open](const char* name, const char* key, const char* file, const char* instance,
                                    std::function<bool(const deGrid*, std::string*)> args, std::function<bool()> valid) {
        QAction* a = addItem(name, key, open(file, instance, args), valid);
        kit_action_opens_dialog(a, file);
        kit_action_validate(a);
        return a;
    };
    // Shared by the replace, keep and drop validators. They call it first, so that what follows
    // the && can use the grid without a null test of its own.
    auto edit_k = [this] {
        const deGrid* g = grid();
        return g && g->editable && ds_K > 0;
    };

    QAction* copy = addItem("copy", "EDIT_COPY", [v] { de_clip_copy(v); }, [this] { return grid() != nullptr; });
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = addItem("paste", "EDIT_PASTE", [v] { de_clip_paste(v); }, [this] {
        const deGrid* g = grid();
        return g && g->editable;
    });
    paste->setShortcut(QKeySequence::Paste);
    // Edit > Select All and Ctrl+A select the whole grid, as its menu does.
    QAction* all = addItem("selectAll", "EDIT_SELECT_ALL", [v] { OVDataEditorGridInput::selectAll(v); }, [this] {
        const deGrid* g = grid();
        return g && g->nrows > 0;
    });
    // Ctrl+A is the grid's own: in a text field it selects the text.
    auto* grid_all = new QAction(v);
    grid_all->setShortcut(QKeySequence::SelectAll);
    grid_all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    v->addAction(grid_all);
    // Forwarding to the menu action sends the shortcut through the same validation as the menu
    // item.
    connect(grid_all, &QAction::triggered, all, &QAction::trigger);
    addItem("pasteSpecial", "EDIT_PASTE_SPECIAL", [v] { de_clip_paste_special(v); }, [this] {
        const deGrid* g = grid();
        return g && g->editable;
    });
    addItem("newDocument", "DATA", [this] { newDocument(); }, [] { return true; });
    addItem("changeModeAction", "DATA_EDITOR_MODE", [window] {
        if (const deGrid* g = window->gridView()->grid()) window->setEditMode(!g->editable);
    }, [] { return true; });
    addItem("makeTextBiggerAction", "DATA_EDITOR_TEXT_BIGGER", [this] { changeTextSize(1); }, [] { return true; });
    addItem("makeTextSmallerAction", "DATA_EDITOR_TEXT_SMALLER", [this] { changeTextSize(-1); }, [] { return true; });
    // Insert and add open the same dialog instance and differ only in the flag passed to the
    // argument function. The validator is shared too, so a block or whole rows disables both,
    // although adding would accept them.
    dialog_item("insNewVariable", "DATA_EDITOR_INS_NEW_VARIABLE",
            "generate", "generate_dta", [](const deGrid* g, std::string* a) { return de_generate_args(g, true, a); },
            [this] { return isGenValid(); });
    dialog_item("addNewVariable", "DATA_EDITOR_ADD_NEW_VARIABLE",
            "generate", "generate_dta", [](const deGrid* g, std::string* a) { return de_generate_args(g, false, a); },
            [this] { return isGenValid(); });
    dialog_item("insNewObs", "DATA_EDITOR_INS_NEW_OBS",
            "insobs", "insert_obs", [](const deGrid* g, std::string* a) { return de_insobs_args(g, true, a); },
            [this] { return isInsobsValid(); });
    dialog_item("addNewObs", "DATA_EDITOR_ADD_NEW_OBS",
            "insobs", "insert_obs", [](const deGrid* g, std::string* a) { return de_insobs_args(g, false, a); },
            [this] { return isInsobsValid(); });
    dialog_item("replaceContentsOfVariable", "DATA_EDITOR_REPLACE", "replace_dta", "replace_dta", de_replace_args,
            [this, edit_k] {
                const deGrid* g = grid();
                // A drag can run leftwards, so the larger of c1 and c2 is the right edge; it must
                // not lie beyond the tracked variables.
                return edit_k() && deg_sel_nrows(g, false) == 0 && deg_sel_ncols(g, true) <= 1 &&
                       std::max(g->sel.c1, g->sel.c2) <= static_cast<int64_t>(g->tracked.names.size());
            });
    dialog_item("sortVariables", "DATA_EDITOR_SORT", "sort", "sort_dta", de_sort_args, [this] {
        const deGrid* g = grid();
        if (!g || ds_K == 0 || g->nrows <= 0 || deg_sel_ncols(g, true) <= 0 || g->sel.kind == DE_SEL_ROWS) return false;
        // When a condition hides observations, only whole columns can be sorted. With 40 rows
        // shown and ds_N at 100, a single cell disables the item and a column selection leaves it
        // enabled; if the condition happens to keep all 100, both are allowed.
        if (g->obs_filtered && g->sel.kind != DE_SEL_COLS && !g->if_text.empty() && g->nrows != static_cast<int64_t>(ds_N))
            return false;
        return true;
    });
    // Keep and drop confirm and submit through the grid's own handler.
    auto keep_drop = [this, edit_k](bool keep) {
        // A trial run: the item is enabled when a plan can be made, and the plan itself is thrown
        // away. Triggering the item goes through handleDropKeep instead.
        return [this, edit_k, keep] {
            de_keep_drop plan;
            return edit_k() && deg_keep_drop_plan(grid(), keep, &plan);
        };
    };
    addItem("keepSelectedData", "TOOLS_KEEPSELECTED", [v] { OVDataEditorGridMenu::handleDropKeep(v, true); }, keep_drop(true));
    addItem("dropSelectedData", "TOOLS_DROPSELECTED", [v] { OVDataEditorGridMenu::handleDropKeep(v, false); }, keep_drop(false));
    auto whole_vars = [this] {
        const deGrid* g = grid();
        return g && g->sel.kind == DE_SEL_COLS && ds_K > 0;
    };
    // The Variables list's check boxes and the status bar's count say
    // which variables the grid shows: they follow every change of the
    // grid's columns.
    const auto columns_changed = [this, window] {
        if (window->variablesPane()) window->variablesPane()->afterCommand(false, false);
        refreshStatus();
    };
    // The order matters: the grid's columns change first, then the view takes them up, and the
    // Variables list and status bar are brought into line last, so that they do not show the old
    // columns.
    addItem("hideVariables", "DATA_EDITOR_HIDE_VARIABLES", [v, columns_changed] {
        deg_hide_selected_vars(v->grid());
        v->refreshAfterParse();
        columns_changed();
    }, whole_vars);
    addItem("showVariables", "DATA_EDITOR_SHOW_VARIABLES", [v, columns_changed] {
        deg_show_only_selected_vars(v->grid());
        v->refreshAfterParse();
        columns_changed();
    }, whole_vars);
    addItem("showEntireDataset", "DATA_EDITOR_SHOW_ENTIRE_DATASET", [v, columns_changed] {
        v->resetData();
        columns_changed();
    }, [this] {
        const deGrid* g = grid();
        return g && (g->obs_filtered || g->vars_hidden) && ds_K > 0;
    });
    // Enables an item when deg_sel_var_kinds gives exactly the wanted value. With one set, the
    // selection must also be a single column, as encode and decode require; destring and tostring
    // accept several.
    auto kinds = [this](int32_t want, bool one) {
        return [this, want, one] {
            const deGrid* g = grid();
            return g && ds_K > 0 && deg_sel_var_kinds(g) == want && (!one || deg_sel_ncols(g, true) == 1);
        };
    };
    dialog_item("destringAction", "DATA_EDITOR_DESTRING",
            "destring", "destring_dta", [](const deGrid* g, std::string* a) { return de_convert_args(g, false, a); },
            kinds(0, false));
    dialog_item("tostringAction", "DATA_EDITOR_TOSTRING",
            "tostring", "tostring_dta", [](const deGrid* g, std::string* a) { return de_convert_args(g, false, a); },
            kinds(1, false));
    dialog_item("encodeAction", "DATA_EDITOR_ENCODE",
            "encode", "encode_dta", [](const deGrid* g, std::string* a) { return de_convert_args(g, true, a); },
            kinds(0, true));
    dialog_item("decodeAction", "DATA_EDITOR_DECODE",
            "decode", "decode_dta", [](const deGrid* g, std::string* a) { return de_convert_args(g, true, a); },
            kinds(1, true));
}

// Null while the view has no grid. The closures call this each time instead of keeping the
// pointer, since the grid can be a different one by the time they run.
deGrid* OVDataEditorViewController::grid() const { return window_->gridView()->grid(); }

QAction* OVDataEditorViewController::addItem(const char* name, const char* menu_key, std::function<void()> run,
                                             std::function<bool()> valid)
{
    auto* a = new QAction(localizedMacMenuStringForCKey(menu_key), window_);
    a->setObjectName(name);
    a->setShortcutContext(Qt::WindowShortcut);
    // Nothing is offered while a command runs or another mode holds the
    // interface, nor before the grid exists.
    kit_action_set_validator(a, [this, valid](QAction*) {
        // The grid test has to come first, because find_busy is read through the pointer; the
        // item's own condition is asked last and can rely on a grid being there.
        return grid() && !grid()->find_busy && !gui_interface_locked() && valid();
    });
    // Validated again at the moment of the trigger, because the enabled state may date from before
    // the selection or the mode changed.
    connect(a, &QAction::triggered, this, [a, run] {
        if (kit_action_validate(a)) run();
    });
    // A shortcut works only for an action that belongs to a widget, so the window gets it whether
    // or not a menu shows it.
    window_->addAction(a);
    return a;
}

bool OVDataEditorViewController::isGenValid() const
{
    const deGrid* g = grid();
    return dec_ready(g) && g->sel.kind != DE_SEL_BLOCK && g->sel.kind != DE_SEL_ROWS && g->editable;
}

// The counterpart of isGenValid: whole rows are fine here and whole columns are not, while a block
// rules out both.
bool OVDataEditorViewController::isInsobsValid() const
{
    const deGrid* g = grid();
    return dec_ready(g) && g->sel.kind != DE_SEL_BLOCK && g->sel.kind != DE_SEL_COLS && g->editable;
}

void OVDataEditorViewController::refreshStatus()
{
    // Set at each refresh, so whichever grid is current has the callback. The lambda captures
    // nothing and finds the status bar from ctx, which must therefore be the grid view. A text
    // that arrives while the view, its window or the controller is absent is dropped.
    if (deGrid* g = grid()) {
        // The engine's location texts reach the field through the record.
        g->ui.location = [](void* ctx, const char* text) {
            if (auto* v = static_cast<OVDataEditorGridView*>(ctx))
                if (auto* w = qobject_cast<OVDataEditorWindowController*>(v->window()))
                    if (w->controller()) w->controller()->statusBar()->setLocationText(QString::fromUtf8(text));
        };
    }
    status_->refresh();
}

// Unsaved changes are asked about first. Answer 0 stops here, and answer 1 saves and stops if the
// saving did not succeed; another answer goes on without saving. Only then is the data dropped, by
// a command.
void OVDataEditorViewController::newDocument()
{
    if (ds_change_count != 0) {
        const int a = gui_save_changes_alert(localizedUIEXStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_SAVE_1"),
                                             localizedUIEXStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_SAVE_2"));
        if (a == 0) return;
        if (a == 1 && !OVFileMenuDelegate::saveAndOutputFilename(false)) return;
    }
    submitCStringCommand("drop _all");
}

void OVDataEditorViewController::changeTextSize(int delta)
{
    QFont f = prefs_font("dataEditorFont");
    // At 5.5 points a step down gives 4.5, which is refused, so the font stays at 5.5 rather than
    // being cut to 5. A font sized in pixels reports -1 and is left alone as well. The new size is
    // written to the preference, not to the grid.
    const double size = f.pointSizeF() + delta;
    if (size < DEC_FONT_MIN) return;
    f.setPointSizeF(size);
    prefs_set_font("dataEditorFont", f);
}

namespace {

// printf's escapes in a session's text: \t, \n, \r, \\, \xHH (a byte of
// the UTF-8 text) and \uHHHH (a UTF-16 unit, a lone surrogate included).
QString dec_unescape(const std::string& s)
{
    QString text;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 5 < s.size() && s[i + 1] == 'u') {
            char* end = nullptr;
            const std::string hex = s.substr(i + 2, 4);
            const long unit = strtol(hex.c_str(), &end, 16);
            if (*end == 0 && hex.size() == 4) {
                text += QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
                out.clear();
                text += QChar(static_cast<char16_t>(unit));
                // Stops on the last hex digit; the loop's own step moves past it.
                i += 5;
                continue;
            }
        }
        // A lone backslash at the very end has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 't') out += '\t';
        else if (c == 'n') out += '\n';
        else if (c == 'r') out += '\r';
        else if (c == 'x' && i + 2 < s.size() && isxdigit(static_cast<unsigned char>(s[i + 1]))) {
            // One or two digits are read, and n tells how many: \x41 uses both, while \x4z uses
            // one and leaves the z as text. The test for a first hex digit is needed because stoi
            // throws when it finds no number.
            size_t n = 0;
            const int v = std::stoi(s.substr(i + 1, 2), &n, 16);
            out += static_cast<char>(v);
            i += n;
        } else out += c;
    }
    return text + QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

// Keeps the clipboard's text on one line of the report. The backslash is doubled so that a real
// tab and a typed \t can be told apart, and so that dec_unescape turns these escapes back.
std::string dec_escape(const QString& text)
{
    std::string out;
    for (const char c : text.toStdString()) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string dec_clip_verb(const std::vector<std::string>& w)
{
    QClipboard* cb = QApplication::clipboard();
    if (!w.empty() && w[0] == "set") {
        std::string text;
        // The words are joined again with single spaces, so a tab or line break in the text is
        // best written as an escape.
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        cb->setText(dec_unescape(text));
        return {};
    }
    if ((w.size() == 1 && w[0] == "foreign") || (w.size() == 2 && w[0] == "cut")) {
        // The block as another process would have written it (its writer's
        // process id changed), or with its last N bytes lost.
        const QMimeData* m = cb->mimeData();
        const QString type = QString::fromLatin1(DE_CLIP_BLOCK_MIME);
        // The lines below use m without a further test and rely on kit_script_fail not returning.
        if (!m || !m->hasFormat(type)) kit_script_fail("the clipboard holds no Data Editor block");
        QByteArray b = m->data(type);
        // The writer's process id fills the first 8 bytes, so a shorter block could not be read
        // below.
        if (b.size() < 8) kit_script_fail("the clipboard's block is too short");
        if (w[0] == "cut") {
            const long n = strtol(w[1].c_str(), nullptr, 10);
            // The count may equal the block's size, which leaves an empty block. A word that is
            // not a number reads as 0 and is refused here.
            if (n < 1 || n > b.size()) kit_script_fail("clip cut needs a count of bytes the block holds");
            b.chop(static_cast<qsizetype>(n));
        } else {
            int64_t pid = 0;
            // Copied out and back with memcpy, since the byte array promises no alignment for a
            // 64-bit integer. Adding one is enough to make the id differ from the one written.
            memcpy(&pid, b.constData(), sizeof pid);
            ++pid;
            memcpy(b.data(), &pid, sizeof pid);
        }
        // The text is read from m before setMimeData, which replaces the object m points to. The
        // new contents hold only the text and the altered block.
        auto* copy = new QMimeData;
        copy->setText(m->text());
        copy->setData(type, b);
        cb->setMimeData(copy);
        return {};
    }
    // A cut without its count, or with a word too many, also ends up here.
    if (w.size() != 1 || w[0] != "show") kit_script_fail("clip needs set TEXT, foreign, cut N or show");
    const QMimeData* m = cb->mimeData();
    // An empty clipboard gives just the types line; the text and block lines appear only when the
    // clipboard has them.
    std::string out = "types:";
    if (m)
        for (const QString& f : m->formats()) out += " " + f.toStdString();
    out += "\n";
    if (m && m->hasText()) out += "text: " + dec_escape(m->text()) + "\n";
    if (m && m->hasFormat(QString::fromLatin1(DE_CLIP_BLOCK_MIME)))
        out += "block: " + std::to_string(m->data(QString::fromLatin1(DE_CLIP_BLOCK_MIME)).size()) + " bytes\n";
    return out;
}

// desel GRID C1 R1 C2 R2: the selection from one cell to another as a
// drag over the grid leaves it (row 0: whole columns, column 0: whole rows).
std::string dec_select_verb(const std::vector<std::string>& w)
{
    if (w.size() != 5) kit_script_fail("desel needs the grid and C1 R1 C2 R2");
    std::string why;
    auto* v = qobject_cast<OVDataEditorGridView*>(kit_object_find(w[0], &why));
    // why stays empty when an object was found but is no grid view, or has no grid yet, and the
    // message is then made here.
    if (!v || !v->grid()) kit_script_fail(why.empty() ? w[0] + " is not the Data Editor's grid" : why);
    int64_t n[4];
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        // The order is C1, R1, C2, R2. A word with anything after its digits is refused, and so is
        // a negative number.
        n[i] = strtol(w[i + 1].c_str(), &end, 10);
        if (*end || n[i] < 0) kit_script_fail("desel needs numbers, not " + w[i + 1]);
    }
    deGrid* g = v->grid();
    // R1 is tested before C1, so 0 for both means columns. For example, 2 0 4 0 selects columns 2
    // to 4 over all rows, 0 3 0 5 selects rows 3 to 5 over all columns, 2 3 2 3 is a cell and 2 3
    // 4 5 a block.
    const int32_t kind = n[1] == 0 ? DE_SEL_COLS : n[0] == 0 ? DE_SEL_ROWS
                         : (n[0] == n[2] && n[1] == n[3]) ? DE_SEL_CELL : DE_SEL_BLOCK;
    // The zeros that mark whole rows or columns become 1 here, because the grid's cells count from
    // 1.
    const int64_t c1 = std::max<int64_t>(n[0], 1), r1 = std::max<int64_t>(n[1], 1);
    const int64_t c2 = kind == DE_SEL_ROWS ? deg_ncols(g) : n[2], r2 = kind == DE_SEL_COLS ? g->nrows : n[3];
    // Cursor and anchor both go to the starting corner, and the end corner is kept in the
    // selection alone. All three are set before deg_cell_changed and the signal, since the signal
    // refreshes the status bar from the grid.
    g->cur = de_cell{static_cast<int32_t>(c1), static_cast<int32_t>(r1)};
    g->anchor = g->cur;
    g->sel = de_sel{kind, c1, r1, c2, r2};
    deg_cell_changed(g);
    v->update();
    emit v->currentCellChanged();
    return {};
}

}  // namespace

void de_controller_install()
{
    kit_script_verb_add("desel", dec_select_verb);
    // clip set TEXT (printf's escapes) | clip foreign (the block as from
    // another process) | clip cut N (its last N bytes lost) | clip show: the clipboard's types, its text and the
    // size of the Data Editor's block.
    kit_script_verb_add("clip", dec_clip_verb);
    // dlgcalls: the dialogs opened since the last look.
    kit_script_verb_add("dlgcalls", [](const std::vector<std::string>&) {
        std::string out;
        for (const std::string& c : de_dialog_calls_take()) out += c + "\n";
        return out;
    });
}
