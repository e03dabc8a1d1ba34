/*
 * Paints the visible page of a grid record and turns scroll-bar actions, wheel turns and in-cell
 * edits into calls on that record. The record holds the origin, current cell, selection, column
 * edges and filter; the view adds the widgets, the font and the paint counters. createGrid makes
 * the record and fillUi gives it callbacks, through which it submits commands, shows alerts and
 * asks for repaints. Until then the entry points do nothing useful and mostly return at once.
 * Scrolling paths end in afterScroll, which brings the editor, the bars and the page back in step
 * with the record.
 */
#include "gui/dataeditor/de_grid_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "data/cells.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"
#include "gui/dataeditor/de_cell_editor.h"
#include "gui/dataeditor/de_grid_input.h"
#include "gui/dataeditor/de_grid_menu.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_pump.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_loc.h"
#include "interp/syntax/varlist.h"
#include "unicode/loc_tables.h"

namespace {

const QColor DEG_LINE_GREY = QColor::fromRgbF(0.89f, 0.89f, 0.89f);
const QColor DEG_HEADER_GREY = QColor::fromRgbF(0.84f, 0.84f, 0.84f);
const QColor DEG_SELECTED_BLUE(179, 200, 232);
// Slate marks the headers and stubs of whole selected columns and rows; amber marks those that a
// selected block or the current cell lies in.
const QColor DEG_SLATE(192, 204, 219);
const QColor DEG_SLATE_FRAME(172, 189, 210);
const QColor DEG_AMBER(235, 208, 155);

// A colour lightened towards white by a fraction, as the header's bands are.
QColor deg_highlight(const QColor& c, double f)
{
    // Each channel goes the fraction f of its way to 1: 0.84 at f 0.4 becomes 0.84 + 0.16 * 0.4 =
    // 0.904. With f 0 the colour is unchanged, with f 1 it is white.
    return QColor::fromRgbF(static_cast<float>(c.redF() + (1 - c.redF()) * f),
                            static_cast<float>(c.greenF() + (1 - c.greenF()) * f),
                            static_cast<float>(c.blueF() + (1 - c.blueF()) * f));
}

// A vertical blend for the row stubs, from the colour lightened by 0.2 at the top to the plain
// colour at the bottom.
void deg_fill_two(QPainter& p, const QRectF& r, const QColor& k)
{
    QLinearGradient grad(r.topLeft(), r.bottomLeft());
    grad.setColorAt(0, deg_highlight(k, 0.2));
    grad.setColorAt(1, k);
    p.fillRect(r, grad);
}

void deg_fill_four(QPainter& p, const QRectF& r, const QColor& k)
{
    QLinearGradient grad(r.topLeft(), r.bottomLeft());
    grad.setColorAt(0, deg_highlight(k, 0.4));
    grad.setColorAt(0.5, deg_highlight(k, 0.3));
    grad.setColorAt(0.5001, deg_highlight(k, 0.2));
    grad.setColorAt(1, k);
    p.fillRect(r, grad);
}

// The scroll bars count in steps of the record's own scroller: rows for
// the vertical one (capped so a bar's range stays an int), columns across.
constexpr int DEG_BAR_MAX = 1 << 30;

// The ctx of these callbacks is the view that fillUi stored. The command is queued under the
// view's owner number, by which dropQueuedCommands later finds it.
int deg_ui_submit(void* ctx, const char* line)
{
    return kit_push_command_owned(line, true, static_cast<OVDataEditorGridView*>(ctx)->owner());
}

// Type 3 gives the critical style, any other type a warning. The message and the informative text
// are localization keys; the argument is filled into the informative text only.
void deg_ui_alert(void* ctx, int type, const char* message, const char* informative, const char* argument)
{
    auto* view = static_cast<OVDataEditorGridView*>(ctx);
    kit_alert a;
    a.style = type == 3 ? KIT_ALERT_CRITICAL : KIT_ALERT_WARNING;
    a.message = localizedUIEXStringForCKey(message);
    if (informative && argument) {
        char buf[1024];
        const char* t = loc_format(buf, sizeof buf, "ui_ex", informative, "%s", argument);
        // When formatting yields nothing, the text is shown without its argument, so the alert
        // still explains itself.
        a.informative = t ? QString::fromUtf8(t) : localizedUIEXStringForCKey(informative);
    } else if (informative) {
        a.informative = localizedUIEXStringForCKey(informative);
    }
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 1000, QStringLiteral("Return")});
    kit_alert_sheet(a, view->window(), nullptr);
}

