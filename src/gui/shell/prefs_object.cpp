/*
 * Moves preferences between three places: the engine's variables, the preference store and named
 * set files. readPreferences fills the engine from the store, and savePreferences writes it back
 * along with what the registered window savers hold. Applying a set stores its entries, rereads
 * the engine and posts a notification on which windows take up their settings; saving a set first
 * runs savePreferences, then copies the store's entries to the file. Restoring defaults removes
 * the interface's keys, so that their registered initial values show again. A flag shared through
 * resetting() keeps window frames from being stored while this goes on.
 */
#include "gui/shell/prefs_object.h"
#include "gui/shell/prefs_set_pane.h"
#include "gui/shell/prefs_window.h"

#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstring>
#include <set>

#include "core/events.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "help/text_window.h"
#include "help/win_copy.h"
#include "help/win_scheme.h"

namespace {

OVPreferences* prefs_shared = nullptr;
// The list may be empty and still valid, so prefs_sets_cached, not emptiness, says whether the
// folder was read.
QStringList prefs_cached_sets;
bool prefs_sets_cached = false;
bool prefs_resetting_now = false;
// True only while resetWindowsUsingDefaults posts its notification; handlers read it through
// applyWindowSettingsUseDefaults.
bool prefs_use_defaults_posting = false;

struct prefs_window_saver {
    // Compared as an address only, never followed, so it may be any pointer that identifies the
    // caller.
    const void* owner;
    std::function<void()> save;
};
std::vector<prefs_window_saver> prefs_window_savers;

constexpr const char* PREFS_INTERNET = "internet";
constexpr const char* PREFS_SET_W = "set_w";
constexpr int PREFS_PW_STORED_MAX = 172;

// Keys that never travel with a set, either way. The proxy password stays
// on the machine it was typed on.
bool prefs_stays_home(const std::string& key)
{
    static const std::set<std::string> keys = {
        "NSRecentDocumentPaths", "NSRecentDocumentRecords", "lastSessionsCurrentWorkingDirectory",
        "doeditMultipleTabsWarning", "gphMultipleTabsWarning", "semMultipleTabsWarning", "viewerMultipleTabsWarning",
        "editMouseEditPrompt", "editModeWarning", "editPasteFilteredWarning", "set_w.update_interval",
        "set_w.update_prompt", "set_w.update_query", "internet.httpproxy_pw"};
    // Set keys carry their group before a dot, as in "internet.httpproxy_pw"; the interface's own
    // keys have no group part.
    if (keys.count(key)) return true;
    const std::string recent = "Recent_Files.";
    if (key.compare(0, recent.size(), recent) == 0) {
        const std::string n = key.substr(recent.size());
        // The numbered entries 0 to 19 stay home: "Recent_Files.7" does, "Recent_Files.20"
        // travels. Length and digits are tested before std::stoi, which would throw on a text
        // without a number or on one too large for int.
        return !n.empty() && n.size() <= 2 && n.find_first_not_of("0123456789") == std::string::npos &&
               std::stoi(n) < 20;
    }
    return false;
}

// Frames and split-view layouts every set carries.
struct prefs_carried {
    std::string key;
    const char* value;
};
// Fallback values for savePreferenceFile, which adds each one only when the store gave no entry of
// that key. Frames follow the order of prefs_frame_text: "560 418 800 622 0 0 1920 1178 " is a
// window of 800 by 622 at 560, 418 on a screen of 1920 by 1178.
std::vector<prefs_carried> prefs_carried_layouts()
{
    return {
        {"NSWindow Frame Data Editor", "560 418 800 622 0 0 1920 1178 "},
        {"NSWindow Frame Do-file Editor", "610 434 889 600 0 0 1920 1178 "},
        {"NSWindow Frame FormatDialog", "760 544 399 454 0 0 1920 1178 "},
        {"NSWindow Frame Graph", "620 509 680 500 0 0 1920 1178 "},
        {"NSWindow Frame LabelDialog", "714 658 491 302 0 0 1920 1178 "},
        {"NSWindow Frame SEM Builder", "454 517 1012 531 0 0 1920 1178 "},
        {"NSWindow Frame Variables Manager", "549 600 821 379 0 0 1920 1178 "},
        {"NSWindow Frame Viewer", "667 483 585 535 0 0 1920 1178 "},
        {prefs_split_view_key("Data Editor Variables Split View", false), "2 273 271"},
        {prefs_split_view_key("Data Editor Split View", true), "2 549 250"},
        {prefs_split_view_key("SEM Main SplitView", true), "2 543 227"},
    };
}

// Reads a text into a buffer of size bytes and cuts the string at the first zero byte, so the
// result carries no padding. A caller whose values can be longer than PREF_TEXT_MAX must pass its
// own size, as the proxy host and user do.
std::string prefs_group_text(const char* group, const char* name, const char* dflt, int size = PREF_TEXT_MAX + 1)
{
    std::string buf(static_cast<size_t>(size), '\0');
    set_pref_get_str(group, name, dflt, buf.data(), size);
    buf.resize(strlen(buf.c_str()));
    return buf;
}

wininfodf* prefs_viewer_template() { return win_global(WIN_GLOBAL_VIEWER); }

// With reset the window's scheme goes back to its factory state, otherwise it is loaded from the
// store. It is applied before the notification goes out, so that listeners redraw with the new
// scheme.
void prefs_refresh_scheme(wininfodf* w, const char* notification, bool reset)
{
    if (reset) view_scheme_reset(w);
    else view_load_scheme(w);
    view_scheme_apply(w);
    kit_post(notification);
}

// A snapshot of the three update settings, taken when an object is made by its member
// initialisers. Make it before the code that overwrites them and call put_back afterwards.
struct prefs_update_settings {
    uint8_t query = set_update_query, prompt = set_update_prompt;
    int32_t interval = set_update_interval;
    void put_back() const
    {
        set_update_query = query;
        set_update_prompt = prompt;
        set_update_interval = interval;
    }
};

// Everything the store holds or has registered, by set keys; booleans of
// the interface as booleans.
void prefs_collect_entry(void* user, const char* key, char type, const char* text)
{
    auto* out = static_cast<std::vector<prefs_entry>*>(user);
    prefs_entry e{prefs_set_key_of(key), type, text};
    // A key without a dot belongs to the interface. Its booleans are stored as integers, so the
    // factory table decides which ones become type 'b' with the text "1" or "0"; a stored "5" is
    // written as "1".
    if (e.key.find('.') == std::string::npos)
        if (const prefs_default* d = prefs_factory_default(e.key.c_str()); d && d->kind == prefs_kind::boolean)
            e.type = 'b', e.text.assign(1, strtol(text, nullptr, 10) != 0 ? '1' : '0');
    out->push_back(std::move(e));
}

// Writes one entry of a set to the store, the type letter choosing the setter. An entry whose key
// has no place in the store is dropped without an error, so the rest of the set still applies.
void prefs_store_entry(const prefs_entry& e)
{
    std::string group, name;
    if (!prefs_store_key_of(e.key, &group, &name)) return;
    // The interface's keys through its setters, so that the panes that
    // follow them hear of the change.
    if (group == KIT_PREF_GROUP && e.type != 'u') {
        // Whatever is not a text goes in as an integer here, which also covers the 'b' entries
        // made by prefs_collect_entry: "1" is stored as 1.
        if (e.type == 's') kit_pref_set_text(name.c_str(), e.text.c_str());
        else kit_pref_set_int(name.c_str(), static_cast<int32_t>(strtol(e.text.c_str(), nullptr, 10)));
        return;
    }
    switch (e.type) {
    case 'b':
    case 'i':
        set_pref_put_int(group.c_str(), name.c_str(), static_cast<int32_t>(strtol(e.text.c_str(), nullptr, 10)));
        break;
    case 'u': set_pref_put_ulong(group.c_str(), name.c_str(), strtoull(e.text.c_str(), nullptr, 10)); break;
    default: set_pref_put_str(group.c_str(), name.c_str(), e.text.c_str());  // a text the store refuses stays out
    }
}

QString prefs_menu_text(const char* key) { return actionTitle(localizedMacMenuStringForCKey(key)); }

// OK and Cancel: only OK (the first button) confirms; Cancel, or an alert
// that could not be shown (-1), does not.
bool prefs_confirmed(const char* message, const char* informative)
{
    // Both byte arrays are named so that the pointers taken from them stay valid for the whole
    // call.
    const QByteArray m = localizedUIEXStringForCKey(message).toUtf8();
    const QByteArray i = localizedUIEXStringForCKey(informative).toUtf8();
    return gui_msgbox(1, nullptr, m.constData(), i.constData()) == 0;
}

}  // namespace

