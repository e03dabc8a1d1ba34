/*
 * Arranges the main window's panes in nested splitters and carries their sizes to and from the
 * preferences. One controller puts three columns side by side, with a second splitter in the left
 * column for the combined layout; another stacks Results and Command in the centre. The static
 * layout functions store a choice first and then call populateView, which reads it back and moves
 * the panes. Sizes travel as text: a drag stores them, and the constructors restore them. Where no
 * text was stored at construction, finalizeSettings puts computed defaults in their place.
 */
#include "gui/main/pane_layout.h"

#include "gui/main/main_window.h"

#include <QAbstractButton>
#include <cstring>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QSplitterHandle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <cmath>
#include <utility>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keywin.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_controllers.h"

namespace {

// Each constructor sets its pointer, and the destructor clears it only if it still names that
// object, so a newer controller is not unregistered by an older one going away. The layout
// functions test for null before using them.
OVCenterSplitViewController* centre_shared = nullptr;
OVMainInterfaceSplitViewController* main_shared = nullptr;

// A thickness of 1 selects the plain hairline in OVSplitHandle::paintEvent. The same constant
// enters the width sums of the columns, so the drawing and the arithmetic change together.
constexpr int kMainDivider = 1;
constexpr int kStackDivider = 8;

// The layout made here is what place() later adds panes to, so a column built without one could
// not take a pane. Without margins and spacing the pane fills its column to the divider.
QWidget* container(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return w;
}

// An absent or empty preference gives the default; any other text than "0" counts as true.
bool pref_bool_or(const char* key, bool dflt)
{
    const std::string v = kit_pref_value(key);
    if (v.empty()) return dflt;
    return v != "0";
}

// The dividers' shared look: a hairline colour and a light gradient.
const QColor kLineColour = QColor::fromRgbF(0.4706f, 0.4706f, 0.4706f);
const QColor kGradientTop = QColor::fromRgbF(0.9922f, 0.9922f, 0.9922f);
const QColor kGradientBottom = QColor::fromRgbF(0.8706f, 0.8706f, 0.8706f);
constexpr double kDimple = 4;          // the gradient divider's dimple, points square
constexpr double kPropertyDimple = 8;  // the Properties divider's wider dimple

// The dimple lies along the divider: size 8 gives an ellipse 8 wide and 4 high on a flat divider,
// and 4 wide and 8 high on an upright one. A translucent white ellipse over the dark one leaves a
// dark rim.
void draw_dimple(QPainter& p, const QRectF& divider, double size)
{
    // Centred and on whole device pixels, so that it stays crisp.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // At a device ratio of 2, a position of 10.3 becomes round(20.6) / 2 = 10.5, which is a whole
    // device pixel.
    const auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
    const double h = std::min(size, kDimple);
    QRectF r(snap(divider.center().x() - size / 2), snap(divider.center().y() - h / 2), size, h);
    if (divider.width() < divider.height()) r = QRectF(snap(divider.center().x() - h / 2), snap(divider.center().y() - size / 2), h, size);
    p.setPen(Qt::NoPen);
    p.setBrush(kLineColour.darker(120));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(r.adjusted(1, 1, -1.5, -1.5));
}

// A divider drawn the program's way. A hairline divider keeps Qt's wider
// grab area (two pixels either side) but paints only its own line.
class OVSplitHandle : public QSplitterHandle {
public:
    OVSplitHandle(Qt::Orientation o, OVSplitView* parent) : QSplitterHandle(o, parent), split_(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The contents rectangle leaves out the grab margins Qt puts around a very thin handle, so
        // the thickness measured below is that of the visible strip.
        const QRectF r = contentsRect();
        // Qt names a splitter by how its panes run: Horizontal means panes side by side, hence an
        // upright divider.
        const bool side_by_side = orientation() == Qt::Horizontal;
        const double thickness = side_by_side ? r.width() : r.height();
        // A strip this thin has no room for two edges and a gradient between them.
        if (thickness < 1.01) {
            p.fillRect(r, kLineColour);
            return;
        }
        if (split_->isPropertySplitter()) {
            p.fillRect(r, kGradientBottom);
            p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), kLineColour);
            p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), kLineColour);
            draw_dimple(p, r, kPropertyDimple);
            return;
        }
        if (side_by_side) {
            QLinearGradient g(r.left() + 1, 0, r.right() - 1, 0);
            g.setColorAt(0, kGradientTop);
            g.setColorAt(1, kGradientBottom);
            p.fillRect(r.adjusted(1, 0, -1, 0), g);
            p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), kLineColour);
            p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), kLineColour);
        } else {
            QLinearGradient g(0, r.top() + 1, 0, r.bottom() - 1);
            g.setColorAt(0, kGradientTop);
            g.setColorAt(1, kGradientBottom);
            p.fillRect(r.adjusted(0, 1, 0, -1), g);
            // Width 0 makes a cosmetic pen, one device pixel wide at any scale; the offsets of 0.5
            // below put it in the middle of the edge rows.
            QPen hair(kLineColour, 0);
            p.setPen(hair);
            p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
            p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
        }
        draw_dimple(p, r, kDimple);
    }

