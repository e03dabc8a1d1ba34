// The project manager pane beside the script editor: one project's tree
// (the project node, its groups and file references), the filter and
// search field over it, the selection kept across filtering, and the
// pane's actions (opening, running, the project file's new, open, save
// and close, and the editing actions), enabled as the selection allows.
// Every editor window has one pane; a project is shown in at most one.
#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "bridges/project/proj_model.h"
#include "gui/shell/file_disk_check.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QModelIndex;
class QTimer;
class QToolButton;
class OVDoEditWindowController;
class OVProjectEditor;
class OVProjectManagerOutlineView;
class OVProjectProperties;
class OVProjectTreeModel;

class OVProjectManagerViewController : public QWidget {
    Q_OBJECT
public:
    explicit OVProjectManagerViewController(OVDoEditWindowController* wc, QWidget* parent = nullptr);
    ~OVProjectManagerViewController() override;

    // The store new projects are opened in (the Java store; a unit puts a
    // stand-in).
    static const proj_store_ops* storeOps;

    OVDoEditWindowController* windowController() const { return wc_; }
    OVProjectManagerOutlineView* outlineView() const { return outline_view_; }
    OVProjectTreeModel* treeModel() const { return model_; }
    QLineEdit* searchField() const { return search_field_; }
    QWidget* filterBox() const { return filter_box_; }
    QLabel* noFilterResultsView() const { return no_filter_results_view_; }
    QWidget* propertiesContainer() const { return properties_container_; }

    // ---- the project
    proj_manager* projectManager() const { return project_manager_.get(); }
    // Sets the project shown (null: none, an empty pane); a project joins
    // the registry of open projects and leaves it when replaced.
    void setProjectManager(std::shared_ptr<proj_manager> m);
    // The model's tree rebuilt from the store and shown again.
    void reloadData();
    void syncProjectState();
    // The pane's colours as its window gains or loses the keys.
    void windowDidChangeKey(bool key);

    // ---- tree
    const proj_tree_node* rootNode() const;
    const proj_tree_node* projectNode() const;
    bool isItemProjectNode(const proj_tree_node* n) const;
    // The node of a row of the outline (rows of the expanded tree, from 0).
    const proj_tree_node* nodeAtRow(int row) const;
    int rowOfNode(const proj_tree_node* n) const;
    std::vector<const proj_tree_node*> selectedNodes() const;
    std::vector<int> selectedRows() const;
    int rowCount() const;

    // ---- expansion (the stored flags follow the user's clicks only)
    void expandItemWithoutToggle(const proj_tree_node* n, bool expand_children);
    void expandItem(const proj_tree_node* n);

    // ---- filter and search
    bool isFiltered() const;
    void populateFilteredNode();
    bool refilterChildren(const proj_tree_node* n) const;
    void refilterItem(const proj_tree_node* n);
    void performSearch(bool forwards);
    void showNoFilterResults(bool show);
    void searchTypeAction(int type);
    proj_search_settings searchSettings() const;
    bool wasFiltered() const { return was_filtered_; }
    // How often the filtered tree was built for the field's text.
    int filterRebuilds() const { return filter_rebuilds_; }

    // ---- selection
    // The row selected, or a negative value when the node has no row.
    int selectTreeNode(const proj_tree_node* n);
    void selectIndexPaths(const std::vector<proj_path>& paths, bool extend);

    // ---- drags (what the tree model hands over)
    std::vector<const proj_tree_node*>& draggedItems() { return dragged_items_; }
    bool acceptDrop(const QMimeData* data, const proj_tree_node* parent, int child_index);
    // Whether such a drop would be taken (the drag's feedback while it moves).
    bool validateDrop(const QMimeData* data, const proj_tree_node* parent, int child_index) const;
    void renameItem(const proj_tree_node* n, const QString& name);
    // The edits and the properties box (made by installEditActions).
    OVProjectEditor* editor() const { return editor_; }
    OVProjectProperties* properties() const { return properties_; }

