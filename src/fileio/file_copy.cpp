#include "fileio/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/checksum.h"
#include "fileio/http_client.h"
#include "fileio/pkg/net_site.h"
#include "fileio/url_helper.h"

namespace {

constexpr int32_t COPY_BLOCK = 65536;
constexpr size_t COPY_KERNEL_PIECE = size_t(8) << 20;

// The copy is synced before it takes the destination's name; starting the
// disk writes of each piece as soon as it is written, and waiting for the
// piece two behind, lets the disk work while the copy goes on, so that the
// sync at the end has little left to do and the dirty pages stay few.
// The hints are advisory: where they fail the sync still does the work.
class early_writeback {
public:
    explicit early_writeback(int fd) : fd_(fd), pos_(lseek(fd, 0, SEEK_CUR)), waited_(pos_) {}
    void wrote(off_t n)
    {
        if (pos_ < 0) return;
        sync_file_range(fd_, pos_, n, SYNC_FILE_RANGE_WRITE);
        pos_ += n;
        since_wait_ += n;
        if (since_wait_ < 3 * off_t(COPY_KERNEL_PIECE)) return;
        const off_t upto = pos_ - 2 * off_t(COPY_KERNEL_PIECE);
        sync_file_range(fd_, waited_, upto - waited_,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        waited_ = upto;
        since_wait_ = pos_ - upto;
    }

private:
    int fd_;
    off_t pos_;
    off_t waited_;
    off_t since_wait_ = 0;
};

struct fd_closer {
    int fd;
    ~fd_closer()
    {
        if (fd >= 0) file_close(fd);
    }
};

// Moves what remains of in to out: 0, 1 after Break, 603 on a read error,
// 699 when the disk takes less.
int32_t pump(int in, int out)
{
    // Between two files the kernel moves the bytes itself, without
    // bringing them through the process, in pieces that keep Break
    // prompt; where it cannot (another file system, a pipe), the blocks
    // are read and written.
    early_writeback wb(out);
    for (bool first = true;; first = false) {
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, COPY_KERNEL_PIECE, 0);
        if (n == 0) return 0;
        if (n < 0) {
            if (first && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                          errno == EBADF || errno == EPERM))
                break;
            return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? 699 : 603;
        }
        wb.wrote(n);
        util_poll_tick();
        if (break_flag) return 1;
    }
    std::vector<char> block(COPY_BLOCK);
    off_t unflushed = 0;
    for (;;) {
        const int32_t n = io_read_full(in, block.data(), COPY_BLOCK);
        if (n < 0) return errno == EINTR && break_flag ? 1 : 603;
        if (n == 0) return 0;
        util_poll_tick();
        if (break_flag) return 1;
        if (io_write_full(out, block.data(), n) != n) return errno == EINTR && break_flag ? 1 : 699;
        if ((unflushed += n) >= off_t(COPY_KERNEL_PIECE)) {
            wb.wrote(unflushed);
            unflushed = 0;
        }
        if (n < COPY_BLOCK) return 0;
    }
}

