/*
 * Handles the tabs of the script editor and the page behind each one. The tab bar leaves moves
 * within the strip to QTabBar, and turns a move well outside it into a drag whose source is kept
 * in one shared record; a drag nobody accepts tears the tab off. A page owns its document and
 * shows it in one or two views that share a single text buffer. The views' split buttons add or
 * remove the second view, and the page reports changes through onChange.
 */
#include "gui/doedit/doedit_tabs.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_split.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/shell_loc.h"

const char* const kDoEditTabMime = "application/x-orvel-doedit-tab";

// The one record of the tab being dragged. The mime data carries the index as text; the window it
// comes from is kept here, so it has meaning within this process alone.
doedit_tab_drag& doedit_dragging()
{
    static doedit_tab_drag d;
    return d;
}

// ---- the tab strip ----------------------------------------------------------------------

OVDoEditTabBar::OVDoEditTabBar(OVDoEditWindowController* owner, QWidget* parent) : OVTabStrip(parent), owner_(owner)
{
}

// The "what's this" text doubles as the processing flag: isProcessing tests whether it is empty.
// Setting that text on a tab for another purpose would mark it as processing.
void OVDoEditTabBar::setProcessing(int index, bool on)
{
    if (index < 0 || index >= count()) return;
    setTabIcon(index, on ? kit_standard_icon(QStyle::SP_BrowserReload) : QIcon());
    setTabWhatsThis(index, on ? QStringLiteral("processing") : QString());
}

bool OVDoEditTabBar::isProcessing(int index) const { return !tabWhatsThis(index).isEmpty(); }

// One line per tab, such as "[x] a.do (processing)" for a current tab that is busy.
QStringList OVDoEditTabBar::scriptLines() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << (i == currentIndex() ? QStringLiteral("[x] ") : QString()) + tabText(i) +
                   (isProcessing(i) ? QStringLiteral(" (processing)") : QString());
    return out;
}

void OVDoEditTabBar::mousePressEvent(QMouseEvent* e)
{
    // -1 when the press is not on a tab, which later rules out a drag.
    pressed_ = tabAt(e->position().toPoint());
    QTabBar::mousePressEvent(e);
}

void OVDoEditTabBar::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (!(e->buttons() & Qt::LeftButton)) {
        showCloseButtonOn(tabAt(p));
        return QTabBar::mouseMoveEvent(e);
    }
    // Within the strip the tab moves among its neighbours; once the
    // pointer leaves it, the tab travels to another window or its own.
    const bool outside = p.y() < -height() || p.y() > 2 * height();
    // The pointer must be more than one strip height away: with a height of 24, above -24 or below
    // 48. Until then, or if the window refuses the drag, QTabBar goes on moving the tab.
    if (!outside || pressed_ < 0 || !owner_->shouldDragTab(pressed_)) return QTabBar::mouseMoveEvent(e);
    const int index = pressed_;
    // Cleared before the drag so that later moves cannot start a second one for the same press.
    pressed_ = -1;
    // The drag takes the real button release, so QTabBar is handed a made-up one to end its own
    // tab move first.
    QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::LeftButton, Qt::NoButton,
                        e->modifiers());
    QTabBar::mouseReleaseEvent(&release);
    doedit_dragging() = {owner_, index};
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDoEditTabMime), QByteArray::number(index));
    drag->setMimeData(data);
    drag->setPixmap(owner_->dragImage());
    // Runs its own event loop until the drop, so the record above must be filled in before this
    // call.
    const Qt::DropAction done = drag->exec(Qt::MoveAction);
    // Copied and then cleared, so the record is empty by the time a new window is made from the
    // tab. IgnoreAction means that no target took the drop.
    doedit_tab_drag d = doedit_dragging();
    doedit_dragging() = {};
    if (done == Qt::IgnoreAction && d.from) OVDoEditWindowController::tearOffTab(d.from, d.index, QCursor::pos());
}

void OVDoEditTabBar::mouseReleaseEvent(QMouseEvent* e)
{
    pressed_ = -1;
    QTabBar::mouseReleaseEvent(e);
}

void OVDoEditTabBar::leaveEvent(QEvent* e)
{
    showCloseButtonOn(-1);
    QTabBar::leaveEvent(e);
}

// ---- a script's page --------------------------------------------------------------------

