// The command log: the command lines a user types, as plain text. One per
// session; it gets no header, whatever the file's suffix.
#pragma once
#include <cstdint>

struct cmdlog_state {
    int32_t fd;        // 0 while closed
    uint8_t on;
    const char* path;
};
cmdlog_state log_cmdlog_state();

// Opens the command log on path (extension already added, made absolute
// here after expanding "~"). 0, or the return code after its message.
int32_t log_cmdlog_open(const char* path, bool replace, bool append);
// "(cmdlog <path> <label>)" at text level.
void log_cmdlog_note(const char* label);
// Pauses or resumes; says so when it already is.
void log_cmdlog_set_on(bool on);
// Closes the command log: 0, or the code of the write that stopped it
// (699 when the disk was full, else 693), with its message.
int32_t log_cmdlog_close();
// Posts r(filename), r(status) and r(type) ("text").
void log_cmdlog_post_results();
// The line reader hands each command line the user typed. The line is
// written when the command log is on, the output is visible and the line
// is not itself a cmdlog command. The first failed write stops the log,
// with one note saying so.
void log_cmdlog_write(const char* line);
