/*
 * Shows the engine's list of toolbar controls for one graph as a row of Qt widgets, and passes the
 * user's input back to the engine. reload builds a fresh row from that list and tags each widget
 * with its list index and tag; picks, clicks and keys then find the engine's control by tag, and
 * syncFromEngine copies the resulting state back by index. The graph pointer may be null, so code
 * that reaches the engine's per-graph state checks it first. A file-wide list of live toolbars
 * lets static lookups find a toolbar by window and lets a graph be dropped from those showing it.
 */
#include "gui/graphwindow/ge_context_toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "graph/editor/ed_toolbar.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_window.h"

namespace {

// The constructor appends and the destructor removes, so the list holds the toolbars that exist
// now. It owns none of them.
QList<QPointer<OVGraphTBTToolbar>>& gt_toolbars()
{
    static QList<QPointer<OVGraphTBTToolbar>> list;
    return list;
}

const char* gt_kind_name(gr_tbt_kind k)
{
    switch (k) {
    case TBT_LABEL: return "label";
    case TBT_POPUP: return "popup";
    case TBT_PULLDOWN: return "pulldown";
    case TBT_FIELD: return "field";
    case TBT_BUTTON: return "button";
    case TBT_CHECK: return "check";
    }
    return "label";
}

QString gt_text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The engine's control behind a widget of the row (its index in the list,
// as tags repeat for the labels).
int gt_index(const QObject* o) { return o ? o->property("tbtIndex").toInt() : -1; }

}  // namespace

