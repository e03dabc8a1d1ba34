// file open|close|query|set|seek|write|read|debug: named handles over the
// buffered I/O of fileio/file_hrec, read and written from command files.
#include "fileio/cmd/file_cmd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/strl.h"
#include "fileio/file_handle.h"
#include "graph/serset/serset_file.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/class/class_scan.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "numeric/convert.h"

namespace {

// Doubles as the mark for "no format given": write_text compares the current format with this
// text, so a typed %10.0g behaves just like the default.
constexpr const char* DEFAULT_FMT = "%10.0g";
// The text directives' delimiters: those of command words without the
// parentheses, so that "_col(10)" and "(2/3)" come as one token.
constexpr const char DIRECTIVE_DELIMS[] = " \\\"'`~:;,<>/?!@|#$%^&*-+=[]{}";

// Prints text at error level and hands rc back, so that a caller can report and return in one
// statement. The level is put back when the scope ends.
int32_t error_text(const std::string& text, int32_t rc)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
    return rc;
}

// The longest text taken as one value: it bounds the width of a %#s binary format and the length
// of a line that file read puts into a macro.
int32_t max_string() { return cmd_line_max - 1; }

// ---- Handles ------------------------------------------------------------------------

int32_t handle_name(tok_cursor* cur, std::string* name)
{
    *name = tok_next(cur, tok_delims_std);
    // _all is refused as a name because "file close _all" gives that word a meaning of its own. An
    // empty name ends here too and shows as a pair of empty quotes.
    if (name->empty() || *name == "_all" || syn_check_name(name->c_str(), 0))
        return error_text("\"" + *name + "\" invalid file-handle name\n", 198);
    return 0;
}

// Reads a handle name and finds its handle. On 0, *h is not null and *name holds the name for
// later messages; otherwise the message has already been printed.
int32_t lookup(tok_cursor* cur, file_hrec** h, std::string* name)
{
    if (int32_t rc = handle_name(cur, name)) return rc;
    *h = file_h_find(name->c_str());
    if (*h) return 0;
    {
        // The first half of the message; err_not_found completes the line with the name. The block
        // ends the level scope before that call.
        out_level_scope lv(OUT_ERROR);
        out_sync_class();
        out_text("file handle ");
    }
    return err_not_found(name->c_str());
}

// Takes a token to find out, so the cursor has moved on when the answer is false. The callers use
// it as the last test of a line.
bool at_end(tok_cursor* cur) { return *tok_next(cur, tok_delims_std) == 0; }

// What a handle must be to be written to. The error mark of a handle stays in force from one
// command to the next: once set, writes give 691. A read-write handle has one buffer for both
// directions, so it is turned to output before anything is put there.
int32_t for_write(file_hrec* h, const std::string& name)
{
    if (h->mode == FILE_H_READ) return error_text("may not write to read-only file handle " + name + "\n", 198);
    if (h->error) return err_rc(691);
    if (h->mode == FILE_H_RW && !h->bufisoutput) return file_h_turn(h, 1);
    return 0;
}

// What a handle must be to be read from (a read-write one is turned to
// reading); r() is the caller's.
int32_t read_checks(file_hrec* h, const std::string& name)
{
    if (h->mode == FILE_H_WRITE) return error_text("may not read from write-only file handle " + name + "\n", 198);
    if (h->error) return err_rc(691);
    if (h->mode == FILE_H_RW && h->bufisoutput) return file_h_turn(h, 0);
    return 0;
}

// read_checks with r() cleared first, for the reads that do not post or clear r() on each of their
// own paths.
int32_t for_read(file_hrec* h, const std::string& name)
{
    res_r_clear();
    return read_checks(h, name);
}

// ---- Binary formats -----------------------------------------------------------------

struct bin_fmt {
    char kind;    // 'b' integer, 'z' real, 's' string
    char sub;     // for b: 0 with missing codes, 's' signed, 'u' unsigned
    int32_t size;
};

// Splits a binary format into its parts: "%4bu" gives size 4, kind 'b' and sub 'u'; "%8z" gives
// size 8 and kind 'z'. Integers take 1, 2 or 4 bytes, reals 4 or 8, strings from 1 up to
// max_string(). Whatever follows the last letter makes the format invalid.
int32_t parse_bin_fmt(const char* tok, bin_fmt* f)
{
    const auto bad = [&] { return error_text(std::string(tok) + ":  invalid binary format\n", 198); };
    if (tok[0] != '%') return bad();
    const char* p = tok + 1;
    if (!isdigit(static_cast<unsigned char>(*p))) return bad();
    int64_t n = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        n = n * 10 + (*p++ - '0');
        // Tested after each digit, so n cannot overflow however many digits are typed, and the
        // cast to int32_t below is exact.
        if (n > 1000000000) return bad();
    }
    // For "%4" this takes the closing NUL as the kind, which falls through to the last branch
    // without p being read again.
    f->kind = *p++;
    f->sub = 0;
    f->size = static_cast<int32_t>(n);
    if (f->kind == 'b') {
        if (*p == 's' || *p == 'u') f->sub = *p++;
        if (*p || (n != 1 && n != 2 && n != 4)) return bad();
    } else if (f->kind == 'z') {
        if (*p || (n != 4 && n != 8)) return bad();
    } else if (f->kind == 's') {
        if (*p || n < 1 || n > max_string()) return bad();
    } else {
        return bad();
    }
    return 0;
}

// Value bytes are kept least significant first; hilo handles swap them.
void order(const file_hrec* h, unsigned char* b, int32_t n)
{
    // Reversing is its own inverse, so the same call serves after encoding and before decoding.
    // One-byte values come out unchanged.
    if (h->border == FILE_H_HILO)
        for (int32_t i = 0, j = n - 1; i < j; ++i, --j) std::swap(b[i], b[j]);
}

