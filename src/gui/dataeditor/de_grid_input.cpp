/*
 * Translates Qt's key, mouse, wheel, gesture and drop events into calls on the grid record, then
 * shows the result. Key and click paths end alike: syncEditor brings the in-cell editor in line
 * with the record, then afterScroll runs and currentCellChanged goes out. A plain press starts a
 * drag, moves feed dragTo, and a pointer outside the cells keeps a timer loop of autoscroll and
 * dragTo going until the button is released. The drag state is one record for the whole program,
 * not one per view. Zoom takes another path: it writes the font preference and leaves the grid
 * alone.
 */
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_controller.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "dataeditor/de_cells.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_keys.h"
#include "gui/dataeditor/de_cell_editor.h"
#include "gui/dataeditor/de_grid_menu.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/shell/prefs_defaults.h"

namespace {

// A drag extends the selection only when the cell under the mouse changes;
// the automatic scroll re-arms itself while the button stays down outside.
struct dgi_state {
    // Absolute cell the drag last reached; a press seeds it with the anchor.
    de_cell last_drag{0, 0};
    // Set by a press without Shift or Ctrl and cleared by the release; the timer tests it before
    // it scrolls.
    bool dragging = false;
    // Keeps one shot pending at a time, however many moves arrive meanwhile.
    bool timer_armed = false;
    QPoint last_point;
};
dgi_state dgi;

// Padding above and below, the text and one pixel more: with cell_pad 2 and text_height 14 a row
// takes 19.
double dgi_row_pitch(const deGrid* g) { return 2 * g->cell_pad + 1 + g->text_height; }
// The header is one row pitch high, so with top_margin 3 and a pitch of 19 the data begin at y 22.
double dgi_header_bottom(const deGrid* g) { return g->top_margin + dgi_row_pitch(g); }
double dgi_stub_edge(const deGrid* g) { return g->col_edges[0] + 1; }

// The cell a drag reaches: inside the data cells only (unless from the
// timer or with whole rows or columns selected), else clamped to the
// visible ones.
bool dgi_drag_hit(const deGrid* g, QPoint p, double width, double height, bool from_timer, de_cell* out)
{
    const double x = p.x(), y = p.y();
    const bool lines = g->sel.kind == DE_SEL_COLS || g->sel.kind == DE_SEL_ROWS;
    // This strict path has no clamping: a point over the header, the stubs or outside the view is
    // no hit, and the selection stays as it was.
    if (!from_timer && !lines) {
        if (x < dgi_stub_edge(g) || y < dgi_header_bottom(g) || x >= width || y >= height) return false;
        int32_t c = 0, r = 0;
        if (!deg_hit_test_abs(g, x, y, &c, &r)) return false;
        *out = de_cell{c, r};
        return true;
    }
    // Starts at the last visible column, which stands when the point lies right of every edge.
    int32_t vc = g->vis_cols;
    if (x < dgi_stub_edge(g)) vc = 1;
    else
        for (int32_t i = 1; i <= g->vis_cols; ++i)
            if (x <= g->col_edges[i] - 1) {
                vc = i;
                break;
            }
    int32_t vr = std::max(1, g->vis_rows);
    const double P = dgi_row_pitch(g);
    // Row m ends m + 1 pitches down because the header takes the first. With pitch 19 and
    // top_margin 3, row 1 reaches y 40 and y 41 falls in row 2.
    if (y < dgi_header_bottom(g)) vr = 1;
    else
        for (int32_t m = 1; m <= g->vis_rows; ++m)
            if (y <= P * (m + 1) + g->top_margin - 1) {
                vr = m;
                break;
            }
    // From a place in the view to an absolute cell: left_col 5 with the third visible column gives
    // column 7.
    const de_cell c{g->left_col + vc - 1, g->top_row + vr - 1};
    // With whole columns (or, below, rows) selected, a move over the anchor's own line is no hit;
    // a call from the timer skips this test.
    if (!from_timer && g->sel.kind == DE_SEL_COLS && c.col == g->anchor.col) return false;
    if (!from_timer && g->sel.kind == DE_SEL_ROWS && c.row == g->anchor.row) return false;
    *out = c;
    return true;
}

// Key codes of the grid for Qt's keys; 0 for a key the grid leaves alone.
int32_t dgi_key_code(int key)
{
    switch (key) {
    case Qt::Key_Tab: return DE_KEY_TAB;
    case Qt::Key_Backtab: return DE_KEY_BACKTAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return DE_KEY_RETURN;
    case Qt::Key_Escape: return DE_KEY_ESCAPE;
    // Backspace and Delete have separate codes: DE_KEY_DELETE is Backspace, and Qt's Delete is the
    // forward one.
    case Qt::Key_Backspace: return DE_KEY_DELETE;
    case Qt::Key_Delete: return DE_KEY_FORWARD_DELETE;
    case Qt::Key_Up: return DE_KEY_UP;
    case Qt::Key_Down: return DE_KEY_DOWN;
    case Qt::Key_Left: return DE_KEY_LEFT;
    case Qt::Key_Right: return DE_KEY_RIGHT;
    case Qt::Key_Home: return DE_KEY_HOME;
    case Qt::Key_End: return DE_KEY_END;
    case Qt::Key_PageUp: return DE_KEY_PAGE_UP;
    case Qt::Key_PageDown: return DE_KEY_PAGE_DOWN;
    default: return 0;
    }
}

}  // namespace

