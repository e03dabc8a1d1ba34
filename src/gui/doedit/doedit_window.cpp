/*
 * Runs the script editor's window: a tab strip and a stack of pages held in the same order, an
 * optional project pane to their left, a toolbar and the menu actions. A document enters through
 * displayDocument, becomes a page and goes through addPage, which points the page's and the
 * document's callbacks at the controller now holding it; a tab moved between windows goes through
 * takePage and addPage again. Closing runs in steps that may each wait for an answer:
 * performClose, windowShouldClose, closeDocumentsInTurn, destroyDocument, takePage and at last
 * goAway, which closes the window and deletes the controller later. The controllers share the
 * document controller's list of windows, whose front entry is where a new tab opens.
 */
#include "gui/doedit/doedit_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <cstdio>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_drop.h"
#include "gui/doedit/doedit_edit.h"
#include "gui/doedit/doedit_eol.h"
#include "gui/doedit/doedit_findbar.h"
#include "gui/doedit/doedit_menus.h"
#include "gui/doedit/doedit_print.h"
#include "gui/doedit/doedit_project_hook.h"
#include "gui/doedit/doedit_split.h"
#include "gui/doedit/doedit_tabs.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

// The names must match the object names set in buildGoToLine: the dialog's own, then those of its
// two buttons.
const kit_modal_window dew_goto_modal{"goToLineWindow", {"goButton", "cancelButton", "Escape", "manager-close"}};

namespace {

// The frames of all script editor windows; one with none kept is 889 x 600.
kit_frame_kind& frames()
{
    // A function-local static is built at the first call, so it does not depend on the order in
    // which globals of different source files are constructed.
    static kit_frame_kind kind("NSWindow Frame Do-file Editor", [] { return QSize(889, 600); }, &OVPreferences::resetting);
    return kind;
}

// Hands out the document controller's own list by reference, so an insert or erase here changes
// what the rest of the program sees. It dereferences the shared controller unchecked;
// displayDocument and the destructor, which may run without one, test for it first.
std::vector<OVEditorWindowController*>& controller_list()
{
    return OVDocumentController::sharedDocumentController()->windowControllers();
}


// The toolbar's items: identifier, tooltip key, label key (empty: the
// tooltip), the action it sends and its tag.
struct toolbar_item_row {
    // Serves three ends at once: the action's object name that validateAction tests, the key in
    // items_, and the word stored in the toolbar preference. Renaming one drops it from lists
    // users have saved.
    const char* id;
    const char* tip;
    const char* label;
    // Compared as text in the handler in buildToolbar; a name without a branch there is forwarded
    // to the program's menus.
    const char* action;
    // A value of -1 means no tag: the action gets no data, and a forwarded action is looked up by
    // name alone.
    int tag;
};
// The order of rows does not set the order on the toolbar, which comes from the identifier list
// given to fillToolbar. Each identifier in toolbarAllowedItemIdentifiers, apart from the two
// spacers, needs a row here, because customizeMenu dereferences the looked-up item without a test.
constexpr toolbar_item_row toolbar_rows[] = {
    {"New", "TB_FILE_NEW", "", "newDocument", -1},
    {"Open", "TB_FILE_OPEN", "", "openDocument", -1},
    {"Save", "TB_FILE_SAVE", "", "saveDocument", -1},
    {"Print", "TB_FILE_PRINT", "", "printDocument", -1},
    {"Find", "TB_DOEDIT_FIND", "", "findAction", 1},
    {"Cut", "TB_EDIT_CUT", "", "cut", -1},
    {"Copy", "TB_EDIT_COPY", "", "copy", -1},
    {"Paste", "TB_EDIT_PASTE", "", "paste", -1},
    {"Undo", "TB_EDIT_UNDO", "", "undo", -1},
    {"Redo", "TB_EDIT_REDO", "", "redo", -1},
    {"Show", "TB_DOEDIT_SHOW_WS", "TB_DOEDIT_SHOW.MAC", "showWhiteSpaceCharactersAction", -1},
    {"Zoom", "TB_DOEDIT_ZOOM.MAC", "", "", -1},
    {"Next Bookmark", "TB_DOEDIT_NEXT_BOOKMARK", "TB_DOEDIT_NEXT.MAC", "nextBookmark", -1},
    {"Previous Bookmark", "TB_DOEDIT_PREVIOUS_BOOKMARK", "TB_DOEDIT_PREVIOUS.MAC", "previousBookmark", -1},
    {"Preview", "TB_DOEDIT_SHOW_IN_VIEWER", "TB_DOEDIT_PREVIEW.MAC", "preview", -1},
    {"Run", "TB_DOEDIT_EXECUTE_RUN", "TB_DOEDIT_RUN.MAC", "doOrRun", 1},
    {"Do", "TB_DOEDIT_EXECUTE_DO", "TB_DOEDIT_DO.MAC", "doOrRun", 0},
};

// An identifier without an entry, such as "Cut", yields an empty icon, so its button has just its
// label to show.
QIcon toolbar_icon(const QString& id)
{
    static const QHash<QString, QStyle::StandardPixmap> standard = {
        {"New", QStyle::SP_FileIcon},           {"Open", QStyle::SP_DialogOpenButton},
        {"Save", QStyle::SP_DialogSaveButton},  {"Print", QStyle::SP_FileDialogDetailedView},
        {"Find", QStyle::SP_FileDialogContentsView}, {"Undo", QStyle::SP_ArrowBack},
        {"Redo", QStyle::SP_ArrowForward},      {"Next Bookmark", QStyle::SP_ArrowDown},
        {"Previous Bookmark", QStyle::SP_ArrowUp}, {"Preview", QStyle::SP_FileDialogInfoView},
        {"Run", QStyle::SP_MediaSeekForward},   {"Do", QStyle::SP_MediaPlay},
        {"Show", QStyle::SP_FileDialogListView},
    };
    const auto it = standard.find(id);
    return it == standard.end() ? QIcon() : kit_standard_icon(*it);
}

// An action the editor does not answer itself goes to the program's menu
// item of that name (the Save, Open and Do items), as a key would.
void forward_to_menu(const char* name, int tag)
{
    // The tag matters where several items share one name, as the doOrRun actions do with 0, 1 and
    // 2.
    QAction* a = kit_action_find(name, tag >= 0 ? &tag : nullptr);
    if (a && kit_action_validate(a)) a->trigger();
}

// The key's text is filled in with the count. The "%ld" describes the argument, so n has to stay a
// long; the int counts passed by callers widen on the way in.
QString keyed_count(const char* key, long n)
{
    char text[1024];
    return stringWithOrvelString(loc_format(text, sizeof text, "ui_ex", key, "%ld", n));
}

}  // namespace

// ---- the window -------------------------------------------------------------------------

OVDoEditWindow::OVDoEditWindow(OVDoEditWindowController* c) : OVFramedWindow("DoEdit"), c_(c) {}

// Closes without questions, for goAway, once the tabs are gone. The flag is set before close()
// because close() delivers closeEvent at once, and closeEvent refuses and starts the whole
// questioning again unless closing_ is set.
void OVDoEditWindow::closeNow()
{
    if (closing_) return;
    closing_ = true;
    close();
}

