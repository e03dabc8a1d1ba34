// The updater's front end: the installation it updates, update levels and
// their date-tracking files, the update site and its index, and the status
// report of update, update query and update from.
#pragma once
#include <cstdint>
#include <string>

// What the updater needs from the installation and from the layers above;
// the update command fills it before it calls in.
struct upd_env_t {
    std::string orvel;        // the installation directory ORVEL, ending in "/"
    std::string base;         // BASE, ending in "/"
    std::string app = "orvel";  // the running edition's application name
    bool results = true;      // output goes to the Results window (not a Viewer)
    bool batch = false;
    void (*discard)() = nullptr;  // unloads every program loaded from a file
    // The search path's rules: whether a file is a text file by its
    // extension, and the sub-folder it lives in ("style", "jar", or its
    // first character).
    int (*is_text)(const char* path) = nullptr;
    char* (*subdir_for)(const char* file, char* dst) = nullptr;
};
extern upd_env_t upd_env;

constexpr int UPD_RELEASE = 1420;
inline constexpr char UPD_EXE_LEVEL[] = "19 Dec 2017";  // this executable's level
inline constexpr char UPD_EXE_CLASS[] = "zevor";
inline constexpr char UPD_UTIL_CLASS[] = "linux64";
inline constexpr char UPD_GENCLASS[] = "LINUX64";
inline constexpr char UPD_PREF_GROUP[] = "set_w";

// ---- Levels ---------------------------------------------------------------------

// The level a date-tracking text holds (the first 80 bytes: tabs as blanks,
// up to the first line end, trimmed, the first word and, after a day of at
// most 2 bytes, the month and year words); empty when it is junk.
std::string upd_level_parse(const char* text, size_t n);
// The level of a date-tracking file (local or a URL); "(none)" when it
// cannot be opened.
std::string upd_level_read(const std::string& path);
// The day number of a level; 0 when it cannot be read.
double upd_level_day(const std::string& level);
// Writes level and "\n" into path (replacing it, mode 0664). 0 or 1.
int upd_level_write(const std::string& path, const std::string& level);
// Today as "05 Dec 2026".
std::string upd_today();

std::string upd_level_ado_installed();
std::string upd_level_util_installed(std::string* dir);
std::string upd_level_docs_installed(std::string* dir);
// The levels the update directory offers; each notes its preference.
std::string upd_level_ado_avail();
std::string upd_level_util_avail(const char* cls);
std::string upd_level_docs_avail();
std::string upd_level_exe_avail(const char* cls);

// ---- The site -------------------------------------------------------------------

// The maker's site and the official update directory (the maker's site
// followed by "/updates9/").
std::string upd_maker_site();
std::string upd_official_dir();
// The site and update directory of the last contact (the current site is
// the maker's until one succeeds; the update directory empty).
const std::string& upd_current_site();
const std::string& upd_current_dir();
// Back to the maker's site, no update directory known (a new session).
void upd_site_forget();
// A site as typed made usable: the quotes around it dropped, a local one made
// absolute with its tilde expanded; a URL refused unless allowed. 0, or 198.
int32_t upd_site_normalize(std::string* out, const std::string& text, bool allow_url);
// Reads the site's index orvel.upd and finds this release's update
// directory; an empty site means the current one. 0, or 610, 696, 9610 or
// the copy's code after the message (none when silent).
int32_t upd_site_contact(const std::string& site, bool silent);
// "SITE is not a valid update disk" (disk) or "... site".
void upd_err_invalid_site(const std::string& site, bool disk, bool silent);

// ---- Status ---------------------------------------------------------------------

// The levels of the current site reported (r() in the Results window), then
// the status after a query.
int32_t upd_query_report(bool with_class);
// The status: 0, 2100 after the incomplete-update note, or the break flag.
int32_t upd_status(bool after_query);
// update alone: the installed levels posted and the status.
int32_t upd_show_status(bool with_class);

// ---- Start-up -------------------------------------------------------------------

// The banner's numbered note that the site offered a newer ado level than
// the installed one (outside batch mode; notes is the number of notes
// printed so far).
void upd_startup_note(int* notes);
// The check every update_interval days at the end of start-up (not in
// batch mode, nor after -noup, nor with update_query off). The console
// answers the question before a check with "at the next launch", so with
// update_prompt on nothing is checked. 0 when nothing was done.
int32_t upd_startup_check();
