/*
 * Builds one Viewer window and connects its toolbar, find panel, tab strip, page stack and bottom
 * bar with the record of the selected tab. User actions fetch that record through selectedWinInfo
 * and pass it to view_command, view_open or win_find; the back end answers through the mw_wininfo
 * functions at the end. tabSelected is the meeting point: it shows the page, informs the registry
 * and copies the record's states into the controls. A tab's strip entry and its stack page are
 * separate, joined only by the view that both refer to, so addTab and removeTabOf must change them
 * together.
 */
#include "gui/main/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <cstring>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/print_entry.h"
#include "gui/main/results_pane.h"
#include "gui/main/viewer_registry.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/widgets/raised_text_field.h"
#include "gui/shell/widgets/search_field.h"
#include "gui/shell/widgets/status_window.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_topics.h"
#include "help/viewer/view_windows.h"
#include "help/win_find.h"
#include "unicode/loc_tables.h"

namespace {

// The size of the buffer into which fieldKey converts a command or search text; the conversion
// receives it as its limit.
constexpr int kCommandMax = 5288;

bool viewer_match_case() { return kit_pref_bool("viewerMatchCase"); }

// A window with no frame kept is one page wide and high, with room for
// the toolbar, the tabs and the status bar.
kit_frame_kind& viewer_frames()
{
    // One static object serves every Viewer window, so they share a single stored frame. With a
    // page of 682 by 480 the default comes to 698 by 600.
    static kit_frame_kind kind("NSWindow Frame Viewer", [] { return OVViewerArrayController::pageSize() + QSize(16, 120); },
                               &OVPreferences::resetting);
    return kind;
}

OVTextWindowView* view_of_record(wininfodf* w)
{
    return w ? reinterpret_cast<OVTextWindowView*>(w->view) : nullptr;
}

// A preference forced to a value while fn runs, then put back.
void with_tabbed(bool tabbed, const std::function<void()>& fn)
{
    const bool was = kit_pref_bool("viewerOpenTabbed");
    kit_pref_set_bool("viewerOpenTabbed", tabbed);
    // Only work done before fn returns sees the forced value; anything it leaves for later finds
    // the user's own setting again.
    fn();
    kit_pref_set_bool("viewerOpenTabbed", was);
}

}  // namespace

// ---- the controller ---------------------------------------------------------------------

OVViewerWindowController::OVViewerWindowController()
{
    // The window comes first because the toolbar, the content and the actions are created as its
    // children.
    window_ = new OVViewerWindow(this);
    buildToolbar();
    auto* content = new QWidget(window_);
    content->setObjectName("contentView");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildFindPanel(content);
    layout->addWidget(find_panel_);

    auto* strip = new QWidget(content);
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    tab_bar_ = new OVViewerTabBar(this, strip);
    add_tab_ = new QToolButton(strip);
    add_tab_->setObjectName("addTabButton");
    add_tab_->setText(QStringLiteral("+"));
    add_tab_->setAutoRaise(true);
    sl->addWidget(tab_bar_, 1);
    sl->addWidget(add_tab_);
    layout->addWidget(strip);

    tab_view_ = new QStackedWidget(content);
    tab_view_->setObjectName("tabView");
    layout->addWidget(tab_view_, 1);
    buildBottom(content);
    window_->setCentralWidget(content);

    // This fires for changes made by the user or by setCurrentIndex. addTab and removeTabOf block
    // it and call tabSelected themselves once strip and stack agree.
    connect(tab_bar_, &QTabBar::currentChanged, this, [this](int i) { tabSelected(i); });
    // The strip only asks for the close; the registry destroys the record, and the tab disappears
    // as a result of that.
    connect(tab_bar_, &QTabBar::tabCloseRequested, this,
            [this](int i) { OVViewerArrayController::sharedInstance()->shouldCloseTab(tab_bar_, i); });
    connect(add_tab_, &QToolButton::clicked, this, [this] { newTab(); });

    addWindowAction("performClose", QKeySequence(QStringLiteral("Ctrl+W")), [this] { window_->close(); });
    // No key is given here: validateCloseItems passes both close actions to kit_close_shortcuts
    // together with whether there are several tabs.
    addWindowAction("performCloseTab", QKeySequence(), [this] { performCloseTab(); });
    addWindowAction("selectNextTabItem", QKeySequence(QStringLiteral("Ctrl+Tab")), [this] { selectNextTabItem(); });
    addWindowAction("selectPreviousTabItem", QKeySequence(QStringLiteral("Ctrl+Shift+Tab")),
                    [this] { selectPreviousTabItem(); });
    addWindowAction("newTab", QKeySequence(QStringLiteral("Ctrl+T")), [this] { newTab(); });
    addWindowAction("openLinkInTab", QKeySequence(), [this] { openLinkInTab(true); });
    addWindowAction("openLinkInWindow", QKeySequence(), [this] { openLinkInTab(false); });
    addWindowAction("findNextAction", QKeySequence::FindNext, [this] { findNext(); });
    addWindowAction("findPreviousAction", QKeySequence::FindPrevious, [this] { findPrevious(); });
    addWindowAction("doneAction", QKeySequence(), [this] { showFindPanel(false); });
    addWindowAction("makeTextBiggerAction", QKeySequence::ZoomIn, [this] {
        if (OVTextWindowView* v = selectedViewer()) v->makeTextBigger();
    });
    addWindowAction("makeTextSmallerAction", QKeySequence::ZoomOut, [this] {
        if (OVTextWindowView* v = selectedViewer()) v->makeTextSmaller();
    });

    // Applying a set or the factory settings lays the Viewers out again;
    // the first window of the list does it for all.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        if (!OVViewerArrayController::windowControllers().isEmpty() &&
            OVViewerArrayController::windowControllers().front() == this)
            applyWindowSettings(OVPreferences::applyWindowSettingsUseDefaults());
    });
    kit_pref_observe("viewerHighlight", this, [this] {
        if (OVTextWindowView* v = selectedViewer()) v->update();
    });
    kit_pref_observe("viewerMatchCase", this, [this] {
        // The stored find result belongs to the old case rule, so the search is run again; a
        // record with no search text has nothing to repeat.
        if (wininfodf* w = selectedWinInfo(); w && w->findtext[0]) {
            w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_AGAIN, viewer_match_case(), w));
            selectedViewer()->update();
        }
    });

    // The window can't become narrower than the find panel, so opening the panel never forces it
    // wider.
    window_->setMinimumWidth(find_panel_->sizeHint().width());
    viewer_frames().place(window_, false);
    // A new window steps down and right from the front one.
    const QList<OVViewerWindowController*>& all = OVViewerArrayController::windowControllers();
    // This controller is not in the list yet, so the head is the previous front window: one at
    // (100, 80) puts the new one at (122, 102).
    if (!all.isEmpty() && all.front() != this && all.front()->window_->isVisible())
        window_->move(all.front()->window_->pos() + QPoint(22, 22));
    kit_window_register("Viewer", window_);
    // The close actions are looked up by name, so this has to follow the addWindowAction calls
    // above.
    validateCloseItems();
}

