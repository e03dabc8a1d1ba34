// Business-calendar files: NAME.ovbcal, a text file of line commands that
// set a calendar's range, centre date, date format and purpose and list the
// days it omits. bcal_load reads one, checks it line by line and hands the
// result to bcal_build.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/bcal.h"
#include "data/dates.h"
#include "data/varnames.h"

namespace {

// The limit is in bytes. bcal_line_reader applies it to a physical line, and read_all applies it
// again to a line joined over ///, where the joining blank counts too.
constexpr int BCAL_LINE_CHARS = 998;  // the longest line, joined or not
// Counted in characters, while BCAL_PURPOSE_SIZE is in bytes: 63 characters of at most 4 UTF-8
// bytes and the terminator take 63 * 4 + 1 = 253.
constexpr int BCAL_PURPOSE_CHARS = 63;
constexpr int BCAL_PARTIAL_CHARS = 46;
constexpr int BCAL_MAX_OFFSETS = 100;
constexpr int BCAL_MAX_YEARS = 100;
// Versions are held as major * 100 + minor, so these bounds stand for 12.00 and 14.20.
constexpr int BCAL_VERSION_MIN = 1200;
constexpr int BCAL_VERSION_MAX = 1420;
// Tokens end at blanks and at these characters, which are tokens of their own.
constexpr char BCAL_DELIMS[] = " :()&";

// ---- Physical lines -------------------------------------------------------------

enum class bcal_line_status { ok, end, too_long, error };

// Splits a file into lines over its own 8192-byte buffer. It owns the descriptor from construction
// on and closes it when destroyed, so the caller must not close it as well.
class bcal_line_reader {
public:
    explicit bcal_line_reader(int fd) : fd_(fd) {}
    ~bcal_line_reader()
    {
        if (fd_ >= 0) file_close(fd_);
    }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    bcal_line_reader(const bcal_line_reader&) = delete;
    bcal_line_reader& operator=(const bcal_line_reader&) = delete;

    // The next line without its end (LF, CR LF or CR) into line; a line
    // longer than BCAL_LINE_CHARS gives too_long with its first BCAL_LINE_CHARS bytes.
    bcal_line_status next(std::string& line)
    {
        line.clear();
        // Set once a byte has been read. It separates a last line without a line end, which is
        // still returned as ok, from the true end of the file: "a" and "a\n" both give one line
        // and then end.
        bool any = false;
        for (;;) {
            const int c = getc();
            if (c == READ_FAILED) return bcal_line_status::error;
            if (c == END) return any ? bcal_line_status::ok : bcal_line_status::end;
            any = true;
            if (c == '\n') return bcal_line_status::ok;
            if (c == '\r') {
                const int d = getc();
                if (d == READ_FAILED) return bcal_line_status::error;
                // A lone CR ends the line too, so the byte read after it belongs to the next line
                // and is put back. Stepping back is possible even when that byte came from a fresh
                // buffer, because getc has just moved pos_ to at least 1. END needs no putting
                // back, as at_end_ makes getc return it again.
                if (d != '\n' && d != END) --pos_;
                return bcal_line_status::ok;
            }
            // Tested before the byte is stored, so a line of exactly 998 bytes passes and the
            // 999th byte gives too_long. That byte is consumed and the rest of the line stays
            // unread; read_all gives up at this point and does not try to go on.
            if (static_cast<int>(line.size()) >= BCAL_LINE_CHARS) return bcal_line_status::too_long;
            line.push_back(static_cast<char>(c));
        }
    }

private:
    static constexpr int END = -1;
    static constexpr int READ_FAILED = -2;

    // The next byte as 0 to 255, or END or READ_FAILED, refilling the buffer when it is used up.
    int getc()
    {
        if (pos_ >= len_) {
            // The end is remembered, so read is not called again after it has returned 0. The next
            // calls that follow an unfinished last line depend on this.
            if (at_end_) return END;
            ssize_t r;
            // A read interrupted by a signal before it got any data is tried again and does not
            // count as a read error.
            while ((r = read(fd_, buf_, sizeof buf_)) < 0 && errno == EINTR) {
            }
            if (r < 0) return READ_FAILED;
            if (r == 0) {
                at_end_ = true;
                return END;
            }
            len_ = static_cast<int>(r);
            pos_ = 0;
        }
        // The cast keeps bytes from 0x80 up positive. With a signed char the byte 0xFF would come
        // out as -1, which is END, and cut the file short.
        return static_cast<unsigned char>(buf_[pos_++]);
    }

