// The reading of import delimited: the encoding, the split, the store.
#include "fileio/text/import_delimited.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/output.h"
#include "core/par.h"
#include "core/strutil.h"
#include "data/dataset.h"
#include "fileio/text/sheet_scan.h"
#include "fileio/text/utf16_sniff.h"
#include "unicode/encoding_conv.h"
#include "unicode/utf8text.h"

namespace {

struct fd_closer {
    int fd;
    bool door;  // opened through the file door
    ~fd_closer()
    {
        if (fd < 0) return;
        if (door)
            file_close(fd);
        else
            close(fd);
    }
};

int32_t say(const std::string& message, int32_t rc)
{
    out_level_scope lv(OUT_ERROR);
    out_text(message.c_str());
    out_text("\n");
    return rc;
}

// The characters of a text, one delimiter each.
std::vector<std::string> chars_of(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t k = i + 1;
        while (k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) ++k;
        out.push_back(s.substr(i, k - i));
        i = k;
    }
    return out;
}

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The file's bytes in UTF-8: converted from an 8-bit or UTF-16 encoding
// (what cannot be converted substituted), a byte-order mark dropped.
bool to_utf8(const std::string& enc, const char* data, size_t n, std::string* out)
{
    if (enc == "UTF-8") {
        out->assign(data, n);
    } else {
        const char* name = enc == "MacRoman" ? "macintosh" : enc.c_str();
        if (n == 0) {
            out->clear();
        } else {
            const long need = u8_from_encoding(name, data, static_cast<long>(n), nullptr, 0, 1);
            if (need < 0) return false;
            out->assign(static_cast<size_t>(need) + 1, '\0');
            const long got = u8_from_encoding(name, data, static_cast<long>(n), out->data(), need + 1, 1);
            if (got < 0 || got > need) return false;
            out->resize(static_cast<size_t>(got));
        }
    }
    if (out->compare(0, 3, "\xEF\xBB\xBF") == 0) out->erase(0, 3);
    return true;
}

// The sequences that are no UTF-8 in [p, end), counted as u8_count_valid
// counts them (runs of ASCII skipped eight bytes at a time).
long count_invalid(const unsigned char* p, const unsigned char* end)
{
    long bad = 0;
    const long n = end - p;
    for (long i = 0; i < n;) {
        if (n - i >= 8) {
            uint64_t w;
            memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        bad += cp < 0;
    }
    return bad;
}

// The note on bytes that are no UTF-8 in a file read as UTF-8. The text is
// counted in slices on the threads, each cut just after an ASCII byte: no
// sequence goes on past one.
void note_bad(const char* text, size_t n)
{
    constexpr size_t SLICE = size_t{1} << 20;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::vector<size_t> cuts{0};
    for (size_t at = SLICE; at < n; at += SLICE) {
        size_t c = std::max(at, cuts.back());
        while (c < n && p[c - 1] >= 0x80) ++c;
        if (c < n && c > cuts.back()) cuts.push_back(c);
    }
    cuts.push_back(n);
    std::vector<long> counts(cuts.size() - 1, 0);
    par_for(static_cast<int64_t>(counts.size()), 1, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t k = lo; k < hi; ++k)
            counts[static_cast<size_t>(k)] = count_invalid(p + cuts[static_cast<size_t>(k)], p + cuts[static_cast<size_t>(k) + 1]);
    });
    long bad = 0;
    for (const long c : counts) bad += c;
    if (bad <= 0) return;
    out_notef("(note: the file is not valid UTF-8: %ld invalid sequence%s kept as bytes; encoding() names the file's "
              "encoding)",
              bad, bad == 1 ? "" : "s");
}

// Whether every byte is from 1 to 127, so that an 8-bit file reads the same
// as UTF-8: looked at in slices on the threads, eight bytes at a time.
bool all_ascii(const char* p, size_t n)
{
    constexpr int64_t SLICE = int64_t{1} << 20;
    const int64_t size = static_cast<int64_t>(n);
    std::vector<uint8_t> plain(static_cast<size_t>(par_slices(size, SLICE)), 1);
    par_for(size, SLICE, [&](int64_t k, int64_t lo, int64_t hi) {
        // A byte is 0 or past 127 when its high bit is set, or when it is 0.
        constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        int64_t i = lo;
        uint64_t bad = 0;
        for (; i + 8 <= hi; i += 8) {
            uint64_t w;
            memcpy(&w, p + i, 8);
            bad |= (w & highs) | ((w - ones) & ~w & highs);
        }
        for (; i < hi; ++i) bad |= p[i] == 0 || (static_cast<unsigned char>(p[i]) & 0x80);
        plain[static_cast<size_t>(k)] = bad == 0;
    });
    return std::find(plain.begin(), plain.end(), 0) == plain.end();
}

