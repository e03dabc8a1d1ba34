#include "core/user_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "core/io_full.h"
#include "core/temp_names.h"

namespace {
std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

std::string user_home()
{
    const char* home = getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home ? home : "";
}

std::string user_xdg_base(const char* xdg_var, const char* home_rel)
{
    const char* xdg = getenv(xdg_var);
    if (xdg && xdg[0] == '/') return xdg;
    const std::string home = user_home();
    if (home.empty()) return "";
    return home + "/" + home_rel;
}

std::string user_folder(const char* xdg_var, const char* home_rel)
{
    const std::string base = user_xdg_base(xdg_var, home_rel);
    return base.empty() ? "" : base + "/" + USER_FOLDER_LEAF;
}

bool user_folder_make(const std::string& dir)
{
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !user_folder_make(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

int user_file_stage(const std::string& path, const char* stem, const std::string& bytes, std::string* tmp)
{
    const std::string dir = folder_of(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *tmp = dir + "/." + stem + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
        fd = util_tmpfile_create(tmp->c_str());
        if (fd < 0 && errno != EEXIST) return 1;
    }
    if (fd < 0) return 1;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const bool ok = io_write_full64(fd, bytes.data(), size) == size && fsync(fd) == 0;
    if (close(fd) != 0 || !ok) {
        unlink(tmp->c_str());
        return 1;
    }
    return 0;
}

int user_file_commit(const std::string& tmp, const std::string& path)
{
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return 1;
    }
    int dfd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}
