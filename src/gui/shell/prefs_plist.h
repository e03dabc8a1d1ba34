// Preference sets as XML property lists: a dictionary of keys to
// booleans, integers and texts, written atomically and read with every
// length and nesting checked. Plain C++ over the property-list library, so
// that the fuzz targets can drive it without the window layer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct prefs_entry {
    std::string key;   // as in the set
    char type;         // 'b' boolean, 'i' integer, 'u' unsigned, 's' text
    std::string text;  // the value as text ("1"/"0" for booleans)
};

// Writes the entries as a property list, atomically: 0, or 1 with the old
// file (if any) as it was. An entry whose key or text is not valid UTF-8,
// or holds a control character other than the tab, is left out.
int prefs_set_write(const std::string& path, const std::vector<prefs_entry>& entries);
// Reads a set: 0, or 1 when the file cannot be read or is not a
// dictionary or holds a text with a NUL in it (a damaged set). Values of
// other kinds (data, dates, arrays) are skipped.
int prefs_set_read(const std::string& path, std::vector<prefs_entry>* entries);

// Reads a property-list file that holds one dictionary: a regular file of
// 1 to max_bytes bytes whose arrays and dictionaries nest at most max_depth
// deep (the library's reader recurses, so deeper files are refused unread).
// The dictionary (a plist_t, freed with plist_free), or null.
void* prefs_plist_read_dict(const std::string& path, int64_t max_bytes, int max_depth);
// Writes the dictionary (a plist_t) as XML to the path atomically: 0, or 1
// with the old file (if any) as it was.
int prefs_plist_write_dict(const std::string& path, void* dict);
// The text of a string node (a plist_t), read with its length: 0, or 1
// when the node is no string or its text holds a NUL, which no set or
// theme this program writes holds (the file is damaged).
int prefs_plist_string(const void* node, std::string* out);