OVViewerWindowController::~OVViewerWindowController()
{
    // The observers and delayed calls hold this pointer and are dropped before the window goes, so
    // none of them can run on a half-destroyed controller.
    kit_unobserve(this);
    kit_pref_unobserve(this);
    kit_delay_cancel(this);
    delete window_;
}

namespace {
// The Viewer toolbar's items as the user arranged them, by identifier,
// joined by commas; the main window keeps its own under another key.
constexpr const char* kViewerToolbarKey = "Viewer TB Item Identifiers";
// These two stand for toolbar elements that are made anew at every fill; they have no entry in
// items_.
constexpr const char* kViewerFlexibleSpace = "FlexibleSpace";
constexpr const char* kViewerSeparator = "Separator";
// The first three must stay in this order, because buildToolbar pairs entry i with the tag 1000 +
// i.
const char* const kViewerItems[] = {"Back", "Forward", "Refresh", "Print", "Find", "Entry", "Search"};
bool viewer_item_spacer(const QString& id) { return id == QLatin1String(kViewerFlexibleSpace) || id == QLatin1String(kViewerSeparator); }
bool viewer_item_known(const QString& id)
{
    if (viewer_item_spacer(id)) return true;
    for (const char* k : kViewerItems)
        if (id == QLatin1String(k)) return true;
    return false;
}
}

void OVViewerWindowController::saveFrame() { viewer_frames().save(window_); }

bool OVViewerWindowController::restoreFrame() { return viewer_frames().restore(window_); }

void OVViewerWindowController::applyWindowSettings(bool useDefaults)
{
    // Removing the key makes windows opened later start from the default items as well; the open
    // ones are refilled below.
    if (useDefaults) kit_pref_remove(kViewerToolbarKey);
    const QList<OVViewerWindowController*> list = OVViewerArrayController::windowControllers();
    // The windows are listed in the same order as their controllers, since the layout step passes
    // an index that picks the controller from the list.
    QList<QWidget*> windows;
    for (OVViewerWindowController* c : list) windows << c->window_;
    kit_frame_kind::layout how;
    // fillToolbar is called directly rather than setToolbarItemIdentifiers, which would store the
    // defaults and bring the removed key back.
    if (useDefaults) how.before = [&list](int i) { list[i]->fillToolbar(toolbarDefaultItemIdentifiers()); };
    how.flush = true;
    viewer_frames().apply(windows, useDefaults, how);
}

QAction* OVViewerWindowController::addWindowAction(const char* name, const QKeySequence& keys, std::function<void()> fn)
{
    // One validator serves these actions and tells them apart by object name, so a renamed action
    // must be renamed in validateAction too.
    return kit_window_action(window_, this, name, keys, [this](QAction* x) { return validateAction(x); }, std::move(fn));
}

