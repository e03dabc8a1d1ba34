// Label languages: a dataset may carry its dataset label, variable labels
// and value-label attachments in several languages. Only the current
// language's labels are live; every other language's are parked in
// characteristics, so that they travel with the dataset file:
//
//   _dta[_lang_c]          the current language's name
//   _dta[_lang_list]       the names of all languages, separated by blanks
//   _dta[_lang_v_LANG]     the parked dataset label of LANG
//   var[_lang_v_LANG]      the parked variable label of var in LANG
//   var[_lang_l_LANG]      the parked value-label name of var in LANG
//
// A dataset that records no language has the one language "default". A
// language name is a valid name of at most 24 characters.
//
// Every function that writes characteristics returns the store's code (950
// without a message, 1004 after its message). The four operations at the
// bottom (new, select, rename, delete) are all-or-nothing: they make every
// characteristic change first, undo them all when one fails, and touch the
// live labels only once nothing can fail any more.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int DM_LANG_MAX = 100;         // languages of a dataset
constexpr int DM_LANG_NAME_CHARS = 24;   // characters of a language name
constexpr int DM_LANG_WORD_BYTES = 100;  // longer words of the list are skipped
constexpr int DM_LANG_VLNAME_BYTES = 128;  // a longer parked value-label name is restored as empty
constexpr int DM_LANG_DATALABEL_BYTES = 320;  // a longer parked dataset label is restored as empty
inline constexpr const char* DM_LANG_DEFAULT = "default";

// Whether text is a valid language name.
bool dm_lang_name_ok(const char* text);

// Sets both _dta[_lang_c] and _dta[_lang_list] to "default" when either is
// missing; both or neither are changed. 0 or the store's code.
int32_t dm_lang_ensure();
// The current language (after dm_lang_ensure). A recorded name that is not
// a valid language name resets both characteristics and gives "default".
std::string dm_lang_current();
bool dm_lang_is_current(const char* name);
int32_t dm_lang_set_current(const char* name);

// The valid names of the list (at most 100 words read), sorted in byte
// order (after dm_lang_ensure).
std::vector<std::string> dm_lang_list();
// The names joined by single blanks; "default" for none.
std::string dm_lang_join(const std::vector<std::string>& names);
bool dm_lang_is_defined(const char* name);
// Appends name after the sorted names and stores the list: 0 (also when it
// is already there, and then nothing changes), 1000 when 100 languages are
// defined, or the store's code.
int32_t dm_lang_add(const char* name);
// Removes name from the sorted list and stores it; *removed tells whether it
// was there. 0 or the store's code.
int32_t dm_lang_remove(const char* name, bool* removed);
// Replaces old by new_name where it stands in the stored list. 0 or the
// store's code.
int32_t dm_lang_rename_in_list(const char* old, const char* new_name);
// The first language in sorted order other than name into *dst; true when
// there is none.
bool dm_lang_first_other(std::string* dst, const char* name);

// Copies the live labels into language name's characteristics (an empty
// label deletes its characteristic). 0 or the store's code.
int32_t dm_lang_park(const char* name);
// Makes language name's parked labels live; what it has not parked is
// cleared.
void dm_lang_unpark(const char* name);
// Deletes every parked label of language name.
void dm_lang_purge(const char* name);
// Removes every variable label, value-label attachment and the dataset label.
void dm_lang_clear_live();

// Whether a value-label set is wanted: a variable shows it, or (with two or
// more languages listed) a language parks it with some variable.
bool dm_lang_vl_in_use(const char* lblname);

// ---- The operations of the language subcommand -------------------------------------------
// The caller has checked the name and that the operation applies (new: not
// defined; select: defined and not current; rename: not defined; delete:
// defined and not the only language). Each returns 0, or 1000 (too many,
// new only) or the store's code with every characteristic and label as it
// was.

// A new language made current; it starts without labels, or with copy as a
// copy of the current language's.
int32_t dm_lang_new(const char* name, bool copy);
// Parks the current labels and makes language name's live.
int32_t dm_lang_select(const char* name);
// The current language is called new_name from now on.
int32_t dm_lang_rename(const char* new_name);
// Deletes language name; when it is current, the first other language in
// sorted order becomes current and its name goes to *now_current (else
// *now_current is left empty).
int32_t dm_lang_delete(const char* name, std::string* now_current);
