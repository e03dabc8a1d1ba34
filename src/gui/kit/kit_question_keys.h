// The keys typed while a question comes up. A question is modal: from the
// moment it is shown Qt gives the keys of the windows it blocks to no one,
// while the window system still sends them there until the question holds
// the keys (the window manager maps it and hands it the focus in its own
// time), and keys typed just before it was asked may not have been given
// out yet. Those keys were typed for the window the question serves, not
// seen by the question, so none of them may answer it but Escape, whose
// answer changes nothing: an early Escape answers the question, every
// other early key is kept and reaches the served window once the question
// is answered. After any answer the served window is given the keys again
// (a window manager may hand them to no window when a question goes).
#pragma once

class QWidget;

// Starts following the keys the window system sends (once the
// application exists; nothing off a real X server).
void kit_question_keys_start();
// The question is shown (or is about to be, for a modal run) for served,
// the window that asked it (none: the keys go back nowhere in particular).
void kit_question_keys_hold(QWidget* question, QWidget* served);
// The question is answered: the served window takes the keys again and
// then receives the keys kept for it, in the order they were typed.
void kit_question_keys_release(QWidget* question);
// Whether every key kept for a window has reached it (a scripted session
// goes on once they have).
bool kit_question_keys_settled();
