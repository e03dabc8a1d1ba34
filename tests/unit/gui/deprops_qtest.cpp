// The Data Editor's properties pane below what a session reaches: the size
// texts at their boundaries, and the grid's selection read as the dataset
// positions of its columns' variables, ascending whatever the columns'
// order and however the selection was made.
#include <QCoreApplication>
#include <QLineEdit>
#include <QStandardItem>
#include <QTest>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/install.h"
#include "data/strl.h"
#include "dataeditor/de_grid.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_props.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_keys.h"
#include "gui/main/properties_pane.h"
#include "interp/exec/dispatch.h"
#include "gui_units.h"

namespace {

// A current dataset of k float variables v1..vk over n observations.
struct dprops_dataset {
    dsadf* ds = nullptr;
    dprops_dataset(uint32_t n, int k)
    {
        static bool installed = false;
        if (!installed) {
            data_install();
            interp_install();
            installed = true;
        }
        if (strl_store_init() || strl_pool_init(1) || strl_empty_init()) return;
        ds = ds_new(true, false);
        if (!ds || ds_start(ds)) return;
        for (int v = 1; v <= k; ++v) ds_add_var(ds, ST_FLOAT, ("v" + std::to_string(v)).c_str(), "%9.0g");
        ds_add_obs(ds, n, 1);
        ds_change_flags_clear();
    }
    ~dprops_dataset()
    {
        if (OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance()) delete w;
        if (ds) ds_free(ds);
    }
};

}  // namespace

class DEPropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void sizeTextsAtTheirBoundaries()
    {
        const struct {
            double bytes;
            const char* text;
        } cases[] = {
            {0, "0"},
            {1023, "1023"},
            {1024, "1.00K"},
            {1536, "1.50K"},
            // Just short of a megabyte rounds up in K, not over to M.
            {1048575, "1024.00K"},
            {1048576, "1.00M"},
            {1234567, "1.18M"},
            {5.5 * 1048576 * 1024, "5632.00M"},
        };
        for (const auto& c : cases) QCOMPARE(mw_properties_size_text(c.bytes), QString(c.text));
    }

    void gridSelectionIsVariablesInDatasetOrder()
    {
        dprops_dataset data(5, 4);
        QVERIFY(data.ds);
        const int32_t saved = cmd_var_mark;
        cmd_var_mark = static_cast<int32_t>(ds_K);
        // Columns v3, v1, v4: the grid's order is not the dataset's.
        const int32_t rc = de_open_from_command("v3 v1 v4", false);
        cmd_var_mark = saved;
        QCOMPARE(rc, 0);
        OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
        QVERIFY(w && w->propertiesPane());
        QCoreApplication::processEvents();
        OVDataEditorGridView* v = w->gridView();
        OVDEPropertiesOutlineView* outline = w->propertiesPane()->outlineView();
        QCOMPARE(outline->focusedView(), static_cast<QObject*>(v));
        const struct {
            int32_t kind;
            int64_t c1, c2;
            std::vector<int32_t> varnums;
        } cases[] = {
            {DE_SEL_CELL, 1, 1, {3}},
            {DE_SEL_BLOCK, 1, 2, {1, 3}},
            // Made from right to left.
            {DE_SEL_COLS, 3, 1, {1, 3, 4}},
            // Past the last column: the empty columns stand for no variable.
            {DE_SEL_COLS, 3, 9, {4}},
            {DE_SEL_CELL, 6, 6, {}},
        };
        for (const auto& c : cases) {
            deGrid* g = v->grid();
            g->sel.kind = c.kind;
            g->sel.c1 = c.c1;
            g->sel.c2 = c.c2;
            g->sel.r1 = g->sel.r2 = 1;
            emit v->currentCellChanged();
            const std::vector<int32_t> got = outline->selectedVarnumIndexes();
            QVERIFY2(got == c.varnums, ("selection from column " + std::to_string(c.c1)).c_str());
            QCOMPARE(outline->selectedVarnumIndex(), c.varnums.size() == 1 ? c.varnums[0] : -1);
        }
    }

    // A note goes to the command line unquoted: one holding a line break
    // is refused whole, "$" and "`" are kept from being expanded.
    void noteTextsAreSafeOnTheCommandLine()
    {
        dprops_dataset data(2, 2);
        QVERIFY(data.ds);
        const int32_t saved = cmd_var_mark;
        cmd_var_mark = static_cast<int32_t>(ds_K);
        const int32_t rc = de_open_from_command("", true);
        cmd_var_mark = saved;
        QCOMPARE(rc, 0);
        OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
        QVERIFY(w && w->propertiesPane());
        OVDEPropertiesOutlineView* outline = w->propertiesPane()->outlineView();
        QVERIFY(outline->isEditable());
        QCOMPARE(outline->selectedVarnumIndex(), 1);
        QStandardItem* notes = outline->variablesNode()->child(5, 0);
        QVERIFY(notes && notes->rowCount() == 1);
        kit_typed_take();
        const struct {
            const char* text;
            const char* typed;
        } cases[] = {
            {"two\nlines", ""},
            {"carriage\rreturn", ""},
            {"cost $5 `x'", "notes v1 : cost \\$5 \\`x'<13>\n"},
        };
        for (const auto& c : cases) {
            outline->setCurrentIndex(notes->child(0, 0)->index());
            auto* field = outline->findChild<QLineEdit*>("Properties/edit");
            QVERIFY(field);
            field->setText(QString::fromUtf8(c.text));
            emit field->returnPressed();
            QCOMPARE(kit_typed_take(), std::string(c.typed));
            outline->setCurrentIndex(QModelIndex());
        }
    }
};

int run_deprops_units(int argc, char** argv)
{
    DEPropertiesTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "deprops_qtest.moc"
