/*
 * Builds the side pane's two halves and connects them to the variable store, the preferences and
 * the session scripts. Typed text starts a timer, whose timeout pushes text, options and column
 * choice into the list's store, reloads the list and restores its selection. The container
 * receives the handle's mouse events through an event filter, turns them into divider positions
 * and stores these under one autosave name. A placeholder holds the lower half until
 * setPropertySheet swaps in another pane, so code here reaches that half through props_ and the
 * handle through thumb_, which must change together. The functions at the end let scripts read,
 * click, select, drag and trigger the same widgets.
 */
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_props.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSplitterHandle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "dataeditor/de_grid.h"
#include "dataeditor/de_tracked.h"
#include "gui/dataeditor/de_vars_view.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/pane_layout.h"
#include "gui/main/varstore.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_loc.h"

namespace {

// The split view of the side pane, whose divider only the handle moves.
class dep_split : public OVSplitView {
public:
    using OVSplitView::OVSplitView;
    // QSplitter::moveSplitter is protected, hence this subclass. Index 1 is the handle between the
    // two halves, and pos counts from the top of the split view; Qt shifts it to the nearest
    // position the minimum heights and collapsing rules permit. The state is stored on every move,
    // so nothing is left to save when the button is released.
    void moveDivider(int pos)
    {
        moveSplitter(pos, 1);
        saveState_();
    }
};

// Heights in pixels. The two minimums are set on the halves themselves and are used again by
// toggleAction; DEP_PROPS_HEIGHT is what the lower half gets when it is reopened with less than
// its minimum.
constexpr int DEP_LIST_MIN = 54, DEP_PROPS_MIN = 60, DEP_PROPS_HEIGHT = 226;

// The handle image: three short grooves, drawn in code.
QPixmap dep_thumb_image()
{
    // The lines run from x 2 to 9 on rows 1, 4 and 7, which leaves two clear pixels at either side
    // and one above and below.
    QPixmap p(12, 9);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(128, 128, 128));
    for (int y : {1, 4, 7}) g.drawLine(2, y, 9, y);
    return p;
}

// The lower half until the properties pane takes it: its header with the
// handle, over an empty area.
QWidget* dep_properties_placeholder(QWidget* parent, QLabel** thumb)
{
    auto* pane = new QWidget(parent);
    pane->setObjectName("propertiesPane");
    auto* l = new QVBoxLayout(pane);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* header = new QWidget(pane);
    header->setObjectName("propertiesHeader");
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(4, 1, 4, 1);
    // Stretch 1 gives the title the spare width, which pushes the handle to the right edge.
    hl->addWidget(new QLabel(localizedUIStringForCKey("PANE_TITLE_PROPERTIES"), header), 1);
    *thumb = new QLabel(header);
    (*thumb)->setObjectName("splitViewThumb");
    (*thumb)->setPixmap(dep_thumb_image());
    hl->addWidget(*thumb);
    l->addWidget(header);
    l->addStretch(1);
    return pane;
}

}  // namespace

// ---- the variables list's pane -----------------------------------------------------------

OVDEVariablesViewController::OVDEVariablesViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName("variablesViewController");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 2, 4, 0);
    bl->addWidget(new QLabel(localizedUIStringForCKey("PANE_TITLE_VARIABLES"), bar));
    layout->addWidget(bar);
    search_ = new QLineEdit(this);
    search_->setObjectName("searchField");
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(localizedUIStringForCKey("LBL_ENTER_FILTER_TEXT_HERE"));
    search_->setMaxLength(255);
    layout->addWidget(search_);
    view_ = new OVDEVariablesView(this);
    layout->addWidget(view_, 1);
    // The list's check boxes are always shown here.
    view_->setColumnHidden(DEV_CHECKED, false);

    // A child of the list that is in no layout, so it floats over the rows; showNoFilterResults
    // places it by hand.
    no_results_ = new QLabel(view_);
    no_results_->setObjectName("noFilterResultsView");
    no_results_->setText(localizedUIStringForCKey("LBL_NO_FILTER_RESULTS"));
    no_results_->setAlignment(Qt::AlignCenter);
    no_results_->hide();

    search_timer_ = new QTimer(this);
    search_timer_->setSingleShot(true);
    connect(search_timer_, &QTimer::timeout, this, [this] { setSearchPredicate(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    // Return searches at once, without waiting for the pause.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // Stopping the timer first keeps the pending search from running a second time after this
        // one.
        search_timer_->stop();
        setSearchPredicate();
    });
    kit_observe("OVVariablesViewUpdateNotification", this, [this] { variablesUpdated(); });
    for (const char* key : {"dataEditorSearchType", "dataEditorSearchMatchCase", "dataEditorSearchMatchAny"})
        kit_pref_observe(key, this, [this] { setSearchPredicate(); });
}