QAction* OVViewerWindowController::action(const char* name) const
{
    // The first match wins. The three history buttons share one name, so they are reached through
    // toolbarItem instead.
    for (QAction* a : window_->findChildren<QAction*>())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

// Creates each item once and registers it in items_ by identifier, whether it will be shown or
// not; which ones appear, and in what order, is decided by fillToolbar at the end.
void OVViewerWindowController::buildToolbar()
{
    toolbar_ = new QToolBar(window_);
    toolbar_->setObjectName("Viewer Toolbar");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct item {
        const char* label;
        const char* tip;
        int tag;
        QStyle::StandardPixmap icon;
    };
    const item history[] = {{"VIEWER_TB_BACK", "VIEWER_TB_GO_BACK", 1000, QStyle::SP_ArrowBack},
                            {"VIEWER_TB_FORWARD", "VIEWER_TB_GO_FORWARD", 1001, QStyle::SP_ArrowForward},
                            {"VIEWER_TB_RELOAD_PAGE", "VIEWER_TB_RELOAD_PAGE", 1002, QStyle::SP_BrowserReload}};
    for (int i = 0; i < 3; ++i) {
        auto* a = new QAction(kit_standard_icon(history[i].icon), localizedUIStringForCKey(history[i].label), toolbar_);
        a->setObjectName("wh_onwm_command");
        a->setData(history[i].tag);
        a->setToolTip(localizedUIStringForCKey(history[i].tip));
        // The history buttons stay off until tabSelected or the back end copies a record's states
        // into them.
        a->setEnabled(false);
        const int tag = history[i].tag;
        kit_action_set_validator(a, [this](QAction* x) { return validateAction(x); });
        connect(a, &QAction::triggered, this, [this, tag] { wh_onwm_command(tag); });
        tb_[i] = a;
        items_.insert(QString::fromLatin1(kViewerItems[i]), a);
    }
    auto* print = new QAction(QIcon::fromTheme("document-print", kit_standard_icon(QStyle::SP_FileIcon)),
                              localizedUIStringForCKey("TB_FILE_PRINT"), toolbar_);
    items_.insert(QStringLiteral("Print"), print);
    print->setObjectName("printDocument");
    print->setShortcut(QKeySequence::Print);
    kit_action_set_validator(print, [this](QAction* x) { return validateAction(x); });
    connect(print, &QAction::triggered, this, [this] { printDocument(); });
    auto* find = new QAction(QIcon::fromTheme("edit-find", kit_standard_icon(QStyle::SP_FileDialogContentsView)),
                             localizedUIStringForCKey("VIEWER_TB_FIND"), toolbar_);
    items_.insert(QStringLiteral("Find"), find);
    find->setObjectName("showFindPanelAction");
    find->setToolTip(localizedUIStringForCKey("VIEWER_TB_FIND_TEXT"));
    find->setShortcut(QKeySequence::Find);
    kit_action_set_validator(find, [this](QAction* x) { return validateAction(x); });
    connect(find, &QAction::triggered, this, [this] { showFindPanel(true); });

    command_field_ = new QLineEdit(toolbar_);
    command_field_->setObjectName("keyedithwnd");
    command_field_->setToolTip(localizedUIStringForCKey("VIEWER_TB_COMMAND"));
    command_field_->setMinimumWidth(160);
    // The filter sends the field's key presses to fieldKey before the field itself sees them.
    command_field_->installEventFilter(this);
    // Wrapping the field in an action lets fillToolbar take it off and put it back like a button;
    // the action owns the field, which therefore survives while off the toolbar.
    auto* entry = new QWidgetAction(toolbar_);
    entry->setDefaultWidget(command_field_);
    items_.insert(QStringLiteral("Entry"), entry);

    search_field_ = new OVSearchFieldCell(toolbar_);
    search_field_->setObjectName("searchField");
    search_field_->setPlaceholderText(localizedUIStringForCKey("VIEWER_TB_SEARCH"));
    search_field_->setFixedWidth(160);
    search_field_->installEventFilter(this);
    search_menu_ = new QMenu(search_field_);
    search_menu_->setObjectName("viewerSearchMenu");
    // The numbers are the scope values themselves: they are passed to view_keyword_set and
    // compared with view_keyword_scope to place the tick.
    const std::pair<const char*, int> scopes[] = {{"HELP_SEARCH_ALL", 7}, {"HELP_SEARCH_DOCS", 5}, {"HELP_SEARCH_NET", 6}};
    for (const auto& [key, tag] : scopes) {
        QAction* a = search_menu_->addAction(actionTitle(localizedMacMenuStringForCKey(key)));
        a->setObjectName("searchAction");
        a->setData(tag);
        a->setCheckable(true);
        const int t = tag;
        connect(a, &QAction::triggered, this, [this, t] { searchAction(t); });
    }
    // Setting the current scope again changes nothing but the ticks. The scope is shared by the
    // windows, so another one may have changed it since this menu was last open.
    connect(search_menu_, &QMenu::aboutToShow, this, [this] { searchAction(view_keyword_scope()); });
    QAction* scope = search_field_->addAction(QIcon(), QLineEdit::LeadingPosition);
    scope->setObjectName("searchScope");
    scope->setText(QStringLiteral("\u2315"));
    connect(scope, &QAction::triggered, this,
            [this] { search_menu_->popup(search_field_->mapToGlobal(QPoint(0, search_field_->height()))); });
    auto* search = new QWidgetAction(toolbar_);
    search->setDefaultWidget(search_field_);
    items_.insert(QStringLiteral("Search"), search);
    // The keys work while an item is off the toolbar.
    window_->addAction(print);
    window_->addAction(find);
    window_->addToolBar(toolbar_);
    toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbar_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* menu = new QMenu(toolbar_);
        // A new menu is made for each request, because its ticks are set from the items shown at
        // that moment; it deletes itself when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName("viewerToolbarMenu");
        customizeMenu(menu);
        menu->popup(toolbar_->mapToGlobal(at));
    });
    // Empty pieces are dropped, so "Back,,Print" gives two identifiers. An empty text gives none,
    // which also leads to the default items below.
    QStringList ids = QString::fromStdString(kit_pref_text(kViewerToolbarKey)).split(',', Qt::SkipEmptyParts);
    // A stored list of nothing the toolbar knows is no list.
    if (std::none_of(ids.begin(), ids.end(), [](const QString& i) { return viewer_item_known(i); }))
        ids = toolbarDefaultItemIdentifiers();
    fillToolbar(ids);
}

QStringList OVViewerWindowController::toolbarDefaultItemIdentifiers()
{
    return {"Back", "Forward", "Refresh", "Print", "Find", "Entry", "Search"};
}

QStringList OVViewerWindowController::toolbarAllowedItemIdentifiers()
{
    // Entry is missing here, so the menu offers no way to hide the command field, although
    // fillToolbar accepts it.
    return {"Back", "Forward", "Refresh", "Print", "Find", "Search", kViewerFlexibleSpace, kViewerSeparator};
}

void OVViewerWindowController::setToolbarItemIdentifiers(const QStringList& ids)
{
    fillToolbar(ids);
    // The list stored is the one fillToolbar accepted, so unknown and repeated identifiers don't
    // reach the preference.
    kit_pref_set_text(kViewerToolbarKey, shown_ids_.join(',').toUtf8().constData());
}

void OVViewerWindowController::customizeMenu(QMenu* menu)
{
    // One check item per item the palette offers (the command field is not
    // one of them); a checked one shows.
    for (const QString& id : toolbarAllowedItemIdentifiers()) {
        // Springs and separators may occur several times, which a single check mark can't express.
        if (viewer_item_spacer(id)) continue;
        QAction* a = menu->addAction(items_.value(id)->text());
        a->setObjectName(QStringLiteral("customize/") + id);
        a->setCheckable(true);
        a->setChecked(shown_ids_.contains(id));
        // The connection is made after setChecked, so giving the item its initial state does not
        // rewrite the preference.
        connect(a, &QAction::toggled, this, [this, id](bool on) {
            QStringList ids = shown_ids_;
            // A newly checked item goes to the end: with Back and Print shown, checking Find gives
            // Back, Print, Find.
            if (on && !ids.contains(id)) ids << id;
            if (!on) ids.removeAll(id);
            setToolbarItemIdentifiers(ids);
        });
    }
}

