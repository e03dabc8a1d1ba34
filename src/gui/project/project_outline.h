// The project tree as the pane draws it: the item model over the model's
// outline tree (full or filtered), the outline view with its header look
// for the project row, rename editing that selects the name before its
// extension, Delete, Escape and the context menu of the pane's commands,
// and the item cell (icon by file type, name, a missing file in red).
#pragma once
#include <QAbstractItemModel>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>

struct proj_tree_node;
class OVProjectManagerViewController;

// What a drag out of the tree carries besides the files' URLs: the mark of
// a drag from a project tree, with no data (the nodes stay with the pane).
inline constexpr const char* PROJ_ITEMS_MIME = "application/x-orvel-project-items";

// Roles beside the name (display and edit) and the icon (decoration).
enum proj_item_role : int {
    PROJ_ROLE_MISSING = Qt::UserRole + 1,  // a file whose path names no file
    PROJ_ROLE_TYPE,                        // 0 file, 1 group, 2 project
    PROJ_ROLE_DIMMED,                      // the project with unsaved changes
};

class OVProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit OVProjectTreeModel(OVProjectManagerViewController* pane);

    // The tree shown: its root's children are the top rows (none: no rows).
    void setRoot(const proj_tree_node* root);
    const proj_tree_node* root() const { return root_; }
    const proj_tree_node* nodeAt(const QModelIndex& i) const;
    QModelIndex indexOf(const proj_tree_node* n) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    OVProjectManagerViewController* pane_;
    const proj_tree_node* root_ = nullptr;
};

// The icon of a file by its type as the MIME database names it; groups and
// the project have icons of their own.
QIcon proj_file_icon(const QString& path);
QIcon proj_group_icon();
QIcon proj_project_icon();

class OVImageTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kIconSize = 16;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // The text's place right of the icon strip.
    static QRect titleRectForBounds(const QRect& frame, bool has_icon);
};

// The part of a name a rename selects at first: the text before the last
// dot, or all of it without an extension; {start, length}.
std::pair<int, int> proj_rename_selection(const QString& name);

class OVProjectManagerOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit OVProjectManagerOutlineView(OVProjectManagerViewController* pane, QWidget* parent);
    // The context menu of the pane's commands, for the row at pos (none
    // below the last row).
    QMenu* menuForPosition(const QPoint& pos);

protected:
    void drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void startDrag(Qt::DropActions actions) override;

private:
    OVProjectManagerViewController* pane_;
};
