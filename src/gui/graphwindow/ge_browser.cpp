/*
 * Shows a graph's objects as a docked tree with a name and a lock column, and passes the user's
 * selection, double-clicks and context menus on to the graph editor. Each object owns its
 * children, and the item model hands Qt raw pointers to them, so a tree change goes through the
 * model's reset, insert or remove calls. A rebuild runs in three steps: reinitWithValue remembers
 * the selection and empties the tree, appendName fills it path by path, and refresh selects the
 * remembered object again. mouseClicked_ is on only while a user's action is being handled, which
 * keeps selections made by code from being sent back.
 */
#include "gui/graphwindow/ge_browser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cstring>

#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_state.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/ge_context_toolbar.h"
#include "gui/graphwindow/ge_palette.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_script.h"

namespace {

// The lock of the "locked" column, drawn once: the full one for an object
// locked itself, a faded copy for one under a locked parent.
QPixmap gb_lock_image(bool faded)
{
    // Built at the first call, not at program start, because a QPixmap needs the application
    // object to exist.
    static const QPixmap full = [] {
        QPixmap pm(14, 14);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(30, 30, 30), 1.6));
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle.
        // Its ends lie at y = 1.5 + 7 / 2 = 5, where the two straight legs take over; they run to
        // 7, just inside the body that starts at 6.5.
        p.drawArc(QRectF(4, 1.5, 6, 7), 0, 180 * 16);
        p.drawLine(QPointF(4, 5), QPointF(4, 7));
        p.drawLine(QPointF(10, 5), QPointF(10, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawRoundedRect(QRectF(2.5, 6.5, 9, 6.5), 1.2, 1.2);
        return pm;
    }();
    // Made from the full lock, so it must stay below it: both are initialised in this order at the
    // first call.
    static const QPixmap dim = [] {
        QPixmap pm(full.size());
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setOpacity(0.3);
        p.drawPixmap(0, 0, full);
        return pm;
    }();
    return faded ? dim : full;
}

// Every browser alive, in the order of construction; ofWindow searches it. The entries are weak
// and own nothing.
QList<QPointer<OVGraphBrowser>>& gb_browsers()
{
    static QList<QPointer<OVGraphBrowser>> list;
    return list;
}

}  // namespace

// ---- The objects ---------------------------------------------------------------------------

OVGraphBrowserObject::OVGraphBrowserObject(const QString& label, const QString& objname, int hide, int lock)
    : name_(label), objname_(objname), hide_(hide), lock_(lock)
{
}

// With no parent the caller owns the result; with one, the parent owns it and the pointer is only
// borrowed. If a sibling already has the label, that one comes back and the objname, hide and lock
// passed in are dropped.
OVGraphBrowserObject* OVGraphBrowserObject::make(const QString& label, const QString& objname, int hide, int lock,
                                                 OVGraphBrowserObject* parent)
{
    if (!parent) return new OVGraphBrowserObject(label, objname, hide, lock);
    // Labels are unique among siblings: the one already there stays as it is.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->name_ == label) return parent->child(i);
    // The vector exists only while there are children: a null children_ is what marks a leaf, and
    // removeChild restores that state.
    if (!parent->children_) parent->children_ = std::make_unique<std::vector<std::unique_ptr<OVGraphBrowserObject>>>();
    auto o = std::make_unique<OVGraphBrowserObject>(label, objname, hide, lock);
    o->parent_ = parent;
    parent->children_->push_back(std::move(o));
    return parent->children_->back().get();
}

// The state in effect, with what the ancestors impose: a 1 found on the way up sticks, any other
// value gives way to the parent's. An object with lock 0 under a parent with lock 1 reports 1; if
// nobody has 1, the topmost object's value is reported. Either pointer may be null.
void OVGraphBrowserObject::getRelativeLockState(int* lock, int* hide) const
{
    int l = lock_, h = hide_;
    // Once both are 1 no ancestor can change the answer, so the climb stops early.
    for (const OVGraphBrowserObject* p = parent_; p && !(l == 1 && h == 1); p = p->parent_) {
        if (l != 1) l = p->lock_;
        if (h != 1) h = p->hide_;
    }
    if (lock) *lock = l;
    if (hide) *hide = h;
}

