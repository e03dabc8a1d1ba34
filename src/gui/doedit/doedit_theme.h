// The syntax theme store: named sets of the editor's colours and text
// styles. Applying a theme writes its values into the interface's
// preferences, which every editor view observes; the user's themes are
// files NAME.xml in "Syntax Themes" of the preferences folder, where the
// built-in themes are written the first time the store is used and finds
// no folder. The current theme's name is the preference
// "dofileEditorScheme".
#pragma once
#include <QString>
#include <QStringList>

#include "gui/doedit/doedit_theme_file.h"

class OVSyntaxHighlightingTheme {
public:
    // The one store; the first call prepares the themes folder.
    static OVSyntaxHighlightingTheme* sharedInstance();

    static QString preferencesPath();  // the themes folder, "" when none
    static QString fileExtension() { return QStringLiteral("xml"); }
    static QString themePathForThemeName(const QString& name);
    // Whether a theme may be called so: not empty, no "/", no leading ".",
    // no control characters.
    static bool themeNameOk(const QString& name);
    // The names of the folder's theme files, in the order the folder lists them.
    static QStringList savedThemeNames();

    // "Charcoal", "Default", "Midnight", "Plum", "Rosewood", "Studio", "Sunset".
    QStringList defaultThemeNamesArray() const;
    QString defaultThemeName() const { return QStringLiteral("Default"); }
    // A built-in theme by name (empty for another name).
    ov_theme builtInTheme(const QString& name) const;
    ov_theme defaultTheme() const { return builtInTheme(defaultThemeName()); }

    QString currentThemeName() const;
    void setCurrentThemeByName(const QString& name);
    bool loadThemeWithThemeName(const QString& name);
    // A theme file's content over the Default theme; false when unreadable.
    bool themeWithPath(const QString& path, ov_theme* theme) const;
    bool saveCurrentThemeWithName(const QString& name);
    bool saveCurrentTheme() { return saveCurrentThemeWithName(currentThemeName()); }
    // Registers "Default" as the scheme and the Default theme's values as
    // the initial values of their preferences (a value already set stays).
    void setInitialThemeForDefaults();

    // A name that has no theme file yet: name, "name copy", "name 2" ...
    // up to "name 998"; original (a theme being renamed) is taken as free.
    // Empty when none is free.
    QString uniqueNameFromThemeName(const QString& name, const QString& original = {}) const;
    QString duplicateThemeNamed(const QString& name);
    QString duplicateDefaultThemeNamed(const QString& name);
    bool deleteThemeNamed(const QString& name, QString* error = nullptr);
    QString renameThemeNamed(const QString& from, const QString& to, QString* error = nullptr);

    // The folder check again, as at a first use (for tests of a fresh start).
    static void prepareFolder();

private:
    OVSyntaxHighlightingTheme() = default;
    bool writeTheme(const QString& name, const ov_theme& theme) const;
};
