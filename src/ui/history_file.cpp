/*
 * Turns a text file into a bounded command list and back. Adding rereads the file first, appends
 * the new entries and stages the whole text before committing it. Both directions drop the oldest
 * entries, so neither yields more than max.
 */
#include "ui/history_file.h"

#include <cstdio>
#include <deque>

#include "core/user_files.h"

namespace {

// A line end inside an entry would split it in two when read back.
std::string one_line(const std::string& s)
{
    std::string t = s;
    for (char& c : t)
        if (c == '\n' || c == '\r') c = ' ';
    return t;
}

}  // namespace

std::string history_file_path()
{
    const std::string dir = user_folder("XDG_DATA_HOME", ".local/share");
    return dir.empty() ? "" : dir + "/history";
}

std::vector<std::string> history_file_read(const std::string& path, size_t max)
{
    std::deque<std::string> kept;
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string line;
    // An int keeps the byte 0xFF distinct from EOF.
    for (int c; (c = getc(f)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) kept.push_back(line);
        // One pop is enough, since a line adds at most one entry; memory stays bounded however
        // long the file is.
        if (kept.size() > max) kept.pop_front();
        line.clear();
    }
    fclose(f);
    if (!line.empty()) kept.push_back(line);  // a last entry without its line end
    if (kept.size() > max) kept.pop_front();
    return {kept.begin(), kept.end()};
}

int history_file_add(const std::string& path, const std::vector<std::string>& added, size_t max)
{
    if (path.empty()) return 1;
    const size_t slash = path.rfind('/');
    if (!user_folder_make(slash == std::string::npos ? "." : path.substr(0, slash))) return 1;

    std::vector<std::string> all = history_file_read(path, max);
    for (const std::string& e : added)
        if (!e.empty()) all.push_back(one_line(e));
    // The test keeps the unsigned subtraction from wrapping: with max 5000, 5003 entries start at
    // 3 and 40 start at 0.
    const size_t first = all.size() > max ? all.size() - max : 0;
    std::string bytes;
    for (size_t i = first; i < all.size(); ++i) bytes += all[i] + "\n";

    std::string tmp;
    if (user_file_stage(path, bytes, &tmp) != 0) return 1;
    return user_file_commit(tmp, path);
}
