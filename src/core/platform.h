// Small helpers over the operating system: where the program is installed,
// the user's standard folders, the running kernel's version, a read-only
// test for files, the file of a font, and three numeric helpers of the
// graph devices and statistical commands.
//
// Every helper reports failure by its result only; none prints. The only
// state is the cache of the installation folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Folders ---------------------------------------------------------------------

// The folder that holds the executable (from /proc/self/exe), with "/"
// appended; "" when it cannot be found. Found once and cached.
const std::string& util_bundle_folder();
// Copies util_bundle_folder into dst (size bytes). 0, or 1 when it is
// unavailable, shorter than 2 bytes or does not fit.
int util_bundle_folder_path(char* dst, size_t size);

// Folder type codes of util_find_folder.
constexpr uint32_t FOLDER_DOCS = 0x646f6373;  // 'docs': the user's Documents folder
constexpr uint32_t FOLDER_ASUP = 0x61737570;  // 'asup': the user's application data

// The path of a standard folder of the user into dst: Documents from
// $XDG_DOCUMENTS_DIR, the user-dirs.dirs file of the configuration folder,
// else ~/Documents; application data from $XDG_DATA_HOME, else
// ~/.local/share. When the user's home is unknown, the installation folder.
// A "/" is appended when the folder exists. With abbreviate, a leading home
// folder is written as "~". 0, or nonzero (-50 when the path does not fit,
// 1 for an unknown type or no folder at all).
int util_find_folder(char* dst, size_t size, uint32_t type, int abbreviate);
// util_find_folder for Documents, unabbreviated; true on success.
bool util_docs_folder(char* dst, size_t size);
// The program's folder for the user's data, in its "~" form, created when
// missing (a failure to create it is ignored). It is the folder that
// user_folder("XDG_DATA_HOME", ".local/share") names (core/user_files.h).
void util_app_support_dir(char* dst, size_t size);

// ---- System ----------------------------------------------------------------------

// The running kernel's release numbers (major.minor.third); each pointer
// may be null; parts that are absent are 0. Always 1.
int util_os_version(int* major, int* minor, int* third);
// True when the kernel's (major, minor) is at least the one given, compared
// in that order (6.0 is at least 5.15).
bool util_os_at_least(int major, int minor);
// Makes util_os_version read release instead of the kernel's (tests);
// null goes back to the kernel's.
void util_os_plant_release(const char* release);

// True when the file exists and cannot be opened for writing.
bool util_file_readonly(const char* path);
// The file of the font named name (a family, full or PostScript name) into
// dst; false when no installed font has that name or the path does not fit.
bool util_font_file_path(const char* name, char* dst, size_t size);

// ---- Numbers ---------------------------------------------------------------------

// The common failure exit of a statistical command that ran out of memory
// or was interrupted: frees the internal scratch matrices and returns 1
// when Break is set, else 950.
int32_t util_drop_scratch_rc();
// Sets value to 0 when |value| < 1e-15 and reference > 1e-15.
void util_snap_zero(double& value, const double& reference);
// a·b/c + 0.5, computed as ((a + a) × b / c + 1) × 0.5; the graph devices
// truncate it to the nearest pixel coordinate.
double util_scale_round(double a, double b, double c);
