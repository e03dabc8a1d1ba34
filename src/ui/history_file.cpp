#include "ui/history_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "core/alloc.h"
#include "core/io_full.h"

namespace {

bool make_folder(const std::string& dir)
{
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folder(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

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
    const char* xdg = getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !*home) return "";
        base = std::string(home) + "/.local/share";
    }
    return base + "/orvel/history";
}

std::vector<std::string> history_file_read(const std::string& path, size_t max)
{
    std::deque<std::string> kept;
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string line;
    for (int c; (c = getc(f)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) kept.push_back(line);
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
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    if (!make_folder(dir)) return 1;

    std::vector<std::string> all = history_file_read(path, max);
    for (const std::string& e : added)
        if (!e.empty()) all.push_back(one_line(e));
    const size_t first = all.size() > max ? all.size() - max : 0;
    std::string bytes;
    for (size_t i = first; i < all.size(); ++i) bytes += all[i] + "\n";

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + "/.history." + std::to_string(getpid()) + "." + std::to_string(attempt);
        fd = util_tmpfile_create(tmp.c_str());
        if (fd < 0 && errno != EEXIST) return 1;
    }
    if (fd < 0) return 1;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const bool ok = io_write_full64(fd, bytes.data(), size) == size && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return 1;
    }
    return 0;
}
