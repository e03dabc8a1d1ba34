// The window builder on the headless layer: the window's size with tabs
// and buttons, the button row, scaling, the controls of each page and
// where a page's build stops, and the links a built widget resolves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/dlg_bridge.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_window.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/interp_fixture.h"

namespace {

// Describes dialogs as class objects, has dlg_window_make turn them into headless widgets, and
// compares the two. A test first adds pages, buttons and controls to res_ and builds last, because
// the build works from the objects as they then stand. Positions are blobs of four int32_t in the
// order x, y, width, height. Links run both ways: members such as cwnd and _dlg_hwnd lead from an
// object to its widget, and dlg_ctrlinfo_resolve leads from a widget back to its objects.
// Releasing the window clears the members, after which the same objects can be built again.
int32_t add_pos(cls_key obj, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int32_t v[4] = {x, y, w, h};
    return cls_add_blob(obj, "pos", v, sizeof v);
}

// Holds one resource object, w_dlg, with a 400 by 200 position, and the window last built from it.
// The base class is set up before dialog_install and the objects, and is torn down last.
class WindowBuilder : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        dialog_install();
        ASSERT_EQ(cls_find_or_new(&res_, "w_dlg", "d_resource", true), 0);
        ASSERT_TRUE(cls_deref(&res_));
        ASSERT_EQ(cls_add_string(res_, "_dlg_rsrcname", "w"), 0);
        ASSERT_EQ(add_pos(res_, 0, 0, 400, 200), 0);
    }
    void TearDown() override
    {
        // The window goes before the object it was built from, because the release clears links
        // held in that object and its pages. window_ is null here when a test built nothing or
        // released the window itself, so the release has to accept null.
        dlg_window_release(window_);
        cls_drop("w_dlg", false);
        InterpTest::TearDown();
    }
    // Adds a page to the resource, with the resource's key stored in it as a link back. It returns
    // a value, so it checks with EXPECT: the ASSERT macros only work in functions returning void.
    cls_key page(const char* name, const char* tabtitle)
    {
        cls_key p = CLS_NULL;
        EXPECT_EQ(cls_add_instance(res_, name, "d_dialog", &p), 0);
        EXPECT_EQ(cls_add_string(p, "label", "Title"), 0);
        EXPECT_EQ(cls_add_string(p, "tabtitle", tabtitle), 0);
        EXPECT_EQ(cls_add_blob(p, "_dlg_resource", &res_, sizeof res_), 0);
        return p;
    }
    // The resource's member holds the button object's name, not its key, so the builder goes from
    // "_dlg_btnok" to "ok1" and from there to the object.
    void button(const char* member, const char* name, const char* label)
    {
        cls_key b = CLS_NULL;
        ASSERT_EQ(cls_add_instance(res_, name, "d_rsrcbtn", &b), 0);
        ASSERT_EQ(cls_add_string(b, "label", label), 0);
        ASSERT_EQ(cls_add_string(res_, member, name), 0);
    }
    // The name doubles as the label, and loc is written only when it is not 0. For radio buttons
    // loc 1 opens a group, 2 continues it and 3 closes it.
    cls_key control(cls_key p, const char* name, const char* cls, int32_t y, double loc = 0)
    {
        cls_key c = CLS_NULL;
        EXPECT_EQ(cls_add_instance(p, name, cls, &c), 0);
        EXPECT_EQ(add_pos(c, 10, y, 100, 20), 0);
        EXPECT_EQ(cls_add_string(c, "label", name), 0);
        if (loc) EXPECT_EQ(cls_add_double(c, "loc", loc), 0);
        return c;
    }
    dlg_widget* build()
    {
        // Keeping the result in window_ leaves its release to TearDown. Release a window before
        // building again, or the pointer to it is overwritten.
        window_ = static_cast<dlg_widget*>(dlg_window_make(res_, nullptr, false));
        return window_;
    }
    static dlg_widget* content(dlg_widget* w) { return w->children()[0]; }
    static int count(dlg_widget* w, dlg_wkind k)
    {
        // The widget itself counts too: the comparison gives 1 or 0 before the children are added.
        int n = w->kind() == k;
        for (dlg_widget* c : w->children()) n += count(c, k);
        return n;
    }
    // Searches depth first, parent before children, and returns the first match or null. An icon
    // button is found by its picture's name, such as "small_help", not by its label.
    static dlg_widget* find(dlg_widget* w, dlg_wkind k, const std::string& text)
    {
        if (w->kind() == k && w->text() == text) return w;
        for (dlg_widget* c : w->children())
            if (dlg_widget* f = find(c, k, text)) return f;
        return nullptr;
    }
    cls_key res_ = CLS_NULL;
    dlg_widget* window_ = nullptr;
};

