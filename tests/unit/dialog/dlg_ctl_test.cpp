// The control classes on a built window: initial states and the messages
// they send while the window is built, typing and clicking through the
// headless widgets, and the members that change value and widget together.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/missing.h"
#include "dialog/ctl/dlg_ctl.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_window.h"
#include "dialog/widget/dlg_headless.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/interp_fixture.h"

namespace {

// Each test first fills a resource with controls and their members, then calls build() to make a
// window from them, and after that types, picks and clicks through the headless widgets or calls
// class members. Settings read while the window is made must be in place before build(). The
// controls' messages append to log_, the string object s, so its value shows which messages were
// sent and in what order.
class Controls : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        dialog_install();
        ASSERT_EQ(cls_find_or_new(&res_, "c_dlg", "d_resource", true), 0);
        // cls_deref may change the key in place, so it runs before the bytes of res_ are stored in
        // the page as _dlg_resource.
        ASSERT_TRUE(cls_deref(&res_));
        ASSERT_EQ(cls_add_string(res_, "_dlg_rsrcname", "c"), 0);
        ASSERT_EQ(cls_add_double(res_, "_dlg_version", 1420), 0);
        // A position is a blob of four int32_t: x, y, width and height.
        const int32_t v[4] = {0, 0, 400, 200};
        ASSERT_EQ(cls_add_blob(res_, "pos", v, sizeof v), 0);
        ASSERT_EQ(cls_add_instance(res_, "s", "d_string", &log_), 0);
        ASSERT_EQ(cls_add_instance(res_, "main", "d_dialog", &page_), 0);
        ASSERT_EQ(cls_add_blob(page_, "_dlg_resource", &res_, sizeof res_), 0);
    }
    // The window is released first, while the controls its widgets belong to still exist.
    void TearDown() override
    {
        dlg_window_release(window_);
        cls_drop("c_dlg", false);
        InterpTest::TearDown();
    }
    // Places the control at 10, 10 with a width of 100, which the frame checks below count from.
    // Its label is its own name.
    cls_key control(const char* name, const char* cls, int32_t h = 20)
    {
        cls_key c = CLS_NULL;
        EXPECT_EQ(cls_add_instance(page_, name, cls, &c), 0);
        const int32_t v[4] = {10, 10, 100, h};
        EXPECT_EQ(cls_add_blob(c, "pos", v, sizeof v), 0);
        EXPECT_EQ(dlg_set_member_string(c, "label", name), 0);
        return c;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void build()
    {
        window_ = static_cast<dlg_widget*>(dlg_window_make(res_, nullptr, false));
        ASSERT_NE(window_, nullptr);
    }
    // Gives the control's main widget, so it is of use only after build().
    static dlg_widget* widget(cls_key c) { return static_cast<dlg_widget*>(dlg_member_widget(c, "cwnd")); }
    // A missing text reads as empty here, because a std::string must not be built from a null
    // pointer.
    static std::string text_of(cls_key k)
    {
        const char* v = cls_member_string(k, "value");
        return v ? v : "";
    }
    // Runs member of a control as a dialog program's line would.
    static int32_t call(cls_key c, const char* cls, const char* member, const char* args)
    {
        // The member is looked up by class and name and gets its control through cls_cur_object,
        // not as an argument. The old object is put back so that calls do not affect each other.
        // An unknown member fails the test and returns -1, so no null function is called.
        const cls_engine_fn fn = dlg_class_member(cls, member);
        EXPECT_NE(fn, nullptr) << cls << "." << member;
        if (!fn) return -1;
        const cls_key saved = cls_cur_object;
        cls_cur_object = c;
        const int32_t rc = fn(args);
        cls_cur_object = saved;
        return rc;
    }
    // The arrays belong to the resource because controls refer to them by name.
    void list(const char* name, std::initializer_list<const char*> texts)
    {
        ASSERT_EQ(cls_add_array(res_, name), 0);
        cls_key a = cls_member(res_, name, nullptr);
        ASSERT_TRUE(cls_deref(&a));
        for (const char* t : texts) ASSERT_EQ(cls_array_push_string(a, t), 0);
    }
    // Gives the list names to both the plain and the _spec members. Each onselchange message adds
    // a bar to s, so a test that reads s after a selection has to allow for those bars or clear
    // them.
    cls_key list_control(const char* name, const char* cls, const char* contents, const char* values)
    {
        const cls_key c = control(name, cls, 100);
        EXPECT_EQ(dlg_set_member_string(c, "contents", contents), 0);
        EXPECT_EQ(dlg_set_member_string(c, "values", values), 0);
        EXPECT_EQ(dlg_set_member_string(c, "contents_spec", contents), 0);
        EXPECT_EQ(dlg_set_member_string(c, "values_spec", values), 0);
        EXPECT_EQ(dlg_set_member_string(c, "onselchange", "s.append |"), 0);
        return c;
    }
    cls_key res_ = CLS_NULL, page_ = CLS_NULL, log_ = CLS_NULL;
    dlg_widget* window_ = nullptr;
};

