// The c() values: the read-only system values of the command language
// (c(version), c(pi), c(N), c(linesize), ...), looked up by their whole,
// case-sensitive name.
//
// A value is a number or a text. Constants, limits and the settings are
// read here; values that live in the layers above the core (the dataset's
// size, global macros, the system directories, the last command's time,
// the generators ...) come through cval_hooks, which those layers fill at
// start-up. An empty slot answers the value of an empty session (0, "",
// or the default the setting starts with).
//
// The extended macro functions :set and :log, which also read settings,
// live here too.
#pragma once
#include <cstddef>
#include <cstdint>

struct tok_cursor;

struct cval_hooks_t {
    // The current dataset.
    int64_t (*obs)() = nullptr;        // c(N)
    int64_t (*vars)() = nullptr;       // c(k): the variables less the internal "(e)"
    int64_t (*width)() = nullptr;      // bytes of one observation record
    int (*changed)() = nullptr;        // changed since last saved
    int64_t (*width_max)() = nullptr;  // the largest record width allowed (1048576)
    int64_t (*records_max)() = nullptr;  // the most records memory allows now, scratch record included
    int64_t (*vars_max)() = nullptr;   // the most variables (120)

    // The interpreter.
    const char* (*global)(const char* name) = nullptr;   // a global macro; null when undefined
    double (*rmsg_time)() = nullptr;                     // seconds the last command took
    int32_t (*capture_rc)() = nullptr;                   // _rc
    const char* (*sysdir)(const char* codeword) = nullptr;  // "PLUS" -> its directory
    // The date as "d Mon yyyy" or, with time_flag, the time as "hh:mm:ss"
    // (dst of at least 16 bytes).
    char* (*now_text)(char* dst, int time_flag) = nullptr;
    char* (*pwd)(char* dst, size_t n) = nullptr;         // empty slot: getcwd
    char* (*sortseed_text)() = nullptr;                  // new allocation (free()), or null

    // Subsystems that may not be there yet.
    double (*jitter_seed)() = nullptr;          // advances the jitter generator
    int32_t (*rng_version)(int gen) = nullptr;  // state version x 100 of 2 kiss32 / 3 mt64 (1400)
    int (*java_init)() = nullptr;               // the Java virtual machine has been created
    int32_t (*java_heap_used)() = nullptr;      // megabytes
    const char* (*java_classpath)() = nullptr;
    int (*graph_export_windowfont)() = nullptr;  // 1 when empty
    const char* (*log_name)() = nullptr;        // the open log ("" or null none)
    int (*log_on)() = nullptr;
};
extern cval_hooks_t cval_hooks;

// The edition's short name (c(flavor); c(flavor_real) is it in capitals).
constexpr const char* CVAL_FLAVOR = "Compact";
constexpr const char* CVAL_BORN_DATE = "19 Dec 2017";
constexpr const char* CVAL_COMPILE_NUMBER = "Compile number 431";

// 0 when name is no c() value, 1 with the number in *number, 2 with the
// text in *text (owned by the engine: a constant, a setting's buffer, or a
// shared scratch buffer that the next lookup overwrites). *text starts as
// "" and *number as 0.
int set_cval(const char* name, const char** text, double* number);
// The value as text: numbers by %18.0g for the version values and %11.0g
// otherwise, without surrounding blanks; unknown names give "". When size
// is the macro length (macrolen) the text is copied whole; otherwise a
// text longer than size - 1 is cut to size - 1 characters ending in "..".
char* set_cval_str(const char* name, char* dst, int32_t size);
// set_cval_str that also returns the kind (0 unknown, 1 number, 2 text)
// from the same single lookup.
int set_cval_text(const char* name, char* dst, int32_t size);

// Every name set_cval knows, sorted (for listings and tests).
const char* const* set_cval_names(size_t* count);

// The texts of the settings that several reporters share.
const char* set_rng_name(int32_t code);       // "default", "kiss32", "mt64", else "unknown"
const char* set_rng_state_text(int gen);      // "" without a generator
char* set_type_name(char* dst, size_t n);     // the default storage type's name

// The extended macro functions `:set NAME' and `:log [on]'. The cursor is
// at the word after the function's name; the result goes to dst (macrolen
// bytes). 0, or 198 after its message.
int32_t set_xmac_set(tok_cursor* cur, char* dst);
int32_t set_xmac_log(tok_cursor* cur, char* dst);
