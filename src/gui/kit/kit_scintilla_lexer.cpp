#include "gui/kit/kit_scintilla_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

OVSyntaxLexer::OVSyntaxLexer(QObject* parent) : QsciLexerCustom(parent)
{
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] { scanAtIdle(); });
}

QString OVSyntaxLexer::description(int style) const
{
    switch (style) {
    case OV_SYN_CLAUSE: return QStringLiteral("Clause word");
    case OV_SYN_STAR_COMMENT: return QStringLiteral("Comment line");
    case OV_SYN_LINE_COMMENT: return QStringLiteral("Line-end comment");
    case OV_SYN_JOIN_COMMENT: return QStringLiteral("Joining comment");
    case OV_SYN_BLOCK_COMMENT: return QStringLiteral("Block comment");
    case OV_SYN_NUMBER: return QStringLiteral("Number");
    case OV_SYN_COMMAND: return QStringLiteral("Command");
    case OV_SYN_STRING: return QStringLiteral("String");
    case OV_SYN_PLAIN: return QStringLiteral("Text");
    case OV_SYN_OPERATOR: return QStringLiteral("Operator");
    case OV_SYN_LIBRARY_FUNCTION: return QStringLiteral("Library function");
    case OV_SYN_LOCAL_MACRO: return QStringLiteral("Local macro");
    case OV_SYN_GLOBAL_MACRO: return QStringLiteral("Global macro");
    case OV_SYN_COMPOUND_STRING: return QStringLiteral("Compound string");
    case OV_SYN_BUILTIN_FUNCTION: return QStringLiteral("Built-in function");
    case OV_SYN_EXPR_FUNCTION: return QStringLiteral("Function");
    case OV_SYN_VARARG_FUNCTION: return QStringLiteral("Function of many arguments");
    case OV_SYN_MATRIX_FUNCTION: return QStringLiteral("Matrix function");
    default: return {};
    }
}

void OVSyntaxLexer::setKeywords(int set, const char* words)
{
    if (set == 0 || set == 1) lex_.sets[set].assign(words);
}

bool OVSyntaxLexer::setWordTest(int which, ov_word_test test)
{
    if (which < 0 || which > 3) return false;
    lex_.tests[which] = test;
    return true;
}

namespace {

using LexSci = QsciScintillaBase;

// A start state is kept every so many lines: a line's state is then a
// short scan away from a kept one.
constexpr long kMarkLines = 1024;
// A page this near the known states starts from its true state at once.
constexpr long kNearLines = 4096;
// The bytes scanned for their states at each turn of the idle time.
constexpr long kIdleBytes = 1L << 20;

bool lexer_same_state(const ov_scan_state& a, const ov_scan_state& b)
{
    return a.level == b.level && a.comment_depth == b.comment_depth && a.continued == b.continued;
}

long lexer_send(QsciScintilla* ed, unsigned msg, long w = 0, long l = 0)
{
    return ed->SendScintilla(msg, static_cast<unsigned long>(w), l);
}

}  // namespace

bool OVSyntaxLexer::attach()
{
    QsciScintilla* ed = editor();
    if (!ed) return false;
    void* text = reinterpret_cast<void*>(lexer_send(ed, LexSci::SCI_GETDOCPOINTER));
    if (!scan_ || text != text_) {
        // The views of one text (a split) share what is known of it: the
        // lines one passes over are styled by the other as it shows them.
        static std::unordered_map<void*, std::weak_ptr<text_scan>> texts;
        for (auto it = texts.begin(); it != texts.end();) it = it->second.expired() ? texts.erase(it) : std::next(it);
        std::weak_ptr<text_scan>& known = texts[text];
        scan_ = known.lock();
        if (!scan_) {
            scan_ = std::make_shared<text_scan>();
            known = scan_;
        }
        text_ = text;
    }
    // A text freed and another made at its place starts unstyled, so what
    // is kept beyond the styled end is dropped here in any case.
    forgetFrom(styledLineEnd());
    return true;
}

ov_scan_options OVSyntaxLexer::options() const
{
    QsciScintilla* ed = editor();
    auto prop = [ed](const char* key) {
        return ed->SendScintilla(LexSci::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>(key), 0L) != 0;
    };
    ov_scan_options opt;
    opt.fold = prop("fold");
    opt.fold_comment = prop("fold.comment");
    opt.fold_compact = prop("fold.compact");
    opt.fold_at_else = prop("fold.at.else");
    return opt;
}

