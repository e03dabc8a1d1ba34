/*
 * Checks which controls a selection puts in the SEM strip, and which signals the user's edits put
 * in the keyboard queue. A test fills a fake settings source, has sem_strip_plan build the strip
 * from it, and passes edits to sem_strip_control_action or calls a setter directly. The queued
 * bytes are then read back and compared as short lines. Reading empties the queue, so each check
 * sees just what was sent since the last one. The queue, the hook tables and the counters are
 * global, so they are reset or restored around the tests. The later tests cover the property
 * sheet, the group popup and the text dialog.
 */
#include "gui/cmd/sem/sem_strip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_install.h"
#include "interp/interp_fixture.h"

namespace {

// The model's settings and choice lists as a test writes them.
struct fake_settings : sem_settings_source {
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> lists;
    // A missing key answers false and leaves *out alone, which is not the same as a key holding
    // "". Tests use the difference to stand for a setting the model does not report.
    bool setting(const std::string& key, std::string* out) const override
    {
        const auto it = values.find(key);
        if (it == values.end()) return false;
        *out = it->second;
        return true;
    }
    bool list(const std::string& name, std::vector<std::string>* out) const override
    {
        const auto it = lists.find(name);
        if (it == lists.end()) return false;
        *out = it->second;
        return true;
    }
};

// The signals queued, as "Signal [value] (description)" lines; the queue
// is left empty.
std::vector<std::string> queued_signals()
{
    std::string s;
    while (key_ring_nonempty()) s += static_cast<char>(key_ring_pop() & 0xff);
    std::vector<std::string> out;
    // The object name is part of the pattern, so only signals of a diagram called "sem1" are
    // found; the fixture gives its diagram that name. The no-echo mark, "trelm:" and Enter lie
    // outside the pattern and are skipped.
    const std::string head = "sg__global.signal(\"sem1\", \"";
    for (size_t at = 0; (at = s.find(head, at)) != std::string::npos;) {
        at += head.size();
        const size_t sig_end = s.find('"', at);
        const size_t val = s.find("`\"", sig_end) + 2;
        // The value ends at the five characters "', " that lead into the description, hence the +
        // 5 below. Compound quotes inside a value do not end it early: in \`"say "hi""' the inner
        // "' is followed by another quote, not by a comma.
        const size_t val_end = s.find("\"', \"", val);
        // With an empty description the search starts on its closing quote and matches there, so
        // the length comes out as 0 and the line ends in "()".
        const size_t desc_end = s.find("\")", val_end + 5);
        out.push_back(s.substr(at, sig_end - at) + " [" + s.substr(val, val_end - val) + "] (" +
                      s.substr(val_end + 5, desc_end - val_end - 5) + ")");
        at = desc_end;
    }
    return out;
}

// Global because the msgbox hook is a plain function pointer and can carry no state; SetUp empties
// it. Each entry is the box type and the message, as in "3 SEM_MSGBOX_INVALID_NAME".
std::vector<std::string> alerts;
int fake_msgbox(ginfodf*, int type, const char* message, const char*, const char* const*)
{
    alerts.push_back(std::to_string(type) + " " + message);
    return 0;
}

// Controls with tag 0 are left out, so expected lists name tagged controls only, in strip order.
std::vector<int32_t> tags_of(const sem_strip& s)
{
    std::vector<int32_t> t;
    for (const sem_strip_control& k : s.controls)
        if (k.tag) t.push_back(k.tag);
    return t;
}

class SemStripTest : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        queued_signals();
        alerts.clear();
        saved_ = gw_window;
        gw_window.msgbox = fake_msgbox;
        gw_window.sem_signal = nullptr;
        gr_ctx_set_name(&c_, "sem1");
    }
    void TearDown() override
    {
        queued_signals();
        gw_window = saved_;
        InterpTest::TearDown();
    }
    // Acts as the user leaving a control with this text. The settings are passed along with the
    // strip, so a test may change src_ between a plan and an edit.
    void edit(int32_t tag, const std::string& text) { sem_strip_control_action(&c_, &strip_, tag, text, src_); }

    gw_window_t saved_;
    ginfodf c_;
    sem_strip strip_;
    fake_settings src_;
};

