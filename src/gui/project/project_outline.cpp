/*
 * Puts a borrowed tree of project nodes on screen and hands the user's edits to the pane. The
 * model keeps raw node pointers in its indexes, the cell reads name, icon and state through data()
 * and paints them, and the view adds header look, keys and menu. Renames, drops and commands end
 * in calls on the pane. A drag uses shared state: mimeData() fills the pane's list of dragged
 * nodes and startDrag() empties it once the drag is over.
 */
#include "gui/project/project_outline.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>
#include <QUrl>
#include <cmath>

#include "bridges/project/proj_model.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_objects.h"
#include "gui/project/project_pane.h"
#include "gui/shell/shell_loc.h"

// ---- the item model ----------------------------------------------------------------

OVProjectTreeModel::OVProjectTreeModel(OVProjectManagerViewController* pane) : QAbstractItemModel(pane), pane_(pane) {}

// The root is borrowed and not freed here. The reset makes attached views drop their indexes,
// which point into the old tree, so a tree about to be rebuilt is first taken off with a null
// root, as reloadData() does.
void OVProjectTreeModel::setRoot(const proj_tree_node* root)
{
    beginResetModel();
    root_ = root;
    endResetModel();
}

const proj_tree_node* OVProjectTreeModel::nodeAt(const QModelIndex& i) const
{
    // An invalid index stands for the invisible root, so the result is null only while no root is
    // set.
    return i.isValid() ? static_cast<const proj_tree_node*>(i.internalPointer()) : root_;
}

// Nodes are not asked for their row; it is found by scanning the siblings, at a cost that grows
// with their number. Null, the root and a node without a parent have no index.
QModelIndex OVProjectTreeModel::indexOf(const proj_tree_node* n) const
{
    if (!n || n == root_ || !n->parent) return {};
    const auto& siblings = n->parent->children;
    for (size_t r = 0; r < siblings.size(); ++r)
        if (siblings[r].get() == n) return createIndex(static_cast<int>(r), 0, const_cast<proj_tree_node*>(n));
    return {};
}

QModelIndex OVProjectTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const proj_tree_node* p = nodeAt(parent);
    if (!p || column != 0 || row < 0 || row >= static_cast<int>(p->children.size())) return {};
    return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
}

QModelIndex OVProjectTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) return {};
    const proj_tree_node* n = nodeAt(child);
    // Top rows hang directly under the root, which has no index of its own, so their parent is the
    // invalid index.
    return n->parent == root_ ? QModelIndex() : indexOf(n->parent);
}

int OVProjectTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) return 0;
    const proj_tree_node* p = nodeAt(parent);
    return p ? static_cast<int>(p->children.size()) : 0;
}

int OVProjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool OVProjectTreeModel::hasChildren(const QModelIndex& parent) const
{
    const proj_tree_node* p = nodeAt(parent);
    if (!p) return false;
    if (!parent.isValid()) return !p->children.empty();
    // Containers show their toggle even when empty.
    return p->item && p->item->is_container();
}

QVariant OVProjectTreeModel::data(const QModelIndex& i, int role) const
{
    const proj_tree_node* n = i.isValid() ? nodeAt(i) : nullptr;
    if (!n || !n->item) return {};
    const proj_item& it = *n->item;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(it.name());
    case Qt::DecorationRole: {
        const int type = it.item_type();
        if (type == 2) return proj_project_icon();
        if (type == 1) return proj_group_icon();
        return proj_file_icon(QString::fromStdString(it.absolute_file_path()));
    }
    case PROJ_ROLE_TYPE:
        return it.item_type();
    case PROJ_ROLE_MISSING: {
        if (it.item_type() != 0) return false;
        // An item with an empty path does not count as missing. The disk is asked whenever the
        // role is read, so the colour follows the file at a later paint.
        const std::string path = it.absolute_file_path();
        return !path.empty() && !QFileInfo::exists(QString::fromStdString(path));
    }
    case PROJ_ROLE_DIMMED:
        return it.item_type() == 2 && pane_->isDocumentEdited();
    default:
        return {};
    }
}

bool OVProjectTreeModel::setData(const QModelIndex& i, const QVariant& value, int role)
{
    const proj_tree_node* n = i.isValid() ? nodeAt(i) : nullptr;
    if (!n || role != Qt::EditRole || value.typeId() != QMetaType::QString) return false;
    // The new name is not kept here, as data() reads it from the item. True means that the text
    // was handed over, not that the name changed.
    pane_->renameItem(n, value.toString());
    return true;
}

Qt::ItemFlags OVProjectTreeModel::flags(const QModelIndex& i) const
{
    // The invalid index is the empty space around the rows; a drop there reaches dropMimeData()
    // with the root as target.
    if (!i.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList OVProjectTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(PROJ_ITEMS_MIME), QStringLiteral("text/uri-list")};
}