TEST_F(WindowBuilder, TwoPagesWithButtonsGrowTheWindowForTabsAndTheButtonRow)
{
    const cls_key p1 = page("main", "Model");
    const cls_key p2 = page("opt", "Options");
    button("_dlg_btnok", "ok1", "OK");
    button("_dlg_btncancel", "can1", "Cancel");
    button("_dlg_btnhelp", "hlp1", "Help");
    dlg_widget* w = build();
    ASSERT_NE(w, nullptr);
    // The tabs add 24 to the width of 400. The height is 200 plus 35 for the button row plus 50
    // for the tabs; a single page with buttons comes to 235.
    EXPECT_EQ(w->frame().w, 424);
    EXPECT_EQ(w->frame().h, 285);
    EXPECT_EQ(dlg_member_double(res_, "_dlg_tabcount"), 2);
    EXPECT_EQ(dlg_member_double(res_, "_dlg_activetab"), 0);
    EXPECT_EQ(dlg_member_double(p1, "tabindex"), 0);
    EXPECT_EQ(dlg_member_double(p2, "tabindex"), 1);

    auto* tabs = static_cast<dlg_widget*>(dlg_get_resource_tabctrl(res_));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->tab_count(), 2);
    EXPECT_EQ(tabs->tab_id(0), 0);
    EXPECT_EQ(tabs->tab_id(1), 1);
    EXPECT_EQ(tabs->tab_label(1), "Options");
    EXPECT_EQ(tabs->tab_page(0), dlg_member_widget(p1, "_dlg_dwnd"));
    EXPECT_EQ(tabs->tab_page(0)->frame().w, 400);

    // OK in the rightmost slot, Cancel straight to its left, Help at the left edge.
    dlg_widget* ok = find(w, DLG_W_PUSH_BUTTON, "OK");
    dlg_widget* cancel = find(w, DLG_W_PUSH_BUTTON, "Cancel");
    dlg_widget* help = find(w, DLG_W_ICON_BUTTON, "small_help");
    ASSERT_TRUE(ok && cancel && help);
    // This gives x = 336 and y = 251: an 84 wide slot ending 4 short of the right edge, and a 22
    // high button ending 12 above the bottom. Cancel then starts at 252.
    EXPECT_EQ(ok->frame().x, 424 - 4 - 84);
    EXPECT_EQ(ok->frame().y, 285 - 12 - 22);
    EXPECT_EQ(cancel->frame().x, ok->frame().x - 84);
    EXPECT_EQ(help->frame().x, 10);
    EXPECT_EQ(help->frame().w, 22);
    cls_key okc = cls_member(res_, "ok1", nullptr);
    ASSERT_TRUE(cls_deref(&okc));
    EXPECT_EQ(dlg_member_widget(okc, "cwnd"), ok);
    EXPECT_EQ(dlg_member_widget(res_, "_dlg_hwnd"), w);
    EXPECT_TRUE(w->shown());

    // Once released, no object leads to a widget of the window.
    dlg_window_release(w);
    // The window is already gone, so TearDown must not be handed the old pointer.
    window_ = nullptr;
    for (const char* m : {"_dlg_hwnd", "_dlg_thwnd"}) EXPECT_EQ(dlg_member_widget(res_, m), nullptr) << m;
    EXPECT_EQ(dlg_member_widget(p1, "_dlg_dwnd"), nullptr);
    EXPECT_EQ(dlg_member_widget(okc, "cwnd"), nullptr);
}

TEST_F(WindowBuilder, OnePageWithoutButtonsIsThePositionsSize)
{
    page("main", "");
    dlg_widget* w = build();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->frame().w, 400);
    EXPECT_EQ(w->frame().h, 200);
    EXPECT_EQ(dlg_get_resource_tabctrl(res_), nullptr);
    EXPECT_EQ(count(w, DLG_W_PUSH_BUTTON) + count(w, DLG_W_ICON_BUTTON), 0);
}

