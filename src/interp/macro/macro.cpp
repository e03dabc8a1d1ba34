#include "interp/macro/macro.h"
#include "interp/class/class_path.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "interp/expr/cvals.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/chars.h"
#include "data/datefmt.h"
#include "data/strl.h"
#include "interp/exec/control.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/hooks.h"
#include "interp/syntax/syntax.h"

int32_t mac_level = 0;

// ---- The store ------------------------------------------------------------------

namespace {
int32_t kind_of(const char* name)
{
    return name[0] == '_' ? OBJ_LOCAL_MACRO_BASE + mac_level : OBJ_GLOBAL_MACRO;
}

// The macro stored last: a loop sets the same one again and again.
obj_find_memo last_stored;

// The value's n bytes and a NUL into a macro object's payload p.
void put_text(void* p, const char* value, size_t n)
{
    memcpy(p, value, n);
    static_cast<char*>(p)[n] = 0;
}

// The macro's object holding the value (its payload), or null when the
// store has no room.
void* store_payload(const char* name, int32_t kind, const char* value, size_t n)
{
    void* p = obj_replace_memo(&last_stored, name, kind, static_cast<int32_t>(n + 1), -1, -1, static_cast<int64_t>(n) + 1);
    if (p) put_text(p, value, n);
    return p;
}

int32_t store(const char* name, int32_t kind, const char* value, size_t n)
{
    return store_payload(name, kind, value, n) ? 0 : 950;
}

// The text %18.0g gives an integer of up to 15 digits: its digits, with a
// minus sign in front of a negative one (and of minus zero none: it shows
// as 0). Its length, 0 when x is no such integer. The digits are counted
// first and written in place, two at a time from the last: a loop's
// counter is stored this way at every pass.
size_t integer_text(char* dst, double x)
{
    if (!(x > -1e15 && x < 1e15)) return 0;
    const auto v = static_cast<int64_t>(x);
    if (static_cast<double>(v) != x) return 0;
    static constexpr char PAIRS[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    static constexpr uint64_t POW10[16] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000};
    uint64_t u = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    // The count of digits from the bit width (1233/4096 just above log10 2),
    // corrected by one comparison.
    const uint64_t odd = u | 1;  // as many digits as u, 0 among them
    const auto approx = static_cast<size_t>(((64 - std::countl_zero(odd)) * 1233) >> 12);
    const size_t digits = approx + 1 - (odd < POW10[approx] ? 1 : 0);
    const size_t n = digits + (v < 0 ? 1 : 0);
    if (v < 0) dst[0] = '-';
    char* p = dst + n;
    *p = 0;
    // Past eight digits the last eight are split off once; the rest is
    // written in 32 bits, whose division by 100 costs less.
    if (u >= 100000000) {
        auto low = static_cast<uint32_t>(u % 100000000);
        u /= 100000000;
        for (int k = 0; k < 4; ++k) {
            const uint32_t pair = (low % 100) * 2;
            low /= 100;
            *--p = PAIRS[pair + 1];
            *--p = PAIRS[pair];
        }
    }
    auto w = static_cast<uint32_t>(u);
    while (w >= 100) {
        const uint32_t pair = (w % 100) * 2;
        w /= 100;
        *--p = PAIRS[pair + 1];
        *--p = PAIRS[pair];
    }
    if (w >= 10) {
        *--p = PAIRS[w * 2 + 1];
        *--p = PAIRS[w * 2];
    } else {
        *--p = static_cast<char>('0' + w);
    }
    return n;
}

bool default_format(const char* f)
{
    return f[0] == '%' && f[1] == '1' && f[2] == '8' && f[3] == '.' && f[4] == '0' && f[5] == 'g' && f[6] == 0;
}

char* number_text(char* dst, double x, const char* format = "%18.0g")
{
    if (default_format(format) && integer_text(dst, x)) return dst;
    const uint8_t saved = set_dp_comma;
    set_dp_comma = 0;
    char buf[OUT_FMTBUF_SIZE];
    fmt_to_str_n(buf, sizeof buf, format, x);
    set_dp_comma = saved;
    const char* p = buf;
    while (*p == ' ') ++p;
    size_t n = strcspn(p, " ");
    if (n > 39) n = 39;
    memcpy(dst, p, n);
    dst[n] = 0;
    return dst;
}
}  // namespace

char* mac_number_text(char* dst, double x, const char* format)
{
    return number_text(dst, x, format ? format : "%18.0g");
}

size_t mac_number_text_len(char* dst, double x)
{
    if (const size_t n = integer_text(dst, x)) return n;
    return strlen(number_text(dst, x));
}

namespace {
// The macro looked up last: a loop's references name the same few.
obj_find_memo last_found;
}  // namespace

const char* mac_find(const char* name)
{
    return static_cast<const char*>(obj_find_memo_get(&last_found, name, kind_of(name), nullptr));
}

const char* mac_find_len(const char* name, int32_t* length)
{
    const char* p = static_cast<const char*>(obj_find_memo_get(&last_found, name, kind_of(name), length));
    if (!p) *length = 0;
    return p;
}

void mac_value_copy(const char* value, int32_t length, char* dst)
{
    if (length > 0) memcpy(dst, value, static_cast<size_t>(length));
}

char* mac_get(const char* name, char* dst)
{
    int32_t n;
    const char* v = mac_find_len(name, &n);
    if (!v) {
        dst[0] = 0;
        return dst;
    }
    mac_value_copy(v, n, dst);
    return dst;
}

char* mac_get_n(const char* name, char* dst, int64_t size)
{
    if (size < 1) return dst;
    int32_t stored;
    const char* v = mac_find_len(name, &stored);
    int64_t n = v && stored > 0 ? stored - 1 : 0;
    if (n > size - 1) n = size - 1;
    if (n) memcpy(dst, v, static_cast<size_t>(n));
    dst[n] = 0;
    return dst;
}

int32_t mac_set(const char* name, const char* value)
{
    if (!value || !*value) {
        mac_drop(name);
        return 0;
    }
    return store(name, kind_of(name), value, strlen(value));
}

