/*
 * Wraps the QScintilla editor in a view that addresses its text by UTF-8 byte positions, colours
 * it from the preferences and passes on change notices late. The component announces a change
 * before making it; the view notes it, joins a list shared by all views, and emits SCN_MODIFIED
 * itself once the text has its new length, at a later event, message, paint or timer tick. Colours
 * go from preference text through OVSyntaxStyle to the component's styles, and a change of an
 * observed preference runs that again. A load calls beginTextData, appendTextData and endTextData
 * in that order. The derived text view inserts the names of dropped files.
 */
#include "gui/kit/kit_scintilla.h"

#include <QAccessible>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QListWidget>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_scintilla_access.h"
#include "gui/kit/kit_scintilla_lexer.h"
#include "gui/kit/kit_scintilla_words.h"
#include "interp/expr/expr_funcwords.h"
#include "trelm/compiler/tlc_builtin_names.h"

namespace {

// The white space and punctuation a word needs no blank against.
bool is_space_or_punct(QChar c) { return c.isSpace() || c.isPunct(); }

// The bits by which the component's notices after an insertion or a
// deletion pass its mask of notices: their types and the flags they carry.
constexpr long CHANGE_NOTICES = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT |
                                QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO |
                                QsciScintillaBase::SC_PERFORMED_REDO | QsciScintillaBase::SC_MULTISTEPUNDOREDO |
                                QsciScintillaBase::SC_LASTSTEPINUNDOREDO | QsciScintillaBase::SC_MULTILINEUNDOREDO |
                                QsciScintillaBase::SC_STARTACTION;
// Tells an ordinary edit from an undo or a redo. The notice before a change carries these bits,
// and they are copied into the notice told after it, so that a listener can still tell them apart.
constexpr int PERFORMED = QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO |
                          QsciScintillaBase::SC_PERFORMED_REDO;

// The views holding back the notice of a change, in the order they heard of
// it (the order the component tells the views of one text).
std::vector<OVScintillaView*>& held_back_views()
{
    // One list for the whole program, made at its first use. It holds plain pointers, so a view
    // must take itself out before it goes.
    static std::vector<OVScintillaView*> views;
    return views;
}

// Gives the lexer's word test a plain 1 or 0. Its address travels through sendMessage as a long.
int trelm_builtin_word(const char* w) { return tlc_is_builtin_name(w) ? 1 : 0; }

// Indexed by SettingsKey: an entry must stand at the place its enumerator has.
constexpr const char* SETTINGS_KEYS[] = {
    "selectedTextBackgroundColor", "insertionPointColor", "backgroundColor", "syntaxPlainText",
    "syntaxKeywords", "syntaxStrings", "syntaxCompoundStrings", "syntaxNumbers", "syntaxOperators",
    "syntaxComments", "syntaxMacros", "syntaxFunctions", "syntaxBraceMatch", "syntaxUnmatchedBrace",
};
// Catches a key added on one side alone. It compares the counts, not the order, so two entries
// swapped would still compile and exchange their colours.
static_assert(std::size(SETTINGS_KEYS) == OVScintillaView::SettingsKeyCount);

// The lexer's styles and the preference that paints each, in painting order.
struct style_key {
    int style;
    OVScintillaView::SettingsKey key;
};
// Several styles share one preference: styles 1 to 7 all take the comments entry, 16 and 17 the
// macros entry. The default style is not listed, since setupSyntaxColor must set it before the
// rest.
constexpr style_key STYLE_TABLE[] = {
    {0, OVScintillaView::SyntaxKeywordsKey},       {9, OVScintillaView::SyntaxKeywordsKey},
    {10, OVScintillaView::SyntaxStringsKey},       {18, OVScintillaView::SyntaxCompoundStringsKey},
    {8, OVScintillaView::SyntaxNumbersKey},        {12, OVScintillaView::SyntaxOperatorsKey},
    {1, OVScintillaView::SyntaxCommentsKey},       {2, OVScintillaView::SyntaxCommentsKey},
    {3, OVScintillaView::SyntaxCommentsKey},       {4, OVScintillaView::SyntaxCommentsKey},
    {5, OVScintillaView::SyntaxCommentsKey},       {6, OVScintillaView::SyntaxCommentsKey},
    {7, OVScintillaView::SyntaxCommentsKey},       {17, OVScintillaView::SyntaxMacrosKey},
    {16, OVScintillaView::SyntaxMacrosKey},        {19, OVScintillaView::SyntaxFunctionsKey},
    {20, OVScintillaView::SyntaxFunctionsKey},     {21, OVScintillaView::SyntaxFunctionsKey},
    {22, OVScintillaView::SyntaxFunctionsKey},     {15, OVScintillaView::SyntaxFunctionsKey},
    {OVScintillaView::kBraceLightStyle, OVScintillaView::SyntaxBraceMatchKey},
    {OVScintillaView::kBraceBadStyle, OVScintillaView::SyntaxUnmatchedBraceKey},
};

constexpr const char* BRACES = "[](){}";

}  // namespace

// Writes a style as four fields parted by blanks, in the form ov_syntax_style_from_text reads
// back: bold blue on white is "#0000ff #ffffff 1 0". The colours lose any transparency.
QString ov_syntax_style_text(const OVSyntaxStyle& s)
{
    return s.fore.name(QColor::HexRgb) + ' ' + s.back.name(QColor::HexRgb) + ' ' + (s.bold ? '1' : '0') + ' ' +
           (s.italics ? '1' : '0');
}

// Reads the four fields strictly and writes to s only when all of them are good, so a caller's
// style is left whole on false.
bool ov_syntax_style_from_text(const QString& text, OVSyntaxStyle* s)
{
    // Runs of blanks count as one, so extra spacing does no harm, but a missing or a fifth field
    // fails.
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) return false;
    // The shape is checked before QColor sees the text, because QColor would also take names such
    // as "red" and short forms such as "#fff". Seven characters are the # and six hexadecimal
    // digits.
    auto colour = [](const QString& t, QColor* c) {
        if (t.size() != 7 || t[0] != '#') return false;
        for (qsizetype i = 1; i < 7; ++i)
            if (!isxdigit(t[i].toLatin1())) return false;
        *c = QColor(t);
        return true;
    };
    auto flag = [](const QString& t, bool* b) {
        if (t != "0" && t != "1") return false;
        *b = t == "1";
        return true;
    };
    // Fields are gathered here first: if the third one is bad, the two colours already read are
    // dropped with it.
    OVSyntaxStyle r;
    if (!colour(parts[0], &r.fore) || !colour(parts[1], &r.back) || !flag(parts[2], &r.bold) ||
        !flag(parts[3], &r.italics))
        return false;
    *s = r;
    return true;
}

