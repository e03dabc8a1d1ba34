/*
 * Sets up a Scintilla view for editing scripts and keeps it in step with the preferences, the
 * theme and the text. The constructor reads the stored settings into the component, then connects
 * its notifications and registers preference callbacks that run the same setup methods again.
 * Edits, selection changes, zooms and margin clicks come back as notifications; private handlers
 * update the margins, the info bar and the search marks, then call the std::function hooks the
 * owner may have set. Whatever changes a margin's width has to end in viewFrameDidChange, because
 * the scroll width is worked out from the margins. After a file's text is put in, didLoad must run
 * to reset the undo history, the saved state and the line-end mode.
 */
#include "gui/doedit/doedit_view.h"

#include <QContextMenuEvent>
#include "gui/doedit/doedit_menus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QResizeEvent>
#include <QStyle>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <algorithm>
#include <cmath>

#include "gui/doedit/doedit_drop.h"
#include "gui/doedit/doedit_edit.h"
#include "gui/doedit/doedit_theme.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_scintilla_lexer.h"
#include "gui/shell/prefs_defaults.h"

namespace {

// Used both for the strip kept free under the viewport and for the bar placed in it, so the two
// cannot drift apart.
constexpr int INFO_BAR_HEIGHT = 18;
constexpr int LINE_NUMBER_FONT_SIZE = 9;
const char* const LINE_NUMBER_FONT = "Monaco";

// The fold markers of the box tree, by marker number.
struct fold_marker {
    int marker, symbol;
};
constexpr fold_marker FOLD_MARKERS[] = {
    {QsciScintillaBase::SC_MARKNUM_FOLDEROPEN, QsciScintillaBase::SC_MARK_BOXMINUS},
    {QsciScintillaBase::SC_MARKNUM_FOLDER, QsciScintillaBase::SC_MARK_BOXPLUS},
    {QsciScintillaBase::SC_MARKNUM_FOLDERSUB, QsciScintillaBase::SC_MARK_VLINE},
    {QsciScintillaBase::SC_MARKNUM_FOLDERTAIL, QsciScintillaBase::SC_MARK_LCORNER},
    {QsciScintillaBase::SC_MARKNUM_FOLDEREND, QsciScintillaBase::SC_MARK_BOXPLUSCONNECTED},
    {QsciScintillaBase::SC_MARKNUM_FOLDEROPENMID, QsciScintillaBase::SC_MARK_BOXMINUSCONNECTED},
    {QsciScintillaBase::SC_MARKNUM_FOLDERMIDTAIL, QsciScintillaBase::SC_MARK_TCORNER},
};

// Counts by dividing by ten: 1234 gives 4, and anything below 10, zero included, gives 1.
int decimal_digits(long n)
{
    int d = 1;
    while (n >= 10) n /= 10, ++d;
    return d;
}

}  // namespace

// Scans from break to break and compares each kind with the first one found. For "a\r\nb\nc" the
// first break sets CRLF, the second is LF, so the result becomes mixed and the loop stops early.
// Text with no break at all stays at DOEDIT_EOL_NONE.
int doedit_eol_mode(const char* s, size_t n)
{
    int result = DOEDIT_EOL_NONE;
    size_t i = 0;
    while (i < n && result != DOEDIT_EOL_MIXED) {
        size_t j = i;
        while (j < n && s[j] != '\n' && s[j] != '\r') ++j;
        if (j >= n) break;  // a last line without a line break
        int kind;
        // The pair has to be tested before the single characters; otherwise "\r\n" would count as
        // a CR followed by an LF and a plain CRLF text would come out as mixed.
        if (s[j] == '\r' && j + 1 < n && s[j + 1] == '\n') kind = DOEDIT_EOL_CRLF, j += 2;
        else if (s[j] == '\n') kind = DOEDIT_EOL_LF, ++j;
        else kind = DOEDIT_EOL_CR, ++j;
        if (result == DOEDIT_EOL_NONE) result = kind;
        else if (result != kind) result = DOEDIT_EOL_MIXED;
        i = j;
    }
    return result;
}

