// hexdump: a file's bytes shown 16 to a line, or counted and classified
// (line ends, line lengths, ASCII, extended or binary) for command files
// that must decide how to read a text file.
#include "fileio/cmd/hexdump.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/fmt.h"
#include "core/io_full.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "fileio/hexdump.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// A double cannot hold 2^63 - 1, so this constant is really 2^63, one more than int64_t can hold.
// That is why run() compares to() with it before casting and uses INT64_MAX instead.
constexpr double POS_MAX = 9223372036854775807.0;
constexpr int32_t BLOCK = 1024;

// The bytes of the range, from a file or a named object's payload.
struct source {
    // run() sets either fd or mem. The descriptor belongs to this struct and is closed by the
    // destructor.
    int fd = -1;
    // Borrowed from the object store and not freed here.
    const unsigned char* mem = nullptr;
    int64_t mem_len = 0;
    // Only the object branch reads from this position. For a file the descriptor keeps its own
    // offset, and at merely counts the bytes read.
    int64_t at = 0;  // next position
    ~source()
    {
        if (fd >= 0) file_close(fd);
    }
    // Up to n bytes into buf: the count (0 at the end), -1 on error.
    int64_t read(unsigned char* buf, int64_t n)
    {
        if (mem) {
            // The start may lie past the end of the object: with mem_len 10 and at 16 the minimum
            // is -6, which the outer max turns into 0, the end of the data.
            const int64_t k = std::max<int64_t>(0, std::min(n, mem_len - at));
            memcpy(buf, mem + at, static_cast<size_t>(k));
            at += k;
            return k;
        }
        // The cast keeps the value, since callers ask for at most 65536 bytes at a time.
        const int32_t k = io_read_full(fd, buf, static_cast<int32_t>(n));
        if (k > 0) at += k;
        return k;
    }
};

// ---- The dump --------------------------------------------------------------------------

// The character column: printable ASCII as it is, bytes 161 to 254 (with
// extended) as the Latin-1 characters they stand for, written in UTF-8 so
// that the output stays valid text; the rest as '.'.
void append_shown(std::string* out, unsigned char c, bool extended)
{
    // Latin-1 codes from 161 up take two bytes in UTF-8: 233 (hex e9) becomes c3 a9, its top two
    // bits going into the first byte and its low six into the second.
    if (c >= 32 && c <= 126) {
        *out += static_cast<char>(c);
    } else if (extended && c >= 161 && c <= 254) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += '.';
    }
}

// The column widths here must match dump_line: 16 address digits and a blank make 17, a blank and
// eight groups of five make 41, and a blank and 16 characters make 17.
void dump_header()
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx("                 {c |}                                         {c |}    character\n");
    out_ovtx("                 {c |}           hex representation            {c |}  representation\n");
    out_ovtx("         address {c |}  0 1  2 3  4 5  6 7  8 9  a b  c d  e f {c |} 0123456789abcdef\n");
    out_ovtx("{hline 17}{c +}{hline 41}{c +}{hline 17}\n");
}

// Changes the output level without putting it back; dump() restores it once at its end.
void dump_line(int64_t address, const unsigned char* b, int n, bool extended)
{
    char head[32];
    snprintf(head, sizeof head, "%16llx ", static_cast<unsigned long long>(address));
    out_set_level(OUT_TEXT);
    out_text(head);
    out_ovtx("{c |} ");
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        char two[3] = "  ";
        // Bytes past n become two blanks, so that the bar before the characters stays in its
        // column on a short last line.
        if (i < n) snprintf(two, sizeof two, "%02x", b[i]);
        hex += two;
        if (i % 2 == 1) hex += ' ';
    }
    out_set_level(OUT_RESULT);
    out_text(hex.c_str());
    out_set_level(OUT_TEXT);
    out_ovtx("{c |} ");
    std::string chars;
    for (int i = 0; i < n; ++i) append_shown(&chars, b[i], extended);
    out_text(chars.c_str());
    out_text("\n");
}