// Reads a preference that holds a single colour. A text that is missing, or not # and six
// hexadecimal digits, gives the fallback, so "#fff" and "red" do too.
QColor ov_pref_colour(const char* key, const QColor& fallback)
{
    const QString t = QString::fromStdString(kit_pref_text(key));
    if (t.size() != 7 || t[0] != '#') return fallback;
    for (qsizetype i = 1; i < 7; ++i)
        if (!isxdigit(t[i].toLatin1())) return fallback;
    return QColor(t);
}

const char* OVScintillaView::settingsKey(SettingsKey k) const { return SETTINGS_KEYS[k]; }

// Sets up the component in an order that matters in places: the notice mask before its listener,
// the lexer before its words, and the preferences watched last, when there is something to
// restyle.
OVScintillaView::OVScintillaView(QWidget* parent) : QsciScintilla(parent)
{
    kit_scintilla_access_install();
    setUtf8(true);
    // A zero interval fires once the event loop is next free. It is the fallback for a change made
    // by a direct call, which no key, paint or message follows to get the notice told.
    held_timer_.setSingleShot(true);
    held_timer_.setInterval(0);
    connect(&held_timer_, &QTimer::timeout, this, [] { tellHeldBackChanges(); });
    // The component sends a notice when any of its bits is in the mask. The performed-by bits must
    // therefore go along with the insert and delete bits, or they alone would let the notice
    // through. The notices before a change still pass by their own bits.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MODEVENTMASKALL & ~CHANGE_NOTICES));
    selectChangeNotices();
    // Hears the component's notices as well as those this view emits itself. The latter carry the
    // insert or delete type, so they take the second branch and hold nothing back again.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) heldBackChangeBefore(position, type, length);
                else if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) selectChangeNotices();
            });
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    // A row under each line's lowest glyphs: the font's underscore sits on
    // its line's last row, where the next line's highlight (the current
    // line, a selection, a find's match) would otherwise touch it and
    // seem to paint it over.
    SendScintilla(SCI_SETEXTRADESCENT, 1UL);
    // Braces are shown by braceMatch, in the theme's styles.
    setBraceMatching(QsciScintilla::NoBraceMatch);
    // Meta is the key the bindings of the line editors use; Ctrl stays
    // with the menus' shortcuts.
    struct binding {
        int key;
        int plain, shifted;
    };
    // The shifted command of a row makes the same move while extending the selection.
    static constexpr binding LETTERS[] = {
        {Qt::Key_A, SCI_HOME, SCI_HOMEEXTEND},         {Qt::Key_E, SCI_LINEEND, SCI_LINEENDEXTEND},
        {Qt::Key_P, SCI_LINEUP, SCI_LINEUPEXTEND},     {Qt::Key_N, SCI_LINEDOWN, SCI_LINEDOWNEXTEND},
        {Qt::Key_B, SCI_CHARLEFT, SCI_CHARLEFTEXTEND}, {Qt::Key_F, SCI_CHARRIGHT, SCI_CHARRIGHTEXTEND},
    };
    for (const binding& b : LETTERS) {
        addKeyBinding(b.key, Qt::META, b.plain);
        addKeyBinding(b.key, Qt::META | Qt::SHIFT, b.shifted);
    }
    // With Alt the arrows go by whole words, with Meta by the parts of a word, such as the
    // capitals inside a joined name. Shift extends the selection in both cases.
    addKeyBinding(Qt::Key_Left, Qt::ALT, SCI_WORDLEFTEND);
    addKeyBinding(Qt::Key_Left, Qt::META, SCI_WORDPARTLEFT);
    addKeyBinding(Qt::Key_Left, Qt::META | Qt::SHIFT, SCI_WORDPARTLEFTEXTEND);
    addKeyBinding(Qt::Key_Left, Qt::ALT | Qt::SHIFT, SCI_WORDLEFTENDEXTEND);
    addKeyBinding(Qt::Key_Right, Qt::ALT, SCI_WORDRIGHTEND);
    addKeyBinding(Qt::Key_Right, Qt::META, SCI_WORDPARTRIGHT);
    addKeyBinding(Qt::Key_Right, Qt::META | Qt::SHIFT, SCI_WORDPARTRIGHTEXTEND);
    addKeyBinding(Qt::Key_Right, Qt::ALT | Qt::SHIFT, SCI_WORDRIGHTENDEXTEND);
    // Redo keeps a key where a window's item holds Ctrl+Y (the script
    // editor's Delete Line).
    addKeyBinding(Qt::Key_Z, Qt::CTRL | Qt::SHIFT, SCI_REDO);

    // Must come before the words and word tests below: sendMessage hands those to the lexer
    // object, which this call makes. Without it a word test is refused with 0.
    sendMessage(SCI_SETLEXER, OVSyntaxLexer::kLexerNumber);
    sendMessage(SCI_SETKEYWORDS, 0, ov_syntax_command_words());
    sendMessage(SCI_SETKEYWORDS, 1, ov_syntax_library_function_words());
    // The second argument is the slot of the test and the third the function's address as a long,
    // which sendMessage turns back into a function pointer.
    sendMessage(OVSyntaxLexer::kSetWordTest, 0, reinterpret_cast<long>(&trelm_builtin_word));
    sendMessage(OVSyntaxLexer::kSetWordTest, 1, reinterpret_cast<long>(&expr_is_func_word));
    sendMessage(OVSyntaxLexer::kSetWordTest, 2, reinterpret_cast<long>(&expr_is_vararg_func_word));
    sendMessage(OVSyntaxLexer::kSetWordTest, 3, reinterpret_cast<long>(&expr_is_matrix_func_word));
    // Lets the horizontal scroll range grow as wider lines are shown, instead of staying at a
    // fixed width.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    SendScintilla(SCI_SETSELEOLFILLED, 1UL);

    // Must be the separator that showAutocomplete joins its entries with, or the list would show
    // as one long row.
    SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kCompletionSeparator));
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kCompletionRows));
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1UL);
    // The list stays up when nothing in it matches what is typed, and the next setting keeps a
    // single match from being inserted without asking.
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 0UL);
    SendScintilla(SCI_AUTOCSETCHOOSESINGLE, 0UL);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
        // Told first, so that listeners know of the typed character's change before anything else
        // reacts to it.
        tellHeldBackChanges();
        // A closing brace without its opening one beeps, unless the view says not.
        if (ch != ')' && ch != ']' && ch != '}') return;
        // The caret stands after the typed character, and a closing brace is one byte long, so the
        // brace is one position back. A negative answer to SCI_BRACEMATCH means it has no partner.
        const long pos = SendScintilla(SCI_GETCURRENTPOS) - 1;
        if (pos >= 0 && SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(pos), 0L) < 0 && shouldBeepForBadBrace(QChar(ch)))
            gui_kit_beep();
    });
    connect(this, qOverload<const char*, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char* sel, int) {
                // The callback is optional; the component gives the chosen entry as UTF-8.
                if (onAutoCSelected) onAutoCSelected(QString::fromUtf8(sel));
            });
    connect(this, &QsciScintillaBase::SCN_PAINTED, this, [] { tellHeldBackChanges(); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        tellHeldBackChanges();
        // Scrolling raises this signal too, but does not alter the caret or its braces, so it does
        // not run the brace search.
        if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)) selectionDidChange();
    });
    // Each observed key restyles the whole view, since one preference may feed several styles. The
    // view is the observer's owner, by which the destructor takes all of them back.
    for (int k = 0; k < SettingsKeyCount; ++k)
        kit_pref_observe(settingsKey(static_cast<SettingsKey>(k)), this, [this] { setupSyntaxColor(); });
}