TEST_F(WindowBuilder, ScaleAdjustmentsWidenTheWindowAndTheButtonSlots)
{
    page("main", "");
    // Only the horizontal scale is set, so 400 becomes 600 and the 84 slot becomes 126, while the
    // height stays at 200 plus the 35 of the button row.
    ASSERT_EQ(cls_add_double(res_, "scale_adj_x", 1.5), 0);
    button("_dlg_btnok", "ok1", "OK");
    button("_dlg_btnhelp", "hlp1", "Help");
    button("_dlg_btnreset", "rst1", "Reset");
    dlg_widget* w = build();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->frame().w, 600);
    EXPECT_EQ(w->frame().h, 235);
    EXPECT_EQ(find(w, DLG_W_PUSH_BUTTON, "OK")->frame().w, 126);
    // The half shows that frames keep fractions: scaled positions are not rounded to whole units.
    EXPECT_EQ(find(w, DLG_W_ICON_BUTTON, "small_reset")->frame().x, 47.5);
}

TEST_F(WindowBuilder, ALabelWiderThanItsSlotKeepsItsWidth)
{
    page("main", "");
    button("_dlg_btnok", "ok1", "A label far wider than its slot");
    button("_dlg_btncancel", "can1", "Cancel");
    dlg_widget* w = build();
    ASSERT_NE(w, nullptr);
    dlg_widget* ok = find(w, DLG_W_PUSH_BUTTON, "A label far wider than its slot");
    // Asking the layer for the width keeps the test free of a fixed figure for the text. The check
    // that follows makes sure the label really exceeds the normal slot of 84, without which the
    // test would show nothing.
    const double fit = dlg_layer()->fitted_width(ok->text());
    ASSERT_GT(fit, 84);
    EXPECT_EQ(ok->frame().w, fit);
    // Cancel's own label is short, yet it starts a full wide slot to the left of OK instead of 84.
    EXPECT_EQ(find(w, DLG_W_PUSH_BUTTON, "Cancel")->frame().x, ok->frame().x - fit);
}

TEST_F(WindowBuilder, APageStopsAtTheFirstMemberThatIsNoControl)
{
    const cls_key p = page("main", "");
    control(p, "b1", "d_button", 10);
    control(p, "b2", "d_button", 40);
    cls_key s = CLS_NULL;
    // Members are taken in the order they were added. The label and tabtitle strings that page
    // puts ahead of the controls do not stop the build, but this d_string instance does, so b3
    // gets no widget although it is a proper button.
    ASSERT_EQ(cls_add_instance(p, "s", "d_string", &s), 0);
    const cls_key b3 = control(p, "b3", "d_button", 70);
    dlg_widget* w = build();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(count(w, DLG_W_BUTTON), 2);
    EXPECT_EQ(dlg_member_widget(b3, "cwnd"), nullptr);
}

TEST_F(WindowBuilder, AFirstRadioInsideAnOpenGroupStopsThePageUntilTheNextBuild)
{
    // The group r1 opens is never closed: r3 and everything after it on
    // the page, and the next page's group, are refused in this build; the
    // next build starts with no group open.
    const cls_key p1 = page("main", "A");
    control(p1, "r1", "d_radio", 10, 1);
    control(p1, "r2", "d_radio", 30, 2);
    control(p1, "r3", "d_radio", 50, 1);
    control(p1, "b1", "d_button", 70);
    const cls_key p2 = page("opt", "B");
    control(p2, "q1", "d_radio", 10, 1);
    ASSERT_NE(build(), nullptr);
    // The two are r1 and r2. The open group carries over from one page to the next, which is why
    // q1 is refused as well.
    EXPECT_EQ(count(window_, DLG_W_RADIO), 2);
    EXPECT_EQ(count(window_, DLG_W_BUTTON), 0);
    dlg_window_release(window_);
    ASSERT_NE(build(), nullptr);
    // Had the open group survived into this build, r1 itself would have been refused and the count
    // would be 0.
    EXPECT_EQ(count(window_, DLG_W_RADIO), 2);
}

