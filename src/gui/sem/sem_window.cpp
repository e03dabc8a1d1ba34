/*
 * Runs one SEM Builder window: a tool strip, a toolbar, a stack of diagram tabs and a property
 * sheet beside them. The controller owns the window, and the window's close, key and frame events
 * are passed back to it. The tab bar and the page stack are two widgets kept in the same order, so
 * one index serves both. A change of tab ends in selectedChanged, which brings the title, tool,
 * zoom and edited mark in line with the diagram in front. Commands start from selectedGInfo, which
 * is null without a diagram. Frames and splitter sizes are kept in the preferences, shared by all
 * SEM windows.
 */
#include "gui/sem/sem_window.h"

#include "gui/cmd/sem/sem_signal.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "core/events.h"
#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_canvas_iface.h"
#include "gui/cmd/sem/sem_zoom.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_cts_view.h"
#include "gui/sem/sem_document.h"
#include "gui/sem/sem_menubar.h"
#include "gui/sem/sem_panels.h"
#include "gui/sem/sem_propsheet.h"
#include "gui/sem/sem_tab_item.h"
#include "gui/sem/sem_view.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/view_menu.h"
#include "unicode/loc_tables.h"

namespace {

constexpr const char* kSemMainSplit = "SEM Main SplitView";
constexpr const char* kSemSheetSplit = "SEM Property Sheet SplitView";
// The size of a window with no saved frame; the constructor also takes the property pane's first
// width from it, 1012 - 713 = 299.
constexpr QSize kSemWindowSize(1012, 531);
// The property pane's share of a window laid out afresh: two panes of 543
// and 227 points.
constexpr const char* kSemDefaultSplit = "2 543 227";
// Must stay in ascending order: zoomStep takes the first entry above the current zoom or the last
// one below it. The two ends match the limits 50 and 800 that zoomEdited enforces, so a new end
// value needs a change there too.
constexpr int kSemZooms[] = {50, 75, 100, 125, 150, 200, 300, 400, 800};

// The frames of all SEM windows, and where the next one's top-left corner
// goes.
kit_frame_kind& sem_frames()
{
    // One object for all windows, built at the first call. Placing, cascading, saving and applying
    // settings all go through it, so what one window saves is what the next one starts from.
    static kit_frame_kind kind("NSWindow Frame SEM Builder", [] { return kSemWindowSize; }, &OVPreferences::resetting);
    return kind;
}

// The order here is the order of the buttons in the strip. The code is more than a number for the
// row: it is the button's id and object name, the value kept in sem.tool and the case in
// sem_tool_icon, so a new tool needs a drawing there as well. Codes have gaps (112 is followed by
// 115) and can't serve as an index.
const QList<sem_tool_row> kSemTools = {
    {100, "SEM_SELECT", "S", "Pointer"},
    {103, "SEM_ADD_OBSERVED_VARIABLE", "O", "ObservedVariable"},
    {104, "SEM_ADD_GENERALIZED_RESPONSE_VARIABLE", "G", "GeneralizedResponseVariable"},
    {105, "SEM_ADD_LATENT_VARIABLE", "L", "LatentVariable"},
    {106, "SEM_ADD_MULTILEVEL_LATENT_VARIABLE", "U", "MultilevelLatentVariable"},
    {107, "SEM_ADD_PATH", "P", "Path"},
    {108, "SEM_ADD_COVARIANCE", "C", "Covariance"},
    {109, "SEM_ADD_MEASUREMENT_MODEL", "M", "MeasurementModel"},
    {110, "SEM_ADD_OBSERVED_VARIABLES_SET", "Shift+O", "ObservedVariablesSet"},
    {111, "SEM_ADD_LATENT_VARIABLES_SET", "Shift+L", "LatentVariablesSet"},
    {112, "SEM_ADD_REGRESSION_MODEL", "R", "RegressionModel"},
    {115, "SEM_ADD_TEXT", "T", "mSemAddText"},
    {116, "SEM_ADD_AREA", "A", "Area"},
};

// The picture of a tool of the mode strip: the shape it adds, a set as
// three stacked shapes, so that no two tools look alike.
QIcon sem_tool_icon(int code)
{
    // Shapes are laid out by hand on a 24 x 24 grid, the same size as the icon size set on the
    // buttons, so they show unscaled. A code without a case gives a transparent picture.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.4));
    const QBrush fill(QColor(250, 250, 250));
    // Draws a line from a to b with the head at b. The line is taken backwards, from b to a, cut
    // to 5 units and turned 28 degrees to either side, which gives the two barbs whatever the
    // arrow's direction.
    auto arrow = [&p](QPointF a, QPointF b) {
        p.drawLine(a, b);
        const QLineF l(b, a);
        QLineF h1 = l, h2 = l;
        h1.setLength(5);
        h2.setLength(5);
        h1.setAngle(l.angle() + 28);
        h2.setAngle(l.angle() - 28);
        p.drawLine(h1);
        p.drawLine(h2);
    };
    switch (code) {
    case 100: {  // pointer
        const QPointF tip[] = {{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16.5, 20}, {13.5, 14}, {19, 14}};
        p.setBrush(fill);
        p.drawPolygon(tip, 7);
        break;
    }
    case 103: p.setBrush(fill); p.drawRect(QRectF(4, 7, 16, 11)); break;  // observed
    case 104:  // generalized response: a box with its family bar
        p.setBrush(fill);
        p.drawRect(QRectF(4, 7, 16, 11));
        p.drawLine(QPointF(4, 10.5), QPointF(20, 10.5));
        break;
    case 105: p.setBrush(fill); p.drawEllipse(QRectF(3, 6, 18, 12)); break;  // latent
    case 106:  // multilevel latent: a double outline
        p.setBrush(fill);
        p.drawEllipse(QRectF(2, 5, 20, 14));
        p.drawEllipse(QRectF(5, 8, 14, 8));
        break;
    case 107: arrow({4, 18}, {20, 6}); break;  // path
    case 108: {  // covariance: a curved two-headed arrow
        QPainterPath c(QPointF(5, 17));
        c.cubicTo(QPointF(7, 4), QPointF(17, 4), QPointF(19, 17));
        p.setBrush(Qt::NoBrush);
        p.drawPath(c);
        // The curve has no heads of its own. Two short arrows end exactly on its end points, (5,
        // 17) and (19, 17), and come from above and inside so that the heads follow the bend.
        arrow({7.5, 10}, {5, 17});
        arrow({16.5, 10}, {19, 17});
        break;
    }
    case 109:  // measurement model: a latent variable over three boxes
        p.setBrush(fill);
        p.drawEllipse(QRectF(7, 1.5, 10, 7));
        // Boxes start at x = 1.5, 9 and 16.5 and are 6 wide, so their centres are 4.5, 12 and
        // 19.5: the same 4.5 + 7.5 * i the lines run to from the foot of the ellipse.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(12, 8.5), QPointF(4.5 + 7.5 * i, 16));
            p.drawRect(QRectF(1.5 + 7.5 * i, 16, 6, 6));
        }
        break;
    case 110:  // a set of observed variables
        p.setBrush(fill);
        // Drawn from the back to the front: i = 2 lies at (8, 12) and goes first, i = 0 at (3, 4)
        // goes last. The filled shapes cover one another, so counting upwards would turn the stack
        // round.
        for (int i = 2; i >= 0; --i) p.drawRect(QRectF(3 + 2.5 * i, 4 + 4 * i, 13, 8));
        break;
    case 111:  // a set of latent variables
        p.setBrush(fill);
        for (int i = 2; i >= 0; --i) p.drawEllipse(QRectF(2 + 2.5 * i, 3 + 4.5 * i, 15, 9));
        break;
    case 112:  // regression: three boxes into one
        p.setBrush(fill);
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(1.5, 2 + 7.5 * i, 6, 5));
        p.drawRect(QRectF(16.5, 9.5, 6, 5));
        // The source boxes are 5 high from y = 2, 9.5 and 17, so the lines leave at their middles,
        // 4.5, 12 and 19.5, and meet at y = 12, the middle of the target's left side.
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(7.5, 4.5 + 7.5 * i), QPointF(16.5, 12));
        break;
    case 115: {  // text
        QFont f = p.font();
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case 116:  // area: a shaded box with a dashed edge
        p.setBrush(QColor(225, 232, 245));
        p.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::DashLine));
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 3, 3);
        break;
    default: break;
    }
    // Painting ends before the icon takes the pixmap, so that the icon gets the finished picture
    // and no painter is still active on it.
    p.end();
    return QIcon(pm);
}

