// The View and Edit menus' handles that other windows change (the graph
// editor's tool items, the zoom items, the script editor's and the diagram
// builder's submenus, the Edit menu's Rename and Clear) and the two actions
// every window shares: More (output paused at -more- goes on) and Break
// (the engine is interrupted).
#pragma once
#include <functional>
#include <QAction>
#include <QPushButton>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

class OVViewMenuDelegate {
public:
    static OVViewMenuDelegate* sharedInstance();
    OVViewMenuDelegate();
    ~OVViewMenuDelegate();
    OVViewMenuDelegate(const OVViewMenuDelegate&) = delete;
    OVViewMenuDelegate& operator=(const OVViewMenuDelegate&) = delete;

    // Builds the View menu ("viewMenu") into the bar and takes its items.
    void awakeFromNib(QMenuBar* bar);
    // Checks the graph editor's tool of the tag (1 select, 2 grid edit,
    // 3 line, 4 text, 5 marker); any other tag leaves none checked.
    void setSelectedGEMenuItemWithTag(int tag);
    // What a tool item does while the graph editor runs: the palette
    // selects the tool of the tag (set by the graph window).
    static std::function<void(int tag)> selectGETool;
    static void handleMore();
    // The break flag takes the break value (0 while a program has switched
    // interruption off), the parked flag that breakkey() reads the parking
    // value; in a batch run the job is marked cancelled.
    static void handleBreak();
    bool validateMenuItem(QAction* a) const;

    QMenu* dofileEditorMenu() const { return dofile_editor_; }
    QAction* selectTool() const { return tools_[0]; }
    QAction* gridEditTool() const { return tools_[1]; }
    QAction* addLineTool() const { return tools_[2]; }
    QAction* addTextTool() const { return tools_[3]; }
    QAction* addMarkerTool() const { return tools_[4]; }
    QAction* moreMenuItem() const { return more_; }
    QAction* zoomInItem() const { return zoom_in_; }
    QAction* zoomOutItem() const { return zoom_out_; }
    QMenu* SEMMenu() const { return sem_; }
    QAction* SEMEstimationMenuItem() const { return sem_estimation_; }

private:
    QMenu* dofile_editor_ = nullptr;
    QAction* tools_[5] = {};
    QAction* more_ = nullptr;
    QAction* break_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* zoom_in_ = nullptr;
    QAction* zoom_out_ = nullptr;
    QMenu* sem_ = nullptr;
    QAction* sem_estimation_ = nullptr;
};

class OVEditMenuDelegate {
public:
    static OVEditMenuDelegate* sharedInstance();
    OVEditMenuDelegate();
    ~OVEditMenuDelegate();
    OVEditMenuDelegate(const OVEditMenuDelegate&) = delete;
    OVEditMenuDelegate& operator=(const OVEditMenuDelegate&) = delete;
    // Adds Rename and Clear to the Edit menu, for the windows that retitle them.
    void awakeFromNib(QMenu* editMenu);
    QAction* renameMenuItem() const { return rename_; }
    QAction* clearMenuItem() const { return clear_; }

private:
    QAction* rename_ = nullptr;
    QAction* clear_ = nullptr;
};

// A menu item whose check mark is bound to a yes-or-no preference: it
// follows the preference, sets it when chosen, and its copies (in a pop-up
// or another menu) stay bound to the same preference.
class OVBindingMenuItem : public QAction {
public:
    OVBindingMenuItem(const QString& text, QObject* parent);
    ~OVBindingMenuItem() override;
    void bindValue(const std::string& key);
    const std::string& boundKey() const { return key_; }
    OVBindingMenuItem* copy(QObject* parent) const;

private:
    std::string key_;
};

// A button whose title is drawn as a bulleted paragraph: left-aligned,
// wrapped, 24 points from the left and 36 narrower than the button, with a
// 6-point bullet 14 points left of the text, both centred vertically.
class OVButtonMultiLineCell : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The rectangle the title is drawn in, for a button of these bounds.
    QRect titleRect(const QRect& bounds) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
