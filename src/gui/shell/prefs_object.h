// The preferences object: factory defaults registered once, the engine
// settings the interface shows read at start and saved at quit, factory
// settings restored, and named preference sets written, applied and listed
// in the Preferences menu.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "gui/kit/kit_defaults.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_sets.h"

class QAction;
class QMenu;
class QRect;
class QWidget;

class OVPreferences : public QObject {
public:
    // The last instance made (it replaces an earlier one), or null.
    static OVPreferences* sharedInstance();
    explicit OVPreferences(QObject* parent = nullptr);
    ~OVPreferences() override;

    // The folder of the sets, "" when there is none.
    static QString preferencesPath();
    // The set names: the cached list unless reload is set or none is cached.
    static QStringList preferencesSets(bool reload);
    // Set while preferences are reset or a set is applied: windows then
    // leave their own state unsaved.
    static bool resetting();
    // The "useDefaults" flag of the OVApplyWindowSettingsNotification being
    // posted.
    static bool applyWindowSettingsUseDefaults();

    // The interface's preferences by key (factory default when unset).
    static bool boolForKey(const char* key) { return prefs_bool(key); }
    static int intForKey(const char* key) { return prefs_int(key); }
    static QFont fontForKey(const char* key) { return prefs_font(key); }
    static QColor colorForKey(const char* key) { return prefs_colour(key); }
    static void setBool(const char* key, bool on) { prefs_set_bool(key, on); }
    static void setInt(const char* key, int value) { prefs_set_int(key, value); }
    static void setFont(const char* key, const QFont& f) { prefs_set_font(key, f); }
    static void setColor(const char* key, const QColor& c) { prefs_set_colour(key, c); }
    // fn runs after each change of the key made through these setters or a
    // reset, until the owner stops observing.
    static void observe(const char* key, const void* owner, std::function<void()> fn)
    {
        kit_pref_observe(key, owner, std::move(fn));
    }
    static void unobserve(const void* owner) { kit_pref_unobserve(owner); }

    static void setupDefaults();
    static void readPreferences();
    static void savePreferences();
    // A window's own state, saved with the preferences (until owner goes).
    static void addWindowSaver(const void* owner, std::function<void()> save);
    static void removeWindowSaver(const void* owner);

    // Builds the Preferences submenu at the end of menu and fills it.
    void awakeFromNib(QMenu* menu);
    void populatePreferencesMenu();
    QMenu* preferencesMenu() const;
    bool readPreferenceFile(const QString& name);
    bool savePreferenceFile(const QString& name);
    static void savePreferencesIfNotExists(std::vector<prefs_entry>* dict, const std::string& key,
                                           const std::string& value);
    void resetWindowsUsingDefaults(bool use_defaults);
    void restoreDefaults();

    void managePreferencesAction();
    void savePreferencesAction();
    void openPreferencesItemAction(QAction* item);
    void restoreDefaultsAction();
    void restoreDefaultWindowingAction();
    bool validateMenuItem(QAction* a);

private:
    QPointer<QMenu> menu_;
    int fixed_items_ = -1;
};

// The key under which a split view keeps its layout in group "ui".
std::string prefs_split_view_key(const char* autosave_name, bool vertical);

// Window frames, kept under "NSWindow Frame NAME" as x, y, width and height
// of the window and then of its screen, each followed by a blank.
std::string prefs_frame_key(const char* name);
std::string prefs_frame_text(const QRect& frame, const QRect& screen);
// false (and nothing changed) for a text that is not eight numbers with
// sizes above 0.
bool prefs_frame_from_text(const std::string& text, QRect* frame, QRect* screen);
// Stores the window's frame under its name, unless preferences are being
// reset or applied.
void prefs_save_window_frame(const char* name, const QWidget* w);
// Gives the window its stored frame: false when none is stored.
bool prefs_restore_window_frame(const char* name, QWidget* w);

// The engine's entry points.
int gui_prefs_load_set(const char* name);  // 0 applied, 1 not
int gui_prefs_save_set(const char* name);  // 0 written, 1 not
int gui_pref_get_bool(const char* key);
void gui_pref_set_bool(const char* key, int on);
// With "startWithLastSessionsCurrentWorkingDirectory" on and a last
// directory kept: changes to it, 1 on success; otherwise 0.
int gui_restore_last_cwd_qt();
