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

// The command text of a signal, into *out; false when nothing may be sent:
// the value holds "<multiple>" (a placeholder of a mixed selection), the
// names and the value together are too long for a command line, a value
// holds a "\"'" that closes no "`\"" of its own (or one of those that none
// closes) or a line end, a name or the description holds a double quote
// or a line end, or the text formed would not fit the command line. Blanks
// at both ends of the value are dropped, and "$" and "`" in it get a
// backslash so that the typed line's macro expansion hands them to the
// model as they stand.
bool sem_signal_text(const char* objname, const char* signal, const char* value, const char* description,
                     std::string* out);

// A user's text as a quoted literal inside a signal's value, in the form
// the program types user text into command lines with: "text", or
// `"text"' when it holds a double quote. False for a text no literal can
// hold (one holding "\"'" or a line end). "$" and "`" are left alone: the
// signal's own line escapes them once, which is what keeps them from
// expanding.
bool sem_quoted_text(const std::string& text, std::string* out);

// Queues a signal (echoed at a builder debug level above 2). The caller's
// texts are not changed. Nothing is reported back: the model reports its
// own errors when the signal runs.
void sem_signal(const char* objname, const char* signal, const char* value, const char* description);

// Saves the diagram to path by running its Save signal at once (a line
// run at once is not macro-expanded, so the path goes unescaped): the
// command's return code (0 saved); 1 when the engine is executing a command
// or the signal cannot be formed; 0 for a null context.
int32_t sem_save_diagram(ginfodf* c, const char* path);