// Shifts make the byte order independent of the machine. A negative number arrives in two's
// complement and its low n bytes are kept: -2 in two bytes is FE FF.
void put_le(unsigned char* b, uint64_t v, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t get_le(const unsigned char* b, int32_t n)
{
    uint64_t v = 0;
    for (int32_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
}

// Drops the fraction, then holds the result within lo and hi: for 0 to 255, 7.9 gives 7, 300 gives
// 255 and -3 gives 0. The missing test must come first, as it sends missing values to hi.
double clamp_trunc(double x, double lo, double hi)
{
    if (std::isnan(x) || x >= MV_SYS) return hi;  // a missing value is out of every range
    x = std::trunc(x);
    return x < lo ? lo : x > hi ? hi : x;
}

// Turns x into f.size bytes at b, which must have room for 8. Integers go through put_le; reals
// are copied as they lie in memory, so order() sees them least significant first on a
// little-endian machine.
void encode_number(const bin_fmt& f, double x, unsigned char* b)
{
    if (f.kind == 'z') {
        if (f.size == 8) {
            memcpy(b, &x, 8);
        } else {
            float v;
            num_double_to_float(&v, x);
            memcpy(b, &v, 4);
        }
        return;
    }
    int64_t v;
    if (f.sub == 0) {
        v = f.size == 1 ? num_double_to_byte(x) : f.size == 2 ? num_double_to_int(x) : num_double_to_long(x);
    } else if (f.sub == 's') {
        // The signed range is symmetric: 200 in one byte is written as 127 and -200 as -127, so
        // -128 does not arise from this branch.
        const double m = f.size == 1 ? 127 : f.size == 2 ? 32767 : 2147483647.0;
        v = static_cast<int64_t>(clamp_trunc(x, -m, m));
    } else {
        // The four-byte limit does not fit a signed 32-bit number, which is why v is 64 bits wide.
        const double m = f.size == 1 ? 255 : f.size == 2 ? 65535 : 4294967295.0;
        v = static_cast<int64_t>(clamp_trunc(x, 0, m));
    }
    put_le(b, static_cast<uint64_t>(v), f.size);
}

// The inverse of encode_number. b must hold f.size bytes already put least significant first by
// order().
double decode_number(const bin_fmt& f, const unsigned char* b)
{
    if (f.kind == 'z') {
        if (f.size == 8) {
            double d;
            memcpy(&d, b, 8);
            return d;
        }
        float v;
        memcpy(&v, b, 4);
        return num_float_to_double(&v);
    }
    const uint64_t u = get_le(b, f.size);
    // Returned before any sign is applied: the byte FF is 255 under 'u' and -1 under 's'.
    if (f.sub == 'u') return static_cast<double>(u);
    // The narrowing cast brings the sign back: FE FF is read as 65534 and becomes -2 as an
    // int16_t.
    const int64_t s = f.size == 1 ? static_cast<int8_t>(u) : f.size == 2 ? static_cast<int16_t>(u) : static_cast<int32_t>(u);
    if (f.sub == 's') return static_cast<double>(s);
    return f.size == 1 ? num_byte_to_double(static_cast<int8_t>(s))
           : f.size == 2 ? num_int_to_double(static_cast<int16_t>(s))
                         : num_long_to_double(static_cast<int32_t>(s));
}

// ---- Expressions --------------------------------------------------------------------

struct value {
    // Tells which of the other two counts. text is taken with its length, so it can hold NUL
    // bytes.
    bool is_string = false;
    std::string text;
    double x = MV_SYS;
};

// The parenthesised expression at the cursor (its "(" next), of type
// (0 numeric, 1 string, 3 either).
int32_t eval_at(tok_cursor* cur, const char* open_paren, int type, value* v)
{
    // The callers looked past blanks with a pointer of their own, so the cursor is set to the
    // parenthesis first. Compiling moves it on, and the callers go on reading from there.
    cur->pos = open_paren;
    auto prog = expr_prog_make();
    if (int32_t rc = expr_compile(cur, prog.get(), type, 0, 0, nullptr, 0)) return rc;
    if (prog->result_kind == EXPR_STRING) {
        strl_gso* s = nullptr;
        // The string object is released on the failing path as well as on the good one, and its
        // text is copied into v before the release.
        if (int32_t rc = expr_eval_strobj(nullptr, prog.get(), 1, &s)) {
            strl_gso_release(s);
            return err_dsa_rc(rc);
        }
        int64_t n = 0;
        const char* t = strl_gso_text(s, &n);
        v->is_string = true;
        v->text.assign(t, static_cast<size_t>(n));
        strl_gso_release(s);
        return 0;
    }
    v->is_string = false;
    // A numeric evaluation that fails gives 198 here, whatever code the evaluator returned.
    return expr_eval_num_rc(nullptr, prog.get(), 1, &v->x) ? err_rc(198) : 0;
}

// "(#)" right after a directive word: an integer; absent gives dflt (or
// 198 when required).
int32_t directive_arg(const char* rest, bool required, int64_t dflt, int64_t* out)
{
    // rest is "" for a bare word and "(10)" for "_col(10)". The whole of the inside must be one
    // integer: "(10)" gives 10, while "()" and "(2.5)" give 198, the second because strtoll stops
    // at the point.
    if (*rest == 0) {
        if (required) return err_rc(198);
        *out = dflt;
        return 0;
    }
    if (*rest != '(') return err_rc(198);
    const std::string body(rest + 1, strlen(rest + 1));
    if (body.empty() || body.back() != ')') return err_rc(198);
    const std::string inner = body.substr(0, body.size() - 1);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it, so a value left by an earlier call
    // would make a good number look out of range.
    errno = 0;
    const long long v = strtoll(inner.c_str(), &end, 10);
    if (end == inner.c_str() || *str_skip_blanks(end) || errno) return err_rc(198);
    *out = v;
    return 0;
}

// The word of a directive token ("_col" of "_col(10)") and where its
// argument starts.
bool directive_is(const std::string& word, const char* name, int min)
{
    return tok_abbrev_match(word.c_str(), name, min);
}

// ---- file write ---------------------------------------------------------------------

int32_t write_text(tok_cursor* cur, file_hrec* h)
{
    // dup and fmt are pending state: a directive sets them and a later item uses them up. The loop
    // takes one item or directive at a time and writes as it goes, so what stood before a faulty
    // directive has already gone to the handle.
    int64_t dup = 1;
    std::string fmt = DEFAULT_FMT;
    for (;;) {
        if (break_flag) return break_flag;
        const char* p = str_skip_blanks(cur->pos);
        if (*p == 0) return 0;
        // Plain and compound quotes are both taken as they stand, without evaluation. A pending
        // format is neither used nor reset here: in %9.2f "x" (3) it still applies to the 3.
        if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
            const char *b = nullptr, *e = nullptr, *after = nullptr;
            if (tok_quoted_span(cur, p, &b, &e, &after)) return err_rc(198);
            cur->pos = after;
            if (int32_t rc = file_h_write_n(dup, h, b, e - b)) return rc;
            dup = 1;
            continue;
        }
        if (*p == '(') {
            value v;
            if (int32_t rc = eval_at(cur, p, 3, &v)) return rc;
            if (v.is_string) {
                // In a text file a string value ends at its first NUL byte. write_binary keeps
                // such bytes.
                const size_t nul = v.text.find('\0');
                if (nul != std::string::npos) v.text.resize(nul);
                if (int32_t rc = file_h_write_fmt(h, v.text.data(), fmt.c_str(), dup,
                                                  static_cast<int64_t>(v.text.size())))
                    return rc;
                if (file_h_flush(h)) return file_h_write_failed(h);
            } else {
                // A format counts for a number when it is a numeric one other than the default.
                // With %9s pending, a number is written in the default format and trimmed.
                const int kind = syn_fmt_kind(fmt.c_str());
                const bool own = fmt != DEFAULT_FMT && kind != FMT_KIND_STRING && kind != FMT_KIND_OTHER;
                std::string t = fmt_num(own ? fmt.c_str() : DEFAULT_FMT, v.x);
                // Default output is trimmed, so 3 is written as "3" and not padded to ten columns;
                // a format of the user's own, such as %9.2f, keeps its padding. A text of blanks
                // alone becomes empty, as substr must not be called with npos.
                if (fmt == DEFAULT_FMT || !own) {
                    const size_t a = t.find_first_not_of(' ');
                    t = a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(' ') - a + 1);
                }
                if (int32_t rc = file_h_write_n(dup, h, t.data(), static_cast<int64_t>(t.size()))) return rc;
            }
            fmt = DEFAULT_FMT;
            dup = 1;
            continue;
        }
        // dup is left alone here, so that "_dup(3) %9.0g (x)" repeats the value.
        if (*p == '%') {
            // The format runs to the next blank.
            const char* e = p;
            while (*e && *e != ' ') ++e;
            const std::string f(p, e);
            syn_fmt rec{};
            if (f.size() > FMT_TEXT_MAX || syn_fmt_parse(f.c_str(), FMT_ALLOW_ANY, &rec)) return err_rc(120);
            fmt = f;
            cur->pos = e;
            continue;
        }
        const std::string tok = tok_next(cur, DIRECTIVE_DELIMS);
        // "_col(10)" splits into "_col" and "(10)". Without a parenthesis arg points at the NUL
        // that ends tok, which directive_arg takes as no argument. arg points into tok, so tok
        // must not change while it is in use.
        const size_t paren = tok.find('(');
        const std::string word = tok.substr(0, paren);
        const char* arg = tok.c_str() + (paren == std::string::npos ? tok.size() : paren);
        int64_t n = 0;
        if (directive_is(word, "_dup", 4)) {
            if (int32_t rc = directive_arg(arg, true, 0, &n)) return rc;
            if (n < 0) return err_rc(198);
            // Repeats multiply until an item uses them: "_dup(2) _dup(3)" writes the next item six
            // times, and _dup(0) drops it.
            dup *= n;
        } else if (directive_is(word, "_char", 5)) {
            if (int32_t rc = directive_arg(arg, true, 0, &n)) return rc;
            if (n < 0 || n > 255) return err_rc(198);
            const unsigned char c = static_cast<unsigned char>(n);
            if (int32_t rc = file_h_write_n(dup, h, &c, 1)) return rc;
            dup = 1;
        } else if (directive_is(word, "_newline", 2) || directive_is(word, "_tab", 4) ||
                   directive_is(word, "_skip", 5) || directive_is(word, "_page", 5)) {
            // _skip must say how many; the other three stand for one character when no count is
            // given.
            const bool skip = directive_is(word, "_skip", 5);
            if (int32_t rc = directive_arg(arg, skip, 1, &n)) return rc;
            const unsigned char c = directive_is(word, "_newline", 2) ? '\n'
                                    : directive_is(word, "_tab", 4)   ? '\t'
                                    : skip                            ? ' '
                                                                      : '\f';
            // The pending repeat multiplies the count: "_dup(2) _skip(3)" is six blanks. A
            // negative count is taken as 0.
            if (int32_t rc = file_h_fill_bytes(dup * std::max<int64_t>(n, 0), h, c)) return rc;
            // txt_col is the column reached in the current line, which _column relies on, so it
            // starts again after a newline or a form feed.
            if (c == '\n' || c == '\f') h->txt_col = 0;
            dup = 1;
        } else if (directive_is(word, "_column", 4)) {
            if (int32_t rc = directive_arg(arg, true, 0, &n)) return rc;
            // Columns count from 1 and txt_col from 0: after four characters, _col(10) asks for 10
            // - 4 - 1 = 5 blanks and the next character lands in column 10. The count is zero or
            // less when the line has already reached that column. A pending _dup stays for the
            // next item.
            if (int32_t rc = file_h_fill_bytes(n - static_cast<int64_t>(h->txt_col) - 1, h, ' ')) return rc;
        } else {
            return err_rc(198);
        }
    }
}

