// The ovtx renderer: turns the bytes a stream receives into finished lines.
//
// It scans for directives (ovtx_directives), keeps the style of every byte in
// the line's run table, breaks lines at the stream's width, flows paragraphs
// and records hyperlinks. All state lives in the out_stream record.
#pragma once
#include <cstdint>

struct out_stream;

// Renders n bytes of markup in the stream's current mode.
void out_render(out_stream* s, const char* bytes, long n);
// Finishes the current mode and enters another.
void out_set_mode(out_stream* s, int mode);

// Adds a run of plain text (no directives); in paragraph mode the text flows.
const char* out_put_text(out_stream* s, const char* start, const char* end);
// Adds text to the current line, breaking it at the width with "> ".
void out_line_append(out_stream* s, const char* start, const char* end);
// Adds n bytes in the current style without a width check (clipped to the
// line's capacity).
void out_line_append_raw(out_stream* s, const char* bytes, int n);
void out_line_start(out_stream* s, int continuation);
void out_line_end(out_stream* s);
void out_line_emit(out_stream* s);
// Builds the current line's record into dst (OUT_RECORD_MAX bytes); with
// close_open_link an open link is written as ending at the current position.
// Returns the record's total length.
int out_line_build(out_stream* s, uint8_t* dst, int close_open_link);
void out_put_cp1252(out_stream* s, int code);

// Paragraph flow.
int out_para_begin(out_stream* s, int first, int other, int margin, int width);
void out_para_put_text(out_stream* s, const char* start, const char* end);
void out_para_fit(out_stream* s, int columns, int bytes);
void out_para_flush_word(out_stream* s);
void out_para_place_pending(out_stream* s, int columns);

// Links.
int out_link_push(out_stream* s, int type, const char* target);
void out_link_close(out_stream* s, int how);
void out_link_reopen(out_stream* s);

// Markers of the current line; 1 when the block is full.
int out_line_add_marker(out_stream* s, const char* text);

// Display width of markup rendered on one line.
int out_ovtx_width(const char* text);
int out_ovtx_width_n(const char* start, const char* end, int kind);
