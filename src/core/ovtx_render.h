// The ovtx renderer: turns the bytes a stream receives into finished lines.
//
// The scanner finds the directives and runs them by the one directive table
// (ovtx_dir_table), hands the text between them to the lines (ovtx_line),
// and keeps the rendering modes (ovtx, as-is, paragraph, old help). A
// directive's text is itself markup: its handler renders it through
// out_render again, so the scanner and the directive families call each
// other. All state lives in the out_stream record.
#pragma once
#include <cstdint>
#include <string>

// The line primitives, for the callers of the renderer.
#include "core/ovtx_line.h"

struct out_stream;

// Renders n bytes of markup in the stream's current mode.
void out_render(out_stream* s, const char* bytes, long n);
// One write of markup as a stream receives it: the header line "{ovtx}\n"
// where it ends a write (even split over several writes) switches to ovtx
// mode; everything else is rendered.
void out_render_write(out_stream* s, const char* bytes, long n);
// Finishes the current mode and enters another.
void out_set_mode(out_stream* s, int mode);
// Starts a paragraph with the first and other indents, the right margin and
// the width (0: the stream's); 1 when the values are out of range.
int out_para_begin(out_stream* s, int first, int other, int margin, int width);

// Renders text with the style bits under mask replaced by bits, then puts
// those bits back as they were.
void out_render_styled(out_stream* s, const char* t, long n, uint16_t mask, uint16_t bits);
void out_render_str(out_stream* s, const std::string& m);
// Outside ovtx mode a layout directive shows its text as it is: true when
// it did.
bool out_render_outside_ovtx(out_stream* s, const char* t, long tn);

// Display width of markup rendered on one line.
int out_ovtx_width(const char* text);
int out_ovtx_width_n(const char* start, const char* end, int kind);