void deg_ui_beep(void*) { gui_kit_beep(); }
void deg_ui_redraw(void* ctx) { static_cast<OVDataEditorGridView*>(ctx)->update(); }
void deg_ui_scrollbars(void* ctx) { static_cast<OVDataEditorGridView*>(ctx)->updateScrollBars(); }
void deg_ui_pump(void*) { kit_pass(false, false); }
// Ignores its context, so it can still free the record after the destructor has cleared ctx.
void deg_ui_release(void*, deGrid* g) { delete g; }

}  // namespace

// The base starts without a parent because the frame does not exist yet. The parent passed in
// becomes the frame's parent, and the view then moves into the frame, so whoever deletes the frame
// deletes the view and both bars too.
OVDataEditorGridView::OVDataEditorGridView(QWidget* parent) : QWidget(nullptr)
{
    setObjectName("gridView");
    // The view and its two bars sit in one frame, which the window places.
    frame_ = new QWidget(parent);
    frame_->setObjectName("gridFrame");
    auto* layout = new QGridLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setParent(frame_);
    vbar_ = new QScrollBar(Qt::Vertical, frame_);
    vbar_->setObjectName("vScroll");
    hbar_ = new QScrollBar(Qt::Horizontal, frame_);
    hbar_->setObjectName("hScroll");
    layout->addWidget(this, 0, 0);
    layout->addWidget(vbar_, 0, 1);
    layout->addWidget(hbar_, 1, 0);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
    editor_ = new OVDataEditorTextViewInline(this);
    editor_->setObjectName("cellEditor");
    editor_->hide();
    // Keys typed in the open editor are offered to the grid's key handling first, and wheel turns
    // over it scroll the grid.
    editor_->setKeyHandler([this](int32_t key, uint32_t flags) { return OVDataEditorGridInput::handleKey(this, key, flags); });
    editor_->setWheelTarget([this](double dx, double dy) { wheelBy(dx, dy); });
    setAcceptDrops(true);
    grabGesture(Qt::PinchGesture);
    connect(vbar_, &QAbstractSlider::actionTriggered, this, [this](int a) { vbarAction(a); });
    connect(hbar_, &QAbstractSlider::actionTriggered, this, [this](int a) { hbarAction(a); });
    font_ = prefs_font("dataEditorFont");
    // The grid follows its font, colours and antialiasing as they are set.
    kit_pref_observe("dataEditorFont", this, [this] {
        font_ = prefs_font("dataEditorFont");
        resetFont();
    });
    // These three are read afresh during each paint, so a repaint is enough; only the font changes
    // the layout.
    for (const char* key : {"dataEditorStringColor", "dataEditorLabelColor", "antialias"})
        kit_pref_observe(key, this, [this] { update(); });
}

OVDataEditorGridView::~OVDataEditorGridView()
{
    kit_pref_unobserve(this);
    // Done before the test for a record, as the queue is searched by owner number and needs no
    // record.
    dropQueuedCommands();
    if (!g_) return;
    // The record may be inside a filter's evaluation, which pumps events:
    // it is freed once that returns, and calls nothing of this view again.
    deGrid* g = g_;
    g_ = nullptr;
    // The editor holds its own pointer to the record and must let go of it before the record can
    // be freed.
    editor_->setDeGrid(nullptr);
    // Emptying the callbacks cuts every way back to this view; release alone is put back, since
    // the record still needs it to be freed.
    g->ui = de_ui{};
    g->ui.release = deg_ui_release;
    deg_request_release(g);
}

void OVDataEditorGridView::dropQueuedCommands()
{
    // Edits typed while a command ran wait in the queue; once their window
    // has gone nobody sees what they would change (a Break does not take
    // them back): they are dropped, and a note says so where they stood.
    char text[512];
    // If the localized text can't be formatted the note is still left, with an empty message.
    const char* t = loc_format(text, sizeof text, "ui_ex", "DATA_EDITOR_QUEUED_COMMANDS_DROPPED", "");
    const std::string note = std::string("display as text `\"") + (t ? t : "") + "\"'";
    kit_withdraw_owned(owner_, note.c_str());
}

// Must run once for each new record, before anything that might call back. The editor gets the
// same pointer here, so the two never refer to different records.
void OVDataEditorGridView::fillUi()
{
    g_->ui.ctx = this;
    g_->ui.submit = deg_ui_submit;
    g_->ui.alert = deg_ui_alert;
    g_->ui.beep = deg_ui_beep;
    g_->ui.redraw = deg_ui_redraw;
    g_->ui.scrollbars = deg_ui_scrollbars;
    g_->ui.pump = deg_ui_pump;
    g_->ui.release = deg_ui_release;
    editor_->setDeGrid(g_);
}