long OVSyntaxLexer::styledLineEnd() const
{
    // The first line the component will style again: every change of the
    // text takes its styled end back to the change.
    QsciScintilla* ed = editor();
    const long end_styled = lexer_send(ed, LexSci::SCI_GETENDSTYLED);
    if (end_styled >= lexer_send(ed, LexSci::SCI_GETLENGTH)) return lexer_send(ed, LexSci::SCI_GETLINECOUNT);
    return lexer_send(ed, LexSci::SCI_LINEFROMPOSITION, end_styled);
}

void OVSyntaxLexer::forgetFrom(long line)
{
    // What is known of a line depends only on the text above it.
    while (scan_->marks.size() > 1 && scan_->marks.back().line > line) scan_->marks.pop_back();
    if (scan_->front.line > line) scan_->front = scan_->marks.back();
    while (!scan_->spans.empty() && scan_->spans.back().first >= line) scan_->spans.pop_back();
    if (!scan_->spans.empty() && scan_->spans.back().end > line) scan_->spans.back().end = line;
}

void OVSyntaxLexer::advanceFront(long to, long budget, const ov_scan_options& opt)
{
    QsciScintilla* ed = editor();
    to = std::min(to, lexer_send(ed, LexSci::SCI_GETLINECOUNT) - 1);
    const long mask = lexer_send(ed, LexSci::SCI_GETMODEVENTMASK);
    if (opt.fold) {
        // Fold levels told to the view would cost a signal a line.
        lexer_send(ed, LexSci::SCI_SETMODEVENTMASK, mask & ~long{LexSci::SC_MOD_CHANGEFOLD});
    }
    while (scan_->front.line < to && budget > 0) {
        const long block_end = std::min(to, (scan_->front.line / kMarkLines + 1) * kMarkLines);
        const long b = scan_->front.pos;
        const long e = lexer_send(ed, LexSci::SCI_POSITIONFROMLINE, block_end);
        const char* bytes = reinterpret_cast<const char*>(lexer_send(ed, LexSci::SCI_GETRANGEPOINTER, b, e - b));
        if (!bytes) break;
        long at = b, line = scan_->front.line;
        ov_scan_state state = scan_->front.state;
        for (; line < block_end; ++line) {
            const long next = lexer_send(ed, LexSci::SCI_POSITIONFROMLINE, line + 1);
            const int level = ov_scan_line_state(opt, bytes + (at - b), static_cast<size_t>(next - at), state, &state);
            if (opt.fold && lexer_send(ed, LexSci::SCI_GETFOLDLEVEL, line) != level) lexer_send(ed, LexSci::SCI_SETFOLDLEVEL, line, level);
            at = next;
        }
        scan_->front = {line, at, state};
        if (line % kMarkLines == 0 && scan_->marks.back().line < line) scan_->marks.push_back(scan_->front);
        budget -= e - b;
    }
    if (opt.fold) lexer_send(ed, LexSci::SCI_SETMODEVENTMASK, mask);
}

ov_scan_state OVSyntaxLexer::startState(long line, bool* exact, const ov_scan_options& opt)
{
    QsciScintilla* ed = editor();
    *exact = true;
    if (line == 0) return {};
    const auto above = std::find_if(scan_->spans.begin(), scan_->spans.end(), [line](const span& s) { return s.end >= line; });
    const bool above_pending = above != scan_->spans.end() && above->first < line;
    // The line above styled from a true state hands on its own.
    if (!above_pending) return ov_scan_unpack(static_cast<int>(lexer_send(ed, LexSci::SCI_GETLINESTATE, line - 1)));
    if (line > scan_->front.line && line - scan_->front.line <= kNearLines) advanceFront(line, LONG_MAX, opt);
    if (line <= scan_->front.line) {
        // From the kept state at or above it.
        const auto m = std::prev(std::upper_bound(scan_->marks.begin(), scan_->marks.end(), line,
                                                  [](long l, const mark& k) { return l < k.line; }));
        const mark& from = line == scan_->front.line ? scan_->front : *m;
        if (from.line == line) return from.state;
        const long e = lexer_send(ed, LexSci::SCI_POSITIONFROMLINE, line);
        const char* bytes = reinterpret_cast<const char*>(lexer_send(ed, LexSci::SCI_GETRANGEPOINTER, from.pos, e - from.pos));
        ov_scan_state state = from.state;
        long at = from.pos;
        for (long l = from.line; bytes && l < line; ++l) {
            const long next = lexer_send(ed, LexSci::SCI_POSITIONFROMLINE, l + 1);
            ov_scan_line_state(opt, bytes + (at - from.pos), static_cast<size_t>(next - at), state, &state);
            at = next;
        }
        if (bytes) return state;
    }
    *exact = false;
    // A run styled from a guess goes on from it; otherwise the guess is the
    // state a script begins with.
    if (above->guessed) return ov_scan_unpack(static_cast<int>(lexer_send(ed, LexSci::SCI_GETLINESTATE, line - 1)));
    return {};
}