TEST_F(Controls, ARadioGroupSelectsItsLastOnButtonAndReportsAsItIsBuilt)
{
    const char* names[] = {"r1", "r2", "r3"};
    // The second button alone is on, and loc runs 1, 2, 3 from the first button of the group to
    // the last.
    const double values[] = {0, 1, 0}, locs[] = {1, 2, 3};
    cls_key r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = control(names[i], "d_radio");
        ASSERT_EQ(dlg_set_member_double(r[i], "value", values[i]), 0);
        ASSERT_EQ(dlg_set_member_double(r[i], "loc", locs[i]), 0);
        const std::string n = std::to_string(i + 1);
        ASSERT_EQ(dlg_set_member_string(r[i], "onclickon", ("s.append " + n + "on").c_str()), 0);
        ASSERT_EQ(dlg_set_member_string(r[i], "onclickoff", ("s.append " + n + "off").c_str()), 0);
    }
    build();
    // While the window is built the last button reports off and the selected one on; the first
    // button, which is off too, sends nothing.
    EXPECT_EQ(text_of(log_), "3off2on");
    // The group's selection is asked of the first button's widget, which answers with the selected
    // button's widget.
    EXPECT_EQ(widget(r[0])->selected_object(), widget(r[1]));
    EXPECT_EQ(dlg_member_double(r[1], "value"), 1);
    EXPECT_EQ(dlg_member_double(r[2], "value"), 0);

    // seton clicks the third as a user would; on the selected one it sends nothing.
    ASSERT_EQ(call(r[2], "d_radio", "seton", ""), 0);
    // The button losing the selection reports before the one gaining it, so 2off comes ahead of
    // 3on.
    EXPECT_EQ(text_of(log_), "3off2on2off3on");
    ASSERT_EQ(call(r[2], "d_radio", "seton", ""), 0);
    EXPECT_EQ(text_of(log_), "3off2on2off3on");
    EXPECT_EQ(dlg_member_double(r[1], "value"), 0);
}

TEST_F(Controls, CheckBoxesShowTheirValueAndSendTheirClickWhileBuilt)
{
    const cls_key on = control("on", "d_checkbox");
    const cls_key off = control("off", "d_checkbox");
    ASSERT_EQ(dlg_set_member_double(on, "value", 1), 0);
    ASSERT_EQ(dlg_set_member_string(on, "onclickon", "s.append on"), 0);
    ASSERT_EQ(dlg_set_member_string(off, "onclickoff", "s.append off"), 0);
    // Before the build seton changes the value alone.
    ASSERT_EQ(call(off, "d_checkbox", "setoff", ""), 0);
    EXPECT_EQ(text_of(log_), "");
    // Takes back the 0 that setoff stored, so the build starts from a missing value; it must end
    // up as 0 and still send the off message.
    ASSERT_EQ(dlg_set_member_double(off, "value", MV_SYS), 0);
    build();
    EXPECT_EQ(text_of(log_), "onoff");
    EXPECT_EQ(widget(on)->state(), 1);
    EXPECT_EQ(dlg_member_double(off, "value"), 0);
    // The position asks for a height of 20, but a check box's widget is 14 high.
    EXPECT_EQ(widget(on)->frame().h, 14);
    dlg_hl_click(widget(on));
    EXPECT_EQ(dlg_member_double(on, "value"), 0);
}

