/*
 * Reads the _s57 command line and hands the work to the s57_ functions. cmd__s57 picks sortvar0,
 * strL or ufile by the first word, and strL and ufile pick their own subcommand by the next. The
 * argument readers take words from the shared cursor in turn, so the order of the calls is the
 * order of the arguments on the line. A reader that fails prints its own message in most cases and
 * returns a nonzero code, which ends the subcommand before its s57_ function is called.
 */
#include "data/cmd/s57_cmd.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/s57.h"
#include "interp/exec/cmd_ctx.h"

namespace {

// One above the smallest int32_t, so the accepted range is symmetric around zero.
constexpr int32_t INT_BOT = -2147483647;
constexpr int32_t INT_TOP = 2147483647;
constexpr int32_t OBS_TOP = 2147483620;
constexpr int WRITE_MAX = 9999;

// Returns 198 so that a caller can print the message and leave in one statement.
int32_t s57_fail(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    out_text("\n");
    return 198;
}

// ---- Argument readers -----------------------------------------------------

int32_t s57_getdouble(tok_cursor& cur, double* x)
{
    // The text of t is used in the message below before anything else is read from the cursor.
    const char* t = tok_next(&cur, tok_delims_value);
    if (!t[0]) return s57_fail("s57_getdouble: nothing found");
    if (syn_str_to_num(t, x, 1)) {
        out_level_scope lv(OUT_ERROR);
        out_text("\"");
        out_text(t);
        out_text("\":  not number\n");
        return 198;
    }
    return 0;
}

// Reads a number as a double and converts it after the range check. The conversion drops the
// fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
int32_t s75_getnint(tok_cursor& cur, int32_t* n)
{
    double x;
    if (int32_t rc = s57_getdouble(cur, &x)) return rc;
    // Written as a negated "in range" test so that a NaN, for which both comparisons are false, is
    // refused too. The check must precede the cast, which is undefined for values that do not fit.
    if (!(x >= INT_BOT && x <= INT_TOP)) return s57_fail("s75_getnint: out of range");
    *n = static_cast<int32_t>(x);
    return 0;
}

// Differs from s75_getnint in its upper limit, OBS_TOP, which is a little below the largest
// int32_t.
int32_t s75_getObsctr(tok_cursor& cur, int32_t* n)
{
    double x;
    if (int32_t rc = s57_getdouble(cur, &x)) return rc;
    if (!(x >= INT_BOT && x <= OBS_TOP)) return s57_fail("s75_getObsctr: out of [bot, top] range");
    *n = static_cast<int32_t>(x);
    return 0;
}

// The next word or quoted string (its leading quote removed), shorter than
// size bytes.
int32_t s57_getstring(tok_cursor& cur, char* dst, size_t size)
{
    std::vector<char> scratch;
    try {
        // The word is read without regard to size, so the buffer is sized from macrolen, with at
        // least two bytes when macrolen is not positive. Only afterwards is the length compared
        // with what the caller can hold.
        scratch.resize(static_cast<size_t>(macrolen > 0 ? macrolen : 1) + 1);
    } catch (...) {
        return 9710;
    }
    tok_next_into(&cur, scratch.data(), tok_delims_word, 0, 0);
    const char* t = scratch.data();
    // Tests for a missing word before the quote is removed, so a token that is only a quote yields
    // an empty string and not an error.
    if (!t[0]) return s57_fail("s57_getstring: could not get");
    if (t[0] == '"') ++t;
    // A length equal to size is refused as well, since the terminating zero needs a byte: a
    // 64-byte buffer takes at most 63 characters.
    if (strlen(t) >= size) return s57_fail("s57_getstring: too long");
    memcpy(dst, t, strlen(t) + 1);
    return 0;
}

// Fails when anything is left on the line; called after the last argument and before the work
// starts.
int32_t s57_getnothing(tok_cursor& cur)
{
    if (tok_next(&cur, tok_delims_std)[0]) return s57_fail("s57_getnothing: something");
    return 0;
}

// ---- sortvar0 and strL ------------------------------------------------------

int32_t sortvar0(cmd_ctx& ctx)
{
    // On failure var_mark keeps its old value, so the executor's cleanup is not told to keep
    // anything new.
    int32_t key;
    if (int32_t rc = s75_getnint(ctx.cur, &key)) return rc;
    uint32_t kept = 0;
    const int32_t rc = s57_sortvar0(ds_current, key, &kept);
    // sv0index is kept; the executor drops its scratch variable above it.
    if (!rc) ctx.var_mark = static_cast<int32_t>(kept);
    return rc;
}

// Runs one strL subcommand. r() is cleared before the subcommand is even recognized, so an invalid
// one also leaves it empty.
int32_t strl(tok_cursor& cur)
{
    res_r_clear();
    dsadf* ds = ds_current;
    const char* w = tok_next(&cur, tok_delims_std);
    char word[32];
    // A word over 31 characters is cut, which cannot produce a false match because the names
    // compared below are all shorter.
    snprintf(word, sizeof word, "%s", w);

    if (strcmp(word, "head") == 0) {
        if (int32_t rc = s57_getnothing(cur)) return rc;
        return s57_strl_head(ds);
    }
    // linkcnt takes the variable by name and looks up its number, whereas trace and memholdcnt0
    // take the number itself.
    if (strcmp(word, "linkcnt") == 0) {
        char name[DS_NAME_SIZE];
        int32_t v, obs;
        if (int32_t rc = s57_getstring(cur, name, sizeof name)) return rc;
        if (int32_t rc = s57_var_named(name, &v)) return rc;
        if (int32_t rc = s75_getObsctr(cur, &obs)) return rc;
        if (int32_t rc = s57_getnothing(cur)) return rc;
        return s57_strl_linkcnt(ds, v, obs);
    }
    if (strcmp(word, "memreport") == 0) {
        if (int32_t rc = s57_getnothing(cur)) return rc;
        return s57_strl_memreport(ds);
    }
    if (strcmp(word, "memholdcnt0") == 0) {
        int32_t v;
        if (int32_t rc = s75_getnint(cur, &v)) return rc;
        return s57_strl_memholdcnt0(ds, v);
    }
    if (strcmp(word, "trace") == 0) {
        int32_t v, obs;
        if (int32_t rc = s75_getnint(cur, &v)) return rc;
        if (int32_t rc = s75_getObsctr(cur, &obs)) return rc;
        if (int32_t rc = s57_getnothing(cur)) return rc;
        return s57_strl_trace(ds, v, obs);
    }
    out_level_scope lv(OUT_ERROR);
    out_text("invalid strL subcmd\n");
    return 199;
}

// ---- ufile ----------------------------------------------------------------

int32_t syntax_lines(std::initializer_list<const char*> lines)
{
    out_level_scope lv(OUT_ERROR);
    for (const char* l : lines) {
        out_text(l);
        out_text("\n");
    }
    return 198;
}

// Any argument that cannot be read gives the syntax lines and 198, after the reader's own message
// if it printed one. The || chain stops at the first failure, so later arguments are not read.
int32_t ufile_open(tok_cursor& cur)
{
    char path[PATH_MAX_ORVEL];
    char mode_text[64];
    int32_t bufsize, noisy;
    if (s57_getstring(cur, path, sizeof path) || s57_getstring(cur, mode_text, sizeof mode_text) ||
        s75_getnint(cur, &bufsize) || s75_getnint(cur, &noisy))
        return syntax_lines({"syntax: _s57 ufile open \"<filename>\" <mode> <bufsize> <noisy>",
                             " <mode>: any combination of r w R", " <noisy>: 0 or 1"});
    uint32_t mode = 0;
    // Letters combine in any order and repeats change nothing: "rw" and "wrr" both give FO_READ |
    // FO_WRITE.
    for (const char* m = mode_text; *m; ++m) {
        switch (*m) {
        case 'r': mode |= FO_READ; break;
        case 'w': mode |= FO_WRITE; break;
        case 'R': mode |= FO_REPLACE; break;
        default: return s57_fail("invalid mode");
        }
    }
    return s57_ufile_open(path, mode, bufsize, noisy);
}

// A length argument; the subcommand's syntax line when it is bad.
int32_t get_length(tok_cursor& cur, int32_t* n, const char* syntax)
{
    if (s75_getnint(cur, n)) return syntax_lines({syntax});
    return 0;
}

// full separates readfl from read; it picks the syntax line and is passed on to s57_ufile_read.
int32_t ufile_read(tok_cursor& cur, bool full)
{
    int32_t len;
    if (int32_t rc = get_length(cur, &len, full ? "syntax: _s57 ufile readfl <len>" : "syntax: _s57 ufile read <len>"))
        return rc;
    return s57_ufile_read(len, full);
}

int32_t ufile_seek(tok_cursor& cur)
{
    // Read as a double because an offset may exceed the int32_t range that s75_getnint allows, as
    // 3000000000 does.
    double offset;
    if (s57_getdouble(cur, &offset)) return syntax_lines({"_s57 ufile seek \"<offset>\" {b|c|e}"});
    const char* w = tok_next(&cur, tok_delims_std);
    int whence;
    if (strcmp(w, "b") == 0)
        whence = 0;
    else if (strcmp(w, "c") == 0)
        whence = 1;
    else if (strcmp(w, "e") == 0)
        whence = 2;
    else
        return err_rc(198);
    return s57_ufile_seek(static_cast<int64_t>(offset), whence);
}

// Checks run in a fixed order: names that are refused with 121, unknown names with 199, then open,
// and then the need for an open file. A known subcommand without an open file thus returns 459
// before its arguments are read.
int32_t ufile(tok_cursor& cur)
{
    res_r_clear();
    const char* w = tok_next(&cur, tok_delims_std);
    char word[32];
    snprintf(word, sizeof word, "%s", w);
    // Whatever is in this list and has no branch below ends up in the write code at the bottom. A
    // new name needs its branch added at the same time.
    static const char* const known[] = {"open",   "close", "flush", "bufsize",  "noisy", "read",
                                        "readfl", "seek",  "tell",  "truncate", "write"};
    for (const char* idle : {"filename", "rc", "reset", "rewind"})
        if (strcmp(word, idle) == 0) return 121;
    bool found = false;
    for (const char* k : known) found = found || strcmp(word, k) == 0;
    if (!found) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid ufile subcmd\n");
        return 199;
    }
    if (strcmp(word, "open") == 0) return ufile_open(cur);
    if (!s57_ufile_is_open()) return err_rc(459);
    int32_t n;