OVDoEditView::OVDoEditView(QWidget* parent) : OVScintillaView(parent)
{
    setViewFont(prefs_font("dofileEditorFont"));
    layoutLineNumberWidth();
    setupCodeFoldingColors();
    SendScintilla(SCI_SETMARGINSENSITIVEN, 1UL, 1L);
    setupBookmarkColors();

    SendScintilla(SCI_SETUSETABS, prefs_bool("autoIndent") ? 1UL : 0UL);
    setShowCodeFolding(prefs_bool("showCodeFolding"));
    // Scintilla needs a positive width, so a stored 0 or negative number becomes 1.
    SendScintilla(SCI_SETTABWIDTH, static_cast<unsigned long>(std::max(1, prefs_int("tabsize"))));
    setLineWrapped(prefs_bool("doeditLineWrapped"));
    // This runs selectionDidChange while info_bar_ is still null and no hook is set; the null
    // checks there and in updateInfoBar make that harmless.
    setHilightCurrentLine(highlightCurrentLine());
    setPageGuide(prefs_bool("showPageGuide"));
    SendScintilla(SCI_SETMULTIPLESELECTION, 1UL);
    // The preference's selection colour applies only while syntax colouring is on; otherwise the
    // palette's highlight colour is used.
    SendScintilla(SCI_SETSELBACK, 1UL,
                  showHiliting() ? ov_pref_colour("selectedTextBackgroundColor", palette().color(QPalette::Highlight))
                                 : palette().color(QPalette::Highlight));
    SendScintilla(SCI_SETZOOM, static_cast<unsigned long>(std::clamp(prefs_int("dofileEditorZoomFactor"), kZoomMin, kZoomMax)));

    SendScintilla(SCI_INDICSETSTYLE, static_cast<unsigned long>(kFoundIndicator), static_cast<long>(INDIC_STRAIGHTBOX));
    // The box is fully opaque (alpha 255 below), so it must be drawn under the text or it would
    // cover the letters it marks.
    SendScintilla(SCI_INDICSETUNDER, static_cast<unsigned long>(kFoundIndicator), 1L);
    SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(kFoundIndicator), themeColour("allFoundTextHilightColor"));
    SendScintilla(SCI_INDICSETALPHA, static_cast<unsigned long>(kFoundIndicator), 255L);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, static_cast<unsigned long>(kFoundIndicator), 255L);
    // SCI_INDICATORCLEARRANGE takes no indicator number and works on the current one, so the
    // clearing in textDidChange and selectionDidChange relies on this choice.
    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(kFoundIndicator));

    info_bar_ = new QLabel(this);
    info_bar_->setObjectName("infoBar");
    info_bar_->setContentsMargins(4, 0, 4, 0);
    // Keeps a strip below the viewport out of the text's reach; positionSubViews lays the info bar
    // over it.
    setViewportMargins(0, 0, 0, INFO_BAR_HEIGHT);
    updateInfoBar();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int lines_added, int, int, int, int, int) {
                (void)position;
                // Scintilla sends this notification for style, marker and indicator changes too.
                // Without the mask, clearing the search marks inside textDidChange would itself
                // count as an edit.
                if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) textDidChange(lines_added);
            });
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, [this](int position, int modifiers, int margin) {
        Qt::KeyboardModifiers m;
        if (modifiers & SCMOD_SHIFT) m |= Qt::ShiftModifier;
        if (modifiers & SCMOD_CTRL) m |= Qt::ControlModifier;
        // The component reports Ctrl for Alt off the Mac (its rectangular
        // selection's key): Alt is read from the click itself.
        if (QApplication::keyboardModifiers() & Qt::AltModifier) m |= Qt::AltModifier;
        marginClicked(margin, SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)), m);
    });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] { savePointChanged(); });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] { savePointChanged(); });
    // Connected after the starting zoom has been set, so merely opening a view does not write the
    // zoom preference back.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] { didZoom(); });
    // A typed line break is told per byte of it: act once, on its last.
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int c) {
        // In CRLF mode the '\r' is passed over and the '\n' acts; in CR mode no '\n' follows, so
        // the '\r' has to act.
        if (c == '\n' || (c == '\r' && SendScintilla(SCI_GETEOLMODE) == DOEDIT_EOL_CR)) doedit_did_insert_newline(*this);
    });
    observePreferences();
    viewFrameDidChange();
}