int32_t write_binary(tok_cursor* cur, file_hrec* h)
{
    // The line is a row of pairs, a binary format and then its value, with _dup(#) allowed before
    // a format. Tokens are split at blanks alone, so a format must be followed by one.
    int64_t dup = 1;
    for (;;) {
        if (break_flag) return break_flag;
        const std::string tok = tok_next(cur, " ");
        if (tok.empty()) return 0;
        if (tok[0] != '%') {
            // Here _dup must be spelled out with its parenthesis attached; the 4 skipped below
            // leaves directive_arg at that "(".
            if (tok.compare(0, 5, "_dup(") != 0) return err_rc(198);
            int64_t n = 0;
            if (int32_t rc = directive_arg(tok.c_str() + 4, true, 0, &n)) return rc;
            if (n < 0) return err_rc(198);
            dup *= n;
            continue;
        }
        bin_fmt f{};
        if (int32_t rc = parse_bin_fmt(tok.c_str(), &f)) return rc;
        const char* p = str_skip_blanks(cur->pos);
        if (f.kind == 's') {
            std::string text;
            if (*p == '(') {
                value v;
                if (int32_t rc = eval_at(cur, p, 3, &v)) return rc;
                if (!v.is_string) return err_rc(109);
                text = v.text;
            } else if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
                const char *b = nullptr, *e = nullptr, *after = nullptr;
                if (tok_quoted_span(cur, p, &b, &e, &after)) return err_rc(198);
                cur->pos = after;
                text.assign(b, e);
            } else {
                tok_next(cur, " ");  // any other token stands for an empty string
            }
            // The field has exactly f.size bytes: with %5s, "abcdefg" is cut to "abcde", and "abc"
            // is followed by two NUL bytes. Each repeat writes the text and its padding together.
            if (static_cast<int64_t>(text.size()) > f.size) text.resize(static_cast<size_t>(f.size));
            for (int64_t k = 0; k < dup; ++k) {
                if (file_h_write(h, text.data(), static_cast<int64_t>(text.size()))) return file_h_write_failed(h);
                if (int32_t rc = file_h_fill_bytes(f.size - static_cast<int64_t>(text.size()), h, 0)) return rc;
            }
        } else {
            if (*p != '(') return err_rc(198);
            value v;
            if (int32_t rc = eval_at(cur, p, 3, &v)) return rc;
            if (v.is_string) return err_rc(109);
            // Eight bytes hold the largest number parse_bin_fmt accepts. The value is encoded
            // once, put in the handle's byte order, and then those bytes are repeated.
            unsigned char b[8];
            encode_number(f, v.x, b);
            order(h, b, f.size);
            if (int32_t rc = file_h_write_n(dup, h, b, f.size)) return rc;
        }
        dup = 1;
    }
}