// One place in the toolbar. The id becomes the action's object name and data, and both toolbarItem
// and toolbarCommand compare against it as text, so renaming one means changing those comparisons
// too. The icon matters only for plain buttons; separators, Zoom and Group don't use theirs.
struct sem_tb_item {
    const char* id;  // null: a separator
    const char* label;
    const char* tip;  // null: the label
    QStyle::StandardPixmap icon;
};
// Listed from left to right as they stand in the bar. Zoom and Group become combo boxes in
// setupToolbar, and each other row with an id becomes an action that runs toolbarCommand.
const sem_tb_item kSemToolbarItems[] = {
    {"Open", "TB_FILE_OPEN", nullptr, QStyle::SP_DialogOpenButton},
    {"Save", "TB_FILE_SAVE", nullptr, QStyle::SP_DialogSaveButton},
    {"Print", "TB_FILE_PRINT", nullptr, QStyle::SP_FileIcon},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Copy", "TB_EDIT_COPY", "TB_EDIT_COPY_AS_IMAGE", QStyle::SP_FileDialogContentsView},
    {"Clone", "SEM_EDIT_CLONE_MODEL", nullptr, QStyle::SP_FileDialogNewFolder},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Undo", "TB_EDIT_UNDO", nullptr, QStyle::SP_ArrowBack},
    {"Redo", "TB_EDIT_REDO", nullptr, QStyle::SP_ArrowForward},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Deselect Object", "SEM_EDIT_DESELECT", nullptr, QStyle::SP_DialogCancelButton},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Zoom", "SEM_TB_ZOOM", nullptr, QStyle::SP_CustomBase},
    {"Fit in Window", "SEM_VIEW_ZOOM_FIT", nullptr, QStyle::SP_TitleBarMaxButton},
    {"Adjust Canvas Size", "SEM_VIEW_ADJUST_WORKSPACE", nullptr, QStyle::SP_TitleBarNormalButton},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Estimate", "SEM_ESTIMATION_ESTIMATE", nullptr, QStyle::SP_MediaPlay},
    {"Group", "SEM_ESTIMATE_GROUP.MAC", "SEM_ESTIMATE_GROUP_TIP", QStyle::SP_CustomBase},
};

// A splitter's sizes as the saved state string: the count, then each size.
QString split_state(const QSplitter* s)
{
    // Two panes of 713 and 299 give "2 713 299", the form apply_split_state reads back.
    QString t = QString::number(s->count());
    for (int v : s->sizes()) t += QLatin1Char(' ') + QString::number(v);
    return t;
}

void apply_split_state(QSplitter* s, const std::string& text)
{
    // The text is used only if its count agrees both with the number of sizes after it and with
    // the splitter's panes. "2 543 227" fits a splitter of two; an empty text, or "3 543 227",
    // leaves the sizes as they are. This is why a caller may pass a preference that was not saved
    // yet.
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts[0].toInt() != parts.size() - 1 || parts[0].toInt() != s->count()) return;
    QList<int> sizes;
    for (int i = 1; i < parts.size(); ++i) sizes << parts[i].toInt();
    s->setSizes(sizes);
}

