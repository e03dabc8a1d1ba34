/* A plug-in for the transcript tests: each argument of plugin call names
 * one exercise of the slot table; run by its name it reads its own line. */
#include <cstdio>
#include <cstring>

#include "interp/plugin/plugin_api.h"

#define PG_EXPORT extern "C" __attribute__((visibility("default")))

static plugin_api* api;  // NOLINT: the table the engine hands over

#ifndef PG_NOINIT
PG_EXPORT int pginit(plugin_api* table)
{
    api = table;
    return ORVEL_PLUGIN_VERSION_OF(PG_MAJOR, PG_MINOR);
}
#endif

static char line[3000];  // NOLINT: one line of output at a time

static void say(void) { api->display_text(line); }

/* Run by name: "NAME" greets; "NAME tok M text" reads one token of the
 * rest of the line in mode M, then the rest word by word. */
PG_EXPORT int orvel_entry(void)
{
    char word[200], mode[20];
    api->next_token(word, 1);
    if (strcmp(word, "tok") != 0) {
        snprintf(line, sizeof line, "hello from the plug-in (interface %d.%d)\n", api->major, api->minor);
        say();
        return 0;
    }
    api->next_token(mode, 1);
    int m = 0;
    sscanf(mode, "%d", &m);
    api->next_token(word, m);
    snprintf(line, sizeof line, "mode %d: [%s]", m, word);
    say();
    while (*api->next_token(word, 1)) {
        snprintf(line, sizeof line, " [%s]", word);
        say();
    }
    api->display_text("\n");
    return 0;
}

PG_EXPORT int shout(void)
{
    api->display("{res}HELLO{txt}\n");
    return 0;
}

/* Count and sum of each variable over the sample; the first variable's in
 * the scalar pg_sum and the local pg_n. */
static int sum(void)
{
    for (int k = 1; k <= api->nvars(); ++k) {
        double total = 0, x;
        int n = 0;
        for (int obs = api->in_first(); obs <= api->in_last(); ++obs) {
            if (!api->if_true(obs)) continue;
            if (int rc = api->vdata(k, obs, &x)) return rc;
            if (api->is_missing(x)) continue;
            total += x;
            ++n;
        }
        snprintf(line, sizeof line, "variable %d: n = %d, sum = %g\n", k, n, total);
        say();
        if (k == 1) {
            char count[20];
            snprintf(count, sizeof count, "%d", n);
            api->scalar_save("pg_sum", total);
            api->macro_save("_pg_n", count);
        }
    }
    return 0;
}

/* Doubles the first variable over the sample; missing values stay. */
static int twice(void)
{
    double x;
    if (api->nvars() < 1) return 102;
    for (int obs = api->in_first(); obs <= api->in_last(); ++obs) {
        if (!api->if_true(obs) || api->vdata(1, obs, &x)) continue;
        if (!api->is_missing(x) && api->store(1, obs, 2 * x)) return 498;
    }
    return 0;
}

/* The checks of the data slots at the edges of the varlist and dataset. */
static int range(void)
{
    double x = 0;
    int n = api->nvars(), N = api->nobs();
    snprintf(line, sizeof line, "vars %d of %d, obs %d to %d of %d; vdata past the list %d, at obs 0 %d, store past N %d\n",
             n, api->nvar(), api->in_first(), api->in_last(), N, api->vdata(n + 1, 1, &x), api->vdata(1, 0, &x),
             api->store(1, N + 1, 1));
    say();
    double a = api->data(0, 1), b = api->data(1, N + 1), c = api->data(1, 1);
    snprintf(line, sizeof line, "data(0, 1) missing %d, data(1, N+1) missing %d, data(1, 1) = %g\n", api->is_missing(a),
             api->is_missing(b), c);
    say();
    return 0;
}

static int macros(void)
{
    char text[100];
    double s = 0;
    int got = api->macro_use("_pg_in", text, sizeof text);
    int sc = api->scalar_use("pg_in", &s);
    snprintf(line, sizeof line, "local pg_in [%s] rc %d, scalar pg_in %g rc %d\n", text, got, s, sc);
    say();
    char small[5];
    api->macro_use("_pg_in", small, sizeof small);
    snprintf(line, sizeof line, "cut to 5 bytes [%s]; no such local [%s]\n", small,
             (api->macro_use("_pg_none", text, sizeof text), text));
    say();
    double y = 7;
    snprintf(line, sizeof line,
             "macro_save 1x %d, _pg_out %d, pg_glob %d; scalar_use of a string %d, of none %d; scalar_save_ref %d; "
             "scalar_save 2bad %d\n",
             api->macro_save("1x", "no"), api->macro_save("_pg_out", "set by the plug-in"),
             api->macro_save("pg_glob", "a global"), api->scalar_use("pg_str", &s), api->scalar_use("pg_none", &s),
             api->scalar_save_ref("pg_ref", &y), api->scalar_save("2bad", 1));
    say();
    return 0;
}

