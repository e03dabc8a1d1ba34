/* The binary interface between Orvel and a plug-in: a shared library with
 * the suffix ".plugin" that a user registers with program define NAME,
 * plugin.
 *
 * This header is C, so that a plug-in may be written in C or C++. A plug-in
 * exports:
 *
 *   int pginit(plugin_api* table)
 *       called once when the library is loaded; it keeps table and returns
 *       the interface version it was written for (ORVEL_PLUGIN_VERSION, or
 *       ORVEL_PLUGIN_VERSION_OF(major, minor): major in the low 16 bits,
 *       minor in the high 16 bits). The table's slots are written afresh
 *       before every entry point runs: read them only while one runs.
 *   int orvel_entry(void)
 *       run when NAME is typed as a command; the rest of the line is left
 *       for next_token.
 *   int orvel_call(int argc, char* argv[])
 *       run by plugin call NAME [varlist] [if] [in] [, arguments]; each
 *       argument is one option's text as written (a quoted one without its
 *       quotes).
 *   and any int f(void) that plugin xeq NAME f runs.
 *
 * The result of an entry point is the command's return code. "pos" is a
 * 1-based position in the command's varlist, "var" a 1-based variable of
 * the dataset, "obs" a 1-based observation. Every slot is 8 bytes wide and
 * none may move: plug-ins built against an older table rely on each
 * offset.
 */
#ifndef ORVEL_PLUGIN_API_H
#define ORVEL_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#define ORVEL_PLUGIN_MAJOR 3
#define ORVEL_PLUGIN_MINOR 0
#define ORVEL_PLUGIN_VERSION_OF(major, minor) ((int32_t)(((uint32_t)(uint16_t)(minor) << 16) | (uint16_t)(major)))
#define ORVEL_PLUGIN_VERSION ORVEL_PLUGIN_VERSION_OF(ORVEL_PLUGIN_MAJOR, ORVEL_PLUGIN_MINOR)

