// The numbers of the prompts of a reader of numbered lines.
//
// While a definition or a loop reads its body, every line it reads is
// prompted with its number ("  3. "): one more for each line read, the ones
// the line reader passes over (empty, "*", comments only, #delimit) included,
// so that the numbers count the lines as the user typed them. input prompts
// each observation with its number until a line of values comes (the step
// is 0). The prompt shows the number in front of ". "; a line that comes
// from a running program has no prompt and shows the number only where the
// reader asked for that (input does).
#pragma once
#include <cstdint>

class prompt_number_scope {
public:
    // No numbers: what a command run while a reader waits reads is its own.
    prompt_number_scope();
    // Lines numbered from first, step apart.
    prompt_number_scope(int64_t first, int64_t step, bool without_prompt);
    ~prompt_number_scope();
    prompt_number_scope(const prompt_number_scope&) = delete;
    prompt_number_scope& operator=(const prompt_number_scope&) = delete;
    // The lines read while the scope stood.
    int64_t lines_read() const { return read_; }

private:
    friend void prompt_number_show();
    friend void prompt_number_show_unprompted();
    friend void prompt_number_advance();
    prompt_number_scope* outer_;
    int64_t first_ = 0;
    int64_t step_ = 0;
    bool without_prompt_ = false;
    bool numbered_ = false;
    int64_t read_ = 0;
};

// The number of the line about to be read, "%3d" at the text level without
// counting towards --more--: the prompt's first part. Nothing when no reader
// numbers its lines.
void prompt_number_show();
// The same for a line taken from a running program, when the reader asked
// for the number there too.
void prompt_number_show_unprompted();
// A line was read: the next one has the next number.
void prompt_number_advance();
