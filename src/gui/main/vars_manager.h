// The Variables Manager: a window of its own with the table of every
// variable (check box, name, label, type, format, value label, notes) and
// a panel that edits the selected variables' properties. Edits wait until
// Apply, which types one command per change (label, recast, format, label
// values, and the rename last); leaving them unapplied asks first.
#pragma once
#include <QTableView>
#include <QWidget>
#include <functional>

#include "gui/main/var_search_filter.h"
#include "gui/main/vars_layout.h"
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class OVVariablesArrayController;
struct OVVariablesObject;
class OVVariablesEditorViewController;

class OVVariablesEditorView : public QTableView {
public:
    OVVariablesEditorView(OVVariablesEditorViewController* owner, QWidget* parent);
    OVVariablesArrayController* arrayController() const { return controller_; }
    std::vector<int> selectedRowsSorted() const;
    QStringList selectedVarnamesArray() const;
    std::vector<const OVVariablesObject*> selectedObjects() const;
    void moveSelection(int direction);
    // Rows at or past the number of variables leave the selection.
    void manageSelections();
    void headerClicked(int column);
    void restoreColumnDefaults();
    bool propertiesChangedAlertUp() const { return alert_up_; }
    // Prints the table (nothing without rows).
    void printDocument();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    OVVariablesEditorViewController* owner_;
    OVVariablesArrayController* controller_;
    std::vector<int> kept_;
    QStringList kept_names_;  // the variables of the rows kept
    bool alert_up_ = false;
    vars_layout_keeper columns_keeper_;
};

class OVVariablesEditorViewController : public OVHideShowVariablesViewController {
public:
    explicit OVVariablesEditorViewController(QWidget* parent);
    ~OVVariablesEditorViewController() override;
    QString name() const override;
    const char* searchTypeKey() const override { return "variablesEditorSearchType"; }
    const char* matchCaseKey() const override { return "variablesEditorMatchCase"; }
    const char* matchAnyKey() const override { return "variablesEditorMatchAny"; }
    OVVariablesEditorView* variableEditorView() const { return view_; }
    QLineEdit* searchField() const { return search_; }
    void populateVariableProperties();
    bool propertiesHaveChanged() const;
    bool applyAction();
    void resetData();
    void keepOrDropVariables(bool keep);
    void defineNotes();
    void defineNotesForData();
    void manageValueLabels();
    void createFormat();
    void copy();
    void sendTo();
    void setBusy(bool busy);

protected:
    std::vector<int> searchableColumns() const override;

private:
    void track();
    bool changeVarLabel();
    bool changeVarType();
    bool changeVarFormat();
    bool changeValueLabel();
    bool changeVarName();
    void withPendingEdits(std::function<void()> then);
    OVVariablesEditorView* view_;
    QLineEdit* search_;
    QLineEdit* name_;
    QLineEdit* label_;
    QComboBox* type_;
    QLineEdit* format_;
    QComboBox* value_label_;
    QLineEdit* notes_;
    QPushButton* create_format_;
    QPushButton* manage_labels_;
    QPushButton* manage_notes_;
    QPushButton* reset_;
    QPushButton* apply_;
    QToolButton* previous_;
    QToolButton* next_;
    bool name_changed_ = false, label_changed_ = false, type_changed_ = false, format_changed_ = false,
         value_label_changed_ = false;
    bool populating_ = false;
};

class OVVariablesEditorWindowController : public QWidget {
public:
    OVVariablesEditorWindowController();
    ~OVVariablesEditorWindowController() override;
    static OVVariablesEditorWindowController* sharedInstance();
    static OVVariablesEditorWindowController* existing();
    static void open();
    static void setEnabled_(bool on);
    OVVariablesEditorViewController* contentViewController() const { return content_; }
    // Apply (1000), Cancel (1001, Escape), Don't Apply (1002, Ctrl+D).
    static void propertyChangedAlert(QWidget* window, std::function<void(int)> done);

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    OVVariablesEditorViewController* content_;
    bool closing_ = false;
    vars_layout_keeper frame_keeper_;
};
