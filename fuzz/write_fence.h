// A fence around the folders a target's commands may change. While armed,
// every write, rename, link or erase the process makes — through the file
// door or straight through the C library, whose calls this file takes over
// in the executable that links it — must land in one of the folders given
// (or below it), or be a temporary file of the engine's in its temporary
// folder; anything else aborts with the name on the standard error, so that
// the fuzzer keeps it as a finding instead of the call being refused and
// forgotten. Disarmed, the calls go through unchanged.
#pragma once
#include <string>
#include <vector>

// dirs: the folders that may change (absolute, existing); tmp: the
// engine's temporary folder.
void write_fence_arm(const std::vector<std::string>& dirs, const std::string& tmp);
void write_fence_disarm();
