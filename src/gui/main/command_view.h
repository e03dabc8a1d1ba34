// The Command pane: the prompt where commands are typed, recalled from the
// Review list and completed with Tab, and the funnel through which menus,
// the path bar and the panes hand commands to the engine (put into the
// pane and submitted, so that they show and run as if typed).
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_scintilla.h"

class QContextMenuEvent;
class QKeyEvent;

class OVCommandView : public OVScintillaView {
public:
    explicit OVCommandView(QWidget* parent);
    ~OVCommandView() override;
    static OVCommandView* sharedInstance();

    // Replaces the text, puts the cursor at its end and submits when asked.
    void enterCommandAsCString(const char* text, bool submit);
    void submitCStringCommand(const char* text) { enterCommandAsCString(text, true); }
    // Hands the text and Enter to the engine and empties the pane.
    void submit();
    // The lines submitted here that the engine has not taken yet (it runs
    // a command, or a question waits for its answer), oldest first; the
    // main window shows them, told by heldLinesChanged after a submit.
    std::vector<std::string> heldLines() const;
    static inline std::function<void()> heldLinesChanged;
    void smartInsertString(const QString& s);
    void smartInsertCString(const char* s);
    // Builds and submits the command that opens or runs the file: 1 done,
    // 0 cancelled or refused, -1 handed to an editor or not convertible.
    int outputFilename(const QString& path, const char* prefix, const char* suffix);
    void selectPreviousCommand();
    void selectNextCommand();
    void tabComplete();
    long recallPosition() const { return roc_; }
    const QString& pendingSuffix() const { return suffix_; }

    // The n-th most recent command of the Review list (1 = newest), or a
    // null string past the oldest; set by the main window.
    std::function<QString(long)> recall;
    // Runs a file by extension where the command is not a command (the
    // editor, a Viewer, a project); null leaves those refused.
    std::function<int(const QString& path, const QString& ext)> openElsewhere;
    // Shows a log, ovtx or help file in a new Viewer (1, or -1 when the
    // path has no form the engine takes); a test may put its own.
    std::function<int(const QString& path)> viewFile;

    // Read-only (and the focus to the Results) when hidden, editable again when shown.
    static void showPane(bool on, bool bringToFront = true);
    void setPaneEnabled(bool on);
    // One point larger or smaller (never below 5), kept in "commandFont".
    void makeTextBigger();
    void makeTextSmaller();
    // A trackpad pinch: the size times (1 + m), never below 5 points.
    void magnifyWithEvent(double m);

    bool showHiliting() const override;
    bool shouldBeepForBadBrace(QChar c) const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    const uint16_t owner_ = kit_owner_new();
    bool delegateKeyDown(QKeyEvent* e);
    void functionKey(int k);
    void showText(const QString& s);
    void setFontSize(double pt);
    void loadFont();

    long roc_ = 0;
    QString cached_;
    bool has_cached_ = false;
    QString suffix_;
};

// A path or text put between double quotes for a command: "$" and "`" get
// a backslash, a text holding a line break or "\"'" is refused (false).
bool mw_quoted_command_text(const QString& s, QString* out);

// The engine's entry points to the pane.
void mw_cmd_insert_text(const char* text);
int mw_cmd_text_len();
void mw_submit_command();
void mw_cmd_set_text(const char* bytes, int count);
void mw_cmd_show(int on);
void mw_cmd_show_front();