int32_t mac_set_text(const char* name, const char* value, int64_t n)
{
    if (n == 0) {
        mac_drop(name);
        return 0;
    }
    return store(name, kind_of(name), value, static_cast<size_t>(n));
}

namespace {
// mac_set_text_kept when the kept object does not take the value.
[[gnu::noinline]] int32_t set_text_anew(mac_kept* k, const char* name, const char* value, int64_t n)
{
    if (n == 0) {
        k->payload = nullptr;
        mac_drop(name);
        return 0;
    }
    const int32_t kind = kind_of(name);
    void* p = store_payload(name, kind, value, static_cast<size_t>(n));
    if (!p) {
        k->payload = nullptr;
        return 950;
    }
    *k = {p, obj_store_epoch(), kind};
    return 0;
}
}  // namespace

int32_t mac_set_text_kept(mac_kept* k, const char* name, const char* value, int64_t n)
{
    if (n > 0 && k->payload && k->epoch == obj_store_epoch() && k->kind == kind_of(name)) {
        const auto size = static_cast<int64_t>(n) + 1;
        if (void* p = obj_replace_in_place(k->payload, static_cast<int32_t>(size), -1, -1, size)) {
            put_text(p, value, static_cast<size_t>(n));
            return 0;
        }
    }
    return set_text_anew(k, name, value, n);
}

const char* mac_find_len_kept_anew(mac_kept* k, const char* name, int32_t* length)
{
    const int32_t kind = kind_of(name);
    const char* p = mac_find_len(name, length);
    *k = {const_cast<char*>(p), obj_store_epoch(), kind};
    return p;
}

int32_t mac_redefine(const char* name, const char* value)
{
    const int32_t kind = kind_of(name);
    void* p = obj_find_plain(name, kind);
    if (p && value && *value && obj_is_newest(p)) return store(name, kind, value, strlen(value));
    obj_free(p);
    return mac_set(name, value);
}

int32_t mac_redefine_kept(mac_kept* k, const char* name, const char* value, int64_t n)
{
    // The object mac_redefine would find, newest of its kind: its value is
    // replaced in place when it fits, as mac_redefine's store does it.
    if (n > 0 && k->payload && k->epoch == obj_store_epoch() && k->kind == kind_of(name) &&
        obj_is_newest(k->payload)) {
        const auto size = static_cast<int64_t>(n) + 1;
        if (void* p = obj_replace_in_place(k->payload, static_cast<int32_t>(size), -1, -1, size)) {
            put_text(p, value, static_cast<size_t>(n));
            return 0;
        }
    }
    const int32_t rc = mac_redefine(name, value);
    const int32_t kind = kind_of(name);
    *k = {rc == 0 ? obj_find_plain(name, kind) : nullptr, obj_store_epoch(), kind};
    return rc;
}

int32_t mac_set_nonempty(const char* name, const char* value)
{
    if (!value || !*value) return 0;
    const size_t n = strlen(value);
    return obj_new_copy(name, kind_of(name), static_cast<int32_t>(n + 1), value, static_cast<int64_t>(n) + 1) ? 0
                                                                                                             : 950;
}

int32_t mac_set_empty(const char* name) { return store(name, kind_of(name), "", 0); }

int32_t mac_set_compound(const char* name, const char* text)
{
    size_t n = strlen(text);
    const size_t max = macrolen > 5 ? static_cast<size_t>(macrolen - 5) : 0;
    if (n > max) n = max;
    std::unique_ptr<char[]> v(new (std::nothrow) char[n + 5]);
    if (!v) return err_rc(950);
    v[0] = '`';
    v[1] = '"';
    memcpy(v.get() + 2, text, n);
    v[n + 2] = '"';
    v[n + 3] = '\'';
    v[n + 4] = 0;
    return store(name, kind_of(name), v.get(), n + 4);
}

int32_t mac_set_caller(const char* name, const char* value)
{
    if (mac_level <= 0) return err_rc(198);
    --mac_level;
    const int32_t rc = mac_set(name, value);
    ++mac_level;
    return rc;
}

void mac_drop(const char* name) { obj_free(obj_find_plain(name, kind_of(name))); }

void mac_drop_level() { obj_free_type(OBJ_LOCAL_MACRO_BASE + mac_level); }

namespace {
// Adds (sign '+') or subtracts 1 in place when the n bytes at p are the
// digits %18.0g gives a whole number of 1 to 15 digits (no sign, no
// leading zero but in "0" itself, the text's end after them) and the
// number's digits one more or one less are as many: the last digit that
// does not carry or borrow changes, the digits after it roll over. False,
// with p unchanged, for any other text or when the count of digits would
// change (9 to 10, 10 to 9, 0 to -1).
bool step_digits(char* p, size_t n, char sign)
{
    if (n < 1 || n > 15 || p[n] != 0 || (p[0] == '0' && n > 1)) return false;
    for (size_t k = 0; k < n; ++k)
        if (static_cast<unsigned char>(p[k] - '0') > 9) return false;
    const char roll = sign == '-' ? '0' : '9';
    size_t i = n;
    while (i > 0 && p[i - 1] == roll) --i;
    if (i == 0) return false;
    --i;
    if (sign == '-') {
        if (i == 0 && p[0] == '1' && n > 1) return false;
        --p[i];
        memset(p + i + 1, '9', n - 1 - i);
    } else {
        ++p[i];
        memset(p + i + 1, '0', n - 1 - i);
    }
    return true;
}

// mac_incr of the macro's text at p (null: none of the name), stored
// with user length stored (its length and the text's end); known, when not
// null, is the number the text reads as.
int32_t incr_at(char* p, int32_t stored, const char* name, char sign, const double* known, char* text, int when)
{
    if (!p) return err_macro_not_found(name);

    // A counter's digits step in place, as the number's own text would
    // replace them; the old text, when asked for, is the text as it was.
    // The length stored is the text's when step_digits takes it.
    if (stored >= 2 && stored <= 16) {
        const auto n = static_cast<size_t>(stored - 1);
        char old[16];
        if (text && when == -1) memcpy(old, p, n + 1);
        if (step_digits(p, n, sign)) {
            if (text && when == -1) memcpy(text, old, n + 1);
            else if (text && when == 1) memcpy(text, p, n + 1);
            return 0;
        }
    }
    const size_t had = strlen(p);
    double x;
    if (!known || (text && when == -1)) {
        char old[40];
        const size_t n = had > 39 ? 39 : had;
        memcpy(old, p, n);
        old[n] = 0;
        if (known) x = *known;
        else if (syn_str_to_num(str_trim(old), &x, 1)) return err_rc(109);
        if (text && when == -1) strcpy(text, old);
    } else {
        x = *known;
    }

    // The default form of a number: an integer's digits, else "%18.0g".
    char now[40];
    const size_t len = mac_number_text_len(now, sign == '-' ? x - 1 : x + 1);
    if (text && when == 1) memcpy(text, now, len + 1);

    if (had == len) {
        memcpy(p, now, len);
        return 0;
    }
    obj_free(p);
    return mac_set_nonempty(name, now) ? 950 : 0;
}
}  // namespace