// The preference callbacks capture this, so they must be removed before the view goes, or a later
// preference change would call into a destroyed object.
OVDoEditView::~OVDoEditView() { kit_pref_unobserve(this); }

// The callbacks ignore which key fired and read the current values again, so several keys can
// share one setup method.
void OVDoEditView::observePreferences()
{
    // This switch decides what themeColour and highlightCurrentLine return, so the marker colours
    // and the caret line have to be set again along with the syntax colours.
    kit_pref_observe("dofileEditorSyntaxHilite", this, [this] {
        setupSyntaxColor();
        setupBookmarkColors();
        setupCodeFoldingColors();
        setHilightCurrentLine(highlightCurrentLine());
    });
    kit_pref_observe("dofileEditorFont", this, [this] { setViewFont(prefs_font("dofileEditorFont")); layoutLineNumberWidth(); });
    for (const char* k : {"hiliteLine", "hiliteLineColor"})
        kit_pref_observe(k, this, [this] { setHilightCurrentLine(highlightCurrentLine()); });
    kit_pref_observe("showLineNumbers", this, [this] { layoutLineNumberWidth(); });
    kit_pref_observe("showCodeFolding", this, [this] { setShowCodeFolding(prefs_bool("showCodeFolding")); });
    for (const char* k : {"showPageGuide", "pageGuideColumn", "pageGuideColor"})
        kit_pref_observe(k, this, [this] { setPageGuide(prefs_bool("showPageGuide")); });
    kit_pref_observe("tabsize", this, [this] {
        SendScintilla(SCI_SETTABWIDTH, static_cast<unsigned long>(std::max(1, prefs_int("tabsize"))));
    });
    for (const char* k : {"invisibleCharactersColor", "dofileLineNumberForegroundColor", "dofileLineNumberBackgroundColor"})
        kit_pref_observe(k, this, [this] { setupSyntaxColor(); });
    kit_pref_observe("allFoundTextHilightColor", this, [this] {
        SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(kFoundIndicator), themeColour("allFoundTextHilightColor"));
    });
    for (const char* k : {"dofileBookmarkLineColor", "dofileBookmarkFillColor"})
        kit_pref_observe(k, this, [this] { setupBookmarkColors(); });
    for (const char* k : {"dofileCodeFoldingLineColor", "dofileCodeFoldingFillColor", "dofileCodeFoldingColor"})
        kit_pref_observe(k, this, [this] { setupCodeFoldingColors(); });
}

// Looks in the preferences first, but only while colouring is on, and falls through to the Default
// theme when the stored colour is not valid. A key that the Default theme lacks as well gives
// black, so callers get a usable colour in every case.
QColor OVDoEditView::themeColour(const char* key) const
{
    // Without colouring the margins keep the Default theme's colours.
    if (showHiliting()) {
        const QColor c = ov_pref_colour(key, QColor());
        if (c.isValid()) return c;
    }
    const ov_theme t = OVSyntaxHighlightingTheme::sharedInstance()->defaultTheme();
    const auto it = t.find(key);
    return it == t.end() ? QColor(Qt::black) : QColor(QString::fromStdString(it->second));
}

bool OVDoEditView::showHiliting() const { return prefs_bool("dofileEditorSyntaxHilite"); }

// Both switches must be on: without syntax colouring the caret line is not highlighted, whatever
// hiliteLine says.
bool OVDoEditView::highlightCurrentLine() const { return prefs_bool("hiliteLine") && showHiliting(); }

bool OVDoEditView::showLineNumbers() const { return prefs_bool("showLineNumbers"); }

// Fits margin 0 to the line count and shows or hides the bookmark margin together with it. With
// 1234 lines and a "9" 7 pixels wide, the width is 4 * 7 + 8 = 36. It has to run again after a
// change of line count, font or zoom.
void OVDoEditView::layoutLineNumberWidth()
{
    if (showLineNumbers()) {
        // Room for at least three digits keeps the text from shifting sideways when a short script
        // passes 10 or 100 lines.
        const long digits = std::max(3, decimal_digits(lineCount()));
        const long nine = SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(kLineNumberStyle), "9");
        SendScintilla(SCI_SETMARGINWIDTHN, 0UL, digits * nine + 8);
        SendScintilla(SCI_SETMARGINWIDTHN, 1UL, static_cast<long>(kBookmarkMarginWidth));
    } else {
        SendScintilla(SCI_SETMARGINWIDTHN, 0UL, 0L);
        SendScintilla(SCI_SETMARGINWIDTHN, 1UL, 0L);
    }
    viewFrameDidChange();
}