// The copy; with verify the downloaded bytes are checked against the .sum
// published beside the source before they take the destination's name.
int32_t copy_file(const char* source, const char* destination, uint32_t flags, bool verify, bool sync = true)
{
    const bool quiet = flags & FO_QUIET;
    const bool url = file_is_url(source);
    http_conn conn;
    int in = -1;
    if (url) {
        http_conn_init(&conn);
        if (int code = file_url_parse(source, &conn)) return http_err_rc(code, source, quiet);
    } else {
        char src[PATH_MAX_ORVEL];
        str_lcopy(src, source, sizeof src);
        const uint32_t read_flags = (flags & ~(uint32_t{FO_WRITE} | FO_APPEND | FO_REPLACE | FO_PUBLIC)) | FO_READ;
        in = file_open(src, read_flags, nullptr);
        if (in < 0) return -in;
    }
    fd_closer in_guard{in};

    if (file_is_url(destination)) return quiet ? 633 : err_rc(633);
    char path[PATH_MAX_ORVEL];
    file_clean_name(destination, path, 0);
    if (!sandbox_may_write(path)) return quiet ? 603 : file_error(603, path);
    // A link is followed (the copy goes to the file it names and the link
    // stays); a device or a FIFO takes the bytes in place.
    file_dest dest;
    if (file_dest_find(path, &dest) != 0) return quiet ? 603 : file_error(603, path);
    if (dest.is_dir) {
        if (!quiet) file_error_msg(path, "is a directory");
        return 603;
    }
    if (!sandbox_may_write(dest.path.c_str()) || (dest.in_place && sandbox_on()))
        return quiet ? 603 : file_error(603, path);
    struct stat old {};
    const bool exists = dest.exists && stat(dest.path.c_str(), &old) == 0;
    const bool replace = flags & FO_REPLACE;
    const bool append = !replace && (flags & FO_APPEND);
    if (exists && !replace && !append) {
        if (!quiet) file_error_msg(path, "already exists");
        return 602;
    }
    if (!exists && (replace || append) && !quiet) file_error(698, path);

    // The copy is made beside the destination, in a new file of mode 0600.
    file_stage tmp;
    if (tmp.open(dest) != 0) return errno == EINTR && break_flag ? 1 : quiet ? 603 : file_error(603, path);

    int32_t rc = 0;
    if (append && exists && !dest.in_place) {
        const int keep = open(dest.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (keep < 0) return quiet ? 603 : file_error(603, path);
        rc = pump(keep, tmp.fd());
        close(keep);
    }
    if (rc == 0 && url) {
        // The download goes to the new file beside the destination, which
        // stays as it was until the whole body has come. A dropped
        // connection from the package archive is tried again from the start.
        const off_t start = lseek(tmp.fd(), 0, SEEK_CUR);
        const std::string archive = net_package_site();
        const int attempts = strncmp(source, archive.c_str(), archive.size()) == 0 ? 10 : 1;
        int code = 0;
        for (int a = 0; a < attempts; ++a) {
            if (a) {
                if (start < 0 || ftruncate(tmp.fd(), start) != 0 || lseek(tmp.fd(), start, SEEK_SET) != start)
                    return quiet ? 603 : file_error(603, path);
                http_conn_init(&conn);
                if ((code = file_url_parse(source, &conn))) break;
            }
            conn.out_fd = tmp.fd();
            code = conn.scheme == "http" ? http_get(&conn, !quiet) : url_save_to_fd(source, tmp.fd());
            if (code != HTTP_SHORT && code != HTTP_READ) break;
        }
        if (code) return http_err_rc(code, source, quiet);
    } else if (rc == 0) {
        rc = pump(in, tmp.fd());
    }
    if (rc == 1) return 1;
    if (rc == 699) {
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text("insufficient disk space\n");
        }
        return 699;
    }
    if (rc == 603) {
        if (!quiet) file_error_msg(source, "could not be opened");
        return 603;
    }
    if (verify && !tmp.in_place()) {
        if (int32_t c = checksum_verify(source, tmp.write_path().c_str(), 1)) {
            if (c == 1) return 1;
            out_error((std::string(source) + " not copied\n").c_str());
            return c;
        }
    }
    // An appended copy keeps the mode of the file it extends.
    const mode_t mode = append && exists ? old.st_mode & 07777 : file_user_mode(flags & FO_PUBLIC);
    if ((sync && !tmp.in_place() && fsync(tmp.fd()) != 0) || tmp.commit(mode) != 0) return quiet ? 603 : file_error(603, path);
    return 0;
}

}  // namespace

int32_t file_copy(const char* source, const char* destination, uint32_t flags)
{
    return copy_file(source, destination, flags, false);
}

int32_t file_copy_checked(const char* source, const char* destination, uint32_t flags)
{
    return copy_file(source, destination, flags, set_checksum && !(flags & FO_NOCHECKSUM) && file_is_url(source));
}

int32_t file_copy_unsynced(const char* source, const char* destination, uint32_t flags)
{
    return copy_file(source, destination, flags, set_checksum && !(flags & FO_NOCHECKSUM) && file_is_url(source), false);
}

int32_t path_chdir(char* path, size_t size, int quiet)
{
    if (!path) return 170;
    std::string target = path;
    if (target.empty()) target = "~";
    if (target != "." && target != "..") {
        char buf[PATH_MAX_ORVEL];
        str_lcopy(buf, target.c_str(), sizeof buf);
        util_expand_tilde(buf, 0);
        target = buf;
    }
    if (chdir(target.c_str()) != 0) {
        if (quiet) return 170;
        out_level_scope lv(OUT_ERROR);
        out_text(("unable to change to " + std::string(path) + "\n").c_str());
        return 170;
    }
    char cwd[PATH_MAX_ORVEL];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    str_lcopy(path, cwd, size);
    if (!quiet) {
        out_level_scope lv(OUT_TEXT);
        out_text(cwd);
        out_text("\n");
    }
    return 0;
}
