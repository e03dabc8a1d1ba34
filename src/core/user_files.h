// The files the program keeps for the user between sessions (preferences,
// command history): where they live and how they are replaced.
//
// A file is replaced whole: its new contents go to a private temporary file
// (0600) in the same folder, which is synced and renamed over the old one,
// so another session never reads half of it and a failed write leaves the
// old file as it was.
#pragma once

#include <string>

// The user's home folder: HOME, else the user database; "" when unknown.
std::string user_home();

// An XDG base folder: $<xdg_var> when that variable holds an absolute path,
// else ~/<home_rel>; "" when no home folder is known.
std::string user_xdg_base(const char* xdg_var, const char* home_rel);

// The name of the program's own folder inside a base folder.
constexpr const char* USER_FOLDER_LEAF = "orvel";

// The program's folder under an XDG base folder: user_xdg_base + "/orvel";
// "" when no home folder is known.
std::string user_folder(const char* xdg_var, const char* home_rel);

// Creates the folder and its missing parents (0700). False when it cannot,
// or when the path names something that is not a folder.
bool user_folder_make(const std::string& dir);

// Writes bytes to a new temporary file beside path (beside the file it
// leads to, when path is a link) and syncs it; *tmp is its name. 0, or 1
// with nothing left behind.
int user_file_stage(const std::string& path, const std::string& bytes, std::string* tmp);

// Renames the staged file over path (the file a link leads to; the link
// stays) with mode 0600 and syncs the folder. 0, or 1 when the rename
// failed (the staged file is then removed and path is unchanged).
int user_file_commit(const std::string& tmp, const std::string& path);