// The preference key of a splitter's sizes, for example "NSSplitView Subview Frames SEM Main
// SplitView". Reading and writing both go through here, so that the keys can't drift apart.
std::string split_key(const char* name) { return std::string("NSSplitView Subview Frames ") + name; }

}  // namespace

const QList<sem_tool_row>& sem_window_tools() { return kSemTools; }

// ---- the window ---------------------------------------------------------------------------

OVSEMWindow::OVSEMWindow(OVSEMWindowController* c) : OVFramedWindow("SEM"), c_(c) {}

void OVSEMWindow::closeEvent(QCloseEvent* e)
{
    // The window never closes by its button: the diagrams close one at a
    // time and the last one's going closes the window.
    e->ignore();
    // The result isn't needed, as the event is already refused. The call comes last because
    // closing the last diagram takes the controller away, and its destructor deletes this window.
    c_->windowShouldClose();
}

void OVSEMWindow::becameKey() { c_->windowDidBecomeKey(); }
void OVSEMWindow::resignedKey() { c_->windowDidResignKey(); }
void OVSEMWindow::frameChanged() { c_->saveFrame(); }

void OVSEMWindow::dragEnterEvent(QDragEnterEvent* e) { OVSEMArrayController::dragEnter(this, e); }
void OVSEMWindow::dropEvent(QDropEvent* e) { OVSEMArrayController::drop(this, e); }

// ---- the controller -----------------------------------------------------------------------

OVSEMWindowController::OVSEMWindowController() : window_(new OVSEMWindow(this))
{
    auto* central = new QWidget(window_);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildModeStrip(central);
    row->addWidget(mode_strip_);

    vsplit_ = new QSplitter(Qt::Horizontal, central);
    vsplit_->setObjectName(QStringLiteral("verticalSplitView"));
    vsplit_->setHandleWidth(1);
    row->addWidget(vsplit_, 1);

    // The diagram pane: the contextual strip, the tab strip and the tabs.
    auto* graph = new QWidget(vsplit_);
    graph->setObjectName(QStringLiteral("Graph"));
    graph->setMinimumWidth(140);
    auto* col = new QVBoxLayout(graph);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    cts_ = new OVSEMCtsView(graph);
    col->addWidget(cts_);
    tab_bar_ = new OVSEMTabBar(this, graph);
    col->addWidget(tab_bar_);
    tab_view_ = new QStackedWidget(graph);
    tab_view_->setObjectName(QStringLiteral("tabView"));
    col->addWidget(tab_view_, 1);
    vsplit_->addWidget(graph);
    // The sheet is made with the splitter as its parent, and a QSplitter takes in a child widget
    // as a pane. It must follow the diagram pane to become pane 1, the index the calls below rely
    // on.
    buildPropertySheet(vsplit_);
    vsplit_->setCollapsible(0, false);
    vsplit_->setCollapsible(1, true);
    // A resized window changes only the diagram pane and the outline.
    vsplit_->setStretchFactor(0, 1);
    vsplit_->setStretchFactor(1, 0);
    // Starting sizes only: the saved or default state is applied further down. They remain when
    // the saved text doesn't fit this splitter.
    vsplit_->setSizes({713, kSemWindowSize.width() - 713});
    window_->setCentralWidget(central);
    // Needs tab_view_ to exist: setting up the Group box validates it at once, and its validator
    // asks for the selected diagram.
    setupToolbar();
    sem_panels_attach(this);

    // Reached when the user picks a tab. The controller's own changes block the bar's signals and
    // call selectedChanged themselves, so that it runs once per change. The index is -1 when the
    // bar has no tab left, hence the test.
    connect(tab_bar_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i < tab_view_->count()) tab_view_->setCurrentIndex(i);
        selectedChanged();
    });
    // Repeats the bar's move in the page stack, so that index i means the same diagram in both.
    // With A, B, C and a move from 0 to 2, taking A out leaves B, C, and inserting at 2 gives B,
    // C, A. Taking out the page in front changes the stack's current page, so it is set again from
    // the bar.
    connect(tab_bar_, &QTabBar::tabMoved, this, [this](int from, int to) {
        QWidget* w = tab_view_->widget(from);
        tab_view_->removeWidget(w);
        tab_view_->insertWidget(to, w);
        tab_view_->setCurrentIndex(tab_bar_->currentIndex());
    });
    connect(tab_bar_, &QTabBar::tabCloseRequested, this, [this](int i) {
        if (i >= 0 && i < tab_view_->count()) performCloseTabViewItem(items()[i]);
    });
    // Goes through the window's close event, and so takes the same path as the title bar's button.
    addWindowAction("performClose", QKeySequence(QStringLiteral("Ctrl+W")), [this] { window_->close(); });
    addWindowAction("performCloseTab", QKeySequence(), [this] { performCloseTab(); });
    addWindowAction("selectNextTabItem", QKeySequence(QStringLiteral("Ctrl+Tab")), [this] { selectNextTabItem(); });
    addWindowAction("selectPreviousTabItem", QKeySequence(QStringLiteral("Ctrl+Shift+Tab")),
                    [this] { selectPreviousTabItem(); });
    addWindowAction("newDocument", QKeySequence(), [this] { newDocument(); });
    sem_mark_item(addWindowAction("saveDocument", QKeySequence(), [this] { toolbarCommand(QStringLiteral("Save")); }),
                  QStringLiteral("saveDocument"));
    sem_document_actions(this);

    // The frame saved last, else 1012 x 531 in the middle of the screen;
    // later windows step down and right from the first.
    sem_frames().place(window_, true);
    // The second argument is true while no SEM window controller is listed, which marks the first
    // window. A controller put on the list before this point would no longer count as the first.
    sem_frames().cascade(window_, OVSEMArrayController::windowControllers().isEmpty());
    // The property pane keeps the width it was left at, else 227 points.
    const std::string saved = kit_pref_text(split_key(kSemMainSplit).c_str());
    // The default is a proportion more than a width: QSplitter shares out the space it has by the
    // relative sizes, and 543 + 227 is less than a window of 1012.
    apply_split_state(vsplit_, saved.empty() ? std::string(kSemDefaultSplit) : saved);
    apply_split_state(hsplit_, kit_pref_text(split_key(kSemSheetSplit).c_str()));
    // Splitter sizes are written at each move of a handle. QSplitter doesn't send this signal for
    // setSizes, so applying a saved state doesn't write it back.
    connect(vsplit_, &QSplitter::splitterMoved, this,
            [this] { kit_pref_set_text(split_key(kSemMainSplit).c_str(), split_state(vsplit_).toUtf8().constData()); });
    connect(hsplit_, &QSplitter::splitterMoved, this,
            [this] { kit_pref_set_text(split_key(kSemSheetSplit).c_str(), split_state(hsplit_).toUtf8().constData()); });
    // Each controller hears this notification, but applyWindowSettings treats the whole list of
    // windows. Only the controller at the front of the list acts, so the work is done once and not
    // once per window.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        const QList<OVSEMWindowController*>& all = OVSEMArrayController::windowControllers();
        if (!all.isEmpty() && all.front() == this) applyWindowSettings(OVPreferences::applyWindowSettingsUseDefaults());
    });
    kit_observe("OVOrvelIsBusyNotification", this, [this] { orvelIsBusy(); });
    kit_observe("OVOrvelNotBusyNotification", this, [this] { orvelNotBusy(); });
    kit_window_register("SEM", window_);
}