// Turning folding off only takes the margin's width away; the fold properties stay set and blocks
// that are folded at that moment stay folded.
void OVDoEditView::setShowCodeFolding(bool on)
{
    if (on) {
        SendScintilla(SCI_SETMARGINWIDTHN, 2UL, static_cast<long>(kFoldMarginWidth));
        SendScintilla(SCI_SETMARGINSENSITIVEN, 2UL, 1L);
        SendScintilla(SCI_SETMARGINTYPEN, 2UL, static_cast<long>(SC_MARGIN_SYMBOL));
        // Limits this margin to the fold marker numbers, so a bookmark (marker 0) is not drawn in
        // it as well.
        SendScintilla(SCI_SETMARGINMASKN, 2UL, static_cast<long>(SC_MASK_FOLDERS));
        SendScintilla(SCI_SETPROPERTY, "fold", "1");
        SendScintilla(SCI_SETPROPERTY, "fold.comment", "0");
        SendScintilla(SCI_SETPROPERTY, "fold.compact", "1");
        SendScintilla(SCI_SETPROPERTY, "fold.at.else", "1");
        SendScintilla(SCI_SETFOLDFLAGS, 16UL);
        // A click in the fold margin folds and unfolds; a caret moved into
        // a folded block opens it.
        SendScintilla(SCI_SETAUTOMATICFOLD,
                      static_cast<unsigned long>(SC_AUTOMATICFOLD_SHOW | SC_AUTOMATICFOLD_CLICK | SC_AUTOMATICFOLD_CHANGE));
        // Fold levels come with the styles: the lines are styled again.
        SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    } else {
        SendScintilla(SCI_SETMARGINWIDTHN, 2UL, 0L);
    }
    viewFrameDidChange();
}

void OVDoEditView::setMarker(int marker, int symbol, const QColor& fore, const QColor& back)
{
    SendScintilla(SCI_MARKERDEFINE, static_cast<unsigned long>(marker), static_cast<long>(symbol));
    SendScintilla(SCI_MARKERSETFORE, static_cast<unsigned long>(marker), fore);
    SendScintilla(SCI_MARKERSETBACK, static_cast<unsigned long>(marker), back);
}

// The line numbers keep their own font and base size, independent of the editor font. The colour
// of visible white space is set here too, so it is refreshed together with them.
void OVDoEditView::setupLineNumberColors()
{
    const auto s = static_cast<unsigned long>(kLineNumberStyle);
    SendScintilla(SCI_STYLESETFONT, s, LINE_NUMBER_FONT);
    SendScintilla(SCI_STYLESETSIZE, s, static_cast<long>(LINE_NUMBER_FONT_SIZE));
    SendScintilla(SCI_STYLESETFORE, s, themeColour("dofileLineNumberForegroundColor"));
    SendScintilla(SCI_STYLESETBACK, s, themeColour("dofileLineNumberBackgroundColor"));
    SendScintilla(SCI_SETWHITESPACEFORE, 1UL, themeColour("invisibleCharactersColor"));
}

void OVDoEditView::setupBookmarkColors()
{
    // A small rectangle is outlined in the fore colour and filled with the back colour, so line
    // comes first here, the opposite of the fold boxes.
    setMarker(kBookmarkMarker, SC_MARK_SMALLRECT, themeColour("dofileBookmarkLineColor"),
              themeColour("dofileBookmarkFillColor"));
}

void OVDoEditView::setupCodeFoldingColors()
{
    const QColor fill = themeColour("dofileCodeFoldingFillColor"), line = themeColour("dofileCodeFoldingLineColor");
    // Scintilla fills a fold box with the fore colour and draws its outline and sign in the back
    // colour, hence fill before line.
    for (const fold_marker& m : FOLD_MARKERS) setMarker(m.marker, m.symbol, fill, line);
    const QColor margin = themeColour("dofileCodeFoldingColor");
    // Scintilla mixes these two colours in a fine pattern across the fold margin; giving both the
    // same value makes it a flat colour.
    SendScintilla(SCI_SETFOLDMARGINCOLOUR, 1UL, margin);
    SendScintilla(SCI_SETFOLDMARGINHICOLOUR, 1UL, margin);
}

