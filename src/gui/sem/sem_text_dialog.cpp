/*
 * Builds the window-modal text dialog of a diagram and, when it finishes with tag 1, hands the
 * typed text to sem_text_dialog_accept. The call that opens it captures the diagram, the edit flag
 * and the point; the finished handler uses them later, so it first checks that the window still
 * exists and still shows that diagram. The dialog is found by its object name, which also keeps a
 * window to one such dialog at a time.
 */
#include "gui/sem/sem_text_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <string>

#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_strip.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_script.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_panels.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"

// These names must agree with the object names that sem_run_text_dialog gives the dialog and its
// two buttons.
const kit_modal_window std_modal{"textDialog", {"textDialogOKButton", "textDialogCancelButton", "Escape", "manager-close"}};

namespace {

// The diagram, while the engine still has it: the dialog may outlive it
// in a session that answers it later.
ginfodf* live(ginfodf* c, OVSEMWindowController* w)
{
    // A diagram that has left this window counts as gone, even if another window shows it.
    return c && sem_window_showing(c) == w ? c : nullptr;
}

}  // namespace

QDialog* sem_text_dialog_of(const OVSEMWindowController* w)
{
    return w ? w->window()->findChild<QDialog*>(QStringLiteral("textDialog")) : nullptr;
}

void sem_run_text_dialog(ginfodf* c, int edit, int32_t x, int32_t y)
{
    OVSEMWindowController* w = sem_window_showing(c);
    if (!w || sem_text_dialog_of(w)) return;
    // Just the low byte of the flag counts: 0x01 means editing, 0x100 a new text.
    const bool editing = (edit & 0xff) != 0;
    auto* d = new QDialog(w->window());
    d->setObjectName(QStringLiteral("textDialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    kit_set_modality(d, Qt::WindowModal);
    d->setWindowTitle(localizedUIEXStringForCKey(editing ? "SEM_TITLE_MODIFY_TEXT" : "SEM_TITLE_ADD_TEXT"));
    auto* col = new QVBoxLayout(d);
    auto* text = new QPlainTextEdit(d);
    text->setObjectName(QStringLiteral("textDialogTextView"));
    text->setMinimumSize(320, 120);
    col->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), d);
    cancel->setObjectName(QStringLiteral("textDialogCancelButton"));
    cancel->setProperty("tag", 0);
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), d);
    ok->setObjectName(QStringLiteral("textDialogOKButton"));
    ok->setProperty("tag", 1);
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    col->addLayout(row);
    // A changed text starts as the model holds it, its separators as lines;
    // a model that holds none leaves it empty.
    if (std::string held; editing && sem_settings_source().setting("text", &held))
        text->setPlainText(QString::fromStdString(sem_text_dialog_initial(stringWithOrvelString(held.c_str()).toStdString())));
    // Each button ends the dialog with its tag; 1 accepts.
    for (QPushButton* b : {ok, cancel})
        QObject::connect(b, &QPushButton::clicked, d, [d, b] { d->done(b->property("tag").toInt()); });
    // The guarded pointer turns null if the window is destroyed first; the diagram is a raw
    // pointer, so the handler passes it through live() before using it.
    QPointer<OVSEMWindowController> owner(w);
    QObject::connect(d, &QDialog::finished, d, [owner, c, text, editing, x, y](int tag) {
        if (tag != 1 || !owner) return;
        ginfodf* diagram = live(c, owner);
        if (!diagram) return;
        // A text the program's encoding cannot take is dropped unsent.
        char* value = orvelStringCopy(text->toPlainText());
        if (!value) return;
        // The copy stays owned here and is freed right after the call.
        sem_text_dialog_accept(diagram, editing, x, y, value);
        free(value);
    });
    text->setFocus(Qt::OtherFocusReason);
    kit_modal_run(d);
}
