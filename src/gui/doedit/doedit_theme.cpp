/*
 * Keeps the editor's colour themes: the built-in ones are made in code, the user's are XML files
 * in the themes folder. A theme is a map from preference key to text, and loading one lays its
 * file over Default and then writes the values into the preferences. Saving goes the other way,
 * from the preferences into a file, so the theme in use lives in the preferences and the object
 * holds no state of its own. Methods that take a theme name check it with themeNameOk before they
 * touch a file.
 */
#include "gui/doedit/doedit_theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <algorithm>
#include <cstring>

#include "core/prefs.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/prefs_sets.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

namespace {

OVSyntaxHighlightingTheme* theme_shared = nullptr;

// Dividing by 255 loses nothing: theme_colour_text multiplies back and truncates just above the
// product, so rgb(94, 151, 244) gives "#5e97f4".
std::string rgb(int r, int g, int b) { return theme_colour_text(r / 255.0, g / 255.0, b / 255.0); }
std::string white(double w) { return theme_colour_text(w, w, w); }
// These are computed during static initialisation, before a QApplication exists, so they must not
// depend on the palette. They come out as "#aaaaaa", "#7f7f7f" and "#555555"; 0.5 gives 127.5,
// which is cut to 127.
const std::string LIGHT_GRAY = white(2.0 / 3.0), GRAY = white(0.5), DARK_GRAY = white(1.0 / 3.0);

// Builds the four-word text that split_style takes apart again: fore, back, bold, italics.
// style(rgb(0, 0, 139)) gives "#00008b #ffffff 0 0". Italics is 0 in every style made here, and
// the back colour is white unless the caller passes one, whatever the theme's backgroundColor.
std::string style(const std::string& fore, bool bold = false, const std::string& back = rgb(255, 255, 255))
{
    return fore + ' ' + back + ' ' + (bold ? '1' : '0') + " 0";
}

// Reads the palette at the time of the call, so a QApplication must exist by then.
std::string system_text() { return theme_colour_text(QApplication::palette().color(QPalette::Text).redF(), QApplication::palette().color(QPalette::Text).greenF(), QApplication::palette().color(QPalette::Text).blueF()); }

std::string system_selection()
{
    const QColor c = QApplication::palette().color(QPalette::Highlight);
    return theme_colour_text(c.redF(), c.greenF(), c.blueF());
}

// Carries a value for every key a theme file can hold, which is what lets it serve as the base
// under the other themes and under files with entries left out. The insertion point and selection
// colours come from the palette, so two calls can differ if the desktop colours change in between;
// the map is built anew on each call for that reason too.
ov_theme default_theme()
{
    return {
        {"version", "100"},
        {"syntaxPlainText", style(rgb(0, 0, 0))},
        {"syntaxKeywords", style(rgb(0, 0, 139))},
        {"syntaxStrings", style(rgb(128, 0, 0))},
        {"syntaxCompoundStrings", style(rgb(128, 0, 0))},
        {"syntaxNumbers", style(rgb(0, 0, 255))},
        {"syntaxOperators", style(rgb(0, 0, 0))},
        {"syntaxComments", style(rgb(0, 128, 0))},
        {"syntaxMacros", style(rgb(0, 128, 128))},
        {"syntaxFunctions", style(rgb(0, 0, 255))},
        {"syntaxBraceMatch", style(rgb(255, 0, 0), true)},
        {"syntaxUnmatchedBrace", style(rgb(255, 0, 0))},
        {"insertionPointColor", system_text()},
        {"selectedTextBackgroundColor", system_selection()},
        {"hiliteLineColor", rgb(255, 255, 204)},
        {"invisibleCharactersColor", rgb(37, 125, 234)},
        {"allFoundTextHilightColor", rgb(255, 255, 0)},
        {"backgroundColor", rgb(255, 255, 255)},
        {"pageGuideColor", white(0.88)},
        {"dofileLineNumberForegroundColor", white(0.5)},
        {"dofileLineNumberBackgroundColor", white(0.894)},
        {"dofileBookmarkLineColor", rgb(255, 255, 255)},
        {"dofileBookmarkFillColor", rgb(94, 151, 244)},
        {"dofileCodeFoldingLineColor", rgb(128, 128, 128)},
        {"dofileCodeFoldingFillColor", rgb(255, 255, 255)},
        {"dofileCodeFoldingColor", rgb(237, 237, 237)},
        {"dofileCodeFoldingHighliteColor", rgb(237, 237, 237)},
    };
}

// A theme as the values it changes in the Default theme.
ov_theme over_default(std::initializer_list<std::pair<const char*, std::string>> changes)
{
    // A key misspelt in a change list would add an entry instead of replacing one, and
    // theme_file_write would then drop it because it goes by its own key list.
    ov_theme t = default_theme();
    for (const auto& [k, v] : changes) t[k] = v;
    return t;
}

// Dark theme on a (40, 40, 40) background. The one editor colour it leaves to Default is the
// bookmark line, which stays white; both palette colours are replaced, so it looks the same on
// every desktop.
ov_theme charcoal()
{
    return over_default({
        {"syntaxPlainText", style(rgb(244, 244, 255))},
        {"syntaxKeywords", style(rgb(94, 151, 244))},
        {"syntaxStrings", style(rgb(115, 201, 54))},
        {"syntaxCompoundStrings", style(rgb(115, 201, 54), true, rgb(40, 40, 40))},
        {"syntaxNumbers", style(rgb(255, 221, 51))},
        {"syntaxOperators", style(rgb(255, 221, 51))},
        {"syntaxComments", style(rgb(204, 140, 60))},
        {"syntaxMacros", style(rgb(149, 169, 159))},
        {"syntaxFunctions", style(rgb(150, 166, 200))},
        {"syntaxBraceMatch", style(rgb(153, 0, 102))},
        {"syntaxUnmatchedBrace", style(rgb(255, 127, 127))},
        {"insertionPointColor", rgb(255, 255, 255)},
        {"selectedTextBackgroundColor", rgb(95, 98, 127)},
        {"hiliteLineColor", rgb(0, 0, 0)},
        {"invisibleCharactersColor", rgb(221, 8, 6)},
        {"allFoundTextHilightColor", rgb(0, 0, 233)},
        {"backgroundColor", rgb(40, 40, 40)},
        {"pageGuideColor", rgb(64, 64, 64)},
        {"dofileLineNumberForegroundColor", LIGHT_GRAY},
        {"dofileLineNumberBackgroundColor", rgb(40, 40, 40)},
        {"dofileBookmarkFillColor", rgb(154, 211, 244)},
        {"dofileCodeFoldingLineColor", LIGHT_GRAY},
        {"dofileCodeFoldingFillColor", rgb(40, 40, 40)},
        {"dofileCodeFoldingColor", DARK_GRAY},
        {"dofileCodeFoldingHighliteColor", DARK_GRAY},
    });
}

// Dark theme on black. It keeps Default's bookmark line and fill, and draws matched and unmatched
// braces alike, in bold white on black.
ov_theme midnight()
{
    return over_default({
        {"syntaxPlainText", style(rgb(255, 255, 255))},
        {"syntaxKeywords", style(rgb(211, 24, 149))},
        {"syntaxStrings", style(rgb(255, 44, 56))},
        {"syntaxCompoundStrings", style(rgb(255, 44, 56), true, rgb(0, 0, 0))},
        {"syntaxNumbers", style(rgb(120, 109, 255))},
        {"syntaxOperators", style(rgb(120, 109, 255))},
        {"syntaxComments", style(rgb(65, 204, 69))},
        {"syntaxMacros", style(rgb(228, 124, 72))},
        {"syntaxFunctions", style(rgb(255, 255, 255))},
        {"syntaxBraceMatch", style(rgb(255, 255, 255), true, rgb(0, 0, 0))},
        {"syntaxUnmatchedBrace", style(rgb(255, 255, 255), true, rgb(0, 0, 0))},
        {"insertionPointColor", rgb(255, 255, 255)},
        {"selectedTextBackgroundColor", rgb(131, 124, 96)},
        {"hiliteLineColor", rgb(51, 51, 0)},
        {"invisibleCharactersColor", rgb(127, 127, 127)},
        {"allFoundTextHilightColor", rgb(64, 64, 32)},
        {"backgroundColor", rgb(0, 0, 0)},
        {"pageGuideColor", GRAY},
        {"dofileLineNumberForegroundColor", LIGHT_GRAY},
        {"dofileLineNumberBackgroundColor", rgb(0, 0, 0)},
        {"dofileCodeFoldingLineColor", LIGHT_GRAY},
        {"dofileCodeFoldingFillColor", rgb(0, 0, 0)},
        {"dofileCodeFoldingColor", DARK_GRAY},
        {"dofileCodeFoldingHighliteColor", DARK_GRAY},
    });
}

// Changes only five entries. The insertion point is not among them, so it still follows the
// palette, while the selection is fixed.
ov_theme studio()
{
    return over_default({
        {"syntaxKeywords", style(rgb(0, 0, 255))},
        {"syntaxNumbers", style(rgb(0, 0, 0))},
        {"selectedTextBackgroundColor", rgb(51, 153, 255)},
        {"hiliteLineColor", rgb(255, 238, 98)},
        {"invisibleCharactersColor", rgb(43, 145, 175)},
    });
}

// Light theme on a cream background, (255, 252, 229). The bold styles repeat that colour as their
// back colour, since style would otherwise give them white. Line number and folding colours stay
// Default's.
ov_theme sunset()
{
    return over_default({
        {"syntaxKeywords", style(rgb(41, 66, 119))},
        {"syntaxStrings", style(rgb(223, 7, 8))},
        {"syntaxCompoundStrings", style(rgb(223, 7, 8), true, rgb(255, 252, 229))},
        {"syntaxNumbers", style(rgb(41, 66, 119))},
        {"syntaxOperators", style(rgb(41, 66, 119))},
        {"syntaxComments", style(rgb(195, 116, 28))},
        {"syntaxMacros", style(rgb(100, 100, 133))},
        {"syntaxFunctions", style(rgb(71, 106, 151))},
        {"syntaxBraceMatch", style(rgb(205, 92, 92))},
        {"syntaxUnmatchedBrace", style(rgb(205, 92, 92), true, rgb(255, 252, 229))},
        {"selectedTextBackgroundColor", rgb(249, 223, 156)},
        {"hiliteLineColor", rgb(238, 232, 170)},
        {"invisibleCharactersColor", rgb(127, 127, 127)},
        {"allFoundTextHilightColor", rgb(240, 230, 140)},
        {"backgroundColor", rgb(255, 252, 229)},
    });
}

// Sets neither the insertion point nor the selection colour, so both follow the palette as in
// Default.
ov_theme rosewood()
{
    return over_default({
        {"syntaxKeywords", style(rgb(0, 0, 255))},
        {"syntaxStrings", style(rgb(255, 51, 153))},
        {"syntaxCompoundStrings", style(rgb(255, 51, 153))},
        {"syntaxNumbers", style(rgb(51, 102, 153))},
        {"syntaxOperators", style(rgb(170, 0, 0))},
        {"syntaxComments", style(rgb(85, 85, 85))},
        {"syntaxMacros", style(rgb(17, 129, 183))},
        {"syntaxBraceMatch", style(rgb(153, 0, 102))},
        {"syntaxUnmatchedBrace", style(rgb(255, 255, 127))},
        {"invisibleCharactersColor", rgb(221, 8, 6)},
    });
}

// Keeps Default's white background and current-line colour; the insertion point still follows the
// palette.
ov_theme plum()
{
    return over_default({
        {"syntaxKeywords", style(rgb(170, 13, 145))},
        {"syntaxStrings", style(rgb(196, 26, 22))},
        {"syntaxCompoundStrings", style(rgb(196, 26, 22), true)},
        {"syntaxNumbers", style(rgb(28, 0, 207))},
        {"syntaxOperators", style(rgb(28, 0, 207))},
        {"syntaxComments", style(rgb(0, 116, 0))},
        {"syntaxMacros", style(rgb(100, 56, 32))},
        {"syntaxFunctions", style(rgb(170, 13, 145))},
        {"selectedTextBackgroundColor", rgb(167, 202, 255)},
        {"invisibleCharactersColor", rgb(127, 127, 127)},
        {"allFoundTextHilightColor", rgb(251, 244, 191)},
    });
}

// Holds a function instead of a finished map, so that the palette is read when the theme is asked
// for and not during static initialisation.
struct built_in {
    const char* name;
    ov_theme (*make)();
};
// In byte order of their names.
constexpr built_in BUILT_INS[] = {
    {"Charcoal", charcoal}, {"Default", default_theme}, {"Midnight", midnight}, {"Plum", plum},
    {"Rosewood", rosewood}, {"Studio", studio},         {"Sunset", sunset},
};

// The keys a save writes; the folding highlight follows the folding colour.
constexpr const char* SAVED_KEYS[] = {
    "syntaxPlainText", "syntaxKeywords", "syntaxStrings", "syntaxCompoundStrings", "syntaxNumbers",
    "syntaxOperators", "syntaxComments", "syntaxMacros", "syntaxFunctions", "syntaxBraceMatch",
    "syntaxUnmatchedBrace", "insertionPointColor", "selectedTextBackgroundColor", "hiliteLineColor",
    "invisibleCharactersColor", "allFoundTextHilightColor", "backgroundColor", "pageGuideColor",
    "dofileLineNumberForegroundColor", "dofileLineNumberBackgroundColor", "dofileBookmarkLineColor",
    "dofileBookmarkFillColor", "dofileCodeFoldingLineColor", "dofileCodeFoldingFillColor",
    "dofileCodeFoldingColor",
};

// The name test comes first so that a name with "/" never reaches the file system. A folder called
// NAME.xml does not count as a theme.
bool theme_file_exists(const QString& name)
{
    return OVSyntaxHighlightingTheme::themeNameOk(name) &&
           QFileInfo(OVSyntaxHighlightingTheme::themePathForThemeName(name)).isFile();
}

}  // namespace