private:
    OVSplitView* split_;
};

// Entering and leaving full screen switch the main split view's storing off and on.
class full_screen_watch : public QObject {
public:
    // The window is the watcher's parent, so the watcher goes when the window does; eventFilter
    // relies on that parent for its cast.
    full_screen_watch(QWidget* window, OVMainInterfaceSplitViewController* c) : QObject(window), c_(c) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange) {
            auto* w = static_cast<QWidget*>(parent());
            // The event also comes for minimising and maximising. Comparing the full screen bit
            // before and after lets just its own changes through.
            const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowFullScreen;
            const bool is = w->windowState() & Qt::WindowFullScreen;
            if (!was && is) c_->willEnterFullScreen();
            if (was && !is) c_->willExitFullScreen();
        }
        // The event is observed, not consumed, so the window still handles it.
        return false;
    }

private:
    OVMainInterfaceSplitViewController* c_;
};

// The split view that holds `view` and the position of the subview it lies in.
std::pair<OVSplitView*, int> split_slot(QWidget* view)
{
    // The test is on the parent, so w is the direct subview when a split view is found. Passing a
    // split view itself therefore finds the one around it, which is how callers work outward from
    // level to level.
    for (QWidget* w = view; w && w->parentWidget(); w = w->parentWidget())
        if (auto* s = dynamic_cast<OVSplitView*>(w->parentWidget())) {
            const int i = s->indexOf(w);
            if (i >= 0) return {s, i};
        }
    return {nullptr, -1};
}

// The least size along the split's own direction. It is the explicitly set minimum, so it is 0 for
// a subview that was given none.
int min_extent(const OVSplitView* s, int i)
{
    const QWidget* w = s->widget(i);
    return s->orientation() == Qt::Horizontal ? w->minimumWidth() : w->minimumHeight();
}

// Opens subview i of s. With a neighbour to keep, the neighbour's size is
// left alone and the room comes from the others; the window grows by what
// they cannot give.
void expand_subview(OVSplitView* s, int i, bool keep_neighbour)
{
    QList<int> sz = s->sizes();
    const int n = static_cast<int>(sz.size());
    const bool side_by_side = s->orientation() == Qt::Horizontal;
    int total = 0;
    for (int v : sz) total += v;
    // Side by side the pane asks for its default width, stacked for an even share: heights of 292
    // between two give 146. The set minimum wins where it is larger.
    int want = std::max(min_extent(s, i), side_by_side ? MW_PANE_DEFAULT_WIDTH : total / n);
    int neighbour = -1;
    // The neighbour to spare is the first subview or, when the first is the one opening, the last.
    // For a side column that is the column on the far side.
    if (keep_neighbour) neighbour = i != 0 ? 0 : (n >= 2 ? n - 1 : -1);
    sz[i] = 0;
    int need = want;
    // The first pass spares the neighbour; the second lets it give too, before the window has to
    // grow. With 250 wanted for the first of 0, 500, 200 and minimums of 398 and 150, the centre
    // gives 102, the right column 50, and 98 are still needed.
    for (int pass = 0; pass < 2 && need > 0; ++pass)
        for (int j = 0; j < n && need > 0; ++j) {
            if (j == i || (pass == 0 && j == neighbour) || sz[j] == 0) continue;
            const int give = std::min(need, std::max(0, sz[j] - min_extent(s, j)));
            sz[j] -= give;
            need -= give;
        }
    QWidget* win = s->window();
    // A maximised or full screen window cannot grow, nor is the height changed for a stacked
    // split.
    if (need > 0 && side_by_side && win && !(win->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))) {
        win->resize(win->width() + need, win->height());
        need = 0;
    }
    // Where the window could not grow, the subview opens with just what the others gave, so the
    // sum of the sizes stays the same.
    sz[i] = want - need;
    s->setSizes(sz);
}

}  // namespace

