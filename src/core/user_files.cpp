/*
 * Finds the user's folders from environment variables or the user database, and replaces a file in
 * two steps linked by the temporary's name. user_file_stage must succeed first; its *tmp then goes
 * to user_file_commit. Both look up the target through final_file, so the temporary is made beside
 * the very file the rename replaces.
 */
#include "core/user_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "core/file_stage.h"
#include "core/io_full.h"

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
    // Parents are made first, by recursion on the part before the last slash; slash > 0 ends it at
    // the root.
    if (slash != std::string::npos && slash > 0 && !user_folder_make(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

namespace {
// The file a name leads to: a link (a managed configuration, say) is
// followed, so that it stays a link.
std::string final_file(const std::string& path)
{
    file_dest dest;
    return file_dest_find(path.c_str(), &dest) == 0 ? dest.path : path;
}
}  // namespace

int user_file_stage(const std::string& path, const std::string& bytes, std::string* tmp)
{
    const int fd = file_temp_beside(final_file(path), tmp);
    if (fd < 0) return 1;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const bool ok = io_write_full64(fd, bytes.data(), size) == size && fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is released, and its own failure
    // also discards the temporary.
    if (close(fd) != 0 || !ok) {
        file_temp_remove(*tmp);
        return 1;
    }
    return 0;
}

int user_file_commit(const std::string& tmp, const std::string& path)
{
    // These files are the user's own: they stay private.
    const std::string target = final_file(path);
    if (file_temp_commit(-1, tmp, target, 0600, false) != 0) return 1;
    // The rename has already taken effect, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    int dfd = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}