OVScintillaView::~OVScintillaView()
{
    kit_pref_unobserve(this);
    // A notice still held back has no one left to hear it.
    auto& views = held_back_views();
    // Must come before removeDocPointer, which tells whatever is on the list: this view would
    // otherwise emit a signal while it is being destroyed.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    removeDocPointer();
}

// Chooses who tells of changes: the component itself while an assistive tool is active, this view
// otherwise. It runs again around changes because such a tool may start or stop while the view
// lives.
void OVScintillaView::selectChangeNotices()
{
    const long mask = QsciScintillaBase::SendScintilla(SCI_GETMODEVENTMASK);
    // An assistive tool hears of every change from the component itself.
    const long want = QAccessible::isActive() ? (mask | CHANGE_NOTICES) : (mask & ~CHANGE_NOTICES);
    // Written only when it differs, as most calls find the mask already right.
    if (want != mask) QsciScintillaBase::SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(want));
}

// Takes the component's word that a change is about to happen and keeps what the later notice
// needs. There is room for one change per view, so an earlier one must be told before held_ is
// written again.
void OVScintillaView::heldBackChangeBefore(int position, int type, int length)
{
    // Changes before this one are done by now (this one, which the other
    // views of the text hear of too, is not).
    tellHeldBackChanges();
    selectChangeNotices();
    const bool insert = type & SC_MOD_BEFOREINSERT;
    // Builds the type the finished change will have: the before type becomes its after type, and
    // the bits for edit, undo or redo are carried over.
    const int after = (insert ? SC_MOD_INSERTTEXT : SC_MOD_DELETETEXT) | (type & PERFORMED);
    // The component tells those the mask lets through itself.
    if (QsciScintillaBase::SendScintilla(SCI_GETMODEVENTMASK) & after) return;
    // Line count and length are those before the change. Their later values show whether it is
    // done and how many lines it added.
    held_ = {true, position, after, length, QsciScintillaBase::SendScintilla(SCI_GETLINECOUNT),
             QsciScintillaBase::SendScintilla(SCI_GETLENGTH)};
    // The text deleted is gone once it is time to tell of it.
    if (!insert) {
        // An insertion needs no copy here: its text is read from the document once it is in.
        held_text_.resize(static_cast<size_t>(length));
        QsciScintillaBase::SendScintilla(SCI_GETTEXTRANGE, position, position + length, held_text_.data());
    }
    // After the return above, so that a view whose changes the component tells itself never gets
    // on the list, and no change is told twice.
    held_back_views().push_back(this);
    if (!held_timer_.isActive()) held_timer_.start();
}

// Judges by the length alone. With 100 bytes before, an insertion of 5 is done at 105 and a
// deletion of 5 at 95; while the length is still 100 the change is only announced.
bool OVScintillaView::heldBackChangeDone() const
{
    // Every change alters the length by its own, and the next change of the
    // text is only announced once the notice of this one was sent.
    const long grown = held_.type & SC_MOD_INSERTTEXT ? held_.length : -held_.length;
    return QsciScintillaBase::SendScintilla(SCI_GETLENGTH) == held_.doc_length + grown;
}

// Emits the held notice as the component would have sent it, with the text and the lines added
// filled in now that the change is made.
void OVScintillaView::tellHeldBackChange()
{
    if (!held_.held) return;
    // Copied and cleared before the signal goes out: a listener that edits the text makes this
    // view hold back a new change, which would otherwise be overwritten or told again.
    const HeldBackChange c = held_;
    held_.held = false;
    // Negative when lines went: from 10 lines to 7 gives -3.
    const int added = static_cast<int>(QsciScintillaBase::SendScintilla(SCI_GETLINECOUNT) - c.lines);
    int type = c.type;
    // The announcement came before the line count could change, so the mark for an undo or redo
    // over several lines is worked out here.
    if (added != 0 && (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))) type |= SC_MULTILINEUNDOREDO;
    if (type & SC_MOD_INSERTTEXT) {
        held_text_.resize(static_cast<size_t>(c.length));
        QsciScintillaBase::SendScintilla(SCI_GETTEXTRANGE, c.position, c.position + c.length, held_text_.data());
    }
    // A deletion sends the text copied before it happened, an insertion the text just read. The
    // trailing zeros are the fields on folding, markers and the like, which say nothing for such a
    // change.
    emit SCN_MODIFIED(c.position, type, held_text_.c_str(), c.length, added, 0, 0, 0, 0, 0);
}

