// The editing view of a script: the window layer's Scintilla view with
// line numbers, bookmarks and fold markers in its margins, the margin
// colours of the current theme, the current-line highlight, the page
// guide, white-space and line-end marks, an info bar with the caret's
// position (and room for the split button at its right end) and the zoom.
// The view follows the editor's preferences while it lives; the zoom is the
// only setting it writes back.
#pragma once
#include <vector>
#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>

#include "gui/kit/kit_scintilla.h"

// The property of a pane of the editor window that titles the window
// itself while it has the keys (the project pane): the views then leave
// the window's edited mark alone.
inline constexpr char DOEDIT_TITLES_WINDOW[] = "ovTitlesWindow";

class QLabel;

// The line-ending modes of the component and what detection adds.
enum : int { DOEDIT_EOL_CRLF = 0, DOEDIT_EOL_CR = 1, DOEDIT_EOL_LF = 2, DOEDIT_EOL_MIXED = -1, DOEDIT_EOL_NONE = -2 };
// The line endings of the bytes: one mode, mixed, or none found.
int doedit_eol_mode(const char* s, size_t n);

class OVDoEditView : public OVScintillaView {
public:
    static constexpr int kBookmarkMarker = 0;
    static constexpr int kBookmarkMarginWidth = 16;
    static constexpr int kFoldMarginWidth = 16;
    static constexpr int kFoundIndicator = 8;
    static constexpr int kZoomMin = -10;
    static constexpr int kZoomMax = 20;

    explicit OVDoEditView(QWidget* parent = nullptr);
    ~OVDoEditView() override;

    // After the document has put a file's text in: save point, no undo,
    // the file's line endings, styles invalidated (lines are styled as shown).
    void didLoad();

    bool showHiliting() const override;
    bool highlightCurrentLine() const override;
    bool showLineNumbers() const;
    void layoutLineNumberWidth();
    void setShowCodeFolding(bool on);
    void setMarker(int marker, int symbol, const QColor& fore, const QColor& back);
    void setupLineNumberColors() override;
    void setupBookmarkColors();
    void setupCodeFoldingColors();

    // Line -1 stands for the caret's line.
    bool bookmarkPresent(long line) const;
    void bookmarkDelete(long line);
    void bookmarkAdd(long line);
    void bookmarkToggle(long line);
    // The next (or previous) bookmarked line after (before) the caret's,
    // wrapping round; the caret goes to its start. False when there is none.
    bool bookmarkFind(bool forward);
    // The lines that hold a bookmark, from 0, in order.
    std::vector<long> bookmarkLines() const;
    void nextBookmark() { bookmarkFind(true); }
    void previousBookmark() { bookmarkFind(false); }
    void toggleBookmark() { bookmarkToggle(-1); }
    // A click in a margin: in the bookmark margin Alt removes every
    // bookmark, Shift adds one, a plain click toggles the line's.
    void marginClicked(int margin, long line, Qt::KeyboardModifiers modifiers);

    void setHilightCurrentLine(bool on);
    void setPageGuide(bool on);
    void setShowWhiteSpaceCharacters(bool on) override;
    void showWhiteSpaceCharactersAction();
    void showEndOfLineAction();
    void makeTextBiggerAction();
    void makeTextSmallerAction();
    // The image name of the white-space toolbar item: "Show_selected" while
    // white space shows, else "Show".
    QString whiteSpaceToolbarImage() const;

    int zoom() const;
    // The zoom as a percentage of the default style's size, and its text "125%".
    int zoomPercent() const;
    QString zoomText() const { return QStringLiteral("%1%").arg(zoomPercent()); }
    void syncZoomFactor();
    void setZoomAsInt(int percent);

    // The line-break text of the component's line-ending mode.
    QByteArray EOLString() const;
    int determineEOLMode() const;

    // What a session's `state` shows of the view, a line each: the caret
    // and selection as LINE:COLUMN (lines from 1, byte columns from 0), the
    // line count, the widths of margins 0 to 2, the zoom with its
    // percentage, the modified flag, the line ends and the styled end.
    QString stateText() const;

    QLabel* infoBar() const { return info_bar_; }
    QAbstractButton* splitButton() const { return split_button_; }
    void setSplitButton(QAbstractButton* b);
    void positionSubViews();

    // Told when the zoom changes (the window's zoom box shows the text).
    std::function<void(const QString&)> onZoomText;
    // Told after a text change (the window revalidates its toolbar).
    std::function<void()> onTextDidChange;
    // Told after a text change too, for the find bar that watches the view
    // (its count of matches follows every edit, Undo and Redo included).
    std::function<void()> onTextChangedForFind;
    // Told when the text leaves its saved state or comes back to it (the
    // tab's modified mark).
    std::function<void()> onSavePointChanged;

    // Whether indicator 8 marks every match of the last search; a text
    // change clears the marks, a selection change has them made again
    // (onReHighlight) and cleared under the new selection.
    bool highlightedAllFound() const { return highlighted_all_found_; }
    void setHighlightedAllFound(bool on) { highlighted_all_found_ = on; }
    std::function<void()> onReHighlight;
    // Told after every selection change (the find bar's Replace All form).
    std::function<void()> onSelectionDidChange;

protected:
    // The context menu, for a click in the text and for one the view
    // itself is sent.
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void selectionDidChange() override;
    // Files dropped on the text go to the editor's drop actions.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void textDidChange(int lines_added);
    void didZoom();
    void savePointChanged();
    void viewFrameDidChange();
    void updateInfoBar();
    void observePreferences();
    QColor themeColour(const char* key) const;

    QLabel* info_bar_ = nullptr;
    QPointer<QAbstractButton> split_button_;
    bool highlighted_all_found_ = false;
    bool zooming_ = false;
};
