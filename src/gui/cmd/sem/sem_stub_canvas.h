// The terminal program's stand-in SEM canvas, over the stand-in window's
// recording view (which then keeps the diagram's objects): it prints what
// a canvas would do on screen (cursor, timers, repaints, zoom) as "sem: "
// lines, for transcripts.
#pragma once
#include <string>

struct ginfodf;

// Makes the stand-in canvas of the context (the built-in one) once; false
// when the context has no recording view.
bool sem_stub_canvas_attach(ginfodf* c);

// A stand-in line "@semcanvas ..." after the word: show (objects,
// selection, box), select N..., hit X Y, band X Y W H. False when the
// words are not one of them.
bool sem_stub_canvas_action(ginfodf* c, const std::string& words);

// Takes up the stand-in view's current rendering, as a canvas does before
// it answers for the diagram's objects.
void sem_stub_canvas_sync(ginfodf* c);
