/*
 * Picks the bar's gradient from two facts: the highlighted_ flag its caller sets and whether its
 * window is the main one. The second can change without a call to setHighlighted, so focus and
 * activation changes run the choice again with the stored flag. Left presses become a signal.
 */
#include "gui/shell/widgets/title_bar.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

#include "gui/shell/widgets/placard.h"
#include "gui/shell/widgets/widgets_window.h"

OVTitleBarView::OVTitleBarView(QWidget* parent) : OVGradientBox(parent)
{
    // Until its first state change the bar shows the focused look.
    setFillStartingColor(QColor(188, 198, 208));
    setFillEndingColor(QColor(138, 152, 169));
    // Qt no longer clears the background before painting, so the gradient has to cover the whole
    // bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &OVTitleBarView::frontWindowChanged);
}

void OVTitleBarView::setHighlighted(bool on)
{
    highlighted_ = on;
    if (!on) {
        setFillStartingColor(ov_white(237));
        setFillEndingColor(ov_white(217));
    } else if (ov_window_is_main(this)) {
        setFillStartingColor(QColor(188, 198, 208));
        setFillEndingColor(QColor(138, 152, 169));
    } else {
        setFillStartingColor(ov_white(216));
        setFillEndingColor(ov_white(196));
    }
}

void OVTitleBarView::frontWindowChanged() { setHighlighted(highlighted_); }

void OVTitleBarView::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) frontWindowChanged();
    OVGradientBox::changeEvent(e);
}

void OVTitleBarView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        emit clicked();
        // Once accepted, the press does not travel on to the parent widget.
        e->accept();
        return;
    }
    OVGradientBox::mousePressEvent(e);
}
