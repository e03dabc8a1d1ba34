// The files an installer keeps beside an installed file while it changes a
// package tree, and their reclaim after a process that ended midway.
//
// Each is named path "." kind "." number "." owner "." six letters or
// digits, the owner as temp_owner_tag gives it:
// - "ovnew": the new copy, not yet in place (it goes).
// - "ovold": the file a new copy replaced (a hard link of it), kept until
//   the package list names the installation; number: the installation
//   number the list gives it.
// - "ovadd": an empty marker of a file that was not there before, holding
//   the new copy's device and inode; number as for ovold.
// - "ovdel": a file an uninstall set aside, kept until the list no longer
//   names its package; number: that package's installation number.
// A number of 0 marks files copied with no list (net get).
//
// The installed tree and its list then agree however far the process got:
// an installation the list names is finished (the old copies go), one it
// does not name is undone (the old copies come back, the files it added
// go); a set-aside file whose package is still listed comes back, one
// whose package is no longer listed goes.
#pragma once
#include <cstdint>
#include <string>

// Creates an empty file beside path for kind and number, exclusively: its
// name, or "" when none could be made.
std::string pkg_aside_new(const std::string& path, const char* kind, int32_t number);
// Creates the ovadd marker for a file to be made at path from the new copy
// staged: its name, or "".
std::string pkg_aside_mark(const std::string& path, const std::string& staged, int32_t number);
// Links path to a fresh name of kind (path stays where it is): the name,
// or "" when that failed.
std::string pkg_aside_link(const std::string& path, const char* kind, int32_t number);
// Moves path to a fresh name of kind: the name, or "" when that failed
// (path is then where it was).
std::string pkg_aside_move(const std::string& path, const char* kind, int32_t number);

// Finishes or undoes what processes that no longer run left in the package
// tree dir (dir, and its folders one level down with folders set), against
// the package list dir/orvel.trk. The files of a process that runs, or of another machine,
// are never touched; nor is a file of a numbered kind when the list
// cannot be read.
void pkg_reclaim(const std::string& dir, bool folders = true);
