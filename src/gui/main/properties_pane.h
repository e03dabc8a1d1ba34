// The Properties pane below the Variables pane: the properties of the
// selected variables and of the dataset as an outline of rows (a group
// row, then its rows; "Notes" rows followed by one row per note). While
// unlocked, the selected row's setting is edited in place, and each edit
// is typed as a command (rename, label, recast, format, label values,
// notes, label data); the "…" button of a row opens its dialog.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>

class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class OVVariablesView;

class OVVariablePropertiesOutlineView;

class OVVariablesPropertySheetController : public QWidget {
public:
    OVVariablesPropertySheetController(OVVariablesView* variables, QWidget* parent);
    ~OVVariablesPropertySheetController() override;
    static OVVariablesPropertySheetController* sharedInstance();
    bool isEditable() const;
    void setEditable(bool on);
    QTreeWidget* outlineView() const;
    void reloadData();
    void updateDataNode();
    void updateNotes();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    // The rows as a session reads them: each row's name and its editor.
    std::string scriptEditors() const;

private:
    void rebuild();
    // What the row's setting is edited with while unlocked: a line, a
    // drop-down (combo), and the "…" button of its dialog (more).
    struct row_editor {
        bool line = false, combo = false, more = false;
    };
    row_editor editorOf(QTreeWidgetItem* item) const;
    // focus: the row was chosen now, so its editor takes the keys.
    void rowSelected(bool focus);
    void commit(QTreeWidgetItem* item, const QString& text);
    // An in-place edit ends: its editor (the box of its row) closes and
    // the keys go back to the Command pane; the text is committed to the
    // row the box still stands in, and to nothing once that row is gone.
    void finishEdit(QWidget* box, const QString& text);
    // The row's setting box taken away (the view deletes it later).
    void dropBox(QTreeWidgetItem* item);
    // The row whose setting box is box; none once a reload dropped it.
    QTreeWidgetItem* rowOfBox(const QWidget* box) const;
    void rowButton(QTreeWidgetItem* item);
    QString settingOf(const QString& group, const QString& name, int note) const;
    void arrows(int segment);
    OVVariablesView* variables_;
    QTreeWidget* outline_;
    // The names of the variables the rows show, as the last rebuild read them.
    QStringList shownNames_;
    QToolButton* lock_;
    QToolButton* previous_;
    QToolButton* next_;
    bool editable_ = false;
};

// The pane for the Variables pane's table.
QWidget* mw_properties_pane_new(OVVariablesView* variables, QWidget* parent);
// A dataset's size as the pane shows it: bytes below 1,024, then K and M
// with two decimals.
QString mw_properties_size_text(double bytes);
// What the property panes show of the dataset and of notes, read afresh at
// each call. A row of the "Data" group by its name ("Filename", "Full
// Path", "Label", "Notes", "Variables", "Observations", "Size", "Memory",
// "Sorted by"; "" for others).
QString mw_properties_data_value(const QString& name);
// The notes of dataset position v (0: the dataset): how many are numbered
// (0 for a negative v or a count above 9,999), the text of note n, and
// "1 note", "N notes" or "" for the non-empty ones.
int mw_properties_note_max(int v);
QString mw_properties_note_text(int v, int n);
QString mw_properties_notes_summary(int v);
// The Previous and Next variable arrows of a properties pane's bar, made in
// bar (the caller places and connects them).
void mw_properties_arrows_new(QWidget* bar, QToolButton** previous, QToolButton** next);
