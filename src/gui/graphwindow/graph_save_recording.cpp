/*
 * Runs the sheet that asks where to save a graph's recording, with one open sheet per graph
 * context. beginSheetForWindow enters the sheet in a shared map, and Save, Cancel and reject all
 * end it through sheetDidEnd, which takes it out again. That step either hands the typed name to
 * ge_save_recording_typed or drops a close that was waiting. The overwrite_ flag carries the save
 * panel's consent to replace a file, and holds only while the text stays unchanged.
 */
#include "gui/graphwindow/graph_save_recording.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <unordered_map>

#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_loc.h"

// These strings must match the object names set in the constructor and the name given to
// kit_window_register.
const kit_modal_window gsr_modal{"SaveRecording", {"saveButton", "cancelButton", "Escape", "manager-close"}};

namespace {

// A sheet destroyed along with its parent window leaves its entry behind, but the QPointer turns
// null, so sheetOf reports no sheet and the next one overwrites the entry.
std::unordered_map<const ginfodf*, QPointer<OVGraphSaveRecordingWindowController>>& sheets()
{
    static std::unordered_map<const ginfodf*, QPointer<OVGraphSaveRecordingWindowController>> m;
    return m;
}

}  // namespace

OVGraphSaveRecordingWindowController* OVGraphSaveRecordingWindowController::sheetOf(const ginfodf* c)
{
    auto it = sheets().find(c);
    return it == sheets().end() ? nullptr : it->second.data();
}

OVGraphSaveRecordingWindowController* OVGraphSaveRecordingWindowController::beginSheetForWindow(QWidget* window,
                                                                                               ginfodf* c)
{
    if (OVGraphSaveRecordingWindowController* open = sheetOf(c)) return open;
    auto* s = new OVGraphSaveRecordingWindowController(window, c);
    sheets()[c] = s;
    kit_set_modality(s, Qt::WindowModal);
    kit_window_register("SaveRecording", s);
    s->show();
    return s;
}

OVGraphSaveRecordingWindowController::OVGraphSaveRecordingWindowController(QWidget* parent, ginfodf* c)
    : QDialog(parent), gi_(c)
{
    setObjectName(QStringLiteral("SaveRecording"));
    setAttribute(Qt::WA_DeleteOnClose);
    editField_ = new QLineEdit(this);
    editField_->setObjectName(QStringLiteral("editField"));
    browseButton_ = new QPushButton(localizedUIEXStringForCKey("BTN_BROWSE"), this);
    browseButton_->setObjectName(QStringLiteral("browseButton"));
    saveButton_ = new QPushButton(localizedUIEXStringForCKey("BTN_SAVE"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    // The field starts empty and textChanged has not fired yet, so the button must be disabled by
    // hand.
    saveButton_->setEnabled(false);
    saveButton_->setDefault(true);
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(editField_, 1);
    row->addWidget(browseButton_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton_);
    auto* box = new QVBoxLayout(this);
    box->addLayout(row);
    box->addLayout(buttons);
    connect(editField_, &QLineEdit::textChanged, this, [this](const QString& t) {
        saveButton_->setEnabled(!t.isEmpty());
        // Consent was given for one path only, so any edit withdraws it.
        overwrite_ = false;
    });
    connect(saveButton_, &QPushButton::clicked, this, [this] { sheetDidEnd(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { sheetDidEnd(0); });
    connect(browseButton_, &QPushButton::clicked, this, [this] { browseAction(); });
}

void OVGraphSaveRecordingWindowController::browseAction()
{
    const QFileInfo typed(editField_->text());
    const ov_filter_list filters{{QStringLiteral("grec"), QStringLiteral("*.grec")}};
    int selected = 0;
    QString path;
    if (!runSavePanelWithTitle(QString(), editField_->text().isEmpty() ? QString() : typed.path(), typed.fileName(),
                               &filters, &selected, &path))
        return;
    // setText fires textChanged, whose handler clears overwrite_, so the flag can be raised only
    // after this call.
    editField_->setText(path);
    // The panel has asked about replacing the file already.
    overwrite_ = true;
}

// Escape reaches a QDialog here rather than through the buttons, so it is made to count as Cancel.
void OVGraphSaveRecordingWindowController::reject()
{
    // Once ended it is only on its way out.
    if (sheetOf(gi_) == this) sheetDidEnd(0);
    else QDialog::reject();
}

void OVGraphSaveRecordingWindowController::sheetDidEnd(int code)
{
    ginfodf* c = gi_;
    const QString typed = editField_->text();
    const bool overwrite = overwrite_;
    // Out of the map first, so that a reject arriving from here on does not end the sheet twice
    // and beginSheetForWindow would make a fresh one.
    sheets().erase(c);
    // Until it is deleted it must not answer for the next sheet.
    kit_window_register("SaveRecording (ended)", this);
    hide();
    // Deletion is deferred because this usually runs inside a click signal from one of the sheet's
    // own buttons.
    deleteLater();
    if (code == 1) {
        // Uses the copies taken above, not the members of a dialog on its way out. A pending close
        // is left standing on this path.
        ge_save_recording_typed(c, typed, overwrite);
        return;
    }
    // Kept unsaved: a close or an editor stop that waited is dropped.
    ge_sync_record_button(c);
    if (auto* v = dynamic_cast<OVGraphView*>(OVGraphDrawView::viewOf(c))) graph_reset_close_flags(v);
}
