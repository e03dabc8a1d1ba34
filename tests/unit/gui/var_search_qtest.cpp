// The variable search filter: its pattern matcher, the predicate over a
// table of variables, and the pause before a search runs; the Data
// Editor's side pane around it.
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "data/dataset.h"
#include "data/dsasys.h"
#include "data/strl.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_vars_view.h"
#include "gui/main/var_search_filter.h"
#include "gui/main/vars_model.h"
#include "gui_units.h"

namespace {

// A filter over a plain table of names (column 0) and labels (column 1),
// the label compared word by word.
class vs_filter : public OVHideShowVariablesFilter {
public:
    using OVHideShowVariablesFilter::OVHideShowVariablesFilter;

protected:
    int labelColumn() const override { return 1; }
};

struct vs_table {
    QStandardItemModel model;
    vs_filter filter{nullptr};
    vs_table()
    {
        const char* rows[][2] = {{"price", "Price in dollars"}, {"mpg", "Mileage (mpg)"}, {"rep78", "Repair record 1978"},
                                 {"make", "Make and model"},    {"headroom", "Head room (in.)"}, {"o'brien", "it's his"}};
        for (const auto& r : rows)
            model.appendRow({new QStandardItem(QString::fromLatin1(r[0])), new QStandardItem(QString::fromLatin1(r[1]))});
        filter.setSourceModel(&model);
    }
    std::string shown()
    {
        std::string out;
        for (int r = 0; r < filter.rowCount(); ++r) {
            if (!out.empty()) out += ' ';
            out += filter.index(r, 0).data().toString().toStdString();
        }
        return out;
    }
};

// A dataset of n float variables, freed at the end.
struct vs_dataset {
    dsadf* ds = nullptr;
    explicit vs_dataset(int n)
    {
        if (strl_store_init() || strl_pool_init(1) || strl_empty_init()) return;
        ds = ds_new(true, false);
        if (!ds || ds_start(ds) || ds_sys_set_Kmax(ds, n > 120 ? n : 120)) return;
        for (int i = 1; i <= n; ++i) ds_add_var(ds, ST_FLOAT, ("v" + std::to_string(i)).c_str(), "%9.0g");
        OVVariablesObject::resetData();
    }
    ~vs_dataset()
    {
        if (ds) ds_free(ds);
        OVVariablesObject::resetData();
    }
};

class vs_controller : public OVHideShowVariablesViewController {
public:
    vs_controller() : OVHideShowVariablesViewController(nullptr)
    {
        filter.setSourceModel(&table.model);
        view.setModel(&filter);
        setSearchParts(&view, &filter, &field);
    }
    vs_table table;
    vs_filter filter{nullptr};
    QTableView view;
    QLineEdit field;
};

}  // namespace