QSize mw_results_default_size()
{
    // 80 columns by 25 rows of the fixed face, its margins and the chrome.
    const QFontMetrics fm(OVViewController::defaultFixedFont());
    return {80 * fm.horizontalAdvance(QLatin1Char('0')) + 3 + 15, 25 * fm.lineSpacing() + 44};
}

int mw_command_default_height()
{
    const QFontMetrics fm(OVViewController::defaultFixedFont());
    return 3 * fm.lineSpacing() + 23;
}

// ---- OVSplitView -------------------------------------------------------------------

OVSplitView::OVSplitView(Qt::Orientation o, const QString& autosave, QWidget* parent) : QSplitter(o, parent), autosave_(autosave)
{
    // Lets subviews be dragged down to nothing; the controllers switch this off again for the
    // subviews that have to stay open.
    setChildrenCollapsible(true);
}

QSplitterHandle* OVSplitView::createHandle() { return new OVSplitHandle(orientation(), this); }

void OVSplitView::setPropertySplitter(bool on)
{
    property_splitter_ = on;
    // The flag is read while painting, so the handles need a repaint to show it. Counting starts
    // at 1 because Qt's handle 0 is a hidden one before the first subview.
    for (int i = 1; i < count(); ++i) handle(i)->update();
}

QList<QRect> OVSplitView::dividers() const
{
    QList<QRect> r;
    for (int i = 1; i < count(); ++i) {
        const QSplitterHandle* h = handle(i);
        // Moved from the handle's coordinates to the split view's, without the grab margins.
        if (h->isVisible()) r.append(h->contentsRect().translated(h->pos()));
    }
    return r;
}

bool OVSplitView::isCollapsed(int i) const
{
    // A hidden subview also has size 0, as the right column does in the combined layout, but it is
    // not collapsed. isVisibleTo tells the two apart even before the window is shown. An index out
    // of range, such as the -1 of split_slot, gives false.
    return i >= 0 && i < count() && widget(i)->isVisibleTo(this) && sizes().value(i) == 0;
}

QString OVSplitView::defaultsKey() const
{
    // The preference sets carry split views under this same key, so a set
    // applied brings this layout back. Side by side is "vertical" there: its
    // dividers stand upright.
    const QByteArray name = autosave_.toUtf8();
    return QString::fromStdString(prefs_split_view_key(name.constData(), orientation() == Qt::Horizontal));
}

// Says that some text is kept, not that it fits: applyStateText may still refuse it.
bool OVSplitView::hasStoredState() const { return !autosave_.isEmpty() && !kit_pref_text(defaultsKey().toUtf8().constData()).empty(); }

QString OVSplitView::stateText() const
{
    // The number of subviews and then each one's size, 0 for a collapsed one:
    // the form the sets' own layouts take ("2 549 250").
    const QList<int> s = sizes();
    QString t = QString::number(s.size());
    for (int n : s) t += QLatin1Char(' ') + QString::number(n);
    return t;
}

// Takes the text whole or not at all, since setSizes is reached after the last word has been
// checked. For two subviews "2 549 250" fits, while "3 250 486 250" or a negative size returns
// false and changes nothing.
bool OVSplitView::applyStateText(const std::string& text)
{
    const QStringList words = QString::fromStdString(text).split(' ', Qt::SkipEmptyParts);
    bool ok = !words.isEmpty();
    const int n = ok ? words[0].toInt(&ok) : 0;
    if (!ok || n != count() || words.size() != n + 1) return false;
    QList<int> s;
    for (int i = 1; i <= n; ++i) {
        const int v = words[i].toInt(&ok);
        if (!ok || v < 0) return false;
        s.append(v);
    }
    // The sum need not match the present room; QSplitter shares out the difference.
    setSizes(s);
    return true;
}