// The direction is part of the key, so one name can keep two layouts: "SEM Main SplitView" with
// vertical set gives "SplitView vertical SEM Main SplitView".
std::string prefs_split_view_key(const char* autosave_name, bool vertical)
{
    return std::string("SplitView ") + (vertical ? "vertical " : "horizontal ") + autosave_name;
}

std::string prefs_frame_key(const char* name) { return std::string("NSWindow Frame ") + name; }

// A window of 800 by 600 at 10, 20 on a screen of 1920 by 1080 gives "10 20 800 600 0 0 1920 1080
// ", with the closing blank kept.
std::string prefs_frame_text(const QRect& frame, const QRect& screen)
{
    std::string t;
    for (int n : {frame.x(), frame.y(), frame.width(), frame.height(), screen.x(), screen.y(), screen.width(),
                  screen.height()})
        t += std::to_string(n) + " ";
    return t;
}

// Reads what prefs_frame_text writes. All eight numbers are checked before either rectangle is
// assigned, so a caller's values survive a bad text.
bool prefs_frame_from_text(const std::string& text, QRect* frame, QRect* screen)
{
    // Empty parts are skipped, so the closing blank does not count as a ninth word.
    const QStringList words = QString::fromStdString(text).split(' ', Qt::SkipEmptyParts);
    if (words.size() != 8) return false;
    int n[8];
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        n[i] = words[i].toInt(&ok);
        // Far beyond any screen: a damaged value.
        if (!ok || n[i] < -100000 || n[i] > 100000) return false;
    }
    // Only sizes must be above 0. Positions may be negative, as on a screen left of or above the
    // main one.
    if (n[2] <= 0 || n[3] <= 0 || n[6] <= 0 || n[7] <= 0) return false;
    *frame = QRect(n[0], n[1], n[2], n[3]);
    *screen = QRect(n[4], n[5], n[6], n[7]);
    return true;
}

