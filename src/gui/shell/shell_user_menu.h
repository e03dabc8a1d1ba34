// User menus: the program's Data, Graphics, Statistics, User, Import and
// Export menus (and the Data Editor's detached one), whose entries menu
// files and the window command create at run time. Each menu's object
// name is its key ("ovData", "ovUser", "ovUserData" ...), so a script
// names it as menu/<key>. An entry carries an action text; choosing it
// runs a command, opens a dialog, performs one of the fixed interface
// actions or toggles a check mark bound to a macro.
#pragma once
#include <QAction>
#include <QPointer>
#include <string>

#include "dialog/dlg_mnu.h"

class QMenu;
class QMenuBar;

class OVUserMenuItem : public QAction {
public:
    OVUserMenuItem(const QString& title, const std::string& action, const std::string& name, QObject* parent);
    const std::string& actionText() const { return action_; }
    const std::string& name() const { return name_; }
    // What choosing the entry does, by its action's first characters.
    void handleUserMenu();

private:
    void handleXEQ();
    void handleCheck();
    std::string action_;
    std::string name_;
};

class OVUserMenuController : public gui_menu_sink {
public:
    static OVUserMenuController* sharedInstance();
    // Makes the menus, puts Data, Graphics, Statistics and User on the bar
    // (Import and Export wait for the File menu to take them) and resets
    // the User menu.
    explicit OVUserMenuController(QMenuBar* bar);
    ~OVUserMenuController() override;

    QMenu* hMenuData() const { return data_; }
    QMenu* hMenuGraphics() const { return graphics_; }
    QMenu* hMenuStats() const { return stats_; }
    QMenu* hMenuUser() const { return user_; }
    QMenu* hMenuUserData() const { return user_data_; }
    QMenu* hMenuUserGraphics() const { return user_graphics_; }
    QMenu* hMenuUserStats() const { return user_stats_; }
    QMenu* hMenuImport() const { return import_; }
    QMenu* hMenuExport() const { return export_; }

    // Depth-first: the submenu of the first item whose normalised name is key.
    static QMenu* menuWithCString(QMenu* menu, const std::string& key);
    // A User menu by normalised key; a fixed submenu found loses its
    // placeholder when that is its only item.
    QMenu* searchUsermenuWithCString(const std::string& key);
    static void clearMenu(QMenu* menu);
    void clearUserMenu();
    // Disables (true) or enables the program menus around a modal state.
    void disableMenus(bool flag);
    // The program menu of a key ("ovDataEditor" made on first use), or null.
    QMenu* programMenu(const std::string& key);

    // The SEM builder's estimation menu (built once), given to the View
    // menu's SEMEstimationMenuItem when that item is there.
    QMenu* popSEMEstimationMenu();

    // The menu files' and the window command's way in.
    void* gui_menu_add_submenu(const char* title, const char* tag, void* parent) override;
    int gui_menu_add_item(const char* title, const char* action, void* menu) override;
    // The item made (null for a separator or a refusal).
    OVUserMenuItem* addItem(const char* title, const char* name, const char* action, QMenu* menu);

private:
    QMenu* make(const char* key, const char* title_key);
    void addPlaceholder(QMenu* m);
    QMenu* data_ = nullptr;
    QMenu* graphics_ = nullptr;
    QMenu* stats_ = nullptr;
    QMenu* user_ = nullptr;
    QMenu* user_data_ = nullptr;
    QMenu* user_graphics_ = nullptr;
    QMenu* user_stats_ = nullptr;
    QMenu* import_ = nullptr;
    QMenu* export_ = nullptr;
    QMenu* data_editor_ = nullptr;
    QMenu* sem_ = nullptr;
};

// Reads the main menu file into the program menus, once at start-up, when
// the file is along the ado-path, and builds the SEM estimation menu.
void gui_build_sem_menu();