// A record that already exists is set up again rather than replaced. On failure it stays in g_,
// and the destructor releases it.
int32_t OVDataEditorGridView::createGrid(bool editable, const char* line)
{
    if (!g_) {
        g_ = new (std::nothrow) deGrid;
        // Allocation doesn't throw here, so lack of memory comes back as a return code like the
        // other failures.
        if (!g_) return 909;
        fillUi();
    }
    g_->view_width = width();
    g_->view_height = height();
    if (int32_t rc = deg_init(g_, editable)) return rc;
    // The font's metrics go in after the set-up and before the line is read, so the parser finds a
    // record that is already laid out.
    resetFont();
    if (line)
        if (int32_t rc = deg_parse_edit_command(g_, line)) return rc;
    updateScrollBars();
    return 0;
}

void OVDataEditorGridView::resetData()
{
    if (!g_) return;
    // An open editor stands over a cell of the old data, so its text is discarded, not committed.
    cancelEdit();
    // Both are read before deg_init sets the record up anew: the mode is passed back in, the
    // labels choice is written back afterwards.
    const bool editable = g_->editable, labels = g_->show_vlabels;
    if (deg_init(g_, editable)) return;
    g_->show_vlabels = labels;
    resetFont();
    updateScrollBars();
    update();
}

bool OVDataEditorGridView::updateDataInfo(bool data, bool vars)
{
    if (!g_) return false;
    // Nothing changed: the filter's map still holds, and no row moves.
    if (!data && !vars) {
        update();
        return true;
    }
    // The view may be deleted during the evaluation below. The guard tells whether it was, and the
    // local copy of the pointer avoids reading g_ from a deleted object.
    const QPointer<OVDataEditorGridView> self(this);
    deGrid* g = g_;
    if (vars) detv_resync(g->tracked);
    // A filter's evaluation pumps events, which may close the window.
    const int32_t flags = (data ? DE_REFRESH_OBS : 0) | (vars ? DE_REFRESH_VARS : 0);
    if (!deg_data_changed(g, flags)) return false;
    // No member may be touched before this test, not even for the layout or the signal.
    if (!self) return false;
    // Without a filter there is one row for each observation. With one, the row count belongs to
    // the filter's map and must not be overwritten.
    if (!g->obs_filtered) g->nrows = static_cast<int32_t>(ds_N);
    deg_layout(g);
    updateScrollBars();
    update();
    emit currentCellChanged();
    return true;
}

void OVDataEditorGridView::refreshAfterParse()
{
    if (!g_) return;
    // The parse evaluated a new filter itself; a line without one leaves
    // the old map to be dropped, which needs no evaluation.
    if (g_->filter_title.empty() && g_->obs_filtered && !deg_apply_filter(g_)) return;
    deg_refresh(g_, DE_REFRESH_VARS | DE_REFRESH_OBS | DE_REFRESH_VARS_KEEP_COL, nullptr, true);
    updateScrollBars();
    update();
    emit currentCellChanged();
}

void OVDataEditorGridView::resetFont()
{
    if (!g_) return;
    const QFontMetricsF fm(font_);
    // Half the width of a wide and a common letter together serves as the average character: an
    // advance of 17 gives 8.5.
    g_->char_width = 0.5 * fm.horizontalAdvance(QStringLiteral("Wg"));
    // Rounded up so that a row never cuts its text: an ascent of 11.2 and a descent of 3.1 give
    // 15.
    g_->text_height = std::ceil(fm.ascent() + fm.descent());
    ascent_ = fm.ascent();
    deg_layout(g_);
    deg_compute_col_widths(g_);
    // The second layout takes up the column widths computed just before it, which decide the edges
    // and how many columns fit.
    deg_layout(g_);
    placeEditor();
    update();
}

// The record's scrollers give a position as a fraction, which is scaled to the bar's steps: with
// 1000 rows the range is 0 to 999, and 0.25 becomes 250.
void OVDataEditorGridView::updateScrollBars()
{
    if (!g_ || syncing_) return;
    // While this is set, a nested call and both bar handlers return at once, so moving the bars
    // here can't scroll the record again.
    syncing_ = true;
    const deg_scroller v = deg_vscroller(g_);
    const int vmax = std::clamp(g_->vscroll_range - 1, 0, DEG_BAR_MAX);
    vbar_->setEnabled(v.enabled);
    // The range is set before the value, because Qt clamps a value to the range in force at that
    // moment. A disabled bar has the range 0 to 0.
    vbar_->setRange(0, v.enabled ? vmax : 0);
    vbar_->setPageStep(std::max(1, g_->vis_rows));
    vbar_->setValue(static_cast<int>(std::lround(v.value * vmax)));
    const deg_scroller h = deg_hscroller(g_);
    // One step for each column, so 12 columns give 0 to 11; with no columns the range stays at 0
    // instead of going negative.
    const int hmax = std::max(0, deg_ncols(g_) - 1);
    hbar_->setEnabled(h.enabled);
    hbar_->setRange(0, h.enabled ? hmax : 0);
    hbar_->setPageStep(std::max(1, g_->vis_cols));
    hbar_->setValue(static_cast<int>(std::lround(h.value * hmax)));
    syncing_ = false;
}