void prefs_save_window_frame(const char* name, const QWidget* w)
{
    // During a reset the windows are being moved by the program; storing a frame now would bring
    // back the key that was just removed.
    if (prefs_resetting_now || !w) return;
    const QScreen* sc = w->screen();
    // A window without a screen records its own size as the screen's, so the text still has eight
    // numbers.
    const QRect screen = sc ? sc->availableGeometry() : QRect(0, 0, w->width(), w->height());
    kit_pref_set_text(prefs_frame_key(name).c_str(), prefs_frame_text(w->geometry(), screen).c_str());
}

bool prefs_restore_window_frame(const char* name, QWidget* w)
{
    // The stored screen is needed only for the text to be valid; the frame is applied as it was
    // stored. A missing key and a damaged text both end in false with the window unmoved.
    QRect frame, screen;
    if (!w || !prefs_frame_from_text(kit_pref_text(prefs_frame_key(name).c_str()), &frame, &screen)) return false;
    w->setGeometry(frame);
    return true;
}

OVPreferences* OVPreferences::sharedInstance() { return prefs_shared; }

OVPreferences::OVPreferences(QObject* parent) : QObject(parent)
{
    // The defaults must be registered before anything reads a key through this object, since an
    // unset key answers with its registered value.
    prefs_register_defaults();
    prefs_shared = this;
}

QMenu* OVPreferences::preferencesMenu() const { return menu_; }

OVPreferences::~OVPreferences()
{
    // An instance that a later one has replaced must not clear the pointer to its successor.
    if (prefs_shared == this) prefs_shared = nullptr;
}

QString OVPreferences::preferencesPath() { return QString::fromStdString(prefs_folder()); }

