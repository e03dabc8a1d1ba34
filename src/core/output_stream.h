// Output streams: ovtx in, rendered lines out to a sink and to logs.
//
// A stream takes markup (out_stream_ovtx) or plain text (out_stream_plain),
// renders it into finished lines (ovtx_render), hands each line to its sink
// as a rendered-line record, copies the raw markup to its markup logs and
// the rendered text to its plain-text logs, and pauses at "--more--" after a
// page of lines (out_lines).
#pragma once
#include <cstdint>

// The records (out_stream, the rendered-line record and its readers) and
// the logs and paging of finished lines, for the callers of the stream.
#include "core/out_lines.h"
#include "core/out_record.h"

extern out_stream* out_current;   // the stream the primitives write to
extern out_stream* out_results;   // the Results stream

out_stream* out_stream_new(int kind);
void out_stream_free(out_stream* s);
void out_stream_set_sink(out_stream* s, out_sink_fn fn, void* user);
void out_stream_set_width(out_stream* s, int n);
int out_stream_width(const out_stream* s);
void out_stream_set_pagelen(out_stream* s, int n);
void out_stream_set_underline(out_stream* s, int can);
void out_stream_reset_lines_shown(out_stream* s);
int32_t out_stream_notify(out_stream* s, int op);

void out_stream_ovtx(out_stream* s, const char* bytes, long n);
void out_stream_plain(out_stream* s, const char* bytes, long n);
void out_stream_flush(out_stream* s);
// Renders pending text and notifies the sink, leaving the log buffers to
// be written when full (or at the next out_stream_flush).
void out_stream_flush_shown(out_stream* s);
void out_stream_set_class(out_stream* s, int cls);
void out_stream_restart(out_stream* s);
void out_stream_begin_command(out_stream* s);

// Whether a stream is taking text or handing lines to its sink: the sink
// may let the interface's events run (to keep it alive through long
// output, or at a --more-- pause), and what runs then must not write to a
// stream whose line is half made.
bool out_stream_writing();
// The number of writes shown so far on the current stream (a writer tells
// by it whether anything was shown there since its own last write), and
// whether the last one ended its line.
uint64_t out_write_serial();
bool out_line_ended();

int32_t out_more_now();
// The more mode: 1 when -more- pauses are off.
int out_more_mode();
void out_set_more_mode(int mode);
void out_init_more_mode(int mode);
int out_to_results();

// ---------------------------------------------------------------------------
// Layout record saved and restored around help rendering.
struct out_layout {
    int32_t width;
    uint8_t can_underline;
};
void out_stream_set_layout(out_stream* s, const out_layout* layout);
void out_stream_get_layout(const out_stream* s, out_layout* layout);
void out_stream_set_symbolmap(out_stream* s, int flag);
void out_stream_set_more(out_stream* s, int enabled);

// Input with any line-end convention (LF, CR LF, lone CR); *pending_cr
// remembers a CR that ended the previous buffer. The first treats the text as
// markup, the second as plain text.
void out_stream_text(uint8_t* pending_cr, out_stream* s, const char* bytes, long n);
void out_stream_plain_text(uint8_t* pending_cr, out_stream* s, const char* bytes, long n);
inline void out_stream_crlf_reset(uint8_t* pending_cr) { *pending_cr = 0; }