void OVDataEditorGridInput::syncEditor(OVDataEditorGridView* v, bool focus)
{
    deGrid* g = v->g_;
    if (!g) return;
    auto* ed = v->editor_;
    // The record's flag alone is not enough: browse mode or a cell that takes no edit keeps the
    // editor closed.
    const bool open = g->editing && g->editable && !deg_cur_cell_not_editable(g);
    // The text is loaded only on the change from hidden to shown, so a call during an edit does
    // not overwrite what has been typed.
    if (open && !ed->isVisible()) {
        ed->setFont(v->font_);
        ed->setStringValue(QString::fromStdString(g->edit_text));
        ed->show();
        v->placeEditor();
        if (focus) ed->setFocus(Qt::OtherFocusReason);
    } else if (!open && ed->isVisible()) {
        ed->hide();
        if (focus) v->setFocus(Qt::OtherFocusReason);
    }
}

bool OVDataEditorGridInput::handleKey(OVDataEditorGridView* v, int32_t key, uint32_t flags)
{
    deGrid* g = v->g_;
    if (!g) return false;
    de_key_ui ui;
    ui.ctx = v;
    // The lambda captures nothing, so the view reaches it through ctx. The false asks to drop the
    // selection, not keep it.
    ui.drop_selection = [](void* ctx) { OVDataEditorGridMenu::handleDropKeep(static_cast<OVDataEditorGridView*>(ctx), false); };
    // False means the record did not take the key; nothing is refreshed, and keyPress goes on to
    // try it as typing.
    if (!deg_key_command(g, key, flags, &ui)) return false;
    syncEditor(v);
    v->selectRefusedEdit();
    v->afterScroll();
    emit v->currentCellChanged();
    return true;
}

void OVDataEditorGridInput::keyPress(OVDataEditorGridView* v, QKeyEvent* e)
{
    deGrid* g = v->g_;
    // An ignored event is offered by Qt to the parent widget.
    if (!g || g->editing) return e->ignore();
    // While a search runs the grid takes no keys; Escape stops the search.
    if (g->find_busy) {
        if (e->key() == Qt::Key_Escape) g->find_cancel = 1;
        return e->accept();
    }
    int32_t k = dgi_key_code(e->key());
    uint32_t f = 0;
    Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) f |= DE_MOD_SHIFT;
    if (m & Qt::ControlModifier) {
        // Ctrl with an arrow goes to the ends: Up and Down those of the
        // current column, Left and Right those of the current row; with
        // Home or End it is the keys' own Control; with anything else it
        // belongs to the menus.
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: f |= DE_MOD_CONTROL; break;
        // The arrow is replaced by plain Home or End, without the Control flag that Ctrl+Home and
        // Ctrl+End carry; Shift, if held, is still passed on.
        case Qt::Key_Left: k = DE_KEY_HOME; break;
        case Qt::Key_Right: k = DE_KEY_END; break;
        case Qt::Key_Home:
        case Qt::Key_End: f |= DE_MOD_CONTROL; break;
        default: return e->ignore();
        }
    }
    const bool f2 = e->key() == Qt::Key_F2;
    // Function keys pass on to the window, except F2, which has no grid code and so reaches the
    // edit step below.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F35 && !f2) return e->ignore();
    if (f2) g->edit_keeps_text = 1;
    if (k && handleKey(v, k, f)) return e->accept();
    const QString text = e->text();
    // The first character decides: keys such as Escape give a control character or no text, which
    // does not count as typing.
    const bool typed = !text.isEmpty() && text[0].isPrint();
    if ((typed || f2) && g->editable && !deg_cur_cell_not_editable(g) && kit_pref_bool("editTypeToBeginEdit")) {
        // A typed character opens an empty edit and the same event is then sent to the editor, so
        // pressing 7 leaves 7 in it. F2 opens with the cell's present text and sends nothing.
        v->beginEdit(f2 ? QString::fromStdString(g->edit_text) : QString());
        if (typed) QApplication::sendEvent(v->editor_, e);
        return e->accept();
    }
    // A key that means nothing here, such as Shift alone, goes on without a sound. The beep is for
    // a key the record declined or an edit that may not begin.
    if (!k && !typed && !f2) return e->ignore();
    gui_kit_beep();
    e->accept();
}