void OVSplitView::saveState_()
{
    if (autosave_.isEmpty()) return;  // nothing is kept while the name is cleared
    kit_pref_set_text(defaultsKey().toUtf8().constData(), stateText().toUtf8().constData());
}

bool OVSplitView::restoreState_()
{
    if (autosave_.isEmpty()) return false;
    const std::string v = kit_pref_text(defaultsKey().toUtf8().constData());
    if (v.empty()) return false;
    // A state of another number of subviews does not fit; the sizes stay.
    return applyStateText(v);
}

// ---- centre ---------------------------------------------------------------------------

OVCenterSplitViewController::OVCenterSplitViewController(QWidget* results, QWidget* command, QWidget* parent)
    : split_(new OVSplitView(Qt::Vertical, QStringLiteral("Center Split View"), parent)), results_(results), command_(command)
{
    centre_shared = this;
    split_->setObjectName("centerSplitView");
    split_->setHandleWidth(kStackDivider);
    split_->addWidget(results_);
    split_->addWidget(command_);
    split_->setCollapsible(0, false);
    split_->setCollapsible(1, false);
    // Read before anything here can store a state, so finalizeSettings later knows whether the
    // sizes came from the user's preferences.
    has_prefs_ = split_->hasStoredState();
    split_->restoreState_();
    populateView(false);
    // Qt emits splitterMoved for drags and not for setSizes, so sizes set by the program are not
    // stored from here. saveWindowSettings stores those.
    QObject::connect(split_, &QSplitter::splitterMoved, split_, [this] { split_->saveState_(); });
}

OVCenterSplitViewController::~OVCenterSplitViewController()
{
    if (centre_shared == this) centre_shared = nullptr;
}

OVCenterSplitViewController* OVCenterSplitViewController::sharedInstance() { return centre_shared; }

void OVCenterSplitViewController::populateView(bool animate)
{
    const bool results_first = pref_bool_or("resultsViewFirst", true);
    const bool now_first = split_->indexOf(results_) == 0;
    if (results_first != now_first) {
        // Taken before insertWidget reorders the panes. Heights of 444 and 71 are then set as 71
        // and 444.
        QList<int> s = split_->sizes();
        split_->insertWidget(0, results_first ? results_ : command_);
        // Trading places, the panes keep their heights.
        if (animate && s.size() == 2) split_->setSizes({s[1], s[0]});
    }
    results_->setMinimumHeight(150);
    command_->setMinimumHeight(43);
    // Results take up a change of the window's height. The positions are looked up afresh because
    // the panes may just have traded places.
    split_->setStretchFactor(split_->indexOf(results_), 1);
    split_->setStretchFactor(split_->indexOf(command_), 0);
    // A command pane lying in another window than the split view does not get the focus.
    if (command_->window() == split_->window()) command_->setFocus();
}

void OVCenterSplitViewController::resetToDefaults()
{
    // Before it is shown the split view has no real height, so the window's height less an
    // allowance of 100 stands in for it.
    const int total = (split_->isVisible() ? split_->height() : split_->window()->height() - 100) - kStackDivider;
    const int rh = mw_results_default_size().height();
    // With Results at 444, a total of 700 leaves 256 for Command. A total of 452 would leave 8, so
    // Command asks for its minimum of 43 and QSplitter settles the shortage.
    const int ch = std::max(43, total - rh);
    split_->setSizes(split_->indexOf(results_) == 0 ? QList<int>{rh, ch} : QList<int>{ch, rh});
}

void OVCenterSplitViewController::finalizeSettings()
{
    if (!has_prefs_) resetToDefaults();
}

// Looking up the position follows the pane through a swap; value() gives 0 if the pane is not in
// the split view.
int OVCenterSplitViewController::resultsHeight() const { return split_->sizes().value(split_->indexOf(results_)); }

int OVCenterSplitViewController::commandHeight() const { return split_->sizes().value(split_->indexOf(command_)); }

// ---- columns --------------------------------------------------------------------------

