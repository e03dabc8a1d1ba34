/*
 * Holds the factory values of the preferences and the typed readers and writers for the stored
 * ones. prefs_register_defaults passes every table entry to the preference store as a default,
 * then runs the registrars that other code has added. Integers and booleans are read with the
 * table's value as the default. Fonts and colours are stored as text, "family,size" and "#rrggbb",
 * and text that does not parse gives way to a fallback.
 */
#include "gui/shell/prefs_defaults.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/prefs.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/shell_controllers.h"

namespace {

constexpr prefs_default fd_bool(const char* key, bool on) { return {key, prefs_kind::boolean, on ? 1 : 0, nullptr}; }
constexpr prefs_default fd_int(const char* key, int n) { return {key, prefs_kind::integer, n, nullptr}; }
// A font entry carries no value of its own: its default comes from a run-time call in
// prefs_factory_text, which a constexpr table cannot hold.
constexpr prefs_default fd_font(const char* key) { return {key, prefs_kind::font, 0, nullptr}; }
constexpr prefs_default fd_colour(const char* key, const char* hex) { return {key, prefs_kind::colour, 0, hex}; }

// Lookups compare keys by their text and stop at the first match, so a key entered twice would
// hide its later entry from them. The kind decides which field counts: number for booleans and
// integers, text for colours.
constexpr prefs_default FACTORY[] = {
    // On.
    fd_bool("resultsViewFirst", true),
    fd_bool("reviewViewFirst", true),
    fd_bool("commandSyntaxHilite", true),
    fd_bool("showCodeFolding", true),
    fd_bool("dofileEditorSyntaxHilite", true),
    fd_bool("hiliteLine", true),
    fd_bool("showLineNumbers", true),
    fd_bool("printLineNumbers", true),
    fd_bool("printLineWrapped", true),
    fd_bool("doeditNormalizeEOLWarning", true),
    fd_bool("doeditPromptNotUTF8", true),
    fd_bool("showPageGuide", true),
    fd_bool("dofileEditorPrintHeaderAndFooter", true),
    fd_bool("autoIndent", true),
    fd_bool("dofileEditorHighlightAllMatches", true),
    fd_bool("dofileEditorWrap", true),
    fd_bool("openInsteadOfDo", true),
    fd_bool("doeditMultipleTabsWarning", true),
    fd_bool("doeditOpenTabbed", true),
    fd_bool("projmanOpenNoExtensions", true),
    fd_bool("projmanOpenUnknownExtensions", true),
    fd_bool("projmanMatchAny", true),
    fd_bool("projmanIgnoreHiddenFiles", true),
    fd_bool("notifyuser", true),
    fd_bool("showAppBusyIcon", true),
    fd_bool("antialias", true),
    fd_bool("includeBitmapInClipboard", true),
    fd_bool("startWithLastSessionsCurrentWorkingDirectory", true),
    fd_bool("revkeyboard", true),
    fd_bool("varkeyboard", true),
    fd_bool("reviewSearchMatchAny", true),
    fd_bool("variablesSearchMatchAny", true),
    fd_bool("gphShowBrowser", true),
    fd_bool("gphMultipleTabsWarning", true),
    fd_bool("gphOpenTabbed", true),
    fd_bool("gphPrintHeaderAndFooter", true),
    fd_bool("semMultipleTabsWarning", true),
    fd_bool("semOpenTabbed", true),
    fd_bool("variablesEditorMatchAny", true),
    fd_bool("hideShowVariablesMatchAny", true),
    fd_bool("variablesPropertySheetVariablesExpanded", true),
    fd_bool("variablesPropertySheetDatasetExpanded", true),
    fd_bool("includeVarName", true),
    fd_bool("copyValueLabels", true),
    fd_bool("editMouseEditPrompt", true),
    fd_bool("editModeWarning", true),
    fd_bool("editTypeToBeginEdit", true),
    fd_bool("editPasteFilteredWarning", true),
    fd_bool("dataEditorSearchMatchAny", true),
    fd_bool("dataEditorPropertySheetVariablesExpanded", true),
    fd_bool("dataEditorPropertySheetDatasetExpanded", true),
    fd_bool("dataEditorPrintLineNumbers", true),
    fd_bool("dataEditorPrintGrid", true),
    fd_bool("dataEditorPrintHeaderAndFooter", true),
    fd_bool("resultsHighlight", true),
    fd_bool("viewerHighlight", true),
    fd_bool("viewerMultipleTabsWarning", true),
    fd_bool("viewerOpenTabbed", true),
    fd_bool("projectManagerShowProperties", true),
    // Off.
    fd_bool("dofileEditorPrintSyntaxHilite", false),
    fd_bool("saveBeforeDoRun", false),
    fd_bool("dofileEditorMatchCase", false),
    fd_bool("doeditLineWrapped", false),
    fd_bool("projmanRunInsteadOfDoEdit", false),
    fd_bool("projmanMatchCase", false),
    fd_bool("autoOverwrite", false),
    fd_bool("bringToFront", false),
    fd_bool("multiBounce", false),
    fd_bool("playsnd", false),
    fd_bool("showCWDAsText", false),
    fd_bool("PDFDocsUseAccessibility", false),
    fd_bool("reviewSearchMatchCase", false),
    fd_bool("reviewSearchHideErrors", false),
    fd_bool("variablesSearchMatchCase", false),
    fd_bool("gphTabsAlwaysVisible", false),
    fd_bool("gphListAlwaysVisible", false),
    fd_bool("variablesEditorMatchCase", false),
    fd_bool("hideShowVariablesMatchCase", false),
    fd_bool("variablesPropertySheetVariablesNotesExpanded", false),
    fd_bool("variablesPropertySheetDatasetNotesExpanded", false),
    fd_bool("variablesPropertySheetDatasetFilenameExpanded", false),
    fd_bool("dataEditorSearchMatchCase", false),
    fd_bool("dataEditorPropertySheetVariablesNotesExpanded", false),
    fd_bool("dataEditorPropertySheetDatasetNotesExpanded", false),
    fd_bool("dataEditorPropertySheetDatasetFilenameExpanded", false),
    fd_bool("dataEditorFindMatches", false),
    fd_bool("dataEditorFindMatchCase", false),
    fd_bool("dataEditorFindIgnoreDiacritics", false),
    fd_bool("resultsMatchCase", false),
    fd_bool("viewerMatchCase", false),
    fd_bool("projectManagerFilterOrSearch", false),
    // Integers.
    fd_int("dofileEditorZoomFactor", 0),
    fd_int("doeditDropType", 0),
    fd_int("dofileEditorSearchType", 0),
    fd_int("dofileEditorMatchType", 0),
    fd_int("projmanOpenTextInDefaultApplication", 0),
    fd_int("projmanSearchType", 0),
    fd_int("reviewSearchType", 0),
    fd_int("variablesSearchType", 0),
    fd_int("variablesEditorSearchType", 0),
    fd_int("hideShowVariablesSearchType", 0),
    fd_int("dataEditorSearchType", 0),
    fd_int("pageGuideColumn", 80),
    fd_int("tabsize", 4),
    fd_int("autosaveInterval", 30),
    fd_int("gphBrowserWidth", 240),
    fd_int("gphEditorWidth", 800),
    fd_int("gphEditorHeight", 600),
    fd_int("projectManagerWidth", 250),
    // Fonts and colours.
    fd_font("commandFont"),
    fd_font("resultsFont"),
    fd_font("viewerFont"),
    fd_font("dofileEditorFont"),
    fd_font("dataEditorFont"),
    fd_colour("dataEditorStringColor", "#ff0000"),
    fd_colour("dataEditorLabelColor", "#0000ff"),
};

std::string prefs_text_of(const char* key) { return kit_pref_text(key); }

std::vector<void (*)()>& prefs_registrars()
{
    // A local static is built on the first call, so a registrar can be added even while other
    // files' globals are still being initialised.
    static std::vector<void (*)()> fns;
    return fns;
}

}  // namespace