// Rebuilds the toolbar from the list and records in shown_ids_ what was really placed. Back, Back,
// Separator, Separator and an unknown name end as Back, Separator, Separator.
void OVViewerWindowController::fillToolbar(const QStringList& wanted)
{
    // The items stay the controller's; separators and springs are made anew.
    for (QAction* a : toolbar_->actions()) {
        toolbar_->removeAction(a);
        // Only the actions of separators and springs are deleted; an action found in items_ is
        // needed again for the next fill.
        if (!std::count(items_.begin(), items_.end(), a)) delete a;
    }
    // The list is emptied before wanted is read, so a caller must pass a copy and not shown_ids_
    // itself.
    shown_ids_.clear();
    for (const QString& id : wanted) {
        if (!viewer_item_known(id)) continue;  // an unknown identifier yields no item
        // Each item once; springs and separators as often as they are asked for.
        if (shown_ids_.contains(id) && !viewer_item_spacer(id)) continue;
        shown_ids_ << id;
        if (id == QLatin1String(kViewerSeparator)) {
            toolbar_->addSeparator();
        } else if (id == QLatin1String(kViewerFlexibleSpace)) {
            auto* spring = new QWidget(toolbar_);
            spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            toolbar_->addWidget(spring);
        } else {
            toolbar_->addAction(items_.value(id));
        }
    }
}

void OVViewerWindowController::buildFindPanel(QWidget* parent)
{
    find_status_ = new OVRaisedTextField;
    const ov_find_bar bar = ov_make_find_bar(parent, find_status_, QMargins(6, 3, 6, 3));
    find_panel_ = bar.panel;
    find_field_ = bar.field;
    find_previous_ = bar.previous;
    find_next_ = bar.next;
    QToolButton* done = bar.done;
    // textEdited reports only what the user types, so text set by the program does not start a
    // search.
    connect(find_field_, &QLineEdit::textEdited, this, &OVViewerWindowController::findTextChanged);
    // Both buttons go through findAction, where 3 means backwards and 2 means forwards.
    connect(find_previous_, &QToolButton::clicked, this, [this] { findAction(3); });
    connect(find_next_, &QToolButton::clicked, this, [this] { findAction(2); });
    connect(done, &QToolButton::clicked, this, [this] { showFindPanel(false); });
    find_field_->installEventFilter(this);
}

void OVViewerWindowController::buildBottom(QWidget* parent)
{
    auto* bottom = new QWidget(parent);
    bottom->setObjectName("bottomBar");
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(6, 1, 6, 1);
    status0_ = new OVRaisedTextField(bottom);
    status0_->setObjectName("status0");
    bl->addWidget(status0_, 1);
    // Left to right: dialog, also-see, jump-to, so that the group keeps
    // to the right edge whatever the titles' widths.
    const struct {
        const char* name;
        const char* title;
        int list;
    } buttons[] = {{"dialogButton", "VIEWER_BTN_DIALOG", VIEW_LIST_DIALOG},
                   {"alsoSeeButton", "VIEWER_BTN_ALSO_SEE", VIEW_LIST_ALSOSEE},
                   {"jumpToButton", "VIEWER_BTN_JUMP_TO", VIEW_LIST_JUMPTO}};
    for (int i = 0; i < 3; ++i) {
        // A line goes before the second and third buttons only, which gives two lines for three
        // buttons.
        if (i > 0) {
            auto* sep = new QFrame(bottom);
            sep->setObjectName(i == 1 ? "sep0" : "sep1");
            sep->setFrameShape(QFrame::VLine);
            sep->setFrameShadow(QFrame::Sunken);
            bl->addWidget(sep);
        }
        auto* b = new QToolButton(bottom);
        b->setObjectName(buttons[i].name);
        b->setText(localizedUIStringForCKey(buttons[i].title));
        b->setPopupMode(QToolButton::InstantPopup);
        b->setAutoRaise(true);
        b->setEnabled(false);
        auto* m = new QMenu(b);
        // The menu is named after its button: jumpToButton has jumpToMenu.
        m->setObjectName(QString::fromLatin1(buttons[i].name).replace("Button", "Menu"));
        b->setMenu(m);
        const int list = buttons[i].list;
        // The index is the list's constant and not the button's place in the row, since
        // tabSelected and rebuildLinkMenus look the buttons up by list number.
        link_buttons_[list] = b;
        link_menus_[list] = m;
        // The menu is filled again each time it opens, so it shows the links of the tab selected
        // then and not those of an earlier page.
        connect(m, &QMenu::aboutToShow, this, [this, list] {
            if (wininfodf* w = selectedWinInfo())
                viewer_fill_link_menu(link_menus_[list], link_buttons_[list], w->lists, list,
                                      [this](const QByteArray& c) { jumpBarAction(c); });
        });
        bl->addWidget(b);
    }
    // The parent must already have its vertical layout; the constructor sets it before calling
    // this.
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(bottom);
}

// ---- tabs -------------------------------------------------------------------------------

int OVViewerWindowController::addTab(OVTextScrollView* page, OVTextWindowView* view, const QString& label)
{
    // The page enters the stack first, because tabSelected below looks for it there.
    tab_view_->addWidget(page);
    // The strip reports a first tab as current the moment it is added, when it has no identifier
    // yet. The signal is held back and the selection is made by hand once the tab is complete.
    const QSignalBlocker block(tab_bar_);
    const int i = tab_bar_->addTab(label);
    tab_bar_->setIdentifier(i, view);
    tab_bar_->setTabToolTip(i, label);
    tab_bar_->showCloseButtonOn(-1);
    // A tab moved from another window gets its new owner here, so later find messages reach the
    // window it is in now.
    view->setOwner(this);
    // Later tabs stay behind until selectTabOf or the user selects them.
    if (tab_bar_->count() == 1) tabSelected(0);
    return i;
}

