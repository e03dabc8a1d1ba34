// Dictionary parsing and the record reader of infile and infix.
#include "fileio/text/dictionary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "fileio/text/infile_free.h"
#include "fileio/text/nul_cuts.h"
#include "fileio/text/text_value.h"

namespace {

// EBCDIC bytes into this system's bytes.
constexpr unsigned char EBCDIC[256] = {
    0x00, 0x01, 0x02, 0x03, 0x9C, 0x09, 0x86, 0x7F, 0x97, 0x8D, 0x8E, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x9D, 0x85, 0x08, 0x87, 0x18, 0x19, 0x92, 0x8F, 0x1C, 0x1D, 0x1E, 0x1F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x0A, 0x17, 0x1B, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x05, 0x06, 0x07,
    0x90, 0x91, 0x16, 0x93, 0x94, 0x95, 0x96, 0x04, 0x98, 0x99, 0x9A, 0x9B, 0x14, 0x15, 0x9E, 0x1A,
    0x20, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0x5B, 0x2E, 0x3C, 0x28, 0x2B, 0x21,
    0x26, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0x5D, 0x24, 0x2A, 0x29, 0x3B, 0x5E,
    0x2D, 0x2F, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0x7C, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0xC3, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9,
    0xCA, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0,
    0xD1, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,
    0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3,
    0x5C, 0x9F, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

constexpr uint16_t STR_FROM_COLUMNS = 0xFFFF;  // infix's "str": the width comes from the columns

}  // namespace

// ---- Records ------------------------------------------------------------------------

int io_dct_reader::next_record(bool tabs)
{
    // Returns 1 with a record in rec, 0 at the end of the input, -1 when the source broke and -611
    // when a line is too long. Callers negate the negative ones to get a return code, so -1 turns
    // into 1, which dct_fail passes on as a Break.
    rec.clear();
    // The input is split while still in its own encoding, so the line end, the tab and the fill
    // blank are chosen as raw bytes here. Translation comes last, and a fill of ' ' would be
    // translated wrongly in an EBCDIC record.
    const int eol = ebcdic ? 0x25 : '\n';
    const int tab = ebcdic ? 0x05 : '\t';
    const char fill = ebcdic ? static_cast<char>(0x40) : ' ';
    if (lrecl > 0) {
        // Fixed-length records: line-end bytes are neither counted nor kept.
        while (static_cast<int32_t>(rec.size()) < lrecl) {
            const int c = src.get();
            // A negative byte means end of input or a failed read, and src.broken tells them
            // apart. It has to be tested first, or a failed read would pass for a normal end.
            if (c < 0 && src.broken) return -1;
            if (c < 0) break;
            if (c == eol || (!ebcdic && c == '\r')) continue;
            rec.push_back(static_cast<char>(c));
        }
        // A last record shorter than lrecl is still returned. Nothing collected at all means the
        // end.
        if (rec.empty()) return 0;
    } else {
        bool any = false;
        for (;;) {
            // The run of plain bytes still in the buffer is taken whole.
            const unsigned char* p = src.cur();
            const int32_t n = src.avail();
            // The scan stops at bytes that need handling of their own: the line end, the tab and,
            // outside EBCDIC, the carriage return. Those go through src.get() below, which also
            // deals with an empty buffer.
            int32_t i = 0;
            while (i < n && p[i] != eol && p[i] != tab && (ebcdic || p[i] != '\r')) ++i;
            if (i > 0) {
                any = true;
                rec.append(reinterpret_cast<const char*>(p), static_cast<size_t>(i));
                src.skip(i);
            }
            const int c = src.get();
            if (c < 0 && src.broken) return -1;
            if (c < 0) {
                // A last line without a line end is a record all the same.
                if (!any) return 0;
                break;
            }
            any = true;
            if (c == eol) break;
            if (!ebcdic && c == '\r') {
                // A carriage return ends the record by itself or together with a line feed after
                // it. Whatever else was read belongs to the next record and is handed back.
                const int d = src.get();
                if (d != '\n') src.unget(d);
                break;
            }
            if (c == tab && tabs) {
                // Fills up to the next multiple of 8, with at least one blank: 3 bytes so far get
                // 5 more, and 8 bytes get another 8. Later column numbers therefore count expanded
                // positions.
                rec.append(8 - rec.size() % 8, fill);
            } else {
                rec.push_back(static_cast<char>(c));
            }
            // Checked on each pass so that input without line ends cannot grow rec without bound.
            // The same test after the loop covers a record whose last run of bytes was followed
            // directly by its end.
            if (static_cast<int32_t>(rec.size()) > IO_DCT_LINE_MAX) return -611;
        }
        if (static_cast<int32_t>(rec.size()) > IO_DCT_LINE_MAX) return -611;
    }
    if (ebcdic)
        for (char& ch : rec) ch = static_cast<char>(EBCDIC[static_cast<unsigned char>(ch)]);
    // Counts just the records handed out. take passes this number on when it reports a NUL byte.
    ++records;
    return 1;
}

// ---- Tokens -----------------------------------------------------------------------

namespace {

// A quoted token carries its text without the outer quotes. The quoted flag must therefore be
// looked at before the text, or a label "}" would close the dictionary.
struct dct_token {
    std::string text;
    bool quoted = false;
    bool end = false;         // no more tokens
    bool first_on_line = false;  // the first token of its dictionary line
};

bool dct_is_delim(char c) { return strchr("{}():/-,", c) != nullptr; }
bool dct_is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Tokens of a dictionary, line by line; lines come from fetch (false at the
// end) and are echoed when asked.
class lexer {
public:
    // fetch fills the string and returns a positive value for a line, 0 at the end, or a negative
    // code that next and word pass through unchanged.
    explicit lexer(std::function<int(std::string*)> fetch, bool echo) : fetch_(std::move(fetch)), echo_(echo) {}

    // 0 with the next token (end set at the end of the input), or -611.
    int next(dct_token* t)
    {
        // The saved token keeps its first_on_line flag, so pushing a token back does not lose
        // where it stood.
        if (pending_) {
            *t = saved_;
            pending_ = false;
            return 0;
        }
        // Set when this call had to fetch a line. The token found then is the first of its line,
        // which infile_entries uses to tell a colon or name of this entry from the start of the
        // next one.
        bool loaded = false;
        for (;;) {
            while (at_ < line_.size() && dct_is_blank(line_[at_])) ++at_;
            // A "*" makes the rest of its line a comment.
            if (at_ < line_.size() && line_[at_] != '*') break;
            // Reached for a line that is used up and for a comment. The star counts where a token
            // would start, so one inside a word stays part of the word.
            at_ = line_.size();
            const int rc = load();
            if (rc < 0) return rc;
            if (rc == 0) {
                *t = dct_token{};
                t->end = true;
                return 0;
            }
            loaded = true;
        }
        *t = dct_token{};
        t->first_on_line = loaded;
        const char c = line_[at_];
        if (c == '`' && at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
            // Compound quotes nest as on a command line; an unclosed one
            // takes the rest of the line.
            size_t i = at_ + 2;
            // Traced on `"a `"b"' c"': depth goes 1, 2 at the inner opening, 1 at the inner
            // closing and 0 at the last quote pair, so the text is a `"b"' c with the inner quotes
            // kept.
            int depth = 1;
            // Both start at the line's end, which is what an unclosed quote gets: the text runs to
            // the end and scanning resumes there.
            size_t stop = line_.size(), next = line_.size();
            while (i < line_.size()) {
                if (line_[i] == '`' && i + 1 < line_.size() && line_[i + 1] == '"') {
                    ++depth;
                    i += 2;
                } else if (line_[i] == '"' && i + 1 < line_.size() && line_[i + 1] == '\'') {
                    if (--depth == 0) {
                        stop = i;
                        next = i + 2;
                        break;
                    }
                    i += 2;
                } else {
                    ++i;
                }
            }
            t->text = line_.substr(at_ + 2, stop - at_ - 2);
            t->quoted = true;
            at_ = next;
            return 0;
        }
        // Plain quotes know no escape: the next double quote closes the text, and without one it
        // runs to the end of the line.
        if (c == '"') {
            const size_t close = line_.find('"', at_ + 1);
            const size_t stop = close == std::string::npos ? line_.size() : close;
            t->text = line_.substr(at_ + 1, stop - at_ - 1);
            t->quoted = true;
            at_ = close == std::string::npos ? stop : close + 1;
            return 0;
        }
        if (dct_is_delim(c)) {
            t->text.assign(1, c);
            ++at_;
            return 0;
        }
        // A word ends at a blank or a delimiter, but a format ends at a blank or "}". A stray
        // comma or dash thus stays inside the format token, where read_format refuses it.
        size_t e = at_ + 1;
        if (c == '%') {
            while (e < line_.size() && !dct_is_blank(line_[e]) && line_[e] != '}') ++e;
        } else {
            while (e < line_.size() && !dct_is_blank(line_[e]) && !dct_is_delim(line_[e])) ++e;
        }
        t->text = line_.substr(at_, e - at_);
        at_ = e;
        return 0;
    }
    // There is room for one token. A second unget before the next call of next would overwrite the
    // first.
    void unget(const dct_token& t)
    {
        saved_ = t;
        pending_ = true;
    }
    // A free word (a file name): up to the next blank, or a quoted text.
    int word(dct_token* t)
    {
        // This reads straight from the line and does not look at a token pushed back, so it must
        // follow a next whose token was used. Slashes, colons and dashes stay in the word, which
        // next would split at them.
        for (;;) {
            while (at_ < line_.size() && dct_is_blank(line_[at_])) ++at_;
            if (at_ < line_.size()) break;
            const int rc = load();
            if (rc <= 0) {
                *t = dct_token{};
                t->end = true;
                return rc;
            }
        }
        if (line_[at_] == '"') return next(t);
        // The name also stops at "{", so using a.raw{ works without a blank. If "{" comes at once,
        // the text is empty and io_dct_read answers with 612.
        size_t e = at_;
        while (e < line_.size() && !dct_is_blank(line_[e]) && line_[e] != '{') ++e;
        *t = dct_token{};
        t->text = line_.substr(at_, e - at_);
        at_ = e;
        return 0;
    }

private:
    int load()
    {
        // Fetching replaces the whole line, so tokens and quoted texts cannot span two lines.
        const int rc = fetch_(&line_);
        at_ = 0;
        if (rc <= 0) {
            // With the line empty, a later call finds nothing left over and asks fetch again.
            line_.clear();
            return rc;
        }
        // The line is echoed before its tokens are parsed, so an error message appears below the
        // line that caused it.
        if (echo_) {
            out_level_scope lv(OUT_TEXT);
            out_text(line_.c_str());
            out_text("\n");
        }
        return 1;
    }

    std::function<int(std::string*)> fetch_;
    bool echo_;
    std::string line_;
    size_t at_ = 0;
    dct_token saved_;
    bool pending_ = false;
};

// A Break (1) ends the reader without a message of its own.
int32_t dct_fail(int32_t rc) { return rc == 1 ? 1 : err_rc(rc); }

int32_t not_allowed(const std::string& what)
{
    {
        // The inner block closes the error output level before err_rc runs. The caller gets 614 as
        // its code, whatever the text named.
        out_level_scope lv(OUT_ERROR);
        out_textf("%s not allowed\n", what.c_str());
    }
    return err_rc(614);
}

// A whole number token within lo..hi: 0, 1 when it is no number, 2 out of range.
int number_of(const dct_token& t, int64_t lo, int64_t hi, int32_t* out)
{
    // With at most 12 digits strtoll cannot overflow. A longer run of digits counts as no number
    // rather than as out of range, and a sign is refused by the digit test.
    if (t.quoted || t.text.empty() || t.text.size() > 12) return 1;
    for (char c : t.text)
        if (c < '0' || c > '9') return 1;
    const int64_t v = strtoll(t.text.c_str(), nullptr, 10);
    // *out is written on success alone, so a caller's starting value survives both failures.
    if (v < lo || v > hi) return 2;
    *out = static_cast<int32_t>(v);
    return 0;
}

bool is_number(const dct_token& t)
{
    // The value is thrown away, and it may not even fit x. What counts is whether the token is
    // made of digits, so 0 is a number here although most callers refuse it by range later.
    int32_t x;
    return number_of(t, 0, INT64_MAX, &x) != 1;
}

// Quoted text does not match, so a label that reads like a keyword or a brace is not taken for
// one.
bool is_word(const dct_token& t, const char* w) { return !t.quoted && !t.end && t.text == w; }

// "%[w][.d]letter" into the entry. 0 or 120 after its message.
int32_t read_format(const std::string& f, io_dct_entry* e)
{
    // Starts behind the "%" that the caller has already seen.
    size_t i = 1;
    // Reads at most 9 digits, which fit an int32_t. A tenth digit is left standing and then fails
    // the test for a single closing letter.
    auto digits = [&](int64_t* v) {
        const size_t from = i;
        *v = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9' && i - from < 9) *v = *v * 10 + (f[i++] - '0');
        return i > from;
    };
    int64_t w = 0, d = 0;
    const bool has_w = digits(&w);
    bool has_d = false;
    if (i < f.size() && f[i] == '.') {
        ++i;
        has_d = digits(&d);
        if (!has_d) return dct_fail(120);
    }
    // Exactly one character may remain, the letter. This also keeps f[i] below inside the text.
    if (i + 1 != f.size()) return dct_fail(120);
    char letter = f[i];
    // After this an entry's letter is f, s or S, the three cases that take tells apart.
    if (letter == 'e' || letter == 'g') letter = 'f';
    if (letter != 'f' && letter != 's' && letter != 'S') return dct_fail(120);
    // A width of 0 cannot be written, because 0 in the entry stands for no width and makes take
    // read a free-form field.
    if (has_w && (w < 1 || w > (letter == 'f' ? 30 : IO_DCT_FIELD_MAX))) return dct_fail(120);
    // Decimals need a numeric letter and a width, and must leave one column over: %5.2f passes,
    // while %2.2f, %.2f and %5.2s are refused.
    if (has_d && (letter != 'f' || !has_w || d > w - 1)) return dct_fail(120);
    e->letter = letter;
    e->width = static_cast<int32_t>(w);
    e->dec = static_cast<int32_t>(d);
    return 0;
}

// The shared state of one parse.
struct parse_state {
    lexer& lx;
    const io_dct_env& env;
    io_dct* d;
    // line is where the next entry goes, and maxline is the highest line an entry has used so far.
    // They differ after a move back, or after a move ahead with no entry yet.
    int32_t line = 1;
    int32_t maxline = 1;
    // Set once the matching setting has been given; a second one is refused.
    bool have_lines = false, have_lrecl = false, have_first = false;

    int32_t add(io_dct_entry e)
    {
        if (static_cast<int32_t>(d->entries.size()) >= env.max_entries) return dct_fail(907);
        maxline = std::max(maxline, e.line);
        d->entries.push_back(std::move(e));
        return 0;
    }
    // Moves to line n of the observation.
    int32_t go_line(int64_t n)
    {
        // Once the number of lines is stated, no move may pass it. When it is stated later, _lines
        // compares it with the lines already used, and io_dct_finish checks it again for both
        // kinds of dictionary. The 64-bit argument lets callers add to the current line without
        // overflow.
        if (n < 1 || n > IO_DCT_LINES_MAX || (have_lines && n > d->lines))
            return not_allowed("line " + std::to_string(n));
        line = static_cast<int32_t>(n);
        return 0;
    }
};

// An optional "(#)" after a directive; 1 when left out. 0 or the code.
int32_t directive_arg(parse_state* p, int64_t hi, int32_t* out)
{
    // _skip alone means _skip(1), and the token read to find that out is pushed back. Empty
    // parentheses give 614, while a number outside 1..hi is also named in a message.
    dct_token t;
    if (int rc = p->lx.next(&t)) return dct_fail(-rc);
    if (!is_word(t, "(")) {
        p->lx.unget(t);
        *out = 1;
        return 0;
    }
    if (int rc = p->lx.next(&t)) return dct_fail(-rc);
    const std::string shown = t.text;
    const int r = number_of(t, 1, hi, out);
    if (r == 1) return dct_fail(614);
    if (r == 2) return not_allowed(shown);
    if (int rc = p->lx.next(&t)) return dct_fail(-rc);
    if (!is_word(t, ")")) return dct_fail(614);
    return 0;
}

bool is_directive(const std::string& w)
{
    static const char* const names[] = {"_column", "_skip", "_newline", "_line", "_lrecl", "_lines"};
    for (const char* n : names)
        if (w == n) return true;
    // The long directive may be shortened to its first six characters, _first, or any longer
    // beginning. The others must be spelled out.
    return w.size() >= 6 && std::string("_firstlineoffile").compare(0, w.size(), w) == 0;
}

// The entries of an infile dictionary, up to "}".
int32_t infile_entries(parse_state* p)
{
    // col is the 0-based start for the next entry, with -1 meaning that it goes on where the field
    // before it ended. skip adds to either one.
    int32_t col = -1, skip = 0;
    for (;;) {
        dct_token t;
        if (int rc = p->lx.next(&t)) return dct_fail(-rc);
        if (t.end) return dct_fail(612);
        if (is_word(t, "}")) return 0;
        if (!t.quoted && is_directive(t.text)) {
            int32_t n = 0;
            const std::string& w = t.text;
            if (w == "_column") {
                if (int32_t rc = directive_arg(p, IO_DCT_RECORD_MAX, &n)) return rc;
                // Columns are written from 1 and kept from 0, so _column(5) gives 4. A stated
                // column drops the skips before it, while a _skip after it still adds.
                col = n - 1;
                skip = 0;
            } else if (w == "_skip") {
                if (int32_t rc = directive_arg(p, IO_DCT_RECORD_MAX, &n)) return rc;
                // Skips add up and stop one past the record limit. The sum cannot overflow, and
                // such an entry is refused by take with 611.
                skip = static_cast<int32_t>(std::min<int64_t>(int64_t{skip} + n, IO_DCT_RECORD_MAX + 1));
            } else if (w == "_newline") {
                if (int32_t rc = directive_arg(p, IO_DCT_LINES_MAX, &n)) return rc;
                if (int32_t rc = p->go_line(int64_t{p->line} + n)) return rc;
                // The start column is stated even though a new line begins there anyway. After a
                // move back to an earlier line, io_dct_finish sorts the next entry behind those
                // already on that line, and with -1 it would go on after them instead of at the
                // first column.
                col = 0;
                skip = 0;
            } else if (w == "_line") {
                if (int32_t rc = directive_arg(p, IO_DCT_LINES_MAX, &n)) return rc;
                if (int32_t rc = p->go_line(n)) return rc;
                col = 0;
                skip = 0;
            } else if (w == "_lrecl") {
                if (p->have_lrecl) return not_allowed(w);
                if (int32_t rc = directive_arg(p, IO_DCT_RECORD_MAX - 2, &n)) return rc;
                p->d->lrecl = n;
                p->have_lrecl = true;
            } else if (w == "_lines") {
                if (p->have_lines) return not_allowed(w);
                if (int32_t rc = directive_arg(p, IO_DCT_LINES_MAX, &n)) return rc;
                // The current line counts too: after _line(3) with no entry yet, _lines(2) is
                // refused.
                if (n < p->maxline || n < p->line) return not_allowed("_lines(" + std::to_string(n) + ")");
                p->d->lines = n;
                p->have_lines = true;
            } else {
                // What is left here is the first-line directive in any of its accepted spellings.
                if (p->have_first) return not_allowed(w);
                if (int32_t rc = directive_arg(p, IO_DCT_LINES_MAX, &n)) return rc;
                p->d->firstline = n;
                p->have_first = true;
            }
            continue;
        }
        // [type] name [:lblname] [%format] ["label"]
        io_dct_entry e;
        // A return of 0 means the word is no type; it is then the variable's name, and the default
        // type applies.
        e.type = t.quoted ? 0 : p->env.stype(t.text.c_str());
        if (e.type) {
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
        } else {
            e.type = p->env.default_type;
        }
        // A type with no name after it ends up here as well, since the "}" or quoted text that
        // follows cannot be a name.
        if (t.end || t.quoted || t.text.empty() || dct_is_delim(t.text[0]) || t.text[0] == '%') return dct_fail(614);
        if (t.text.size() > 128 || t.text == "_all") return not_allowed(t.text);
        e.name = t.text;
        const bool str = !ds_is_numeric(e.type);
        // The letter follows the type unless a format replaces it below. Without a format the
        // width is not set here and the field is read free-form.
        e.letter = str ? 's' : 'f';
        if (int rc = p->lx.next(&t)) return dct_fail(-rc);
        if (is_word(t, ":") && !t.first_on_line) {
            // The value-label name is on the entry's own line; a colon with
            // nothing after it but the label names no set (outfile writes
            // one for every variable).
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
            // When the colon is followed by a format, a label or a new line, t already holds that
            // token. The steps below then take it as usual or push it back.
            const bool named = !t.end && !t.first_on_line && !t.quoted && !t.text.empty() && t.text[0] != '%';
            if (named) {
                if (dct_is_delim(t.text[0])) return dct_fail(614);
                if (str) {
                    err_rc(181);
                    return dct_fail(614);
                }
                e.lblname = t.text;
                if (int rc = p->lx.next(&t)) return dct_fail(-rc);
            }
        }
        if (!t.quoted && !t.end && !t.text.empty() && t.text[0] == '%') {
            if (int32_t rc = read_format(t.text, &e)) return rc;
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
        }
        if (t.quoted) {
            e.label = t.text;
        } else {
            // The token belongs to the next entry, or is the closing brace, and the main loop must
            // see it again.
            p->lx.unget(t);
        }
        e.line = p->line;
        e.col = col;
        e.skip = skip;
        // Column and skips serve one entry. The next one goes on from the end of this field unless
        // directives say otherwise.
        col = -1;
        skip = 0;
        if (int32_t rc = p->add(std::move(e))) return rc;
    }
}

// A name ending in digits: the part before them and their number.
bool dct_split_numbered(const std::string& name, std::string* prefix, long* number)
{
    // "var12" gives "var" and 12. A name without closing digits, or with more than 9 of them, is
    // refused, so the number fits even a 32-bit long.
    size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    if (i == name.size() || name.size() - i > 9) return false;
    *prefix = name.substr(0, i);
    *number = strtol(name.c_str() + i, nullptr, 10);
    return true;
}

// The storage type of an infix group from its width.
uint16_t group_type(uint16_t declared, int32_t w, bool old_version)
{
    if (declared == ST_STRL) return ST_STRL;
    // The width written in a string type is not used; the columns decide. A group declared str5
    // with 10 columns per name becomes a 10-byte string. Under the old version the width is cut at
    // 244, otherwise one above ST_STR_MAX turns into a strL.
    if (declared == STR_FROM_COLUMNS || ds_is_str(declared)) {
        if (old_version) return static_cast<uint16_t>(std::min(w, 244));
        return w > ST_STR_MAX ? static_cast<uint16_t>(ST_STRL) : static_cast<uint16_t>(w);
    }
    // A one-column number is stored as a byte whatever numeric type was declared.
    return w == 1 ? static_cast<uint16_t>(ST_BYTE) : declared;
}

// The infix elements, up to the end of the input or (in a file) "}".
int32_t infix_elements(parse_state* p, bool in_file)
{
    for (;;) {
        dct_token t;
        if (int rc = p->lx.next(&t)) return dct_fail(-rc);
        // Inside a file the list must be closed by "}", so running out is an error. Text given
        // directly just ends.
        if (t.end) return in_file ? dct_fail(612) : 0;
        if (in_file && is_word(t, "}")) return 0;
        if (is_word(t, "/")) {
            if (int32_t rc = p->go_line(int64_t{p->line} + 1)) return rc;
            continue;
        }
        if (is_number(t)) {
            dct_token u;
            if (int rc = p->lx.next(&u)) return dct_fail(-rc);
            int32_t n = 0;
            // The range result is kept until the meaning is known, so that the message can name
            // the whole element.
            const int r = number_of(t, 1, IO_DCT_LINES_MAX, &n);
            if (is_word(u, ":")) {
                if (r) return not_allowed(t.text);
                if (int32_t rc = p->go_line(n)) return rc;
            } else if (is_word(u, "lines") || is_word(u, "records")) {
                if (r || p->have_lines) return not_allowed(t.text + " " + u.text);
                p->d->lines = n;
                p->have_lines = true;
            } else if (!u.quoted && u.text.size() >= 5 &&
                       std::string("firstlineoffile").compare(0, u.text.size(), u.text) == 0) {
                if (r || p->have_first) return not_allowed(t.text + " " + u.text);
                p->d->firstline = n;
                p->have_first = true;
            } else {
                return dct_fail(614);
            }
            continue;
        }
        // [type] names [line:]first[-last]
        uint16_t declared = 0;
        if (is_word(t, "str")) {
            declared = STR_FROM_COLUMNS;
        } else if (!t.quoted) {
            declared = p->env.stype(t.text.c_str());
        }
        if (declared) {
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
        } else {
            declared = p->env.default_type;
        }
        std::vector<std::string> names;
        // Names are gathered until a number, a delimiter, quoted text or the end. What stops the
        // loop is then checked as the first column.
        while (!t.end && !t.quoted && !t.text.empty() && !dct_is_delim(t.text[0]) && !is_number(t)) {
            if (t.text.size() > 128 || t.text == "_all") return not_allowed(t.text);
            names.push_back(t.text);
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
            if (is_word(t, "-")) {
                dct_token end;
                if (int rc = p->lx.next(&end)) return dct_fail(-rc);
                std::string p1, p2;
                long n1, n2;
                if (is_number(end)) {
                    // "name 1-" cannot be: a range of names needs names.
                    return dct_fail(614);
                }
                // Both names need the same prefix and rising numbers. The limit on the distance
                // keeps a huge range from being expanded before add could refuse it.
                if (!dct_split_numbered(names.back(), &p1, &n1) || !dct_split_numbered(end.text, &p2, &n2) || p1 != p2 ||
                    n2 <= n1 || n2 - n1 > p->env.max_entries)
                    return dct_fail(614);
                // Starts one after n1 because the first name is already in the list: x1-x4 adds
                // x2, x3 and x4.
                for (long k = n1 + 1; k <= n2; ++k) names.push_back(p1 + std::to_string(k));
                if (int rc = p->lx.next(&t)) return dct_fail(-rc);
            }
        }
        if (names.empty()) return dct_fail(614);
        int32_t first = 0, last = 0, line = p->line;
        if (number_of(t, 1, IO_DCT_RECORD_MAX, &first)) return dct_fail(614);
        dct_token u;
        if (int rc = p->lx.next(&u)) return dct_fail(-rc);
        if (is_word(u, ":")) {
            line = first;
            // Repeats the limits of go_line, which cannot be called here because it would move the
            // current line.
            if (line > IO_DCT_LINES_MAX || (p->have_lines && line > p->d->lines)) return not_allowed(t.text);
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
            if (number_of(t, 1, IO_DCT_RECORD_MAX, &first)) return dct_fail(614);
            if (int rc = p->lx.next(&u)) return dct_fail(-rc);
        }
        // A single column stands for a field one wide. With "-" the end may not lie before the
        // start.
        last = first;
        if (is_word(u, "-")) {
            if (int rc = p->lx.next(&t)) return dct_fail(-rc);
            if (number_of(t, first, IO_DCT_RECORD_MAX, &last)) return dct_fail(614);
        } else {
            p->lx.unget(u);
        }
        const int32_t span = last - first + 1;
        const int32_t count = static_cast<int32_t>(names.size());
        // The columns are shared out evenly: a b c 1-9 gives 9 / 3 = 3 per name, starting at 0, 3
        // and 6. A span that does not divide is refused.
        if (span % count != 0) return dct_fail(614);
        const int32_t w = span / count;
        const uint16_t type = group_type(declared, w, p->env.old_version);
        for (int32_t k = 0; k < count; ++k) {
            io_dct_entry e;
            e.name = names[static_cast<size_t>(k)];
            e.type = type;
            e.letter = ds_is_numeric(type) ? 'f' : 's';
            e.width = w;
            e.col = first - 1 + k * w;
            e.line = line;
            if (int32_t rc = p->add(std::move(e))) return rc;
        }
    }
}

}  // namespace

int32_t io_dct_read(io_dct_reader* s, bool infix, const io_dct_env& env, io_dct* d)
{
    bool any_line = false;
    lexer lx(
        [&](std::string* line) {
            // Tabs stay as they are here, since the lexer takes them for blanks and quoted texts
            // keep them.
            const int rc = s->next_record(false);
            if (rc > 0) {
                *line = s->rec;
                any_line = true;
            }
            return rc;
        },
        true);
    parse_state p{lx, env, d};
    dct_token t;
    if (int rc = lx.next(&t)) return dct_fail(-rc);
    // 612 means that no line came at all. 613 means that there were lines, but just blanks and
    // comments.
    if (t.end) return dct_fail(any_line ? 613 : 612);
    if (infix) {
        // The word infix is required for this kind, while infile may be left out before
        // dictionary.
        if (!is_word(t, "infix")) return dct_fail(613);
        if (int rc = lx.next(&t)) return dct_fail(-rc);
    } else if (is_word(t, "infile")) {
        if (int rc = lx.next(&t)) return dct_fail(-rc);
    }
    if (!is_word(t, "dictionary")) return dct_fail(613);
    if (int rc = lx.next(&t)) return dct_fail(-rc);
    if (is_word(t, "using")) {
        // The name needs word, because next would split a path at its slashes and colons.
        if (int rc = lx.word(&t)) return dct_fail(-rc);
        if (t.end || t.text.empty()) return dct_fail(612);
        d->datafile = t.text;
        d->names_data = true;
        if (int rc = lx.next(&t)) return dct_fail(-rc);
    }
    if (!is_word(t, "{")) return dct_fail(614);
    // Parsing stops at "}", so the reader stands behind the line that held it and the following
    // records are still unread.
    return infix ? infix_elements(&p, true) : infile_entries(&p);
}

int32_t io_dct_parse_infix_text(const char* text, const io_dct_env& env, io_dct* d)
{
    bool given = false;
    lexer lx(
        [&](std::string* line) {
            // The whole text is served as a single line, and the second request reports the end.
            // Line breaks inside it are blanks to the lexer.
            if (given) return 0;
            given = true;
            *line = text;
            return 1;
        },
        false);
    parse_state p{lx, env, d};
    return infix_elements(&p, false);
}

int32_t io_dct_finish(io_dct* d)
{
    if (d->entries.empty()) return err_rc(614);
    int32_t maxline = 1;
    for (const io_dct_entry& e : d->entries) maxline = std::max(maxline, e.line);
    // Zero means that the number of lines was not stated, and the highest line used is taken.
    if (d->lines == 0) d->lines = maxline;
    if (d->lines < maxline) return err_rc(614);
    // The data loop moves forward through the lines, so entries must be in line order. The sort
    // has to be stable because entries without a column go on from the one before them in written
    // order.
    std::stable_sort(d->entries.begin(), d->entries.end(),
                     [](const io_dct_entry& a, const io_dct_entry& b) { return a.line < b.line; });
    return 0;
}

int32_t io_dct_make_vars(io_dct* d, int32_t (*newvar)(const char* name, uint16_t type))
{
    for (io_dct_entry& e : d->entries) {
        // newvar must add the variable at the end, since the count right after the call is taken
        // as its 1-based number. A failure stops the loop, and this function does not remove the
        // variables made before it.
        if (newvar(e.name.c_str(), e.type)) return err_rc(614);
        e.var = static_cast<int32_t>(ds_K);
        if (!e.lblname.empty())
            snprintf(ds_lbl + static_cast<size_t>(e.var - 1) * DS_NAME_SIZE, DS_NAME_SIZE, "%s", e.lblname.c_str());
        if (!e.label.empty()) ds_set_varlabel(static_cast<uint32_t>(e.var), e.label.c_str(), nullptr);
    }
    return 0;
}

int32_t io_dct_implied_decimals(char* text, int32_t len, int32_t d)
{
    // Works in place, so text must have room for the point, up to d zeros and the closing NUL.
    // Blanks go first, inner ones too: "1 2" becomes "12".
    int32_t n = 0;
    for (int32_t i = 0; i < len; ++i)
        if (text[i] != ' ') text[n++] = text[i];
    text[n] = 0;
    // A point or an exponent in the data overrides the implied places.
    if (d <= 0 || n == 0 || strpbrk(text, "DEde.")) return n;
    // The sign stays in front of the point: -5 with two places is -.05.
    const int32_t sign = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const int32_t digits = n - sign;
    if (digits == 0) return n;
    // Zeros make up for missing digits, so whole cannot be negative. "12345" with 2 places has
    // whole = 3 and gives 123.45; "-5" needs one zero, has whole = 0 and gives -.05.
    const int32_t zeros = std::max(0, d - digits);
    const int32_t whole = digits + zeros - d;  // digits before the point
    memmove(text + sign + zeros, text + sign, static_cast<size_t>(digits));
    memset(text + sign, '0', static_cast<size_t>(zeros));
    const int32_t at = sign + whole;
    memmove(text + at + 1, text + at, static_cast<size_t>(digits + zeros - whole));
    text[at] = '.';
    n = sign + digits + zeros + 1;
    text[n] = 0;
    return n;
}

// ---- Reading the data ----------------------------------------------------------------

namespace {

// Holds one pass over the data. Observations are written directly into the dataset, and n counts
// those kept so far. Every entry must already have its variable number, so io_dct_make_vars has to
// come first.
struct data_read {
    const io_dct& d;
    io_dct_reader* s;
    const io_dct_read_opts& opts;
    dsadf* ds = ds_current;
    std::vector<io_value_target> targets;
    // One buffer serves all fields in turn. The extra bytes hold the closing NUL and the zeros and
    // point that implied decimals may add.
    std::unique_ptr<char[]> field{new char[IO_DCT_FIELD_MAX + 64]};
    uint32_t cap = 0;
    uint32_t n = 0;
    io_nul_cuts nul_cut;