void OVDataEditorGridView::afterScroll()
{
    placeEditor();
    updateScrollBars();
    update();
}

// Translates what the user did to the bar into the matching move of the record. The record decides
// how far it goes, and the bar is then set from the result.
void OVDataEditorGridView::vbarAction(int action)
{
    if (!g_ || syncing_) return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: deg_scroll_down(g_); break;
    case QAbstractSlider::SliderSingleStepSub: deg_scroll_up(g_); break;
    case QAbstractSlider::SliderPageStepAdd: deg_page_down(g_, false); break;
    case QAbstractSlider::SliderPageStepSub: deg_page_up(g_, false); break;
    case QAbstractSlider::SliderToMinimum: deg_vknob(g_, 0); break;
    case QAbstractSlider::SliderToMaximum: deg_vknob(g_, 1); break;
    // Qt emits the action before it updates the value, so the knob's new place is in
    // sliderPosition. At 250 of 999 the record goes to about 0.25; a maximum of 0 counts as the
    // top.
    case QAbstractSlider::SliderMove: {
        const int max = vbar_->maximum();
        deg_vknob(g_, max > 0 ? static_cast<double>(vbar_->sliderPosition()) / max : 0);
        break;
    }
    default: return;
    }
    // The bar shows where the record went, not where the action put it.
    QMetaObject::invokeMethod(this, [this] { afterScroll(); }, Qt::QueuedConnection);
    // This call updates the page at once. The queued one runs after Qt has finished the action,
    // which ends with Qt setting the bar's value itself.
    afterScroll();
}

// Works as vbarAction does, with the knob as a fraction of the columns instead of the rows.
void OVDataEditorGridView::hbarAction(int action)
{
    if (!g_ || syncing_) return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: deg_scroll_right(g_); break;
    case QAbstractSlider::SliderSingleStepSub: deg_scroll_left(g_); break;
    case QAbstractSlider::SliderPageStepAdd: deg_page_right(g_, false); break;
    case QAbstractSlider::SliderPageStepSub: deg_page_left(g_, false); break;
    case QAbstractSlider::SliderToMinimum: deg_hknob(g_, 0); break;
    case QAbstractSlider::SliderToMaximum: deg_hknob(g_, 1); break;
    case QAbstractSlider::SliderMove: {
        const int max = hbar_->maximum();
        deg_hknob(g_, max > 0 ? static_cast<double>(hbar_->sliderPosition()) / max : 0);
        break;
    }
    default: return;
    }
    QMetaObject::invokeMethod(this, [this] { afterScroll(); }, Qt::QueuedConnection);
    afterScroll();
}

void OVDataEditorGridView::wheelBy(double dx, double dy)
{
    if (!g_) return;
    // The editor, bars and page are refreshed only when deg_wheel returns true.
    if (deg_wheel(g_, dx, dy)) afterScroll();
}

void OVDataEditorGridView::dragKnob(Qt::Orientation o, double fraction)
{
    if (!g_) return;
    // A drag can run past either end of the bar; 1.2 is taken as 1, the last position.
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (o == Qt::Vertical) deg_vknob(g_, fraction);
    else deg_hknob(g_, fraction);
    afterScroll();
}

void OVDataEditorGridView::wheelEvent(QWheelEvent* e)
{
    // Input handling sees the event first and may consume it; only the rest scrolls.
    if (OVDataEditorGridInput::wheel(this, e)) return;
    // One notch of 120 eighths of a degree is one step; a finer turn still
    // moves a whole row.
    const QPoint a = e->angleDelta();
    // The division is in floating point, so small turns keep their size: -240 gives two steps
    // down, 30 gives a quarter step.
    wheelBy(a.x() / 120.0, a.y() / 120.0);
    e->accept();
}

void OVDataEditorGridView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Qt may send a size before the record exists; createGrid reads the width and height itself.
    if (!g_) return;
    g_->view_width = width();
    g_->view_height = height();
    deg_compute_col_widths(g_);
    deg_layout(g_);
    afterScroll();
}

