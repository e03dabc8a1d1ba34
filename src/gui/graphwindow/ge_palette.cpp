/*
 * Builds and runs the one tool palette that moves between graph windows. A click on a tool, or a
 * View menu item sent through selectButtonWithTag, ends in selectButton, which updates the buttons
 * and the View menu and then calls toolChosen to change the selected graph's mode.
 * setSelectedButton and setSelectedButtonWithTag change only what is shown. The box of buttons is
 * made once; attachToWindow puts it into a new toolbar, and detach has to take it out before that
 * toolbar is deleted. Command buttons only emit the palette's signals, and the pop-ups get their
 * menus later.
 */
#include "gui/shell/view_menu.h"
#include "gui/graphwindow/ge_palette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "graph/editor/ed_events.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/widgets/menu_button.h"
#include "unicode/loc_tables.h"

namespace {

// Side of a button in logical pixels. The glyph coordinates in gp_glyph are written for this size
// and do not scale with it.
constexpr int kButton = 28;

// The tools' glyphs, drawn rather than loaded so that the palette needs no
// image files: an arrow, a grid, a line, a letter, a marker.
QPixmap gp_glyph(int tag, bool on)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2 it is
    // 56 by 56, and the coordinates below still run from 0 to 28.
    QPixmap pm(QSize(kButton, kButton) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (on) {
        p.setPen(QColor(120, 120, 120));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(1.5, 1.5, kButton - 3, kButton - 3), 4, 4);
    }
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    switch (tag) {
    case 1: {
        QPainterPath a;
        a.moveTo(10, 6);
        a.lineTo(10, 21);
        a.lineTo(14, 17);
        a.lineTo(17, 23);
        a.lineTo(19, 22);
        a.lineTo(16, 16);
        a.lineTo(21, 16);
        a.closeSubpath();
        p.setBrush(QColor(40, 40, 40));
        p.drawPath(a);
        break;
    }
    case 2:
        // Four lines each way, at 7, 12, 17 and 22, make a grid of three by three cells.
        for (int k = 0; k <= 3; ++k) {
            p.drawLine(QPointF(7 + 5 * k, 7), QPointF(7 + 5 * k, 22));
            p.drawLine(QPointF(7, 7 + 5 * k), QPointF(22, 7 + 5 * k));
        }
        break;
    case 3: p.drawLine(QPointF(7, 21), QPointF(21, 7)); break;
    case 4: {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(QRectF(0, 0, kButton, kButton), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    // Any tag without a case above gets the marker's dot, including 0 from a button that has no
    // tag yet.
    default:
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(14, 14), 4.5, 4.5);
        break;
    }
    return pm;
}

// Stays null until the constructor has returned, so code that runs during construction still sees
// no palette.
OVGEToolbar* g_palette = nullptr;

}  // namespace

// ---- The buttons ---------------------------------------------------------------------------

OVGEToolbarSelectableButton::OVGEToolbarSelectableButton(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setFixedSize(kButton, kButton);
}

const QPixmap& OVGEToolbarSelectableButton::highlightImage()
{
    static const QPixmap img = [] {
        QPixmap pm(kButton, kButton);
        pm.fill(QColor(0, 0, 0, 50));
        return pm;
    }();
    return img;
}

void OVGEToolbarSelectableButton::mousePressEvent(QMouseEvent* e)
{
    // The current tool stays as it is: no flash, no second action.
    if (isChecked()) {
        // The base class never sees this press, so the button does not go down and the release
        // makes no click. Accepting it keeps it from passing to the parent widget.
        e->accept();
        return;
    }
    QToolButton::mousePressEvent(e);
}

void OVGEToolbarSelectableButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The base class's painting is left out on purpose of the glyph: text, icon or style set on a
    // tool button would not show.
    p.drawPixmap(0, 0, gp_glyph(property("tag").toInt(), isChecked()));
    if (isDown()) p.drawPixmap(0, 0, highlightImage());
}

OVGEToolbarButton::OVGEToolbarButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setMinimumSize(kButton, kButton);
}

const QPixmap& OVGEToolbarButton::pressedImage()
{
    static const QPixmap img = [] {
        QPixmap pm(kButton, kButton);
        pm.fill(QColor(0, 0, 0, 40));
        return pm;
    }();
    return img;
}

