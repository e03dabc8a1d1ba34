#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>

#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_user_menu.h"
#include "core/hooks.h"
#include "gui_units.h"
#include "interp/sys/searchpath.h"
#include <QTemporaryDir>

class MenusTest : public QObject {
    Q_OBJECT
private slots:
    // What the menu files reach: program menus by key only without a
    // parent, items only with a title.
    void menuFileSink()
    {
        QMenuBar bar;
        OVUserMenuController c(&bar);
        QCOMPARE(c.gui_menu_add_submenu("Data", "ovData", nullptr), static_cast<void*>(c.hMenuData()));
        QCOMPARE(c.gui_menu_add_submenu("X", "ovNowhere", nullptr), static_cast<void*>(nullptr));
        void* editor = c.gui_menu_add_submenu("E", "ovDataEditor", nullptr);
        QVERIFY(editor);
        QCOMPARE(c.gui_menu_add_submenu("E", "ovDataEditor", nullptr), editor);
        QCOMPARE(c.gui_menu_add_item(nullptr, "summarize", c.hMenuData()), 1);
        QCOMPARE(c.gui_menu_add_item(nullptr, nullptr, c.hMenuData()), 0);
        QVERIFY(c.hMenuData()->actions().last()->isSeparator());
        auto* sub = static_cast<QMenu*>(c.gui_menu_add_submenu("&Tables", "tables", c.hMenuData()));
        QVERIFY(sub);
        QCOMPARE(sub->objectName(), QStringLiteral("tables"));
        QCOMPARE(c.gui_menu_add_item("One-&way", "tabulate", sub), 0);
        QCOMPARE(sub->actions().first()->objectName(), QStringLiteral("One-way"));
    }

    // A program menu with no item is left out of the bar, and comes back
    // with its first item; a separator alone does not count.
    void emptyMenusAreLeftOut()
    {
        QMenuBar bar;
        OVUserMenuController c(&bar);
        for (QMenu* m : {c.hMenuData(), c.hMenuGraphics(), c.hMenuStats(), c.hMenuImport(), c.hMenuExport()})
            QVERIFY(!m->menuAction()->isVisible());
        QVERIFY(c.hMenuUser()->menuAction()->isVisible());
        QCOMPARE(c.gui_menu_add_item(nullptr, nullptr, c.hMenuGraphics()), 0);
        QVERIFY(!c.hMenuGraphics()->menuAction()->isVisible());
        QCOMPARE(c.gui_menu_add_item("Summary", "summarize", c.hMenuGraphics()), 0);
        QVERIFY(c.hMenuGraphics()->menuAction()->isVisible());
        c.clearMenu(c.hMenuGraphics());
        QVERIFY(!c.hMenuGraphics()->menuAction()->isVisible());
    }

    // With no menu file along the ado-path, start-up says so once in a
    // critical alert and goes on with the menus empty.
    void missingMenuFileIsReported()
    {
        QMenuBar bar;
        OVUserMenuController c(&bar);
        QTemporaryDir empty;
        const std::string base = path_sysdir("BASE") ? path_sysdir("BASE") : "";
        QCOMPARE(path_sysdir_set("BASE", (empty.path() + "/").toUtf8().constData()), 0);
        static std::vector<std::string> shown;
        shown.clear();
        const auto saved = gui_hooks.msgbox;
        gui_hooks.msgbox = [](int type, const char* m, const char*) {
            shown.push_back(std::to_string(type) + "|" + (m ? m : ""));
            return 0;
        };
        gui_build_sem_menu();
        gui_hooks.msgbox = saved;
        path_sysdir_set("BASE", base.c_str());
        const std::vector<std::string> want = {"3|file orvel.mnu not found"};
        QCOMPARE(shown, want);
        QVERIFY(!c.hMenuData()->menuAction()->isVisible());
    }

    // An over-long title from a menu file is cut to the field between
    // characters, never inside one.
    void overlongTitleCutBetweenCharacters()
    {
        QMenuBar bar;
        OVUserMenuController c(&bar);
        const std::string title = std::string(254, 'a') + "\xc3\xa9" + "tail";
        QCOMPARE(c.gui_menu_add_item(title.c_str(), "summarize", c.hMenuStats()), 0);
        auto* item = dynamic_cast<OVUserMenuItem*>(c.hMenuStats()->actions().last());
        QVERIFY(item);
        QCOMPARE(item->text(), QString(254, 'a'));
        QCOMPARE(item->name().size(), size_t(254));
    }

    // Clearing keeps the three fixed submenus, each with its placeholder,
    // and drops what was added after them.
    void clearKeepsTheFixedSubmenus()
    {
        QMenuBar bar;
        OVUserMenuController c(&bar);
        QMenu* data = c.searchUsermenuWithCString("ovUserData");
        QVERIFY(data->actions().isEmpty());
        c.addItem("Summ&ary", nullptr, "summarize", data);
        c.gui_menu_add_submenu("Mine", "mine", c.hMenuUser());
        QVERIFY(c.searchUsermenuWithCString("mine"));
        c.clearUserMenu();
        QCOMPARE(c.hMenuUser()->actions().size(), 3);
        QCOMPARE(data->actions().size(), 1);
        QVERIFY(!data->actions().first()->isEnabled());
        QVERIFY(!c.searchUsermenuWithCString("mine"));
    }

    // A modal state of the interface disables the program menus and its
    // end enables them again.
    void modalStateDisablesTheMenus()
    {
        QMenuBar bar;
        OVUserMenuController c(&bar);
        OVAppDelegate::sharedInstance()->makeModal(true);
        QVERIFY(!c.hMenuStats()->isEnabled());
        QVERIFY(!c.hMenuUser()->isEnabled());
        OVAppDelegate::sharedInstance()->makeModal(false);
        QVERIFY(c.hMenuStats()->isEnabled());
        QVERIFY(c.hMenuUser()->isEnabled());
    }
};

int run_menus_units(int argc, char** argv)
{
    MenusTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "menus_qtest.moc"
