// A graph as one PDF page, and the files the graph window saves a graph
// as: PDF, the bitmaps, the as-is graph file. Qt-free, so that the graph
// view's copy and drag, its saving and the engine's exports share them.
#pragma once
#include <cstdint>
#include <string>

#include "graph/gr_ctx.h"

// What a copy or an export draws with, apart from the context the window
// draws on: its target (the screen draws as the window does), the output
// settings loaded for it, and the device rectangle its drawing ends with.
// A drawing through it leaves the context's settings and device as they
// are, so a window may repaint while an export runs.
struct gw_export_state {
    gr_target target = GR_TARGET_SCREEN;
    gipendf out;
    gr_rect rect;
};
// The context's output settings, loaded for target (gr_dev_setup) unless
// it is the screen.
gw_export_state gw_export_state_for(const ginfodf* c, gr_target target);

// The page of a graph's PDF in points: its size in inches times 72, and
// for a copy or an export (a bitmap or export target) also times the width
// (height) and the overall percentages of its output settings.
void gw_pdf_page_size(const ginfodf* c, const gw_export_state& dev, double* w, double* h);

// The area the first pass of a PDF draws into: the view's own while it
// shows in a window, else 550 by 400 points.
gr_rect gw_pdf_first_area(ginfodf* c);

// One PDF page of the graph replayed from s through dev: a first pass sizes
// the drawing area (a copy or an export sets its page up from the output
// settings of dev) and leaves it in dev->rect, the second draws it and the
// page is scaled to gw_pdf_page_size. A closed stream gives a beep and an
// empty page. A read error prints the graph-file message; its return code
// goes into *readerr (0 otherwise). With err given, *err is set to 1 and
// nothing returned (false) on a read error or a failed page; without,
// whatever was drawn is returned.
bool gw_graph_pdf(ginfodf* c, giodf* s, gw_export_state* dev, std::string* pdf, uint8_t* err = nullptr,
                  int32_t* readerr = nullptr);

// Writes the graph replayed from s as a PDF file at path (a leading "~"
// is the home folder), through a temporary beside it renamed at the end:
// 0, or 1 when nothing was written (a stream that cannot be read, a read
// error, a failed write; the file that was there stays). It draws with the
// export settings through its own state: the context is not changed.
int gw_write_pdf_path(ginfodf* c, giodf* s, const char* path);

// Writes the graph as a bitmap of width by height pixels (GW_IMAGE_ in
// gdev_cairo.h; a JPEG at quality) at path the same way, with the copy
// settings through its own state: 0 or 1.
int gw_write_image_path(ginfodf* c, const char* path, int32_t width, int32_t height, int format, int quality = 90);
// The picture translate writes of a graph in a window (the size the copy
// settings' resolution gives it, drawn with the graph's own output
// settings), written at path the same way: 0 or 1.
int gw_write_export_image_path(ginfodf* c, const char* path, int format, int quality = 90);

// The as-is graph file: the record stream's bytes and the end byte 15,
// through a temporary beside path renamed at the end, so that a failed
// write keeps the old file. 0 written; else 1 with *why the reason's
// message key: "GRAPH_MSGBOX_UNABLE_TO_REPLAY_GRAPH" (the stream is closed
// or failed), "MSGBOX_UNABLE_TO_OPEN_FILE_FOR_WRITING",
// "MSGBOX_UNABLE_TO_WRITE_TO_FILE".
int gw_write_asis_path(ginfodf* c, const char* path, const char** why);
// The stream's bytes from its start and the end byte to fd: 0, 1 when the
// stream cannot be rewound, 2 when a write fell short.
int gw_write_asis_fd(giodf* s, int fd);