// Not guarded by a lock, so the first call must not race with another. The object is never
// deleted.
OVSyntaxHighlightingTheme* OVSyntaxHighlightingTheme::sharedInstance()
{
    if (!theme_shared) {
        // The pointer is set before the folder is prepared: should an alert shown there let other
        // code run that asks for the store, it gets this object instead of starting a second one.
        theme_shared = new OVSyntaxHighlightingTheme;
        prepareFolder();
    }
    return theme_shared;
}

// An empty result means there is no preferences folder; savedThemeNames, prepareFolder and
// writeTheme test for it and do nothing then.
QString OVSyntaxHighlightingTheme::preferencesPath()
{
    const std::string base = prefs_folder();
    if (base.empty()) return {};
    return QString::fromStdString(base) + "/Syntax Themes";
}

// Joins the parts without checking them. The name must have passed themeNameOk, or a "/" in it
// would lead out of the folder.
QString OVSyntaxHighlightingTheme::themePathForThemeName(const QString& name)
{
    return preferencesPath() + '/' + name + '.' + fileExtension();
}

bool OVSyntaxHighlightingTheme::themeNameOk(const QString& name)
{
    if (name.isEmpty() || name.startsWith('.') || name.contains('/')) return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    // The limit is 255 bytes for a file name, counted in UTF-8, and 4 of them go to ".xml". So 251
    // plain letters pass and 252 do not, and 126 letters of two bytes each (252 bytes) are refused
    // as well.
    return name.toUtf8().size() + 4 <= 255;
}

