// The command log's one state and the writing of typed lines.
#include "help/cmdlog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/files.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "help/log.h"
#include "help/view_status.h"

namespace {

struct {
    int32_t fd = 0;
    uint8_t on = 0;
    char path[PATH_MAX_ORVEL] = {};
    uint8_t write_ok = 0;
    int32_t write_rc = 0;  // the code of the write that failed
} cl;

bool is_cmdlog_command(const char* line)
{
    line = str_skip_blanks(line);
    return strncmp(line, "cmdlog", 6) == 0 && (line[6] == ' ' || line[6] == 0);
}

}  // namespace

cmdlog_state log_cmdlog_state() { return {cl.fd, cl.on, cl.path}; }

int32_t log_cmdlog_open(const char* path, bool replace, bool append)
{
    if (cl.fd != 0) return err_rc(604);
    char file[PATH_MAX_ORVEL];
    str_lcopy(file, path, sizeof file);
    uint32_t mode = FO_WRITE;
    if (replace) mode |= FO_REPLACE;
    else if (append) mode |= FO_APPEND;
    const int fd = file_open(file, mode, nullptr);
    if (fd < 0) return -fd;
    cl.fd = fd;
    str_lcopy(cl.path, path, sizeof cl.path);
    cl.on = 1;
    cl.write_ok = 1;
    cl.write_rc = 0;
    view_set_status("cmdlog on", -1, 2);
    return 0;
}

void log_cmdlog_note(const char* label)
{
    out_level_scope lv(OUT_TEXT);
    out_text("(cmdlog ");
    out_text(cl.path);
    out_text(" ");
    out_text(label);
    out_text(")\n");
}

void log_cmdlog_set_on(bool on)
{
    if (cl.on == (on ? 1 : 0)) {
        out_ovtx(on ? "{txt}(cmdlog already on)\n" : "{txt}(cmdlog already off)\n");
        return;
    }
    cl.on = on ? 1 : 0;
    view_set_status(on ? "cmdlog on" : "cmdlog off", -1, 2);
}

int32_t log_cmdlog_close()
{
    int32_t rc = cl.write_rc;
    if (file_close(cl.fd) != 0 && !rc) rc = 693;
    view_set_status("", -1, 2);
    cl.fd = 0;
    cl.on = 0;
    cl.write_rc = 0;
    // A write that a Break ended (its reader read nothing) is told as the
    // Break it was, not as an I/O error.
    return rc == 1 ? 1 : rc ? file_error(rc, cl.path) : 0;
}

void log_cmdlog_post_results()
{
    res_r_post_macro("filename", cl.path, RES_ORDINARY);
    res_r_post_macro("status", cl.on ? "on" : "off", RES_ORDINARY);
    res_r_post_macro("type", "text", RES_ORDINARY);
}

void log_cmdlog_write(const char* line)
{
    if (cl.fd == 0 || !cl.on || out_level < out_threshold) return;
    if (is_cmdlog_command(line) || !cl.write_ok) return;
    const size_t n = strlen(line);
    const char* eol = set_eolchar_text();
    const size_t el = strlen(eol);
    errno = 0;
    if (io_write_full64(cl.fd, line, static_cast<int64_t>(n)) != static_cast<int64_t>(n) ||
        io_write_full64(cl.fd, eol, static_cast<int64_t>(el)) != static_cast<int64_t>(el)) {
        // Commands typed from here on are lost: say so once rather than
        // let the log stop without a word.
        cl.write_ok = 0;
        cl.write_rc = file_write_fault(errno);
        out_level_scope lv(OUT_ERROR);
        if (cl.write_rc == 1) out_textf("(cmdlog %s stopped at the Break; commands are no longer logged)\n", cl.path);
        else out_textf("(cmdlog %s could not be written; commands are no longer logged)\n", cl.path);
    }
}
