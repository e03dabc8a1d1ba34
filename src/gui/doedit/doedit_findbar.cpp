/*
 * Builds the editor page's find and replace bar and carries out the window's Find commands, with
 * or without a bar. Typing, the arrows, Return and the option menu all end in one function, which
 * hands the field's text and the options to the search engine and shows the count. The bar hooks
 * callbacks into the view it watches, so edits there lead to a delayed recount and selection
 * changes to a new form of the Replace All button. Those callbacks hold a bare pointer to the bar
 * and must be cleared before it goes. The search text is shared by all bars and outlives them.
 */
#include "gui/doedit/doedit_findbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_find.h"
#include "gui/doedit/doedit_tabs.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/widgets/find_arrows.h"
#include "gui/shell/widgets/gradient_box.h"
#include "gui/shell/widgets/menu_button.h"
#include "gui/shell/widgets/search_field.h"
#include "unicode/loc_tables.h"

namespace {

// Written by typing in a field and by setSearchText; a new bar starts with it, and find next and
// previous use it when no bar is open.
QString g_search_text;

constexpr int kRowHeight = 30;
constexpr double kSlideSeconds = 0.1;

QColor white_level(double w) { return QColor::fromRgbF(static_cast<float>(w), static_cast<float>(w), static_cast<float>(w), 1); }

// The menu arrow: a small downward triangle, black at 75 %.
QImage menu_arrow_image()
{
    // Twelve by eight pixels at a ratio of 2 is 6 by 4 in the painter's coordinates.
    QImage img(12, 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 191));
    const QPointF tri[3] = {{0, 1}, {6, 1}, {3, 5}};
    p.drawPolygon(tri, 3);
    return img;
}