bool OVViewerWindowController::removeTabOf(const QObject* id)
{
    const int i = tab_bar_->indexOfIdentifier(id);
    if (i < 0) return false;
    // This has to be known before the removal, which changes the current index.
    const bool was_selected = i == tab_bar_->currentIndex();
    {
        const QSignalBlocker block(tab_bar_);
        tab_bar_->removeTab(i);
    }
    // The page only leaves the stack and is not deleted: destroyViewer deletes it afterwards,
    // while dropTab gives it to another window.
    if (auto* v = qobject_cast<const OVTextWindowView*>(id))
        if (OVTextScrollView* page = pageOf(v)) tab_view_->removeWidget(page);
    // Without a remaining tab nothing is selected; the callers then close the window.
    if (was_selected && tab_bar_->count() > 0) tabSelected(tab_bar_->currentIndex());
    return true;
}

int OVViewerWindowController::tabCount() const { return tab_bar_->count(); }

OVTextScrollView* OVViewerWindowController::pageOf(const OVTextWindowView* v) const
{
    // The registry also uses this search to learn which window a view belongs to, so a null view
    // has to match no page.
    if (!v) return nullptr;
    for (int i = 0; i < tab_view_->count(); ++i)
        if (auto* s = qobject_cast<OVTextScrollView*>(tab_view_->widget(i)); s && s->textView() == v) return s;
    return nullptr;
}

QObject* OVViewerWindowController::selectedIdentifier() const { return tab_bar_->identifier(tab_bar_->currentIndex()); }

OVTextWindowView* OVViewerWindowController::selectedViewer() const
{
    return qobject_cast<OVTextWindowView*>(selectedIdentifier());
}

wininfodf* OVViewerWindowController::selectedWinInfo() const
{
    OVTextWindowView* v = selectedViewer();
    return v ? v->winInfo() : nullptr;
}

void OVViewerWindowController::setTabLabel(const OVTextWindowView* v, const QString& label)
{
    const int i = tab_bar_->indexOfIdentifier(v);
    if (i < 0) return;
    // The tab's text changes wherever the tab is, but the window's title follows the selected tab
    // only.
    tab_bar_->setTabText(i, label);
    tab_bar_->setTabToolTip(i, label);
    if (i == tab_bar_->currentIndex())
        window_->setWindowTitle(localizedUIStringForCKey("LBL_WINDOW_VIEWER") + QStringLiteral(" \u2014 ") + label);
}

void OVViewerWindowController::selectTabOf(const OVTextWindowView* v)
{
    const int i = tab_bar_->indexOfIdentifier(v);
    // Setting the index fires currentChanged and so runs tabSelected; for the tab already selected
    // nothing happens.
    if (i >= 0 && i != tab_bar_->currentIndex()) tab_bar_->setCurrentIndex(i);
}

void OVViewerWindowController::tabSelected(int index)
{
    // The work below can lead back here, for example through a refresh that selects a tab; such an
    // inner call is dropped and the outer one finishes.
    if (selecting_) return;
    selecting_ = true;
    // Only the selected tab's view answers to the script name "winInfoView".
    for (int i = 0; i < tab_bar_->count(); ++i)
        if (auto* v = qobject_cast<OVTextWindowView*>(tab_bar_->identifier(i)))
            v->setObjectName(i == index ? "winInfoView" : "winInfoViewBehind");
    // The page is shown before the registry is told, because didSelectTab may lay it out again and
    // should find it in place.
    if (auto* v = qobject_cast<OVTextWindowView*>(tab_bar_->identifier(index)))
        if (OVTextScrollView* page = pageOf(v)) tab_view_->setCurrentWidget(page);
    OVViewerArrayController::sharedInstance()->didSelectTab(tab_bar_, index);
    // The record is read after didSelectTab, so the buttons show the states and link counts that a
    // refresh has left behind.
    if (wininfodf* w = selectedWinInfo()) {
        for (int i = 0; i < 3; ++i) tb_[i]->setEnabled(w->btn.state[i] != 0);
        for (int l = 0; l < 3; ++l) link_buttons_[l]->setEnabled(w->lists.count[l] > 0);
        // The window system sizes the window in whole rows and columns.
        window_->setSizeIncrement(std::max(1, w->charwidth), std::max(1, w->lineheight));
        // The base size is everything that is not text cells: a window 698 wide with a viewport of
        // 682 and a left margin of 10 has a base width of 26.
        if (OVTextScrollView* s = pageOf(selectedViewer()); s && s->viewport()->width() > 0)
            window_->setBaseSize(window_->width() - s->viewport()->width() + w->leftmargin,
                                 window_->height() - s->viewport()->height());
    }
    validateCloseItems();
    selecting_ = false;
}

// ---- actions ----------------------------------------------------------------------------

void OVViewerWindowController::wh_onwm_command(int tag)
{
    if (wininfodf* w = selectedWinInfo()) view_command(w, tag);
}

void OVViewerWindowController::newTab()
{
    // The page opens as a tab even if the user's preference asks for separate windows.
    with_tabbed(true, [] { view_open_topic(5); });
}

void OVViewerWindowController::openLinkInTab(bool tab)
{
    // One command serves both menu entries; the forced preference alone decides between a tab and
    // a window.
    with_tabbed(tab, [this] { wh_onwm_command(10); });
}

void OVViewerWindowController::performCloseTab()
{
    const int i = tab_bar_->currentIndex();
    if (i < 0) return;
    // The registry destroys the record, which takes the tab away.
    OVViewerArrayController::sharedInstance()->shouldCloseTab(tab_bar_, i);
}

void OVViewerWindowController::selectNextTabItem()
{
    const int n = tab_bar_->count();
    // The remainder wraps round: with three tabs, index 2 goes on to 0. Nothing moves while a page
    // is loading.
    if (n > 1 && !view_request_active) tab_bar_->setCurrentIndex((tab_bar_->currentIndex() + 1) % n);
}

