// The variable panes below what a script reaches: the array controller's
// sort cycle and searches over the dataset, the class operations' checks,
// the texts put into commands, the format dialogs' read-out and the
// Properties pane's sizes.
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTest>
#include <string>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_notify.h"
#include "gui/main/format_dialogs.h"
#include "gui/main/notes_dialog.h"
#include "gui/main/properties_pane.h"
#include "gui/main/variables_pane.h"
#include "gui/main/vars_icons.h"
#include "gui/main/vars_layout.h"
#include "gui/main/vars_manager.h"
#include "gui/main/vars_model.h"
#include "gui/main/vars_refresh.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_loc.h"
#include "gui_units.h"

namespace {

// A current dataset of float variables of these names (and the types
// given), freed when the test ends.
struct test_dataset {
    dsadf* ds = nullptr;
    // A constructor cannot fail a test, so an early return leaves ds null and tests check it with
    // QVERIFY(d.ds). The string stores are set up before ds_new. The second value of a pair is the
    // storage type, where a small number is a string width: 4 makes a str4.
    explicit test_dataset(std::initializer_list<std::pair<const char*, uint16_t>> vars)
    {
        if (strl_store_init() || strl_pool_init(1) || strl_empty_init()) return;
        ds = ds_new(true, false);
        if (!ds || ds_start(ds)) return;
        for (const auto& v : vars) ds_add_var(ds, v.second, v.first, "%9.0g");
        // The variable counts and the row list are shared by all tests. They are read again after
        // the variables are added, or the lists would still show the dataset before this one.
        OVVariablesObject::resetData();
        OVVariablesRows::shared()->reload();
    }
    // The dataset goes first and the shared state is refreshed after it, so that the rows end up
    // empty and keep nothing of the freed dataset.
    ~test_dataset()
    {
        if (ds) ds_free(ds);
        OVVariablesObject::resetData();
        OVVariablesRows::shared()->reload();
    }
};

// Joins the names in the order the model shows them, so one string comparison checks both which
// rows are there and how they are sorted.
std::string shown_names(QAbstractItemModel* m)
{
    std::string out;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (!out.empty()) out += ' ';
        out += m->index(r, VC_NAME).data().toString().toStdString();
    }
    return out;
}

}  // namespace

class VarsModelTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each test slot. Taking the alerts and typed commands empties both
    // queues, so what one test left is not counted in the next.
    void init()
    {
        kit_alerts_take();
        kit_typed_take();
    }

    // Three clicks on one header: ascending, descending, dataset order; a
    // click on the arrow column's header clears the sort.
    void headerClicksCycle()
    {
        // The dataset order is neither ascending nor descending by name, so the three states of
        // the cycle can be told apart.
        test_dataset d({{"price", ST_FLOAT}, {"prize", ST_FLOAT}, {"rpm", ST_FLOAT}, {"mpg", ST_FLOAT}});
        QVERIFY(d.ds);
        OVVariablesView view(nullptr);
        QCOMPARE(shown_names(view.model()), std::string("price prize rpm mpg"));
        view.headerClicked(VC_NAME);
        QCOMPARE(shown_names(view.model()), std::string("mpg price prize rpm"));
        view.headerClicked(VC_NAME);
        QCOMPARE(shown_names(view.model()), std::string("rpm prize price mpg"));
        view.headerClicked(VC_NAME);
        QCOMPARE(shown_names(view.model()), std::string("price prize rpm mpg"));
        // Sorts once more, ascending, so that the click on the arrow column has a sort to clear.
        view.headerClicked(VC_NAME);
        view.headerClicked(VC_ICON);
        QCOMPARE(shown_names(view.model()), std::string("price prize rpm mpg"));
    }

    void searches()
    {
        test_dataset d({{"price", ST_FLOAT}, {"prize", ST_FLOAT}, {"rpm", ST_FLOAT}, {"age", ST_FLOAT}});
        QVERIFY(d.ds);
        // Positions count from 1, so 3 is rpm. The shared rows were filled before the label was
        // set and have to be reloaded to show it.
        ds_set_varlabel(3, "Revs per minute", nullptr);
        OVVariablesRows::shared()->reload();
        OVVariablesArrayController c(nullptr);
        const struct {
            // 0 finds the text anywhere, 1 at the start, 3 at the end; 2 is a pattern that has to
            // match the whole value, so "pr" finds nothing where "pr*" finds two. With both words
            // required, "p minute" leaves rpm alone: p is in its name and minute in its label.
            int type;
            bool matchCase, matchAny, label;
            const char* text;
            const char* rows;
        } cases[] = {
            {0, false, true, false, "pr", "price prize"},
            {0, false, true, false, "AGE", "age"},
            {0, true, true, false, "AGE", ""},
            {1, false, true, false, "r", "rpm"},
            {2, false, true, false, "pr*", "price prize"},
            {2, false, true, false, "pr", ""},
            {2, false, true, false, "pri?e", "price prize"},
            {3, false, true, false, "e", "price prize age"},
            {0, false, false, true, "p minute", "rpm"},   // every word in some shown column
            {0, false, true, true, "p minute", "price prize rpm"},
            {0, false, true, false, "minute", ""},       // the label column hidden
            {1, false, true, true, "min", "rpm"},         // a label is tested word by word
            {0, false, true, false, "\"", ""},
        };
        for (const auto& k : cases) {
            OVVariablesArrayController::search s;
            s.type = k.type;
            s.matchCase = k.matchCase;
            s.matchAny = k.matchAny;
            s.words = QString::fromUtf8(k.text).split(' ', Qt::SkipEmptyParts);
            // The search covers the listed columns alone, so "minute" is found only when VC_LABEL
            // is added.
            s.columns = {VC_NAME};
            if (k.label) s.columns.push_back(VC_LABEL);
            c.setSearch(s);
            // The message names the search text, because all cases fail on the same line.
            QVERIFY2(shown_names(&c) == k.rows, (std::string(k.text) + " gave " + shown_names(&c)).c_str());
        }
    }

    void sameFromArray()
    {
        test_dataset d({{"a", ST_FLOAT}, {"b", ST_FLOAT}, {"s", uint16_t(5)}});
        QVERIFY(d.ds);
        OVVariablesRows* rows = OVVariablesRows::shared();
        // All flags start true, so the false values after the call with an empty list are known to
        // be written by it.
        bool type = true, format = true, label = true, str = true, num = true;
        OVVariablesObject::isSameFromArray({}, &type, &format, &label, &str, &num);
        QVERIFY(!type && !format && !label && !str && !num);
        OVVariablesObject::isSameFromArray({rows->object(0), rows->object(1)}, &type, &format, &label, &str, &num);
        QVERIFY(type && format && label && !str && num);
        // The null pointers say that the caller does not want those two answers. A float and a
        // str5 differ in type, and a mixed list counts as neither string nor numeric.
        OVVariablesObject::isSameFromArray({rows->object(0), rows->object(2)}, &type, nullptr, nullptr, &str, &num);
        QVERIFY(!type && !str && !num);
        QVERIFY(rows->object(2)->isStr());
        QCOMPARE(OVVariablesObject::numberOfVariables(), 3);
    }

    // The hidden estimation-sample variable: list index 2 (row 1) is the
    // variable after it, every reader by index says the same variable, and
    // the list is one shorter than the dataset.
    void estimationSampleSkipped()
    {
        {
            // The dataset positions are a 1, (e) 2, s 3 and c 4. The list leaves out position 2,
            // so its indexes 1, 2 and 3 stand for positions 1, 3 and 4.
            test_dataset d({{"a", ST_FLOAT}, {"(e)", ST_BYTE}, {"s", uint16_t(4)}, {"c", ST_DOUBLE}});
            QVERIFY(d.ds);
            // The number of notes is read from the variable's note0 characteristic, so this alone
            // gives s a count of 2.
            dm_char_set("s", "note0", "2");
            OVVariablesRows::shared()->reload();
            QVERIFY(OVVariablesObject::hasEsample());
            QCOMPARE(OVVariablesObject::esvn(), 2);
            QCOMPARE(OVVariablesObject::numberOfVariables(), 3);
            const struct {
                // index counts in the list from 1 and position counts in the dataset. Position 0
                // marks an index outside the list, on either side; its texts are empty and its
                // note count is 0.
                int index;
                int position;
                const char* name;
                const char* type;
                int notes;
            } cases[] = {{1, 1, "a", "float", 0}, {2, 3, "s", "str4", 2}, {3, 4, "c", "double", 0}, {4, 0, "", "", 0},
                         {0, 0, "", "", 0}};
            for (const auto& c : cases) {
                // The mapping to a position is checked for listed indexes only; the readers by
                // name, type, format and notes are called for the others too.
                if (c.position) {
                    QCOMPARE(OVVariablesObject::skipESVNfromIndex(c.index), c.position);
                    // Rows count from 0 and indexes from 1: row 1 and index 2 both lead to
                    // position 3.
                    QCOMPARE(OVVariablesObject::skipESVNfromRow(c.index - 1), c.position);
                }
                QCOMPARE(OVVariablesObject::varNameWithIndex(c.index), QString(c.name));
                QCOMPARE(OVVariablesObject::varNameWithRow(c.index - 1), QString(c.name));
                QCOMPARE(OVVariablesObject::varTypeWithIndex(c.index), QString(c.type));
                QCOMPARE(OVVariablesObject::noteCountWithIndex(c.index), c.notes);
                QCOMPARE(OVVariablesObject::varFormatWithIndex(c.index), QString(c.position ? "%9.0g" : ""));
                // Outside the list the C string reader gives a null pointer, where the QString
                // readers give an empty text.
                QCOMPARE(OVVariablesObject::cVarNameWithIndex(c.index) != nullptr, c.position != 0);
            }
            OVVariablesRows* rows = OVVariablesRows::shared();
            QCOMPARE(rows->rowCount(), 3);
            // Row 1 is s: its list index is 2, while adjustedIndex is its position in the dataset,
            // 3.
            const OVVariablesObject* s = rows->object(1);
            QCOMPARE(s->varName, QString("s"));
            QCOMPARE(s->adjustedIndex, 3);
            QVERIFY(s->isStr());
            QCOMPARE(s->varNotes(), localizedUIStringForCKey("LBL_YES"));
            QCOMPARE(rows->object(0)->varNotes(), QString());
            QVERIFY(s->description().endsWith("(index=2, adjustedIndex=3, checked=1)"));
            bool str = false, num = false;
            OVVariablesObject::isSameFromArray({s}, nullptr, nullptr, nullptr, &str, &num);
            QVERIFY(str && !num);
            dm_char_drop_all("s");
        }
        // Without "(e)" no position reaches esvn; without data nothing is listed.
        {
            test_dataset d({{"a", ST_FLOAT}, {"b", ST_FLOAT}});
            QVERIFY(d.ds);
            QVERIFY(!OVVariablesObject::hasEsample());
            // The value is larger than any variable position, so nothing is skipped and index 2
            // stays position 2.
            QCOMPARE(OVVariablesObject::esvn(), int(ds_maxvar) + 2);
            QCOMPARE(OVVariablesObject::skipESVNfromIndex(2), 2);
            QCOMPARE(OVVariablesObject::varNameWithIndex(2), QString("b"));
        }
        // The dataset was freed at the end of the block above, and its destructor refreshed the
        // shared state.
        QCOMPARE(OVVariablesObject::numberOfVariables(), 0);
        QCOMPARE(OVVariablesObject::varNameWithIndex(1), QString());
    }

    // The value-label names come in the store's order (as label dir lists
    // them) and are read again only after a reset.
    void valueLabelNames()
    {
        test_dataset d({{"a", ST_FLOAT}});
        QVERIFY(d.ds);
        // Drops whatever list an earlier test left, so that before is read from the store as it is
        // now.
        OVVariablesObject::resetValueLabelArray();
        const QStringList before = OVVariablesObject::valueLabelArray();
        QCOMPARE(vl_append_next("aa_first", "one"), 1);
        QCOMPARE(vl_append_next("zz_second", "one"), 1);
        // Two labels are in the store by now, yet the list is still the one read before: adding a
        // label does not refresh it.
        QCOMPARE(OVVariablesObject::valueLabelArray(), before);
        OVVariablesObject::resetValueLabelArray();
        QStringList store;
        char name[OBJ_NAME_MAX + 1];
        // Passing null starts the walk, and each object found is passed back to get the next one,
        // with its name written to name; a null result ends it.
        for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
            store << QString::fromUtf8(name);
        QCOMPARE(OVVariablesObject::valueLabelArray(), store);
        // The comparison above would also hold if both lists lacked the new names, so their
        // presence is checked on its own.
        QVERIFY(store.indexOf("aa_first") >= 0 && store.indexOf("zz_second") >= 0);
        // Value labels live in the object store and not in test_dataset, so the two are freed here
        // by hand. The reset after it is needed because the kept list still names them.
        for (const char* n : {"aa_first", "zz_second"})
            if (void* set = obj_find_plain(n, OBJ_VALUE_LABEL)) obj_free(set);
        OVVariablesObject::resetValueLabelArray();
    }

    // A refused change alerts and types nothing; an accepted one types its
    // command.
    void classOperationsCheckFirst()
    {
        // price is numeric and make is a str10, so the format cases can set a string format
        // against a numeric variable and the reverse.
        test_dataset d({{"price", ST_FLOAT}, {"make", uint16_t(10)}});
        QVERIFY(d.ds);
        // The flags of changeVarFormat say all string, then all numeric. Both false is what
        // isSameFromArray gives for a mixed list, and it is refused before the format itself
        // matters. Surrounding blanks are trimmed: " price " is the old name again, so nothing is
        // typed.
        const struct {
            // Kept as a function so that the call is made inside the loop, after the answer to its
            // alert has been queued.
            std::function<bool()> run;
            // There are three outcomes: a key means refused with that alert, an empty string means
            // accepted, and null means that the call returns false without an alert.
            const char* alert;  // empty: accepted
            const char* typed;
        } cases[] = {
            {[] { return OVVariablesObject::changeVarName("cost", "price", nullptr); }, "", "rename price cost<13>\n"},
            {[] { return OVVariablesObject::changeVarName(" price ", "price", nullptr); }, nullptr, ""},
            {[] { return OVVariablesObject::changeVarName("1x", "price", nullptr); }, "VARIABLES_MSGBOX_INVALID_VARNAME", ""},
            {[] { return OVVariablesObject::changeVarName("make", "price", nullptr); }, "VARIABLES_MSGBOX_VARNAME_EXISTS", ""},
            {[] { return OVVariablesObject::changeVarName("_n", "price", nullptr); },
             "VARIABLES_MSGBOX_VARNAME_RESERVED_WORD_MSGFMT", ""},
            {[] { return OVVariablesObject::changeVarLabel(" Say \"hi\" ", {"price", "make"}); }, "",
             "label variable price `\"Say \"hi\"\"'<13>\nlabel variable make `\"Say \"hi\"\"'<13>\n"},
            {[] { return OVVariablesObject::changeVarLabel("costs $x", {"price"}); }, "",
             "label variable price \"costs \\$x\"<13>\n"},
            {[] { return OVVariablesObject::changeVarType("str2046", true, {"make"}, nullptr); },
             "VARIABLES_MSGBOX_INVALID_STRING_TYPE", ""},
            {[] { return OVVariablesObject::changeVarType("str", true, {"make"}, nullptr); },
             "VARIABLES_MSGBOX_INVALID_STRING_TYPE", ""},
            {[] { return OVVariablesObject::changeVarType("short", false, {"price"}, nullptr); },
             "VARIABLES_MSGBOX_INVALID_NUMERIC_TYPE", ""},
            // A string type shorter than "str", or no names, says nothing and types nothing.
            {[] { return OVVariablesObject::changeVarType("st", true, {"make"}, nullptr); }, nullptr, ""},
            {[] { return OVVariablesObject::changeVarType("str5", true, {}, nullptr); }, nullptr, ""},
            {[] { return OVVariablesObject::changeVarFormat("%9.2f", false, true, {}, nullptr); }, nullptr, ""},
            {[] { return OVVariablesObject::changeValueLabel("yn", {}, nullptr); }, nullptr, ""},
            {[] { return OVVariablesObject::changeValueLabel(" yn ", {"price", "make"}, nullptr); }, "",
             "label values price make yn<13>\n"},
            {[] { return OVVariablesObject::changeVarFormat("%9s", false, false, {"price", "make"}, nullptr); },
             "VARIABLES_MSGBOX_VARS_MUST_BE_NUMERIC_OR_STRING", ""},
            {[] { return OVVariablesObject::changeVarFormat("9.2f", false, true, {"price"}, nullptr); },
             "VARIABLES_MSGBOX_INVALID_FORMAT_SPEC", ""},
            {[] { return OVVariablesObject::changeVarFormat("%9s", false, true, {"price"}, nullptr); },
             "VARIABLES_MSGBOX_NUMERIC_FORMAT_REQ", ""},
            {[] { return OVVariablesObject::changeVarFormat("%9.2f", true, false, {"make"}, nullptr); },
             "VARIABLES_MSGBOX_STRING_FORMAT_REQ", ""},
            {[] { return OVVariablesObject::changeVarFormat(" %9.2fc ", false, true, {"price"}, nullptr); }, "",
             "format price %9.2fc<13>\n"},
            {[] { return OVVariablesObject::changeValueLabel("", {"price"}, nullptr); }, "", "label values price .<13>\n"},
            {[] { return OVVariablesObject::changeValueLabel("yes no", {"price"}, nullptr); },
             "VARIABLES_MSGBOX_INVALID_LABEL_NAME", ""},
            {[] { return OVVariablesObject::changeValueLabel("int", {"price"}, nullptr); },
             "VARIABLES_MSGBOX_INVALID_LABEL_NAME_RESERVED_MSGFMT", ""},
        };
        for (const auto& c : cases) {
            // The answer has to be waiting before the call, since the alert comes up while it
            // runs. Other cases queue none, so no answer is left over for a later alert.
            if (c.alert && *c.alert) kit_answer_queue("Return", false);
            const bool ok = c.run();
            // Taken before any check, so both queues are read once for each case and nothing
            // passes to the next.
            const std::vector<std::string> alerts = kit_alerts_take();
            QCOMPARE(kit_typed_take(), std::string(c.typed));
            if (c.alert && *c.alert) {
                QVERIFY(!ok);
                QCOMPARE(alerts.size(), size_t(1));
                // The alert's text may hold more than the key, so it is searched and not compared
                // whole.
                QVERIFY2(alerts[0].find(c.alert) != std::string::npos, alerts[0].c_str());
            } else {
                // An accepted change returns true and a silent refusal false; alert is empty for
                // the first and null for the second.
                QCOMPARE(ok, c.alert != nullptr);
                QVERIFY(alerts.empty());
            }
        }
    }

    void commandTexts()
    {
        QString out;
        // A double quote inside the text calls for the compound quotes, so the inner pair does not
        // end the string.
        QVERIFY(mw_command_quoted("My \"x\" data", &out));
        QCOMPARE(out, QString("`\"My \"x\" data\"'"));
        // The dollar sign and the backquote would start a macro in a command, so each gets a
        // backslash. The apostrophe starts nothing by itself and stays as it is.
        QVERIFY(mw_command_text("cost $5 `x'", &out));
        QCOMPARE(out, QString("cost \\$5 \\`x'"));
        // A line break would end the command in the middle of the text, so the text is refused and
        // not altered; a carriage return counts as one too.
        QVERIFY(!mw_command_text("two\nlines", &out));
        QVERIFY(!mw_command_text("a\rb", &out));
        // A double quote followed by an apostrophe is the closing compound quote, so this text
        // would end its own quoting early.
        QVERIFY(!mw_command_quoted("ends \"'", &out));
        // One TS is replaced, the first that stands between blanks, by the date and the time with
        // a blank between them. The second TS stays, and so does one that is part of a longer
        // word, as in "TSok".
        QCOMPARE(mw_notes_timestamp("ok TS done TS", "1 Jan 2026", "09:05:03"), QString("ok 1 Jan 2026 09:05:03 done TS"));
        QCOMPARE(mw_notes_timestamp("a TS TS b", "D", "T"), QString("a D T TS b"));
        QCOMPARE(mw_notes_timestamp("TSok", "D", "T"), QString("TSok"));
    }

    // What the user leaves comes back in the next pane or Manager: the
    // columns shown, their order and widths, the pane's divider, the
    // Manager's frame. A stored column layout that hides the name is not
    // taken.
    void layoutsComeBack()
    {
        test_dataset d({{"price", ST_FLOAT}, {"rpm", ST_FLOAT}});
        QVERIFY(d.ds);
        // The layouts are kept in the preferences, which outlive a view. They are removed first so
        // that the views start from the defaults, and again at the end so that later tests do.
        for (const char* k : {kVariablesViewColumnsKey, kVariablesEditorColumnsKey, "NSWindow Frame Variables Manager"})
            kit_pref_remove(k);
        {
            // The block ends this view before the next is made, so the second one can take the
            // layout only from the preferences.
            OVVariablesView v(nullptr);
            v.toggleColumn(VC_TYPE);
            // moveSection works with visual positions, so the column's present place is looked up
            // from its logical number first.
            v.horizontalHeader()->moveSection(v.horizontalHeader()->visualIndex(VC_LABEL), 5);
            v.setColumnWidth(VC_NAME, 77);
        }
        {
            OVVariablesView v(nullptr);
            QVERIFY(!v.isColumnHidden(VC_TYPE));
            QCOMPARE(v.horizontalHeader()->visualIndex(VC_LABEL), 5);
            QCOMPARE(v.columnWidth(VC_NAME), 77);
            v.restoreColumnDefaults();
            QVERIFY(v.isColumnHidden(VC_TYPE));
            // Hides the name and stores that layout on purpose: the next view has to find it and
            // turn it down.
            v.setColumnHidden(VC_NAME, true);
            v.saveColumnLayout();
        }
        OVVariablesView refused(nullptr);
        QVERIFY(!refused.isColumnHidden(VC_NAME));
        // The stored layout is dropped as a whole, not just its name column: the type column is
        // hidden, as in the defaults.
        QVERIFY(refused.isColumnHidden(VC_TYPE));

        {
            OVVariablesContainerViewController c(nullptr);
            c.resize(300, 600);
            c.show();
            auto* split = c.findChild<QSplitter*>("Variables/splitView");
            QVERIFY(split);
            split->setSizes({400, 150});
            // The splitter fits the requested 400 and 150 to the height it really has, so the
            // sizes to compare with are read back.
            const QList<int> left = split->sizes();
            // setSizes does not emit splitterMoved, which comes when a handle is moved. The signal
            // is sent by hand to stand in for the user's drag.
            emit split->splitterMoved(left[0], 1);
            c.hide();
            OVVariablesContainerViewController again(nullptr);
            again.resize(300, 600);
            again.show();
            QCOMPARE(again.findChild<QSplitter*>("Variables/splitView")->sizes(), left);
        }

        {
            OVVariablesEditorWindowController w;
            w.show();
            w.setGeometry(40, 50, 700, 333);
            w.findChild<OVVariablesEditorView*>()->setColumnWidth(VC_LABEL, 155);
            // Lets the move and resize events reach the window before the block ends and destroys
            // it.
            QCoreApplication::processEvents();
        }
        OVVariablesEditorWindowController w;
        QCOMPARE(w.geometry(), QRect(40, 50, 700, 333));
        QCOMPARE(w.findChild<OVVariablesEditorView*>()->columnWidth(VC_LABEL), 155);
        // The factory settings bring back the first size and the pane's
        // default columns.
        refused.toggleColumn(VC_TYPE);
        // The reset has to reach windows that are already open: w and refused were both made
        // before it and are checked as they stand.
        OVPreferences prefs;
        prefs.resetWindowsUsingDefaults(true);
        // The frame had come back as 700 by 333, so this size can only come from the reset.
        QCOMPARE(w.size(), QSize(821, 379));
        QVERIFY(refused.isColumnHidden(VC_TYPE));
        for (const char* k : {kVariablesViewColumnsKey, kVariablesEditorColumnsKey, "NSWindow Frame Variables Manager"})
            kit_pref_remove(k);
    }

    // The arrow shows on the row under the mouse only: plain, white on a
    // selected row, filled with the mouse on the arrow itself; leaving the
    // table takes it away.
    void arrowFollowsTheMouse()
    {
        test_dataset d({{"price", ST_FLOAT}, {"rpm", ST_FLOAT}});
        QVERIFY(d.ds);
        OVVariablesView v(nullptr);
        v.resize(300, 200);
        v.show();
        QCOMPARE(v.arrowStateAt(0), int(VARS_ARROW_NONE));
        // visualRect gives viewport coordinates, which is why the mouse moves below are sent to
        // the viewport and not to the view.
        const QRect icon1 = v.visualRect(v.model()->index(1, VC_ICON));
        const QRect name0 = v.visualRect(v.model()->index(0, VC_NAME));
        QTest::mouseMove(v.viewport(), name0.center());
        QCOMPARE(v.mouseOverRow(), 0);
        QCOMPARE(v.mouseOverCol(), int(VC_NAME));
        QCOMPARE(v.arrowStateAt(0), int(VARS_ARROW_PLAIN));
        QCOMPARE(v.arrowStateAt(1), int(VARS_ARROW_NONE));
        v.selectRow(0);
        // The mouse has not moved: selecting the row under it is enough to change the look.
        QCOMPARE(v.arrowStateAt(0), int(VARS_ARROW_HIGHLIGHT));
        QTest::mouseMove(v.viewport(), icon1.center());
        // Row 0 is still selected, but the mouse is on row 1: selection alone does not show an
        // arrow.
        QCOMPARE(v.arrowStateAt(0), int(VARS_ARROW_NONE));
        QCOMPARE(v.arrowStateAt(1), int(VARS_ARROW_ROLLOVER));
        // The event is sent by hand, as no mouse move here takes the pointer out of the table.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(v.viewport(), &leave);
        QCOMPARE(v.mouseOverRow(), -1);
        QCOMPARE(v.arrowStateAt(1), int(VARS_ARROW_NONE));
        // Each look is an image of its own; none for no arrow.
        QVERIFY(vars_arrow_image(VARS_ARROW_NONE, 16, 1).isNull());
        // Pixmaps have no comparison by content, so the pictures are turned into images first.
        const QImage plain = vars_arrow_image(VARS_ARROW_PLAIN, 16, 1).toImage();
        const QImage roll = vars_arrow_image(VARS_ARROW_ROLLOVER, 16, 1).toImage();
        QCOMPARE(plain.size(), QSize(16, 16));
        QVERIFY(plain != roll);
        QVERIFY(plain != vars_arrow_image(VARS_ARROW_HIGHLIGHT, 16, 1).toImage());
    }

    void sizes()
    {
        // The units are powers of 1024. 1000 is below the first and is shown whole, 1500/1024 is
        // 1.46 to two places, and 3 * 1048576 bytes are 3.00M.
        QCOMPARE(mw_properties_size_text(1000), QString("1000"));
        QCOMPARE(mw_properties_size_text(1500), QString("1.46K"));
        QCOMPARE(mw_properties_size_text(3 * 1048576.0), QString("3.00M"));
    }

    // The dataset rows' refresh at the prompt: the first call starts the
    // clock, and a call within a second of it tells nobody.
    void propertiesRefreshIsThrottled()
    {
        int told = 0;
        // The callback holds a reference to told, a local, so it must not stay registered after
        // this slot returns.
        mw_varprops_observe(this, [&told] { ++told; });
        mw_varprops_changed();
        mw_varprops_changed();
        mw_varprops_changed();
        // Comes before the check, because a failed QCOMPARE returns at once and would leave the
        // callback with a dangling reference.
        mw_varprops_unobserve(this);
        QCOMPARE(told, 0);
    }

    // The refresh posts nothing when no counter moved and the last command
    // succeeded; a failed command posts the properties' update alone.
    void refreshPostsByCounters()
    {
        // The first call catches up with the counters as earlier tests left them, and its
        // notifications are thrown away. The second call then finds nothing moved and posts
        // nothing.
        mw_data_changed();
        kit_posted_take();
        mw_data_changed();
        QCOMPARE(kit_posted_take().size(), size_t(0));
        // Moves the characteristics counter by hand, without a real change to the data; the
        // refresh looks at the counter.
        ++ds_char_change_count;
        mw_data_changed();
        const std::vector<std::string> notes = kit_posted_take();
        QVERIFY(std::find(notes.begin(), notes.end(), "OVNotesLabelDialogUpdateNotification") != notes.end());
        QVERIFY(std::find(notes.begin(), notes.end(), "OVVariablesViewUpdateNotification") != notes.end());
        ++vl_change_count;
        mw_data_changed();
        const std::vector<std::string> labels = kit_posted_take();
        QVERIFY(std::find(labels.begin(), labels.end(), "OVValueLabelDialogUpdateNotification") != labels.end());
        // The call before has already taken in the characteristics counter, so a change of value
        // labels alone does not tell the notes dialog again.
        QVERIFY(std::find(labels.begin(), labels.end(), "OVNotesLabelDialogUpdateNotification") == labels.end());
    }
};