void OVGEToolbarButton::paintEvent(QPaintEvent* e)
{
    QToolButton::paintEvent(e);
    // Only a checkable button can get here, which in this palette means record and pause.
    if (isChecked()) {
        QPainter p(this);
        p.drawPixmap(0, 0, pressedImage());
    }
}

// ---- The palette ---------------------------------------------------------------------------

OVGEToolbar* OVGEToolbar::sharedInstance()
{
    if (!g_palette) g_palette = new OVGEToolbar;
    return g_palette;
}

bool OVGEToolbar::exists() { return g_palette != nullptr; }

OVGraphWindowController* OVGEToolbar::window() const { return window_; }

int OVGEToolbar::toolbarWidth() { return g_palette && g_palette->box_ ? g_palette->box_->width() : 0; }

int OVGEToolbar::toolbarHeight() { return g_palette && g_palette->box_ ? g_palette->box_->height() : 0; }

OVGEToolbar::OVGEToolbar()
{
    setObjectName(QStringLiteral("GraphEditorToolbar"));
    // The View menu's tool items choose the tool as its button does, and
    // the chosen tool is checked there.
    OVViewMenuDelegate::selectGETool = [](int tag) {
        // Without a host window the menu item does nothing, so no tool is chosen for a graph that
        // has no palette.
        if (g_palette && g_palette->window()) g_palette->selectButtonWithTag(tag);
    };
    checkViewMenuItem = [](int tag) {
        if (OVViewMenuDelegate* v = OVViewMenuDelegate::sharedInstance()) v->setSelectedGEMenuItemWithTag(tag);
    };
    // The box starts without a parent; attachToWindow gives it one by putting it into a holder.
    box_ = new QFrame;
    box_->setObjectName(QStringLiteral("toolbar"));
    box_->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(box_);
    lay->setContentsMargins(3, 3, 3, 3);
    lay->setSpacing(2);

    auto tool = [&](const char* name, int tag) {
        auto* b = new OVGEToolbarSelectableButton(box_);
        b->setObjectName(QString::fromLatin1(name));
        setupButton(b, tag);
        lay->addWidget(b, 0, Qt::AlignHCenter);
        return b;
    };
    // The tools in the order they are shown; their tags are the modes.
    select_ = tool("select", 1);
    grid_ = tool("grid", 2);
    line_ = tool("line", 3);
    text_ = tool("text", 4);
    marker_ = tool("marker", 5);
    select_->setToolTip(QString::fromUtf8(loc_menu_text(0, "GRAPHEDITOR_VIEW_SELECTTOOL")));
    grid_->setToolTip(QString::fromUtf8(loc_menu_text(0, "GRAPHEDITOR_VIEW_GRIDEDITTOOL")));
    line_->setToolTip(QString::fromUtf8(loc_menu_text(0, "GRAPHEDITOR_VIEW_ADDLINETOOL")));
    text_->setToolTip(QString::fromUtf8(loc_menu_text(0, "GRAPHEDITOR_VIEW_ADDTEXTTOOL")));
    marker_->setToolTip(QString::fromUtf8(loc_menu_text(0, "GRAPHEDITOR_VIEW_ADDMARKERTOOL")));
    lay->addSpacing(8);

    auto menuButton = [&](const char* name, const char* label) {
        auto* b = new OVMenuButton(box_);
        b->setObjectName(QString::fromLatin1(name));
        // The menu's name is the tooltip; the button shows a glyph.
        b->setToolTip(QString::fromUtf8(loc_menu_text(0, label)));
        // There is no menu yet; setGraphMenu, setObjectMenu and setPlayMenu run the same setup
        // again with the real one.
        setupMenuButton(b, nullptr);
        lay->addWidget(b, 0, Qt::AlignHCenter);
        return b;
    };
    graph_ = menuButton("graph", "GRAPHEDITOR_GRAPH");
    graph_->setText(QStringLiteral("\u25a4"));
    objectButton_ = menuButton("objectButton", "GRAPHEDITOR_OBJECT");
    objectButton_->setText(QStringLiteral("\u25a3"));

    auto command = [&](const char* name, const char* label, void (OVGEToolbar::*sig)()) {
        auto* b = new OVGEToolbarButton(box_);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(loc_menu_text(0, label)));
        // The click is passed on as one of the palette's own signals, which carry no checked
        // state; a receiver that needs it for record or pause has to ask the button.
        connect(b, &QAbstractButton::clicked, this, sig);
        lay->addWidget(b, 0, Qt::AlignHCenter);
        return b;
    };
    browser_ = command("browser", "GRAPHEDITOR_GRAPH_SHOWOBJECTBROWSER", &OVGEToolbar::browserClicked);
    browser_->setText(QStringLiteral("\u2630"));
    deselect_ = command("deselect", "GRAPHEDITOR_EDIT_DESELECT", &OVGEToolbar::deselectClicked);
    deselect_->setText(QStringLiteral("\u2715"));
    deselect_->setToolTip(QString::fromUtf8(loc_menu_text(0, "GRAPHEDITOR_EDIT_DESELECT")));
    undo_ = command("undo", "TB_EDIT_UNDO", &OVGEToolbar::undoClicked);
    undo_->setText(QStringLiteral("\u21b6"));
    redo_ = command("redo", "TB_EDIT_REDO", &OVGEToolbar::redoClicked);
    redo_->setText(QStringLiteral("\u21b7"));
    lay->addSpacing(8);
    record_ = command("record", "GRAPHEDITOR_RECORD", &OVGEToolbar::recordClicked);
    record_->setText(QStringLiteral("\u25cf"));
    record_->setCheckable(true);
    pause_ = command("pause", "GRAPHEDITOR_PAUSE", &OVGEToolbar::pauseClicked);
    pause_->setText(QStringLiteral("\u2016"));
    pause_->setCheckable(true);
    play_ = menuButton("play", "GRAPHEDITOR_PLAY");
    play_->setText(QStringLiteral("\u25b6"));
    lay->addStretch(1);

    // The box has not been shown, so it must be sized to its layout before its width is read.
    // minWidth_ keeps this value from then on.
    box_->adjustSize();
    minWidth_ = box_->width();

    showBrowserChanged(kit_pref_bool("gphShowBrowser"));
    kit_pref_observe("gphShowBrowser", this, [this] { showBrowserChanged(kit_pref_bool("gphShowBrowser")); });

    toolChosen = [](OVGraphWindowController* w, int tag) {
        ginfodf* c = w ? w->selectedGInfo() : nullptr;
        if (!c) return;
        // The mode is stored before the message goes out, so whoever handles the change finds the
        // context already in the new mode.
        c->ed.mode = tag;
        gr_ed_send_mode_change(c, gr_ed_echo());
    };
    validateDeselect = [](ginfodf* c) { return c && gr_ed_has_selection(c) != 0; };
}

