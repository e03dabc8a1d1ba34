// The small windows kept for the whole run that other parts fill and run:
// the help lookup and help search windows (OK enabled while the field holds
// text) and the Translate window (input file, output file, line size of
// 40 to 255; OK only with both file names).
#pragma once
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class OVAlertPanels {
public:
    static OVAlertPanels* sharedInstance();
    OVAlertPanels();
    ~OVAlertPanels();
    OVAlertPanels(const OVAlertPanels&) = delete;
    OVAlertPanels& operator=(const OVAlertPanels&) = delete;

    QDialog* lookupDialog() const { return lookup_; }
    QDialog* searchDialog() const { return search_; }
    QDialog* translateDialog() const { return translate_; }

    // OK of the Translate window: ends its run with the button's tag when
    // both names are there, else a critical sheet says they must be.
    void translateOKButtonAction();
    // A browse button: the file chosen goes into the field, which takes
    // the focus; the window's OK follows whether the field holds text.
    void modalDialogBrowseButtonAction(QLineEdit* field, QDialog* window, const QStringList& types);
    void translateSaveDialogBrowseButtonAction(QLineEdit* field);

private:
    QDialog* text_window(const char* name, const char* title_key);
    QPointer<QDialog> lookup_, search_, translate_;
};