QStringList OVPreferences::preferencesSets(bool reload)
{
    // Pass reload after the folder's contents may have changed; otherwise the names of the last
    // reading are returned.
    if (reload || !prefs_sets_cached) {
        prefs_cached_sets = prefs_set_names();
        prefs_sets_cached = true;
    }
    return prefs_cached_sets;
}

bool OVPreferences::resetting() { return prefs_resetting_now; }

bool OVPreferences::applyWindowSettingsUseDefaults() { return prefs_use_defaults_posting; }

// Sets only the variables in memory and the two text windows' schemes; nothing is written to the
// store here. readPreferences uses it as a base to read over, restoreDefaults as the final state.
void OVPreferences::setupDefaults()
{
    set_httpproxy = 0;
    set_httpproxyhost[0] = 0;
    set_httpproxyport = 80;
    set_httpproxyauth = 0;
    set_httpproxyuser[0] = 0;
    set_httpproxypw[0] = 0;
    set_httpsendport = 0;
    set_update_query = 1;
    set_update_prompt = 1;
    set_update_interval = 7;
    view_scheme_reset(win_results());
    view_scheme_reset(prefs_viewer_template());
}

void OVPreferences::readPreferences()
{
    // What the engine holds (from its own keys, or `set`) stands where the
    // interface's keys are absent; the update settings are read only by
    // the engine.
    const prefs_update_settings update;
    // These copies must be taken before setupDefaults overwrites the variables. Each serves below
    // as the default for an absent key, so a port of 8080 set in the engine survives when the
    // store has no "httpproxyport".
    const uint8_t proxy = set_httpproxy, auth = set_httpproxyauth, sendport = set_httpsendport;
    const int32_t port = set_httpproxyport;
    const std::string host = set_httpproxyhost, user = set_httpproxyuser;
    setupDefaults();
    update.put_back();

    // The host is read before the proxy switch because the switch depends on it: a stored 1 with
    // an empty host leaves the proxy off.
    str_lcopy(set_httpproxyhost, prefs_group_text(PREFS_INTERNET, "httpproxyhost", host.c_str(), PATH_MAX_ORVEL).c_str(),
              sizeof set_httpproxyhost);
    set_httpproxy = set_pref_get_int(PREFS_INTERNET, "usehttpproxy", proxy) != 0 && set_httpproxyhost[0];
    set_httpproxyport = set_pref_get_int(PREFS_INTERNET, "httpproxyport", port);
    if (set_httpproxyport < 0) set_httpproxyport = 0;
    str_lcopy(set_httpproxyuser, prefs_group_text(PREFS_INTERNET, "httpproxyuser", user.c_str(), PATH_MAX_ORVEL).c_str(),
              sizeof set_httpproxyuser);
    char stored[PREFS_PW_STORED_MAX + 1] = "";
    // An absent key leaves both buffers empty, and the password then ends up empty.
    pref_get_str(PREFS_INTERNET, "httpproxy_pw", "", stored, sizeof stored, 0);
    char plain[PREF_SCRAMBLE_MAX + 2] = "";
    // A password that does not decode is no password.
    if (stored[0] && pref_unscramble(plain, stored) != 0) plain[0] = 0;
    str_lcopy(set_httpproxypw, plain, sizeof set_httpproxypw);
    // Comes after user and password for the same reason as the host above: authorization is on
    // only when both are present.
    set_httpproxyauth =
        set_pref_get_int(PREFS_INTERNET, "usehttpproxyauth", auth) != 0 && set_httpproxyuser[0] && set_httpproxypw[0];
    set_httpsendport = set_pref_get_int(PREFS_INTERNET, "httpsendport", sendport) != 0;

    // setupDefaults has reset both schemes, so they are loaded again from the store before the
    // windows are told.
    prefs_refresh_scheme(win_results(), "OVResultsRefreshWinInfoNotification", false);
    prefs_refresh_scheme(prefs_viewer_template(), "OVViewerRefreshWinInfoNotification", false);
}