void OVGEToolbar::setupButton(QAbstractButton* b, int tag)
{
    // The tag ties the parts together: gp_glyph draws by it, the lookups search by it, and
    // toolChosen stores it as the editor mode.
    b->setProperty("tag", tag);
    b->setCheckable(true);
    // The signal comes after Qt has toggled the button, so a click on the tool that was on arrives
    // with false. Setting it checked again emits no clicked signal and so cannot loop.
    connect(b, &QAbstractButton::clicked, this, [this, b](bool on) {
        // A click on the current tool (a press the button let through, or
        // one made in code) leaves it on and runs nothing again.
        if (!on) {
            b->setChecked(true);
            return;
        }
        selectButton(b);
    });
}

void OVGEToolbar::setupMenuButton(OVMenuButton* b, QMenu* m)
{
    b->setMenu(m);
    b->setShowIndicator(false);
    // The menu opens on the press itself.
    b->setDelay(0);
    b->setBordered(true);
}

// Exclusiveness rests on this list, as there is no button group: a tool missing from it would
// never be turned off by another.
QList<QAbstractButton*> OVGEToolbar::tools() const { return {select_, grid_, line_, text_, marker_}; }

void OVGEToolbar::setSelectedButton(QAbstractButton* b)
{
    // setChecked does not emit clicked, so selectButton is not run and the editor hears nothing. A
    // null button turns all the tools off and leaves the View menu as it was.
    for (QAbstractButton* t : tools()) t->setChecked(t == b);
    if (b && checkViewMenuItem) checkViewMenuItem(b->property("tag").toInt());
}

