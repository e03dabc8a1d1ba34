/*
 * Keeps a list of open documents in step with a window menu, a stored list of recent paths in step
 * with a submenu, and runs the closing of documents as a chain of callbacks. Opening a path first
 * looks among the registered documents, then calls the opener hook, and a new opening feeds the
 * recent list, which rebuilds its submenu. Quitting alternates between closeNext, which asks one
 * document, and documentShouldClose, which takes the answer, with the final reply held in a member
 * because answers may arrive later. Documents, windows and menus are held as plain pointers, so a
 * document must be removed here before it is destroyed.
 */
#include "gui/shell/document_controller.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "gui/kit/kit_defaults.h"

namespace {

OVDocumentController* dc_shared = nullptr;

constexpr const char* dc_recent_key = "NSRecentDocumentPaths";
constexpr const char* dc_recent_max_key = "NSRecentDocumentMaximum";
constexpr const char* dc_autosave_key = "autosaveInterval";
constexpr const char* dc_recent_item_name = "ov_openRecentDocument";

// The list is kept as one text, the paths apart by tabs (the store keeps
// no line ends).
QStringList dc_stored_recent()
{
    // Skipping empty parts makes an empty stored text an empty list rather than a list holding one
    // empty path.
    return QString::fromStdString(kit_pref_text(dc_recent_key)).split('\t', Qt::SkipEmptyParts);
}

}  // namespace

OVDocumentController* OVDocumentController::sharedDocumentController() { return dc_shared; }

std::function<void(const QByteArray&)> OVDocumentController::newDocumentWithText;

OVDocumentController::OVDocumentController()
{
    dc_shared = this;
    // Called for its side effect: an unusable stored interval is corrected at startup, and again
    // on each observed change.
    getAutosaveInterval();
    kit_pref_observe(dc_autosave_key, this, [] { getAutosaveInterval(); });
}

OVDocumentController::~OVDocumentController()
{
    kit_pref_unobserve(this);
    // The pointer is cleared if it still names this object, so destroying an older controller
    // leaves a newer one registered.
    if (dc_shared == this) dc_shared = nullptr;
}

QString OVDocumentController::documentClassForType(const QString& type)
{
    static const QStringList editor_types = {"Orvel Do-file",     "Orvel OVTX File",          "Orvel Help File",
                                             "Orvel Dialog File", "Orvel Dialog Include File", "Orvel Class File",
                                             "Orvel Style File",  "Orvel Trelm File",          "Orvel Calendar File"};
    return editor_types.contains(type) ? QStringLiteral("OVDoEditDocument") : QString();
}

int OVDocumentController::getAutosaveInterval()
{
    bool ok = false;
    int s = QString::fromStdString(kit_pref_value(dc_autosave_key)).toInt(&ok);
    // The bounds themselves are accepted: 0 and 3600 stand, while 3601, -1 or text that is no
    // number is replaced by 30. As 30 passes this test, reading the value again after the write
    // changes nothing.
    if (!ok || s < 0 || s > 3600) {
        s = 30;
        kit_pref_set_int(dc_autosave_key, s);
    }
    return s;
}

void OVDocumentController::addDocument(OVEditorDocument* d)
{
    documents_.push_back(d);
    if (!window_menu_) return;
    // One action means that just the fixed item is there, so the first document brings the
    // separator with it.
    if (window_menu_->actions().size() == 1) window_menu_->addSeparator();
    QAction* a = window_menu_->addAction(d->displayName());
    a->setObjectName("doEditWindowAction");
    // The action is also the connection's context, so deleting it in removeDocument ends the
    // connection and the captured document pointer goes with it.
    QObject::connect(a, &QAction::triggered, a, [d] { d->showFront(); });
    window_items_.emplace_back(d, a);
}

