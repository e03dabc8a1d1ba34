// The splitter of delimited text under an import's options.
#include "fileio/text/delim_split.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "core/numparse.h"

namespace {

bool is_line_end(unsigned char c) { return c == '\n' || c == '\r'; }

// The line ends of [s, s + n): line feeds, carriage returns, the two
// together counted once.
int64_t line_ends(const char* s, size_t n)
{
    int64_t k = 0;
    for (size_t i = 0; i < n; ++i) k += s[i] == '\n' || (s[i] == '\r' && !(i + 1 < n && s[i + 1] == '\n'));
    return k;
}

// Drops the blanks at both ends of t's bytes from `at` on.
void trim_tail(std::string* t, size_t at)
{
    size_t a = at, b = t->size();
    while (a < b && (*t)[a] == ' ') ++a;
    while (b > a && (*t)[b - 1] == ' ') --b;
    t->resize(b);
    if (a > at) t->erase(at, a - at);
}

bool has_text(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != ' ') return true;
    return false;
}

// What the first 51 records say of headings: the first holds a number,
// it holds some text, its width, a later one holds a number under a
// heading, and whether the question is still open.
struct heading_look {
    bool first_number = false, first_text = false, later_number = false, open = true;
    size_t first_width = 0;

    void see(const char* f, size_t len, int64_t r, size_t j)
    {
        const bool text = has_text(f, len);
        const bool value = text && io_delim_is_number(f, len);
        if (r == 1) {
            if (value) {
                first_number = true;
                open = false;
            }
            if (text) first_text = true;
            first_width = j;
        } else if (j <= first_width && value) {
            later_number = true;
            open = false;
        }
    }
    bool names() const { return !first_number && first_text && later_number; }
};

struct splitter {
    const char* s;
    size_t n;
    const io_delim_opts& o;
    io_delim_error* err;
    bool quotes, span;
    uint8_t special[256] = {};  // bytes that end a plain run: line ends, quotes, a delimiter's first byte
    uint8_t delim1[256] = {};   // with delimiters of one byte each: the bytes that are one

    // Every record read, before the row of names and the row range choose.
    io_delim_table all;

    int32_t fail(std::string message, int32_t rc)
    {
        err->message = std::move(message);
        err->rc = rc;
        return rc;
    }

    // The field from `at` on in all.text made what it holds: trimmed when
    // not quoted, its quotes stripped as the options say.
    void finish(size_t at, bool quoted)
    {
        std::string& t = all.text;
        if (!quoted) trim_tail(&t, at);
        if (o.strip == io_strip::yes) {
            t.erase(std::remove(t.begin() + static_cast<ptrdiff_t>(at), t.end(), '"'), t.end());
            return;
        }
        if (!quotes && o.strip == io_strip::automatic && t.size() - at >= 2 && t[at] == '"' && t.back() == '"') {
            t.pop_back();
            t.erase(at, 1);
        }
    }

    // The length of the delimiter at i, 0 when none.
    size_t delim_at(size_t i) const
    {
        for (const std::string& d : o.delims)
            if (static_cast<unsigned char>(s[i]) == static_cast<unsigned char>(d[0]) && n - i >= d.size() &&
                memcmp(s + i, d.data(), d.size()) == 0)
                return d.size();
        return 0;
    }

    int32_t too_wide(size_t i)
    {
        return fail("too many variables specified\nerror in line " + std::to_string(line_ends(s, i) + 1) + " of file",
                    103);
    }

    int32_t run(int64_t* names_at, size_t* width);
};