TEST_F(Controls, EditFieldsKeepValueEqualToTheField)
{
    const cls_key ed = control("ed", "d_edit");
    ASSERT_EQ(dlg_set_member_string(ed, "value", "abcdefgh"), 0);
    ASSERT_EQ(dlg_set_member_double(ed, "max", 5), 0);
    const cls_key num = control("num", "d_edit");
    ASSERT_EQ(dlg_set_member_string(num, "value", "12"), 0);
    ASSERT_EQ(dlg_set_member_double(num, "numonly", 1), 0);
    ASSERT_EQ(dlg_set_member_string(num, "onchange", "s.append c"), 0);
    // Cuts keep characters whole: "é" is two bytes.
    const cls_key split = control("split", "d_edit");
    // Six bytes with a limit of 5: the cut would fall inside the last character, so the whole
    // character goes and four bytes stay.
    ASSERT_EQ(dlg_set_member_string(split, "value", "abcd\xc3\xa9"), 0);
    ASSERT_EQ(dlg_set_member_double(split, "max", 5), 0);
    const cls_key whole = control("whole", "d_edit");
    // Also six bytes, but here the two-byte character ends exactly at byte 5, so only the x is
    // lost.
    ASSERT_EQ(dlg_set_member_string(whole, "value", "abc\xc3\xa9x"), 0);
    ASSERT_EQ(dlg_set_member_double(whole, "max", 5), 0);
    const cls_key pw = control("pw", "d_edit");
    ASSERT_EQ(dlg_set_member_string(pw, "value", "secret"), 0);
    ASSERT_EQ(dlg_set_member_double(pw, "password", 1), 0);
    build();
    EXPECT_EQ(text_of(ed), "abcde");
    EXPECT_EQ(widget(ed)->text(), "abcde");
    EXPECT_EQ(text_of(split), "abcd");
    EXPECT_EQ(text_of(whole), "abc\xc3\xa9");
    EXPECT_EQ(widget(pw)->kind(), DLG_W_PASSWORD);
    EXPECT_EQ(text_of(pw), "") << "a password is not carried into a new opening";

    // A numonly field refuses the whole text, not just the letter, and shows its last accepted
    // text again.
    dlg_hl_type(widget(num), "12a");
    EXPECT_EQ(widget(num)->text(), "12");
    EXPECT_EQ(text_of(log_), "") << "a refused text sends no message";
    dlg_hl_type(widget(num), "125");
    EXPECT_EQ(text_of(num), "125");
    EXPECT_EQ(text_of(log_), "c");

    // setvalue goes through the field: cut to max, sent twice.
    ASSERT_EQ(dlg_set_member_string(ed, "onchange", "s.append e"), 0);
    ASSERT_EQ(call(ed, "d_edit", "setvalue", "xyzuvwq"), 0);
    EXPECT_EQ(text_of(ed), "xyzuv");
    EXPECT_EQ(widget(ed)->text(), "xyzuv");
    EXPECT_EQ(text_of(log_), "cee");
    ASSERT_EQ(call(ed, "d_edit", "setlabel", "\"Name:\""), 0);
    EXPECT_STREQ(cls_member_string(ed, "label"), "Name:");
    // For an edit field the label is a stored member only; the text in the widget is the value and
    // must not change with it.
    EXPECT_EQ(widget(ed)->text(), "xyzuv");
}