void OVViewerWindowController::selectPreviousTabItem()
{
    const int n = tab_bar_->count();
    // Adding n before subtracting keeps the value from going negative: with three tabs, index 0
    // gives (0 + 3 - 1) % 3 = 2.
    if (n > 1 && !view_request_active) tab_bar_->setCurrentIndex((tab_bar_->currentIndex() + n - 1) % n);
}

void OVViewerWindowController::jumpBarAction(const QByteArray& command)
{
    wininfodf* w = selectedWinInfo();
    if (!w) return;
    // The command is the item's own copy: the page that listed it may be gone.
    view_open(&w, command.constData(), -1);
}

void OVViewerWindowController::printDocument()
{
    if (OVTextWindowView* v = selectedViewer()) gui_print_view(v, PRINT_KIND_TEXT);
}

void OVViewerWindowController::searchAction(int tag)
{
    view_keyword_set(nullptr, tag);
    // The ticks are taken from the scope now in force rather than from the tag, so they stay right
    // if the tag was not accepted.
    for (QAction* a : search_menu_->actions()) a->setChecked(a->data().toInt() == view_keyword_scope());
}

// ---- find -------------------------------------------------------------------------------

bool OVViewerWindowController::findPanelShown() const { return find_panel_->isVisibleTo(window_); }

void OVViewerWindowController::showFindPanel(bool show)
{
    if (!selectedViewer()) return;
    if (findPanelShown() == show) {
        // Asking for a panel that is already open just puts the cursor back in its field.
        if (show) find_field_->setFocus();
        return;
    }
    if (!show) {
        find_panel_->hide();
        selectedViewer()->update();
        // The focus would otherwise stay with a field that can no longer be seen.
        command_field_->setFocus();
        return;
    }
    find_panel_->show();
    find_field_->setFocus();
    // The search text is kept per record, so reopening the panel repeats that page's last search.
    if (wininfodf* w = selectedWinInfo(); w && w->findtext[0])
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_AGAIN, viewer_match_case(), w));
}

void OVViewerWindowController::findNext()
{
    if (wininfodf* w = selectedWinInfo()) {
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_NEXT, viewer_match_case(), w));
        // selectedViewer can't be null here, because the record was obtained through it.
        selectedViewer()->update();
    }
}

void OVViewerWindowController::findPrevious()
{
    if (wininfodf* w = selectedWinInfo()) {
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_PREVIOUS, viewer_match_case(), w));
        selectedViewer()->update();
    }
}

void OVViewerWindowController::findAction(int tag)
{
    switch (tag) {
    case 1: showFindPanel(true); break;
    case 2: findNext(); break;
    case 3: findPrevious(); break;
    default: break;
    }
}

// Runs at each edit and again from setBusy when a page has finished loading, so the result always
// refers to the text now in the page.
void OVViewerWindowController::findTextChanged(const QString& text)
{
    wininfodf* w = selectedWinInfo();
    if (!w) return;
    getOrvelString(text, w->findtext, sizeof w->findtext);
    if (w->findtext[0]) {
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_AGAIN, viewer_match_case(), w));
        find_previous_->setEnabled(true);
        find_next_->setEnabled(true);
    } else {
        // With the field emptied no search runs, so its traces are removed by hand: the selection,
        // the button states, the red colour and the message.
        w->selecting = 0;
        find_previous_->setEnabled(false);
        find_next_->setEnabled(false);
        setFindFieldRed(false);
        find_status_->clear();
    }
    selectedViewer()->update();
}

void OVViewerWindowController::setStatusText(int, const QString& text)
{
    // The field is touched only when the text differs, which spares a repaint for repeated
    // messages.
    if (status0_->text() != text) status0_->setText(text);
}

void OVViewerWindowController::setFindStatus(const QString& text)
{
    if (find_status_->text() != text) find_status_->setText(text);
}

void OVViewerWindowController::setFindFieldRed(bool red)
{
    QPalette p = find_field_->palette();
    // The normal colour comes from the application's palette and not from the field, whose own
    // palette may still hold the red.
    p.setColor(QPalette::Text, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    find_field_->setPalette(p);
    find_field_->setProperty("notFound", red);
}

// ---- the fields' keys -------------------------------------------------------------------

bool OVViewerWindowController::fieldKey(QLineEdit* field, QKeyEvent* k)
{
    wininfodf* w = selectedWinInfo();
    OVTextWindowView* v = selectedViewer();
    if (!w || !v) return false;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (field == find_field_) {
        if (enter) {
            if (k->modifiers() & Qt::ShiftModifier) findPrevious();
            else findNext();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            showFindPanel(false);
            return true;
        }
        // Tab leads to the command field and Shift+Tab to the search field, in place of Qt's own
        // focus order.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            (k->key() == Qt::Key_Tab ? command_field_ : search_field_)->setFocus();
            return true;
        }
        return false;
    }
    if (enter) {
        char text[kCommandMax];
        getOrvelString(field->text(), text, sizeof text);
        if (field == command_field_) {
            view_open(&w, text, -1);
        } else {
            // The scope is passed back unchanged, so only the text is replaced.
            view_keyword_set(text, view_keyword_scope());
            view_open(&w, text, VK_SEARCH_AGAIN);
        }
        return true;
    }
    // The keys below scroll the page while the cursor stays in the field.
    QScrollBar* sb = v->scrollView() ? v->scrollView()->verticalScrollBar() : nullptr;
    switch (k->key()) {
    case Qt::Key_End:
        // Without Ctrl the key is left to the field, where End and Home move the text cursor.
        if (!(k->modifiers() & Qt::ControlModifier)) return false;
        v->scrollEnd();
        return true;
    case Qt::Key_Home:
        if (!(k->modifiers() & Qt::ControlModifier)) return false;
        if (sb) sb->setValue(0);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // A scroller at 400 with a page step of 480 goes to 880; setValue holds the result within
        // the scroller's range.
        if (sb) sb->setValue(sb->value() + (k->key() == Qt::Key_PageDown ? 1 : -1) * sb->pageStep());
        return true;
    case Qt::Key_Escape:
        // Escape leaves the Viewer for the command view, if there is one; the key is used up
        // either way.
        if (QWidget* c = shell_command_view()) {
            kit_bring_front(c->window());
            c->setFocus();
        }
        return true;
    default: return false;
    }
}

