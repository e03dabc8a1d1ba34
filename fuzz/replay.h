// The test tree's replay of the committed corpora: one executable holds
// every target's code, each file's libFuzzer entry points renamed (a file
// fuzz_dta.cpp defines orvel_replay_one_fuzz_dta and, when it has one,
// orvel_replay_init_fuzz_dta), and libFuzzer's own main drives the target
// that ORVEL_FUZZ_TARGET names (replay.cpp). The table of targets is
// generated from fuzz/CMakeLists.txt.
#pragma once
#include <cstddef>
#include <cstdint>

using fuzz_one_fn = int (*)(const uint8_t* data, size_t size);
using fuzz_init_fn = int (*)(int* argc, char*** argv);

constexpr int FUZZ_REPLAY_FILES_MAX = 4;  // source files of one target

struct fuzz_replay_target {
    const char* name;
    // Per source file of the target, its entry points; null where the file
    // has none (exactly one file has the input's entry point).
    fuzz_one_fn one[FUZZ_REPLAY_FILES_MAX];
    fuzz_init_fn init[FUZZ_REPLAY_FILES_MAX];
};

extern const fuzz_replay_target fuzz_replay_targets[];
extern const int fuzz_replay_target_count;