// One step at most: the object itself when it has children, otherwise its parent, which is null
// for a childless object at the top.
OVGraphBrowserObject* OVGraphBrowserObject::rootObject() { return children_ ? this : parent_; }

// Looks at the object itself and its direct children, no deeper. appendName needs the match on
// itself, since its walk starts at the root with the root's own label.
OVGraphBrowserObject* OVGraphBrowserObject::findName(const QString& label)
{
    if (name_ == label) return this;
    for (int i = 0; i < childCount(); ++i)
        if (child(i)->name_ == label) return child(i);
    return nullptr;
}

// Searches the whole subtree depth first, parents before children, so of several objects with one
// objname the first in display order is found.
OVGraphBrowserObject* OVGraphBrowserObject::findObjname(const QString& objname)
{
    if (objname_ == objname) return this;
    for (int i = 0; i < childCount(); ++i)
        if (OVGraphBrowserObject* o = child(i)->findObjname(objname)) return o;
    return nullptr;
}

// The top object is row 0 of the model, so 0 is its proper answer too. The search is linear in the
// number of siblings.
int OVGraphBrowserObject::indexInParent() const
{
    if (!parent_) return 0;
    for (int i = 0; i < parent_->childCount(); ++i)
        if (parent_->child(i) == this) return i;
    return 0;
}

// Destroys the object with everything under it; pointers and model indexes into that subtree are
// dead afterwards. Nothing happens if it is not a direct child.
void OVGraphBrowserObject::removeChild(OVGraphBrowserObject* o)
{
    if (!children_) return;
    for (auto it = children_->begin(); it != children_->end(); ++it) {
        if (it->get() != o) continue;
        children_->erase(it);
        break;
    }
    // No children left: the object is a leaf again, not an empty parent.
    if (children_->empty()) children_.reset();
}

// ---- The model -----------------------------------------------------------------------------

class OVGraphBrowserModel : public QAbstractItemModel {
public:
    explicit OVGraphBrowserModel(QObject* parent) : QAbstractItemModel(parent) {}

    // Owned here and shown as the single top-level row. Replace it through resetWith, so that the
    // view drops its indexes before the old objects go.
    std::unique_ptr<OVGraphBrowserObject> root;

