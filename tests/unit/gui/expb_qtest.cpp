// The expression builder without a dialog window: the shipped tables, the
// argument a double click selects, the modes and trees a control's
// members choose, and the builder over a plain QDialog with a QLineEdit
// (OK, Cancel, colours, and a dialog that closes or goes while it is open).
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeView>
#include <string>

#include "gui/dialog/expb_catalogue.h"
#include "gui/dialog/expb_open.h"
#include "gui/dialog/expb_sources.h"
#include "gui/dialog/expb_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui_units.h"

namespace {
int changes = 0;
void count_change(void* ctx) { ++*static_cast<int*>(ctx); }
}  // namespace

class ExpbTest : public QObject {
    Q_OBJECT
    QDialog* dialog_ = nullptr;
    QLineEdit* field_ = nullptr;

    OVExpressionBuilder* open(const expb_flags& flags = {})
    {
        return OVExpressionBuilder::openOver(dialog_, field_, flags, count_change, &changes);
    }

private slots:
    void initTestCase() { QCOMPARE(expb_tables_load(ORVEL_SOURCE_SHARE "gui/expb_catalogue"), 0); }

    void init()
    {
        dialog_ = new QDialog;
        field_ = new QLineEdit(dialog_);
        field_->setText("x > 1");
        dialog_->show();
        changes = 0;
    }
    void cleanup() { delete dialog_; }

    // Every name of every table is shipped, and the notes hold the rows
    // that other results' notes are looked up beside.
    void shippedTablesAreComplete()
    {
        const struct {
            const char* heading;
            int rows;
        } tables[] = {
            {"parameters", 2},         {"arithmetic", 7},
            {"logical", 6},            {"relational", 8},
            {"string operators", 2},   {"date and time", 65},
            {"mathematical", 26},      {"matrix", 25},
            {"programming", 40},       {"random-number", 22},
            {"time spans", 2},         {"statistical", 132},
            {"string", 75},            {"trigonometric", 13},
            {"system values", 21},     {"directories and paths", 10},
            {"system limits", 11},     {"numerical and string limits", 16},
            {"current dataset", 6},    {"memory settings", 7},
            {"output settings", 24},   {"interface settings", 8},
            {"graphics settings", 4},  {"efficiency settings", 1},
            {"network settings", 9},   {"update settings", 3},
            {"trace settings", 7},     {"trelm settings", 7},
            {"other settings", 9},     {"other", 8},
        };
        for (const auto& t : tables) QVERIFY2(expb_table_size(t.heading) == t.rows, t.heading);
        const struct {
            expb_saved_kind kind;
            const char *cmd, *name, *note;
        } notes[] = {
            {EXPB_E_SCALAR, "anova", "F", "F statistic"},
            {EXPB_E_MACRO, "_robust", "clustvar", "name of cluster (PSU) variable"},
            {EXPB_E_MATRIX, "_make_constraints", "a", "constraint right-hand-side vector"},
        };
        for (const auto& n : notes) {
            bool found = false;
            for (const expb_note_row& r : expb_notes(n.kind))
                found = found || (r.command == n.cmd && r.name == n.name && r.note == n.note);
            QVERIFY2(found, n.name);
        }
        // A setting's usage is its c() form, inserted in macro quotes.
        std::string text;
        QCOMPARE(dlg_expb_insert_general(text, 29, 0, "current_date", nullptr, nullptr), 0);
        QCOMPARE(text, std::string(" `c(current_date)' "));
    }

    void argumentSelection()
    {
        const struct {
            const char* text;
            const char* selected;
        } cases[] = {
            {" cholesky(M) ", "M"},
            {" J(r,c,z) ", "r"},
            {" Clock(s1,s2[,Y]) ", "s1"},
            {" bofd(\"cal\",e_d) ", "\"cal\""},
            {" byteorder() ", ""},
            {" {parmname} ", "parmname"},
            {" {xb: varlist} ", " varlist"},
            {" + ", ""},
            {" f( ", ""},  // no closing parenthesis: nothing to select
        };
        for (const auto& c : cases) {
            const std::string t = c.text;
            int distance = -1, selection = -1;
            expb_argument_selection(t, &distance, &selection);
            // What the window selects: selection characters, distance before the end.
            const std::string got = t.substr(t.size() - static_cast<size_t>(distance), static_cast<size_t>(selection));
            QVERIFY2(got == c.selected, c.text);
        }
    }

    void modesFollowTheMembersPrecedence()
    {
        const struct {
            expb_flags flags;
            expb_mode mode;
            expb_tree_kind tree;
            int first;
        } cases[] = {
            {{}, EXPB_GENERAL, EXPB_TREE_GENERAL, 1},
            {{true, false, false, false, false}, EXPB_GENERAL, EXPB_TREE_GENERAL, 0},
            {{true, true, true, false, false}, EXPB_MATRIX, EXPB_TREE_MATRIX, 0},
            {{false, false, true, true, false}, EXPB_SIMPLE, EXPB_TREE_SIMPLE, 0},
            {{true, false, false, true, true}, EXPB_BAYES, EXPB_TREE_GENERAL, 0},
            {{false, false, false, false, true}, EXPB_BAYESSUM, EXPB_TREE_GENERAL, 1},
        };
        for (const auto& c : cases) {
            QCOMPARE(expb_mode_of(c.flags), c.mode);
            QCOMPARE(expb_tree_of(c.flags), c.tree);
            QCOMPARE(expb_tree_first_row(c.tree, c.flags), c.first);
        }
    }

