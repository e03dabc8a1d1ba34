// The graph editor's tool palette: five exclusive tools (select 1, grid
// edit 2, add line 3, add text 4, add marker 5, each button tagged with its
// tool number, the same numbers as the editor modes of a graph context),
// pop-up buttons for the Graph, Object and Play menus (they open on press),
// and the browser, deselect, undo, redo, record and pause buttons. One
// palette serves the whole program; the window whose editor is on hosts it.
#pragma once
#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <functional>

class QMenu;
#include <QToolBar>
class OVMenuButton;
class OVGraphWindowController;
struct ginfodf;

// A tool button: pressing the tool that is already chosen does nothing
// (it neither flashes nor runs its action again).
class OVGEToolbarSelectableButton : public QToolButton {
    Q_OBJECT
public:
    explicit OVGEToolbarSelectableButton(QWidget* parent = nullptr);
    // The highlight drawn over a held-down button, made once per process.
    static const QPixmap& highlightImage();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// A command button with a pressed look while it is on.
class OVGEToolbarButton : public QToolButton {
    Q_OBJECT
public:
    explicit OVGEToolbarButton(QWidget* parent = nullptr);
    static const QPixmap& pressedImage();

protected:
    void paintEvent(QPaintEvent* e) override;
};

class OVGEToolbar : public QObject {
    Q_OBJECT
public:
    // Made on first use, kept for the life of the program.
    static OVGEToolbar* sharedInstance();
    static bool exists();
    // The palette box's size; 0 when there is none yet.
    static int toolbarWidth();
    static int toolbarHeight();

    // Turns every other tool off and the given one on and has the View
    // menu check the tool item of its tag; the editor is not told.
    void setSelectedButton(QAbstractButton* b);
    // The tool of that tag, else the select tool, then setSelectedButton.
    void setSelectedButtonWithTag(int tag);
    // A tool button's action: setSelectedButton, then the window is told
    // the tool (toolChosen).
    void selectButton(QAbstractButton* b);
    // As if the tool of that tag (else select) had been clicked.
    void selectButtonWithTag(int tag);
    // The tag of the tool that is on (0 before the first choice).
    int selectedTag() const;

    // The pop-ups' menus (not owned); the Play menu's items run their own
    // actions.
    void setGraphMenu(QMenu* m);
    void setObjectMenu(QMenu* m);
    void setPlayMenu(QMenu* m);

    // What the window does with a chosen tool. By default the tool becomes
    // the editor mode of the window's selected graph, which is then told
    // (ModeChange).
    std::function<void(OVGraphWindowController*, int tag)> toolChosen;
    // What the View menu does to check its tool item.
    std::function<void(int tag)> checkViewMenuItem;
    // Whether the deselect button is enabled for a graph (default: the
    // editor has a selection).
    std::function<bool(ginfodf*)> validateDeselect;

    // The editor mode's entry points: the palette goes into (or out of) the
    // window, docked on its left as a toolbar of its own.
    void attachToWindow(OVGraphWindowController* w);
    void detach();
    void show();
    void hide();
    OVGraphWindowController* window() const;
    QToolBar* dock() const { return dock_; }

    // The outlets.
    QFrame* toolbar() const { return box_; }
    QAbstractButton* select() const { return select_; }
    QAbstractButton* text() const { return text_; }
    QAbstractButton* line() const { return line_; }
    QAbstractButton* marker() const { return marker_; }
    QAbstractButton* grid() const { return grid_; }
    OVMenuButton* graph() const { return graph_; }
    OVMenuButton* objectButton() const { return objectButton_; }
    QAbstractButton* browser() const { return browser_; }
    QAbstractButton* deselect() const { return deselect_; }
    QAbstractButton* undo() const { return undo_; }
    QAbstractButton* redo() const { return redo_; }
    QAbstractButton* record() const { return record_; }
    QAbstractButton* pause() const { return pause_; }
    OVMenuButton* play() const { return play_; }
    double minWidth() const { return minWidth_; }
    // An outlet by its name ("select", "objectButton" …), null when none.
    QObject* outlet(const QString& name) const;

    // The browser button's tooltip follows the "gphShowBrowser" default.
    void showBrowserChanged(bool shown);

signals:
    // The browser, deselect, undo, redo, record and pause buttons.
    void browserClicked();
    void deselectClicked();
    void undoClicked();
    void redoClicked();
    void recordClicked();
    void pauseClicked();

private:
    OVGEToolbar();
    void setupButton(QAbstractButton* b, int tag);
    void setupMenuButton(OVMenuButton* b, QMenu* m);
    QList<QAbstractButton*> tools() const;

    QFrame* box_ = nullptr;
    QAbstractButton *select_ = nullptr, *text_ = nullptr, *line_ = nullptr, *marker_ = nullptr, *grid_ = nullptr;
    OVMenuButton *graph_ = nullptr, *objectButton_ = nullptr, *play_ = nullptr;
    QAbstractButton *browser_ = nullptr, *deselect_ = nullptr, *undo_ = nullptr, *redo_ = nullptr;
    QAbstractButton *record_ = nullptr, *pause_ = nullptr;
    double minWidth_ = 0;
    QPointer<OVGraphWindowController> window_;
    QPointer<QToolBar> dock_;
};