void OVDataEditorGridInput::mousePress(OVDataEditorGridView* v, QMouseEvent* e)
{
    v->setFocus(Qt::MouseFocusReason);
    deGrid* g = v->g_;
    if (!g || e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    // A refused edit keeps its cell: the click goes nowhere else.
    if (v->editor_->isVisible() && !v->commitEdit(-1)) return;
    const bool extend = e->modifiers() & Qt::ShiftModifier, toggle = e->modifiers() & Qt::ControlModifier;
    if (deg_click_cell(g, p.x(), p.y(), extend, toggle)) {
        syncEditor(v);
        v->afterScroll();
        emit v->currentCellChanged();
    }
    // A Shift or Ctrl click changes the selection once and starts no drag.
    dgi.dragging = !extend && !toggle;
    // Seeded with the anchor, so small moves inside the pressed cell do not count as a drag.
    dgi.last_drag = g->anchor;
}

// Follows the plain left click of mousePress but touches neither the focus nor the drag state, so
// the context menu can use it to move the current cell.
void OVDataEditorGridInput::clickAt(OVDataEditorGridView* v, QPoint p)
{
    deGrid* g = v->g_;
    if (!g) return;
    if (v->editor_->isVisible() && !v->commitEdit(-1)) return;
    if (!deg_click_cell(g, p.x(), p.y(), false, false)) return;
    syncEditor(v);
    v->afterScroll();
    emit v->currentCellChanged();
}

void OVDataEditorGridInput::selectAll(OVDataEditorGridView* v)
{
    deGrid* g = v->g_;
    if (!g) return;
    deg_show_current_cell(g);
    // The lower bounds of 1 keep the block at least one cell large when there are no variables or
    // no rows.
    g->sel = de_sel{DE_SEL_BLOCK, 1, 1, std::max(1, detv_count(g->tracked)), std::max(1, g->nrows)};
    deg_layout(g);
    v->afterScroll();
    emit v->currentCellChanged();
}

void OVDataEditorGridInput::dragTo(OVDataEditorGridView* v, QPoint p, bool from_timer)
{
    deGrid* g = v->g_;
    if (!g) return;
    // Stored even when the point hits no cell: a mouse resting outside sends no moves, and
    // autoscroll works from this point.
    dgi.last_point = p;
    de_cell c;
    if (dgi_drag_hit(g, p, v->width(), v->height(), from_timer, &c) &&
        (c.col != dgi.last_drag.col || c.row != dgi.last_drag.row)) {
        if (deg_drag_select(g, c)) {
            v->afterScroll();
            emit v->currentCellChanged();
        }
        // Noted even when the record changes nothing, so the same cell is not tried again on each
        // move.
        dgi.last_drag = c;
    }
    const bool right = p.x() > v->width(), left = p.x() < dgi_stub_edge(g);
    const bool below = p.y() > v->height(), above = p.y() < dgi_header_bottom(g);
    // Selected rows already span the width and selected columns the height, so each scrolls along
    // its other axis only.
    const bool across = (right || left) && g->sel.kind != DE_SEL_ROWS;
    const bool down = (below || above) && g->sel.kind != DE_SEL_COLS;
    if ((across || down) && !dgi.timer_armed) {
        dgi.timer_armed = true;
        QPointer<OVDataEditorGridView> guard(v);
        QTimer::singleShot(100, v, [guard] {
            // Cleared before autoscroll, whose closing dragTo can then arm the next shot: one
            // scroll step about every 100 ms.
            dgi.timer_armed = false;
            if (guard && dgi.dragging) autoscroll(guard);
        });
    }
}

void OVDataEditorGridInput::autoscroll(OVDataEditorGridView* v)
{
    deGrid* g = v->g_;
    // The button is asked for directly, since no mouse event accompanies a timer shot.
    if (!g || !(QApplication::mouseButtons() & Qt::LeftButton)) return;
    const QPoint p = dgi.last_point;
    const int32_t K = std::max(1, detv_count(g->tracked));
    if (g->sel.kind == DE_SEL_BLOCK || g->sel.kind == DE_SEL_COLS || g->sel.kind == DE_SEL_CELL) {
        if (p.x() > v->width()) g->left_col = std::min(K, g->left_col + 1);
        else if (p.x() < dgi_stub_edge(g)) g->left_col = std::max(1, g->left_col - 1);
    }
    if (g->sel.kind == DE_SEL_BLOCK || g->sel.kind == DE_SEL_ROWS || g->sel.kind == DE_SEL_CELL) {
        double d = 0;
        int sign = 0;
        if (p.y() > v->height()) d = p.y() - v->height(), sign = 1;
        else if (p.y() < dgi_header_bottom(g)) d = dgi_header_bottom(g) - p.y(), sign = -1;
        // Speed grows with the distance outside: 30 pixels move one row, 60 two and 100 eight. At
        // top_row 995 of 1000, a step of eight stops at 1000.
        const int step = d < 40 ? 1 : d < 80 ? 2 : 8;
        if (sign) g->top_row = std::clamp(g->top_row + sign * step, 1, std::max(1, g->nrows));
    }
    // The layout comes first because dragTo reads the visible columns and their edges.
    deg_layout(g);
    v->afterScroll();
    // Passing true clamps the point to the visible cells, so the selection follows the scroll to
    // the edge.
    dragTo(v, p, true);
}

void OVDataEditorGridInput::mouseMove(OVDataEditorGridView* v, QMouseEvent* e)
{
    if (!v->g_ || !dgi.dragging || !(e->buttons() & Qt::LeftButton)) return;
    // Holding Shift or Ctrl during a drag suspends it without ending it.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    dragTo(v, e->position().toPoint(), false);
}

// A shot still pending fires after this but scrolls nothing.
void OVDataEditorGridInput::mouseRelease(OVDataEditorGridView*, QMouseEvent*) { dgi.dragging = false; }

void OVDataEditorGridInput::mouseDoubleClick(OVDataEditorGridView* v, QMouseEvent* e)
{
    deGrid* g = v->g_;
    if (!g || e->button() != Qt::LeftButton) return;
    const QPointF p = e->position();
    const double s = dgi_stub_edge(g), h = dgi_header_bottom(g);
    // Variable 0 means the current column holds none; the pointer has to be in the header, right
    // of the stubs.
    if (deg_col_to_var(g, g->cur.col) == 0 && p.x() > s && p.y() < h) {
        // A new variable in the empty column; browse mode refuses it.
        if (!g->editable) return gui_kit_beep();
        de_open_dialog("generate", "generate_dta", "");
        return;
    }
    // The header above a variable, like the stubs, does nothing on a double click.
    if (p.x() > s && p.y() < h) return;
    if (p.x() >= s) {
        int32_t c = 0, r = 0;
        if (!g->editable) return gui_kit_beep();
        // The point must lie on the current cell, as that is the cell whose edit_text opens.
        if (deg_hit_test_abs(g, p.x(), p.y(), &c, &r) && c == g->cur.col && r == g->cur.row &&
            !deg_cur_cell_not_editable(g)) {
            g->edit_keeps_text = 1;
            v->beginEdit(QString::fromStdString(g->edit_text));
        }
    }
}

void OVDataEditorGridInput::magnify(OVDataEditorGridView* v, double m)
{
    if (m == 0) return;
    QFont f = prefs_font("dataEditorFont");
    const double size = (m + 1) * f.pointSizeF();
    // Only shrinking is refused: 5.5 points at -0.1 would be 4.95 and stays, while a 4 point font
    // may still grow to 4.4.
    if (size < 5 && m < 0) return;
    f.setPointSizeF(size);
    prefs_set_font("dataEditorFont", f);
    (void)v;
}

bool OVDataEditorGridInput::wheel(OVDataEditorGridView* v, QWheelEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) return false;
    const int dy = e->angleDelta().y();
    // One step per event, whatever the angle; a purely sideways turn is accepted without zooming.
    if (dy) magnify(v, dy > 0 ? 0.1 : -0.1);
    e->accept();
    return true;
}

