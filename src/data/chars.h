// Characteristics: named texts attached to the dataset (owner "_dta") or to
// a variable (owner: the variable's name), written owner[name], such as
// _dta[_TStvar] or x[note1].
//
// Each characteristic is one object of the named-object store
// (OBJ_CHAR), named by its owner, so all characteristics of one owner
// share a bucket: the payload is the characteristic's name in a fixed
// 129-byte field followed by the contents and their NUL; the object's user
// length is the contents' length + 1. Contents are never empty: setting an
// empty text deletes. Because the objects go by the owner's name, moving a
// variable leaves them alone; renaming one renames its objects; the store
// drops them with the variable (dm_char_drop_all) and all of them when the
// dataset is cleared.
//
// Notes are the characteristics "note1", "note2", ... with their count in
// "note0". Setting or deleting any characteristic whose name begins with
// "note" advances the characteristics counter ds_char_change_count.
//
// During a merge or append the characteristics of the using dataset wait in
// a stash (objects of kinds DM_CHAR_STASH_NOTES and DM_CHAR_STASH, same
// layout) until dm_char_merge_stash applies or discards them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int DM_CHAR_NAME_SIZE = 129;  // 128 bytes and the NUL
constexpr int32_t DM_CHAR_STASH_NOTES = 41;
constexpr int32_t DM_CHAR_STASH = 42;

// The contents limit L: the macro length capped at 67784 bytes. Contents
// must be shorter than L.
int32_t dm_char_limit();

// The object of owner[name] (exact names), or null; *len (when given) is
// the contents' length + 1, 0 when absent.
void* dm_char_find(const char* owner, const char* name, int32_t* len);
// The contents of owner[name], or null.
const char* dm_char_ptr(const char* owner, const char* name);
// The contents with their NUL into dst (which holds dm_char_limit() bytes);
// "" when absent.
char* dm_char_get(const char* owner, const char* name, char* dst);
// The contents cut to n - 1 bytes into dst; "" when absent.
char* dm_char_get_n(const char* owner, const char* name, char* dst, size_t n);
// Deletes owner[name], then for a non-empty text stores it (the name cut to
// 128 bytes). 0; 1004 after the too-long message when the text is not
// shorter than L (nothing changed); 950 when memory runs out (the
// characteristic is then absent).
int32_t dm_char_set(const char* owner, const char* name, const char* text);

// Iteration. With an owner: its first characteristic (prev null) or the
// next one of that owner. Without: the next characteristic of the whole
// store, its owner copied to owner_out (DM_CHAR_NAME_SIZE bytes). The name
// goes to name_out (DM_CHAR_NAME_SIZE bytes; may be null); contents_out
// (may be null) receives a pointer to the contents. Returns the object, or
// null at the end. The order is the store's; do not rely on it. An object
// may be deleted once the next one has been had.
void* dm_char_next(void* prev, const char* owner, char* owner_out, char* name_out, const char** contents_out);
// The same, taking and returning pointers to contents.
const char* dm_char_next_contents(const char* prev, const char* owner, char* owner_out, char* name_out);

// Frees every characteristic and the variable label of the owner; with a
// null owner, of all owners.
void dm_char_drop_all(const char* owner);
// Frees every characteristic (not the labels).
void dm_char_clear_all();

// The number of characteristics of the owner.
int32_t dm_char_count(const char* owner);
// Moves every characteristic of owner from to owner to (their objects are
// renamed). The caller has made sure to has none of the same names.
void dm_char_rename_owner(const char* from, const char* to);

// Stashes owner[name] of a using dataset. The owner is "_dta" or a
// variable of the dataset in memory (abbreviations as varabbrev allows); an
// unknown owner is ignored. "note" followed by an integer of at most 9999 is
// a note, stashed only with take_notes. Other characteristics the owner
// already has are ignored (the dataset in memory wins). A later stash of the
// same owner and name replaces the earlier; contents are cut to L - 1 bytes.
// 0, or 950 when memory runs out.
int32_t dm_char_stash(const char* owner, const char* name, const char* contents, int take_notes);
// With discard frees both stashes. Otherwise sets every stashed
// characteristic, then with take_notes appends each owner's stashed notes
// after its own (skipping texts it already has as notes) and updates its
// note0; without take_notes the stashed notes are freed.
void dm_char_merge_stash(int discard, int take_notes);