bool OVDoEditView::bookmarkPresent(long line) const
{
    if (line < 0) line = currentLine();
    // SCI_MARKERGET returns one bit for each marker on the line, so the bookmark's bit is picked
    // out from any others.
    return (SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line)) & (1 << kBookmarkMarker)) != 0;
}

std::vector<long> OVDoEditView::bookmarkLines() const
{
    std::vector<long> out;
    for (long line = SendScintilla(SCI_MARKERNEXT, 0UL, 1L << kBookmarkMarker); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), 1L << kBookmarkMarker))
        out.push_back(line);
    return out;
}

void OVDoEditView::bookmarkDelete(long line)
{
    if (line < 0) line = currentLine();
    SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(line), static_cast<long>(kBookmarkMarker));
}

void OVDoEditView::bookmarkAdd(long line)
{
    if (line < 0) line = currentLine();
    // Scintilla would add a second copy of the marker to a line that has one, and a single delete
    // removes one copy only; the check keeps repeated Shift-clicks from leaving a bookmark that
    // survives a toggle.
    if (!bookmarkPresent(line)) SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line), static_cast<long>(kBookmarkMarker));
}

void OVDoEditView::bookmarkToggle(long line)
{
    if (line < 0) line = currentLine();
    if (bookmarkPresent(line)) bookmarkDelete(line);
    else bookmarkAdd(line);
}

bool OVDoEditView::bookmarkFind(bool forward)
{
    const long line = currentLine();
    const long mask = 1 << kBookmarkMarker;
    long found = forward ? SendScintilla(SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), mask)
                         : (line > 0 ? SendScintilla(SCI_MARKERPREVIOUS, static_cast<unsigned long>(line - 1), mask) : -1);
    if (found < 0)
        found = forward ? SendScintilla(SCI_MARKERNEXT, 0UL, mask)
                        : SendScintilla(SCI_MARKERPREVIOUS, static_cast<unsigned long>(lineCount()), mask);
    if (found < 0) return false;
    // The bookmarked line may lie inside a folded block; it is unfolded first so the caret does
    // not land on a hidden line.
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(found));
    SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(found));
    return true;
}

void OVDoEditView::marginClicked(int margin, long line, Qt::KeyboardModifiers modifiers)
{
    // Margin 1 holds the bookmarks; clicks in the fold margin are handled by Scintilla's automatic
    // folding.
    if (margin != 1) return;
    // Alt is tested before Shift, so Alt and Shift together remove every bookmark.
    if (modifiers & Qt::AltModifier) SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(kBookmarkMarker));
    else if (modifiers & Qt::ShiftModifier) bookmarkAdd(line);
    else bookmarkToggle(line);
}

void OVDoEditView::savePointChanged()
{
    // The window marks the document it shows wherever its keys are (a save
    // panel or the find field holds them while the save happens); a view
    // of a tab out of sight leaves the mark alone, and so does any view
    // while a pane that titles the window itself (the project's) has them.
    // Its tab shows the mark whether in sight or not.
    if (onSavePointChanged) onSavePointChanged();
    QWidget* w = window();
    if (!w || w == this || !isVisibleTo(w)) return;
    // The property sits on a pane while the keyboard focus may be in some child of it, so the
    // parents are searched up to the window.
    for (QWidget* p = w->focusWidget(); p && p != w; p = p->parentWidget())
        if (p->property(DOEDIT_TITLES_WINDOW).toBool()) return;
    w->setWindowModified(isTextModified());
}

// Must run after the text is in. Emptying the undo buffer keeps Undo from taking the loaded text
// out again, and the save point makes the fresh document count as unmodified.
void OVDoEditView::didLoad()
{
    setSavePoint();
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    const int mode = determineEOLMode();
    // Mixed and none are negative and leave the component's mode as it was. A file with only CR
    // breaks switches the mode to CR, so that newly typed breaks match the rest.
    if (mode >= 0 && mode != SendScintilla(SCI_GETEOLMODE)) SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(mode));
    // The whole text is styled again, but only as its lines are shown.
    SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    layoutLineNumberWidth();
}

