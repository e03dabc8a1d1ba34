// Running other programs for the shell (also typed "!"), xshell and
// winexec commands (interp/cmd).
//
// shell hands the rest of the line to the user's shell (the global S_SHELL,
// else the environment's SHELL, else /bin/sh) with "-c" and copies what the
// command writes to its standard output and error into the Results window.
// xshell runs its words in a terminal program (S_XSHELL2 with a command,
// S_XSHELL without one, else xterm), and winexec starts a program detached.
// Only shell goes through a shell: xshell and winexec split their text at
// blanks and start the first word directly.
//
// While a child runs, the engine reads its output without blocking and runs
// an event-loop pass whenever nothing is ready, so that the interface stays
// alive; a Break stops the display (the rest of the output is read and
// thrown away) but the child is left to finish.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The runners. Each returns the Break state (0, or 1 when Break was pressed
// while the child ran) or a return code: 702 when the process could not be
// started, 703 when its pipe could not be opened, 704 for an empty shell
// command, 1004 for more than 99 words.
int32_t shell_run(const char* command);
int32_t xshell_run(const char* command);
int32_t winexec_run(const char* command);
// Runs a program with an argument vector (words[0] looked for along PATH),
// no shell in between, its output shown as shell_run shows it. With
// exit_status: the program's exit status (128 plus the signal that ended
// it), or minus the system error number when it could not be started.
int32_t shell_run_argv(const std::vector<std::string>& words, int* exit_status = nullptr);

// The shell that shell_run uses.
std::string shell_program();

// Splits text into words at blanks; more than max_words words give 1004
// ("command too long", printed) and no words.
constexpr int SHELL_MAX_WORDS = 99;
int32_t shell_split_words(const char* text, std::vector<std::string>* words);

// Copies a child's output to the Results window as plain text, line by line:
// LF, CR, CR LF and LF CR each end one line, also when a pair is split
// between two reads. After a Break everything is discarded.
class shell_output {
public:
    void feed(const char* bytes, size_t n);
    // Ends a last line that has no line end.
    void finish();

private:
    void put(const char* bytes, size_t n);
    char last_end_ = 0;    // the line-end character just seen, for pairs
    bool open_line_ = false;  // text written since the last line end
};
