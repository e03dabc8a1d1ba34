// The script view's search engine on texts a session cannot set up
// cheaply: regular expressions with groups and empty matches, byte
// positions past multi-byte characters, replacements that change the
// selection's length.
#include <QTest>

#include "gui/doedit/doedit_find.h"
#include "gui/doedit/doedit_install.h"
#include "gui/doedit/doedit_view.h"
#include "gui_units.h"

namespace {

using Base = QsciScintillaBase;

// Copies the view's bytes out. SCI_GETTEXT ends what it writes with a NUL and counts that byte in
// the length it is given, so the buffer is one byte longer than the text and left() cuts the NUL
// off again. An empty view is answered without asking the component.
QByteArray text_of(const OVDoEditView& v)
{
    const long n = v.length();
    QByteArray out(static_cast<int>(n), '\0');
    if (n > 0) {
        QByteArray buf(static_cast<int>(n) + 1, '\0');
        const_cast<OVDoEditView&>(v).SendScintilla(Base::SCI_GETTEXT, static_cast<unsigned long>(n + 1), buf.data());
        out = buf.left(static_cast<int>(n));
    }
    return out;
}

// Sets a test's starting point. The undo history is emptied so that a later SCI_UNDO takes back
// the replacement under test and not the text itself, and the caret goes to byte 0 with nothing
// selected, because finds and single replaces depend on the selection.
void set_text(OVDoEditView& v, const char* s)
{
    v.SendScintilla(Base::SCI_SETTEXT, 0UL, s);
    v.SendScintilla(Base::SCI_EMPTYUNDOBUFFER);
    v.SendScintilla(Base::SCI_SETSEL, 0UL, 0L);
}

// The marked ranges as "from-to" words.
QByteArray marks(OVDoEditView& v)
{
    QByteArray out;
    const unsigned long ind = OVDoEditView::kFoundIndicator;
    // SCI_INDICATOREND gives the end of the run that holds the position, whether that run is
    // marked or not, so the walk goes from run to run and writes down the marked ones.
    for (long at = 0; at < v.length();) {
        const long end = v.SendScintilla(Base::SCI_INDICATOREND, ind, at);
        if (v.SendScintilla(Base::SCI_INDICATORVALUEAT, ind, at)) out += QByteArray::number(at) + '-' + QByteArray::number(end) + ' ';
        // An end that does not lie past the position would keep the loop in one place for good.
        if (end <= at) break;
        at = end;
    }
    return out.trimmed();
}

// A regular expression, case ignored, matching anywhere.
const doedit_search_options kRegex{true, false, DOEDIT_MATCH_ANYWHERE};

}  // namespace

class DoEditFindTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { doedit_register_defaults(); }

    void flagsFollowTheOptions()
    {
        struct row {
            bool regex, match_case;
            int match_type, flags;
        };
        // A match type outside the known ones, such as 7, adds no flag and acts like 0. The other
        // switches are combined with it by OR.
        const row rows[] = {
            {false, false, 0, 0},
            {false, false, 1, Base::SCFIND_WORDSTART},
            {false, false, 2, Base::SCFIND_WHOLEWORD},
            {false, false, 7, 0},
            {false, true, 2, Base::SCFIND_WHOLEWORD | Base::SCFIND_MATCHCASE},
            {true, false, 0, 0x600000},
            {true, true, 1, 0x600000 | Base::SCFIND_WORDSTART | Base::SCFIND_MATCHCASE},
        };
        for (const row& r : rows) QCOMPARE(doedit_search_flags(r.regex, r.match_case, r.match_type), r.flags);
    }

    void markingCountsMatchesButNoEmptyOnes()
    {
        OVDoEditView v;
        set_text(v, "Ab ab xab ab");
        // The matches start at bytes 0, 3, 7 and 10. Matching case drops the "Ab" at 0 and whole
        // words drop the one inside "xab" at 7, which leaves the two counted further down.
        QCOMPARE(doedit_find_highlight_all(&v, "ab", {}), 4L);
        QCOMPARE(marks(v), QByteArray("0-2 3-5 7-9 10-12"));
        doedit_clear_find_indicators(&v);
        QCOMPARE(doedit_find_highlight_all(&v, "ab", {false, true, DOEDIT_MATCH_WHOLE_WORD}), 2L);
        QCOMPARE(marks(v), QByteArray("3-5 10-12"));
        doedit_clear_find_indicators(&v);
        // An empty match ends the marking before anything is marked.
        QCOMPARE(doedit_find_highlight_all(&v, "x*", kRegex), 0L);
        QCOMPARE(marks(v), QByteArray());
    }

    void positionsAreBytesPastWideCharacters()
    {
        OVDoEditView v;
        // The two accented letters take two bytes each, so "ab" is the sixth character but starts
        // at byte 6: 2 + 1 + 2 + 1.
        set_text(v, "\xc3\xa9t\xc3\xa9 ab");
        doedit_find_request r;
        r.text = "ab";
        r.highlight_all = true;
        QCOMPARE(doedit_find(&v, r), 1L);
        QCOMPARE(v.selectedRange(), (OVByteRange{6, 2}));
        // A search text with a wide character is found as its bytes.
        r.text = "\xc3\xa9";
        // The selection stood at 6 to 8, past both matches, so the find went round to the one at
        // byte 0. The count takes in both matches, while the selected one bears no mark.
        QCOMPARE(doedit_find(&v, r), 2L);
        QCOMPARE(v.selectedRange(), (OVByteRange{0, 2}));
        QCOMPARE(marks(v), QByteArray("3-5"));
    }

    void regularExpressionReplacementsUseTheGroups()
    {
        OVDoEditView v;
        set_text(v, "ab cb db");
        // The group takes a, c and d in turn, and "\1" in the replacement puts each of them back
        // between the angle brackets.
        QCOMPARE(doedit_replace(&v, "(.)b", "<\\1>", true, false, kRegex), 3L);
        QCOMPARE(text_of(v), QByteArray("<a> <c> <d>"));
        // A plain search takes the pattern's characters as they stand.
        set_text(v, "a.b axb");
        // As a regular expression "a.b" would match "axb" too and the count would be 2.
        QCOMPARE(doedit_replace(&v, "a.b", "!", true, false, {}), 1L);
        QCOMPARE(text_of(v), QByteArray("! axb"));
    }

    void emptyMatchesAreSteppedPast()
    {
        struct row {
            const char* text;
            const char* pattern;
            const char* with;
            const char* result;
        };
        // The end of the text takes no replacement of its own: "abc" gets no trailing dash and the
        // empty text stays empty. In "xxa" the empty match right after "xx" is passed over, so one
        // dash results. The last row needs steps of whole characters, as a step of one byte would
        // put a dash inside a letter.
        const row rows[] = {
            // An empty match next to the last replacement is part of it.
            {"abc", "x*", "-", "-a-b-c"},
            {"xxa", "x*", "-", "-a"},
            {"axxb", "x*", "-", "-a-b"},
            {"", "x*", "-", ""},
            {"\xc3\xa9\xc3\xa9", "x*", "-", "-\xc3\xa9-\xc3\xa9"},
        };
        for (const row& r : rows) {
            OVDoEditView v;
            set_text(v, r.text);
            doedit_replace(&v, r.pattern, r.with, true, false, kRegex);
            QCOMPARE(text_of(v), QByteArray(r.result));
        }
    }

    void replaceAllInTheSelectionKeepsToIt()
    {
        OVDoEditView v;
        set_text(v, "a a a a a");
        v.setSelectedRange({2, 5});  // "a a a"
        // Bytes 2 to 7 hold the matches at 2, 4 and 6. Each grows by two bytes, so the selection's
        // length goes from 5 to 11.
        QCOMPARE(doedit_replace(&v, "a", "bbb", true, true, {}), 3L);
        QCOMPARE(text_of(v), QByteArray("a bbb bbb bbb a"));
        // The selection grew with the replacements.
        QCOMPARE(v.selectedRange(), (OVByteRange{2, 11}));
        // One undo brings back all three replacements, so they must form a single undo action.
        v.SendScintilla(Base::SCI_UNDO);
        QCOMPARE(text_of(v), QByteArray("a a a a a"));
        // Without a selection in-selection means the whole text.
        v.setSelectedRange({0, 0});
        QCOMPARE(doedit_replace(&v, "a", "", true, true, {}), 5L);
        QCOMPARE(text_of(v), QByteArray("    "));
    }

    void singleReplaceTakesTheMatchAtOrAfterTheSelection()
    {
        OVDoEditView v;
        set_text(v, "ab ab ab");
        // With a bare caret nothing is replaced, even though a match starts right there.
        QCOMPARE(doedit_replace(&v, "ab", "X", false, false, {}), 0L);
        v.setSelectedRange({1, 1});
        // The selection covers the "b" at byte 1. The match at 0 starts before it, so the one at 3
        // is taken, and the caret ends behind the new "X" at 4.
        QCOMPARE(doedit_replace(&v, "ab", "X", false, false, {}), 1L);
        QCOMPARE(text_of(v), QByteArray("ab X ab"));
        QCOMPARE(v.currentPos(), 4L);
        // An empty search text replaces nothing.
        v.setSelectedRange({0, 2});
        QCOMPARE(doedit_replace(&v, "", "X", true, false, {}), 0L);
    }

    void aTextChangeClearsTheMarks()
    {
        OVDoEditView v;
        set_text(v, "ab ab");
        doedit_find_request r;
        r.text = "ab";
        r.highlight_all = true;
        // Without selecting, the find leaves both matches marked, so the change that follows has
        // marks to clear.
        r.select = false;
        QCOMPARE(doedit_find(&v, r), 2L);
        QVERIFY(v.highlightedAllFound());
        v.SendScintilla(Base::SCI_INSERTTEXT, 0UL, "z");
        QVERIFY(!v.highlightedAllFound());
        QCOMPARE(marks(v), QByteArray());
    }
};

int run_doedit_find_units(int argc, char** argv)
{
    DoEditFindTest t;
    // qExec returns the number of failed tests, so 0 means that all passed.
    return QTest::qExec(&t, argc, argv);
}

#include "doedit_find_qtest.moc"