TEST_F(Controls, SpinnersClampWhatIsTypedIntoTheirRange)
{
    // A height of 40000 stands for no height given, so the widget falls back to its own 22. Its
    // top is one above the position's y of 10.
    const cls_key sp = control("sp", "d_spinner", 40000);
    ASSERT_EQ(dlg_set_member_double(sp, "min", 1), 0);
    ASSERT_EQ(dlg_set_member_double(sp, "max", 10), 0);
    ASSERT_EQ(dlg_set_member_double(sp, "value", 7), 0);
    ASSERT_EQ(dlg_set_member_string(sp, "onchange", ""), 0);
    build();
    EXPECT_EQ(widget(sp)->text(), "7");
    EXPECT_EQ(widget(sp)->frame().y, 9);
    EXPECT_EQ(widget(sp)->frame().h, 22) << "a spinner is never lower than its stepper";
    struct typed {
        const char* text;
        double value;
    };
    // The texts are typed into one spinner in turn. 25 is brought down to the maximum 10, "abc"
    // leaves that 10, an empty field gives the minimum 1, and 4 is taken as it is.
    for (const typed& t : {typed{"25", 10}, typed{"abc", 10}, typed{"", 1}, typed{"4", 4}}) {
        dlg_hl_type(widget(sp), t.text);
        EXPECT_EQ(dlg_member_double(sp, "value"), t.value) << t.text;
    }
    // Unlike typing, setvalue does not clamp: 11 is outside 1 to 10, so it is refused and the
    // value stays 4.
    EXPECT_EQ(call(sp, "d_spinner", "setvalue", "11"), 198);
    EXPECT_EQ(dlg_member_double(sp, "value"), 4);
    ASSERT_EQ(call(sp, "d_spinner", "setvalue", "7"), 0);
    // A maximum below the minimum is raised to it, so "5 3" gives the range 5 to 5. The value 7 is
    // then pulled to 5, and the members, the field and the widget's maximum must agree on it.
    ASSERT_EQ(call(sp, "d_spinner", "setrange", "5 3"), 0);
    EXPECT_EQ(dlg_member_double(sp, "min"), 5);
    EXPECT_EQ(dlg_member_double(sp, "max"), 5);
    EXPECT_EQ(dlg_member_double(sp, "value"), 5);
    EXPECT_EQ(widget(sp)->text(), "5");
    EXPECT_EQ(widget(sp)->maximum(), 5);
}

TEST_F(Controls, AButtonWithoutHeightGetsTheDefaultAndTheOffset)
{
    const cls_key bu = control("bu", "d_button", 40000);
    build();
    // The default height is 20, but the widget is one lower than the position's height and starts
    // one below its y of 10: hence 19 and 11. The position stored in the control gets the plain
    // 20, without this adjustment.
    EXPECT_EQ(widget(bu)->frame().h, 19);
    EXPECT_EQ(widget(bu)->frame().y, 11);
    cls_key pk = cls_member(bu, "pos", nullptr);
    ASSERT_TRUE(cls_deref(&pk));
    int32_t pos[4];
    // The blob's size is checked before its bytes are copied into the fixed array.
    ASSERT_EQ(cls_get(pk)->s.size(), sizeof pos);
    memcpy(pos, cls_get(pk)->s.data(), sizeof pos);
    EXPECT_EQ(pos[3], 20);

    // setposition moves the widget; a missing disabled built it enabled.
    ASSERT_EQ(call(bu, "d_button", "setposition", ". . 150 ."), 0);
    EXPECT_EQ(widget(bu)->frame().w, 150);
    // The dots keep the other numbers, and the height is still 19, so moving the button does not
    // take the offset off a second time.
    EXPECT_EQ(widget(bu)->frame().h, 19);
    EXPECT_EQ(call(bu, "d_button", "setposition", "1 x"), 198);
    EXPECT_TRUE(widget(bu)->is_enabled());
    EXPECT_EQ(dlg_member_double(bu, "disabled"), 0);
    ASSERT_EQ(call(bu, "d_button", "disable", ""), 0);
    EXPECT_FALSE(widget(bu)->is_enabled());
}

