// Finished lines on their way out of a stream: the markup and plain-text
// logs, and the "--more--" pause after a page.
//
// The renderer hands every finished line here (out_line_emit) and the
// stream hands its raw markup (for the markup logs); neither side keeps
// logs or counts lines itself.
#pragma once
#include <cstdint>

struct out_stream;

// Logs: operation 1 attach, 2 detach (writing the buffer out first), 3 detach.
int out_stream_ovtxlog(out_stream* s, int fd, int op);
int out_stream_textlog(out_stream* s, int fd, int op);
// Whether a markup log (markup) or a text log could be attached now.
bool out_stream_log_room(const out_stream* s, bool markup);
// The code of the first failed write to the attached log fd: 0 while every
// write succeeded, 699 when the disk was full, else 693. A log that failed
// takes no more output; what it received before stays.
int32_t out_stream_log_rc(const out_stream* s, int fd);
// Set while a failed log write has not been handed on yet.
extern uint8_t out_log_failure_untold;
// Hands each failure not handed on yet to tell (fd, code), once; a null
// tell only marks them handed on.
void out_stream_log_failures_tell(out_stream* s, void (*tell)(int fd, int32_t code));
// Writes out both log buffers.
void out_stream_logs_flush(out_stream* s);
// Copies n bytes of markup the stream received to its markup logs (a
// closing newline in the log's line-end convention).
void out_log_markup(out_stream* s, const char* p, long n);
// Copies the current line as plain text to the text logs.
void out_log_text_line(out_stream* s);

// Counts a line shown and pauses with "--more--" when a page is full.
void out_line_shown(out_stream* s);
// The pause: shows the prompt record through the sink and waits for a key.
// q (or Break) stops the output (Break is requested), Enter or l shows one
// more line, anything else one more page. Returns the key. No pause while
// the interface's events are held (gui_pump_disabled): 0.
int32_t out_more_prompt(out_stream* s);
// The rendered "--more--" line the pause shows (the stream prepares it once);
// a record of 80 bytes or more is not kept.
void out_more_set_prompt(const uint8_t* record);

// Hands an already rendered line to the stream as if just finished (text
// logs when to_logs, sink, "--more--"); returns the key of a pause it caused.
int32_t out_stream_put_line(out_stream* s, const uint8_t* record, int to_logs);