OVGraphTBTToolbar::OVGraphTBTToolbar(QWidget* parent, ginfodf* c) : OVGradientBox(parent), gi_(c)
{
    setObjectName(QStringLiteral("tbtToolbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
    gt_toolbars().append(this);
}

// Removal has to happen here, while the list's QPointer still compares equal to this; the base
// destructors clear it.
OVGraphTBTToolbar::~OVGraphTBTToolbar() { gt_toolbars().removeAll(this); }

// Setting the graph already shown does nothing, so its row and any half-typed text stay. Null is
// accepted and leads to an empty row.
void OVGraphTBTToolbar::setGInfo(ginfodf* c)
{
    if (gi_ == c) return;
    gi_ = c;
    reload();
}

QMap<QString, QString> OVGraphTBTToolbar::properties() const
{
    QMap<QString, QString> out;
    if (!gi_) return out;
    for (const auto& [k, v] : gr_tbt_of(gi_).props) out.insert(gt_text(k), gt_text(v));
    return out;
}

// A missing key and a missing graph both give a null string.
QString OVGraphTBTToolbar::valueForKey(const QString& key) const
{
    if (!gi_) return {};
    const auto& p = gr_tbt_of(gi_).props;
    auto it = p.find(key.toStdString());
    return it == p.end() ? QString() : gt_text(it->second);
}

void OVGraphTBTToolbar::setValueForKey(const QString& key, const QString& value)
{
    if (gi_) gr_tbt_of(gi_).props[key.toStdString()] = value.toStdString();
}

// The row is the first child widget not marked tbtGone. The mark matters because deleteLater
// leaves a replaced row among the children until the event loop runs, ahead of its successor.
QWidget* OVGraphTBTToolbar::contentView() const
{
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->property("tbtGone").toBool()) return w;
    return nullptr;
}

void OVGraphTBTToolbar::setContentView(QWidget* v)
{
    if (QWidget* old = contentView()) {
        // A row may go while one of its controls is still signalling.
        old->setProperty("tbtGone", true);
        old->hide();
        old->deleteLater();
    }
    // Null just takes the current row away. Otherwise the toolbar becomes the parent and so the
    // owner of v.
    if (!v) return;
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
}

void OVGraphTBTToolbar::resizeEvent(QResizeEvent* e)
{
    OVGradientBox::resizeEvent(e);
    if (QWidget* row = contentView()) row->setGeometry(rect());
}

// The properties belong to the graph, not to the widget, so they are cleared only when a graph is
// set; the row is replaced in either case.
void OVGraphTBTToolbar::setDocumentView(QWidget* v)
{
    if (gi_) gr_tbt_of(gi_).props.clear();
    setContentView(v);
}

// Builds the new row completely before setContentView swaps it in. Without a graph the row holds
// nothing but the stretch.
void OVGraphTBTToolbar::reload()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tbtRow"));
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(6, 3, 6, 3);
    lay->setSpacing(4);
    // A graph whose editor has not built a row yet shows the row of no
    // selection.
    if (gi_ && gr_tbt_of(gi_).controls.empty()) gr_tbt_build(gi_);
    if (gi_) {
        const std::vector<gr_tbt_control>& ctls = gr_tbt_of(gi_).controls;
        for (size_t i = 0; i < ctls.size(); ++i) {
            const gr_tbt_control& ctl = ctls[i];
            // The handlers below capture the tag by value instead of the control, so they hold no
            // reference into the engine's list, whose elements may move or go while the widgets
            // live.
            const int tag = ctl.tag;
            QWidget* w = nullptr;
            switch (ctl.kind) {
            case TBT_LABEL: {
                auto* l = new QLabel(gt_text(ctl.text), row);
                w = l;
                break;
            }
            case TBT_POPUP: {
                auto* b = new QComboBox(row);
                for (const std::string& it : ctl.items) b->addItem(gt_text(it));
                b->setCurrentIndex(ctl.selected);
                // activated fires for a user's choice only, so setCurrentIndex here and in
                // syncFromEngine does not send a pick back to the engine.
                connect(b, &QComboBox::activated, this, [this, tag](int item) { comboPicked(tag, item); });
                w = b;
                break;
            }
            case TBT_PULLDOWN: {
                auto* b = new QToolButton(row);
                b->setText(gt_text(ctl.items.empty() ? ctl.text : ctl.items[0]));
                b->setPopupMode(QToolButton::InstantPopup);
                auto* m = new QMenu(b);
                m->setObjectName(QStringLiteral("cellMenu%1").arg(tag));
                // The first item is the title the button shows.
                for (size_t k = 1; k < ctl.items.size(); ++k) {
                    QAction* a = m->addAction(gt_text(ctl.items[k]));
                    // Items keep their engine index: with items A, B and C the button reads A, and
                    // choosing B sends 1, C sends 2.
                    const int item = static_cast<int>(k);
                    connect(a, &QAction::triggered, this, [this, tag, item] { cellMenuPicked(tag, item); });
                }
                b->setMenu(m);
                w = b;
                break;
            }
            case TBT_FIELD: {
                auto* f = new QLineEdit(gt_text(ctl.text), row);
                // Fields have no connected signal; their keys arrive through eventFilter.
                f->installEventFilter(this);
                w = f;
                break;
            }
            case TBT_BUTTON: {
                auto* b = new QPushButton(gt_text(ctl.text), row);
                b->setAutoDefault(false);
                connect(b, &QPushButton::clicked, this, [this, tag] { controlUsed(tag); });
                w = b;
                break;
            }
            case TBT_CHECK: {
                auto* b = new QCheckBox(gt_text(ctl.text), row);
                b->setChecked(ctl.on);
                connect(b, &QCheckBox::clicked, this, [this, tag] { controlUsed(tag); });
                w = b;
                break;
            }
            }
            // Labels are named by position since their tags repeat; other controls are named by
            // tag alone, such as "7".
            w->setObjectName(ctl.kind == TBT_LABEL ? QStringLiteral("label%1").arg(i) : QString::number(tag));
            w->setProperty("tbtIndex", static_cast<int>(i));
            w->setProperty("tbtTag", tag);
            w->setEnabled(ctl.enabled);
            if (!ctl.tooltip.empty()) w->setToolTip(gt_text(ctl.tooltip));
            // A width of zero or less leaves the widget its natural size, and labels keep theirs
            // regardless.
            if (ctl.w > 0 && ctl.kind != TBT_LABEL) w->setFixedWidth(static_cast<int>(ctl.w));
            lay->addWidget(w);
        }
    }
    lay->addStretch(1);
    setContentView(row);
}

