// The Data Editor window below what a script reaches: a paint builds the
// texts of the cells it shows and no others, however far the grid scrolled;
// re-filtering held off leaves the rows as they were; a window closed while
// the filter's evaluation pumps events keeps its record until that returns.
#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <vector>
#include <string>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/install.h"
#include "data/strl.h"
#include "dataeditor/de_grid.h"
#include "gui/dataeditor/de_cell_editor.h"
#include "gui/dataeditor/de_controller.h"
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_status.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_object.h"
#include "interp/exec/dispatch.h"
#include "gui_units.h"

namespace {

// A current dataset of k float variables v1..vk over n observations, the
// first holding 1..n, freed when the test ends.
struct de_test_dataset {
    dsadf* ds = nullptr;
    de_test_dataset(uint32_t n, int k)
    {
        static bool installed = false;
        if (!installed) {
            data_install();
            interp_install();
            installed = true;
        }
        if (strl_store_init() || strl_pool_init(1) || strl_empty_init()) return;
        ds = ds_new(true, false);
        if (ds && k > 120) ds_tune_set_u32(ds, &ds->tune.dta.K_max, static_cast<uint32_t>(k));
        if (!ds || ds_start(ds)) return;
        for (int v = 1; v <= k; ++v) ds_add_var(ds, ST_FLOAT, ("v" + std::to_string(v)).c_str(), "%9.0g");
        ds_add_obs(ds, n, 1);
        for (uint32_t o = 1; o <= n; ++o) ds_set_num(ds, 1, o, o);
        // What set-up changed is not the refresh's news.
        ds_change_flags_clear();
    }
    ~de_test_dataset()
    {
        if (OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance()) delete w;
        if (ds) ds_free(ds);
    }
};

// browse with the line, as the dispatcher runs it: every variable is one
// the line may name; the window laid out at its first size.
OVDataEditorGridView* de_open(const char* line)
{
    const int32_t saved = cmd_var_mark;
    cmd_var_mark = static_cast<int32_t>(ds_K);
    const int32_t rc = de_open_from_command(line, false);
    cmd_var_mark = saved;
    OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
    if (rc || !w) return nullptr;
    QCoreApplication::processEvents();
    return w->gridView();
}

// The cells inside the data that the page shows.
int64_t de_visible_cells(const deGrid* g)
{
    int64_t rows = 0, cols = 0;
    for (int32_t r = 1; r <= g->vis_rows; ++r)
        rows += deg_row_to_obs(g, static_cast<int64_t>(g->top_row) + r - 1) <= static_cast<int64_t>(ds_N);
    for (int32_t a = 1; a <= g->vis_cols; ++a) cols += deg_col_to_var(g, static_cast<int64_t>(g->left_col) + a - 1) != 0;
    return rows * cols;
}

}  // namespace