// Asks up to two questions about the window as a whole before the scripts are closed one by one.
// With from_tab_view true both are skipped. For example, with three tabs of which two are edited,
// the first box warns of 3 open documents; after Close Window the second reports 2 with unsaved
// changes, and Review Changes then goes through the scripts in turn.
void OVDoEditWindow::performClose(bool from_tab_view)
{
    const int tabs = c_->tabCount();
    // didPerformClose marks the question as already answered, which keeps the call made after a
    // "yes" from asking it again.
    if (!c_->didPerformClose() && !from_tab_view && kit_pref_bool("doeditMultipleTabsWarning") && tabs >= 2) {
        kit_alert a;
        a.style = KIT_ALERT_CRITICAL;
        a.message = localizedUIEXStringForCKey("MSGBOX_ARE_YOU_SURE_CLOSE_WINDOW");
        a.informative = keyed_count("DOEDIT_MSGBOX_DOCUMENTS_ARE_OPEN_CLOSE_ANYWAY_MSGFMT", tabs);
        a.buttons = {{localizedUIEXStringForCKey("BTN_CLOSE_WINDOW"), 1000, QStringLiteral("Return")},
                     {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
        a.suppression = true;
        bool ticked = false;
        const int answer = kit_alert_run(a, &ticked);
        // The box turns the question off whichever button ends it.
        if (ticked) kit_pref_set_bool("doeditMultipleTabsWarning", false);
        // Any answer but Close Window leaves the flag as it was, so the next close asks again.
        if (answer != 1000) return kit_bring_front(this);
        c_->setDidPerformClose(true);
        // The question is gone; the close goes on as if asked again.
        return performClose(false);
    }
    // Counts edited scripts over all the tabs. With none or one there is no summary box: a single
    // edited script asks about itself when its turn comes in closeDocumentsInTurn.
    if (!from_tab_view) {
        int edited = 0;
        for (OVDoEditPage* p : c_->pages()) edited += p->isEdited() ? 1 : 0;
        if (edited >= 2) {
            kit_alert a;
            a.style = KIT_ALERT_CRITICAL;
            a.message = keyed_count("DOEDIT_MSGBOX_DOCUMENTS_WITH_UNSAVED_CHANGES_REVIEW_CHANGES_FMT", edited);
            a.informative = localizedUIEXStringForCKey("DOEDIT_MSGBOX_DOCUMENTS_WITH_UNSAVED_CHANGES_REVIEW_CHANGES");
            a.buttons = {{localizedUIEXStringForCKey("BTN_REVIEW_CHANGES"), 1000, QStringLiteral("Return")},
                         {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")},
                         {localizedUIEXStringForCKey("BTN_DISCARD_CHANGES"), 1002, QStringLiteral("Ctrl+D")}};
            const int answer = kit_alert_run(a);
            // Discard skips the question of each script, but the project may still ask its own, so
            // the documents are destroyed only once whenProjectMayClose lets it go on.
            if (answer == 1002) {
                // A Cancel of the project's question keeps the window: the next close asks afresh.
                c_->setDidPerformClose(false);
                return c_->whenProjectMayClose([c = c_] { c->destroyAllDocuments(); });
            }
            // Review comes back with true, which passes over both boxes and lets each edited
            // script ask for itself.
            if (answer == 1000) return performClose(true);
            c_->setDidPerformClose(false);
            return kit_bring_front(this);
        }
    }
    // windowShouldClose clears this flag again as its first step, so a close stopped at one script
    // starts afresh next time.
    c_->setDidPerformClose(true);
    c_->windowShouldClose();
}

void OVDoEditWindow::closeEvent(QCloseEvent* e)
{
    // Set only by closeNow; any other close, such as the title bar's button, is turned into
    // performClose below.
    if (closing_) return e->accept();
    // The window goes once its scripts have gone, one by one.
    e->ignore();
    performClose(false);
}

void OVDoEditWindow::becameKey() { c_->windowDidBecomeKey(); }
void OVDoEditWindow::resignedKey() { doedit_retitle_zoom_items(false); }
void OVDoEditWindow::frameChanged() { c_->saveFrame(); }

void OVDoEditWindow::dragEnterEvent(QDragEnterEvent* e)
{
    // The format alone is not enough: the drag's source is a pointer held in this process, and
    // without it there is no controller to take the page from.
    if (e->mimeData()->hasFormat(QString::fromLatin1(kDoEditTabMime)) && doedit_dragging().from)
        e->acceptProposedAction();
    else e->ignore();
}

void OVDoEditWindow::dropEvent(QDropEvent* e)
{
    // The drag is copied and then cleared before the page moves, since acceptDrop may have to wait
    // for an answer and should leave no drag marked as under way meanwhile.
    doedit_tab_drag d = doedit_dragging();
    if (!d.from) return e->ignore();
    doedit_dragging() = {};
    e->acceptProposedAction();
    // A drop on the window the tab came from is accepted but moves nothing.
    if (d.from != c_) c_->acceptDrop(d.from, d.index);
}

// ---- the controller ---------------------------------------------------------------------

OVDoEditWindowController::OVDoEditWindowController()
{
    // The window comes first because the widgets, actions and dialog built below are its children
    // or descendants and are deleted with it in the destructor.
    window_ = new OVDoEditWindow(this);
    frames().place(window_, false);
    auto* central = new QWidget(window_);
    central->setObjectName("editorContainer");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tab_bar_ = new OVDoEditTabBar(this, central);
    tab_view_ = new QStackedWidget(central);
    tab_view_->setObjectName("tabView");
    layout->addWidget(tab_bar_);
    layout->addWidget(tab_view_, 1);
    // The project pane sits left of the scripts, hidden until a project
    // is shown in this window.
    project_split_ = new QSplitter(Qt::Horizontal, window_);
    project_split_->setObjectName("projectSplitView");
    project_split_->setChildrenCollapsible(false);
    // The pane is optional. Without the hook project_pane_ stays null, so later uses test it, or
    // ask isProjectManagerShown, which does.
    if (doedit_project_hooks.make_pane) project_pane_ = doedit_project_hooks.make_pane(this);
    if (project_pane_) {
        project_pane_->setProperty(DOEDIT_TITLES_WINDOW, true);
        project_split_->addWidget(project_pane_);
        project_pane_->hide();
    }
    project_split_->addWidget(central);
    // The scripts are at index 1 when there is a pane and at 0 when there is none; giving them the
    // stretch lets the pane keep its width as the window is resized.
    project_split_->setStretchFactor(project_pane_ ? 1 : 0, 1);
    window_->setCentralWidget(project_split_);

    status_ = new QLabel(window_);
    status_->setObjectName("statusField");
    file_size_ = new QLabel(window_);
    file_size_->setObjectName("fileSizeField");
    window_->statusBar()->addWidget(status_, 1);
    window_->statusBar()->addPermanentWidget(file_size_);

    connect(tab_bar_, &QTabBar::currentChanged, this, [this](int i) { tabSelected(i); });
    connect(tab_bar_, &QTabBar::tabMoved, this, [this](int from, int to) {
        // Keeps the stack in the strip's order. With pages A, B, C and a move from 0 to 2,
        // removing A leaves B, C and inserting at 2 gives B, C, A. Taking out the page in front
        // makes the stack show another, so the current one is set again afterwards.
        QWidget* w = tab_view_->widget(from);
        tab_view_->removeWidget(w);
        tab_view_->insertWidget(to, w);
        tab_view_->setCurrentIndex(tab_bar_->currentIndex());
    });
    // The tab whose button was pressed is brought forward first, because performCloseTab works on
    // the page in front.
    connect(tab_bar_, &QTabBar::tabCloseRequested, this, [this](int i) {
        tab_bar_->setCurrentIndex(i);
        performCloseTab();
    });
    // The primary view follows the keys.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
        // The signal is the application's, so focus moving to another window, or to none at all,
        // is passed over here.
        if (!now || now->window() != window_) return;
        // Back from the project pane, whose project titled the window.
        if (project_pane_ && before && project_pane_->isAncestorOf(before) && !project_pane_->isAncestorOf(now)) {
            // The modified mark was the project's; it is cleared before the title goes back to the
            // script's name.
            window_->setWindowModified(false);
            synchronizeWindowTitleWithDocumentName();
        }
        // The page gets the new and the old focus widget, so it can tell which of its split views
        // now has the keys.
        if (OVDoEditPage* p = page()) p->responderChanged(now, before);
    });

    buildToolbar();
    buildGoToLine();
    // Actions added here are found again by object name through action(), and their enabled state
    // comes from validateAction, which tests the same names. A renamed action has to be renamed
    // there too.
    addWindowAction("performClose", [this] { window_->performClose(false); });
    addWindowAction("performCloseTab", [this] { performCloseTab(); });
    addWindowAction("selectNextTabItem", [this] { selectNextTabItem(); });
    addWindowAction("selectPreviousTabItem", [this] { selectPreviousTabItem(); });
    addWindowAction("goToLineAction", [this] { goToLineAction(); });
    // The bookmarks of the view in front: toggled on the caret's line,
    // and the next and previous one found, wrapping round the text. Their
    // keys are the script views' (F2 is the project tree's Rename).
    const struct {
        const char* name;
        QKeySequence keys;
        void (OVDoEditView::*run)();
    } bookmark_items[] = {{"toggleBookmark", QKeySequence(Qt::CTRL | Qt::Key_F2), &OVDoEditView::toggleBookmark},
                          {"nextBookmark", QKeySequence(Qt::Key_F2), &OVDoEditView::nextBookmark},
                          {"previousBookmark", QKeySequence(Qt::SHIFT | Qt::Key_F2), &OVDoEditView::previousBookmark}};
    for (const auto& b : bookmark_items) {
        QAction* a = addWindowAction(b.name, [this, run = b.run] {
            if (OVDoEditView* v = textView()) (v->*run)();
        });
        // addWindowAction makes the key work in the whole window. Moving the action to the stack,
        // with a shortcut context limited to it and its children, leaves F2 to the project pane.
        // The window remains the action's parent, so action() still finds it.
        window_->removeAction(a);
        tab_view_->addAction(a);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setShortcut(b.keys);
    }
    addWindowAction("toggleSplitView", [this] { toggleSplitView(); });
    addWindowAction("newTab", [this] { newTab(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    addWindowAction("newDocument", [] { doed_open_path(nullptr); });
    addWindowAction("preview", [this] { preview(); });
    addWindowAction("printDocument", [this] { printDocument(); })->setShortcut(QKeySequence::Print);
    doedit_install_edit_actions(window_, [this] { return textView(); });
    addWindowAction("makeTextBiggerAction", [this] {
        if (OVDoEditView* v = textView()) v->makeTextBiggerAction();
    })->setShortcut(QKeySequence::ZoomIn);
    addWindowAction("makeTextSmallerAction", [this] {
        if (OVDoEditView* v = textView()) v->makeTextSmallerAction();
    })->setShortcut(QKeySequence::ZoomOut);
    addWindowAction("convertEOLToUnix", [this] {
        if (OVDoEditView* v = textView()) doedit_convert_eol_to_unix(*v);
    });
    addWindowAction("convertEOLToWindows", [this] {
        if (OVDoEditView* v = textView()) doedit_convert_eol_to_windows(*v);
    });
    addWindowAction("insertDocument", [this] {
        if (OVDoEditView* v = textView()) doedit_insert_document(*v, window_);
    });
    doedit_find_install(this);
    // What the program's menus send to the editor's script.
    // Ctrl+S saves the document in front (an untitled one through the panel).
    addWindowAction("saveDocument", [this] {
        // The same key serves the project: when it is in front the script behind it is not saved,
        // even if the window has one.
        if (projectInFront()) {
            if (doedit_project_hooks.save_project) doedit_project_hooks.save_project(project_pane_);
            return;
        }
        if (OVDoEditDocument* d = document()) d->saveDocumentChecked();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addWindowAction("saveDocumentAs", [this] {
        if (OVDoEditDocument* d = document()) d->saveDocumentAs();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // Three actions share one name and differ in their data. A lookup has to give the tag as well,
    // and validateAction reads it from data() to check the right one.
    for (int tag : {0, 1, 2})
        addWindowAction("doOrRun", [this, tag] {
            if (OVDoEditDocument* d = document()) d->doOrRun(tag);
        })->setData(tag);
    // There is no tab yet, so this starts Close Tab off as disabled; addPage and takePage repeat
    // the call as the count changes.
    validateCloseItems();
}

// Takes the controller off the shared list, cuts everything that could call back, and then deletes
// the window with what is still in it. The list may already be gone when the program ends, hence
// the test.
OVDoEditWindowController::~OVDoEditWindowController()
{
    if (OVDocumentController* dc = OVDocumentController::sharedDocumentController())
        std::erase(dc->windowControllers(), static_cast<OVEditorWindowController*>(this));
    // Nothing that goes with the window may call back into its controller.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // QObject's own destructor would cut these connections too, but only after this body has run,
    // while deleting the window below can still make the strip and other children emit signals
    // into the lambdas above.
    for (QObject* o : window_->findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
    // These callbacks are plain functions and not Qt connections, so disconnect does not reach
    // them and they are cleared by hand.
    for (OVDoEditPage* p : pages()) {
        p->onChange = nullptr;
        for (OVDoEditView* v : p->textViews()) v->onZoomText = nullptr;
    }
    delete window_;
}

// Keeps the shared list's order, with the window most recently given the keys or created in front.
// Editor windows of other kinds and those already marked gone are left out.
std::vector<OVDoEditWindowController*> OVDoEditWindowController::all()
{
    std::vector<OVDoEditWindowController*> out;
    for (OVEditorWindowController* c : controller_list())
        if (auto* d = dynamic_cast<OVDoEditWindowController*>(c); d && !d->gone_) out.push_back(d);
    return out;
}

// The action is returned so that the caller can add a shortcut or a tag. It belongs to the window
// and acts on whatever is in front when triggered, as the functions passed in look that up at call
// time.
QAction* OVDoEditWindowController::addWindowAction(const char* name, std::function<void()> fn)
{
    auto* a = new QAction(window_);
    a->setObjectName(name);
    a->setShortcutContext(Qt::WindowShortcut);
    kit_action_set_validator(a, [this](QAction* x) { return validateAction(x); });
    connect(a, &QAction::triggered, this, std::move(fn));
    window_->addAction(a);
    return a;
}

// Searches the window's direct children alone, which is where addWindowAction puts its actions; an
// action owned by the toolbar is not found. Null if there is none of that name.
QAction* OVDoEditWindowController::action(const char* name) const
{
    return window_->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Builds every item once, whether shown or not, and keeps them in items_. fillToolbar then chooses
// among them, so an item taken off the toolbar can come back without being built again.
void OVDoEditWindowController::buildToolbar()
{
    toolbar_ = new QToolBar(window_);
    toolbar_->setObjectName("toolbar");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    zoom_ = new QComboBox(toolbar_);
    zoom_->setObjectName("zoomComboBox");
    zoom_->setEditable(true);
    zoom_->setInsertPolicy(QComboBox::NoInsert);
    for (int p : {50, 75, 100, 125, 150, 200, 300, 400, 500}) zoom_->addItem(QStringLiteral("%1%").arg(p));
    zoom_->setMaxVisibleItems(10);
    zoom_->setCurrentText(QStringLiteral("100%"));
    // textActivated answers the user's choice and not setCurrentText, so showing a view's zoom in
    // the box does not set the zoom again.
    connect(zoom_, &QComboBox::textActivated, this, [this] { comboBoxAction(); });
    for (const toolbar_item_row& r : toolbar_rows) {
        const QString id = QString::fromLatin1(r.id);
        const QString tip = localizedUIStringForCKey(r.tip);
        const QString label = *r.label ? localizedUIStringForCKey(r.label) : tip;
        QAction* a = nullptr;
        // The zoom box goes in as a widget action, which lets fillToolbar add and remove it just
        // like a button.
        if (id == "Zoom") {
            auto* w = new QWidgetAction(toolbar_);
            w->setDefaultWidget(zoom_);
            a = w;
        } else {
            a = new QAction(toolbar_icon(id), label, toolbar_);
        }
        a->setObjectName(id);
        a->setText(label);
        a->setToolTip(tip);
        a->setIconText(label);
        if (r.tag >= 0) a->setData(r.tag);
        kit_action_set_validator(a, [this](QAction* x) { return validateAction(x); });
        // Held as a std::string so that the comparisons below compare text; with the const char*
        // they would compare addresses.
        const std::string action = r.action;
        const int tag = r.tag;
        connect(a, &QAction::triggered, this, [this, action, tag] {
            // Looked up at each click, because the view and document in front change with the tabs
            // while the button stays the same.
            OVDoEditView* v = textView();
            OVDoEditDocument* d = document();
            if (action == "newDocument") return doed_open_path(nullptr);
            if (action == "preview") return preview();
            if (action == "findAction") return doedit_find_action(this, tag);
            if (d && action == "printDocument") return printDocument();
            if (d && action == "saveDocument") return d->saveDocumentChecked();
            if (d && action == "doOrRun") return d->doOrRun(tag);
            if (v && action == "cut") return v->cut();
            if (v && action == "copy") return v->copy();
            if (v && action == "paste") return v->paste();
            if (v && action == "undo") return v->undo();
            if (v && action == "redo") return v->redo();
            if (v && action == "showWhiteSpaceCharactersAction") return v->showWhiteSpaceCharactersAction();
            if (v && action == "nextBookmark") return v->nextBookmark();
            if (v && action == "previousBookmark") return v->previousBookmark();
            // Reached when no branch above applied, for instance Save or Cut in a window that
            // shows a project without scripts: there is then no document or view to act on.
            forward_to_menu(action.c_str(), tag);
        });
        items_.insert(id, a);
    }
    window_->addToolBar(toolbar_);
    toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbar_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* menu = new QMenu(toolbar_);
        // popup() returns while the menu is still open, so the menu has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName("doeditToolbarMenu");
        customizeMenu(menu);
        menu->popup(toolbar_->mapToGlobal(at));
    });
    // The items as the user arranged them; a list of nothing the toolbar
    // knows is no list.
    QStringList ids = QString::fromStdString(kit_pref_text(kToolbarIdentifier)).split(',', Qt::SkipEmptyParts);
    const QStringList allowed = toolbarAllowedItemIdentifiers();
    // none_of is true for an empty list as well, so an unset preference gives the default set.
    // "Foo,Bar" is replaced by it too, while "Foo,Save" is kept and fillToolbar drops just Foo.
    if (std::none_of(ids.begin(), ids.end(), [&allowed](const QString& i) { return allowed.contains(i); }))
        ids = toolbarDefaultItemIdentifiers();
    // Fills without writing the preference; it is stored when the user changes the set through the
    // menu.
    fillToolbar(ids);
}

QStringList OVDoEditWindowController::toolbarDefaultItemIdentifiers()
{
    return {"Open", "Save", "Print", "Separator", "Find", "Show", "Zoom", "Separator", "FlexibleSpace", "Do"};
}

// Used both as the filter for stored identifiers and as the contents of the customize menu, where
// the two spacers are passed over.
QStringList OVDoEditWindowController::toolbarAllowedItemIdentifiers()
{
    return {"New",  "Open",          "Save",
            "Print", "Find",         "Cut",
            "Copy", "Paste",         "Undo",
            "Redo", "Show",          "Zoom",
            "Next Bookmark", "Previous Bookmark", "Preview",
            "Run",  "Do",            "FlexibleSpace",
            "Separator"};
}

// Empties the toolbar and fills it from the list, recording in shown_ids_ what was really placed.
// It stores nothing, so it also serves for defaults and for lists just read from the preferences.
void OVDoEditWindowController::fillToolbar(const QStringList& ids)
{
    // The items stay the controller's; separators and springs are made anew.
    for (QAction* a : toolbar_->actions()) {
        // removeAction does not delete. Actions found in items_ live on for the next filling; what
        // remains are separators and springs, which nothing else holds and which would otherwise
        // pile up.
        toolbar_->removeAction(a);
        if (!std::count(items_.begin(), items_.end(), a)) delete a;
    }
    shown_ids_.clear();
    const QStringList allowed = toolbarAllowedItemIdentifiers();
    for (const QString& id : ids) {
        if (!allowed.contains(id)) continue;  // an unknown identifier yields no item
        const bool spacer = id == "Separator" || id == "FlexibleSpace";
        // An action can stand on a toolbar once, so a repeated item is dropped, while spacers may
        // repeat: "Save,Save,Separator,Separator" leaves Save and two separators.
        if (!spacer && shown_ids_.contains(id)) continue;
        shown_ids_ << id;
        if (id == "Separator") {
            toolbar_->addSeparator();
        } else if (id == "FlexibleSpace") {
            auto* spring = new QWidget(toolbar_);
            spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            toolbar_->addWidget(spring);
        } else {
            toolbar_->addAction(items_.value(id));
        }
    }
}

// Stores shown_ids_ and not the list passed in, so unknown and repeated identifiers do not get
// into the preference. The toolbars of other open windows are not refilled here.
void OVDoEditWindowController::setToolbarItemIdentifiers(const QStringList& ids)
{
    fillToolbar(ids);
    kit_pref_set_text(kToolbarIdentifier, shown_ids_.join(',').toUtf8().constData());
}

void OVDoEditWindowController::customizeMenu(QMenu* menu)
{
    // One check item per item the palette offers; a checked one shows.
    for (const QString& id : toolbarAllowedItemIdentifiers()) {
        if (id == "Separator" || id == "FlexibleSpace") continue;
        QAction* a = menu->addAction(items_.value(id)->text());
        // The prefix keeps the menu's entry apart from the toolbar item it stands for, whose
        // object name is the bare identifier.
        a->setObjectName(QStringLiteral("customize/") + id);
        a->setCheckable(true);
        a->setChecked(shown_ids_.contains(id));
        // Connected after setChecked, so that setting the first state does not count as a change
        // and rewrite the preference.
        connect(a, &QAction::toggled, this, [this, id](bool on) {
            QStringList ids = shown_ids_;
            // A newly ticked item goes to the end of the list, whatever place it had before.
            if (on && !ids.contains(id)) ids << id;
            if (!on) ids.removeAll(id);
            setToolbarItemIdentifiers(ids);
        });
    }
}

// The sheet is built once and reused; goToLineAction sets the number and the line count each time
// before it opens.
void OVDoEditWindowController::buildGoToLine()
{
    go_to_line_ = new QDialog(window_);
    go_to_line_->setObjectName("goToLineWindow");
    kit_set_modality(go_to_line_, Qt::WindowModal);
    auto* layout = new QVBoxLayout(go_to_line_);
    auto* row = new QHBoxLayout;
    go_to_line_field_ = new QLineEdit(go_to_line_);
    go_to_line_field_->setObjectName("goToLineField");
    go_to_line_label_ = new QLabel(go_to_line_);
    go_to_line_label_->setObjectName("goToLineLabel");
    row->addWidget(go_to_line_field_);
    row->addWidget(go_to_line_label_);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(localizedUIStringForCKey("BTN_CANCEL"), go_to_line_);
    cancel->setObjectName("cancelButton");
    auto* go = new QPushButton(localizedUIStringForCKey("BTN_GO"), go_to_line_);
    go->setObjectName("goButton");
    go->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(go);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelSheetAction(); });
    // Escape ends the sheet at once as the dialog's own reject (a shortcut on
    // Cancel would end it only after the button's animated click); the
    // keys go back to the script as Cancel gives them.
    connect(go_to_line_, &QDialog::rejected, this, [this] {
        kit_bring_front(window_);
        if (OVDoEditView* v = textView()) v->setFocus(Qt::OtherFocusReason);
    });
    connect(go, &QPushButton::clicked, this, [this] { goToLineGoButtonAction(); });
    connect(go_to_line_field_, &QLineEdit::returnPressed, this, [this] { goToLineGoButtonAction(); });
}

// ---- tabs -------------------------------------------------------------------------------

OVDoEditPage* OVDoEditWindowController::page() const { return dynamic_cast<OVDoEditPage*>(tab_view_->currentWidget()); }

OVDoEditDocument* OVDoEditWindowController::document() const
{
    OVDoEditPage* p = page();
    return p ? p->document() : nullptr;
}

OVDoEditView* OVDoEditWindowController::textView() const
{
    OVDoEditPage* p = page();
    return p ? p->textView() : nullptr;
}

int OVDoEditWindowController::tabCount() const { return tab_bar_->count(); }

// The result is a list of its own in tab order, so a caller may remove pages from the window while
// going through it.
QList<OVDoEditPage*> OVDoEditWindowController::pages() const
{
    QList<OVDoEditPage*> out;
    for (int i = 0; i < tab_view_->count(); ++i)
        if (auto* p = dynamic_cast<OVDoEditPage*>(tab_view_->widget(i))) out << p;
    return out;
}

OVEditorDocument* OVDoEditWindowController::currentDocument() const { return document(); }

// Takes a new page or one that takePage released from another window, and makes it the tab in
// front. The page's callbacks still unset or aimed elsewhere are pointed at this controller here.
void OVDoEditWindowController::addPage(OVDoEditPage* page)
{
    page->setWindowController(this);
    // Noted before the page is placed: a new page gets its first view below, once it is in the
    // stack, while a page from another window brings its views, splits included.
    const bool first_view = page->textViews().isEmpty();
    tab_view_->addWidget(page);
    const int i = tab_bar_->addTab(tabLabel(page));
    tab_bar_->setIdentifier(i, page);
    tab_bar_->showCloseButtonOn(-1);
    if (first_view) page->addTextView();
    page->onChange = [this, page] { pageChanged(page); };
    for (OVDoEditView* v : page->textViews())
        v->onZoomText = [this, v](const QString& t) {
            // A view in a tab or split that is not in front may report its zoom too; the box shows
            // the front view's alone.
            if (v == textView()) zoom_->setCurrentText(t);
        };
    // Repeated for a moved page as well, so that its document's callbacks go to the window that
    // now holds it.
    bindDocument(page);
    tab_bar_->setCurrentIndex(i);
    // For the first tab the signal is not enough: the strip makes it current inside addTab, before
    // the identifier is set, and setCurrentIndex then finds nothing to change and stays silent.
    tabSelected(i);
    if (OVDoEditView* v = textView()) v->setFocus(Qt::OtherFocusReason);
    validateCloseItems();
}

// Points the document's callbacks at this window. They hold the page through a guard that turns
// null when it is deleted, and look up its tab index at each call, because tabs can be moved or
// closed in between.
void OVDoEditWindowController::bindDocument(OVDoEditPage* p)
{
    OVDoEditDocument* d = p->document();
    QPointer<OVDoEditPage> guard(p);
    d->window = [this] { return static_cast<QWidget*>(window_); };
    d->onShowFront = [this, guard] {
        if (guard) selectPage(guard);
    };
    d->onDisplayNameChanged = [this, guard] {
        if (!guard) return;
        const int i = tab_bar_->indexOfIdentifier(guard);
        if (i >= 0) tab_bar_->setTabText(i, tabLabel(guard));
        if (guard == page()) synchronizeWindowTitleWithDocumentName();
    };
    d->onProcessingChanged = [this, guard](bool on) {
        if (!guard) return;
        const int i = tab_bar_->indexOfIdentifier(guard);
        if (i >= 0) tab_bar_->setProcessing(i, on);
    };
    // The standard question before an edited script closes.
    d->onCanClose = [d](std::function<void(bool)> answer) {
        // The answer true means that the document may close. An unedited one says so without a
        // question.
        if (!d->isDocumentEdited()) return answer(true);
        char text[1024];
        const QString message = stringWithOrvelString(loc_format(text, sizeof text, "ui_ex", "MSGBOX_CONFIRM_SAVE_CHANGES_FMT",
                                                                 "%s", d->displayName().toUtf8().constData()));
        const int a = gui_save_changes_alert(message, localizedUIEXStringForCKey("MSGBOX_CONFIRM_SAVE_CHANGES"));
        // Zero keeps the script open, 1002 lets it close with its changes dropped, and any other
        // button saves first and passes the answer on to the save, so a save that does not succeed
        // can still stop the close.
        if (a == 0) return answer(false);
        if (a == 1002) return answer(true);
        d->saveDocumentChecked(std::move(answer));
    };
}

// Runs on each change the page reports, for pages behind others too, so the tab is updated for any
// page but the window title just for the one in front.
void OVDoEditWindowController::pageChanged(OVDoEditPage* p)
{
    // A view added by a split shows the zoom too.
    for (OVDoEditView* v : p->textViews())
        if (!v->onZoomText)
            v->onZoomText = [this, v](const QString& t) {
                if (v == textView()) zoom_->setCurrentText(t);
            };
    // Every tab shows whether its script has unsaved changes, in sight or not.
    const int i = tab_bar_->indexOfIdentifier(p);
    if (i >= 0 && tab_bar_->tabText(i) != tabLabel(p)) tab_bar_->setTabText(i, tabLabel(p));
    if (p == page()) synchronizeWindowTitleWithDocumentName();
}

// An edited script named "a.do" gives "a.do*". A null page, or one without a document, gives an
// empty label.
QString OVDoEditWindowController::tabLabel(OVDoEditPage* p) const
{
    // The mark the window's title shows for unsaved changes.
    const OVDoEditDocument* d = p ? p->document() : nullptr;
    if (!d) return QString();
    return d->displayName() + (d->isDocumentEdited() ? QStringLiteral("*") : QString());
}

void OVDoEditWindowController::selectPage(OVDoEditPage* page)
{
    const int i = tab_bar_->indexOfIdentifier(page);
    if (i < 0) return;
    tab_bar_->setCurrentIndex(i);
    // Called directly because setCurrentIndex emits nothing when the tab is already in front. When
    // it does emit, the second run finds the page already shown.
    tabSelected(i);
    kit_bring_front(window_);
    if (OVDoEditView* v = textView()) v->setFocus(Qt::OtherFocusReason);
}

// Brings the stack, zoom and title into line with the strip. It may run more than once for one
// change, so it must stay harmless when repeated.
void OVDoEditWindowController::tabSelected(int index)
{
    // QTabBar reports -1 when its last tab has gone.
    if (index < 0) return;
    auto* page = dynamic_cast<OVDoEditPage*>(tab_bar_->identifier(index));
    if (page && tab_view_->currentWidget() != page) tab_view_->setCurrentWidget(page);
    if (OVDoEditView* v = textView()) v->syncZoomFactor();
    synchronizeWindowTitleWithDocumentName();
    // A tab brought forward in the active window shows what its file is now.
    if (window_->isActiveWindow()) checkDiskSoon();
}

// Releases a page without deleting it and leaves it to the caller, who adds it to another window
// or deletes it. Taking the last tab ends this window unless a project is shown, so afterwards the
// caller may count on the controller only until control returns to the event loop. Null, with
// nothing changed, if the index has no page.
OVDoEditPage* OVDoEditWindowController::takePage(int index)
{
    auto* page = dynamic_cast<OVDoEditPage*>(tab_bar_->identifier(index));
    if (!page) return nullptr;
    tab_bar_->removeTab(index);
    tab_view_->removeWidget(page);
    // removeWidget leaves the stack as the page's parent; without this step the page would be
    // deleted along with the window it is leaving.
    page->setParent(nullptr);
    page->setWindowController(nullptr);
    // The callback holds this controller, which may be gone before the page next reports a change.
    page->onChange = nullptr;
    validateCloseItems();
    if (tabCount() > 0) {
        // Removing a tab can leave the current index as it was while another page now stands
        // there, so the selection is carried out explicitly.
        tabSelected(tab_bar_->currentIndex());
    } else if (isProjectManagerShown()) {
        // The project stays, alone in its window, which it titles again;
        // the closes that take the window go on to close it themselves
        // (whenProjectMayClose).
        if (doedit_project_hooks.titles_window) doedit_project_hooks.titles_window(project_pane_);
    } else {
        goAway();
    }
    return page;
}

// The one way by which the window ends. It leaves the list first, then closes the window without
// questions, and puts off the deletion of the controller because the callers up the stack are
// often its own methods.
void OVDoEditWindowController::goAway()
{
    // One close can come here twice: takePage calls it for the last tab, and whenProjectMayClose
    // checks again once its work is done.
    if (gone_) return;
    // Gone for good: the window's going must not bring it back to the list.
    gone_ = true;
    std::erase(controller_list(), static_cast<OVEditorWindowController*>(this));
    window_->closeNow();
    deleteLater();
}

void OVDoEditWindowController::synchronizeWindowTitleWithDocumentName()
{
    // With neither a page nor a project the title is the bare placeholder, which Qt shows as
    // empty.
    OVDoEditPage* d = page();
    // A project shown alone titles the window itself.
    if (!d && isProjectManagerShown()) return;
    const QString name = d ? d->displayName() : QString();
    // The window marks a document with unsaved changes ([*] shows as the mark).
    window_->setWindowTitle(name + QStringLiteral("[*]"));
    if (d) {
        const int i = tab_bar_->indexOfIdentifier(d);
        if (i >= 0) tab_bar_->setTabText(i, tabLabel(d));
    }
}

// displayDocument reads this preference to choose between a tab and a window, so it is turned on
// for the one call and then put back to the user's choice.
void OVDoEditWindowController::newTab()
{
    const bool tabbed = kit_pref_bool("doeditOpenTabbed");
    kit_pref_set_bool("doeditOpenTabbed", true);
    doed_open_path(nullptr);
    kit_pref_set_bool("doeditOpenTabbed", tabbed);
}

void OVDoEditWindowController::performCloseTab()
{
    OVDoEditPage* p = page();
    if (!p) return;
    // The script asks about its own changes first; its answer closes it.
    QPointer<OVDoEditPage> guard(p);
    // The answer may come after a box or a save panel, by which time the page may have gone; the
    // guard is tested before the document is touched.
    p->document()->canCloseDocument([this, guard](bool ok) {
        if (!ok || !guard) return;
        // The last tab takes the window, and its project, with it.
        if (tabCount() == 1)
            return whenProjectMayClose([this, guard] {
                if (guard) destroyDocument(guard->document());
            });
        destroyDocument(guard->document());
    });
}

void OVDoEditWindowController::selectNextTabItem()
{
    if (tabCount() < 2) return;
    // Wraps round: with three tabs, index 2 leads to (2 + 1) % 3 = 0.
    tab_bar_->setCurrentIndex((tab_bar_->currentIndex() + 1) % tabCount());
}

void OVDoEditWindowController::selectPreviousTabItem()
{
    if (tabCount() < 2) return;
    // The count is added before taking the remainder so that it does not turn negative: with three
    // tabs, index 0 leads to (0 + 3 - 1) % 3 = 2.
    tab_bar_->setCurrentIndex((tab_bar_->currentIndex() + tabCount() - 1) % tabCount());
}

void OVDoEditWindowController::toggleSplitView()
{
    OVDoEditPage* d = page();
    OVDoEditView* v = textView();
    if (d && v) d->toggleSplitView(qobject_cast<QToolButton*>(v->splitButton()));
}

bool OVDoEditWindowController::shouldDragTab(int) const { return true; }

QPixmap OVDoEditWindowController::dragImage() const
{
    // Grabs the project pane along with the scripts, as both lie in the window's central splitter.
    QPixmap shot = window_->centralWidget()->grab();
    // The strip's part shows the window's background, as a tab leaving it.
    QPainter p(&shot);
    p.fillRect(QRect(QPoint(0, 0), tab_bar_->size()), window_->palette().window());
    p.end();
    // Halves each side, so a picture of 900 by 600 becomes 450 by 300.
    return shot.scaled(shot.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Moves a tab from another window into this one. The move is held in a function because it may
// have to wait for the other window's project; this window may close meanwhile, hence the guard.
void OVDoEditWindowController::acceptDrop(OVDoEditWindowController* from, int index)
{
    QPointer<OVDoEditWindowController> self(this);
    auto move = [self, from, index] {
        if (!self) return;
        OVDoEditPage* page = from->takePage(index);
        if (!page) return;
        self->addPage(page);
        kit_bring_front(self->window_);
        self->validateCloseItems();
    };
    // Carrying away a window's last tab takes the window, and its project, with it.
    if (from && from != this && from->tabCount() == 1) return from->whenProjectMayClose(move);
    // Reached when the other window keeps at least one more tab, so it stays open and its project
    // need not be asked.
    move();
}

void OVDoEditWindowController::tearOffTab(OVDoEditWindowController* from, int index, const QPoint& global)
{
    // The only tab of a window stays where it is: its window is the new one.
    if (!from || from->tabCount() < 2) return;
    // The page is taken before the new window is made, so an index without a page does not leave
    // an empty window behind.
    OVDoEditPage* page = from->takePage(index);
    if (!page) return;
    OVDoEditWindowController* c = newWindow();
    // Puts the window's top half a strip's height above the pointer: with a strip 30 high, 15
    // pixels up.
    c->window()->move(global - QPoint(0, c->tab_bar_->height() / 2));
    c->addPage(page);
    kit_bring_front(c->window());
}

// Makes an empty window at the head of the list, ahead of the one that has the keys. The caller is
// expected to add a page and bring it forward, as tearOffTab does.
OVDoEditWindowController* OVDoEditWindowController::newWindow()
{
    auto* c = new OVDoEditWindowController;
    controller_list().insert(controller_list().begin(), c);
    kit_window_register("DoEdit", c->window());
    return c;
}

// Gives a title just for a window whose project stands alone, without the placeholder for the
// modified mark; otherwise the string is empty.
QString OVDoEditWindowController::emptyWindowTitle() const
{
    if (tabCount() > 0 || !isProjectManagerShown()) return {};
    QString t = window_->windowTitle();
    return t.remove(QStringLiteral("[*]"));
}

bool OVDoEditWindowController::isKeyWindow() const { return kit_key_window() == window_; }

void OVDoEditWindowController::bringForward() { kit_bring_front(window_); }

// ---- opening ----------------------------------------------------------------------------

OVDoEditPage* OVDoEditWindowController::pageOf(const OVDoEditDocument* d)
{
    // The document's pointer is compared and not dereferenced, so closeDocumentsInTurn can ask
    // whether a document is still open after it may have been deleted.
    for (OVDoEditWindowController* c : all())
        for (OVDoEditPage* p : c->pages())
            if (p->document() == d) return p;
    return nullptr;
}

// Shows a document in one of three ways: in place of an untouched untitled tab, as a further tab
// in the front window, or in a window of its own. The first applies to files alone and goes before
// the tab preference.
void OVDoEditWindowController::displayDocument(OVDoEditDocument* doc)
{
    // The current document is the key editor window's.
    OVDocumentController* dc = OVDocumentController::sharedDocumentController();
    // The windows are listed by the document controller; without one
    // (nothing of the desktop is up yet) the document stays unshown, as
    // it does without windows.
    if (!dc) return;
    // Installed once, with the first document shown; it looks up the key window at each call and
    // holds on to no controller.
    if (!dc->currentDocument)
        dc->currentDocument = []() -> OVEditorDocument* {
            // The key window, not the active one: while a menu of the bar
            // is open a window manager may have none active.
            auto* w = dynamic_cast<OVDoEditWindow*>(kit_key_window());
            return w ? w->controller()->document() : nullptr;
        };
    auto* page = new OVDoEditPage(doc);
    std::vector<OVDoEditWindowController*> list = all();
    OVDoEditWindowController* w = list.empty() ? nullptr : list.front();
    // A file takes over the fresh untitled tab it would sit beside.
    if (w && !doc->filePath().isEmpty())
        if (OVDoEditPage* old = w->page(); old && old->filePath().isEmpty() && !old->isEdited()) {
            // The steps of takePage are not used here, since taking an only tab would end the
            // window that is about to receive the file. The identifier is cleared first, so that a
            // selection signalled during the removal does not find the page that is being deleted.
            const int i = w->tab_bar_->indexOfIdentifier(old);
            w->tab_bar_->setIdentifier(i, nullptr);
            w->tab_view_->removeWidget(old);
            w->tab_bar_->removeTab(i);
            // At once, so that the window menu and the open documents no
            // longer list it.
            delete old;
            w->addPage(page);
            kit_bring_front(w->window());
            return;
        }
    // A new untitled document also comes here, as does any document when no window is open.
    if (!w || !kit_pref_bool("doeditOpenTabbed")) {
        w = new OVDoEditWindowController;
        controller_list().insert(controller_list().begin(), w);
    }
    w->addPage(page);
    kit_bring_front(w->window());
    kit_window_register("DoEdit", w->window());
}

// ---- validation -------------------------------------------------------------------------

void OVDoEditWindowController::printDocument()
{
    // The primary view's text, named as the document is.
    OVDoEditDocument* d = document();
    if (!d || !d->textView() || d->textView()->length() == 0) return;
    doedit_print_document(d->textView(), d->displayName(), window_);
}

// Answers for window actions and toolbar items alike, told apart by object name: "saveDocument" is
// the menu's and "Save" the toolbar's. On the way it also refreshes titles and tooltips. A name
// not listed counts as enabled.
bool OVDoEditWindowController::validateAction(QAction* a)
{
    const QString n = a->objectName();
    OVDoEditView* v = textView();
    const bool has_text = v && v->length() > 0;
    if (n == "performCloseTab") {
        validateCloseItems();
        return tabCount() > 1;
    }
    if (n == "selectNextTabItem" || n == "selectPreviousTabItem") {
        a->setText(actionTitle(localizedMacMenuStringForCKey(n == "selectNextTabItem" ? "WINDOW_SELECT_NEXT_TAB.MAC"
                                                                                      : "WINDOW_SELECT_PREVIOUS_TAB.MAC")));
        return tabCount() > 1;
    }
    if (n == "goToLineAction" || n == "toggleSplitView" || n == "makeTextBiggerAction" || n == "makeTextSmallerAction" ||
        n == "convertEOLToUnix" || n == "convertEOLToWindows" || n == "insertDocument")
        return v != nullptr;
    // The bookmarks are the script view's, while it has the keys.
    if (n == "toggleBookmark" || n == "nextBookmark" || n == "previousBookmark")
        return v && tab_view_->isAncestorOf(window_->focusWidget());
    if (n == "Print" || n == "printDocument" || n == "Preview" || n == "preview") return has_text;
    if (n == "Run" || n == "Do") {
        // The tooltip follows the selection, because with text selected the two buttons speak of
        // the selection instead of the whole script.
        const bool sel = v && v->hasSelection();
        a->setToolTip(localizedMacMenuStringForCKey(n == "Run" ? (sel ? "TOOLS_EXECUTE_SEL_QUIETLY_RUN" : "TOOLS_EXECUTE_QUIETLY_RUN")
                                                               : (sel ? "TOOLS_EXECUTE_SEL_DO" : "TOOLS_EXECUTE_DO")));
        QString key;
        // has_text implies a page in front, so document() is read from that same page here.
        return has_text && document()->validateDoOrRun(n == "Run" ? 1 : 0, &key);
    }
    // Stricter than saveDocument below: the button stays off for an untitled script without
    // changes, while the menu item allows it.
    if (n == "Save") return document() && document()->isDocumentEdited();
    // A project shown alone has no script to save under another name.
    if (n == "saveDocumentAs") return document() != nullptr;
    // An untitled document is saved through the panel even unchanged.
    if (n == "saveDocument") {
        if (projectInFront()) return doedit_project_hooks.save_project != nullptr;
        return document() && (document()->isDocumentEdited() || document()->filePath().isEmpty());
    }
    if (n == "doOrRun") {
        QString key;
        const bool on = document() && document()->validateDoOrRun(a->data().toInt(), &key);
        // The document chooses the title's key for this tag; if it gives none, the item keeps the
        // title it has.
        if (!key.isEmpty()) a->setText(actionTitle(localizedMacMenuStringForCKey(key.toUtf8().constData())));
        return on;
    }
    return true;
}

void OVDoEditWindowController::validateCloseItems()
{
    QAction* close = action("performClose");
    QAction* close_tab = action("performCloseTab");
    if (!close || !close_tab) return;
    // More than one tab is the test for both the shortcuts and the enabled state, so it has to run
    // after each change in the number of tabs.
    kit_close_shortcuts(close, close_tab, tabCount() > 1);
    close_tab->setEnabled(tabCount() > 1);
}

// Moves this window to the head of the shared list, where displayDocument looks for the window to
// open in. Erasing before inserting keeps it from being listed twice.
void OVDoEditWindowController::windowDidBecomeKey()
{
    // Closing can still hand the keys to a window that goAway has taken off the list; it must not
    // be put back.
    if (gone_) return;
    auto& list = controller_list();
    std::erase(list, static_cast<OVEditorWindowController*>(this));
    list.insert(list.begin(), this);
    kit_window_register("DoEdit", window_);
    doedit_retitle_zoom_items(true);
    validateCloseItems();
    checkDiskSoon();
}

void OVDoEditWindowController::checkDiskSoon()
{
    // After the activation has settled: the question is a sheet of this
    // window, and a window is not given one while it is being activated.
    QPointer<OVDoEditWindowController> guard(this);
    QTimer::singleShot(0, this, [guard] {
        // Tested again when the timer fires, as the window may have closed or lost the focus since
        // it was set.
        if (!guard || guard->gone_ || !guard->window_->isActiveWindow()) return;
        if (OVDoEditDocument* d = guard->document()) d->checkDiskOnActivation();
        // The disk check may put up a question during which the window can close, so the guard is
        // tested once more before the project is told.
        if (guard && guard->project_pane_ && doedit_project_hooks.window_activated)
            doedit_project_hooks.window_activated(guard->project_pane_);
    });
}

// ---- the frame ---------------------------------------------------------------------

void OVDoEditWindowController::saveFrame()
{
    // Moves and resizes that come while the window is going are not kept.
    if (!gone_) frames().save(window_);
}

bool OVDoEditWindowController::restoreFrame() { return frames().restore(window_); }

// Works on all the editor windows, not on one. With useDefaults the stored toolbar is forgotten
// too, and each open window is given the default set.
void OVDoEditWindowController::applyWindowSettings(bool useDefaults)
{
    if (useDefaults) kit_pref_remove(kToolbarIdentifier);
    // One list supplies both the windows and the controllers, so the index passed to the callback
    // below means the same entry in each. The callback holds it by reference and must not be kept
    // beyond this call.
    const std::vector<OVDoEditWindowController*> list = all();
    QList<QWidget*> windows;
    for (OVDoEditWindowController* c : list) windows << c->window_;
    kit_frame_kind::layout how;
    // Fills the toolbar without storing it, so the preference removed above stays removed.
    if (useDefaults) how.before = [&list](int i) { list[i]->fillToolbar(toolbarDefaultItemIdentifiers()); };
    how.at_origin = true;
    how.flush = true;
    frames().apply(windows, useDefaults, how);
}

// ---- go to line and zoom ----------------------------------------------------------------

void OVDoEditWindowController::goToLineAction()
{
    OVDoEditView* v = textView();
    if (!v) return;
    // The view counts lines from 0 and the user from 1: a caret on line index 41 is shown as 42.
    go_to_line_field_->setText(QString::number(v->currentSelectedLines().location + 1));
    go_to_line_label_->setText(keyed_count("DOEDIT_LBL_LINE_NUMBER_FMT", v->lineCount()));
    go_to_line_->open();
    kit_bring_front(go_to_line_);
    go_to_line_field_->selectAll();
    go_to_line_field_->setFocus(Qt::OtherFocusReason);
}

void OVDoEditWindowController::goToLineGoButtonAction()
{
    OVDoEditView* v = textView();
    const long long number = go_to_line_field_->text().trimmed().toLongLong();
    // close() on an open dialog ends in its rejected signal, so the handler in buildGoToLine runs
    // here as well.
    go_to_line_->close();
    kit_bring_front(window_);
    if (!v) return;
    // Compared unsigned: a negative number counts as past the end.
    const auto lines = static_cast<unsigned long long>(v->lineCount());
    // With 120 lines, 250 is held to 120 and goes to line index 119. So does -5, which turns into
    // a huge number when read as unsigned.
    const unsigned long long target = std::min(static_cast<unsigned long long>(number), lines);
    v->gotoLine(static_cast<long>(target) - 1);
    v->setFocus(Qt::OtherFocusReason);
}

void OVDoEditWindowController::cancelSheetAction()
{
    go_to_line_->close();
    kit_bring_front(window_);
    if (OVDoEditView* v = textView()) v->setFocus(Qt::OtherFocusReason);
}

void OVDoEditWindowController::comboBoxAction()
{
    OVDoEditView* v = textView();
    if (!v) return;
    QString t = zoom_->currentText().trimmed();
    // "150%" and "150" both come out as 150.
    if (t.endsWith('%')) t.chop(1);
    v->setZoomAsInt(t.toInt());
    v->syncZoomFactor();
}

// ---- preview ----------------------------------------------------------------------------

void OVDoEditWindowController::preview()
{
    if (OVDoEditDocument* d = document()) d->preview();
}

// ---- closing ----------------------------------------------------------------------------

bool OVDoEditWindowController::windowShouldClose()
{
    // Cleared at the start, so that whichever way this close ends, the next one asks its questions
    // again.
    did_perform_close_ = false;
    // A project shown alone goes with its window, once its question is answered.
    if (tabCount() == 0) {
        // There is nothing to do beforehand, so the function is empty; with no tabs left,
        // whenProjectMayClose itself ends the window.
        whenProjectMayClose([] {});
        // The answer is false even when the close goes ahead, since the window is closed by goAway
        // and not by the caller.
        return false;
    }
    closeDocumentsInTurn(document(), true);
    return false;
}

// Closes the script in front and then calls itself for the one that comes forward, each step
// starting from the previous answer. With three edited scripts, a Cancel at the second leaves it
// and the third open, the first being closed already.
void OVDoEditWindowController::closeDocumentsInTurn(OVDoEditDocument* d, bool go_on)
{
    if (!go_on || !d) return;
    QPointer<OVDoEditWindowController> self(this);
    d->canCloseDocument([self, d](bool ok) {
        // By the time the answer comes, the window or the document may have gone, so both are
        // checked before either is used.
        if (!ok || !self || !pageOf(d)) return;
        // Read before the document is destroyed, because the count changes with it.
        const bool last = self->tabCount() == 1;
        if (last)
            return self->whenProjectMayClose([self, d] {
                if (pageOf(d)) self->destroyDocument(d);
            });
        self->destroyDocument(d);
        if (!last && self) self->closeDocumentsInTurn(self->document(), true);
    });
}

// Removes a document without asking, once its closing has been settled. A document that is not
// open, or is open in another window, is left alone.
void OVDoEditWindowController::destroyDocument(OVEditorDocument* doc)
{
    auto* d = dynamic_cast<OVDoEditDocument*>(doc);
    OVDoEditPage* p = d ? pageOf(d) : nullptr;
    if (!p || p->windowController() != this) return;
    const int i = tab_bar_->indexOfIdentifier(p);
    if (i < 0) return;
    // The document leaves the window menu and the list as it goes.
    OVDocumentController::sharedDocumentController()->removeDocument(d);
    takePage(i);
    // Deleted later, because the call can come from a callback of the page's own document that is
    // still running.
    p->deleteLater();
}

// Drops unsaved changes without a question, so the caller must have had the user's consent. The
// loop runs over a copy of the page list, which shrinking the window does not disturb.
void OVDoEditWindowController::destroyAllDocuments()
{
    for (OVDoEditPage* p : pages()) destroyDocument(p->document());
}

void OVDoEditWindowController::whenProjectMayClose(std::function<void()> go)
{
    // What the close leaves with no script goes, its project with it.
    QPointer<OVDoEditWindowController> self(this);
    // The work goes first and the window ends only if no tab is left after it. This covers the
    // project shown alone, for which takePage keeps the window open.
    auto go_and_leave = [self, go] {
        go();
        if (self && self->tabCount() == 0) self->goAway();
    };
    if (!project_pane_ || !doedit_project_hooks.close_for_window) return go_and_leave();
    // True from the hook means that the close may go on at once; otherwise it waits for the
    // callback, where a false answer drops the work and keeps the window.
    if (doedit_project_hooks.close_for_window(project_pane_, [self, go_and_leave](bool ok) {
            if (ok && self) go_and_leave();
        }))
        go_and_leave();
}

// Without a project, or a hook to ask it, the result is true and reply is not called, so a caller
// must act on the result as well as on the reply.
bool OVDoEditWindowController::closeProjectForExiting(std::function<void(bool)> reply)
{
    if (!project_pane_ || !doedit_project_hooks.close_for_exiting) return true;
    return doedit_project_hooks.close_for_exiting(project_pane_, std::move(reply));
}

void OVDoEditWindowController::showProjectManager(bool show)
{
    // Asking for the state already in force does nothing, so a pane the user has resized is not
    // set back to the stored width.
    if (!project_pane_ || show == isProjectManagerShown()) return;
    project_pane_->setVisible(show);
    // A window that showed the project alone holds nothing once it closes.
    if (!show && tabCount() == 0) return goAway();
    if (!show) return;
    // A stored width below 120 is raised to it. In a splitter 889 wide a stored 200 gives 200 and
    // 689, and the scripts' share is kept at 1 or more even if the window is narrower than the
    // pane.
    const int width = std::max(120, prefs_int("projectManagerWidth"));
    const int total = project_split_->width();
    project_split_->setSizes({width, std::max(1, total - width)});
}

// isHidden tells whether the pane itself was hidden; isVisible would also say no while the whole
// window is not on screen, and the project would then count as closed.
bool OVDoEditWindowController::isProjectManagerShown() const { return project_pane_ && !project_pane_->isHidden(); }

bool OVDoEditWindowController::projectInFront() const
{
    // The project is in front when the window shows it alone, or while its
    // pane has the keys: Save is the project's then.
    if (!isProjectManagerShown()) return false;
    // The window's own focus widget is asked, which it remembers even while another window is
    // active.
    QWidget* focus = window_->focusWidget();
    return tabCount() == 0 || (focus && project_pane_->isAncestorOf(focus));
}

// ---- what a session names ---------------------------------------------------------------

namespace {

// Returns false for an object that is not a script view, so it can be tried on any kind. Newlines
// at the end of the state text are removed before it is handed back.
bool view_state(QObject* o, std::string* out)
{
    auto* v = dynamic_cast<OVDoEditView*>(o);
    if (!v) return false;
    *out = v->stateText().toStdString();
    while (!out->empty() && out->back() == '\n') out->pop_back();
    return true;
}

}  // namespace

// Registers with the program's scripting how the parts of an editor window are named, read and
// clicked, and subscribes to the notice that window settings have changed.
void doedit_window_install()
{
    file_disk_script_install();
    kit_script_kind k;
    k.find = [](QWidget* window, const std::string& rest) -> QObject* {
        auto* w = dynamic_cast<OVDoEditWindow*>(window);
        if (!w) return nullptr;
        OVDoEditWindowController* c = w->controller();
        if (rest == "textView") return c->textView();
        if (rest == "tabBar") return c->tabBar();
        // The project pane and its parts by object name.
        if (QWidget* pane = c->projectController(); pane && (rest == "project" || rest.rfind("project/", 0) == 0)) {
            if (rest == "project") return pane;
            // Eight is the length of "project/", and of "toolbar/" further down.
            const QString name = QString::fromStdString(rest.substr(8));
            // If several parts share a name, the first in findChildren's order is taken; none
            // gives null.
            for (QObject* o : pane->findChildren<QObject*>())
                if (o->objectName() == name) return o;
            return nullptr;
        }
        if (rest == "find" || rest.rfind("find/", 0) == 0) return doedit_find_object(c, rest);
        if (rest.rfind("toolbar/", 0) == 0) return c->toolbarItem(QString::fromStdString(rest.substr(8)));
        return nullptr;
    };
    kit_script_kind_add("DoEdit", std::move(k));
    kit_script_add_state(view_state);
    // "L:C" after a script view: the point of that place (lines from 1,
    // byte columns from 0), in the middle of its line; "margin L [shift|alt]":
    // the middle of the bookmark margin beside line L, with that key held.
    kit_script_click_add([](QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers* mods) {
        auto* v = dynamic_cast<OVDoEditView*>(w);
        long line = 0, column = 0;
        char tail = 0;
        using SB = QsciScintillaBase;
        if (v && (words.size() == 2 || words.size() == 3) && words[0] == "margin") {
            // The extra %c catches trailing characters: "12" fills one value and passes, "12x"
            // fills two and is refused.
            if (sscanf(words[1].c_str(), "%ld%c", &line, &tail) != 1 || line < 1 || line > v->lineCount()) return false;
            if (words.size() == 3) {
                if (words[2] == "shift") *mods |= Qt::ShiftModifier;
                else if (words[2] == "alt") *mods |= Qt::AltModifier;
                else return false;
            }
            // Scintilla counts lines from 0, hence the 1 taken off here and in the calls below.
            const long start = v->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
            const long y = v->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, start) +
                           v->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line - 1)) / 2;
            // Margin 1 begins where margin 0 ends, so widths of 40 and 16 give 40 + 8 = 48, the
            // middle of the second.
            const long x = v->SendScintilla(SB::SCI_GETMARGINWIDTHN, 0UL) + v->SendScintilla(SB::SCI_GETMARGINWIDTHN, 1UL) / 2;
            *at = v->viewport()->mapTo(v, QPoint(static_cast<int>(x), static_cast<int>(y)));
            return true;
        }
        // Exactly two values must be read: "12:5" passes, while "12" gives one and "12:5x" three.
        if (!v || words.size() != 1 || sscanf(words[0].c_str(), "%ld:%ld%c", &line, &column, &tail) != 2 || line < 1 ||
            column < 0 || line > v->lineCount())
            return false;
        const long start = v->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
        const long end = v->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
        // A column past the end is held to the line's end: with a start of 100, an end of 110 and
        // column 50, the position is 110 and not one on a later line.
        const long pos = std::min(start + column, end);
        const long x = v->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, pos);
        const long y = v->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos) +
                       v->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line - 1)) / 2;
        *at = v->viewport()->mapTo(v, QPoint(static_cast<int>(x) + 1, static_cast<int>(y)));
        return true;
    });
    doedit_find_install_session();
    // Applying a preference set or the factory settings places the windows again.
    static const int settings_owner = 0;
    // The owner is passed by address; being static, it stays valid for as long as the program
    // runs.
    kit_observe("OVApplyWindowSettingsNotification", &settings_owner,
                [] { OVDoEditWindowController::applyWindowSettings(OVPreferences::applyWindowSettingsUseDefaults()); });
}