/* Matrices: store a 2 x 3 block, read it back, look at A and S. */
static int matrices(void)
{
    const double data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int info[4];
    double x = 0, back[12];
    int rc = api->matrix_store("P", 0, data, 4, 1, 2, 1, 3);
    snprintf(line, sizeof line, "store P %d, kind 2 %d, bad name %d\n", rc, api->matrix_store("Q", 2, data, 4, 0, 1, 0, 1),
             api->matrix_store("1P", 0, data, 4, 0, 1, 0, 1));
    say();
    int rows = api->matrix_info("P", info);
    snprintf(line, sizeof line, "info P: rows %d, storage %d, %d x %d; rows %d cols %d of P, of none %d\n", rows, info[0],
             info[2], info[3], api->matrix_rows("P"), api->matrix_cols("P"), api->matrix_rows("nosuch"));
    say();
    memset(back, 0, sizeof back);
    int lr = api->matrix_load("P", back, 4);
    snprintf(line, sizeof line, "load P %d: %g %g %g / %g %g %g; into stride 2 %d\n", lr, back[0], back[1], back[2],
             back[4], back[5], back[6], api->matrix_load("P", back, 2));
    say();
    int r1 = api->matrix_el("A", 3, 1, &x), r2 = api->matrix_el("nosuch", 1, 1, &x), r3 = api->matrix_el("A", 2, 1, &x);
    snprintf(line, sizeof line, "matrix_el A[3,1] %d, nosuch %d, A[2,1] %d = %g\n", r1, r2, r3, x);
    say();
    double y = 0;
    api->matrix_el0("A", 0, 1, &y);
    api->matrix_el_raw("A", 1, 2, &x);
    snprintf(line, sizeof line, "matrix_el0 A(0,1) %g, raw A[1,2] %g, store_el A[3,3] %d\n", y, x,
             api->matrix_store_el("A", 3, 3, 0));
    say();
    /* S symmetric from the lower triangle of the block 1 2 / 5 6, then
     * element (1, 2) alone changed */
    int ss = api->matrix_store("S", 1, data, 4, 0, 1, 0, 1);
    api->matrix_info("S", info);
    int before = info[0];
    int sr = api->matrix_store_el("S", 1, 2, 99);
    api->matrix_info("S", info);
    snprintf(line, sizeof line, "store S %d, storage %d; store_el S[1,2] %d, storage %d\n", ss, before, sr, info[0]);
    say();
    return 0;
}

/* Strings: the first variable is str, the second strL. */
static int strings(void)
{
    char cell[2046];
    api->sdata(1, 1, cell);
    snprintf(line, sizeof line, "sdata: %d bytes; is_string %d %d %d, is_strl %d %d\n", (int)strlen(cell),
             api->is_string(1), api->is_string(2), api->is_string(3), api->is_strl(1), api->is_strl(2));
    say();
    char long_text[400];
    memset(long_text, 'z', 300);
    long_text[300] = 0;
    api->sstore(1, 2, long_text);
    char a[10], b[10], c[10];
    int rc = api->strl_read(9, 1, c, 3);
    int ra = api->strl_read(2, 1, a, 3), rb = api->strl_read(2, 1, b, 10);
    snprintf(line, sizeof line, "strl_read len 3 [%s] %d, len 10 [%s] %d; strl_len %d; binary %d; bad cell [%s] %d\n", a,
             ra, b, rb, api->strl_len(2, 1), api->is_binary(2, 1), c, rc);
    say();
    return 0;
}

/* The first variable's first cell, a binary strL: its bytes in hex. */
static int binary(void)
{
    char all[10], two[10];
    int n = api->strl_read(1, 1, all, 10), m = api->strl_read(1, 1, two, 2);
    snprintf(line, sizeof line, "binary %d, strl_len %d; read %d:", api->is_binary(1, 1), api->strl_len(1, 1), n);
    say();
    for (int i = 0; i < n; ++i) {
        snprintf(line, sizeof line, " %02x", (unsigned char)all[i]);
        say();
    }
    snprintf(line, sizeof line, "; with len 2 %d: %02x %02x\n", m, (unsigned char)two[0], (unsigned char)two[1]);
    say();
    return 0;
}

/* Values that are no number of the engine's, with the largest that is
 * and its negative, a bit pattern between two missing values, and .b:
 * value k goes to observation k of the first variable (store) and of
 * dataset variable 2 (store_raw), to column k of the 1 x n matrices O
 * (matrix_store), E (matrix_store_el) and R (matrix_store_el_raw), and
 * to the scalars pg_a<k> (scalar_save) and pg_b<k> (scalar_save_ref). */
