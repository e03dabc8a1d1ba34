// The table of every name the set command knows.
//
// One row per name, in the order the set command tries them: rows are
// grouped by the first letter of the name, and within a letter the first
// row that matches a typed word wins (so "l" is level and "li" linesize).
// A name may have two rows under different conditions (seed, prefix).
//
// Each row says how the set command treats the name (its action: the
// command layer maps every action to its handler), and what query and c()
// need: the query group, how the value reads (switch, integer, keyword
// code, text ...), a pointer to the global that holds it, the default, the
// preference key and the c() name. set_value_text reads any row's current
// value the way query shows it.
#pragma once
#include <cstddef>
#include <cstdint>

// What the set command does with a name. The families: a switch with
// nothing after it; a switch, an integer or a keyword with permanently;
// switches and integers recorded on every change; the interface switches;
// names that do nothing. Then the settings with their own steps, and last
// the settings handed to other subsystems.
enum set_action : uint8_t {
    SET_A_SWITCH,
    SET_A_SWITCH_PERM,
    SET_A_SWITCH_ALWAYS,
    SET_A_SWITCH_LOOSE,  // the rest of the line is not examined
    SET_A_INT_PERM,
    SET_A_INT_ALWAYS,
    SET_A_KEYWORD_PERM,
    SET_A_UI_RECORDED,
    SET_A_UI_SILENT,
    SET_A_IRRELEVANT,
    SET_A_IRRELEVANT_OLD,

    SET_A_MORE,
    SET_A_DP,
    SET_A_LINESIZE,
    SET_A_PAGESIZE,
    SET_A_LEVEL,
    SET_A_FMT,
    SET_A_SHOW,
    SET_A_FVWRAP,
    SET_A_FVWRAPON,
    SET_A_FVLABEL,
    SET_A_LOGTYPE,
    SET_A_USECHARALIGNMENT,
    SET_A_LINEGAP,
    SET_A_SCROLLBUFSIZE,
    SET_A_REVENTRIES,
    SET_A_MAXDB,
    SET_A_GRAPHICS,
    SET_A_TEXTSIZE,
    SET_A_TRACE,
    SET_A_TRACEDEPTH,
    SET_A_TYPE,
    SET_A_PROCESSORS,
    SET_A_MAXVAR,
    SET_A_OBS,
    SET_A_OUTPUT,
    SET_A_VIRTUAL,
    SET_A_DISPLAY_OLD,  // display and log under version 6
    SET_A_CHARSET,
    SET_A_PROFILING,
    SET_A_POLLRATE,
    SET_A_LOCWINDOWSTR,
    SET_A_CURSCM,
    SET_A_FLAG,
    SET_A_TOL,

    SET_A_SCHEME,
    SET_A_COLOR,
    SET_A_RNG,
    SET_A_RNGSTATE,
    SET_A_SEED,
    SET_A_OLD_SEED,
    SET_A_SORTSEED,
    SET_A_LOCALE_UI,
    SET_A_LOCALE_FUNCTIONS,
    SET_A_JAVA_HEAPINIT,
    SET_A_JAVA_HEAPMAX,
    SET_A_JAVA_VMPATH,
    SET_A_HTTPPROXY,
    SET_A_HTTP_TEXT,
    SET_A_HTTP_SWITCH,
    SET_A_HTTPPROXYPORT,
    SET_A_TRELMLIBS,
    SET_A_MARGINS,
    SET_A_PREFIX,
    SET_A_OLD_PREFIX,
    SET_A_TRACEHILITE,
};

// When a row is tried.
enum set_cond : uint8_t {
    SET_COND_ALWAYS,
    SET_COND_BELOW_700,  // version below 7.00
    SET_COND_BELOW_800,
    SET_COND_BELOW_900,
    SET_COND_FROM_800,   // version 8.00 or later
    SET_COND_DEBUG,      // debug mode
    SET_COND_OLD_SEED,   // the old generator: version below 3.20 or user version at most 3.19
};