TEST_F(Controls, ColourWellsTakeATripleAndRefuseAShortOne)
{
    const cls_key co = control("co", "d_color");
    ASSERT_EQ(dlg_set_member_string(co, "value", "0 0 255"), 0);
    build();
    int32_t r, g, b;
    widget(co)->color(&r, &g, &b);
    EXPECT_EQ(b, 255);
    struct setting {
        const char* args;
        int32_t rc;
        const char* value;
        int32_t red;
    };
    // The cases run in order on one well. After "300 0 0" the stored value and the shown colour
    // differ, and the refused texts after it must leave both as they are.
    const setting cases[] = {
        {"255 0 0", 0, "255 0 0", 255},
        {"\"0 128 0\"", 0, "0 128 0", 0},
        {"300 0 0", 0, "300 0 0", 0},  // stored, the well keeps its colour
        {"10 20", 198, "300 0 0", 0},
        {"1 2 x", 198, "300 0 0", 0},
    };
    for (const setting& c : cases) {
        EXPECT_EQ(call(co, "d_color", "setvalue", c.args), c.rc) << c.args;
        EXPECT_EQ(text_of(co), c.value) << c.args;
        widget(co)->color(&r, &g, &b);
        EXPECT_EQ(r, c.red) << c.args;
    }
}

