// A script document of the editor: one per open script. It decides which
// files the editor opens, decodes their bytes (UTF-8 first, otherwise an
// encoding the user picks, marking the document converted), writes the
// text back beside the file and renames it over, knows whether it has
// unsaved changes, and runs the script or its selected lines through the
// Command pane (doedit_run.cpp). The text lives in its views; index 0 of
// the list is the primary view. The windows, tabs and splits that show a
// document fill the hooks below.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "gui/kit/kit_scintilla.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/file_disk_check.h"

class OVDoEditView;
class QWidget;

class OVDoEditDocument : public OVEditorDocument {
public:
    enum ChangeKind { ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2 };
    enum SaveOperationType { SaveOperation = 0, SaveAsOperation = 1, SaveToOperation = 2, AutosaveOperation = 3 };
    // The variants of an execution (the sender's tag).
    enum { DoOrRunDo = 0, DoOrRunRun = 1, DoOrRunToEnd = 2 };
    // The file error codes an open reports: 4 and 260 say the file is not
    // there; FileReadNotRegularError a FIFO, a device or a folder.
    enum { FileNoSuchFileError = 4, FileReadUnknownError = 256, FileReadNoPermissionError = 257,
           FileReadNoSuchFileError = 260, FileReadTooLargeError = 263, FileReadNotRegularError = 264 };

    static QString preferenceName() { return QStringLiteral("Do-file Editor"); }
    static const QStringList& readableTypes();
    static const QStringList& unreadableTypes();
    static const QStringList& writableTypes() { return readableTypes(); }
    // A fresh copy each call: readable then unreadable types, without "txt".
    static QStringList knownOrvelTypes();
    static const QStringList& openFileTypes();
    static bool isNativeType(const QString& extension);
    static uint64_t defaultEncoding();

    // False, doing nothing, for one of the unreadable types (by the
    // lowercased extension); otherwise opens the path and answers true.
    static bool openAndShowDocumentWithFilename(const QString& path, uint64_t encoding);
    // An untitled document without a path; otherwise the open document of
    // that file brought forward, or the file read into a new one (a missing
    // file gives an empty document bound to the path). Null when the file
    // could not be opened (a critical alert has said why).
    static OVDoEditDocument* createNewDocumentWithPath(const QString& path, uint64_t encoding);
    // Reads a file into a new document (not yet shown): null with *error
    // the file error code when it cannot be read.
    static OVDoEditDocument* documentWithContentsOfFile(const QString& path, uint64_t encoding, int* error);

    // Shows a new document in an editor window (its tab selected); filled
    // by the editor's windows. Without it documents stay unshown.
    static std::function<void(OVDoEditDocument*)> displayDocument;
    // Hands the command word and the file to the Command pane, which
    // quotes the path and submits the line as if typed: 1 when submitted
    // (the shell's pane unless a test puts its own).
    static std::function<int(const QString& path, const char* word)> submitCommand;
    // Shows a file link (the path in double quotes) in the first Viewer,
    // or a new one when none is open (a test may put its own).
    static std::function<void(const QByteArray&)> showInViewer;
    // Told of the accessory of the not-UTF-8 alert before it runs (its
    // pop-up "doeditEncodingPopUp"), so that a test can pick an encoding.
    static std::function<void(QWidget*)> onEncodingAlert;
    // Whether the interface is out of its normal state (a graph being
    // edited): the executions are disabled then. None: never.
    static std::function<bool()> inputBlocked;

    OVDoEditDocument();
    ~OVDoEditDocument() override;
    OVDoEditDocument(const OVDoEditDocument&) = delete;
    OVDoEditDocument& operator=(const OVDoEditDocument&) = delete;

    QString fileType() const { return QStringLiteral("do"); }
    // The stored encoding; 0 stands for (and is stored as) the default.
    uint64_t encoding() const { return encoding_ ? encoding_ : defaultEncoding(); }
    void setEncoding(uint64_t e) { encoding_ = e ? e : defaultEncoding(); }
    uint64_t saveEncoding() const { return save_encoding_; }
    void setSaveEncoding(uint64_t e) { save_encoding_ = e; }

    OVDoEditView* textView() const { return views_.isEmpty() ? nullptr : views_.first(); }
    const QList<OVDoEditView*>& textViews() const { return views_; }
    // The first view added takes the text read before it existed.
    void addTextView(OVDoEditView* v);
    void removeTextView(OVDoEditView* v);
    // The view (one of the document's) becomes the primary one.
    void setPrimaryView(OVDoEditView* v);
    // Text read while no view exists yet (UTF-8).
    // The text while no view holds it (a file still to be read is read now).
    const QByteArray& sourceCode() const;

