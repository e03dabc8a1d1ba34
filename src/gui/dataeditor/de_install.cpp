/*
 * Hands the rest of the program its ways into the Data Editor: function tables for printing, the
 * Window menu and engine commands, and the verbs of scripted sessions. de_install fills the tables
 * and runs the installers of the editor's parts. Print hooks receive the grid view as a void
 * pointer and turn it back on each call, while script verbs look their grid up by path and report
 * a bad word through kit_script_fail. The lambdas keep no window of their own, so a window opened
 * or closed later needs no second registration.
 */
#include "gui/dataeditor/de_install.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "dataeditor/de_cells.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_print.h"
#include "gui/cmd/de_cmd_hooks.h"
#include "gui/dataeditor/de_controller.h"
#include "gui/dataeditor/de_filter_window.h"
#include "gui/dataeditor/de_findbar.h"
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_menubar.h"
#include "gui/dataeditor/de_snapshots.h"
#include "gui/dataeditor/de_toolbar.h"
#include "gui/dataeditor/de_props.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/print_grid.h"
#include "gui/main/vars_refresh.h"
#include "gui/shell/widgets/gradient_box.h"
#include "gui/shell/window_menu.h"

namespace {

// The pointer must be the view that owner_of handed out as grid. The static_cast checks nothing,
// so any other kind of pointer would be read as a view.
OVDataEditorGridView* dei_view(void* grid) { return static_cast<OVDataEditorGridView*>(grid); }
// The result can be null for a view that has no grid. busy and owner_of test for that, while hooks
// such as has_selection dereference it at once and so count on a view that owner_of has accepted.
deGrid* dei_grid(void* grid) { return dei_view(grid)->grid(); }

// None of these lambdas captures anything: what they need arrives through the grid argument, so
// one table serves whichever view is printing.
void dei_fill_print_hooks()
{
    de_grid_hooks_t& h = de_grid_hooks;
    h.busy = [](void* grid) {
        const deGrid* g = dei_grid(grid);
        // A view without a grid counts as busy, and that test has to stand before the two flags
        // are read.
        return !g || g->filter_busy || g->creating;
    };
    // A lone current cell is no selection; rows, columns or a block are told by any other kind.
    h.has_selection = [](void* grid) { return dei_grid(grid)->sel.kind != DE_SEL_CELL; };
    // Pages, their rows and the columns packed onto them are the grid
    // record's own layout.
    h.sel_rows = [](void* grid) { return deg_print_sel_rows(dei_grid(grid)); };
    h.sel_last_row = [](void* grid) { return deg_print_last_row(dei_grid(grid)); };
    h.rows_per_page = [](void* grid, double page_h) { return static_cast<int>(deg_print_rows_per_page(dei_grid(grid), page_h)); };
    h.row_pages = [](void* grid, double page_h, bool sel_only) {
        // The grid record counts pages in 64 bits and the hook returns an int, so 3000000000 pages
        // are reported as 2147483647 instead of wrapping to a negative number. total_pages does
        // the same.
        return static_cast<int>(std::min<int64_t>(INT32_MAX, deg_print_row_pages(dei_grid(grid), page_h, sel_only)));
    };
    // A page too narrow for any data still reports one character, so the caller sees neither zero
    // nor a negative width.
    h.page_chars = [](void* grid, double page_w) { return std::max(1, static_cast<int>(deg_print_data_width(dei_grid(grid), page_w))); };
    // The unnamed last flag has no effect on how columns are packed, here or in total_pages and
    // page_columns.
    h.column_pages = [](void* grid, double page_w, bool sel_only, bool) {
        return static_cast<int>(deg_print_col_pages(dei_grid(grid), page_w, sel_only));
    };
    h.total_pages = [](void* grid, double page_h, double page_w, bool sel_only, bool) {
        return static_cast<int>(std::min<int64_t>(INT32_MAX, deg_print_pages(dei_grid(grid), page_h, page_w, sel_only)));
    };
    h.page_columns = [](void* grid, double page_w, int page, char* buf, int size, bool sel_only, bool) {
        std::string cols;
        // On false the buffer is left untouched, so the caller has to look at the result before
        // reading it. On true snprintf ends the text within size, and a longer list arrives cut to
        // size - 1 bytes.
        if (!deg_print_page_cols(dei_grid(grid), page_w, page, &cols, sel_only)) return false;
        snprintf(buf, static_cast<size_t>(size), "%s", cols.c_str());
        return true;
    };
    // With top_row 101, print row 105 is asked as page row 105 - 101 + 1 = 5. The grid itself is
    // not scrolled for it. obs and var are written on every call, so neither may be null.
    h.cell_text = [](void* grid, int64_t row, int column, char* buf, int size, int64_t* obs, int* var) {
        deGrid* g = dei_grid(grid);
        deg_cell_out out;
        // A print row is absolute; the cell text is asked by a row of the page.
        deg_cell_display_text(g, column, static_cast<int32_t>(row - g->top_row + 1), true, &out);
        snprintf(buf, static_cast<size_t>(size), "%s", out.text.c_str());
        *obs = out.obs;
        *var = out.var;
        return out.left;
    };
    h.fit_text = [](void* grid, double page_w, char* text) {
        // A fitted title is never longer than the one given, so it goes
        // back into the caller's buffer.
        std::string t = text;
        const size_t was = t.size();
        deg_print_fit_title(dei_grid(grid), page_w, &t);
        // The hook gets no buffer size, so the given title's own length is the only room known: a
        // 20-byte title leaves place for 20 bytes and the ending zero. A longer result is dropped
        // and the caller's text stays as it was.
        if (t.size() <= was) memcpy(text, t.c_str(), t.size() + 1);
    };
    h.column_color = [](void* grid, int column) { return dei_view(grid)->columnColor(column); };
    h.line_color = [](void*) { return qRgb(227, 227, 227); };
    h.char_width = [](void* grid) { return dei_grid(grid)->char_width; };
    // The first column edge serves as a width because the observation column starts at zero.
    h.obs_column_width = [](void* grid) { return dei_grid(grid)->col_edges[0]; };
    // A pitch of zero is reported as 1, so a division of the page height by it stays defined.
    h.row_height = [](void* grid) { return std::max(1, dei_grid(grid)->row_pitch); };
    h.text_offset = [](void* grid) { return dei_grid(grid)->text_pad; };
    h.observations = [](void* grid) { return static_cast<int64_t>(dei_grid(grid)->nrows); };
    h.display_width = [](void* grid, int column) { return deg_col_width(dei_grid(grid), column); };
    h.column_name = [](void* grid, int column) {
        return QString::fromStdString(deg_column_name(dei_grid(grid), column));
    };
    h.owner_of = [](QWidget* view, de_print_owner* out) {
        auto* v = qobject_cast<OVDataEditorGridView*>(view);
        // The File menu's Print hands over the Data Editor's window: its
        // grid prints, as the window's own Print does.
        if (!v && view) v = view->findChild<OVDataEditorGridView*>();
        // This refusal is what lets the other hooks dereference the grid untested. It comes before
        // out is written, so a false result leaves out as it was.
        if (!v || !v->grid()) return false;
        out->grid = v;
        out->font = v->font();
        out->yadjust = 0;
        out->window = v->window();
        return true;
    };
}

// Callers use the result without a test, so they rely on kit_script_fail not returning. The
// lookup's own reason is passed on when there is one; an empty reason means that the object found
// is of another kind.
OVDataEditorGridView* dei_need_grid(const std::string& path)
{
    std::string why;
    auto* v = qobject_cast<OVDataEditorGridView*>(kit_object_find(path, &why));
    if (!v) kit_script_fail(why.empty() ? path + " is not the Data Editor's grid" : why);
    return v;
}

// The whole word has to be a number: strtod's end pointer still at the start means no digits, and
// anything left after it means trailing text. "1e3" gives 1000, "12px" is refused.
double dei_number(const std::string& w, const char* verb)
{
    char* end = nullptr;
    const double x = strtod(w.c_str(), &end);
    if (end == w.c_str() || *end) kit_script_fail(std::string(verb) + " needs a number, not " + w);
    return x;
}

// Reads the resident size that Linux reports for this process. For "VmRSS:   5120 kB" the six
// characters of the name are skipped, and atol passes the blanks and stops at the unit, giving
// 5120. Without the file or the line the result is -1.
long dei_rss_kb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return atol(line.c_str() + 6);
    return -1;
}

