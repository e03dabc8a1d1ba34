// The script editor's window: scripts as tabs over a stack of their pages,
// a toolbar (items by identifier, kept as the user arranged them), a status
// bar, the go-to-line sheet and the zoom box. The controllers are listed,
// most recently active first, in the document controller's list; a new
// script opens as a tab of the first of them or in a window of its own.
// Closing asks about several tabs and about unsaved scripts first.
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "gui/kit/kit_frame.h"
#include "gui/shell/document_controller.h"

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class OVDoEditDocument;
class OVDoEditPage;
class OVDoEditTabBar;
class OVDoEditView;
class OVDoEditWindowController;

class OVDoEditWindow : public OVFramedWindow {
public:
    explicit OVDoEditWindow(OVDoEditWindowController* c);
    OVDoEditWindowController* controller() const { return c_; }
    // The window's close with its questions; from_tab_view: the questions
    // about several tabs and unsaved scripts were answered already.
    void performClose(bool from_tab_view = false);
    // Goes without asking anything (its last tab went).
    void closeNow();

protected:
    void closeEvent(QCloseEvent* e) override;
    void frameChanged() override;
    void becameKey() override;
    void resignedKey() override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    OVDoEditWindowController* c_;
    bool closing_ = false;
};

class OVDoEditWindowController : public QObject, public OVEditorWindowController {
public:
    static constexpr const char* kPreferenceName = "Do-file Editor";
    static constexpr const char* kToolbarIdentifier = "Do-file Editor Toolbar";

    OVDoEditWindowController();
    ~OVDoEditWindowController() override;

    // Every editor window controller, most recently active first.
    static std::vector<OVDoEditWindowController*> all();
    // A new document placed as a tab of the first window (taking over its
    // fresh untitled tab when the document has a file) or in a new window,
    // as "doeditOpenTabbed" says.
    static void displayDocument(OVDoEditDocument* d);
    // The page that shows the document, and its window's controller.
    static OVDoEditPage* pageOf(const OVDoEditDocument* d);
    // A tab dropped outside every window: a new window takes it there.
    static void tearOffTab(OVDoEditWindowController* from, int index, const QPoint& global);
    // A new window with no document yet, first in the list (a project's
    // window of its own shows the project alone until a file is opened).
    static OVDoEditWindowController* newWindow();

    OVDoEditWindow* window() const { return window_; }
    OVDoEditTabBar* tabBar() const { return tab_bar_; }
    QStackedWidget* tabView() const { return tab_view_; }
    QComboBox* zoomComboBox() const { return zoom_; }
    QLabel* statusField() const { return status_; }
    QLabel* fileSizeField() const { return file_size_; }
    QDialog* goToLineWindow() const { return go_to_line_; }
    // The project pane beside the scripts (null when no pane library is
    // linked) in the window's project split view; shown or hidden.
    QWidget* projectController() const { return project_pane_; }
    QSplitter* projectSplitView() const { return project_split_; }
    void showProjectManager(bool show);
    bool isProjectManagerShown() const;
    // Whether the project is in front: shown alone, or its pane has the
    // keys (the window's Save saves the project then).
    bool projectInFront() const;
    // The project's window with no document: its title in the editor-window
    // menu and how it comes forward (OVEditorWindowController).
    QString emptyWindowTitle() const override;
    bool isKeyWindow() const override;
    void bringForward() override;
    bool didPerformClose() const { return did_perform_close_; }
    void setDidPerformClose(bool on) { did_perform_close_ = on; }

    // The selected tab's page, its document and its primary view.
    OVDoEditPage* page() const;
    OVDoEditDocument* document() const;
    OVDoEditView* textView() const;
    int tabCount() const;
    QList<OVDoEditPage*> pages() const;
    // A new tab (selected) for the page; its first view is built here.
    void addPage(OVDoEditPage* page);
    void selectPage(OVDoEditPage* page);
    // The page leaves its tab (and its window, when that was the last).
    OVDoEditPage* takePage(int index);

