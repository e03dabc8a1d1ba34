// One Viewer window: a tab per Viewer record (the registry of
// viewer_registry.h puts them there), a toolbar with Back, Forward,
// Refresh, Print, Find, the command field and the help-search field, a find
// bar over the tabs, the dialog, also-see and jump-to link menus, the status
// text, and sizing in whole rows and columns of the page's font.
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QPointer>
#include <QTabBar>

#include "gui/kit/kit_frame.h"
#include "gui/main/text_window_view.h"
#include "gui/shell/widgets/tab_strip.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class OVViewerWindowController;

// The tab strip: movable tabs whose identifier is their text view, a close
// button on the tab under the pointer only, and drags that leave the strip
// carry the tab to another Viewer window or tear it off into a new one.
class OVViewerTabBar : public OVTabStrip {
    Q_OBJECT
public:
    explicit OVViewerTabBar(OVViewerWindowController* owner, QWidget* parent);
    OVViewerWindowController* controller() const { return owner_; }
    // What a scripted session reads: the labels in order, the selected
    // one marked "[x] ".
    Q_INVOKABLE QStringList scriptLines() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    OVViewerWindowController* owner_;
    QPoint press_;
    int pressed_ = -1;
};

class OVViewerWindow : public OVFramedWindow {
    Q_OBJECT
public:
    explicit OVViewerWindow(OVViewerWindowController* c);
    OVViewerWindowController* controller() const { return c_; }
    // Closes without asking (the last tab went, or the question was answered).
    void closeNow();

protected:
    void closeEvent(QCloseEvent* e) override;
    void becameKey() override;
    void resizeEvent(QResizeEvent* e) override;
    void frameChanged() override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    OVViewerWindowController* c_;
    bool closing_ = false;
};

class OVViewerWindowController : public QObject, public OVTextWindowOwner {
    Q_OBJECT
public:
    OVViewerWindowController();
    ~OVViewerWindowController() override;

    OVViewerWindow* window() const { return window_; }
    OVViewerTabBar* tabBar() const { return tab_bar_; }
    QStackedWidget* tabView() const { return tab_view_; }
    QLineEdit* keyedithwnd() const { return command_field_; }
    QLineEdit* searchField() const { return search_field_; }
    QLineEdit* findField() const { return find_field_; }
    QWidget* findPanel() const { return find_panel_; }
    QLabel* findStatus() const { return find_status_; }
    QLabel* status0() const { return status0_; }
    QToolButton* dialogButton() const { return link_buttons_[0]; }
    QToolButton* jumpToButton() const { return link_buttons_[1]; }
    QToolButton* alsoSeeButton() const { return link_buttons_[2]; }

    // Tabs: a scroll view holding the text view, labelled.
    int addTab(OVTextScrollView* page, OVTextWindowView* view, const QString& label);
    // Takes the tab out (the page is the caller's then); false without it.
    bool removeTabOf(const QObject* id);
    int tabCount() const;
    OVTextScrollView* pageOf(const OVTextWindowView* v) const;
    // The view of the selected tab when it is a text view, and its record.
    QObject* selectedIdentifier() const;
    OVTextWindowView* selectedViewer() const;
    wininfodf* selectedWinInfo() const;
    void setTabLabel(const OVTextWindowView* v, const QString& label);
    void selectTabOf(const OVTextWindowView* v);

    // Actions.
    void wh_onwm_command(int tag);
    void newTab();
    void openLinkInTab(bool tab);
    void performCloseTab();
    void selectNextTabItem();
    void selectPreviousTabItem();
    void jumpBarAction(const QByteArray& command);
    void printDocument();
    void searchAction(int tag);

    // The find bar.
    void showFindPanel(bool show);
    void findNext();
    void findPrevious();
    void findAction(int tag);
    void findTextChanged(const QString& text);

    // The link menus of the selected page: the dialog (0), jump-to (1)
    // and also-see (2) lists.
    void rebuildLinkMenus();
    QMenu* linkMenu(int list) const { return link_menus_[list]; }

