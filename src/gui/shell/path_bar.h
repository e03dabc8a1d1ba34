// The working folder as a path bar: a button per folder of the path, then
// a contents button. A click pops up a menu of the folders (and of the
// files the program opens) beside that component, with submenus that fill
// themselves as they open; the first component also lists the favourite
// places (the XDG user folders) and the mounted volumes. Choosing an entry
// hands its path to the menu action (the main window makes it a cd or
// opens the file). Its context menu copies the path. The buttons are
// "pathRoot", "pathComponent:NAME" and "pathContents"; a click's menu is
// "pathBarMenu", a folder's submenu "pathMenu:NAME".
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

class OVJumpBar : public QWidget {
public:
    explicit OVJumpBar(QWidget* parent = nullptr);
    ~OVJumpBar() override;

    // Shows the folder (the containing one for a path that is no folder
    // while that one is) and makes it the process's working folder.
    void setURL(const QString& path);
    QString url() const { return path_; }
    // The folders shown, from the root down.
    QStringList componentPaths() const { return components_; }

    std::function<void(const QString& path)> menuAction;
    bool showAll() const { return show_all_; }
    void setShowAll(bool on) { show_all_ = on; }
    // Extensions of the files listed (case-sensitive); empty: any.
    const QStringList& allowedFileTypes() const { return allowed_; }
    void setAllowedFileTypes(const QStringList& types) { allowed_ = types; }

    // The menu of component index (the contents button is the one after
    // the last folder), built afresh as a click builds it ("pathBarMenu").
    QMenu* didClickPathComponentCell(int index);
    // An entry for the item, with a submenu for a folder when asked; none
    // when the item is not listed.
    QAction* populateMenu(QMenu* menu, const QString& path, bool createSubMenus);
    // A submenu's folder, listed the first time it opens.
    void menuNeedsUpdate(QMenu* menu);
    // The bar's path, made standard, as text on the clipboard.
    void copy();
    QMenu* lastMenu() const { return menu_; }

    // The favourite places (existing XDG user folders) and the mounted
    // volumes a user would pick (no pseudo, recovery or backup volumes).
    static QStringList favoritePlaces();
    static QStringList mountedVolumes();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void rebuild();
    void addSection(QMenu* menu, const QString& title, const QStringList& paths, const QString& mark, QAction** marked);
    void listFolder(QMenu* menu, const QString& folder, const QString& mark, QAction** marked);

    QString path_;
    QStringList components_;
    std::vector<QToolButton*> buttons_;
    QStringList allowed_;
    bool show_all_ = false;
    QMenu* menu_ = nullptr;
};