// Tells every change on the list that is finished, whichever view it belongs to, because views of
// one text must hear in the order the component told them.
void OVScintillaView::tellHeldBackChanges()
{
    auto& views = held_back_views();
    if (views.empty()) return;
    // A listener may change the text again, and so hold back another notice;
    // a change still being announced to the views of its text waits.
    for (size_t i = 0; i < views.size();) {
        OVScintillaView* v = views[i];
        // Happens when the component is still going round the views of one text: the first view
        // has noted the change and the second one's announcement leads here before the text has
        // changed.
        if (!v->heldBackChangeDone()) {
            ++i;
            continue;
        }
        // Off the list before the telling, so that a call made from inside a listener does not
        // find it a second time.
        views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
        v->tellHeldBackChange();
        // Back to the start, since listeners may have lengthened or shortened the list and the
        // index no longer means the same entry.
        i = 0;
    }
}

// Whether an item of the view's window holds the keys (one the window
// runs by its shortcut, not the bar's or a menu's): the item the window
// shows the keys for runs, not the component's own binding of them.
static bool window_item_holds(const QWidget* view, const QKeySequence& seq)
{
    const QWidget* win = view->window();
    for (QAction* a : win->findChildren<QAction*>()) {
        // Passes over items that open a submenu, that lack this key, or that are attached to no
        // widget.
        if (a->menu() || !a->shortcuts().contains(seq) || a->associatedObjects().isEmpty()) continue;
        // An item tied to one widget's focus does not speak for the window, so its key stays with
        // the editor.
        if (a->shortcutContext() != Qt::WindowShortcut && a->shortcutContext() != Qt::ApplicationShortcut) continue;
        bool in_menu = false;
        // Looks up the whole chain of parents, so an item owned by something inside a menu counts
        // as the menu's too.
        for (const QObject* p = a->parent(); p && !in_menu; p = p->parent())
            in_menu = qobject_cast<const QMenu*>(p) || qobject_cast<const QMenuBar*>(p);
        if (!in_menu) return true;
    }
    return false;
}

// Settles who gets a shortcut key, and tells held-back changes around the base class's handling:
// before, so that the event meets listeners that are up to date, and after, for what the event
// changed.
bool OVScintillaView::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad bit is dropped, as a shortcut is written without it and would not compare
        // equal.
        const QKeySequence seq(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(k->key())));
        if ((k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && window_item_holds(this, seq)) {
            // Left unaccepted, the key goes on to Qt's shortcut handling, which runs the item. The
            // base class could accept it and have it delivered to the editor as a key press.
            e->ignore();
            return false;
        }
    }
    if (!held_back_views().empty()) tellHeldBackChanges();
    const bool r = QsciScintilla::event(e);
    if (!held_back_views().empty()) tellHeldBackChanges();
    return r;
}

// In a scroll area the mouse, paint and drop events come through the viewport and not through
// event(), so the same telling is needed here.
bool OVScintillaView::viewportEvent(QEvent* e)
{
    if (!held_back_views().empty()) tellHeldBackChanges();
    const bool r = QsciScintilla::viewportEvent(e);
    if (!held_back_views().empty()) tellHeldBackChanges();
    return r;
}

void OVScintillaView::addKeyBinding(int key, int modifiers, int command)
{
    // The component's key codes: a letter as its upper-case code, the
    // arrows as its own numbers; its modifiers as Qt's keys map onto them.
    int k = key;
    // Letters have the same code in both numberings, but the arrows do not. Another special key
    // would need its own line here.
    if (key == Qt::Key_Left) k = SCK_LEFT;
    else if (key == Qt::Key_Right) k = SCK_RIGHT;
    int mods = 0;
    if (modifiers & Qt::SHIFT) mods |= SCMOD_SHIFT;
    if (modifiers & Qt::CTRL) mods |= SCMOD_CTRL;
    if (modifiers & Qt::ALT) mods |= SCMOD_ALT;
    if (modifiers & Qt::META) mods |= SCMOD_META;
    // The component wants the key in the low 16 bits and the modifiers above them. Ctrl+Shift+Z
    // has modifiers 1 + 2 = 3, so it is sent as 0x30000 + 0x5A = 0x3005A.
    SendScintilla(SCI_ASSIGNCMDKEY, static_cast<unsigned long>(k + (mods << 16)), static_cast<long>(command));
}

// Passes a message to the component, except for those about the lexer: the lexer is an object of
// this view, so its number, keywords and word tests are handled here.
long OVScintillaView::sendMessage(unsigned msg, unsigned long w, long l)
{
    if (msg == SCI_SETLEXER) {
        if (w == static_cast<unsigned long>(OVSyntaxLexer::kLexerNumber)) {
            // Made once and kept: choosing another number detaches it, and choosing it again
            // brings it back with the words it was given.
            if (!lexer_) lexer_ = new OVSyntaxLexer(this);
            setLexer(lexer_);
        } else {
            setLexer(nullptr);
        }
        return 0;
    }
    if (msg == OVSyntaxLexer::kSetWordTest) {
        if (!lexer_) return 0;
        return lexer_->setWordTest(static_cast<int>(w), reinterpret_cast<ov_word_test>(l)) ? 1 : 0;
    }
    if (msg == SCI_SETKEYWORDS && lexer_) {
        lexer_->setKeywords(static_cast<int>(w), reinterpret_cast<const char*>(l));
        return 0;
    }
    const long r = SendScintilla(msg, w, l);
    // A raw message may edit the text, so its notice goes out before the caller has the result.
    tellHeldBackChanges();
    return r;
}

long OVScintillaView::sendMessage(unsigned msg, unsigned long w, const char* l)
{
    return sendMessage(msg, w, reinterpret_cast<long>(l));
}

// Gives the text as a C string from malloc, which the caller must free; null when there is no
// memory. max counts the terminator too, and 0 or less means no limit.
char* OVScintillaView::cStringCopyWithMaxLength(long max) const
{
    QByteArray b = textData();
    if (max > 0 && b.size() > max - 1) {
        // One byte is left for the terminator. For "aé", three bytes, and a max of 3, the cut
        // starts at 2, inside the é, and moves back to 1, so the result is "a".
        qsizetype cut = max - 1;
        // Never end inside a character.
        while (cut > 0 && (static_cast<unsigned char>(b[cut]) & 0xC0) == 0x80) --cut;
        b.truncate(cut);
    }
    char* out = static_cast<char*>(malloc(static_cast<size_t>(b.size()) + 1));
    if (!out) return nullptr;
    memcpy(out, b.constData(), static_cast<size_t>(b.size()));
    out[b.size()] = 0;
    return out;
}

