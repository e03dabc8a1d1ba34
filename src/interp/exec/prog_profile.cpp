/*
 * Accumulates time and run counts in a map of maps, where adding and looking up shorten the item
 * text the same way, so items alike in their first 127 bytes share one record.
 */
#include "interp/exec/prog_profile.h"

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr size_t PROFILE_ITEM_MAX = 127;

struct profile_totals {
    double time = 0;
    double runs = 0;
};
// Keyed by program, then by "P" and the item text.
std::map<std::string, std::map<std::string, profile_totals>> profile;

std::string item_key(const char* item) { return "P" + std::string(item).substr(0, PROFILE_ITEM_MAX); }

}  // namespace

int32_t prog_profile_add(const char* program, const char* item, int count, double time)
{
    if (!program || !item || !*program || !*item || strcmp(program, "profiler") == 0) return 0;
    // operator[] makes the program's map on first use; try_emplace leaves an existing record alone
    // and reports which case holds.
    auto [it, created] = profile[program].try_emplace(item_key(item));
    if (created) {
        it->second.time = time;
        it->second.runs = count ? 1 : 0;
    } else {
        it->second.time += time;
        if (count) it->second.runs += 1;
    }
    return 0;
}

bool prog_profile_get(const char* program, const char* item, double* time, double* runs)
{
    // find, unlike operator[], adds no empty entry for an unknown program.
    auto p = profile.find(program);
    if (p == profile.end()) return false;
    auto i = p->second.find(item_key(item));
    if (i == p->second.end()) return false;
    *time = i->second.time;
    *runs = i->second.runs;
    return true;
}

void prog_profile_clear() { profile.clear(); }
