// The parsers that read dates, periods and clock values from text: the
// older date parser, the period parser and the date-time parser. None
// allocates; each works on a bounded copy of its text.
#include <cstring>

#include "core/missing.h"
#include "core/settings.h"
#include "data/dates.h"

namespace {

constexpr size_t COPY_MAX = 2047;        // the older and the period parsers' copies
constexpr size_t CLOCK_TEXT_MAX = 243;   // what the date-time parser reads of its text
constexpr size_t CLOCK_MASK_MAX = 79;    // mask characters besides blanks
constexpr int32_t BIG = 1000000000;      // numbers saturate here

constexpr const char* MONTHS[12] = {"january", "february", "march",     "april",   "may",      "june",
                                     "july",    "august",   "september", "october", "november", "december"};

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_letter(char c) { return is_lower(c) || (c >= 'A' && c <= 'Z'); }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool top_year_ok(int t) { return t == 0 || (t >= 1000 && t <= 9999); }

// The value of n digits, saturating at BIG.
int32_t digits_value(const char* p, size_t n)
{
    int64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        v = v * 10 + (p[i] - '0');
        if (v > BIG) v = BIG;
    }
    return static_cast<int32_t>(v);
}

// The month a run of n letters (any case) abbreviates, at least three
// letters of a name; the first name that fits wins. 0 for none.
int month_of_word(const char* p, size_t n)
{
    if (n < 3) return 0;
    for (int i = 0; i < 12; ++i) {
        if (n > std::strlen(MONTHS[i])) continue;
        size_t k = 0;
        while (k < n && lower(p[k]) == MONTHS[i][k]) ++k;
        if (k == n) return i + 1;
    }
    return 0;
}

// ---- The older parsers' shared steps ------------------------------------------------

// A text cut to its copy: blanks trimmed, and the separators ' , - . / :
// inside it turned into blanks. False when the text is too long.
struct work_text {
    char buf[COPY_MAX + 1];
    const char* p;    // next character
    const char* end;

    bool load(const char* text)
    {
        const size_t n = strnlen(text, COPY_MAX + 1);
        if (n > COPY_MAX) return false;
        size_t b = 0, e = n;
        while (b < e && text[b] == ' ') ++b;
        while (e > b && text[e - 1] == ' ') --e;
        const size_t len = e - b;
        std::memcpy(buf, text + b, len);
        buf[len] = 0;
        for (size_t i = 1; i + 1 < len; ++i) {
            const char c = buf[i];
            if (c == '\'' || c == ',' || c == '-' || c == '.' || c == '/' || c == ':') buf[i] = ' ';
        }
        p = buf;
        end = buf + len;
        return true;
    }
    void skip_blanks()
    {
        while (p < end && *p == ' ') ++p;
    }
    // A run of digits: false when there is none.
    bool digits(const char** b, size_t* n)
    {
        *b = p;
        while (p < end && is_digit(*p)) ++p;
        *n = static_cast<size_t>(p - *b);
        return *n > 0;
    }
    bool number(int32_t* v)
    {
        const char* b;
        size_t n;
        if (!digits(&b, &n)) return false;
        *v = digits_value(b, n);
        return true;
    }
    // A month as a number or as a name.
    bool dt_parse_month(int32_t* v)
    {
        if (p < end && is_digit(*p)) return number(v);
        const char* b = p;
        while (p < end && is_letter(*p)) ++p;
        *v = month_of_word(b, static_cast<size_t>(p - b));
        return *v != 0;
    }
    // A year: a two-digit year becomes the latest year not after the top
    // year that ends in those digits, or is put behind the century prefix
    // (none when the prefix begins with 0).
    bool dt_parse_year(int32_t* v, const char* prefix, int top_year)
    {
        const char* b;
        size_t n;
        if (!digits(&b, &n)) return false;
        const int32_t yy = digits_value(b, n);
        if (n != 2) {
            *v = yy;
            return true;
        }
        if (top_year) {
            *v = (top_year / 100) * 100 + yy - (top_year % 100 < yy ? 100 : 0);
            return true;
        }
        if (prefix[0] == '0') return false;
        const int32_t pre = digits_value(prefix, std::strlen(prefix));
        *v = pre >= BIG / 100 ? BIG : pre * 100 + yy;
        return true;
    }
    bool rest_blank()
    {
        skip_blanks();
        return p == end;
    }
};

