// The script editor's internals: the command-language scanner (lines to
// styles and fold levels), the lexer's word lists, the syntax theme store
// and its files, and the editing view's margins, bookmarks, zoom and
// styling as lines are shown.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gui/doedit/doedit_install.h"
#include "gui/doedit/doedit_theme.h"
#include "gui/doedit/doedit_theme_file.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_scintilla_lexer.h"
#include "gui/kit/kit_scintilla_scan.h"
#include "gui/kit/kit_scintilla_words.h"
#include "gui/main/command_view.h"
#include "gui_units.h"

namespace {

// A letter per style, so that a line's styles read as a string.
char style_letter(uint8_t s)
{
    // The letters differ for all the styles listed, and case matters: s is a string and S a
    // compound one, l a local macro and L a library function. An unlisted style reads as "?",
    // which no expected string holds, so it shows up as a mismatch.
    switch (s) {
    case OV_SYN_CLAUSE: return 'k';
    case OV_SYN_STAR_COMMENT: return '*';
    case OV_SYN_LINE_COMMENT: return '/';
    case OV_SYN_JOIN_COMMENT: return 'j';
    case OV_SYN_BLOCK_COMMENT: return 'b';
    case OV_SYN_NUMBER: return 'n';
    case OV_SYN_COMMAND: return 'C';
    case OV_SYN_STRING: return 's';
    case OV_SYN_PLAIN: return 'p';
    case OV_SYN_OPERATOR: return 'o';
    case OV_SYN_LIBRARY_FUNCTION: return 'L';
    case OV_SYN_LOCAL_MACRO: return 'l';
    case OV_SYN_GLOBAL_MACRO: return 'g';
    case OV_SYN_COMPOUND_STRING: return 'S';
    case OV_SYN_BUILTIN_FUNCTION: return 't';
    case OV_SYN_EXPR_FUNCTION: return 'f';
    case OV_SYN_VARARG_FUNCTION: return 'v';
    case OV_SYN_MATRIX_FUNCTION: return 'm';
    default: return '?';
    }
}

// These four tests know a word or two each, so the letter a word gets tells which slot of the
// lexicon recognised it: rows gives t, abs gives f, max gives v and det gives m.
int test_builtin(const char* w) { return strcmp(w, "rows") == 0; }
int test_main(const char* w) { return strcmp(w, "abs") == 0 || strcmp(w, "log") == 0; }
int test_vararg(const char* w) { return strcmp(w, "max") == 0; }
int test_matrix(const char* w) { return strcmp(w, "det") == 0; }

const ov_scan_lexicon& lexicon()
{
    // Built at the first call and shared by all later ones. The position in sets and tests decides
    // the style a word gets, so swapping two entries changes the letters the tests expect.
    static const ov_scan_lexicon lex = [] {
        ov_scan_lexicon l;
        l.sets[0].assign(ov_syntax_command_words());
        l.sets[1].assign(ov_syntax_library_function_words());
        l.tests[0] = test_builtin;
        l.tests[1] = test_main;
        l.tests[2] = test_vararg;
        l.tests[3] = test_matrix;
        return l;
    }();
    return lex;
}

// The lines' styles, each line's as letters, from the first line's start.
std::vector<std::string> scan(const std::vector<std::string>& lines, std::vector<int>* levels = nullptr,
                              ov_scan_options opt = {})
{
    std::vector<std::string> out;
    ov_scan_state state;
    for (const std::string& line : lines) {
        std::vector<uint8_t> styles(line.size());
        ov_scan_state next;
        // The scanner writes one style for each byte of the line, so the styles vector must be as
        // long as the line. The level returned is kept only when the caller asks for it.
        const int level = ov_scan_line(lexicon(), opt, line.data(), line.size(), state, styles.data(), &next);
        if (levels) levels->push_back(level);
        std::string letters;
        for (uint8_t s : styles) letters += style_letter(s);
        out.push_back(letters);
        // The state goes through its packed form on the way to the next line. Anything that
        // packing lost would show as a wrong style or level in the lines after it, so the tests
        // that carry comments and joins over a line end check the packing too.
        state = ov_scan_unpack(ov_scan_pack(next));
    }
    return out;
}

// Replaces the file's whole content; Truncate keeps the tail of a longer older file from staying
// behind. The file is closed when f goes out of scope, so the bytes can be read as soon as the
// call returns. A failed QVERIFY leaves only this function: the failure is recorded, but the
// calling test goes on.
void put_theme_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Wraps keys and values in a property list with a single dictionary. The body must consist of
// complete key and value pairs. An empty body still gives a valid file, one that sets no theme
// key.
QByteArray theme_plist(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") + body +
           "</dict>\n</plist>\n";
}

QString themes() { return OVSyntaxHighlightingTheme::preferencesPath(); }

// Clears the path whether a folder or a plain file lies there, since one test puts a file in the
// folder's place; the call that does not fit does nothing. All themes saved under the preferences
// path are lost, so a test that needs them afterwards has to call prepareFolder again.
void clear_theme_folder()
{
    QDir(themes()).removeRecursively();
    QFile::remove(themes());
}

// Each line ends in a line feed, so the view shows one more, empty line: display_lines(999) makes
// 1000 lines. The number on a line starts at column 8.
QByteArray display_lines(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i) text += "display " + QByteArray::number(i) + "\n";
    return text;
}

// SCI_SETTEXT reads up to the first NUL, so bytes that hold one must go in through setTextData.
// The undo history is kept, which is why many tests call didLoad next.
void set_text_bytes(OVScintillaView& v, const QByteArray& bytes) { v.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData()); }

// Turns the event loop until the view's lexer has no idle work left;
// false if it has not ended after a minute. The idle scan works a few
// milliseconds a turn, so on a loaded machine it needs more turns: the
// bound is time, not a count of turns.
bool run_idle_work(OVDoEditView& v)
{
    QElapsedTimer clock;
    clock.start();
    while (v.syntaxLexer()->idleWorkPending() && clock.elapsed() < 60000) QCoreApplication::processEvents();
    // The loop ends either because the work is done or because the minute is over, so the lexer is
    // asked again to tell the two apart.
    return !v.syntaxLexer()->idleWorkPending();
}

// The styles and fold levels of a whole text scanned from its first line,
// lines ending at LF, CR or CR LF.
struct scanned_text {
    // One style for each byte, line ends included, and one level for each line. A text that ends
    // in a line end has no entry for the empty line after it.
    std::vector<uint8_t> styles;
    std::vector<int> levels;
};
scanned_text scan_text(const QByteArray& text, const ov_scan_lexicon& lex, const ov_scan_options& opt)
{
    scanned_text out;
    out.styles.resize(static_cast<size_t>(text.size()));
    ov_scan_state state;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype e = at;
        while (e < text.size() && text[e] != '\n' && text[e] != '\r') ++e;
        // The line end belongs to the line before it. CR LF is taken as one end of two bytes,
        // since counting it as two would add a line the view does not have and shift the levels
        // after it. A CR as the text's last byte counts as one.
        if (e < text.size()) e += (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1;
        // The same state goes in and comes out, so a line begins with whatever the line before
        // left open.
        out.levels.push_back(ov_scan_line(lex, opt, text.constData() + at, static_cast<size_t>(e - at), state,
                                          out.styles.data() + at, &state));
        at = e;
    }
    return out;
}

// The fold options of a view with its fold margin shown.
ov_scan_options view_folds()
{
    // fold_comment stays off, as it is by default, so the levels compared with a view come from
    // braces alone.
    ov_scan_options opt;
    opt.fold = opt.fold_compact = opt.fold_at_else = true;
    return opt;
}

// The lines in sight whose styles or fold levels differ from the whole
// text's, as "line:column" or "line fold".
QByteArray lines_in_sight_unlike(OVDoEditView& v, const scanned_text& truth)
{
    // An empty result means that the view agrees with the scan. The test compares with an empty
    // string so that a failure prints the places that differ.
    QByteArray wrong;
    const long top = v.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long shown = v.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    const long count = v.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    // The first visible line is a display line and is used here as a line of the text. The two
    // agree only while nothing above is folded away or wrapped, so this must not be asked of a
    // view with closed folds.
    for (long line = top; line < std::min(count, top + shown); ++line) {
        const long b = v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        // This position lies before the line end characters, so their styles are not compared.
        const long e = v.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        for (long p = b; p < e; ++p)
            if (v.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(p)) != truth.styles[static_cast<size_t>(p)]) {
                wrong += QByteArray::number(line) + ":" + QByteArray::number(p - b) + " ";
                // The first wrong byte of a line is enough; a wrongly coloured page would
                // otherwise report every byte. The line's fold level is still checked after this.
                break;
            }
        // (A text ending in a line end has an empty last line of no level.)
        if (static_cast<size_t>(line) < truth.levels.size() &&
            v.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)) != truth.levels[static_cast<size_t>(line)])
            wrong += QByteArray::number(line) + " fold ";
    }
    return wrong;
}