// Updates the existing widgets in place, without making or removing any. Fields, pop-ups and check
// boxes take their value from the engine; the other kinds only have their enabled state refreshed.
void OVGraphTBTToolbar::syncFromEngine()
{
    QWidget* row = contentView();
    if (!row || !gi_) return;
    const std::vector<gr_tbt_control>& ctls = gr_tbt_of(gi_).controls;
    for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int i = gt_index(w);
        // The list may have become shorter since the row was built; widgets past its end are left
        // as they are.
        if (i < 0 || i >= static_cast<int>(ctls.size())) continue;
        const gr_tbt_control& ctl = ctls[static_cast<size_t>(i)];
        if (auto* f = qobject_cast<QLineEdit*>(w)) f->setText(gt_text(ctl.text));
        else if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(ctl.selected);
        else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(ctl.on);
        w->setEnabled(ctl.enabled);
    }
}

// Labels are skipped because they may share a tag with others. Null when there is no row or no
// such control.
QWidget* OVGraphTBTToolbar::control(int tag) const
{
    QWidget* row = contentView();
    if (!row) return nullptr;
    for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->property("tbtTag").toInt() == tag && !qobject_cast<QLabel*>(w)) return w;
    return nullptr;
}

// One line per control: tag, kind, enabled as 1 or 0, then the text shown. An enabled field with
// tag 7 and text 12 gives "7 field 1 12"; trimming drops the trailing blank when the text is
// empty.
QString OVGraphTBTToolbar::describe() const
{
    QStringList lines;
    QWidget* row = contentView();
    if (!row || !gi_) return {};
    const std::vector<gr_tbt_control>& ctls = gr_tbt_of(gi_).controls;
    for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int i = gt_index(w);
        if (i < 0 || i >= static_cast<int>(ctls.size())) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* b = qobject_cast<QComboBox*>(w)) text = b->currentText();
        else if (auto* f = qobject_cast<QLineEdit*>(w)) text = f->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(w->property("tbtTag").toInt())
                     .arg(QLatin1String(gt_kind_name(ctls[static_cast<size_t>(i)].kind)))
                     .arg(w->isEnabled() ? 1 : 0)
                     .arg(text)
                     .trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

// An empty description still yields one line, the empty string.
QStringList OVGraphTBTToolbar::scriptLines() const { return describe().split(QLatin1Char('\n')); }

// Returning true consumes the key, and false lets the field handle it as usual.
bool OVGraphTBTToolbar::eventFilter(QObject* o, QEvent* e)
{
    auto* f = qobject_cast<QLineEdit*>(o);
    if (!f || e->type() != QEvent::KeyPress) return OVGradientBox::eventFilter(o, e);
    const int tag = f->property("tbtTag").toInt();
    switch (static_cast<QKeyEvent*>(e)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Applied; the field keeps the focus.
        controlUsed(tag);
        return true;
    case Qt::Key_Tab:
        // Applied, and the focus still moves on.
        controlUsed(tag);
        return false;
    case Qt::Key_Escape:
        revertField(tag);
        return true;
    default: return false;
    }
}

void OVGraphTBTToolbar::comboPicked(int tag, int item)
{
    if (!gi_) return;
    ginfodf* c = gi_;
    gr_tbt_pick(c, tag, item);
    // If the graph shown changed during the pick, the row is no longer this graph's and is not
    // synced.
    if (gi_ == c) syncFromEngine();
}