// The benchmark's walk over the grid: page and wheel steps, then the knob
// dragged to the end, each painted at once.
std::string dei_bench(const std::vector<std::string>& w)
{
    if (w.size() != 2) kit_script_fail("degrid_bench needs the grid and a number of steps");
    OVDataEditorGridView* v = dei_need_grid(w[0]);
    const long steps = static_cast<long>(dei_number(w[1], "degrid_bench"));
    // A reference to the view's own record, which each paint updates, so the clear below and the
    // reads after every step work on live figures.
    de_paint_stats& st = v->paintStats();
    // A window just opened paints once the platform has shown it.
    for (int i = 0; i < 500 && de_open_to_paint_ms() < 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Paints up to here, the window's first ones included, are dropped, so the percentiles cover
    // only the steps below.
    st.paint_ms.clear();
    bool counted = true;
    auto paint = [&] {
        // repaint draws before it returns. update would put the paint off and could merge several
        // steps into one, leaving nothing to time per step.
        v->repaint();
        // The two counters describe the last paint only and must be compared right after it. One
        // mismatch makes counted false for the rest of the run.
        counted = counted && st.last_cells_read == st.last_visible;
    };
    QElapsedTimer clock;
    clock.start();
    for (long i = 0; i < steps; ++i) {
        deg_page_down(v->grid(), false);
        // The page step acts on the grid record alone, so the bars are brought up to date here;
        // the wheel and knob steps go through the view.
        v->updateScrollBars();
        paint();
    }
    for (long i = 0; i < steps; ++i) {
        v->wheelBy(0, -1);
        paint();
    }
    // The knob always takes 100 steps, from 0.01 to 1.0, whatever number was asked for. With 50
    // steps the run repaints 50 + 50 + 100 = 200 times.
    for (int i = 1; i <= 100; ++i) {
        v->dragKnob(Qt::Vertical, i / 100.0);
        paint();
    }
    const double total = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // Sorted as a copy, so the view's record keeps its paint order.
    std::vector<double> ms = st.paint_ms;
    std::sort(ms.begin(), ms.end());
    // The index is the fraction of the count, cut to a whole number and held inside the list: of
    // 200 times, p50 is index 100 and p99 index 198. An empty list gives 0.
    auto pct = [&ms](double p) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))]; };
    char buf[256];
    snprintf(buf, sizeof buf,
             "open_to_paint_ms %.3f paints %zu total_ms %.1f p50_ms %.3f p99_ms %.3f max_ms %.3f cells %s top %d nrows %d\n",
             de_open_to_paint_ms(), ms.size(), total, pct(0.5), pct(0.99), ms.empty() ? 0.0 : ms.back(),
             counted ? "visible" : "MORE", v->grid()->top_row, v->grid()->nrows);
    return buf;
}

