// The entry points libFuzzer calls in the replay executable (replay.h):
// they hand on to the target ORVEL_FUZZ_TARGET names, so that
//
//     ORVEL_FUZZ_TARGET=dta fuzz_replay -runs=0 fuzz/corpus/dta
//
// runs every input of the corpus through the dta target as fuzz_dta would.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "replay.h"

namespace {
fuzz_one_fn chosen_one = nullptr;

const fuzz_replay_target* find_target(const char* name)
{
    for (int i = 0; i < fuzz_replay_target_count; ++i)
        if (name && strcmp(fuzz_replay_targets[i].name, name) == 0) return &fuzz_replay_targets[i];
    return nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* name = getenv("ORVEL_FUZZ_TARGET");
    const fuzz_replay_target* t = find_target(name);
    if (!t) {
        fprintf(stderr, "fuzz_replay: ORVEL_FUZZ_TARGET names no target (%s); the targets are:",
                name ? name : "unset");
        for (int i = 0; i < fuzz_replay_target_count; ++i) fprintf(stderr, " %s", fuzz_replay_targets[i].name);
        fprintf(stderr, "\n");
        exit(2);
    }
    for (fuzz_one_fn one : t->one) {
        if (!one) continue;
        if (chosen_one) {
            fprintf(stderr, "fuzz_replay: target %s has two entry points\n", t->name);
            exit(2);
        }
        chosen_one = one;
    }
    if (!chosen_one) {
        fprintf(stderr, "fuzz_replay: target %s has no entry point\n", t->name);
        exit(2);
    }
    for (fuzz_init_fn init : t->init)
        if (init) init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return chosen_one(data, size); }