// Reads g_ unchecked, so a record must exist. A selection of kind DE_SEL_CELL gives false: the
// current cell is marked by its frame, not by a fill.
bool OVDataEditorGridView::isSelected(int64_t col, int64_t row) const
{
    const de_sel& s = g_->sel;
    // The two corners come in either order; a selection made from column 5 back to 2 still covers
    // 2 to 5.
    const int64_t c1 = std::min(s.c1, s.c2), c2 = std::max(s.c1, s.c2);
    const int64_t r1 = std::min(s.r1, s.r2), r2 = std::max(s.r1, s.r2);
    switch (s.kind) {
    case DE_SEL_BLOCK: return col >= c1 && col <= c2 && row >= r1 && row <= r2;
    case DE_SEL_COLS: return col >= c1 && col <= c2;
    case DE_SEL_ROWS: return row >= r1 && row <= r2;
    default: return false;
    }
}

QColor OVDataEditorGridView::inkColor(int32_t ink, bool selected) const
{
    // On the selection fill the highlight's text colour replaces the ink, whatever the cell holds.
    if (selected) return palette().color(QPalette::HighlightedText);
    switch (ink) {
    case DE_INK_STRING: return prefs_colour("dataEditorStringColor");
    case DE_INK_LABEL: return prefs_colour("dataEditorLabelColor");
    case DE_INK_DIMMED: return palette().color(QPalette::Disabled, QPalette::Text);
    default: return Qt::black;
    }
}

QRgb OVDataEditorGridView::columnColor(int64_t col) const
{
    // Gives 0 for a column past the last variable, and without a record; both come out black.
    // Variables count from 1, while the arrays below start at 0.
    const int32_t v = g_ ? deg_col_to_var(g_, col) : 0;
    if (!v) return qRgb(0, 0, 0);
    // Tested before the labels, so a string column keeps its own colour.
    if (ds_is_string(ds_typ[v - 1])) return prefs_colour("dataEditorStringColor").rgb();
    const char* vl = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    // The label colour needs both the labels switched on and a label name attached to this
    // variable.
    if (g_->show_vlabels && *vl) return prefs_colour("dataEditorLabelColor").rgb();
    return qRgb(0, 0, 0);
}