OVDEVariablesViewController::~OVDEVariablesViewController()
{
    // The callbacks registered in the constructor capture this, so both registrations have to go
    // before the object does.
    kit_unobserve(this);
    kit_pref_unobserve(this);
}

float OVDEVariablesViewController::searchDelay(int tracked)
{
    // The time grows linearly with the count: 30 variables give 0.05 s, 120 give 0.2 s and 1200
    // give 2 s.
    return static_cast<float>(tracked) * 0.2f / 120.0f;
}

void OVDEVariablesViewController::controlTextDidChange()
{
    const deGrid* g = OVDEVariablesView::activeDeGrid();
    // Without a grid, or while one is still being created, no search is scheduled; a timer already
    // running is left as it is.
    if (!g || g->creating) return;
    search_timer_->stop();
    // The delay is in seconds and QTimer takes milliseconds: 120 variables become 200. With none
    // tracked the interval is 0, and the search runs on the next pass of the event loop.
    search_timer_->start(static_cast<int>(std::lround(searchDelay(detv_count(g->tracked)) * 1000.0f)));
}

void OVDEVariablesViewController::setSearchPredicate()
{
    varstore* s = view_->store();
    if (!s) return;
    QByteArray text = search_->text().toUtf8();
    // The field's own limit counts characters, this one UTF-8 bytes, so text the field accepts can
    // still be cut here: 100 euro signs take 300 bytes, of which the first 85 signs remain.
    if (text.size() > 255) text.truncate(255);
    // Taken before the filter changes the rows. The selection is kept as variable numbers, because
    // a row number may mean another variable after the reload.
    const QSet<int> kept = view_->selectedVarnumIndexes();
    // The search follows what the user sees: label, type, format and value label are passed as
    // searchable only while their columns are shown. Hiding one of them therefore changes the
    // result of the next search.
    s->setSearchColumns(s, !view_->isColumnHidden(DEV_LABEL), !view_->isColumnHidden(DEV_TYPE),
                        !view_->isColumnHidden(DEV_FORMAT), !view_->isColumnHidden(DEV_VALUELABEL));
    s->setSearchType(s, atoi(kit_pref_value("dataEditorSearchType").c_str()));
    s->setMatchCase(s, kit_pref_bool("dataEditorSearchMatchCase"));
    // The preference says "any" and the store asks for "all", hence the negation.
    s->setMatchAll(s, !kit_pref_bool("dataEditorSearchMatchAny"));
    s->setFilter(s, text.constData());
    view_->listModel()->reload();
    view_->reselectVarnumSet(kept);
    // An empty list without search text is no failed search, so the notice needs both conditions.
    showNoFilterResults(!text.isEmpty() && s->getVisibleCount(s) == 0);
}

void OVDEVariablesViewController::variablesUpdated()
{
    // Unlike setSearchPredicate, a missing store counts here as nothing listed, so the notice
    // appears if there is search text.
    varstore* s = view_->store();
    showNoFilterResults(!search_->text().isEmpty() && (!s || s->getVisibleCount(s) == 0));
}