    // ---- editing (menu actions; their enabling is validateAction's)
    void addFilesAction();
    void addDirectoryAction();
    void addNewFileAction();
    void newGroupAction();
    void newGroupFromSelectionAction();
    void removeFilesAction();
    void relinkAction();
    void showInFinderAction();

    // ---- opening items, running and the project file
    void doubleClickAction();
    void openInDofileEditorAction();
    void executeDofileAction();
    bool isDocumentEdited() const;
    // Whether the store wrote the project's file (looking at nothing on disk).
    bool saveProject();
    // A user's save: a project file another program changed or removed
    // since the pane read or wrote it asks first (file_disk_check); done
    // (when given) hears whether the file was written.
    void saveProjectChecked(std::function<void(bool saved)> done = {});
    // The window became active: a project file changed on disk asks
    // whether to reload it, one removed is reported.
    void checkDiskOnActivation();
    // The project read again from its file (its unsaved changes go).
    bool reloadProjectFromDisk();
    // The pane's Close Project: asks first while the project has unsaved
    // changes (Save saves and closes, Discard Changes closes, Cancel keeps).
    void closeProject();
    // The project closed without a question (answered elsewhere).
    void closeProjectNow();
    // The question before an edited project goes: true when nothing needs
    // asking; else false, and done gets true once the project may go
    // (saved, or its changes dropped) or false to keep it (Cancel, or a
    // save that failed).
    bool askToCloseProject(std::function<void(bool)> done);
    bool validateAction(const QString& name, int tag, QString* title) const;
    QAction* paneAction(const QString& name, int tag = -1) const;
    // The context menu's items, top to bottom (an empty name a rule).
    static const std::vector<std::pair<const char*, const char*>>& contextMenuItems();

    // The window that shows the project (bringing a window when asked);
    // null when there is none.
    static OVDoEditWindowController* controllerForProjectManager(std::shared_ptr<proj_manager> m);
    static OVProjectManagerViewController* paneShowing(const QString& project_path);
    static bool openProjectWithFileName(const QString& path);
    static bool newProjectWithFileName(const QString& path);
    // Before quitting: true when no project needs asking; false when the
    // questions run and reply gets the answer.
    static bool projectManagersShouldTerminate(bool reply, std::function<void(bool)> answer);

signals:
    // The selection changed, by the user or by code (the properties box
    // follows it).
    void selectionDidChange();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildSearchMenu();
    void updateSearchToolTip();
    void searchTextChanged();
    void selectionChanged();
    QAction* addPaneAction(const QString& name, std::function<void()> fn, int tag = -1);
    void installOpenActions();
    // The editing actions (adding, moving, removing, renaming) and the
    // properties box join here.
    void installEditActions();
    void openInEditor(const QString& path);

    void noteDisk();
    void checkDisk(bool before_save, std::function<void(bool go_on)> then);

    OVDoEditWindowController* wc_;
    std::shared_ptr<proj_manager> project_manager_;
    // The project's file as the pane last read or wrote it.
    QString disk_path_;
    file_disk_stamp disk_;
    bool disk_was_there_ = false;
    file_disk_stamp disk_aside_;  // the file as it was when its question was put aside
    bool disk_asking_ = false;
    OVProjectManagerOutlineView* outline_view_ = nullptr;
    OVProjectTreeModel* model_ = nullptr;
    QWidget* filter_box_ = nullptr;
    QLineEdit* search_field_ = nullptr;
    QToolButton* search_menu_button_ = nullptr;
    QMenu* search_menu_ = nullptr;
    QLabel* no_filter_results_view_ = nullptr;
    QWidget* properties_container_ = nullptr;
    QTimer* filter_timer_ = nullptr;
    bool is_expanding_ = false;
    bool was_filtered_ = false;
    int filter_rebuilds_ = 0;
    std::vector<const proj_tree_node*> dragged_items_;
    OVProjectEditor* editor_ = nullptr;
    OVProjectProperties* properties_ = nullptr;
};
