/* A plug-in for the transcript tests: each argument of plugin call names
 * one exercise of the callback table. */
#include <cstdio>
#include <cstring>

#include "interp/plugin_api.h"

#define PG_EXPORT extern "C" __attribute__((visibility("default")))

static orvel_plugin_api* api;  // NOLINT: the table the engine hands over

#ifndef PG_NOINIT
PG_EXPORT int32_t pginit(orvel_plugin_api* table)
{
    api = table;
    return ORVEL_PLUGIN_VERSION_OF(PG_MAJOR, PG_MINOR);
}
#endif

PG_EXPORT int32_t pgmain(void)
{
    api->display("hello from the plug-in\n");
    return 0;
}

PG_EXPORT int32_t shout(void)
{
    api->display("HELLO\n");
    return 0;
}

/* Count and sum of each variable over the sample; r-style results in the
 * scalar pg_sum and the local pg_n (of the first variable). */
static int32_t sum(void)
{
    char line[200];
    int32_t k, obs;
    for (k = 1; k <= api->nvars(); ++k) {
        double total = 0, x;
        int32_t n = 0;
        for (obs = api->in_first(); obs <= api->in_last(); ++obs) {
            if (!api->if_true(obs)) continue;
            if (api->data_get(k, obs, &x)) return 198;
            if (api->is_missing(x)) continue;
            total += x;
            ++n;
        }
        snprintf(line, sizeof line, "variable %d: n = %d, sum = %g\n", (int)k, (int)n, total);
        api->display(line);
        if (k == 1) {
            char count[20];
            snprintf(count, sizeof count, "%d", (int)n);
            api->scalar_set("pg_sum", total);
            api->macro_set("pg_n", count);
        }
    }
    return 0;
}

/* Doubles the first variable over the sample; missing values stay. */
static int32_t twice(void)
{
    int32_t obs;
    double x;
    if (api->nvars() < 1) return 102;
    for (obs = api->in_first(); obs <= api->in_last(); ++obs) {
        if (!api->if_true(obs) || api->data_get(1, obs, &x)) continue;
        if (!api->is_missing(x) && api->data_put(1, obs, 2 * x)) return 198;
    }
    return 0;
}

PG_EXPORT int32_t pgcall(int32_t argc, char** argv)
{
    char line[400];
    int32_t i, rc = 0;
    if (argc == 0) api->display("no arguments\n");
    for (i = 0; i < argc && rc == 0; ++i) {
        const char* a = argv[i];
        if (strcmp(a, "sum") == 0) {
            rc = sum();
        } else if (strcmp(a, "twice") == 0) {
            rc = twice();
        } else if (strcmp(a, "input") == 0) {
            char text[100];
            int32_t empty = api->input_line(text, sizeof text);
            snprintf(line, sizeof line, "read [%s]%s\n", text, empty ? " (empty)" : "");
            api->display(line);
        } else if (strcmp(a, "macro") == 0) {
            char text[100];
            double s = 0;
            int32_t got = api->macro_get("pg_in", text, sizeof text);
            int32_t sc = api->scalar_get("pg_in", &s);
            snprintf(line, sizeof line, "local pg_in [%s] rc %d, scalar pg_in %g rc %d\n", text, (int)got, s, (int)sc);
            api->display(line);
        } else if (strcmp(a, "range") == 0) {
            double x;
            snprintf(line, sizeof line, "vars %d, obs %d to %d, cell rc %d %d\n", (int)api->nvars(),
                     (int)api->in_first(), (int)api->in_last(), (int)api->data_get(api->nvars() + 1, 1, &x),
                     (int)api->data_get(1, 0, &x));
            api->display(line);
        } else if (strcmp(a, "fail") == 0) {
            api->error("the plug-in failed\n");
            rc = 459;
        } else {
            snprintf(line, sizeof line, "argument %d: [%s]\n", (int)(i + 1), a);
            api->display(line);
        }
    }
    return rc;
}
