// snapshot: numbered copies of the dataset with a label and a creation
// time, kept until erased or the end of the run.
//
//   snapshot save [, label(text)]
//   snapshot label # text
//   snapshot restore #        (also: snapshot use #)
//   snapshot list [_all | numlist]
//   snapshot erase _all | numlist
//
// Each copy is a dataset file in the temporary directory named after its
// number, with a header object (kind 58, named after the number) holding
// the data-changed counter, S_FN and S_FNDATE before the copy, the copy's
// time stamp and the label.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;

struct snapshot_header {
    int32_t changed = 0;
    std::string date;     // S_FNDATE before the snapshot
    std::string created;  // the time stamp the copy was written with
    std::string label;    // at most 320 characters
    std::string name;     // S_FN before the snapshot
};

constexpr int SNAPSHOT_LABEL_MAX = 320;

int32_t cmd_snapshot(cmd_ctx& ctx);

// Deletes snapshot files and headers: every one (all), as at the end of
// the run, and the next number goes back to 1.
void snapshot_erase(bool all);
// The header of snapshot number into out; 0, or 111 when it is missing
// (with "snapshot # not found" when report).
int32_t snapshot_header_read(snapshot_header* out, int32_t number, bool report);
// The next snapshot number (1 until the first save).
int32_t snapshot_next_number();
