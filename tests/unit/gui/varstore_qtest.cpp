// The Data Editor's variable list and the grid's selection record: their
// filters, sort passes, moves and bounds, and the selection's list of
// columns, read through their tables of operations.
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "gui/main/varstore.h"
#include "gui/shell/sel_range.h"
#include "gui_units.h"

namespace {

struct test_var {
    const char* name;
    const char* label;
    const char* type;
};

// A store written through its setters, as an owner without a dataset fills it.
varstore* store_of(const std::vector<test_var>& vars)
{
    varstore* s = mw_varstore_new();
    for (size_t i = 0; i < vars.size(); ++i) {
        const int32_t r = static_cast<int32_t>(i);
        s->setName(s, vars[i].name, r);
        s->setLabel(s, vars[i].label, r);
        s->setType(s, vars[i].type, r);
        s->setFormat(s, "%9.0g", r);
        s->setVarnum(s, r + 1, r);
        s->setChecked(s, 1, r);
    }
    s->setRowCount(s, static_cast<int32_t>(vars.size()));
    return s;
}

std::string visible_names(varstore* s)
{
    std::string out;
    for (int32_t r = 0; r < s->getVisibleCount(s); ++r) {
        if (!out.empty()) out += ' ';
        out += s->getName(s, s->rowRecord(s, r));
    }
    return out;
}

std::string record_names(varstore* s)
{
    std::string out;
    for (int32_t k = 0; k < s->getRowCount(s); ++k) {
        if (!out.empty()) out += ' ';
        out += s->getName(s, k);
    }
    return out;
}

const std::vector<test_var> kSample = {
    {"make", "Make and Model", "str18"}, {"price", "Price", "int"}, {"mpg", "Mileage (mpg)", "int"},
    {"age", "Age of owner", "byte"},     {"weight", "Weight (lbs.)", "int"},
};

struct store_deleter {
    varstore* s;
    ~store_deleter() { s->destroy(&s); }
};

std::string cursor_columns(gsel* s)
{
    std::string out;
    void* c = s->firstColumnCursor(s);
    while (c) out += std::to_string(s->nextColumn(s, &c)) + " ";
    return out;
}

}  // namespace

class VarStoreTest : public QObject {
    Q_OBJECT
private slots:
    void searchTypesAndFlags()
    {
        varstore* s = store_of(kSample);
        store_deleter d{s};
        const struct {
            int type;
            int matchCase, matchAll, inLabel;
            const char* text;
            const char* rows;
        } cases[] = {
            {0, 0, 0, 0, "", "make price mpg age weight"},
            {4, 0, 0, 0, "   ", "make price mpg age weight"},
            {5, 0, 0, 0, "", ""},   // a type past the last lets nothing pass
            {-1, 0, 0, 0, "", ""},
            {0, 0, 0, 0, "AGE", "age"},  // letters A-Z fold
            {0, 1, 0, 0, "AGE", ""},
            {0, 0, 0, 0, "e", "make price age weight"},
            {0, 0, 0, 1, "model", "make"},     // the label takes part only when asked
            {0, 0, 0, 0, "model", ""},
            {4, 0, 0, 1, "of", "age"},         // whole words of the row text
            {4, 0, 0, 1, "o", ""},
            {1, 0, 0, 0, "m", "make mpg"},     // begins with
            {2, 0, 0, 0, "e", "make price age"},  // ends with
            {2, 0, 0, 0, "xweight", ""},       // a word longer than the field
            {3, 0, 0, 0, "age", "age"},        // equals
            {0, 0, 1, 0, "p r", "price"},      // every word must match
            {0, 0, 0, 0, "p r", "price mpg"},  // any word suffices
            {3, 0, 1, 1, "age of", ""},        // with match all the whole text is one word
            {3, 0, 1, 1, "age of owner", "age"},
            {3, 0, 0, 0, "age mpg", "mpg age"},
        };
        for (const auto& c : cases) {
            s->setSearchType(s, c.type);
            s->setMatchCase(s, c.matchCase);
            s->setMatchAll(s, c.matchAll);
            s->setSearchColumns(s, c.inLabel, 0, 0, 0);
            s->setFilter(s, c.text);
            QVERIFY2(visible_names(s) == c.rows, (std::string(c.text) + " type " + std::to_string(c.type) +
                                                  " gave " + visible_names(s)).c_str());
        }
        // A filtered-out variable has no row.
        s->setSearchType(s, 3);
        s->setFilter(s, "age");
        QCOMPARE(s->rowOfName(s, "price"), -1);
        QCOMPARE(s->rowOfVarnum(s, 2), -1);
        QCOMPARE(s->rowOfName(s, "age"), 0);
    }