// Collects bytes into lines of 16 across block borders, since a read may return any count. Returns
// 1 on a Break, otherwise 0.
int32_t dump(source* s, int64_t start, int64_t end, bool extended)
{
    const uint8_t old = out_level;
    dump_header();
    unsigned char line[16], prev[16];
    bool have_prev = false, starred = false, printed_any = false;
    int64_t address = start;
    std::vector<unsigned char> block(BLOCK);
    int64_t got = 0, used = 0;
    int n = 0;
    int32_t rc = 0;
    // address + n is the offset of the next byte, and end is exclusive: an end of 16 shows offsets
    // 0 to 15.
    while (address + n < end) {
        if (used == got) {
            got = s->read(block.data(), std::min<int64_t>(BLOCK, end - address - n));
            used = 0;
            // A read that a Break ended (a FIFO's wait, an endless stream).
            if (got < 0 && break_flag) rc = 1;
            if (got <= 0) break;
        }
        line[n++] = block[used++];
        util_poll_tick();
        // A Break drops the line being filled, because the tail below is printed only while rc is
        // 0.
        if (break_flag) {
            rc = 1;
            break;
        }
        if (n < 16) continue;
        // A run of equal lines shows its first line and then a single star. For 64 zero bytes that
        // is the line at 0 and one star for 10, 20 and 30 (hex).
        if (have_prev && memcmp(line, prev, 16) == 0) {
            if (!starred) {
                out_set_level(OUT_TEXT);
                out_ovtx("               * {c |}                                         {c |}\n");
                starred = true;
            }
        } else {
            // A blank row goes before a line whose address is a multiple of 64, which groups the
            // dump by four lines. The first printed line gets none, and neither does an address
            // hidden behind a star.
            if (printed_any && (address & 0x3f) == 0) {
                out_set_level(OUT_TEXT);
                out_ovtx("                 {c |}                                         {c |}\n");
            }
            dump_line(address, line, 16, extended);
            printed_any = true;
            starred = false;
        }
        memcpy(prev, line, 16);
        have_prev = true;
        address += 16;
        n = 0;
    }
    // The last, short line is always shown and takes no part in the comparison with the line
    // before it.
    if (rc == 0 && n > 0) dump_line(address, line, n, extended);
    out_set_level(old);
    return rc;
}

// ---- The analysis ----------------------------------------------------------------------

// A row of the summary: texts placed at columns counted from 1.
struct row {
    // The column the next character will go to.
    int col = 1;
    void to(int c)
    {
        // Moves forward only: if the text already written has passed column c, nothing is written
        // and the next text follows directly.
        if (c > col) out_spaces(c - col), col = c;
    }
    void label(int c, const char* text)
    {
        to(c);
        out_set_level(OUT_TEXT);
        out_text(text);
        // Counts bytes, so labels must be ASCII and without a newline for the column to stay
        // right.
        col += static_cast<int>(strlen(text));
    }
    // A number by %15.0gc from column c, or "." at its last column for -1;
    // with a name, posted as r(name) (missing for -1).
    void number(int c, int64_t v, const char* name)
    {
        to(c);
        out_set_level(OUT_RESULT);
        if (v < 0) {
            out_text("              .");
        } else {
            out_text(fmt_num("%15.0gc", static_cast<double>(v)));
        }
        // Numbers are 15 wide: one placed at 27 fills columns 27 to 41, and one placed at 65 ends
        // at 79.
        col += 15;
        // Showing and posting happen in one call, so that the row and its r() result come from the
        // same value.
        if (name) res_r_post_scalar(name, RES_ORDINARY, v < 0 ? MV_SYS : static_cast<double>(v));
    }
    // A word of the right half, ending at column 79 where the numbers end,
    // so that the row fits the 79 columns of a line.
    void word_to_79(const char* text)
    {
        // A word of three letters starts at column 77 and so fills 77 to 79.
        to(80 - static_cast<int>(strlen(text)));
        out_set_level(OUT_RESULT);
        out_text(text);
        col = 80;
    }
    void end()
    {
        out_text("\n");
        col = 1;
    }
};

