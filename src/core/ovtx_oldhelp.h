// The old help format (rendering mode 4): a line-based markup where
// "^text^" highlights, "@...@" links, and a ".-" line is a rule; "^^" and
// "@@" stand for the marks themselves.
#pragma once

struct out_stream;

void out_render_oldhelp(out_stream* s, const char* bytes, long n);
void out_oldhelp_line(out_stream* s, const char* start, const char* end);
void out_oldhelp_text(out_stream* s, const char* start, const char* end);
// 0 when the link was drawn, 1 when its marked text must be shown as text.
int out_oldhelp_link(out_stream* s, int type, const char* target_start, const char* target_end,
                     const char* text_start, const char* text_end);
