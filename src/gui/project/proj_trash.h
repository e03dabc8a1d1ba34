// Moving a project's files to the desktop's Trash (through GIO, so that
// the Trash the file manager shows receives them and can put them back).
#pragma once
#include <string>

// True when the file went to the Trash; a failure leaves it where it is.
bool proj_trash_file(const std::string& path);
