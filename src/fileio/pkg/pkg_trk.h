// The installed-package database of a directory: "orvel.trk", never edited
// in place. A change is written to "next.trk" and renamed over it, the
// version before kept as "backup.trk"; a failure at any step leaves
// "orvel.trk" as it was.
#pragma once
#include <cstdint>
#include <string>

#include "fileio/pkg/pkg_rec.h"

// The database file of dir (dir ends in "/" or not).
std::string trk_path(const std::string& dir, const char* file = "orvel.trk");
// The database of dir read whole and positioned at its first record (the
// header ends at the first empty line): pkg_lines_load's 0, 601 or 692.
int32_t trk_lines_load(const std::string& dir, pkg_lines* lines);
// Creates a database file holding only the header with serial: 0, or 603
// / 699 after the file door's message.
int32_t trk_write_header(const std::string& path, int32_t serial);
// The lines of one record; the installation files are written with their
// names as the record holds them (subdirectory/file once installed).
std::string trk_record_text(const pkg_rec& rec);
// Renames from to to by a hard link and the removal of from (remove_first:
// an existing to is removed first). 0, or 699 after "could not rename"
// when report is set.
int32_t trk_rename(const std::string& from, const std::string& to, bool remove_first, bool report);
// The installation number trk_add would give next: 1 without a database,
// -1 when the database cannot be read.
int32_t trk_next_serial(const std::string& dir);
// Appends rec to the database of dir, giving it the next installation
// number (rec->serial). 0, 1 after Break, or the rc after its message.
int32_t trk_add(const std::string& dir, pkg_rec* rec);
// Removes the n-th record (from 1) from the database of dir, keeping the
// serial. 0, or the rc after its message.
int32_t trk_remove(const std::string& dir, int32_t n);