void OVSyntaxLexer::clearSpans(long first, long end)
{
    std::vector<span> kept;
    for (const span& s : scan_->spans) {
        if (s.end <= first || s.first >= end) {
            kept.push_back(s);
            continue;
        }
        // Only lines passed over are styled anew in the middle of a span,
        // so what stays of it below holds no guess.
        if (s.first < first) kept.push_back({s.first, first, s.guessed, s.start});
        if (s.end > end) kept.push_back({end, s.end, false, {}});
    }
    scan_->spans.swap(kept);
}

void OVSyntaxLexer::addSpan(span s)
{
    auto at = std::lower_bound(scan_->spans.begin(), scan_->spans.end(), s.first, [](const span& k, long l) { return k.first < l; });
    // A guessed run that goes on from the run above it, or lines passed
    // over next to others, make one span.
    if (at != scan_->spans.begin()) {
        span& prev = *std::prev(at);
        if (prev.end == s.first && prev.guessed == s.guessed) {
            prev.end = s.end;
            return;
        }
    }
    scan_->spans.insert(at, s);
}

void OVSyntaxLexer::styleRun(long first, long last, ov_scan_state state, bool exact, const ov_scan_options& opt)
{
    QsciScintilla* ed = editor();
    const long length = lexer_send(ed, LexSci::SCI_GETLENGTH);
    const long count = lexer_send(ed, LexSci::SCI_GETLINECOUNT);
    auto line_start = [&](long line) { return line < count ? lexer_send(ed, LexSci::SCI_POSITIONFROMLINE, line) : length; };
    clearSpans(first, last + 1);
    if (!exact) addSpan({first, last + 1, true, state});
    for (long line = first; line <= last; ++line) {
        const long b = line_start(line);
        const long n = line_start(line + 1) - b;
        if (n <= 0) {
            lexer_send(ed, LexSci::SCI_SETLINESTATE, line, ov_scan_pack(state));
            continue;
        }
        const char* bytes = reinterpret_cast<const char*>(lexer_send(ed, LexSci::SCI_GETRANGEPOINTER, b, n));
        if (!bytes) return;
        if (styles_.size() < static_cast<size_t>(n)) styles_.resize(static_cast<size_t>(n));
        ov_scan_state next;
        const int level = ov_scan_line(lex_, opt, bytes, static_cast<size_t>(n), state, styles_.data(), &next);
        startStyling(static_cast<int>(b));
        ed->SendScintilla(LexSci::SCI_SETSTYLINGEX, static_cast<unsigned long>(n), reinterpret_cast<const char*>(styles_.data()));
        lexer_send(ed, LexSci::SCI_SETLINESTATE, line, ov_scan_pack(next));
        if (opt.fold && lexer_send(ed, LexSci::SCI_GETFOLDLEVEL, line) != level) lexer_send(ed, LexSci::SCI_SETFOLDLEVEL, line, level);
        state = next;
        ++lines_styled_;
    }
}

void OVSyntaxLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start || !attach()) return;
    const ov_scan_options opt = options();
    const long first = lexer_send(ed, LexSci::SCI_LINEFROMPOSITION, start);
    const long last = lexer_send(ed, LexSci::SCI_LINEFROMPOSITION, end - 1);
    const long shown_first = lexer_send(ed, LexSci::SCI_DOCLINEFROMVISIBLE, lexer_send(ed, LexSci::SCI_GETFIRSTVISIBLELINE));
    const long page = std::max(1L, lexer_send(ed, LexSci::SCI_LINESONSCREEN));
    if (first == 0) {
        // The component grows its table of line states to the highest line
        // set: grown whole while the first page is drawn, it costs a jump
        // to the end nothing.
        const long count = lexer_send(ed, LexSci::SCI_GETLINECOUNT);
        lexer_send(ed, LexSci::SCI_SETLINESTATE, count - 1, lexer_send(ed, LexSci::SCI_GETLINESTATE, count - 1));
    }
    // After a jump the component asks for everything from the first
    // unstyled line to the page in sight. The lines above the page are left
    // as they are, counted as styled by the component and kept as passed
    // over here.
    long from = first;
    const long gap_end = std::min(last + 1, shown_first);
    if (gap_end - first > 2 * page) {
        addSpan({first, gap_end, false, {}});
        startStyling(static_cast<int>(lexer_send(ed, LexSci::SCI_POSITIONFROMLINE, gap_end)));
        from = gap_end;
    }
    if (from <= last) {
        bool exact = true;
        const ov_scan_state state = startState(from, &exact, opt);
        styleRun(from, last, state, exact, opt);
    }
    wakeIdle();
}

void OVSyntaxLexer::styleLinesInSight()
{
    QsciScintilla* ed = editor();
    if (!ed || !attach() || scan_->spans.empty()) return;
    const long count = lexer_send(ed, LexSci::SCI_GETLINECOUNT);
    // In lines of the text, so that those under folds in sight count too.
    const long first_shown = lexer_send(ed, LexSci::SCI_GETFIRSTVISIBLELINE);
    const long top = lexer_send(ed, LexSci::SCI_DOCLINEFROMVISIBLE, first_shown);
    const long bottom = std::min(count - 1, lexer_send(ed, LexSci::SCI_DOCLINEFROMVISIBLE,
                                                       first_shown + lexer_send(ed, LexSci::SCI_LINESONSCREEN) + 1));
    std::vector<std::pair<long, long>> runs;
    for (const span& s : scan_->spans)
        if (!s.guessed && s.first <= bottom && s.end > top) runs.emplace_back(std::max(s.first, top), std::min(s.end - 1, bottom));
    const ov_scan_options opt = options();
    for (const auto& [first, last] : runs) {
        bool exact = true;
        const ov_scan_state state = startState(first, &exact, opt);
        styleRun(first, last, state, exact, opt);
    }
    // (Also for what another view of the text left to do.)
    wakeIdle();
}

long OVSyntaxLexer::scanTarget() const
{
    return scan_->spans.empty() ? 0 : std::min(scan_->spans.back().end - 1, lexer_send(editor(), LexSci::SCI_GETLINECOUNT) - 1);
}

void OVSyntaxLexer::wakeIdle()
{
    if (!idle_.isActive() && scan_->front.line < scanTarget()) idle_.start();
}

void OVSyntaxLexer::scanAtIdle()
{
    QsciScintilla* ed = editor();
    if (!ed || !attach() || scan_->spans.empty()) {
        idle_.stop();
        return;
    }
    const ov_scan_options opt = options();
    const long target = scanTarget();
    const long was = scan_->front.line;
    advanceFront(target, kIdleBytes, opt);
    // The runs styled from a guess whose true start is now known: kept when
    // the guess was right, else styled anew from the truth, whichever view
    // shows them (they are only lines some view has shown).
    std::vector<span> wrong;
    for (span& s : scan_->spans) {
        if (!s.guessed || s.first > scan_->front.line) continue;
        bool exact = true;
        const ov_scan_state truth = startState(s.first, &exact, opt);
        if (!exact) continue;
        if (!lexer_same_state(truth, s.start)) wrong.push_back({s.first, s.end, false, truth});
        s.end = s.first;
    }
    scan_->spans.erase(std::remove_if(scan_->spans.begin(), scan_->spans.end(), [](const span& s) { return s.end <= s.first; }),
                       scan_->spans.end());
    for (const span& s : wrong) styleRun(s.first, s.end - 1, s.start, true, opt);
    if (scan_->front.line >= target || scan_->front.line == was || scan_->spans.empty()) idle_.stop();
}