    data_read(const io_dct& dd, io_dct_reader* src, const io_dct_read_opts& o) : d(dd), s(src), opts(o)
    {
        targets.resize(d.entries.size());
        for (size_t k = 0; k < d.entries.size(); ++k) {
            const int32_t v = d.entries[k].var;
            io_value_target& t = targets[k];
            // These point into the dataset's own name tables and are not copies. Variable numbers
            // start at 1, hence the v - 1.
            t.lblname = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            t.varname = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            t.automatic = d.automatic;
        }
    }

    // The next record: 1, 0 at the end, or minus the code.
    int record() { return s->next_record(true); }

    // Used when the input ends inside an observation, so that the cells not yet read get a defined
    // content.
    void blank_from(size_t first, uint32_t o)
    {
        for (size_t k = first; k < d.entries.size(); ++k)
            io_text_blank_cell(ds, static_cast<uint32_t>(d.entries[k].var), o);
    }

    // One entry's field from the record at *pos into the variable. 0 or a code.
    int32_t take(size_t k, uint32_t o, int64_t* pos)
    {
        const io_dct_entry& e = d.entries[k];
        // A stated column is an absolute place in the record; otherwise the field starts where the
        // last one ended.
        int64_t at = e.col >= 0 ? e.col : *pos;
        at += e.skip;
        if (at > IO_DCT_RECORD_MAX) return err_rc(611);
        const std::string& rec = s->rec;
        const int64_t size = static_cast<int64_t>(rec.size());
        char* f = field.get();
        int32_t len = 0;
        if (e.width > 0) {
            // A field that starts behind the end of the record stays empty. The position still
            // moves on by the full width, so short records do not shift the fields after them.
            if (at < size) {
                // A field keeps at most what the field buffer holds, however
                // wide its columns.
                len = static_cast<int32_t>(std::min<int64_t>({e.width, size - at, IO_DCT_FIELD_MAX}));
                memcpy(f, rec.data() + at, static_cast<size_t>(len));
            }
            *pos = at + e.width;
        } else {
            while (at < size && rec[static_cast<size_t>(at)] == ' ') ++at;
            // Free-form fields are separated by blanks, and record() has already turned tabs into
            // blanks. Either kind of quote allows blanks inside; a missing closing quote takes the
            // rest of the record.
            if (at < size && (rec[static_cast<size_t>(at)] == '"' || rec[static_cast<size_t>(at)] == '\'')) {
                const char q = rec[static_cast<size_t>(at)];
                ++at;
                int64_t end = at;
                while (end < size && rec[static_cast<size_t>(end)] != q) ++end;
                len = static_cast<int32_t>(std::min<int64_t>(end - at, IO_DCT_FIELD_MAX));
                memcpy(f, rec.data() + at, static_cast<size_t>(len));
                *pos = end < size ? end + 1 : end;
            } else {
                int64_t end = at;
                while (end < size && rec[static_cast<size_t>(end)] != ' ') ++end;
                // An overlong word is cut to the buffer, but the position moves past all of it, so
                // its tail is not read as the next field.
                len = static_cast<int32_t>(std::min<int64_t>(end - at, IO_DCT_FIELD_MAX));
                if (len > 0) memcpy(f, rec.data() + at, static_cast<size_t>(len));
                *pos = end;
            }
        }
        f[len] = 0;
        const uint32_t v = static_cast<uint32_t>(e.var);
        const uint16_t t = ds_typ[v - 1];
        // Every value, a strL's text too, ends at the field's first NUL
        // byte, which is counted.
        if (len > 0 && memchr(f, 0, static_cast<size_t>(len))) {
            nul_cut.add(s->records);
            len = static_cast<int32_t>(strlen(f));
        }
        char* text = f;
        // The letter S keeps the blanks around the text; the others lose them at both ends.
        // Leading ones are dropped by moving the pointer, so text may start later than f from here
        // on.
        if (e.letter != 'S') {
            while (len > 0 && *text == ' ') {
                ++text;
                --len;
            }
            while (len > 0 && text[len - 1] == ' ') text[--len] = 0;
        }
        if (!ds_is_numeric(t)) {
            if (ds_is_str(t)) {
                ds_set_str(ds, v, o, text);
                return 0;
            }
            return ds_set_str_bytes(ds, v, o, STRL_TEXT, int64_t{len} + 1, text);  // the length counts the NUL
        }
        // Implied decimals apply to fixed-width numeric fields alone. This must follow the
        // trimming, and with no places given it still removes blanks inside the number.
        if (e.width > 0 && e.letter != 's' && e.letter != 'S') len = io_dct_implied_decimals(text, len, e.dec);
        // A blank numeric field is passed on as a single point.
        if (len == 0) {
            text[0] = '.';
            text[1] = 0;
        }
        double x;
        io_text_to_value(text, &x, &targets[k], o);
        ds_set_num(ds, v, o, x);
        return 0;
    }

