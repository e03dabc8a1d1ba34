// The record texts, number conversions and format-name table of .xpt
// transport files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/missing.h"
#include "fileio/xpt/xpt.h"

// Supplies the byte-level pieces that reading and writing transport files share: fixed header
// texts, the two number conversions, the test for missing values and the table that sorts formats
// into kinds. The functions keep no state, and the only outside input is the clock behind the time
// stamp. When numbers are read, the missing-value test must come before the conversion, because a
// missing value has a zero fraction and would otherwise convert to plain 0.
const char XPT_LIBRARY_HEADER[] = "HEADER RECORD*******LIBRARY HEADER RECORD!!!!!!!000000000000000000000000000000";
const char XPT_MEMBER_HEADER[] = "HEADER RECORD*******MEMBER  HEADER RECORD!!!!!!!000000000000000001600000000140";
const char XPT_DSCRPTR_HEADER[] = "HEADER RECORD*******DSCRPTR HEADER RECORD!!!!!!!000000000000000000000000000000";
const char XPT_NAMESTR_HEADER[] = "HEADER RECORD*******NAMESTR HEADER RECORD!!!!!!!000000";
const char XPT_OBS_HEADER[] = "HEADER RECORD*******OBS     HEADER RECORD!!!!!!!000000000000000000000000000000";
const char XPT_REAL_HEADER[] = "SAS     SAS     SASLIB  6.06    bsd4.2                          ";
const char XPT_MEMBER_DATA[] = "SASDATA 6.06    bsd4.2                          ";

// Each size is the text plus its NUL, so 79 means 78 characters. The reader compares fixed byte
// counts against these texts, and a lost or added blank would make it reject good files.
static_assert(sizeof XPT_LIBRARY_HEADER == 79 && sizeof XPT_MEMBER_HEADER == 79 && sizeof XPT_OBS_HEADER == 79);
static_assert(sizeof XPT_NAMESTR_HEADER == 55 && sizeof XPT_REAL_HEADER == 65 && sizeof XPT_MEMBER_DATA == 49);

namespace {

struct xf_format_kind {
    // Lower case, since the lookup compares exactly.
    const char* name;
    // Never XPT_STRING, as the table covers formats of numbers only.
    int kind;
};

// Every format name a transport file may carry for a number, with the kind
// of value it shows.
constexpr xf_format_kind xf_FORMATS[] = {
    {"best", XPT_NUMERIC},     {"comma", XPT_NUMERIC},    {"commax", XPT_NUMERIC},   {"dollar", XPT_NUMERIC},
    {"dollarx", XPT_NUMERIC},  {"e", XPT_NUMERIC},        {"percent", XPT_NUMERIC},  {"ssn", XPT_NUMERIC},
    {"wordf", XPT_NUMERIC},    {"words", XPT_NUMERIC},    {"binary", XPT_NUMERIC},   {"d", XPT_NUMERIC},
    {"float", XPT_NUMERIC},    {"fract", XPT_NUMERIC},    {"hex", XPT_NUMERIC},      {"ib", XPT_NUMERIC},
    {"ibr", XPT_NUMERIC},      {"ieee", XPT_NUMERIC},     {"negparen", XPT_NUMERIC}, {"numx", XPT_NUMERIC},
    {"octal", XPT_NUMERIC},    {"pd", XPT_NUMERIC},       {"pib", XPT_NUMERIC},      {"pibr", XPT_NUMERIC},
    {"pk", XPT_NUMERIC},       {"pvalue", XPT_NUMERIC},   {"rb", XPT_NUMERIC},       {"roman", XPT_NUMERIC},
    {"s370ff", XPT_NUMERIC},   {"s370fib", XPT_NUMERIC},  {"s370fibu", XPT_NUMERIC}, {"s370fpd", XPT_NUMERIC},
    {"s370fpdu", XPT_NUMERIC}, {"s370fpib", XPT_NUMERIC}, {"s370frb", XPT_NUMERIC},  {"s370fzd", XPT_NUMERIC},
    {"s370fzdl", XPT_NUMERIC}, {"s370fzds", XPT_NUMERIC}, {"s370fzdt", XPT_NUMERIC}, {"s370fzdu", XPT_NUMERIC},
    {"yen", XPT_NUMERIC},      {"z", XPT_NUMERIC},        {"zd", XPT_NUMERIC},
    {"date", XPT_DATE},        {"day", XPT_DATE},         {"ddmmyy", XPT_DATE},      {"downame", XPT_DATE},
    {"mmddyy", XPT_DATE},      {"mmyy", XPT_DATE},        {"monname", XPT_DATE},     {"month", XPT_DATE},
    {"monyy", XPT_DATE},       {"qtr", XPT_DATE},         {"qtrr", XPT_DATE},        {"weekdate", XPT_DATE},
    {"weekdatx", XPT_DATE},    {"weekday", XPT_DATE},     {"worddate", XPT_DATE},    {"worddatx", XPT_DATE},
    {"year", XPT_DATE},        {"yymm", XPT_DATE},        {"yymmdd", XPT_DATE},      {"yymon", XPT_DATE},
    {"yyq", XPT_DATE},         {"yyqr", XPT_DATE},        {"eurdfdd", XPT_DATE},     {"eurdfde", XPT_DATE},
    {"eurdfdn", XPT_DATE},     {"eurdfdwn", XPT_DATE},    {"eurdfmn", XPT_DATE},     {"eurdfmy", XPT_DATE},
    {"eurdfwdx", XPT_DATE},    {"eurdfwkx", XPT_DATE},    {"julday", XPT_DATE},      {"julian", XPT_DATE},
    {"minguo", XPT_DATE},      {"nengo", XPT_DATE},       {"pdjulg", XPT_DATE},      {"pdjuli", XPT_DATE},
    {"hhmm", XPT_TIME},        {"hour", XPT_TIME},        {"time", XPT_TIME},        {"timeampm", XPT_TIME},
    {"tod", XPT_TIME},         {"mmss", XPT_TIME},
    {"datetime", XPT_DATETIME}, {"dateampm", XPT_DATETIME}, {"eurdfdt", XPT_DATETIME},
};

// Shifting the bytes in one by one gives the same value on little-endian and big-endian machines.
uint64_t xf_be64(const unsigned char* b)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
}

}  // namespace