// The dialogs are built but not shown. The tests set the controls as a user would and read the
// format that results from the format field.
class FormatDialogTest : public QObject {
    Q_OBJECT
private slots:
    void numeric()
    {
        OVNumericFormatDialogController d("");
        QCOMPARE(d.formatField()->text(), QString("%9.0g"));
        // Raising the digits to the right to the total pushes the total up.
        d.digitsRightField()->setValue(9);
        QCOMPARE(d.totalDigitsField()->value(), 10);
        QCOMPARE(d.formatField()->text(), QString("%10.9g"));
        d.totalDigitsField()->setValue(9);
        // The rule works from both sides: the digits to the right stay below the total, so
        // lowering the total from 10 to 9 pulls them from 9 to 8.
        QCOMPARE(d.digitsRightField()->value(), 8);
        // Clock, right-justified, the first sample: leap seconds or not.
        d.selectType(1);
        d.justificationButton()->setCurrentIndex(1);
        d.selectSample(0);
        d.leapSecondsCheckbox()->setChecked(true);
        QCOMPARE(d.formatField()->text(), QString("%tC"));
        d.leapSecondsCheckbox()->setChecked(false);
        QCOMPARE(d.formatField()->text(), QString("%tc"));
        // Index 0 is left-justified and puts a minus sign after the percent sign; index 1 adds
        // nothing.
        d.justificationButton()->setCurrentIndex(0);
        d.selectSample(1);
        QCOMPARE(d.formatField()->text(), QString("%-tcMon_DD,_CCYY_HH:MM:SS"));
        d.selectType(8);
        // A business calendar format carries the calendar's name and a colon after %tb.
        d.calendarNameButton()->setCurrentText("mycal");
        d.selectSample(0);
        QCOMPARE(d.formatField()->text(), QString("%tbmycal:"));
        d.selectType(0);
        d.setNumericType(2);
        // The 9 and the 8 are the digits set before the date types were chosen: changing the type
        // back finds them as they were.
        QCOMPARE(d.formatField()->text(), QString("%-9.8e"));
    }