// degrid_keys GRID KEY STEPS: the key held, each press handled as the
// user's is and the grid painted at once; one frame is a press and its
// paint.
std::string dei_keys_bench(const std::vector<std::string>& w)
{
    if (w.size() != 3) kit_script_fail("degrid_keys needs the grid, a key and the steps");
    OVDataEditorGridView* v = dei_need_grid(w[0]);
    bool ok = false;
    // The word is a Qt key name without its prefix, so "Down" is looked up as "Key_Down". Case
    // counts.
    const int key = QMetaEnum::fromType<Qt::Key>().keyToValue(("Key_" + w[1]).c_str(), &ok);
    if (!ok) kit_script_fail("no key " + w[1]);
    const long steps = static_cast<long>(dei_number(w[2], "degrid_keys"));
    std::vector<double> ms;
    // A negative count turned into size_t would ask for an enormous reserve, hence the floor at
    // zero.
    ms.reserve(static_cast<size_t>(std::max(0L, steps)));
    QElapsedTimer clock;
    for (long i = 0; i < steps; ++i) {
        // start also restarts a running clock, so each entry holds one press and its paint.
        clock.start();
        // Marked as auto-repeat, as from a held key, and no release is sent. sendEvent returns
        // once the press has been handled, so the repaint shows its effect.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(v, &press);
        v->repaint();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // In short runs p99 is the maximum itself: of ten times, 9.9 is cut to index 9, the last one.
    auto pct = [&ms](double p) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))]; };
    char buf[200];
    snprintf(buf, sizeof buf, "keys_frames %zu frame_p50_ms %.3f frame_p99_ms %.3f frame_max_ms %.3f cur_row %d\n", ms.size(),
             pct(0.5), pct(0.99), ms.empty() ? 0.0 : ms.back(), v->grid()->cur.row);
    return buf;
}

const kit_front_route de_fronts[] = {{"DataEditor", {"command edit", "command browse"}}};

}  // namespace

