// Prefix commands and nested command execution.
//
// A prefix runs the rest of its line as a command of its own with one piece
// of state changed for the duration: capture hides all output and keeps the
// return code in _rc, quietly and noisily change what is shown, break and
// nobreak switch whether a Break interrupts at once or waits until the
// command ends, varabbrev and novarabbrev switch variable-name
// abbreviation. Each prefix takes the next word as the command word and
// dispatches it again, so prefixes nest (capture quietly noisily cmd).
//
// Nested execution runs a command text from inside another command
// (exec_text), from the interface while the engine waits at its prompt
// (exec_from_gui), or by typing it into the keyboard queue (exec_type_in).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct cmd_ctx;
struct tok_cursor;

// Set for the duration of one command the interface runs at once.
extern uint8_t cmd_gui_active;

// capture [:] command. The dispatcher reports 0 for the line, whatever the
// code; the code is kept as _rc.
int32_t cmd_capture(cmd_ctx& ctx);
// mode 0 noisily, 1 quietly [:] command.
int32_t cmd_quietly(cmd_ctx& ctx, int mode);
// mode 0 nobreak, 1 break command.
int32_t cmd_break(cmd_ctx& ctx, int mode);
// mode 0 varabbrev, 1 novarabbrev command.
int32_t cmd_varabbrev(cmd_ctx& ctx, int mode);

// Takes the next word of the prefix's line as the command word (after an
// optional ":" when colon_ok), dispatches it and drops the variables the
// command did not keep. The command's return code.
int32_t cmd_dispatch_next(cmd_ctx& ctx, int colon_ok);
// Drops the variables above cmd_var_mark.
void exec_drop_temp_vars();

// Runs text as a command: no macro expansion, no trace echo and no
// return-code line. The caller's line is overwritten (callers use this as
// their last action on it); the main cursor is put back. Return code.
int32_t exec_text(const char* text);
// Runs the command word with args as the rest of its line, as if typed (no
// macro expansion, no return-code line, the variables it leaves stay), for
// a command or an engine that runs another command inside its own: the
// caller's line, word and main cursor are put back. Return code.
int32_t exec_run_nested(const char* word, const char* args);
// The same for a whole line, its first word the command word.
int32_t exec_run_nested_line(const char* text);
// The macros of text expanded as in a command line, into *out: 0, or the
// expansion's return code after its message (*out then holds what the
// expansion left). The caller's line, word and main cursor are put back.
int32_t exec_expand_text(const char* text, std::string* out);

// The nesting guard: keeps the executor's state (its command line, command
// word, main cursor and skip mode) while nested command text or a nested
// reader uses it, and puts it back as it goes. Code outside the interpreter
// that runs command text from inside another command (a dialog's program,
// a message, a button) holds one for the run instead of saving the
// executor's globals itself.
class exec_nest_guard {
public:
    exec_nest_guard();
    ~exec_nest_guard();
    exec_nest_guard(const exec_nest_guard&) = delete;
    exec_nest_guard& operator=(const exec_nest_guard&) = delete;

    // Runs text as a line of its own, its first word the command word (no
    // macro expansion, no return-code line). Return code.
    int32_t run_line(const char* text);
    // The same with the command word apart from the rest of its line.
    int32_t run(const char* word, const char* args);

private:
    std::string line_;
    char word_[129];
    uint8_t executing_;
    std::unique_ptr<tok_cursor> cursor_;
};

// Runs text at once for the interface; refused (false) unless the engine is
// idle at its prompt with no output stream in the middle of a line (its
// sink lets the events through that asked for this). With echo the text
// is shown as a command first. The return code goes to *rc when rc is not
// null.
bool exec_from_gui(const char* text, int32_t* rc, int echo);
// Whether the engine is idle but a line is under way: keys of it read at
// the prompt or waiting in the keyboard queue, the line before it has run
// and the prompt is not shown yet, or a line is being written out (the
// interface's own note after the prompt, whose sink lets the events run).
// A command run at once now would cut into that line or take its prompt;
// it waits until the prompt is back.
bool exec_typed_line_pending();
// Whether a command from outside (a bus request) may run at once now: the
// engine waits at its prompt with no line begun, queued or between its run
// and its prompt, runs no command, and writes no line and no note
// (input_noting).
bool exec_gui_free();
// Queues text as typed input followed by Enter; unless keep_line it is sent
// without echo. A text too long for the queue is refused with a message.
void exec_type_in(const char* text, int keep_line);
