#include "gui/kit/kit_scintilla_lexer.h"

#include <Qsci/qsciscintilla.h>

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
    const long first = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long last = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    ov_scan_state state;
    if (first > 0)
        state = ov_scan_unpack(static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(first - 1))));
    for (long line = first; line <= last; ++line) {
        const long b = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long e = line + 1 < ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)
                           ? ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                           : length;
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