int32_t splitter::run(int64_t* names_at, size_t* width)
{
    const size_t col0 = o.col0 < 1 ? 1 : static_cast<size_t>(o.col0);
    const size_t col1 = o.col1 < 1 ? SIZE_MAX : static_cast<size_t>(o.col1);
    const size_t maxvar1 = static_cast<size_t>(std::max(o.maxvar, 1)) - 1;
    heading_look look_at;
    look_at.open = *names_at < 0;
    // Room for the cells at once: the text's bytes bound theirs.
    all.text.reserve(n);
    all.ends.reserve(n / 8 + 16);
    int64_t nr = 0;
    size_t i = 0;
    bool one_byte = true;
    for (const std::string& d : o.delims) {
        one_byte = one_byte && d.size() == 1;
        if (d.size() == 1) delim1[static_cast<unsigned char>(d[0])] = 1;
    }
    // The field being read is all.text from fs on.
    std::string& f = all.text;
    size_t fs = f.size();
    while (i < n) {
        const size_t first = all.ends.size();
        fs = f.size();
        size_t fi = 1, qat = 0;
        bool any = false, inq = false, quoted = false, lastdelim = false;
        bool look = look_at.open && nr < 51;
        unsigned char c = 0;
        const auto keep_field = [&](size_t at) {
            all.ends.push_back(f.size());
            return all.ends.size() - first >= maxvar1 + 1 ? too_wide(at) : 0;
        };
        while (i < n) {
            c = static_cast<unsigned char>(s[i]);
            any = true;
            if (inq) {
                if (c == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        f += '"';
                        if (o.strip != io_strip::automatic) f += '"';
                        i += 2;
                        continue;
                    }
                    inq = false;
                    if (o.strip == io_strip::no) f += '"';
                    ++i;
                    continue;
                }
                if (is_line_end(c) && !span) {
                    f += ' ';
                    ++i;
                    while (i < n && (is_line_end(static_cast<unsigned char>(s[i])) || s[i] == ' ')) ++i;
                    continue;
                }
                const size_t a = i++;
                while (i < n && s[i] != '"' && (span || !is_line_end(static_cast<unsigned char>(s[i])))) ++i;
                f.append(s + a, i - a);
                continue;
            }
            if (is_line_end(c)) break;
            if (quotes && c == '"' && !quoted && f.size() == fs) {
                inq = quoted = true;
                qat = i;
                lastdelim = false;
                if (o.strip == io_strip::no) f += '"';
                ++i;
                continue;
            }
            if (const size_t m = !special[c] ? 0 : one_byte ? delim1[c] : delim_at(i)) {
                if (!(o.collapse && lastdelim)) {
                    const bool keep = fi >= col0 && fi <= col1;
                    if (keep || look) {
                        if (!quoted || o.strip != io_strip::automatic) finish(fs, quoted);
                        if (look) {
                            look_at.see(f.data() + fs, f.size() - fs, nr + 1, fi);
                            look = look_at.open;
                        }
                        if (keep)
                            if (int32_t rc = keep_field(i)) return rc;
                    }
                    ++fi;
                }
                f.resize(all.ends.empty() ? 0 : all.ends.back());
                fs = f.size();
                quoted = false;
                lastdelim = true;
                i += m;
                continue;
            }
            lastdelim = false;
            const size_t a = i++;
            while (i < n && !special[static_cast<unsigned char>(s[i])]) ++i;
            f.append(s + a, i - a);
        }
        if (inq)
            return fail("quote opened in line " + std::to_string(line_ends(s, qat) + 1) + " of file never closed", 198);
        if (i < n) i += c == '\r' && i + 1 < n && s[i + 1] == '\n' ? 2 : 1;
        if (!any) break;
        if (!quoted || o.strip != io_strip::automatic) finish(fs, quoted);
        // a line that holds nothing is no record
        if (fi == 1 && !quoted && f.size() == fs) continue;
        *width = std::max(*width, fi);
        if (look) look_at.see(f.data() + fs, f.size() - fs, nr + 1, fi);
        if (nr == 0 && !look_at.first_text) look_at.open = false;
        if (fi >= col0 && fi <= col1) {
            if (int32_t rc = keep_field(i)) return rc;
        } else {
            f.resize(fs);
        }
        ++nr;
        all.first.push_back(all.ends.size());
        // Break is polled by count: a long file can be stopped.
        if ((nr & 65535) == 0) {
            util_poll_events();
            if (break_flag) return fail("", 1);
        }
        if (*names_at < 0 && !(look_at.open && nr < 51)) *names_at = look_at.names() ? 1 : 0;
        // past the last row chosen nothing more is read
        if (*names_at >= 0 && o.row1 > 0 && nr >= o.row1 && nr >= *names_at) {
            all.row_end = true;
            break;
        }
    }
    if (*names_at < 0) *names_at = nr > 0 && look_at.names() ? 1 : 0;
    return 0;
}

}  // namespace