// The labels of the byte values seen, wrapped to the line.
void show_observed(const int64_t* c, bool extended)
{
    out_set_level(OUT_TEXT);
    out_text("\n  Observed were:");
    int col = 79;  // the first label starts a new line
    out_set_level(OUT_RESULT);
    for (int v = 0; v < 256; ++v) {
        if (!c[v]) continue;
        const std::string lab = hex_byte_label(v, extended);
        const int w = 1 + static_cast<int>(lab.size());
        // Here col is the number of columns already used, 3 after the indent. The starting value
        // of 79 makes this test true for whichever label comes first.
        if (col + w > 78) {
            out_text("\n   ");
            col = 3;
        }
        out_text((" " + lab).c_str());
        col += w;
    }
    out_text("\n");
}

// The frequency of each byte value seen, and the file's size.
void show_tabulation(const int64_t* c, int64_t total, bool extended)
{
    out_set_level(OUT_TEXT);
    out_text("\n  Tabulation (character not listed if unobserved):\n");
    out_text("     Dec Hex  Char        Frequency\n");
    out_ovtx("     {hline 30}\n");
    // A Break ends the list early; the total still follows, and analyze() then returns 1.
    for (int v = 0; v < 256 && !break_flag; ++v) {
        if (!c[v]) continue;
        out_set_level(OUT_TEXT);
        out_textf("     %03d  %02x  %-5s ", v, v, hex_byte_label(v, extended).c_str());
        out_set_level(OUT_RESULT);
        out_text(fmt_num("%15.0gc", static_cast<double>(c[v])));
        out_text("\n");
    }
    out_set_level(OUT_TEXT);
    out_ovtx("     {hline 30}\n");
    out_text("     Total          ");
    out_set_level(OUT_RESULT);
    out_text(fmt_num("%15.0gc", static_cast<double>(total)));
    out_text("\n");
}