int OVDoEditView::determineEOLMode() const
{
    const long n = length();
    if (n <= 0) return DOEDIT_EOL_NONE;
    // The pointer leads straight into Scintilla's buffer, without a copy, and holds only until the
    // document changes, so it is used at once and not kept.
    const char* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    if (!text) return DOEDIT_EOL_NONE;
    return doedit_eol_mode(text, static_cast<size_t>(n));
}

// Any mode other than CRLF and CR gives "\n".
QByteArray OVDoEditView::EOLString() const
{
    switch (SendScintilla(SCI_GETEOLMODE)) {
    case DOEDIT_EOL_CRLF: return QByteArrayLiteral("\r\n");
    case DOEDIT_EOL_CR: return QByteArrayLiteral("\r");
    default: return QByteArrayLiteral("\n");
    }
}

QString OVDoEditView::stateText() const
{
    auto place = [this](long pos) {
        const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        // The column is a byte distance from the line's start: position 12 on the third line,
        // which starts at 10, gives "3:2".
        return QStringLiteral("%1:%2").arg(line + 1).arg(pos - start);
    };
    const OVByteRange sel = selectedRange();
    // Indexed by the line-end mode, so the order must follow DOEDIT_EOL_CRLF, DOEDIT_EOL_CR and
    // DOEDIT_EOL_LF (0, 1, 2).
    static const char* const EOL_NAMES[] = {"CRLF", "CR", "LF"};
    const long eol = SendScintilla(SCI_GETEOLMODE);
    QString out;
    out += "caret: " + place(currentPos()) + '\n';
    out += "selection: " + place(sel.location) + ' ' + place(sel.location + sel.length) + '\n';
    out += QStringLiteral("lines: %1\n").arg(lineCount());
    out += QStringLiteral("margins: %1 %2 %3\n")
               .arg(SendScintilla(SCI_GETMARGINWIDTHN, 0UL))
               .arg(SendScintilla(SCI_GETMARGINWIDTHN, 1UL))
               .arg(SendScintilla(SCI_GETMARGINWIDTHN, 2UL));
    // The lines that hold a bookmark, from 1, when any do.
    QString marks;
    for (long line : bookmarkLines()) marks += QStringLiteral(" %1").arg(line + 1);
    if (!marks.isEmpty()) out += "bookmarks:" + marks + '\n';
    out += QStringLiteral("zoom: %1 %2\n").arg(zoom()).arg(zoomText());
    out += QStringLiteral("modified: %1\n").arg(isTextModified() ? "yes" : "no");
    out += QStringLiteral("EOL: %1\n").arg(eol >= 0 && eol <= 2 ? EOL_NAMES[eol] : "?");
    out += QStringLiteral("styled: %1").arg(SendScintilla(SCI_GETENDSTYLED));
    return out;
}

void OVDoEditView::textDidChange(int lines_added)
{
    // The number of digits can change only when lines come or go, so typing within a line skips
    // the margin layout.
    if (lines_added != 0) layoutLineNumberWidth();
    // The offsets of the matches are stale after an edit, so the marks are cleared instead of
    // moved. Dropping the flag also stops selectionDidChange from asking for them again, and
    // spares later edits from clearing the whole text each time.
    if (highlighted_all_found_) {
        SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, length());
        highlighted_all_found_ = false;
    }
    if (onTextDidChange) onTextDidChange();
    if (onTextChangedForFind) onTextChangedForFind();
}

// Makes the scroll width at least as wide as the visible text area. With a viewport of 800 and
// margins of 36, 16 and 16 that is 732; a scroll width already at 2000 stays, since the larger
// value wins and this method does not shrink it.
void OVDoEditView::viewFrameDidChange()
{
    long margins = 0;
    for (unsigned long m = 0; m <= 3; ++m) margins += SendScintilla(SCI_GETMARGINWIDTHN, m);
    const long width = std::max(SendScintilla(SCI_GETSCROLLWIDTH), viewport()->width() - margins);
    if (width > 0) SendScintilla(SCI_SETSCROLLWIDTH, static_cast<unsigned long>(width));
}