bool OVDataEditorGridInput::gesture(OVDataEditorGridView* v, QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* n = static_cast<QNativeGestureEvent*>(e);
        if (n->gestureType() != Qt::ZoomNativeGesture) return false;
        // A native zoom reports small changes and each is applied as it comes.
        magnify(v, n->value());
        return true;
    }
    if (e->type() != QEvent::Gesture) return false;
    auto* ge = static_cast<QGestureEvent*>(e);
    if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
        // A pinch is applied once, when it ends: a total scale of 1.25 gives a magnification of
        // 0.25.
        if (pinch->state() == Qt::GestureFinished) magnify(v, pinch->totalScaleFactor() - 1);
        ge->accept(pinch);
        return true;
    }
    return false;
}

bool OVDataEditorGridInput::isDroppablePath(const QString& path)
{
    // Only what follows the last dot counts: a.b.dta passes and a.DTA does not.
    return QFileInfo(path).suffix() == QStringLiteral("dta");
}

namespace {

// The first local file of a drop, its links resolved, when the grid takes it.
QString dgi_dropped_path(const QMimeData* m)
{
    if (!m || !m->hasUrls()) return {};
    for (const QUrl& u : m->urls()) {
        if (!u.isLocalFile()) continue;
        QFileInfo fi(u.toLocalFile());
        // The link is followed before the extension is tested, so the target's name decides and
        // not the link's.
        const QString real = fi.isSymLink() ? fi.symLinkTarget() : fi.absoluteFilePath();
        if (OVDataEditorGridInput::isDroppablePath(real)) return real;
    }
    return {};
}

}  // namespace