    // (Date formats are read by the date layer, which these units leave
    // out; the sessions open them.)
    void numericOpensWithItsFormat()
    {
        // A format that can be read comes back as it was given, with its comma or minus sign. One
        // that cannot falls back to %9.0g.
        const struct {
            const char* in;
            const char* shown;
            int type_row;
        } cases[] = {
            {"%12,2fc", "%12,2fc", 0},
            {"%-8.3g", "%-8.3g", 0},
            {"%9.2e", "%9.2e", 0},
            {"nonsense", "%9.0g", 0},
        };
        for (const auto& c : cases) {
            OVNumericFormatDialogController d(c.in);
            QCOMPARE(d.formatField()->text(), QString(c.shown));
            QCOMPARE(d.typeTableView()->currentRow(), c.type_row);
            // The box stays clear in all four cases, the fallback included.
            QVERIFY(!d.customizeCheckbox()->isChecked());
        }
    }

    void string()
    {
        // A numeric format is no use to this dialog and gives way to its default, %12s.
        const struct {
            const char* in;
            const char* shown;
        } cases[] = {{"", "%12s"}, {"%-20s", "%-20s"}, {"%9s", "%9s"}, {"%9.0g", "%12s"}};
        for (const auto& c : cases) {
            OVStringFormatDialogController d(c.in);
            QCOMPARE(d.formatField()->text(), QString(c.shown));
        }
        OVStringFormatDialogController d("%5s");
        d.totalCharactersField()->setValue(2046);  // past the range: kept at the largest width
        QCOMPARE(d.formatField()->text(), QString("%2045s"));
        d.justificationButton()->setCurrentIndex(0);
        // Changing the justification adds the minus sign and keeps the width.
        QCOMPARE(d.formatField()->text(), QString("%-2045s"));
    }
};

// Adds up the failures of both classes, so 0 means that all passed. A failure in the first does
// not stop the second, and each object is gone before the next is made.
int run_vars_units(int argc, char** argv)
{
    int failed = 0;
    {
        VarsModelTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        FormatDialogTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}

#include "vars_qtest.moc"
