// The value-label manager: every value-label set of the dataset as a tree
// (sets, and under each its values and texts), and the two sheets that
// define a whole set and add, change or remove one value. Each action is a
// typed "label define" or "label drop" command; the tree rebuilds when the
// value labels change.
#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class OVTextViewField;

struct OVLabelObject {
    QByteArray labname;
    int index = -1;  // the entry's position in its set; -1 for a set
    bool expanded = false;
};

class OVLabelDialog : public QDialog {
public:
    OVLabelDialog();
    ~OVLabelDialog() override;
    static OVLabelDialog* openDialog();
    // A number, ".", or ".a" to ".z"; non-integers pass.
    static bool validateValue(const QString& text, double* out);
    void reloadData();
    QTreeWidget* outlineView() const { return outline_; }
    // The selected node: its set's name and entry index (-1 for a set);
    // false when nothing is selected.
    bool selectedNode(QByteArray* set, int* index) const;
    void dropValueLabelAction();
    void closeAction();

private:
    void selectionChanged();
    QTreeWidget* outline_;
    QPushButton* buttons_[5];
};

// The set sheet: a new set, or a whole set edited as a list of values.
class OVDialogValueLabelDialog : public QDialog {
public:
    OVDialogValueLabelDialog(QWidget* parent, const QByteArray& name);  // empty name: a new set
    struct entry {
        QString value, label;
    };
    std::vector<entry> values;
    int adding = -1;
    void addValueAction();
    void dropValueAction();
    void applyAction();
    void okAction();
    // The define command of the rows, or empty when nothing can be defined.
    QString defineCommand(bool replace) const;
    bool hasUnAppliedChanges(int row) const;

private:
    void reloadTable();
    void rowSelected();
    void define(bool replace, bool force);
    void removeUnappliedRow();
    void validate();
    bool create_;
    QLineEdit* name_;
    QTableWidget* table_;
    QLineEdit* value_;
    OVTextViewField* label_;
    QPushButton* new_;
    QPushButton* delete_;
    QPushButton* apply_;
    QPushButton* ok_;
};

// The value sheet: one value of the manager's selected set.
class OVDialogValueDialog : public QDialog {
public:
    // modify: the selected entry's text; otherwise a new value.
    OVDialogValueDialog(QWidget* parent, const QByteArray& set, int index);
    void okAction();

private:
    void submit(bool modify);
    QByteArray set_;
    bool edit_;
    QLineEdit* value_;
    QLineEdit* label_;
    QPushButton* ok_;
};

// Opens the manager when none is open.
void mw_open_label_dialog();
// "%10.0g" of the set's value, blanks trimmed.
QString mw_label_value_text(double value);
