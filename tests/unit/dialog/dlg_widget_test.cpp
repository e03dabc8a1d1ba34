// The headless widgets: the rules the engine relies on when it drives
// radio groups, lists, trees and containers, and what a user's action
// reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialog/widget/dlg_headless.h"

namespace {

// Builds headless widgets, acts on them as code or as a user would, and compares their state with
// the events they report. The fixture installs record as the event sink, so a reported event lands
// in g_events as a pair of widget and event, in order of arrival. Tests empty g_events before an
// action whose reports they count. The pairs hold raw widget pointers, so they mean something only
// while the widgets live.
std::vector<std::pair<dlg_widget*, dlg_wevent>> g_events;
void record(dlg_widget* w, dlg_wevent e) { g_events.emplace_back(w, e); }

class HeadlessWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        dlg_set_event_sink(record);
        layer_ = dlg_headless_layer();
        window_ = layer_->new_window("t", {0, 0, 400, 200}, false);
        // The widgets under test go into the window's first child rather than the window itself,
        // so a new window must come with that child already made.
        content_ = window_->children()[0];
    }
    void TearDown() override
    {
        // The window goes while record is still installed, so anything reported during the release
        // still has a sink. After this call window_ and content_ must not be used.
        layer_->release_window(window_);
        dlg_set_event_sink(nullptr);
    }
    dlg_window_layer* layer_ = nullptr;
    dlg_widget* window_ = nullptr;
    dlg_widget* content_ = nullptr;
};

TEST_F(HeadlessWidgets, RadioGroupsKeepOneSelectionAndReportOffBeforeOn)
{
    // A null second argument opens a new group, and passing a1 joins the group a1 leads.
    // radio_first then gives the leader for a later button.
    dlg_widget* a1 = dlg_new_radio(content_, nullptr, {10, 10, 80, 15}, "a1", nullptr, false);
    dlg_widget* a2 = dlg_new_radio(content_, a1, {10, 30, 80, 15}, "a2", nullptr, false);
    dlg_widget* b1 = dlg_new_radio(content_, nullptr, {10, 50, 80, 15}, "b1", nullptr, false);
    dlg_widget* b2 = dlg_new_radio(content_, b1, {10, 70, 80, 15}, "b2", nullptr, false);
    ASSERT_EQ(a2->radio_first(), a1);
    ASSERT_EQ(b2->radio_first(), b1);
    EXPECT_NE(a1->parent(), b1->parent()) << "each group has a pane of its own";
    // g_events is not emptied after these two calls, so the count of 2 after the click also shows
    // that selecting from code reports nothing.
    a1->set_selected_object(a1);
    b1->set_selected_object(b1);

    dlg_hl_click(a2);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], std::make_pair(a1, DLG_EV_CLICK_OFF));
    EXPECT_EQ(g_events[1], std::make_pair(a2, DLG_EV_CLICK_ON));
    EXPECT_EQ(a1->state(), 0);
    EXPECT_EQ(a2->state(), 1);
    EXPECT_EQ(b1->selected_object(), b1) << "the other group is untouched";
    EXPECT_EQ(window_->focused(), a2);

    g_events.clear();
    dlg_hl_click(a2);
    EXPECT_TRUE(g_events.empty()) << "clicking the selected button reports nothing";

    // A button that left its group no longer counts in it.
    a2->leave_group();
    // a2 held the selection when it left, and the group does not fall back to a1: it has no
    // selection at all.
    EXPECT_EQ(a1->selected_object(), nullptr);
}