OVSEMWindowController::~OVSEMWindowController()
{
    // The observers go first: the busy handlers use the progress bar, which belongs to the window
    // deleted next.
    kit_unobserve(this);
    delete window_;
}

QAction* OVSEMWindowController::addWindowAction(const char* name, const QKeySequence& keys, std::function<void()> fn)
{
    // The validator decides by the action's name. Closing the window is possible at any time,
    // closing a tab needs one tab, and stepping between tabs needs two. A name not listed here
    // falls under the last rule and is enabled only with a diagram in front.
    return kit_window_action(window_, this, name, keys, [this](QAction* a) {
        const QString n = a->objectName();
        if (n == QLatin1String("performClose")) return true;
        if (n == QLatin1String("performCloseTab")) return tabCount() > 0;
        if (n == QLatin1String("selectNextTabItem") || n == QLatin1String("selectPreviousTabItem")) return tabCount() > 1;
        return selectedGInfo() != nullptr;
    }, std::move(fn));
}

QAction* OVSEMWindowController::action(const char* name) const
{
    // Finds what addWindowAction made by its object name. The result is null for an unknown name,
    // which validateCloseItems tests for.
    for (QAction* a : window_->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

void OVSEMWindowController::buildModeStrip(QWidget* parent)
{
    mode_strip_ = new QWidget(parent);
    mode_strip_->setObjectName(QStringLiteral("modeToolbar"));
    auto* col = new QVBoxLayout(mode_strip_);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(1);
    modes_ = new QButtonGroup(mode_strip_);
    modes_->setExclusive(true);
    for (const sem_tool_row& t : kSemTools) {
        auto* b = new QToolButton(mode_strip_);
        b->setObjectName(QString::number(t.code));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(30, 30);
        // The last character of the key: "Shift+O" gives "O", the same as the plain "O" tool. The
        // buttons show only their icons, and the tool tip spells out the whole key.
        b->setText(QString::fromLatin1(t.key).right(1));
        b->setIcon(sem_tool_icon(t.code));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setToolTip(localizedUIStringForCKey(t.label) + QStringLiteral(" (") + QString::fromLatin1(t.key) +
                      QLatin1Char(')'));
        // With the code as its id, the button can be found by tool code, and a click reports the
        // tool code directly.
        modes_->addButton(b, t.code);
        col->addWidget(b);
        // A tool is the model's to use: off, saying why, without it.
        kit_widget_needs(b, "modeToolbar/" + std::to_string(t.code), sem_model_need);
    }
    col->addStretch(1);
    modes_->button(100)->setChecked(true);
    // QButtonGroup sends idClicked for a click by the user or by click(), but not for setChecked.
    // That is what lets updateToolbarMode show a tool without choosing it again.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int code) { modeToolbarItemAction(code); });
}

void OVSEMWindowController::buildPropertySheet(QWidget* parent)
{
    hsplit_ = new QSplitter(Qt::Vertical, parent);
    hsplit_->setObjectName(QStringLiteral("horizontalSplitView"));
    hsplit_->setHandleWidth(1);
    hsplit_->setMinimumWidth(150);
    hsplit_->setMaximumWidth(400);
    // Fills the splitter and hands back the outline and the text box through the two pointers. It
    // has to come before the calls below, which address the panes by index.
    sem_propsheet_build(hsplit_, &outline_, &text_);
    hsplit_->setCollapsible(0, false);
    hsplit_->setCollapsible(1, false);
    hsplit_->setStretchFactor(0, 1);
    hsplit_->setStretchFactor(1, 0);
    hsplit_->setSizes({344, 100});
}

void OVSEMWindowController::setupToolbar()
{
    toolbar_ = new QToolBar(window_);
    toolbar_->setObjectName(QStringLiteral("SEM Toolbar"));
    toolbar_->setMovable(false);
    // Qt's own menu over a window's toolbars would hide this one with no
    // way to bring it back: the bar has none.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const sem_tb_item& it : kSemToolbarItems) {
        // A separator has no texts, so it must be dealt with before the id and label are turned
        // into strings.
        if (!it.id) {
            toolbar_->addSeparator();
            continue;
        }
        const QString id = QString::fromLatin1(it.id);
        const QString label = localizedUIStringForCKey(it.label);
        const QString tip = it.tip ? localizedUIStringForCKey(it.tip) : label;
        if (id == QLatin1String("Zoom")) {
            zoom_ = new QComboBox(toolbar_);
            zoom_->setObjectName(QStringLiteral("zoomComboBox"));
            zoom_->setEditable(true);
            // Typed text such as "130%" is used but not added to the list, which keeps the offered
            // steps fixed.
            zoom_->setInsertPolicy(QComboBox::NoInsert);
            zoom_->setMaxVisibleItems(10);
            for (int z : kSemZooms) zoom_->addItem(QString::asprintf("%d%%", z));
            zoom_->setCurrentText(QStringLiteral("100%"));
            zoom_->lineEdit()->setObjectName(QStringLiteral("zoomText"));
            zoom_->setToolTip(tip);
            // Typed values arrive by editingFinished and values picked from the list by activated.
            // Both end in zoomEdited, which reads the box's text and so needs no argument.
            connect(zoom_->lineEdit(), &QLineEdit::editingFinished, this, [this] { zoomEdited(); });
            connect(zoom_, &QComboBox::activated, this, [this] { zoomEdited(); });
            QAction* a = toolbar_->addWidget(zoom_);
            a->setObjectName(id);
            a->setData(id);
            continue;
        }
        if (id == QLatin1String("Group")) {
            group_ = new QComboBox(toolbar_);
            group_->setObjectName(QStringLiteral("groupPopupButton"));
            group_->setToolTip(tip);
            connect(group_, &QComboBox::activated, this, [this](int i) { groupPopupButtonAction(i); });
            QAction* a = toolbar_->addWidget(group_);
            a->setObjectName(id);
            a->setData(id);
            // Offered once the model has listed the diagram's groups in it.
            kit_action_set_validator(a, [this](QAction*) {
                // The order of the tests matters: the diagram's state is looked up only once there
                // is a diagram.
                return selectedGInfo() && group_->count() > 0 && sem_window_state_of(selectedGInfo())->groups.enabled;
            });
            // Validated straight away, so that the box doesn't look usable before the first tab
            // comes in.
            kit_action_validate(a);
            continue;
        }
        auto* a = new QAction(kit_standard_icon(it.icon), label, toolbar_);
        a->setObjectName(id);
        a->setToolTip(tip);
        a->setData(id);
        kit_action_set_validator(a, [this](QAction* x) {
            // Open depends on gui_state alone, because it must work in a window without a diagram.
            // The other buttons leave the decision to sem_toolbar_validate.
            const QString item = x->data().toString();
            if (item == QLatin1String("Open")) return gui_state == 0;
            return sem_toolbar_validate(this, x);
        });
        sem_mark_item(a, sem_toolbar_method(id));
        // The id is captured by value: it is a local of this loop and is gone when the button is
        // pressed.
        connect(a, &QAction::triggered, this, [this, id] { toolbarCommand(id); });
        toolbar_->addAction(a);
    }
    // Tools: a button whose menu (the program's SEM menu) opens when it is
    // held, or at once from its arrow.
    QWidget* spacer = new QWidget(toolbar_);
    // An empty widget that takes all the spare width and so pushes the Tools button and the busy
    // indicator to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    auto* tools = new QToolButton(toolbar_);
    tools->setObjectName(QStringLiteral("toolsMenuButton"));
    tools->setText(localizedUIStringForCKey("SEM_TB_TOOL.MAC"));
    tools->setToolTip(localizedUIStringForCKey("SEM_TB_TOOL_TIP.MAC"));
    tools->setIcon(kit_standard_icon(QStyle::SP_FileDialogListView));
    tools->setPopupMode(QToolButton::DelayedPopup);
    tools->setAutoRaise(true);
    auto* menu = new QMenu(tools);
    menu->setObjectName(QStringLiteral("Tools"));
    // The menu shares the SEM menu's own actions, so their enabled state and texts are the same in
    // both places. The list is taken once, here: an action added to the SEM menu later doesn't
    // show up. Without that menu only the entries from sem_canvas_menus_fill are there.
    if (OVViewMenuDelegate* v = OVViewMenuDelegate::sharedInstance())
        if (QMenu* sem = v->SEMMenu())
            for (QAction* x : sem->actions()) menu->addAction(x);
    sem_canvas_menus_fill(this, menu);
    tools->setMenu(menu);
    QAction* t = toolbar_->addWidget(tools);
    t->setObjectName(QStringLiteral("Tools"));
    t->setData(QStringLiteral("Tools"));
    // The indicator keeps its place in the toolbar, which lays out what it
    // holds: only the bar inside is shown and hidden.
    auto* place = new QWidget(toolbar_);
    place->setFixedWidth(16);
    auto* row = new QHBoxLayout(place);
    row->setContentsMargins(0, 0, 0, 0);
    auto* busy = new QProgressBar(place);
    busy->setObjectName(QStringLiteral("busyIndicator"));
    busy->setRange(0, 0);  // no range: it animates while shown
    busy->setTextVisible(false);
    busy->hide();
    row->addWidget(busy);
    busy_ = busy;
    toolbar_->addWidget(place);
    window_->addToolBar(toolbar_);
}

QAction* OVSEMWindowController::toolbarItem(const QString& id) const
{
    // Searches by the id stored in the action's data, which covers the combo boxes and the Tools
    // button too. Returns null for an unknown id.
    for (QAction* a : toolbar_->actions())
        if (a->data().toString() == id) return a;
    return nullptr;
}

QToolButton* OVSEMWindowController::modeButton(int code) const { return qobject_cast<QToolButton*>(modes_->button(code)); }

// The toolbar's commands: those the model carries out are signals typed
// into the keyboard queue; Save runs at once.
void OVSEMWindowController::toolbarCommand(const QString& id)
{
    // Handled before the diagram is looked up, since it must also work when no tab is open.
    // Nothing happens if no openDocument action is found.
    if (id == QLatin1String("Open")) {
        if (QAction* open = kit_action_find("openDocument", nullptr)) open->trigger();
        return;
    }
    ginfodf* c = selectedGInfo();
    if (!c) return;
    if (id == QLatin1String("Clone")) return sem_act_clone(c);
    if (id == QLatin1String("Undo")) return sem_act_undo(c);
    if (id == QLatin1String("Redo")) return sem_act_redo(c);
    if (id == QLatin1String("Estimate")) return sem_act_estimate(c);
    // Null if the tab in front is of another type; Save, Print and Copy then do nothing.
    auto* item = qobject_cast<OVSEMTabItem*>(selectedItem());
    if (id == QLatin1String("Save")) {
        if (item) sem_save_graph_as(item, false, true, false);
    } else if (id == QLatin1String("Print")) {
        if (item) sem_print_document(item);
    } else if (id == QLatin1String("Copy")) {
        if (item) sem_copy(item);
    } else {
        // What is left from the bar: Deselect Object, Fit in Window and Adjust Canvas Size. Zoom
        // and Group have handlers of their own.
        sem_toolbar_command(this, id);
    }
}

// ---- tabs -----------------------------------------------------------------------------------

void OVSEMWindowController::addTab(OVGraphTabItem* item)
{
    // Appended to the stack and to the bar, so both give it the same index. The bar's signals are
    // blocked because the first tab of an empty bar becomes current and would run selectedChanged;
    // a caller that wants the tab in front uses selectTab.
    tab_view_->addWidget(item);
    const QSignalBlocker quiet(tab_bar_);
    tab_bar_->addTab(item->tabLabel());
    validateCloseItems();
}

void OVSEMWindowController::removeTab(OVGraphTabItem* item)
{
    const int i = indexOfTab(item);
    if (i < 0) return;
    // Any tab but the first hands the selection to the one before it.
    const bool was_selected = tab_view_->currentIndex() == i;
    {
        const QSignalBlocker quiet(tab_bar_);
        tab_bar_->removeTab(i);
        tab_view_->removeWidget(item);
        // QStackedWidget doesn't delete a widget it removes, and the widget keeps its parent.
        // Clearing the parent keeps the tab from being deleted with this window; from here on it
        // is the caller's to dispose of.
        item->setParent(nullptr);
        if (tab_view_->count() > 0) {
            // With A, B, C and C in front, removing C gives index 1, so B shows. Removing A while
            // it is in front gives 0, the former B. If another tab was in front it stays there:
            // the bar has already adjusted its own index, say from 2 to 1 when A goes.
            const int next = was_selected ? std::max(0, i - 1) : tab_bar_->currentIndex();
            tab_bar_->setCurrentIndex(next);
            tab_view_->setCurrentIndex(next);
        }
    }
    // Runs after the bar and the stack agree again and the signals are free. With the last tab
    // gone it returns at once.
    selectedChanged();
}

int OVSEMWindowController::tabCount() const { return tab_view_->count(); }
int OVSEMWindowController::indexOfTab(const OVGraphTabItem* item) const
{
    // The position in the stack, valid for the tab bar as well, or -1 for a tab of another window.
    // The cast only satisfies the parameter type; the item isn't changed.
    return tab_view_->indexOf(const_cast<OVGraphTabItem*>(item));
}

QList<OVGraphTabItem*> OVSEMWindowController::items() const
{
    // In the order of the tab bar, so an index from the bar can be used on this list directly.
    QList<OVGraphTabItem*> out;
    for (int i = 0; i < tab_view_->count(); ++i)
        if (auto* it = qobject_cast<OVGraphTabItem*>(tab_view_->widget(i))) out.append(it);
    return out;
}

OVGraphTabItem* OVSEMWindowController::selectedItem() const { return qobject_cast<OVGraphTabItem*>(tab_view_->currentWidget()); }

ginfodf* OVSEMWindowController::selectedGInfo() const
{
    OVGraphTabItem* it = selectedItem();
    return it ? it->ginfo() : nullptr;
}

void OVSEMWindowController::selectTab(OVGraphTabItem* item)
{
    const int i = indexOfTab(item);
    if (i < 0) return;
    {
        // The bar must not announce the change, or selectedChanged would run twice. Calling it
        // directly also refreshes the window when the tab was already in front.
        const QSignalBlocker quiet(tab_bar_);
        tab_bar_->setCurrentIndex(i);
    }
    tab_view_->setCurrentIndex(i);
    selectedChanged();
}

// A tab was selected: it heads the graphs, the window takes its title,
// tool, zoom and edited mark.
void OVSEMWindowController::selectedChanged()
{
    OVGraphTabItem* it = selectedItem();
    if (!it) return;
    OVSEMArrayController::sharedInstance()->prependSelectedView(it);
    if (ginfodf* c = it->ginfo()) {
        // Qt replaces "[*]" with the mark for unsaved changes when setWindowModified is on.
        // Without it in the title, updateEdited would have nowhere to show the mark.
        window_->setWindowTitle(gw_window_title(c) + QStringLiteral("[*]"));
        updateToolbarMode(c->sem.tool);
        gw_sem_ctx_toolbar_update(c);
        gw_sem_update_status_estimates(c);
    }
    showZoom();
    updateEdited();
    validateToolbar();
    validateCloseItems();
}

void OVSEMWindowController::tabTitleChanged(OVGraphTabItem* item)
{
    // The label changes for any tab of this window, the window title only if the tab is the one in
    // front.
    const int i = indexOfTab(item);
    if (i >= 0) tab_bar_->setTabText(i, item->tabLabel());
    if (item == selectedItem() && item->ginfo()) window_->setWindowTitle(gw_window_title(item->ginfo()) + QStringLiteral("[*]"));
}

void OVSEMWindowController::updateEdited()
{
    const ginfodf* c = selectedGInfo();
    window_->setWindowModified(c && c->sem.dirty);
}

void OVSEMWindowController::validateToolbar()
{
    // Validation gives Undo and Redo the model's step as their tool tips.
    for (QAction* a : toolbar_->actions()) kit_action_validate(a);
}

void OVSEMWindowController::showFront() { kit_bring_front(window_); }

// ---- tools and zoom ---------------------------------------------------------------------------

void OVSEMWindowController::modeToolbarItemAction(int code)
{
    ginfodf* c = selectedGInfo();
    // A click on the tool already in use ends here. For another tool, Qt has checked the new
    // button before this runs, so a refusal has to put the check back on the old one.
    if (!c || code == c->sem.tool) return;
    // Without the model nothing changes: the strip shows the tool in use.
    if (!sem_model_ready()) return updateToolbarMode(c->sem.tool);
    // Stored before the mode change is sent, because the call gets only the context and no tool
    // code.
    c->sem.tool = code;
    gr_sem_send_mode_change(c);
    // Any tool but the pointer starts from an empty selection.
    if (sem_canvas* v = sem_canvas_of(c)) {
        // The pointer keeps the selection and only draws the diagram again; the other tools clear
        // it.
        if (code == 100) v->redraw_all();
        else v->set_selection(nullptr, 0);
    }
}

void OVSEMWindowController::updateToolbarMode(int code)
{
    // Only shows the tool; the diagram's own setting isn't touched. A code without a button is
    // ignored.
    if (QAbstractButton* b = modes_->button(code)) b->setChecked(true);
}

void OVSEMWindowController::setToolbarMode(int code)
{
    // Chooses the tool as a user's click would, through modeToolbarItemAction. A disabled button
    // ignores click(), so a tool that is off can't be chosen this way either.
    if (QAbstractButton* b = modes_->button(code)) b->click();
}

int OVSEMWindowController::zoom() const
{
    // The canvas knows its zoom best. Without a canvas the value zoomEdited left on the tab
    // counts, and 100 if nothing was stored there, since a missing property reads as 0.
    const ginfodf* c = selectedGInfo();
    if (const sem_canvas* v = c ? sem_canvas_of(c) : nullptr) return v->zoom();
    const OVGraphTabItem* it = selectedItem();
    const int z = it ? it->property("semZoom").toInt() : 0;
    return z > 0 ? z : 100;
}

void OVSEMWindowController::zoomStep(int dir)
{
    // Steps through kSemZooms even from a value between two entries: from 110 it goes up to 125
    // and down to 100. At 800 upwards or 50 downwards no entry is found, to stays 0 and nothing
    // changes. The new value goes through the zoom box, so that it takes the same path as a typed
    // one.
    if (!selectedItem()) return;
    const int z = zoom();
    int to = 0;
    if (dir > 0) {
        for (int s : kSemZooms)
            if (s > z) {
                to = s;
                break;
            }
    } else {
        for (int s : kSemZooms)
            if (s < z) to = s;
    }
    if (to == 0) return;
    zoom_->setCurrentText(QString::asprintf("%d%%", to));
    zoomEdited();
}

// Setting the text by code sends neither activated nor editingFinished, so this doesn't come back
// through zoomEdited.
void OVSEMWindowController::showZoom() { zoom_->setCurrentText(QString::asprintf("%d%%", zoom())); }

void OVSEMWindowController::zoomEdited()
{
    OVGraphTabItem* it = selectedItem();
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c) return;
    // The leading number counts ("150%" is 150); none, or one below 1,
    // keeps the zoom; the rest is held to 50..800.
    const QByteArray text = zoom_->currentText().trimmed().toUtf8();
    // strtol stops at the first character that isn't a digit and gives 0 when there is no number.
    // So "30" becomes 50, "1000" becomes 800, and "abc" or "-5" keeps the current zoom.
    const long asked = strtol(text.constData(), nullptr, 10);
    int z = zoom();
    if (asked >= 1) z = static_cast<int>(std::clamp(asked, 50L, 800L));
    if (sem_canvas* v = sem_canvas_of(c)) {
        // A new zoom draws the diagram again at its size, about the middle
        // of what shows.
        if (sem_set_zoom(v, z) == 0) {
            // The screen device draws the diagram at this magnification.
            gr_screen_state().sem_zoom = gr_screen_state().mag = v->zoom();
            v->redraw_all();
        }
    } else {
        // No canvas to zoom yet: the value waits on the tab, where zoom() finds it.
        it->setProperty("semZoom", z);
    }
    // Puts the number in its usual form, so a typed "130" shows as "130%" and text that isn't a
    // number is replaced.
    zoom_->setCurrentText(QString::asprintf("%d%%", z));
    // Hands the keyboard from the zoom box back to the diagram.
    it->setFocus(Qt::OtherFocusReason);
}