bool OVViewerWindowController::eventFilter(QObject* o, QEvent* e)
{
    // The three fields are line edits, so the cast holds once the object is known to be one of
    // them.
    if (e->type() == QEvent::KeyPress && (o == find_field_ || o == command_field_ || o == search_field_))
        if (fieldKey(static_cast<QLineEdit*>(o), static_cast<QKeyEvent*>(e))) return true;
    return QObject::eventFilter(o, e);
}

// ---- link menus -------------------------------------------------------------------------

void OVViewerWindowController::rebuildLinkMenus()
{
    wininfodf* w = selectedWinInfo();
    if (!w) return;
    // Filling a menu also sets its button, so a page with no links of one kind turns that button
    // off at once.
    for (int l = 0; l < 3; ++l)
        viewer_fill_link_menu(link_menus_[l], link_buttons_[l], w->lists, l,
                              [this](const QByteArray& c) { jumpBarAction(c); });
}

void viewer_fill_link_menu(QMenu* menu, QToolButton* button, const viewtbdf& lists, int list,
                           std::function<void(const QByteArray&)> chosen)
{
    // Clearing deletes the menu's earlier actions, so nothing may keep a pointer to one of them
    // across a refill.
    menu->clear();
    // The count is held within the table: -1 becomes 0, and a count above VIEW_LIST_MAX stops at
    // the last entry.
    const int n = std::clamp(lists.count[list], 0, VIEW_LIST_MAX);
    for (int i = 0; i < n; ++i) {
        const char* target = lists.target[list][i];
        // An entry may fill its whole slot without a terminator, so the length is measured no
        // further than the slot's size.
        const QByteArray command(target, static_cast<qsizetype>(strnlen(target, VIEW_LIST_TARGET)));
        // A target of two dashes is a separator and carries no command.
        if (command == "--") {
            menu->addSeparator();
            continue;
        }
        const char* label = lists.name[list][i];
        QAction* a = menu->addAction(
            stringWithOrvelString(QByteArray(label, static_cast<qsizetype>(strnlen(label, VIEW_LIST_NAME))).constData()));
        a->setObjectName("jumpBarAction");
        a->setData(command);
        if (list == VIEW_LIST_DIALOG && !command.startsWith("dialog")) a->setIcon(QIcon::fromTheme("preferences-system"));
        if (list == VIEW_LIST_ALSOSEE) {
            if (command.startsWith("mansection") || command.startsWith("manpage"))
                a->setIcon(QIcon::fromTheme("application-pdf"));
            else if (command.startsWith("browse")) a->setIcon(QIcon::fromTheme("applications-internet"));
        }
        // The command and the callback are captured by value, because choosing a link can replace
        // the lists while the call is still running.
        QObject::connect(a, &QAction::triggered, menu, [chosen, command] { chosen(command); });
    }
    // The button may be null, for a menu that stands alone.
    if (button) button->setEnabled(!menu->actions().isEmpty());
}

// ---- validation and closing -------------------------------------------------------------

bool OVViewerWindowController::validateAction(QAction* a)
{
    const QString n = a->objectName();
    // The two close actions are judged before the record is looked up, so the window can be closed
    // even when no record is selected.
    if (n == "performClose") return !view_request_active;
    if (n == "performCloseTab") {
        validateCloseItems();
        return tabCount() > 1;
    }
    wininfodf* w = selectedWinInfo();
    if (!w) return false;
    if (n == "wh_onwm_command") {
        const int tag = a->data().toInt();
        // The record's state decides: tag 1002 is enabled when state[2] is not 0.
        if (tag >= 1000 && tag <= 1002) return w->btn.state[tag - 1000] != 0;
        return true;
    }
    if (n == "selectNextTabItem" || n == "selectPreviousTabItem") {
        // The title is set at each validation, before the action is judged, so it is right even on
        // a disabled item.
        a->setText(actionTitle(localizedMacMenuStringForCKey(n == "selectNextTabItem" ? "WINDOW_SELECT_NEXT_TAB.MAC"
                                                                                      : "WINDOW_SELECT_PREVIOUS_TAB.MAC")));
        return tabCount() > 1 && !view_request_active;
    }
    // Repeating a search needs the open panel and the matching button enabled, which
    // findTextChanged switches off for an empty text.
    if (n == "findNextAction" || n == "findPreviousAction")
        return findPanelShown() && (n == "findNextAction" ? find_next_ : find_previous_)->isEnabled();
    return true;
}

void OVViewerWindowController::validateCloseItems()
{
    QAction* close = action("performClose");
    QAction* close_tab = action("performCloseTab");
    if (!close || !close_tab) return;
    // The two actions are updated together, because which of them gets the close keys depends on
    // whether there is more than one tab.
    kit_close_shortcuts(close, close_tab, tabCount() > 1);
    close_tab->setEnabled(tabCount() > 1);
}

QAction* OVViewerWindowController::toolbarItem(int tag) const
{
    // A tag outside the three gives null, which the callers test for.
    return tag >= 1000 && tag <= 1002 ? tb_[tag - 1000] : nullptr;
}

void OVViewerWindowController::setToolbarItemEnabled(bool on, const QObject* tab, int tag)
{
    // The toolbar shows the selected tab's states only; a change for a tab behind is dropped here
    // and read from its record when that tab is selected.
    if (tab != selectedIdentifier()) return;
    if (QAction* a = toolbarItem(tag)) a->setEnabled(on);
}

