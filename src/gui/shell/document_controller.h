// The application's document controller. Only the script editor's files
// are documents (datasets, graphs, diagrams and projects open by command):
// the controller maps the editor's file types to its document kind, keeps
// the editor's own recent files ("NSRecentDocumentPaths", at most
// "NSRecentDocumentMaximum", 10 when absent) and its Open Recent submenu,
// lists the open documents in the editor-window menu, brings a file that
// is open already to the front, applies the autosave interval and closes
// every document in turn when the program quits.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// A script-editor document as the controller sees it.
class OVEditorDocument {
public:
    virtual ~OVEditorDocument() = default;
    virtual QString filePath() const = 0;  // empty while untitled
    virtual QString displayName() const = 0;
    // Brings its window forward and selects its tab.
    virtual void showFront() = 0;
    // Its save question when modified: answer(true) lets it close,
    // answer(false) (the user cancelled) keeps it.
    virtual void canCloseDocument(std::function<void(bool)> answer) = 0;
};

// A script-editor window: its documents and its project.
class OVEditorWindowController {
public:
    virtual ~OVEditorWindowController() = default;
    virtual OVEditorDocument* currentDocument() const = 0;
    // A sheet (a question of its own) is up; done runs when it ends.
    virtual bool showsSheet() const { return false; }
    virtual void whenSheetEnds(std::function<void()> done) { done(); }
    virtual void destroyDocument(OVEditorDocument* d) = 0;
    // The window's project before the program quits: true when it is
    // closed; false when the window asks about it and replies itself.
    virtual bool closeProjectForExiting(std::function<void(bool)> reply) = 0;
    // A window that holds no document (a project shown alone): the title
    // the editor-window menu lists it by ("" for none), whether it is the
    // key window (its entry checked) and how it comes forward.
    virtual QString emptyWindowTitle() const { return {}; }
    virtual bool isKeyWindow() const { return false; }
    virtual void bringForward() {}
};

class OVDocumentController {
public:
    static OVDocumentController* sharedDocumentController();
    OVDocumentController();
    ~OVDocumentController();
    OVDocumentController(const OVDocumentController&) = delete;
    OVDocumentController& operator=(const OVDocumentController&) = delete;

    // "OVDoEditDocument" for the editor's types, empty for any other.
    static QString documentClassForType(const QString& type);

    std::vector<OVEditorWindowController*>& windowControllers() { return controllers_; }
    // The editor-window menu (one fixed item, then a separator and an item
    // per open document) and the editor's Open Recent submenu.
    void setDoeditWindowMenu(QMenu* m) { window_menu_ = m; }
    void setDoOpenRecentMenu(QMenu* m) { recent_menu_ = m; }
    QMenu* doOpenRecentMenu() const { return recent_menu_; }

    void addDocument(OVEditorDocument* d);
    void removeDocument(OVEditorDocument* d);
    const std::vector<OVEditorDocument*>& documents() const { return documents_; }
    // The current document: the one of the key window, else none.
    std::function<OVEditorDocument*()> currentDocument;
    // Opens a file that is not open yet (the editor's opener); none: nothing opens.
    std::function<OVEditorDocument*(const QString& path)> openFile;
    // A new untitled script in the editor holding the text (UTF-8); none:
    // nothing opens.
    static std::function<void(const QByteArray& text)> newDocumentWithText;

    // An open document of that file comes forward and is the answer;
    // otherwise the file opens and is noted as recent.
    OVEditorDocument* openDocumentWithContentsOfURL(const QString& path);
    // Seconds between autosaves: outside 0 to 3600 the value becomes 30, stored.
    static int getAutosaveInterval();

    // The stored list without the paths gone or become folders (stored
    // back when one was dropped).
    QStringList ov_recentDocumentPaths() const;
    static int ov_maximumRecentDocumentCount();
    void ov_noteNewRecentDocumentURL(const QString& path);
    void ov_noteNewRecentDocument(OVEditorDocument* d);
    void ov_openRecentDocument(int tag);
    void clearRecentDocuments();
    void ov_updateRecentDocumentsMenu();
    static void ov_removeAllRecentDocumentsFromMenu(QMenu* m);

    // The actions the controller answers for: Save All, Open, New, Clear
    // Recent and an Open Recent entry, always enabled.
    static bool validateMenuItem(const QString& action);
    // With no current document, the first editor window comes forward;
    // the current document then, or none.
    OVEditorDocument* findFirstDocument();
    // The quit chain: one save question per document in turn; a cancel
    // stops it, and the last window's project question comes last. done
    // gets whether the program may quit (unless the last window replies
    // itself).
    void closeAllDocuments(std::function<void(bool)> done);

private:
    void documentShouldClose(OVEditorDocument* d, bool mayClose);
    void closeNext();
    void storeRecent(const QStringList& paths) const;

    std::vector<OVEditorWindowController*> controllers_;
    std::vector<OVEditorDocument*> documents_;
    std::vector<std::pair<OVEditorDocument*, QAction*>> window_items_;
    QMenu* window_menu_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    std::function<void(bool)> quit_reply_;
};