// ---- actions ----------------------------------------------------------------------------------

void OVSEMWindowController::performCloseTab()
{
    if (OVGraphTabItem* it = selectedItem()) performCloseTabViewItem(it);
}

void OVSEMWindowController::performCloseTabViewItem(OVGraphTabItem* item)
{
    // The close button on a tab and the performCloseTab command meet here; whether the tab may go
    // is decided by the array controller.
    OVSEMArrayController::sharedInstance()->shouldCloseTab(item);
}

void OVSEMWindowController::selectNextTabItem()
{
    const int n = tabCount();
    // Wraps round: with three tabs, the one after index 2 is (2 + 1) % 3 = 0.
    if (n > 1) selectTab(items()[(tab_view_->currentIndex() + 1) % n]);
}

void OVSEMWindowController::selectPreviousTabItem()
{
    const int n = tabCount();
    // Adding n before the subtraction keeps the number from going negative: from index 0 of three
    // tabs, (0 + 3 - 1) % 3 = 2, the last one.
    if (n > 1) selectTab(items()[(tab_view_->currentIndex() + n - 1) % n]);
}

void OVSEMWindowController::newDocument()
{
    // A new diagram is the model's to make; it opens as a tab or a window.
    if (ginfodf* c = selectedGInfo()) sem_act_new(c);
}