int32_t file_write(tok_cursor* cur)
{
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    if (int32_t rc = for_write(h, name)) return rc;
    return h->type == 1 ? write_binary(cur, h) : write_text(cur, h);
}

// ---- file read ----------------------------------------------------------------------

// The words after "file read" of the last text read whose line parsed:
// the same text names the same handle and local macro again.
struct read_words {
    std::string rest;  // the line after the command word, as written
    // Empty until a text read has parsed; read_words_again takes that as nothing to repeat.
    std::string handle;
    char local[130] = {};
    // The handle found by that name, while the store has made, freed or
    // resized no object since (its count of changes then).
    file_hrec* found = nullptr;
    // found may be used while this equals obj_store_epoch(). After a change in the store the
    // object may be gone or moved, so the handle is looked up by name again.
    uint64_t epoch = 0;
    // The local macro's object, set by the reads of these words.
    mac_kept macro;
    // Whether rest holds no byte that starts a reference or an escape: a
    // program line that holds it as read is its own expansion.
    bool plain = false;
};
// One record for the whole program, replaced by each text read that goes through read_text and
// used by read_words_again.
read_words last_read;

// read_line past its first step: rc is what filling the buffer gave (0
// when bytes wait in it), and the line is not one whole in the buffer with
// a lone LF.
[[gnu::noinline]] int32_t read_line_rest(file_hrec* h, const char* local, mac_kept* macro, int rc)
{
    const int64_t limit = max_string();
    // Kept from line to line, so that its room is taken once.
    static std::string line;
    line.clear();
    // Stands when the file ends after some bytes but without a line end. That last line is
    // delivered with eof 0; the next read finds nothing, and then eof is 1.
    const char* status = "none";
    int eof = 0;
    // 902 is a failed read, reported as 691, and 1 is a Break, returned without a message. Both
    // empty the macro, so that a loop does not go on with the previous line.
    if (rc == 902 || rc == 1) {
        res_r_clear();
        mac_set(local, "");
        return rc == 1 ? 1 : err_rc(691);
    }
    // End of file before any byte of a line: the macro is set to empty below and the command still
    // returns 0, so a loop has to test r(eof).
    if (rc == 100) {
        status = "eof";
        eof = 1;
    } else {
        for (;;) {
            // Reached again whenever the buffer runs out within a line, so a line can span several
            // fills.
            if (h->pos >= h->len) {
                rc = file_h_fill(h);
                if (rc == 902 || rc == 1) {
                    res_r_clear();
                    mac_set(local, "");
                    return rc == 1 ? 1 : err_rc(691);
                }
                if (rc == 100) break;  // status "none"
            }
            const unsigned char* b = h->buffer + h->pos;
            const int32_t avail = h->len - h->pos;
            // Up to the first line end, within the buffer and the longest
            // line a macro takes.
            const auto room = static_cast<int32_t>(std::min<int64_t>(avail, limit - static_cast<int64_t>(line.size())));
            const void* lf = memchr(b, '\n', static_cast<size_t>(room));
            int32_t i = lf ? static_cast<int32_t>(static_cast<const unsigned char*>(lf) - b) : room;
            // Looks for a CR just in front of the LF found above, so the earlier of the two ends
            // the line: in "ab\rcd\n" the line is "ab".
            if (const void* cr = memchr(b, '\r', static_cast<size_t>(i)))
                i = static_cast<int32_t>(static_cast<const unsigned char*>(cr) - b);
            line.append(reinterpret_cast<const char*>(b), static_cast<size_t>(i));
            h->pos += i;
            // Tested before the line end is looked at. The rest of the line stays in the buffer
            // for the next read; when the line is exactly limit bytes long, that next read gives
            // an empty line.
            if (static_cast<int64_t>(line.size()) >= limit) {
                status = "split";
                break;
            }
            // The buffer was used up without a line end, so b[i] would lie past its bytes; fill it
            // and go on.
            if (i == avail) continue;
            const unsigned char end = b[i];
            h->pos += 1;
            if (end == '\n') {
                status = "unix";
                break;
            }
            // A CR: the LF after it may be the first byte of the next buffer.
            status = "mac";
            // When nothing follows the CR, or the fill fails, the status stays "mac" and the line
            // is still delivered.
            if (file_h_fill(h) == 0 && h->buffer[h->pos] == '\n') {
                h->pos += 1;
                status = "win";
            }
            break;
        }
    }
    // Macros hold text: a NUL byte ends the value.
    if (int32_t r = mac_set_text_kept(macro, local, line.c_str(), static_cast<int64_t>(strlen(line.c_str())))) {
        res_r_clear();
        return r;
    }
    res_r_set_scalar_macro("eof", eof, "status", status, strlen(status), RES_ORDINARY);
    return 0;
}

