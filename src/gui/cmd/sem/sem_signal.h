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

// Saves the diagram to path by running its Save signal at once (a line
// run at once is not macro-expanded, so the path goes unescaped): the
// command's return code (0 saved); 1 when the engine is executing a command
// or the signal cannot be formed; 0 for a null context.
int32_t sem_save_diagram(ginfodf* c, const char* path);