    bool wasConverted() const { return converted_; }
    // Yes also renames the document "name_[converted]" (a blank instead of
    // "_" when the name holds one) and drops its file, so that the next
    // save asks for a name.
    void setWasConverted(bool on);
    bool isProcessing() const { return processing_; }
    void setProcessing(bool on);
    void orvelNotBusy() { setProcessing(false); }

    QString filePath() const override { return path_; }
    void setFilePath(const QString& path);
    // The file's name, "Untitled N" while there is none, unless set.
    QString displayName() const override;
    void setDisplayName(const QString& name);
    void showFront() override;
    void canCloseDocument(std::function<void(bool)> answer) override;

    bool isDocumentEdited() const;
    void updateChangeCount(ChangeKind kind);

    // Decodes the bytes (asking for an encoding when they are not valid in
    // the document's) into the primary view, or keeps them for the first
    // view. Reading never fails.
    bool readFromData(const QByteArray& bytes);
    // The bytes to write: the text with a line break appended when it has
    // none at its end, in `encoding`. False (*out empty) when a character
    // cannot be held by it.
    bool dataRepresentation(QByteArray* out) const;
    // Saves to the file, asking a name when there is none; Save As always
    // asks. True when written. saveDocument looks at nothing on disk: a
    // user's save goes through saveDocumentChecked.
    bool saveDocument();
    bool saveDocumentAs();
    // A user's Save: a file another program changed or removed since it
    // was read or written here asks first (file_disk_check), and done
    // (when given) hears whether the file was written, once answered.
    void saveDocumentChecked(std::function<void(bool saved)> done = {});
    // On the window's activation or the tab's selection: a file changed
    // outside asks whether to reload it, one removed is reported.
    void checkDiskOnActivation();
    // Reads the file again into the views (the changes made here go, the
    // line the caret was on stays): false, nothing changed, when it
    // cannot be read.
    bool reloadFromDisk();
    // Writes beside the path and renames over it; a Save or Save As takes
    // `saveEncoding` first. False, with an alert and nothing changed, when
    // the text does not fit the encoding or the write fails.
    bool saveToPath(const QString& path, SaveOperationType op);

    // Do (0), Run (1) or Do-to-end (2) of the whole script or its selected lines.
    void doOrRun(int tag);
    // The file to execute for the byte range (empty: the whole script, or
    // its saved file when unedited); empty when none could be written.
    QString makeTempFile(OVByteRange r);
    // Shows the saved file in a Viewer; an edited or untitled script only alerts.
    void preview();
    // The menu item of an execution: its title key and whether it is enabled.
    bool validateDoOrRun(int tag, QString* titleKey) const;
    bool validatePreview() const;

    // The window that holds the document (sheets go there); none: the
    // application's.
    std::function<QWidget*()> window;
    // Told when processing starts and ends (the tab shows a spinner).
    std::function<void(bool)> onProcessingChanged;
    // Told when the display name changes (the tab's title).
    std::function<void()> onDisplayNameChanged;
    std::function<void()> onShowFront;
    // The window's save question; without one a document may always close.
    std::function<void(std::function<void(bool)>)> onCanClose;

private:
    bool decodeInto(const QByteArray& bytes, QByteArray* utf8);
    void giveTextToView(const QByteArray& utf8);
    // A UTF-8 file is not kept in memory until a view takes it: the view
    // reads it in pieces (so that the file's text is never held twice), or,
    // when the file changed since it was checked, the whole file is read
    // as before. False when the file could not be read at all.
    bool streamFileToView();
    bool loadPendingFile();
    // The file as this document read or wrote it last.
    void noteDisk(const file_disk_stamp& s);
    void doOrRunNow(int tag);
    void checkDisk(bool before_save, std::function<void(bool go_on)> then);

    QList<OVDoEditView*> views_;
    QByteArray source_;
    // A checked UTF-8 file waiting for its view: its size and change time.
    struct pending_file {
        bool pending = false;
        long long size = 0;
        long long mtime_ns = 0;
    } pending_;
    uint64_t encoding_ = 0;
    uint64_t save_encoding_ = 0;
    bool converted_ = false;
    bool processing_ = false;
    QString path_;
    mutable int untitled_number_ = 0;  // 0 until an untitled name is first shown
    QString display_name_;
    file_disk_stamp disk_;
    bool disk_was_there_ = false;
    file_disk_stamp disk_aside_;  // the file as it was when its question was put aside
    bool disk_asking_ = false;
    // Questions answered later hold it weakly: a document gone meanwhile
    // is not reached.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The temporary file of the editor's executions ("<tmp>/SD<pid>.000000",
// the next counter when that name is taken): created exclusively with mode
// 0600 and afterwards rewritten only while it is still the same file. The
// path, or empty when it could not be written whole.
QString doedit_write_exec_file(const QByteArray& bytes);

// Opens the editor on the file at the path (UTF-8), or on a new untitled
// document for null.
void doed_open_path(const char* path);
