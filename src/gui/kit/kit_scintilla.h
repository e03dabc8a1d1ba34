// The text view of the program's command and script text, over the
// Scintilla component: byte-addressed ranges in the program's string
// encoding (UTF-8), the command-language lexer with its keyword lists and
// word tests, the syntax colours painted from the preferences and repainted
// when they change, brace highlights, a kill-and-yank buffer, Meta-key
// bindings, a completion list whose entries are separated by "\", smart
// blanks around an inserted word, and the hooks a subclass overrides for
// syntax colouring and brace beeps.
//
// Positions, lengths and ranges are byte offsets into the UTF-8 text as the
// component counts them; line numbers start at 0.
#pragma once
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

class QListWidget;
class QMimeData;
class OVSyntaxLexer;

// The local files a drag carries, in its order (none for other data).
QStringList kit_dropped_files(const QMimeData* m);

struct OVByteRange {
    long location = 0;
    long length = 0;
    bool operator==(const OVByteRange& o) const { return location == o.location && length == o.length; }
};

// A syntax style as the preferences keep it: "fore back bold italics",
// e.g. "#00008b #ffffff 1 0".
struct OVSyntaxStyle {
    QColor fore = Qt::black;
    QColor back = Qt::white;
    bool bold = false;
    bool italics = false;
};
QString ov_syntax_style_text(const OVSyntaxStyle& s);
// False (and *s untouched) for a text that is not such a style.
bool ov_syntax_style_from_text(const QString& text, OVSyntaxStyle* s);
// "#rrggbb" of a preference, or the fallback when it holds none.
QColor ov_pref_colour(const char* key, const QColor& fallback);

class OVScintillaView : public QsciScintilla {
public:
    static constexpr char kCompletionSeparator = '\\';
    static constexpr int kCompletionRows = 10;
    static constexpr int kCompletionMaxEntries = 2000;
    // The component's style numbers outside the lexer's.
    static constexpr int kDefaultStyle = 32;
    static constexpr int kLineNumberStyle = 33;
    static constexpr int kBraceLightStyle = 34;
    static constexpr int kBraceBadStyle = 35;

    // The preferences the view paints from; a subclass may answer others.
    enum SettingsKey {
        SelectedTextBackgroundColorKey, InsertionPointColorKey, BackgroundColorKey, SyntaxPlainTextKey,
        SyntaxKeywordsKey, SyntaxStringsKey, SyntaxCompoundStringsKey, SyntaxNumbersKey, SyntaxOperatorsKey,
        SyntaxCommentsKey, SyntaxMacrosKey, SyntaxFunctionsKey, SyntaxBraceMatchKey, SyntaxUnmatchedBraceKey,
        SettingsKeyCount
    };
    virtual const char* settingsKey(SettingsKey k) const;

    explicit OVScintillaView(QWidget* parent = nullptr);
    ~OVScintillaView() override;

    // A component message; the lexer's own ones (SCI_SETLEXER 31, the
    // keyword sets, message 5000 with a word test) are answered here.
    long sendMessage(unsigned msg, unsigned long w = 0, long l = 0);
    long sendMessage(unsigned msg, unsigned long w, const char* l);
    // The component's own call, after which a change it made has been
    // told (see heldBackChangeBefore).
    template <typename... A>
    long SendScintilla(unsigned int msg, A&&... a) const
    {
        if (msg == SCI_SETDOCPOINTER) tellHeldBackChanges();
        const long r = QsciScintillaBase::SendScintilla(msg, std::forward<A>(a)...);
        tellHeldBackChanges();
        return r;
    }
    OVSyntaxLexer* syntaxLexer() const { return lexer_; }