// Writes the engine's variables, the windows' own state and the schemes to the store between
// pref_hold(1) and pref_hold(0). The function has no early return, and a new one would have to
// release the hold first.
void OVPreferences::savePreferences()
{
    pref_hold(1);
    set_pref_put_int("general", "tabcopy", win_tabcopy());
    // Stores 0 when the line end is a lone carriage return and 1 for any other.
    set_pref_put_int(PREFS_SET_W, "eolchar", strcmp(set_eolchar_text(), "\r") != 0 ? 1 : 0);
    char cwd[4096];
    // When the directory cannot be found out, the one stored earlier stays.
    if (getcwd(cwd, sizeof cwd)) kit_pref_set_text("lastSessionsCurrentWorkingDirectory", cwd);

    set_pref_put_int(PREFS_INTERNET, "usehttpproxy", set_httpproxy);
    set_pref_put_str(PREFS_INTERNET, "httpproxyhost", set_httpproxyhost);
    set_pref_put_int(PREFS_INTERNET, "httpproxyport", set_httpproxyport);
    set_pref_put_int(PREFS_INTERNET, "usehttpproxyauth", set_httpproxyauth);
    set_pref_put_str(PREFS_INTERNET, "httpproxyuser", set_httpproxyuser);
    char scrambled[PREF_SCRAMBLED_SIZE];
    // A password that cannot be scrambled is not written, and the stored one is left as it was.
    if (pref_scramble(scrambled, set_httpproxypw) == 0) set_pref_put_str(PREFS_INTERNET, "httpproxy_pw", scrambled);
    set_pref_put_int(PREFS_INTERNET, "httpsendport", set_httpsendport);

    // The loop runs over a copy, so a saver may add or remove savers while it runs without
    // upsetting the iteration.
    const std::vector<prefs_window_saver> savers = prefs_window_savers;
    for (const prefs_window_saver& s : savers) s.save();

    view_save_scheme(win_results());
    view_save_scheme(prefs_viewer_template());

    set_pref_put_int(PREFS_SET_W, "update_query", set_update_query);
    set_pref_put_int(PREFS_SET_W, "update_prompt", set_update_prompt);
    // Only 0 to 180 days is kept: 180 stays, 181 and -1 both become 7, in memory as well as in the
    // store.
    if (set_update_interval < 0 || set_update_interval > 180) set_update_interval = 7;
    set_pref_put_int(PREFS_SET_W, "update_interval", set_update_interval);

    prefs_save();
    pref_hold(0);
}

// An owner may register more than one saver. It must call removeWindowSaver before anything its
// function uses goes away.
void OVPreferences::addWindowSaver(const void* owner, std::function<void()> save)
{
    prefs_window_savers.push_back({owner, std::move(save)});
}

void OVPreferences::removeWindowSaver(const void* owner)
{
    std::erase_if(prefs_window_savers, [owner](const prefs_window_saver& s) { return s.owner == owner; });
}

// ---- the menu ------------------------------------------------------------------------

void OVPreferences::awakeFromNib(QMenu* parent)
{
    menu_ = parent->addMenu(prefs_menu_text("MENU_PREFERENCES"));
    menu_->setObjectName("preferencesMenu");
    // Items are validated each time the menu opens, so they follow the lock and the engine's state
    // at that moment.
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [m = menu_.data()] { kit_menu_validate(m); });
    struct item {
        const char* name;
        const char* key;
        void (OVPreferences::*action)();
    };
    // An entry without a name stands for a separator. The last one divides the fixed items from
    // the set names added after them.
    const item items[] = {
        {"managePreferencesAction", "PREFERENCES_MANAGE", &OVPreferences::managePreferencesAction},
        {"savePreferencesAction", "PREFERENCES_SAVE", &OVPreferences::savePreferencesAction},
        {nullptr, nullptr, nullptr},
        {"restoreDefaultsAction", "PREFERENCES_RESTORE_DEFAULTS", &OVPreferences::restoreDefaultsAction},
        {"restoreDefaultWindowingAction", "PREFERENCES_RESTORE_WINDOWING",
         &OVPreferences::restoreDefaultWindowingAction},
        {nullptr, nullptr, nullptr},
    };
    for (const item& it : items) {
        if (!it.name) {
            menu_->addSeparator();
            continue;
        }
        QAction* a = menu_->addAction(prefs_menu_text(it.key));
        a->setObjectName(it.name);
        kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
        // The member pointer is copied into the handler because the table is local and gone when
        // the item is chosen.
        QObject::connect(a, &QAction::triggered, this, [this, f = it.action] { (this->*f)(); });
    }
    populatePreferencesMenu();
}

