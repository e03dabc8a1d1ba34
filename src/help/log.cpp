// Logs: the unnamed log's record, named logs as objects, attaching to the
// Results stream and the status block.
#include "help/log.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "help/view_status.h"
#include "interp/macro/macro.h"

namespace {

// Opens, pauses, resumes and closes the log files that the Results stream writes to. The unnamed
// log is one static record edited in place, while named logs live in the object store and are
// handled as copies, so a changed copy has to be stored back. Opening makes the file, attaches its
// descriptor to the stream and, for a named log, creates the object last; closing detaches, closes
// the file and frees the object. A failed write's code is carried in the record from detaching
// until the close reports it.
log_rec unnamed_log = [] {
    log_rec r;
    memcpy(r.name, LOG_UNNAMED, sizeof LOG_UNNAMED);
    return r;
}();

bool is_named(const log_rec& r) { return strcmp(r.name, LOG_UNNAMED) != 0; }

const char* type_word(const log_rec& r) { return r.type == LOG_OVTX ? "ovtx" : "text"; }

void unnamed_status(const log_rec& r, const char* state)
{
    if (is_named(r)) return;
    char text[32];
    snprintf(text, sizeof text, "log %s (%s)", state, type_word(r));
    view_set_status(text, -1, 1);
}

// The type a file's suffix asks for: "log" text, "ovtx" ovtx, else fallback.
int type_of_suffix(const char* path, int fallback)
{
    // A dot in a folder name does no harm: for "/a.log/run" the text compared is "log/run", which
    // matches neither suffix, so the fallback stands.
    const char* dot = strrchr(path, '.');
    if (!dot) return fallback;
    if (strcasecmp(dot + 1, "log") == 0) return LOG_TEXT;
    if (strcasecmp(dot + 1, "ovtx") == 0) return LOG_OVTX;
    return fallback;
}

// Leaves name, path and write_rc alone, as closing still needs the name to find the object. The
// type is reset, so an ovtx log must be detached before this, or log_attach would pick the text
// function for it.
void mark_closed(log_rec* r)
{
    r->fd = 0;
    r->type = LOG_TEXT;
    r->on = 0;
}

int32_t refused()
{
    out_level_scope lv(OUT_ERROR);
    out_text("ovtx refused log request -- log not opened\n");
    return 603;
}

// A label in the text class followed by a value in the result class.
void label_value(const char* label, const char* value)
{
    out_text(label);
    out_level_scope lv(OUT_RESULT);
    out_text(value);
}

}  // namespace

log_rec* log_unnamed() { return &unnamed_log; }

// Hands out a copy, so edits to dst reach the stored log only through log_store_named. The size
// check keeps the copy within the object.
bool log_fetch_named(const char* name, log_rec* dst)
{
    int32_t n = 0;
    void* p = obj_find(name, OBJ_NAMED_LOG, &n);
    if (!p || obj_size(p) != static_cast<int64_t>(sizeof(log_rec))) return false;
    memcpy(dst, p, sizeof(log_rec));
    return true;
}

void log_store_named(const log_rec& r)
{
    void* p = obj_find(r.name, OBJ_NAMED_LOG, nullptr);
    if (p && obj_size(p) == static_cast<int64_t>(sizeof(log_rec))) memcpy(p, &r, sizeof r);
}

bool log_next_named(const char* prev, log_rec* dst)
{
    char name[OBJ_NAME_MAX + 1];
    int32_t ul = 0;
    void* at = prev ? obj_find(prev, OBJ_NAMED_LOG, nullptr) : nullptr;
    if (prev && !at) return false;
    void* p = obj_next(at, name, OBJ_NAMED_LOG, &ul);
    if (!p) return false;
    memcpy(dst, p, sizeof(log_rec));
    return true;
}