namespace {

// The split button's pictures: two panes, with a plus to add the second
// or a minus to take this one away. Drawn once each and shared: the sizes
// an icon is drawn at stay cached under that icon, so a picture made
// afresh for each page would be left behind when the page closed.
QIcon split_icon_draw(bool remove)
{
    // 32 by 36 pixels at a ratio of 2 give 16 by 18 points, the fixed size of the split button.
    QPixmap pm(32, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawRect(QRectF(5, 5, 22, 26));
    p.drawLine(QPointF(5, 18), QPointF(27, 18));
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawLine(QPointF(11, 25), QPointF(21, 25));
    if (!remove) p.drawLine(QPointF(16, 21), QPointF(16, 29));
    p.end();
    pm.setDevicePixelRatio(2);
    return QIcon(pm);
}

QIcon split_icon(bool remove)
{
    // Made at the first call and not at program start, since a pixmap needs the application object
    // to exist.
    static const QIcon add = split_icon_draw(false), take_away = split_icon_draw(true);
    return remove ? take_away : add;
}

}  // namespace

// Takes over the document, which the destructor deletes. The page starts without a view;
// addTextView has to be called for the first one.
OVDoEditPage::OVDoEditPage(OVDoEditDocument* d, QWidget* parent) : QWidget(parent), doc_(d)
{
    setObjectName("page");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    split_ = new OVDoEditSplitView(this);
    layout->addWidget(split_);
}

OVDoEditPage::~OVDoEditPage()
{
    // The shared buffer goes with the last view that holds it.
    const QList<OVDoEditView*> views = doc_->textViews();
    // Works on a copy of the list, since removing views changes the document's own. The second
    // view gives up the buffer first and index 0 is left out, so the first view still holds it.
    // The document is deleted while the views still exist; they go later as children of the
    // splitter.
    for (qsizetype i = views.size() - 1; i > 0; --i) views[i]->removeDocPointer();
    for (OVDoEditView* v : views) doc_->removeTextView(v);
    delete doc_;
}

const QList<OVDoEditView*>& OVDoEditPage::textViews() const { return doc_->textViews(); }
OVDoEditView* OVDoEditPage::textView() const { return doc_->textView(); }

QToolButton* OVDoEditPage::makeSplitButton()
{
    auto* b = new QToolButton;
    b->setObjectName("splitButton");
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFixedSize(16, 18);
    b->setIconSize(QSize(16, 18));
    b->setFocusPolicy(Qt::NoFocus);
    // The button passes itself along, which is how toggleSplitView knows which of two views to
    // close.
    QObject::connect(b, &QToolButton::clicked, this, [this, b] { toggleSplitView(b); });
    return b;
}

// True shows the plus picture and the tip for splitting; false shows the minus picture and the tip
// for closing this view.
void OVDoEditPage::showSplitImage(QToolButton* b, bool split)
{
    if (!b) return;
    b->setIcon(split_icon(!split));
    b->setToolTip(localizedUIStringForCKey(split ? "DOEDIT_LBL_CLICK_TO_SPLIT_EDITOR_VIEW_TIP"
                                                 : "DOEDIT_LBL_CLICK_TO_CLOSE_EDITOR_VIEW_TIP"));
}

OVDoEditView* OVDoEditPage::addTextView()
{
    QToolButton* button = makeSplitButton();
    // Null for the first view. This decides whether the new view shares an existing buffer or
    // receives the file's text.
    OVDoEditView* primary = textView();
    auto* v = new OVDoEditView(split_);
    v->setObjectName(primary ? "textView2" : "textView1");
    split_->addWidget(v);
    v->setSplitButton(button);
    v->setLineWrapped(kit_pref_bool("doeditLineWrapped"));
    if (primary) {
        // The buffer must be shared before the selection is copied, as the ranges refer to its
        // text.
        v->setDocPointerFromView(primary);
        v->setSelectedRanges(primary->selectedRanges());
        v->scrollToCaret();
        showSplitImage(button, false);
        doc_->addTextView(v);
    } else {
        // The first view takes the text read from the file.
        doc_->addTextView(v);
        v->setSelectedRange({0, 0});
        showSplitImage(button, true);
    }
    // Set after the text is in place, so loading it does not reach onChange through this view.
    v->onTextDidChange = [this] {
        if (onChange) onChange();
    };
    v->onSavePointChanged = [this] {
        if (onChange) onChange();
    };
    v->syncZoomFactor();
    return v;
}

void OVDoEditPage::removeTextView(OVDoEditView* v)
{
    // The last view cannot be removed, nor can a view that is not this page's.
    if (textViews().size() < 2 || !textViews().contains(v)) return;
    doc_->removeTextView(v);
    v->removeDocPointer();
    v->hide();
    v->setParent(nullptr);
    // Deleted later and not at once, because the call can come from a click on the view's own
    // split button, whose handler is still running.
    v->deleteLater();
    if (OVDoEditView* rest = textView()) rest->setFocus(Qt::OtherFocusReason);
}

// With one view it adds the second; with two it closes the one whose button was clicked. A sender
// that belongs to neither view changes nothing.
void OVDoEditPage::toggleSplitView(QToolButton* sender)
{
    const QList<OVDoEditView*> views = textViews();
    if (views.size() == 1) {
        showSplitImage(qobject_cast<QToolButton*>(views[0]->splitButton()), false);
        addTextView();
    } else if (views.size() == 2) {
        OVDoEditView* gone = nullptr;
        for (OVDoEditView* v : views)
            if (v->splitButton() == sender) gone = v;
        if (!gone) return;
        removeTextView(gone);
        showSplitImage(qobject_cast<QToolButton*>(textView()->splitButton()), true);
        // The view left may be the one made as "textView2". Renaming it keeps the names distinct
        // when the page is split again.
        textView()->setObjectName("textView1");
    }
    if (onChange) onChange();
}

void OVDoEditPage::setLineWrapped(bool on)
{
    for (OVDoEditView* v : textViews()) v->setLineWrapped(on);
}

void OVDoEditPage::responderChanged(QWidget* now, QWidget* before)
{
    const QList<OVDoEditView*> views = textViews();
    // Focus may be on a child of the view, so the search climbs from the widget through its
    // parents. Null means the widget is outside this page's views.
    auto view_of = [&views](QWidget* w) -> OVDoEditView* {
        for (; w; w = w->parentWidget())
            for (OVDoEditView* v : views)
                if (v == w) return v;
        return nullptr;
    };
    OVDoEditView* v = view_of(now);
    // Focus that goes elsewhere leaves the primary view as it is, so the page still has a view to
    // act on.
    if (!v) return;
    if (views.size() > 1 && v != views.front())
        if (OVDoEditView* old = view_of(before)) old->viewport()->update();
    v->viewport()->update();
    doc_->setPrimaryView(v);
    if (onChange) onChange();
}

QString OVDoEditPage::displayName() const { return doc_->displayName(); }
QString OVDoEditPage::filePath() const { return doc_->filePath(); }
bool OVDoEditPage::isEdited() const { return doc_->isDocumentEdited(); }
