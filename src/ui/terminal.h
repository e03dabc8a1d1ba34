// The terminal front end: the interface of this platform.
//
// One event-loop pass reads what standard input has ready without blocking
// the engine (waiting at most 10 ms while the engine waits for a line) and
// queues it on the keyboard-input queue; Ctrl-C is the Break action; the
// Results stream's lines go to standard output; message boxes and start-up
// alerts go to standard error. At a terminal the line editor (line_editor.h)
// reads each line; from a pipe each line is queued as typed.
#pragma once

// Fills the core's interface hooks.
void ui_install();
// Starts reading a new standard input, for a host that runs one session
// after another in one process: what was read from the last one and not
// run, and the screen line it left, are forgotten.
void terminal_new_input();
// Piped input is queued a line at a time, each once the engine has taken
// the one before, so that what a line queues (the graph window stand-in's
// event messages) runs before the next line.
void terminal_one_line_at_a_time();
