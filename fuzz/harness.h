// The engine as a fuzz target drives it: started once in this process,
// confined to a scratch folder of its own (core/sandbox.h), with its output
// rendered and thrown away, and put back as start-up left it before every
// input. An input still running after ORVEL_FUZZ_BREAK_MS milliseconds
// (default 2000; 0 never) gets Break, as a user would press it; what goes
// on regardless is the fuzzer's time-out to report. ORVEL_FUZZ_ECHO=1 shows
// the output on the standard error, to see what an input does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Starts the engine the first time (later calls do nothing).
void fuzz_engine_start();
// One input's run: puts the session back (data, macros, programs, settings
// ...), empties the scratch folder and makes it the working folder; the
// fuzzer's own folder is the working folder again when it ends (libFuzzer
// reads and writes its corpus and artifacts by names relative to it).
class fuzz_input {
public:
    fuzz_input();
    ~fuzz_input();
    fuzz_input(const fuzz_input&) = delete;
    fuzz_input& operator=(const fuzz_input&) = delete;

private:
    int home_fd_;
};
// Runs one command line as typed at the console; its return code.
int32_t fuzz_run(const std::string& line);
// Makes the small dataset the do-file and expression targets work on: five
// observations of a double with a missing value, an int, a byte and a
// string.
void fuzz_small_dataset();
// Writes the bytes to a file of that name in the scratch folder; its path.
std::string fuzz_write_file(const char* name, const uint8_t* data, size_t size);
// The name of the current dataset's variable v (1 to K).
std::string fuzz_var_name(uint32_t v);