OVMainInterfaceSplitViewController::OVMainInterfaceSplitViewController(QWidget* review, QWidget* variables, QWidget* centre,
                                                                       QWidget* parent)
    : main_(new OVSplitView(Qt::Horizontal, QString(), parent)), review_(review), variables_(variables), centre_(centre)
{
    main_shared = this;
    main_->setObjectName("mainSplitView");
    main_->setHandleWidth(kMainDivider);
    const char* names[3] = {"leftColumn", "centerColumn", "rightColumn"};
    for (int i = 0; i < 3; ++i) {
        columns_[i] = container(main_, names[i]);
        main_->addWidget(columns_[i]);
    }
    // These minimums also serve expand_subview, populateView and resetToDefaults as the limit to
    // which a column may shrink.
    columns_[0]->setMinimumWidth(150);
    columns_[1]->setMinimumWidth(398);
    columns_[2]->setMinimumWidth(150);
    // The side columns may be dragged shut, the centre may not.
    main_->setCollapsible(1, false);
    main_->setStretchFactor(1, 1);
    // The centre column alone takes a change of the window's width.
    main_->setStretchFactor(0, 0);
    main_->setStretchFactor(2, 0);
    main_->setSizes({250, 486, 250});
    left_split_ = new OVSplitView(Qt::Vertical, QStringLiteral("Main Interface Left Split View"), columns_[0]);
    left_split_->setObjectName("leftSplitView");
    left_split_->setHandleWidth(kStackDivider);
    left_top_ = container(left_split_, "leftTop");
    left_bottom_ = container(left_split_, "leftBottom");
    left_split_->addWidget(left_top_);
    left_split_->addWidget(left_bottom_);
    left_top_->setMinimumHeight(116);
    left_bottom_->setMinimumHeight(116);
    left_split_->setSizes({138, 154});
    columns_[0]->layout()->addWidget(left_split_);
    left_split_->hide();
    columns_[1]->layout()->addWidget(centre_);
    // Set to the current layout first, so that the populateView call below sees no change of
    // layout and does not adjust widths for one.
    old_layout_ = OVInterfaceLayoutController::interfaceLayout();
    populateView(false);
    // Until now the name was empty and saveState_ stored nothing, so the provisional sizes above
    // could not replace the kept ones before they are read.
    main_->setAutosaveName(QStringLiteral("Main Interface Main Split View"));
    has_prefs_ = main_->hasStoredState();
    main_->restoreState_();
    left_split_->restoreState_();
    QObject::connect(main_, &QSplitter::splitterMoved, main_, [this] { main_->saveState_(); });
    QObject::connect(left_split_, &QSplitter::splitterMoved, left_split_, [this] { left_split_->saveState_(); });
    // The window is looked up once, here, so the parent must already lie in its final window for
    // full screen changes to be noticed.
    if (QWidget* w = parent ? parent->window() : nullptr) w->installEventFilter(new full_screen_watch(w, this));
}

void OVMainInterfaceSplitViewController::willEnterFullScreen()
{
    // A second call finds the name empty and returns, which keeps the remembered name from being
    // overwritten. With no name, the widths used in full screen are not stored.
    if (main_->autosaveName().isEmpty()) return;
    autosave_name_ = main_->autosaveName();
    main_->setAutosaveName(QString());
}

void OVMainInterfaceSplitViewController::willExitFullScreen()
{
    if (!autosave_name_.isEmpty()) main_->setAutosaveName(autosave_name_);
    autosave_name_.clear();
}

OVMainInterfaceSplitViewController::~OVMainInterfaceSplitViewController()
{
    if (main_shared == this) main_shared = nullptr;
}

OVMainInterfaceSplitViewController* OVMainInterfaceSplitViewController::sharedInstance() { return main_shared; }

void OVMainInterfaceSplitViewController::place(QWidget* pane, QWidget* where)
{
    // Adding the pane to the new layout also takes it out of its old column. Changing parents
    // hides a widget, hence the show() that follows.
    if (pane->parentWidget() != where) where->layout()->addWidget(pane);
    pane->show();
}