// Draws from back to front: headers and stubs, grid lines, then the cells, whose fills and frame
// must lie over the lines. Positions on the page count from 1, as place 0 belongs to the header
// row and the stubs.
void OVDataEditorGridView::paintEvent(QPaintEvent*)
{
    QElapsedTimer clock;
    clock.start();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing, kit_pref_bool("antialias"));
    p.fillRect(rect(), Qt::white);
    if (!g_) return;
    deGrid* g = g_;
    p.setFont(font_);
    // The height of one row: padding above and below, a line of 1 and the text. Padding 2 and text
    // 15 give 20.
    const double P = 2 * g->cell_pad + 1 + g->text_height;
    const double W = width(), H = height();
    const double stub_w = g->col_edges[0];
    // The current cell's place on the page: row 12 with row 10 on top is 3. Off the page the value
    // matches no loop index, so nothing is marked.
    const int32_t cur_vr = g->cur.row - g->top_row + 1, cur_vc = g->cur.col - g->left_col + 1;

    // The header row and its corner.
    p.fillRect(QRectF(0, g->top_margin, stub_w, g->header_height - g->top_margin), DEG_HEADER_GREY);
    deg_fill_four(p, QRectF(stub_w, g->top_margin, W - stub_w, g->header_height - g->top_margin), DEG_HEADER_GREY);

    // The row stubs.
    for (int32_t n = 1; n <= g->vis_rows; ++n) {
        const int64_t row = static_cast<int64_t>(g->top_row) + n - 1;
        QColor k = DEG_HEADER_GREY, frame = DEG_LINE_GREY;
        // For whole rows the column argument plays no part, so 1 will do.
        if (g->sel.kind == DE_SEL_ROWS && isSelected(1, row)) k = DEG_SLATE, frame = DEG_SLATE_FRAME;
        else if (g->sel.kind == DE_SEL_BLOCK && row >= std::min(g->sel.r1, g->sel.r2) && row <= std::max(g->sel.r1, g->sel.r2)) k = DEG_AMBER;
        else if (g->sel.kind == DE_SEL_CELL && n == cur_vr) k = DEG_AMBER;
        p.setPen(frame);
        p.drawRect(QRectF(0, n * P - 1, stub_w + 1, P + 1));
        deg_fill_two(p, QRectF(0, n * P, stub_w, P - 1), k);
        const std::string stub = deg_stub_text(g, n);
        if (!stub.empty()) {
            p.setPen(Qt::black);
            // Text is drawn from its baseline, hence the ascent added to the top of the row.
            p.drawText(QPointF(deg_stub_text_x(g, static_cast<int32_t>(stub.size())),
                               g->text_pad + n * g->row_pitch + 1 + ascent_),
                       QString::fromUtf8(stub.data(), static_cast<qsizetype>(stub.size())));
        }
    }

    // The column headers.
    const QFontMetricsF fm(font_);
    for (int32_t a = 1; a <= g->vis_cols; ++a) {
        const int64_t col = static_cast<int64_t>(g->left_col) + a - 1;
        // Column a lies between edges a-1 and a, edge 0 being the stubs' right side. Starting 1
        // further leaves the grid line free.
        const QRectF r(g->col_edges[a - 1] + 1, g->top_margin, g->col_edges[a] - (g->col_edges[a - 1] + 1),
                       g->header_height - g->top_margin);
        if ((g->sel.kind == DE_SEL_BLOCK && isSelected(col, std::min(g->sel.r1, g->sel.r2))) ||
            (g->sel.kind == DE_SEL_CELL && a == cur_vc))
            deg_fill_four(p, r, DEG_AMBER);
        else if (g->sel.kind == DE_SEL_COLS && isSelected(col, 1))
            deg_fill_four(p, r, DEG_SLATE);
        const int32_t v = deg_col_to_var(g, col);
        // Columns past the last variable keep their band but have no name to draw.
        if (!v) continue;
        // The name is shortened to the column's width less 2 characters, but to no less than 1.
        const QString name = QString::fromUtf8(
            syn_name_abbrev(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, std::max(1, deg_col_width(g, col) - 2)));
        // Centres the name and drops the fraction: from 100 to 179 with a name 40 wide, 119.5
        // becomes 119.
        const double x = std::trunc((r.left() + g->col_edges[a] - 1 - fm.horizontalAdvance(name)) * 0.5);
        p.setPen(Qt::black);
        p.drawText(QPointF(x, g->text_pad + 1 + ascent_), name);
    }

    // The grid lines.
    p.setPen(DEG_LINE_GREY);
    // One line more than there are rows, so the last row is closed too; the columns below work the
    // same way.
    for (int32_t i = 0; i <= g->vis_rows; ++i) {
        const double y = std::round(g->header_height + i * g->row_pitch + 1);
        p.drawLine(QPointF(0, y), QPointF(W, y));
    }
    for (int32_t i = 0; i <= g->vis_cols; ++i) {
        const double x = std::round(g->col_edges[i]);
        p.drawLine(QPointF(x, g->top_margin), QPointF(x, H));
    }

    // The cells: only those on the page are read.
    const int64_t before = g->cells_read;
    // Fills page_ row by row with one entry for each place on the page. The loops below advance i
    // in the same order, also for cells they skip.
    deg_page_texts(g, &page_);
    int64_t visible = 0;
    size_t i = 0;
    for (int32_t r = 1; r <= g->vis_rows; ++r) {
        for (int32_t a = 1; a <= g->vis_cols; ++a, ++i) {
            const deg_cell_out& c = page_[i];
            const int64_t col = static_cast<int64_t>(g->left_col) + a - 1;
            const int64_t row = static_cast<int64_t>(g->top_row) + r - 1;
            const bool current = r == cur_vr && a == cur_vc;
            const bool selected = !current && isSelected(col, row);
            // Both sides are rounded first and the size is their difference, so fractional edges
            // don't shift the right side: edges 99.4 and 150.6 give 100 to 150, a width of 50.
            const QRectF box(std::round(g->col_edges[a - 1] + 1), std::round(r * P + g->top_margin),
                             std::round(g->col_edges[a] - 1) - std::round(g->col_edges[a - 1] + 1),
                             std::round(g->top_margin + (r + 1) * P - 1) - std::round(r * P + g->top_margin));
            if (selected) p.fillRect(box, DEG_SELECTED_BLUE);
            if (current) {
                p.setPen(Qt::black);
                p.drawRect(box.adjusted(0, 0, -1, -1));
            }
            // Places outside the data hold no text and aren't counted as visible; an empty cell
            // inside the data is counted.
            if (c.var < 1 || c.obs < 1 || c.obs > static_cast<int64_t>(ds_N)) continue;
            ++visible;
            if (c.text.empty()) continue;
            const QString s = QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size()));
            // Equal lengths in UTF-16 units and UTF-8 bytes mean plain ASCII, whose width is taken
            // as characters times char_width without measuring. Five characters of width 8 start
            // 48 left of the cell's right side, one character being the margin. Other text is
            // measured.
            double x;
            if (c.left) x = g->col_edges[a - 1] + 1 + g->char_width;
            else if (s.size() == static_cast<qsizetype>(c.text.size()))
                x = g->col_edges[a] - 1 - (static_cast<double>(c.text.size()) + 1) * g->char_width;
            else x = g->col_edges[a] - 1 - fm.horizontalAdvance(s) - g->char_width;
            p.setPen(inkColor(c.ink, selected));
            p.drawText(QPointF(x, g->text_pad + g->row_pitch * r + 1 + ascent_), s);
        }
    }
    // Painting ends here so that its cost is in the measured time and no painter is active when
    // the callback runs.
    p.end();
    // The record's counter keeps running, so this paint's share is the difference.
    stats_.last_cells_read = g->cells_read - before;
    stats_.last_visible = visible;
    ++stats_.paints;
    stats_.paint_ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    // The callback is moved out and cleared before the call, so it may register another for the
    // following paint. A paint without a record returns earlier and leaves it waiting.
    if (next_paint_) {
        auto fn = std::move(next_paint_);
        next_paint_ = nullptr;
        fn();
    }
}