// May run before any Data Editor window exists, since the lambdas below ask sharedInstance each
// time they are called and allow for null.
void de_install()
{
    gui_de_hooks.open = de_open_from_command;
    mw_de_after_command = de_after_command;
    shell_set_data_editor({[] {
                               OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
                               // Three answers: -1 for no window or no grid, 1 for a grid that can
                               // be edited, 0 for one that can only be browsed.
                               if (!w || !w->gridView()->grid()) return -1;
                               return w->gridView()->grid()->editable ? 1 : 0;
                           },
                           de_window_front,
                           [] {
                               OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
                               // w is tested first because with no editor and no key window two
                               // nulls would compare equal, and the editor would seem to be in
                               // front.
                               return w && kit_key_window() == w;
                           },
                           [] {
                               OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
                               return w ? w->windowTitle() : QString();
                           }});
    dei_fill_print_hooks();
    de_controller_install();
    // Handed over rather than called, as the fill needs the menu bar that the kit passes to it.
    kit_menu_bar_observe(de_menubar_fill);
    de_findbar_install();
    de_filter_window_install();
    de_snapshots_install();
    de_props_install_script();
    de_var_panes_install();
    de_toolbar_install_script();

    // DataEditor/toolbar/<id> is the toolbar's button of that item.
    kit_script_kind_add("DataEditor", {[](QWidget* window, const std::string& rest) -> QObject* {
                                           auto* w = qobject_cast<OVDataEditorWindowController*>(window);
                                           // rfind with position 0 is a starts-with test. The
                                           // prefix is nine characters long, so "findView/next"
                                           // leaves "next" as the name to find below.
                                           if (w && rest.rfind("findView/", 0) == 0) {
                                               // The find bar's parts, by outlet.
                                               OVDataEditorFindViewController* bar = OVDataEditorFindViewController::of(w, false);
                                               if (!bar) return nullptr;
                                               const QString name = QString::fromStdString(rest.substr(9));
                                               if (QObject* o = bar->findView()->findChild<QObject*>(name)) return o;
                                               return nullptr;
                                           }
                                           if (!w || rest.rfind("toolbar/", 0) != 0) return nullptr;
                                           QAction* a = w->toolbarItem(QString::fromStdString(rest.substr(8)));
                                           // A script acts on a widget, so the action is exchanged
                                           // for the button that shows it in the toolbar.
                                           return a ? w->toolbar()->widgetForAction(a) : nullptr;
                                       },
                                       nullptr, nullptr});
    kit_script_add_state([](QObject* o, std::string* text) {
        auto* v = qobject_cast<OVDataEditorGridView*>(o);
        // False declines an object that is not a grid and leaves the text alone.
        if (!v) return false;
        *text = v->scriptState();
        return true;
    });
    // knob OBJECT FRACTION [h]: a scroll bar's knob dragged to that point.
    kit_script_verb_add("knob", [](const std::vector<std::string>& w) -> std::string {
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "h")) kit_script_fail("knob needs the grid, a fraction and [h]");
        dei_need_grid(w[0])->dragKnob(w.size() == 3 ? Qt::Horizontal : Qt::Vertical, dei_number(w[1], "knob"));
        return {};
    });
    // click|dclick|rclick DataEditor/gridView ROW COL [shift] [ctrl]: the
    // cell's centre (row or column 0: the header or the row stubs).
    kit_script_click_add([](QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers* mods) {
        auto* v = qobject_cast<OVDataEditorGridView*>(w);
        // Other widgets are declined, not failed: the outline of the properties pane has a click
        // handler of its own.
        if (!v || words.size() < 2) return false;
        const long row = static_cast<long>(dei_number(words[0], "click")), col = static_cast<long>(dei_number(words[1], "click"));
        for (size_t i = 2; i < words.size(); ++i) {
            // The flags are or-ed in, so shift and ctrl combine in either order.
            if (words[i] == "shift") *mods |= Qt::ShiftModifier;
            else if (words[i] == "ctrl") *mods |= Qt::ControlModifier;
            else kit_script_fail("click on the grid takes shift and ctrl, not " + words[i]);
        }
        if (!OVDataEditorGridInput::cellPoint(v, row, col, at)) kit_script_fail("the grid does not show row " + words[0] + " column " + words[1]);
        return true;
    });
    // drag DataEditor/gridView R1 C1 R2 C2: pressed on one cell, moved to
    // the other, released.
    kit_script_verb_add("drag", [](const std::vector<std::string>& w) -> std::string {
        // The word count alone decides: three words go to the variable panes, five to the grid.
        if (w.size() == 3) return de_var_panes_drag(w);
        if (w.size() != 5) kit_script_fail("drag needs the grid and two cells");
        OVDataEditorGridView* v = dei_need_grid(w[0]);
        QPoint from, to;
        // Both points are worked out before any event is sent, so an unseen second cell cannot
        // leave the grid with a button held down.
        if (!OVDataEditorGridInput::cellPoint(v, static_cast<long>(dei_number(w[1], "drag")), static_cast<long>(dei_number(w[2], "drag")), &from) ||
            !OVDataEditorGridInput::cellPoint(v, static_cast<long>(dei_number(w[3], "drag")), static_cast<long>(dei_number(w[4], "drag")), &to))
            kit_script_fail("the grid does not show both cells");
        auto send = [v](QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
            QMouseEvent e(t, QPointF(p), QPointF(v->mapToGlobal(p)), b, bs, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move has no button as its cause but names the left one as held, which is what marks it
        // as a drag. The release is the reverse: caused by the left button, with none held after
        // it.
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return {};
    });
    kit_script_verb_add("degrid_bench", dei_bench);
    kit_script_verb_add("degrid_keys", dei_keys_bench);
    kit_script_verb_add("degrid_rss", [](const std::vector<std::string>&) -> std::string {
        return "rss_kb " + std::to_string(dei_rss_kb()) + "\n";
    });
}
