// drop and keep remove variables or observations; count counts the
// observations that satisfy an if-condition and an in-range.
#pragma once
#include <cstdint>

// drop varlist | drop if exp [in range] | drop in range | drop _all, and
// the same for keep (keep true).
int32_t cmd_drop(bool keep);
// count [if exp] [in range]: prints and posts r(N).
int32_t cmd_count();

// Deletes (drop) or retains (keep) the observations the dispatcher's parse
// selects (in-range or by-group, and if-condition); under by the deletion
// waits for the last group, so every group sees the data as they were when
// the command began. Prints the deletion note. 0 or 1 on Break (nothing
// deleted then).
int32_t dm_drop_keep_obs(bool keep);

// Deletes every observation whose value of the byte variable var is not 0,
// keeping the order of the others; the variable stays. Prints nothing;
// advances the data-change counter when any went.
void dm_drop_flagged_obs(int32_t var);

// "(n observation[s] deleted)" at the text level, n with separators; also
// for 0.
void dm_note_obs_deleted(int64_t n);
