/*
 * Keeps two one-line editors and the grid record's edit text in step while the user types in
 * either. Typing passes the length validator, then reaches textWasEdited, which stores the bytes
 * in the record and copies text, selection and cursor to the twin under the twin's mirroring_
 * flag. Tab, Return and Escape take another path: they go to the key handler and never to the line
 * edit.
 */
#include "gui/dataeditor/de_cell_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <QWheelEvent>

#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"

namespace {

// Refuses a change that would pass the character limit as a whole: the
// line edit keeps the text it had, so an oversized paste is not cut.
class LengthValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Counted in composed characters, not in bytes or QChars. With 2499 present, a paste of
        // three makes 2502 and is refused whole.
        return OVDataEditorTextView::characterCount(input) <= OVDataEditorTextView::kMaxCharacters ? Acceptable
                                                                                                   : Invalid;
    }
};

// The text as UTF-8, cut at a character boundary to fit the edit buffer.
std::string edit_bytes(const QString& s)
{
    QByteArray b = s.toUtf8();
    qsizetype n = b.size();
    if (n > DE_EDIT_MAX) {
        // b[n] is the first byte left out. While it is a UTF-8 continuation byte the cut would
        // split a character, so n moves back to that character's first byte and drops it whole.
        n = DE_EDIT_MAX;
        while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80) --n;
    }
    return std::string(b.constData(), static_cast<size_t>(n));
}

}  // namespace

OVDataEditorTextView::OVDataEditorTextView(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setValidator(new LengthValidator(this));
    // A cell's text may be long; the field holds it, the validator limits it.
    setMaxLength(32767);
    connect(this, &QLineEdit::textEdited, this, &OVDataEditorTextView::textWasEdited);
}

OVDataEditorTextView::~OVDataEditorTextView() = default;

void OVDataEditorTextView::setDeGrid(deGrid* g) { g_ = g; }

// Links one way only: for changes to travel both ways, each editor must be given the other.
void OVDataEditorTextView::setRepresentedObject(OVDataEditorTextView* twin)
{
    if (twin_ == twin) return;
    twin_ = twin;
}

void OVDataEditorTextView::setStringValue(const QString& s)
{
    mirroring_ = true;
    setText(s);
    mirroring_ = false;
}

void OVDataEditorTextView::setEditable(bool editable)
{
    setReadOnly(!editable);
    QPalette p = palette();
    // The colours come from the application's palette, not from this widget's, which may still
    // hold the disabled colour from an earlier call.
    p.setColor(QPalette::Text, editable ? QApplication::palette().color(QPalette::Text)
                                        : QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    setPalette(p);
}

int OVDataEditorTextView::characterCount(const QString& s)
{
    if (s.isEmpty()) return 0;
    // An "e" followed by a combining accent counts as one, though it takes two QChars.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    while (f.toNextBoundary() > 0) ++n;
    return n;
}

bool OVDataEditorTextView::changeAllowed(const QString& present, const QString& inserted, int removed)
{
    // The removed count must be in composed characters too: 2490 present, 20 inserted and 10
    // removed make 2500, which is allowed.
    return characterCount(present) + characterCount(inserted) - removed <= kMaxCharacters;
}

void OVDataEditorTextView::textWasEdited(const QString& text)
{
    if (mirroring_) return;
    // Stored before the twin is looked at, so an editor without a twin still updates the record.
    if (g_) g_->edit_text = edit_bytes(text);
    if (!twin_) return;
    if (entry_ && g_) {
        deg_show_current_cell(g_);
        // The flag must be set before reshow_ runs, since the view shows its in-cell editor on the
        // strength of it.
        g_->editing = 1;
        if (reshow_) reshow_();
    }
    twin_->mirroring_ = true;
    twin_->setText(text);
    // setText leaves the twin's cursor at the end of the text, so the selection or cursor is
    // copied after it.
    if (hasSelectedText()) twin_->setSelection(selectionStart(), static_cast<int>(selectedText().size()));
    else twin_->setCursorPosition(cursorPosition());
    twin_->mirroring_ = false;
}

bool OVDataEditorTextView::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // QWidget's own event handling would use Tab to move the focus before keyPressEvent
            // saw it.
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void OVDataEditorTextView::keyPressEvent(QKeyEvent* e)
{
    int32_t key = 0;
    uint32_t flags = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    switch (e->key()) {
    case Qt::Key_Escape: key = kKeyEscape; break;
    case Qt::Key_Tab:
        key = kKeyTab;
        if (m & Qt::ShiftModifier) flags = kShiftFlag;
        break;
    case Qt::Key_Backtab:
        key = kKeyTab;
        flags = kShiftFlag;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = kKeyReturn;
        // Return passes the event's modifiers on as they are.
        if (m & Qt::ShiftModifier) flags |= kShiftFlag;
        if (m & Qt::ControlModifier) flags |= kControlFlag;
        break;
    default: return QLineEdit::keyPressEvent(e);
    }
    if (key_handler_ && key_handler_(key, flags)) return e->accept();
    // Consumed even when there is no handler or it declines, so Return does not fire returnPressed
    // and Escape does not travel on to a parent such as a dialog.
    if (key == kKeyEscape || key == kKeyTab || key == kKeyReturn) return e->accept();
    QLineEdit::keyPressEvent(e);
}

void OVDataEditorTextViewInline::wheelEvent(QWheelEvent* e)
{
    if (!wheel_) return QLineEdit::wheelEvent(e);
    const QPoint a = e->angleDelta();
    // Qt reports 120 units for one notch of a common wheel, so finer devices give fractions: 30
    // units become 0.25 steps.
    wheel_(a.x() / 120.0, a.y() / 120.0);
    e->accept();
}