// The query group that shows a row.
enum set_group : uint8_t {
    SET_GROUP_NONE,
    SET_GROUP_MEMORY,
    SET_GROUP_OUTPUT,
    SET_GROUP_INTERFACE,
    SET_GROUP_GRAPHICS,
    SET_GROUP_EFFICIENCY,
    SET_GROUP_NETWORK,
    SET_GROUP_UPDATE,
    SET_GROUP_TRACE,
    SET_GROUP_TRELM,
    SET_GROUP_UNICODE,
    SET_GROUP_OTHER,
    SET_GROUP_DEBUG,
    SET_GROUP_JAVA,
    SET_GROUP_IRRELEVANT,  // names kept only to say they do nothing
};

// How the value reads.
enum set_val : uint8_t {
    SET_VAL_NONE,    // nothing to show (actions, irrelevant names)
    SET_VAL_SWITCH,  // uint8_t, "on" / "off"
    SET_VAL_INT,     // int32_t
    SET_VAL_CODE,    // int32_t shown by its word in the row's word table
    SET_VAL_CODE8,   // uint8_t shown by its word
    SET_VAL_REAL,    // double (the levels)
    SET_VAL_TEXT,    // char[]
    SET_VAL_LIST,    // char* (null reads as "")
    SET_VAL_UI,      // an interface switch; value points at its key text
    SET_VAL_SPECIAL, // read through the row's show function
    SET_VAL_STORE,   // a memory setting of the dataset store: its readers ask the store
};

// How "permanently" applies.
enum set_perm : uint8_t {
    SET_PERM_NO,       // refused (nothing may follow)
    SET_PERM_OPTION,   // stores the value when given
    SET_PERM_ALWAYS,   // every change is stored
    SET_PERM_IGNORED,  // accepted, no effect
};

// The preference groups.
constexpr const char* SET_PREF_GROUP = "set_w";
constexpr const char* SET_PREF_INTERNET = "internet";

// Row flags.
enum : uint8_t {
    SET_F_REQUIRED = 1,  // an unknown keyword gives "EXPECTED required" (100), not found-where (198)
    SET_F_MSG_CMD = 2,   // recorded message "({cmd}set NAME preference recorded)"
    SET_F_MSG_BF = 4,    // recorded message "({bf:set NAME} preference recorded)"
    SET_F_SECRET = 8,    // never shown (the proxy password)
};

// A keyword and its code; min 0 means the whole word must be typed.
struct set_word {
    const char* word;
    uint8_t min;
    int32_t code;
};

struct set_entry {
    const char* name;
    uint8_t min = 0;                  // minimum abbreviation; 0 the whole name
    uint8_t cond = SET_COND_ALWAYS;
    uint8_t group = SET_GROUP_NONE;
    uint8_t val = SET_VAL_NONE;
    uint8_t action = SET_A_IRRELEVANT;  // set_action
    void* value = nullptr;            // the global (see set_val)
    int32_t lo = 0, hi = 0;           // range of integers
    const set_word* words = nullptr;  // keyword table, ended by a null word
    const char* expected = nullptr;   // what an unknown word is reported against
    uint8_t perm = SET_PERM_NO;
    const char* key = nullptr;        // preference name, null when never stored
    const char* pref_group = nullptr; // null: "set_w"
    uint8_t reload = 0;               // read back at start-up
    uint8_t pref_text = 0;            // stored as a text
    const char* cname = nullptr;      // c() name, or null
    const char* dflt = nullptr;       // the default as query shows it
    char* (*show)(char* dst, size_t n) = nullptr;  // SET_VAL_SPECIAL
    size_t size = 0;                  // bytes of a text value
    uint8_t flags = 0;                // SET_F_ bits
};

// The whole table, in trial order.
const set_entry* set_table(size_t* count);
// The row the set command runs for the typed word (the trial of the
// word's letter, conditions applied), or null.
const set_entry* set_lookup(const char* word);
// The row of exactly that name: the first whose condition holds, else the
// first of that name; null when there is none.
const set_entry* set_find(const char* name);
// Whether the row's condition holds now.
bool set_available(const set_entry& e);
// The row's preference group ("set_w" unless the row says otherwise).
const char* set_pref_group_of(const set_entry& e);

// The current value as query shows it ("" for rows without a value and for
// the memory settings of the dataset store).
char* set_value_text(const set_entry& e, char* dst, size_t n);
// The word of a code in a word table, or null.
const char* set_word_of(const set_word* words, int32_t code);
