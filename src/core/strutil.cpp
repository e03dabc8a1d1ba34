/*
 * Copies, appends, trims and parses byte strings in buffers the caller owns, and reports what does
 * not fit through return values. The tilde expansion builds on the cutting copy to notice a home
 * directory that is too long, and on the password database when HOME is unset. The character sink
 * is the one part with lasting state: it drops characters until util_sink_init gives it a buffer.
 */
#include "core/strutil.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

char* str_lcopy(char* dst, const char* src, size_t size)
{
    str_lcopy_cut(dst, src, size);
    return dst;
}

char str_lcopy_cut(char* dst, const char* src, size_t size)
{
    // Nothing is written here, not even a terminator; a non-empty src still counts as cut.
    if (size == 0) return src[0];
    // The scan stops at size - 1, so src[n] is either the terminator or the first byte left out:
    // "abcd" into 4 bytes stores "abc" and returns 'd'.
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
    return src[n];
}

int str_buf_putc(char* buf, size_t size, size_t* pos, char c)
{
    // Room is needed for c and the terminator: with size 4, pos 2 is accepted and pos 3 refused.
    if (*pos + 1 >= size) return 1000;
    buf[(*pos)++] = c;
    buf[*pos] = 0;
    return 0;
}

int str_buf_puts(char* buf, size_t size, size_t* pos, const char* text, int parens, int quotes)
{
    if (!text || !*text) return 0;
    if (parens && str_buf_putc(buf, size, pos, '(')) return 1000;
    if (quotes && str_buf_putc(buf, size, pos, '"')) return 1000;
    size_t n = strlen(text);
    if (*pos + n >= size) return 1000;
    memcpy(buf + *pos, text, n + 1);
    *pos += n;
    if (quotes && str_buf_putc(buf, size, pos, '"')) return 1000;
    if (parens && str_buf_putc(buf, size, pos, ')')) return 1000;
    return 0;
}

namespace {
struct sink_state {
    char* buf = nullptr;
    size_t capacity = 0;  // the buffer's size minus 1
    size_t length = 0;
};
sink_state g_sink;

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

template <typename Pred>
char* trim_by(char* text, Pred is_blank)
{
    // The terminator is not a blank, so an all-blank text stops here with p at its end and becomes
    // empty.
    char* p = text;
    while (is_blank(*p)) ++p;
    size_t n = strlen(p);
    while (n > 0 && is_blank(p[n - 1])) --n;
    // Source and destination overlap when leading blanks were skipped.
    memmove(text, p, n);
    text[n] = 0;
    return text;
}
}  // namespace

void util_sink_init(char* buf, size_t size)
{
    g_sink.buf = buf;
    // One byte is held back from the capacity; a size of 0 makes every later store a no-op.
    g_sink.capacity = size > 0 ? size - 1 : 0;
    g_sink.length = 0;
    if (buf && size > 0) buf[0] = 0;
}

void util_sink_putc(int c)
{
    if (!g_sink.buf || g_sink.length >= g_sink.capacity) return;
    g_sink.buf[g_sink.length] = static_cast<char>(c);
    // A NUL ends the text at the current position, and the next character overwrites it.
    if (c != 0) ++g_sink.length;
}

size_t util_sink_add(int c)
{
    if (g_sink.buf && g_sink.length < g_sink.capacity) g_sink.buf[g_sink.length++] = static_cast<char>(c);
    return g_sink.length;
}

const char* str_skip_blanks(const char* text)
{
    while (*text == ' ') ++text;
    return text;
}

const char* str_skip_at(const char* text)
{
    while (*text == '@') ++text;
    return text;
}

char* str_trim(char* text)
{
    return trim_by(text, [](char c) { return c == ' '; });
}

char* str_trim_ws(char* text) { return trim_by(text, is_ws); }

// ---- Paths ------------------------------------------------------------------

namespace {
// The home directory of the user (empty name: the current user) into home;
// false when unknown or when it does not fit.
bool passwd_home(const char* user, char* home, size_t size)
{
    long guess = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(guess > 0 ? static_cast<size_t>(guess) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    for (;;) {
        int rc = *user ? getpwnam_r(user, &pw, buf.data(), buf.size(), &found)
                       : getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found);
        // The entry's strings did not fit: retry with a doubled buffer, until it has reached 1
        // MiB.
        if (rc == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        if (rc != 0 || !found || !pw.pw_dir) return false;
        break;
    }
    // pw_dir points into buf, so it is copied out before buf goes away.
    return str_lcopy_cut(home, pw.pw_dir, size) == 0;
}
}  // namespace

int util_expand_tilde_n(char* path, size_t size, int drop_dot)
{
    if (!path || size == 0) return 0;
    if (path[0] == '~') {
        const char* rest = path + 1;
        const char* slash = strchr(rest, '/');
        size_t ulen = slash ? static_cast<size_t>(slash - rest) : strlen(rest);
        char home[PATH_MAX_ORVEL];
        bool found = false;
        if (ulen == 0) {
            const char* h = getenv("HOME");
            if (h) {
                // Returning before path is touched keeps the caller's text whole.
                if (str_lcopy_cut(home, h, sizeof home)) return 198;
                found = true;
            } else {
                found = passwd_home("", home, sizeof home);
            }
        } else if (ulen < 256) {  // longer than any user name: unknown
            char user[256];
            memcpy(user, rest, ulen);
            user[ulen] = 0;
            found = passwd_home(user, home, sizeof home);
        }
        if (found) {
            size_t hl = strlen(home);
            size_t tl = slash ? strlen(slash) : 0;
            // For "~/x" and home "/home/ann", 9 + 2 + 1 means 12 bytes are needed.
            if (hl + tl + 1 > size) return 198;
            // The tail moves first, with its terminator, because slash points into path and the
            // home directory is about to be written over it.
            memmove(path + hl, slash ? slash : "", tl + 1);
            memcpy(path, home, hl);
        }
    }
    if (drop_dot) {
        size_t n = strlen(path);
        if (n > 0 && path[n - 1] == '.') path[n - 1] = 0;
    }
    return 0;
}

int util_expand_tilde(char* path, int drop_dot) { return util_expand_tilde_n(path, PATH_MAX_ORVEL, drop_dot); }

// ---- Numbers and bytes --------------------------------------------------------

void util_swap_bytes(void* p, size_t n)
{
    if (n < 2) return;
    unsigned char* b = static_cast<unsigned char*>(p);
    for (size_t i = 0, j = n - 1; i < j; ++i, --j) {
        unsigned char t = b[i];
        b[i] = b[j];
        b[j] = t;
    }
}

int32_t util_add_int_sat(int32_t a, int32_t b)
{
    int32_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs two operands of the same sign, so the sign of b alone tells the direction.
    return b < 0 ? INT32_MIN : 2147483621;
}

int str_parse_long_value(int32_t* out, const char* text)
{
    const char* s = str_skip_blanks(text);
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    // A digit must follow the sign directly, so "", "-" and "- 5" are refused.
    if (*s < '0' || *s > '9') return 1;
    int64_t v = 0;
    while (*s >= '0' && *s <= '9') {
        // Past ten digits the value is already out of range; further digits are read but not
        // added, which keeps v below 10^11 however long the text is.
        if (v < 10000000000LL) v = v * 10 + (*s - '0');
        ++s;
    }
    if (*str_skip_blanks(s)) return 1;
    if (neg) v = -v;
    // A refused value leaves *out untouched.
    if (v < -2147483647LL || v > 2147483620LL) return 1;
    *out = static_cast<int32_t>(v);
    return 0;
}