TEST_F(Controls, CombosShowTheEntryOfAValueAndKeepTheValue)
{
    list("ab", {"Alpha", "Beta"});
    list("abv", {"a", "b"});
    // The three combos cover the three kinds: dropdown has a field and a list that opens,
    // dropdownlist has only the list, and one with neither set is a combo list box.
    const cls_key dd = list_control("dd", "d_combobox", "ab", "abv");
    ASSERT_EQ(dlg_set_member_double(dd, "dropdown", 1), 0);
    const cls_key ddl = list_control("ddl", "d_combobox", "ab", "abv");
    ASSERT_EQ(dlg_set_member_double(ddl, "dropdownlist", 1), 0);
    ASSERT_EQ(dlg_set_member_string(ddl, "value", "nosuch"), 0);
    const cls_key cl = list_control("cl", "d_combobox", "ab", "abv");
    build();
    EXPECT_EQ(text_of(ddl), "a") << "a value of no entry shows the first";
    EXPECT_EQ(widget(ddl)->selected_rows(), std::vector<int32_t>{0});

    // The field shows the entry for the value: "b" is the second value, so it shows "Beta", while
    // the control's value stays "b".
    ASSERT_EQ(call(dd, "d_combobox", "setvalue", "b"), 0);
    EXPECT_EQ(text_of(dd), "b");
    EXPECT_EQ(widget(dd)->text(), "Beta");
    ASSERT_EQ(call(cl, "d_combobox", "setvalue", "b"), 0);
    EXPECT_EQ(widget(cl)->text(), "b") << "a combo list box shows the value itself";
    struct typed {
        const char* text;
        const char* value;
    };
    // Text typed into the field is mapped the other way: "Alpha" is an entry and is stored as "a",
    // while "Gamma" is no entry and is stored as typed.
    for (const typed& t : {typed{"Alpha", "a"}, typed{"Gamma", "Gamma"}}) {
        dlg_hl_type(widget(dd), t.text);
        EXPECT_EQ(text_of(dd), t.value) << t.text;
    }
    ASSERT_TRUE(dlg_hl_pick(widget(ddl), {1}));
    EXPECT_EQ(text_of(ddl), "b");
    // Appending works on the field's text "b" and adds no blank; the value follows the field.
    ASSERT_EQ(call(cl, "d_combobox", "append", "x"), 0);
    EXPECT_EQ(widget(cl)->text(), "bx");
    EXPECT_EQ(text_of(cl), "bx");
    EXPECT_EQ(call(ddl, "d_combobox", "append", "x"), 0) << "a drop-down list has no field";

    // A list named by a LIST block is filled again as it now stands; a
    // drop-down list chooses nothing then.
    cls_key ab = cls_member(res_, "ab", nullptr);
    ASSERT_TRUE(cls_deref(&ab));
    // Adds a third entry to the contents only, so the refilled list has a row without a value of
    // its own.
    ASSERT_EQ(cls_array_push_string(ab, "Gamma"), 0);
    ASSERT_EQ(call(ddl, "d_combobox", "repopulate", ""), 0);
    EXPECT_EQ(widget(ddl)->items(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(text_of(ddl), "");
    ASSERT_EQ(call(ddl, "d_combobox", "clearlist", ""), 0);
    EXPECT_EQ(text_of(ddl), "");
    EXPECT_TRUE(widget(ddl)->items().empty());
}

TEST_F(Controls, ListBoxesJoinTheValuesOfTheirSelectedRows)
{
    // Three shown texts and two values, so row 2 has no value. Picking rows 0 and 2 joins "x" with
    // the shown text "Z", separated by a blank.
    list("xyz", {"X", "Y", "Z"});
    list("xy", {"x", "y"});
    const cls_key lb = list_control("lb", "d_listbox", "xyz", "xy");
    ASSERT_EQ(dlg_set_member_double(lb, "multiselect", 1), 0);
    // No array named none is in the resource, so this list box starts without rows.
    const cls_key empty = list_control("empty", "d_listbox", "none", "none");
    const cls_key by = list_control("by", "d_listbox", "xyz", "xy");
    ASSERT_EQ(cls_add_string(by, "onselchangelist", "msgs"), 0);
    list("msgs", {"s.append A", "s.append B"});
    build();
    ASSERT_TRUE(dlg_hl_pick(widget(lb), {0, 2}));
    EXPECT_EQ(text_of(lb), "x Z") << "a row past the values list gives its contents entry";
    // Setting a value replaces the selection: rows 0 and 2 are let go and row 1 alone is selected.
    ASSERT_EQ(call(lb, "d_listbox", "setvalue", "y"), 0);
    EXPECT_EQ(widget(lb)->selected_rows(), std::vector<int32_t>{1});
    EXPECT_EQ(call(lb, "d_listbox", "setvalue", "nosuch"), 111) << "nothing to select in a multiple list";

    // Clears the bars and anything else logged so far, so that only the next pick is seen.
    ASSERT_EQ(dlg_set_member_string(log_, "value", ""), 0);
    // Row 2 has no message of its own among the two, so the last one is sent. The log holds "B"
    // without a bar, so the message list takes the place of onselchange.
    ASSERT_TRUE(dlg_hl_pick(widget(by), {2}));
    EXPECT_EQ(text_of(log_), "B") << "a row past the message list sends its last message";

    // A row added to a list that selects nothing is reported.
    EXPECT_EQ(call(empty, "d_listbox", "additem", "one"), 1);
    EXPECT_NE(capture_->text().find("Error in selecting default list item"), std::string::npos);
}

TEST_F(Controls, TreeEntriesGiveTheirPlaceByLevelOrByParent)
{
    // The number in brackets gives an entry's place and is read in two ways. By level,
    // "[2]Grandchild" goes under the nearest level 1 entry above it, "Other" in row 2. By parent,
    // 2 means the second entry counted from one, "Child" in row 1. A 0 puts the entry at the top
    // either way.
    list("tree", {"[0]Root", "[1]Child", "[1]Other", "[2]Grandchild"});
    // By parent, "[5]x" names an entry that does not exist.
    list("bad", {"[0]a", "[0]b", "[5]x", "[0]c"});
    const cls_key by_level = list_control("lv", "d_treeview", "tree", "");
    ASSERT_EQ(dlg_set_member_double(by_level, "idx_by_parent", 0), 0);
    const cls_key by_parent = list_control("bp", "d_treeview", "tree", "");
    ASSERT_EQ(dlg_set_member_double(by_parent, "idx_by_parent", 1), 0);
    const cls_key bad = list_control("bad", "d_treeview", "bad", "");
    ASSERT_EQ(dlg_set_member_double(bad, "idx_by_parent", 1), 0);
    build();
    dlg_widget* lv = widget(by_level);
    EXPECT_EQ(lv->tree_children_of(0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(lv->tree_children_of(2), std::vector<int32_t>{3});
    dlg_widget* bp = widget(by_parent);
    EXPECT_EQ(bp->tree_children_of(0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(bp->tree_children_of(1), std::vector<int32_t>{3});
    // There is no values list here, so the value is the item's shown text.
    EXPECT_EQ(text_of(by_level), "Root") << "the first item is selected, its text after the ]";
    ASSERT_TRUE(dlg_hl_pick(lv, {1}));
    EXPECT_EQ(text_of(by_level), "Child");

    dlg_widget* b = widget(bad);
    // Filling stops at the entry with the unknown parent: a and b, the children of -1 and so at
    // the top, are there, but c after it is not. Nothing is selected in such a tree.
    EXPECT_EQ(b->tree_children_of(-1), (std::vector<int32_t>{0, 1}));
    int32_t idx = -1;
    EXPECT_FALSE(b->tree_selected_index(&idx));
}

TEST_F(Controls, FileFieldsTakeThePanelsPathWithTheDefaultExtension)
{
    struct named {
        const char* name;
        const char* ext;
        const char* path;
    };
    // The extension is added only where the name has none. A dot at the end is not doubled, a
    // default without a dot gets one, an existing .csv is kept, and an empty default adds nothing.
    const named cases[] = {
        {"results", ".dta", "results.dta"}, {"results.", ".dta", "results.dta"}, {"a.csv", ".dta", "a.csv"},
        {"notes", "txt", "notes.txt"},      {"notes", "", "notes"},
    };
    for (const named& c : cases) EXPECT_EQ(dlg_browse_add_defext(c.name, c.ext), c.path) << c.name;

    const cls_key br = control("br", "d_browse");
    ASSERT_EQ(dlg_set_member_string(br, "defext", ".dta"), 0);
    ASSERT_EQ(dlg_set_member_string(br, "onchange", "s.append c"), 0);
    build();
    // The folder has a dot in it, which must not be taken for the file's extension. The answer
    // serves one click, so the next click finds the panel cancelled.
    dlg_hl_set_panel_answer("/data/v1.2/results");
    dlg_hl_click(widget(br));
    EXPECT_EQ(text_of(br), "/data/v1.2/results.dta") << "the extension goes on the name, not the folder";
    EXPECT_EQ(widget(br)->text(), "/data/v1.2/results.dta");
    EXPECT_EQ(text_of(log_), "") << "a chosen path sends no message";
    dlg_hl_click(widget(br));  // cancelled: nothing changes
    EXPECT_EQ(text_of(br), "/data/v1.2/results.dta");
    // Typing a path does send onchange, unlike choosing one in the panel.
    dlg_hl_type(widget(br), "b.dta");
    EXPECT_EQ(text_of(br), "b.dta");
    EXPECT_EQ(text_of(log_), "c");
}

TEST_F(Controls, VariableListsWithTermsHaveAButtonThatFollowsTheirField)
{
    const cls_key vl = control("vl", "d_varlist", 60);
    // With fv set the control gets a second widget, the button kept in cwnd3.
    ASSERT_EQ(dlg_set_member_double(vl, "fv", 1), 0);
    ASSERT_EQ(dlg_set_member_string(vl, "onchange", "s.append c"), 0);
    build();
    dlg_widget* field = widget(vl);
    auto* dots = static_cast<dlg_widget*>(dlg_member_widget(vl, "cwnd3"));
    ASSERT_TRUE(field && dots);
    // The button takes its room from the control's width of 100: the field runs from 10 to 88, and
    // after a gap of 2 the button starts at 90. The height of 60 is not used for the field, which
    // is 22 high.
    EXPECT_EQ(field->frame().w, 78);
    EXPECT_EQ(field->frame().h, 22);
    EXPECT_EQ(dots->frame().x, 90);
    EXPECT_EQ(dots->text(), "...");
    dlg_hl_type(field, "y x");
    EXPECT_EQ(text_of(vl), "y x");
    EXPECT_EQ(text_of(log_), "c");
    ASSERT_EQ(call(vl, "d_varlist", "disable", ""), 0);
    // Disabling the control has to reach the button as well, or it could still be clicked beside a
    // disabled field.
    EXPECT_FALSE(dots->is_enabled());
    ASSERT_EQ(call(vl, "d_varlist", "setvalue", "z"), 0);
    EXPECT_EQ(field->text(), "z");
    // The log still holds the single c from typing, whereas an edit field's setvalue does send its
    // message.
    EXPECT_EQ(text_of(log_), "c") << "setvalue sends no message";
}

}  // namespace
