// The Snapshots window of the Data Editor: one at most, non-modal, fading
// in and out. It lists the engine's snapshots (number, label, time, the
// dataset file they were taken from) and turns each action into a
// snapshot command typed for the engine: save with a label asked in a
// sheet, label, restore and erase. It never touches a snapshot itself; the
// list is read again after every command.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class OVDataEditorWindowController;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The commands the window types. False when the label cannot be put on a
// command line (a line break, or a double quote followed by a single one).
bool de_snapshot_save_command(const QString& label, QString* out);
bool de_snapshot_label_command(int number, const QString& label, QString* out);
// "snapshot erase _all" when every listed one is chosen, else the chosen
// numbers in the order given.
QString de_snapshot_erase_command(const std::vector<int>& chosen, size_t listed);

class OVSnapshotsViewController : public QWidget {
    Q_OBJECT
public:
    explicit OVSnapshotsViewController(QWidget* window);

    void reloadData();
    void tableViewSelectionDidChange();
    void addAction();
    void removeAction();
    void labelAction();
    void restoreAction();
    // The label sheet's buttons: OK is 1.
    void dialogButtonAction(int tag);
    const std::vector<int>& list() const { return list_; }
    QTableWidget* tableView() const { return table_; }
    QDialog* labelDialog() const { return label_dialog_; }

private:
    void labelEdited(QTableWidgetItem* item);
    std::vector<int> selectedNumbers() const;

    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* label_ = nullptr;
    QPushButton* restore_ = nullptr;
    QTableWidget* table_ = nullptr;
    QDialog* label_dialog_ = nullptr;
    QLineEdit* label_field_ = nullptr;
    std::vector<int> list_;
    bool filling_ = false;
};

class OVSnapshotsWindowController : public QWidget {
    Q_OBJECT
public:
    static const char* preferenceName() { return "Snapshots"; }
    static OVSnapshotsWindowController* sharedInstance(bool make);
    static void show();
    static void close();
    static void reloadData();
    OVSnapshotsViewController* viewController() const { return view_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    OVSnapshotsWindowController();
    OVSnapshotsViewController* view_ = nullptr;
    bool closing_ = false;
};

// The Data Editor's snapshotsAction item; the script objects
// Snapshots/labelDialog/<outlet> and the session verbs desnap_select ROW...
// (rows from 1), desnap_edit ROW TEXT (the label cell edited) and
// desnap_counter N (the counter as the window reads it; 0 the engine's).
void de_snapshots_install_actions(OVDataEditorWindowController* data_editor);
void de_snapshots_install();