// Reads the value from the widget, which already holds the user's change (a clicked check box has
// toggled), and hands it to the engine. The sync afterwards shows what the engine made of it.
void OVGraphTBTToolbar::controlUsed(int tag)
{
    if (!gi_) return;
    gr_tbt_control* ctl = gr_tbt_find(gi_, tag);
    if (!ctl) return;
    QWidget* w = control(tag);
    switch (ctl->kind) {
    case TBT_FIELD:
        if (auto* f = qobject_cast<QLineEdit*>(w)) gr_tbt_commit_field(gi_, tag, f->text().toUtf8().constData());
        break;
    case TBT_BUTTON: gr_tbt_press(gi_, tag); break;
    case TBT_CHECK:
        if (auto* b = qobject_cast<QCheckBox*>(w)) gr_tbt_check(gi_, tag, b->isChecked());
        break;
    default: return;
    }
    syncFromEngine();
}

void OVGraphTBTToolbar::cellMenuPicked(int tag, int item)
{
    if (gi_) gr_tbt_pick(gi_, tag, item);
}

// For example, with 15 typed over a graph value of 12, the control's text becomes 15, the refresh
// sets it to 12 and returns 0, and the field shows 12. A nonzero result leaves 15 in the field.
void OVGraphTBTToolbar::revertField(int tag)
{
    if (!gi_) return;
    auto* f = qobject_cast<QLineEdit*>(control(tag));
    if (!f) return;
    gr_tbt_control* ctl = gr_tbt_find(gi_, tag);
    if (!ctl) return;
    // The engine puts the graph's value in place of what was typed, and
    // leaves the typed text where the graph holds none.
    ctl->text = f->text().toStdString();
    if (gr_tbt_refresh_text(gi_, tag) != 0) return;
    f->setText(gt_text(ctl->text));
}

void OVGraphTBTToolbar::attachToWindow(OVGraphWindowController* w)
{
    if (dock_ && window_ == w) return;
    detach();
    // Set even when the controller has no window yet: ofWindow then finds the toolbar, and as
    // dock_ is still null a later call for the same controller tries again.
    window_ = w;
    if (!w || !w->window()) return;
    auto* tb = new QToolBar(w->window());
    tb->setObjectName(QStringLiteral("tbtDock"));
    tb->setMovable(false);
    tb->setFloatable(false);
    // The toolbar owns the holder only: the row outlives its dock.
    auto* holder = new QWidget;
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(this);
    tb->addWidget(holder);
    // The break puts the toolbar on a line of its own below those already at the top.
    w->window()->addToolBarBreak(Qt::TopToolBarArea);
    w->window()->addToolBar(Qt::TopToolBarArea, tb);
    dock_ = tb;
    show();
    reload();
}

void OVGraphTBTToolbar::detach()
{
    if (dock_) {
        hide();
        // Must come before the delete: the dock owns the holder and the holder is this widget's
        // parent, so this would be destroyed with them. Afterwards no parent owns the toolbar.
        setParent(nullptr);
        delete dock_;
    }
    dock_ = nullptr;
    window_ = nullptr;
}

OVGraphTBTToolbar* OVGraphTBTToolbar::of(const ginfodf* c)
{
    if (!c || !OVGraphArrayController::exists()) return nullptr;
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    return ofWindow(it ? it->controller() : nullptr);
}

OVGraphTBTToolbar* OVGraphTBTToolbar::ofWindow(const OVGraphWindowController* w)
{
    if (!w) return nullptr;
    for (const QPointer<OVGraphTBTToolbar>& t : gt_toolbars())
        if (t && t->window_ == w) return t;
    return nullptr;
}

// Clears the graph pointer directly instead of through setGInfo and removes the row, so the engine
// is not asked about c again. Other toolbars are untouched.
void OVGraphTBTToolbar::forgetGInfo(const ginfodf* c)
{
    for (const QPointer<OVGraphTBTToolbar>& t : gt_toolbars())
        if (t && c && t->gi_ == c) {
            t->gi_ = nullptr;
            t->setContentView(nullptr);
        }
}
