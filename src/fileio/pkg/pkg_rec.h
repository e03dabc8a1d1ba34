// Package records: the table of contents of a package site (orvel.toc), a
// package description (.pkg) and the records of the installed-package
// database (orvel.trk), which share the package reader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Text read line by line: LF, CR LF or CR end a line; a line longer than
// 199 characters is cut to its first 199, tabs are blanks.
struct pkg_lines {
    std::string text;
    size_t pos = 0;
    // The next line into line: false at the end.
    bool next(std::string* line);
};
// The whole file into lines->text: 0, or 601 when it cannot be opened and
// 692 when it cannot be read (quiet).
int32_t pkg_lines_load(const char* path, pkg_lines* lines);

// One entry of a table of contents.
enum : int { TOC_DIR = 0, TOC_PKG = 1, TOC_LINK = 2 };
struct toc_entry {
    int kind = TOC_PKG;
    std::string link_name;  // links only
    std::string name;       // the directory, package or target
    std::string desc;
};
struct net_toc {
    int version = 1;
    std::vector<std::string> titles;  // at most 50; the first is the site's title
    std::vector<toc_entry> entries;   // at most 500
    bool off = false;                 // "OFF": the site is temporarily unavailable
};
// Parses a table of contents: 0; 610 after the message for a version the
// program does not understand. The lists stop silently at their limits and
// when the text pool (50,000 bytes) is full.
int32_t toc_parse(pkg_lines* lines, net_toc* toc);

// The platform words a "g" or "G" line is taken for.
inline constexpr char PKG_PLATFORM[] = "LINUX64";
inline constexpr char PKG_PLATFORM_CLASS[] = "zevor";

struct pkg_file {
    std::string name;    // local name (after installation: subdirectory/file)
    std::string remote;  // the name to fetch when it differs, else empty
    uint8_t kind = 1;    // 1 installation file, 0 ancillary file
    std::string tmp;     // the downloaded copy; empty when nothing is to be written
};
struct pkg_rec {
    int32_t version = 1;
    int32_t entry = 0;    // position in the database, from 1; 0 for a package file
    int32_t serial = -1;  // the "U" installation number
    std::string source;   // the site the package came from
    std::string name;     // the package file name with its extension
    std::string date;     // the installation date, "dd Mon yyyy"
    std::vector<pkg_file> files;
    std::vector<std::string> desc;  // the first is the title
    int32_t pool_used = 0;
};
inline constexpr int PKG_MAX_FILES = 100;
inline constexpr int PKG_MAX_DESC = 100;
inline constexpr int PKG_POOL = 8400;

// Whether a file name's extension is one kept along the ado-path (an "f"
// file that is an installation file).
using pkg_adofile_fn = int (*)(const char*);
// Reads one record: 0 after an "e" line, -1 at the end without one, or an
// rc after its message (610 version, 640 too long, 641 invalid or a file
// outside the package's folder, 601 a required file missing). In database
// mode the record is cleared first, the lines S, N, D and U are read and
// every "f" file is an installation file.
int32_t pkg_read(pkg_rec* rec, pkg_lines* lines, bool database, pkg_adofile_fn on_adopath);
// The number of a "v n" line: 0 when it is not a whole number above 0; a
// number too large for an int gives INT_MAX, above every known version.
int pkg_version(const std::string& line);
// Whether a file name of a package or of a database record stays inside
// the folder it is read for: relative, with no ".." step.
bool pkg_name_inside(const std::string& name);
// Adds a text to the record's pool count: false when it does not fit.
bool pkg_save(pkg_rec* rec, const std::string& text);