// One line of the text handle into the local macro (its stored name, its
// object kept in *macro), and r() as the line's end makes it. r() is
// cleared whatever happens.
int32_t read_line(file_hrec* h, const char* local, mac_kept* macro)
{
    // Bytes waiting in the buffer need no fill.
    const int rc = h->pos < h->len && !h->error ? 0 : file_h_fill(h);
    // A code other than 0 is passed on as it is; read_line_rest sorts end of file, Break and read
    // errors apart.
    if (rc != 0) return read_line_rest(h, local, macro, rc);
    // Most lines lie whole in the buffer and end in a lone LF: their bytes
    // go to the macro from there (up to a NUL byte, as a macro holds text).
    const char* b = reinterpret_cast<const char*>(h->buffer + h->pos);
    const void* lf = memchr(b, '\n', static_cast<size_t>(h->len - h->pos));
    if (!lf) return read_line_rest(h, local, macro, 0);
    const auto i = static_cast<size_t>(static_cast<const char*>(lf) - b);
    // h->pos has not moved yet, so the long way starts again at the same byte. It is needed here
    // for lines too long for a macro and for those with a CR before the LF.
    if (static_cast<int64_t>(i) >= max_string() || memchr(b, '\r', i)) return read_line_rest(h, local, macro, 0);
    // The line counts as read even if storing it fails below. b stays good after this, because
    // nothing fills the buffer before the macro is set.
    h->pos += static_cast<int32_t>(i) + 1;
    const void* nul = memchr(b, 0, i);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - b) : i;
    if (int32_t r = mac_set_text_kept(macro, local, b, static_cast<int64_t>(n))) {
        res_r_clear();
        return r;
    }
    res_r_set_scalar_macro("eof", 0, "status", "unix", 4, RES_ORDINARY);
    return 0;
}

// file read handle name on a text handle, the handle's checks passed; rest
// is the line after the command word.
int32_t read_text(tok_cursor* cur, file_hrec* h, const std::string& handle, const char* rest)
{
    // All the words are checked before the first byte is read, so a faulty line leaves the file
    // position where it was.
    const std::string name = tok_next(cur, tok_delims_std);
    char local[130];
    int32_t rc = name.empty() ? err_rc(198) : syn_check_local_name(local, name.c_str());
    if (!rc && !at_end(cur)) rc = err_rc(198);
    if (rc) {
        res_r_clear();
        return rc;
    }
    // Kept for the next command, not for this one. found and macro belong to the old words and are
    // emptied, so the first repeat looks the handle up by name.
    last_read.rest = rest;
    last_read.handle = handle;
    last_read.found = nullptr;
    last_read.macro = {};
    // strcspn stops at the first $, backquote or backslash; reaching the closing NUL means that
    // rest has none of them.
    last_read.plain = rest[strcspn(rest, "$`\\")] == 0;
    memcpy(last_read.local, local, sizeof local);
    return read_line(h, last_read.local, &last_read.macro);
}

int32_t read_binary(tok_cursor* cur, file_hrec* hp)
{
    // Each way out of the loop is a break, so that the copy is stored back after an error too. A
    // return from inside would lose the position reached and the handle's eof and error marks.
    file_hrec h = *hp;  // worked on as a copy, put back at the end
    int32_t rc = 0;
    for (;;) {
        const std::string tok = tok_next(cur, " ");
        if (tok.empty()) break;
        // Unlike write_binary, reading knows no _dup: a format must stand before each name.
        if (tok[0] != '%') {
            rc = err_rc(198);
            break;
        }
        bin_fmt f{};
        if ((rc = parse_bin_fmt(tok.c_str(), &f))) break;
        const std::string target = tok_next(cur, tok_delims_std);
        if (target.empty()) {
            rc = err_rc(198);
            break;
        }
        if (f.kind == 's') {
            char local[130];
            if ((rc = syn_check_local_name(local, target.c_str()))) break;
            std::string bytes(static_cast<size_t>(f.size), '\0');
            int64_t n = file_h_read(&h, bytes.data(), f.size, 1);
            if (n < 0 && break_flag) {
                rc = 1;
                break;
            }
            if (n < 0) n = 0;
            bytes.resize(static_cast<size_t>(n));
            // c_str() ends the value at the first NUL, so the padding that write_binary adds
            // disappears again: "abc" written with %5s comes back as "abc". A read that fails
            // gives an empty value, and one cut short gives the bytes it got.
            if ((rc = mac_set(local, bytes.c_str()))) break;
        } else {
            if ((rc = syn_check_name(target.c_str(), 1))) break;
            unsigned char b[8];
            const int64_t n = file_h_read(&h, b, f.size, 1);
            if (n < 0 && break_flag) {
                rc = 1;
                break;
            }
            double x = MV_SYS;
            // A number needs all its bytes. At the end of the file, or after a short read, the
            // scalar is set to missing instead, and r(eof) and the error mark tell why.
            if (n == f.size) {
                order(&h, b, f.size);
                x = decode_number(f, b);
            }
            if ((rc = scalar_set(target.c_str(), &x))) break;
        }
    }
    *hp = h;
    // A bad format or name, or a Break, leaves without posting r(eof). A read error does post it
    // and then returns 691.
    if (rc) return rc;
    res_r_post_scalar("eof", RES_ORDINARY, h.eof ? 1 : 0);
    return h.error ? err_rc(691) : 0;
}