struct opened {
    int fd = -1;
    std::string encoding;
};

bool is_utf16(const std::string& enc) { return enc.compare(0, 6, "UTF-16") == 0; }

// The byte order of UTF-16 text that has no byte-order mark, told from its
// head: text of Latin letters, digits and delimiters has a zero byte in
// every code unit, the second in little-endian order and the first in
// big-endian. Big-endian when the zeros do not tell.
const char* utf16_order(int fd)
{
    unsigned char head[65536];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    int64_t even = 0, odd = 0;
    for (ssize_t i = 0; i + 1 < got; i += 2) {
        even += head[i] == 0;
        odd += head[i + 1] == 0;
    }
    return odd > even ? "UTF-16LE" : "UTF-16BE";
}

// The file opened and its encoding decided: when no encoding was given, a
// UTF-16 byte-order mark (either order) says what a file is, and without
// one the zero bytes of its first line can tell UTF-16 (with a note, unless
// quiet); UTF-16 named without a mark is read in the order its zero bytes
// show. The file door's message when it cannot be opened (none when quiet),
// 1 after Break while the open waited (a FIFO no one writes).
int32_t open_file(const char* path, const io_import_opts& o, opened* f, bool quiet)
{
    char name[PATH_MAX_ORVEL];
    if (str_lcopy_cut(name, path, sizeof name)) return quiet ? 601 : err_rc(601);
    const int fd = file_open(name, FO_READ | (quiet ? FO_QUIET : 0), nullptr);
    if (fd < 0) return -fd;
    f->fd = fd;
    f->encoding = o.encoding;
    unsigned char head[4096];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const bool mark = got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF));
    if (!o.encoding_given && mark) f->encoding = "UTF-16";
    if (!o.encoding_given && !mark) {
        const io_utf16_order order = io_utf16_by_zeros(head, got > 0 ? static_cast<size_t>(got) : 0);
        if (order != IO_NOT_UTF16) {
            f->encoding = io_utf16_name(order);
            if (!quiet)
                out_notef("(note: read as %s, which the zero bytes of the first line show; encoding() names the "
                          "file's encoding)",
                          f->encoding.c_str());
        }
    }
    if (f->encoding == "UTF-16" && !mark) f->encoding = utf16_order(fd);
    return 0;
}

// Whether insheet reads the file as the options want it.
bool insheet_reads(const io_delim_opts& s)
{
    return !s.collapse && s.bind == io_bind::loose && s.strip == io_strip::automatic && s.delims.size() <= 1 &&
           (s.delims.empty() || s.delims[0].size() < 2) && s.names_row <= 1 && s.row0 < 0 && s.row1 < 0 &&
           s.col0 < 0 && s.col1 < 0 && s.string_cols.empty() && s.numeric_cols.empty();
}

// The whole file's bytes in UTF-8: the file's own bytes when it is UTF-8,
// else a converted copy.
struct utf8_text {
    io_sheet_bytes bytes;
    std::string copy;
    const char* data = nullptr;
    size_t size = 0;
};

int32_t read_text(const opened& f, const char* path, utf8_text* t)
{
    if (lseek(f.fd, 0, SEEK_SET) < 0) return say(std::string("file ") + path + " could not be read", 691);
    if (const int32_t rc = t->bytes.open(f.fd)) return rc == 1 ? 1 : say(std::string("file ") + path + " could not be read", 691);
    t->data = t->bytes.data();
    t->size = t->bytes.size();
    if (f.encoding != "UTF-8") {
        if (!to_utf8(f.encoding, t->data, t->size, &t->copy))
            return say(std::string("file ") + path + " could not be read", 691);
        t->data = t->copy.data();
        t->size = t->copy.size();
    } else if (t->size >= 3 && memcmp(t->data, "\xEF\xBB\xBF", 3) == 0) {
        t->data += 3;
        t->size -= 3;
    }
    return 0;
}

int32_t split(const opened& f, const char* path, const io_import_opts& o, io_delim_table* table, io_delim_error* err,
              bool note, const io_delim_visit& visit = {})
{
    utf8_text text;
    if (int32_t rc = read_text(f, path, &text)) {
        err->rc = rc;
        return rc;
    }
    if (note && f.encoding == "UTF-8") note_bad(text.data, text.size);
    io_delim_opts s = o.split;
    s.visit = visit;
    s.mark_unquoted = true;  // a bare NA is told from a quoted one
    if (s.delims.empty()) s.delims.push_back(io_delim_detect(text.data, text.size));
    return io_delim_split(text.data, text.size, s, table, err);
}