void OVDataEditorGridInput::dragEnter(OVDataEditorGridView*, QDragEnterEvent* e)
{
    // The same test as in drop, so a drag that would be refused is turned away on entry.
    if (dgi_dropped_path(e->mimeData()).isEmpty()) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void OVDataEditorGridInput::drop(OVDataEditorGridView* v, QDropEvent* e)
{
    // Read out now and copied into the timer's lambda, because the event's data do not outlive the
    // drop.
    const QString path = dgi_dropped_path(e->mimeData());
    if (path.isEmpty()) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Opened after the drop has finished, as the desktop opens a file.
    QTimer::singleShot(0, v, [path] {
        const std::string line = "use \"" + path.toStdString() + "\"";
        kit_push_command(line.c_str(), true);
    });
}

bool OVDataEditorGridInput::cellPoint(const OVDataEditorGridView* v, int64_t row, int64_t col, QPoint* at)
{
    const deGrid* g = v->g_;
    if (!g) return false;
    const double P = dgi_row_pitch(g);
    double x, y;
    if (col == 0) x = g->col_edges[0] / 2;
    else {
        // The inverse of the drag's mapping: column 7 with left_col 5 is the third visible one,
        // between edges 2 and 3.
        const int64_t vc = col - g->left_col + 1;
        if (vc < 1 || vc > g->vis_cols) return false;
        x = (g->col_edges[vc - 1] + g->col_edges[vc]) / 2;
    }
    if (row == 0) y = g->top_margin + P / 2;
    else {
        const int64_t vr = row - g->top_row + 1;
        if (vr < 1 || vr > g->vis_rows) return false;
        // The header takes the first pitch: visible row 2 with pitch 19 and top_margin 3 has its
        // middle at 50.5, floored to 50.
        y = vr * P + g->top_margin + P / 2;
    }
    *at = QPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    return true;
}
