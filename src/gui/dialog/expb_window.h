// The expression builder's window: a window-modal dialog over the dialog
// whose expression field asked for it, with the category tree, the item
// list, the description of the selected item, the expression being built
// with its keypad, and OK and Cancel. What the lists hold, say and insert
// is the catalogue's (expb_catalogue.h); the window only shows it.
//
// One builder is open at a time. It is a child of its dialog and closes
// when the dialog is hidden or closed, so that OK can never write into the
// field of a dialog that is gone.
#pragma once
#include <QDialog>
#include <QByteArray>
#include <QPointer>
#include <string>
#include <vector>

#include "gui/dialog/expb_catalogue.h"
#include "gui/main/vars_refresh.h"

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QStandardItemModel;
class QTreeView;
class expb_item_model;

class OVExpressionBuilder : public QDialog {
public:
    // The open builder, or null.
    static OVExpressionBuilder* sharedInstance();
    // A builder over dialog for field (either may be null: the builder
    // then has no output target); any other open builder closes first.
    static OVExpressionBuilder* openOver(QWidget* dialog, QLineEdit* field, const expb_flags& flags,
                                         void (*on_change)(void*), void* ctx);

    expb_mode mode() const { return mode_; }
    // The category index (row of the tree in use) selected, -1 for none.
    int currentCategoryIndex() const;
    // Selects the category of that index; false when the tree shows none.
    bool selectCategory(int index);
    // Selects the item of that row; false when there is none.
    bool selectItem(int row);
    // What a double click on the selected item does.
    void insertSelectedItem();
    void keypadAction(const QString& title);
    void okAction();
    void cancelAction();

    QLineEdit* expression() const { return expression_; }
    QTreeView* categories() const { return categories_; }
    QListView* items() const { return items_; }
    QPlainTextEdit* description() const { return description_; }
    const std::vector<std::string>& itemTexts() const;

    ~OVExpressionBuilder() override;

    // Makes the builder's expression the Variables pane's target, with that
    // title; the target it replaces comes back when the builder closes.
    void takeVariablesTarget(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    OVExpressionBuilder(QWidget* dialog);
    void buildTree(const expb_flags& flags);
    void categoryChanged();
    void itemChanged();
    void applyColours();
    void setVariablesTarget();
    void leaveVariablesTarget();

    QTreeView* categories_ = nullptr;
    QStandardItemModel* tree_model_ = nullptr;
    QLabel* category_ = nullptr;
    QListView* items_ = nullptr;
    expb_item_model* item_model_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* expression_ = nullptr;
    QPointer<QWidget> host_;
    QPointer<QLineEdit> target_;
    void (*on_change_)(void*) = nullptr;
    void* ctx_ = nullptr;
    expb_mode mode_ = EXPB_GENERAL;
    expb_tree_kind tree_ = EXPB_TREE_GENERAL;
    QByteArray target_title_;
    mw_exprbuild_req saved_target_{};
    bool holds_target_ = false;
};

// Registers the builder's script objects (expb/...) and the session verb
// `expbhost`, which opens the builder over a plain dialog with an
// expression field, with modes given or as a dialog's d_exp control asks:
// how sessions reach it without a dialog window.
void expb_install();