// Bytes, not characters: positions and ranges throughout the view are counted the same way.
long OVScintillaView::length() const { return SendScintilla(SCI_GETLENGTH); }

// The bytes of one line without its line ending.
long OVScintillaView::lengthFromLine(long line) const
{
    return SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) -
           SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

QByteArray OVScintillaView::textData() const
{
    const long n = length();
    if (n <= 0) return {};
    // SCI_GETTEXT writes its terminator too: read through a buffer one longer.
    QByteArray buf(static_cast<qsizetype>(n + 1), '\0');
    SendScintilla(SCI_GETTEXT, static_cast<unsigned long>(n + 1), static_cast<void*>(buf.data()));
    buf.truncate(static_cast<qsizetype>(n));
    return buf;
}

// Cuts a range that runs past the end, where substringWithRange refuses it: in a text of 10 bytes,
// {8, 5} gives the last two bytes here and an empty string there.
QByteArray OVScintillaView::textDataWithRange(OVByteRange r) const
{
    const long n = length();
    if (r.location < 0 || r.length <= 0 || r.location > n) return {};
    const long end = std::min(n, r.location + r.length);
    QByteArray buf(static_cast<qsizetype>(end - r.location + 1), '\0');
    SendScintilla(SCI_GETTEXTRANGE, r.location, end, buf.data());
    // Ends the result at the first zero byte, if the text holds one.
    buf.truncate(static_cast<qsizetype>(strlen(buf.constData())));
    return buf;
}

// The range must lie wholly inside the text and should begin and end between characters, since a
// part of one does not decode. The length is passed on, so zero bytes are kept.
QString OVScintillaView::substringWithRange(OVByteRange r) const
{
    if (r.location < 0 || r.length <= 0 || r.location + r.length > length()) return {};
    QByteArray buf(static_cast<qsizetype>(r.length + 1), '\0');
    SendScintilla(SCI_GETTEXTRANGE, r.location, r.location + r.length, buf.data());
    return QString::fromUtf8(buf.constData(), static_cast<qsizetype>(r.length));
}

// Starts at the lower end whichever way the selection was made, so the length is not negative.
OVByteRange OVScintillaView::selectedRange() const
{
    const long a = SendScintilla(SCI_GETSELECTIONSTART), e = SendScintilla(SCI_GETSELECTIONEND);
    return {a, e - a};
}

QList<OVByteRange> OVScintillaView::selectedRanges() const
{
    QList<OVByteRange> out;
    const long n = SendScintilla(SCI_GETSELECTIONS);
    for (long i = 0; i < n; ++i) {
        const long a = SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i));
        const long e = SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
        out.push_back({a, e - a});
    }
    return out;
}

void OVScintillaView::setSelectedRange(OVByteRange r)
{
    // The anchor goes to the start and the caret to the end of the range.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(r.location), r.location + r.length);
}

void OVScintillaView::addSelectedRange(OVByteRange r)
{
    // This message takes the caret first and the anchor second, the reverse of SCI_SETSEL, so both
    // calls leave the caret at the end of the range.
    SendScintilla(SCI_ADDSELECTION, static_cast<unsigned long>(r.location + r.length), r.location);
}

// Ranges after the first are added to it. An empty list leaves the selection as it was.
void OVScintillaView::setSelectedRanges(const QList<OVByteRange>& ranges)
{
    for (const OVByteRange& r : ranges) {
        if (r == ranges.front()) setSelectedRange(r);
        else addSelectedRange(r);
    }
}

// Works through the component's target, so the range need not be selected first. The range counts
// bytes, and the new text may be of another length.
void OVScintillaView::replaceCharactersInRange(OVByteRange r, const QString& s)
{
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(r.location));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(r.location + r.length));
    const QByteArray b = s.toUtf8();
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(b.size()), b.constData());
    tellHeldBackChanges();
}

void OVScintillaView::setTextData(const QByteArray& bytes)
{
    // Zero asks for no room in advance: the whole text comes in one piece.
    beginTextData(0);
    appendTextData(bytes.constData(), bytes.size());
    endTextData();
}

// Starts a load that may come in several pieces. Until endTextData the changes are neither
// undoable nor announced, so the two calls must be paired.
void OVScintillaView::beginTextData(qsizetype size)
{
    load_ = {};
    // Remembered and put back at the end, so a view that keeps no undo history does not gain one
    // by a load.
    load_.undo = SendScintilla(SCI_GETUNDOCOLLECTION);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    // Told while the mask is still in place, so listeners hear the old text go before the new one
    // arrives.
    tellHeldBackChanges();
    // The component's notice of an insertion comes with a copy of the text
    // inserted: a whole file's worth at a load. The notice goes out without it.
    load_.mask = SendScintilla(SCI_GETMODEVENTMASK);
    // Counted after the clearing, so the difference at the end is the lines of the new text: three
    // line breaks give 4 - 1 = 3, in however many pieces they came.
    load_.lines = SendScintilla(SCI_GETLINECOUNT);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    // With room to spare: the component makes its buffer anew (the text
    // held twice while it copies) when a piece or the pointer to the whole
    // text fills what is left.
    if (size > 0) SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(size + kTextDataSlack));
}

void OVScintillaView::appendTextData(const char* bytes, qsizetype n)
{
    if (n <= 0) return;
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(n), bytes);
    load_.added += n;
}

// Sends one notice for all the pieces together and begins a fresh undo history.
void OVScintillaView::endTextData()
{
    const long mask = load_.mask;
    // Before the signal, so that a change a listener makes in answer is announced in the usual
    // way.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    if (load_.added > 0 && (mask & (SC_MOD_INSERTTEXT | SC_PERFORMED_USER | SC_MOD_BEFOREINSERT)))
        emit SCN_MODIFIED(0, SC_MOD_INSERTTEXT | SC_PERFORMED_USER, nullptr, static_cast<int>(load_.added),
                          static_cast<int>(SendScintilla(SCI_GETLINECOUNT) - load_.lines), 0, 0, 0, 0, 0);
    // After the signal, so an edit made by a listener is not recorded as undoable either.
    SendScintilla(SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(load_.undo));
    // Also makes the loaded text count as unmodified.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    load_ = {};
}

