// Growable lists of strings kept in the named-object store.
//
// A list, its item array and every item are named objects of kind 57 under
// the list's name. Capacity starts at 16 and grows by 16.
#pragma once
#include <cstdint>

constexpr int32_t STRLIST_KIND = 57;

struct util_strlist {
    int32_t capacity;
    int32_t count;
    char** items;
};

// Null (nothing left behind) when memory runs out.
util_strlist* util_strlist_new(const char* name);
// 0, or 950 for a null list or when memory runs out (the store's message is
// printed). A null text adds nothing and returns 0.
int util_strlist_add(util_strlist* list, const char* text);
int util_strlist_count(const util_strlist* list);
const char* util_strlist_get(const util_strlist* list, int i);
void util_strlist_free(util_strlist* list);
void util_strlist_free_all();
