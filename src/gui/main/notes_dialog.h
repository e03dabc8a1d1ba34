// The notes dialog: the numbered notes of the dataset or of one variable
// (the characteristics note1, note2 ... of the owner, with the highest
// number in note0), added, replaced, dropped and renumbered through typed
// "notes" commands. One at a time, as the application's modal window; the
// engine keeps running under it.
#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QPushButton;
class QTableWidget;
class OVTextViewField;

class OVNotesDialog : public QDialog {
public:
    explicit OVNotesDialog(int vidx);
    ~OVNotesDialog() override;
    static OVNotesDialog* openDialog();
    int notesCount() const { return static_cast<int>(indexes_.size()); }
    int notesMaxValue() const;
    QString noteStringFromIndex(int n) const;
    QString owner() const;
    void reloadData();
    void addAction();
    void dropAction();
    void renumberAction();
    void applyAction();
    void closeAction();

private:
    void selectionChanged();
    void fillTable();
    int vidx_;
    std::vector<int> indexes_;
    bool adding_ = false;
    QTableWidget* view_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* renumber_;
    QPushButton* apply_;
    OVTextViewField* edit_;
};

// Opens the notes of variable vidx (from 1), or of the dataset with 0, when
// no notes dialog is open; 0.
int mw_open_notes_dialog(int vidx);
// Every " TS " of the text becomes the date and the time between blanks.
QString mw_notes_timestamp(const QString& text, const QString& date, const QString& time);