void OVScintillaView::setCString(const char* s)
{
    setText(QString::fromUtf8(s ? s : ""));
    tellHeldBackChanges();
}

void OVScintillaView::insertCText(const char* s) { insertText(QString::fromUtf8(s ? s : "")); }

void OVScintillaView::insertText(const QString& s)
{
    // Replaces the selection and leaves the cursor after the text.
    const QByteArray b = s.toUtf8();
    // The component reads up to a zero byte here, unlike appendText, which passes the length.
    SendScintilla(SCI_REPLACESEL, b.constData());
    tellHeldBackChanges();
}

// Adds at the end without moving the caret or the selection.
void OVScintillaView::appendText(const QString& s)
{
    const QByteArray b = s.toUtf8();
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(b.size()), b.constData());
    tellHeldBackChanges();
}

void OVScintillaView::setHScrollBarVisible(bool on) { SendScintilla(SCI_SETHSCROLLBAR, on ? 1UL : 0UL); }

void OVScintillaView::setVScrollBarVisible(bool on) { SendScintilla(SCI_SETVSCROLLBAR, on ? 1UL : 0UL); }

void OVScintillaView::setLineWrapped(bool on) { SendScintilla(SCI_SETWRAPMODE, on ? 1UL : 0UL); }

// True for any wrapping mode, not just the one setLineWrapped chooses.
bool OVScintillaView::isLineWrapped() const { return SendScintilla(SCI_GETWRAPMODE) != 0; }

void OVScintillaView::setShowWhiteSpaceCharacters(bool on) { SendScintilla(SCI_SETVIEWWS, on ? 1UL : 0UL); }

void OVScintillaView::setShowNonPrintingLineBreak(bool on) { SendScintilla(SCI_SETVIEWEOL, on ? 1UL : 0UL); }

long OVScintillaView::lineCount() const { return SendScintilla(SCI_GETLINECOUNT); }

double OVScintillaView::lineHeight() const { return static_cast<double>(SendScintilla(SCI_TEXTHEIGHT, 0UL)); }

void OVScintillaView::setSavePoint() { SendScintilla(SCI_SETSAVEPOINT); }

void OVScintillaView::beginUndoAction() { SendScintilla(SCI_BEGINUNDOACTION); }

void OVScintillaView::endUndoAction() { SendScintilla(SCI_ENDUNDOACTION); }

bool OVScintillaView::isTextModified() const { return SendScintilla(SCI_GETMODIFY) != 0; }

long OVScintillaView::currentPos() const { return SendScintilla(SCI_GETCURRENTPOS); }

long OVScintillaView::currentLine() const
{
    return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(currentPos()));
}

// Steps over whole characters, so that a position never lands inside a multi-byte one. Negative
// positions count as 0.
long OVScintillaView::positionBefore(long pos) const
{
    return SendScintilla(SCI_POSITIONBEFORE, static_cast<unsigned long>(std::max(0L, pos)));
}

long OVScintillaView::positionAfter(long pos) const
{
    return SendScintilla(SCI_POSITIONAFTER, static_cast<unsigned long>(std::max(0L, pos)));
}

void OVScintillaView::gotoLine(long line) { SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(std::max(0L, line))); }

void OVScintillaView::scrollToCaret() { SendScintilla(SCI_SCROLLCARET); }

int OVScintillaView::characterAtIndex(long pos) const
{
    if (pos < 0 || pos >= length()) return 0;
    // The component gives a signed byte: without the cast the bytes of non-ASCII characters would
    // be negative, and tests on their high bits would be harder to trust.
    return static_cast<int>(static_cast<unsigned char>(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(pos))));
}

// Gives the first line and how many lines follow it, so a range within one line has length 0.
OVByteRange OVScintillaView::rangeOfLinesForRange(OVByteRange r, bool eol) const
{
    const long first = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(0L, r.location)));
    const long end = std::max(0L, r.location + r.length);
    long last = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    if (!eol && last > first && end == SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last))) --last;
    return {first, last - first};
}

// Widens a range to full lines, in bytes. In "ab\ncd\n", {0, 3} gives {0, 2} without eol, and {0,
// 6} with it.
OVByteRange OVScintillaView::lineRangeForRange(OVByteRange r, bool eol) const
{
    const OVByteRange lines = rangeOfLinesForRange(r, eol);
    const long b = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines.location));
    long e = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lines.location + lines.length));
    // Takes in the line break, held to the text's end for a last line that has none.
    if (eol) e = std::min(length(), e + 1);
    return {b, e - b};
}

// Makes this view show the other view's document, so that an edit in one appears in both. A null
// view, this view itself or a missing document changes nothing.
void OVScintillaView::setDocPointerFromView(OVScintillaView* other)
{
    if (!other || other == this) return;
    void* doc = reinterpret_cast<void*>(other->SendScintilla(SCI_GETDOCPOINTER));
    if (!doc) return;
    // A notice held back tells of this view's text as it was.
    tellHeldBackChanges();
    // Gives up the reference to an earlier shared document. The component has its own reference to
    // what it shows, so that text stays valid until the switch below.
    removeDocPointer();
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, doc);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, doc);
    // Records the reference taken above, which removeDocPointer must release exactly once.
    shared_doc_ = doc;
    // The other view's lines keep their styles; this view's margins and
    // styles are its own.
}

void OVScintillaView::removeDocPointer()
{
    if (!shared_doc_) return;
    tellHeldBackChanges();
    void* doc = shared_doc_;
    // Cleared first, so that a second call, such as the destructor's, does not release the
    // document again.
    shared_doc_ = nullptr;
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, doc);
}

// Bold and italic are taken off because the syntax styles decide them one by one.
void OVScintillaView::setViewFont(const QFont& f)
{
    QFont plain = f;
    plain.setBold(false);
    plain.setItalic(false);
    QWidget::setFont(plain);
    // The same font again would restyle everything for nothing; has_font_ lets the first font
    // through even if it equals the initial one.
    if (has_font_ && plain == font_) return;
    font_ = plain;
    has_font_ = true;
    setupSyntaxColor();
}

