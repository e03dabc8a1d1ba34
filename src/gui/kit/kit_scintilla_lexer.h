// The command-language lexer of the editor views: the component asks it to
// style the lines it is about to show (from the first unstyled line to the
// last one in sight), and it runs the scanner over them, line by line,
// keeping each line's end state and fold level in the component.
//
// A jump far down paints its page at once, from the true state at its start
// when that is near at hand and from a guess otherwise; the lines passed
// over are left for later. At idle the lexer scans the text for line-start
// states in chunks, keeping a sparse table of them, and lines styled from a
// guess that proves wrong are styled again; lines passed over are styled in
// full as they come into sight.
#pragma once
#include <QTimer>
#include <Qsci/qscilexercustom.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/kit/kit_scintilla_scan.h"

class OVSyntaxLexer : public QsciLexerCustom {
public:
    // The lexer number that selects this lexer (SCI_SETLEXER).
    static constexpr int kLexerNumber = 31;
    // The message that installs a word test (wParam 0 to 3, lParam the test).
    static constexpr unsigned kSetWordTest = 5000;

    explicit OVSyntaxLexer(QObject* parent = nullptr);

    const char* language() const override { return "Orvel"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;
    // Styles in full the lines in sight that were passed over in bulk on the
    // way to a page further down (the view calls it before it paints).
    void styleLinesInSight();

    // Keyword set 0 or 1 as blank-separated words.
    void setKeywords(int set, const char* words);
    // Word test 0 to 3; false for another number.
    bool setWordTest(int which, ov_word_test test);
    const ov_scan_lexicon& lexicon() const { return lex_; }
    // The lines styled since the count was last reset (for measurements).
    long linesStyled() const { return lines_styled_; }
    void resetLinesStyled() { lines_styled_ = 0; }
    // Whether the scan for line states still has work for the idle time.
    bool idleWorkPending() const { return idle_.isActive(); }

private:
    // A line's start state, known true, and where the line begins.
    struct mark {
        long line = 0;
        long pos = 0;
        ov_scan_state state;
    };
    // Lines [first, end) that the component counts as styled but are not:
    // passed over unstyled, or styled from the guessed state `start`.
    struct span {
        long first = 0;
        long end = 0;
        bool guessed = false;
        ov_scan_state start;
    };

    ov_scan_options options() const;
    long styledLineEnd() const;
    void forgetFrom(long line);
    void advanceFront(long to, long budget, const ov_scan_options& opt);
    ov_scan_state startState(long line, bool* exact, const ov_scan_options& opt);
    void styleRun(long first, long last, ov_scan_state state, bool exact, const ov_scan_options& opt);
    void addSpan(span s);
    void clearSpans(long first, long end);
    void scanAtIdle();
    // The last line whose start state the scan at idle is to find.
    long scanTarget() const;
    void wakeIdle();

    // What is known of a text, shared by the lexers of all its views: the
    // true start states of every 1,024th line up to `front`, the farthest
    // line whose start state is known, and the spans in line order, apart.
    struct text_scan {
        std::vector<mark> marks{mark{}};
        mark front;
        std::vector<span> spans;
    };
    // The record of the text in the view now; false without a view.
    bool attach();

    ov_scan_lexicon lex_;
    std::vector<uint8_t> styles_;
    long lines_styled_ = 0;
    void* text_ = nullptr;
    std::shared_ptr<text_scan> scan_;
    QTimer idle_;
};