typedef struct plugin_api {
    /* Output at the current level: ovtx markup, plain text, the stream's
     * flush, the level itself (0 results, 1 text, 2 notes, 3 errors). The
     * printing slots return the break flag. */
    int32_t (*display)(const char* text);
    int32_t (*display_text)(const char* text);
    void (*flush)(void);
    void (*set_level)(char level);
    /* One line of console input into dst (at most size - 1 bytes); 1 when
     * the line is empty. */
    int32_t (*read_line)(char* dst, int32_t size);
    /* Keep the interface alive: poll runs an event pass every 100th call,
     * poll_now at once; both return the break flag. */
    int32_t (*poll)(void);
    int32_t (*poll_now)(void);
    /* x by a display format (with the label of x in set vlab); dst. */
    char* (*format)(char* dst, const char* fmt, double x);
    char* (*format_vlab)(char* dst, const char* fmt, const char* vlab, double x);
    /* The next token of the command line: mode 1 the ordinary delimiters,
     * 2 only quotes, ; , < > ( ) = [ ] { } |, 3 mode 1 less - and +. */
    char* (*next_token)(char* dst, int32_t mode);
    /* Macros ("_name" a local of the caller, else a global; "" deletes)
     * and numeric scalars. 198 for an invalid name. */
    int32_t (*macro_save)(const char* name, const char* text);
    int32_t (*macro_use)(const char* name, char* dst, int32_t size);
    int32_t (*scalar_use)(const char* name, double* out);
    int32_t (*scalar_save_ref)(const char* name, const double* x);
    /* Matrices: kind 0 dense, 1 symmetric; rows r0..r1, columns c0..c1
     * (from 0) of data, rows stride doubles apart. */
    int32_t (*matrix_store)(const char* name, int32_t kind, const double* data, int32_t stride, int32_t r0,
                            int32_t r1, int32_t c0, int32_t c1);
    int32_t (*matrix_load)(const char* name, double* dst, int32_t stride);
    int32_t (*matrix_info)(const char* name, int32_t info[4]);
    int32_t (*matrix_el0)(const char* name, int32_t i, int32_t j, double* out);
    int32_t matsize;
    int32_t matsize_unused;
    /* The dataset by variable: no checks; data gives . outside 1..K, 1..N. */
    double (*data_raw)(int32_t var, int32_t obs);
    double (*data)(int32_t var, int32_t obs);
    int32_t (*nobs)(void);
    int32_t (*nvar)(void);
    double missing;
    int32_t (*is_missing)(double x);
    /* The variable a name means (1-based), or a negative code. */
    int32_t (*var_index)(const char* name, int32_t mode);
    int32_t (*is_string)(int32_t pos);
    char* (*abbrev)(char* text, double n);
    int32_t* break_flag;
    double (*round)(double x, double unit);
    double (*sqrt)(double x);
    double (*pow)(double x, double y);
    double (*log)(double x);
    double (*exp)(double x);
    double (*uniform)(void);
    int32_t (*store_raw)(int32_t var, int32_t obs, double x);
    /* The command's varlist, if-condition and in range. */
    int32_t (*store)(int32_t pos, int32_t obs, double x);
    int32_t (*sstore)(int32_t pos, int32_t obs, const char* text);
    int32_t (*if_true)(int32_t obs);
    int32_t (*in_first)(void);
    int32_t (*in_last)(void);
    int32_t (*nvars)(void);
    int32_t (*display_error)(const char* text);
    /* Elements counted from 1: 111 no such matrix, 498 sparse, 503 out of
     * range; the raw forms check nothing. */
    int32_t (*matrix_el)(const char* name, int32_t i, int32_t j, double* out);
    int32_t (*matrix_store_el)(const char* name, int32_t i, int32_t j, double x);
    int32_t (*matrix_el_raw)(const char* name, int32_t i, int32_t j, double* out);
    int32_t (*matrix_store_el_raw)(const char* name, int32_t i, int32_t j, double x);
    int32_t (*vdata)(int32_t pos, int32_t obs, double* out);
    int32_t (*vdata_raw)(int32_t pos, int32_t obs, double* out);
    int32_t (*matrix_cols)(const char* name);
    int32_t (*matrix_rows)(const char* name);
    int32_t (*scalar_save)(const char* name, double x);
    /* A string cell into dst, which holds 245 bytes (interfaces 1 and 2)
     * or 2046 (3). */
    int32_t (*sdata)(int32_t pos, int32_t obs, char* dst);
    int16_t major;
    int16_t minor;
    int32_t version_unused;
    /* Long strings: the cell is strL, holds binary bytes, its length, and
     * its content into dst (len bytes at most; a text ends in NUL). */
    int32_t (*is_strl)(int32_t pos);
    int32_t (*is_binary)(int32_t pos, int32_t obs);
    int32_t (*strl_len)(int32_t pos, int32_t obs);
    int32_t (*strl_read)(int32_t pos, int32_t obs, char* dst, int32_t len);
} plugin_api;