void OVDocumentController::removeDocument(OVEditorDocument* d)
{
    for (auto it = window_items_.begin(); it != window_items_.end(); ++it) {
        if (it->first != d) continue;
        window_menu_->removeAction(it->second);
        delete it->second;
        window_items_.erase(it);
        // Two actions left are the fixed item and the separator; the separator goes, which
        // restores the single-item state addDocument tests for.
        if (window_menu_->actions().size() == 2) {
            QAction* sep = window_menu_->actions()[1];
            window_menu_->removeAction(sep);
            delete sep;
        }
        break;
    }
    std::erase(documents_, d);
}

OVEditorDocument* OVDocumentController::openDocumentWithContentsOfURL(const QString& path)
{
    // Both sides are compared as absolute paths, so a relative spelling still finds the open
    // document. Untitled documents are passed over, and a match returns without touching the
    // recent list.
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (OVEditorDocument* d : documents_)
        if (!d->filePath().isEmpty() && QFileInfo(d->filePath()).absoluteFilePath() == abs) {
            d->showFront();
            return d;
        }
    OVEditorDocument* d = openFile ? openFile(abs) : nullptr;
    if (d) ov_noteNewRecentDocument(d);
    return d;
}

void OVDocumentController::storeRecent(const QStringList& paths) const
{
    kit_pref_set_text(dc_recent_key, paths.join('\t').toUtf8().constData());
}

QStringList OVDocumentController::ov_recentDocumentPaths() const
{
    QStringList paths = dc_stored_recent();
    bool dropped = false;
    // Running from the end keeps the indexes still to be visited valid after a removal.
    for (qsizetype i = paths.size() - 1; i >= 0; --i) {
        const QFileInfo fi(paths[i]);
        if (!fi.exists() || fi.isDir()) {
            paths.removeAt(i);
            dropped = true;
        }
    }
    if (dropped) storeRecent(paths);
    return paths;
}

int OVDocumentController::ov_maximumRecentDocumentCount()
{
    bool ok = false;
    const int n = QString::fromStdString(kit_pref_text(dc_recent_max_key)).toInt(&ok);
    return ok ? n : 10;
}

void OVDocumentController::ov_noteNewRecentDocumentURL(const QString& path)
{
    QStringList paths = dc_stored_recent();
    // Removing the path before putting it in front moves a known file to the top instead of
    // listing it twice.
    paths.removeAll(path);
    paths.prepend(path);
    // Trimming drops the oldest paths from the end: with a maximum of 3, a fourth path pushes out
    // the last. A negative maximum counts as 0 and leaves the list empty.
    const int max = ov_maximumRecentDocumentCount();
    while (paths.size() > std::max(max, 0)) paths.removeLast();
    storeRecent(paths);
    ov_updateRecentDocumentsMenu();
}

void OVDocumentController::ov_noteNewRecentDocument(OVEditorDocument* d)
{
    if (!d->filePath().isEmpty()) ov_noteNewRecentDocumentURL(QFileInfo(d->filePath()).absoluteFilePath());
    // The menu entry is retitled even for an untitled document, which adds no path.
    for (auto& [doc, item] : window_items_)
        if (doc == d) item->setText(d->displayName());
}

void OVDocumentController::ov_openRecentDocument(int tag)
{
    const QStringList paths = ov_recentDocumentPaths();
    if (tag >= 0 && tag < paths.size()) openDocumentWithContentsOfURL(paths[tag]);
}

void OVDocumentController::clearRecentDocuments()
{
    storeRecent({});
    ov_updateRecentDocumentsMenu();
}

void OVDocumentController::ov_removeAllRecentDocumentsFromMenu(QMenu* m)
{
    const QList<QAction*> items = m->actions();
    // Entries are recognised by object name, so the submenu's fixed items and separator stay.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i]->objectName() == QLatin1String(dc_recent_item_name)) {
            m->removeAction(items[i]);
            delete items[i];
        }
}