    void sortPasses()
    {
        const std::vector<test_var> typed = {
            {"a", "", "str10"},  {"b", "", "long"}, {"c", "", "strL"}, {"d", "", "str9"},  {"e", "", "float"},
            {"f", "", "str1000"}, {"g", "", "int"}, {"h", "", "byte"}, {"i", "", "double"}, {"j", "", "int"},
        };
        varstore* s = store_of(typed);
        store_deleter d{s};
        const VarSortCol_I by_type{VARSTORE_COL_TYPE, 1};
        s->setSortColumns(s, &by_type, 1);
        std::string types;
        for (int32_t k = 0; k < s->getRowCount(s); ++k) types += std::string(s->getType(s, k)) + " ";
        QCOMPARE(types, std::string("byte double float int int long str9 str10 str1000 strL "));
        QVERIFY(s->isSorted(s));
        QVERIFY(s->isSortedAscending(s, VARSTORE_COL_TYPE));
        QVERIFY(!s->isDatasetOrder(s));
        // The last pass is the most significant; earlier ones order its ties.
        const VarSortCol_I name_then_type[] = {{VARSTORE_COL_NAME, 0}, {VARSTORE_COL_TYPE, 1}};
        s->setSortColumns(s, name_then_type, 2);
        QCOMPARE(record_names(s), std::string("h i e j g b d a f c"));
        QVERIFY(s->isSortedDescending(s, VARSTORE_COL_NAME));
        s->sortByDatasetOrder(s);
        QCOMPARE(record_names(s), std::string("a b c d e f g h i j"));
        QVERIFY(s->isDatasetOrder(s));
        // Nine passes keep the first seven.
        VarSortCol_I nine[9];
        for (auto& p : nine) p = {VARSTORE_COL_NAME, 1};
        nine[7] = nine[8] = {VARSTORE_COL_LABEL, 1};
        s->setSortColumns(s, nine, 9);
        QCOMPARE(s->d.sortCount, 7);
        QVERIFY(!s->isSortColumn(s, VARSTORE_COL_LABEL));
        s->clearSort(s);
        QVERIFY(!s->isSorted(s));
    }

    void movesRows()
    {
        varstore* s = store_of(kSample);
        store_deleter d{s};
        // No spare room behind the records: a move that wrote more records
        // than it took would overrun them.
        s->d.vars.shrink_to_fit();
        const int32_t fifth[] = {4};
        s->moveRows(s, fifth, 1, 1);
        QCOMPARE(record_names(s), std::string("make weight price mpg age"));
        QVERIFY(!s->isSorted(s));
        QVERIFY(!s->isDatasetOrder(s));
        // Rows moved down go after the row above the drop.
        const int32_t first_two[] = {0, 1};
        s->moveRows(s, first_two, 2, 4);
        QCOMPARE(record_names(s), std::string("price mpg make weight age"));
        // Rows apart, moved up past others and each other.
        const int32_t second_fifth[] = {1, 4};
        s->moveRows(s, second_fifth, 2, 0);
        QCOMPARE(record_names(s), std::string("mpg age price make weight"));
        // Moving every row, none, or a row out of range does nothing.
        const int32_t all[] = {0, 1, 2, 3, 4};
        s->moveRows(s, all, 5, 0);
        const int32_t outside[] = {9};
        s->moveRows(s, outside, 1, 0);
        s->moveRows(s, nullptr, 0, 0);
        QCOMPARE(record_names(s), std::string("mpg age price make weight"));
    }

    // Indexes outside the list read as empty and write nothing.
    void boundsAreChecked()
    {
        varstore* s = store_of(kSample);
        store_deleter d{s};
        QCOMPARE(std::string(s->getName(s, 5)), std::string());
        QCOMPARE(std::string(s->getName(s, -1)), std::string());
        QCOMPARE(s->getVarnum(s, 1000), 0);
        QCOMPARE(s->rowRecord(s, 5), -1);
        s->setName(s, "x", -3);
        QCOMPARE(s->getRowCount(s), 5);
        // A record past the most variables a dataset holds is never made.
        s->setName(s, "x", 40000);
        s->setRowCount(s, 40000);
        QCOMPARE(std::string(s->getName(s, 39999)), std::string());
        QCOMPARE(s->getRowCount(s), 5);
        s->setRowCount(s, 5);
        // Texts are cut to their fields.
        const std::string longname(200, 'n');
        s->setName(s, longname.c_str(), 0);
        QCOMPARE(strlen(s->getName(s, 0)), size_t(128));
        s->clear(s);
        QCOMPARE(s->getRowCount(s), 0);
        QCOMPARE(std::string(s->getName(s, 0)), std::string());
    }