void OVScintillaView::setSyntaxStyleProperty(int style, const QColor& fore, const QColor& back, const QFont& font,
                                             int size, bool bold, bool italics)
{
    const auto s = static_cast<unsigned long>(style);
    SendScintilla(SCI_STYLESETFORE, s, fore);
    SendScintilla(SCI_STYLESETBACK, s, back);
    SendScintilla(SCI_STYLESETFONT, s, font.family().toUtf8().constData());
    // A font sized in pixels reports a point size of -1, and takes 10 here.
    SendScintilla(SCI_STYLESETSIZE, s, static_cast<long>(size > 0 ? size : 10));
    SendScintilla(SCI_STYLESETBOLD, s, bold ? 1L : 0L);
    SendScintilla(SCI_STYLESETITALIC, s, italics ? 1L : 0L);
}

// Paints one style from its preference, or from OVSyntaxStyle's defaults when the text cannot be
// read.
void OVScintillaView::setStyle(int style, const char* key)
{
    OVSyntaxStyle st;
    const QString text = QString::fromStdString(kit_pref_text(key));
    OVSyntaxStyle read;
    if (ov_syntax_style_from_text(text, &read)) st = read;
    // The background comes from the view's own preference and not from the style's second colour,
    // so all styles share one ground.
    const QColor back = ov_pref_colour(settingsKey(BackgroundColorKey), Qt::white);
    setSyntaxStyleProperty(style, st.fore, back, font_, static_cast<int>(font_.pointSizeF()), st.bold, st.italics);
}

void OVScintillaView::setupSyntaxColor()
{
    if (showHiliting()) {
        setStyle(kDefaultStyle, settingsKey(SyntaxPlainTextKey));
        // Copies the default style over all the others, so it must follow the default and come
        // before line numbers and syntax styles, which it would wipe out.
        SendScintilla(SCI_STYLECLEARALL);
        setupLineNumberColors();
        SendScintilla(SCI_SETCARETFORE, ov_pref_colour(settingsKey(InsertionPointColorKey), palette().color(QPalette::Text)));
        SendScintilla(SCI_SETSELBACK, 1UL,
                      ov_pref_colour(settingsKey(SelectedTextBackgroundColorKey), palette().color(QPalette::Highlight)));
        for (const style_key& sk : STYLE_TABLE) setStyle(sk.style, settingsKey(sk.key));
    } else {
        setSyntaxStyleProperty(kDefaultStyle, Qt::black, Qt::white, font_, static_cast<int>(font_.pointSizeF()), false,
                               false);
        SendScintilla(SCI_STYLECLEARALL);
        setupLineNumberColors();
        SendScintilla(SCI_SETCARETFORE, QColor(Qt::black));
        SendScintilla(SCI_SETSELBACK, 1UL, palette().color(QPalette::Highlight));
    }
    // Styled again from the top as lines are shown, not all at once.
    SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
}

// Looks for a brace just before the caret, then just after it, and returns its position or -1. In
// "(a)" with the caret at 3 it finds the brace at 2, with 0 as the opposite. The extra test for a
// character other than 0 is needed because strchr also finds the string's terminator.
long OVScintillaView::findMatchingBraceAtCaret(long* opposite) const
{
    const long n = length(), caret = currentPos();
    long brace = -1;
    if (n > 0 && caret > 0 && strchr(BRACES, characterAtIndex(caret - 1)) && characterAtIndex(caret - 1))
        brace = caret - 1;
    else if (n > 0 && characterAtIndex(caret) && strchr(BRACES, characterAtIndex(caret)))
        brace = caret;
    if (opposite)
        *opposite = brace < 0 ? -1 : SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(brace), 0L);
    return brace;
}

// Lights a matched pair or marks a lone brace. True means a brace is next to the caret, matched or
// not.
bool OVScintillaView::braceMatch()
{
    long opposite = -1;
    const long brace = findMatchingBraceAtCaret(&opposite);
    if (brace < 0 || opposite >= 0) {
        // With no brace both positions are -1, which takes away an earlier highlight.
        SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(brace), opposite);
    } else {
        SendScintilla(SCI_BRACEBADLIGHT, static_cast<unsigned long>(brace));
        SendScintilla(SCI_SETHIGHLIGHTGUIDE, 0UL);
    }
    // The beep of an unmatched closing brace comes as it is typed.
    return brace >= 0;
}

void OVScintillaView::selectionDidChange()
{
    const OVByteRange sel = selectedRange();
    // The caret is hidden while text is selected.
    const long width = sel.length == 0 ? 1 : 0;
    if (SendScintilla(SCI_GETCARETWIDTH) != width) SendScintilla(SCI_SETCARETWIDTH, static_cast<unsigned long>(width));
    // The current line is marked only while the selection stays on one line, so it does not
    // compete with a selection across several.
    if (highlightCurrentLine()) {
        const bool one_line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sel.location)) ==
                              SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sel.location + sel.length));
        if ((SendScintilla(SCI_GETCARETLINEVISIBLE) != 0) != one_line)
            SendScintilla(SCI_SETCARETLINEVISIBLE, one_line ? 1UL : 0UL);
    }
    const bool found = braceMatch();
    // The second condition repaints once more after the caret leaves a brace, to wipe the old
    // highlight.
    if (found || brace_matched_) viewport()->update();
    brace_matched_ = found;
}

// Deletes the selection, or from the caret to the end of the line, and keeps the text for Meta+Y.
// At a line's end there is nothing to delete, the line break stays, and the text kept before
// remains.
bool OVScintillaView::killLine()
{
    const long start = SendScintilla(SCI_GETSELECTIONNSTART, 0UL);
    long end;
    if (selectedRange().length != 0) {
        end = SendScintilla(SCI_GETSELECTIONNEND, 0UL);
    } else {
        const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
        end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    }
    if (end > start) {
        // Read before the deletion, while the range still holds it.
        yank_ = substringWithRange({start, end - start});
        beginUndoAction();
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
        endUndoAction();
    }
    return true;
}

void OVScintillaView::paintEvent(QPaintEvent* e)
{
    // Lines passed over on the way to a page further down get their colours
    // only as they come into sight.
    if (lexer_) lexer_->styleLinesInSight();
    QsciScintilla::paintEvent(e);
}

