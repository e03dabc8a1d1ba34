// Running a word that is neither built in nor in memory: the ado-file of
// that name, found along the search path, and the cache of programs loaded
// from files.
//
// A load runs in the middle of another command, so the interpreter's state
// (the line, the cursor, the command word, the scope) is kept in a named
// object of kind OBJ_COMMAND_BUFFER per nesting level while the file runs,
// and put back afterwards. Programs defined by a load carry its stamp (the
// command counter when it began); after each load the programs with a
// stamp are trimmed to the adosize setting (kilobytes) by dropping the
// least recently used ones, never those of the load just finished and
// never a running one.
#pragma once
#include <cstdint>

struct tok_cursor;

extern int32_t autoload_depth;      // loads in progress
extern int32_t prog_load_stamp;     // cmd_counter when the current load began; 0 outside loads
extern uint8_t prog_loading_class;  // the current load is of a class file
extern uint8_t autoload_outside;    // 0 while the loader runs a file

// Loads word.ext ("ado" from the dispatcher, "class" from the class
// system); with must_define, checks that it defined the program word.
// 0, or 199 with its message, or the file's own code.
int32_t exec_autoload(const char* word, const char* ext, int must_define);

bool interp_state_push(tok_cursor* cursor, int32_t level, int class_load, const char* path);
bool interp_state_pop(tok_cursor* cursor, int32_t level);

// Trims the programs loaded from files to the adosize setting; the
// programs of load stamp keep are never dropped.
void prog_cache_trim(int32_t keep);
// Drops every program loaded from a file that is not running.
void prog_discard_all();