TEST_F(WindowBuilder, ClosingEmptiesEveryRadioGroupOfEveryPage)
{
    // Two groups on two pages; a button keeps no group once the window
    // goes, and none stays selected.
    const cls_key p1 = page("main", "A");
    const cls_key a1 = control(p1, "a1", "d_radio", 10, 1);
    const cls_key a2 = control(p1, "a2", "d_radio", 30, 3);
    const cls_key p2 = page("opt", "B");
    const cls_key b1 = control(p2, "b1", "d_radio", 10, 1);
    const cls_key b2 = control(p2, "b2", "d_radio", 30, 3);
    ASSERT_NE(build(), nullptr);
    std::vector<dlg_widget*> radios;
    // The order is a1, a2, b1, b2, so radios[3] is b2 and its group's first button is radios[2],
    // b1.
    for (cls_key k : {a1, a2, b1, b2}) radios.push_back(static_cast<dlg_widget*>(dlg_member_widget(k, "cwnd")));
    for (dlg_widget* w : radios) ASSERT_NE(w, nullptr);
    ASSERT_EQ(radios[0]->selected_object(), radios[0]);
    ASSERT_EQ(radios[3]->radio_first(), radios[2]);
    // This empties the groups but leaves the window up, so the widgets can still be read below and
    // TearDown releases them.
    dlg_window_empty_radio_groups(res_);
    for (dlg_widget* w : radios) {
        EXPECT_EQ(w->radio_first(), nullptr);
        EXPECT_EQ(w->selected_object(), nullptr);
        EXPECT_EQ(w->state(), 0);
    }
}

TEST_F(WindowBuilder, ABuiltWidgetLeadsBackToItsControlPageDialogAndWindow)
{
    const cls_key p = page("main", "");
    const cls_key q1 = control(p, "q1", "d_radio", 10, 1);
    const cls_key q2 = control(p, "q2", "d_radio", 30, 3);
    dlg_widget* w = build();
    ASSERT_NE(w, nullptr);
    auto* wq1 = static_cast<dlg_widget*>(dlg_member_widget(q1, "cwnd"));
    auto* wq2 = static_cast<dlg_widget*>(dlg_member_widget(q2, "cwnd"));
    ASSERT_TRUE(wq1 && wq2);
    EXPECT_EQ(wq2->radio_first(), wq1);
    EXPECT_EQ(wq1->selected_object(), wq1) << "with no radio on, the first is selected";

    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    // Only the widget is given; control, page, resource and controller are all found from it.
    info.widget = wq2;
    EXPECT_TRUE(dlg_ctrlinfo_resolve(&info, true));
    EXPECT_EQ(info.control, q2);
    EXPECT_EQ(info.page, p);
    EXPECT_EQ(info.resource, res_);
    EXPECT_EQ(info.controller, w);
    EXPECT_EQ(info.kind, 5);
}

TEST_F(WindowBuilder, WindowsAreCentredCascadedOrPutWhereTheLastOneStood)
{
    page("main", "");
    // Whatever ran before, a centred build starts the cascade afresh.
    auto* first = static_cast<dlg_widget*>(dlg_window_make(res_, nullptr, true));
    ASSERT_NE(first, nullptr);
    // The frames are copied, since both windows are released before the last comparison needs f2.
    const dlg_frame f1 = first->frame();
    auto* second = static_cast<dlg_widget*>(dlg_window_make(res_, nullptr, false));
    ASSERT_NE(second, nullptr);
    const dlg_frame f2 = second->frame();
    EXPECT_GT(f2.x, f1.x) << "opened while another is open: cascaded";
    EXPECT_GT(f2.y, f1.y);
    // The newest window stands at the front of the list.
    EXPECT_EQ(dlg_layer()->dialog_list().front(), second);
    dlg_window_release(second);
    dlg_window_release(first);
    EXPECT_TRUE(dlg_layer()->dialog_list().empty());
    // With no window open the build neither cascades further nor returns to f1: the last placement
    // outlives the window that had it.
    window_ = build();
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(window_->frame().x, f2.x) << "none open: where the last one was placed";
    EXPECT_EQ(window_->frame().y, f2.y);
}

TEST_F(WindowBuilder, NoPageOrNoPositionBuildsNothing)
{
    // The position from SetUp is there, so it is the missing page alone that makes this build
    // return null.
    EXPECT_EQ(build(), nullptr);
    page("main", "");
    cls_key pos = cls_member(res_, "pos", nullptr);
    ASSERT_TRUE(cls_deref(&pos));
    // The pos member stays but holds no bytes. A page exists by now, so the empty position is the
    // only reason left for building nothing.
    cls_get(pos)->s.clear();
    EXPECT_EQ(build(), nullptr);
}

}  // namespace
