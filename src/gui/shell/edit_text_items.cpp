/*
 * Matches an edit command's name to the focused text widget, then answers whether the command can
 * be done there or does it. A name becomes an et_op, et_text_widget finds the editor around the
 * given widget, and et_apply passes both to the helper for that widget class. The same helpers
 * serve menu validation and execution, told apart by the run flag. The menu items keep no widget:
 * they look the focus up again at each validation and each trigger.
 */
#include "gui/shell/edit_text_items.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <Qsci/qsciscintilla.h>
#include <cstring>

#include "gui/kit/kit_objects.h"
#include "gui/shell/shell_loc.h"

namespace {

enum class et_op { undo, redo, cut, copy, paste, select_all, none };

// The name has to be a real string, since strcmp reads it; a name outside the table gives none,
// which et_apply refuses.
et_op et_of(const char* name)
{
    static const struct {
        const char* name;
        et_op op;
    } ops[] = {{"undo", et_op::undo}, {"redo", et_op::redo},   {"cut", et_op::cut},
               {"copy", et_op::copy}, {"paste", et_op::paste}, {"selectAll", et_op::select_all}};
    for (const auto& o : ops)
        if (!strcmp(o.name, name)) return o.op;
    return et_op::none;
}

bool et_clipboard_text()
{
    const QMimeData* m = QApplication::clipboard()->mimeData();
    return m && m->hasText();
}

// The text widget a focused widget belongs to: the script views take the
// focus in their viewport.
QWidget* et_text_widget(QWidget* w)
{
    // Looks at the widget itself and at most two ancestors. A focused viewport is found through
    // its parent, while an editor farther up than that is not taken for the target.
    for (int depth = 0; w && depth < 3; ++depth, w = w->parentWidget())
        if (qobject_cast<QsciScintilla*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            return w;
    return nullptr;
}

// With run set, the command comes first and the return value then describes the state it left
// behind. Only the call without run answers whether the command is possible.
bool et_sci(QsciScintilla* v, et_op op, bool run)
{
    const bool writable = !v->isReadOnly();
    switch (op) {
    case et_op::undo:
        if (run) v->undo();
        return v->isUndoAvailable() && writable;
    case et_op::redo:
        if (run) v->redo();
        return v->isRedoAvailable() && writable;
    case et_op::cut:
        if (run) v->cut();
        return v->hasSelectedText() && writable;
    case et_op::copy:
        if (run) v->copy();
        return v->hasSelectedText();
    case et_op::paste:
        if (run) v->paste();
        // Scintilla's own answer does not stand alone here: the view must also be writable and the
        // clipboard must hold text, so an image on the clipboard leaves Paste disabled.
        return writable && v->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0 && et_clipboard_text();
    case et_op::select_all:
        if (run) v->selectAll(true);
        return v->length() > 0;
    case et_op::none: break;
    }
    return false;
}

bool et_line(QLineEdit* e, et_op op, bool run)
{
    const bool writable = !e->isReadOnly();
    // A password's characters never leave the field.
    const bool shown = e->echoMode() == QLineEdit::Normal;
    switch (op) {
    case et_op::undo:
        if (run) e->undo();
        return writable && e->isUndoAvailable();
    case et_op::redo:
        if (run) e->redo();
        return writable && e->isRedoAvailable();
    case et_op::cut:
        if (run) e->cut();
        // Any echo mode other than Normal blocks Cut and Copy, not just Password. Paste, Undo and
        // Select All do not depend on it.
        return writable && shown && e->hasSelectedText();
    case et_op::copy:
        if (run) e->copy();
        return shown && e->hasSelectedText();
    case et_op::paste:
        if (run) e->paste();
        return writable && et_clipboard_text();
    case et_op::select_all:
        if (run) e->selectAll();
        return !e->text().isEmpty();
    case et_op::none: break;
    }
    return false;
}

// A template because QTextEdit and QPlainTextEdit offer the same editing calls without a common
// base class that declares them.
template <class Edit>
bool et_text(Edit* e, et_op op, bool run)
{
    const bool writable = !e->isReadOnly();
    QTextDocument* d = e->document();
    switch (op) {
    case et_op::undo:
        if (run) e->undo();
        return writable && d->isUndoAvailable();
    case et_op::redo:
        if (run) e->redo();
        return writable && d->isRedoAvailable();
    case et_op::cut:
        if (run) e->cut();
        return writable && e->textCursor().hasSelection();
    case et_op::copy:
        if (run) e->copy();
        return e->textCursor().hasSelection();
    case et_op::paste:
        if (run) e->paste();
        return writable && e->canPaste();
    case et_op::select_all:
        if (run) e->selectAll();
        return !d->isEmpty();
    case et_op::none: break;
    }
    return false;
}

// Whether op can be done on the widget; with run, done first when it can.
bool et_apply(QWidget* w, et_op op, bool run)
{
    w = et_text_widget(w);
    if (!w || op == et_op::none) return false;
    // What is asked first, then done only when it could be.
    if (run && !et_apply(w, op, false)) return false;
    // After a run the helper's answer is out of date: a successful Cut leaves no selection and
    // would report false. Since the check above has already passed, "|| run" turns that into true.
    if (auto* v = qobject_cast<QsciScintilla*>(w)) return et_sci(v, op, run) || run;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return et_line(e, op, run) || run;
    if (auto* e = qobject_cast<QTextEdit*>(w)) return et_text(e, op, run) || run;
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return et_text(e, op, run) || run;
    return false;
}

}  // namespace

QWidget* shell_edit_text_focus()
{
    QWidget* key = kit_key_window();
    QWidget* f = QApplication::focusWidget();
    // When the application's focus is missing or lies in another window, the key window's own
    // focus widget is used, so a command never lands in a window behind it.
    if (!f || (key && f->window() != key)) f = key ? key->focusWidget() : nullptr;
    return et_text_widget(f);
}

bool shell_edit_text_can(QWidget* view, const char* name) { return et_apply(view, et_of(name), false); }

bool shell_edit_text_run(QWidget* view, const char* name) { return et_apply(view, et_of(name), true); }

void shell_edit_text_items_fill(QMenu* edit)
{
    static const struct {
        const char* name;  // null: a separator
        const char* key;
    } items[] = {
        {"undo", "EDIT_UNDO"}, {"redo", "EDIT_REDO"},   {nullptr, nullptr},          {"cut", "EDIT_CUT"},
        {"copy", "EDIT_COPY"}, {"paste", "EDIT_PASTE"}, {"selectAll", "EDIT_SELECT_ALL"}, {nullptr, nullptr},
    };
    // Inserting before this one action keeps the table's order ahead of the old items. In an empty
    // menu it is null, and Qt then appends.
    QAction* first = edit->actions().value(0);
    for (const auto& it : items) {
        if (!it.name) {
            edit->insertSeparator(first);
            continue;
        }
        auto* a = new QAction(actionTitle(localizedMacMenuStringForCKey(it.key)), edit);
        a->setObjectName(QString::fromLatin1(it.name));
        edit->insertAction(first, a);
        // Points to a string literal in the static table, so the lambdas may keep the bare pointer
        // after this function returns.
        const char* name = it.name;
        kit_action_set_validator(a, [name](QAction*) { return shell_edit_text_can(shell_edit_text_focus(), name); });
        QObject::connect(a, &QAction::triggered, a, [a, name] {
            // A window that took the item over has run its own command.
            if (kit_action_taken(a)) return;
            shell_edit_text_run(shell_edit_text_focus(), name);
        });
    }
}