// The Replace All button draws its title (and the arrow while it has a
// menu) as its image.
QIcon titled_icon(const QString& title, bool arrow, QSize* size)
{
    const QFont f = QApplication::font();
    const QFontMetrics fm(f);
    // The title starts 2 in from the left; the arrow needs 12 of extra width instead of 4.
    const int w = fm.horizontalAdvance(title) + (arrow ? 12 : 4), h = fm.height() + 2;
    // Drawn at twice the size and marked with a ratio of 2, so that the text stays sharp on dense
    // screens.
    QPixmap pm(w * 2, h * 2);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(2);
    QPainter p(&pm);
    p.setFont(f);
    p.drawText(QRect(2, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (arrow) p.drawImage(QPointF(w - 8, h / 2.0 - 2), menu_arrow_image());
    // Painting has to end before the pixmap is made into an icon.
    p.end();
    *size = QSize(w, h);
    return QIcon(pm);
}

// The tag ties an item to the cases in searchMenuAction and validateMenuItem; the name becomes the
// action's object name, which stateText reports.
struct search_item {
    int tag;
    const char* name;
    const char* key;
};
// buildFindRow sets its separators by index, after the items at 1, 4 and 5, so a new or moved row
// changes the grouping.
const search_item kSearchItems[] = {
    {1, "plainText", "FIND_MENU_PLAIN_TEXT"},        {2, "regularExpression", "FIND_MENU_REGULAR_EXPRESSION"},
    {3, "matchAnywhere", "FIND_MENU_MATCH_ANYWHERE"}, {4, "matchWordStart", "FIND_MENU_MATCH_WORD_START"},
    {5, "matchWholeWords", "FIND_MENU_MATCH_WHOLE_WORDS"}, {6, "matchCase", "FIND_MENU_MATCH_CASE"},
    {7, "wrapAround", "FIND_MENU_WRAP_AROUND"},       {8, "highlightAll", "FIND_MENU_HIGHLIGHT_ALL"},
};

}  // namespace

// ---- making and closing -----------------------------------------------------------------

OVDoEditFindViewController::OVDoEditFindViewController(OVDoEditPage* owner, int viewState)
    : QWidget(owner), owner_(owner)
{
    // of() finds the bar by this name among the page's direct children.
    setObjectName("findBar");
    // Remembered before the bar can take the focus; doneAction gives it back if it was one of the
    // page's views.
    old_first_responder_ = owner->window()->focusWidget();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildFindRow();
    buildReplaceRow();
    column->addWidget(find_view_);
    column->addWidget(replace_view_);
    replace_view_->hide();
    // Starts with no height, so that setting the view state below slides it open.
    setFixedHeight(0);

    search_type_ = prefs_int("dofileEditorSearchType");
    // A stored value out of range, such as 7, becomes 0 both here and in the preferences.
    if (search_type_ < 0 || search_type_ > 1) kit_pref_set_int("dofileEditorSearchType", search_type_ = 0);
    match_type_ = prefs_int("dofileEditorMatchType");
    if (match_type_ < 0 || match_type_ > 2) kit_pref_set_int("dofileEditorMatchType", match_type_ = 0);
    match_case_ = prefs_bool("dofileEditorMatchCase");
    wrap_search_ = prefs_bool("dofileEditorWrap");
    highlight_all_ = prefs_bool("dofileEditorHighlightAllMatches");

    // Atop the tab's content, above its split view.
    if (auto* l = qobject_cast<QVBoxLayout*>(owner->layout())) l->insertWidget(0, this);
    // Shown before the state is set: the slide repaints only a visible bar, and the replace row's
    // isVisible tests depend on its parent being shown.
    show();
    setViewState(viewState);
    watchView();
    selectionDidChange();
}

// Also covers a bar destroyed with its page, where doneAction never ran.
OVDoEditFindViewController::~OVDoEditFindViewController()
{
    if (watched_) {
        // The callbacks captured this; left in place, the view would call into a destroyed bar at
        // its next change.
        watched_->onReHighlight = nullptr;
        watched_->onSelectionDidChange = nullptr;
        watched_->onTextChangedForFind = nullptr;
    }
    // These children are still alive after this body, since the base class deletes them; their
    // last events must not reach eventFilter here.
    if (search_field_) search_field_->removeEventFilter(this);
    if (replace_all_) replace_all_->removeEventFilter(this);
}

void OVDoEditFindViewController::buildFindRow()
{
    find_view_ = new OVGradientBox(this);
    find_view_->setObjectName("findView");
    find_view_->setFillStartingColor(white_level(0.941));
    find_view_->setFillEndingColor(white_level(0.894));
    find_view_->setFixedHeight(kRowHeight);
    auto* row = new QHBoxLayout(find_view_);
    row->setContentsMargins(6, 3, 6, 3);

    find_popup_ = new QComboBox(find_view_);
    find_popup_->setObjectName("findPopupButton");
    find_popup_->addItem(localizedUIStringForCKey("FIND_POPUP_FIND"));
    find_popup_->addItem(localizedUIStringForCKey("FIND_POPUP_REPLACE"));
    // activated comes from the user's choice only, so the setCurrentIndex in synchronizeView does
    // not lead back here.
    connect(find_popup_, &QComboBox::activated, this, [this](int i) { findReplacePopupAction(i); });

    search_field_ = new OVSearchFieldCell(find_view_);
    search_field_->setObjectName("searchField");
    search_field_->setText(g_search_text);
    search_field_->installEventFilter(this);
    search_menu_ = new QMenu(this);
    search_menu_->setObjectName("searchMenu");
    for (int i = 0; i < 8; ++i) {
        const search_item& it = kSearchItems[i];
        QAction* a = search_menu_->addAction(localizedUIStringForCKey(it.key));
        a->setObjectName(it.name);
        a->setData(it.tag);
        a->setCheckable(true);
        // Check marks and enabled states are not kept up to date one by one; the validator works
        // them out from the bar's members and preferences whenever the menu is validated.
        kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
        connect(a, &QAction::triggered, this, [this, a] { searchMenuAction(a); });
        if (i == 1 || i == 4 || i == 5) search_menu_->addSeparator();
    }
    connect(search_menu_, &QMenu::aboutToShow, this, [this] { kit_menu_validate(search_menu_); });
    QAction* options = search_field_->addAction(QIcon(QPixmap::fromImage(menu_arrow_image())), QLineEdit::LeadingPosition);
    connect(options, &QAction::triggered, this,
            [this] { search_menu_->popup(search_field_->mapToGlobal(QPoint(0, search_field_->height()))); });
    // textEdited is not sent for setText, so a text put in by the "use selection" command starts
    // no live search.
    connect(search_field_, &QLineEdit::textEdited, this, [this] {
        g_search_text = search_field_->text();
        searchAction();
    });

    status_field_ = new QLabel(find_view_);
    status_field_->setObjectName("statusField");
    // Keeps the search field from changing its width whenever the status text comes or goes.
    status_field_->setMinimumWidth(160);
    status_field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    arrows_ = ov_find_arrows_new(find_view_, &previous_, &next_);
    connect(previous_, &QToolButton::clicked, this, [this] { arrowsClickedAction(0); });
    connect(next_, &QToolButton::clicked, this, [this] { arrowsClickedAction(1); });
    // Off until setStatus has a positive count.
    arrows_->setEnabled(false);

    done_button_ = new QPushButton(localizedUIStringForCKey("BTN_DONE"), find_view_);
    done_button_->setObjectName("doneButton");
    connect(done_button_, &QPushButton::clicked, this, [this] { doneAction(); });

    row->addWidget(find_popup_);
    row->addWidget(search_field_, 1);
    row->addWidget(status_field_);
    row->addWidget(arrows_);
    row->addWidget(done_button_);
}

void OVDoEditFindViewController::buildReplaceRow()
{
    replace_view_ = new OVGradientBox(this);
    replace_view_->setObjectName("replaceView");
    replace_view_->setFillStartingColor(white_level(0.859));
    replace_view_->setFillEndingColor(white_level(0.851));
    replace_view_->setFixedHeight(kRowHeight);
    auto* row = new QHBoxLayout(replace_view_);
    row->setContentsMargins(6, 3, 6, 3);
    replace_field_ = new QLineEdit(replace_view_);
    replace_field_->setObjectName("replaceField");
    auto* replace = new QPushButton(localizedUIStringForCKey("FIND_BTN_REPLACE"), replace_view_);
    replace->setObjectName("replaceButton");
    auto* replace_find = new QPushButton(localizedUIStringForCKey("FIND_BTN_REPLACE_AND_FIND"), replace_view_);
    replace_find->setObjectName("replaceAndFindButton");
    replace_all_ = new OVMenuButton(replace_view_);
    replace_all_->setObjectName("replaceAllButton");
    replace_all_->setBordered(true);
    replace_all_->setShowIndicator(false);
    // With no delay a press opens the menu at once, if the button has one.
    replace_all_->setDelay(0);
    // The button's form follows the selection as the screen is drawn; a
    // press takes it as the selection is now.
    replace_all_->installEventFilter(this);
    replace_all_menu_ = new QMenu(this);
    replace_all_menu_->setObjectName("replaceAllMenu");
    QAction* all = replace_all_menu_->addAction(localizedUIStringForCKey("FIND_BTN_REPLACE_ALL"));
    all->setObjectName("replaceAllAction");
    QAction* in_sel = replace_all_menu_->addAction(localizedUIEXStringForCKey("DOEDIT_FIND_CHK_REPLACE_ALL_IN_SEL"));
    in_sel->setObjectName("replaceAllInSelectionAction");
    // A press with the menu pops it up at once (no delay); a click without
    // it replaces. The form is taken from the selection as it is now.
    connect(replace_all_, &QAbstractButton::clicked, this, [this] {
        selectionDidChange();
        if (!replace_all_->menu()) replaceAllAction();
        else if (!replace_all_menu_->isVisible()) replace_all_->popUpMenu();
    });
    // This action carries no tag, so validateMenuItem knows it by its object name.
    kit_action_set_validator(in_sel, [this](QAction* x) { return validateMenuItem(x); });
    connect(all, &QAction::triggered, this, [this] { replaceAllAction(); });
    connect(in_sel, &QAction::triggered, this, [this] { replaceAllInSelectionAction(); });
    connect(replace, &QPushButton::clicked, this, [this] { replaceAction(); });
    connect(replace_find, &QPushButton::clicked, this, [this] { replaceAndFindAction(); });
    row->addWidget(replace_field_, 1);
    row->addWidget(replace);
    row->addWidget(replace_find);
    row->addWidget(replace_all_);
    // The plain form first; selectionDidChange turns to the menu when the selection calls for it.
    showReplaceAllMenu(false);
}

// Null for a null page and for a page without a bar. Once doneAction has taken the bar from its
// parent it is no longer found, even though it is deleted later.
OVDoEditFindViewController* OVDoEditFindViewController::of(const OVDoEditPage* page)
{
    return page ? page->findChild<OVDoEditFindViewController*>(QStringLiteral("findBar"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

QString OVDoEditFindViewController::searchText() { return g_search_text; }
void OVDoEditFindViewController::setSearchText(const QString& text) { g_search_text = text; }

OVDoEditView* OVDoEditFindViewController::view() const { return owner_ ? owner_->textView() : nullptr; }

// Moves the callbacks to the page's present text view. It is called before each search, so the bar
// follows when the page answers with another view; the old one is released first.
void OVDoEditFindViewController::watchView()
{
    OVDoEditView* v = view();
    // Also holds when both are null.
    if (v == watched_) return;
    if (watched_)
        watched_->onReHighlight = nullptr, watched_->onSelectionDidChange = nullptr, watched_->onTextChangedForFind = nullptr;
    watched_ = v;
    if (!v) return;
    v->onReHighlight = [this] { reHighlight(); };
    v->onSelectionDidChange = [this] { selectionDidChange(); };
    v->onTextChangedForFind = [this] { recountSoon(); };
}

// ---- layout -----------------------------------------------------------------------------

void OVDoEditFindViewController::setViewState(int state)
{
    view_state_ = state;
    synchronizeView();
}

void OVDoEditFindViewController::synchronizeView()
{
    // State 0 means closed; otherwise the replace bit decides between one row and two.
    if (view_state_ == 0) {
        slideTo(0);
        return;
    }
    const bool replace = view_state_ & kReplaceBit;
    find_popup_->setCurrentIndex(replace ? 1 : 0);
    if (replace && !replace_view_->isVisible()) {
        // The replace row appears before the bar grows and is hidden only after it has shrunk, so
        // the slide has something to show in both directions.
        replace_view_->show();
        setTabOrder(done_button_, replace_field_);
    } else if (!replace && replace_view_->isVisible()) {
        // The focus may be in the replace row, which is about to be hidden.
        search_field_->setFocus(Qt::OtherFocusReason);
    }
    // One row is 30 high and two are 59, as the second overlaps the first's edge by one.
    slideTo(replace ? 2 * kRowHeight - 1 : kRowHeight);
    if (!replace) replace_view_->hide();
}

// The bar slides to its height in a tenth of a second, and the slide is
// over before the caller goes on: whatever follows sees the final frames.
void OVDoEditFindViewController::slideTo(int target)
{
    const int from = height();
    if (from == target) return;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Capped at 1.0, so the last round sets exactly the target. From 0 to 30, for instance, 50
        // ms in gives t = 0.5 and a height of 15.
        const double t = std::min(1.0, clock.elapsed() / (kSlideSeconds * 1000));
        setFixedHeight(from + static_cast<int>((target - from) * t));
        // No event loop runs during the slide, so the page's layout and the painting have to be
        // forced in each step.
        if (QLayout* l = parentWidget() ? parentWidget()->layout() : nullptr) l->activate();
        if (isVisible()) repaint();
        if (t >= 1.0) break;
        // Blocks the thread for about 10 ms a step; the loop ends by the clock, however long a
        // repaint takes.
        QThread::msleep(10);
    }
}

// ---- searching --------------------------------------------------------------------------

void OVDoEditFindViewController::setStatus(long n)
{
    // The arrows are of use only when something was found.
    arrows_->setEnabled(n > 0);
    if (n > 0) {
        char buf[256];
        loc_format(buf, sizeof buf, "ui_core", "FIND_LBL_MATCHES_FMT", "%ld", n);
        status_field_->setText(QString::fromUtf8(buf));
    } else {
        // An empty field is not a failed search, so the status stays blank.
        status_field_->setText(search_field_->text().isEmpty() ? QString() : localizedUIStringForCKey("FIND_LBL_NOT_FOUND"));
    }
}

long OVDoEditFindViewController::findAndHighlightTextWithLiveSearch(bool live, bool backwards, bool select, bool scroll,
                                                                     bool status)
{
    // Before view() is used, so that the callbacks belong to the view that is searched.
    watchView();
    OVDoEditView* v = view();
    if (!v) return 0;
    doedit_find_request r;
    r.text = search_field_->text().toUtf8();
    // In the order of doedit_search_options: regular expression, case, match type. Type 1 is the
    // regular expression.
    r.options = {search_type_ == 1, match_case_, match_type_};
    r.live = live;
    r.highlight_all = highlight_all_;
    r.backwards = backwards;
    r.select = select;
    r.scroll = scroll;
    r.wrap = wrap_search_;
    r.show_status = status;
    // A search the user asks for says what it found.
    if (status) replaced_status_ = false;
    const long n = doedit_find(v, r);
    // doedit_find answers the marked count when all matches are marked, else 1 or 0; without
    // marking, the status therefore says 1 however many there are.
    setStatus(n);
    return n;
}

void OVDoEditFindViewController::searchAction()
{
    // Live, so that each typed character searches from the selection's start: the match for "ab"
    // can grow into that for "abc" in the same place.
    findAndHighlightTextWithLiveSearch(true, false);
    // Needed for the option menu, which comes here without the field having been edited.
    g_search_text = search_field_->text();
}

// Segment 0 is the left arrow, the previous match.
void OVDoEditFindViewController::arrowsClickedAction(int segment) { findAndHighlightTextWithLiveSearch(false, segment == 0); }

void OVDoEditFindViewController::reHighlight() { recount(); }

void OVDoEditFindViewController::recount()
{
    // After a Replace All the marks follow the text, and the status keeps
    // saying how many were replaced until the user searches or edits.
    if (!replaced_status_) {
        // Live, but without selecting, scrolling or status: only the marks and the count are
        // renewed.
        findAndHighlightTextWithLiveSearch(true, false, false, false, false);
        return;
    }
    // The search writes its own count into the status through setStatus, so the sentence is saved
    // first and put back, and the arrows are switched off again.
    const QString said = status_field_->text();
    findAndHighlightTextWithLiveSearch(true, false, false, false, false);
    status_field_->setText(said);
    arrows_->setEnabled(false);
}

void OVDoEditFindViewController::recountSoon()
{
    // Once per burst of changes (a Replace All makes one per match): the
    // status then counts the matches of the text as it is now, whether an
    // edit, an Undo or a Redo changed it. Neither the selection nor the
    // scroll moves.
    if (recount_pending_) return;
    // Further edits in the same burst find this set and queue nothing more.
    recount_pending_ = true;
    // Runs once control is back in the event loop. With the bar as context the call is dropped if
    // the bar has been deleted by then.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so that a later edit can queue a recount again.
        recount_pending_ = false;
        // The recount a Replace All's edits asked for keeps its status; a
        // later edit's ends it.
        if (!replace_recount_) replaced_status_ = false;
        // Good for one recount only. After a Replace All the first recount keeps "replaced"; the
        // next edit finds this false, ends replaced_status_ and shows a count.
        replace_recount_ = false;
        // A closed bar or an empty field has nothing to count, but the flags above are settled all
        // the same.
        if (view_state_ == 0 || search_field_->text().isEmpty()) return;
        recount();
    });
}

bool OVDoEditFindViewController::eventFilter(QObject* o, QEvent* e)
{
    // The form is settled before the button sees the press, because the button decides then
    // whether to open a menu. The event itself is passed on.
    if (o == replace_all_ && e->type() == QEvent::MouseButtonPress) selectionDidChange();
    if (o == search_field_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Return finds the next match and Shift+Return the previous one; the answer true keeps
            // the key from the field.
            findAndHighlightTextWithLiveSearch(false, k->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // The bar survives this call, since doneAction only schedules its deletion.
            doneAction();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void OVDoEditFindViewController::searchMenuAction(QAction* item)
{
    const int tag = item->data().toInt();
    switch (tag) {
    case 1:
    // Tags 1 and 2 give types 0 and 1.
    case 2: kit_pref_set_int("dofileEditorSearchType", search_type_ = tag - 1); break;
    case 3:
    case 4:
    // Tags 3, 4 and 5 give 0, 1 and 2, the engine's match types.
    case 5: kit_pref_set_int("dofileEditorMatchType", match_type_ = tag - 3); break;
    // The check mark shown before the click says what the option was.
    case 6: kit_pref_set_bool("dofileEditorMatchCase", match_case_ = !match_case_); break;
    case 7: kit_pref_set_bool("dofileEditorWrap", wrap_search_ = !wrap_search_); break;
    case 8: kit_pref_set_bool("dofileEditorHighlightAllMatches", highlight_all_ = !highlight_all_); break;
    default: return;
    }
    // The click has already flipped the item's own check mark; without this, choosing Plain Text
    // while it is on would show it off.
    kit_menu_validate(search_menu_);
    // The changed option takes effect at once on the text in the field.
    searchAction();
}

bool OVDoEditFindViewController::validateMenuItem(QAction* item) const
{
    // Without a view or a selection there is nothing to replace in. Its check mark is not touched.
    if (item->objectName() == "replaceAllInSelectionAction") return view() && view()->hasSelection();
    const int tag = item->data().toInt();
    bool on = false, enabled = true;
    switch (tag) {
    case 1: on = search_type_ == 0; break;
    case 2: on = search_type_ == 1; break;
    case 3:
    case 4:
    case 5:
        // The three match choices are greyed and unchecked while regular expressions are on;
        // match_type_ keeps its value and shows again afterwards.
        enabled = search_type_ != 1;
        on = enabled && match_type_ == tag - 3;
        break;
    case 6: on = match_case_; break;
    case 7: on = wrap_search_; break;
    case 8: on = prefs_bool("dofileEditorHighlightAllMatches"); break;
    default: return true;
    }
    item->setChecked(on);
    return enabled;
}

void OVDoEditFindViewController::doneAction()
{
    // A local guarded pointer: should the page vanish on the way, the test below ends the work.
    QPointer<OVDoEditPage> owner = owner_;
    // Slides shut before the bar is hidden; this returns only when the slide is over.
    setViewState(0);
    hide();
    // The view stops telling a bar that is going.
    if (watched_)
        watched_->onReHighlight = nullptr, watched_->onSelectionDidChange = nullptr, watched_->onTextChangedForFind = nullptr;
    watched_ = nullptr;
    if (!owner) return;
    if (OVDoEditView* v = owner->textView()) {
        // The current view gets the focus first; the loop below hands it to the view that had it
        // before the bar opened, if the page still has that view.
        v->setFocus(Qt::OtherFocusReason);
        // Takes the marks away and turns the view's highlight flag off.
        doedit_clear_find_indicators(v);
    }
    for (OVDoEditView* v : owner->textViews())
        if (old_first_responder_ && old_first_responder_ == v) v->setFocus(Qt::OtherFocusReason);
    // The page forgets its bar: it leaves the window at once (its menus'
    // actions with it) and goes when the event that closed it is over.
    if (auto* l = owner->layout()) l->removeWidget(this);
    // From here of() no longer finds the bar, so a Find command that follows makes a new one. The
    // deletion waits because the call may come from the bar's own button or key event.
    setParent(nullptr);
    deleteLater();
}

void OVDoEditFindViewController::findReplacePopupAction(int item)
{
    // Acts only on a real change, so choosing the item already shown does not run the slide again.
    if (item == 1 && !(view_state_ & kReplaceBit)) setViewState(view_state_ | kReplaceBit);
    else if (item == 0 && (view_state_ & kReplaceBit)) setViewState(view_state_ & ~kReplaceBit);
}

// ---- replacing --------------------------------------------------------------------------

void OVDoEditFindViewController::replaceAction()
{
    if (OVDoEditView* v = view())
        doedit_replace(v, search_field_->text().toUtf8(), replace_field_->text().toUtf8(), false, false,
                       {search_type_ == 1, match_case_, match_type_});
    // The count shown before no longer fits the text.
    status_field_->setText(QString());
}

void OVDoEditFindViewController::replaceAndFindAction()
{
    replaceAction();
    // The replacement left the caret behind the new text, and a live search starts from there, so
    // the new text is not matched again. If nothing was selected, nothing was replaced and this
    // only finds and selects a match.
    findAndHighlightTextWithLiveSearch(true, false);
}

void OVDoEditFindViewController::replaceAllText(bool useSelection)
{
    // Stays 0 without a view, which shows the same status as no match.
    long n = 0;
    if (OVDoEditView* v = view())
        n = doedit_replace(v, search_field_->text().toUtf8(), replace_field_->text().toUtf8(), true, useSelection,
                           {search_type_ == 1, match_case_, match_type_});
    // The matches the arrows would step through have been replaced.
    arrows_->setEnabled(false);
    // The status says how many were replaced; the count of the matches
    // left, which the replacements' edits ask for, does not take its place.
    if (n > 0) {
        char buf[256];
        loc_format(buf, sizeof buf, "ui_core", "FIND_LBL_REPLACED_FMT", "%ld", n);
        status_field_->setText(QString::fromUtf8(buf));
        replaced_status_ = true;
        // True only if the edits really queued a recount. Set regardless, it would make the user's
        // next edit pass for the replacement's own and keep an outdated status.
        replace_recount_ = recount_pending_;
    } else {
        status_field_->setText(search_field_->text().isEmpty() ? QString() : localizedUIStringForCKey("FIND_LBL_NOT_FOUND"));
    }
}

void OVDoEditFindViewController::replaceAllAction() { replaceAllText(false); }
void OVDoEditFindViewController::replaceAllInSelectionAction() { replaceAllText(true); }

void OVDoEditFindViewController::showReplaceAllMenu(bool on)
{
    QSize size;
    replace_all_->setIcon(titled_icon(localizedUIStringForCKey("FIND_BTN_REPLACE_ALL"), on, &size));
    replace_all_->setIconSize(size);
    replace_all_->setMinimumSize(size + QSize(12, 8));
    // The menu's presence is the state itself: the click handler and stateText both read it to
    // tell the two forms apart.
    replace_all_->setMenu(on ? replace_all_menu_ : nullptr);
}

// Offers the menu only when the selection is longer than the search text, both in UTF-8 bytes.
// With "ab" in the field a selected match of 2 bytes keeps the plain button, and a selection of 3
// or more brings the menu.
void OVDoEditFindViewController::selectionDidChange()
{
    OVDoEditView* v = view();
    const QByteArray text = search_field_->text().toUtf8();
    showReplaceAllMenu(v && !text.isEmpty() && v->selectedRange().length > text.size());
}

QString OVDoEditFindViewController::stateText() const
{
    // The button's form as the present selection gives it (the view tells
    // the bar when it draws, which a session's steps may not wait for).
    const_cast<OVDoEditFindViewController*>(this)->selectionDidChange();
    QString out;
    out += QStringLiteral("viewState: %1\n").arg(view_state_);
    out += QStringLiteral("search: %1\n").arg(search_field_->text());
    out += QStringLiteral("status: %1\n").arg(status_field_->text());
    out += QStringLiteral("arrows: %1\n").arg(arrows_->isEnabled() ? "enabled" : "disabled");
    out += QStringLiteral("options: type %1 match %2 case %3 wrap %4 all %5\n")
               .arg(search_type_)
               .arg(match_type_)
               .arg(match_case_)
               .arg(wrap_search_)
               .arg(highlight_all_);
    QString off;
    // The enabled states are as old as the last validation, so they are renewed before being read.
    kit_menu_validate(search_menu_);
    for (QAction* a : search_menu_->actions())
        if (!a->isSeparator() && !a->isEnabled()) off += QLatin1Char(' ') + a->objectName();
    out += QStringLiteral("menu disabled:%1\n").arg(off.isEmpty() ? QStringLiteral(" none") : off);
    QString menu;
    if (QMenu* m = replace_all_->menu())
        for (QAction* a : m->actions()) menu += QLatin1Char(' ') + a->text();
    out += QStringLiteral("replaceAll:%1\n").arg(menu.isEmpty() ? QStringLiteral(" press") : menu);
    if (OVDoEditView* v = view()) {
        QString marks;
        const long length = v->length();
        // Walks the runs of the indicator, marked and unmarked in turn. With one mark at 4-7 in
        // ten bytes the runs are 0-4, 4-7 and 7-10, and only the middle one is written.
        for (long at = 0; at < length;) {
            const long end = v->SendScintilla(QsciScintillaBase::SCI_INDICATOREND,
                                              static_cast<unsigned long>(OVDoEditView::kFoundIndicator), at);
            if (v->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                 static_cast<unsigned long>(OVDoEditView::kFoundIndicator), at))
                marks += QStringLiteral(" %1-%2").arg(at).arg(end);
            // A run that does not move forward ends the walk instead of repeating for ever.
            if (end <= at) break;
            at = end;
        }
        out += QStringLiteral("marks:%1\n").arg(marks.isEmpty() ? QStringLiteral(" none") : marks);
    }
    // Taking it empties the record, so a second report without a new wrap says "none".
    const QByteArray wrap = doedit_find_wrap_shown_take();
    out += QStringLiteral("overlay: %1").arg(wrap.isEmpty() ? "none" : wrap.constData());
    return out;
}

// ---- the window's Find commands ---------------------------------------------------------

void doedit_find_action(OVDoEditWindowController* c, int tag)
{
    // Tags 1 and 5 show the bar, 2 and 3 find the next and the previous match, and 7 takes the
    // selection as the search text and finds on; any other tag does nothing.
    OVDoEditPage* page = c->page();
    OVDoEditView* v = c->textView();
    if (!page || !v) return;
    OVDoEditFindViewController* bar = OVDoEditFindViewController::of(page);
    if (tag == 1 || tag == 5) {
        // The bit is added to the present state, so asking for the find row does not close an open
        // replace row.
        if (bar) bar->setViewState(bar->viewState() | (tag == 5 ? OVDoEditFindViewController::kReplaceBit
                                                                : OVDoEditFindViewController::kFindBit));
        else bar = new OVDoEditFindViewController(page, tag == 5);
        bar->searchField()->setFocus(Qt::OtherFocusReason);
        // Typing then replaces the old search text.
        bar->searchField()->selectAll();
        return;
    }
    if (tag == 7) {
        const OVByteRange sel = v->selectedRange();
        if (sel.length == 0) return;
        OVDoEditFindViewController::setSearchText(v->substringWithRange(sel));
        // The caret goes one character past the selection's start, so the forward search below
        // cannot answer with the occurrence just taken.
        const long after = v->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(sel.location));
        v->setSelectedRange({after, 0});
        // An open bar shows the new text; setText sends no textEdited, so this starts no second
        // search.
        if (bar) bar->searchField()->setText(OVDoEditFindViewController::searchText());
    }
    if (tag != 2 && tag != 3 && tag != 7) return;
    doedit_find_request r;
    r.text = OVDoEditFindViewController::searchText().toUtf8();
    // Marks are drawn only while a bar is open, as closing the bar is what removes them.
    r.highlight_all = bar != nullptr;
    r.backwards = tag == 3;
    // Read from the preferences, because there may be no bar to hold the options; the bar stores
    // each change there.
    r.options = {prefs_int("dofileEditorSearchType") == 1, prefs_bool("dofileEditorMatchCase"),
                 prefs_int("dofileEditorMatchType")};
    const long n = doedit_find(v, r);
    (void)n;
}

bool doedit_find_action_enabled(OVDoEditWindowController* c, int tag)
{
    OVDoEditView* v = c->textView();
    if (!v) return false;
    // Judged by the selection, since that is where its text comes from.
    if (tag == 7) return v->hasSelection();
    // Depends on the shared text only, so these work after the bar has been closed.
    if (tag == 2 || tag == 3) return !OVDoEditFindViewController::searchText().isEmpty();
    return true;
}

void doedit_find_install(OVDoEditWindowController* c)
{
    struct row {
        int tag;
        const char* shortcut;
    };
    const row rows[] = {{1, "Ctrl+F"}, {5, "Ctrl+Alt+F"}, {2, "Ctrl+G"}, {3, "Ctrl+Shift+G"}, {7, "Ctrl+E"}};
    for (const row& r : rows) {
        auto* a = new QAction(c->window());
        a->setObjectName("findAction");
        // The five actions share one object name; the tag in their data tells them apart.
        a->setData(r.tag);
        a->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        // Copied, because the table is gone by the time the lambdas run.
        const int tag = r.tag;
        kit_action_set_validator(a, [c, tag](QAction*) { return doedit_find_action_enabled(c, tag); });
        // With the controller as context, the connection ends when it is destroyed.
        QObject::connect(a, &QAction::triggered, c, [c, tag] { doedit_find_action(c, tag); });
        // An action has to belong to a widget of the window for its shortcut to work there.
        c->window()->addAction(a);
    }
}

// Finds the bar or a part of it by path. rest must be "find" or begin with "find/", as five
// characters are cut off unseen: "find/searchField" leaves "searchField".
QObject* doedit_find_object(OVDoEditWindowController* c, const std::string& rest)
{
    OVDoEditFindViewController* bar = OVDoEditFindViewController::of(c->page());
    if (!bar) return nullptr;
    if (rest == "find") return bar;
    QObject* o = bar;
    QString path = QString::fromStdString(rest.substr(5));
    // Each part is looked up by object name at any depth below the one before; the first that is
    // missing ends the search with null.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        o = o ? o->findChild<QObject*>(part) : nullptr;
        if (!o) return nullptr;
    }
    return o;
}

namespace {

bool find_bar_state(QObject* o, std::string* out)
{
    // An object of another type answers false and leaves *out alone.
    auto* bar = dynamic_cast<OVDoEditFindViewController*>(o);
    if (!bar) return false;
    *out = bar->stateText().toStdString();
    return true;
}

}  // namespace

void doedit_find_install_session() { kit_script_add_state(find_bar_state); }