// insheet reads the file itself (a UTF-8 byte-order mark it drops): its
// head gives the delimiter, and more than ASCII in an 8-bit file needs a
// copy in UTF-8, held in memory. Whether it did (not for a blank or a quote
// as the delimiter), its code in *rc.
bool read_by_insheet(const opened& f, const char* path, const io_import_opts& o, io_insheet_opts* store,
                     io_insheet_result* result, int32_t* rc)
{
    std::string delim = o.split.delims.empty() ? "" : o.split.delims[0];
    if (delim.empty()) {
        char head[32768];
        const ssize_t got = pread(f.fd, head, sizeof head, 0);
        delim = io_delim_detect(head, got > 0 ? static_cast<size_t>(got) : 0);
    }
    if (delim == " " || delim == "\"" || delim.size() != 1) return false;
    store->delim = delim[0];
    store->names = o.split.names_row;
    store->note_bad_utf8 = f.encoding == "UTF-8";
    const auto unread = [&] {
        *rc = say(std::string("file ") + path + " could not be read", 691);
        return true;
    };
    if (f.encoding == "UTF-8") {
        *rc = io_insheet_fd(f.fd, *store, result);
        return true;
    }
    io_sheet_bytes bytes;
    if (const int32_t got = bytes.open(f.fd)) {
        if (got != 1) return unread();
        *rc = 1;
        return true;
    }
    if (all_ascii(bytes.data(), bytes.size())) {
        if (lseek(f.fd, 0, SEEK_SET) < 0) return unread();
        // The bytes read are the ones insheet reads.
        *rc = io_insheet_fd(f.fd, *store, result, &bytes);
        return true;
    }
    std::string text;
    if (!to_utf8(f.encoding, bytes.data(), bytes.size(), &text)) return unread();
    const int mfd = memfd_create("import-delimited", MFD_CLOEXEC);
    if (mfd < 0) return unread();
    fd_closer copy{mfd, false};
    for (size_t at = 0; at < text.size();) {
        const ssize_t w = write(mfd, text.data() + at, text.size() - at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return unread();
        at += static_cast<size_t>(w);
    }
    if (lseek(mfd, 0, SEEK_SET) < 0) return unread();
    *rc = io_insheet_fd(mfd, *store, result);
    return true;
}

}  // namespace

bool io_import_encoding(const std::string& given, std::string* name)
{
    // The names in any letter case, and the other names peers write them
    // by (R's latin1 among them).
    static const struct {
        const char* alias;
        const char* name;
    } names[] = {
        {"utf-8", "UTF-8"},           {"utf8", "UTF-8"},
        {"utf-16", "UTF-16"},         {"utf16", "UTF-16"},
        {"utf-16le", "UTF-16LE"},     {"utf16le", "UTF-16LE"},
        {"utf-16be", "UTF-16BE"},     {"utf16be", "UTF-16BE"},
        {"iso-8859-1", "ISO-8859-1"}, {"iso8859-1", "ISO-8859-1"},
        {"iso_8859-1", "ISO-8859-1"}, {"latin1", "ISO-8859-1"},
        {"latin-1", "ISO-8859-1"},    {"windows-1252", "windows-1252"},
        {"cp1252", "windows-1252"},   {"macroman", "MacRoman"},
        {"macintosh", "MacRoman"},
    };
    std::string lower = trimmed(given);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const auto& e : names)
        if (lower == e.alias) {
            *name = e.name;
            return true;
        }
    return false;
}

int32_t io_import_delim_option(const std::string& opt, io_delim_opts* o)
{
    const auto invalid = [&](const char* why) {
        return say("delimiter(" + opt + ") invalid" + why, 198);
    };
    std::string t = trimmed(opt), delim, rest;
    bool multi = false;
    o->delims.clear();
    o->collapse = false;
    if (t.empty()) return 0;
    if (t.compare(0, 2, "`\"") == 0) {
        const size_t k = t.rfind("\"'");
        if (k == std::string::npos || k < 2) return invalid("");
        delim = t.substr(2, k - 2);
        rest = t.substr(k + 2);
    } else if (t[0] == '"') {
        const size_t k = t.find('"', 1);
        if (k == std::string::npos) return invalid("");
        delim = t.substr(1, k - 1);
        rest = t.substr(k + 1);
    } else {
        const size_t k = t.find(',');
        const std::string w = trimmed(k == std::string::npos ? t : t.substr(0, k));
        rest = k == std::string::npos ? "" : t.substr(k);
        if (w == "comma")
            delim = ",";
        else if (w == "tab")
            delim = "\t";
        else if (w == "space")
            delim = " ";
        else if (w == "whitespace")
            delim = "\t ";
        else
            return invalid("; comma, tab, space, whitespace or a string in quotes");
    }
    for (size_t at; (at = delim.find("\\t")) != std::string::npos;) delim.replace(at, 2, "\t");
    rest = trimmed(rest);
    if (!rest.empty()) {
        if (rest[0] != ',') return invalid("");
        rest = trimmed(rest.substr(1));
        while (!rest.empty()) {
            const size_t k = rest.find(' ');
            const std::string w = rest.substr(0, k);
            rest = k == std::string::npos ? "" : trimmed(rest.substr(k));
            if (w == "collapse")
                o->collapse = true;
            else if (w == "asstring")
                multi = true;
            else
                return invalid("; collapse or asstring after the comma");
        }
    }
    io_import_delims(delim, multi, o);
    return 0;
}