void OVScintillaView::keyPressEvent(QKeyEvent* e)
{
    // Compared for equality below, so Meta with Shift or Ctrl goes on to the component.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::MetaModifier && e->key() == Qt::Key_K) {
        killLine();
        e->accept();
        return;
    }
    if (m == Qt::MetaModifier && e->key() == Qt::Key_Y) {
        if (!yank_.isEmpty()) SendScintilla(SCI_REPLACESEL, yank_.toUtf8().constData());
        e->accept();
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

bool OVScintillaView::autoCompleteVisible() const { return SendScintilla(SCI_AUTOCACTIVE) != 0; }

// Shows the entries as a completion list. typed is the number of bytes before the caret that the
// entries already begin with.
void OVScintillaView::showAutocomplete(long typed, const char* list)
{
    if (!list || !*list) return;
    QList<QByteArray> entries = QByteArray(list).split(kCompletionSeparator);
    // Doubled or trailing separators leave empty entries, which would show as blank rows.
    entries.removeAll(QByteArray());
    std::sort(entries.begin(), entries.end(), [](const QByteArray& a, const QByteArray& b) {
        const int c = qstricmp(a.constData(), b.constData());
        // Entries that differ only in case fall back to byte order, so "Abc" always comes before
        // "abc" and the order does not depend on the input. Sorting precedes the cut below, so the
        // cut keeps the first ones in this order.
        return c != 0 ? c < 0 : a < b;
    });
    // The component measures every row of its list each time it shows;
    // a list past kCompletionMaxEntries (a folder of many files) shows its
    // first entries only, and a longer prefix narrows it.
    if (entries.size() > kCompletionMaxEntries) entries.resize(kCompletionMaxEntries);
    const QByteArray joined = entries.join(kCompletionSeparator);
    SendScintilla(SCI_AUTOCSHOW, static_cast<unsigned long>(std::max(0L, typed)), joined.constData());
    // Scripts and tests find the list by the view's name.
    if (QListWidget* l = completionList()) l->setObjectName(objectName() + "/completion");
}

QListWidget* OVScintillaView::completionList() const
{
    if (!autoCompleteVisible()) return nullptr;
    // The component makes a list for each show; an earlier one may linger.
    const QList<QListWidget*> lists = findChildren<QListWidget*>();
    // From the newest child back, so a lingering list is not taken for the one on show.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    return nullptr;
}

// Tells which blanks an insertion at a range needs to stay apart from its neighbours. Either
// result may be null if it is not wanted; at the text's start or end there is no neighbour and no
// blank.
void OVScintillaView::smartInsertForString(const QString&, OVByteRange r, QString* before, QString* after) const
{
    const long n = length();
    if (before) {
        before->clear();
        if (r.location > 0 && r.location <= n) {
            // Steps back to the first byte of the character before. For an é ending at 2, byte 1
            // is a continuation byte, so i goes to 0 and the range {0, 2} decodes whole.
            long i = r.location - 1;
            while (i > 0 && (characterAtIndex(i) & 0xC0) == 0x80) --i;
            const QString c = substringWithRange({i, r.location - i});
            // Symbols such as + and $ are not punctuation to QChar, so they get a blank like a
            // letter does.
            if (!c.isEmpty() && !is_space_or_punct(c[0])) *before = QStringLiteral(" ");
        }
    }
    if (after) {
        after->clear();
        const long end = r.location + r.length;
        if (end >= 0 && end < n) {
            // A UTF-8 character has at most four bytes, so the search for its end stops at end +
            // 4.
            long k = end + 1;
            while (k < n && k < end + 4 && (characterAtIndex(k) & 0xC0) == 0x80) ++k;
            const QString c = substringWithRange({end, k - end});
            if (!c.isEmpty() && !is_space_or_punct(c[0])) *after = QStringLiteral(" ");
        }
    }
}

void OVScintillaView::smartInsertStringAt(const QString& s, long position)
{
    setSelectedRange({position, 0});
    // Worked out before the insertion, while the neighbours still touch the position.
    QString before, after;
    smartInsertForString(s, {position, 0}, &before, &after);
    insertText(before + s + after);
}

bool OVScintillaView::shouldBeepForBadBrace(QChar) const { return true; }

OVScintillaTextView::OVScintillaTextView(QWidget* parent) : OVScintillaView(parent)
{
    SendScintilla(SCI_SETMARGINWIDTHN, 0UL, 0L);
    SendScintilla(SCI_SETMARGINWIDTHN, 1UL, 0L);
}

// Puts the names in at one position, parted by blanks, as a single undo step.
void OVScintillaTextView::didDropFilenames(long position, const QStringList& names)
{
    if (names.isEmpty()) return;
    beginUndoAction();
    // From the last to the first, each at the same position: they end up
    // in their order.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        // In an empty text the names a and b give "b", then " b", then "a b". The blank is
        // inserted before the next name, which then sees white space after it and adds none.
        smartInsertStringAt(names[i], position);
        if (i > 0) SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(position), " ");
    }
    endUndoAction();
}

// The paths of the local files in a drag. Null data, data without URLs and addresses that are not
// local files give nothing, so an empty list means the drag is not one of files.
QStringList kit_dropped_files(const QMimeData* m)
{
    QStringList out;
    if (!m || !m->hasUrls()) return out;
    for (const QUrl& u : m->urls())
        if (u.isLocalFile()) out << u.toLocalFile();
    return out;
}

void OVScintillaTextView::dragEnterEvent(QDragEnterEvent* e)
{
    // Accepted here so that the drop is offered at all; a drag of plain text keeps the component's
    // own handling.
    if (!kit_dropped_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
    else OVScintillaView::dragEnterEvent(e);
}

void OVScintillaTextView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!kit_dropped_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
    else OVScintillaView::dragMoveEvent(e);
}

void OVScintillaTextView::dropEvent(QDropEvent* e)
{
    const QStringList names = kit_dropped_files(e->mimeData());
    if (names.isEmpty()) {
        OVScintillaView::dropEvent(e);
        return;
    }
    const QPoint p = viewport()->mapFrom(this, e->position().toPoint());
    // Gives the position nearest to the point, so a drop beyond the end of a line or of the text
    // still has a place.
    const long pos = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(p.x()), static_cast<long>(p.y()));
    didDropFilenames(pos, names);
    e->acceptProposedAction();
}
