// The lines the ovtx renderer builds: text appended to the current line in
// the current style (broken at the stream's width), paragraphs that flow
// word by word, hyperlinks and markers of the line, and the record of a
// finished line. All state lives in the out_stream record; these are the
// primitives the scanner and the directive handlers build on.
#pragma once
#include <cstdint>

struct out_stream;

// Adds a run of plain text (no directives); in paragraph mode the text flows.
const char* out_put_text(out_stream* s, const char* start, const char* end);
// n copies (at most 255) of c as text, with extra style bits; c is a blank,
// a dash or the fixed blank (19) of paragraph mode.
void out_put_fill(out_stream* s, char c, int n, uint16_t bits);
// The {tab} action (also a tab character in ovtx mode): blanks to the next
// multiple of 8 columns; nothing outside ovtx mode.
void out_put_tab(out_stream* s);
void out_put_cp1252(out_stream* s, int code);
// Display columns of n bytes of plain text.
int out_text_width(const char* p, long n);

// Adds text to the current line, breaking it at the width with "> ".
void out_line_append(out_stream* s, const char* start, const char* end);
// Adds n bytes in the current style without a width check (clipped to the
// line's capacity).
void out_line_append_raw(out_stream* s, const char* bytes, int n);
void out_line_start(out_stream* s, int continuation);
void out_line_end(out_stream* s);
// Hands the finished line on: closes an open link at the line end, writes
// the text logs, gives the record to the sink and counts the line for
// "--more--" (out_lines).
void out_line_emit(out_stream* s);
// Builds the current line's record into dst (OUT_RECORD_MAX bytes); with
// close_open_link an open link is written as ending at the current position.
// Returns the record's total length.
int out_line_build(out_stream* s, uint8_t* dst, int close_open_link);
// Markers of the current line; 1 when the block is full.
int out_line_add_marker(out_stream* s, const char* text);

// Paragraph flow (out_para_begin, a mode change, is the renderer's).
void out_para_put_text(out_stream* s, const char* start, const char* end);
void out_para_fit(out_stream* s, int columns, int bytes);
void out_para_flush_word(out_stream* s);
void out_para_place_pending(out_stream* s, int columns);

// Links.
int out_link_push(out_stream* s, int type, const char* target);
void out_link_close(out_stream* s, int how);
void out_link_reopen(out_stream* s);
// Writes the open link's record as ending at the current position, or drops
// it when it covers nothing.
void out_link_end_open(out_stream* s);
