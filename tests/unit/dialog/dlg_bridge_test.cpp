// The parts of dialog programs and the control bridge that no command
// reaches yet: the command buffer's limits, the guard of a control's nested
// messages, joined lists, positions, message labels and the text members
// without a widget.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/startup.h"
#include "core/tokenizer.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_program.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/interp_fixture.h"

namespace {

// Each test works on a small dialog resource put together from class objects: res_ is the
// resource, page_ its one page, and a test adds the controls it needs to the page. No window is
// built, so the functions under test read and write stored members alone, and results are checked
// through those members, the buffers and the captured output.
class DialogBridge : public InterpTest {
protected:
    // The steps build on each other: the base fixture and the dialog classes come first, then the
    // resource, then its page. The tabtitle given here is what the label test expects back as the
    // tab's name.
    void SetUp() override
    {
        InterpTest::SetUp();
        dialog_install();
        ASSERT_EQ(cls_find_or_new(&res_, "u_dlg", "d_resource", true), 0);
        ASSERT_EQ(cls_add_string(res_, "_dlg_rsrcname", "u_dlg"), 0);
        ASSERT_EQ(cls_add_double(res_, "_dlg_version", 1420), 0);
        ASSERT_EQ(cls_add_instance(res_, "main", "d_dialog", &page_), 0);
        ASSERT_EQ(cls_add_string(page_, "tabtitle", "Model"), 0);
    }
    // The resource goes before the base fixture is torn down, so the next test can create u_dlg
    // afresh.
    void TearDown() override
    {
        cls_drop("u_dlg", false);
        InterpTest::TearDown();
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failure
    // the caller gets whatever key was left, CLS_NULL at the start.
    cls_key control(const char* name, const char* cls)
    {
        cls_key k = CLS_NULL;
        EXPECT_EQ(cls_add_instance(page_, name, cls, &k), 0);
        return k;
    }
    cls_key array(const std::initializer_list<const char*>& texts)
    {
        cls_key a = CLS_NULL;
        EXPECT_EQ(cls_new_array(&a, nullptr), 0);
        for (const char* t : texts) EXPECT_EQ(cls_array_push_string(a, t), 0);
        return a;
    }
    // Builds a std::string straight from the returned pointer, so it is meant for controls that
    // have a text value.
    std::string value(cls_key k) { return cls_member_string(k, "value"); }
    cls_key res_ = CLS_NULL;
    cls_key page_ = CLS_NULL;
};

// The steps share one buffer, so each expected text starts from the one before. At 12 bytes
// "regressx y z" takes no separated "abc": the blank and three letters would make 16, leaving no
// room for the closing zero. A text that is 16 bytes by itself gives 9004 instead of 9003. The
// last step shows that a refusal leaves the buffer usable.
TEST_F(DialogBridge, AppendsKeepTheBufferUnderItsCapacity)
{
    char cmd[16] = {};
    dlg_pgm_ctx ctx;
    ctx.cmdlen = sizeof cmd;
    // cur and cur_len are aimed at this buffer and at the context's own cmd_len, so what is
    // appended through them can be checked in cmd and cmd_len.
    ctx.cmd = ctx.cur = cmd;
    ctx.cur_len = &ctx.cmd_len;
    const struct {
        bool separate;
        const char* text;
        bool trailing;
        int32_t rc;
        const char* after;
    } steps[] = {
        {false, "regress", false, 0, "regress"},
        {false, "x", true, 0, "regressx "},        // glued, then a blank left at the end
        {false, "y", false, 0, "regressx y"},      // the left blank stands before the next text
        {true, "  z", false, 0, "regressx y z"},   // leading blanks become one
        {true, "abc", false, 9003, "regressx y z"},  // 16 bytes would be reached: unchanged
        {false, "0123456789abcdef", false, 9004, "regressx y z"},
        {false, "ab", false, 0, "regressx y zab"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(addtocmd(ctx, s.separate, s.text, s.trailing), s.rc) << s.text;
        EXPECT_STREQ(cmd, s.after) << s.text;
        // The stored length has to match the text after refused steps too, since the next append
        // starts from it.
        EXPECT_EQ(ctx.cmd_len, strlen(cmd)) << s.text;
    }
}


TEST_F(DialogBridge, ProgramsStopWhereTheCommandWouldOverflow)
{
    // One text of 2,600 bytes fits the command buffer and two, 5,200 bytes, do not, so the second
    // put is the line that fails. The third line would show up in cmd if the program went on after
    // the failure.
    const std::string half(2600, 'a');
    ASSERT_EQ(cls_add_array(res_, "p"), 0);
    const cls_key p = cls_member(res_, "p", nullptr);
    for (const std::string& l : {"put \"" + half + "\"", "put \"" + half + "\"", std::string("put \"never\"")})
        cls_array_push_string(p, l.c_str());
    char cmd[DLG_PGM_BUF];
    char err[DLG_PGM_NAME];
    EXPECT_EQ(runguipgm(cmd, sizeof cmd, p, res_, true, err, false), 9003);
    EXPECT_EQ(std::string(cmd), half);  // the second put left it as it was
    EXPECT_STREQ(err, "");
}

TEST_F(DialogBridge, AnImmediateCommandSetsTheProgramsReturnCode)
{
    // The engine is idle here, so the command runs at once; its failure
    // does not fail the program, and _rc sees it.
    ASSERT_EQ(cls_add_array(res_, "p"), 0);
    const cls_key p = cls_member(res_, "p", nullptr);
    // The if block reads the _rc left by the immediate command. "failed" in the buffer therefore
    // proves a nonzero code, while runguipgm itself still returns 0.
    for (const char* l : {"put \"nosuchcommand\"", "orvel hidden immediate", "if _rc {", "put \"failed\"", "}",
                          "else {", "put \"ran\"", "}"})
        cls_array_push_string(p, l);
    char cmd[DLG_PGM_BUF];
    char err[DLG_PGM_NAME];
    EXPECT_EQ(runguipgm(cmd, sizeof cmd, p, res_, true, err, false), 0);
    EXPECT_STREQ(cmd, "failed");
    // The captured output names the command, which shows that it really ran and was not just added
    // to the buffer.
    EXPECT_NE(capture_->text().find("nosuchcommand"), std::string::npos);
}

TEST_F(DialogBridge, AStopBoxInBatchModeIsIgnored)
{
    ASSERT_EQ(cls_add_array(res_, "p"), 0);
    const cls_key p = cls_member(res_, "p", nullptr);
    for (const char* l : {"stopbox stop \"No data\"", "put \"went on\""}) cls_array_push_string(p, l);
    char cmd[DLG_PGM_BUF];
    char err[DLG_PGM_NAME];
    const int32_t saved = batch_mode;
    batch_mode = 1;
    const int32_t rc = runguipgm(cmd, sizeof cmd, p, res_, true, err, false);
    // batch_mode is a global, so it is put back right after the run and before the checks.
    batch_mode = saved;
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(cmd, "went on");
    EXPECT_NE(capture_->text().find("request ignored because of batch mode"), std::string::npos);
}

// A check box's guarded message that sets off the same message again: the
// nested one runs once, the next is refused, and the count returns to 0.
int clicks = 0;
// At namespace scope because the command handler receives only a cmd_ctx and has to find the
// control it sends from.
dlg_ctrlinfo click_info;
// Sends the message that started it. From the test's call clicks goes to 1, the nested send takes
// it to 2, and the send inside that one is refused, which ends the recursion.
int32_t click_again(cmd_ctx&)
{
    ++clicks;
    dlg_send_guarded(&click_info, "view again", "ck");
    return 0;
}

TEST_F(DialogBridge, AGuardedMessageNestsOnceMore)
{
    static const cmd_row rows[] = {{"view", 4, 0, click_again}};
    add_commands("test", rows);
    const cls_key ck = control("ck", "d_checkbox");
    // The guard counts in this member, so it must exist on the control before the first send.
    ASSERT_EQ(cls_add_double(ck, "msgcount", 0), 0);
    dlg_ctrlinfo_init(&click_info);
    click_info.control = ck;
    click_info.resource = res_;
    clicks = 0;
    // The outer send reports success even though a send further inside was refused.
    EXPECT_TRUE(dlg_send_guarded(&click_info, "view again", "ck"));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dlg_member_double(ck, "msgcount"), 0);
    // without msgcount nothing guards the message
    const cls_key ed = control("ed", "d_edit");
    click_info.control = ed;
    EXPECT_FALSE(dlg_send_guarded(&click_info, "  ", "ed"));
}

// A single text stays bare unless it holds a quote itself, while several texts are each quoted.
// Plain quotes do for a and d; b(c) and the text with quotes inside get the compound form, opened
// by a backquote and closed by an apostrophe.
TEST_F(DialogBridge, JoinedTextsAreQuotedWhenThereAreSeveral)
{
    const struct {
        std::initializer_list<const char*> texts;
        const char* joined;
    } cases[] = {
        {{"a", "b(c)", "d"}, "\"a\" `\"b(c)\"' \"d\""},
        {{"x"}, "x"},
        {{"say \"hi\""}, "`\"say \"hi\"\"'"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        char buf[64];
        EXPECT_EQ(dlg_join_quoted(array(c.texts), buf, sizeof buf), 0);
        EXPECT_STREQ(buf, c.joined);
    }
    char small[8];
    // The joined text "abc" "def" takes 11 characters with its quotes and blank, so 8 bytes cannot
    // hold it and the call returns 912.
    EXPECT_EQ(dlg_join_quoted(array({"abc", "def"}), small, sizeof small), 912);
}

// Two or four numbers are accepted, and a dot keeps the old number in its place: ". -2 7 ." over
// 10 20 30 40 gives 10 -2 7 40. One or three numbers give 198, a fifth gives 101. The refused
// texts begin with readable numbers or dots, so they would show a position changed halfway.
TEST_F(DialogBridge, PositionsChangeOnlyWhenTheWholeTextIsRead)
{
    const struct {
        const char* text;
        int32_t rc;
        std::array<int32_t, 4> pos;
    } cases[] = {
        {"5 6", 0, {5, 6, 30, 40}},
        {". -2 7 .", 0, {10, -2, 7, 40}},
        {". . 100", 198, {10, 20, 30, 40}},
        {"1 2 3 4 5", 101, {10, 20, 30, 40}},
        {"a 2", 198, {10, 20, 30, 40}},
        {"1", 198, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so the kept numbers are known.
        int32_t pos[4] = {10, 20, 30, 40};
        tok_cursor cur;
        tok_init(&cur, c.text);
        EXPECT_EQ(dlg_parse_position(&cur, pos), c.rc) << c.text;
        EXPECT_EQ((std::array<int32_t, 4>{pos[0], pos[1], pos[2], pos[3]}), c.pos) << c.text;
    }
}

// The path names the page and then the control. An empty error member falls back to the label
// without its colon, and a filled one wins over the label. The colon is dropped from the returned
// text only; the stored label keeps it.
TEST_F(DialogBridge, AMessageNamesAControlByItsLabel)
{
    const cls_key ed = control("ed_y", "d_edit");
    ASSERT_EQ(cls_add_string(ed, "label", "Dependent:"), 0);
    ASSERT_EQ(cls_add_string(ed, "error", ""), 0);
    char tab[DLG_PGM_NAME];
    EXPECT_EQ(dlg_ctrl_label_for_msg(res_, "main.ed_y", tab), "Dependent");
    EXPECT_STREQ(tab, "Model");
    EXPECT_STREQ(cls_member_string(ed, "label"), "Dependent:");
    cls_set_string(cls_member(ed, "error", nullptr), "the dependent variable");
    EXPECT_EQ(dlg_ctrl_label_for_msg(res_, "main.ed_y", tab), "the dependent variable");
    EXPECT_EQ(dlg_ctrl_label_for_msg(res_, "main.nosuch", tab), "");
}

// These members act on cls_cur_object, so the test points it at its control and puts the old one
// back at the end. Smart insertion adds a blank only between two texts that lack one, and changes
// nothing if the result is too long: 8 + 1 + 3 bytes pass 10. Append cuts the new text, while
// prepend cuts the old text's tail. Insert stops one byte earlier: limit 5 gives the four bytes
// "abcd".
TEST_F(DialogBridge, TextMembersWithoutAWidget)
{
    const cls_key ed = control("ed", "d_edit");
    const cls_key saved = cls_cur_object;
    cls_cur_object = ed;
    const struct {
        const char* old;
        int32_t (*member)(void*, const char*, size_t);
        const char* arg;
        size_t limit;
        const char* after;
    } cases[] = {
        {"a ", dlg_cur_smartinsert_text, "b", 100, "a b"},
        {"a", dlg_cur_smartinsert_text, "b", 100, "a b"},
        {"", dlg_cur_smartinsert_text, "b", 100, "b"},
        {"abcdefgh", dlg_cur_smartinsert_text, "ijk", 10, "abcdefgh"},  // over the limit: unchanged
        {"abcdefgh", dlg_cur_append_text, "ijklm", 10, "abcdefghij"},
        {"abcdefgh", dlg_cur_prepend_text, "xy", 5, "xyabc"},
        {"ab", dlg_cur_insert_text, "cdef", 5, "abcd"},
        {"old", dlg_cur_setvalue_text, "two words", 100, "two words"},
        // cuts fall at a character's start: é is two bytes
        {"abcdefg", dlg_cur_append_text, "\xc3\xa9z", 8, "abcdefg"},
        {"", dlg_cur_setvalue_text, "ab\xc3\xa9", 3, "ab"},
    };
    for (const auto& c : cases) {
        cls_set_string(cls_member(ed, "value", nullptr), c.old);
        EXPECT_EQ(c.member(nullptr, c.arg, c.limit), 0) << c.old << " + " << c.arg;
        EXPECT_EQ(value(ed), c.after) << c.old << " + " << c.arg;
    }
    // a control without a value
    cls_cur_object = control("bu", "d_button");
    EXPECT_EQ(dlg_cur_append_text(nullptr, "x", 10), 111);
    EXPECT_EQ(dlg_cur_hide(), 0);
    EXPECT_EQ(dlg_member_double(cls_cur_object, "hidden"), 1);
    cls_cur_object = saved;
}

// Row numbers link the two lists: "Median" is row 1 of shown and row 1 of vals is "p50". The
// values list is one entry shorter on purpose, so "Mode" in row 2 has a shown text and no value.
TEST_F(DialogBridge, ListsMapShownTextsToValues)
{
    const cls_key lb = control("lb", "d_listbox");
    cls_key shown = CLS_NULL, vals = CLS_NULL;
    ASSERT_EQ(cls_add_array(res_, "shown"), 0);
    ASSERT_EQ(cls_add_array(res_, "vals"), 0);
    shown = cls_member(res_, "shown", nullptr);
    vals = cls_member(res_, "vals", nullptr);
    for (const char* t : {"Mean", "Median", "Mode"}) cls_array_push_string(shown, t);
    for (const char* t : {"mean", "p50"}) cls_array_push_string(vals, t);
    // contents and values hold the names of arrays in the resource, which is why info needs the
    // resource as well as the control.
    ASSERT_EQ(cls_add_string(lb, "contents", "shown"), 0);
    ASSERT_EQ(cls_add_string(lb, "values", "vals"), 0);
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    info.control = lb;
    info.resource = res_;
    std::string t = "Median";
    dlg_contents_to_value(&info, &t);
    EXPECT_EQ(t, "p50");
    t = "Mode";  // past the end of the values: an empty value
    dlg_contents_to_value(&info, &t);
    EXPECT_EQ(t, "");
    t = "p50";
    // The text is rewritten too: the value "p50" goes in and its shown text "Median" comes out.
    EXPECT_EQ(dlg_value_to_index(&info, &t), 1);
    EXPECT_EQ(t, "Median");
    t = "Mode";
    // "Mode" is not among the values, yet it is found by its shown text.
    EXPECT_EQ(dlg_value_to_index(&info, &t), 2);
    t = "nosuch";
    EXPECT_EQ(dlg_value_to_index(&info, &t), -1);
    std::string out;
    EXPECT_EQ(dlg_index_to_value(&info, 0, &out, false), 0);
    EXPECT_EQ(out, "mean");
    // With the last argument true row 2 gives its shown text; with false the same row has no value
    // and the call returns 1, as it does for row -1.
    EXPECT_EQ(dlg_index_to_value(&info, 2, &out, true), 0);
    EXPECT_EQ(out, "Mode");
    EXPECT_EQ(dlg_index_to_value(&info, 2, &out, false), 1);
    EXPECT_EQ(dlg_index_to_value(&info, -1, &out, false), 1);
}

}  // namespace
