/*
 * Builds growable string lists out of separate store objects: a header, a pointer array and one
 * copy per string. All of them carry the same name and kind, so one list can be taken apart piece
 * by piece, or every list released at once by kind.
 */
#include "core/strlist.h"

#include <cstring>

#include "core/object_store.h"

util_strlist* util_strlist_new(const char* name)
{
    auto* list = static_cast<util_strlist*>(obj_new(name, STRLIST_KIND, 0, sizeof(util_strlist)));
    if (!list) return nullptr;
    auto** items = static_cast<char**>(obj_new(name, STRLIST_KIND, 0, 16 * sizeof(char*)));
    if (!items) {
        obj_free(list);
        return nullptr;
    }
    list->capacity = 16;
    list->count = 0;
    list->items = items;
    return list;
}

int util_strlist_add(util_strlist* list, const char* text)
{
    if (!list) return 950;
    if (!text) return 0;
    const char* name = obj_name(list);
    // The 17th add finds count 16 equal to capacity 16 and gets 32 slots. The old array goes only
    // after its pointers are copied, so a failed allocation leaves the list as it was.
    if (list->count >= list->capacity) {
        int32_t cap = list->capacity + 16;
        auto** items = static_cast<char**>(
            obj_new(name, STRLIST_KIND, 0, static_cast<int64_t>(cap) * static_cast<int64_t>(sizeof(char*))));
        if (!items) return 950;
        memcpy(items, list->items, static_cast<size_t>(list->count) * sizeof(char*));
        obj_free(list->items);
        list->items = items;
        list->capacity = cap;
    }
    auto* item = static_cast<char*>(
        obj_new_copy(name, STRLIST_KIND, 0, text, static_cast<int64_t>(strlen(text)) + 1));
    if (!item) return 950;
    list->items[list->count++] = item;
    return 0;
}

int util_strlist_count(const util_strlist* list) { return list ? list->count : 0; }

const char* util_strlist_get(const util_strlist* list, int i)
{
    if (!list || i < 0 || i >= list->count) return nullptr;
    return list->items[i];
}

void util_strlist_free(util_strlist* list)
{
    if (!list) return;
    // Items, then array, then header: each is reached through the next.
    for (int32_t i = 0; i < list->count; ++i) obj_free(list->items[i]);
    obj_free(list->items);
    obj_free(list);
}

void util_strlist_free_all() { obj_free_type(STRLIST_KIND); }