void OVDataEditorGridView::placeEditor()
{
    if (!g_ || !editor_->isVisible()) return;
    const int32_t vr = g_->cur.row - g_->top_row + 1, vc = g_->cur.col - g_->left_col + 1;
    if (vr < 1 || vr > g_->vis_rows || vc < 1 || vc > g_->vis_cols) {
        // Parked out of sight rather than hidden: visibility is how the other methods tell that an
        // edit is open, and hiding would also cost it the focus.
        editor_->move(-10000, -10000);
        return;
    }
    const double P = 2 * g_->cell_pad + 1 + g_->text_height;
    // Sits just inside the cell's frame: edges 100 and 180 give x 102 and width 77. Narrow columns
    // still get 20 to type in.
    editor_->setGeometry(static_cast<int>(g_->col_edges[vc - 1] + 2), static_cast<int>(vr * P + g_->top_margin + 1),
                         std::max(20, static_cast<int>(g_->col_edges[vc] - g_->col_edges[vc - 1] - 3)),
                         static_cast<int>(P - 2));
}

void OVDataEditorGridView::beginEdit(const QString& text)
{
    if (!g_) return;
    // Browse mode and cells that can't be edited answer with a beep and leave the state untouched.
    if (!g_->editable || deg_cur_cell_not_editable(g_)) return gui_kit_beep();
    deg_show_current_cell(g_);
    g_->editing = 1;
    g_->edit_text = text.toStdString();
    editor_->setFont(font_);
    editor_->setStringValue(text);
    // Shown before it is placed, because placeEditor ignores a hidden editor.
    editor_->show();
    placeEditor();
    editor_->setFocus(Qt::OtherFocusReason);
    afterScroll();
}

bool OVDataEditorGridView::commitEdit(int32_t direction)
{
    if (!g_) return false;
    // The text is taken before the editor closes, as a refused edit has to offer the same text
    // again.
    const QString typed = editor_->text();
    const std::string text = typed.toStdString();
    g_->editing = 0;
    editor_->hide();
    setFocus(Qt::OtherFocusReason);
    if (deg_commit_and_move(g_, text, direction) == DE_COMMIT_REFUSED) {
        // Nothing stored and nothing moved: the text is offered again.
        beginEdit(typed);
        selectRefusedEdit();
        return false;
    }
    deg_cell_changed(g_);
    afterScroll();
    emit currentCellChanged();
    return true;
}

// Uses up the refusal flag, so the text is selected once for each refusal and a later call leaves
// the user's own selection alone.
void OVDataEditorGridView::selectRefusedEdit()
{
    if (!g_ || !g_->edit_refused) return;
    g_->edit_refused = 0;
    if (editor_->isVisible()) editor_->selectAll();
}

void OVDataEditorGridView::cancelEdit()
{
    // The test also holds for an editor parked off the page, so an edit scrolled out of view can
    // be cancelled.
    if (!g_ || !editor_->isVisible()) return;
    g_->editing = 0;
    editor_->hide();
    setFocus(Qt::OtherFocusReason);
    deg_cell_changed(g_);
    update();
}