    // The Close and Close Tab items and their keys follow the tab count.
    bool validateAction(QAction* a);
    void validateCloseItems();
    QAction* action(const char* name) const;
    QAction* toolbarItem(int tag) const;
    // The toolbar's items by identifier ("Back", "Forward", "Refresh",
    // "Print", "Find", "Entry", "Search", "FlexibleSpace", "Separator"),
    // kept under "Viewer TB Item Identifiers"; unknown identifiers and
    // repeated items are left out. The customisation menu (the toolbar's
    // context menu) offers the allowed ones but the command field.
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();
    QStringList toolbarItemIdentifiers() const { return shown_ids_; }
    void setToolbarItemIdentifiers(const QStringList& ids);
    void customizeMenu(QMenu* menu);
    // Enables the toolbar button of the tag while the tab is the selected one.
    void setToolbarItemEnabled(bool on, const QObject* tab, int tag);

    // Closing: false while the back end is loading a page, or when the
    // question about several tabs was put (its answer closes or keeps).
    bool windowShouldClose();
    void windowWillClose();
    void windowDidBecomeKey();
    void windowDidResize();
    // The size that holds whole rows and columns of the selected page.
    QSize constrainedWindowSize(QSize proposed) const;
    void resizeUsingRows(int rows, int cols);
    // The frame is kept under "NSWindow Frame Viewer" as the window moves
    // and is resized; a new window takes it.
    void saveFrame();
    bool restoreFrame();
    // Every Viewer window takes the kept frame again, or with useDefaults
    // the default size (the first centred), each a step from the last.
    static void applyWindowSettings(bool useDefaults);
    void setBusy(wininfodf* w, bool busy);

    // OVTextWindowOwner
    void setStatusText(int pos, const QString& text) override;
    void setFindStatus(const QString& text) override;
    void setFindFieldRed(bool red) override;
    bool findPanelShown() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildToolbar();
    void fillToolbar(const QStringList& ids);
    void buildFindPanel(QWidget* parent);
    void buildBottom(QWidget* parent);
    QAction* addWindowAction(const char* name, const QKeySequence& keys, std::function<void()> fn);
    void tabSelected(int index);
    bool fieldKey(QLineEdit* field, QKeyEvent* k);

    OVViewerWindow* window_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    OVViewerTabBar* tab_bar_ = nullptr;
    QToolButton* add_tab_ = nullptr;
    QStackedWidget* tab_view_ = nullptr;
    QLineEdit* command_field_ = nullptr;
    QLineEdit* search_field_ = nullptr;
    QMenu* search_menu_ = nullptr;
    QWidget* find_panel_ = nullptr;
    QLineEdit* find_field_ = nullptr;
    QLabel* find_status_ = nullptr;
    QToolButton* find_previous_ = nullptr;
    QToolButton* find_next_ = nullptr;
    QLabel* status0_ = nullptr;
    QToolButton* link_buttons_[3] = {nullptr, nullptr, nullptr};
    QMenu* link_menus_[3] = {nullptr, nullptr, nullptr};
    QAction* tb_[3] = {nullptr, nullptr, nullptr};
    QHash<QString, QAction*> items_;  // every toolbar item, shown or not
    QStringList shown_ids_;
    bool selecting_ = false;
};

// The Viewer window whose tab shows the view, or none.
OVViewerWindowController* ov_viewer_controller_of(const OVTextWindowView* v);

// The link menu of one list of a page: an entry "--" is a separator, any
// other an item titled with its label that carries a copy of its command
// (so that a page gone before the item is chosen leaves nothing behind);
// dialog entries not starting with "dialog" and also-see entries starting
// with "browse", "mansection" or "manpage" get their icons. The button is
// enabled when the menu holds anything.
void viewer_fill_link_menu(QMenu* menu, QToolButton* button, const viewtbdf& lists, int list,
                           std::function<void(const QByteArray&)> chosen);

// The back end's entry points.
void mw_wininfo_redraw(wininfodf* w);
void mw_wininfo_set_processing(wininfodf* w, int busy);
void mw_wininfo_find_status(wininfodf* w, const char* text);
