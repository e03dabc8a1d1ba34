// The version command and the version state.
//
// Programs declare the release of the command language they were written
// for; the engine then imitates that release wherever behaviour changed.
// The state itself is three settings (core/settings.h): set_version, the
// version in force (release x 100, tested by every version-dependent
// path); set_userversion, the version seen as the user's own, which
// follows set_version except while a program body runs; and
// ver_modern_missing, extended missing values kept apart in comparisons
// even under a release older than 8.
#pragma once
#include <cstdint>

struct cmd_ctx;

constexpr int16_t VER_ENGINE = 1420;               // this engine's release x 100
constexpr const char VER_BORN_DATE[] = "19 Dec 2017";  // its build date
constexpr int VER_BORN_YEAR = 2017, VER_BORN_MONTH = 12, VER_BORN_DAY = 19;

// version
// version #[, missing born(ddMONyyyy) user] [: command]
int32_t cmd_version(cmd_ctx& ctx);

// Runs the command after the ":" at the context's cursor under the version
// (the user version alone with user) and the modern-missing flag, then
// restores the state. The command's return code; 198 when no ":" comes next.
int32_t version_run_under(cmd_ctx& ctx, int16_t version, uint8_t modern_missing, int user);

// Prints a version: 14.0 for a whole release, else 9.25, 14.2.
void version_print(int16_t version);
// The note about the free update (to the version when not 0).
void version_update_note(int16_t version);

// A version number as typed: one or two digits, optionally "." and up to
// two more ("9" 900, "9.2" 920, "9.25" 925, "10." 10). 0 and the value,
// or 198 (nothing printed).
int32_t version_parse(const char* text, int16_t* out);

// A date written day, month name, year ("20Dec2017", "20 dec 2017"): 0
// with its parts, or 198.
int32_t version_date_parse(const char* text, int* year, int* month, int* day);