TEST_F(SemStripTest, ControlsByKindAndSettings)
{
    using tags = std::vector<int32_t>;
    // The order of the tags matters as well as their presence. For kind 1 a missing isexog gives
    // the same strip as "0". For kind 2, estmode 1 drops the constraint and error controls. For
    // kind 3 the error pair 10006 and 10007 appears with "gaussian identity" but not with "poisson
    // log". Kinds 0 and 15 give an empty strip.
    const struct {
        int32_t kind, estmode;
        std::map<std::string, std::string> values;
        std::vector<std::string> lists;  // choice lists that exist
        tags want;
    } cases[] = {
        {9, 0, {}, {}, {10009, 10001}},
        {10, 0, {}, {}, {10009, 10012, 10001}},
        {1, 0, {{"isexog", "1"}}, {}, {10003, 10010, 10011, 10001}},
        {1, 0, {{"isexog", "0"}}, {}, {10003, 10008, 10006, 10007, 10001}},
        {1, 0, {}, {}, {10003, 10008, 10006, 10007, 10001}},
        // Neither exogenous nor endogenous: no constraints, the error group.
        {1, 0, {{"isexog", "2"}}, {}, {10003, 10006, 10007, 10001}},
        {2, 1, {{"isexog", "1"}}, {}, {10000, 10001}},
        {2, 0, {{"isexog", "1"}}, {}, {10000, 10010, 10011, 10001}},
        {2, 0, {{"isexog", "0"}}, {}, {10000, 10008, 10006, 10007, 10001}},
        {3, 0, {{"isexog", "0"}, {"familylink", "gaussian identity"}}, {}, {10025, 10024, 10008, 10006, 10007, 10001}},
        {3, 0, {{"isexog", "0"}, {"familylink", "poisson log"}}, {}, {10025, 10024, 10008, 10001}},
        {3, 0, {{"isexog", "1"}, {"familylink", "multinomial logit"}}, {}, {10025, 10026, 10024, 10001}},
        {4, 0, {{"isexog", "1"}}, {}, {10016, 10017, 10018, 10010, 10011, 10001}},
        {5, 0, {{"isexog", "0"}}, {}, {10008, 10001}},
        {7, 0, {{"isexog", "1"}}, {}, {10024, 10001}},
        {11, 0, {}, {}, {10023, 10011, 10001}},
        {12, 0, {}, {}, {10014}},
        {12, 0, {}, {"__SEM_STYLES_LABEL.pointsize"}, {10014, 10020, 10001}},
        {13, 0, {}, {}, {10019}},
        {13, 0, {}, {"__SEM_STYLES_LABEL.color"}, {10019, 10001}},
        {14, 0, {}, {}, {10001}},
        {0, 0, {}, {}, {}},
        {15, 0, {}, {}, {}},
    };
    for (const auto& k : cases) {
        fake_settings src;
        src.values = k.values;
        for (const std::string& l : k.lists) src.lists[l] = {"10.5", "12"};
        sem_strip s;
        sem_strip_plan(&s, k.kind, k.estmode, src);
        // The [] adds an empty isexog to a row that has none, which would change what setting()
        // answers. It must therefore stay after the plan; src is discarded at the end of the pass.
        EXPECT_EQ(tags_of(s), k.want) << "kind " << k.kind << " isexog " << src.values["isexog"];
    }
}

