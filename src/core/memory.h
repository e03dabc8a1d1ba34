// The allocation wrapper, the tracked start-up buffers and the generators
// of temporary file names and temporary variable/object names.
#pragma once
#include <cstdint>

extern int32_t matsize;
extern int32_t maxmaxvar;
extern int32_t conslen;   // length of the console line buffer
extern int32_t macrolen;  // length of the macro-expansion buffer

extern char tmpdir_path[4096];  // the temporary directory (set at start-up)
extern int32_t process_number;

// Blocks are released with free(). A request of 0 bytes yields a unique
// block of 1 byte; requests above MEM_ALLOC_MAX are refused (null).
constexpr int64_t MEM_ALLOC_MAX = int64_t(1) << 40;
void* mem_alloc(int64_t n);
void* mem_track_alloc(int64_t size, const char* name);
int mem_track_count();
void mem_tracks_reset();
void mem_tracks_report();

// ---- The fixed buffers of start-up -------------------------------------------
//
// Allocated once by mem_init_fixed, in this order: the syntax parser's
// variable list "vl_vr" (maxmaxvar + 1 numbers), the by prefix's variable
// list "by" (maxmaxvar + 1 16-bit numbers), the element records "vl_rcp"
// (maxmaxvar + 1 of 16 bytes), the macro-expansion buffer "macexp"
// (macrolen bytes), then the buffers of their owners (the console line and
// review buffer, the macro scratch pool, the keyboard queue "keyio", the
// Command pane's input), and last an untracked scratch buffer of the
// regular-expression functions. Null until then.
extern int32_t* mem_vl_vr;
extern int16_t* mem_by_vars;
extern unsigned char* mem_vl_rcp;
extern char* mem_macexp;
extern char* mem_regex_scratch;
constexpr int64_t MEM_REGEX_SCRATCH_SIZE = 1100010;

extern int64_t mem_fixed_total;    // bytes of the tracked buffers (the memory report)
extern int64_t mem_matsize_bytes;  // the matrix work space matsize allows

// Owners of fixed buffers in the layers above the core fill these at
// start-up; an empty slot is skipped. The console line comes through
// engine_hooks.console_alloc and the keyboard queue is the core's own.
struct mem_owner_hooks_t {
    int32_t (*class_init)() = nullptr;     // 0 or the class system's code
    void (*class_release)() = nullptr;
    int (*scratch_pool_alloc)() = nullptr;  // "achar"; 0 ok, 1 failure
    int (*cmdbuf_alloc)() = nullptr;        // "dmp_ibuf"; 0 ok, 1 failure
    void (*owners_free)() = nullptr;        // frees what the owners allocated
};
extern mem_owner_hooks_t mem_owner_hooks;

// The start-up memory: the class system, an empty object store, the fixed
// buffers and the matrix size test. 0, the class system's code, 5 (a buffer
// could not be had) or 6 (matsize refused).
int32_t mem_init_fixed();
// mem_init_fixed, and when it fails with other than the default sizes, an
// alert and a second try with the defaults.
int32_t mem_init_with_fallback();
void mem_set_defaults();  // matsize 100, maxmaxvar 120
// Whether n x (n + 11) doubles can be had; on success matsize becomes n.
// 0 or 1.
int mem_test_matsize(int32_t n);
void mem_free_fixed();

// "%s/S%c%05d." with the temporary directory, the letter and the process
// number, followed by six base-34 digits of counter. Returns the length of
// the prefix (everything before the digits).
int util_tmpfile_name(char* dst, int letter, int64_t counter);
int util_tmpfile_new(char* dst);
// Creates the named file exclusively (never through an existing file or
// link) with mode 0600; returns the open descriptor or -1.
int util_tmpfile_create(const char* path);
void util_tmpfiles_purge(int64_t mark);
int64_t util_tmpfile_counter();

int64_t util_tempname_new(char* dst);
int util_is_tempname_since(const char* name, int64_t mark);
int64_t util_tempname_counter();