// What the views tell of each insertion and deletion, in order: who, what,
// where, how many bytes, the text, the lines added and the text's length
// by then, and QsciScintilla's own signals that follow from them.
struct change_log {
    // The notes of all the views given to listen, in the order the signals came. The connections
    // hold a pointer to this object and last as long as the view, so no view may change its text
    // once the log is gone.
    QStringList notes;
    void listen(QsciScintilla& v, const QString& who)
    {
        QObject::connect(&v, &QsciScintillaBase::SCN_MODIFIED, &v,
                         [this, &v, who](int pos, int type, const char* text, int len, int added, int, int, int, int, int) {
                             // SCN_MODIFIED also tells of other things, such as styling and fold
                             // level changes. Those depend on when a view paints and would make
                             // two logs differ for no reason of the text.
                             if (!(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))) return;
                             const char* what = type & QsciScintillaBase::SC_MOD_INSERTTEXT ? "insert" : "delete";
                             const char* by = type & QsciScintillaBase::SC_PERFORMED_UNDO   ? "undo"
                                              : type & QsciScintillaBase::SC_PERFORMED_REDO ? "redo"
                                                                                              : "user";
                             // The text comes with its length and need not end in a NUL, so both
                             // are used. The document's length is asked for while the notice is
                             // handled: a notice held back until after a further change shows
                             // another length than one given at once.
                             notes << QString("%1 %2 by %3 at %4+%5 [%6] lines %7 length %8")
                                          .arg(who, what, by)
                                          .arg(pos)
                                          .arg(len)
                                          .arg(QString::fromUtf8(text, len))
                                          .arg(added)
                                          .arg(v.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
                         });
        QObject::connect(&v, &QsciScintilla::textChanged, &v, [this, who] { notes << who + " textChanged"; });
        QObject::connect(&v, &QsciScintilla::linesChanged, &v, [this, who] { notes << who + " linesChanged"; });
    }
};

}  // namespace