// With ext ".log" and working folder /home/u, "./out" becomes "./out.log", then "out.log", then
// "/home/u/out.log". Only the last component is searched for a dot, so "a.b/c" still gets the
// suffix. If getcwd fails the path stays relative. dst must hold PATH_MAX_ORVEL bytes.
void log_path_complete(const char* given, const char* ext, char* dst)
{
    std::string p = given;
    if (!p.empty() && p[0] == '"') p.erase(0, 1);
    const size_t slash = p.find_last_of('/');
    const std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    if (!p.empty() && last.find('.') == std::string::npos) p += ext;
    char buf[PATH_MAX_ORVEL];
    str_lcopy(buf, p.c_str(), sizeof buf);
    util_expand_tilde(buf, 1);
    p = buf;
    if (p.rfind("./", 0) == 0) p.erase(0, 2);
    if (!p.empty() && p[0] != '/') {
        char cwd[PATH_MAX_ORVEL];
        if (getcwd(cwd, sizeof cwd)) {
            std::string dir = cwd;
            if (dir.empty() || dir.back() != '/') dir += '/';
            p = dir + p;
        }
    }
    if (p.size() > 2 && p.compare(p.size() - 2, 2, "/.") == 0) p.erase(p.size() - 2);
    str_lcopy(dst, p.c_str(), PATH_MAX_ORVEL);
}

// Returns 0 on success and 1 when there is no Results stream. Flushing first settles the output
// already buffered before the set of logs changes.
int log_attach(const log_rec& r, bool on)
{
    if (!out_results) return 1;
    out_stream_flush(out_results);
    const int op = on ? 1 : 2;
    return r.type == LOG_OVTX ? out_stream_ovtxlog(out_results, r.fd, op) : out_stream_textlog(out_results, r.fd, op);
}

namespace {

// Detaches an attached log, keeping the code of a write that failed (the
// stream forgets it with the log).
void log_detach(log_rec* r)
{
    if (!out_results) return;
    out_stream_flush(out_results);
    // Asked after the flush, so a failure in the last buffered output counts too, and before the
    // detach. An earlier code is never overwritten.
    if (!r->write_rc) r->write_rc = out_stream_log_rc(out_results, r->fd);
    log_attach(*r, false);
}

}  // namespace

int32_t log_open(const char* path, bool replace, bool append, log_rec* r, int type, bool type_given)
{
    const bool named = is_named(*r);
    log_rec existing;
    // A named log is open as long as its object exists, even while paused; the unnamed one is open
    // while its fd is not 0.
    if (named ? log_fetch_named(r->name, &existing) : r->fd != 0) return err_rc(604);
    char file[PATH_MAX_ORVEL];
    str_lcopy(file, path, sizeof file);
    if (!type_given) type = type_of_suffix(file, type);
    // A log the stream would refuse is refused before its file is made or
    // an old one replaced.
    if (!out_results || !out_stream_log_room(out_results, type == LOG_OVTX)) return refused();
    uint32_t mode = FO_WRITE;
    if (replace) mode |= FO_REPLACE;
    else if (append) mode |= FO_APPEND;
    const int fd = file_open(file, mode, nullptr);
    if (fd < 0) return -fd;
    // The record is filled before attaching, because log_attach reads the descriptor and type from
    // it.
    r->fd = fd;
    r->type = static_cast<uint8_t>(type);
    r->on = 1;
    r->write_rc = 0;
    str_lcopy(r->path, path, sizeof r->path);
    if (log_attach(*r, true) != 0) {
        file_close(fd);
        mark_closed(r);
        return refused();
    }
    // The object copies the finished record, so it comes last. If it fails, the stream lets go of
    // the descriptor before the file is closed.
    if (named && !obj_new_copy(r->name, OBJ_NAMED_LOG, 0, r, sizeof *r)) {
        log_attach(*r, false);
        file_close(fd);
        mark_closed(r);
        return 950;
    }
    unnamed_status(*r, "on");
    return 0;
}