TEST_F(SemStripTest, ShownTextsAndChoices)
{
    src_.values = {{"isexog", "0"}, {"familylink", "multinomial logit"}, {"basename", "y"}, {"mnllev", "two"},
                   {"varname", "2.y"}};
    // Label and value lists pair up by position: "multinomial logit" is entry 1 of the value list,
    // so entry 1 of the label list, "Multinomial", is shown.
    src_.lists["__SEM_STYLES_LABEL.familylink"] = {"Gaussian", "Multinomial"};
    src_.lists["__SEM_STYLES.familylink"] = {"gaussian identity", "multinomial logit"};
    src_.lists["__SEM_STYLES_LABEL.cts__level"] = {"one", "two"};
    sem_strip_plan(&strip_, 3, 1, src_);
    EXPECT_EQ(strip_.find(10025)->text, "y");  // the base name of a multinomial response
    EXPECT_EQ(strip_.find(10026)->items, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(strip_.find(10026)->text, "two");
    EXPECT_EQ(strip_.find(10024)->text, "Multinomial");  // the label of the value
    EXPECT_EQ(strip_.find(10024)->items.size(), 2u);

    // A variable setting that is no name is not shown.
    src_.values["basename"] = "2y";
    sem_strip_plan(&strip_, 3, 1, src_);
    EXPECT_EQ(strip_.find(10025)->text, "");

    // Text sizes are shown as integers.
    src_.lists["__SEM_STYLES_LABEL.pointsize"] = {"10.5", "12 pt"};
    sem_strip_plan(&strip_, 12, 0, src_);
    EXPECT_EQ(strip_.find(10014)->items, (std::vector<std::string>{"10", "12"}));
}

// The call both asks and records: a true answer stores the new text, so repeating it answers
// false. A key not seen before counts as holding "".
TEST_F(SemStripTest, ValueChangedRemembersWhatWasSent)
{
    EXPECT_FALSE(sem_strip_value_changed(&strip_, "k", ""));
    EXPECT_TRUE(sem_strip_value_changed(&strip_, "k", "1"));
    EXPECT_FALSE(sem_strip_value_changed(&strip_, "k", "1"));
    EXPECT_TRUE(sem_strip_value_changed(&strip_, "k", ""));  // cleared after a value
    EXPECT_FALSE(sem_strip_value_changed(&strip_, "k", ""));
}

TEST_F(SemStripTest, ConstraintEditsSendOnlyChanges)
{
    // Only the mean constraint has a value, so 10010 starts out showing "0" and 10011 starts
    // empty. Edits are trimmed before they are compared, which makes " 0 " no change and " 1\n" a
    // change to "1".
    src_.values = {{"isexog", "1"}, {"cns_mean", "0"}};
    sem_strip_plan(&strip_, 1, 0, src_);
    edit(10011, "");
    edit(10010, " 0 ");  // as shown
    EXPECT_TRUE(queued_signals().empty());
    edit(10011, " 1\n");
    EXPECT_EQ(queued_signals(),
              (std::vector<std::string>{"SetSelected [cns_var \"1\"] (set constraint)", "Draw [] ()"}));
    edit(10011, "1");
    EXPECT_TRUE(queued_signals().empty());
    // A rebuild forgets what was sent: the setting holds no value yet.
    sem_strip_plan(&strip_, 1, 0, src_);
    // The fake settings do not follow the signals, so cns_var is still missing after the second
    // plan. The same "1" is then new again and sends SetSelected and Draw.
    edit(10011, "1");
    EXPECT_EQ(queued_signals().size(), 2u);
}

int beeps = 0;
void count_beep() { ++beeps; }

TEST_F(SemStripTest, SettersQuoteTheUsersText)
{
    // The queued line as typed: the signal escapes "$" and "`" once, so
    // that the model gets them as they stand.
    const struct {
        // Text without a double quote goes out in plain quotes, text with one in compound quotes.
        // Empty text is still sent, as "". Draw comes last in each row, and a new family and link
        // also sends Reselect before it.
        void (*set)(ginfodf*, const char*);
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {sem_set_latent_label, "say \"hi\"",
         {"SetSelected [label \\`\"say \"hi\"\"'] (set latent variable label)", "Draw [] ()"}},
        {sem_set_error_label, "cost $x `y'",
         {"SetSelected [errlabel \"cost \\$x \\`y'\"] (set error variable label)", "Draw [] ()"}},
        {sem_set_family_link, "x\"y",
         {"SetSelected [familylink \\`\"x\"y\"'] (set family and link)", "Reselect [] ()", "Draw [] ()"}},
        {sem_set_text_size, "", {"SetStyleSelected [textstyle.size \"\"] (set font size)", "Draw [] ()"}},
    };
    for (const auto& k : cases) {
        k.set(&c_, k.text);
        EXPECT_EQ(queued_signals(), k.want) << k.text;
    }
}

TEST_F(SemStripTest, SettersRefuseWhatTheModelCannotTake)
{
    void (*const saved)() = gui_hooks.beep;
    gui_hooks.beep = count_beep;
    beeps = 0;
    // No literal holds these: a beep and nothing sent.
    sem_set_area_color(&c_, "a\"'");
    sem_set_path_constraint(&c_, "two\nlines");
    EXPECT_EQ(beeps, 2);
    // 5280 characters is the longest constraint taken here; one more sends nothing. Neither this
    // refusal nor the null diagram beeps, which is why the count is still 2 at the end.
    sem_set_variance_constraint(&c_, std::string(5281, 'a').c_str());
    sem_set_latent_label(nullptr, "x");
    EXPECT_TRUE(queued_signals().empty());
    sem_set_variance_constraint(&c_, std::string(5280, 'a').c_str());
    EXPECT_EQ(queued_signals().size(), 2u);
    EXPECT_EQ(beeps, 2);
    gui_hooks.beep = saved;
}


TEST_F(SemStripTest, NamesAreChecked)
{
    src_.values = {{"isexog", "0"}, {"lname", "F1"}};
    sem_strip_plan(&strip_, 1, 0, src_);
    edit(10003, "a b");
    EXPECT_EQ(alerts, (std::vector<std::string>{"3 SEM_MSGBOX_INVALID_NAME"}));
    // The refused text was remembered as well, so leaving the field again without a change does
    // not bring the message back.
    edit(10003, "a b");  // already known: no second alert
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(queued_signals().empty());
    edit(10003, "F2");
    EXPECT_EQ(queued_signals(), (std::vector<std::string>{"SetName [F2] (set latent variable name)"}));

    // Prefixed names such as "i.x1" and "2.y" pass only with estmode 1, which the setter reads
    // from the diagram. Empty text is accepted and sends its signal; it is not treated as a bad
    // name.
    const struct {
        int32_t estmode;
        const char* text;
        bool ok;
    } vars[] = {{0, "x1", true}, {0, "i.x1", false}, {1, "i.x1", true}, {1, "2.y", true},
                {1, ".y", false}, {0, "2x", false}, {0, "", true}};
    for (const auto& v : vars) {
        alerts.clear();
        c_.sem.estmode = v.estmode;
        sem_set_variable(&c_, v.text);
        EXPECT_EQ(queued_signals().size(), v.ok ? 1u : 0u) << v.text;
        EXPECT_EQ(alerts.size(), v.ok ? 0u : 1u) << v.text;
    }
}

TEST_F(SemStripTest, LevelAndColourChoicesSendTheirValues)
{
    src_.values = {{"isexog", "0"}, {"familylink", "multinomial logit"}, {"basename", "y"}};
    src_.lists["__SEM_STYLES_LABEL.cts__level"] = {"one", "two"};
    src_.lists["__SEM_STYLES.cts__level"] = {"1", "2"};
    sem_strip_plan(&strip_, 3, 1, src_);
    // "two" is entry 1 of the labels, entry 1 of the values is "2", and joined to the base name
    // this gives "2.y".
    edit(10026, "two");
    EXPECT_EQ(queued_signals(), (std::vector<std::string>{"SetVariable [2.y] (set observed variable)"}));
    // Without the value list nothing is sent.
    src_.lists.erase("__SEM_STYLES.cts__level");
    edit(10026, "one");
    EXPECT_TRUE(queued_signals().empty());

    src_.lists["__SEM_STYLES_LABEL.color"] = {"Navy blue", "Red"};
    src_.lists["__SEM_STYLES.color"] = {"navy", "red"};
    src_.values["color"] = "red";
    sem_strip_plan(&strip_, 13, 0, src_);
    EXPECT_EQ(strip_.find(10019)->text, "Red");
    edit(10019, "Red");
    EXPECT_TRUE(queued_signals().empty());
    // One colour choice sets both the fill and the line, followed by a single Draw. The label is
    // trimmed before it is looked up.
    edit(10019, "\tNavy blue ");
    EXPECT_EQ(queued_signals(), (std::vector<std::string>{"SetStyleSelected [areastyle.fillcolor \"navy\"] ()",
                                                          "SetStyleSelected [areastyle.line.color \"navy\"] ()",
                                                          "Draw [] ()"}));
}

TEST_F(SemStripTest, ButtonsSendTheirSignals)
{
    const struct {
        int32_t tag;
        const char* want;
    } cases[] = {
        {10001, "SelectionsDlg [] ()"},
        {10004, "RotateMeasurements [left] (rotate measurements)"},
        {10007, "RotateError [right] (rotate error)"},
        {10012, "MirrorCov [] (mirror covariance)"},
    };
    // No plan is made in this test, so a button's signal depends on its tag alone and not on the
    // control being in the strip.
    for (const auto& k : cases) {
        edit(k.tag, "");
        EXPECT_EQ(queued_signals(), std::vector<std::string>{k.want}) << k.tag;
    }
    edit(10002, "x");
    EXPECT_TRUE(queued_signals().empty());
}

int destroyed = 0;
void count_destroy(ginfodf*) { ++destroyed; }

TEST_F(SemStripTest, AClosedDiagramsStripAndWindowStateGoWithIt)
{
    sem_strip_plan(sem_strip_of(&c_), 9, 0, src_);
    sem_window_state_of(&c_)->groups.items = {"male"};
    sem_window_state_of(&c_)->sheet.set_category("Variable", false);
    // The counter has to be in place before sem_forget_install, which keeps the hook it finds and
    // calls it after its own work. Set afterwards, it would replace that work.
    gw_window.graph_destroy = count_destroy;
    destroyed = 0;
    sem_forget_install();
    gw_window.graph_destroy(&c_);
    EXPECT_EQ(destroyed, 1);  // the window's own close still runs
    EXPECT_TRUE(sem_strip_of(&c_)->controls.empty());
    EXPECT_TRUE(sem_window_state_of(&c_)->groups.items.empty());
    EXPECT_TRUE(sem_window_state_of(&c_)->sheet.expanded.empty());
}

// Rows gather under their category in order of first use, so the late "Label" joins "Variable".
// refresh() answers the categories to open. clear() drops the rows but keeps what the user
// collapsed, while reset() forgets that too, and "Variable" counts as new again.
TEST(SemBridge, PropertySheetKeepsTheUsersCollapsing)
{
    sem_property_sheet s;
    s.add("Variable", "Name", "x", "the name");
    s.add("Results", "Mean", "2", "");
    s.add("Variable", "Label", "Income", "");
    ASSERT_EQ(s.categories.size(), 2u);
    EXPECT_EQ(s.categories[0].rows.size(), 2u);
    EXPECT_EQ(s.categories[0].rows[1].name, "Label");
    EXPECT_EQ(s.refresh(), (std::vector<std::string>{"Variable", "Results"}));

    s.set_category("Variable", false);
    s.clear();
    s.add("Variable", "Name", "x", "");
    s.add("Estimates", "b", "1", "");
    EXPECT_EQ(s.refresh(), (std::vector<std::string>{"Estimates"}));  // new opens, collapsed stays
    EXPECT_TRUE(s.expanded.at("Estimates"));

    s.reset();
    s.add("Variable", "Name", "x", "");
    EXPECT_EQ(s.refresh(), (std::vector<std::string>{"Variable"}));
}

TEST(SemBridge, GroupPopup)
{
    sem_group_popup p;
    const std::vector<std::string> names = {"male", "female"};
    sem_groups_update(&p, 1, &names);
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.selected, 1);
    // A negative group disables the popup but still takes the names.
    sem_groups_update(&p, -1, &names);
    EXPECT_FALSE(p.enabled);
    EXPECT_EQ(p.items, names);
    // A group past the list keeps the selection; no names keep the items.
    sem_groups_update(&p, 5, nullptr);
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.items, names);
    sem_groups_update(&p, 5, &names);
    EXPECT_EQ(p.selected, 1);
}