void OVPreferences::populatePreferencesMenu()
{
    if (!menu_) return;
    // The first call, made before any set is listed, counts the fixed items: four actions and two
    // separators give 6. Later calls remove whatever stands from index 6 on, so nothing else may
    // be appended to this menu before the first call.
    if (fixed_items_ < 0) fixed_items_ = static_cast<int>(menu_->actions().size());
    const QList<QAction*> all = menu_->actions();
    for (qsizetype i = all.size() - 1; i >= fixed_items_; --i) {
        menu_->removeAction(all[i]);
        // removeAction only detaches the action; it has to be deleted as well, or the menu would
        // gather dead ones with each refill.
        delete all[i];
    }
    for (const QString& name : preferencesSets(true)) {
        QAction* a = menu_->addAction(name);
        // validateMenuItem knows the set items by this name, which they all share.
        a->setObjectName("openPreferencesItemAction");
        kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
        // The action itself is passed on because its text is the name of the set to apply.
        QObject::connect(a, &QAction::triggered, this, [this, a] { openPreferencesItemAction(a); });
    }
}

bool OVPreferences::validateMenuItem(QAction* a)
{
    const QString n = a->objectName();
    // A set can be applied only while gui_state is 0; a locked interface disables the fixed items
    // too.
    if (n == "openPreferencesItemAction" && gui_state != 0) return false;
    return gui_interface_locked() == 0;
}

void OVPreferences::managePreferencesAction() { OVPrefsWindowController::runWithPreferenceIndex(4); }
void OVPreferences::savePreferencesAction() { OVPrefsSaveWindowController::runPanel(); }

void OVPreferences::openPreferencesItemAction(QAction* item)
{
    if (item) readPreferenceFile(item->text());
}

void OVPreferences::restoreDefaultsAction()
{
    if (prefs_confirmed("PREFS_MSGBOX_CONFIRM_RESTORE_PREFS", "PREFS_MSGBOX_RESTORE_PREFS")) restoreDefaults();
}

void OVPreferences::restoreDefaultWindowingAction()
{
    if (!prefs_confirmed("PREFS_MSGBOX_CONFIRM_RESTORE_WINDOW_PREFS", "PREFS_MSGBOX_RESTORE_WINDOW_PREFS")) return;
    // Raised around the whole reset, so that windows moved by the notification do not store their
    // frames again.
    prefs_resetting_now = true;
    resetWindowsUsingDefaults(true);
    prefs_resetting_now = false;
}

// ---- sets and defaults ------------------------------------------------------------------

bool OVPreferences::readPreferenceFile(const QString& name)
{
    // Applies a set in a fixed order: its entries into the store, the engine from the store, then
    // the windows. An empty path or an unreadable file gives false before anything is stored.
    const QString path = OVPrefsSetDelegate::pathForSetName(name);
    if (path.isEmpty()) return false;
    prefs_resetting_now = true;
    std::vector<prefs_entry> dict;
    // This return has to lower the flag itself, or frames would go unsaved from then on.
    if (prefs_set_read(path.toStdString(), &dict) != 0) {
        prefs_resetting_now = false;
        return false;
    }
    pref_hold(1);
    // Filtered here as well as on saving, so a set file that does carry such a key cannot replace
    // the local value.
    for (const prefs_entry& e : dict)
        if (!prefs_stays_home(e.key)) prefs_store_entry(e);
    pref_hold(0);
    prefs_load();
    const prefs_update_settings update;
    readPreferences();
    update.put_back();
    resetWindowsUsingDefaults(false);
    prefs_resetting_now = false;
    return true;
}

