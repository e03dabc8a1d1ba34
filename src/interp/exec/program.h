// Stored programs of the command language: the program record, the
// program command (define, dir, list, drop), and the lookups by name and
// scope that the dispatcher, the executor, by and the loop commands use.
//
// A program is an object of kind OBJ_PROGRAM whose name is the program's
// name and whose user length is its number of stored lines. Its payload is
// a prog_rec, then a table of n + 1 line offsets (from the start of the
// payload; the last one is the end of the last line), then the lines. Each
// stored line is one byte with its indentation (the count of leading
// blanks, modulo 256), the text with runs of blanks outside double quotes
// squeezed to one and no trailing blank, and a NUL. When the line runs, its
// first byte becomes a blank.
//
// Scope: the programs an ado-file X defines besides X itself are scoped
// under X (subprograms of X, visible to lookups made within X); all others
// have an empty scope. Dropping X drops its subprograms with it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/strutil.h"

struct cmd_ctx;
struct tok_cursor;

struct prog_rec {
    int32_t ado_stamp;      // the load stamp when defined while a file was loaded, else 0
    int32_t last_use;       // the command counter when defined or last run
    uint8_t running;        // in use: never dropped
    uint8_t sortpreserve;
    uint8_t class_prog;     // defined in class mode
    uint8_t ret_class;      // 0 nclass, 1 rclass, 2 sclass, 3 eclass
    uint8_t byable;         // 0 no, 1 onecall, 2 recall, 3 recall without header
    uint8_t unused_;
    int16_t version;        // the version setting at definition (x 100)
    char scope[129];        // the program whose ado-file defined this one, or ""
    char properties[83];
};
static_assert(sizeof(prog_rec) == 228);
constexpr int32_t PROG_HEADER = 228;
constexpr int32_t PROG_MAX_LINES = 3500;
constexpr int32_t PROG_MAX_BYTES = 135600;  // bytes of stored lines

// A plug-in program: an object of kind OBJ_PLUGIN.
struct plugin_rec {
    int32_t ado_stamp;
    int32_t last_use;
    void* lib;              // the shared library's handle
    int16_t iface_major;
    int16_t iface_minor;
    uint8_t ret_class;      // always 1
    char path[PATH_MAX_ORVEL];
    char scope[132];
};
static_assert(sizeof(plugin_rec) == 5440);

// The line-offset table of a stored program and its stored line k (the
// indentation byte first).
inline int32_t* prog_line_offsets(void* prog)
{
    return reinterpret_cast<int32_t*>(static_cast<char*>(prog) + PROG_HEADER);
}
inline const int32_t* prog_line_offsets(const void* prog)
{
    return reinterpret_cast<const int32_t*>(static_cast<const char*>(prog) + PROG_HEADER);
}
inline const char* prog_line_text(const void* prog, int32_t k)
{
    return static_cast<const char*>(prog) + prog_line_offsets(prog)[k];
}
int32_t prog_line_count(const void* prog);

// The place of a program's line k in a table of n places (a power of two)
// that keeps lines from one pass of a loop to the next: a place the
// program's address chooses, then one place after another, so that no two
// lines fewer than n apart in one program ever take each other's place,
// wherever the program lies in memory.
inline size_t prog_line_place(const void* prog, int32_t k, size_t n)
{
    const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(prog) >> 4) * 0x9e3779b97f4a7c15u;
    return static_cast<size_t>((h >> 32) + static_cast<uint64_t>(static_cast<uint32_t>(k))) & (n - 1);
}

// Class mode: set by the class system while a class file loads; programs
// defined then are class programs (with an implicit version line, and a
// second definition is quietly ignored).
extern uint8_t prog_class_mode;
// The scope new definitions get: the file being loaded, else "".
const char* prog_def_scope();

// ---- Commands -----------------------------------------------------------------

// program [define] NAME [, options] | program dir | program list [names] |
// program drop names|_all|_allado
int32_t cmd_program(cmd_ctx& ctx);
// Reads the name and options of a definition from the cursor and stores
// the body that follows in the current source.
int32_t prog_define(tok_cursor* cur);
// Stores a program from the lines of the current source: up to a line
// whose first word is "end" or, given a first line outside class mode, the
// brace-delimited block that the first line opens (the form the loop
// commands store their bodies in). 0 or a return code; on failure nothing
// is stored.
int32_t prog_store(const char* name, int ret_class, int byable, int sortpreserve, const char* properties,
                   const char* first_line);
inline int32_t prog_define(const char* name, int ret_class, int byable, int sortpreserve, const char* properties,
                           const char* first_line)
{
    return prog_store(name, ret_class, byable, sortpreserve, properties, first_line);
}
// program list [names] and program drop names|_all|_allado, the names read
// from the cursor; program dir.
int32_t prog_list(tok_cursor* cur);
int32_t prog_dir();
int32_t prog_drop_cmd(tok_cursor* cur);
// Posts r(names): the class programs scoped under the class named at the cursor.
int32_t prog_class_members(tok_cursor* cur);

// One stored line as it is kept (see above) into out, at most room bytes:
// the bytes stored, or -1 when it does not fit.
int32_t prog_compress_line(const char* line, char* out, int32_t room);

// "program NAME already defined" at the error level; 110.
int32_t prog_err_defined(const char* name);

// ---- Lookups ------------------------------------------------------------------

// kinds: 1 programs, 2 plug-in programs, 3 either. The program of that
// name in scope, else the global one, else null.
void* prog_find(const char* name, const char* scope, int kinds);
// name != scope: the program name scoped under scope (found 1), or null
// with found telling whether the global program scope exists; name ==
// scope: the global program and whether it exists.
void* prog_find_scoped(const char* name, const char* scope, int* found);
// The byable setting of the program in the current scope; 9 when none.
int prog_byable(const char* name);
inline int prog_by_kind(const char* name) { return prog_byable(name); }
// Whether the program in the current scope was declared sortpreserve.
bool prog_sortpreserve(const char* name);
// Whether the program or plug-in prog is the global program name or one
// scoped under it (the family that is dropped together).
bool prog_in_family(const void* prog, const char* name);
// scope.name for a subprogram, else the name (dst of 259 bytes).
char* prog_full_name(const void* prog, char* dst);

// Drops the global program or plug-in name with everything scoped under
// it; 1 dropped, 0 not (none, or it or one of its subprograms is running).
int prog_drop(const char* name);
// The same without the running test's answer: always 0 (the class system).
int prog_drop_scope(const char* name);

// ---- Running --------------------------------------------------------------------

// The execution context calls these around a program's lines: enter finds
// the program named cmd_word (under the caller's scope), marks it running,
// takes its version, result class and byable setting, and makes its scope
// (or its own name) the current namespace; leave puts the running flag and
// those settings back.
void prog_run_enter();
void prog_run_leave();
extern uint8_t prog_run_class;   // result class of the running program
// The same, for code that runs outside any command's context (a handler
// reads ctx.run_class).
uint8_t interp_run_class();
// The ado-file whose programs are running (or which is being loaded), or ""
// at the top level and in programs defined outside files: the matrix
// language keeps the functions such a file defines private to it.
extern char prog_namespace[129];
extern uint8_t prog_run_byable;  // byable setting of the running program

// The store tells the program layer that an object goes away.
void prog_free_notify(void* payload);

