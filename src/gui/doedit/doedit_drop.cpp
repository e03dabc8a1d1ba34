/*
 * Takes files dropped on a script view, or one chosen in a panel, and puts their text or names
 * into the view or opens them. A drop enters through doedit_did_drop_filenames, which either
 * raises the pop-over or applies the stored preference; both ways end in
 * doedit_handle_filenames_dropped with an action number. The pop-over holds a guarded pointer to
 * the view and looks its document up again on a click, since either may have gone by then. File
 * bytes are read and decoded to UTF-8 before any of them reach the view.
 */
#include "gui/doedit/doedit_drop.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_encoding.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/file_panels.h"
#include "gui/kit/kit_user_file.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"

namespace {

using DROPSB = QsciScintillaBase;

// A file's bytes; false when it cannot be read whole or is not a regular
// file (a FIFO dropped on the editor must not hold the window thread).
bool drop_read_file(const QString& path, QByteArray* out) { return kit_read_regular(path, out); }

// The extension is tried first because it needs no look at the file; only other names go to the
// MIME database, where any type derived from text/plain counts as text.
bool drop_is_text_file(const QString& path)
{
    const QString ext = QFileInfo(path).suffix();
    if (OVDoEditDocument::isNativeType(ext)) return true;
    static const QMimeDatabase db;
    return db.mimeTypeForFile(path).inherits(QStringLiteral("text/plain"));
}

// The pop-over of a drop: one button per action, its tag the action's
// number; the drop's files and position go with it until it closes.
class OVDoEditDropPopover : public QFrame {
public:
    OVDoEditDropPopover(OVDoEditView* view, long position, const QStringList& names)
        : QFrame(nullptr, Qt::Popup), view_(view), position_(position), names_(names)
    {
        setObjectName("doeditDropPopover");
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(8, 8, 8, 8);
        box->setSpacing(4);
        struct row {
            const char* name;
            const char* title;
        };
        // The order must follow the DOEDIT_DROP_* numbers: a row's index becomes the tag that is
        // passed on as the action, and buttons_ is indexed with the same constants below.
        static const row rows[] = {
            {"insertContentsButton", "DOEDIT_DROP_INSERT_CONTENTS"},
            {"insertPathButton", "DOEDIT_DROP_INSERT_PATH"},
            {"insertRelativePathButton", "DOEDIT_DROP_INSERT_RELATIVE_PATH"},
            {"insertFileNameButton", "DOEDIT_DROP_INSERT_FILE_NAME"},
            {"openInDofileEditorButton", "DOEDIT_DROP_OPEN_IN_EDITOR"},
            {"openInOrvelButton", "DOEDIT_DROP_OPEN_IN_ORVEL"},
        };
        for (int tag = 0; tag < 6; ++tag) {
            auto* b = new QPushButton(localizedUIEXStringForCKey(rows[tag].title), this);
            b->setObjectName(rows[tag].name);
            b->setProperty("tag", tag);
            connect(b, &QPushButton::clicked, this, [this, tag] { filenamesDroppedAction(tag); });
            box->addWidget(b);
            buttons_[tag] = b;
        }
        OVDoEditDocument* doc = doedit_document_of_view(view);
        buttons_[DOEDIT_DROP_INSERT_RELATIVE_PATH]->setEnabled(doc && !doc->filePath().isEmpty());
        // One fitting file is enough to enable a button, so a mixed drop of a script and an image
        // still offers the text actions. The loop stops as soon as both answers are yes, which
        // spares further MIME lookups.
        bool known = false, text = false;
        const QStringList orvel_types = OVDoEditDocument::knownOrvelTypes();
        for (const QString& n : names) {
            if (known && text) break;
            if (!known && orvel_types.contains(QFileInfo(n).suffix())) known = true;
            if (!text && drop_is_text_file(n)) text = true;
        }
        buttons_[DOEDIT_DROP_OPEN_IN_ORVEL]->setEnabled(known);
        buttons_[DOEDIT_DROP_OPEN_IN_EDITOR]->setEnabled(text);
        buttons_[DOEDIT_DROP_INSERT_CONTENTS]->setEnabled(text);
    }