class VarSearchTest : public QObject {
    Q_OBJECT
private slots:
    void wildcardMatches()
    {
        const struct {
            const char *pattern, *text;
            bool matchCase, expected;
        } cases[] = {
            {"*", "", true, true},          {"*", "anything", true, true},  {"", "", true, true},
            {"", "a", true, false},         {"a*c", "abc", true, true},     {"a*c", "ac", true, true},
            {"a*c", "abcd", true, false},   {"a?c", "abc", true, true},     {"a?c", "ac", true, false},
            {"?", "", true, false},         {"*b*", "abc", true, true},     {"*b", "abcb", true, true},
            {"a**b", "ab", true, true},     {"A*", "abc", false, true},     {"A*", "abc", true, false},
            {"[x]", "[x]", true, true},     {"x.y", "xzy", true, false},    {"*aab", "aaaab", true, true},
            {"a*b*c", "aXbYbZc", true, true}, {"a*b*c", "aXcYb", true, false},
        };
        for (const auto& c : cases)
            QVERIFY2(ov_wildcard_match(QString::fromLatin1(c.pattern), QString::fromLatin1(c.text),
                                       c.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == c.expected,
                     (std::string(c.pattern) + " against " + c.text).c_str());
        // Many stars against a long text that fails only at its end would
        // take ages were every star tried at every place in turn.
        const QString text(4000, QLatin1Char('a'));
        QVERIFY(!ov_wildcard_match(QStringLiteral("*a*a*a*a*a*a*a*a*b"), text, Qt::CaseSensitive));
    }

    void termsAndTypes()
    {
        QCOMPARE(ov_search_terms(QStringLiteral("  a\tb  c ")), QStringList({"a", "b", "c"}));
        QVERIFY(ov_search_terms(QStringLiteral(" \t ")).isEmpty());
        const struct {
            int type;
            const char *value, *term;
            bool expected;
        } cases[] = {
            {0, "headroom", "room", true}, {1, "headroom", "room", false}, {1, "headroom", "head", true},
            {3, "headroom", "room", true}, {3, "headroom", "head", false}, {2, "headroom", "h*m", true},
            {2, "headroom", "room", false}, {9, "headroom", "dro", true},  {-1, "headroom", "dro", true},
        };
        for (const auto& c : cases)
            QVERIFY2(ov_search_test(c.type, QString::fromLatin1(c.value), QString::fromLatin1(c.term), Qt::CaseInsensitive) ==
                         c.expected,
                     (std::to_string(c.type) + " " + c.value + " " + c.term).c_str());
    }

    // The predicate over names and labels: the terms, the columns shown,
    // the type, case and whether any term suffices.
    void predicate()
    {
        const struct {
            const char* text;
            std::vector<int> columns;
            int type;
            bool matchCase, matchAny;
            const char* expected;
        } cases[] = {
            {"", {0, 1}, 0, false, true, "price mpg rep78 make headroom o'brien"},
            {"m", {0}, 0, false, true, "mpg make headroom"},
            // Begins with: a word of the label suffices, not only its start.
            {"rec", {0, 1}, 1, false, true, "rep78"},
            {"dollars", {0, 1}, 1, false, true, "price"},
            {"dollars", {0, 1}, 0, false, true, "price"},
            {"in dollars", {0, 1}, 0, false, false, "price"},
            // Contains finds a term inside a word; begins with does not.
            {"ollar", {0, 1}, 0, false, true, "price"},
            {"ollar", {0, 1}, 1, false, true, ""},
            {"rep mpg", {0}, 0, false, true, "mpg rep78"},
            {"rep mpg", {0}, 0, false, false, ""},
            {"mil (mpg)", {0, 1}, 1, false, false, "mpg"},
            {"Make", {0, 1}, 0, true, true, "make"},
            {"MAKE", {0, 1}, 0, true, true, ""},
            {"MAKE", {0, 1}, 0, false, true, "make"},
            // A hidden label column is not searched.
            {"dollars", {0}, 0, false, true, ""},
            {"*oo*", {0}, 2, false, true, "headroom"},
            // A pattern matches a whole value, or a whole word of a label.
            {"p*", {0, 1}, 2, false, true, "price"},
            {"(*)", {0, 1}, 2, false, true, "mpg headroom"},
            {"(in.)", {0, 1}, 3, false, true, "headroom"},
            // A single quote is text like any other.
            {"o'b", {0}, 0, false, true, "o'brien"},
            {"it's", {1}, 1, false, true, "o'brien"},
            // Nothing to search in: no term passes.
            {"price", {}, 0, false, true, ""},
            {"price", {}, 0, false, false, ""},
        };
        vs_table t;
        for (const auto& c : cases) {
            OVHideShowVariablesFilter::search s;
            s.words = ov_search_terms(QString::fromLatin1(c.text));
            s.columns = c.columns;
            s.type = c.type;
            s.matchCase = c.matchCase;
            s.matchAny = c.matchAny;
            t.filter.setSearch(s);
            QVERIFY2(t.shown() == c.expected, (std::string(c.text) + " gave " + t.shown()).c_str());
        }
    }

    // The pause before a search grows with the variables: a second for
    // 600 in the Variables Manager's kind of window, a tenth for 60 that
    // the Data Editor's grid shows.
    void delays()
    {
        QCOMPARE(OVHideShowVariablesViewController::searchDelay(600), 1.0f);
        QCOMPARE(OVHideShowVariablesViewController::searchDelay(120), 0.2f);
        QVERIFY(qFuzzyCompare(OVDEVariablesViewController::searchDelay(60), 0.1f));
        QCOMPARE(OVDEVariablesViewController::searchDelay(0), 0.0f);
        vs_dataset d(600);
        QVERIFY(d.ds);
        vs_controller c;
        c.field.setText(QStringLiteral("v1"));
        QVERIFY(c.searchTimer()->isActive());
        QCOMPARE(c.searchTimer()->interval(), 1000);
        // Nothing is filtered until the pause is over; then once.
        QCOMPARE(c.filter.rowCount(), 6);
        QVERIFY(!c.handleControlTextDidChange(nullptr));
        emit c.field.returnPressed();
        QVERIFY(!c.searchTimer()->isActive());
        QCOMPARE(c.filter.rowCount(), 0);
    }

    // Dropped rows are trusted only as this list writes them.
    void droppedRows()
    {
        auto data = [](std::vector<int32_t> rows) {
            return QByteArray(reinterpret_cast<const char*>(rows.data()), static_cast<int>(rows.size() * sizeof(int32_t)));
        };
        QCOMPARE(de_vars_drop_rows(data({1, 3}), 5), std::vector<int32_t>({1, 3}));
        const struct {
            QByteArray bytes;
            int listed;
        } refused[] = {
            {QByteArray(), 5},        {QByteArray("abc"), 5},   {data({5}), 5},     {data({-1}), 5},
            {data({2, 1}), 5},        {data({1, 1}), 5},        {data({0, 1, 2}), 2},
            {data(std::vector<int32_t>(121, 0)), 200},
        };
        for (const auto& r : refused) QVERIFY(de_vars_drop_rows(r.bytes, r.listed).empty());
        std::vector<int32_t> many(120);
        for (int i = 0; i < 120; ++i) many[static_cast<size_t>(i)] = i;
        QCOMPARE(de_vars_drop_rows(data(many), 200).size(), size_t(120));
    }

    // The order command of a list's order: the rows between the in-place
    // runs, after the last row of the leading one.
    void orderCommand()
    {
        const struct {
            std::vector<int> positions;
            const char* expected;
        } cases[] = {
            {{1, 2, 4, 3, 5}, "order v4 v3, after(v2)"},
            {{1, 2, 3, 4, 5}, ""},
            {{}, ""},
            {{1}, ""},
            {{2, 1, 3, 4, 5}, "order v2 v1"},
            {{1, 2, 3, 5, 4}, "order v5 v4, after(v3)"},
            {{5, 4, 3, 2, 1}, "order v5 v4 v3 v2 v1"},
            {{1, 3, 4, 5, 2}, "order v3 v4 v5 v2, after(v1)"},
            // Positions past an unlisted variable are compared by rank.
            {{1, 2, 5, 4, 6}, "order v5 v4, after(v2)"},
        };
        for (const auto& c : cases) {
            std::vector<std::string> names;
            for (int p : c.positions) names.push_back("v" + std::to_string(p));
            QCOMPARE(QString::fromStdString(de_vars_order_command(c.positions, names)), QString::fromLatin1(c.expected));
        }
    }
};

namespace {

void vs_mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Pressed at the middle of w, moved dy down, released.
void vs_drag(QWidget* w, int dy)
{
    const QPoint at = w->rect().center();
    vs_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    vs_mouse(w, QEvent::MouseMove, at + QPoint(0, dy), Qt::LeftButton);
    vs_mouse(w, QEvent::MouseButtonRelease, at + QPoint(0, dy), Qt::NoButton);
}

}  // namespace

// The Data Editor's side pane: the divider between the list and the
// properties moves only by the handle image in the properties' header.
class DEPanesTest : public QObject {
    Q_OBJECT
private slots:
    void dividerMovesByHandleOnly()
    {
        OVDEVariablesContainerViewController c(nullptr);
        c.resize(250, 600);
        c.show();
        QApplication::processEvents();
        QSplitter* split = c.splitView();
        const int top = split->sizes().value(0);
        QVERIFY(top > 100);
        vs_drag(split->handle(1), 80);
        QCOMPARE(split->sizes().value(0), top);
        QWidget* thumb = c.splitViewThumb();
        QVERIFY(thumb);
        vs_drag(thumb, -80);
        QCOMPARE(split->sizes().value(0), top - 80);
        // The properties pane set later brings its own handle; the old one
        // no longer moves anything.
        auto* pane = new QWidget;
        auto* handle = new QWidget(pane);
        handle->resize(12, 9);
        c.setPropertySheet(pane, handle);
        QCOMPARE(c.propertySheetController(), pane);
        QCOMPARE(split->widget(1), pane);
        QApplication::processEvents();
        vs_drag(handle, 40);
        QCOMPARE(split->sizes().value(0), top - 40);
        // Collapsed and shown again.
        c.toggleAction();
        QVERIFY(c.propertiesCollapsed());
        c.toggleAction();
        QVERIFY(!c.propertiesCollapsed());
    }

