// The SEM builder window: one or more path diagrams as tabs, with the
// "SEM Toolbar", the tool strip, the zoom box, the contextual strip and the
// property sheet around them. The window only shows and forwards: a tool,
// a zoom or a toolbar command becomes a signal to the diagram's model,
// typed into the keyboard queue; Save runs at once.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPoint>
#include <QTabBar>
#include <functional>

#include "gui/kit/kit_frame.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeView;
class OVGraphTabItem;
class OVSEMWindowController;
struct ginfodf;

// The tab strip of a SEM window: a tab moves among its neighbours; dragged
// out of the strip it travels to another SEM window or, dropped outside
// every one, into a window of its own.
class OVSEMTabBar : public QTabBar {
    Q_OBJECT
public:
    OVSEMTabBar(OVSEMWindowController* owner, QWidget* parent);
    // One line per tab, "[x] " before the selected one.
    Q_INVOKABLE QStringList scriptLines() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    OVSEMWindowController* owner_;
    int pressed_ = -1;
};

class OVSEMWindow : public OVFramedWindow {
    Q_OBJECT
public:
    explicit OVSEMWindow(OVSEMWindowController* c);
    OVSEMWindowController* controller() const { return c_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void becameKey() override;
    void resignedKey() override;
    void frameChanged() override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    OVSEMWindowController* c_;
};

class OVSEMWindowController : public QObject {
    Q_OBJECT
public:
    OVSEMWindowController();
    ~OVSEMWindowController() override;

    static const char* preferenceName() { return "SEM Builder"; }
    // Lays every SEM window out again: from the saved frame, or (reset) at
    // 1012 x 531 with the first centred; each cascades from the one before.
    static void applyWindowSettings(bool useDefaults);

    OVSEMWindow* window() const { return window_; }
    OVSEMTabBar* tabBar() const { return tab_bar_; }
    QStackedWidget* tabView() const { return tab_view_; }
    QToolBar* toolbar() const { return toolbar_; }
    QComboBox* zoomComboBox() const { return zoom_; }
    QWidget* ctsToolbar() const { return cts_; }
    QTreeView* propertyOutlineView() const { return outline_; }
    QTextEdit* propertyTextView() const { return text_; }
    QSplitter* verticalSplitView() const { return vsplit_; }
    QSplitter* horizontalSplitView() const { return hsplit_; }
    // A toolbar item by identifier ("Open", "Save", "Print", "Copy", "Clone",
    // "Undo", "Redo", "Deselect Object", "Zoom", "Fit in Window",
    // "Adjust Canvas Size", "Estimate", "Group", "Tools").
    QAction* toolbarItem(const QString& id) const;
    // The tool strip's button of a tool code, or none.
    QToolButton* modeButton(int code) const;
    QWidget* modeToolbar() const { return mode_strip_; }
    QAction* action(const char* name) const;

    // Tabs.
    void addTab(OVGraphTabItem* item);
    void removeTab(OVGraphTabItem* item);
    int tabCount() const;
    int indexOfTab(const OVGraphTabItem* item) const;
    QList<OVGraphTabItem*> items() const;
    OVGraphTabItem* selectedItem() const;
    ginfodf* selectedGInfo() const;
    void selectTab(OVGraphTabItem* item);
    void tabTitleChanged(OVGraphTabItem* item);
    void showFront();

    // The tool strip: a click on a tool (the strip's action); the strip
    // shows the tool the engine chose, sending nothing; the canvas chooses
    // one as if the user had clicked it.
    void modeToolbarItemAction(int code);
    void updateToolbarMode(int code);
    void setToolbarMode(int code);
    // The zoom box's text is applied (editing ended or an item picked).
    void zoomEdited();
    // The next step of the zoom box's list up (dir > 0) or down, applied
    // as if typed into the box; none past either end.
    void zoomStep(int dir);
    // The zoom the selected tab shows (100 without a tab), and the zoom
    // box showing it.
    int zoom() const;
    void showZoom();
    // Marks the window edited when the selected diagram has unsaved changes.
    void updateEdited();
    // The toolbar's items enabled for the selected diagram (Undo and Redo
    // while the model has a step, titled by it).
    void validateToolbar();

    // Actions.
    void performCloseTab();
    void performCloseTabViewItem(OVGraphTabItem* item);
    void selectNextTabItem();
    void selectPreviousTabItem();
    void newDocument();
    void validateCloseItems();

    // Closing: the close button asks (several tabs) and then closes the
    // diagrams one at a time; the window goes with its last tab.
    bool windowShouldClose();
    bool windowCloseGraphs();
    void windowDidBecomeKey();
    void windowDidResignKey();
    // The engine's busy state: the indicator shows and animates while a
    // command runs.
    void orvelIsBusy();
    void orvelNotBusy();
    QWidget* busyIndicator() const { return busy_; }
    // The group pop-up of multiple-group models: the model fills it; a
    // group picked is signalled with its index.
    QComboBox* groupPopupButton() const { return group_; }
    void groupPopupButtonAction(int index);
    void closeEmptyWindow();
    void saveFrame();

private:
    bool restoreFrame();
    void setupToolbar();
    void buildModeStrip(QWidget* parent);
    void buildPropertySheet(QWidget* parent);
    void toolbarCommand(const QString& id);
    QAction* addWindowAction(const char* name, const QKeySequence& keys, std::function<void()> fn);
    void selectedChanged();

    OVSEMWindow* window_;
    OVSEMTabBar* tab_bar_ = nullptr;
    QStackedWidget* tab_view_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QComboBox* group_ = nullptr;
    QWidget* busy_ = nullptr;
    QWidget* mode_strip_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QWidget* cts_ = nullptr;
    QTreeView* outline_ = nullptr;
    QTextEdit* text_ = nullptr;
    QSplitter* vsplit_ = nullptr;
    QSplitter* hsplit_ = nullptr;
    bool closing_ = false;
    bool asking_ = false;
};

// The tool codes of the strip, in its order, and their names.
struct sem_tool_row {
    int code;
    const char* label;  // interface-string key
    const char* key;    // the key letter shown in the tip
    const char* name;   // the tool's name in the ModeChange signal
};
const QList<sem_tool_row>& sem_window_tools();