    // More variables than the old fixed capacity of 120 are all listed,
    // and "(e)" is left out of the rows.
    void fillsFromTheDataset()
    {
        QCOMPARE(strl_store_init(), 0);
        QCOMPARE(strl_pool_init(1), 0);
        QCOMPARE(strl_empty_init(), 0);
        dsadf* ds = ds_new(true, false);
        QVERIFY(ds);
        ds_tune_set_u32(ds, &ds->tune.dta.K_max, 400);
        QCOMPARE(ds_start(ds), 0);
        for (int i = 1; i <= 300; ++i) {
            const std::string n = i == 150 ? "(e)" : "v" + std::to_string(i);
            QCOMPARE(ds_add_var(ds, i == 7 ? ST_DOUBLE : ST_FLOAT, n.c_str(), "%9.0g"), 0);
        }
        varstore* s = mw_varstore_new();
        store_deleter d{s};
        s->fill(s);
        QCOMPARE(s->getRowCount(s), 299);
        QCOMPARE(s->getVisibleCount(s), 299);
        QCOMPARE(std::string(s->getName(s, 298)), std::string("v300"));
        QCOMPARE(s->getVarnum(s, 149), 151);  // the position of "(e)" is skipped
        QCOMPARE(std::string(s->getType(s, 6)), std::string("double"));
        QCOMPARE(s->getChecked(s, 0), 1);
        ds_free(ds);
    }
};

class SelRangeTest : public QObject {
    Q_OBJECT
private slots:
    void columnList()
    {
        gsel* s = gui_selrange_new();
        QCOMPARE(s->getKind(s), 0);
        QCOMPARE(s->setSelection(s, 1, {3, 1, 5, 10}), 1);
        QCOMPARE(cursor_columns(s), std::string("3 4 5 "));
        QCOMPARE(s->toggleListColumn(s, 4), 1);
        QCOMPARE(cursor_columns(s), std::string("3 5 "));
        QCOMPARE(s->getRect(s).firstCol, 3);
        QCOMPARE(s->getRect(s).lastCol, 5);
        QVERIFY(!s->containsColumn(s, 4));
        QVERIFY(s->containsCell(s, 10, 5));
        QVERIFY(!s->containsCell(s, 11, 5));
        // Column 9 widens the range; 7 stays out of the list.
        s->toggleListColumn(s, 9);
        QCOMPARE(s->getRect(s).lastCol, 9);
        QVERIFY(!s->containsColumn(s, 7));
        s->toggleListColumn(s, 3);
        s->toggleListColumn(s, 5);
        s->toggleListColumn(s, 9);
        QCOMPARE(cursor_columns(s), std::string());
        QCOMPARE(s->getRect(s).firstCol, 0);
        QCOMPARE(s->getRect(s).lastCol, 0);
        // The walk of countColumns stops at the first entry over the limit.
        s->toggleListColumn(s, 5);
        s->toggleListColumn(s, 3);
        QCOMPARE(s->countColumns(s, 4), 0);
        QCOMPARE(s->countColumns(s, -1), 2);
        s->setSelection(s, 2, {3, 1, 5, 1});
        s->toggleListColumn(s, 4);
        QCOMPARE(s->countColumns(s, 4), 1);
        // Kind 3 keeps the list but no longer answers for columns.
        s->setSelection(s, 1, {3, 1, 5, 1});
        s->setKind(s, 3);
        QVERIFY(!s->containsColumn(s, 4));
        s->free(s);
    }

    void rangesAndBlocks()
    {
        gsel* s = gui_selrange_new();
        s->setSelection(s, 4, {2, 1, 4, 3});
        QCOMPARE(cursor_columns(s), std::string("2 3 4 "));
        void* c = s->firstColumnCursor(s);
        for (int i = 0; i < 3; ++i) s->nextColumn(s, &c);
        QVERIFY(c == nullptr);
        QCOMPARE(s->countColumns(s, 0), 3);
        QVERIFY(!s->containsCell(s, 2, 3));  // blocks answer through their columns and rows
        QVERIFY(s->containsColumn(s, 3) && s->containsRow(s, 2));
        QCOMPARE(s->toggleListColumn(s, 3), 0);
        QCOMPARE(s->getRect(s).lastCol, 4);
        QVERIFY(s->firstRowCursor(s) == nullptr);
        // Whole observations: rows walked from first to last.
        s->setSelection(s, 3, {1, 5, 8, 7});
        void* r = s->firstRowCursor(s);
        std::string rows;
        while (r) rows += std::to_string(s->nextRow(s, &r)) + " ";
        QCOMPARE(rows, std::string("5 6 7 "));
        QCOMPARE(s->countRows(s), 3);
        QVERIFY(s->containsCell(s, 6, 8) && !s->containsCell(s, 6, 9));
        QVERIFY(!s->containsColumn(s, 2));
        s->setCell(s, 4, 2);
        QCOMPARE(s->getKind(s), 0);
        QVERIFY(!s->containsCell(s, 4, 2));
        QCOMPARE(s->getRect(s).firstRow, 4);
        s->free(s);
    }
};

int run_varstore_units(int argc, char** argv)
{
    int failed = 0;
    {
        VarStoreTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        SelRangeTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}

#include "varstore_qtest.moc"