// Both "\n" and "\r\n" become the mark <26>, and the initial text turns it back into "\n". A new
// text is sent with its position and in quotes; an edited one goes bare, since the signal adds its
// own quotes.
TEST_F(SemStripTest, TextDialogSignals)
{
    const struct {
        bool edit;
        const char* text;
        const char* want;  // the signal and value; null: nothing may be sent
    } cases[] = {
        {false, "l1\nl2", "AddText 12 34 \"l1<26>l2\""},
        {true, "a\r\nb", "SetTextSelected a<26>b"},
        // A double quote puts a new text in compound quotes, which the
        // signal's own compound quotes may hold.
        {false, "say \"hi\"", "AddText 12 34 `\"say \"hi\"\"'"},
        {true, "say \"hi\"", "SetTextSelected say \"hi\""},
        // Macro characters go as typed: the signal escapes them for the line.
        {false, "$x `y'", "AddText 12 34 \"$x `y'\""},
        {false, "x\"'y", nullptr},
        {true, "x\"'y", nullptr},
    };
    for (const auto& k : cases) {
        std::string sig, value;
        const bool sent = sem_text_dialog_signal(k.edit, 12, 34, k.text, &sig, &value);
        EXPECT_EQ(sent, k.want != nullptr) << k.text;
        // The test on k.want keeps a null pointer out of the string comparison when a text is sent
        // that should have been refused.
        if (sent && k.want) EXPECT_EQ(sig + " " + value, k.want) << k.text;
    }
    EXPECT_EQ(sem_text_dialog_initial("l1<26>l2"), "l1\nl2");

    sem_text_dialog_accept(&c_, false, 12, 34, "l1\nl2");
    EXPECT_EQ(queued_signals(),
              (std::vector<std::string>{"AddText [12 34 \"l1<26>l2\"] (add text)", "UpdateDlg [text] ()"}));
    sem_text_dialog_accept(&c_, false, 12, 34, "say \"hi\"");
    EXPECT_EQ(queued_signals(),
              (std::vector<std::string>{"AddText [12 34 \\`\"say \"hi\"\"'] (add text)", "UpdateDlg [text] ()"}));
    // A refused text holds back UpdateDlg as well as the text signal, so the queue stays empty.
    sem_text_dialog_accept(&c_, true, 0, 0, "x\"'y");
    EXPECT_TRUE(queued_signals().empty());
}

}  // namespace
