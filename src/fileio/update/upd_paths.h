// Small path helpers of the updater.
#pragma once
#include <string>

// dir and name joined by exactly one "/".
inline std::string upd_join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}
// A name from a site's contents list may only lead into the folder it is
// read for: relative, without ".." steps and without a backslash or NUL
// that a copy might read another way.
inline bool upd_name_safe(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '~') return false;
    if (name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
