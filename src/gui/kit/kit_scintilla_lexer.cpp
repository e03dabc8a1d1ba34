#include "gui/kit/kit_scintilla_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

OVSyntaxLexer::OVSyntaxLexer(QObject* parent) : QsciLexerCustom(parent) {}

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

// A line styled only in bulk, before the text in sight: its end state and
// fold level are true, its colours are not yet.
constexpr int kBulkOnly = 1 << 24;

}  // namespace

void OVSyntaxLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start) return;
    ov_scan_options opt;
    opt.fold = ed->SendScintilla(QsciScintillaBase::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>("fold"), 0L) != 0;
    opt.fold_comment = ed->SendScintilla(QsciScintillaBase::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>("fold.comment"), 0L) != 0;
    opt.fold_compact = ed->SendScintilla(QsciScintillaBase::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>("fold.compact"), 0L) != 0;
    opt.fold_at_else = ed->SendScintilla(QsciScintillaBase::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>("fold.at.else"), 0L) != 0;
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long count = ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    long first = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long last = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    auto line_start = [&](long line) {
        return line < count ? ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))
                            : length;
    };
    ov_scan_state state;
    if (first > 0)
        state = ov_scan_unpack(static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(first - 1))));
    // After a jump the component asks for everything from the first unstyled
    // line to the page in sight. The lines above the page only hand their
    // state on: they are scanned for it and painted in one run of plain text,
    // marked so that they are styled in full once they come into sight.
    const long shown_first = ed->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                               static_cast<unsigned long>(ed->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
    const long page = std::max(1L, static_cast<long>(ed->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
    const long bulk_end = std::min(last + 1, shown_first - 1);
    if (bulk_end - first > 2 * page) {
        // A line state's change told to the view would cost a signal a line.
        const long mask = ed->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
        ed->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                          static_cast<unsigned long>(mask & ~long{QsciScintillaBase::SC_MOD_CHANGELINESTATE}));
        // The lines' ends are found in the bytes themselves, as the component
        // breaks lines: at LF, CR, or CR LF.
        const long b0 = line_start(first);
        const long b1 = line_start(bulk_end);
        const char* all = reinterpret_cast<const char*>(
            ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(b0), b1 - b0));
        long at = 0, line = first;
        ov_scan_state run = state;
        for (; all && line < bulk_end && at < b1 - b0; ++line) {
            long e = at;
            while (e < b1 - b0 && all[e] != '\n' && all[e] != '\r') ++e;
            if (e < b1 - b0) e += (all[e] == '\r' && e + 1 < b1 - b0 && all[e + 1] == '\n') ? 2 : 1;
            const size_t n = static_cast<size_t>(e - at);
            if (styles_.size() < n) styles_.resize(n);
            ov_scan_state next;
            const int level = ov_scan_line(lex_, opt, all + at, n, run, styles_.data(), &next);
            ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                              static_cast<long>(ov_scan_pack(next) | kBulkOnly));
            if (opt.fold &&
                ed->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)) != level)
                ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line), static_cast<long>(level));
            run = next;
            at = e;
        }
        ed->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
        // Should the component have broken the lines otherwise, the states
        // just set are rewritten below, line by line.
        if (all && line == bulk_end && at == b1 - b0) {
            startStyling(static_cast<int>(b0));
            ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLING, static_cast<unsigned long>(b1 - b0),
                              static_cast<long>(OV_SYN_PLAIN));
            first = bulk_end;
            state = run;
        }
    }
    for (long line = first; line <= last; ++line) {
        const long b = line_start(line);
        const long e = line_start(line + 1);
        const long n = e - b;
        if (n <= 0) {
            ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(ov_scan_pack(state)));
            continue;
        }
        const char* bytes = reinterpret_cast<const char*>(
            ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(b), n));
        if (!bytes) return;
        if (styles_.size() < static_cast<size_t>(n)) styles_.resize(static_cast<size_t>(n));
        ov_scan_state next;
        const int level = ov_scan_line(lex_, opt, bytes, static_cast<size_t>(n), state, styles_.data(), &next);
        startStyling(static_cast<int>(b));
        ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(n),
                          reinterpret_cast<const char*>(styles_.data()));
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(ov_scan_pack(next)));
        if (opt.fold &&
            ed->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)) != level)
            ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line), static_cast<long>(level));
        state = next;
        ++lines_styled_;
    }
}

void OVSyntaxLexer::styleLinesInSight()
{
    QsciScintilla* ed = editor();
    if (!ed) return;
    const long count = ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long styled_line = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                               static_cast<unsigned long>(ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)));
    const long top = ed->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                       static_cast<unsigned long>(ed->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
    const long page = ed->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    const long bottom = std::min({count - 1, styled_line - 1, top + page + 1});
    for (long line = top; line <= bottom; ++line) {
        if (!(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)) & kBulkOnly)) continue;
        // From the first such line to the page's end, in full: the lines
        // below it that were styled already come out the same.
        const long b = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long e = ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(bottom));
        styleText(static_cast<int>(b), static_cast<int>(std::max(e, b + 1)));
        return;
    }
}
