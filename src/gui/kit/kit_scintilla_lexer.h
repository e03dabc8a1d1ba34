// The command-language lexer of the editor views: the component asks it to
// style the lines it is about to show (from the first unstyled line to the
// last one in sight), and it runs the scanner over them, line by line,
// keeping each line's end state and fold level in the component. Lines far
// above the page in sight are only scanned for their state and painted as
// plain text until they come into sight.
#pragma once
#include <Qsci/qscilexercustom.h>

#include <cstdint>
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

private:
    ov_scan_lexicon lex_;
    std::vector<uint8_t> styles_;
    long lines_styled_ = 0;
};