    // Null for an invalid index, which stands for the invisible level above the root.
    static OVGraphBrowserObject* obj(const QModelIndex& i)
    {
        return i.isValid() ? static_cast<OVGraphBrowserObject*>(i.internalPointer()) : nullptr;
    }
    QModelIndex indexOf(const OVGraphBrowserObject* o, int column = 0) const
    {
        if (!o) return {};
        // The row is looked up afresh each time, so an index made before an insertion or removal
        // must not be kept; ask again by object.
        return createIndex(o->indexInParent(), column, const_cast<OVGraphBrowserObject*>(o));
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (row < 0 || column < 0 || column > 1) return {};
        // Only one top-level row exists: row 0 is the root, and any other row gives an invalid
        // index.
        if (!parent.isValid()) return row == 0 && root ? createIndex(0, column, root.get()) : QModelIndex();
        OVGraphBrowserObject* p = obj(parent);
        if (row >= p->childCount()) return {};
        return createIndex(row, column, p->child(row));
    }
    QModelIndex parent(const QModelIndex& i) const override
    {
        OVGraphBrowserObject* o = obj(i);
        // Always a column 0 index, matching rowCount and hasChildren, which let only column 0 have
        // children.
        return o && o->parent() ? indexOf(o->parent()) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid()) return root ? 1 : 0;
        if (parent.column() != 0) return 0;
        return obj(parent)->childCount();
    }
    bool hasChildren(const QModelIndex& parent) const override
    {
        if (!parent.isValid()) return root != nullptr;
        return parent.column() == 0 && obj(parent)->hasChildren();
    }
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? QStringLiteral("name") : QStringLiteral("locked");
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        OVGraphBrowserObject* o = obj(i);
        if (!o) return {};
        if (i.column() == 0) {
            if (role == Qt::DisplayRole) return o->name();
            if (role == Qt::ForegroundRole) {
                int hide = 0;
                // The inherited state decides, so an object under a hidden parent is greyed as
                // well.
                o->getRelativeLockState(nullptr, &hide);
                return QApplication::palette().brush(hide == 1 ? QPalette::Disabled : QPalette::Normal,
                                                     QPalette::Text);
            }
            return {};
        }
        if (role == Qt::DecorationRole) {
            const int g = OVGraphBrowser::lockGlyph(o);
            // Glyph 1 means locked through a parent and gets the faded lock; glyph 2 is the
            // object's own lock.
            if (g) return gb_lock_image(g == 1);
        }
        return {};
    }

    void resetWith(std::unique_ptr<OVGraphBrowserObject> r)
    {
        // The old tree is freed between the two calls, while the view knows that its indexes no
        // longer count.
        beginResetModel();
        root = std::move(r);
        endResetModel();
    }
    // An item and everything under it show their states again.
    void reloadItemAndChildren(const OVGraphBrowserObject* o)
    {
        if (!o) return;
        // Both columns are announced, and the recursion is needed because descendants inherit hide
        // and lock: changing one object can change the look of its whole subtree.
        emit dataChanged(indexOf(o, 0), indexOf(o, 1));
        for (int i = 0; i < o->childCount(); ++i) reloadItemAndChildren(o->child(i));
    }
    friend class OVGraphBrowser;
};

// ---- The browser ---------------------------------------------------------------------------

