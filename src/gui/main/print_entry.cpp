#include "gui/main/print_entry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTimer>
#include <QWidget>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/print_graph.h"
#include "gui/main/print_grid.h"
#include "gui/main/print_text.h"
#include "gui/main/text_window_view.h"
#include "help/text_window.h"

void gui_print_view(QWidget* view, int kind)
{
    if (!view) return;
    switch (kind) {
    case PRINT_KIND_TEXT:
        if (auto* t = qobject_cast<OVTextWindowView*>(view); t && t->winInfo())
            OVWinInfoPrintView::printWork(t->winInfo(), false, nullptr, t->window(), true);
        return;
    case PRINT_KIND_GRID: {
        de_print_owner owner;
        if (de_grid_hooks.owner_of && de_grid_hooks.owner_of(view, &owner))
            OVDataEditorPrintGridView::printWithGridView(owner);
        return;
    }
    case PRINT_KIND_TABLE: {
        // The File menu hands over the Manager's window: its table prints.
        auto* t = qobject_cast<QAbstractItemView*>(view);
        if (!t) t = view->findChild<QAbstractItemView*>(QStringLiteral("variableEditorView"));
        if (t) OVVariablesEditorPrintView::printWithGridView(t);
        return;
    }
    case PRINT_KIND_GRAPH:
        if (ginfodf* c = print_graph_of ? print_graph_of(view) : nullptr)
            OVGraphPrintView::printWithGInfo(c, true, view->window());
        return;
    default: return;
    }
}

void print_install_actions()
{
    // The menu bar is built after the main window's parts.
    QTimer::singleShot(0, [] { print_connect_actions(); });
}

void print_connect_actions()
{
    if (QAction* a = kit_action_find("printResults", nullptr))
        QObject::connect(a, &QAction::triggered, a, [] {
            wininfodf* r = win_results();
            // The panel comes over the window the item was chosen in (the
            // script editor's File menu prints the Results too), which has
            // the keys again once it goes.
            QWidget* parent = kit_key_window() ? kit_key_window()->window() : nullptr;
            if (auto* v = r && !parent ? reinterpret_cast<OVTextWindowView*>(r->view) : nullptr) parent = v->window();
            OVWinInfoPrintView::printWork(r, false, nullptr, parent, true);
        });
}
