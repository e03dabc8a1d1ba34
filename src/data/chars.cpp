#include "data/chars.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {
std::map<std::pair<std::string, std::string>, std::string>& store()
{
    static std::map<std::pair<std::string, std::string>, std::string> texts;
    return texts;
}
}  // namespace

char* dm_char_get_n(const char* owner, const char* name, char* dst, size_t n)
{
    if (n == 0) return dst;
    dst[0] = 0;
    const auto& texts = store();
    const auto it = texts.find({owner, name});
    if (it == texts.end()) return dst;
    const size_t len = std::min(it->second.size(), n - 1);
    memcpy(dst, it->second.data(), len);
    dst[len] = 0;
    return dst;
}

int dm_char_set(const char* owner, const char* name, const char* text)
{
    auto& texts = store();
    if (!text || !*text) texts.erase({owner, name});
    else texts[{owner, name}] = text;
    return 0;
}

void dm_char_clear_all() { store().clear(); }
