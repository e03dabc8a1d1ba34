// The Variables pane: the table of the dataset's variables (name, label
// and, on request, type, format and value label) with its search field,
// stacked above the Properties pane in one container. Clicking a row's
// arrow, a double-click, the space key or the context menu send the
// selected names to the insertion target; keep and drop are typed as
// commands after an OK.
#pragma once
#include <QStringList>
#include <QTableView>

#include "gui/main/vars_layout.h"
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class OVSplitView;
class QToolButton;
class OVVariablesArrayController;
struct OVVariablesObject;

class OVVariablesView : public QTableView {
public:
    explicit OVVariablesView(QWidget* parent);
    ~OVVariablesView() override;
    OVVariablesArrayController* arrayController() const { return controller_; }
    const OVVariablesObject* variablesObjectAt(int row) const;
    std::vector<int> selectedRows() const;
    std::vector<const OVVariablesObject*> selectedObjects() const;
    // The names of the selected rows in row order, joined by single blanks.
    QString selectedNames() const;
    // The dataset position of the single selected row's variable; -1 otherwise.
    int selectedAdjustedIndex() const;
    bool typeSelectionThenEnter(bool submit);
    void keep();
    void drop();
    void copy();
    void sendVarlist();
    void toggleColumn(int column);
    void restoreColumnDefaults();
    // Keeps the columns' order, widths and visibility for the next pane.
    void saveColumnLayout();
    // Header clicks cycle ascending, descending, dataset order.
    void headerClicked(int column);
    // The row and column under the mouse, -1 when none.
    int mouseOverRow() const { return hover_row_; }
    int mouseOverCol() const { return hover_col_; }
    // The look of a row's arrow (vars_icons.h): only the hovered row has one.
    int arrowStateAt(int row) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void keepOrDrop(bool keep);
    OVVariablesArrayController* controller_;
    std::vector<int> kept_;  // the selected rows while the rows reload
    bool layout_kept_ = false;  // off while the stored layout is read
    vars_layout_keeper columns_keeper_;
    int hover_row_ = -1, hover_col_ = -1;
    void setHover(int row, int col);
};

class OVVariablesViewController : public QWidget {
public:
    explicit OVVariablesViewController(QWidget* parent);
    ~OVVariablesViewController() override;
    static OVVariablesViewController* sharedInstance();
    OVVariablesView* variablesView() const { return view_; }
    QLineEdit* searchField() const { return search_; }
    void setSearchPredicate();
    void showNoFilterResults(bool show);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    OVVariablesView* view_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* no_results_ = nullptr;
};

class OVVariablesContainerViewController : public QWidget {
public:
    explicit OVVariablesContainerViewController(QWidget* parent);
    ~OVVariablesContainerViewController() override;
    static OVVariablesContainerViewController* sharedInstance();
    OVVariablesViewController* variablesViewController() const { return vars_; }
    QWidget* propertySheetController() const { return props_; }
    QToolButton* variablePropertiesButton() const { return button_; }
    // On: the Properties pane is collapsed.
    void toggleAction();
    void restoreState();

private:
    OVVariablesViewController* vars_;
    QWidget* props_;
    OVSplitView* split_;
    bool split_connected_ = false;
    QToolButton* button_;
};

// Builds the container (the main window's Variables slot) and connects the
// engine's refresh and the variable commands' windows.
QWidget* mw_variables_container_new();