    int fd_;
    char buf_[8192];
    int len_ = 0;
    int pos_ = 0;
    bool at_end_ = false;
};

// Trailing white space off a line.
void bcal_rtrim(std::string& s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// ---- Names of days and months ---------------------------------------------------

struct bcal_named_value {
    // min is the least number of letters an abbreviation must have, and value is the number the
    // word stands for, with days counted from 0 for Sunday.
    const char* name;
    int min;
    int value;
};

// In the order they are tried: the shortest abbreviations are unambiguous.
constexpr bcal_named_value BCAL_DAY_WORDS[] = {{"friday", 1, 5},  {"monday", 1, 1}, {"tuesday", 2, 2},   {"thursday", 2, 4},
                                     {"saturday", 2, 6}, {"sunday", 2, 0}, {"wednesday", 1, 3}};
// The minimum lengths keep the months apart: "mar" and "may", or "jun" and "jul", differ only in
// the third letter, while "d" or "f" alone can mean one month only.
constexpr bcal_named_value BCAL_MONTH_WORDS[] = {{"april", 2, 4},   {"august", 2, 8},   {"december", 1, 12}, {"february", 1, 2},
                                       {"january", 2, 1}, {"july", 3, 7},     {"june", 3, 6},      {"march", 3, 3},
                                       {"may", 3, 5},     {"november", 1, 11}, {"october", 1, 10}, {"september", 1, 9}};

template <size_t N>
bool bcal_match_name(const bcal_named_value (&table)[N], const char* word, int32_t* out)
{
    // The first entry that matches wins, so a new entry or a smaller min must not make a word fit
    // two names.
    for (const bcal_named_value& e : table)
        if (tok_abbrev_match_nocase(word, e.name, e.min)) {
            *out = e.value;
            return true;
        }
    return false;
}

// An unsigned decimal number of at most 9 digits.
bool bcal_parse_digits(const char* s, int32_t* out)
{
    // Without digits there is no number, which also refuses a version such as "14." with nothing
    // after the point.
    if (!*s) return false;
    int32_t v = 0;
    int n = 0;
    for (; *s; ++s, ++n) {
        // The digit count is tested before the multiplication, so v stays at or below 999999999
        // and cannot overflow int32_t.
        if (*s < '0' || *s > '9' || n >= 9) return false;
        v = v * 10 + (*s - '0');
    }
    *out = v;
    return true;
}

// "+#" or "-#" with # from 0 to 31.
bool bcal_parse_signed(const char* s, int32_t* out)
{
    if (*s != '+' && *s != '-') return false;
    int32_t v;
    // What follows the sign must be digits alone, so "+-5" fails here. "+0" and "-0" both pass and
    // give 0.
    if (!bcal_parse_digits(s + 1, &v) || v > 31) return false;
    *out = *s == '-' ? -v : v;
    return true;
}

// ---- The lists of a line ---------------------------------------------------------

enum class bcal_list_kind { days, months, years, offsets };

// The limit and message texts of one kind of list. max must not exceed BCAL_MAX_YEARS, the room in
// bcal_small_list, because parse_list checks the count against max and nothing else.
struct bcal_list_desc {
    int max;
    const char* item;      // what the found-where message expected
    const char* too_many;  // a printf format of max
    const char* repeated;
};

const bcal_list_desc& bcal_desc_of(bcal_list_kind k)
{
    // Indexed by the numeric value of bcal_list_kind, so the rows must stay in the order of that
    // enum.
    static const bcal_list_desc d[] = {
        {7, "day of week", "more than 7 days of week specified", "repeated day(s) in list"},
        {12, "month of year", "more than 12 months specified", "repeated month(s) in list"},
        {BCAL_MAX_YEARS, "year", "more than %d years specified", "repeated year(s) in list"},
        {BCAL_MAX_OFFSETS, "{bf:+}{it:#} or {bf:-}{it:#}", "more than %d +/- values specified",
         "repeated +/- values in list"},
    };
    return d[static_cast<int>(k)];
}

// Converts one token to the number stored in the list: days to 0..6, months to 1..12, years and
// offsets as written. It prints nothing; the caller words the message when it returns false.
bool bcal_parse_item(bcal_list_kind k, const char* t, int32_t* out)
{
    int32_t v;
    switch (k) {
    case bcal_list_kind::days:
        return bcal_match_name(BCAL_DAY_WORDS, t, out);
    case bcal_list_kind::months:
        // A month may be a number or a name. Once the token is all digits the range decides, so 13
        // is refused without trying the names.
        if (bcal_parse_digits(t, &v)) {
            if (v < 1 || v > 12) return false;
            *out = v;
            return true;
        }
        return bcal_match_name(BCAL_MONTH_WORDS, t, out);
    case bcal_list_kind::years:
        if (!bcal_parse_digits(t, &v) || v < 100 || v > 9999) return false;
        *out = v;
        return true;
    case bcal_list_kind::offsets:
        return bcal_parse_signed(t, out);
    }
    return false;
}

// A short list without heap storage, used for the items of one line. Entries from n on are
// uninitialised, so readers must stop at n.
struct bcal_small_list {
    int32_t v[BCAL_MAX_YEARS];
    int n = 0;
    bool has(int32_t x) const
    {
        for (int i = 0; i < n; ++i)
            if (v[i] == x) return true;
        return false;
    }
};

// ---- The parser of one file ----------------------------------------------------

class bcal_parser {
public:
    // The name is kept as a pointer and not copied, so the caller's text must live until finish
    // has passed it to bcal_build.
    bcal_parser(const char* name, int noisy, int debug) : name_(name), noisy_(noisy), debug_(debug) {}
    ~bcal_parser()
    {
        bcal_intlist_free(&omitted_);
        bcal_intlist_free(&weekly_);
    }
    // The destructor frees both lists, and a copied parser would free the same arrays twice.
    bcal_parser(const bcal_parser&) = delete;
    bcal_parser& operator=(const bcal_parser&) = delete;

    int32_t read_all(bcal_line_reader& in);
    int32_t finish();

private:
    // ---- tokens
    const char* next() { return tok_next(&cur_, BCAL_DELIMS); }
    // A string of its own, so the token remains usable after further tokens are read. The parser
    // takes an empty token as the end of the line.
    std::string next_copy() { return next(); }
    void unget() { tok_unget(&cur_); }

    // ---- messages (printed only when noisy; each returns 197)
    void lines(std::initializer_list<const char*> list) const
    {
        // When quiet, the messages vanish but the return codes of the callers stay the same, so
        // control flow does not depend on noisy_.
        if (!noisy_) return;
        out_level_scope lv(OUT_ERROR);
        for (const char* line : list) {
            out_ovtx(line);
            out_newline();
        }
    }
    int32_t fail(std::initializer_list<const char*> list) const
    {
        lines(list);
        return 197;
    }
    // The common message for a token that does not fit. An empty token gets the "nothing found"
    // wording, as there is no text to quote.
    int32_t found_where(const std::string& token, const char* item) const
    {
        const std::string expected = std::string(item) + " expected";
        if (token.empty()) return fail({"{p 0 4 2}", "nothing found where", expected.c_str(), "{p_end}"});
        const std::string shown = "{bf:\"" + token + "\"}";
        return fail({"{p 0 4 2}", shown.c_str(), "found where", expected.c_str(), "{p_end}"});
    }
    int32_t bad_date(const std::string& token) const
    {
        // The general message comes first; the hint about dateformat follows only when there was a
        // token that could have been meant as a date.
        found_where(token, "date");
        if (token.empty()) return 197;
        const std::string quoted = "\"" + token + "\"";
        return fail({"{p 4 4 2}", "If", quoted.c_str(), "looks like a date to you,", "use {bf:dateformat}",
                     "to specify how you are formatting", "dates.", "{p_end}"});
    }
    int32_t range_undefined(const char* item) const
    {
        const std::string last = std::string(item) + ".";
        return fail({"{bf:range} undefined", "{p 4 4 2}", "The default {it:range} must be defined using",
                     "the {bf:range} command before you can specify", last.c_str(), "{p_end}"});
    }
    // Commands call this before they store their result, so trailing text fails the line with the
    // parser's settings unchanged.
    int32_t end_of_line()
    {
        const std::string t = next_copy();
        if (t.empty()) return 0;
        const std::string shown = "{bf:\"" + t + "\"}";
        return fail({"{p 0 4 2}", shown.c_str(), "where nothing expected", "{p_end}"});
    }
    static std::string td(int32_t day) { return bcal_td(day); }

    // ---- pieces of a line
    int32_t parse_date(const std::string& token, int32_t* day) const;
    int32_t parse_list(bcal_list_kind k, bcal_small_list* list);
    int32_t parse_conditions();
    int32_t parse_and_if();
    bool conditions_hold(int32_t day) const;
    int32_t add(int32_t day);
    int32_t apply(int32_t day);
    bool poll(int32_t units);

    // ---- commands
    int32_t line(const char* text);
    int32_t from_prefix();
    int32_t directive_version();
    int32_t directive_purpose();
    int32_t directive_dateformat();
    int32_t directive_range();
    int32_t directive_centerdate();
    int32_t directive_omit();
    int32_t omit_dayofweek();
    int32_t omit_date();
    int32_t omit_dowinmonth();

    const char* name_;
    int noisy_;
    int debug_;
    tok_cursor cur_;

    // BCAL_NONE means not set yet. lo_ and hi_ are set together by directive_range, so testing lo_
    // is enough to know that both and marks_ are ready.
    int32_t lo_ = BCAL_NONE, hi_ = BCAL_NONE, ctr_ = BCAL_NONE;
    // The order of day, month and year handed to dt_clock_parse, in capitals.
    char mask_[4] = "DMY";
    char purpose_[BCAL_PURPOSE_SIZE] = "";
    bool purpose_set_ = false;
    int32_t version_ = BCAL_VERSION_MAX;
    // The weekdays omitted throughout the range, unique and ascending. Their dates are not marked
    // in marks_.
    bcal_intlist weekly_;
    bcal_intlist omitted_;
    std::vector<uint64_t> marks_;  // the omitted dates, a bit per day from lo_
    // The number of bits set in marks_, from which finish sizes the list exactly.
    int32_t marked_ = 0;

    // The state of the current line.
    bool from_set_ = false;
    int32_t from_ = 0, to_ = 0;
    bcal_small_list offsets_;
    bool if_set_ = false;
    bcal_small_list cond_dow_, cond_month_, cond_year_;
    bool has_dow_ = false, has_month_ = false, has_year_ = false;
};

int32_t bcal_file_no_memory(int noisy)
{
    if (noisy) err_rc(950);
    return 950;
}

int32_t bcal_parser::parse_date(const std::string& token, int32_t* day) const
{
    const double x = token.empty() ? MV_SYS : dt_clock_parse(token.c_str(), mask_, 'd', 0);
    // The range test is written so that anything not provably inside fails, including MV_SYS from
    // an empty token. It must come first, because the cast to int32_t after it is defined only for
    // values that fit. A value with a fraction is refused as well.
    if (!(x >= DT_DAY_MIN && x <= DT_DAY_MAX) || x != static_cast<double>(static_cast<int32_t>(x)))
        return bad_date(token);
    *day = static_cast<int32_t>(x);
    return 0;
}

// Counts work against the shared poll_counter and handles events once enough has built up. True
// means a Break is pending, which the callers turn into return code 1.
bool bcal_parser::poll(int32_t units)
{
    poll_counter += units;
    if (poll_counter >= poll_every_slow) {
        util_poll_events();
        // Brings the counter down if handling the events left it at the limit, so that the next
        // call does not poll again at once.
        if (poll_counter >= poll_every_slow) poll_counter = 0;
    }
    return break_flag != 0;
}

// One omitted date, in the range. The dates are marked in a bit per day of
// the range, so that a file naming the same days again and again (a
// weekday over thousands of years on many lines) costs no more than the
// days themselves; the list is made from the marks, ascending and unique,
// at the end of the file.
int32_t bcal_parser::add(int32_t day)
{
    // The day must lie from lo_ to hi_: nothing here checks the index into marks_. Day lo_ + 70,
    // for example, is word 70 >> 6 = 1 and bit 70 & 63 = 6.
    const uint32_t i = static_cast<uint32_t>(day - lo_);
    uint64_t& word = marks_[i >> 6];
    const uint64_t bit = uint64_t{1} << (i & 63);
    // Must precede setting the bit: it counts the day only when the bit was still clear, so a day
    // omitted twice is counted once.
    marked_ += (word & bit) == 0;
    word |= bit;
    return 0;
}

// A date found by omit date or omit dowinmonth: kept with its offsets when
// it lies between the line's from and to dates and meets its conditions.
int32_t bcal_parser::apply(int32_t day)
{
    // The from and to dates and the conditions are tested on the base date alone. The days reached
    // by offsets need only lie in the calendar's range: with "and +1 if dow(th)" the Friday after
    // a matching Thursday is omitted although it is no Thursday.
    if (day < from_ || day > to_ || !conditions_hold(day)) return 0;
    if (day >= lo_ && day <= hi_)
        if (int32_t rc = add(day)) return rc;
    for (int i = 0; i < offsets_.n; ++i) {
        const int32_t d = day + offsets_.v[i];
        if (d >= lo_ && d <= hi_)
            if (int32_t rc = add(d)) return rc;
    }
    return 0;
}

bool bcal_parser::conditions_hold(int32_t day) const
{
    // The different conditions must all hold, while within one list a single match is enough:
    // dow(mo tu) & month(1) takes Mondays and Tuesdays in January.
    if (!if_set_) return true;
    if (has_dow_ && !cond_dow_.has(dt_dow_int(day))) return false;
    // Splitting the day into month and year is left until a condition needs it.
    if (has_month_ || has_year_) {
        int32_t m, d, y;
        dt_mdy_of(&m, &d, &y, day);
        if (has_month_ && !cond_month_.has(m)) return false;
        if (has_year_ && !cond_year_.has(y)) return false;
    }
    return true;
}

// One item or a parenthesised list of items.
int32_t bcal_parser::parse_list(bcal_list_kind k, bcal_small_list* list)
{
    const bcal_list_desc& desc = bcal_desc_of(k);
    list->n = 0;
    std::string t = next_copy();
    // A token other than an opening parenthesis is the whole list, so "dow su" and "dow(su)" read
    // the same.
    if (t != "(") {
        int32_t v;
        if (!bcal_parse_item(k, t.c_str(), &v)) return found_where(t, desc.item);
        list->v[list->n++] = v;
        return 0;
    }
    for (;;) {
        t = next_copy();
        // A closing parenthesis ends the list only when it holds something. For "()" the token
        // falls through to bcal_parse_item and is reported as found where an item was expected.
        if (t == ")" && list->n > 0) return 0;
        int32_t v;
        if (!bcal_parse_item(k, t.c_str(), &v)) return found_where(t, desc.item);
        // This limit also guards the array. It is tested before repetition, so an eighth day of
        // the week is reported as too many and not as repeated.
        if (list->n >= desc.max) {
            char msg[64];
            snprintf(msg, sizeof msg, desc.too_many, desc.max);
            return fail({msg});
        }
        if (list->has(v)) return fail({desc.repeated});
        list->v[list->n++] = v;
    }
}

// if followed by dow(), month() and year() conditions joined by &.
int32_t bcal_parser::parse_conditions()
{
    // Set before any condition is read; it makes conditions_hold look at the lists, and it keeps
    // omit dayofweek from storing a weekly rule.
    if_set_ = true;
    for (;;) {
        const std::string w = next_copy();
        if (w == "dow") {
            if (has_dow_) return fail({"{bf:dow()}defined more than once"});
            if (int32_t rc = parse_list(bcal_list_kind::days, &cond_dow_)) return rc;
            has_dow_ = true;
        } else if (w == "month") {
            if (has_month_) return fail({"{bf:month()}defined more than once"});
            if (int32_t rc = parse_list(bcal_list_kind::months, &cond_month_)) return rc;
            has_month_ = true;
        } else if (w == "year") {
            if (has_year_) return fail({"{bf:year()}defined more than once"});
            if (int32_t rc = parse_list(bcal_list_kind::years, &cond_year_)) return rc;
            has_year_ = true;
        } else {
            return found_where(w, "{bf:dow()}, {bf:month()}, or {bf:year()}");
        }
        // A token other than & is not judged here but put back, so that end_of_line finds it and
        // reports anything left over.
        if (std::string(next()) != "&") {
            unget();
            return 0;
        }
    }
}

// The optional tail of omit date and omit dowinmonth: and OFFSETS, if
// CONDITIONS, then the end of the line.
int32_t bcal_parser::parse_and_if()
{
    // The order is fixed: after an "if" part an "and" is no longer accepted, and end_of_line
    // reports it.
    std::string t = next_copy();
    if (t == "and") {
        if (int32_t rc = parse_list(bcal_list_kind::offsets, &offsets_)) return rc;
        t = next_copy();
    }
    if (t == "if") {
        if (int32_t rc = parse_conditions()) return rc;
    } else {
        // Puts back the last token read, which is the one after the offsets when there were any.
        unget();
    }
    return end_of_line();
}

// ---- Lines and commands -----------------------------------------------------------

int32_t bcal_parser::from_prefix()
{
    from_set_ = true;
    const std::string d1 = next_copy();
    int32_t day1 = 0, day2 = 0;
    // A "." leaves that end open, to be filled from the range below.
    if (d1 != ".")
        if (int32_t rc = parse_date(d1, &day1)) return rc;
    const std::string to = next_copy();
    if (to != "to") return found_where(to, "{bf:to}");
    const std::string d2 = next_copy();
    if (d2 != ".")
        if (int32_t rc = parse_date(d2, &day2)) return rc;
    const std::string colon = next_copy();
    if (colon != ":") return found_where(colon, "colon");
    // Tested before lo_ and hi_ are used as defaults or shown in a message, since both are
    // BCAL_NONE until the range command.
    if (lo_ == BCAL_NONE) return range_undefined("{bf:from}");
    from_ = d1 == "." ? lo_ : day1;
    to_ = d2 == "." ? hi_ : day2;
    // Ensures from_ <= to_ with both inside the range. omit_dayofweek relies on it when it passes
    // days straight to add.
    if (!(lo_ <= from_ && from_ <= to_ && to_ <= hi_)) {
        const std::string a = "by the {bf:range} command -- " + td(lo_) + " and";
        const std::string b = td(hi_) + " -- and the from date must be <=";
        return fail({"specified date range invalid", "{p 4 4 2}", "Dates must be in the range specified", a.c_str(),
                     b.c_str(), "to the to date.", "{p_end}"});
    }
    return 0;
}

int32_t bcal_parser::line(const char* text)
{
    // The state of the previous line must be cleared first, or its offsets, conditions or from
    // dates would apply to this one. Without a from prefix the line covers the whole range.
    tok_init(&cur_, text);
    from_set_ = false;
    from_ = lo_;
    to_ = hi_;
    offsets_.n = 0;
    if_set_ = has_dow_ = has_month_ = has_year_ = false;

    std::string cmd = next_copy();
    if (cmd == "from") {
        if (int32_t rc = from_prefix()) return rc;
        cmd = next_copy();
    }
    if (cmd.empty()) return found_where(cmd, "{bf:ovbcal} command");
    // omit is the one command that may follow a from prefix, so it leaves before the test that
    // refuses the prefix for the others.
    if (cmd == "omit") return directive_omit();
    int32_t (bcal_parser::*handler)() = nullptr;
    if (cmd == "version") handler = &bcal_parser::directive_version;
    else if (cmd == "purpose") handler = &bcal_parser::directive_purpose;
    else if (cmd == "dateformat") handler = &bcal_parser::directive_dateformat;
    else if (cmd == "range") handler = &bcal_parser::directive_range;
    else if (cmd == "centerdate") handler = &bcal_parser::directive_centerdate;
    if (!handler) {
        const std::string msg = cmd + " invalid ovbcal command";
        return fail({msg.c_str()});
    }
    if (from_set_) {
        const std::string last = cmd + ".";
        return fail({"{p 4 4 2}", "{bf:from} may not be combined with", last.c_str(), "{p_end}"});
    }
    return (this->*handler)();
}

// version #[.#]: two digits at most on either side of the point; a number
// after the point below 10 counts in tens (14.2 and 14.02 are both 14.20).
int32_t bcal_parser::directive_version()
{
    const std::string t = next_copy();
    // Without a point find gives npos, so major is the whole token and minor becomes "0": "12" is
    // read as 12.00.
    const size_t dot = t.find('.');
    const std::string major = t.substr(0, dot);
    const std::string minor = dot == std::string::npos ? "0" : t.substr(dot + 1);
    int32_t a, b;
    if (major.size() > 2 || minor.size() > 2 || !bcal_parse_digits(major.c_str(), &a) || !bcal_parse_digits(minor.c_str(), &b))
        return found_where(t, "version number");
    if (b < 10) b *= 10;
    const int32_t v = a * 100 + b;
    // "13.5" gives a = 13 and b = 5, raised to 50, hence 1350, which is accepted; "14.21" gives
    // 1421 and is refused.
    if (v < BCAL_VERSION_MIN || v > BCAL_VERSION_MAX) {
        char top[16];
        snprintf(top, sizeof top, "%d.%02d", BCAL_VERSION_MAX / 100, BCAL_VERSION_MAX % 100);
        return fail({"version number out of range", "{p 4 4 2}", "version number must be between 12 and", top,
                     "{p_end}"});
    }
    if (int32_t rc = end_of_line()) return rc;
    version_ = v;
    return 0;
}

int32_t bcal_parser::directive_purpose()
{
    if (purpose_set_) return fail({"{bf:purpose} has already been defined"});
    const std::string t = next_copy();
    if (t.empty()) return found_where(t, "{it:purpose}");
    // A quote still at the front of the token is not part of the text and does not count towards
    // its length.
    const char* text = t.c_str() + (t[0] == '"' ? 1 : 0);
    if (ds_name_length(text) > BCAL_PURPOSE_CHARS) {
        char limit[32];
        snprintf(limit, sizeof limit, "%d characters.", BCAL_PURPOSE_CHARS);
        return fail({"{it:purpose} too long", "{p 4 4 2}", "{it:purpose} is limited to", limit, "{p_end}"});
    }
    std::string kept = text;
    if (int32_t rc = end_of_line()) return rc;
    str_lcopy(purpose_, kept.c_str(), sizeof purpose_);
    purpose_set_ = true;
    return 0;
}

int32_t bcal_parser::directive_dateformat()
{
    const std::string t = next_copy();
    // Three characters containing d, m and y must hold each exactly once, so any of the six orders
    // passes and nothing else does. Capitals are refused.
    const bool ok = t.size() == 3 && t.find('d') != std::string::npos && t.find('m') != std::string::npos &&
                    t.find('y') != std::string::npos;
    if (!ok) return found_where(t, "{bf:dmy}, {bf:mdy}, {bf:ymd}, {it:etc.}");
    if (int32_t rc = end_of_line()) return rc;
    // Takes effect from the next line on; dates already read keep the day numbers they got under
    // the earlier order.
    for (int i = 0; i < 3; ++i) mask_[i] = static_cast<char>(t[i] - 'a' + 'A');
    return 0;
}

int32_t bcal_parser::directive_range()
{
    if (lo_ != BCAL_NONE) return fail({"{bf:range} has already been set"});
    int32_t a, b;
    if (int32_t rc = parse_date(next_copy(), &a)) return rc;
    if (int32_t rc = parse_date(next_copy(), &b)) return rc;
    // The bounds themselves are excluded because the finished calendar's omitted list uses them as
    // its first and last entries. The range must also span at least two days.
    if (!(BCAL_BOUND_LO < a && a < b && b < BCAL_BOUND_HI)) {
        const std::string bounds = "range " + td(BCAL_BOUND_LO) + " and " + td(BCAL_BOUND_HI) + " and";
        return fail({"dates out of range", "{p 4 4 2}", "Dates must be within the exclusive", bounds.c_str(),
                     "the top date must be after the", "bottom date.", "{p_end}"});
    }
    if (int32_t rc = end_of_line()) return rc;
    try {
        // One bit per day, rounded up to whole words: b - a = 63 is 64 days and (63 + 64) / 64 = 1
        // word, while b - a = 64 is 65 days and needs 2. The widest range takes about 450 KB.
        marks_.assign((static_cast<size_t>(b - a) + 64) / 64, 0);
    } catch (const std::bad_alloc&) {
        return bcal_file_no_memory(noisy_);
    }
    // Set only after marks_ has its size, so a set lo_ means that add has bits to write to.
    lo_ = a;
    hi_ = b;
    return 0;
}

int32_t bcal_parser::directive_centerdate()
{
    if (lo_ == BCAL_NONE) return range_undefined("centerdate");
    if (ctr_ != BCAL_NONE) return fail({"{bf:centerdate} has already been set"});
    int32_t c;
    if (int32_t rc = parse_date(next_copy(), &c)) return rc;
    // Both ends of the range are allowed as the centre date.
    if (c < lo_ || c > hi_) return fail({"{it:centerdate} out of range"});
    if (int32_t rc = end_of_line()) return rc;
    ctr_ = c;
    return 0;
}

int32_t bcal_parser::directive_omit()
{
    // Without a range marks_ is empty and from_ and to_ hold BCAL_NONE, so no subcommand may run
    // before it.
    if (lo_ == BCAL_NONE) return range_undefined("{bf:omit}");
    const std::string sub = next_copy();
    if (sub == "dayofweek") return omit_dayofweek();
    if (sub == "date") return omit_date();
    if (sub == "dowinmonth") return omit_dowinmonth();
    if (sub.empty()) return found_where(sub, "{bf:omit} subcommand");
    const std::string msg = "{bf}" + sub + "{rm} invalid {bf:omit} subcommand";
    return fail({msg.c_str()});
}

// omit dayofweek DAYS [if CONDITIONS]: a weekly rule, or with a from
// prefix or conditions the matching days one by one.
int32_t bcal_parser::omit_dayofweek()
{
    bcal_small_list days;
    if (int32_t rc = parse_list(bcal_list_kind::days, &days)) return rc;
    if (std::string(next()) == "if") {
        if (int32_t rc = parse_conditions()) return rc;
    } else {
        unget();
    }
    if (int32_t rc = end_of_line()) return rc;

    // Applying to the whole range without conditions, the days are kept as a weekly rule, which
    // costs one entry per weekday and no marks.
    if (!from_set_ && !if_set_) {
        for (int i = 0; i < days.n; ++i) {
            bool known = false;
            // A weekday already named on an earlier line is passed over quietly, unlike one
            // repeated within a single list, which parse_list refuses.
            for (int32_t j = 0; j < weekly_.n; ++j) known = known || weekly_.v[j] == days.v[i];
            if (!known)
                if (int32_t rc = bcal_intlist_push(&weekly_, days.v[i], noisy_)) return rc;
        }
        std::sort(weekly_.v, weekly_.v + weekly_.n);
        return 0;
    }
    // Each day of the week in turn, a week at a time.
    const int32_t first_dow = dt_dow_int(from_);
    for (int i = 0; i < days.n; ++i) {
        // Starts at the first such weekday on or after from_. The remainder can be negative in
        // C++, hence the + 7 and second % 7: from a Wednesday (3) to Monday (1), -2 becomes 5 and
        // the first Monday is five days on.
        for (int32_t d = from_ + ((days.v[i] - first_dow) % 7 + 7) % 7; d <= to_; d += 7) {
            if (conditions_hold(d))
                if (int32_t rc = add(d)) return rc;
            if (poll(1)) return 1;
        }
    }
    return 0;
}

// omit date DATE [and OFFSETS] [if CONDITIONS]: a full date, or a partial
// one whose year "*" runs over the years of the from and to dates.
int32_t bcal_parser::omit_date()
{
    const std::string t = next_copy();
    const size_t star = t.find('*');
    const bool partial = star != std::string::npos;
    int32_t day = 0, month = 0, mday = 0;
    if (partial) {
        if (t.size() > BCAL_PARTIAL_CHARS) return found_where(t, "full or partial date");
        // The year put in place of the first star is a leap year, so "29feb*" is accepted as
        // 29feb1996. Only the month and day of the result are used.
        const std::string full = t.substr(0, star) + "1996" + t.substr(star + 1);
        const double x = dt_clock_parse(full.c_str(), mask_, 'd', 0);
        int32_t y;
        if (!(x >= DT_DAY_MIN && x <= DT_DAY_MAX) || dt_mdy_of(&month, &mday, &y, x))
            return found_where(t, "full or partial date");
    } else {
        const double x = t.empty() ? MV_SYS : dt_clock_parse(t.c_str(), mask_, 'd', 0);
        if (!(x >= DT_DAY_MIN && x <= DT_DAY_MAX) || x != static_cast<double>(static_cast<int32_t>(x)))
            return found_where(t, "full or partial date");
        day = static_cast<int32_t>(x);
        // A full date names one day, so a from prefix is refused here; with a partial date it
        // limits the years.
        if (from_set_)
            return fail({"{bf:from __ to __} serves no purpose", "{p 4 4 2}", "You specified a full date right after",
                         "the {bf:omit date}.  Either specify", "a partial date with the year specified",
                         "as {bf:*} or omit the", "{bf:from __ to __}.", "{p_end}"});
    }
    // Must come before any call of apply, which uses the offsets and conditions read here.
    if (int32_t rc = parse_and_if()) return rc;
    if (!partial) return apply(day);

    int32_t m, d, y0, y1;
    // Only the years matter; m and d are scratch. The first and last years are tried in full, and
    // apply drops dates before from_ or after to_.
    dt_mdy_of(&m, &d, &y0, from_);
    dt_mdy_of(&m, &d, &y1, to_);
    for (int32_t y = y0; y <= y1; ++y) {
        const int32_t date = dt_mdy_int(month, mday, y);
        // A date that does not exist in a year, such as 29 February in 2001, is left out for that
        // year.
        if (date != DT_INVALID)
            if (int32_t rc = apply(date)) return rc;
        if (poll(1 + offsets_.n)) return 1;
    }
    return 0;
}

// omit dowinmonth N DAY [of MONTHS] [and OFFSETS] [if CONDITIONS]: the
// N-th DAY of each month (counted from the end when N is negative).
int32_t bcal_parser::omit_dowinmonth()
{
    const std::string t = next_copy();
    int32_t nth;
    if (!bcal_parse_signed(t.c_str(), &nth)) return found_where(t, "{bf:+}{it:#} or {bf:-}{it:#}");
    const std::string dayword = next_copy();
    int32_t wday;
    if (!bcal_parse_item(bcal_list_kind::days, dayword.c_str(), &wday)) return found_where(dayword, "day of week");
    bcal_small_list months;
    if (std::string(next()) == "of") {
        if (int32_t rc = parse_list(bcal_list_kind::months, &months)) return rc;
    } else {
        unget();
        // Without "of" the list holds all twelve months, so the loop below needs no special case.
        for (int32_t m = 1; m <= 12; ++m) months.v[months.n++] = m;
    }
    if (int32_t rc = parse_and_if()) return rc;
    // An N of 0 selects no day. The test stands after parse_and_if, so mistakes in the rest of the
    // line are still reported.
    if (nth == 0) return 0;

    int32_t m, d, y0, y1;
    dt_mdy_of(&m, &d, &y0, from_);
    dt_mdy_of(&m, &d, &y1, to_);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int i = 0; i < months.n; ++i) {
            const int32_t month = months.v[i];
            int32_t date;
            if (nth > 0) {
                const int32_t first = dt_mdy_int(month, 1, y);
                if (first == DT_INVALID) continue;
                // Goes to the first such weekday of the month and adds whole weeks. For the second
                // Monday of a month starting on a Wednesday: 7 * 1 + 5 = 12 days after the 1st,
                // the 13th.
                date = first + 7 * (nth - 1) + ((wday - dt_dow_int(first)) % 7 + 7) % 7;
            } else {
                // The last day is the day before the first of the next month; December is asked
                // for directly, as there is no month 13.
                const int32_t last = month == 12 ? dt_mdy_int(12, 31, y) : dt_mdy_int(month + 1, 1, y) - 1;
                // The second value is what a failed conversion becomes after the subtraction of 1
                // above.
                if (last == DT_INVALID || last == DT_INVALID - 1) continue;
                // The same from the end: for the last Monday of a month ending on a Wednesday, (3
                // - 1) % 7 = 2 days are taken off, and for -2 another 7.
                date = last - 7 * (-nth - 1) - ((dt_dow_int(last) - wday) % 7 + 7) % 7;
            }
            int32_t dm, dd, dy;
            // An N beyond what the month has runs into a neighbouring month and is dropped. With
            // the first Monday on the 7th, a fifth would be day 35, so that month omits none. The
            // range is tested before the date is split.
            if (date < DT_DAY_MIN || date > DT_DAY_MAX || dt_mdy_of(&dm, &dd, &dy, date) || dm != month || dy != y)
                continue;
            if (int32_t rc = apply(date)) return rc;
        }
        if (poll(12)) return 1;
    }
    return 0;
}