QStringList OVSyntaxHighlightingTheme::savedThemeNames()
{
    QStringList out;
    const QString dir = preferencesPath();
    if (dir.isEmpty()) return out;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files, QDir::Unsorted);
    // The suffix must match in case, so "A.XML" is passed over. completeBaseName cuts only the
    // last suffix: "my.theme.xml" is listed as "my.theme".
    for (const QFileInfo& f : entries)
        if (f.suffix() == fileExtension()) out << f.completeBaseName();
    // In byte order, whatever order the folder gives its entries.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return out;
}

// Writes the built-in themes only when it has just created the folder. An existing folder is left
// as it is, so a built-in theme the user deleted does not come back at the next start.
void OVSyntaxHighlightingTheme::prepareFolder()
{
    const QString dir = preferencesPath();
    if (dir.isEmpty()) return;
    const QFileInfo info(dir);
    if (info.exists() && info.isDir()) return;
    const QString message = localizedUIEXStringForCKey("SYNTAX_MSGBOX_UNABLE_TO_CREATE_THEME");
    // Something that is not a folder already has the name. mkpath could not succeed, so the user
    // is told the path and nothing is written.
    if (info.exists()) {
        char buf[4096];
        loc_format(buf, sizeof buf, "ui_ex", "MSGBOX_DIRECTORY_COULD_NOT_BE_CREATED_FMT", "%s", dir.toUtf8().constData());
        gui_alert_critical(message, QString::fromUtf8(buf));
        return;
    }
    if (!QDir().mkpath(dir)) {
        gui_alert_critical(message, QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    for (const built_in& b : BUILT_INS) theme_file_write(themePathForThemeName(b.name).toStdString(), b.make());
}

QStringList OVSyntaxHighlightingTheme::defaultThemeNamesArray() const
{
    QStringList out;
    for (const built_in& b : BUILT_INS) out << b.name;
    return out;
}

// The name must match exactly, with case. Callers detect an unknown name by the empty map, which
// no built-in theme gives.
ov_theme OVSyntaxHighlightingTheme::builtInTheme(const QString& name) const
{
    for (const built_in& b : BUILT_INS)
        if (name == b.name) return b.make();
    return {};
}

QString OVSyntaxHighlightingTheme::currentThemeName() const
{
    return QString::fromStdString(kit_pref_text("dofileEditorScheme"));
}

// Choosing the theme that is already current does nothing, so colours changed since it was loaded
// are kept and not read again from its file. The scheme name is stored only after a successful
// load; otherwise it would name a theme whose values are not in use.
void OVSyntaxHighlightingTheme::setCurrentThemeByName(const QString& name)
{
    if (name == currentThemeName()) return;
    if (loadThemeWithThemeName(name)) kit_pref_set_text("dofileEditorScheme", name.toUtf8().constData());
}

bool OVSyntaxHighlightingTheme::themeWithPath(const QString& path, ov_theme* theme) const
{
    // Starting from Default gives every key a value, also those the file leaves out. The caller's
    // theme is replaced only on success.
    ov_theme t = defaultTheme();
    if (theme_file_read(path.toStdString(), &t) != 0) return false;
    *theme = std::move(t);
    return true;
}

// The file is read whole before the first preference is written, so an unreadable one leaves the
// current colours alone. Because the map has every key, no value of the previous theme survives
// the switch.
bool OVSyntaxHighlightingTheme::loadThemeWithThemeName(const QString& name)
{
    if (!themeNameOk(name)) return false;
    ov_theme t;
    if (!themeWithPath(themePathForThemeName(name), &t)) return false;
    for (const auto& [k, v] : t) kit_pref_set_text(k.c_str(), v.c_str());
    return true;
}

bool OVSyntaxHighlightingTheme::writeTheme(const QString& name, const ov_theme& theme) const
{
    // With no preferences folder the path would come out as "/NAME.xml", at the root of the file
    // system, so that case is refused first.
    if (!themeNameOk(name) || preferencesPath().isEmpty()) return false;
    return theme_file_write(themePathForThemeName(name).toStdString(), theme) == 0;
}

// Collects the values from the preferences, so unsaved colour changes are what gets written. The
// name is not checked against existing themes; duplicateThemeNamed gets a free one first.
bool OVSyntaxHighlightingTheme::saveCurrentThemeWithName(const QString& name)
{
    if (!themeNameOk(name)) return false;
    ov_theme t;
    // "version" is not among these keys, so the file has no such entry; when it is read back,
    // Default's "100" fills the gap.
    for (const char* k : SAVED_KEYS) t[k] = kit_pref_text(k);
    t["dofileCodeFoldingHighliteColor"] = t["dofileCodeFoldingColor"];
    return writeTheme(name, t);
}

// The texts read into buf are thrown away; the calls matter for the fallback they pass. The
// palette is read here for two of the values, so a QApplication must exist.
void OVSyntaxHighlightingTheme::setInitialThemeForDefaults()
{
    char buf[PREF_TEXT_MAX + 1];
    set_pref_get_str(KIT_PREF_GROUP, "dofileEditorScheme", "Default", buf, sizeof buf);
    for (const auto& [k, v] : defaultTheme()) set_pref_get_str(KIT_PREF_GROUP, k.c_str(), v.c_str(), buf, sizeof buf);
}

// Tests a candidate at the top of each turn and prepares the next one below. If "Foo" and "Foo
// copy" have files, the first turn moves on to "Foo copy", the second to "Foo 2", and the third
// finds that free and returns it.
QString OVSyntaxHighlightingTheme::uniqueNameFromThemeName(const QString& name, const QString& original) const
{
    if (!themeNameOk(name)) return {};
    QString candidate = name;
    for (long i = 1; i < 1000; ++i) {
        // A candidate that the added suffix made too long fails themeNameOk, so it counts as
        // having no file and is returned; writeTheme then refuses it.
        if (!theme_file_exists(candidate)) return candidate;
        candidate = i == 1 ? name + " copy" : QStringLiteral("%1 %2").arg(name).arg(i);
        // The original's own file still exists, so the test above would skip it; it has to be
        // accepted here.
        if (!original.isEmpty() && candidate == original) return candidate;
    }
    return {};
}

QString OVSyntaxHighlightingTheme::duplicateThemeNamed(const QString& name)
{
    if (!theme_file_exists(name)) return {};
    const QString unique = uniqueNameFromThemeName(name);
    if (unique.isEmpty() || !saveCurrentThemeWithName(unique)) return {};
    return unique;
}

// Takes the values from the code, not from the folder, so it works even if the theme's file was
// changed or deleted. With Plum.xml present the copy is "Plum copy"; without it the name "Plum"
// itself is free and is used.
QString OVSyntaxHighlightingTheme::duplicateDefaultThemeNamed(const QString& name)
{
    const ov_theme t = builtInTheme(name);
    if (t.empty()) return {};
    const QString unique = uniqueNameFromThemeName(name);
    if (unique.isEmpty() || !writeTheme(unique, t)) return {};
    return unique;
}

// When no such theme file exists it returns false and leaves error untouched; error is set only
// when the removal itself fails.
bool OVSyntaxHighlightingTheme::deleteThemeNamed(const QString& name, QString* error)
{
    if (!theme_file_exists(name)) return false;
    QFile f(themePathForThemeName(name));
    if (f.remove()) return true;
    if (error) *error = f.errorString();
    return false;
}

// Returns the name the theme really got, which may differ from the one asked for, or an empty
// string when nothing was renamed. Error is filled only if the file system refuses.
QString OVSyntaxHighlightingTheme::renameThemeNamed(const QString& from, const QString& to, QString* error)
{
    if (!theme_file_exists(from) || !themeNameOk(to) || to == from) return {};
    QString target = to;
    if (theme_file_exists(target)) target = uniqueNameFromThemeName(target, from);
    // Renaming "Foo copy" to "Foo" while "Foo" exists leads uniqueNameFromThemeName back to "Foo
    // copy", so there is nothing to do.
    if (target.isEmpty() || target == from) return {};
    QFile f(themePathForThemeName(from));
    // QFile::rename does not overwrite, so a file that appeared under the target name since the
    // check makes this fail instead of being lost.
    if (!f.rename(themePathForThemeName(target))) {
        if (error) *error = f.errorString();
        return {};
    }
    return target;
}
