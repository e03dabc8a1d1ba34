// The SEM builder's signals. The interface never changes a diagram: every
// user action becomes one command line calling the model's
// sg__global.signal with the diagram's object name, the signal's name, a
// value and a description, typed into the keyboard queue as if the user had
// typed it, so that it runs at the engine's next prompt and signals keep
// the order in which they were sent. Saving alone runs at once.
#pragma once
#include <cstdint>
#include <string>

struct ginfodf;

// Queues a signal (echoed at a builder debug level above 2). The caller's
// texts are not changed. Nothing is reported back: the model reports its
// own errors when the signal runs.
void sem_signal(const char* objname, const char* signal, const char* value, const char* description);

// Whether the builder's model is loaded: the Trelm object sg__global (an
// instance of its class files) that every signal calls. It is loaded at
// run time and is not part of the program.
bool sem_model_loaded();
// The desktop's way of telling the user that the model is missing: with
// a teller set, a signal sent without the model is dropped and the teller
// is called for the first such signal of each user action (one action may
// send several). Without one, signals are queued whatever the model,
// which then reports its own errors.
void sem_set_model_missing_teller(void (*tell)());
// A new user action begins (a button or key pressed outside the teller's
// alert): its first signal dropped is told again.
void sem_model_missing_rearm();
// Whether a signal may go now: true with the model loaded or without a
// teller; false (the teller told, for the action's first) when the model
// is missing.
bool sem_model_ready();
// The same without telling anyone: for a signal that only lets the model
// go (a diagram's Exit), which is nothing to send when it is missing.
bool sem_model_ready_quietly();
// The same for a save the user asked for: the teller tells every time,
// since a save that does nothing must never pass in silence.
bool sem_model_ready_to_save();

// Saves the diagram to path by running its Save signal at once (a line
// run at once is not macro-expanded, so the path goes unescaped): the
// command's return code (0 saved); 1 when the engine is executing a command
// or the signal cannot be formed; 0 for a null context.
int32_t sem_save_diagram(ginfodf* c, const char* path);