// ---- The whole file -----------------------------------------------------------------

int32_t bcal_parser::read_all(bcal_line_reader& in)
{
    std::string phys, text;
    int number = 0;
    auto echo = [&](const char* lead, const std::string& s, bool newline) {
        if (!noisy_) return;
        {
            out_level_scope lv(OUT_TEXT);
            out_text(lead);
        }
        out_level_scope lv(OUT_RESULT);
        out_text(s.c_str());
        if (newline) out_newline();
    };
    // open_echo tells that the echo of the line was left without its newline, which must be
    // printed before the message can start on a line of its own.
    auto too_long = [&](bool open_echo) {
        if (noisy_) {
            out_level_scope lv(OUT_ERROR);
            if (open_echo) out_newline();
            char max[64];
            snprintf(max, sizeof max, "    Maximum line length is %d characters.", BCAL_LINE_CHARS);
            out_text("line too long");
            out_newline();
            out_text(max);
            out_newline();
        }
        return 197;
    };
    for (;;) {
        bcal_line_status st = in.next(phys);
        if (st == bcal_line_status::end) return 0;
        if (st == bcal_line_status::error) return 691;
        ++number;
        char lead[16];
        snprintf(lead, sizeof lead, "%6d. ", number);
        echo(lead, phys, st != bcal_line_status::too_long);
        if (st == bcal_line_status::too_long) return too_long(true);
        text = phys;
        // A line ending in /// goes on in the next one.
        for (;;) {
            // Each pass looks at the text joined so far, so any number of lines can be chained.
            // The slashes and the blanks before them give way to one blank: "omit date   ///" and
            // "25dec*" become "omit date 25dec*".
            std::string probe = text;
            bcal_rtrim(probe);
            if (probe.size() < 3 || probe.compare(probe.size() - 3, 3, "///") != 0) break;
            probe.resize(probe.size() - 3);
            bcal_rtrim(probe);
            probe.push_back(' ');
            st = in.next(phys);
            if (st == bcal_line_status::error) return 691;
            // A file may end after a continued line; the text without its slashes is then
            // processed, and the outer loop meets the end again on its next read.
            if (st == bcal_line_status::end) {
                text = probe;
                break;
            }
            // Continuation lines count towards the numbering although their number is not shown.
            // The eight blanks match the width of "%6d. ", which keeps the echoed text aligned.
            ++number;
            echo("        ", phys, st != bcal_line_status::too_long);
            if (st == bcal_line_status::too_long) return too_long(true);
            // Neither part need be too long by itself. The echo has already ended its line here,
            // so no extra newline is wanted.
            if (probe.size() + phys.size() > static_cast<size_t>(BCAL_LINE_CHARS)) return too_long(false);
            text = probe + phys;
        }
        // The tokenizer is given the blank as its only white-space delimiter, so other white space
        // must become blanks before the line is split.
        for (char& c : text)
            if (c == '\t' || c == '\v' || c == '\f') c = ' ';
        const char* p = text.c_str();
        while (*p == ' ') ++p;
        std::string body = p;
        bcal_rtrim(body);
        // Tested after the joining, so a comment line ending in /// takes the following line into
        // the comment.
        if (body.empty() || body[0] == '*') continue;
        // The first line that fails ends the reading, and its return code is passed on unchanged.
        if (int32_t rc = line(body.c_str())) return rc;
    }
}