int32_t mac_incr(const char* name, char sign, char* text, int when)
{
    int32_t stored;
    char* p = static_cast<char*>(obj_find(name, kind_of(name), &stored));
    return incr_at(p, p ? stored : 0, name, sign, nullptr, text, when);
}

int32_t mac_incr_kept(mac_kept* k, const char* name, char sign, const double* known, char* text)
{
    int32_t stored;
    char* p = const_cast<char*>(mac_find_len_kept(k, name, &stored));
    return incr_at(p, p ? stored : 0, name, sign, known, text, 1);
}

const char* mac_next(const char* previous, char* name)
{
    const int32_t locals = OBJ_LOCAL_MACRO_BASE + mac_level;
    void* p;
    if (!previous) {
        p = obj_next(nullptr, name, OBJ_GLOBAL_MACRO, nullptr);
        if (!p) p = obj_next(nullptr, name, locals, nullptr);
        return static_cast<const char*>(p);
    }
    const int32_t kind = obj_kind_of(previous);
    p = obj_next(const_cast<char*>(previous), name, kind, nullptr);
    if (!p && kind == OBJ_GLOBAL_MACRO) p = obj_next(nullptr, name, locals, nullptr);
    return static_cast<const char*>(p);
}

char* mac_now_text(char* dst, int time_flag)
{
    const time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    if (time_flag) snprintf(dst, 16, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    else dt_fmt_dmy(dst, t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    return dst;
}

// ---- Scratch pool -----------------------------------------------------------------------

namespace {
struct scratch_pool {
    char* block = nullptr;
    int64_t size = 0;
    int64_t top = 0;
} pool;

void out_of_memory()
{
    out_level_scope level(OUT_ERROR);
    out_text("unexpectedly out of memory\n");
}
}  // namespace

int mac_scratch_init(int64_t* size)
{
    if (!pool.block) {
        const int64_t m = macrolen > 18632 ? macrolen : 18632;
        const int64_t l = conslen;
        int64_t n = 271200;
        if (4 * (m > l ? m : l) > n) n = 4 * (m > l ? m : l);
        if (m + 2 * l > n) n = m + 2 * l;
        pool.block = static_cast<char*>(mem_track_alloc(n, "achar"));
        if (!pool.block) return 1;
        pool.size = n;
        pool.top = 0;
    }
    if (size) *size = pool.size;
    return 0;
}

void mac_scratch_free()
{
    free(pool.block);
    pool = scratch_pool{};
}

char* mac_scratch_alloc(int64_t n)
{
    if (!pool.block && mac_scratch_init(nullptr)) {
        out_of_memory();
        return nullptr;
    }
    const int64_t want = (n + 7) & ~int64_t(7);
    if (n < 0 || want > pool.size - pool.top) {
        out_of_memory();
        return nullptr;
    }
    char* p = pool.block + pool.top;
    pool.top += want;
    return p;
}

char* mac_scratch_line() { return mac_scratch_alloc(macrolen); }

char* mac_scratch_mark()
{
    if (!pool.block && mac_scratch_init(nullptr)) return nullptr;
    return pool.block + pool.top;
}

void mac_scratch_release(void* mark)
{
    if (!mark || !pool.block) return;
    const char* m = static_cast<const char*>(mark);
    if (m < pool.block || m > pool.block + pool.size) return;
    pool.top = m - pool.block;
}

// ---- Expansion ----------------------------------------------------------------------

void mac_too_long_msg()
{
    const int32_t l = cmd_line_max > 0 ? cmd_line_max : conslen;
    const int32_t m = macrolen;
    auto number = [](double x) {
        static char buf[OUT_FMTBUF_SIZE];
        fmt_to_str_n(buf, sizeof buf, "%20.0gc", x);
        out_ovtx(str_skip_blanks(buf));
    };
    auto line = [](const char* text) {
        out_ovtx(text);
        out_newline();
    };
    out_level_scope level(OUT_ERROR);
    out_sync_class();
    line("{p 4 4 2}");
    line("The line resulting from substituting macros");
    line("would be longer than allowed.");
    line("The maximum allowed length is");
    number(l);
    line(" characters, which is calculated on the basis of");
    line("{bf:set maxvar}.");
    line("{p_end}");
    out_newline();
    line("{p 4 4 2}");
    line("You can change that in Orvel/Wide and Orvel/Quad.");
    line("What follows is relevant only if you are using");
    line("Orvel/Wide or Orvel/Quad.");
    line("{p_end}");
    out_newline();
    line("{p 4 4 2}");
    line("In this Orvel the lengths are fixed:");
    line("{bf:_dsasys Kmax} raises the number of variables");
    line("allowed, not these lengths.");
    line("{p_end}");
    out_newline();
    line("{p 4 4 2}");
    line("The maximum line length is defined as");
    number(l - m);
    line(" more than the maximum macro length, which is currently");
    number(m);
    line(" characters.");
    line("Each unit increase in {bf:set maxvar} increases the");
    line("length maximums by");
    number(129);
    line(".  The maximum value of {bf:set maxvar} is");
    number(32767);
    line(".  Thus, the maximum line length may be set up to");
    number(4227159);
    line(" characters if you {bf:set maxvar} to its largest value.");
    line("{p_end}");
}

namespace {

constexpr int32_t TOO_LONG = -1;  // a reference result: the line would be too long (920)
constexpr int32_t BROKEN = -3;    // a reference result: Break was pressed (1)

// A replacement text: a span of bytes, with the scratch mark to release
// once it is spliced (null when it lives elsewhere).
struct replacement {
    const char* text = "";
    int64_t len = 0;
    char* mark = nullptr;
    bool failed = false;  // no scratch buffer: the reference fails
};

// The reference machine works on an explicit stack, so that references may
// nest as deep as the line allows.
enum frame_kind : uint8_t { F_REF, F_GLOBAL, F_LOCAL };
struct frame {
    frame_kind kind;
    uint8_t phase = 0;
    uint8_t changed = 0;  // the text at or after p has changed
    int32_t count = 0;    // F_REF: replacements made at p
    int32_t p = 0;
    int32_t q = 0;        // scan position inside the reference
    int32_t depth = 0;    // nesting of quotes or braces before q
    int32_t close = -1;   // the closing quote or brace
};

// Results of the frames: nothing changed, the reference at p was replaced,
// or only text inside it changed (the reference itself left alone).
enum : int32_t { R_NONE = 0, R_REPLACED = 1, R_INSIDE = 2 };

bool name_start_ascii(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_more_ascii(unsigned char c) { return name_start_ascii(c) || (c >= '0' && c <= '9'); }

// The frame stack of the outermost expansion, kept between lines so that
// expanding a line does not allocate; a nested expansion gets its own.
std::vector<frame> shared_frames;
bool shared_frames_busy = false;

// The bytes that end a run of plain text: a reference, an escape, the end.
struct scan_stops {
    bool is[256] = {};
    constexpr scan_stops()
    {
        is[0] = is[static_cast<unsigned char>('$')] = is[static_cast<unsigned char>('`')] =
            is[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr scan_stops SCAN_STOPS;

class expander {
public:
    expander() : line_(cmd_line), max_(cmd_line_max), stack_(shared_frames_busy ? own_frames_ : shared_frames)
    {
        len_ = static_cast<int32_t>(strlen(line_));
        old_style_ = set_version < 320;
        owns_shared_ = !shared_frames_busy;
        shared_frames_busy = true;
    }
    ~expander()
    {
        if (owns_shared_) shared_frames_busy = false;
    }
    expander(const expander&) = delete;
    expander& operator=(const expander&) = delete;

    // first: where the scan may start (no reference or escape before it).
    int32_t run(int32_t first)
    {
        int32_t rc = 0;
        for (int32_t i = first; i < len_;) {
            // Plain text up to the next reference or escape.
            if (!stops_scan(line_[i])) i += static_cast<int32_t>(strcspn(line_ + i, "$`\\"));
            if (i >= len_) break;
            const char c = line_[i];
            if (c == '$' || c == '`') {
                int32_t r = c == '`' ? plain_local(i) : NOT_PLAIN;
                if (r == NOT_PLAIN) r = reference(i);
                if (r == TOO_LONG) {
                    rc = 920;
                    break;
                }
                if (r == BROKEN) {
                    rc = 1;
                    break;
                }
                if (verbatim_ > 0) {
                    i += verbatim_;
                    verbatim_ = 0;
                    continue;
                }
                // A reference left as it was has had everything inside it
                // looked at; scanning it again would only repeat that, for
                // every level of nesting. Escapes inside it are still this
                // loop's to remove.
                if (r == 0 && unchanged_end_ > i + 1 && !memchr(line_ + i, '\\', static_cast<size_t>(unchanged_end_ - i))) {
                    i = unchanged_end_;
                    continue;
                }
            } else if (c == '\\') {
                const char n1 = line_[i + 1];
                if (n1 == '`' || n1 == '$') {
                    erase(i, 1);  // the escaped character is passed over below
                } else if (n1 == '\\') {
                    const char n2 = line_[i + 2];
                    if (set_version < 900 || n2 == '$' || n2 == '`') erase(i, 1);
                }
            }
            ++i;
        }
        if (rc == 0 && old_style_ && old_percent_pass()) rc = 920;
        if (rc == 0 && break_flag) rc = 1;
        tok_init(&cmd_cursor, cmd_line);
        if (rc == 920) {
            err_rc(920);
            mac_too_long_msg();
        }
        return rc;
    }

private:
    static bool stops_scan(char c) { return SCAN_STOPS.is[static_cast<unsigned char>(c)]; }

    static constexpr int32_t NOT_PLAIN = -100;

    // The commonest reference, `name' with a name of ASCII letters, digits
    // and "_" whose value (or, when it is empty, the text after it) does not
    // start another reference: replaced here as the reference machine would,
    // without its frames. NOT_PLAIN when the reference is of another form.
    int32_t plain_local(int32_t p)
    {
        if (set_version < 700) return NOT_PLAIN;
        int32_t q = p + 1;
        while (q < len_ && name_more_ascii(static_cast<unsigned char>(line_[q]))) ++q;
        const int32_t n = q - (p + 1);
        if (n == 0 || n > 127 || line_[q] != '\'') return NOT_PLAIN;
        char name[130];
        name[0] = '_';
        memcpy(name + 1, line_ + p + 1, static_cast<size_t>(n));
        name[n + 1] = 0;
        int32_t stored;
        const char* v = mac_find_len(name, &stored);
        const int64_t vlen = v && stored > 0 ? stored - 1 : 0;
        const char next = vlen > 0 ? v[0] : line_[q + 1];
        if (next == '$' || next == '`') return NOT_PLAIN;
        util_poll_tick();
        if (break_flag) return BROKEN;
        return splice(p, q + 1, v ? v : "", vlen) ? R_REPLACED : TOO_LONG;
    }

    char* line_;
    int32_t max_;
    int32_t len_;
    int32_t verbatim_ = 0;
    // After a frame returns R_NONE: the end of the reference it left
    // unchanged (every reference inside it looked at), or -1 when it only
    // looked at its first character.
    int32_t unchanged_end_ = -1;
    int32_t child_end_ = -1;  // unchanged_end_ of the child that just returned
    bool old_style_;
    bool owns_shared_ = false;
    std::vector<frame> own_frames_;
    std::vector<frame>& stack_;

    // ---- Editing the line ----

    void erase(int32_t at, int32_t n)
    {
        memmove(line_ + at, line_ + at + n, static_cast<size_t>(len_ - at - n) + 1);
        len_ -= n;
    }

    // Replaces [start, end) by the text; false when the line would reach
    // its capacity (the line is then unchanged).
    bool splice(int32_t start, int32_t end, const char* text, int64_t n)
    {
        if (static_cast<int64_t>(start - end) + n + len_ >= max_) return false;
        const int32_t grow = static_cast<int32_t>(n) - (end - start);
        memmove(line_ + end + grow, line_ + end, static_cast<size_t>(len_ - end) + 1);
        if (n) memcpy(line_ + start, text, static_cast<size_t>(n));
        len_ += grow;
        old_style_ = false;
        return true;
    }

    // Splices a replacement and gives its scratch buffer back.
    int32_t put(int32_t start, int32_t end, const replacement& r)
    {
        bool ok = !r.failed && splice(start, end, r.text, r.len);
        mac_scratch_release(r.mark);
        return ok ? R_REPLACED : TOO_LONG;
    }

    // ---- Names ----

    // Bytes of the UTF-8 letter (or, with digits, letter or digit) at p; 0
    // when there is none.
    static int unicode_char(const char* p, int32_t avail, bool digits)
    {
        const auto* s = reinterpret_cast<const uint8_t*>(p);
        if (s[0] < 0x80) return 0;
        int32_t i = 0;
        UChar32 c;
        U8_NEXT(s, i, avail, c);
        if (c < 0) return 0;
        return (digits ? u_isalnum(c) : u_isalpha(c)) ? i : 0;
    }

    // The length of the valid name at p, bounded by end: a first character
    // (unless continuing, as after the "_" of a local) then letters, digits,
    // "_" and Unicode letters, at most limit bytes (version 7 and later) or
    // characters. A lone "_" followed by "*" takes the "*" too.
    int32_t name_len(int32_t p, int32_t end, bool continuing) const
    {
        const bool modern = set_version >= 700;
        int32_t limit = modern ? 128 : 8;
        if (continuing) limit -= 1;
        int32_t q = p, chars = 0;
        while (q < end && chars < limit) {
            const unsigned char c = static_cast<unsigned char>(line_[q]);
            int n = 0;
            if (q == p && !continuing) n = name_start_ascii(c) ? 1 : 0;
            else n = name_more_ascii(c) ? 1 : 0;
            if (!n) n = unicode_char(line_ + q, end - q, false);
            if (!n) break;
            if (modern && q - p + n > limit) break;
            q += n;
            ++chars;
        }
        if (!continuing && q == p + 1 && line_[p] == '_' && q < end && line_[q] == '*') ++q;
        return q - p;
    }

    // The loose name of the counter forms: a first name character, then
    // every printable ASCII character (the blank included) but $ ' ` and
    // every Unicode letter or digit, up to macrolen - 2 bytes.
    int32_t loose_name_len(int32_t p, int32_t end) const
    {
        if (p >= end) return 0;
        const unsigned char c0 = static_cast<unsigned char>(line_[p]);
        int32_t q = p;
        if (name_more_ascii(c0)) q += 1;
        else q += unicode_char(line_ + p, end - p, false);
        if (q == p) return 0;
        const int32_t limit = macrolen - 2;
        while (q < end && q - p < limit) {
            const unsigned char c = static_cast<unsigned char>(line_[q]);
            int n = 0;
            if (c >= 32 && c < 127) n = (c == '$' || c == '\'' || c == '`') ? 0 : 1;
            else n = unicode_char(line_ + q, end - q, true);
            if (!n) break;
            q += n;
        }
        return q - p;
    }

    // The quote that closes a local reference, scanning from q with the
    // nesting depth there; -1 when there is none.
    int32_t find_close(int32_t q, int32_t depth) const
    {
        for (; q < len_; ++q) {
            if (line_[q] == '`') ++depth;
            else if (line_[q] == '\'' && depth-- == 0) return q;
        }
        return -1;
    }

    int32_t find_brace(int32_t q, int32_t depth) const
    {
        for (; q < len_; ++q) {
            if (line_[q] == '{') ++depth;
            else if (line_[q] == '}' && depth-- == 0) return q;
        }
        return -1;
    }

    // ---- The reference machine ----

    // Expands the reference at p and whatever its replacements start with
    // there. TOO_LONG, or whether the text changed.
    int32_t reference(int32_t p)
    {
        stack_.clear();
        stack_.push_back(frame{F_REF});
        stack_.back().p = p;
        int32_t result = R_NONE;
        bool returned = false;
        unchanged_end_ = -1;
        while (!stack_.empty()) {
            util_poll_tick();
            if (break_flag) return BROKEN;
            frame f = stack_.back();
            frame child{F_REF};
            int32_t action;  // >= 0 pop with that result, PUSH push child
            child_end_ = returned && result == R_NONE ? unchanged_end_ : -1;
            unchanged_end_ = -1;
            switch (f.kind) {
            case F_REF: action = step_ref(f, returned, result, child); break;
            case F_GLOBAL: action = step_global(f, returned, result, child); break;
            default: action = step_local(f, returned, result, child); break;
            }
            if (action == PUSH) {
                stack_.back() = f;
                stack_.push_back(child);
                returned = false;
            } else {
                stack_.pop_back();
                result = action;
                returned = true;
                // A reference that only dispatches passes its child's end on.
                if (f.kind == F_REF && action == R_NONE) unchanged_end_ = child_end_;
                if (action != R_NONE) unchanged_end_ = -1;
            }
        }
        return result == TOO_LONG ? TOO_LONG : (result != R_NONE);
    }

    static constexpr int32_t PUSH = -100;

    int32_t step_ref(frame& f, bool returned, int32_t r, frame& child)
    {
        if (returned) {
            if (r == TOO_LONG) return TOO_LONG;
            if (r == R_NONE) return f.changed ? R_REPLACED : R_NONE;
            if (r == R_INSIDE) return R_REPLACED;
            f.changed = 1;
            if (++f.count >= 21) return TOO_LONG;
            if (verbatim_ > 0) return R_REPLACED;
        }
        const char c = line_[f.p];
        if (c != '$' && c != '`') return f.changed ? R_REPLACED : R_NONE;
        child = frame{c == '$' ? F_GLOBAL : F_LOCAL};
        child.p = f.p;
        return PUSH;
    }

    // $name, ${name} and $`...'.
    int32_t step_global(frame& f, bool returned, int32_t r, frame& child)
    {
        const int32_t p = f.p;
        if (returned) {
            if (r == TOO_LONG) return TOO_LONG;
            if (r != R_NONE) f.changed = 1;
        }
        if (f.phase == 0) {
            f.phase = 1;
            if (line_[p + 1] == '$' || line_[p + 1] == '`') {
                child.p = p + 1;
                return PUSH;
            }
        }
        const int32_t unchanged = f.changed ? R_INSIDE : R_NONE;
        if (f.phase == 1) {
            if (line_[p + 1] != '{') {
                const int32_t n = name_len(p + 1, len_, false);
                if (n == 0) return unchanged;
                return put(p, p + 1 + n, value_of(line_ + p + 1, n));
            }
            f.close = find_brace(p + 2, 0);
            if (f.close < 0) return unchanged;
            f.phase = 2;
            f.q = p + 2;
            f.depth = 0;
            returned = false;
        }
        // Inside the braces: expand every reference, then take the name.
        if (returned) {
            if (r != R_NONE) {
                f.close = find_brace(f.q, f.depth);
                if (f.close < 0) return R_INSIDE;
            }
            pass_brace(f);
            // A reference inside left unchanged is not looked at again.
            if (child_end_ <= f.close)
                while (f.q < child_end_) pass_brace(f);
        }
        while (f.q < f.close) {
            const char c = line_[f.q];
            if (c == '$' || c == '`') {
                child.p = f.q;
                return PUSH;
            }
            pass_brace(f);
        }
        const int32_t n = name_len(p + 2, f.close, false);
        return put(p, f.close + 1, value_of(line_ + p + 2, n));
    }

    void pass_brace(frame& f)
    {
        if (line_[f.q] == '{') ++f.depth;
        else if (line_[f.q] == '}') --f.depth;
        ++f.q;
    }

    void pass_quote(frame& f)
    {
        if (line_[f.q] == '`') ++f.depth;
        else if (line_[f.q] == '\'') --f.depth;
        ++f.q;
    }

    // `...'
    int32_t step_local(frame& f, bool returned, int32_t r, frame& child)
    {
        const int32_t p = f.p;
        if (f.phase == 0) {
            if (line_[p + 1] == '"') return R_NONE;  // a compound quote
            f.close = find_close(p + 1, 0);
            if (f.close < 0) return R_NONE;
            f.phase = 1;
            f.q = p + 1;
            f.depth = 0;
            returned = false;
        }
        if (returned) {
            if (r == TOO_LONG) return TOO_LONG;
            if (r != R_NONE) {
                f.changed = 1;
                f.close = find_close(f.q, f.depth);
                if (f.close < 0) return R_INSIDE;
            }
            pass_quote(f);
            // A reference inside left unchanged is not looked at again.
            if (child_end_ <= f.close)
                while (f.q < child_end_) pass_quote(f);
        }
        while (f.q < f.close) {
            const char c = line_[f.q];
            if (c == '$' || c == '`') {
                child.p = f.q;
                return PUSH;
            }
            pass_quote(f);
        }
        const int32_t result = local_form(f);
        if (result == R_NONE) unchanged_end_ = f.close + 1;
        return result;
    }

    // The reference `...' whose inside is expanded: its forms.
    int32_t local_form(frame& f)
    {
        const int32_t p = f.p, close = f.close, start = p + 1;
        const int32_t unchanged = f.changed ? R_INSIDE : R_NONE;
        const char c0 = line_[start];
        if (close > start && strchr("+-.:=", c0)) {
            if ((c0 == '+' || c0 == '-') && line_[start + 1] == c0) {
                const int32_t n = loose_name_len(start + 2, close);
                if (n == 0) return unchanged;
                return counter(p, close, start + 2, n, c0, 1);
            }
            // "_" followed by the whole inside: "_=exp", "_:fn", "_.member",
            // or a local that cannot exist ("_+x").
            return put(p, close + 1, value_of_local(start, close - start));
        }
        if (c0 == '*') return put(p, close + 1, value_of_local(start, 1));
        const int32_t n = name_len(start, close, true);
        if (n == 0) return unchanged;
        const int32_t after = start + n;
        const char a = line_[after];
        if (a == '(') return put(p, close + 1, function_form(start, n, after + 1, close));
        if ((a == '+' || a == '-') && line_[after + 1] == a && after + 1 < close)
            return counter(p, close, start, n, a, -1);
        if (a == '[') return put(p, close + 1, characteristic(start, n, after + 1, close));
        return put(p, close + 1, value_of_local(start, n));
    }

    // `++name' `--name' (when 1: the new value) and `name++' `name--'
    // (when -1: the old value).
    int32_t counter(int32_t p, int32_t close, int32_t name_at, int32_t n, char sign, int when)
    {
        replacement r;
        r.mark = mac_scratch_alloc(n + 2 + 40);
        if (!r.mark) {
            r.failed = true;
            return put(p, close + 1, r);
        }
        char* name = r.mark;
        name[0] = '_';
        memcpy(name + 1, line_ + name_at, static_cast<size_t>(n));
        name[n + 1] = 0;
        char* text = name + n + 2;
        text[0] = 0;
        if (mac_incr(name, sign, text, when)) text[0] = 0;  // its message is printed
        r.text = text;
        r.len = static_cast<int64_t>(strlen(text));
        return put(p, close + 1, r);
    }

    // ---- Replacement texts ----

    // A copy of n bytes at p, terminated, in the scratch pool (null after
    // the out-of-memory message).
    char* copy_out(const char* p, int64_t n)
    {
        char* s = mac_scratch_alloc(n + 1);
        if (!s) return nullptr;
        memcpy(s, p, static_cast<size_t>(n));
        s[n] = 0;
        return s;
    }

    // The value of the local whose name is the n bytes at start.
    replacement value_of_local(int32_t start, int32_t n)
    {
        replacement r;
        r.mark = mac_scratch_alloc(n + 2);
        if (!r.mark) {
            r.failed = true;
            return r;
        }
        r.mark[0] = '_';
        memcpy(r.mark + 1, line_ + start, static_cast<size_t>(n));
        r.mark[n + 1] = 0;
        replacement v = value_of_name(r.mark);
        if (v.failed) {
            mac_scratch_release(r.mark);
            return v;
        }
        v.mark = r.mark;  // releasing the name releases the value too
        return v;
    }

    // The value of a name written in the line (global, or "_..." local).
    replacement value_of(const char* name, int32_t n)
    {
        replacement r;
        char* s = copy_out(name, n);
        if (!s) {
            r.failed = true;
            return r;
        }
        r = value_of_name(s);
        if (!r.failed) r.mark = s;
        else mac_scratch_release(s);
        return r;
    }

    // The replacement text of a stored macro name.
    replacement value_of_name(const char* name)
    {
        replacement r;
        if (!name[0]) return r;
        if (strcmp(name, "S_DATE") == 0 || strcmp(name, "S_TIME") == 0) {
            char* s = mac_scratch_alloc(16);
            if (!s) return failed();
            mac_now_text(s, name[2] == 'T');
            r.text = s;
            r.len = static_cast<int64_t>(strlen(s));
            return r;
        }
        if (name[0] == '_') {
            if (strcmp(name, "_*") == 0) return positional_list();
            if (name[1] == '=') return expression(name + 2);
            if (name[1] == ':') return extended(name + 2);
            if (name[1] == '.') return class_member(name + 1, true);
        }
        int32_t stored;
        const char* v = mac_find_len(name, &stored);
        if (v) {
            r.text = v;
            r.len = stored > 0 ? stored - 1 : 0;
        }
        return r;
    }

    static replacement failed()
    {
        replacement r;
        r.failed = true;
        return r;
    }

    // `*': the locals 1, 2, ... up to the first undefined one.
    replacement positional_list()
    {
        replacement r;
        char* s = mac_scratch_alloc(max_);
        if (!s) return failed();
        int64_t n = 0;
        char name[24];
        for (int k = 1;; ++k) {
            snprintf(name, sizeof name, "_%d", k);
            int32_t stored;
            const char* v = mac_find_len(name, &stored);
            if (!v) break;
            const int64_t add = (stored > 0 ? stored - 1 : 0) + (k > 1 ? 1 : 0);
            if (n + add >= max_) {
                r.failed = true;
                r.len = -1;
                return r;
            }
            if (k > 1) s[n++] = ' ';
            memcpy(s + n, v, static_cast<size_t>(add - (k > 1 ? 1 : 0)));
            n += add - (k > 1 ? 1 : 0);
        }
        r.text = s;
        r.len = n;
        return r;
    }

    // `=exp': evaluated for the first observation over the whole dataset.
    replacement expression(const char* text)
    {
        replacement r;
        char* out = mac_scratch_alloc(macrolen);
        if (!out) return failed();
        out[0] = 0;
        auto prog = expr_prog_make();
        tok_cursor cur;
        tok_init(&cur, text);
        if (expr_compile(&cur, prog.get(), 3, 0, 0, nullptr, 0) == 0) {
            syn_block& b = cmd_dispatch_block;
            const int32_t first = b.in_first, last = b.in_last;
            b.in_first = 1;
            b.in_last = 0;
            if (prog->result_kind == EXPR_NUMERIC) {
                double x;
                if (expr_eval_num_rc(&b, prog.get(), 1, &x) == 0) number_text(out, x);
            } else if (prog->result_kind == EXPR_STRING) {
                strl_gso* v = nullptr;
                if (expr_eval_strobj(&b, prog.get(), 1, &v) == 0) strl_gso_cstr(out, v, macrolen);
                if (v) strl_gso_release(v);
            }
            b.in_first = first;
            b.in_last = last;
        }
        r.text = out;
        r.len = static_cast<int64_t>(strlen(out));
        return r;
    }

    // `:function args'; a failure gives "" (its message is printed).
    replacement extended(const char* text)
    {
        replacement r;
        char* out = mac_scratch_alloc(macrolen);
        if (!out) return failed();
        out[0] = 0;
        auto cur = std::make_unique<tok_cursor>();
        tok_init(cur.get(), text);
        if (mac_ext_function(cur.get(), out)) out[0] = 0;
        r.text = out;
        r.len = static_cast<int64_t>(strlen(out));
        return r;
    }

    // `.member': the class system's text of the member; "" when the path
    // does not resolve.
    replacement class_member(const char* reference, bool /*error_exit*/)
    {
        replacement r;
        int32_t rc = 0;
        std::string v = cls_macroexpand(reference, &rc);
        if (v.size() >= static_cast<size_t>(macrolen)) v.resize(static_cast<size_t>(macrolen) - 1);
        char* s = mac_scratch_alloc(static_cast<int64_t>(v.size()) + 1);
        if (!s) return failed();
        memcpy(s, v.c_str(), v.size() + 1);
        r.text = s;
        r.len = static_cast<int64_t>(v.size());
        return r;
    }

    // `fn(args)': name at start (n bytes); args from a to the first ")"
    // before close.
    replacement function_form(int32_t start, int32_t n, int32_t a, int32_t close)
    {
        replacement r;
        int32_t e = a;
        while (e < close && line_[e] != ')') ++e;
        if (e >= close) return r;
        char* buf = mac_scratch_alloc(static_cast<int64_t>(n) + 1 + (e - a) + 1 + macrolen + 1);
        if (!buf) return failed();
        char* fn = buf;
        memcpy(fn, line_ + start, static_cast<size_t>(n));
        fn[n] = 0;
        char* args = fn + n + 1;
        memcpy(args, line_ + a, static_cast<size_t>(e - a));
        args[e - a] = 0;
        args = str_trim(args);
        char* out = buf + n + 1 + (e - a) + 1;
        out[0] = 0;
        r.mark = nullptr;

        const uint8_t saved_dp = set_dp_comma;
        set_dp_comma = 0;
        bool is_verbatim = false;
        if (strcmp(fn, "ferest") == 0) {
            exec_foreach_rest(out);
        } else if (strcmp(fn, "gdi") == 0 || strcmp(fn, "_gedi") == 0 || strcmp(fn, "_sedi") == 0) {
            if (interp_hooks.graph_macro_value) interp_hooks.graph_macro_value(fn, args, out, macrolen);
        } else if (strcmp(fn, "c") == 0) {
            set_cval_str(args, out, macrolen);
        } else if (strcmp(fn, "macval") == 0) {
            // Only at the top of a line: inside another reference it is "".
            if (stack_.size() <= 2) {
                is_verbatim = true;
                if (args[0] == '.') {
                    set_dp_comma = saved_dp;
                    replacement m = class_member(args, false);
                    if (m.failed) {
                        mac_scratch_release(buf);
                        return m;
                    }
                    m.mark = buf;  // the member's copy lies above buf
                    verbatim_ = static_cast<int32_t>(m.len);
                    return m;
                } else if (strlen(args) <= 127) {
                    char name[130];
                    name[0] = '_';
                    strcpy(name + 1, args);
                    mac_get_n(name, out, macrolen);
                }
            }
        } else if (strcmp(fn, "r") == 0 || strcmp(fn, "e") == 0 || strcmp(fn, "s") == 0 || strcmp(fn, "return") == 0) {
            saved_result(fn, args, out);
        }
        set_dp_comma = saved_dp;
        r.text = out;
        r.len = static_cast<int64_t>(strlen(out));
        r.mark = buf;
        if (is_verbatim) verbatim_ = static_cast<int32_t>(r.len);
        return r;
    }

    // r(name), e(name), s(name), return(name): a scalar as a number, a
    // macro's text, "matrix" for a matrix, nothing for no result.
    static void saved_result(const char* fn, const char* name, char* out)
    {
        const int cls = fn[0] == 'r' && fn[1] ? RES_CLASS_RETURN
                        : fn[0] == 'r'        ? RES_CLASS_R
                        : fn[0] == 'e'        ? RES_CLASS_E
                                              : RES_CLASS_S;
        if (res_find(cls, name) == RES_FOUND_SCALAR) {
            number_text(out, res_found_value());
            return;
        }
        res_found_text(out, macrolen);
    }

    // `name[char]'.
    replacement characteristic(int32_t start, int32_t n, int32_t a, int32_t close)
    {
        replacement r;
        int32_t e = a;
        while (e < close && line_[e] != ']') ++e;
        if (e >= close) return r;
        char* buf = mac_scratch_alloc(static_cast<int64_t>(n) + 1 + (e - a) + 1 + macrolen);
        if (!buf) return failed();
        char* owner = buf;
        memcpy(owner, line_ + start, static_cast<size_t>(n));
        owner[n] = 0;
        char* name = owner + n + 1;
        memcpy(name, line_ + a, static_cast<size_t>(e - a));
        name[e - a] = 0;
        char* out = name + (e - a) + 1;
        dm_char_get_n(owner, str_trim(name), out, static_cast<size_t>(macrolen));
        r.text = out;
        r.len = static_cast<int64_t>(strlen(out));
        r.mark = buf;
        return r;
    }

    // ---- The old %name form ----

    // True when the line would become too long.
    bool old_percent_pass()
    {
        int64_t guard = 0;
        for (int32_t i = 0; i < len_;) {
            const char c = line_[i];
            if (c == '`') {
                erase(i, 1);
                continue;
            }
            if (c == '%' && name_start_ascii(static_cast<unsigned char>(line_[i + 1]))) {
                int32_t n = 1;
                while (n < 8 && name_more_ascii(static_cast<unsigned char>(line_[i + 1 + n]))) ++n;
                char name[10];
                memcpy(name, line_ + i + 1, static_cast<size_t>(n));
                name[n] = 0;
                int32_t stored;
                const char* v = mac_find_len(name, &stored);
                if (!splice(i, i + 1 + n, v ? v : "", v ? stored - 1 : 0)) return true;
                // A value that names itself would never end.
                if (++guard > max_) return true;
                util_poll_tick();
                if (break_flag) return false;
                i = 0;
                continue;
            }
            ++i;
        }
        return false;
    }
};

}  // namespace

int32_t mac_expand_line()
{
    if (!cmd_executing || !cmd_line) return 0;
    // A line without references or escapes, where no old-style pass
    // follows, stays as it is.
    if (set_version >= 320 && cmd_line[strcspn(cmd_line, "$`\\")] == 0) {
        tok_init(&cmd_cursor, cmd_line);
        return break_flag ? 1 : 0;
    }
    const mac_scratch_scope scratch;
    expander e;
    return e.run(0);
}

int32_t mac_expand_line_from(int32_t first)
{
    if (!cmd_executing || !cmd_line) return 0;
    const mac_scratch_scope scratch;
    expander e;
    return e.run(first);
}