void OVDoEditView::resizeEvent(QResizeEvent* e)
{
    // The base class goes first, because positionSubViews reads the viewport geometry that results
    // from the resize.
    OVScintillaView::resizeEvent(e);
    positionSubViews();
    viewFrameDidChange();
}

void OVDoEditView::positionSubViews()
{
    if (!info_bar_) return;
    const QRect vp = viewport()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // viewport.
    info_bar_->setGeometry(0, vp.bottom() + 1, width(), INFO_BAR_HEIGHT);
    if (split_button_) {
        const int scroller = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize s = split_button_->size();
        // Leaves a scroll bar's width free at the right and centres the button in the bar, one
        // pixel up: a button 14 high sits (18 - 14) / 2 - 1 = 1 below the bar's top.
        split_button_->move(width() - scroller - s.width(), info_bar_->y() + (INFO_BAR_HEIGHT - s.height()) / 2 - 1);
        split_button_->raise();
    }
}

// The view becomes the button's parent and so its owner. Qt hides a widget when its parent
// changes, hence the show(). Null only forgets the pointer; it neither hides nor deletes the
// earlier button.
void OVDoEditView::setSplitButton(QAbstractButton* b)
{
    split_button_ = b;
    if (b) b->setParent(this), b->show();
    positionSubViews();
}

void OVDoEditView::updateInfoBar()
{
    if (!info_bar_) return;
    const long pos = currentPos();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    // SCI_GETCOLUMN counts a tab by its width, unlike stateText: after one leading tab with a tab
    // width of 4, the bar shows column 4 where stateText gives 1.
    const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(pos));
    info_bar_->setText(QStringLiteral("%1:%2").arg(line + 1).arg(column));
}

void OVDoEditView::selectionDidChange()
{
    OVScintillaView::selectionDidChange();
    updateInfoBar();
    if (highlighted_all_found_ && onReHighlight) {
        // The marks are made again first and then cleared under the selection; the other way
        // round, the new marks would cover the selected match again.
        onReHighlight();
        const OVByteRange r = selectedRange();
        SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(r.location), r.length);
    }
    if (onSelectionDidChange) onSelectionDidChange();
}

void OVDoEditView::setHilightCurrentLine(bool on)
{
    SendScintilla(SCI_SETCARETLINEBACK, themeColour("hiliteLineColor"));
    SendScintilla(SCI_SETCARETLINEVISIBLE, on ? 1UL : 0UL);
    // Refreshes the info bar and tells the selection hook as if the caret had moved.
    selectionDidChange();
}

void OVDoEditView::setPageGuide(bool on)
{
    SendScintilla(SCI_SETEDGEMODE, on ? static_cast<unsigned long>(EDGE_LINE) : static_cast<unsigned long>(EDGE_NONE));
    SendScintilla(SCI_SETEDGECOLUMN, static_cast<unsigned long>(std::max(0, prefs_int("pageGuideColumn"))));
    SendScintilla(SCI_SETEDGECOLOUR, themeColour("pageGuideColor"));
}

// White space is shown only while syntax colouring is on; a request to show it without colouring
// turns it off.
void OVDoEditView::setShowWhiteSpaceCharacters(bool on) { OVScintillaView::setShowWhiteSpaceCharacters(on && showHiliting()); }

// View mode 1 is "always visible"; any other mode counts as off, so the action turns the marks on
// from there.
void OVDoEditView::showWhiteSpaceCharactersAction() { setShowWhiteSpaceCharacters(SendScintilla(SCI_GETVIEWWS) != 1); }

void OVDoEditView::showEndOfLineAction() { setShowNonPrintingLineBreak(SendScintilla(SCI_GETVIEWEOL) == 0); }

void OVDoEditView::makeTextBiggerAction()
{
    // The limit is checked before the step, and the resulting SCN_ZOOM lets didZoom store and
    // report the new value.
    if (zoom() < kZoomMax) SendScintilla(SCI_ZOOMIN);
}

void OVDoEditView::makeTextSmallerAction()
{
    if (zoom() > kZoomMin) SendScintilla(SCI_ZOOMOUT);
}