int32_t bcal_parser::finish()
{
    // A range is needed before centerdate is accepted, so when both are missing the range is the
    // one to report. The message does not depend on noisy_.
    if (lo_ == BCAL_NONE || ctr_ == BCAL_NONE) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx(lo_ == BCAL_NONE ? "{bf}range{rm} undefined" : "{bf}centerdate{rm} undefined");
        out_newline();
        return 197;
    }
    // marked_ is the exact number of set bits, so the loop below can store without checking the
    // capacity.
    if (int32_t rc = bcal_intlist_resize(&omitted_, marked_, noisy_)) return rc;
    omitted_.n = 0;
    // Words and bits are taken from low to high, which gives ascending dates. bits &= bits - 1
    // clears the lowest set bit once it is used; bit 6 of word 1 gives lo_ + 70.
    for (size_t w = 0; w < marks_.size(); ++w)
        for (uint64_t bits = marks_[w]; bits; bits &= bits - 1)
            omitted_.v[omitted_.n++] = lo_ + static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));

    if (debug_) {
        out_level_scope lv(OUT_TEXT);
        {
            out_level_scope res(OUT_RESULT);
            out_text("debug:");
            out_newline();
        }
        const struct {
            const char* label;
            int32_t day;
        } dates[] = {{"min_cdate", lo_}, {"ctr_cdate", ctr_}, {"max_cdate", hi_}};
        for (const auto& e : dates) {
            out_textf("   %s = %d (%s)", e.label, e.day, td(e.day).c_str());
            out_newline();
        }
        out_textf("   dowlist %d =", weekly_.n);
        for (int32_t i = 0; i < weekly_.n; ++i) out_textf(" %d", weekly_.v[i]);
        out_newline();
        out_textf("   omitlist %d =", omitted_.n);
        // A nonzero result from out_newline stops the listing, and the load ends with 1 before the
        // calendar is built.
        if (out_newline()) return 1;
        for (int32_t i = 0; i < omitted_.n; ++i) {
            out_textf("%8d. %8d %s", i + 1, omitted_.v[i], td(omitted_.v[i]).c_str());
            if (out_newline()) return 1;
        }
    }
    return bcal_build(noisy_, name_, purpose_, lo_, ctr_, hi_, &omitted_, &weekly_);
}

}  // namespace