    // An index beyond a tree lists nothing and inserts nothing.
    void categoriesOutOfTheTree()
    {
        const struct {
            expb_mode mode;
            int category;
        } cases[] = {{EXPB_GENERAL, 54}, {EXPB_GENERAL, -1}, {EXPB_SIMPLE, 24}, {EXPB_MATRIX, 4}, {EXPB_BAYES, 54}};
        for (const auto& c : cases) {
            std::vector<std::string> items{"stale"};
            QCOMPARE(expb_items(c.mode, items, c.category), 0);
            QVERIFY(items.empty());
            std::string text = "stale";
            QCOMPARE(expb_insert(c.mode, text, c.category, 0, "x", nullptr, nullptr), 1);
            QVERIFY(text.empty());
        }
    }

    void okFillsTheFieldOnce()
    {
        OVExpressionBuilder* b = open();
        QCOMPARE(b->expression()->text(), QString("x > 1"));
        QCOMPARE(b->currentCategoryIndex(), 1);  // Operators: no Parameters row
        QVERIFY(b->selectCategory(4));            // Relational
        QVERIFY(b->selectItem(4));                // ==
        b->expression()->end(false);
        b->insertSelectedItem();
        b->keypadAction("( )");
        QCOMPARE(b->expression()->selectedText(), QString(" "));
        b->okAction();
        QCOMPARE(field_->text(), QString("x > 1 == ( )"));
        QCOMPARE(changes, 1);
        QVERIFY(!b->isVisible());
    }

    void cancelLeavesTheField()
    {
        OVExpressionBuilder* b = open({true});
        QCOMPARE(b->currentCategoryIndex(), 0);
        b->insertSelectedItem();
        QCOMPARE(b->expression()->selectedText(), QString("parmname"));
        b->cancelAction();
        QCOMPARE(field_->text(), QString("x > 1"));
        QCOMPARE(changes, 0);
    }

    // The builder closes with its dialog; an OK that comes after writes
    // nothing, and a dialog that is deleted takes its builder with it.
    void closesWithItsDialog()
    {
        OVExpressionBuilder* b = open();
        b->expression()->setText("changed");
        dialog_->close();
        QVERIFY(!b->isVisible());
        b->okAction();
        QCOMPARE(field_->text(), QString("x > 1"));
        QCOMPARE(changes, 0);
        dialog_->show();
        open();
        delete dialog_;
        dialog_ = nullptr;
        QVERIFY(OVExpressionBuilder::sharedInstance() == nullptr);
    }

    // A double click with no item (a top-level category) inserts nothing;
    // OK without a field only closes.
    void nothingToInsertOrFill()
    {
        OVExpressionBuilder* b = OVExpressionBuilder::openOver(dialog_, nullptr, {}, count_change, &changes);
        QCOMPARE(b->expression()->text(), QString());
        QVERIFY(b->selectCategory(6));  // Functions: its children list the functions
        QCOMPARE(b->itemTexts().size(), size_t(0));
        b->insertSelectedItem();
        QCOMPARE(b->expression()->text(), QString());
        b->keypadAction("+");
        b->okAction();
        QVERIFY(!b->isVisible());
        QCOMPARE(changes, 0);
        QCOMPARE(field_->text(), QString("x > 1"));
    }

    // Opening over another dialog closes the first builder.
    void oneBuilderAtATime()
    {
        QDialog other;
        auto* f = new QLineEdit(&other);
        other.show();
        QPointer<OVExpressionBuilder> first = open();
        orvel::gui::expb_open(&other, f, count_change, &changes);
        QVERIFY(first.isNull());
        QVERIFY(OVExpressionBuilder::sharedInstance()->parentWidget() == &other);
    }

    void expressionFollowsTheCommandColours()
    {
        kit_pref_set_bool("commandSyntaxHilite", true);
        kit_pref_set_text("backgroundColor", "#102030");
        OVExpressionBuilder* b = open();
        QCOMPARE(b->expression()->palette().color(QPalette::Base), QColor("#102030"));
        kit_pref_set_text("selectedTextBackgroundColor", "#405060");
        QCOMPARE(b->expression()->palette().color(QPalette::Highlight), QColor("#405060"));
        kit_pref_set_bool("commandSyntaxHilite", false);
        QCOMPARE(b->expression()->palette().color(QPalette::Base), QColor(Qt::white));
        kit_pref_remove("backgroundColor");
        kit_pref_remove("selectedTextBackgroundColor");
        kit_pref_remove("commandSyntaxHilite");
    }
};

int run_expb_units(int argc, char** argv)
{
    ExpbTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "expb_qtest.moc"