// A mask of the older parsers: the letters of its parts in order, lower
// case, and the century prefix of digits before the y. False when the mask
// is not one: letters other than the allowed ones, a letter twice, a letter
// missing, digits elsewhere, or digits with a top year.
struct old_mask {
    int n = 0;
    char prefix[COPY_MAX + 1] = {};
    char date_order[3];

    bool load(const char* mask, const char* letters, int top_year)
    {
        const size_t len = strnlen(mask, COPY_MAX + 1);
        if (len > COPY_MAX) return false;
        size_t b = 0, e = len;
        while (b < e && mask[b] == ' ') ++b;
        while (e > b && mask[e - 1] == ' ') --e;
        const size_t want = std::strlen(letters);
        char seen[3] = {};
        for (size_t i = b; i < e; ++i) {
            const char c = mask[i];
            if (is_digit(c)) {
                size_t j = i;
                while (j < e && is_digit(mask[j])) ++j;
                if (j == e || lower(mask[j]) != 'y' || top_year) return false;
                std::memcpy(prefix, mask + i, j - i);
                prefix[j - i] = 0;
                i = j - 1;
                continue;
            }
            const char* at = std::strchr(letters, lower(c));
            if (!c || !at) return false;
            const size_t k = static_cast<size_t>(at - letters);
            if (seen[k]) return false;
            seen[k] = 1;
            date_order[n++] = lower(c);
        }
        return static_cast<size_t>(n) == want;
    }
};

// ---- The date-time parser's tokens ------------------------------------------------------

struct clock_text {
    char buf[CLOCK_TEXT_MAX + 1];
    const char* p;       // next unread character of the text
    const char* end;
    const char* tb = nullptr;  // the pending token (tn characters at tb)
    size_t tn = 0;
    bool tnum = false;
    int marker = 0;      // 1 a.m., 2 p.m.
    bool marker_seen = false;

    void load(const char* text)
    {
        while (*text == ' ') ++text;
        const size_t n = strnlen(text, CLOCK_TEXT_MAX);
        for (size_t i = 0; i < n; ++i) buf[i] = lower(text[i]);
        buf[n] = 0;
        p = buf;
        end = buf + n;
    }
    bool starts(const char* word) const
    {
        const size_t n = std::strlen(word);
        return static_cast<size_t>(end - p) >= n && std::memcmp(p, word, n) == 0;
    }
    // Makes the next token pending; false at the end of the text. The first
    // word that begins with an a.m. or p.m. marker gives up the marker.
    bool dt_clock_token()
    {
        if (tn) return true;
        for (;;) {
            while (p < end && !is_digit(*p) && !is_lower(*p)) ++p;
            if (p == end) return false;
            if (!marker_seen && (*p == 'a' || *p == 'p')) {
                const int which = *p == 'a' ? 1 : 2;
                const size_t skip = (starts("a.m.") || starts("p.m.")) ? 4 : (starts("am") || starts("pm")) ? 2 : 0;
                if (skip) {
                    marker = which;
                    marker_seen = true;
                    p += skip;
                    continue;
                }
            }
            tb = p;
            tnum = is_digit(*p);
            if (tnum) {
                while (p < end && is_digit(*p)) ++p;
            } else {
                while (p < end && is_lower(*p)) ++p;
            }
            tn = static_cast<size_t>(p - tb);
            return true;
        }
    }
    // The first n characters of the pending token; the rest stays pending.
    size_t dt_token_take(size_t n, const char** b)
    {
        const size_t k = n < tn ? n : tn;
        *b = tb;
        tb += k;
        tn -= k;
        return k;
    }
    // The first n digits of a number token as a number; false when the next
    // token is no number.
    bool number(size_t n, int32_t* v, size_t* got = nullptr)
    {
        if (!dt_clock_token() || !tnum) return false;
        const char* b;
        const size_t k = dt_token_take(n, &b);
        if (got) *got = k;
        *v = digits_value(b, k);
        return true;
    }
};