void OVDocumentController::ov_updateRecentDocumentsMenu()
{
    QMenu* m = recent_menu_;
    if (!m) return;
    const QStringList paths = ov_recentDocumentPaths();
    ov_removeAllRecentDocumentsFromMenu(m);
    // After the old entries are gone, the top action is either a fixed item or the separator left
    // from an earlier update. The separator is dropped when there are no paths and added when it
    // is missing, so repeated updates don't pile them up.
    if (!m->actions().isEmpty()) {
        QAction* top = m->actions().first();
        if (paths.isEmpty()) {
            if (top->isSeparator()) {
                m->removeAction(top);
                delete top;
            }
            return;
        }
        // The fixed items below the paths get a separator of their own.
        if (!top->isSeparator()) m->insertSeparator(top);
    }
    // Each entry goes in at the very top, so going backwards gives the stored order: for paths A
    // and B, B is inserted with tag 1, then A above it with tag 0. In an empty menu value(0) is
    // null, and insertAction then appends.
    for (qsizetype i = paths.size() - 1; i >= 0; --i) {
        auto* a = new QAction(paths[i], m);
        a->setObjectName(dc_recent_item_name);
        a->setData(static_cast<int>(i));
        const int tag = static_cast<int>(i);
        QObject::connect(a, &QAction::triggered, a, [this, tag] { ov_openRecentDocument(tag); });
        m->insertAction(m->actions().value(0), a);
    }
}

bool OVDocumentController::validateMenuItem(const QString& action)
{
    static const QStringList mine = {"saveAllDocuments", "openDocument", "newDocument", "clearRecentDocuments",
                                     "ov_openRecentDocument"};
    return mine.contains(action);
}

OVEditorDocument* OVDocumentController::findFirstDocument()
{
    OVEditorDocument* current = currentDocument ? currentDocument() : nullptr;
    if (!current && !controllers_.empty())
        if (OVEditorDocument* d = controllers_.front()->currentDocument()) {
            d->showFront();
            current = d;
        }
    return current;
}

void OVDocumentController::closeAllDocuments(std::function<void(bool)> done)
{
    quit_reply_ = std::move(done);
    // No document and a yes start the chain, going straight to closeNext.
    documentShouldClose(nullptr, true);
}

void OVDocumentController::documentShouldClose(OVEditorDocument* d, bool mayClose)
{
    // A refusal answers the quit request and asks no further document; those closed before it stay
    // closed.
    if (!mayClose) {
        if (quit_reply_) quit_reply_(false);
        return;
    }
    if (d) {
        OVEditorWindowController* wc = nullptr;
        for (OVEditorWindowController* c : controllers_)
            if (c->currentDocument() == d) wc = c;
        if (wc && wc->showsSheet()) {
            // Destroying waits until the sheet ends, and the window's current document is looked
            // up again then because it may have changed meanwhile. The chain resumes from inside
            // this callback.
            wc->whenSheetEnds([this, wc] {
                if (OVEditorDocument* cur = wc->currentDocument()) wc->destroyDocument(cur);
                closeNext();
            });
            return;
        }
        // A document that is no window's current one is just taken off the lists here.
        if (wc) wc->destroyDocument(d);
        else removeDocument(d);
    }
    closeNext();
}

void OVDocumentController::closeNext()
{
    if (OVEditorDocument* next = findFirstDocument()) {
        // The chain advances because a closed document is no longer found by findFirstDocument;
        // one that stayed current would be asked again.
        next->canCloseDocument([this, next](bool ok) { documentShouldClose(next, ok); });
        return;
    }
    if (controllers_.empty()) {
        if (quit_reply_) quit_reply_(true);
        return;
    }
    OVEditorWindowController* last = controllers_.back();
    // The window gets its own copy of the reply. On true the answer is given here; on false the
    // window gives it later, so exactly one side replies.
    if (last->closeProjectForExiting(quit_reply_) && quit_reply_) quit_reply_(true);
}
