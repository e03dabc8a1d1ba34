// The preference store: values that outlive a run of the program.
//
// Each value sits under a key formed from a group and a name ("set_w.adosize")
// and is a text, a 32-bit integer or an unsigned 64-bit number. The store is
// one file in the user's configuration folder ($XDG_CONFIG_HOME/orvel/ or
// ~/.config/orvel/, file "preferences"). It is read on first use; every
// change is written at once, atomically: a temporary file in the same folder
// (created exclusively, mode 0600) is written, synced and renamed over the
// old one, after merging what other sessions wrote meanwhile. A file that
// cannot be read back (damaged, hand-edited wrongly) is ignored: the
// defaults apply and a note says so once output exists; the next change
// moves the damaged file aside to "preferences.damaged".
//
// Besides stored values the store keeps, for this session only, the initial
// values that getters registered for absent keys, so that a second getter
// (with whatever default) sees the first one's default.
//
// Failures are never reported: invalid keys make getters return their
// default and setters return 1; a failed write leaves the file as it was.
#pragma once
#include <cstdint>

constexpr int PREF_KEY_MAX = 384;    // bytes of group and name together
constexpr int PREF_TEXT_MAX = 5286;  // bytes of a text value

// ---- Getters ----------------------------------------------------------------

// The stored text of group.name into dst (at most maxlen - 1 bytes), or the
// default when the key is invalid or absent; an absent key registers the
// default when reg is set. A null default leaves dst unchanged where it
// would be used. Returns dst.
char* pref_get_str(const char* group, const char* name, const char* dflt, char* dst, int maxlen, int reg);
char* set_pref_get_str(const char* group, const char* name, const char* dflt, char* dst, int maxlen);
int32_t set_pref_get_int(const char* group, const char* name, int32_t dflt);
uint64_t set_pref_get_ulong(const char* group, const char* name, uint64_t dflt);
// Whether group.name has a stored value (registered initial values do not count).
bool pref_has(const char* group, const char* name);
// Calls fn with every stored key ("group.name"), its type ('s' text, 'i'
// integer, 'u' unsigned) and its value as text, in key order; with
// registered set, then with every initial value registered this session
// for a key that has no stored value.
void pref_each(int registered, void (*fn)(void* user, const char* key, char type, const char* text), void* user);

// ---- Setters ----------------------------------------------------------------

// 0 stored, 1 for an invalid key or text (over PREF_TEXT_MAX bytes, or
// holding a carriage return or line feed).
int set_pref_put_str(const char* group, const char* name, const char* text);
int set_pref_put_int(const char* group, const char* name, int32_t value);
int set_pref_put_ulong(const char* group, const char* name, uint64_t value);
// With a name: removes that key. With a null or empty name: removes every
// key that begins with the group and a full stop. 0 when something was
// removed, 1 otherwise.
int set_pref_remove(const char* group, const char* name);

// Many changes at once: from pref_hold(1) to the matching pref_hold(0)
// (holds nest) changes apply at once in this session but the file is
// written only once, at the end, over what other sessions wrote meanwhile.
void pref_hold(int on);

// ---- Scrambled texts (the stored proxy password) -----------------------------

constexpr int PREF_SCRAMBLE_MAX = 79;                         // longest text
constexpr int PREF_SCRAMBLED_SIZE = 2 * (PREF_SCRAMBLE_MAX + 6) + 1;  // dst of pref_scramble
// Writes the lowercase hexadecimal scrambled form of text into dst
// (PREF_SCRAMBLED_SIZE bytes). 0, or 1 with dst empty for a text of 80 or
// more bytes.
int pref_scramble(char* dst, const char* text);
// The text back from its scrambled form into dst (81 bytes). 0, or 1 with
// dst empty when the form is invalid.
int pref_unscramble(char* dst, const char* stored);

// ---- Preference groups loaded and saved whole ----------------------------------
//
// Owners of preference objects (graph export, translators ...) register
// their group once at start-up; prefs_load and prefs_save walk the groups
// in registration order. The store's own group "global" (the Results
// window's scroll-back size) comes first.
struct pref_group_ops {
    const char* name;
    void (*create_defaults)();  // fills the object with its owner's defaults
    void (*load)();             // reads its keys, current values as defaults
    void (*save)();             // writes its keys
    uint8_t keep_on_restore;    // prefs_restore_defaults leaves it alone
};
// 0, or 1 when the table of groups is full.
int pref_group_register(const pref_group_ops* ops);

extern int32_t pref_scrollbufsize;  // group "global", name "scrollbufsize" (204800)

void prefs_create_defaults();
// The defaults again for every group but those kept on restore, and the
// graph scheme and colour settings reset (and stored).
void prefs_restore_defaults();
void prefs_load();
void prefs_save();

// ---- Switches the interface keeps -----------------------------------------------
//
// revkeyboard, varkeyboard, smoothfonts ("antialias"), notifyuser, playsnd,
// include_bitmap ("includeBitmapInClipboard"), the line gap and the window
// language are the interface's own defaults. Until an interface keeps them
// they are read and written here, in the group "ui".
int set_ui_switch(const char* key);
void set_ui_switch_put(const char* key, int on);
int32_t set_ui_int(const char* key, int32_t dflt);
void set_ui_int_put(const char* key, int32_t value);
char* set_ui_text(const char* key, char* dst, int size);
int set_ui_text_put(const char* key, const char* text);

// ---- The file -------------------------------------------------------------------

// The file the store uses: the one set by pref_set_file, else the default
// location (empty when no home folder is known).
const char* pref_file_path();
// Uses path instead of the default location (null: back to the default),
// and forgets everything read or registered so far.
void pref_set_file(const char* path);
// Prints, once, the note about a damaged file that was ignored; whether it
// printed.
int pref_damage_note();