// With a label the block tells of an event and its time; without one it shows whether the log is
// on or off. A frame of -1 draws the rule above, 1 the rule below.
void log_show_status(const log_rec& r, const char* label, int frame)
{
    if (out_threshold > OUT_INFORM) return;
    out_level_scope lv(OUT_TEXT);
    if (frame == -1) {
        out_sync_class();
        out_ovtx("{.-}\n");
    }
    label_value("      name:  ", r.name);
    out_text("\n");
    label_value("       log:  ", r.path);
    if (!label) {
        out_text(", ");
        label_value("", r.on ? "on" : "off");
    }
    out_text("\n");
    label_value("  log type:  ", type_word(r));
    out_text("\n");
    if (label) {
        // Lines the colon up with the rows above: "opened" gets one space, "resumed" none. Labels
        // should not exceed 7 characters.
        const int pad = 7 - static_cast<int>(strlen(label));
        out_spaces(pad);
        out_text(label);
        out_text(" on:  ");
        char date[16], time[16];
        mac_now_text(date, 0);
        mac_now_text(time, 1);
        label_value("", (std::string(date) + ", " + time).c_str());
        out_text("\n");
    }
    if (frame == 1) out_ovtx("{txt}{.-}\n");
}

int32_t log_set_on(log_rec* r, bool on)
{
    if (r->on == (on ? 1 : 0)) {
        out_ovtx(on ? "{txt}(log already on)\n" : "{txt}(log already off)\n");
        return 0;
    }
    if (on && log_attach(*r, true) != 0) {
        // The stream holds as many logs of this type as it takes; the log
        // stays off rather than looking on while it receives nothing.
        out_level_scope lv(OUT_ERROR);
        out_text("ovtx refused log request -- log remains off\n");
        return 603;
    }
    if (!on) log_detach(r);
    r->on = on ? 1 : 0;
    unnamed_status(*r, on ? "on" : "off");
    // Stores the write code found by log_detach along with the new state; otherwise a later close
    // of the named log would not know of it.
    if (is_named(*r)) log_store_named(*r);
    return 0;
}

int32_t log_close_file(log_rec* r)
{
    // A paused log is already detached, and its write_rc from that moment still stands.
    if (r->on) log_detach(r);
    if (!is_named(*r)) view_set_status("", -1, 1);
    int32_t rc = r->write_rc;
    if (file_close(r->fd) != 0 && !rc) rc = 693;
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, r->path, sizeof path);
    mark_closed(r);
    r->write_rc = 0;
    if (is_named(*r)) obj_free(obj_find(r->name, OBJ_NAMED_LOG, nullptr));
    // A write that a Break ended (its reader read nothing) is told as the
    // Break it was, not as an I/O error.
    return rc == 1 ? 1 : rc ? file_error(rc, path) : 0;
}

// Runs as the stream's failure hook, installed by help_install, and only prints the note; the code
// itself is collected when the log is detached. The fd > 0 test keeps a closed unnamed log, whose
// fd is 0, from matching. An unknown descriptor is passed over silently.
void log_tell_write_failed(int fd, int32_t code)
{
    log_rec r;
    const log_rec* found = log_unnamed()->fd == fd && fd > 0 ? log_unnamed() : nullptr;
    std::string prev;
    while (!found && log_next_named(prev.empty() ? nullptr : prev.c_str(), &r)) {
        if (r.fd == fd) found = &r;
        prev = r.name;
    }
    if (!found) return;
    out_level_scope lv(OUT_ERROR);
    if (code == 1) out_textf("(log %s stopped at the Break; output is no longer logged)\n", found->path);
    else out_textf("(log %s could not be written; output is no longer logged)\n", found->path);
}

void log_post_results(const log_rec& r, int index)
{
    auto post = [index](const char* key, const char* value) {
        char name[32];
        // Index 2 posts r(filename2), r(status2) and so on; 0 or less posts the plain names.
        if (index > 0) snprintf(name, sizeof name, "%s%d", key, index);
        else snprintf(name, sizeof name, "%s", key);
        res_r_post_macro(name, value, RES_ORDINARY);
    };
    post("filename", r.path);
    post("status", r.on ? "on" : "off");
    post("type", type_word(r));
    post("name", r.name);
}
