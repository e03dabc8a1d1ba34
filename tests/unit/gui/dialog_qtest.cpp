// The Qt dialog widgets as the engine drives them, without dialog objects:
// what they report (through a sink of the test's own), the enable rules of
// containers, radio groups, trees, combo list boxes, and the Variables
// pane's target when its dialog closes.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "dialog/widget/dlg_widget.h"
#include "gui/dialog/dw_node.h"
#include "gui/dialog/dw_window.h"
#include "gui/main/vars_refresh.h"
#include "gui_units.h"

namespace {

struct reported {
    dlg_widget* w;
    dlg_wevent ev;
};
std::vector<reported> g_events;
void record(dlg_widget* w, dlg_wevent ev) { g_events.push_back({w, ev}); }

std::string events_of(const std::vector<dlg_widget*>& named, const char* const* names)
{
    std::string out;
    for (const reported& r : g_events) {
        std::string who = "?";
        for (size_t i = 0; i < named.size(); ++i)
            if (named[i] == r.w) who = names[i];
        out += who + ":" + std::to_string(r.ev) + " ";
    }
    return out;
}

}  // namespace

class DialogWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        layer_ = dw_layer();
        window_ = layer_->new_window("Test", {0, 0, 300, 200}, false);
        page_ = layer_->new_container(window_->children()[0], {0, 0, 300, 200});
        g_events.clear();
        dlg_set_event_sink(record);
    }
    void cleanup()
    {
        dlg_set_event_sink(nullptr);
        layer_->release_window(window_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A container gives back exactly what it disabled; group boxes and
    // text boxes never take an enable state.
    void containerEnable()
    {
        dlg_widget* a = layer_->new_widget(DLG_W_EDIT, page_, {10, 10, 80, 20});
        dlg_widget* b = layer_->new_widget(DLG_W_CHECKBOX, page_, {10, 40, 80, 20});
        dlg_widget* box = layer_->new_widget(DLG_W_GROUPBOX, page_, {0, 0, 200, 100});
        dlg_widget* combo = layer_->new_widget(DLG_W_COMBOLISTBOX, page_, {100, 10, 100, 80});
        b->set_enabled(false);
        page_->set_enabled(true);  // already enabled: nothing changes
        QVERIFY(!b->is_enabled());
        page_->set_enabled(false);
        QVERIFY(!page_->is_enabled());
        QVERIFY(!a->is_enabled());
        page_->set_enabled(true);
        QVERIFY(a->is_enabled());
        QVERIFY(!b->is_enabled());
        box->set_enabled(true);
        QVERIFY(!box->is_enabled());
        // A combo list box's list stays enabled with its field disabled.
        combo->set_enabled(false);
        auto* cn = static_cast<dw_node*>(combo);
        QVERIFY(!cn->field_->isEnabled());
        QVERIFY(cn->list_->isEnabled());
    }

    // An empty group has no selection; clicking the selected button reports
    // nothing; another reports the old one's off before its own on; a second
    // group keeps its selection.
    void radioGroups()
    {
        dlg_widget* r1 = layer_->new_radio(page_, nullptr, {10, 10, 80, 20});
        dlg_widget* r2 = layer_->new_radio(page_, r1, {10, 30, 80, 20});
        dlg_widget* s1 = layer_->new_radio(page_, nullptr, {10, 60, 80, 20});
        QCOMPARE(r1->selected_object(), nullptr);
        QVERIFY(r1->parent() != s1->parent());
        r1->set_selected_object(r1);
        s1->set_selected_object(s1);
        auto click = [](dlg_widget* w) { static_cast<dw_node*>(w)->button_->click(); };
        click(r1);
        QVERIFY(g_events.empty());
        click(r2);
        const char* names[] = {"r1", "r2", "s1"};
        QCOMPARE(events_of({r1, r2, s1}, names), std::string("r1:3 r2:2 "));
        QCOMPARE(r1->state(), 0);
        QCOMPARE(r2->state(), 1);
        QCOMPARE(s1->selected_object(), s1);
        QCOMPARE(s1->state(), 1);
        // Emptied on close: no selection and no button on.
        r1->set_selected_object(nullptr);
        QCOMPARE(r2->selected_object(), nullptr);
        QCOMPARE(r2->state(), 0);
    }

    // P holds Q and S, Q holds R; an unknown parent is refused and leaves
    // the tree as it was; selecting R opens P and Q.
    void tree()
    {
        dlg_widget* t = layer_->new_widget(DLG_W_TREEVIEW, page_, {10, 10, 150, 150});
        int32_t at = 7;
        QVERIFY(!t->tree_select_index(0));
        QVERIFY(!t->tree_selected_index(&at));
        QCOMPARE(at, 7);
        QCOMPARE(t->add_tree_item("P", 0, 0), 0);
        QCOMPARE(t->add_tree_item("Q", 1, 1), 1);
        QCOMPARE(t->add_tree_item("R", 2, 2), 2);
        QCOMPARE(t->add_tree_item("S", 1, 3), 3);
        QCOMPARE(t->add_tree_item("X", 10, 4), -1);
        QCOMPARE(t->tree_children_of(-1), std::vector<int32_t>({0}));
        QCOMPARE(t->tree_children_of(0), std::vector<int32_t>({1, 3}));
        QCOMPARE(t->tree_children_of(1), std::vector<int32_t>({2}));
        QCOMPARE(t->tree_parent_of(2), 1);
        QCOMPARE(t->tree_parent_of(4), -1);
        auto* tw = static_cast<dw_node*>(t)->tree_;
        QVERIFY(!tw->topLevelItem(0)->isExpanded());
        QVERIFY(t->tree_select_index(2));
        QVERIFY(tw->topLevelItem(0)->isExpanded());
        QVERIFY(tw->topLevelItem(0)->child(0)->isExpanded());
        QVERIFY(t->tree_selected_index(&at));
        QCOMPARE(at, 2);
        QVERIFY(g_events.empty());  // the engine's selection is not reported
    }

    // A combo list box: with an empty field a click puts the item in with
    // the caret after it, a second click inserts at the caret with a blank;
    // each pick is one text change. A simple one replaces.
    void comboListPicks_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("after_two");
        QTest::newRow("added") << false << "b c";
        QTest::newRow("simple") << true << "c";
    }
    void comboListPicks()
    {
        QFETCH(bool, simple);
        QFETCH(QString, after_two);
        dlg_widget* c = layer_->new_widget(DLG_W_COMBOLISTBOX, page_, {10, 10, 100, 100});
        auto* n = static_cast<dw_node*>(c);
        n->simple_ = simple;
        for (const char* item : {"a", "b", "c"}) c->add_item(item);
        QVERIFY(n->user_pick(1));
        QCOMPARE(n->field_->text(), QString("b"));
        QCOMPARE(n->field_->cursorPosition(), 1);
        QVERIFY(n->user_pick(2));
        QCOMPARE(n->field_->text(), after_two);
        QCOMPARE(g_events.size(), size_t(2));
        QVERIFY(!n->user_pick(3));
    }

    // List boxes: a negative row leaves the selection; deleting the selected
    // item deselects it; an item there twice goes twice; refills made while
    // populating report nothing.
    void listBox()
    {
        dlg_widget* l = layer_->new_widget(DLG_W_LISTBOX, page_, {10, 10, 100, 100});
        for (const char* item : {"a", "b", "a"}) l->add_item(item);
        l->select_row(1);
        l->select_row(-1);
        QCOMPARE(l->selected_rows(), std::vector<int32_t>({1}));
        l->remove_item("b");
        QVERIFY(l->selected_rows().empty());
        l->remove_item("a");
        QVERIFY(l->items().empty());
        l->set_populating(true);
        l->add_item("x");
        static_cast<dw_node*>(l)->list_->setCurrentRow(0);
        l->set_populating(false);
        QVERIFY(g_events.empty());
        QVERIFY(!l->select_rows({0, 0 + 1}));  // one row at a time
        // A list with rows keeps one selected: clicking its only selected
        // row of a multiple-selection list leaves it selected, unreported.
        l->set_multiple(true);
        l->add_item("y");
        QVERIFY(l->select_rows({0, 1}));
        auto* view = static_cast<dw_node*>(l)->list_;
        view->item(0)->setSelected(false);
        view->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        g_events.clear();
        view->item(1)->setSelected(false);
        QCOMPARE(l->selected_rows(), std::vector<int32_t>({1}));
        QVERIFY(g_events.empty());
    }

    // The Variables pane's target goes with its dialog: the target saved
    // when the closing dialog opened comes back, else there is none.
    void varwinTargetClosesWithDialog()
    {
        auto focus_in = [](dlg_widget* w) {
            QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
            QApplication::sendEvent(static_cast<dw_node*>(w)->field_, &e);
        };
        dlg_widget* a = layer_->new_widget(DLG_W_EDITBUTTON, page_, {10, 10, 200, 20});
        focus_in(a);
        dlg_widget* other = layer_->new_window("Other", {0, 0, 300, 200}, false);
        dlg_widget* opage = layer_->new_container(other->children()[0], {0, 0, 300, 200});
        dlg_widget* b = layer_->new_widget(DLG_W_EDITBUTTON, opage, {10, 10, 200, 20});
        focus_in(b);
        QCOMPARE(mw_exprbuild_target(), static_cast<void*>(b));
        layer_->release_window(other);
        QCOMPARE(mw_exprbuild_target(), static_cast<void*>(a));
        QVERIFY(mw_exprbuild_insert("price mpg"));
        QCOMPARE(static_cast<dw_node*>(a)->field_->text(), QString("price mpg"));
        QVERIFY(mw_exprbuild_insert("weight"));
        QCOMPARE(static_cast<dw_node*>(a)->field_->text(), QString("price mpg weight"));
        layer_->release_window(window_);
        window_ = layer_->new_window("Test", {0, 0, 300, 200}, false);
        // The closed dialog's field is the target no more.
        QVERIFY(mw_exprbuild_target() != static_cast<void*>(a));
    }

    // The colour panel closes with the dialog of its button.
    void colorPanelClosesWithDialog()
    {
        dlg_widget* c = layer_->new_widget(DLG_W_COLORPICKER, page_, {10, 10, 40, 20});
        static_cast<dw_node*>(c)->button_->click();
        QColorDialog* panel = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "colorPanel") panel = qobject_cast<QColorDialog*>(w);
        QVERIFY(panel && panel->isVisible());
        layer_->release_window(window_);
        QVERIFY(!panel->isVisible());
        window_ = layer_->new_window("Test", {0, 0, 300, 200}, false);
    }

private:
    dlg_window_layer* layer_ = nullptr;
    dlg_widget* window_ = nullptr;
    dlg_widget* page_ = nullptr;
};

int run_dialog_units(int argc, char** argv)
{
    DialogWidgetTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "dialog_qtest.moc"