QMimeData* OVProjectTreeModel::mimeData(const QModelIndexList& indexes) const
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(PROJ_ITEMS_MIME), QByteArray());
    QList<QUrl> urls;
    // The nodes travel beside the MIME data, in the pane's list, which is emptied first so that
    // nothing of an earlier drag remains. An item without a path is still dragged but adds no URL.
    std::vector<const proj_tree_node*>& dragged = pane_->draggedItems();
    dragged.clear();
    for (const QModelIndex& i : indexes) {
        const proj_tree_node* n = nodeAt(i);
        if (!i.isValid() || !n || !n->item) continue;
        dragged.push_back(n);
        const std::string path = n->item->absolute_file_path();
        if (!path.empty()) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    }
    // Files dragged out of the tree land on other programs as files.
    if (!urls.isEmpty()) mime->setUrls(urls);
    return mime;
}

bool OVProjectTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    // Qt passes row -1 for a drop on the parent itself and a row number for a drop between its
    // children; both reach the pane unchanged.
    return data && pane_->validateDrop(data, nodeAt(parent), row);
}

bool OVProjectTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    if (!data) return false;
    return pane_->acceptDrop(data, nodeAt(parent), row);
}

// ---- icons -------------------------------------------------------------------------

QIcon proj_file_icon(const QString& path)
{
    static QHash<QString, QIcon> by_type;
    static const QMimeDatabase db;
    // A file on disk may be typed by its content, one that is gone by its extension alone, so a
    // missing file still gets a fitting icon.
    const QMimeType type = QFileInfo::exists(path) ? db.mimeTypeForFile(path) : db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // Keyed by type name, so many files of one type search the theme once. The cache has no lock
    // and belongs to the GUI thread.
    auto found = by_type.find(type.name());
    if (found != by_type.end()) return *found;
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) icon = kit_standard_icon(QStyle::SP_FileIcon);
    by_type.insert(type.name(), icon);
    return icon;
}

QIcon proj_group_icon()
{
    static const QIcon icon = kit_standard_icon(QStyle::SP_DirIcon);
    return icon;
}

QIcon proj_project_icon()
{
    static const QIcon icon = kit_standard_icon(QStyle::SP_FileDialogDetailedView);
    return icon;
}

// ---- the item cell -----------------------------------------------------------------

QRect OVImageTextFieldCell::titleRectForBounds(const QRect& frame, bool has_icon)
{
    // In a frame 200 by 20 at the origin, an icon makes the strip 16 + 3 = 19, and after the shift
    // by 2 the title starts at (21, 2), 181 wide and 18 high. Without an icon it starts at x 5.
    const int strip = (has_icon ? kIconSize : 0) + 3;
    QRect r = frame.adjusted(strip, 0, 0, 0);
    r.translate(2, 2);
    r.setHeight(r.height() - 2);
    return r;
}

void OVImageTextFieldCell::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    // The panel comes first, since it paints the selection background that icon and text are drawn
    // over.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);
    const QRect frame = opt.rect;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const bool has_icon = !icon.isNull();
    if (has_icon) {
        // The + 1 here and the - 1 below cancel out. A row 20 high leaves (20 - 16) / 2 = 2 above
        // the icon; at 21 high, 2.5 is rounded up to 3.
        const int y = frame.y() + 1 + static_cast<int>(std::ceil((frame.height() - kIconSize) / 2.0));
        p->save();
        p->setOpacity(index.data(PROJ_ROLE_DIMMED).toBool() ? 0.5 : 1.0);
        icon.paint(p, QRect(frame.x() + 3, y - 1, kIconSize, kIconSize));
        p->restore();
    }
    const bool selected = opt.state & QStyle::State_Selected;
    QColor colour = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // A file that is gone is drawn in red, but readable on the selection.
    if (!selected && index.data(PROJ_ROLE_MISSING).toBool()) colour = Qt::red;
    // The -2 takes back the title's downward shift, so the name is centred over the full row: at
    // 20 high the top goes from 2 to 0.
    const QRect text = titleRectForBounds(frame, has_icon).adjusted(0, -2, 0, 0);
    p->save();
    p->setPen(colour);
    p->setFont(opt.font);
    p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, text.width()));
    p->restore();
}

QSize OVImageTextFieldCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool has_icon = !index.data(Qt::DecorationRole).value<QIcon>().isNull();
    const int text_width = opt.fontMetrics.horizontalAdvance(opt.text) + 8;
    const int height = std::max(kIconSize + 4, opt.fontMetrics.height() + 4);
    return {text_width + (has_icon ? kIconSize : 0) + 3, height};
}

void OVImageTextFieldCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // In a 200 by 20 frame with an icon the editor starts at x 19, just past the icon's last pixel
    // column at 18.
    const bool has_icon = !index.data(Qt::DecorationRole).value<QIcon>().isNull();
    // The field editor covers the name only, not the icon.
    editor->setGeometry(titleRectForBounds(option.rect, has_icon).adjusted(-2, -2, 0, 2));
}

void OVImageTextFieldCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The base class fills in the text first, because the selection is worked out from it and
    // setting text later would drop the selection.
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const auto [start, length] = proj_rename_selection(line->text());
        line->setSelection(start, length);
    }
}

// "analysis.do" gives {0, 8}. "notes." ends in its dot and is taken whole, {0, 6}. In
// "data.v1/readme" the dot at 4 lies before the slash at 7 and belongs to the folder, so all 14
// characters are taken. With neither dot nor slash both positions are -1, which also takes the
// whole name.
std::pair<int, int> proj_rename_selection(const QString& name)
{
    const int slash = static_cast<int>(name.lastIndexOf('/'));
    const int dot = static_cast<int>(name.lastIndexOf('.'));
    if (dot <= slash || dot == name.size() - 1) return {0, static_cast<int>(name.size())};
    return {0, dot};
}

// ---- the outline view --------------------------------------------------------------

OVProjectManagerOutlineView::OVProjectManagerOutlineView(OVProjectManagerViewController* pane, QWidget* parent)
    : QTreeView(parent), pane_(pane)
{
    setObjectName("outlineView");
    setHeaderHidden(true);
    // Fits because sizeHint() derives the height from font and icon size, not from what the row
    // holds.
    setUniformRowHeights(true);
    setItemDelegate(new OVImageTextFieldCell(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click neither edits nor expands, as the pane connects doubleClicked to its own
    // action.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setExpandsOnDoubleClick(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // A closed group opens after half a second under a hovering drag, so that items can be dropped
    // inside.
    setAutoExpandDelay(500);
    setIconSize(QSize(OVImageTextFieldCell::kIconSize, OVImageTextFieldCell::kIconSize));
}

void OVProjectManagerOutlineView::drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The project row has a header look of its own under its text.
    if (index.isValid() && index.row() == 0 && !index.parent().isValid()) {
        // The band spans the viewport from x 0, covering the indentation too. It must be painted
        // before the base class draws the row, or it would hide the text.
        const QRect r(0, option.rect.y(), viewport()->width(), option.rect.height());
        const bool active = isActiveWindow();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, active ? QColor(231, 233, 241) : QColor(238, 238, 238));
        g.setColorAt(1, active ? QColor(215, 223, 233) : QColor(228, 228, 228));
        p->fillRect(r, g);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor::fromRgbF(0.8, 0.8, 0.8));
    }
    QTreeView::drawRow(p, option, index);
}

void OVProjectManagerOutlineView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
        // A key that arrives here during a rename must not remove the item from the project.
        if (state() == QAbstractItemView::EditingState) return QTreeView::keyPressEvent(e);
        if (!selectionModel() || selectionModel()->selectedRows().isEmpty()) gui_kit_beep();
        else if (QAction* a = pane_->paneAction(QStringLiteral("removeFilesAction"))) a->trigger();
        return;
    }
    QTreeView::keyPressEvent(e);
}

QMenu* OVProjectManagerOutlineView::menuForPosition(const QPoint& pos)
{
    const QModelIndex at = indexAt(pos);
    if (!at.isValid()) return nullptr;
    // A click outside the selection selects that row alone; one on a selected row keeps the whole
    // selection, so a command can act on several items.
    if (!selectionModel()->isRowSelected(at.row(), at.parent())) {
        selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    }
    if (state() == QAbstractItemView::EditingState) closePersistentEditor(currentIndex());
    auto* menu = new QMenu(this);
    menu->setObjectName("projectContextMenu");
    // The menu frees itself on closing, as popup() returns at once and contextMenuEvent() keeps no
    // pointer. The actions stay with the pane.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [key, action] : OVProjectManagerViewController::contextMenuItems()) {
        if (!key) {
            menu->addSeparator();
            continue;
        }
        // The pane's own actions, on as they are; one the pane lacks is not
        // offered (an item standing for nothing).
        if (QAction* a = pane_->paneAction(QString::fromLatin1(action))) {
            // Done now so that state and title fit the selection made above.
            kit_action_validate(a);
            menu->addAction(a);
        }
    }
    return menu;
}

void OVProjectManagerOutlineView::contextMenuEvent(QContextMenuEvent* e)
{
    if (QMenu* m = menuForPosition(e->pos())) m->popup(e->globalPos());
}

void OVProjectManagerOutlineView::startDrag(Qt::DropActions actions)
{
    // The base class returns only after the drop or a cancel, so the list lasts through
    // acceptDrop(), and clearing it leaves no node pointers behind.
    QTreeView::startDrag(actions);
    pane_->draggedItems().clear();
}