bool OVViewerWindowController::windowShouldClose()
{
    // While a page loads the window stays open without a question.
    if (view_request_active) return false;
    // The question comes only for two or more tabs and only while the warning is switched on.
    if (!kit_pref_bool("viewerMultipleTabsWarning") || tabCount() <= 1) return true;
    kit_alert a;
    a.style = KIT_ALERT_CRITICAL;
    a.message = localizedUIEXStringForCKey("MSGBOX_ARE_YOU_SURE_CLOSE_WINDOW");
    char text[1024];
    a.informative = stringWithOrvelString(loc_format(text, sizeof text, "ui_ex", "MSGBOX_TABS_ARE_OPEN_CONFIRM_CLOSE_MSGFMT",
                                                     "%ld", static_cast<long>(tabCount())));
    // The codes 1000 and 1001 are the answers compared below; only 1000 closes the window.
    a.buttons = {{localizedUIEXStringForCKey("BTN_CLOSE_WINDOW"), 1000, QStringLiteral("Return")},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
    a.suppression = true;
    bool ticked = false;
    const int answer = kit_alert_run(a, &ticked);
    // The keys come back to the window the question was about.
    if (answer != 1000) kit_bring_front(window_);
    // The box turns the warning off whichever button ends the question.
    if (ticked) kit_pref_set_bool("viewerMultipleTabsWarning", false);
    return answer == 1000;
}

// Destroying the records removes the tabs one after another, and the last removal drops this
// controller from the registry.
void OVViewerWindowController::windowWillClose() { OVViewerArrayController::destroyViewersInWindow(window_); }

void OVViewerWindowController::windowDidBecomeKey()
{
    QList<OVViewerWindowController*>& all = OVViewerArrayController::windowControllers();
    // A controller that is not in the list is not put back, so a late activation can't revive one
    // the registry has already forgotten.
    if (all.removeOne(this)) all.prepend(this);
    kit_window_register("Viewer", window_);
    OVViewerArrayController::prependSelectedViewerForWindow(window_);
    validateCloseItems();
}

QSize OVViewerWindowController::constrainedWindowSize(QSize proposed) const
{
    wininfodf* w = selectedWinInfo();
    OVTextWindowView* v = selectedViewer();
    OVTextScrollView* s = v ? pageOf(v) : nullptr;
    if (!w || !s || w->charwidth <= 0 || w->lineheight <= 0) return proposed;
    const int chrome_w = window_->width() - s->viewport()->width();
    const int chrome_h = window_->height() - s->viewport()->height();
    // Adding 0.5 rounds to the nearest column. With cells 8 wide, a margin of 10 and a frame of
    // 16, a proposed 700 gives 84.25, so 84 columns and a width of 84 * 8 + 10 + 16 = 698.
    const int cols = static_cast<int>((proposed.width() - chrome_w - w->leftmargin) / double(w->charwidth) + 0.5);
    // Rows round the same way: with lines of 16 and a frame of 120, a proposed 610 gives 30.6, so
    // 31 rows and a height of 616.
    const int rows = static_cast<int>((proposed.height() - chrome_h) / double(w->lineheight) + 0.5);
    return {cols * w->charwidth + w->leftmargin + chrome_w, rows * w->lineheight + chrome_h};
}

void OVViewerWindowController::resizeUsingRows(int rows, int cols)
{
    wininfodf* w = selectedWinInfo();
    OVTextWindowView* v = selectedViewer();
    OVTextScrollView* s = v ? pageOf(v) : nullptr;
    if (!w || !s) return;
    const int chrome_w = window_->width() - s->viewport()->width();
    const int chrome_h = window_->height() - s->viewport()->height();
    // The frame around the text is added to the wanted cells: 80 columns of 8 with a margin of 10
    // and a frame of 16 make a width of 666.
    window_->resize(w->leftmargin + cols * w->charwidth + chrome_w, w->topmargin + chrome_h + rows * w->lineheight);
}

void OVViewerWindowController::windowDidResize()
{
    wininfodf* w = selectedWinInfo();
    OVTextWindowView* v = selectedViewer();
    // Sizes set before the window is visible, or while a dialog is up, cause neither a message nor
    // a new layout.
    if (!w || !v || !window_->isVisible() || QApplication::activeModalWidget()) return;
    // A size that came from placing the window is not announced; the columns and rows appear only
    // for other resizes.
    if (!kit_resize_was_placement(window_))
        OVStatusWindow::setWindowViewString(window_, tab_view_, QStringLiteral("%1 x %2").arg(v->numCols()).arg(v->numRows()));
    // One re-layout of the help page once the resize settles; the pending
    // one is keyed by the record, which cancels it when it goes.
    kit_delay_cancel(w, "wh_safe_refresh");
    // Each resize replaces the waiting refresh, so a run of them before the event loop gets to it
    // ends in one layout. The record pointer is captured bare and stays valid only because
    // destroyViewer cancels this same key.
    kit_delay(w, "wh_safe_refresh", 0, [w] { view_refresh_if_help(w); });
    // The tabs behind are laid out again when they come to the front.
    for (int i = 0; i < tab_bar_->count(); ++i)
        if (auto* other = qobject_cast<OVTextWindowView*>(tab_bar_->identifier(i)); other && other != v)
            other->setProperty("needsRefresh", true);
}

void OVViewerWindowController::setBusy(wininfodf* w, bool busy)
{
    OVTextWindowView* v = view_of_record(w);
    if (!v) return;
    v->setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    // The property makes the loading state readable from outside the class.
    v->setProperty("isProcessing", busy);
    // The find runs again over the page now shown.
    if (!busy && findPanelShown() && v == selectedViewer()) findTextChanged(find_field_->text());
}

// ---- the back end's entry points ----------------------------------------------------------

void mw_wininfo_redraw(wininfodf* w)
{
    if (OVTextWindowView* v = view_of_record(w)) v->update();
}

void mw_wininfo_set_processing(wininfodf* w, int busy)
{
    // A record without a view, or with a view in no tab, finds no controller, and the call does
    // nothing.
    if (OVViewerWindowController* c = ov_viewer_controller_of(view_of_record(w))) c->setBusy(w, busy != 0);
}

void mw_wininfo_find_status(wininfodf* w, const char* text)
{
    OVTextWindowView* v = view_of_record(w);
    // The message goes to the window that owns the view, and a null text clears the status.
    if (v && v->owner()) v->owner()->setFindStatus(stringWithOrvelString(text ? text : "", false));
}
