// Command input: the next command line, from the running do-file or from
// the keyboard-input queue, with the prompt and the echo.
#pragma once
#include <cstdint>

// Set when the last read found the end of its input (the end of the
// do-file, or the console's input closed).
extern uint8_t cmd_input_ended;
extern uint8_t cmd_silent_input;

// Reads the next command line into cmd_line (trailing blanks removed) and
// returns its length (0 for an empty line or at the end of the input).
int cmd_read_input(int max_len, int allow_delimit, int pass_unknown_hash, int newline_before_prompt);
int cmd_read_line(int max_len, int from_dofile, int newline);
void cmd_prompt(int newline);
// Queues a command as typed text (keep_line 0: sent without echo); a
// command too long for the queue is refused with a message.
void cmd_type_in(const char* text, int keep_line);
