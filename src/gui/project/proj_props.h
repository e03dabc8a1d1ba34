// The properties box under the project tree: the selected items' name
// (editable), kind, whether a file is kept relative to the project file or
// by its absolute path, the stored and the full path, and the buttons that
// relink a file and show it in the file manager. It can be hidden; it
// slides in and out at the pane's bottom edge.
#pragma once
#include <QWidget>

#include "gui/project/proj_props_state.h"

class OVProjectEditor;
class OVProjectPanePort;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

class OVProjectProperties : public QWidget {
public:
    // The box fills container, which it shows and hides.
    OVProjectProperties(OVProjectPanePort* pane, OVProjectEditor* editor, QWidget* container);

    // Shows what the pane's selection is (the pane calls it whenever its
    // selection or a selected item changes).
    void refresh();
    const proj_props_state& state() const { return state_; }

    // Shows or hides the box, storing the choice for every editor window.
    void showProperties(bool show);
    void togglePropertiesAction() { showProperties(container_->isHidden()); }
    bool isShown() const { return !container_->isHidden(); }
    // The pane's button that shows and hides the box; the box keeps its
    // icon in step and shows itself as the preference says.
    void setToggleButton(QAbstractButton* b);

    void locationPopupAction(int item);
    void relinkAction();
    void showInFinderAction();

    QLineEdit* fileNameField() const { return name_; }
    QLineEdit* fileTypeField() const { return type_; }
    QComboBox* locationPopupButton() const { return location_; }
    QLineEdit* locationField() const { return relative_; }
    QLineEdit* fullPathField() const { return full_; }
    QPushButton* relinkButton() const { return relink_; }
    QPushButton* showInFinderButton() const { return reveal_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void nameEdited();
    void showLocation(proj_props_location loc, bool enabled);
    OVProjectPanePort* pane_;
    OVProjectEditor* editor_;
    proj_props_state state_;
    QLineEdit* name_;
    QLineEdit* type_;
    QComboBox* location_;
    QLineEdit* relative_;
    QLineEdit* full_;
    QPushButton* relink_;
    QPushButton* reveal_;
    QWidget* container_;
    QAbstractButton* toggle_ = nullptr;
    bool filling_ = false;
};