void OVSEMWindowController::validateCloseItems()
{
    QAction* close = action("performClose");
    QAction* tab = action("performCloseTab");
    if (!close || !tab) return;
    // The close shortcuts depend on whether more than one tab is open, so this has to run again
    // whenever the number of tabs or the key window changes; addTab, selectedChanged and
    // windowDidBecomeKey see to that.
    kit_close_shortcuts(close, tab, tabCount() > 1);
    kit_action_validate(tab);
}

// ---- closing -----------------------------------------------------------------------------------

bool OVSEMWindowController::windowShouldClose()
{
    // While the question below is on screen, another attempt to close must not put up a second
    // one; asking_ marks that time.
    if (gui_state == 3 || asking_) return false;
    if (kit_pref_bool("semMultipleTabsWarning") && tabCount() > 1) {
        kit_alert a;
        a.style = KIT_ALERT_CRITICAL;
        a.message = localizedUIEXStringForCKey("MSGBOX_ARE_YOU_SURE_CLOSE_WINDOW");
        char text[1024];
        a.informative = stringWithOrvelString(loc_format(text, sizeof text, "ui_ex",
                                                         "SEM_MSGBOX_TABS_ARE_OPEN_CONFIRM_CLOSE_MSGFMT", "%ld",
                                                         static_cast<long>(tabCount())));
        // The numbers are the answers kit_alert_run gives back. Only 1000 goes on to close; any
        // other answer leaves the window and its tabs alone.
        a.buttons = {{localizedUIEXStringForCKey("BTN_CLOSE_WINDOW"), 1000, QStringLiteral("Return")},
                     {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
        a.suppression = true;
        bool ticked = false;
        asking_ = true;
        const int answer = kit_alert_run(a, &ticked);
        asking_ = false;
        // The box turns the warning off whichever button ends the question.
        if (ticked) kit_pref_set_bool("semMultipleTabsWarning", false);
        if (answer != 1000) return false;
    }
    return windowCloseGraphs();
}

bool OVSEMWindowController::windowCloseGraphs()
{
    // Always the selected tab, one after another; the window goes with the
    // last (and this controller with it: nothing of it is used after).
    while (tabCount() > 0) {
        OVGraphTabItem* it = selectedItem();
        ginfodf* c = it ? it->ginfo() : nullptr;
        if (!c) return false;
        // A diagram being drawn or busy stops the closing here. Tabs closed in earlier rounds stay
        // closed, and the window remains with the rest.
        if (gr_ctx_being_drawn(c) || c->sem.busy) return false;
        // A diagram with unsaved changes asks; its answer goes on closing.
        if (sem_need_to_save_changes(qobject_cast<OVSEMTabItem*>(it), true)) return false;
        // Has to be read before the tab is destroyed: after the last one goes, tabCount would look
        // into a controller that may no longer be there.
        const bool last = tabCount() == 1;
        OVSEMArrayController::sharedInstance()->destroyItem(it);
        if (last) return true;
    }
    return true;
}

void OVSEMWindowController::windowDidBecomeKey()
{
    // A reference to the shared list, so the move is seen everywhere: the list's front is the SEM
    // window used last. A controller that isn't on the list isn't added.
    QList<OVSEMWindowController*>& all = OVSEMArrayController::windowControllers();
    if (all.removeOne(this)) all.prepend(this);
    kit_window_register("SEM", window_);
    if (OVGraphTabItem* it = selectedItem()) OVSEMArrayController::sharedInstance()->prependSelectedView(it);
    validateCloseItems();
    sem_menubar_retitle(true);
}

void OVSEMWindowController::windowDidResignKey() { sem_menubar_retitle(false); }

void OVSEMWindowController::orvelIsBusy() { busy_->show(); }
void OVSEMWindowController::orvelNotBusy() { busy_->hide(); }

void OVSEMWindowController::groupPopupButtonAction(int index)
{
    if (ginfodf* c = selectedGInfo()) sem_act_group(c, index);
}

void OVSEMWindowController::closeEmptyWindow()
{
    // Set before hiding, so that frame changes on the way out aren't saved by saveFrame. Deletion
    // waits for the event loop, because calls of this controller or its window may still be
    // running; the destructor then deletes the window.
    closing_ = true;
    window_->hide();
    deleteLater();
}

void OVSEMWindowController::saveFrame()
{
    if (!closing_) sem_frames().save(window_);
}

bool OVSEMWindowController::restoreFrame() { return sem_frames().restore(window_); }

void OVSEMWindowController::applyWindowSettings(bool useDefaults)
{
    // A copy, not a reference: a window becoming key reorders the shared list, and list[i] in the
    // callback must keep matching windows[i].
    const QList<OVSEMWindowController*> list = OVSEMArrayController::windowControllers();
    QList<QWidget*> windows;
    for (OVSEMWindowController* c : list) windows << c->window_;
    kit_frame_kind::layout how;
    // Runs for a window by its index in the list. It refers to the local list, so it must not be
    // called after this function returns.
    how.after = [&list](int i, bool saved) {
        OVSEMWindowController* c = list[i];
        // Without a saved layout the pane returns to its default share. With one, an empty
        // preference leaves the splitter as it is, because apply_split_state turns it down.
        apply_split_state(c->vsplit_, saved ? kit_pref_text(split_key(kSemMainSplit).c_str()) : std::string(kSemDefaultSplit));
        // The splitter has changed the size of the diagram pane, so the diagram in front is drawn
        // again.
        if (OVGraphTabItem* it = c->selectedItem()) it->refreshImage();
    };
    sem_frames().apply(windows, useDefaults, how);
}
