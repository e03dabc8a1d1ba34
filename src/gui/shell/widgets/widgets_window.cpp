/*
 * Finds the main window by starting at the active window and stepping to its owner until it meets
 * one of a kind that can be main. It also holds one busy callback for the process, which
 * ov_widgets_busy asks afresh on each call.
 */
#include "gui/shell/widgets/widgets_window.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

struct widgets_window_state {
    ov_busy_gate gate = nullptr;
};
widgets_window_state& window_state()
{
    static widgets_window_state s;
    return s;
}

bool can_be_main(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Tool:
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Drawer:
    case Qt::Sheet:
        return false;
    default:
        return true;
    }
}

}  // namespace

QWidget* ov_main_window()
{
    QWidget* w = QApplication::activeWindow();
    while (w && !can_be_main(w)) {
        QWidget* up = w->parentWidget();
        // A window kept above another without being its child (the status
        // window) belongs to that one.
        if (!up && w->windowHandle())
            if (QWindow* over = w->windowHandle()->transientParent())
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->windowHandle() == over) up = top;
        // The parent may be a widget inside a window, so the step goes to that widget's window;
        // with no owner left the result is null.
        w = up ? up->window() : nullptr;
    }
    return w;
}

bool ov_window_is_main(const QWidget* w)
{
    QWidget* main = ov_main_window();
    // With no active window in the application there is no main one, and the answer is false.
    return w && main && w->window() == main;
}

void ov_widgets_set_busy_gate(ov_busy_gate gate) { window_state().gate = gate; }

bool ov_widgets_busy()
{
    ov_busy_gate gate = window_state().gate;
    return gate && gate();
}
