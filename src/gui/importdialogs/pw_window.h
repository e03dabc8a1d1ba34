// The power and sample-size method chooser: an outline of the four trees
// of categories, the methods of the selected category (and all below it)
// as buttons narrowed by a search field, and a press that opens the
// method's dialog. One window, made on the first request and kept.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "gui/kit/kit_dialog_files.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QTreeWidget;

class OVPowerDialogViewController : public QWidget {
    Q_OBJECT
public:
    static OVPowerDialogViewController* sharedInstance();
    // Shows the shared window in front (the built-in dialog's opening).
    static void open();

    void searchAction();
    // Whether text holds every blank-separated term of the search, ignoring case.
    static bool isSearchTermsInString(const QString& search, const QString& text);
    // Opens method n's dialog.
    void buttonAction(int n);
    // The dialogs asked for since the last call: "name|instance|message -> rc".
    static std::vector<std::string> callsTake();

    // The methods shown, with their files and whether each is offered.
    std::vector<kit_dialog_entry> dialogEntries() const;

protected:
    bool event(QEvent* e) override;

private:
    OVPowerDialogViewController();
    // Each shown method on or off as its dialog file is there or not.
    void refreshMethods();
    void showMethodState(QListWidgetItem* item);
    void populateTree();
    void selectionChanged();

    QSplitter* split_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QListWidget* collection_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* no_methods_ = nullptr;
    std::vector<int> content_;
    bool has_content_ = false;
};
