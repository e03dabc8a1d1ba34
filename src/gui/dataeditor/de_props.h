// The Data Editor's properties pane: a two-column outline (name | value)
// of the selected variables and of the dataset, below the variables list.
// The variables shown are those selected in the focused view, the grid or
// the variables list, whichever changed its selection last. In edit mode
// the selected row's value is edited in place, and an edit never touches
// the dataset: it is typed as a command with echo (rename, label variable,
// recast, format, label values, label data, notes), and the pane shows the
// new value once the command has run. The groups a user opens and closes
// are kept in the preferences.
#pragma once
#include <QPointer>
#include <QTreeView>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class OVDataEditorGridView;
class QAbstractItemView;
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QToolButton;

class OVDEPropertiesOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit OVDEPropertiesOutlineView(QWidget* parent = nullptr);
    ~OVDEPropertiesOutlineView() override;

    // The grid becomes the focused view; its selection changes are followed.
    void setGridView(OVDataEditorGridView* grid);
    OVDataEditorGridView* gridView() const { return grid_; }
    // The variables list and how to read its selection as dataset
    // positions; it becomes the focused view each time its selection
    // changes.
    void setVariablesView(QAbstractItemView* list, std::function<std::vector<int32_t>()> selected);
    QAbstractItemView* variablesView() const { return list_; }
    void setFocusedView(QObject* view);
    QObject* focusedView() const { return focused_; }

    // The focused view's selection, ascending dataset positions; the single
    // one, or -1 unless exactly one is selected.
    std::vector<int32_t> selectedVarnumIndexes() const;
    int32_t selectedVarnumIndex() const;

    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    // Every value read again, the note rows rebuilt.
    void reloadData();
    void updateNotes();

    QStandardItem* variablesNode() const { return variables_; }
    QStandardItem* datasetNode() const { return dataset_; }

    // The rows in sight, "name | value", two blanks per level.
    Q_INVOKABLE QStringList scriptLines() const;
    // The row n of what scriptLines shows (column 0), or an invalid index.
    QModelIndex shownRow(int n) const;

protected:
    // A click on a row hands the keys to its editor.
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Escape in an editor gives up the edit: the keys go back to the rows.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QStandardItem* addChild(QStandardItem* parent, const char* name, const char* key, bool container, bool editable,
                            int cell);
    void buildTree();
    void restoreExpanded();
    void rememberExpanded(const QModelIndex& index, bool open);
    void updateValues(QStandardItem* parent);
    void rebuildNotes(QStandardItem* notes, int32_t v);
    QString valueOf(const QStandardItem* item) const;
    bool rowIsLive(const QStandardItem* item) const;
    bool shouldBeginEditing(const QStandardItem* item) const;
    // The editor of the current row in edit mode (none otherwise).
    void openEditor(bool focus);
    void closeEditor();
    void commit(QStandardItem* item, const QString& text);
    void rowButton(QStandardItem* item);

    QStandardItemModel* model_;
    // The names of the variables the rows show, as the last reload read them.
    QStringList shownNames_;
    QStandardItem* variables_ = nullptr;
    QStandardItem* dataset_ = nullptr;
    QStandardItem* variablesNotes_ = nullptr;
    QStandardItem* datasetNotes_ = nullptr;
    QStandardItem* filename_ = nullptr;
    OVDataEditorGridView* grid_ = nullptr;
    QAbstractItemView* list_ = nullptr;
    std::function<std::vector<int32_t>()> listSelection_;
    QObject* focused_ = nullptr;
    QMetaObject::Connection listConnection_;
    QMetaObject::Connection gridConnection_;
    QPointer<QWidget> editor_;  // the current row's editor and its row
    QPersistentModelIndex editorIndex_;
    QPointer<QWidget> keys_;  // the open editor's part that takes the keys
    std::vector<int32_t> selCache_;  // the selection while a reload reads it
    bool selCached_ = false;
    bool editable_ = false;
    bool restoring_ = false;
};

// The pane: a title bar with the previous and next arrows over the
// outline, and the handle by which the side pane's divider is dragged.
class OVDEPropertySheetController : public QWidget {
    Q_OBJECT
public:
    explicit OVDEPropertySheetController(QWidget* parent = nullptr);
    ~OVDEPropertySheetController() override;
    OVDEPropertiesOutlineView* outlineView() const { return outline_; }
    QLabel* splitViewThumb() const { return thumb_; }
    void setVariablesView(QAbstractItemView* list, std::function<std::vector<int32_t>()> selected);
    void updateArrows();
    // Steps the variables list's selection to the next (or previous) row.
    void selectNextVariable(bool forward);

private:
    OVDEPropertiesOutlineView* outline_;
    QToolButton* previous_;
    QToolButton* next_;
    QLabel* thumb_;
    QAbstractItemView* list_ = nullptr;
    QMetaObject::Connection listConnection_;
};

// The script objects of the pane: "click DataEditor/outlineView N" selects
// the N-th row in sight (from 0), "click … N disclose" opens or closes it.
void de_props_install_script();