void OVDataEditorGridView::keyPressEvent(QKeyEvent* e) { OVDataEditorGridInput::keyPress(this, e); }
void OVDataEditorGridView::mousePressEvent(QMouseEvent* e) { OVDataEditorGridInput::mousePress(this, e); }
void OVDataEditorGridView::mouseMoveEvent(QMouseEvent* e) { OVDataEditorGridInput::mouseMove(this, e); }
void OVDataEditorGridView::mouseReleaseEvent(QMouseEvent* e) { OVDataEditorGridInput::mouseRelease(this, e); }
void OVDataEditorGridView::mouseDoubleClickEvent(QMouseEvent* e) { OVDataEditorGridInput::mouseDoubleClick(this, e); }
void OVDataEditorGridView::contextMenuEvent(QContextMenuEvent* e) { OVDataEditorGridMenu::contextMenu(this, e); }
void OVDataEditorGridView::dragEnterEvent(QDragEnterEvent* e) { OVDataEditorGridInput::dragEnter(this, e); }
void OVDataEditorGridView::dropEvent(QDropEvent* e) { OVDataEditorGridInput::drop(this, e); }

// Gestures, such as the pinch grabbed in the constructor, have no handler of their own in QWidget
// and arrive here.
bool OVDataEditorGridView::event(QEvent* e)
{
    if (OVDataEditorGridInput::gesture(this, e)) return true;
    return QWidget::event(e);
}

// Defined here because the conversion to QLineEdit needs the editor's full type, which the header
// only declares.
QLineEdit* OVDataEditorGridView::cellEditor() const { return editor_; }

// Gives a heading line with the variable names, then a line for each row on the page, its fields
// joined by " | ". Without a record the list is empty.
QStringList OVDataEditorGridView::scriptLines()
{
    QStringList out;
    if (!g_) return out;
    deGrid* g = g_;
    QString head = QStringLiteral("#");
    int32_t shown_cols = 0;
    for (int32_t a = 1; a <= g->vis_cols; ++a) {
        const int32_t v = deg_col_to_var(g, static_cast<int64_t>(g->left_col) + a - 1);
        // The first place without a variable ends the heading, and the rows below use the same
        // count of columns.
        if (!v) break;
        head += " | " + QString::fromUtf8(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
        ++shown_cols;
    }
    out << head;
    deg_cell_out c;
    for (int32_t r = 1; r <= g->vis_rows; ++r) {
        const std::string stub = deg_stub_text(g, r);
        const int64_t o = deg_row_to_obs(g, static_cast<int64_t>(g->top_row) + r - 1);
        if (stub.empty() || o < 1 || o > static_cast<int64_t>(ds_N)) break;
        QString line = QString::fromUtf8(stub.c_str());
        for (int32_t a = 1; a <= shown_cols; ++a) {
            // The column is counted over the whole grid, but the row by its place on the page.
            deg_cell_display_text(g, static_cast<int64_t>(g->left_col) + a - 1, r, false, &c);
            line += " | " + QString::fromUtf8(c.text.c_str()).trimmed();
        }
        out << line;
    }
    return out;
}

// One item to a line, with no line break at the end; the editor's line appears only while an edit
// is open.
std::string OVDataEditorGridView::scriptState() const
{
    if (!g_) return "no grid";
    const deGrid* g = g_;
    std::string s;
    s += std::string("mode ") + (g->editable ? "edit" : "browse") + "\n";
    s += "cur " + std::to_string(g->cur.col) + " " + std::to_string(g->cur.row) + "\n";
    s += "sel " + std::to_string(g->sel.kind) + " " + std::to_string(g->sel.c1) + " " + std::to_string(g->sel.r1) + " " +
         std::to_string(g->sel.c2) + " " + std::to_string(g->sel.r2) + "\n";
    s += "top " + std::to_string(g->top_row) + " left " + std::to_string(g->left_col) + "\n";
    s += "nrows " + std::to_string(g->nrows) + "\n";
    s += "columns " + std::to_string(deg_ncols(g)) + "\n";
    s += std::string("labels ") + (g->show_vlabels ? "on" : "off") + "\n";
    // A copy, so that trimming the trailing blanks leaves the record's own title as it is.
    std::string title = g->filter_title;
    while (!title.empty() && title.back() == ' ') title.pop_back();
    s += "filter \"" + title + "\" " + (g->obs_filtered ? "on" : "off") + (g->filter_pending ? " pending" : "") + "\n";
    s += "hidden " + std::to_string(g->vars_hidden);
    // The cell's editor while it is open: its text and what of it is selected.
    if (editor_->isVisible()) {
        s += "\neditor \"" + editor_->text().toStdString() + "\"";
        if (editor_->hasSelectedText()) s += " selected \"" + editor_->selectedText().toStdString() + "\"";
    }
    return s;
}
