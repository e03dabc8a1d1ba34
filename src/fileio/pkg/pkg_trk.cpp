#include "fileio/pkg/pkg_trk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/file_errors.h"
#include "core/io_full.h"
#include "core/output.h"

namespace {

const char TRK_HEADER_TAIL[] =
    "*! version 1.0.0\n"
    "* Do not erase or edit this file\n"
    "* It is used by Orvel to track the ado and help\n"
    "* files you have installed.\n"
    "\n";

std::string serial_line(int32_t serial)
{
    char b[32];
    snprintf(b, sizeof b, "* %08d\n", static_cast<int>(serial));
    return b;
}

// Writes text as the whole new file path (created exclusively, mode 0644):
// 0, or the file door's 603 (cannot be made) or 699 (short write).
int32_t write_new(const std::string& path, const std::string& text)
{
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return file_error(603, path.c_str());
    const bool ok = io_write_full64(fd, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size());
    const bool closed = close(fd) == 0;
    if (!ok || !closed) {
        unlink(path.c_str());
        return file_error(699, path.c_str());
    }
    return 0;
}

void rename_failed(const std::string& from, const std::string& to)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(("could not rename " + from + " to " + to + "\n").c_str());
}

// Puts next.trk in place of orvel.trk, keeping the old one as backup.trk.
// The old database stays under its name until the new one replaces it in
// one step: a process ended at any point leaves one or the other there,
// and an installer's leftovers are judged against it.
int32_t trk_swap_in(const std::string& dir, bool existed)
{
    const std::string db = trk_path(dir), next = trk_path(dir, "next.trk"), backup = trk_path(dir, "backup.trk");
    if (!existed) {
        const int32_t rc = trk_rename(next, db, false, true);
        if (rc) unlink(next.c_str());
        return rc;
    }
    unlink(backup.c_str());
    if (link(db.c_str(), backup.c_str()) != 0) {
        rename_failed(db, backup);
        unlink(next.c_str());
        return 699;
    }
    if (rename(next.c_str(), db.c_str()) != 0) {
        rename_failed(next, db);
        unlink(next.c_str());
        return 699;
    }
    return 0;
}

// The serial in the first line of a database's text ("* " and eight
// digits), or -1 when it has none.
int32_t header_serial(const std::string& text)
{
    std::string head = text.substr(0, 10);
    std::string digits = head.size() == 10 ? head.substr(2) : "";
    while (!digits.empty() && digits.front() == ' ') digits.erase(0, 1);
    while (!digits.empty() && digits.back() == ' ') digits.pop_back();
    char* end = nullptr;
    const long n = digits.empty() ? -1 : strtol(digits.c_str(), &end, 10);
    if (n < 0 || n >= INT32_MAX || (end && *end)) return -1;
    return static_cast<int32_t>(n);
}

}  // namespace

std::string trk_path(const std::string& dir, const char* file)
{
    if (!dir.empty() && dir.back() == '/') return dir + file;
    return dir + "/" + file;
}

int32_t trk_lines_load(const std::string& dir, pkg_lines* lines)
{
    if (int32_t rc = pkg_lines_load(trk_path(dir).c_str(), lines)) return rc;
    std::string line;
    while (lines->next(&line) && !line.empty()) {
    }
    return 0;
}

int32_t trk_write_header(const std::string& path, int32_t serial)
{
    return write_new(path, serial_line(serial) + TRK_HEADER_TAIL);
}

std::string trk_record_text(const pkg_rec& rec)
{
    std::string t;
    t.reserve(256);
    t += "S " + rec.source + "\n";
    t += "N " + rec.name + "\n";
    t += "D " + rec.date + "\n";
    t += "U " + std::to_string(rec.serial) + "\n";
    for (const std::string& d : rec.desc) t += "d " + d + "\n";
    for (const pkg_file& f : rec.files)
        if (f.kind == 1) t += "f " + f.name + "\n";
    t += "e\n";
    return t;
}

int32_t trk_rename(const std::string& from, const std::string& to, bool remove_first, bool report)
{
    if (remove_first) unlink(to.c_str());
    if (link(from.c_str(), to.c_str()) == 0 && unlink(from.c_str()) == 0) return 0;
    if (report) {
        out_level_scope lv(OUT_ERROR);
        out_sync_class();
        out_text(("could not rename " + from + " to " + to + "\n").c_str());
    }
    return 699;
}

int32_t trk_next_serial(const std::string& dir)
{
    const std::string db = trk_path(dir);
    if (access(db.c_str(), F_OK) != 0) return 1;
    pkg_lines old;
    if (pkg_lines_load(db.c_str(), &old)) return -1;
    const int32_t n = header_serial(old.text);
    return n < 0 ? -1 : n + 1;
}

int32_t trk_add(const std::string& dir, pkg_rec* rec)
{
    const std::string db = trk_path(dir), next = trk_path(dir, "next.trk");
    unlink(next.c_str());
    pkg_lines old;
    const bool existed = access(db.c_str(), F_OK) == 0;
    int32_t serial = 1;
    std::string body;
    if (existed) {
        if (pkg_lines_load(db.c_str(), &old)) return file_error(603, db.c_str());
        // The first line is "* " and eight digits; anything else is not a
        // database this program wrote.
        const int32_t n = header_serial(old.text);
        if (n < 0) return file_error(603, db.c_str());
        serial = n + 1;
        body = serial_line(serial).substr(0, 10) + old.text.substr(10);
    } else {
        body = serial_line(serial) + TRK_HEADER_TAIL;
    }
    if (break_flag) return 1;
    const int32_t keep = rec->serial;
    rec->serial = serial;
    body += trk_record_text(*rec);
    if (int32_t rc = write_new(next, body)) {
        rec->serial = keep;
        return rc;
    }
    const int32_t rc = trk_swap_in(dir, existed);
    if (rc) rec->serial = keep;
    return rc;
}

int32_t trk_remove(const std::string& dir, int32_t n)
{
    const std::string next = trk_path(dir, "next.trk");
    unlink(next.c_str());
    pkg_lines old;
    if (trk_lines_load(dir, &old)) {
        out_ovtx_reset();
        out_level_scope lv(OUT_ERROR);
        out_sync_class();
        out_text("tracking file unexpectedly missing\n");
        return 601;
    }
    int32_t serial = 1;
    if (old.text.compare(0, 2, "* ") == 0) serial = static_cast<int32_t>(strtol(old.text.c_str() + 2, nullptr, 10));
    std::string body = serial_line(serial) + TRK_HEADER_TAIL;
    pkg_rec rec;
    for (int32_t i = 1;; ++i) {
        const int32_t rc = pkg_read(&rec, &old, true, nullptr);
        if (rc == -1) break;
        if (rc) return rc;
        if (i != n) body += trk_record_text(rec);
    }
    if (int32_t rc = write_new(next, body)) return rc;
    return trk_swap_in(dir, true);
}
