// The engine as a fuzz target drives it: started once in this process,
// confined to a scratch folder of its own (core/sandbox.h), with its output
// rendered and thrown away, and put back as start-up left it before every
// input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Starts the engine the first time (later calls do nothing).
void fuzz_engine_start();
// Puts the session back (data, macros, programs, settings ...) and empties
// the scratch folder.
void fuzz_engine_reset();
// Runs one command line as typed at the console; its return code.
int32_t fuzz_run(const std::string& line);
// Writes the bytes to a file of that name in the scratch folder; its path.
std::string fuzz_write_file(const char* name, const uint8_t* data, size_t size);
// The name of the current dataset's variable v (1 to K).
std::string fuzz_var_name(uint32_t v);
