#include "gui/kit/kit_notify.h"

#include <cstring>

namespace {
constexpr size_t KIT_POSTED_KEPT = 4096;

struct observation {
    std::string name;
    const void* owner;
    std::function<void()> fn;
    bool dropped = false;
};
struct notify_centre {
    std::vector<observation> list;
    std::vector<std::string> posted;
    int posting = 0;
} centre;

void notify_compact()
{
    if (centre.posting) return;
    std::erase_if(centre.list, [](const observation& o) { return o.dropped; });
}
}  // namespace

void kit_observe(const char* name, const void* owner, std::function<void()> fn)
{
    centre.list.push_back({name, owner, std::move(fn)});
}

void kit_unobserve(const void* owner, const char* name)
{
    for (observation& o : centre.list)
        if (o.owner == owner && (!name || o.name == name)) o.dropped = true;
    notify_compact();
}

void kit_post(const char* name)
{
    // What was posted is kept for a script or a test to ask, the latest
    // ones only: a session that never asks, however long, keeps no more.
    if (centre.posted.size() >= KIT_POSTED_KEPT)
        centre.posted.erase(centre.posted.begin(), centre.posted.begin() + KIT_POSTED_KEPT / 2);
    centre.posted.emplace_back(name);
    // An observer may observe or unobserve while it is called: only the
    // observations made before the post are called, and dropped ones not.
    ++centre.posting;
    const size_t n = centre.list.size();
    for (size_t i = 0; i < n; ++i) {
        if (centre.list[i].dropped || centre.list[i].name != name) continue;
        std::function<void()> fn = centre.list[i].fn;
        fn();
    }
    --centre.posting;
    notify_compact();
}

std::vector<std::string> kit_posted_take()
{
    std::vector<std::string> out;
    out.swap(centre.posted);
    return out;
}