    if (strcmp(word, "close") == 0) return s57_ufile_close();
    if (strcmp(word, "flush") == 0) return s57_ufile_flush();
    if (strcmp(word, "bufsize") == 0) {
        if (int32_t rc = s75_getnint(cur, &n)) return rc;
        return s57_ufile_set_bufsize(n);
    }
    if (strcmp(word, "noisy") == 0) {
        if (int32_t rc = s75_getnint(cur, &n)) return rc;
        return s57_ufile_set_noisy(n);
    }
    if (strcmp(word, "read") == 0) return ufile_read(cur, false);
    if (strcmp(word, "readfl") == 0) return ufile_read(cur, true);
    if (strcmp(word, "seek") == 0) return ufile_seek(cur);
    if (strcmp(word, "tell") == 0) return s57_ufile_tell();
    if (strcmp(word, "truncate") == 0) {
        // The length is an int32_t, so a file cannot be cut to more than 2147483647 bytes this
        // way.
        if (get_length(cur, &n, "_s57 ufile truncate <length>")) return 198;
        return s57_ufile_truncate(n);
    }
    // write
    char text[WRITE_MAX + 1];
    // The buffer has one byte more than WRITE_MAX, so a string of exactly 9999 bytes is still
    // accepted.
    if (s57_getstring(cur, text, sizeof text)) return syntax_lines({"syntax: _s57 ufile write \"string\""});
    return s57_ufile_write(text);
}

}  // namespace

int32_t cmd__s57(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    // sortvar0 and strL need a dataset and return 3 without one; ufile works on a file alone and
    // skips the test.
    if (strcmp(w, "sortvar0") == 0) return ds_current ? sortvar0(ctx) : err_rc(3);
    if (strcmp(w, "strL") == 0) return ds_current ? strl(ctx.cur) : err_rc(3);
    if (strcmp(w, "ufile") == 0) return ufile(ctx.cur);
    return err_rc(199);
}