// The words of the last text read written the same way again (rest, the
// line after the command word, of which room bytes may be read): a loop's
// read line is not parsed again, and its handle is looked up only after
// the store changed. True when the read was made, its code in *rc and
// *end at the line's end.
bool read_words_again(const char* rest, size_t room, int32_t* rc, const char** end)
{
    if (last_read.handle.empty()) return false;
    // Compared in place, up to the end of either; at once, ends included,
    // when that many bytes may be read from rest.
    const size_t n = last_read.rest.size();
    // With enough room one memcmp covers the n bytes and the closing NUL, which is why n + 1 bytes
    // must be readable. Otherwise strncmp stops at the end of rest, and rest[n] is looked at after
    // n equal bytes, so it is still within the string.
    if (room > n) {
        if (memcmp(last_read.rest.c_str(), rest, n + 1) != 0) return false;
    } else if (strncmp(last_read.rest.c_str(), rest, n) != 0 || rest[n] != 0) {
        return false;
    }
    file_hrec* h = last_read.found && last_read.epoch == obj_store_epoch() ? last_read.found
                                                                            : file_h_find(last_read.handle.c_str());
    // The name may by now belong to no handle, or to a binary one opened since; both go back to
    // the full parse, which gives the right message or read.
    if (!h || h->type == 1) return false;
    last_read.found = h;
    last_read.epoch = obj_store_epoch();
    *end = rest + n;
    // A failed check still answers true: its message is out and its code is in *rc, and parsing
    // the line as well would report it twice.
    if ((*rc = read_checks(h, last_read.handle))) {
        res_r_clear();
        return true;
    }
    *rc = read_line(h, last_read.local, &last_read.macro);
    return true;
}

bool read_again(tok_cursor* cur, int32_t* rc)
{
    const char* end = nullptr;
    // No room is known for the cursor's text, so 0 selects the comparison that stops at the NUL.
    // On false the cursor has not moved and cmd_file parses the line as usual.
    if (!read_words_again(tok_rest(cur), 0, rc, &end)) return false;
    tok_init(cur, end);
    return true;
}

// rest: the line after the command word.
int32_t file_read(tok_cursor* cur, const char* rest)
{
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    // Binary reads are not remembered in last_read, so they are parsed each time.
    if (h->type == 1) {
        if (int32_t rc = for_read(h, name)) return rc;
        return read_binary(cur, h);
    }
    // r() is cleared just on failure here, because the text read that follows sets or clears it
    // itself.
    if (int32_t rc = read_checks(h, name)) {
        res_r_clear();
        return rc;
    }
    return read_text(cur, h, name, rest);
}

// ---- open, close, query, set, seek, debug --------------------------------------------

int32_t file_open_cmd(cmd_ctx& ctx)
{
    std::string name;
    if (int32_t rc = handle_name(&ctx.cur, &name)) return rc;
    // Tested before the file is touched, so a name already in use cannot harm the file named on
    // the line.
    if (file_h_find(name.c_str())) return error_text("file handle " + name + " already exists\n", 110);
    static constexpr syn_cmd_spec spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, spec)) return rc;
    syn_block* b = &ctx.syn;
    const bool rd = syn_opt_onoff(b, "read", 1, 0) != 0;
    const bool wr = syn_opt_onoff(b, "write", 1, 0) != 0;
    const bool text = syn_opt_onoff(b, "text", 1, 0) != 0;
    const bool binary = syn_opt_onoff(b, "binary", 1, 0) != 0;
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    const bool append = syn_opt_onoff(b, "append", 6, 0) != 0;
    const bool all = syn_opt_onoff(b, "all", 3, 0) != 0;
    if (!rd && !wr) return error_text("option -read- and/or -write- required\n", 198);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    const uint8_t mode = rd && wr ? FILE_H_RW : rd ? FILE_H_READ : FILE_H_WRITE;

    char path[PATH_MAX_ORVEL];
    str_lcopy(path, b->using_fn, sizeof path);
    int fd;
    io_bfile* stage = nullptr;
    if (mode == FILE_H_READ) {
        fd = file_open(path, FO_READ, nullptr);
    } else if (mode == FILE_H_WRITE && !(append && !replace)) {
        // A new file, or one that replaces the old, appears whole at file
        // close; a file appended to grows in place.
        const uint32_t flags = FO_WRITE | (replace ? uint32_t{FO_REPLACE} : 0u) | (all ? uint32_t{FO_PUBLIC} : 0u);
        fd = file_h_open_staged(path, flags, &stage);
    } else if (mode == FILE_H_WRITE) {
        fd = file_open(path, FO_WRITE | FO_APPEND | (all ? uint32_t{FO_PUBLIC} : 0u), nullptr);
    } else {
        char probe[PATH_MAX_ORVEL];
        str_lcopy(probe, path, sizeof probe);
        // A quiet trial open tells whether the file exists. If it does, it is opened in place with
        // its contents kept; if not, file_open makes it, with the public flag when all was given.
        fd = file_open(probe, FO_READ | FO_QUIET, nullptr);
        if (fd >= 0) {
            file_close(fd);
            fd = file_open_raw(path, FO_WRITE);
            if (fd < 0) return error_text("file " + std::string(path) + " could not be opened for read/write\n", 603);
        } else {
            fd = file_open(path, FO_READ | FO_WRITE | (all ? uint32_t{FO_PUBLIC} : 0u), nullptr);
        }
    }
    // A failed open is a return code with its sign turned, so it becomes the command's own code.
    if (fd < 0) return -fd;
    auto* h = static_cast<file_hrec*>(obj_new(name.c_str(), OBJ_FILE_HANDLE, 0, sizeof(file_hrec)));
    // The file is open but has no handle to close it later, so it is closed here. A staged file is
    // closed through its stage, whose rc is set to 950 first.
    if (!h) {
        if (stage) {
            stage->rc = 950;
            io_bf_close(stage);
        } else {
            file_close(fd);
        }
        return 950;
    }
    // All zeros is a working start: an empty buffer with pos equal to len, no eof or error mark,
    // and column 0.
    memset(h, 0, sizeof *h);
    h->fd = static_cast<uint32_t>(fd);
    h->stage = stage;
    h->mode = mode;
    // text wins when both text and binary are given, and a line with neither opens a text file.
    h->type = binary && !text ? 1 : 0;
    h->border = FILE_H_LOHI;
    // Marks a handle that can do nothing but add at the end; file_seek_cmd refuses it.
    h->append = mode == FILE_H_WRITE && append && !replace ? 1 : 0;
    if (name.compare(0, 2, "__") == 0) file_h_temp_flag = 1;
    return 0;
}