    bool kept(uint32_t o) { return !opts.keep || opts.keep(opts.user, o); }

    int32_t run()
    {
        // Skips firstline - 1 records. If the input ends here, the result is no observations and
        // no error.
        for (int32_t i = 1; i < d.firstline; ++i) {
            const int r = record();
            if (r < 0) return dct_fail(-r);
            if (r == 0) return 0;
        }
        // Skipped observations take d.lines records each, so io_dct_finish must have settled that
        // number.
        for (int64_t j = 1; j < opts.in_first; ++j) {
            for (int32_t l = 0; l < d.lines; ++l) {
                const int r = record();
                if (r < 0) return dct_fail(-r);
                if (r == 0) return 0;
            }
            if (dm_poll_break(1)) return 1;
        }
        for (int64_t j = opts.in_first; j <= opts.in_last; ++j) {
            int r = record();
            if (r < 0) return dct_fail(-r);
            if (r == 0) return 0;
            // The slot follows from the observations kept, not from j. An observation that keep
            // turns down is overwritten by the next one.
            const uint32_t o = n + 1;
            if (int32_t rc = io_text_obs_room(o, &cap)) return rc;
            int32_t line = 1;
            int64_t pos = 0;
            bool ended = false;
            for (size_t k = 0; k < d.entries.size(); ++k) {
                // Goes forward over lines that have no entry, and each new record starts again at
                // its first column.
                while (line < d.entries[k].line) {
                    r = record();
                    if (r < 0) return dct_fail(-r);
                    if (r == 0) break;
                    ++line;
                    pos = 0;
                }
                if (r == 0) {
                    blank_from(k, o);
                    // The code is raised but not returned: the partly read observation stays, with
                    // its remaining cells blanked, and the read still counts as a success.
                    err_rc(612);
                    ended = true;
                    break;
                }
                if (int32_t rc = take(k, o, &pos)) return rc;
            }
            // Lines behind the last entry are read and dropped, or the next observation would
            // start on one of them. If the input ends here, the observation is complete already
            // and no error is raised.
            while (!ended && line < d.lines) {
                r = record();
                if (r < 0) return dct_fail(-r);
                if (r == 0) break;
                ++line;
            }
            // keep is asked after the whole observation is stored, so it can look at the values of
            // this slot.
            if (kept(o)) n = o;
            if (dm_poll_break(1)) return 1;
        }
        return 0;
    }
};

}  // namespace

int32_t io_dct_read_data(const io_dct& d, io_dct_reader* s, const io_dct_read_opts& opts)
{
    // Must be set before the first record, since next_record splits the input by them.
    s->ebcdic = d.ebcdic;
    s->lrecl = d.lrecl;
    auto dr = std::make_unique<data_read>(d, s, opts);
    const int32_t rc = dr->run();
    s->src.close();
    // Removes the room made ahead and a last observation that was dropped or cut off. This comes
    // before the test of rc, so after an error or a Break the observations completed earlier stay.
    if (ds_N > dr->n) ds_trunc_obs(dr->ds, dr->n);
    if (rc) return rc;
    io_nul_note(dr->nul_cut);
    out_level_scope lv(OUT_TEXT);
    out_text("(");
    dm_out_count(dr->n);
    out_textf(" observation%s read)\n", dr->n == 1 ? "" : "s");
    if (dr->n > 0) dm_note_data_change();
    return 0;
}
