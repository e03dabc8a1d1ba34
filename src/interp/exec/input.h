// Command input: the next command line, from the running do-file or from
// the keyboard-input queue, with the prompt, the echo, the "#" directives
// (#delimit, #review) and the ring of recently typed commands.
#pragma once

#include <string>
#include <cstdint>

struct exec_file_reader;

// Set when the last read found the end of its input (the end of the
// do-file, or the console's input closed).
extern uint8_t cmd_input_ended;
// The command being read was queued with a leading 255: it is neither
// echoed nor recorded, and the next read shows no prompt.
extern uint8_t cmd_silent_input;
// How do-file commands end: 0 at the line end, 1 at a semicolon. Only
// #delimit in a do-file changes it; the execution context saves it around
// each do-file and starts every do-file at 0.
extern uint8_t cmd_delimit_mode;

// Reads the next command line into cmd_line (trailing blanks removed) and
// returns its length (0 for an empty line or at the end of the input).
// allow_delimit: read from the running do-file and obey #delimit there;
// pass_unknown_hash: "#" lines other than #review are returned as text
// instead of being refused.
int input_read_command(int max_len, int allow_delimit, int pass_unknown_hash, int newline_before_prompt);
// The blanks input_read_command removed from the end of the line that the
// running command was read as (constraint keeps a text as typed, trailing
// blanks included); 0 for a line that was not read as typed, such as a
// program's stored line. exec_command takes them with
// input_trailing_blanks_take as it starts a line that is the last one read,
// and input_trailing_blanks_set puts the outer command's value back after it.
// Inline: every command of a loop's pass takes and gives them back.
namespace input_trail {
extern int32_t read;     // removed from the last line read, until taken
extern int32_t running;  // those of the running command
int32_t take_read(const char* line);
}  // namespace input_trail
inline int32_t input_trailing_blanks() { return input_trail::running; }
inline int32_t input_trailing_blanks_take(const char* line)
{
    if (input_trail::read) return input_trail::take_read(line);
    return input_trail::running = 0;
}
inline void input_trailing_blanks_set(int32_t n) { input_trail::running = n; }
// One raw line, from the running do-file or from the keyboard queue.
int input_read_line(int max_len, int from_dofile, int newline);
// One line typed at the keyboard (never from the do-file), for a command
// that asks the user for it, into *line (at most max_len - 1 bytes); the
// running command's line is put back. The length read (0 at the end of the
// input).
int input_read_typed_line(std::string* line, int max_len);
// Whether anyone can answer a command that asks for a typed line: not in
// batch mode, nor while a command runs at once from the interface (a bus
// request, a window's command), which holds the interface's events, keys
// among them, until it ends.
bool input_console_answers();
// One logical line of a command file into dst (at most max_len - 1 bytes):
// comments removed, continuation lines joined, tabs expanded; in semicolon
// mode (delim_mode 1) physical lines are joined up to a ";". Returns its
// length; at the end of the file sets *end_flag to 1 (2 after a line too
// long) and returns 0. The running do-file's text is echoed as it is read; other
// files are read silently.
int input_read_dofile_line(char* dst, exec_file_reader* r, int max_len, int delim_mode, uint8_t* end_flag);
// The prompt shown before a line is read (". "; the matrix language sets
// its own while it reads statements).
extern char cmd_prompt_text[8];
void input_prompt(int newline);
// Whether the prompt is the last thing shown, with nothing after it.
bool input_prompt_fresh();
// An echo of a line run while the engine waits at its prompt goes after
// that prompt: when something was shown after it, the prompt is shown
// again first (on a line of its own).
void input_prompt_before_echo();

// Notes written into the Results while the engine waits at its prompt (a
// paste's notes, a window's or a dialog's complaints) all go through one
// scope, which keeps prompts and echoes whole: while one lives no request
// from outside runs (input_noting), so none comes between a note and the
// prompt; once the outermost ends, when the engine waited at its prompt and
// something was shown after it, the prompt is shown again under it, so the
// next line is echoed after its own ". ". A note reads as a comment typed
// at the prompt; input_note_apart puts one (an error) on a line of its own.
struct input_note_scope {
    input_note_scope();
    ~input_note_scope();
    input_note_scope(const input_note_scope&) = delete;
    input_note_scope& operator=(const input_note_scope&) = delete;
};
bool input_noting();
void input_note_apart(const char* text);
// Whether the engine waits at the prompt for a typed line (input_read_line
// reading the keyboard queue), and whether a key of that line has been read
// already: a command run from the interface then would cut into the line.
bool input_at_prompt();
bool input_line_begun();
// Whether a typed line has been read in this session and the engine, idle
// or not, has not come back to its prompt since (it shows the prompt next).
bool input_between_lines();

// The text a function key types (key codes 351 to 360 for F1 to F10): the
// global macro F1 ... F10, a final ";" turned into a line end. Returns its
// length (the text is cut to size - 1 bytes).
int input_fkey_text(char* dst, int size, int key);

// The review ring: the commands typed lately, newest first. to_pane: the
// line goes to the interface's recall list too.
void input_review_add(const char* text, int to_pane);

// The bytes a command line never holds, however it comes: the control
// bytes (a tab becomes blanks and the line ends end the line before this
// is asked) and 255. A do-file line drops them as it is read, and a piped
// or typed line drops the same ones, so that a line runs whole, and the
// same, whichever way it reaches the engine.
inline bool input_byte_dropped(unsigned char c) { return c < 32 || c == 255; }
// A piped or typed line as a do-file line reads: tabs as blanks to the next
// column that is a multiple of eight, then the dropped bytes taken out. A
// carriage return stays: it ends the line there, as a lone one does in a
// do-file.
// Answers how many bytes were left out (tabs, which become blanks, and
// carriage returns not counted).
int input_clean_line(std::string* line);
// Says that n bytes that are not text were left out of the line just read
// (nothing for 0): a line is never run shortened without a word.
void input_note_dropped(int n);

// The text of a command line as it may be shown or kept: the value given to a
// setting that holds a password (set httpproxypw ...) becomes a fixed mask, so
// the secret never reaches Results, logs, the trace or the review list.
std::string input_mask_secrets(const char* line);
// Copies entry index (0 = newest) into dst (at most size - 1 bytes); 1 when
// it exists, else 0 and "".
int input_review_get(int index, char* dst, int size);
int input_review_fetch(int index);
// Empties the review ring (a new session).
void input_review_clear();

// Allocates the console line and the review ring at start-up and points the
// main cursor at the empty line; 0, or 1 when either cannot be had (both
// are then freed). *size_out (when given) receives the bytes taken.
int input_console_init(int64_t* size_out);
void input_console_free();