#ifdef __cplusplus
#define ORVEL_PLUGIN_ASSERT(cond, what) static_assert(cond, what)
#else
#define ORVEL_PLUGIN_ASSERT(cond, what) _Static_assert(cond, what)
#endif
#define ORVEL_PLUGIN_AT(field, offset) ORVEL_PLUGIN_ASSERT(offsetof(plugin_api, field) == (offset), #field " moved")
ORVEL_PLUGIN_AT(display, 0x000);
ORVEL_PLUGIN_AT(display_text, 0x008);
ORVEL_PLUGIN_AT(flush, 0x010);
ORVEL_PLUGIN_AT(set_level, 0x018);
ORVEL_PLUGIN_AT(read_line, 0x020);
ORVEL_PLUGIN_AT(poll, 0x028);
ORVEL_PLUGIN_AT(poll_now, 0x030);
ORVEL_PLUGIN_AT(format, 0x038);
ORVEL_PLUGIN_AT(format_vlab, 0x040);
ORVEL_PLUGIN_AT(next_token, 0x048);
ORVEL_PLUGIN_AT(macro_save, 0x050);
ORVEL_PLUGIN_AT(macro_use, 0x058);
ORVEL_PLUGIN_AT(scalar_use, 0x060);
ORVEL_PLUGIN_AT(scalar_save_ref, 0x068);
ORVEL_PLUGIN_AT(matrix_store, 0x070);
ORVEL_PLUGIN_AT(matrix_load, 0x078);
ORVEL_PLUGIN_AT(matrix_info, 0x080);
ORVEL_PLUGIN_AT(matrix_el0, 0x088);
ORVEL_PLUGIN_AT(matsize, 0x090);
ORVEL_PLUGIN_AT(data_raw, 0x098);
ORVEL_PLUGIN_AT(data, 0x0a0);
ORVEL_PLUGIN_AT(nobs, 0x0a8);
ORVEL_PLUGIN_AT(nvar, 0x0b0);
ORVEL_PLUGIN_AT(missing, 0x0b8);
ORVEL_PLUGIN_AT(is_missing, 0x0c0);
ORVEL_PLUGIN_AT(var_index, 0x0c8);
ORVEL_PLUGIN_AT(is_string, 0x0d0);
ORVEL_PLUGIN_AT(abbrev, 0x0d8);
ORVEL_PLUGIN_AT(break_flag, 0x0e0);
ORVEL_PLUGIN_AT(round, 0x0e8);
ORVEL_PLUGIN_AT(sqrt, 0x0f0);
ORVEL_PLUGIN_AT(pow, 0x0f8);
ORVEL_PLUGIN_AT(log, 0x100);
ORVEL_PLUGIN_AT(exp, 0x108);
ORVEL_PLUGIN_AT(uniform, 0x110);
ORVEL_PLUGIN_AT(store_raw, 0x118);
ORVEL_PLUGIN_AT(store, 0x120);
ORVEL_PLUGIN_AT(sstore, 0x128);
ORVEL_PLUGIN_AT(if_true, 0x130);
ORVEL_PLUGIN_AT(in_first, 0x138);
ORVEL_PLUGIN_AT(in_last, 0x140);
ORVEL_PLUGIN_AT(nvars, 0x148);
ORVEL_PLUGIN_AT(display_error, 0x150);
ORVEL_PLUGIN_AT(matrix_el, 0x158);
ORVEL_PLUGIN_AT(matrix_store_el, 0x160);
ORVEL_PLUGIN_AT(matrix_el_raw, 0x168);
ORVEL_PLUGIN_AT(matrix_store_el_raw, 0x170);
ORVEL_PLUGIN_AT(vdata, 0x178);
ORVEL_PLUGIN_AT(vdata_raw, 0x180);
ORVEL_PLUGIN_AT(matrix_cols, 0x188);
ORVEL_PLUGIN_AT(matrix_rows, 0x190);
ORVEL_PLUGIN_AT(scalar_save, 0x198);
ORVEL_PLUGIN_AT(sdata, 0x1a0);
ORVEL_PLUGIN_AT(major, 0x1a8);
ORVEL_PLUGIN_AT(minor, 0x1aa);
ORVEL_PLUGIN_AT(is_strl, 0x1b0);
ORVEL_PLUGIN_AT(is_binary, 0x1b8);
ORVEL_PLUGIN_AT(strl_len, 0x1c0);
ORVEL_PLUGIN_AT(strl_read, 0x1c8);
ORVEL_PLUGIN_ASSERT(sizeof(plugin_api) == 464, "the table is 58 slots of 8 bytes");
#undef ORVEL_PLUGIN_AT
#undef ORVEL_PLUGIN_ASSERT

#endif
