// The settings and the preference store at start-up: what the last session
// stored (with set ..., permanently, or on every change) is read back into
// the settings, and the confidence level is applied with its macro.
#pragma once
#include <cstdint>

// Apply the stored preferences, in this order, during start-up: the
// reloaded "set_w" values (before the output streams exist), the locale
// of the Unicode functions, and last the levels and the memory settings of
// the dataset store (engine_hooks.load_memory_settings).
void set_load_saved();
void set_load_locale();
void set_load_levels();
// The interface-text locale from the preferences into buf ("" the system's).
char* set_pref_locale_ui(char* buf, int size);
// Parses text as a confidence level; on success stores it in set_level and
// sets the global macro S_level to the text (engine_hooks.global_set). 0 or
// 198 (after the message).
int32_t set_level_apply(const char* text);

// A copy of the values of every setting the set and version commands
// change (the rows of the set table that hold a plain value, and the
// version), for a host that runs one session after another in one process
// (the fuzz targets) and must start each from the same settings. Restoring
// puts the values back as they were taken, without storing preferences,
// and gives the Results stream its width, page length and -more- mode
// again; settings that the dataset store or other subsystems keep are
// theirs to reset.
void set_snapshot_take();
void set_snapshot_restore();
