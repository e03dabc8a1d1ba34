// The File menu's own actions: the Open panel, the dataset Save and Save As
// panels, Do, New project, inserting a file name and changing the working
// folder. Each ends in a command handed to the Command pane, which submits
// it as if typed (`use`, `save`, `saveold`, `do`, `cd` ...); nothing here
// reads or writes a file.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

// The Command pane's file opener, filled by the main window: the word, a
// blank, the quoted path and the suffix submitted as typed (no word: the
// command by the path's extension); 1 done, 0 cancelled or refused, -1
// handed elsewhere. And its insertion of text at the caret.
struct shell_command_pane {
    std::function<int(const QString& path, const char* prefix, const char* suffix)> output_filename;
    std::function<void(const QString& text)> smart_insert;
    std::function<void()> show;  // shown, editable and given the keys
};
void shell_set_command_pane(shell_command_pane pane);
void shell_show_command_pane();
// 0 when no pane is there.
int shell_output_filename(const QString& path, const char* prefix, const char* suffix);

// The script editor's side of the Open panel: opens a file it reads in a
// tab and answers true; until the editor is there, it opens none.
using shell_editor_opener = std::function<bool(const QString& path, uint32_t encoding)>;
void shell_set_editor_opener(shell_editor_opener open);

class OVFileMenuDelegate {
public:
    static OVFileMenuDelegate* sharedInstance();
    OVFileMenuDelegate();
    ~OVFileMenuDelegate();
    OVFileMenuDelegate(const OVFileMenuDelegate&) = delete;
    OVFileMenuDelegate& operator=(const OVFileMenuDelegate&) = delete;

    // Takes the File menu over: its Open, Save and Save As items, and the
    // items it adds (Open Recent, Do, Filename, Change Working Directory,
    // New Project).
    void awakeFromNib(QMenu* fileMenu);
    QMenu* openRecentMenu() const { return open_recent_; }
    QAction* fileNewMenuItem() const { return file_new_; }

    // The Open panel: several files, the Open filter list at the type
    // chosen last, encodings; each chosen file is handed on.
    static void openAndOutputFilename(const QString& title, const QString& prompt, const char* prefix);
    // The same panel restricted to the extensions, in the program encoding.
    static void openAndOutputFilename(const QString& title, const QString& prompt, const QStringList& fileTypes,
                                      const char* prefix);
    // Each file in turn: the editor's, else the Command pane's; an answer
    // of 0 there stops the rest.
    static void outputFilesFromPanel(const QStringList& files, const char* prefix, uint32_t encoding);
    // Save (saveAs false) or Save As of the dataset: true when a command
    // was submitted, false when the user cancelled.
    static bool saveAndOutputFilename(bool saveAs);
    // The Open panel's file-type index, kept until the program quits.
    static int openPanelTypeIndex();

    void doFile();
    void newProject();
    void filename();
    void changeWorkingDirectory();
    bool validateMenuItem(QAction* a) const;

private:
    QMenu* open_recent_ = nullptr;
    QAction* file_new_ = nullptr;
};