void OVDEVariablesViewController::showNoFilterResults(bool show)
{
    if (show == no_results_->isVisible()) return;
    if (show) {
        // The label is sized to its text first, since the centring below uses its width and
        // height. In a list 300 wide, a label 100 wide lands at x 100.
        no_results_->adjustSize();
        const QRect r = view_->rect();
        no_results_->move(r.x() + static_cast<int>(std::lround((r.width() - no_results_->width()) * 0.5)),
                          r.y() + static_cast<int>(std::lround((r.height() - no_results_->height()) * 0.5)));
        no_results_->raise();
    }
    no_results_->setVisible(show);
}

// ---- the container ------------------------------------------------------------------------

OVDEVariablesContainerViewController::OVDEVariablesContainerViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName("variablesContainer");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new dep_split(Qt::Vertical, QString(), this);
    split_ = split;
    split_->setObjectName("variablesSplitView");
    split_->setHandleWidth(1);
    split_->setChildrenCollapsible(false);
    vars_ = new OVDEVariablesViewController(split_);
    vars_->setMinimumHeight(DEP_LIST_MIN);
    QLabel* thumb = nullptr;
    props_ = dep_properties_placeholder(split_, &thumb);
    props_->setMinimumHeight(DEP_PROPS_MIN);
    split_->addWidget(vars_);
    split_->addWidget(props_);
    split_->setCollapsible(0, false);
    split_->setCollapsible(1, true);
    split_->setSizes({300, DEP_PROPS_HEIGHT});
    layout->addWidget(split_, 1);
    // The divider itself takes no mouse: only the handle moves it.
    if (QSplitterHandle* h = split_->handle(1)) {
        // A disabled handle gets no mouse input, while moveDivider still works because it calls
        // the splitter directly.
        h->setEnabled(false);
        h->setCursor(Qt::ArrowCursor);
    }
    thumb_ = thumb;
    thumb->setCursor(Qt::SplitVCursor);
    thumb->installEventFilter(this);
    // Comes last because it hides, shows and measures props_, which must already be in the split
    // view.
    restoreState();
    // A reset of the window layouts forgets the divider and halves the pane;
    // a preference set's layout is read again.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        const bool defaults = OVPreferences::applyWindowSettingsUseDefaults();
        if (defaults) deleteSplitviewSettings();
        applyWindowSettings(defaults);
    });
}

OVDEVariablesContainerViewController::~OVDEVariablesContainerViewController() { kit_unobserve(this); }

void OVDEVariablesContainerViewController::setPropertySheet(QWidget* pane, QWidget* thumb)
{
    // A null pane or the one already in place is ignored, and then the thumb argument has no
    // effect either.
    if (!pane || pane == props_) return;
    // Sizes and hidden state are read before the swap and put back after it, so the exchange
    // neither moves the divider nor opens a closed half.
    const QList<int> sizes = split_->sizes();
    const bool hidden = props_->isHidden();
    QWidget* old = props_;
    split_->replaceWidget(1, pane);
    // Qt leaves a replaced widget without a parent, so it has to be deleted here. The deferred
    // deletion also keeps the old handle, which lies inside that pane, alive until its event
    // filter is removed below.
    old->deleteLater();
    props_ = pane;
    props_->setMinimumHeight(DEP_PROPS_MIN);
    props_->setVisible(!hidden);
    split_->setCollapsible(1, true);
    split_->setSizes(sizes);
    if (thumb_) thumb_->removeEventFilter(this);
    thumb_ = thumb;
    if (thumb) {
        thumb->setCursor(Qt::SplitVCursor);
        thumb->installEventFilter(this);
    }
}