// Reads the whole range first and prints only afterwards, so a Break while reading shows nothing.
// The r() results are posted along the way as the rows are written.
int32_t analyze(source* s, int64_t start, int64_t end, bool extended, bool tabulate, bool results)
{
    hex_analysis a;
    // Larger blocks than the dump's: the analysis is a pass over every byte.
    std::vector<unsigned char> block(65536);
    int64_t left = end - start;
    // Without to() the end is INT64_MAX, and the loop ends when the read returns 0.
    while (left > 0) {
        const int64_t got = s->read(block.data(), std::min<int64_t>(65536, left));
        if (got < 0 && break_flag) return 1;
        if (got <= 0) break;
        hex_analysis_feed(&a, block.data(), got);
        left -= got;
        util_poll_tick();
        if (break_flag) return 1;
    }
    // Called once, after the last block and before any result is used.
    hex_analysis_finish(&a);
    const int64_t* c = a.counts;
    auto sum = [&](int lo, int hi) {
        int64_t t = 0;
        for (int i = lo; i <= hi; ++i) t += c[i];
        return t;
    };
    // Tab, line feed and carriage return have rows of their own, so they are taken out of the
    // control characters.
    const int64_t ctl_excl = sum(1, 31) - c[9] - c[10] - c[13];
    // Together with the row for 160 to 254 this covers each byte from 128 up exactly once.
    const int64_t ext_low = sum(128, 159) + c[255];
    const int64_t uc = sum('A', 'Z'), lc = sum('a', 'z'), digit = sum('0', '9');
    // The comma is counted here and again in its own row, while a \r\n pair counts once for two
    // bytes. The rows therefore need not add up to the total.
    const int64_t special = sum(33, 126) - uc - lc - digit;
    const uint8_t old = out_level;
    row r;
    out_set_level(OUT_TEXT);
    out_text("\n");
    r.label(3, "Line-end characters");
    r.label(46, "Line length (tab=1)\n");
    // The label just written ended the line itself, so only the column is reset; end() would add
    // an empty line.
    r.col = 1;
    r.label(5, "\\r\\n         (Windows)");
    r.number(27, a.pairs, "Windows");
    r.label(48, "minimum");
    r.number(65, a.lmin, "lmin");
    r.end();
    r.label(5, "\\r by itself (Mac)");
    // Pairs are taken off both counts, leaving the characters that stand alone: three \r and two
    // \n with one pair give Mac 2 and Unix 1.
    r.number(27, c['\r'] - a.pairs, "Mac");
    r.label(48, "maximum");
    r.number(65, a.lmax, "lmax");
    r.end();
    r.label(5, "\\n by itself (Unix)");
    r.number(27, c['\n'] - a.pairs, "Unix");
    r.end();
    r.label(3, "Space/separator characters");
    r.label(46, "Number of lines");
    r.number(65, hex_line_count(&a), "lnum");
    r.end();
    r.label(5, "[blank]");
    r.number(27, c[' '], "blank");
    r.label(48, "EOL at EOF?");
    r.word_to_79(a.ends_eol ? "yes" : "no");
    res_r_post_scalar("eoleof", RES_ORDINARY, a.ends_eol ? 1 : 0);
    r.end();
    r.label(5, "[tab]");
    r.number(27, c['\t'], "tab");
    r.end();
    r.label(5, "[comma] (,)");
    r.number(27, c[','], "comma");
    r.label(46, "Length of first 5 lines");
    r.end();
    const char* left_labels[5] = {"binary 0", "CTL excl. \\r, \\n, \\t", "DEL", "Extended (128-159,255)", nullptr};
    const int64_t left_values[4] = {c[0], ctl_excl, c[127], ext_low};
    r.label(3, "Control characters");
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            r.label(5, left_labels[i - 1]);
            r.number(27, left_values[i - 1], nullptr);
        }
        char name[8], lab[8];
        snprintf(name, sizeof name, "l%d", i + 1);
        snprintf(lab, sizeof lab, "Line %d", i + 1);
        r.label(48, lab);
        r.number(65, a.first[i], name);
        r.end();
    }
    // The sum of the four control rows above, which are not posted one by one.
    res_r_post_scalar("ctl", RES_ORDINARY, static_cast<double>(c[0] + ctl_excl + c[127] + ext_low));
    r.label(3, "ASCII printable");
    r.end();
    r.label(5, "A-Z");
    r.number(27, uc, "uc");
    r.end();
    r.label(5, "a-z");
    r.number(27, lc, "lc");
    r.label(46, "File format      ");
    const char* format = hex_format(&a);
    r.word_to_79(format);
    res_r_post_macro("format", format, RES_ORDINARY);
    r.end();
    r.label(5, "0-9");
    r.number(27, digit, "digit");
    r.end();
    r.label(5, "Special (!@#$ etc.)");
    r.number(27, special, "special");
    r.end();
    r.label(5, "Extended (160-254)");
    r.number(27, sum(160, 254), "extended");
    r.end();
    out_set_level(OUT_TEXT);
    // Sits under the number column, 27 to 41. It ends its own line, so r.col is still 1 for the
    // total.
    out_ovtx("                          {hline 15}\n");
    r.label(3, "Total");
    // With from() or to() this covers the bytes analyzed, not the whole file.
    r.number(27, a.total, "filesize");
    r.end();

    if (!break_flag) show_observed(c, extended);
    if (tabulate) show_tabulation(c, a.total, extended);
    // Posts r(c0) to r(c255), zeros included, so that a command file can look up any byte value
    // without testing whether it was seen.
    if (results) {
        for (int v = 0; v < 256; ++v) {
            char name[8];
            snprintf(name, sizeof name, "c%d", v);
            res_r_post_scalar(name, RES_ORDINARY, static_cast<double>(c[v]));
        }
    }
    out_set_level(old);
    // A Break during the output also gives 1, upon which cmd_hexdump clears the results posted
    // above.
    return break_flag ? 1 : 0;
}