QString OVDoEditView::whiteSpaceToolbarImage() const
{
    return SendScintilla(SCI_GETVIEWWS) == 1 ? QStringLiteral("Show_selected") : QStringLiteral("Show");
}

int OVDoEditView::zoom() const { return static_cast<int>(SendScintilla(SCI_GETZOOM)); }

// Zoom is a number of points added to the font size, so the percentage depends on the default
// style: size 12 with zoom 3 gives (3 / 12 + 1) * 100 = 125. Fractions are cut off, and a size of
// 0 reads as 100.
int OVDoEditView::zoomPercent() const
{
    const float size = static_cast<float>(SendScintilla(SCI_STYLEGETSIZE, static_cast<unsigned long>(kDefaultStyle)));
    if (size <= 0) return 100;
    return static_cast<int>((static_cast<float>(zoom()) / size + 1.0f) * 100.0f);
}

// Runs after every zoom, wherever it came from, and brings the value back into range before
// storing it. Setting a corrected zoom raises SCN_ZOOM again; zooming_ makes that nested call
// return at once, so the preference is written and the text sent once.
void OVDoEditView::didZoom()
{
    if (zooming_) return;
    zooming_ = true;
    const int z = zoom();
    if (z < kZoomMin || z > kZoomMax) SendScintilla(SCI_SETZOOM, static_cast<unsigned long>(std::clamp(z, kZoomMin, kZoomMax)));
    zooming_ = false;
    // New views start with it; the views already open keep their own.
    kit_pref_set_int("dofileEditorZoomFactor", zoom());
    // The digits are measured at the zoomed size, so the line-number margin must be fitted again.
    layoutLineNumberWidth();
    syncZoomFactor();
}

void OVDoEditView::syncZoomFactor()
{
    if (onZoomText) onZoomText(zoomText());
}

void OVDoEditView::setZoomAsInt(int percent)
{
    const double size = static_cast<double>(SendScintilla(SCI_STYLEGETSIZE, static_cast<unsigned long>(kDefaultStyle)));
    const double z = percent == 0 ? 0.0 : size * (percent / 100.0 - 1.0) + 0.5;
    // Clamped before the conversion to int, so a huge percentage ends at kZoomMax: 1000 at size 12
    // gives 108.5 and becomes 20.
    const int zoom = static_cast<int>(std::trunc(std::clamp(z, static_cast<double>(kZoomMin), static_cast<double>(kZoomMax))));
    SendScintilla(SCI_SETZOOM, static_cast<unsigned long>(static_cast<long>(zoom)));
}

void OVDoEditView::dragEnterEvent(QDragEnterEvent* e)
{
    if (!kit_dropped_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
    else OVScintillaView::dragEnterEvent(e);
}

void OVDoEditView::dragMoveEvent(QDragMoveEvent* e)
{
    // Qt asks again while the drag moves, so files must be accepted here as well as on entering;
    // other drags, such as text, stay with the base class.
    if (!kit_dropped_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
    else OVScintillaView::dragMoveEvent(e);
}

void OVDoEditView::dropEvent(QDropEvent* e)
{
    const QStringList names = kit_dropped_files(e->mimeData());
    if (names.isEmpty()) {
        OVScintillaView::dropEvent(e);
        return;
    }
    // The event comes through the viewport, in its coordinates.
    const QPoint p = e->position().toPoint();
    // Gives the text position closest to the drop point, so the drop action knows where in the
    // script the files landed.
    const long pos = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(p.x()), static_cast<long>(p.y()));
    e->acceptProposedAction();
    doedit_did_drop_filenames(*this, pos, names);
}

bool OVDoEditView::event(QEvent* e)
{
    // Sent to the view itself (not through its viewport), the menu asks
    // for the point in the viewport's terms.
    if (e->type() == QEvent::ContextMenu) {
        auto* c = static_cast<QContextMenuEvent*>(e);
        doedit_context_menu(this, viewport()->mapFrom(this, c->pos()), c->globalPos());
        return true;
    }
    return OVScintillaView::event(e);
}

// These events arrive through the viewport with the point already in its coordinates, so the
// mapping done in event() is not needed.
void OVDoEditView::contextMenuEvent(QContextMenuEvent* e) { doedit_context_menu(this, e->pos(), e->globalPos()); }
