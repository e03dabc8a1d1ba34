#include "gui/kit/kit_script_rows.h"

#include <QAbstractItemView>
#include <QTreeView>
#include <string>
#include <vector>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

// The shown row whose text is text: a list's rows, or a tree's rows with
// their open branches counted in, from the top.
QModelIndex shown_row(QAbstractItemView* v, const QString& text)
{
    QAbstractItemModel* m = v->model();
    if (!m) return {};
    if (auto* tree = qobject_cast<QTreeView*>(v)) {
        for (QModelIndex i = m->index(0, 0); i.isValid(); i = tree->indexBelow(i))
            if (i.data().toString() == text) return i;
        return {};
    }
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == text) return m->index(r, 0);
    return {};
}

// xrow VIEW TEXT, xdrow VIEW TEXT: the row scrolled into sight and clicked
// (double-clicked) at its middle.
void row_click(const std::vector<std::string>& w, int clicks)
{
    if (w.size() != 2) kit_script_fail("xrow needs a view and a row's text");
    auto* v = qobject_cast<QAbstractItemView*>(kit_object_find(w[0], nullptr));
    if (!v || !v->isVisible()) kit_script_fail(w[0] + " is no item view shown");
    const QModelIndex i = shown_row(v, QString::fromStdString(w[1]));
    if (!i.isValid()) kit_script_fail(w[0] + " shows no row " + w[1]);
    v->scrollTo(i);
    kit_script_x_click(v->viewport(), v->visualRect(i).center(), clicks);
}

void xrow_verb(const std::vector<std::string>& w) { row_click(w, 1); }

// rowedit VIEW: the row whose text is being edited in place, if any.
void rowedit_verb(const std::vector<std::string>& w)
{
    if (w.size() != 1) kit_script_fail("rowedit needs a view");
    auto* v = qobject_cast<QAbstractItemView*>(kit_object_find(w[0], nullptr));
    if (!v) kit_script_fail(w[0] + " is no item view");
    // An editor in place is a widget shown over the view's rows.
    for (QWidget* c : v->viewport()->findChildren<QWidget*>())
        if (c->isVisible()) return kit_script_say("editing " + v->currentIndex().data().toString().toStdString() + "\n");
    kit_script_say("not editing\n");
}
void xdrow_verb(const std::vector<std::string>& w) { row_click(w, 2); }

}  // namespace

void kit_script_rows_install()
{
    kit_script_add_verb("xrow", xrow_verb);
    kit_script_add_verb("xdrow", xdrow_verb);
    kit_script_add_verb("rowedit", rowedit_verb);
}