    // A malloc'ed NUL-terminated copy of the text, cut to max - 1 bytes when
    // max > 0 (never inside a character); null when none can be made.
    char* cStringCopyWithMaxLength(long max) const;
    long length() const;  // in bytes
    long lengthFromLine(long line) const;
    // The text of the range; "" for an empty, negative or outside range.
    QString substringWithRange(OVByteRange r) const;
    QString substringFromIndex(long i) const { return substringWithRange({i, length() - i}); }
    QString substringToIndex(long i) const { return substringWithRange({0, i}); }
    // The whole text's bytes (empty for an empty document) and a range's
    // bytes up to the first NUL.
    QByteArray textData() const;
    QByteArray textDataWithRange(OVByteRange r) const;
    OVByteRange selectedRange() const;
    QList<OVByteRange> selectedRanges() const;
    bool hasSelection() const { return selectedRange().length != 0; }
    void setSelectedRange(OVByteRange r);
    void addSelectedRange(OVByteRange r);
    // The first range replaces the selection, the others are added; an
    // empty list leaves the selection alone.
    void setSelectedRanges(const QList<OVByteRange>& ranges);
    void replaceCharactersInRange(OVByteRange r, const QString& s);
    // Replaces the text by the bytes as they are (UTF-8 from a file, NULs
    // included), without passing through a QString; no undo step is kept.
    void setTextData(const QByteArray& bytes);
    // The same in pieces, for a text too big to hold twice: begin (room
    // for size bytes made at once, so that no piece moves what is in),
    // the pieces in order, end (the notice of the whole insertion).
    void beginTextData(qsizetype size);
    static constexpr qsizetype kTextDataSlack = 64 * 1024;
    void appendTextData(const char* bytes, qsizetype n);
    void endTextData();
    void setCString(const char* s);
    void insertCText(const char* s);
    void insertText(const QString& s);
    void appendText(const QString& s);
    void setString(const QString& s) { setText(s); }
    QString string() const { return text(); }
    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool on) { setReadOnly(!on); }
    void setHScrollBarVisible(bool on);
    void setVScrollBarVisible(bool on);
    void setLineWrapped(bool on);
    bool isLineWrapped() const;
    virtual void setShowWhiteSpaceCharacters(bool on);
    void setShowNonPrintingLineBreak(bool on);
    long lineCount() const;
    double lineHeight() const;
    void setSavePoint();
    void beginUndoAction();
    void endUndoAction();
    bool isTextModified() const;
    long currentPos() const;
    long currentLine() const;
    long positionBefore(long pos) const;
    long positionAfter(long pos) const;
    // Negative lines go to line 0.
    void gotoLine(long line);
    void scrollToCaret();
    // The byte at the position, 0 beyond the end.
    int characterAtIndex(long pos) const;

    // The line numbers a byte range covers (location = first line, length
    // = last - first); without eol a range ending at a line's start does not
    // count that line.
    OVByteRange rangeOfLinesForRange(OVByteRange r, bool eol) const;
    OVByteRange currentSelectedLines() const { return rangeOfLinesForRange(selectedRange(), false); }
    // The bytes of those whole lines, plus one line-end byte with eol.
    OVByteRange lineRangeForRange(OVByteRange r, bool eol = false) const;

    // Takes the other view's document (a split view); the reference is
    // given back by removeDocPointer.
    void setDocPointerFromView(OVScintillaView* other);
    void removeDocPointer();

    void setViewFont(const QFont& f);
    const QFont& viewFont() const { return font_; }
    // The syntax colours again from the preferences (plain black on white
    // while showHiliting answers false); styles are invalidated, and the
    // lines are styled again as they are shown.
    void setupSyntaxColor();
    void setSyntaxStyleProperty(int style, const QColor& fore, const QColor& back, const QFont& font, int size,
                                bool bold, bool italics);
    // The style from a style preference, on the background preference.
    void setStyle(int style, const char* key);

    // The brace before the caret, else at it; -1 for none; *opposite its
    // partner (-1 for none).
    long findMatchingBraceAtCaret(long* opposite) const;
    // Highlights the brace at the caret and its partner (or the brace alone
    // as unmatched): whether there was a brace.
    bool braceMatch();
    // The text of the last Meta+K, empty before the first.
    const QString& yankString() const { return yank_; }

    bool autoCompleteVisible() const;
    // Shows the entries of the "\"-separated list, sorted, at most ten rows
    // high and the first kCompletionMaxEntries of them, matched without
    // regard to case against the typed bytes before the cursor.
    void showAutocomplete(long typed, const char* list);
    // The list widget while it shows (named after the view, "/completion"), else null.
    QListWidget* completionList() const;
    // The blanks a word needs around the range: " " or "" for each side.
    void smartInsertForString(const QString& s, OVByteRange r, QString* before, QString* after) const;
    // Puts the caret at the position and inserts the text there with the
    // blanks it needs against its neighbours.
    void smartInsertStringAt(const QString& s, long position);

    virtual bool showHiliting() const { return false; }
    virtual bool highlightCurrentLine() const { return false; }
    virtual bool shouldBeepForBadBrace(QChar c) const;
    // Called by setupSyntaxColor after the styles were cleared.
    virtual void setupLineNumberColors() {}

    // Told when the user picks an entry of the completion list.
    std::function<void(const QString&)> onAutoCSelected;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // After every selection change: caret width, caret line, braces.
    virtual void selectionDidChange();

private:
    void addKeyBinding(int key, int modifiers, int command);
    bool killLine();
    // The component's own notice of an insertion or deletion costs a scan
    // of the whole text before it (it works out a character offset for
    // assistive tools). While no such tool listens, the view asks only for
    // the notice before each change and sends the notice after it itself,
    // with the same type, position, length, text and lines added, once the
    // change is done: before the next change, when the event that made it
    // has been handled, when one of the view's own editing calls returns,
    // at the next update or paint, and at the latest when the event loop
    // turns again.
    void heldBackChangeBefore(int position, int type, int length);
    void tellHeldBackChange();
    void selectChangeNotices();

public:
    // Sends every view's notice of a change held back as above.
    static void tellHeldBackChanges();

private:
    struct HeldBackChange {
        bool held = false;
        int position = 0;
        int type = 0;
        int length = 0;
        long lines = 0;
        long doc_length = 0;
    };
    bool heldBackChangeDone() const;
    HeldBackChange held_;
    // What a text given in pieces restores at its end.
    struct TextDataLoad {
        long undo = 0, mask = 0, lines = 0;
        qsizetype added = 0;
    } load_;
    std::string held_text_;
    QTimer held_timer_;

    OVSyntaxLexer* lexer_ = nullptr;
    QFont font_;
    bool has_font_ = false;
    bool brace_matched_ = false;
    QString yank_;
    void* shared_doc_ = nullptr;
};

// The single-pane flavour: no margins, and file names dropped on it are
// typed into the text, separated by blanks.
class OVScintillaTextView : public OVScintillaView {
public:
    explicit OVScintillaTextView(QWidget* parent = nullptr);
    // Inserts the names at the position, in their order, as one undo step.
    void didDropFilenames(long position, const QStringList& names);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};