static double from_bits(unsigned long long bits)
{
    double x;
    memcpy(&x, &bits, sizeof x);
    return x;
}

static int outside(void)
{
    const double huge = 1e308;
    const double v[] = {
        from_bits(0x7FF8000000000000ULL), /* NaN */
        huge * 10,                        /* +infinity */
        -huge * 10,                       /* -infinity */
        huge,                             /* past the largest number */
        -huge,
        from_bits(0x7FDFFFFFFFFFFFFFULL), /* the largest number itself */
        -from_bits(0x7FDFFFFFFFFFFFFFULL),
        from_bits(0x7FE0000000000001ULL), /* between . and .a */
        from_bits(0x7FE0020000000000ULL), /* .b */
    };
    const int n = (int)(sizeof v / sizeof v[0]);
    double zeros[16] = {0};
    int rc = 0;
    if (api->matrix_store("O", 0, v, n, 0, 0, 0, n - 1) || api->matrix_store("E", 0, zeros, n, 0, 0, 0, n - 1) ||
        api->matrix_store("R", 0, zeros, n, 0, 0, 0, n - 1))
        return 9999;
    for (int k = 1; k <= n && rc == 0; ++k) {
        char a[20], b[20];
        snprintf(a, sizeof a, "pg_a%d", k);
        snprintf(b, sizeof b, "pg_b%d", k);
        rc = api->store(1, k, v[k - 1]) || api->store_raw(2, k, v[k - 1]) ||
             api->matrix_store_el("E", 1, k, v[k - 1]) || api->matrix_store_el_raw("R", 1, k, v[k - 1]) ||
             api->scalar_save(a, v[k - 1]) || api->scalar_save_ref(b, &v[k - 1]);
    }
    return rc ? 9999 : 0;
}

/* sstore of the argument's text into the first variable at observation 1. */
static int put_text(const char* text)
{
    int rc = api->sstore(1, 1, text);
    snprintf(line, sizeof line, "sstore %d\n", rc);
    say();
    return rc;
}

/* The services that need no dataset. */
static int services(void)
{
    char f1[40], f2[40], name[40];
    api->format(f1, "%9.2f", 3.14159);
    api->format_vlab(f2, "%9.0g", "pg_lab", 1);
    strcpy(name, "  a_very_long_variable_name  ");
    api->abbrev(name, 8);
    snprintf(line, sizeof line, "format [%s], with label [%s], abbrev [%s], round %g, sqrt(-1) missing %d, pow %g, "
             "log(0) missing %d, exp(710) missing %d, matsize %d, missing %d, break %d\n",
             f1, f2, name, api->round(2.345, 0.01), api->is_missing(api->sqrt(-1)), api->pow(2, 10),
             api->is_missing(api->log(0)), api->is_missing(api->exp(710)), api->matsize, api->is_missing(api->missing),
             *api->break_flag);
    say();
    snprintf(line, sizeof line, "var_index of y %d, of nosuch %d (of %d variables)\n", api->var_index("y", 11),
             api->var_index("nosuch", 11), api->nvar());
    say();
    return 0;
}

PG_EXPORT int orvel_call(int argc, char* argv[])
{
    int rc = 0;
    snprintf(line, sizeof line, "argc %d\n", argc);
    say();
    for (int i = 0; i < argc && rc == 0; ++i) {
        const char* a = argv[i];
        if (strcmp(a, "sum") == 0) {
            rc = sum();
        } else if (strcmp(a, "twice") == 0) {
            rc = twice();
        } else if (strcmp(a, "range") == 0) {
            rc = range();
        } else if (strcmp(a, "macro") == 0) {
            rc = macros();
        } else if (strcmp(a, "matrix") == 0) {
            rc = matrices();
        } else if (strcmp(a, "strings") == 0) {
            rc = strings();
        } else if (strcmp(a, "binary") == 0) {
            rc = binary();
        } else if (strcmp(a, "outside") == 0) {
            rc = outside();
        } else if (strncmp(a, "text=", 5) == 0) {
            rc = put_text(a + 5);
        } else if (strcmp(a, "services") == 0) {
            rc = services();
        } else if (strcmp(a, "input") == 0) {
            char text[100];
            int empty = api->read_line(text, sizeof text);
            snprintf(line, sizeof line, "read [%s]%s\n", text, empty ? " (empty)" : "");
            say();
        } else if (strcmp(a, "fail") == 0) {
            api->display_error("the plug-in failed\n");
            rc = 459;
        } else {
            snprintf(line, sizeof line, "argument %d: [%s]\n", i + 1, a);
            say();
        }
    }
    return rc;
}