class DataEditorTest : public QObject {
    Q_OBJECT
private slots:
    void paintReadsOnlyTheVisibleCells()
    {
        de_test_dataset data(200000, 40);
        QVERIFY(data.ds);
        OVDataEditorGridView* v = de_open("");
        QVERIFY(v);
        struct step {
            const char* what;
            void (*go)(OVDataEditorGridView*);
        } steps[] = {
            {"first page", [](OVDataEditorGridView*) {}},
            {"wheel", [](OVDataEditorGridView* g) { g->wheelBy(0, -3); }},
            {"page down", [](OVDataEditorGridView* g) { g->verticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
            {"knob at the end", [](OVDataEditorGridView* g) { g->dragKnob(Qt::Vertical, 1); }},
            {"columns at the end", [](OVDataEditorGridView* g) { g->dragKnob(Qt::Horizontal, 1); }},
        };
        for (const step& s : steps) {
            s.go(v);
            v->repaint();
            const de_paint_stats& st = v->paintStats();
            QVERIFY2(st.last_visible > 0, s.what);
            QCOMPARE(st.last_visible, de_visible_cells(v->grid()));
            QCOMPARE(st.last_cells_read, st.last_visible);
        }
        QCOMPARE(v->grid()->top_row, v->grid()->nrows);
    }

    void refilteringHeldOffLeavesTheRowsPending()
    {
        de_test_dataset data(10, 1);
        QVERIFY(data.ds);
        OVDataEditorGridView* v = de_open("if v1 > 5");
        QVERIFY(v);
        QCOMPARE(v->grid()->nrows, 5);
        ds_set_num(data.ds, 1, 1, 99);
        v->grid()->filter_allowed = 0;
        de_after_command(true, false);
        QCOMPARE(v->grid()->nrows, 5);
        QVERIFY(v->scriptState().find("filter \"if v1 > 5\" on pending") != std::string::npos);
        v->grid()->filter_allowed = 1;
        de_after_command(true, false);
        QCOMPARE(v->grid()->nrows, 6);
        QCOMPARE(deg_row_to_obs(v->grid(), 1), int64_t{1});
        QVERIFY(v->scriptState().find("pending") == std::string::npos);
    }

    void closedWhileFilteringKeepsTheRecordUntilItReturns()
    {
        de_test_dataset data(1000, 2);
        QVERIFY(data.ds);
        OVDataEditorGridView* v = de_open("if v1 > 500");
        QVERIFY(v);
        QPointer<OVDataEditorWindowController> w(OVDataEditorWindowController::sharedInstance());
        bool closed_while_busy = false;
        // The window goes away from inside the evaluation's pump.
        QTimer::singleShot(0, [&] {
            closed_while_busy = w && w->gridView()->grid()->filter_busy;
            delete w.data();
        });
        de_after_command(true, false);
        QVERIFY(closed_while_busy);
        QVERIFY(!w);
        QVERIFY(!de_is_open());
    }

    // The first window has its first size; a closed one's frame is the
    // next one's.
    void theFrameIsKeptFromWindowToWindow()
    {
        de_test_dataset data(3, 1);
        QVERIFY(data.ds);
        QVERIFY(de_open(""));
        QPointer<OVDataEditorWindowController> w(OVDataEditorWindowController::sharedInstance());
        QCOMPARE(w->size(), QSize(800, 622));
        w->resize(640, 480);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(de_open(""));
        QCOMPARE(OVDataEditorWindowController::sharedInstance()->size(), QSize(640, 480));
        kit_pref_remove(prefs_frame_key("Data Editor").c_str());
    }

    // The dialogs' names text holds every selected variable, however many
    // more than a fixed buffer of 120 names would take.
    void dialogArgumentsNameEverySelectedVariable()
    {
        de_test_dataset data(3, 130);
        QVERIFY(data.ds);
        OVDataEditorGridView* v = de_open("");
        QVERIFY(v);
        deGrid* g = v->grid();
        QCOMPARE(deg_ncols(g), 130);
        g->sel = de_sel{DE_SEL_COLS, 1, 1, 130, g->nrows};
        std::string sort, conv;
        QVERIFY(de_sort_args(g, &sort));
        QVERIFY(de_convert_args(g, false, &conv));
        std::string all;
        for (int k = 1; k <= 130; ++k) all += (k > 1 ? " v" : "v") + std::to_string(k);
        QCOMPARE(QString::fromStdString(conv), QString::fromStdString("\"" + all + "\""));
        QCOMPARE(sort.substr(0, conv.size()), conv);
        // Whole observations rule sort and the conversions out.
        g->sel = de_sel{DE_SEL_ROWS, 1, 1, 130, 2};
        QVERIFY(!de_sort_args(g, &sort));
        QVERIFY(!de_convert_args(g, true, &conv));
    }

    // Each date kind keeps its own current mask for the process; the
    // kinds without a list start empty and keep what was typed.
    void dateMasksAreKeptPerKind()
    {
        struct mask_case {
            int32_t kind;
            const char* first;
            int offered;
        } cases[] = {{5, "DMYhms", 15}, {6, "", 0}, {7, "DMY", 3}, {9, "YM", 2}, {12, "Y", 1}, {13, "", 0}, {3, "", 0}};
        for (const mask_case& c : cases) {
            QCOMPARE(de_date_masks(c.kind).size(), c.offered);
            QCOMPARE(de_date_mask(c.kind), QString::fromLatin1(c.first));
        }
        de_set_date_mask(6, "DMYhm");
        de_set_date_mask(9, "MY");
        de_set_date_mask(3, "DMY");  // no date kind: nothing kept
        QCOMPARE(de_date_mask(6), QStringLiteral("DMYhm"));
        QCOMPARE(de_date_mask(9), QStringLiteral("MY"));
        QCOMPARE(de_date_mask(7), QStringLiteral("DMY"));
        QCOMPARE(de_date_mask(3), QString());
        de_set_date_mask(6, "");
        de_set_date_mask(9, "YM");
    }

    // The twin editors: what is typed into one shows in the other and in
    // the record's edit text; the character limit refuses a change whole;
    // the edit text stays within its buffer on a character boundary.
    void cellEditorsMirrorAndLimit()
    {
        deGrid g;
        OVDataEditorTextView entry;
        OVDataEditorTextViewInline cell;
        entry.setEntryField(true);
        for (OVDataEditorTextView* e : {static_cast<OVDataEditorTextView*>(&entry), static_cast<OVDataEditorTextView*>(&cell)})
            e->setDeGrid(&g);
        entry.setRepresentedObject(&cell);
        cell.setRepresentedObject(&entry);
        int reshown = 0;
        entry.setReshowCellEditor([&reshown] { ++reshown; });

        QTest::keyClicks(&entry, "ab");
        QCOMPARE(cell.text(), QStringLiteral("ab"));
        QCOMPARE(g.edit_text, std::string("ab"));
        QCOMPARE(g.editing, uint8_t(1));
        QCOMPARE(reshown, 2);
        QTest::keyClicks(&cell, "c");
        QCOMPARE(entry.text(), QStringLiteral("abc"));
        QCOMPARE(reshown, 2);

        struct { QString text; int count; } counts[] = {
            {QString(), 0},
            {QStringLiteral("abc"), 3},
            {QString::fromUtf8("e\xcc\x81"), 1},                      // e with a combining accent
            {QString::fromUtf8("\xf0\x9f\x87\xab\xf0\x9f\x87\xb7x"), 2},  // a flag and x
        };
        for (const auto& c : counts) QCOMPARE(OVDataEditorTextView::characterCount(c.text), c.count);

        cell.clear();
        cell.insert(QString(3000, 'a'));
        QCOMPARE(cell.text(), QString());
        cell.insert(QString(2500, 'a'));
        QCOMPARE(cell.text().size(), 2500);
        cell.insert(QStringLiteral("b"));
        QCOMPARE(cell.text().size(), 2500);

        // 2,500 characters of 7 bytes each pass the 10,000-byte buffer.
        cell.clear();
        QString heavy;
        for (int i = 0; i < 2500; ++i) heavy += QString::fromUtf8("e\xcc\x81\xcc\x81\xcc\x81");
        QTest::keyClicks(&cell, "x");
        cell.selectAll();
        cell.insert(heavy.left(heavy.size() - 1));
        QVERIFY(g.edit_text.size() <= static_cast<size_t>(DE_EDIT_MAX));
        QVERIFY(g.edit_text.size() > static_cast<size_t>(DE_EDIT_MAX) - 4);
        QVERIFY(QString::fromUtf8(g.edit_text.data(), static_cast<qsizetype>(g.edit_text.size())).toUtf8().size() ==
                static_cast<qsizetype>(g.edit_text.size()));
    }

    // Escape, Tab, Shift+Tab and Return reach the key handler with their
    // codes and flags; other keys stay the field's own.
    void cellEditorKeys()
    {
        OVDataEditorTextViewInline cell;
        std::vector<std::pair<int32_t, uint32_t>> got;
        cell.setKeyHandler([&got](int32_t k, uint32_t f) {
            got.emplace_back(k, f);
            return true;
        });
        const uint32_t shift = OVDataEditorTextView::kShiftFlag;
        struct { Qt::Key key; Qt::KeyboardModifiers mods; int32_t code; uint32_t flags; } cases[] = {
            {Qt::Key_Escape, Qt::NoModifier, 27, 0},
            {Qt::Key_Tab, Qt::NoModifier, 9, 0},
            {Qt::Key_Backtab, Qt::ShiftModifier, 9, shift},
            {Qt::Key_Return, Qt::NoModifier, 10, 0},
            {Qt::Key_Return, Qt::ShiftModifier, 10, shift},
            {Qt::Key_Enter, Qt::ControlModifier, 10, OVDataEditorTextView::kControlFlag},
        };
        for (const auto& c : cases) {
            got.clear();
            QTest::keyClick(&cell, c.key, c.mods);
            QCOMPARE(got.size(), size_t(1));
            QCOMPARE(got[0].first, c.code);
            QCOMPARE(got[0].second, c.flags);
        }
        got.clear();
        QTest::keyClick(&cell, Qt::Key_Left);
        QTest::keyClicks(&cell, "q");
        QVERIFY(got.empty());
        QCOMPARE(cell.text(), QStringLiteral("q"));

        // A wheel over the in-cell editor scrolls the grid instead.
        double wheel_dy = 0;
        cell.setWheelTarget([&wheel_dy](double, double dy) { wheel_dy = dy; });
        QWheelEvent w(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&cell, &w);
        QCOMPARE(wheel_dy, -2.0);

        cell.setEditable(false);
        QTest::keyClicks(&cell, "z");
        QCOMPARE(cell.text(), QStringLiteral("q"));
    }

    // Zoom scales the grid's font preference; a shrink below 5 points is
    // ignored.
    void zoomScalesTheGridFont()
    {
        const QFont saved = prefs_font("dataEditorFont");
        QFont f = saved;
        f.setPointSizeF(10);
        prefs_set_font("dataEditorFont", f);
        OVDataEditorGridInput::magnify(nullptr, 0.5);
        QCOMPARE(prefs_font("dataEditorFont").pointSizeF(), 15.0);
        OVDataEditorGridInput::magnify(nullptr, -0.8);
        QCOMPARE(prefs_font("dataEditorFont").pointSizeF(), 15.0);
        OVDataEditorGridInput::magnify(nullptr, -0.6);
        QCOMPARE(prefs_font("dataEditorFont").pointSizeF(), 6.0);
        prefs_set_font("dataEditorFont", saved);
    }

    // Only the exact lower-case extension is a dataset the grid opens.
    void droppedFilesByExtension()
    {
        QVERIFY(OVDataEditorGridInput::isDroppablePath("/tmp/auto.dta"));
        QVERIFY(!OVDataEditorGridInput::isDroppablePath("/tmp/auto.DTA"));
        QVERIFY(!OVDataEditorGridInput::isDroppablePath("/tmp/auto.dta.gz"));
        QVERIFY(!OVDataEditorGridInput::isDroppablePath("/tmp/dta"));
    }
};

int run_dataeditor_units(int argc, char** argv)
{
    DataEditorTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "dataeditor_qtest.moc"
