// The text view of the program's command and script text, over the
// Scintilla component: byte-addressed ranges in the program's string
// encoding (UTF-8), a completion list whose entries are separated by "\",
// smart blanks around an inserted word, and the hooks a subclass overrides
// for syntax colouring and brace beeps.
#pragma once
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QListWidget;

struct OVByteRange {
    long location = 0;
    long length = 0;
};

class OVScintillaView : public QsciScintilla {
public:
    static constexpr char kCompletionSeparator = '\\';
    static constexpr int kCompletionRows = 10;
    static constexpr int kCompletionMaxEntries = 2000;

    explicit OVScintillaView(QWidget* parent = nullptr);

    // A malloc'ed NUL-terminated copy of the text, cut to max - 1 bytes when
    // max > 0 (never inside a character); null when none can be made.
    char* cStringCopyWithMaxLength(long max) const;
    long length() const;  // in bytes
    QString substringWithRange(OVByteRange r) const;
    OVByteRange selectedRange() const;
    QList<OVByteRange> selectedRanges() const;
    void setSelectedRange(OVByteRange r);
    void replaceCharactersInRange(OVByteRange r, const QString& s);
    void setCString(const char* s);
    void insertCText(const char* s);
    void insertText(const QString& s);
    void setString(const QString& s) { setText(s); }
    QString string() const { return text(); }
    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool on) { setReadOnly(!on); }
    void setHScrollBarVisible(bool on);
    void setVScrollBarVisible(bool on);
    void setLineWrapped(bool on);
    void setViewFont(const QFont& f);

    // The syntax colours again from the preferences (none while
    // showHiliting answers false).
    void setupSyntaxColor();
    bool autoCompleteVisible() const;
    // Shows the entries of the "\"-separated list, sorted, at most ten rows
    // high and the first kCompletionMaxEntries of them, matched without
    // regard to case against the typed bytes before the cursor.
    void showAutocomplete(long typed, const char* list);
    // The list widget while it shows (named after the view, "/completion"), else null.
    QListWidget* completionList() const;
    // The blanks a word needs around the range: " " or "" for each side.
    void smartInsertForString(const QString& s, OVByteRange r, QString* before, QString* after) const;

    virtual bool showHiliting() const { return false; }
    virtual bool shouldBeepForBadBrace(QChar c) const;

    // Told when the user picks an entry of the completion list.
    std::function<void(const QString&)> onAutoCSelected;

private:
    long bytePos(int line, int index) const;
};