int32_t bcal_load(const char* path, const char* name, int noisy, int debug)
{
    char opened[PATH_MAX_ORVEL];
    // file_open is given this copy, while the messages below show the path as the caller wrote it.
    str_lcopy(opened, path, sizeof opened);
    const int fd = file_open(opened, FO_QUIET, nullptr);
    // A folder, or a Break while the open waited (a FIFO).
    if (fd == -603 || fd == -1) {
        if (noisy && fd == -603) file_error_msg(path, "is a directory");
        // Turns the negative code into the return code: 603 for a folder, 1 for a Break.
        return -fd;
    }
    if (fd < 0) {
        if (noisy) {
            out_level_scope lv(OUT_ERROR);
            out_text(path);
            out_text(" could not be opened for read");
            out_newline();
        }
        return 601;
    }
    // Declared outside the block below, so what it has collected outlives the reader and the file
    // is already closed when finish builds the calendar.
    bcal_parser parser(name, noisy, debug);
    int32_t rc;
    {
        bcal_line_reader in(fd);
        rc = parser.read_all(in);
    }
    // A read error is the one failure of read_all that has printed nothing itself.
    if (rc == 691 && noisy) err_rc(691);
    // A file that fails while it is read does not reach bcal_build, so this call stores nothing
    // under the name.
    if (rc) return rc;
    return parser.finish();
}