// The span views the static table itself, so it stays valid for the whole run.
std::span<const prefs_default> prefs_factory_defaults() { return FACTORY; }

// Returns null for a key without a factory entry, which prefs_int and prefs_colour both allow for.
// The key itself must not be null, since strcmp reads it.
const prefs_default* prefs_factory_default(const char* key)
{
    for (const prefs_default& d : FACTORY)
        if (strcmp(d.key, key) == 0)
            return &d;
    return nullptr;
}

QString prefs_factory_text(const prefs_default& d)
{
    switch (d.kind) {
    case prefs_kind::boolean:
    case prefs_kind::integer:
        // A boolean is written as "1" or "0", and pageGuideColumn as "80".
        return QString::number(d.number);
    case prefs_kind::font:
        return prefs_font_text(OVViewController::defaultFixedFont());
    case prefs_kind::colour:
        return QString::fromLatin1(d.text);
    }
    return {};
}

void prefs_register_defaults()
{
    for (const prefs_default& d : FACTORY) {
        if (d.kind == prefs_kind::boolean || d.kind == prefs_kind::integer) {
            // The value read is dropped: the call is made for the default it passes along.
            set_pref_get_int(KIT_PREF_GROUP, d.key, d.number);
        } else {
            char buf[PREF_TEXT_MAX + 1];
            // The temporary UTF-8 bytes live until the end of this statement, so the pointer holds
            // for the whole call. buf merely receives the result, which is not used.
            set_pref_get_str(KIT_PREF_GROUP, d.key, prefs_factory_text(d).toUtf8().constData(), buf, sizeof buf);
        }
    }
    // Registrars run after the table, in the order they were added, and again on each call. One
    // must not add another from inside this loop, since push_back can move the vector being
    // walked.
    for (void (*fn)() : prefs_registrars()) fn();
}