// Reads an option holding a file position; without the option, dflt is the result.
int32_t position_option(syn_block* b, const char* name, int min, double dflt, double* out)
{
    double v = dflt;
    if (syn_opt_reals(b, name, min, &v, 1, 1) != 1) {
        v = dflt;
    } else {
        // Written as a negated range so that a NaN is refused too. The second test refuses
        // fractions such as 2.5.
        if (!(v >= 0 && v <= POS_MAX) || v != std::floor(v)) {
            out_level_scope lv(OUT_ERROR);
            out_textf("%s must be between 0 and 9223372036854775807\n", name);
            return 198;
        }
    }
    *out = v;
    return 0;
}

int32_t run(cmd_ctx& ctx)
{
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
    const bool tabulate = syn_opt_onoff(b, "tabulate", 3, 0) != 0;
    const bool results = syn_opt_onoff(b, "results", 3, 0) != 0;
    // tabulate and results have no meaning for a dump, so either one selects the analysis.
    const bool analyze_opt = syn_opt_onoff(b, "analyze", 1, 0) != 0 || tabulate || results;
    const bool extended = syn_opt_onoff(b, "extended", 1, 1) != 0;
    // Looked up only so that it is accepted; its value has no effect.
    syn_opt_onoff(b, "ebcdic", 6, 0);
    double from = 0, to = POS_MAX, dmm = -1;
    if (int32_t rc = position_option(b, "from", 1, 0, &from)) return rc;
    if (int32_t rc = position_option(b, "to", 2, POS_MAX, &to)) return rc;
    const bool use_dmm = syn_opt_reals(b, "dmm", 3, &dmm, 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Rounds down to a line of 16, counting from() from 1: 1 to 16 start at offset 0 and 17 starts
    // at 16. As the end offset is exclusive, to(32) ends with the 32nd byte. The analysis starts
    // at the rounded offset as well.
    int64_t start = from > 0 ? (static_cast<int64_t>(from - 1) / 16) * 16 : 0;
    const int64_t end = to >= POS_MAX ? INT64_MAX : static_cast<int64_t>(to);
    if (end < start) {
        out_level_scope lv(OUT_ERROR);
        out_text("from() must be <= to()\n");
        return 198;
    }
    source s;
    if (use_dmm) {
        int32_t ul = 0;
        // With dmm() the name after using is that of a stored object, not a path.
        void* p = obj_find(b->using_fn, static_cast<int32_t>(dmm), &ul);
        if (!p) return err_not_found(b->using_fn);
        s.mem = static_cast<const unsigned char*>(p);
        s.mem_len = obj_size(p);
        out_level_scope lv(OUT_TEXT);
        out_textf("(user = %d; length=%lld)\n", obj_user_length(p), static_cast<long long>(s.mem_len));
        s.at = start;
    } else {
        char path[PATH_MAX_ORVEL];
        str_lcopy(path, b->using_fn, sizeof path);
        const int fd = file_open(path, FO_READ, nullptr);
        // A failed open returns its code negated.
        if (fd < 0) return -fd;
        // Handed over before the seek, so that the early return below closes the file as well.
        s.fd = fd;
        // A pipe cannot seek. Skipping the call for offset 0 lets one be read from its beginning.
        if (start > 0 && lseek(fd, start, SEEK_SET) < 0) return err_rc(691);
    }
    return analyze_opt ? analyze(&s, start, end, extended, tabulate, results) : dump(&s, start, end, extended);
}

}  // namespace

int32_t cmd_hexdump(cmd_ctx& ctx)
{
    res_r_clear();
    const int32_t rc = run(ctx);
    // Clears what the analysis had posted before it was stopped, so that a failed command leaves
    // no partial results in r(). A plain dump posts none.
    if (rc) res_r_clear();
    return rc;
}