OVGraphBrowser::OVGraphBrowser(OVGraphWindowController* w, QWidget* parent)
    : QTreeView(parent), window_(w), model_(new OVGraphBrowserModel(this))
{
    setObjectName(QStringLiteral("browser"));
    // Comes before the header and selection calls below: the two header sections exist only once a
    // model is set, and setModel gives the view a new selection model, so an earlier connection
    // would listen to the wrong one.
    setModel(model_);
    setHeaderHidden(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click opens the object's dialog, so it must not fold or unfold the row as well.
    setExpandsOnDoubleClick(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->resizeSection(1, 46);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionDidChange(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { userDoubleClick(i); });
    gb_browsers().append(this);
}

// The weak entry still equals this here, because the base class destructors that clear it run
// after this body.
OVGraphBrowser::~OVGraphBrowser() { gb_browsers().removeAll(this); }

OVGraphBrowserObject* OVGraphBrowser::rootObject() const { return model_->root.get(); }

OVGraphWindowController* OVGraphBrowser::parentWindowController() const { return window_; }

QModelIndex OVGraphBrowser::indexOfObject(const OVGraphBrowserObject* o) const { return model_->indexOf(o); }

// Finds an object by its labels from the root down and expands each parent passed on the way, not
// the object itself: "a.b.c" expands a and b and returns c. If c is missing the result is invalid,
// but a and b stay expanded.
QModelIndex OVGraphBrowser::indexOfPath(const QString& path)
{
    OVGraphBrowserObject* o = model_->root.get();
    const QStringList parts = path.split(QLatin1Char('.'));
    if (!o || parts.first() != o->name()) return {};
    for (int k = 1; k < parts.size() && o; ++k) {
        OVGraphBrowserObject* next = nullptr;
        for (int i = 0; i < o->childCount() && !next; ++i)
            if (o->child(i)->name() == parts[k]) next = o->child(i);
        if (next) expand(model_->indexOf(o));
        o = next;
    }
    return o ? model_->indexOf(o) : QModelIndex();
}

// 2 for the object's own lock, 1 for a lock inherited from an ancestor, 0 for none. The own lock
// is tested first because the relative state reports 1 in both cases.
int OVGraphBrowser::lockGlyph(const OVGraphBrowserObject* o)
{
    if (o->lock() == 1) return 2;
    int lock = 0;
    o->getRelativeLockState(&lock, nullptr);
    return lock == 1 ? 1 : 0;
}

// Adds the object at the end of a dotted path. Returns false when a parent on the path is empty or
// cannot be found; a leaf that is already there is left unchanged and counts as success.
bool OVGraphBrowser::appendName(const QByteArray& path, const QByteArray& objname, int hide, int lock)
{
    QByteArray P = path.left(GR_ED_OBJ_BYTES - 1);
    QByteArray N = objname;
    if (P.startsWith('.') && !N.isEmpty()) N.remove(0, 1);
    const QString name = QString::fromUtf8(N);
    const int dot = P.indexOf('.');
    // A path without a dot starts a new tree and discards the old one. A dotted path does so only
    // when there is no root yet: "a.b" then makes root a with b's objname and flags before b is
    // added.
    if (!model_->root || dot < 0)
        model_->resetWith(std::unique_ptr<OVGraphBrowserObject>(
            OVGraphBrowserObject::make(QString::fromUtf8(dot < 0 ? P : P.left(dot)), name, hide, lock, nullptr)));
    if (dot < 0) return true;

    const QList<QByteArray> parts = P.split('.');
    OVGraphBrowserObject* cur = model_->root.get();
    auto add = [&](OVGraphBrowserObject* parent, const QString& label) {
        const int row = parent->childCount();
        OVGraphBrowserObject* before = nullptr;
        for (int i = 0; i < row; ++i)
            if (parent->child(i)->name() == label) before = parent->child(i);
        // Checked before beginInsertRows, since make would return the existing sibling without
        // inserting, and the view would have been promised a row that never came.
        if (before) return before;
        model_->beginInsertRows(model_->indexOf(parent), row, row);
        OVGraphBrowserObject* o = OVGraphBrowserObject::make(label, name, hide, lock, parent);
        model_->endInsertRows();
        return o;
    };
    // Walks all parts but the last. For "a.b.c" with only a present, step 0 matches a itself, step
    // 1 creates b because a has no children, and c is added after the loop. If a already had
    // children but no b, the walk would fail there.
    for (int k = 0; k + 1 < parts.size(); ++k) {
        if (parts[k].isEmpty()) return false;
        const QString label = QString::fromUtf8(parts[k]);
        // Parents come before their children, except for a chain of
        // objects without children, which is made as it is walked.
        if (k > 0 && !cur->hasChildren()) add(cur, label);
        OVGraphBrowserObject* found = cur->findName(label);
        if (!found) return false;
        cur = found;
    }
    add(cur, QString::fromUtf8(parts.last()));
    return true;
}

// False only when no object has the objname. An action other than "hide" or "lock" changes no
// state but still returns true.
bool OVGraphBrowser::modifyWithObjname(const QString& objname, const QString& action, int value)
{
    OVGraphBrowserObject* o = model_->root ? model_->root->findObjname(objname) : nullptr;
    if (!o) return false;
    if (action == QLatin1String("hide")) o->setHide(value);
    else if (action == QLatin1String("lock")) o->setLock(value);
    model_->reloadItemAndChildren(o);
    return true;
}

void OVGraphBrowser::deleteWithObjname(const QString& objname)
{
    OVGraphBrowserObject* o = model_->root ? model_->root->findObjname(objname) : nullptr;
    // The root is never deleted this way.
    if (!o || !o->parent()) return;
    OVGraphBrowserObject* p = o->parent();
    const int row = o->indexInParent();
    // A selection inside what goes is dropped, not moved to a neighbour.
    bool selectedGone = false;
    // Has to run while the object still exists: after the removal neither the selected rows nor
    // their parent chains could be followed to it.
    for (const QModelIndex& i : selectionModel()->selectedRows())
        for (const OVGraphBrowserObject* q = OVGraphBrowserModel::obj(i); q; q = q->parent())
            if (q == o) selectedGone = true;
    // The remembered parent is a plain pointer; if it lies inside the removed subtree it has to be
    // forgotten, or the next selectWithObjname would collapse a freed object.
    if (lastExpandedParent_)
        for (const OVGraphBrowserObject* q = lastExpandedParent_; q; q = q->parent())
            if (q == o) lastExpandedParent_ = nullptr;
    model_->beginRemoveRows(model_->indexOf(p), row, row);
    p->removeChild(o);
    model_->endRemoveRows();
    if (selectedGone) selectionModel()->clearSelection();
    model_->reloadItemAndChildren(p);
}

// The reverse of indexOfPath: the labels from the root down to the object, joined by dots, or an
// empty string if the objname is unknown.
QString OVGraphBrowser::getFullNamePathWithObjname(const QString& objname) const
{
    const OVGraphBrowserObject* o = model_->root ? model_->root->findObjname(objname) : nullptr;
    if (!o) return {};
    QStringList parts;
    for (; o; o = o->parent()) parts.prepend(o->name());
    return parts.join(QLatin1Char('.'));
}

// Selects an object on behalf of the program, folding the branch the previous call opened and
// opening the one that leads to the new object. An unknown objname leaves everything as it was.
void OVGraphBrowser::selectWithObjname(const QString& objname)
{
    OVGraphBrowserObject* o = model_->root ? model_->root->findObjname(objname) : nullptr;
    if (!o) return;
    if (lastExpandedParent_) {
        collapse(model_->indexOf(lastExpandedParent_));
        lastExpandedParent_ = nullptr;
    }
    // Expands upwards until an ancestor is already open. For d in a.b.c.d with only a open, c and
    // b are expanded and lastExpandedParent_ ends as b, the topmost one opened here, so one
    // collapse later hides the whole branch again.
    for (OVGraphBrowserObject* p = o->parent(); p; p = p->parent()) {
        const QModelIndex pi = model_->indexOf(p);
        if (isExpanded(pi)) break;
        expand(pi);
        lastExpandedParent_ = p;
    }
    // Not the user's: nothing is sent.
    mouseClicked_ = false;
    selectionModel()->select(model_->indexOf(o),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setCurrentIndex(model_->indexOf(o));
    mouseClicked_ = false;
}

void OVGraphBrowser::releaseRootObject()
{
    // Cleared along with the tree it points into.
    lastExpandedParent_ = nullptr;
    model_->resetWith(nullptr);
}

void OVGraphBrowser::reinitWithValue(ginfodf* c)
{
    const QModelIndexList sel = selectionModel()->selectedRows();
    // Kept by objname because the objects are about to be destroyed. With nothing selected, a name
    // remembered earlier stays in force until refresh uses it.
    if (!sel.isEmpty()) selectedObjectName_ = OVGraphBrowserModel::obj(sel.first())->objname();
    releaseRootObject();
    // The class program appends the objects again and asks for a refresh.
    if (c) gr_ed_send_browser_open(c, 0);
}

void OVGraphBrowser::refresh()
{
    // Off before the selection is cleared, so that selectionDidChange sends nothing for it.
    mouseClicked_ = false;
    clearSelection();
    lastExpandedParent_ = nullptr;
    if (model_->root) expand(model_->indexOf(model_->root.get()));
    if (!selectedObjectName_.isEmpty()) {
        // Taken and cleared first: the name serves one refresh only, even if its object has not
        // come back.
        const QString name = selectedObjectName_;
        selectedObjectName_.clear();
        selectWithObjname(name);
    }
}

ginfodf* OVGraphBrowser::selectedGInfo() const { return window_ ? window_->selectedGInfo() : nullptr; }

void OVGraphBrowser::selectionDidChange()
{
    if (!mouseClicked_) return;
    // The user's selection is no contextual menu in the making.
    if (ginfodf* c = selectedGInfo()) ge_set_context_menu_creating(c, false);
    mouseClicked_ = false;
    // The user has chosen a place in the tree, so the branch opened by the program is no longer
    // folded by the next selectWithObjname.
    lastExpandedParent_ = nullptr;
    ginfodf* c = selectedGInfo();
    if (!c) return;
    const QModelIndexList sel = selectionModel()->selectedRows();
    if (sel.isEmpty()) {
        gr_ed_send_clear_selection(c, gr_ed_echo());
        return;
    }
    const QByteArray name = OVGraphBrowserModel::obj(sel.first())->objname().toUtf8();
    // The objname goes into the editor state's fixed buffer, limited to GR_ED_OBJ_BYTES, and is
    // sent from there.
    gr_ed_copy(c->ed.br_obj, name.constData(), GR_ED_OBJ_BYTES);
    gr_ed_send_browser_select(c, c->ed.br_obj, gr_ed_echo());
}

// Selects as if the user had clicked, so the change is sent on; an invalid index clears the
// selection.
void OVGraphBrowser::userSelect(const QModelIndex& i)
{
    mouseClicked_ = true;
    if (i.isValid())
        selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clearSelection();
    // A selection that did not change reports nothing.
    mouseClicked_ = false;
}

void OVGraphBrowser::mousePressEvent(QMouseEvent* e)
{
    // Kept from the base class, which would change the selection on the press; contextMenuEvent
    // handles the selection and the menu together.
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    mouseClicked_ = true;
    // A click below the rows clears the selection, as the user means it.
    if (e->button() == Qt::LeftButton && !indexAt(e->position().toPoint()).isValid()) {
        selectionModel()->clearSelection();
        mouseClicked_ = false;
        e->accept();
        return;
    }
    // selectionChanged arrives inside this call, so the flag needs to be on just for its duration.
    // It is turned off afterwards for a click that changed nothing.
    QTreeView::mousePressEvent(e);
    mouseClicked_ = false;
}

void OVGraphBrowser::keyPressEvent(QKeyEvent* e)
{
    // Moving through the rows with the keys counts as the user's selection, just like a click.
    mouseClicked_ = true;
    QTreeView::keyPressEvent(e);
    mouseClicked_ = false;
}

void OVGraphBrowser::userDoubleClick(const QModelIndex& i)
{
    ginfodf* c = selectedGInfo();
    OVGraphBrowserObject* o = OVGraphBrowserModel::obj(i);
    if (!c || !o) return;
    gr_ed_send_object_dialog(o->objname().toUtf8().left(GR_ED_OBJ_BYTES - 1).constData(), gr_ed_echo());
}

void OVGraphBrowser::userRightClick(const QModelIndex& i, QPoint global)
{
    ginfodf* c = selectedGInfo();
    // None while a menu is being built or the editor is busy with an action.
    if (c && (ge_context_menu_creating(c) || c->ed.busy)) return;
    kit_raise(window());
    OVGraphBrowserObject* o = OVGraphBrowserModel::obj(i);
    if (!o) return;
    // Rebuilt in column 0, so a click in the lock column works on the same row.
    const QModelIndex row = model_->indexOf(o);
    // A row already selected is not selected again. Otherwise the selection is sent first, and
    // selectionDidChange resets the menu-creating mark before the menu below is begun.
    if (!selectionModel()->isRowSelected(row.row(), row.parent())) {
        mouseClicked_ = true;
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        mouseClicked_ = false;
    }
    if (o->objname() == QLatin1String(".")) return;
    if (!c) return;
    // The menu is created before the choice is sent for it. A null point, which to Qt is also (0,
    // 0), puts it at the centre of the row.
    ge_create_context_menu(c, this, global.isNull() ? viewport()->mapToGlobal(visualRect(row).center()) : global);
    gr_ed_send_menu_choice(c, o->objname().toUtf8().constData(), gr_ed_echo());
}

void OVGraphBrowser::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    userRightClick(indexAt(e->pos()), e->globalPos());
}

// The tree as text, one line per object with parents first and collapsed branches included: path,
// objname, then the states that apply, as in "a.b x locked(faded) hidden". The path is built from
// labels; lock and hide are the inherited states.
QString OVGraphBrowser::describe() const
{
    QString out;
    std::function<void(const OVGraphBrowserObject*, const QString&)> walk = [&](const OVGraphBrowserObject* o,
                                                                                const QString& prefix) {
        const QString path = prefix.isEmpty() ? o->name() : prefix + QLatin1Char('.') + o->name();
        int lock = 0, hide = 0;
        o->getRelativeLockState(&lock, &hide);
        QString line = path + QLatin1Char(' ') + o->objname();
        const int g = lockGlyph(o);
        if (g == 2) line += QStringLiteral(" locked");
        else if (g == 1) line += QStringLiteral(" locked(faded)");
        if (hide == 1) line += QStringLiteral(" hidden");
        const QModelIndex i = model_->indexOf(o);
        if (selectionModel()->isRowSelected(i.row(), i.parent())) line += QStringLiteral(" selected");
        if (o->hasChildren() && !isExpanded(i)) line += QStringLiteral(" collapsed");
        out += line + QLatin1Char('\n');
        for (int k = 0; k < o->childCount(); ++k) walk(o->child(k), path);
    };
    if (model_->root) walk(model_->root.get(), QString());
    if (out.endsWith(QLatin1Char('\n'))) out.chop(1);
    return out.isEmpty() ? QStringLiteral("(empty)") : out;
}

void OVGraphBrowser::attachToWindow(OVGraphWindowController* w)
{
    // Already docked in this window: docking again would needlessly rebuild the pane and lose its
    // width.
    if (dock_ && window_ == w) return;
    detach();
    window_ = w;
    if (!w || !w->window()) return;
    auto* d = new QDockWidget(w->window());
    d->setObjectName(QStringLiteral("browserDock"));
    d->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar leaves the pane without one.
    d->setTitleBarWidget(new QWidget(d));
    // The dock becomes the browser's parent from here on, which is why detach has to take the
    // browser out before deleting the dock.
    d->setWidget(this);
    w->window()->addDockWidget(Qt::RightDockWidgetArea, d);
    // A narrow pane: the graph keeps most of the window.
    w->window()->resizeDocks({d}, {180}, Qt::Horizontal);
    dock_ = d;
}

void OVGraphBrowser::detach()
{
    if (dock_) {
        dock_->setWidget(nullptr);
        // Without a parent the browser survives the deletion of the dock, which would otherwise
        // delete it as its child.
        setParent(nullptr);
        delete dock_;
    }
    dock_ = nullptr;
}

// Null when the window has no browser; entries whose browser is gone are skipped.
OVGraphBrowser* OVGraphBrowser::ofWindow(const OVGraphWindowController* w)
{
    if (!w) return nullptr;
    for (const QPointer<OVGraphBrowser>& b : gb_browsers())
        if (b && b->window_ == w) return b;
    return nullptr;
}

// Goes from the graph to its tab and from there to the window's controller, so graphs that are
// tabs of one window share its browser.
OVGraphBrowser* OVGraphBrowser::of(const ginfodf* c)
{
    if (!c || !OVGraphArrayController::exists()) return nullptr;
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    return it ? ofWindow(it->controller()) : nullptr;
}