// Stores the function without running it; it first runs at the next prefs_register_defaults. Null
// and functions already present are ignored, so adding twice does no harm.
void prefs_add_defaults_registrar(void (*registrar)())
{
    auto& fns = prefs_registrars();
    if (registrar && std::find(fns.begin(), fns.end(), registrar) == fns.end()) fns.push_back(registrar);
}

// Booleans share the integer store, and a number other than 0 counts as true.
bool prefs_bool(const char* key) { return prefs_int(key) != 0; }

void prefs_set_bool(const char* key, bool on) { kit_pref_set_bool(key, on); }

int prefs_int(const char* key)
{
    const prefs_default* d = prefs_factory_default(key);
    // The factory value serves as the default: "tabsize" passes 4, and a key outside the table
    // passes 0.
    return set_pref_get_int(KIT_PREF_GROUP, key, d ? d->number : 0);
}

void prefs_set_int(const char* key, int value) { kit_pref_set_int(key, value); }

// Text that does not parse gives the default fixed font as a whole, not a mix of good and bad
// parts.
QFont prefs_font(const char* key)
{
    return prefs_font_from_text(QString::fromStdString(prefs_text_of(key)), OVViewController::defaultFixedFont());
}

void prefs_set_font(const char* key, const QFont& f)
{
    kit_pref_set_text(key, prefs_font_text(f).toUtf8().constData());
}

QColor prefs_colour(const char* key)
{
    const prefs_default* d = prefs_factory_default(key);
    // Only colour entries have text, so a key of another kind, or one outside the table, falls
    // back to black. For "dataEditorLabelColor" the fallback is "#0000ff".
    const QColor fallback = d && d->text ? QColor(QString::fromLatin1(d->text)) : QColor(Qt::black);
    return prefs_colour_from_text(QString::fromStdString(prefs_text_of(key)), fallback);
}

void prefs_set_colour(const char* key, const QColor& c)
{
    kit_pref_set_text(key, prefs_colour_text(c).toUtf8().constData());
}

QString prefs_font_text(const QFont& f)
{
    // pointSizeF is -1 for a font sized in pixels, and its pixel size is written instead. Courier
    // at 10.5 points gives "Courier,10.5"; weight and style are not stored.
    const double size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
    return f.family() + "," + QString::number(size, 'g', 6);
}

QFont prefs_font_from_text(const QString& text, const QFont& fallback)
{
    // The family may hold commas: the size follows the last one.
    const qsizetype comma = text.lastIndexOf(',');
    // This covers both text with no comma (-1) and an empty family (0). "A,B,12" splits into the
    // family "A,B" and the size 12.
    if (comma <= 0)
        return fallback;
    bool ok = false;
    const double size = text.mid(comma + 1).toDouble(&ok);
    // Zero, negative sizes and sizes above 1000 give the fallback; 1000 itself passes.
    if (!ok || size <= 0 || size > 1000)
        return fallback;
    // Starting from the fallback keeps its weight, style and other traits, as the text carries
    // just a family and a size.
    QFont f = fallback;
    f.setFamily(text.left(comma));
    f.setPointSizeF(size);
    return f;
}

// HexRgb leaves out opacity, so a half-transparent red is stored as "#ff0000".
QString prefs_colour_text(const QColor& c) { return c.name(QColor::HexRgb); }

QColor prefs_colour_from_text(const QString& text, const QColor& fallback)
{
    // Only "#" and six hex digits pass. QColor would also take names and short forms, but "red"
    // and "#f00" give the fallback here.
    if (text.size() != 7 || text[0] != '#')
        return fallback;
    // toLatin1 turns a character outside Latin-1 into 0, which is no hex digit, so such text is
    // refused too.
    for (qsizetype i = 1; i < 7; ++i)
        if (!isxdigit(text[i].toLatin1()))
            return fallback;
    return QColor(text);
}