void io_import_delims(const std::string& delim, bool whole, io_delim_opts* o)
{
    o->delims.clear();
    // a string is one delimiter only when it is longer than one character
    if (whole && chars_of(delim).size() >= 2)
        o->delims.push_back(delim);
    else
        o->delims = chars_of(delim);
}

int32_t io_import_split(const char* path, const io_import_opts& o, io_delim_table* table, io_delim_error* err)
{
    opened f;
    if (int32_t rc = open_file(path, o, &f, true)) {
        err->rc = rc;
        err->message = std::string("file ") + path + (rc == 601 ? " not found" : " could not be opened");
        return rc;
    }
    fd_closer closer{f.fd, true};
    struct stat st;
    if (o.split.row1 < 0 || fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return split(f, path, o, table, err, false);
    // Up to a last row only the file's head is read, a larger one until it
    // holds that row: its lines up to the last line end in it.
    for (size_t head = size_t{64} << 10;; head *= 4) {
        if (head >= static_cast<size_t>(st.st_size)) return split(f, path, o, table, err, false);
        std::string raw(head, '\0');
        const ssize_t got = pread(f.fd, raw.data(), head, 0);
        if (got < 0) {
            err->rc = 691;
            err->message = std::string("file ") + path + " could not be read";
            return err->rc;
        }
        raw.resize(static_cast<size_t>(got));
        std::string text;
        if (!to_utf8(f.encoding, raw.data(), raw.size(), &text)) return split(f, path, o, table, err, false);
        const size_t end = text.find_last_of('\n');
        if (end == std::string::npos) continue;
        io_delim_opts s = o.split;
        s.mark_unquoted = true;  // a bare NA is told from a quoted one
        if (s.delims.empty()) s.delims.push_back(io_delim_detect(text.data(), text.size()));
        io_delim_error e;
        if (io_delim_split(text.data(), end + 1, s, table, &e) == 0 && table->row_end) return 0;
    }
}

int32_t io_import_delimited(const char* path, const io_import_opts& o, io_insheet_result* result)
{
    *result = io_insheet_result{};
    opened f;
    if (int32_t rc = open_file(path, o, &f, false)) return rc;
    fd_closer closer{f.fd, true};
    io_insheet_opts store = o.store;
    store.refused_heading_default = store.refuse_open_quote = store.quiet_count = true;
    store.na_missing = store.text_headings = store.long_strl = true;

    if (insheet_reads(o.split) && !is_utf16(f.encoding)) {
        int32_t rc = 0;
        // A field longer than insheet keeps: read by the splitter.
        if (read_by_insheet(f, path, o, &store, result, &rc) && (rc || !result->long_fields)) return rc;
    }
    io_delim_table table;
    io_delim_error err;
    // The cells typed as the parts are read.
    io_sheet_typing typing(store, o.split);
    if (int32_t rc = split(f, path, o, &table, &err, true, typing.visit())) {
        if (rc == 103 && !err.message.empty()) {
            // A record of as many fields as the limit on variables: how the
            // limit is raised follows the refusal, before the line it names.
            const size_t eol = err.message.find('\n');
            say(err.message.substr(0, eol), rc);
            err_more_vars(ds_maxvar);
            if (eol != std::string::npos) say(err.message.substr(eol + 1), rc);
        } else if (!err.message.empty()) {
            say(err.message, rc);
        }
        return rc;
    }
    if (table.not_numbers > 0) {
        out_notef("(note: %lld value%s of the numericcols() columns %s no number%s, read as missing)",
                  static_cast<long long>(table.not_numbers), table.not_numbers == 1 ? "" : "s",
                  table.not_numbers == 1 ? "was" : "were", table.not_numbers == 1 ? "" : "s");
    }
    return io_insheet_table(table, store, result, &typing);
}
