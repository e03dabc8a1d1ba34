/*
 * Values live in the preference store, while the observers are held in a list in memory. Setters
 * write first and then run the callbacks of that key, so a callback that reads the key comes after
 * the write. Setting text and removing a key notify only when the store returns 0.
 */
#include "gui/kit/kit_defaults.h"

#include <vector>

#include "core/prefs.h"

namespace {
struct pref_observer {
    std::string key;
    const void* owner;
    std::function<void()> fn;
};
std::vector<pref_observer> pref_observers;

void pref_changed(const char* key)
{
    // A callback may add or drop observers, which would invalidate a loop over the live list, so a
    // copy is walked.
    const std::vector<pref_observer> now = pref_observers;
    for (const pref_observer& o : now)
        if (o.key == key) o.fn();
}
}  // namespace

void kit_pref_register_bool(const char* key, bool dflt) { set_pref_get_int(KIT_PREF_GROUP, key, dflt ? 1 : 0); }

bool kit_pref_bool(const char* key) { return set_pref_get_int(KIT_PREF_GROUP, key, 0) != 0; }

void kit_pref_set_bool(const char* key, bool value)
{
    set_pref_put_int(KIT_PREF_GROUP, key, value ? 1 : 0);
    pref_changed(key);
}

void kit_pref_set_int(const char* key, int value)
{
    set_pref_put_int(KIT_PREF_GROUP, key, value);
    pref_changed(key);
}

std::string kit_pref_text(const char* key)
{
    char buf[PREF_TEXT_MAX + 1];
    // Leaves "" as the result should the store write nothing into the buffer.
    buf[0] = 0;
    pref_get_str(KIT_PREF_GROUP, key, "", buf, sizeof buf, 0);
    return buf;
}

int kit_pref_set_text(const char* key, const char* value)
{
    const int rc = set_pref_put_str(KIT_PREF_GROUP, key, value);
    if (rc == 0) pref_changed(key);
    return rc;
}

void kit_pref_remove(const char* key)
{
    // Nothing stored: the value it shows does not change.
    if (set_pref_remove(KIT_PREF_GROUP, key) == 0) pref_changed(key);
}

std::string kit_pref_value(const char* key) { return kit_pref_text(key); }

std::string kit_pref_group_value(const char* group, const char* name)
{
    char buf[PREF_TEXT_MAX + 1];
    buf[0] = 0;
    pref_get_str(group, name, "", buf, sizeof buf, 0);
    return buf;
}

void kit_pref_observe(const char* key, const void* owner, std::function<void()> fn)
{
    pref_observers.push_back({key, owner, std::move(fn)});
}

void kit_pref_unobserve(const void* owner)
{
    // Matches by owner alone, so one call drops its observers of every key.
    std::erase_if(pref_observers, [owner](const pref_observer& o) { return o.owner == owner; });
}