void OVMainInterfaceSplitViewController::populateView(bool animate)
{
    const bool review_first = pref_bool_or("reviewViewFirst", true);
    const int layout = OVInterfaceLayoutController::interfaceLayout();
    QWidget* first = review_first ? review_ : variables_;
    QWidget* second = review_first ? variables_ : review_;
    QWidget* window = main_->window();
    // Read before the right column is hidden, because its size reads 0 afterwards.
    const int right = main_->sizes().value(2);
    if (layout == 1) {
        left_split_->show();
        place(first, left_top_);
        place(second, left_bottom_);
        columns_[2]->hide();
        // The window gives up the right column and its divider, so the centre keeps its width: 987
        // with a right column of 250 becomes 987 - 1 - 250 = 736.
        if (animate && old_layout_ != 1 && window) window->resize(window->width() - kMainDivider - right, window->height());
    } else {
        // Any value but combined places the panes side by side.
        left_split_->hide();
        place(first, columns_[0]);
        place(second, columns_[2]);
        columns_[2]->show();
        QList<int> sz = main_->sizes();
        // The right column was hidden in the combined layout and has no width yet. The centre pays
        // for it, down to its own minimum.
        if (old_layout_ == 1 && sz.size() == 3 && sz[2] < columns_[2]->minimumWidth()) {
            // The right column comes back at its default width.
            sz[1] = std::max(columns_[1]->minimumWidth(), sz[1] - MW_PANE_DEFAULT_WIDTH - kMainDivider);
            sz[2] = MW_PANE_DEFAULT_WIDTH;
            main_->setSizes(sz);
        }
        if (animate && old_layout_ == 1 && window) window->resize(window->width() + kMainDivider + std::max(right, MW_PANE_DEFAULT_WIDTH), window->height());
    }
    // Recorded last, since the tests above compare with the layout before. A repeated call with
    // the same layout then leaves the window's width alone.
    old_layout_ = layout;
}

void OVMainInterfaceSplitViewController::resetToDefaults()
{
    // Before the window is laid out the split view has no size of its own yet.
    QWidget* win = main_->window();
    const int w = main_->isVisible() ? main_->width() : win->width();
    // The combined layout has one side column and one divider to allow for, the other layout two
    // of each.
    const int sides = OVInterfaceLayoutController::interfaceLayout() == 1 ? 1 : 2;
    // Where the window is narrower than its default frame (a small screen),
    // the side columns give up width, down to their least, before the
    // Results fall below their 80 columns.
    const int results = mw_results_default_size().width();
    int side = MW_PANE_DEFAULT_WIDTH;
    if (w - (side + kMainDivider) * sides < results)
        side = std::max(columns_[0]->minimumWidth(), (w - results) / sides - kMainDivider);
    const int centre = std::max(columns_[1]->minimumWidth(), w - (side + kMainDivider) * sides);
    main_->setSizes({side, centre, sides == 2 ? side : 0});
    const int h = (left_split_->isVisible() ? left_split_->height() : win->height() - 80) - kStackDivider;
    // Subtracting the half keeps the odd pixel: 301 becomes 150 and 151.
    left_split_->setSizes({h / 2, h - h / 2});
}

void OVMainInterfaceSplitViewController::finalizeSettings()
{
    if (!has_prefs_) resetToDefaults();
}

// Gives 0 to 2 from left to right, and -1 for null or a widget outside the three columns, such as
// one in a window of its own.
int OVMainInterfaceSplitViewController::columnOf(const QWidget* w) const
{
    for (int i = 0; i < 3; ++i)
        if (w && columns_[i]->isAncestorOf(w)) return i;
    return -1;
}

// ---- the layout controller ----------------------------------------------------------------

int OVInterfaceLayoutController::layoutDefaultForWidth(int width) { return width < 0 || width < 1280 ? 1 : 0; }

int OVInterfaceLayoutController::getLayoutDefault()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the width is -1, which gives the combined layout, 1. A width of 1279 gives
    // 1 as well, 1280 gives 0.
    return layoutDefaultForWidth(s ? s->availableGeometry().width() : -1);
}