    // Rows written by this list's own drag move; the same rows from any
    // other drag are refused and move nothing.
    void dropsOnlyFromThisList()
    {
        vs_dataset d(4);
        QVERIFY(d.ds);
        OVDEVariablesView list(nullptr);
        QCOMPARE(list.model()->rowCount(), 4);
        list.selectListedRows(3, 3);
        std::unique_ptr<QMimeData> mime(list.dragData({3}));
        const QByteArray rows = mime->data(QString::fromLatin1(DE_VARNUMS_MIME));
        QVERIFY(!list.acceptDrop(rows, 0, false));
        QCOMPARE(list.model()->index(0, DEV_NAME).data().toString(), QStringLiteral("v1"));
        QVERIFY(list.acceptDrop(rows, 0, true));
        QCOMPARE(list.model()->index(0, DEV_NAME).data().toString(), QStringLiteral("v4"));
        QCOMPARE(list.selectedListedRows(), std::vector<int>({0}));
        QCOMPARE(mime->text(), QStringLiteral("v4"));
    }
};

int run_var_search_units(int argc, char** argv)
{
    VarSearchTest t;
    DEPanesTest p;
    return QTest::qExec(&t, argc, argv) | QTest::qExec(&p, argc, argv);
}

#include "var_search_qtest.moc"
