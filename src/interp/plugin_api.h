/* The interface between Orvel and a plug-in: a shared library with the
 * suffix ".plugin" that a user registers with program define NAME, plugin.
 *
 * This header is C, so that a plug-in may be written in C or C++. A plug-in
 * exports:
 *
 *   int32_t pginit(orvel_plugin_api* api)
 *       called once when the library is loaded; it keeps api and returns
 *       the interface version it was written for, ORVEL_PLUGIN_VERSION
 *       (major in the low 16 bits, minor in the high 16 bits).
 *   int32_t pgcall(int32_t argc, char** argv)
 *       run by plugin call NAME [varlist] [if] [in] [, arguments]; each
 *       argument is one option's text as written (a quoted one without
 *       its quotes).
 *   int32_t pgmain(void)
 *       run when NAME is typed as a command.
 *   and any int32_t f(void) that plugin xeq NAME f runs.
 *
 * The result of an entry point is the command's return code. While an
 * entry point runs, the callbacks below see the varlist, if-condition and
 * range of its command line (an empty varlist and the whole dataset when
 * there were none).
 */
#ifndef ORVEL_PLUGIN_API_H
#define ORVEL_PLUGIN_API_H

#include <stdint.h>

#define ORVEL_PLUGIN_MAJOR 3
#define ORVEL_PLUGIN_MINOR 0
#define ORVEL_PLUGIN_VERSION_OF(major, minor) ((int32_t)(((uint32_t)(minor) << 16) | (uint16_t)(major)))
#define ORVEL_PLUGIN_VERSION ORVEL_PLUGIN_VERSION_OF(ORVEL_PLUGIN_MAJOR, ORVEL_PLUGIN_MINOR)

typedef struct orvel_plugin_api {
    /* Output: text (may hold several lines) in the results or as an error. */
    void (*display)(const char* text);
    void (*error)(const char* text);

    /* The command line's varlist and sample: the number of variables named,
     * the observations of the range (1-based, inclusive; 1 and N without
     * one), and whether an observation satisfies the if-condition. */
    int32_t (*nvars)(void);
    int32_t (*in_first)(void);
    int32_t (*in_last)(void);
    int32_t (*if_true)(int32_t obs);

    /* A numeric cell of the k-th variable named (1-based). 0, or 198 for a
     * variable or observation outside the list or a string variable. */
    int32_t (*data_get)(int32_t k, int32_t obs, double* value);
    int32_t (*data_put)(int32_t k, int32_t obs, double value);

    /* Named scalars and local macros of the calling program. 0, or 111 for
     * one that does not exist; macro_get cuts the text to size - 1 bytes. */
    int32_t (*scalar_get)(const char* name, double* value);
    int32_t (*scalar_set)(const char* name, double value);
    int32_t (*macro_get)(const char* name, char* dst, int32_t size);
    int32_t (*macro_set)(const char* name, const char* value);

    /* One line of the user's input into buffer (cut to size - 1 bytes);
     * nonzero when the line is empty. */
    int32_t (*input_line)(char* buffer, int32_t size);

    /* Nonzero when the user has asked for a Break: the plug-in should stop
     * and return 1. */
    int32_t (*poll_break)(void);

    /* The system missing value and its test (every missing value). */
    double missing;
    int32_t (*is_missing)(double x);
} orvel_plugin_api;

#endif