TEST_F(HeadlessWidgets, ListBoxesRefuseAnEmptyOrImpossibleSelection)
{
    dlg_widget* single = dlg_new_list(DLG_W_LISTBOX, content_, {0, 0, 100, 80}, nullptr, nullptr, false);
    dlg_widget* multi = dlg_new_list(DLG_W_LISTBOX, content_, {0, 0, 100, 80}, nullptr, nullptr, true);
    for (const char* t : {"x", "y", "z"}) {
        single->add_item(t);
        multi->add_item(t);
    }
    // One pick: the rows asked for, whether the list accepts them, and the rows selected
    // afterwards.
    struct pick_case {
        dlg_widget* w;
        std::vector<int32_t> rows;
        bool taken;
        std::vector<int32_t> after;
    };
    // The cases share two lists and run in order, so a refused pick is checked against what the
    // last accepted one left. For example multi takes {2, 0}, keeps it in ascending order as {0,
    // 2}, and still holds that after {} and {-1} are refused.
    const pick_case cases[] = {
        {single, {1}, true, {1}},    {single, {}, false, {1}},       {single, {0, 2}, false, {1}},
        {single, {3}, false, {1}},   {multi, {2, 0}, true, {0, 2}},  {multi, {}, false, {0, 2}},
        {multi, {-1}, false, {0, 2}},
    };
    for (const pick_case& c : cases) {
        g_events.clear();
        EXPECT_EQ(dlg_hl_pick(c.w, c.rows), c.taken);
        EXPECT_EQ(c.w->selected_rows(), c.after);
        // An accepted pick reports once however many rows it sets; a refused one reports nothing.
        EXPECT_EQ(g_events.size(), c.taken ? 1u : 0u);
    }
    // The rule holds for code as well as for the user: asking for row -1 leaves row 1 selected.
    single->select_row(-1);
    EXPECT_EQ(single->selected_rows(), std::vector<int32_t>{1});

    // A refill is not reported; removing the selected row drops it.
    g_events.clear();
    // While populating is set a pick still takes effect and only the report is held back. Row 1 is
    // now the selection, which the removal below depends on.
    multi->set_populating(true);
    EXPECT_TRUE(dlg_hl_pick(multi, {1}));
    multi->set_populating(false);
    EXPECT_TRUE(g_events.empty());
    // "y" is the selected row 1. The selection is not handed to a neighbour, so code may find a
    // list box with no row selected even though a user cannot clear it.
    multi->remove_item("y");
    EXPECT_TRUE(multi->selected_rows().empty());
    EXPECT_EQ(multi->items(), (std::vector<std::string>{"x", "z"}));
}