int32_t file_close_cmd(tok_cursor* cur)
{
    tok_state at;
    tok_state_save(cur, &at);
    if (strcmp(tok_next(cur, tok_delims_std), "_all") == 0) {
        if (!at_end(cur)) return err_rc(198);
        file_h_close_all();
        return 0;
    }
    // The word was not _all, so it is given back and read again as a handle name.
    tok_state_restore(cur, &at);
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    if (!at_end(cur)) return err_rc(198);
    const int32_t rc = file_h_close(h);
    // Break and 602 are returned as they are; any other failure of the close becomes 691 with its
    // message.
    return rc == 1 || rc == 602 ? rc : rc ? err_rc(691) : 0;
}

int32_t file_query_cmd(tok_cursor* cur)
{
    if (!at_end(cur)) return err_rc(198);
    res_r_clear();
    char name[OBJ_NAME_MAX + 1];
    int32_t ul = 0, n = 0;
    out_level_scope lv(OUT_TEXT);
    // Each step starts from the object before it, so the store must not lose that object within
    // the loop. After a Break r(N) counts the handles listed so far.
    for (void* p = obj_next(nullptr, name, OBJ_FILE_HANDLE, &ul); p; p = obj_next(p, name, OBJ_FILE_HANDLE, &ul)) {
        if (break_flag) break;
        const auto* h = static_cast<const file_hrec*>(p);
        out_textf("%-6s %-5s %s\n", h->type == 1 ? "binary" : "text",
                  h->mode == FILE_H_READ ? "read" : h->mode == FILE_H_WRITE ? "write" : "r/w", obj_name(p));
        ++n;
    }
    res_r_post_scalar("N", RES_ORDINARY, n);
    return 0;
}

int32_t file_set_cmd(tok_cursor* cur)
{
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    if (strcmp(tok_next(cur, tok_delims_std), "byteorder") != 0) return err_rc(198);
    const std::string o = tok_next(cur, tok_delims_std);
    // 0 stands for a word that is not a byte order, so neither order's constant may be 0.
    uint8_t border = o == "hilo" || o == "1" ? FILE_H_HILO : o == "lohi" || o == "2" ? FILE_H_LOHI : 0;
    if (!border || !at_end(cur)) return err_rc(198);
    // Text is written byte by byte and has no order to set. This comes after the syntax tests, so
    // a misspelled order on a text handle gives 198.
    if (h->type != 1) return error_text("may not set byte order for text file\n", 109);
    h->border = border;
    return 0;
}

int32_t file_seek_cmd(tok_cursor* cur)
{
    res_r_clear();
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    const std::string t = tok_next(cur, tok_delims_value);
    int kind;  // 0 tof, 1 eof, 2 query, 3 number
    double target = 0;
    if (t == "tof") {
        kind = 0;
    } else if (t == "eof") {
        kind = 1;
    } else if (!t.empty() && tok_abbrev_match(t.c_str(), "query", 1)) {
        kind = 2;
    } else {
        char* end = nullptr;
        target = strtod(t.c_str(), &end);
        // Written as a negated range so that "nan", which strtod accepts, is refused too: it fails
        // both comparisons.
        if (t.empty() || *end || !(target >= 0 && target <= 9223372036854775807.0)) return err_rc(198);
        kind = 3;
    }
    if (!at_end(cur)) return err_rc(198);
    if (h->error) return err_rc(691);
    // Holds for query as well, so an appending handle does not report a position at all.
    if (h->append) return error_text("may not seek in write-append file\n", 651);
    double loc = 0;
    if (kind == 2) {
        const int64_t at = file_h_logical_pos(h);
        loc = at < 0 ? MV_SYS : static_cast<double>(at);
    } else {
        int64_t r;
        if (kind == 0) {
            r = file_h_seek(h, 0, 0);
        } else if (kind == 1) {
            r = file_h_seek(h, 0, 2);
        } else {
            const auto off = static_cast<int64_t>(target);
            // Offset 0 exists in every file, so the size is not asked for.
            if (off != 0) {
                struct stat st {};
                if (fstat(static_cast<int>(h->fd), &st) != 0) return err_rc(691);
                // What is still in the buffer counts to the file's size.
                const int64_t size = std::max<int64_t>(st.st_size, file_h_logical_pos(h));
                // With 100 bytes on disk and a logical position of 120 because of unwritten bytes,
                // 110 is accepted and 130 gives 651.
                if (off > size) return err_rc(651);
            }
            r = file_h_seek(h, off, 0);
            // Two kinds of failure: a seek that was refused without marking the handle names the
            // position asked for, while one that marked it falls through to 691.
            if (r < 0 && !h->error) {
                std::string num = fmt_num("%12.0g", target);
                num.erase(0, num.find_first_not_of(' '));
                return error_text("file handle " + name + ":  cannot seek to " + num + "\n", 198);
            }
        }
        if (r < 0) return err_rc(691);
        loc = static_cast<double>(r);
    }
    res_r_post_scalar("loc", RES_ORDINARY, loc);
    // A Break during the seek becomes the return code, although r(loc) has been posted.
    return break_flag;
}