void OVGEToolbar::setSelectedButtonWithTag(int tag)
{
    // Select is the fallback: a tag of 0 or 9 matches no tool, so select goes on and the View menu
    // is given tag 1.
    QAbstractButton* b = select_;
    for (QAbstractButton* t : tools())
        if (t->property("tag").toInt() == tag) b = t;
    setSelectedButton(b);
}

void OVGEToolbar::selectButton(QAbstractButton* b)
{
    // The buttons change first, so a toolChosen handler that asks selectedTag gets the new tool.
    // The button must not be null, since its tag is read next.
    setSelectedButton(b);
    if (toolChosen) toolChosen(window_, b->property("tag").toInt());
}

void OVGEToolbar::selectButtonWithTag(int tag)
{
    QAbstractButton* b = select_;
    for (QAbstractButton* t : tools())
        if (t->property("tag").toInt() == tag) b = t;
    // As a click: the chosen tool runs nothing again.
    if (b->isChecked()) return;
    // With select on and tag 3 given, the line button toggles on, its clicked handler runs
    // selectButton, and the graph's mode becomes 3.
    b->click();
}

int OVGEToolbar::selectedTag() const
{
    for (QAbstractButton* t : tools())
        if (t->isChecked()) return t->property("tag").toInt();
    return 0;
}

void OVGEToolbar::setGraphMenu(QMenu* m) { setupMenuButton(graph_, m); }
void OVGEToolbar::setObjectMenu(QMenu* m) { setupMenuButton(objectButton_, m); }
void OVGEToolbar::setPlayMenu(QMenu* m) { setupMenuButton(play_, m); }

void OVGEToolbar::showBrowserChanged(bool shown)
{
    // The tooltip names what a click would do, so it offers to hide the browser while the browser
    // is shown.
    browser_->setToolTip(QString::fromUtf8(
        loc_menu_text(0, shown ? "GRAPHEDITOR_GRAPH_HIDEOBJECTBROWSER" : "GRAPHEDITOR_GRAPH_SHOWOBJECTBROWSER")));
}

void OVGEToolbar::attachToWindow(OVGraphWindowController* w)
{
    // Having a dock is part of the test, so a call that found no window to dock in, or whose
    // toolbar has since been deleted, can be repeated for the same controller.
    if (window_ == w && dock_) return;
    // This comes before window_ is set, because detach clears it.
    detach();
    window_ = w;
    if (!w || !w->window()) return;
    auto* tb = new QToolBar(w->window());
    tb->setObjectName(QStringLiteral("geToolbar"));
    tb->setMovable(false);
    tb->setFloatable(false);
    // The toolbar owns the holder, not the palette, which goes from one
    // window to the next.
    auto* holder = new QWidget;
    auto* hl = new QVBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(box_);
    tb->addWidget(holder);
    // detach hides the box explicitly, so it would stay hidden inside the new toolbar without
    // this.
    box_->show();
    w->window()->addToolBar(Qt::LeftToolBarArea, tb);
    dock_ = tb;
}

void OVGEToolbar::detach()
{
    if (dock_) {
        // The palette outlives every window that hosts it.
        box_->hide();
        // Deleting the toolbar deletes the holder and whatever is still inside it, so the box has
        // to leave first.
        box_->setParent(nullptr);
        delete dock_;
    }
    dock_ = nullptr;
    // The buttons keep their checked state, but with no window the View menu's tool items and the
    // deselect button's validation pass the palette by.
    window_ = nullptr;
}

void OVGEToolbar::show()
{
    if (dock_) dock_->show();
}

void OVGEToolbar::hide()
{
    if (dock_) dock_->hide();
}

QObject* OVGEToolbar::outlet(const QString& name) const
{
    if (name == QLatin1String("toolbar")) return box_;
    // Finds a button by the object name the constructor gave it. Only the box's own children are
    // searched, not objects inside the buttons, and an unknown name gives null.
    return box_->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
}