// QTest runs the slots in the order they are declared, in one process, and they share the
// preferences and the theme folder. The first theme test leaves the folder freshly filled with the
// built-in themes, which later ones load by name. A test that changes a colour, the zoom or the
// font puts it back at its end, because the views built afterwards read the same preferences.
class DoEditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        doedit_install();
        doedit_register_defaults();
    }

    // ---- the scanner -------------------------------------------------------

    void scannerStylesOneLine()
    {
        struct row {
            const char* line;
            const char* styles;
        };
        const row rows[] = {
            {"summarize price if x>1", "CCCCCCCCCpppppppkkppon"},
            {"  * note", "pp******"},
            {"gen y = 2*x // note", "CCCpppopnopp///////"},
            {"display \"a b\" 1.5e3", "CCCCCCCpssssspnnnnn"},
            {"di `\"x\"' `a' $g ${h}", "CCpSSSSSplllpggpgggg"},
            {"quietly reg y x", "CCCCCCCpCCCpppp"},
            {"by g: su x", "CCppopCCpp"},
            {"gen z = max(a) + abs(x) + det(M) + rows(X) + asarray(A)",
             "CCCpppopvvvopopopfffopopopmmmopopopttttopopopLLLLLLLopo"},
            {"a /* c */ b", "ppbbbbbbbpp"},
            {"list http://x", "CCCCpppppooop"},
            {"x 2var 3", "pppppppn"},
            {"* comment\r\n", "*********pp"},
            {"summarize(x)", "CCCCCCCCCopo"},
        };
        // Both sides are turned into QString so that a failure prints the two letter strings.
        for (const row& r : rows) QCOMPARE(QString::fromStdString(scan({r.line})[0]), QString::fromLatin1(r.styles));
    }

    void scannerCarriesCommentsAndJoinsAcrossLines()
    {
        QCOMPARE(scan({"/* open", "still */ di 1"}), (std::vector<std::string>{"bbbbbbb", "bbbbbbbbpCCpn"}));
        // Nested comments end with their outermost "*/".
        QCOMPARE(scan({"/* a /* b */ c", "d */ e"}), (std::vector<std::string>{"bbbbbbbbbbbbbb", "bbbbpC"}));
        // After "///" the next line goes on with the command: no command word.
        QCOMPARE(scan({"regress y x ///", "  su"}), (std::vector<std::string>{"CCCCCCCpppppjjj", "pppp"}));
        // The same two lines without the "///": su now starts a command, where it was plain
        // before.
        QCOMPARE(scan({"regress y x", "  su"}), (std::vector<std::string>{"CCCCCCCpppp", "ppCC"}));
    }

    void scannerFoldsBracesCommentsAndElse()
    {
        const int B = OV_FOLD_BASE, H = OV_FOLD_HEADER, W = OV_FOLD_WHITE;
        ov_scan_options all;
        all.fold = all.fold_compact = all.fold_at_else = true;
        std::vector<int> levels;
        scan({"foreach v of varlist a {", "  di 1", "}", "", "di 2"}, &levels, all);
        // The header line stays at the base and lifts the lines below it by one. The closing
        // brace's own line is back at the base, and the blank line carries the white flag because
        // fold_compact is on.
        QCOMPARE(levels, (std::vector<int>{B | H, B + 1, B, B | W, B}));
        levels.clear();
        scan({"if x {", "} else {", "}"}, &levels, all);
        // With fold_at_else a line takes the lowest level it reaches. "} else {" starts at one
        // above the base, falls to the base and rises again, so it heads a second block.
        QCOMPARE(levels, (std::vector<int>{B | H, B | H, B}));
        ov_scan_options no_else = all;
        no_else.fold_at_else = false;
        levels.clear();
        scan({"if x {", "} else {", "}"}, &levels, no_else);
        // Without it a line takes the level it starts with. "} else {" starts and ends one above
        // the base, so it is no header, and the closing brace stays at that level too, which makes
        // one block of the whole.
        QCOMPARE(levels, (std::vector<int>{B | H, B + 1, B + 1}));
        // Block comments fold only when asked; braces inside them do not count.
        ov_scan_options comments = all;
        comments.fold_comment = true;
        levels.clear();
        scan({"/* a {", "b */"}, &levels, comments);
        QCOMPARE(levels, (std::vector<int>{B | H, B}));
        levels.clear();
        scan({"/* a {", "b */"}, &levels, all);
        QCOMPARE(levels, (std::vector<int>{B, B}));
        // A stray "}" never takes the level below the base; without folding
        // every line is at the base.
        levels.clear();
        // If the stray brace lowered the level, the next line would lie below the base; it has to
        // be a header at the base itself.
        scan({"}", "di 1 {"}, &levels, all);
        QCOMPARE(levels, (std::vector<int>{B, B | H}));
        levels.clear();
        scan({"if x {", "di"}, &levels);
        QCOMPARE(levels, (std::vector<int>{B, B}));
    }

    void stateScannerAgreesWithTheStylingScanner()
    {
        // The scan for states alone must hand each line the state and fold
        // level the styling scan gives, or lines passed over would colour
        // and fold the lines below them otherwise than lines styled in sight.
        const std::vector<std::string> scripts[] = {
            {"/* a */ * b", "di 1 /* x", "y */* z", "  */ /*/ still", "*/ di"},
            {"quietly * note {", "noisily capture: * c", "x : * y", "a/*b*/c", "  a//b // c {"},
            {"di \"{ /* \" `\"{ `a' \"' ${x{} $y{", "} else {", "`a /* b' ///", "* not a comment", "}"},
            {"/* /* */", "still */ di {", "/*/ */", "}}}", "//// x", "/// y", "\r\n"},
            {"di \"open", "`\"open /*", "${open", "`open", ":", "{:*x", "  {", "}"},
        };
        std::vector<std::vector<std::string>> all(std::begin(scripts), std::end(scripts));
        // And lines drawn from the bytes that matter, with a fixed seed.
        std::mt19937 gen(12345);
        const std::string pieces[] = {"/", "*", "{", "}", ":", "\"", "`", "'", "$", " ", "\t", "qui", "n", "x",
                                      "1", ".", "//", "/*", "*/", "///", "`\"", "\"'", "${"};
        // The generator's numbers are the same everywhere, but the distribution's mapping is left
        // to the standard library, so another library may draw other scripts. With one library
        // each run repeats the same ones.
        std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(0, 12);
        for (int script = 0; script < 200; ++script) {
            std::vector<std::string> lines(8);
            for (std::string& line : lines)
                for (size_t k = length(gen); k > 0; --k) line += pieces[piece(gen)];
            all.push_back(lines);
        }
        // The four low bits of o switch the four options, so 0 to 15 covers each combination; 5,
        // for example, means folding with fold_compact.
        for (int o = 0; o < 16; ++o) {
            ov_scan_options opt;
            opt.fold = o & 1;
            opt.fold_comment = o & 2;
            opt.fold_compact = o & 4;
            opt.fold_at_else = o & 8;
            for (const std::vector<std::string>& lines : all) {
                ov_scan_state full, fast;
                for (const std::string& text : lines) {
                    const std::string line = text + "\n";
                    std::vector<uint8_t> styles(line.size());
                    ov_scan_state full_next, fast_next;
                    const int full_level = ov_scan_line(lexicon(), opt, line.data(), line.size(), full, styles.data(), &full_next);
                    const int fast_level = ov_scan_line_state(opt, line.data(), line.size(), fast, &fast_next);
                    // The line and the options are put into the failure message, since a random
                    // script could not be recognised from the failing check alone.
                    const QByteArray where = QByteArray::fromStdString(line) + " options " + QByteArray::number(o);
                    QVERIFY2(full_level == fast_level, where);
                    // States are compared in packed form, the form in which scan above hands them
                    // from line to line.
                    QVERIFY2(ov_scan_pack(full_next) == ov_scan_pack(fast_next), where);
                    // Each scanner goes on with its own state, so a difference that does not show
                    // at once can still come out on a later line.
                    full = full_next;
                    fast = fast_next;
                }
            }
        }
    }

    void wordListsAreSortedWithoutRepeats()
    {
        struct list {
            const char* words;
            size_t count;
            const char* charset;
        };
        // The word counts are fixed here. A word added to a list or taken from it needs its count
        // changed with it, which makes an accidental loss show.
        const list lists[] = {
            {ov_syntax_command_words(), 2951, "abcdefghijklmnopqrstuvwxyz0123456789_"},
            {ov_syntax_library_function_words(), 2524,
             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"},
        };
        for (const list& l : lists) {
            const std::string all = l.words;
            // A word is taken as what stands before a blank, so the last one needs a blank after
            // it or the split below would lose it. Double or leading blanks would give empty
            // words.
            QVERIFY(!all.empty() && all.back() == ' ');
            QVERIFY(all.find("  ") == std::string::npos && all.front() != ' ');
            std::vector<std::string> words;
            size_t b = 0;
            for (size_t e = all.find(' '); e != std::string::npos; b = e + 1, e = all.find(' ', b))
                words.push_back(all.substr(b, e - b));
            QCOMPARE(words.size(), l.count);
            // A strict "less than" between neighbours settles both points at once: a repeated word
            // is not less than itself. The order is by bytes, so capitals come before the
            // underscore and the small letters.
            for (size_t i = 1; i < words.size(); ++i)
                QVERIFY2(words[i - 1] < words[i], (words[i - 1] + " before " + words[i]).c_str());
            for (const std::string& w : words) QVERIFY2(w.find_first_not_of(l.charset) == std::string::npos, w.c_str());
        }
        size_t underscored = 0;
        // Counts the underscores that begin a word, at the list's start or after a blank. The
        // start is tested first, so p[-1] is never read before the list.
        for (const char* p = ov_syntax_library_function_words(); *p; ++p)
            if (*p == '_' && (p == ov_syntax_library_function_words() || p[-1] == ' ')) ++underscored;
        QCOMPARE(underscored, size_t{938});
        // Every abbreviation of a command is a word of its own.
        for (const char* w : {"g", "ge", "gen", "gene", "gener", "genera", "generat", "generate", "su", "reg"})
            QVERIFY2(lexicon().sets[0].has(w), w);
        QVERIFY(!lexicon().sets[0].has("Generate"));
    }

    // ---- themes ------------------------------------------------------------

    void themeColoursTruncateAndParse()
    {
        struct grey {
            double level;
            const char* text;
        };
        // A level is multiplied by 255 and cut, not rounded: 0.894 gives 227.97 and so e3, where
        // rounding would give e4. In the same way 0.5 gives 127.5 and so 7f.
        for (const grey& g : {grey{0.894, "#e3e3e3"}, grey{0.88, "#e0e0e0"}, grey{0.5, "#7f7f7f"},
                              grey{2.0 / 3.0, "#aaaaaa"}, grey{1.0 / 3.0, "#555555"}, grey{1.0, "#ffffff"}})
            QCOMPARE(QString::fromStdString(theme_colour_text(g.level, g.level, g.level)), QString::fromLatin1(g.text));
        double rgb[3];
        QVERIFY(theme_colour_from_hex("abc", rgb));
        // A single digit is taken out of 15, which equals the digit doubled: a is 10/15, times 255
        // is 170, which is aa. So "abc" comes back as "#aabbcc".
        QCOMPARE(rgb[0], 10 / 15.0);
        QCOMPARE(rgb[1], 11 / 15.0);
        QCOMPARE(rgb[2], 12 / 15.0);
        QCOMPARE(QString::fromStdString(theme_colour_text(rgb[0], rgb[1], rgb[2])), QStringLiteral("#aabbcc"));
        QVERIFY(theme_colour_from_hex("a0b0c0", rgb));
        QCOMPARE(rgb[0], 160 / 255.0);
        QCOMPARE(rgb[2], 192 / 255.0);
        // The length alone decides whether a text is a colour. Six characters are accepted even
        // when some are no hexadecimal digits, and those count as 0; lengths other than 3 and 6
        // are refused below.
        QVERIFY(theme_colour_from_hex("zz0000", rgb));
        QCOMPARE(QString::fromStdString(theme_colour_text(rgb[0], rgb[1], rgb[2])), QStringLiteral("#000000"));
        for (const char* not_one : {"abcd", "abcde", "abcdefa", ""}) QVERIFY(!theme_colour_from_hex(not_one, rgb));
    }

    void builtInThemesAreWrittenOnceIntoAFreshFolder()
    {
        auto* store = OVSyntaxHighlightingTheme::sharedInstance();
        QCOMPARE(store->defaultThemeNamesArray(),
                 (QStringList{"Charcoal", "Default", "Midnight", "Plum", "Rosewood", "Studio", "Sunset"}));
        // prepareFolder writes the built-in themes only when there is no folder, so the folder has
        // to go first.
        clear_theme_folder();
        OVSyntaxHighlightingTheme::prepareFolder();
        // Listed in byte order, whatever order the folder gives.
        const QStringList saved = OVSyntaxHighlightingTheme::savedThemeNames();
        QCOMPARE(saved, store->defaultThemeNamesArray());
        // A built-in file reads back as its theme; the folding highlight
        // and the version travel with it.
        ov_theme t;
        QVERIFY(store->themeWithPath(OVSyntaxHighlightingTheme::themePathForThemeName("Midnight"), &t));
        QCOMPARE(t, store->builtInTheme("Midnight"));
        QCOMPARE(QString::fromStdString(t["backgroundColor"]), QStringLiteral("#000000"));
        QCOMPARE(QString::fromStdString(t["dofileCodeFoldingColor"]), QStringLiteral("#555555"));
        // A style is one text of four parts. The first is the text colour, the second the
        // background and the third is 1 for bold.
        QCOMPARE(QString::fromStdString(t["syntaxBraceMatch"]), QStringLiteral("#ffffff #000000 1 0"));
        QCOMPARE(QString::fromStdString(t["version"]), QStringLiteral("100"));
        // The file holds hexadecimal digits without "#".
        QFile f(OVSyntaxHighlightingTheme::themePathForThemeName("Default"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        QVERIFY(xml.contains("<string>e3e3e3</string>"));
        QVERIFY(xml.contains("<key>foreColor</key>"));
        QVERIFY(!xml.contains('#'));
        f.close();
        // An existing folder, even an empty one, is left alone.
        for (const QString& n : saved) QFile::remove(OVSyntaxHighlightingTheme::themePathForThemeName(n));
        OVSyntaxHighlightingTheme::prepareFolder();
        QVERIFY(OVSyntaxHighlightingTheme::savedThemeNames().isEmpty());
        // A file where the folder should be: one critical alert, then
        // nothing can be listed.
        clear_theme_folder();
        put_theme_file(themes(), "x");
        // Takes away any alerts left from before, so that the count of one below belongs to this
        // prepareFolder. The answer is queued first, as the alert comes up inside the call.
        kit_alerts_take();
        kit_answer_queue("Return", false);
        OVSyntaxHighlightingTheme::prepareFolder();
        const std::vector<std::string> alerts = kit_alerts_take();
        QCOMPARE(alerts.size(), size_t{1});
        // rfind with position 0 can match at the start alone, so this asks whether the alert
        // begins with the given text.
        QVERIFY2(alerts[0].rfind("critical|SYNTAX_MSGBOX_UNABLE_TO_CREATE_THEME|", 0) == 0, alerts[0].c_str());
        QVERIFY(OVSyntaxHighlightingTheme::savedThemeNames().isEmpty());
        // Takes the plain file away and fills the folder again for the tests that follow.
        clear_theme_folder();
        OVSyntaxHighlightingTheme::prepareFolder();
    }

    void themeFilesReadOnlyThemeKeysOverDefault()
    {
        auto* store = OVSyntaxHighlightingTheme::sharedInstance();
        const QString path = OVSyntaxHighlightingTheme::themePathForThemeName("Partial");
        // The file mixes what a theme file may hold: a style with two of its entries, a good
        // colour, a colour of the wrong length, and two preferences that are not part of a theme.
        put_theme_file(path, theme_plist("<key>syntaxKeywords</key><dict><key>foreColor</key><string>abc</string>"
                                   "<key>bold</key><true/></dict>"
                                   "<key>backgroundColor</key><string>a0b0c0</string>"
                                   "<key>pageGuideColor</key><string>abcd</string>"
                                   "<key>saveBeforeDoRun</key><true/>"
                                   "<key>dofileEditorScheme</key><string>Midnight</string>"));
        ov_theme t;
        QVERIFY(store->themeWithPath(path, &t));
        // What the file does not name comes from the Default theme. "abcd" is neither three nor
        // six digits, so it is kept as it stands, without a "#", and the two foreign keys leave no
        // trace in the theme.
        ov_theme expected = store->defaultTheme();
        expected["syntaxKeywords"] = "#aabbcc #ffffff 1 0";
        expected["backgroundColor"] = "#a0b0c0";
        expected["pageGuideColor"] = "abcd";
        QCOMPARE(t, expected);
        // Loading writes the theme's keys and nothing else.
        kit_pref_set_bool("saveBeforeDoRun", false);
        const std::string scheme = kit_pref_text("dofileEditorScheme");
        QVERIFY(store->loadThemeWithThemeName("Partial"));
        QCOMPARE(kit_pref_text("syntaxKeywords"), std::string("#aabbcc #ffffff 1 0"));
        QVERIFY(!kit_pref_bool("saveBeforeDoRun"));
        QCOMPARE(kit_pref_text("dofileEditorScheme"), scheme);
        // A file that is no dictionary, or no property list, is refused and
        // changes nothing.
        for (const QByteArray& bad : {QByteArray("not a list"),
                                      QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"),
                                      QByteArray()}) {
            put_theme_file(path, bad);
            // A copy is kept because a failed read must leave the caller's theme as it was, not
            // emptied or half filled.
            ov_theme before = t;
            QVERIFY(!store->themeWithPath(path, &t));
            QCOMPARE(t, before);
            QVERIFY(!store->loadThemeWithThemeName("Partial"));
            QCOMPARE(kit_pref_text("syntaxKeywords"), std::string("#aabbcc #ffffff 1 0"));
        }
        QFile::remove(path);
        // Brings the Default colours back, or the keywords of "Partial" would colour the views of
        // later tests.
        QVERIFY(store->loadThemeWithThemeName("Default"));
    }

    void savingWritesTheCurrentColoursAndReadsBack()
    {
        auto* store = OVSyntaxHighlightingTheme::sharedInstance();
        QVERIFY(store->loadThemeWithThemeName("Sunset"));
        // The two folding colours are set apart on purpose. Saving writes the folding colour for
        // both, so the "#000000" given to the highlight must not come back from the file.
        kit_pref_set_text("dofileCodeFoldingColor", "#123456");
        kit_pref_set_text("dofileCodeFoldingHighliteColor", "#000000");
        QVERIFY(store->saveCurrentThemeWithName("Mine"));
        ov_theme t;
        QVERIFY(store->themeWithPath(OVSyntaxHighlightingTheme::themePathForThemeName("Mine"), &t));
        ov_theme expected = store->builtInTheme("Sunset");
        expected["dofileCodeFoldingColor"] = expected["dofileCodeFoldingHighliteColor"] = "#123456";
        QCOMPARE(t, expected);
        QFile f(OVSyntaxHighlightingTheme::themePathForThemeName("Mine"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        // Each of the 11 styles adds four inner keys, 44 in all, so the file holds 70 key elements
        // and 26 of them stand at the top level.
        QCOMPARE(xml.count("<key>") - 4 * 11, 26);  // 26 keys, each style with its four entries
        QVERIFY(!xml.contains("<key>version</key>"));
        // Names that are no file names of the folder are refused.
        for (const QString& bad : {QString("a/b"), QString(".hidden"), QString("tab\there"), QString()}) {
            QVERIFY(!store->saveCurrentThemeWithName(bad));
            QVERIFY(!store->loadThemeWithThemeName(bad));
        }
        QVERIFY(!QFileInfo::exists(themes() + "/.hidden.xml"));
        QFile::remove(OVSyntaxHighlightingTheme::themePathForThemeName("Mine"));
        QVERIFY(store->loadThemeWithThemeName("Default"));
    }

    void uniqueNamesDuplicatesAndRenames()
    {
        auto* store = OVSyntaxHighlightingTheme::sharedInstance();
        auto make = [&](const QString& n) { put_theme_file(OVSyntaxHighlightingTheme::themePathForThemeName(n), theme_plist("")); };
        auto exists = [&](const QString& n) { return QFileInfo::exists(OVSyntaxHighlightingTheme::themePathForThemeName(n)); };
        for (const char* n : {"Foo", "Foo copy", "Foo 2"}) make(n);
        // "Foo", "Foo copy" and "Foo 2" are all taken, so the numbering goes on to 3. A free name
        // such as "Bar" is given back unchanged.
        QCOMPARE(store->uniqueNameFromThemeName("Foo"), QStringLiteral("Foo 3"));
        QCOMPARE(store->uniqueNameFromThemeName("Bar"), QStringLiteral("Bar"));
        make("A");
        make("B");
        // The wanted name is taken, so the file moves to the next free one and that name is
        // returned. Callers must use the result and not the name they asked for.
        QCOMPARE(store->renameThemeNamed("A", "B"), QStringLiteral("B copy"));
        QVERIFY(!exists("A") && exists("B copy"));
        // An empty string means that nothing was renamed. It comes for a copy renamed to the theme
        // it was copied from, for a theme's own name and for a theme without a file; the existing
        // files keep their names.
        QCOMPARE(store->renameThemeNamed("B copy", "B"), QString());
        QVERIFY(exists("B copy"));
        QCOMPARE(store->renameThemeNamed("B", "B"), QString());
        QCOMPARE(store->renameThemeNamed("Nothing", "C"), QString());
        QCOMPARE(store->duplicateThemeNamed("Nothing"), QString());
        QCOMPARE(store->duplicateThemeNamed("B"), QStringLiteral("B 2"));
        // A built-in theme whose file went comes back under its own name.
        QVERIFY(store->deleteThemeNamed("Midnight"));
        QVERIFY(!store->deleteThemeNamed("Midnight"));
        // The copy is made from the built-in theme, not from a file, so it works although the file
        // was just deleted. The first call finds the name free; the second finds it taken and adds
        // "copy". A name that is no built-in theme gives an empty string.
        QCOMPARE(store->duplicateDefaultThemeNamed("Midnight"), QStringLiteral("Midnight"));
        QCOMPARE(store->duplicateDefaultThemeNamed("Midnight"), QStringLiteral("Midnight copy"));
        QCOMPARE(store->duplicateDefaultThemeNamed("Daring"), QString());
        // Removes what the test made. Midnight itself was written again above, so the folder holds
        // the built-in themes once more.
        for (const char* n : {"Foo", "Foo copy", "Foo 2", "B", "B copy", "B 2", "Midnight copy"}) QVERIFY(store->deleteThemeNamed(n));
    }

    void currentThemeIsNotReadAgain()
    {
        auto* store = OVSyntaxHighlightingTheme::sharedInstance();
        QVERIFY(store->duplicateDefaultThemeNamed("Plum") == "Plum copy");
        store->setCurrentThemeByName("Plum copy");
        QCOMPARE(store->currentThemeName(), QStringLiteral("Plum copy"));
        QCOMPARE(kit_pref_text("syntaxKeywords"), store->builtInTheme("Plum")["syntaxKeywords"]);
        // The file is changed behind the store's back. Setting the theme that is already current
        // must not read it, so the keywords stay Plum's and do not turn red.
        put_theme_file(OVSyntaxHighlightingTheme::themePathForThemeName("Plum copy"),
                    theme_plist("<key>syntaxKeywords</key><dict><key>foreColor</key><string>ff0000</string></dict>"));
        store->setCurrentThemeByName("Plum copy");
        QCOMPARE(kit_pref_text("syntaxKeywords"), store->builtInTheme("Plum")["syntaxKeywords"]);
        // A theme that cannot be read keeps the current one.
        store->setCurrentThemeByName("Nothing");
        QCOMPARE(store->currentThemeName(), QStringLiteral("Plum copy"));
        // Another theme is made current before the copy is deleted, so that no later test starts
        // with a current theme whose file is gone.
        store->setCurrentThemeByName("Default");
        QVERIFY(store->deleteThemeNamed("Plum copy"));
    }

    // ---- the views ---------------------------------------------------------

    void lineNumberMarginGrowsWithTheLineCount()
    {
        OVDoEditView v;
        const long nine = v.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, static_cast<unsigned long>(OVScintillaView::kLineNumberStyle), "9");
        QVERIFY(nine > 0);
        set_text_bytes(v, "a\nb\nc\nd\ne");
        // Five lines need one digit, yet there is room for three, plus 8 pixels. The margin grows
        // when a fourth digit is needed: 999 lines of text and the empty one after them make 1000.
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), 3 * nine + 8);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1UL), 16L);
        set_text_bytes(v, display_lines(999));
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), 4 * nine + 8);
        // Line numbers off hide the bookmark margin too; bookmarks stay.
        v.bookmarkAdd(5);
        // The open view follows the preference at once; no call on the view comes between. Margin
        // 0 holds the numbers, 1 the bookmarks and 2 the fold marks.
        kit_pref_set_bool("showLineNumbers", false);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), 0L);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1UL), 0L);
        QVERIFY(v.bookmarkFind(true));
        QCOMPARE(v.currentLine(), 5L);
        kit_pref_remove("showLineNumbers");
        kit_pref_set_bool("showLineNumbers", true);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), 4 * nine + 8);
        kit_pref_set_bool("showCodeFolding", false);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 2UL), 0L);
        kit_pref_set_bool("showCodeFolding", true);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 2UL), 16L);
    }

    void foldMarginClickFoldsABlock()
    {
        OVDoEditView v;
        v.resize(400, 200);
        v.show();
        set_text_bytes(v, "foreach i in 1 2 {\n    di `i'\n    di 2\n}\ndi 3\n");
        v.didLoad();
        // Fold levels are set as lines are styled for painting, so the view is painted once before
        // the level is read and the margin clicked.
        v.grab();
        QVERIFY(v.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, 0UL) & OV_FOLD_HEADER);
        // Past the number and bookmark margins and half way into the fold margin, which is 16
        // pixels wide. The height is the middle of the first line, the one that heads the block.
        const int x = static_cast<int>(v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL) +
                                       v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1UL)) + 8;
        const int y = static_cast<int>(v.lineHeight() / 2);
        QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1UL), 0L);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 4UL), 1L);
        QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1UL), 1L);
    }

    void bookmarksWrapAndMarginClicks()
    {
        OVDoEditView v;
        set_text_bytes(v, display_lines(10));
        // Without bookmarks the search says so and leaves the caret where it was.
        QVERIFY(!v.bookmarkFind(true));
        QCOMPARE(v.currentLine(), 0L);
        v.bookmarkAdd(2);
        v.bookmarkAdd(7);
        v.gotoLine(7);
        QVERIFY(v.bookmarkFind(true));
        QCOMPARE(v.currentLine(), 2L);
        v.previousBookmark();
        QCOMPARE(v.currentLine(), 7L);
        v.nextBookmark();
        QCOMPARE(v.currentLine(), 2L);
        v.toggleBookmark();
        QVERIFY(!v.bookmarkPresent(2));
        // Shift keeps a bookmark, a plain click toggles, Alt removes every one;
        // only the bookmark margin counts.
        v.marginClicked(1, 7, Qt::ShiftModifier);
        QVERIFY(v.bookmarkPresent(7));
        v.marginClicked(1, 3, Qt::NoModifier);
        QVERIFY(v.bookmarkPresent(3));
        v.marginClicked(2, 4, Qt::NoModifier);
        QVERIFY(!v.bookmarkPresent(4));
        v.marginClicked(1, 0, Qt::AltModifier);
        QVERIFY(!v.bookmarkPresent(3) && !v.bookmarkPresent(7));
    }

    void zoomShowsAsAPercentOfTheDefaultSize()
    {
        kit_pref_set_text("dofileEditorFont", "Monospace,12");
        kit_pref_set_int("dofileEditorZoomFactor", 0);
        OVDoEditView v;
        QString shown;
        v.onZoomText = [&](const QString& t) { shown = t; };
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 32UL), 12L);
        QCOMPARE(v.zoomText(), QStringLiteral("100%"));
        // Zoom adds points to the font's size: 12 and 3 make 15, which is 125% of 12.
        v.SendScintilla(QsciScintillaBase::SCI_SETZOOM, 3UL);
        QCOMPARE(shown, QStringLiteral("125%"));
        struct row {
            int percent, zoom;
        };
        // 150% of 12 is 18 points, so a zoom of 6. 500% would need 48 and stops at 20, the upper
        // limit; 10% would need about -11 and stops at -10. 0 percent gives no zoom.
        for (const row& r : {row{150, 6}, row{500, 20}, row{100, 0}, row{0, 0}, row{10, -10}}) {
            v.setZoomAsInt(r.percent);
            QCOMPARE(v.zoom(), r.zoom);
        }
        v.setZoomAsInt(150);
        // The next view starts with the last zoom; open views keep theirs.
        OVDoEditView other;
        QCOMPARE(other.zoom(), 6);
        v.setZoomAsInt(200);
        QCOMPARE(other.zoom(), 6);
        // Thirty steps up from 200%, a zoom of 12, would pass the limit, so the steps must stop at
        // 20 as well.
        for (int i = 0; i < 30; ++i) v.makeTextBiggerAction();
        QCOMPARE(v.zoom(), 20);
        kit_pref_remove("dofileEditorFont");
        // Changing the zoom of a view also changes the preference that new views start from, so it
        // is set back to 0.
        kit_pref_set_int("dofileEditorZoomFactor", 0);
    }

    // The current line's highlight never touches the line above it: the
    // underscore of _regress, drawn on its line's lowest rows, keeps a row
    // of its own line's background below it, at every size.
    void anUnderscoreKeepsARowAboveTheNextLinesHighlight()
    {
        for (int size = 8; size <= 24; ++size) {
            kit_pref_set_text("dofileEditorFont", ("Monospace," + std::to_string(size)).c_str());
            OVDoEditView v;
            v.resize(500, 200);
            set_text_bytes(v, "_regress y x\nsummarize _all");
            const long second = v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
            // The caret goes to the second line, because the highlight under test is drawn behind
            // the caret's line.
            v.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(second));
            const QImage shot = v.viewport()->grab().toImage();
            const int x = static_cast<int>(v.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 0L));
            const int width = static_cast<int>(v.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 32UL, "_"));
            const int top = static_cast<int>(v.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, second));
            // Both must leave something to measure: rows above the second line, and columns left
            // after the loop below drops the outer ones.
            QVERIFY2(top > 2 && width > 2, qPrintable(QString::number(size)));
            // The lowest row of the first line that shows ink under the
            // underscore, and the rows between it and the highlight.
            const auto ink = [&](int y) {
                // The first and last columns are left out, since a neighbouring letter or soft
                // edges could reach into them. A grey below 0xd0 counts as ink, so faint smoothing
                // does not.
                for (int c = x + 1; c < x + width - 1; ++c)
                    if (qGray(shot.pixel(c, y)) < 0xd0) return true;
                return false;
            };
            // Goes up from the row right above the second line until it meets ink. If that line
            // starts at row 20, the search begins at 19 and the underscore must end at 18 or
            // higher.
            int lowest = top - 1;
            while (lowest > 0 && !ink(lowest)) --lowest;
            // Row 0 means that no ink was found at all. Without this check a missing underscore
            // would pass the next one.
            QVERIFY2(lowest > 0, qPrintable(QString::number(size)));
            QVERIFY2(lowest < top - 1, qPrintable(QStringLiteral("size %1: the underscore's row %2 touches the next line at %3")
                                                      .arg(size).arg(lowest).arg(top)));
        }
        kit_pref_remove("dofileEditorFont");
    }

    void plainEditorShowsNoHighlightAndDefaultMargins()
    {
        // Red is a colour the Default theme does not use here, so it shows whether a view took the
        // margin colour from the preference or from the theme.
        kit_pref_set_text("dofileLineNumberBackgroundColor", "#ff0000");
        kit_pref_set_bool("dofileEditorSyntaxHilite", false);
        {
            OVDoEditView v;
            QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE), 0L);
            // With highlighting off the action changes neither the view nor the picture for its
            // toolbar button; in the second block the same call switches it to the selected one.
            v.showWhiteSpaceCharactersAction();
            QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETVIEWWS), 0L);
            QCOMPARE(v.whiteSpaceToolbarImage(), QStringLiteral("Show"));
            // 0.894 of white, the Default theme's, as the component's BGR number.
            QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 33UL), 0xe3e3e3L);
        }
        kit_pref_set_bool("dofileEditorSyntaxHilite", true);
        {
            OVDoEditView v;
            QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE), 1L);
            v.showWhiteSpaceCharactersAction();
            QCOMPARE(v.whiteSpaceToolbarImage(), QStringLiteral("Show_selected"));
            // "#ff0000" as a BGR number is 0x0000ff, so with highlighting on the margin follows
            // the preference.
            QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 33UL), 0x0000ffL);
        }
        kit_pref_set_text("dofileLineNumberBackgroundColor", "#e3e3e3");
    }

    void onlyTheLinesShownAreStyled()
    {
        OVDoEditView v;
        v.resize(500, 300);
        v.show();
        set_text_bytes(v, display_lines(20000));
        v.didLoad();
        // The count starts after loading, so it holds what this one paint styled. Two lines beyond
        // the page are allowed for, against 20,000 in the text.
        v.syntaxLexer()->resetLinesStyled();
        v.grab();
        const long shown = v.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        QVERIFY(v.syntaxLexer()->linesStyled() > 0);
        QVERIFY2(v.syntaxLexer()->linesStyled() <= shown + 2, QByteArray::number(v.syntaxLexer()->linesStyled()));
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL), long{OV_SYN_COMMAND});
        // A theme change repaints without styling the text again at once.
        v.syntaxLexer()->resetLinesStyled();
        // The new colour must reach the component's style 9 without any line being styled again:
        // the styles stored for the bytes stay and only their look changes. "#112233" reads
        // 0x332211 as a BGR number.
        kit_pref_set_text("syntaxKeywords", "#112233 #ffffff 1 0");
        QCOMPARE(v.syntaxLexer()->linesStyled(), 0L);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 9UL), 0x332211L);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, 9UL), 1L);
        // The styled part still ends within the first page; neither the paint nor the theme change
        // ran on through the long text.
        QVERIFY(v.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < 1000);
        OVSyntaxHighlightingTheme::sharedInstance()->loadThemeWithThemeName("Default");
    }

    void aJumpStylesItsPageAndLinesAboveOnceShown()
    {
        // A block comment opened far above the page must still colour the
        // lines under it when they are scrolled to.
        QByteArray text;
        for (int i = 0; i < 20000; ++i) {
            if (i == 3000) text += "/* open\n";
            else if (i == 3005) text += "close */ display 1\n";
            else text += "display " + QByteArray::number(i) + "\n";
        }
        OVDoEditView v;
        v.resize(500, 300);
        v.show();
        set_text_bytes(v, text);
        v.didLoad();
        v.grab();
        v.syntaxLexer()->resetLinesStyled();
        v.gotoLine(20000);
        v.grab();
        const long shown = v.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        // The jump may style the page and about as much again above it, but not the 20,000 lines
        // in between.
        QVERIFY2(v.syntaxLexer()->linesStyled() <= 2 * shown + 4, QByteArray::number(v.syntaxLexer()->linesStyled()));
        auto style_at_line = [&](long line, long col) {
            const long b = v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            return v.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(b + col));
        };
        QCOMPARE(style_at_line(19999, 0), long{OV_SYN_COMMAND});
        QCOMPARE(style_at_line(19999, 8), long{OV_SYN_NUMBER});
        for (long line : {3002L, 3005L, 3006L}) {
            // The wanted line is placed second on the page, so the line above it is painted along
            // with it.
            v.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line - 1));
            v.grab();
        }
        QCOMPARE(style_at_line(3002, 0), long{OV_SYN_BLOCK_COMMENT});
        QCOMPARE(style_at_line(3005, 0), long{OV_SYN_BLOCK_COMMENT});
        QCOMPARE(style_at_line(3005, 9), long{OV_SYN_COMMAND});
        QCOMPARE(style_at_line(3006, 0), long{OV_SYN_COMMAND});
        // The page at the end stays as it was styled.
        QCOMPARE(style_at_line(19999, 0), long{OV_SYN_COMMAND});
    }

    void aJumpColoursItsPageTrulyOnceTheScanCatchesUp()
    {
        // The page at the end of a long script is painted at once; what was
        // opened far above it (a block comment, a brace) shows once the
        // scan at idle has reached it, and so do lines scrolled to later
        // and lines below a change made far above.
        struct fixture {
            const char* name;
            const char* far_above;  // at line 200 of 30,000
            const char* eol;
            bool page_in_comment;
        };
        // The nested comment closes once and stays open one level deep. The closed one must leave
        // the page alone. The open brace changes no colour but puts the lines below one fold level
        // deeper, which the comparison of levels finds.
        const fixture fixtures[] = {
            {"open comment", "/* open", "\n", true},
            {"nested comment", "/* a /* b */ still open", "\n", true},
            {"closed comment", "/* a */ di 1", "\n", false},
            {"open brace", "foreach v of varlist a {", "\n", false},
            {"open comment, CR LF", "/* open", "\r\n", true},
            {"open comment, CR", "/* open", "\r", true},
        };
        constexpr int kLines = 30000;
        for (const fixture& f : fixtures) {
            QByteArray text;
            for (int i = 0; i < kLines; ++i) {
                text += i == 200 ? QByteArray(f.far_above) : "display " + QByteArray::number(i) + " // n";
                // The last line gets no line end, so the text has exactly kLines lines and line
                // kLines - 1 is the last one with text.
                if (i + 1 < kLines) text += f.eol;
            }
            OVDoEditView v;
            v.resize(500, 300);
            v.show();
            // The truth is scanned with folding on, so the view has to compute fold levels as
            // well; otherwise each line under the brace would differ.
            v.setShowCodeFolding(true);
            set_text_bytes(v, text);
            v.didLoad();
            v.grab();
            QVERIFY2(run_idle_work(v), f.name);
            const scanned_text truth = scan_text(text, v.syntaxLexer()->lexicon(), view_folds());
            v.syntaxLexer()->resetLinesStyled();
            v.gotoLine(kLines);
            v.grab();
            const long shown = v.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
            // Even with the idle scan done, the jump itself may style no more than the page and
            // about as much above it.
            QVERIFY2(v.syntaxLexer()->linesStyled() <= 2 * shown + 4, f.name);
            QVERIFY2(run_idle_work(v), f.name);
            // The scan corrects what it knows of the lines; this paint brings the page in sight up
            // to date before it is read.
            v.grab();
            QCOMPARE(lines_in_sight_unlike(v, truth), QByteArray());
            // The truth comes from the same line scanner as the view's styles, so the expected
            // style is also named outright here.
            if (f.page_in_comment) {
                const long b = v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(kLines - 1));
                QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(b)), long{OV_SYN_BLOCK_COMMENT});
            }
            // Lines passed over, scrolled to once the scan is done.
            v.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 15000UL);
            v.grab();
            QCOMPARE(lines_in_sight_unlike(v, truth), QByteArray());
        }
    }

    void aChangeFarAboveThePageColoursItOnceTheScanCatchesUp()
    {
        QByteArray text = display_lines(30000);
        OVDoEditView v;
        v.resize(500, 300);
        v.show();
        v.setShowCodeFolding(true);
        set_text_bytes(v, text);
        v.didLoad();
        v.gotoLine(30000);
        v.grab();
        QVERIFY(run_idle_work(v));
        // A comment opened at line 10 while the end is in sight, then closed.
        for (const char* change : {"/* ", "*/ "}) {
            v.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 10UL)), change);
            text.insert(static_cast<qsizetype>(v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 10UL)), change);
            v.grab();
            QVERIFY(run_idle_work(v));
            v.grab();
            QCOMPARE(lines_in_sight_unlike(v, scan_text(text, v.syntaxLexer()->lexicon(), view_folds())), QByteArray());
        }
        const long b = v.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 29999UL);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(b)), long{OV_SYN_COMMAND});
    }

    // With ORVEL_SHOTS set, the view in the Default theme is grabbed there
    // for a reviewer: line numbers, a bookmark, fold markers, the styles.
    void defaultThemeShot()
    {
        const QByteArray dir = qgetenv("ORVEL_SHOTS");
        if (dir.isEmpty()) QSKIP("no ORVEL_SHOTS");
        OVSyntaxHighlightingTheme::sharedInstance()->loadThemeWithThemeName("Default");
        OVDoEditView v;
        v.resize(640, 300);
        v.show();
        set_text_bytes(v, "* Yield by rainfall\n"
                          "/* a plot for each soil */\n"
                          "use harvest, clear\n"
                          "foreach s in clay loam sand {\n"
                          "    quietly summarize yield if soil == \"`s'\"\n"
                          "    display \"`s': \" %9.3f r(mean) + max(0, $offset)  // mean\n"
                          "    generate z_`s' = log(rain) / 2.5e2 ///\n"
                          "        if soil == `\"`s'\"'\n"
                          "}\n"
                          "_regress yield rain fert\n");
        v.didLoad();
        v.bookmarkAdd(2);
        v.setSelectedRange({150, 0});
        // The folder must exist already: save does not create it, and a picture that cannot be
        // written fails the test.
        QVERIFY(v.grab().save(QString::fromLocal8Bit(dir) + "/doedit-view-default-theme.png", "PNG"));
    }

    void stateShowsCaretSelectionAndSettings()
    {
        kit_pref_set_text("dofileEditorFont", "Monospace,12");
        OVDoEditView v;
        v.resize(400, 200);
        v.show();
        set_text_bytes(v, "di 1\r\nsummarize x y\r\n");
        v.didLoad();
        v.setSelectedRange({8, 5});
        v.SendScintilla(QsciScintillaBase::SCI_SETZOOM, 3UL);
        // The five bytes selected in the second line are replaced by one, so both ends of the
        // selection read the same place as the caret in the expected text.
        v.insertText("q");
        v.grab();
        const long m0 = v.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL);
        const long styled = v.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        // The number margin's width depends on the font, so it is read from the view and filled
        // in. Three lines are counted, because the empty one after the last CR LF is a line too.
        QCOMPARE(v.stateText(), QStringLiteral("caret: 2:3\nselection: 2:3 2:3\nlines: 3\nmargins: %1 16 16\n"
                                               "zoom: 3 125%\nmodified: yes\nEOL: CRLF\nstyled: %2")
                                    .arg(m0)
                                    .arg(styled));
        // The whole text fits into the view, so one paint styles it to its end.
        QCOMPARE(styled, v.length());
        kit_pref_remove("dofileEditorFont");
        kit_pref_set_int("dofileEditorZoomFactor", 0);
    }

    void lineEndsAreDetected()
    {
        struct row {
            const char* text;
            int mode;
        };
        // Two kinds of line end in one text make it mixed, however few there are. A text without
        // any, the empty one included, has no mode of its own.
        for (const row& r : {row{"a\nb\n", DOEDIT_EOL_LF}, row{"a\r\nb\r\n", DOEDIT_EOL_CRLF}, row{"a\rb", DOEDIT_EOL_CR},
                             row{"a\nb\r\n", DOEDIT_EOL_MIXED}, row{"ab", DOEDIT_EOL_NONE}, row{"\n\n", DOEDIT_EOL_LF},
                             row{"", DOEDIT_EOL_NONE}})
            QCOMPARE(doedit_eol_mode(r.text, strlen(r.text)), r.mode);
        OVDoEditView v;
        set_text_bytes(v, "x\r\ny\r\n");
        // Setting the text by message leaves an undo step, which proves that it is didLoad that
        // clears the history and the modified flag.
        QVERIFY(v.SendScintilla(QsciScintillaBase::SCI_CANUNDO) != 0);
        v.didLoad();
        QCOMPARE(v.EOLString(), QByteArrayLiteral("\r\n"));
        QVERIFY(!v.isTextModified());
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0L);
    }

    void baseViewRangesKillsAndBraces()
    {
        OVScintillaView v;
        set_text_bytes(v, "ab\ncd\nef");
        struct row {
            long location, length;
            bool eol;
            long first, lines;
        };
        for (const row& r : {row{0, 1, false, 0, 0}, row{0, 3, false, 0, 0}, row{0, 3, true, 0, 1}, row{1, 4, false, 0, 1}})
            QCOMPARE(v.rangeOfLinesForRange({r.location, r.length}, r.eol), (OVByteRange{r.first, r.lines}));
        // Bytes 4 to 7 touch "cd" and "ef", so the range widens to the start of the one at 3 and
        // the end of the other at 8, a length of 5.
        QCOMPARE(v.lineRangeForRange({4, 3}), (OVByteRange{3, 5}));
        QCOMPARE(v.lineRangeForRange({0, 1}, true), (OVByteRange{0, 3}));
        set_text_bytes(v, "0123456789");
        // The limit counts the closing NUL, so 5 leaves room for four characters, and 0 means no
        // limit. The caller owns the copy and releases it with free.
        char* five = v.cStringCopyWithMaxLength(5);
        QCOMPARE(QByteArray(five), QByteArrayLiteral("0123"));
        free(five);
        char* all = v.cStringCopyWithMaxLength(0);
        QCOMPARE(QByteArray(all), QByteArrayLiteral("0123456789"));
        free(all);
        QCOMPARE(v.substringWithRange({2, 3}), QStringLiteral("234"));
        // Bytes 8 to 13 run past the text's 10, and the answer is empty rather than the part that
        // exists. A negative start is treated the same way.
        QCOMPARE(v.substringWithRange({8, 5}), QString());
        QCOMPARE(v.textDataWithRange({-1, 2}), QByteArray());
        v.gotoLine(-5);
        QCOMPARE(v.currentLine(), 0L);
        v.setSelectedRange({1, 2});
        // An empty list of ranges leaves the selection as it was.
        v.setSelectedRanges({});
        QCOMPARE(v.selectedRange(), (OVByteRange{1, 2}));
        // Meta+K kills to the line's end; at the end it changes nothing;
        // Meta+Y yanks the last kill.
        set_text_bytes(v, "abc def\nxyz");
        v.setSelectedRange({4, 0});
        QTest::keyClick(&v, Qt::Key_K, Qt::MetaModifier);
        QCOMPARE(v.textData(), QByteArrayLiteral("abc \nxyz"));
        QCOMPARE(v.yankString(), QStringLiteral("def"));
        // The caret is now at the line's end. This kill must neither join the lines nor replace
        // the text kept for yanking, since "def" is yanked below.
        QTest::keyClick(&v, Qt::Key_K, Qt::MetaModifier);
        QCOMPARE(v.textData(), QByteArrayLiteral("abc \nxyz"));
        v.setSelectedRange({0, 0});
        QTest::keyClick(&v, Qt::Key_Y, Qt::MetaModifier);
        QCOMPARE(v.textData(), QByteArrayLiteral("defabc \nxyz"));
        // The line keys are Meta's, and Alt's by words; Ctrl stays with the menus.
        QTest::keyClick(&v, Qt::Key_E, Qt::MetaModifier);
        QCOMPARE(v.currentPos(), 7L);
        QTest::keyClick(&v, Qt::Key_A, Qt::MetaModifier | Qt::ShiftModifier);
        QCOMPARE(v.selectedRange(), (OVByteRange{0, 7}));
        // The move before this left the caret at byte 0, so the next line is entered at its start,
        // byte 8. From there a step back by words passes the line end and the blank.
        QTest::keyClick(&v, Qt::Key_N, Qt::MetaModifier);
        QCOMPARE(v.currentLine(), 1L);
        QTest::keyClick(&v, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(v.currentPos(), 6L);  // the end of "defabc"
        // Between ")" and "(" the brace before the caret is the one matched.
        set_text_bytes(v, "(a)(b)");
        v.setSelectedRange({3, 0});
        // Starts with a value the search does not give, so that the -1 for a brace without a
        // partner is seen to be written and not left over.
        long opposite = -2;
        QCOMPARE(v.findMatchingBraceAtCaret(&opposite), 2L);
        QCOMPARE(opposite, 0L);
        set_text_bytes(v, "x (");
        v.setSelectedRange({3, 0});
        QCOMPARE(v.findMatchingBraceAtCaret(&opposite), 2L);
        QCOMPARE(opposite, -1L);
    }

    void fileBytesGoInAsTheyAre()
    {
        OVDoEditView v;
        // The length is given because the bytes hold a NUL, where a plain C string would end. The
        // 0xff is not valid UTF-8 and must come back unchanged, as must the line ends of different
        // kinds.
        const QByteArray bytes("di \"\xc3\xa9\"\n\x00x\xff\r\n", 12);
        // The view hears of the load once, though the text's own notice is
        // held back.
        int changes = 0;
        v.onTextDidChange = [&changes] { ++changes; };
        v.setTextData(bytes);
        QCOMPARE(changes, 1);
        v.onTextDidChange = nullptr;
        QCOMPARE(v.textData(), bytes);
        QCOMPARE(v.length(), 12L);
        QCOMPARE(v.SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0L);
        v.setTextData({});
        QCOMPARE(v.length(), 0L);
    }

    void viewsTellOfChangesAsTheComponentDoes()
    {
        // The view tells of insertions and deletions itself; a plain
        // component, which tells of them on its own, is the reference. Each
        // is split in two views over one text.
        QsciScintilla plain, plain_split;
        OVScintillaView view, view_split;
        plain_split.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL,
                                  reinterpret_cast<void*>(plain.SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER)));
        view_split.setDocPointerFromView(&view);
        for (QsciScintilla* v : {static_cast<QsciScintilla*>(&plain), static_cast<QsciScintilla*>(&view)})
            v->SendScintilla(QsciScintillaBase::SCI_SETTEXT, "di 1\ndi 2\n");
        // Notices still waiting from setting the text are delivered now, before anyone listens, or
        // they would turn up in the notes of the first step.
        QCoreApplication::processEvents();
        change_log want, got;
        want.listen(plain, "first");
        want.listen(plain_split, "second");
        got.listen(view, "first");
        got.listen(view_split, "second");

        using QSB = QsciScintillaBase;
        struct step {
            const char* name;
            std::function<void(QsciScintilla&)> act;
            bool turn;  // told by the next turn of the event loop, else by the time the call returns
        };
        const std::vector<step> steps = {
            {"typed keys", [](QsciScintilla& v) { QTest::keyClicks(&v, "ab"); }, false},
            {"a new line", [](QsciScintilla& v) { QTest::keyClick(&v, Qt::Key_Return); }, false},
            {"back over a line end", [](QsciScintilla& v) {
                 // The first press takes the line end away and joins the lines, the second takes
                 // the "b" typed before it.
                 QTest::keyClick(&v, Qt::Key_Backspace);
                 QTest::keyClick(&v, Qt::Key_Backspace);
             }, false},
            {"typed over a selection", [](QsciScintilla& v) {
                 v.SendScintilla(QSB::SCI_SETSEL, 2UL, 9L);
                 // The event is built by hand so that it carries the accented letter as its text.
                 // It replaces seven bytes by two, which shows whether lengths are told in bytes.
                 QKeyEvent e_acute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"));
                 QApplication::sendEvent(&v, &e_acute);
             }, false},
            {"undo and redo", [](QsciScintilla& v) {
                 v.SendScintilla(QSB::SCI_UNDO);
                 v.SendScintilla(QSB::SCI_UNDO);
                 v.SendScintilla(QSB::SCI_REDO);
             }, true},
            {"two changes in one call", [](QsciScintilla& v) {
                 v.SendScintilla(QSB::SCI_INSERTTEXT, 0UL, "x\ny\n");
                 // Deletes three of the four bytes just inserted and leaves the "x", so two
                 // opposite changes come before the event loop turns.
                 v.SendScintilla(QSB::SCI_DELETERANGE, 1UL, 3L);
             }, true},
            {"a range replaced", [](QsciScintilla& v) {
                 // The view uses its own method, while the plain component is driven through the
                 // three messages for a target; both must be told of as the same changes. The 3 is
                 // the byte length of "z\nw".
                 if (auto* ov = dynamic_cast<OVScintillaView*>(&v)) ov->replaceCharactersInRange({0, 2}, "z\nw");
                 else {
                     v.SendScintilla(QSB::SCI_SETTARGETSTART, 0UL);
                     v.SendScintilla(QSB::SCI_SETTARGETEND, 2UL);
                     v.SendScintilla(QSB::SCI_REPLACETARGET, 3UL, "z\nw");
                 }
             }, false},
            {"text set whole", [](QsciScintilla& v) { v.setText("one\ntwo"); }, true},
            {"a change through the other view", [&](QsciScintilla& v) {
                 // The step gets only the first view of a pair, so its address tells which pair it
                 // is. The key goes to the second view, and both views of the pair have to report
                 // the change.
                 QTest::keyClick(&v == &plain ? &plain_split : static_cast<QWidget*>(&view_split), Qt::Key_Return);
             }, false},
        };
        for (const step& s : steps) {
            want.notes.clear();
            got.notes.clear();
            s.act(plain);
            s.act(view);
            // For the other steps the loop is not turned, so their notices must have arrived by
            // the time act returns; one that came late would be missing from the notes.
            if (s.turn) QCoreApplication::processEvents();
            // Two empty logs would compare as equal, so a step must have been noticed by the
            // reference at least.
            QVERIFY2(!want.notes.isEmpty(), s.name);
            QCOMPARE(s.name + (": " + got.notes.join("; ")), s.name + (": " + want.notes.join("; ")));
        }
        QCOMPARE(view.text(), plain.text());
    }

    void splitViewsShareOneDocument()
    {
        // On the heap, because it is deleted below while the second view still shows the text.
        auto* first = new OVDoEditView;
        OVDoEditView second;
        set_text_bytes(*first, "di 1\n");
        second.setDocPointerFromView(first);
        // Sharing with itself must change nothing; the text is still there on the next line.
        second.setDocPointerFromView(&second);
        QCOMPARE(second.textData(), QByteArrayLiteral("di 1\n"));
        second.appendText("di 2\n");
        QCOMPARE(first->textData(), QByteArrayLiteral("di 1\ndi 2\n"));
        // Each view keeps its own bookmarks' margin and zoom, and the text
        // outlives the view it came from.
        first->SendScintilla(QsciScintillaBase::SCI_SETZOOM, 2UL);
        QCOMPARE(second.zoom(), 0);
        delete first;
        QCOMPARE(second.textData(), QByteArrayLiteral("di 1\ndi 2\n"));
        second.removeDocPointer();
        QCOMPARE(second.lineCount(), 3L);
        // Zooming the first view also wrote the preference, which would give later views a zoom of
        // 2.
        kit_pref_set_int("dofileEditorZoomFactor", 0);
    }

    void splitViewsColourWhatEitherPassedOver()
    {
        // Two views of one long script: what one jumped over, or styled
        // from a guess, shows truly in the other once the scan is done.
        QByteArray text;
        for (int i = 0; i < 30000; ++i) text += i == 100 ? QByteArray("/* open\n") : "display " + QByteArray::number(i) + "\n";
        OVDoEditView a, b;
        for (OVDoEditView* v : {&a, &b}) {
            v->resize(500, 300);
            v->show();
            v->setShowCodeFolding(true);
        }
        set_text_bytes(a, text);
        a.didLoad();
        b.setDocPointerFromView(&a);
        a.grab();
        b.grab();
        a.gotoLine(30000);
        a.grab();
        // The two views look at different stretches near the end, so each paints lines that the
        // other has not styled.
        b.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 29980UL);
        b.grab();
        QVERIFY(run_idle_work(a));
        QVERIFY(run_idle_work(b));
        const scanned_text truth = scan_text(text, a.syntaxLexer()->lexicon(), view_folds());
        for (OVDoEditView* v : {&a, &b}) {
            v->grab();
            QCOMPARE(lines_in_sight_unlike(*v, truth), QByteArray());
        }
        // Neither view has shown these lines so far; their colours must come out right from what
        // the scan left behind.
        b.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 15000UL);
        b.grab();
        QCOMPARE(lines_in_sight_unlike(b, truth), QByteArray());
        b.removeDocPointer();
    }

    void smartInsertionsAndDroppedNames()
    {
        struct row {
            const char* text;
            long at;
            const char* result;
        };
        // A blank is added on a side where a word stands, not at the text's ends, next to a blank,
        // or before a comma. So "x," at 1 gives "x w," and "x " at 2 gives "x w".
        for (const row& r : {row{"ab", 1, "a w b"}, row{"x", 0, "w x"}, row{"x,", 1, "x w,"}, row{"x ", 2, "x w"}}) {
            OVScintillaView v;
            set_text_bytes(v, r.text);
            v.smartInsertStringAt("w", r.at);
            QCOMPARE(v.textData(), QByteArray(r.result));
        }
        OVScintillaTextView t;
        QCOMPARE(t.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), 0L);
        t.didDropFilenames(0, {"/a/x.do", "/b/y.dta"});
        QCOMPARE(t.textData(), QByteArrayLiteral("/a/x.do /b/y.dta"));
        // One undo takes the whole drop back.
        t.SendScintilla(QsciScintillaBase::SCI_UNDO);
        QCOMPARE(t.textData(), QByteArray());
        set_text_bytes(t, "use  , clear");
        // Byte 4 lies between the two blanks, so the name goes in without blanks of its own.
        t.didDropFilenames(4, {"/d/auto.dta"});
        QCOMPARE(t.textData(), QByteArrayLiteral("use /d/auto.dta , clear"));
    }

    void commandPaneColoursFollowItsPreference()
    {
        OVCommandView view(nullptr);
        view.resize(400, 60);
        view.show();
        view.setText("summarize x");
        view.grab();
        // The pane follows the preference at once: style and colour are read without painting
        // again.
        kit_pref_set_bool("commandSyntaxHilite", true);
        QCOMPARE(view.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL), long{OV_SYN_COMMAND});
        // The Default theme's keywords: 0,0,139 as the component's BGR number.
        QCOMPARE(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 9UL), 0x8b0000L);
        kit_pref_set_bool("commandSyntaxHilite", false);
        // Off, the keyword style goes back to black.
        QCOMPARE(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 9UL), 0L);
        kit_pref_remove("commandSyntaxHilite");
    }
};

int run_doedit_units(int argc, char** argv)
{
    DoEditTest t;
    // As above, the result is the number of failed tests, with 0 for success.
    return QTest::qExec(&t, argc, argv);
}

#include "doedit_qtest.moc"
