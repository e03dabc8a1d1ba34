// The commands typed at the terminal, kept from one session to the next.
//
// One command a line, oldest first, in the user's data folder. Sessions
// that run side by side each add their own commands: a session reads what
// the file holds when it writes, adds what it typed since its last write
// and keeps the newest entries up to the bound. The file is replaced whole
// (a private temporary file in the same folder, renamed over it), so a
// reader never sees half of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// $XDG_DATA_HOME/orvel/history (an absolute XDG_DATA_HOME only), else
// ~/.local/share/orvel/history; "" when no home folder is known.
std::string history_file_path();

// The newest max entries of the file, oldest first; none when it cannot
// be read.
std::vector<std::string> history_file_read(const std::string& path, size_t max);

// Adds the entries to what the file holds now and keeps the newest max.
// Creates the folder (0700) when it is missing. 0, or 1 when the file
// could not be replaced (it is then unchanged).
int history_file_add(const std::string& path, const std::vector<std::string>& added, size_t max);