bool OVPreferences::savePreferenceFile(const QString& name)
{
    const QString path = OVPrefsSetDelegate::pathForSetName(name);
    if (path.isEmpty()) return false;
    // The store must hold the current state before it is walked, since the set is built from the
    // store alone.
    savePreferences();
    std::vector<prefs_entry> all, dict;
    // The first argument asks for registered defaults too, so a set also records keys the user
    // never changed.
    pref_each(1, prefs_collect_entry, &all);
    for (prefs_entry& e : all)
        if (!prefs_stays_home(e.key)) dict.push_back(std::move(e));
    for (const prefs_carried& c : prefs_carried_layouts()) savePreferencesIfNotExists(&dict, c.key, c.value);
    // The folder may not be there yet.
    preferencesSets(true);
    if (prefs_set_write(path.toStdString(), dict) != 0) return false;
    // The menu is refilled only after a successful write, so that it lists the new set.
    populatePreferencesMenu();
    preferencesSets(true);
    return true;
}

void OVPreferences::savePreferencesIfNotExists(std::vector<prefs_entry>* dict, const std::string& key,
                                               const std::string& value)
{
    // An entry already present wins, whatever its type or value. The search is linear, which suits
    // the few layouts added this way.
    for (const prefs_entry& e : *dict)
        if (e.key == key) return;
    dict->push_back({key, 's', value});
}

void OVPreferences::resetWindowsUsingDefaults(bool use_defaults)
{
    // The handlers of the notification run before this window is used again; a QPointer turns null
    // should one of them destroy it.
    QPointer<QWidget> main = shell_main_window();
    if (use_defaults) {
        pref_hold(1);
        // A removed key answers with its registered default from then on.
        for (const prefs_default& d : prefs_factory_defaults()) kit_pref_remove(d.key);
        pref_hold(0);
    }
    // The flag covers the posting alone, so a handler must read it while it runs and not later.
    prefs_use_defaults_posting = use_defaults;
    kit_post("OVApplyWindowSettingsNotification");
    prefs_use_defaults_posting = false;
    if (use_defaults) {
        prefs_refresh_scheme(win_results(), "OVResultsRefreshWinInfoNotification", true);
        prefs_refresh_scheme(prefs_viewer_template(), "OVViewerRefreshWinInfoNotification", true);
    }
    kit_bring_front(main);
}

void OVPreferences::restoreDefaults()
{
    // Broader than restoreDefaultWindowingAction: the store and the engine's proxy and update
    // settings go back as well, before the windows are reset.
    pref_hold(1);
    for (const prefs_default& d : prefs_factory_defaults()) kit_pref_remove(d.key);
    pref_hold(0);
    prefs_restore_defaults();
    setupDefaults();
    prefs_resetting_now = true;
    resetWindowsUsingDefaults(true);
    prefs_resetting_now = false;
}

// ---- entry points ------------------------------------------------------------------------

namespace {
// Runs fn on the shared instance or, when there is none, on a temporary one that is shared for the
// length of the call. The temporary has no menu, so populatePreferencesMenu returns at once for
// it.
template <class Fn>
int prefs_with_instance(Fn fn)
{
    if (OVPreferences* p = OVPreferences::sharedInstance()) return fn(p);
    OVPreferences here;
    return fn(&here);
}
}  // namespace

int gui_prefs_load_set(const char* name)
{
    // A null name is treated as an empty one.
    const QString n = stringWithOrvelString(name ? name : "");
    return prefs_with_instance([&](OVPreferences* p) { return p->readPreferenceFile(n) ? 0 : 1; });
}

int gui_prefs_save_set(const char* name)
{
    const QString n = stringWithOrvelString(name ? name : "");
    return prefs_with_instance([&](OVPreferences* p) { return p->savePreferenceFile(n) ? 0 : 1; });
}

int gui_pref_get_bool(const char* key) { return key && kit_pref_bool(key) ? 1 : 0; }

void gui_pref_set_bool(const char* key, int on)
{
    if (key) kit_pref_set_bool(key, on != 0);
}

// Returns 0 in three cases: the preference is off, no directory was kept, or chdir fails, as when
// the directory has been removed since.
int gui_restore_last_cwd_qt()
{
    if (!prefs_bool("startWithLastSessionsCurrentWorkingDirectory")) return 0;
    const std::string dir = kit_pref_text("lastSessionsCurrentWorkingDirectory");
    if (dir.empty()) return 0;
    return chdir(dir.c_str()) == 0 ? 1 : 0;
}
