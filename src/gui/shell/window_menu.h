// The Window menu's items that bring the program's main windows forward:
// the Results, the Command pane, the Data Editor (edit or browse), the
// Variables Manager and the script editor; the item of the window in front
// is checked.
#pragma once
#include <functional>

class QAction;
class QMenu;

// What the Data Editor tells the menu, filled when that window comes: its
// mode (-1 not open, 0 browsing, 1 editing) and how it is brought forward.
struct shell_data_editor {
    std::function<int()> mode;
    std::function<void()> front;
    std::function<bool()> is_front;  // its window is the key one
};
void shell_set_data_editor(shell_data_editor de);

class OVWindowMenuDelegate {
public:
    static OVWindowMenuDelegate* sharedInstance();
    OVWindowMenuDelegate();
    ~OVWindowMenuDelegate();
    OVWindowMenuDelegate(const OVWindowMenuDelegate&) = delete;
    OVWindowMenuDelegate& operator=(const OVWindowMenuDelegate&) = delete;

    // Puts the items at the top of the Window menu.
    void awakeFromNib(QMenu* windowMenu);
    static void showResults();
    static void showCommand();
    static void dataEditorWindowAction();
    // Brings the Data Editor forward when it is open in that mode, else
    // types the command that opens it so.
    static void showDataEditor();
    static void showDataBrowser();
    static void SelectTopDofile();
    bool validateMenuItem(QAction* a) const;
    // The main window's two layout items, shown in the menu too.
    QAction* widescreenViewMenuItem() const { return widescreen_; }
    QAction* combinedViewMenuItem() const { return combined_; }

private:
    QAction* widescreen_ = nullptr;
    QAction* combined_ = nullptr;
};