TEST_F(HeadlessWidgets, DropDownsMoveARepeatedTitleAndAlwaysShowAnEntry)
{
    dlg_widget* dd = dlg_new_list(DLG_W_DROPDOWNLIST, content_, {0, 0, 100, 40}, nullptr, nullptr, false);
    // The height asked for was 40, but a drop-down takes 22 whatever the caller passes.
    EXPECT_EQ(dd->frame().h, 22);
    // The second "Alpha" removes the first and goes to the end, which gives Beta, Alpha. Row 0 is
    // selected without any call to select it.
    for (const char* t : {"Alpha", "Beta", "Alpha"}) dd->add_item(t);
    EXPECT_EQ(dd->items(), (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_EQ(dd->selected_rows(), std::vector<int32_t>{0});
    // Row 1 is "Alpha", so the removal takes away the shown entry and the selection falls back to
    // row 0, where a list box would be left with none.
    dd->select_row(1);
    dd->remove_item("Alpha");
    EXPECT_EQ(dd->selected_rows(), std::vector<int32_t>{0});
}

TEST_F(HeadlessWidgets, TreeItemsNeedTheirParent)
{
    dlg_widget* tree = dlg_new_list(DLG_W_TREEVIEW, content_, {0, 0, 100, 80}, nullptr, nullptr, false);
    EXPECT_FALSE(tree->tree_select_index(0)) << "an empty tree selects nothing";
    // depth is one more than the parent's index
    EXPECT_EQ(tree->add_tree_item("Root", 0, 0), 0);
    EXPECT_EQ(tree->add_tree_item("Child", 1, 1), 1);
    EXPECT_EQ(tree->add_tree_item("Other", 1, 2), 2);
    // Depth 3 means the parent is item 2, "Other". Depth 6 on the next line would need an item 5,
    // but only 0 to 3 exist, so the add returns -1 and the tree stays as it was.
    EXPECT_EQ(tree->add_tree_item("Grandchild", 3, 3), 3);
    EXPECT_EQ(tree->add_tree_item("x", 6, 4), -1);
    // Index -1 stands for the level above the roots, so its children are the items of depth 0.
    EXPECT_EQ(tree->tree_children_of(-1), std::vector<int32_t>{0});
    EXPECT_EQ(tree->tree_children_of(0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(tree->tree_children_of(2), std::vector<int32_t>{3});
    EXPECT_EQ(tree->tree_parent_of(3), 2);
    EXPECT_TRUE(tree->tree_children_of(4).empty());

    int32_t idx = -1;
    // Adding items selects none of them, unlike in a drop-down.
    EXPECT_FALSE(tree->tree_selected_index(&idx));
    EXPECT_FALSE(tree->tree_select_index(4));
    EXPECT_TRUE(tree->tree_select_index(3));
    EXPECT_TRUE(tree->tree_select_index(-1)) << "an empty selection is asked for but refused";
    EXPECT_TRUE(tree->tree_selected_index(&idx));
    EXPECT_EQ(idx, 3);
}

TEST_F(HeadlessWidgets, ContainersGiveBackOnlyWhatTheyDisabled)
{
    dlg_widget* on = dlg_new_button(content_, {0, 0, 50, 20}, "on", nullptr);
    dlg_widget* off = dlg_new_button(content_, {0, 30, 50, 20}, "off", nullptr);
    dlg_widget* box = dlg_new_text(DLG_W_GROUPBOX, content_, {0, 0, 100, 100}, nullptr, 0);
    off->set_enabled(false);
    content_->set_enabled(true);
    EXPECT_TRUE(on->is_enabled());
    // Only "on" is disabled by this call, since "off" was disabled on its own before. Enabling the
    // container again therefore brings back "on" alone.
    content_->set_enabled(false);
    EXPECT_FALSE(content_->is_enabled());
    EXPECT_FALSE(on->is_enabled());
    content_->set_enabled(true);
    EXPECT_TRUE(on->is_enabled());
    EXPECT_FALSE(off->is_enabled());
    box->set_enabled(true);
    EXPECT_FALSE(box->is_enabled()) << "a group box never counts as enabled";
}

TEST_F(HeadlessWidgets, UsersActionsReportOnlyWhereTheWidgetWouldReport)
{
    dlg_widget* ck = dlg_new_checkbox(content_, {0, 0, 50, 20}, "c", "tip", true, false);
    dlg_widget* ed = dlg_new_edit(content_, {0, 30, 50, 20}, "a", "", false);
    EXPECT_EQ(ck->tooltip(), "tip");
    // The checkbox was made checked, so its first click reports off. Three actions follow in all,
    // and only two events are expected because the last one meets a disabled control.
    dlg_hl_click(ck);
    dlg_hl_type(ed, "abc");
    ck->set_enabled(false);
    dlg_hl_click(ck);  // a disabled control takes no click
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], std::make_pair(ck, DLG_EV_CLICK_OFF));
    EXPECT_EQ(g_events[1], std::make_pair(ed, DLG_EV_TEXT));
    EXPECT_EQ(ed->text(), "abc");

    // Outside a window a text change is not reported.
    g_events.clear();
    // With no parent there is no window to release this widget, so the test owns it and frees it
    // through the unique_ptr.
    std::unique_ptr<dlg_widget> loose(layer_->new_widget(DLG_W_EDIT, nullptr, {}));
    dlg_hl_type(loose.get(), "x");
    EXPECT_TRUE(g_events.empty());
}

}  // namespace
