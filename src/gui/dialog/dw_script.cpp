// What a scripted session reads and does in dialog windows: the state line
// of every dialog widget ("kind x,y,w,h "text"" and what applies of on|off,
// items=N sel=I, disabled, hidden), and the verbs pick, move and dialogs.
#include "gui/dialog/dw_script.h"

#include <QTabWidget>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <cmath>
#include <cstdlib>

#include "dialog/widget/dlg_widget.h"
#include "gui/dialog/dw_node.h"
#include "gui/dialog/dw_varnames.h"
#include "gui/dialog/dw_window.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "interp/class/class_node.h"

namespace {

// Rounds to the nearest whole number with halves going away from zero, so 12.5 prints as 13 and
// -12.5 as -13. A small negative such as -0.4 prints as 0, never "-0".
std::string num(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

// The kinds whose state line carries items= and sel=. A kind added here must also give sensible
// answers in item_count and sel_text, which otherwise fall back to items() and selected_rows().
bool lists_items(dlg_wkind k)
{
    return k == DLG_W_LISTBOX || k == DLG_W_COMBOBOX || k == DLG_W_VARLIST || k == DLG_W_COMBOLISTBOX ||
           k == DLG_W_DROPDOWNLIST || k == DLG_W_TREEVIEW;
}

// The selection as the state line prints it, "-1" when there is none. A tree gives the index from
// tree_selected_index, not a row on screen.
std::string sel_text(const dw_node* n)
{
    if (n->kind() == DLG_W_TREEVIEW) {
        int32_t i = -1;
        return n->tree_selected_index(&i) ? std::to_string(i) : "-1";
    }
    if (n->kind() == DLG_W_COMBOLISTBOX || n->kind() == DLG_W_LISTBOX) {
        std::string s;
        // Reads the Qt items themselves, walking the rows upwards, so the result is ascending
        // whatever order they were picked in: rows 2 and 0 selected give "0,2".
        for (int r = 0; r < n->list_->count(); ++r)
            if (n->list_->item(r)->isSelected()) s += (s.empty() ? "" : ",") + std::to_string(r);
        return s.empty() ? "-1" : s;
    }
    const auto rows = n->selected_rows();
    return rows.empty() ? "-1" : std::to_string(rows[0]);
}

// A tree counts its items at every depth, including those under closed parents, so items= can
// exceed the number of names after shown=.
int item_count(const dw_node* n)
{
    if (n->kind() == DLG_W_VARLIST) return dw_varnames_shown_count();
    if (n->kind() == DLG_W_TREEVIEW) {
        int c = 0;
        for (QTreeWidgetItemIterator it(n->tree_); *it; ++it) ++c;
        return c;
    }
    return static_cast<int>(n->items().size());
}

// Writes the state line of a file panel or a dialog widget. On false, *out is left untouched.
bool node_state(QObject* o, std::string* out)
{
    if (auto* panel = qobject_cast<QFileDialog*>(o); panel && panel == dw_last_file_panel()) {
        *out = std::string("panel ") + (panel->acceptMode() == QFileDialog::AcceptSave ? "save" : "open");
        *out += " filters=" + std::to_string(panel->nameFilters().size());
        if (!panel->nameFilters().isEmpty()) *out += " \"" + panel->selectedNameFilter().toStdString() + "\"";
        if (panel->fileMode() == QFileDialog::ExistingFiles) *out += " multiple";
        if (panel->fileMode() == QFileDialog::Directory) *out += " directory";
        if (panel->testOption(QFileDialog::DontConfirmOverwrite)) *out += " noconfirm";
        return true;
    }
    dw_node* n = dw_node::of(o);
    // dw_node::of also finds a node from one of its parts. Only the outer widget gets a line, so a
    // spinner's inner field is not reported as a second spinner. The uses of qw() below rely on
    // this test too.
    if (!n || n->qw() != o) return false;
    const dlg_frame f = n->frame();
    std::string s = std::string(dw_kind_name(n->kind())) + " " + num(f.x) + "," + num(f.y) + "," + num(f.w) + "," +
                    num(f.h) + " \"" + n->text() + "\"";
    const dlg_wkind k = n->kind();
    if (k == DLG_W_CHECKBOX || k == DLG_W_RADIO || k == DLG_W_CHECKBOX_GROUPBOX) s += n->state() ? " on" : " off";
    if (k == DLG_W_EDITBUTTON && n->field_) s += " sel=\"" + n->field_->selectedText().toStdString() + "\"";
    if (lists_items(k)) s += " items=" + std::to_string(item_count(n)) + " sel=" + sel_text(n);
    if (k == DLG_W_TREEVIEW) {
        // The items shown: those whose ancestors are all open.
        std::string shown;
        for (QTreeWidgetItemIterator it(n->tree_); *it; ++it) {
            bool open = true;
            // Every ancestor counts, not just the parent: with A closed, B open inside it and C
            // under B, neither B nor C is shown. A top-level item has no parent and is always
            // listed.
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) open = open && p->isExpanded();
            if (open) shown += (shown.empty() ? "" : ",") + (*it)->text(0).toStdString();
        }
        s += " shown=" + shown;
    }
    if (k == DLG_W_TABVIEW && n->tabs_) {
        // The tabs as their bar shows them, and the one in front.
        std::string titles;
        for (int i = 0; i < n->tabs_->count(); ++i) titles += (i ? "|" : "") + n->tabs_->tabText(i).toStdString();
        s += " tabs=" + titles + " current=" + std::to_string(n->tabs_->currentIndex());
    }
    if (k != DLG_W_WINDOW && k != DLG_W_GROUPBOX && k != DLG_W_TEXTBOX && !n->is_enabled()) s += " disabled";
    // A window is tested by isVisible. A control is tested by isHidden, which reflects its own
    // hiding only, so one inside a window that is not showing is not marked hidden on that
    // account.
    if (k == DLG_W_WINDOW ? !n->qw()->isVisible() : n->qw()->isHidden()) s += " hidden";
    // The keyboard focus may sit in a part, such as a spinner's field, so it is mapped back to its
    // node. Focus on the window itself is not reported.
    if (QWidget* f = QApplication::focusWidget(); f && f != n->qw()->window() && dw_node::of(f) == n) s += " focus";
    *out = s;
    return true;
}

// Callers use the result unchecked, relying on kit_script_fail not to return.
dw_node* need_node(const std::string& path)
{
    std::string why;
    QObject* o = kit_object_find(path, &why);
    if (!o) kit_script_fail(why);
    dw_node* n = dw_node::of(o);
    if (!n) kit_script_fail(path + " is no dialog widget");
    return n;
}

void pick_verb(const std::vector<std::string>& w)
{
    if (w.size() != 2) kit_script_fail("pick needs an object and a row");
    dw_node* n = need_node(w[0]);
    char* end = nullptr;
    const long row = strtol(w[1].c_str(), &end, 10);
    if (*end) kit_script_fail("pick needs a row number");
    // user_pick is called directly rather than through a mouse event, so Qt does not turn the pick
    // away from a disabled widget; this test does.
    if (!n->is_enabled()) kit_script_fail(w[0] + " is disabled");
    if (!n->user_pick(static_cast<int32_t>(row))) kit_script_fail(w[0] + " has no row " + w[1]);
}

void move_verb(const std::vector<std::string>& w)
{
    if (w.size() != 3) kit_script_fail("move needs a dialog, x and y");
    dw_node* n = need_node(w[0]);
    if (n->kind() != DLG_W_WINDOW) kit_script_fail(w[0] + " is no dialog window");
    n->qw()->move(atoi(w[1].c_str()), atoi(w[2].c_str()));
    // The window system reports the move later; the controller hears of it now.
    dw_window_moved(n);
}

void dialogs_verb(const std::vector<std::string>& w)
{
    if (!w.empty()) kit_script_fail("dialogs takes nothing");
    for (dlg_widget* d : dw_layer()->dialog_list()) {
        // The cast is unchecked: it holds because every widget the engine makes in this layer is a
        // dw_node.
        const auto* n = static_cast<dw_node*>(d);
        // qw() turns null once Qt has deleted the window, so a node still listed then prints as
        // "?".
        kit_script_say((n->qw() ? n->qw()->objectName().toStdString() : std::string("?")) + "\n");
    }
    double x = 0, y = 0;
    dw_dialog_point(&x, &y);
    kit_script_say("point " + num(x) + "," + num(y) + "\n");
}

void close_verb(const std::vector<std::string>& w)
{
    // The close box of a window.
    if (w.size() != 1) kit_script_fail("close needs a window");
    std::string why;
    auto* win = qobject_cast<QWidget*>(kit_object_find(w[0], &why));
    // An empty reason means an object was found but is not a top-level window. Any window will do,
    // not just one with a node, so need_node is not used here.
    if (!win || !win->isWindow()) kit_script_fail(why.empty() ? w[0] + " is no window" : why);
    // Sends a close event as the close box does, so the window may refuse; the verb does not
    // report that.
    win->close();
}

void clipboard_verb(const std::vector<std::string>& w)
{
    if (w.size() > 1 || (w.size() == 1 && w[0] != "formats")) kit_script_fail("clipboard takes nothing or formats");
    const QClipboard* c = QGuiApplication::clipboard();
    if (w.empty()) {
        kit_script_say((c ? c->text().toStdString() : std::string()) + "\n");
        return;
    }
    // What each kind of content on the clipboard holds, as a reader would
    // take it: a picture by its size once decoded, a document by its head.
    const QMimeData* d = c ? c->mimeData() : nullptr;
    if (!d || d->formats().isEmpty()) return kit_script_say("empty\n");
    for (const QString& f : d->formats()) {
        const QByteArray b = d->data(f);
        std::string line = f.toStdString() + ": ";
        if (f.startsWith(QLatin1String("image/"))) {
            // The bytes are really decoded, so damaged data under an image format reads "not a
            // picture" instead of passing by its name.
            const QImage img = QImage::fromData(b);
            line += img.isNull() ? std::string("not a picture")
                                 : std::to_string(img.width()) + " x " + std::to_string(img.height());
        } else if (f == QLatin1String("application/pdf")) {
            // Only the leading marker is compared; the rest of the document is not parsed.
            line += b.startsWith("%PDF-") ? "a PDF document" : "not a PDF document";
        } else {
            line += std::to_string(b.size()) + " bytes";
        }
        kit_script_say(line + "\n");
    }
}

}  // namespace

// The functions above are local to this file, so scripts reach them only through these
// registrations.
void dw_script_install()
{
    kit_script_add_state(node_state);
    kit_script_add_verb("pick", pick_verb);
    kit_script_add_verb("move", move_verb);
    kit_script_add_verb("dialogs", dialogs_verb);
    kit_script_add_verb("close", close_verb);
    kit_script_add_verb("clipboard", clipboard_verb);
}
