// Named preference sets: files "NAME.plist" (XML property lists) in the
// preferences folder, each a dictionary of the store's keys. Engine keys
// travel as "group.name"; the interface's keys (group "ui") by their own
// names, except one holding a full stop, which travels as "ui.name".
#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "gui/shell/prefs_plist.h"

// The folder of the sets: $XDG_DATA_HOME (else ~/.local/share) +
// "/Orvel/Orvel 14"; "" when no home folder is known.
std::string prefs_folder();
// Whether a set of that name may exist: not empty, no "/", no leading
// ".", no control characters, valid UTF-8, short enough for a file name.
bool prefs_set_name_ok(const QString& name);
// The names of the folder's sets (made when missing) in the order the
// folder lists them; empty when it cannot be found or listed.
QStringList prefs_set_names();

// The set keys of a store key ("group.name") and back; false for a key
// that cannot be one.
std::string prefs_set_key_of(const std::string& store_key);
bool prefs_store_key_of(const std::string& set_key, std::string* group, std::string* name);

class OVPrefsSetDelegate {
public:
    static QString fileExtension() { return QStringLiteral("plist"); }
    // The file of the set, or "" for a name that must not become a path,
    // for a link, or when there is no preferences folder.
    static QString pathForSetName(const QString& name);

    // The name itself when no set has it, else the first of "NAME 1" ...
    // "NAME 998" that none has (original counts as free); "" when all are
    // taken.
    static QString uniqueNameFromSetName(const QString& name, const QString& original = QString());
    // Writes the current preferences as a set of that name (made unique):
    // the name used, "" when the name is empty or writing fails.
    static QString duplicateSetNamed(const QString& name);
    // Whether the set existed and was removed; the menu is rebuilt.
    static bool deleteSetNamed(const QString& name, QString* error);
    // The new name given (made unique), or "" for nothing done; *error is
    // set only when moving the file failed.
    static QString renameSetNamed(const QString& from, const QString& to, QString* error);
    // Adds a set through the pane, when one exists.
    static void saveNewSetting();
};