int OVInterfaceLayoutController::interfaceLayout()
{
    const std::string v = kit_pref_value("interfaceLayout");
    if (v.empty()) {
        const int d = getLayoutDefault();
        // The first reading stores the default, so a later change of screen does not change the
        // layout by itself.
        kit_pref_set_text("interfaceLayout", std::to_string(d).c_str());
        return d;
    }
    // Text that is no number reads as 0, which populateView treats as side by side.
    return atoi(v.c_str());
}

// Stores the sizes that the program set itself, which no drag has stored. In full screen the main
// split view has no name and is passed over.
void OVInterfaceLayoutController::saveWindowSettings()
{
    if (main_shared) {
        main_shared->view()->saveState_();
        main_shared->leftSplitView()->saveState_();
    }
    if (centre_shared) centre_shared->view()->saveState_();
}

void OVInterfaceLayoutController::applyWindowSettings(bool useDefaults)
{
    if (useDefaults) {
        kit_pref_set_text("interfaceLayout", std::to_string(getLayoutDefault()).c_str());
        // With the keys gone, pref_bool_or falls back to true for both, which puts Results and
        // Review first.
        kit_pref_remove("resultsViewFirst");
        kit_pref_remove("reviewViewFirst");
    }
    OVMainWindowController* mw = OVMainWindowController::sharedInstance();
    QWidget* window = mw ? mw->window() : nullptr;
    // The window stays up, so that typing goes on where it was, but paints
    // nothing of the panes' passing places.
    const bool shown = window && window->isVisible();
    if (shown) window->setUpdatesEnabled(false);
    // The states are read before the panes move, which could store others.
    OVSplitView* views[3] = {main_shared ? main_shared->view() : nullptr, main_shared ? main_shared->leftSplitView() : nullptr,
                             centre_shared ? centre_shared->view() : nullptr};
    std::string states[3];
    for (int i = 0; i < 3; ++i)
        if (views[i] && !views[i]->autosaveName().isEmpty())
            states[i] = kit_pref_text(views[i]->defaultsKey().toUtf8().constData());
    if (main_shared) {
        // With the name taken away, moving the panes cannot store their passing sizes. The same
        // name is put back, even an empty one in full screen.
        const QString name = main_shared->view()->autosaveName();
        main_shared->view()->setAutosaveName(QString());
        main_shared->populateView(true);
        main_shared->view()->setAutosaveName(name);
    }
    if (mw) mw->applyWindowSettings(useDefaults);
    // The first populateView already recorded the layout, so unless it has changed since, this one
    // places the panes without resizing the window again.
    if (main_shared) main_shared->populateView(true);
    if (centre_shared) centre_shared->populateView(true);
    // The toolbar may have changed its height: the panes get their final room
    // before the stored sizes go into it.
    if (window && window->layout()) window->layout()->activate();
    if (useDefaults) {
        if (main_shared) main_shared->resetToDefaults();
        if (centre_shared) centre_shared->resetToDefaults();
    } else {
        for (int i = 0; i < 3; ++i)
            if (views[i] && !states[i].empty()) views[i]->applyStateText(states[i]);
    }
    if (shown) window->setUpdatesEnabled(true);
}

void OVInterfaceLayoutController::setInterfaceLayout(int layout)
{
    if (layout == interfaceLayout()) return;
    // Stored before the panes move, because populateView reads the layout from the preferences and
    // takes no argument for it.
    kit_pref_set_text("interfaceLayout", std::to_string(layout).c_str());
    if (main_shared) main_shared->populateView(true);
}

void OVInterfaceLayoutController::swapResultsAndCommand()
{
    // An absent preference counts as true, so the first swap stores false and puts Command on top.
    kit_pref_set_bool("resultsViewFirst", !pref_bool_or("resultsViewFirst", true));
    if (centre_shared) centre_shared->populateView(true);
}

void OVInterfaceLayoutController::swapReviewAndVariables()
{
    kit_pref_set_bool("reviewViewFirst", !pref_bool_or("reviewViewFirst", true));
    if (main_shared) main_shared->populateView(true);
}

