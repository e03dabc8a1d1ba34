/*
 * Adds a focus ring and a Return key hook to a plain text editor. The focus, activation and resize
 * handlers let the base class act first and then call followFocus, which settles drawFocus_;
 * paintEvent only reads that flag. Return is diverted in keyPressEvent before the editor can
 * insert a line.
 */
#include "gui/shell/widgets/text_view_field.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>

OVTextViewField::OVTextViewField(QWidget* parent) : QPlainTextEdit(parent) {}

void OVTextViewField::setEditable(bool on)
{
    setReadOnly(!on);
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    // A new focus policy does not take away focus already held, so it is given up here.
    if (!on && hasFocus()) clearFocus();
}

// The ring shows while the field is its window's focus widget and the
// window is the key (active) one.
void OVTextViewField::followFocus()
{
    const bool on = hasFocus() && window()->isActiveWindow();
    if (on == drawFocus_) return;
    drawFocus_ = on;
    viewport()->update();
    update();
}

void OVTextViewField::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    followFocus();
}

void OVTextViewField::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    followFocus();
}

void OVTextViewField::changeEvent(QEvent* e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) followFocus();
}

void OVTextViewField::resizeEvent(QResizeEvent* e)
{
    QPlainTextEdit::resizeEvent(e);
    followFocus();
}

void OVTextViewField::keyPressEvent(QKeyEvent* e)
{
    // Shift is not among the excluded modifiers, so Shift+Return counts as a plain Return, as does
    // the keypad's Enter.
    const bool newline = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                         !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    if (passthru_ && newline) {
        if (isSignalConnected(QMetaMethod::fromSignal(&OVTextViewField::returnPressed))) {
            e->accept();
            emit returnPressed(this);
        } else {
            // Left to the window: a dialog's default button takes Return.
            e->ignore();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void OVTextViewField::paintEvent(QPaintEvent* e)
{
    QPlainTextEdit::paintEvent(e);
    if (!drawFocus_) return;
    QPainter p(viewport());
    QColor ring = palette().color(QPalette::Active, QPalette::Highlight);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    // The 2 pixel pen straddles the outline, so the inset of 1 keeps the ring whole: in a viewport
    // 100 wide it covers 0 to 2 and 98 to 100.
    p.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}