// A parsed mask of the date-time parser.
struct clock_mask {
    char ops[CLOCK_MASK_MAX + 1];
    int n = 0;
    int prefix = 0;  // century prefix, 0 for none
    bool rest_ignored = false;

    bool load(const char* mask, int top_year)
    {
        bool seen[128] = {};
        bool part = false;
        for (const char* q = mask; *q; ++q) {
            const char c = *q;
            if (c == ' ') continue;
            if (is_digit(c)) {
                const char* r = q + 1;
                while (*r == ' ') ++r;
                if (!is_digit(*r)) return false;
                const char* y = r + 1;
                while (*y == ' ') ++y;
                const int v = (c - '0') * 10 + (*r - '0');
                if (*y != 'Y' || v < 18 || v > 21 || top_year || prefix) return false;
                prefix = v;
                q = r;
                continue;
            }
            if (n >= static_cast<int>(CLOCK_MASK_MAX)) return false;
            switch (c) {
            case 'D': case 'M': case 'Y': case 'h': case 'm': case 's':
                if (seen[static_cast<int>(c)]) return false;
                seen[static_cast<int>(c)] = true;
                part = true;
                break;
            case '#': case '?': break;
            default: return false;
            }
            ops[n++] = c;
        }
        rest_ignored = n > 0 && ops[n - 1] == '#';
        return part;
    }
};

// A two-digit year behind a century prefix or under a top year.
int32_t dt_two_digit_year(int32_t yy, int prefix, int top_year)
{
    if (prefix) return prefix * 100 + yy;
    if (top_year) {
        const int32_t y = (top_year / 100) * 100 + yy;
        return y > top_year ? y - 100 : y;
    }
    return DT_INVALID;
}

}  // namespace

double dt_date_parse(const char* text, const char* mask, int top_year)
{
    if (!top_year_ok(top_year)) return MV_SYS;
    old_mask m;
    if (!m.load(mask, "dmy", top_year)) return MV_SYS;
    if (!m.prefix[0]) std::strcpy(m.prefix, set_version < 600 ? "19" : "00");
    work_text t;
    if (!t.load(text)) return MV_SYS;
    int32_t day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        t.skip_blanks();
        const char part = m.date_order[i];
        const bool ok = part == 'd'   ? t.number(&day)
                        : part == 'm' ? t.dt_parse_month(&month)
                                      : t.dt_parse_year(&year, m.prefix, top_year);
        if (!ok) return MV_SYS;
    }
    if (!t.rest_blank()) return MV_SYS;
    const int32_t r = dt_mdy_int(month, day, year);
    return r == DT_INVALID ? MV_SYS : r;
}

double dt_period_parse(char kind, const char* text, const char* mask, int top_year)
{
    if (!top_year_ok(top_year) || !std::strchr("whmqy", kind) || !kind) return MV_SYS;
    const char letters[3] = {'y', kind == 'y' ? '\0' : kind, '\0'};
    old_mask m;
    if (!m.load(mask, letters, top_year)) return MV_SYS;
    if (!m.prefix[0]) std::strcpy(m.prefix, "00");
    work_text t;
    if (!t.load(text)) return MV_SYS;
    int32_t year = 0, n = 0;
    for (int i = 0; i < m.n; ++i) {
        if (i == 1) {
            // Up to the next digit, or to a letter not followed by one.
            while (t.p < t.end && !is_digit(*t.p)) {
                if (is_letter(*t.p) && !(t.p + 1 < t.end && is_digit(t.p[1]))) break;
                ++t.p;
            }
        } else {
            t.skip_blanks();
        }
        const char part = m.date_order[i];
        const bool ok = part == 'y'   ? t.dt_parse_year(&year, m.prefix, top_year)
                        : kind == 'm' ? t.dt_parse_month(&n)
                                      : t.number(&n);
        if (!ok) return MV_SYS;
    }
    if (!t.rest_blank()) return MV_SYS;
    double first = MV_SYS;
    switch (kind) {
    case 'w':
        if (n < 1 || n > 52 || year < 100 || year > 9999) return MV_SYS;
        return (year - 1960.0) * 52 + n - 1;
    case 'm':
        if (n < 1 || n > 12) return MV_SYS;
        first = dt_mdy_int(n, 1, year);
        return first == DT_INVALID ? MV_SYS : dt_mofd(first);
    case 'q':
        if (n < 1 || n > 4) return MV_SYS;
        first = dt_mdy_int(3 * n - 2, 1, year);
        return first == DT_INVALID ? MV_SYS : dt_qofd(first);
    case 'h':
        if (n < 1 || n > 2) return MV_SYS;
        first = dt_mdy_int(n == 1 ? 1 : 7, 1, year);
        return first == DT_INVALID ? MV_SYS : dt_hofd(first);
    default:
        return (year < 100 || year > 9999) ? MV_SYS : year;
    }
}

