// Logs: copies of the Results stream on disk, as ovtx markup or as
// rendered text. One unnamed log lives for the whole session; named logs
// exist while open, each as a named object whose payload is its record.
// A log copies nothing itself: its descriptor is attached to the Results
// stream, which writes every piece of output to the attached logs.
#pragma once
#include <cstdint>

#include "core/strutil.h"

constexpr int32_t OBJ_NAMED_LOG = 48;
constexpr int LOG_NAME_FIELD = 131;
constexpr char LOG_UNNAMED[] = "<unnamed>";

enum : uint8_t { LOG_TEXT = 0, LOG_OVTX = 1 };

struct log_rec {
    int32_t fd = 0;  // 0 while closed
    uint8_t type = LOG_TEXT;
    uint8_t on = 0;
    char path[PATH_MAX_ORVEL] = {};
    char name[LOG_NAME_FIELD] = {};
    int32_t write_rc = 0;  // the first failed write while the log was paused and resumed (693, 699)
};

// The unnamed log's record.
log_rec* log_unnamed();
// Copies the open named log's record into dst; false when no log has that name.
bool log_fetch_named(const char* name, log_rec* dst);
// Writes a named log's changed copy back to its object.
void log_store_named(const log_rec& r);
// The named logs in the object store's order: the record after prev (null:
// the first), copied into dst; false after the last.
bool log_next_named(const char* prev, log_rec* dst);

// Opens the log r names (its name set for a named log, empty for the
// unnamed one) on path, which has its extension: replace and append as the
// options say; type is LOG_TEXT or LOG_OVTX, and unless type_given the
// file's suffix decides ("log" text, "ovtx" ovtx, anything else type).
// 0, or the return code after its message; a failed open leaves r closed.
int32_t log_open(const char* path, bool replace, bool append, log_rec* r, int type, bool type_given);
// Attaches (on) or detaches the log's descriptor at the Results stream,
// flushing the stream first; 1 when the stream refuses to attach.
int log_attach(const log_rec& r, bool on);
// Prints the status block: label "opened", "resumed" (frame -1, a rule
// before), "paused", "closed" (frame 1, a rule after) or none (a query,
// frame 0). Nothing while text output is suppressed.
void log_show_status(const log_rec& r, const char* label, int frame);
// Pauses or resumes the log (writing a named log's record back). 0, or 603
// when the stream refuses to take the log back: it then stays off.
int32_t log_set_on(log_rec* r, bool on);
// Detaches and closes the log; a named log's object is freed. 0, or the
// code of the first write that failed since the log was opened (699 when
// the disk was full, else 693; what was written before stays), with its
// message.
int32_t log_close_file(log_rec* r);
// Says at once that an open log could not be written: the Results
// stream's report of a failed write to descriptor fd (out_log_failed_hook).
void log_tell_write_failed(int fd, int32_t code);
// Posts r(filename), r(status), r(type) and r(name), numbered from 1 when
// index is positive.
void log_post_results(const log_rec& r, int index);

// Adds ".ovtx" or ".log" for the type unless the last component of the
// name has an extension; makes the name absolute after expanding "~".
void log_path_complete(const char* given, const char* ext, char* dst);