bool OVDEVariablesContainerViewController::eventFilter(QObject* o, QEvent* e)
{
    if (o != thumb_ || !thumb_) return QWidget::eventFilter(o, e);
    auto* split = static_cast<dep_split*>(split_);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        const int y = split_->mapFromGlobal(m->globalPosition().toPoint()).y();
        // Remembers how far below the divider the press was, so the divider does not jump to the
        // pointer. With the divider at 300 and a press at 308 the offset is 8; moving to 358 then
        // asks for 350.
        grab_offset_ = y - split_->sizes().value(0);
        return true;
    }
    case QEvent::MouseMove:
        // An offset of -1 means no drag is under way, so plain hovering over the handle falls
        // through to the default handling.
        if (grab_offset_ >= 0) {
            auto* m = static_cast<QMouseEvent*>(e);
            split->moveDivider(split_->mapFromGlobal(m->globalPosition().toPoint()).y() - grab_offset_);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (grab_offset_ >= 0) {
            grab_offset_ = -1;
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

void OVDEVariablesContainerViewController::deleteSplitviewSettings()
{
    const std::string key = prefs_split_view_key(splitAutosaveName(), false);
    if (!kit_pref_text(key.c_str()).empty()) kit_pref_remove(key.c_str());
}

void OVDEVariablesContainerViewController::resetToDefaults()
{
    // Before the split view has a height, its size hint stands in. The odd pixel goes to the list:
    // a height of 400 with a handle of 1 leaves 399, split into 200 and 199.
    const int h = split_->height() > 0 ? split_->height() : split_->sizeHint().height();
    const int top = static_cast<int>(std::ceil((h - split_->handleWidth()) * 0.5));
    split_->setSizes({top, std::max(0, h - split_->handleWidth() - top)});
}

void OVDEVariablesContainerViewController::applyWindowSettings(bool useDefaults)
{
    if (useDefaults) {
        resetToDefaults();
        return;
    }
    // With nothing stored the present division stays. The restore waits for the next pass of the
    // event loop, and passing this as context cancels it if the container is destroyed first.
    if (split_->hasStoredState())
        QTimer::singleShot(0, this, [this] { split_->restoreState_(); });
}

void OVDEVariablesContainerViewController::restoreState()
{
    props_->hide();
    split_->setAutosaveName(QString::fromLatin1(splitAutosaveName()));
    has_prefs_ = split_->hasStoredState();
    // Must be shown before its size is read: QSplitter reports 0 for a hidden widget, which the
    // test below would take for a stored collapse.
    props_->show();
    if (has_prefs_) {
        split_->restoreState_();
        // A stored state with the lower half at 0 keeps it collapsed.
        if (split_->sizes().value(1) == 0) props_->hide();
    } else {
        resetToDefaults();
    }
}

// isHidden tells whether this half itself was hidden; isVisible would also be false whenever the
// window is not on screen.
bool OVDEVariablesContainerViewController::propertiesCollapsed() const { return props_->isHidden(); }

void OVDEVariablesContainerViewController::toggleAction()
{
    // The list takes the focus before anything is hidden, so the keys do not stay with a widget in
    // the half that closes.
    vars_->variablesView()->setFocus(Qt::OtherFocusReason);
    if (props_->isHidden()) {
        props_->show();
        // The hidden half may come back with too little height. In a split view 500 high it then
        // gets 226 and the list 274; in a very low one the list's share is kept from falling under
        // 54.
        if (split_->sizes().value(1) < DEP_PROPS_MIN)
            split_->setSizes({std::max(DEP_LIST_MIN, split_->height() - DEP_PROPS_HEIGHT), DEP_PROPS_HEIGHT});
        props_->setFocus(Qt::OtherFocusReason);
    } else {
        props_->hide();
    }
    split_->saveState_();
}

// props_ is a plain QWidget, so the outline view is looked up by type. The placeholder holds none,
// and then only the list is refilled.
void OVDEVariablesContainerViewController::afterCommand(bool data_changed, bool vars_changed)
{
    (void)data_changed;
    // A command that left the variables alone may still have changed which
    // of them the grid shows (edit with a varlist).
    vars_->variablesView()->refillStore(vars_changed);
    // The properties show the grid's selection as the command left it (a
    // new dataset puts the current cell back at its first one after the
    // panes were told of the change).
    if (props_)
        if (auto* rows = props_->findChild<OVDEPropertiesOutlineView*>()) rows->reloadData();
}

// ---- sessions -----------------------------------------------------------------------------

namespace {

OVDEVariablesView* dep_need_list(const std::string& path)
{
    std::string why;
    auto* v = qobject_cast<OVDEVariablesView*>(kit_object_find(path, &why));
    // Callers use the result without a null check, so they rely on kit_script_fail not returning.
    // When the lookup gives no reason, the message names the path instead.
    if (!v) kit_script_fail(why.empty() ? path + " is not the Data Editor's variables list" : why);
    return v;
}

int dep_row(const std::string& w)
{
    char* end = nullptr;
    const long n = strtol(w.c_str(), &end, 10);
    // strtol alone would take an empty word as 0 and stop quietly at the x in "12x", so both are
    // tested. The upper bound also rejects overflowing numbers, which strtol returns as the
    // largest long, and makes the cast to int lossless.
    if (w.empty() || *end != 0 || n < 0 || n > 1000000) kit_script_fail("not a row: " + w);
    return static_cast<int>(n);
}

}  // namespace

std::string de_var_panes_drag(const std::vector<std::string>& w)
{
    if (w.size() != 3) kit_script_fail("drag needs the list and two rows");
    OVDEVariablesView* v = dep_need_list(w[0]);
    return v->scriptDrag(dep_row(w[1]), dep_row(w[2])) ? std::string() : std::string("refused\n");
}

void de_var_panes_install()
{
    kit_script_add_state([](QObject* o, std::string* text) {
        auto* v = qobject_cast<OVDEVariablesView*>(o);
        if (!v) return false;
        *text = v->scriptState();
        return true;
    });
    // click DataEditor/variablesHeader COLUMN: the middle of that column's
    // header section (the object is the header's viewport, which takes its
    // mouse).
    kit_script_click_add([](QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers*) {
        auto* h = w ? qobject_cast<QHeaderView*>(w->parentWidget()) : nullptr;
        // Anything but a single word aimed at the viewport of a variables list's header is
        // declined with false; past this point a bad column name is an error.
        if (!h || h->viewport() != w || words.size() != 1 || !qobject_cast<OVDEVariablesView*>(h->parentWidget())) return false;
        for (int c = 0; c < DEV_COUNT; ++c)
            if (words[0] == de_vars_column_id(c)) {
                // A hidden section has no width to click in, so it fails here. For a shown one
                // starting at 100 and 80 wide, the point lies at x 140.
                if (h->isSectionHidden(c)) kit_script_fail("column " + words[0] + " is hidden");
                *at = QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
                return true;
            }
        kit_script_fail("no column " + words[0]);
    });
    // varsel DataEditor/variablesView FIRST LAST: listed rows first to last
    // selected.
    kit_script_verb_add("varsel", [](const std::vector<std::string>& w) -> std::string {
        if (w.size() != 3) kit_script_fail("varsel needs the list and two rows");
        OVDEVariablesView* v = dep_need_list(w[0]);
        const int first = dep_row(w[1]), last = dep_row(w[2]);
        // dep_row has already ruled out negative numbers, so these two tests cover the whole
        // range; on an empty list every pair fails.
        if (last < first || last >= v->model()->rowCount()) kit_script_fail("the list has no rows " + w[1] + " to " + w[2]);
        v->selectListedRows(first, last);
        return {};
    });
    kit_script_verb_add("force", [](const std::vector<std::string>& w) -> std::string {
        if (w.size() != 2) kit_script_fail("force needs the list and an action");
        OVDEVariablesView* v = dep_need_list(w[0]);
        for (QAction* a : v->actions())
            if (a->objectName().toStdString() == w[1]) {
                // A disabled action does not fire: it is sent as a menu
                // item would be that the validation had not reached.
                a->setEnabled(true);
                a->trigger();
                // Validated again after the run, because setEnabled(true) above overrode the state
                // the validator had given the action.
                kit_action_validate(a);
                return {};
            }
        kit_script_fail("no action " + w[1]);
    });
}

// dep_thumb_image is local to this source, so other panes get the same picture for their handle
// through this function.
QPixmap de_var_panes_thumb_image() { return dep_thumb_image(); }