double dt_clock_parse(const char* text, const char* mask, char kind, int top_year)
{
    if (!top_year_ok(top_year)) return MV_SYS;
    clock_mask m;
    if (!m.load(mask, top_year)) return MV_SYS;
    clock_text t;
    t.load(text);
    int32_t month = 1, day = 1, year = 1960, hour = 0, minute = 0, second = 0, ms = 0;
    for (int i = 0; i < m.n; ++i) {
        switch (m.ops[i]) {
        case '#':
            if (t.dt_clock_token()) t.tn = 0;
            break;
        case '?':
            if (t.tn) {
                ++t.tb;
                --t.tn;
            } else if (t.p < t.end) {
                ++t.p;
            }
            break;
        case 'D':
            if (!t.number(2, &day) || day < 1 || day > 31) return MV_SYS;
            break;
        case 'M':
            if (!t.dt_clock_token()) return MV_SYS;
            if (t.tnum) {
                if (!t.number(2, &month) || month < 1 || month > 12) return MV_SYS;
            } else {
                month = month_of_word(t.tb, t.tn);
                if (!month) return MV_SYS;
                t.tn = 0;
            }
            break;
        case 'Y': {
            if (!t.dt_clock_token() || !t.tnum) return MV_SYS;
            if (!m.prefix && !top_year) {
                if (!t.number(4, &year) || year < 100 || year > 9999) return MV_SYS;
                break;
            }
            const size_t len = t.tn;
            if (len == 3 || len == 4) {
                t.number(4, &year);
            } else if (len == 2 || len >= 5) {
                int32_t yy = 0;
                t.number(2, &yy);
                year = dt_two_digit_year(yy, m.prefix, top_year);
            } else {
                return MV_SYS;
            }
            if (year < 100 || year > 9999) return MV_SYS;
            break;
        }
        case 'h':
            if (!t.number(2, &hour) || hour >= 24) return MV_SYS;
            break;
        case 'm':
            if (!t.number(2, &minute)) return MV_SYS;
            break;
        case 's':
            if (!t.number(2, &second) || second > 60 || (second == 60 && kind != 'C')) return MV_SYS;
            // Fractions of the second: up to three digits after a point
            // that directly follows the whole token.
            if (!t.tn && t.p + 1 < t.end && t.p[0] == '.' && is_digit(t.p[1])) {
                ++t.p;
                int scale = 100;
                for (int k = 0; k < 3 && t.p < t.end && is_digit(*t.p); ++k, ++t.p) {
                    ms += (*t.p - '0') * scale;
                    scale /= 10;
                }
            }
            break;
        default:
            break;
        }
    }
    if (!m.rest_ignored && t.dt_clock_token()) return MV_SYS;
    if (t.marker == 2 && hour < 12) hour += 12;
    if (t.marker == 1 && hour == 12) hour = 0;
    if (hour >= 24 || minute >= 60) return MV_SYS;
    return dt_pack(kind == 'C' ? 'C' : kind == 'd' ? 'd' : 'c', year, month, day, hour, minute, second, ms);
}