bool io_delim_is_number(const char* p, size_t len)
{
    size_t a = 0, b = len;
    while (a < b && p[a] == ' ') ++a;
    while (b > a && p[b - 1] == ' ') --b;
    if (a == b) return true;
    const char c0 = p[a], cl = p[b - 1];
    if (b - a == 1 && c0 == '.') return true;
    if (b - a == 2 && c0 == '.' && p[a + 1] >= 'a' && p[a + 1] <= 'z') return true;
    if (!((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '+' || c0 == '.')) return false;
    if (!((cl >= '0' && cl <= '9') || cl == '.')) return false;
    if (b - a > 500 || memchr(p + a, 0, b - a)) return false;
    const std::string t(p + a, b - a);
    double v;
    if (syn_str_to_num(t.c_str(), &v, 1) != 0 || !std::isfinite(v)) return false;
    return !(mv_is_missing(v) && mv_letter(v) > 26);
}

std::string io_delim_detect(const char* text, size_t n)
{
    static const char cands[] = {'\t', ',', ';', '|'};
    int64_t counts[4] = {};
    bool inq = false;
    n = std::min<size_t>(n, 32768);
    for (size_t i = 0; i < n; ++i) {
        const char b = text[i];
        if (is_line_end(static_cast<unsigned char>(b)) && !inq) break;
        if (b == '"')
            inq = !inq;
        else if (!inq)
            for (int k = 0; k < 4; ++k) counts[k] += b == cands[k];
    }
    int best = 1;
    for (int k = 0; k < 4; ++k)
        if (counts[k] > counts[best]) best = k;
    return std::string(1, cands[best]);
}

int32_t io_delim_split(const char* text, size_t n, const io_delim_opts& o, io_delim_table* out, io_delim_error* err)
{
    *out = io_delim_table{};
    splitter sp{text, n, o, err, o.bind != io_bind::none, o.bind == io_bind::strict, {}, {}, {}};
    sp.special['\n'] = sp.special['\r'] = 1;
    if (sp.quotes) sp.special['"'] = 1;
    for (const std::string& d : o.delims)
        if (!d.empty()) sp.special[static_cast<unsigned char>(d[0])] = 1;
    int64_t names_at = o.names_row;
    size_t width = 0;
    if (int32_t rc = sp.run(&names_at, &width)) return rc;
    io_delim_table& all = sp.all;
    const int64_t nr = static_cast<int64_t>(all.records());
    if (names_at > nr && nr > 0)
        return sp.fail("varnames(" + std::to_string(names_at) + ") invalid; the file has " + std::to_string(nr) +
                           " row" + (nr == 1 ? "" : "s"),
                       198);

    // The forced kinds of the columns kept: text over numbers.
    int32_t kmax = 0;
    for (int32_t k : o.string_cols) kmax = std::max(kmax, k);
    for (int32_t k : o.numeric_cols) kmax = std::max(kmax, k);
    out->kinds.assign(static_cast<size_t>(kmax), 0);
    for (int32_t k : o.numeric_cols) out->kinds[static_cast<size_t>(k - 1)] = 2;
    for (int32_t k : o.string_cols) out->kinds[static_cast<size_t>(k - 1)] = 1;

    // Every record as it stands: the table is the one read.
    bool as_read = names_at <= 1 && o.row0 <= 1 && o.row1 < 0 && out->kinds.empty();
    for (size_t r = 0; as_read && r < all.records(); ++r) as_read = all.width(r) > 0;
    if (as_read) {
        *out = std::move(sp.all);
        out->names = names_at == 1;
        out->names_auto = o.names_row < 0;
        return 0;
    }
    // The row of names first, then the rows the range chooses; a record of
    // no field kept is one empty field.
    size_t widest = 0;
    // The records kept come in the order read, so their bytes are moved
    // down within the text read, never copied.
    std::string kept = std::move(all.text);
    size_t w = 0;
    const auto put = [&](int64_t r) {
        const size_t a = all.first[static_cast<size_t>(r - 1)], z = all.first[static_cast<size_t>(r)];
        widest = std::max(widest, z - a);
        for (size_t k = a; k < std::max(z, a + 1); ++k) {
            size_t b = k < z && k ? all.ends[k - 1] : 0, e = k < z ? all.ends[k] : 0;
            const size_t j = k - a;
            if (r != names_at && j < out->kinds.size() && out->kinds[j] == 2) {
                while (b < e && kept[b] == ' ') ++b;
                while (e > b && kept[e - 1] == ' ') --e;
                if (!(b < e && io_delim_is_number(kept.data() + b, e - b))) e = b;
            }
            if (w != b) memmove(kept.data() + w, kept.data() + b, e - b);
            w += e - b;
            out->ends.push_back(w);
        }
        out->first.push_back(out->ends.size());
        out->rows.push_back(r);
    };
    out->names = names_at > 0;
    out->names_auto = o.names_row < 0;
    out->row_end = all.row_end;
    if (out->names && names_at <= nr) put(names_at);
    for (int64_t r = std::max<int64_t>(names_at, 0) + 1; r <= nr; ++r) {
        if (o.row0 > 0 && r < o.row0) continue;
        if (o.row1 > 0 && r > o.row1) continue;
        put(r);
    }
    kept.resize(w);
    out->text = std::move(kept);
    if (widest < 1 && width > 0) return sp.fail("no columns in the range chosen", 198);
    return 0;
}