// A linear search with strcmp, so "yymmdd" gives XPT_DATE while "YYMMDD" is not found. An empty
// name matches no entry either and comes back as XPT_NUMERIC with *known false.
int xpt_sas_format_class(const char* name, bool* known)
{
    *known = false;
    for (const xf_format_kind& f : xf_FORMATS)
        if (strcmp(f.name, name) == 0) {
            *known = true;
            return f.kind;
        }
    return XPT_NUMERIC;
}

void xpt_double_to_ibm(double x, unsigned char out[8])
{
    // Clearing first lets the early returns for zero, NaN and underflow leave eight zero bytes,
    // without a sign bit.
    memset(out, 0, 8);
    if (x == 0 || std::isnan(x)) return;
    const bool negative = std::signbit(x);
    const double a = std::fabs(x);
    int e2 = 0;
    const double m = std::frexp(a, &e2);  // a = m 2^e2, m in [0.5, 1)
    // The 53-bit integer fraction: a = f 2^(e2 - 53).
    const auto f = static_cast<uint64_t>(std::ldexp(m, 53));
    // a = frac 2^-56 16^(E - 64) with frac = f shifted left by s, where s
    // in 0..3 makes p - s a multiple of 4 so that E is a whole number.
    const int p = e2 - 53 + 56;  // a = f 2^p / 2^56
    // In C++ the remainder of a negative p is negative or zero; adding 4 and reducing again brings
    // it into 0..3. For 2^-5, p is -1 and s becomes 3, so p - s is -4.
    const int s = ((p % 4) + 4) % 4;  // p - s is a multiple of 4
    // The division is exact, so truncation toward zero does no harm for negative values. For 1.0,
    // e2 is 1, p is 4, s is 0 and E is 65, with frac 2^52: the bytes are 41 10 and six zeros.
    const int E = (p - s) / 4 + 64;
    const uint64_t frac = f << s;
    // f has its top bit at 52, so frac lies in [2^52, 2^56): its leading
    // hexadecimal digit is not zero, the form every reader expects.
    if (E > 127) {
        // The exponent has seven bits. 2^252 would need E = 128, so it gets the largest exponent
        // and a fraction of all ones instead.
        out[0] = negative ? 0xFF : 0x7F;
        memset(out + 1, 0xFF, 7);
        return;
    }
    if (E < 0) return;
    // E is at most 127 here, which leaves bit 63 free for the sign, and frac stays below 2^56, so
    // the two parts cannot overlap.
    uint64_t v = (static_cast<uint64_t>(E) << 56) | frac;
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<unsigned char>(v & 0xFF);
        v >>= 8;
    }
    if (negative) out[0] |= 0x80;
}

// Splits the word into sign, exponent and fraction. For the bytes 42 64 and six zeros, E is 66 and
// frac is 100 x 2^48, scaled by 2^-48 to 100. The power of two passed to ldexp runs from -312 to
// 196, well inside the range of a double.
double xpt_ibm_to_double(const unsigned char in[8])
{
    const uint64_t v = xf_be64(in);
    const uint64_t frac = v & ((uint64_t{1} << 56) - 1);
    if (frac == 0) return 0;
    const int E = static_cast<int>((v >> 56) & 0x7F);
    // frac / 2^56 x 16^(E - 64); the conversion of frac to double rounds
    // once when it has more than 53 significant bits, ldexp is exact.
    const double a = std::ldexp(static_cast<double>(frac), 4 * (E - 64) - 56);
    return (v >> 63) ? -a : a;
}

double xpt_missing_of(const unsigned char in[8])
{
    // One nonzero byte after the first makes it a number, even when the first byte is a letter: 41
    // 10 and zeros is 1.0, but 41 and seven zeros is "A".
    for (int i = 1; i < 8; ++i)
        if (in[i]) return 0;
    const unsigned char c = in[0];
    if (c == '.') return MV_SYS;
    if (c >= 'A' && c <= 'Z') return mv_ext(c - 'A' + 1);
    if (c == '_') return mv_ext('U' - 'A' + 1);
    return 0;
}

std::string xpt_formats_path(const char* path)
{
    // Overwritten at each separator, so it ends at the last one. "data/a.xpt" gives
    // "data/formats.xpf", and "c:a.xpt" gives "c:formats.xpf".
    const char* cut = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == ':' || *p == '\\') cut = p;
    if (!cut) return "formats.xpf";
    return std::string(path, static_cast<size_t>(cut - path) + 1) + "formats.xpf";
}

void xpt_stamp_now(char out[17])
{
    // Fixed English names, so the stamp does not change with the locale.
    static const char* const MONTHS[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const time_t now = time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    // tm_year counts from 1900, so 2024 is 124 and prints as 24. The fields fill exactly 16
    // characters, and the NUL takes the last byte of out.
    snprintf(out, 17, "%02d%s%02d:%02d:%02d:%02d", t.tm_mday, MONTHS[t.tm_mon], t.tm_year % 100, t.tm_hour, t.tm_min,
             t.tm_sec);
}
