// The main window: the toolbar, the pane area and the status bar, which
// shows the working directory (as text or as a path), a status text sent
// by the engine, or a progress bar, beside the busy spinner.
#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/strutil.h"

class KBResponderNotifyingWindow;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QWidget;
class OVCommandView;
class OVJumpBar;
class OVResultsPane;
class OVReviewPane;
class OVCenterSplitViewController;
class OVMainInterfaceSplitViewController;

constexpr int MW_STATUS_MAX = PATH_MAX_ORVEL;       // the status text with its terminator
constexpr int MW_HELP_SEARCH_MAX = 255;   // the help-search text with its terminator

class OVMainWindowController {
public:
    explicit OVMainWindowController(KBResponderNotifyingWindow* window);
    ~OVMainWindowController();
    OVMainWindowController(const OVMainWindowController&) = delete;
    OVMainWindowController& operator=(const OVMainWindowController&) = delete;
    static OVMainWindowController* sharedInstance();
    static QSize defaultSize();

    KBResponderNotifyingWindow* window() const { return window_; }
    OVCommandView* commandView() const { return command_; }
    OVResultsPane* resultsPane() const { return results_; }
    OVReviewPane* reviewPane() const { return review_; }
    QWidget* statusBar() const { return status_bar_; }
    QToolBar* toolbar() const { return toolbar_; }
    QAction* moreToolbarItem() const { return more_; }
    QAction* breakToolbarItem() const { return break_; }
    bool isBusy() const { return busy_; }

    // Lays the window out again after a preference set was applied (its
    // stored frame) or the factory settings restored (default toolbar,
    // default size, centred).
    void applyWindowSettings(bool useDefaults);
    // The toolbar's items by identifier ("Space", "FlexibleSpace" and
    // "Separator" stand for the spacers); setting them keeps them under
    // "TB Item Identifiers". Unknown identifiers and repeated items are left out.
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();
    QStringList toolbarItemIdentifiers() const;
    void setToolbarItemIdentifiers(const QStringList& ids);
    // The toolbar's context menu: a check item per item it may show.
    void customizeMenu(QMenu* menu);
    // Keeps the window's frame ("NSWindow Frame Main Window": x y width
    // height, then the screen's x y width height) and the split sizes.
    void saveWindowSettings();
    bool restoreWindowFrame();
    // Moves the focus to the next (or previous) pane that shows, or back
    // to the Command pane when none does.
    void selectKeyView(bool forward);
    void drawStatus(const char* text);
    void drawStatusWithCString(const char* text);
    const char* curstat() const { return curstat_; }
    bool statusRedrawPending() const;
    void showProgress(bool indeterminate);
    void hideProgress();
    void setProgressValue(double v);
    void setBusy(bool busy);
    // A path picked in the path bar: a folder becomes "cd"; a file opens
    // in its default application unless it could run. true for a folder.
    bool pathMenuAction(const QString& path);
    // Where the path bar's files are opened; the desktop's default
    // application unless a test puts its own.
    std::function<void(const QString&)> openFile;
    // The help-search field's Enter: the text cut to what the Viewer takes,
    // then searched for.
    void helpSearch(const QString& text);
    // Where the search shows: the front Viewer (a new one when none is
    // open) unless a test puts its own.
    std::function<void(const char*)> showHelpSearch;
    const char* helpSearchText() const { return help_text_; }

private:
    void setupToolbar();
    void fillToolbar(const QStringList& ids);
    void addLayoutActions();
    void buildStatusBar();

    KBResponderNotifyingWindow* window_;
    OVCommandView* command_ = nullptr;
    OVResultsPane* results_ = nullptr;
    OVReviewPane* review_ = nullptr;
    QWidget* variables_ = nullptr;
    std::unique_ptr<OVCenterSplitViewController> centre_;
    std::unique_ptr<OVMainInterfaceSplitViewController> main_split_;
    QToolBar* toolbar_ = nullptr;
    QAction* more_ = nullptr;
    QAction* break_ = nullptr;
    QLineEdit* search_field_ = nullptr;
    QStringList shown_ids_;
    QWidget* status_bar_ = nullptr;
    QLabel* path_text_ = nullptr;
    OVJumpBar* path_bar_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QProgressBar* busy_indicator_ = nullptr;
    QTimer* status_timer_ = nullptr;
    // The lines typed into the Command pane that wait for the engine.
    QLabel* held_ = nullptr;
    void showHeldLines();
    bool busy_ = false;
    char curstat_[MW_STATUS_MAX] = "";
    char help_text_[MW_HELP_SEARCH_MAX] = "";
};

// The engine's entry points.
void mw_get_status_text(char* buf);
void mw_set_status_text(const char* text);
// The title of the main window from the dataset's path (none: the program's name).
void mw_set_window_title(const char* path);
// Builds the main window into the shell's window (the shell's main builder).
void mw_install_main_window();
