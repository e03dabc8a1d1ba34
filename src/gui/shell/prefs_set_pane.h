// Named preference sets managed by name: the "Saved Preferences" pane of
// the Preferences window (the list, Add, Replace, Delete, Apply, renaming
// in place) and the small save panel of the Preferences menu, which writes
// the current preferences under a name typed or picked from the list.
#pragma once
#include <QDialog>
#include <QStringList>
#include <QWidget>

#include "gui/shell/prefs_panes.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class OVPrefsSetPane : public OVPrefsPane {
public:
    explicit OVPrefsSetPane(QWidget* parent = nullptr);
    ~OVPrefsSetPane() override;
    // The pane of the open Preferences window, or null.
    static OVPrefsSetPane* current();
    static void saveNewSetting();

    void addAction();
    void replaceAction();
    void deleteAction();
    void applyAction();
    // Reloads the names from the folder, keeping the rows given selected.
    void reload(const QList<int>& select = {});
    QStringList names() const { return names_; }
    QList<int> selectedRows() const;
    void paneWillShow() override { reload(selectedRows()); }
    // The window's Cancel: the sets added while it was open (under the
    // names they have now) are removed again.
    void cancelPrefs();

private:
    void renamed(QTableWidgetItem* item);
    void selectionChanged();
    QTableWidget* tableView_;
    QPushButton* deleteButton_;
    QPushButton* applyButton_;
    QPushButton* replaceButton_;
    QStringList names_;
    QStringList added_;  // the sets added while the window is open
    bool loading_ = false;
    // Counts the reloads, so that one queued after a rename is dropped when
    // another came first (it would end an edit begun since).
    int reload_count_ = 0;
};

class OVPrefsSaveWindowController : public QDialog {
public:
    // Runs the panel modally.
    static void runPanel();
    void saveAction();
    void closeAction();
    bool saveFilename(const QString& name);

private:
    OVPrefsSaveWindowController();
    void reload();
    QTableWidget* tableView_;
    QLineEdit* nameField_;
    QStringList names_;
};