    // Toolbar items by identifier ("Open", "Save", "Print", "Find", ...,
    // "Separator", "FlexibleSpace"), kept under the toolbar's identifier as
    // the user arranges them through the toolbar's context menu (a check
    // item per item offered); unknown identifiers and repeats are left out.
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();
    QAction* toolbarItem(const QString& identifier) const { return items_.value(identifier); }
    QStringList toolbarItemIdentifiers() const { return shown_ids_; }
    void setToolbarItemIdentifiers(const QStringList& ids);
    void customizeMenu(QMenu* menu);
    bool validateAction(QAction* a);
    void validateCloseItems();
    QAction* action(const char* name) const;

    // Go to line: the sheet opens with the selection's first line; Go goes
    // to min(number, lines) − 1 compared unsigned, so a negative number
    // goes to the last line.
    void goToLineAction();
    void goToLineGoButtonAction();
    void cancelSheetAction();
    void comboBoxAction();

    void newTab();
    void performCloseTab();
    void selectNextTabItem();
    void selectPreviousTabItem();
    void toggleSplitView();
    void preview();
    // Prints the document through the print panel (Ctrl+P, the toolbar's Print).
    void printDocument();
    void synchronizeWindowTitleWithDocumentName();
    bool shouldDragTab(int index) const;
    QPixmap dragImage() const;
    // A tab of another editor window dropped here.
    void acceptDrop(OVDoEditWindowController* from, int index);

    // The frame is kept under "NSWindow Frame Do-file Editor" as the window
    // moves and is resized; a new window takes it. applyWindowSettings puts
    // every editor window at the kept frame or, with useDefaults, at the
    // default size with the default toolbar (the first one centred), each
    // a step down and right from the one before.
    void saveFrame();
    bool restoreFrame();
    static void applyWindowSettings(bool useDefaults);

    // Closing. windowShouldClose always keeps the window: the documents
    // close one by one, each asking about its own changes.
    bool windowShouldClose();
    // Runs go once the window's project allows the window to go: at once
    // when it has nothing unsaved, else after its question (never on Cancel).
    void whenProjectMayClose(std::function<void()> go);
    void destroyAllDocuments();
    void windowDidBecomeKey();
    // The selected script's file and the project pane's file compared with
    // the disk, once the window is active (see file_disk_check).
    void checkDiskSoon();

    // OVEditorWindowController
    OVEditorDocument* currentDocument() const override;
    void destroyDocument(OVEditorDocument* d) override;
    bool closeProjectForExiting(std::function<void(bool)> reply) override;

private:
    void buildToolbar();
    void fillToolbar(const QStringList& ids);
    void buildGoToLine();
    QAction* addWindowAction(const char* name, std::function<void()> fn);
    void tabSelected(int index);
    void closeDocumentsInTurn(OVDoEditDocument* d, bool go_on);
    // The window leaves the list and closes for good.
    void goAway();
    void bindDocument(OVDoEditPage* p);
    void pageChanged(OVDoEditPage* p);
    // The tab's label: the script's name and, with unsaved changes, the mark.
    QString tabLabel(OVDoEditPage* p) const;

    OVDoEditWindow* window_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    OVDoEditTabBar* tab_bar_ = nullptr;
    QStackedWidget* tab_view_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* file_size_ = nullptr;
    QDialog* go_to_line_ = nullptr;
    QLineEdit* go_to_line_field_ = nullptr;
    QLabel* go_to_line_label_ = nullptr;
    QSplitter* project_split_ = nullptr;
    QWidget* project_pane_ = nullptr;
    QHash<QString, QAction*> items_;
    QStringList shown_ids_;
    bool did_perform_close_ = false;
    bool gone_ = false;  // the last tab went; deleted once control returns
};

// What a session names: "DoEdit/textView" (the primary view of the front
// window's script), "DoEdit/tabBar", "DoEdit/toolbar/<identifier>" and the
// window's other parts by object name; `state` of an editor view.
void doedit_window_install();