    // Acts first and closes afterwards, as closing also schedules the pop-over's deletion. If the
    // view was destroyed while the pop-over was up, view_ is null and the click merely closes it.
    void filenamesDroppedAction(int tag)
    {
        if (view_) doedit_handle_filenames_dropped(*view_, doedit_document_of_view(view_), position_, names_, tag);
        names_.clear();
        close();
    }

private:
    QPointer<OVDoEditView> view_;
    long position_;
    QStringList names_;
    QPushButton* buttons_[6] = {};
};

// The pop-over has no parent and deletes itself on closing; this pointer then turns null by
// itself, so it never dangles.
QPointer<OVDoEditDropPopover> drop_shown;

}  // namespace

// Searches the open documents for one whose text views include v. The const_cast only gives
// contains() the pointer type it compares with; the view is not changed.
OVDoEditDocument* doedit_document_of_view(const OVDoEditView* v)
{
    OVDocumentController* dc = OVDocumentController::sharedDocumentController();
    if (!v || !dc) return nullptr;
    for (OVEditorDocument* d : dc->documents())
        if (auto* dd = dynamic_cast<OVDoEditDocument*>(d); dd && dd->textViews().contains(const_cast<OVDoEditView*>(v)))
            return dd;
    return nullptr;
}

bool doedit_insert_file(OVDoEditView& v, const QString& path, uint64_t encoding)
{
    QByteArray bytes, utf8;
    // Both steps that can fail come before the undo action is opened, so a failure leaves text,
    // selection and undo history as they were.
    if (!drop_read_file(path, &bytes) || !doedit_decode_to_utf8(bytes, encoding, &utf8)) return false;
    v.beginUndoAction();
    // As typed text, the file's text takes the selection's place.
    v.SendScintilla(DROPSB::SCI_REPLACESEL, 0UL, "");
    // SCI_ADDTEXT takes an explicit length, so a zero byte in the file does not cut the text
    // short. It ignores the selection, which is why that is emptied beforehand.
    v.SendScintilla(DROPSB::SCI_ADDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    v.endUndoAction();
    return true;
}

void doedit_insert_document(OVDoEditView& v, QWidget* window)
{
    QFileDialog* panel = ov_file_panel(false, localizedUIEXStringForCKey("OPEN_TITLE_INSERT_FILE"));
    panel->setFileMode(QFileDialog::ExistingFile);
    (void)window;  // the panel runs modally over the program's windows
    // The panel runs its own event loop, during which the view can be destroyed; the guard is
    // tested before the view is used again.
    QPointer<OVDoEditView> guard(&v);
    QStringList paths;
    if (!ov_run_panel(panel, &paths) || paths.isEmpty() || !guard) return;
    doedit_insert_file(*guard, paths.front(), DOEDIT_ENC_UTF8);
}

void doedit_handle_filenames_dropped(OVDoEditView& v, OVDoEditDocument* doc, long position, const QStringList& names,
                                     int action)
{
    // An action outside 0 to 5, which a stored preference may hold, falls back to opening in the
    // editor: 9 becomes 4.
    if (action < DOEDIT_DROP_INSERT_CONTENTS || action > DOEDIT_DROP_OPEN_IN_ORVEL) action = DOEDIT_DROP_OPEN_IN_EDITOR;
    if (action == DOEDIT_DROP_OPEN_IN_EDITOR) {
        for (const QString& n : names)
            if (!n.isEmpty()) OVDoEditDocument::createNewDocumentWithPath(n, OVDoEditDocument::defaultEncoding());
        return;
    }
    const uint64_t encoding = doc ? doc->encoding() : uint64_t{DOEDIT_ENC_UTF8};
    // Stays empty for a missing or unsaved document; a relative path then has no base and the full
    // path is inserted instead.
    const QString base = doc && !doc->filePath().isEmpty() ? QFileInfo(doc->filePath()).absolutePath() : QString();
    // The text may have become shorter while the pop-over was waiting, so the position is brought
    // back into it.
    position = std::clamp(position, 0L, v.length());
    v.beginUndoAction();
    // From the last to the first, each at the drop position: they end up in
    // the order of the list.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const QString& n = names[i];
        if (n.isEmpty()) continue;
        switch (action) {
        case DOEDIT_DROP_INSERT_CONTENTS: {
            QByteArray bytes, utf8;
            // This break leaves only the switch: a file that cannot be read or decoded is skipped
            // and the remaining ones are still inserted.
            if (!drop_read_file(n, &bytes) || !doedit_decode_to_utf8(bytes, encoding, &utf8)) break;
            // SCI_ADDTEXT writes at the caret and moves it behind the new text, so the caret has
            // to return to the drop position for each file; otherwise the list would come out
            // reversed.
            v.SendScintilla(DROPSB::SCI_GOTOPOS, static_cast<unsigned long>(position));
            v.SendScintilla(DROPSB::SCI_ADDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
            break;
        }
        case DOEDIT_DROP_INSERT_PATH:
        case DOEDIT_DROP_INSERT_RELATIVE_PATH:
        case DOEDIT_DROP_INSERT_NAME: {
            QString text = n;
            if (action == DOEDIT_DROP_INSERT_RELATIVE_PATH && !base.isEmpty()) text = relativePathFromBaseDirPath(n, base);
            else if (action == DOEDIT_DROP_INSERT_NAME) text = QFileInfo(n).fileName();
            // With "a" and "b" dropped at 10, and no blanks added by smartInsertStringAt, "b" goes
            // in at 10, a blank is put before it, then "a" goes in at 10, giving "a b". The first
            // non-empty name finds no more names before it and so gets no blank in front.
            v.smartInsertStringAt(text, position);
            // A separating blank, unless the text just put in already
            // begins with one: the texts stay one blank apart.
            const bool more = std::any_of(names.begin(), names.begin() + i, [](const QString& m) { return !m.isEmpty(); });
            if (more && v.characterAtIndex(position) != ' ')
                v.SendScintilla(DROPSB::SCI_INSERTTEXT, static_cast<unsigned long>(position), " ");
            break;
        }
        // Names of other types are passed over here, since the button is enabled by a single known
        // type in the drop.
        case DOEDIT_DROP_OPEN_IN_ORVEL:
            if (OVDoEditDocument::knownOrvelTypes().contains(QFileInfo(n).suffix()))
                if (OVAppDelegate* app = OVAppDelegate::sharedInstance()) app->applicationOpenFile(n);
            break;
        default: break;
        }
    }
    v.endUndoAction();
}

void doedit_did_drop_filenames(OVDoEditView& v, long position, const QStringList& names)
{
    if (names.isEmpty() || (names.size() == 1 && names[0].isEmpty())) return;
    // Only the editor's windows offer the pop-over.
    QWidget* window = v.window();
    // A view that is its own top-level widget counts as being outside the editor's windows, so it
    // takes the preference as well.
    if (!window || window == &v || !window->objectName().startsWith(QStringLiteral("DoEdit"))) {
        doedit_handle_filenames_dropped(v, doedit_document_of_view(&v), position, names, prefs_int("doeditDropType"));
        return;
    }
    // At most one pop-over is kept; an earlier one is closed before its pointer is overwritten.
    if (drop_shown) drop_shown->close();
    auto* pop = new OVDoEditDropPopover(&v, position, names);
    drop_shown = pop;
    // Under a one-point-wide rectangle one line high at the drop point.
    const long x = v.SendScintilla(DROPSB::SCI_POINTXFROMPOSITION, 0UL, position);
    const long y = v.SendScintilla(DROPSB::SCI_POINTYFROMPOSITION, 0UL, position);
    const long h = v.SendScintilla(DROPSB::SCI_TEXTHEIGHT, 0UL);
    pop->adjustSize();
    pop->move(v.viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y + h))));
    kit_window_register("DoEditDrop", pop);
    pop->show();
}

QWidget* doedit_drop_popover() { return drop_shown; }
