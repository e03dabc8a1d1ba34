// The table of built-in commands.
//
// Every built-in command is one row: its name, its minimum abbreviation,
// its flags and its handler. The layer that runs a command exports its rows
// as one table (interp_rows(), data_cmd_rows(), ...), and the dispatcher's
// table is built from those tables at start-up. The language's command
// words themselves, in the order the dispatcher tries them, are listed once
// here (cmd_table.cpp): a row whose name is not one of them, a name given a
// row twice, or a row without a handler is refused, so that a misspelt or
// forgotten registration shows at start-up rather than as a command that
// silently takes the program path. A word that no layer runs yet carries
// its abbreviation and flags in that list and takes the program path.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interp/exec/cmd_ctx.h"

using cmd_handler = int32_t (*)(cmd_ctx&);

// What a row's flags say. The version conditions compare the version
// setting (times 100); a row whose condition fails is passed over as if its
// name did not match.
enum cmd_flag : uint8_t {
    CMD_SKIP = 1,         // also recognised while a block is skipped
    CMD_BEFORE_V6 = 2,    // only under a version before 6.0
    CMD_FROM_V6 = 4,      // only under version 6.0 or later
    CMD_BEFORE_V8 = 8,    // only under a version before 8.0
    CMD_FROM_V8 = 16,     // only under version 8.0 or later
    CMD_BEFORE_V12 = 32,  // only under a version before 12.0
    CMD_INTERNAL = 64,    // only while the internal commands are switched on
    CMD_LINE_OK = 128,    // the line succeeds whatever the handler returns (capture keeps
                          // its command's code in _rc)
};

// Whether a command opens a file of the user's that its line names (after
// using, in saving(), as an argument): every such open goes through the
// file door, where a FIFO's wait, a stalled transfer and an endless stream
// end on a Break. The test of those Breaks lists the rows that say so.
enum cmd_file : uint8_t {
    CMD_READS = 1,   // reads the file
    CMD_WRITES = 2,  // writes it
};

struct cmd_row {
    const char* name;
    uint8_t min;    // the shortest abbreviation, in bytes
    uint8_t flags;  // cmd_flag bits
    cmd_handler fn;
    uint8_t file = 0;  // cmd_file bits
};

// The dispatcher's table: every command word in trial order, each with the
// row a layer gave it (or its own, for a word no layer runs yet), and the
// range of the table that each first byte selects.
struct exec_table {
    struct entry {
        cmd_row row;        // min 0: the word awaits a layer's row and matches nothing
        const char* owner;  // the layer that gave the row; null for the table's own
    };
    std::vector<entry> entries;
    int32_t chain_first[256];
    int32_t chain_end[256];
    // Numbers the state of the rows (a number no other state of any table
    // has had), so that a word's row found before a change is not taken
    // for the row it finds after.
    uint32_t generation = 0;
    exec_table();
};

// The table the dispatcher, the name resolver and the by prefix use.
extern exec_table cmd_builtins;

// Adds one layer's rows (owner names the layer in messages). A row that is
// refused leaves the table as it was and returns 1 with the reason in why.
int exec_table_add(exec_table& t, const char* owner, std::span<const cmd_row> rows, std::string* why);
// 0 when every word that awaits a layer's row has one; otherwise 1 and the
// first word without, in why. The program checks this once every layer has
// added its rows.
int exec_table_check_whole(const exec_table& t, std::string* why);
// The row the word selects, or null: the first entry of the word's chain
// that it abbreviates and whose flags allow it. In skip mode only the
// entries flagged CMD_SKIP count.
const cmd_row* exec_table_find(const exec_table& t, const char* word, bool skip_mode);
