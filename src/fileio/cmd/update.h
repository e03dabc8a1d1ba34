// The update command: the status of the installation's update levels,
// update query and update from, update all and the single stages.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_update(cmd_ctx& ctx);
// The updater's part of start-up: the banner's note and the periodic check.
void update_startup_note(int* notes);
int32_t update_startup_check();
// An update link followed in a Viewer: the update command run on text (the
// words after update) into the page, its code shown after a failure, and
// the way back. The break flag.
int upd_run_in_viewer(const char* text);
