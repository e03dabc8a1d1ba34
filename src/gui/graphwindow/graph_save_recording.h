// The sheet that names a recording as it ends: a field for the name or
// path, Browse (a save panel for "grec" files, whose choice has already
// been asked about replacing), Save and Cancel. Save hands the file to the
// graph's RecorderEnd; Cancel keeps the recording unsaved and drops any
// close or editor stop that waited for it, as Escape and the window
// manager's close do.
#pragma once
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
struct ginfodf;

class OVGraphSaveRecordingWindowController : public QDialog {
    Q_OBJECT
public:
    // Shows the sheet on the graph's window for the context; it goes
    // once its outcome has been handled.
    static OVGraphSaveRecordingWindowController* beginSheetForWindow(QWidget* window, ginfodf* c);
    // The open sheet of a context, if any.
    static OVGraphSaveRecordingWindowController* sheetOf(const ginfodf* c);

protected:
    // Escape and the window manager's close end it as Cancel does.
    void reject() override;

private:
    OVGraphSaveRecordingWindowController(QWidget* parent, ginfodf* c);
    void sheetDidEnd(int code);
    void browseAction();

    ginfodf* gi_;
    bool overwrite_ = false;
    QLineEdit* editField_;
    QPushButton* saveButton_;
    QPushButton* browseButton_;
};