bool OVInterfaceLayoutController::expandIfNecessary(QWidget* view)
{
    auto [split, i] = split_slot(view);
    // True is returned just when something was opened; a view in no split view, or one that
    // already has room, gives false.
    if (!split || !split->isCollapsed(i)) return false;
    if (interfaceLayout() == 1) {
        // The pane's own subview opens first; then the column holding its
        // split view, when that is collapsed too.
        expand_subview(split, i, false);
        auto [outer, j] = split_slot(split);
        // With the outer column open, the pane has its room and the work is done.
        if (!outer || !outer->isCollapsed(j)) return true;
        split = outer;
        i = j;
    }
    expand_subview(split, i, true);
    return true;
}

namespace {

void show_pane(QWidget* pane, const char* table)
{
    if (!pane || !main_shared) return;
    kit_bring_front(pane);
    // The column can be shut while the pane's own subview still has a height. expandIfNecessary
    // would then return at once for the pane, so the column is opened first.
    if (OVInterfaceLayoutController::interfaceLayout() == 1) OVInterfaceLayoutController::expandIfNecessary(main_shared->leftSplitView());
    OVInterfaceLayoutController::expandIfNecessary(pane);
    // findChild searches below the pane and not the pane itself, hence the separate test of its
    // own name. If neither matches, the pane takes the focus.
    QWidget* t = pane->objectName() == QLatin1String(table) ? pane : pane->findChild<QWidget*>(table);
    if (!t) t = pane;
    t->setFocus();
    t->update();
}

}  // namespace

void OVInterfaceLayoutController::showReview()
{
    if (main_shared) show_pane(main_shared->review(), "reviewView");
}

void OVInterfaceLayoutController::showVariables()
{
    if (main_shared) show_pane(main_shared->variables(), "variablesView");
}

void OVInterfaceLayoutController::showVariablesProperties()
{
    // The Variables pane has to have room before the Properties inside it can show.
    showVariables();
    if (!main_shared) return;
    QWidget* vars = main_shared->variables();
    // A collapsed Properties pane opens by its own button, as a click would.
    if (auto* b = vars->findChild<QAbstractButton*>("Variables/propertiesButton"); b && b->isChecked()) b->click();
    if (QWidget* props = vars->findChild<QWidget*>("propertiesPane")) {
        QWidget* outline = props->findChild<QWidget*>("outlineView");
        (outline ? outline : props)->setFocus();
        props->update();
    }
}

bool OVInterfaceLayoutController::paneShows(const char* name)
{
    if (!main_shared) return false;
    // The search covers the main split view's window, so a pane moved to another window does not
    // count as showing here.
    const QWidget* w = main_shared->view()->window()->findChild<QWidget*>(QLatin1String(name));
    // A collapsed subview keeps its place but no room.
    return w && w->isVisible() && !w->visibleRegion().isEmpty();
}

namespace {

// Gives a subview's room to a neighbour that has some; a split view left
// with no room in any of its subviews gives its own room up in turn.
void collapse_subview(QWidget* view)
{
    auto [split, i] = split_slot(view);
    if (!split) return;
    QList<int> sz = split->sizes();
    int to = -1;
    // The nearest subview with room before this one is preferred, then the nearest after it.
    // Collapsing the last of 250, 486, 250 gives 250, 736, 0.
    for (int j = i - 1; j >= 0 && to < 0; --j)
        if (sz[j] > 0) to = j;
    for (int j = i + 1; j < static_cast<int>(sz.size()) && to < 0; ++j)
        if (sz[j] > 0) to = j;
    // If the other half of the left column is already shut, the column itself is collapsed in the
    // main split view. The recursion ends where no split view encloses the view.
    if (to < 0) return collapse_subview(split);
    sz[to] += sz[i];
    sz[i] = 0;
    split->setSizes(sz);
}

}  // namespace

void OVInterfaceLayoutController::hidePane(const char* table)
{
    if (!main_shared || !paneShows(table)) return;
    QWidget* vars = main_shared->variables();
    if (!strcmp(table, "propertiesPane")) {
        // The button is checked while Properties are collapsed, so it is clicked here just when
        // unchecked; clicking regardless would open a closed pane.
        if (auto* b = vars->findChild<QAbstractButton*>("Variables/propertiesButton"); b && !b->isChecked()) b->click();
        return;
    }
    // Any name other than these two collapses the Variables pane.
    collapse_subview(!strcmp(table, "reviewView") ? main_shared->review() : vars);
}