int32_t file_debug_cmd(tok_cursor* cur)
{
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    if (!at_end(cur)) return err_rc(198);
    out_textf("fd=%d, mode=%s, type=%s, border=%d\n", static_cast<int>(h->fd),
              h->mode == FILE_H_RW ? "rw" : h->mode == FILE_H_WRITE ? "w" : h->mode == FILE_H_READ ? "r" : "X",
              h->type == 1 ? "bin" : h->type == 0 ? "txt" : "X", h->border);
    out_textf("  pos=%d len=%d eof=%d bufisoutput=%d\n", h->pos, h->len, h->eof, h->bufisoutput);
    out_textf("  txt_col=%d\n", static_cast<int>(h->txt_col));
    return 0;
}

// ---- sersets -----------------------------------------------------------------------

serset_stream stream_over(file_hrec* h)
{
    // Adapts a handle to the calls of the serset reader and writer. The lambdas capture nothing
    // and get the handle back through p, so h must stay open as long as the stream is in use.
    serset_stream s;
    s.h = h;
    s.read = [](void* p, void* buf, int64_t n) { return file_h_read(static_cast<file_hrec*>(p), buf, n, 0); };
    s.write = [](void* p, const void* buf, int64_t n) -> int64_t {
        // file_h_write answers nonzero for failure, while the stream expects the count of bytes,
        // or -1.
        return file_h_write(static_cast<file_hrec*>(p), buf, n) ? -1 : n;
    };
    s.tell = [](void* p, int64_t* pos) {
        *pos = file_h_logical_pos(static_cast<file_hrec*>(p));
        return *pos < 0 ? 1 : 0;
    };
    s.seek = [](void* p, int64_t pos) { return file_h_seek(static_cast<file_hrec*>(p), pos, 0) < 0 ? 1 : 0; };
    return s;
}

int32_t file_sersetwrite(cmd_ctx& ctx)
{
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(&ctx.cur, &h, &name)) return rc;
    if (int32_t rc = for_write(h, name)) return rc;
    // Every part of the syntax is refused, so this parse just makes sure that nothing follows the
    // handle name.
    if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, syn_cmd_spec{.range = SYN_REFUSED, .cond = SYN_REFUSED,
                                                                    .varlist = SYN_REFUSED, .weights = SYN_REFUSED,
                                                                    .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                                                    .options = SYN_REFUSED}))
        return rc;
    serset_stream s = stream_over(h);
    // Nothing current means nothing written, which is no success.
    if (serset_file_write(s) == 1) return error_text("no serset in use\n", 198);
    return 0;
}

int32_t file_sersetread(cmd_ctx& ctx)
{
    res_r_clear();
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(&ctx.cur, &h, &name)) return rc;
    if (int32_t rc = for_read(h, name)) return rc;
    if (!at_end(&ctx.cur)) return err_rc(198);
    serset_stream s = stream_over(h);
    return serset_file_read(s);
}

// ---- class members ------------------------------------------------------------------

int32_t file_classwrite(tok_cursor* cur)
{
    file_hrec* h = nullptr;
    std::string name;
    if (int32_t rc = lookup(cur, &h, &name)) return rc;
    if (int32_t rc = for_write(h, name)) return rc;
    // Split at blanks alone, so that the punctuation within a class reference stays in one token.
    const std::string ref = tok_next(cur, " ");
    if (!at_end(cur)) return err_rc(198);
    // No reference, an unknown one and one that leads to no node all end in 4012.
    cls_key key = ref.empty() ? CLS_NULL : cls_find(ref.c_str());
    const cls_node* n = key ? cls_deref(&key) : nullptr;
    if (!n) return err_rc(4012);
    // Strings as they are; a number as macro expansion gives it; any
    // other kind as the class listings show it.
    std::string text;
    if (n->type == CLS_STRING || n->type == CLS_TMPSTRING)
        text = n->s;
    else if (n->type == CLS_DOUBLE)
        text = cls_num_text(n->d);
    else
        text = cls_value_text(1 << 20, key);
    // Written with its length and nothing after it; a newline has to come from a file write.
    if (file_h_write(h, text.data(), static_cast<int64_t>(text.size()))) return file_h_write_failed(h);
    return 0;
}

}  // namespace

bool file_read_again(exec_again_line* line, int32_t* rc)
{
    // The line has not been through macro expansion at this point, so a match with the remembered
    // words can be trusted to mean the same read just when those words hold nothing to expand.
    return last_read.plain && read_words_again(line->rest, line->room, rc, &line->end);
}

int32_t cmd_file(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    // Tried before the subcommand word is read, as the remembered text starts with that word.
    if (int32_t rc; read_again(cur, &rc)) return rc;
    // Taken ahead of the subcommand, so it begins with "read" and can be compared with what
    // tok_rest gives read_again at this same point next time.
    const char* rest = tok_rest(cur);
    // The cursor's own token: each test below ends in a handler or the next test.
    const char* w = tok_next(cur, tok_delims_std);
    auto is = [w](const char* word) { return strcmp(w, word) == 0; };
    // write, read and query may be shortened to one letter; the other subcommands must be spelled
    // out.
    if (tok_abbrev_match(w, "write", 1)) return file_write(cur);
    if (tok_abbrev_match(w, "read", 1)) return file_read(cur, rest);
    if (is("open")) return file_open_cmd(ctx);
    if (is("close")) return file_close_cmd(cur);
    if (tok_abbrev_match(w, "query", 1)) return file_query_cmd(cur);
    if (is("set")) return file_set_cmd(cur);
    if (is("seek")) return file_seek_cmd(cur);
    if (is("sersetwrite")) return file_sersetwrite(ctx);
    if (is("sersetread")) return file_sersetread(ctx);
    if (is("classwrite")) return file_classwrite(cur);
    if (is("debug")) return file_debug_cmd(cur);
    return err_rc(198);
}
