// The quick XML scanner of the .xlsx reader. Wherever a rule of XML is in
// doubt it gives up rather than guess: giving up only costs a second read
// by expat, while accepting what expat refuses would change a load.
#include "fileio/xl/xl_xml_scan.h"

#include <cstring>

namespace {

// Starting size, 262144 bytes. xlx_scanner::space enlarges the buffer when an unfinished tag
// leaves too little room for the next read.
constexpr size_t XLX_BUFFER = 1 << 18;
// The longest reference the scanner reads: "&#x10FFFF;" and a little more.
constexpr size_t XLX_REF_MAX = 12;

bool xlx_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ASCII only: a name with bytes from 0x80 up is refused by the callers.
bool xlx_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// The colon passes as an ordinary character, so a prefixed name such as "r:id" reaches the
// handlers whole, with no namespace lookup.
bool xlx_name_char(unsigned char c) {
    return xlx_name_start(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
}

// The length of the UTF-8 sequence at p (n bytes there), 0 when it is not a
// well-formed character XML allows, -1 when it runs past the end.
int xlx_utf8(const unsigned char* p, size_t n) {
    // Lead bytes 0x80 to 0xBF are continuations, 0xC0 and 0xC1 could only begin overlong forms,
    // and 0xF5 up would pass U+10FFFF, so none of them gets a length.
    const unsigned char c = p[0];
    int len;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) len = 3;
    else if (c >= 0xF0 && c <= 0xF4) len = 4;
    else return 0;
    // A cut sequence still has its present bytes checked, so a wrong one is refused now and -1 is
    // left for input that more bytes may complete.
    if ((size_t)len > n) {
        for (size_t i = 1; i < n; ++i)
            if ((p[i] & 0xC0) != 0x80) return 0;
        return -1;
    }
    for (int i = 1; i < len; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    if (len == 3) {
        if (c == 0xE0 && p[1] < 0xA0) return 0;          // overlong
        if (c == 0xED && p[1] >= 0xA0) return 0;         // surrogates
        if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;  // U+FFFE, U+FFFF
    } else if (len == 4) {
        // After 0xF0 a second byte below 0x90 would be an overlong form; after 0xF4 one from 0x90
        // up would exceed U+10FFFF.
        if (c == 0xF0 && p[1] < 0x90) return 0;
        if (c == 0xF4 && p[1] >= 0x90) return 0;
    }
    return len;
}

// The character of the reference at p ('&' up to ';' at semi) as UTF-8
// into out; its length, or 0 when the scanner does not take it.
int xlx_reference(const char* p, const char* semi, char* out) {
    const char* name = p + 1;
    const size_t n = (size_t)(semi - name);
    auto is = [&](const char* word) { return n == std::strlen(word) && std::memcmp(name, word, n) == 0; };
    if (is("lt")) return out[0] = '<', 1;
    if (is("gt")) return out[0] = '>', 1;
    if (is("amp")) return out[0] = '&', 1;
    if (is("quot")) return out[0] = '"', 1;
    if (is("apos")) return out[0] = '\'', 1;
    if (n < 2 || name[0] != '#') return 0;
    uint32_t v = 0;
    const bool hex = name[1] == 'x';
    const char* d = name + (hex ? 2 : 1);
    // At most eight digits keeps v inside 32 bits, since the largest hex case is 0xFFFFFFFF. An
    // empty "&#x;" is refused here too.
    if (d == semi || semi - d > 8) return 0;
    for (; d < semi; ++d) {
        const unsigned char c = (unsigned char)*d;
        uint32_t k;
        if (c >= '0' && c <= '9') k = c - '0';
        else if (hex && c >= 'a' && c <= 'f') k = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') k = c - 'A' + 10;
        else return 0;
        v = v * (hex ? 16 : 10) + k;
    }
    // Range check on the finished number, so "&#0;", surrogates, U+FFFE and U+FFFF are refused
    // just as their raw forms are.
    const bool ok = v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) || (v >= 0xE000 && v <= 0xFFFD) ||
                    (v >= 0x10000 && v <= 0x10FFFF);
    if (!ok) return 0;
    if (v < 0x80) return out[0] = (char)v, 1;
    if (v < 0x800) {
        out[0] = (char)(0xC0 | v >> 6), out[1] = (char)(0x80 | (v & 0x3F));
        return 2;
    }
    // For example "&#x20AC;" gives 0xE2 0x82 0xAC: the top 4 bits, then two groups of 6.
    if (v < 0x10000) {
        out[0] = (char)(0xE0 | v >> 12), out[1] = (char)(0x80 | (v >> 6 & 0x3F)), out[2] = (char)(0x80 | (v & 0x3F));
        return 3;
    }
    out[0] = (char)(0xF0 | v >> 18), out[1] = (char)(0x80 | (v >> 12 & 0x3F));
    out[2] = (char)(0x80 | (v >> 6 & 0x3F)), out[3] = (char)(0x80 | (v & 0x3F));
    return 4;
}

// The ';' of the reference at p, or null; *more when it may lie past end.
const char* xlx_semicolon(const char* p, const char* end, bool* more) {
    // The window is capped at XLX_REF_MAX bytes, '&' and ';' included. With that many bytes at
    // hand and no ';' among them, waiting for more cannot help, so *more stays false.
    const size_t n = (size_t)(end - p) < XLX_REF_MAX ? (size_t)(end - p) : XLX_REF_MAX;
    const char* semi = (const char*)std::memchr(p, ';', n);
    *more = !semi && (size_t)(end - p) < XLX_REF_MAX;
    return semi;
}

}  // namespace

xlx_scanner::xlx_scanner(const xlx_handlers& h) : h_(h), buf_(XLX_BUFFER) {
    names_.reserve(256);
    opens_.reserve(32);
    atts_.reserve(32);
}

// Returns where the caller writes the next bytes, right behind the kept ones, with at least want
// bytes of room; scan(n) then takes the count written. The resize may move the buffer, so pointers
// from earlier calls, and those given to handlers, no longer hold.
char* xlx_scanner::space(size_t want, size_t* room) {
    if (buf_.size() < kept_ + want) buf_.resize(std::max(kept_ + want, buf_.size() * 2));
    *room = buf_.size() - kept_;
    return buf_.data() + kept_;
}

// Works through the kept bytes plus n new ones, handing each piece to tag or text. Both return the
// bytes used, 0 when the piece is incomplete, or -1 to give up. What is left moves to the front
// for the next call: after `<c r="A1` those 8 bytes stay and are read again from the '<' once more
// input follows. Handlers may already have run when false comes back.
bool xlx_scanner::scan(size_t n, bool last) {
    // Giving up is final: later calls fail at once, whatever they bring.
    if (failed_) return false;
    char* p = buf_.data();
    char* end = p + kept_ + n;
    if (!begun_) {
        // A byte-order mark, then the declaration, only at the very start.
        const size_t have = (size_t)(end - p);
        // One or two bytes starting with 0xEF may be a cut byte-order mark, so wait for the third.
        if (have < 3 && !last && have > 0 && (unsigned char)p[0] == 0xEF) goto keep;
        if (have >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
        // Six bytes are needed because the one after "<?xml" decides: white space makes it a
        // declaration, while "<?xml-" is another instruction, which tag refuses.
        if ((size_t)(end - p) < 6 && !last && std::memcmp(p, "<?xml", std::min<size_t>(5, (size_t)(end - p))) == 0)
            goto keep;
        if ((size_t)(end - p) >= 6 && std::memcmp(p, "<?xml", 5) == 0 && xlx_space((unsigned char)p[5])) {
            char* close = (char*)std::memchr(p, '>', (size_t)(end - p));
            if (!close) {
                if (last) return failed_ = true, false;
                goto keep;
            }
            if (!declaration(p, close)) return failed_ = true, false;
            p = close + 1;
        }
        begun_ = true;
    }
    while (p < end) {
        const int64_t used = *p == '<' ? tag(p, end, last) : text(p, end, last);
        if (used < 0) return failed_ = true, false;
        if (used == 0) break;
        p += used;
    }
    if (last) {
        // At the end nothing may be left over and the root must have been closed; an empty
        // document fails here as well.
        if (p != end || where_ != at::epilog) return failed_ = true, false;
        kept_ = 0;
        return true;
    }
keep:
    kept_ = (size_t)(end - p);
    // The regions may overlap, hence memmove. It also overwrites the bytes that names and values
    // passed to handlers pointed at, so a handler must copy what it wants to keep.
    std::memmove(buf_.data(), p, kept_);
    return true;
}

bool xlx_scanner::declaration(char* p, char* close) {
    // <?xml version="1.0" [encoding="UTF-8"] [standalone="yes|no"] ?>
    if (close[-1] != '?' || close - 1 < p + 5) return false;
    const char* q = p + 5;
    const char* stop = close - 1;
    // Reads one optional name="value" at q. An absent one returns true with found unset and q
    // unmoved, so the next call sees the same white space; false means malformed. The order of the
    // three calls below therefore fixes the order accepted.
    auto pseudo = [&](const char* name, bool* found, std::string* val) {
        const char* r = q;
        if (r >= stop || !xlx_space((unsigned char)*r)) return true;
        while (r < stop && xlx_space((unsigned char)*r)) ++r;
        const size_t n = std::strlen(name);
        if ((size_t)(stop - r) < n || std::memcmp(r, name, n) != 0) return true;
        r += n;
        while (r < stop && xlx_space((unsigned char)*r)) ++r;
        if (r >= stop || *r != '=') return false;
        ++r;
        while (r < stop && xlx_space((unsigned char)*r)) ++r;
        if (r >= stop || (*r != '"' && *r != '\'')) return false;
        const char quote = *r++;
        const char* v = r;
        while (r < stop && *r != quote) ++r;
        if (r >= stop) return false;
        val->assign(v, (size_t)(r - v));
        q = r + 1;
        *found = true;
        return true;
    };
    bool has_version = false, has_encoding = false, has_standalone = false;
    std::string version, encoding, standalone;
    if (!pseudo("version", &has_version, &version) || !has_version || version != "1.0") return false;
    if (!pseudo("encoding", &has_encoding, &encoding)) return false;
    if (has_encoding) {
        // Only UTF-8, in any letter case, is taken, since the rest of the scanner reads the bytes
        // as UTF-8.
        if (encoding.size() != 5) return false;
        for (char& c : encoding)
            if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        if (encoding != "UTF-8") return false;
    }
    if (!pseudo("standalone", &has_standalone, &standalone)) return false;
    if (has_standalone && standalone != "yes" && standalone != "no") return false;
    while (q < stop && xlx_space((unsigned char)*q)) ++q;
    // Anything unread, such as an unknown or misplaced item, makes the declaration fail.
    return q == stop;
}

// Text goes out in pieces, not null-terminated: "a&amp;b" makes three calls, "a", "&" and "b", and
// the end of the buffer can split a run too. A handler has to join them. seg marks the start of
// what has not yet been sent.
int64_t xlx_scanner::text(char* p, char* end, bool last) {
    if (where_ != at::content) {
        // Outside the root only white space passes.
        char* q = p;
        while (q < end && *q != '<') {
            if (!xlx_space((unsigned char)*q)) return -1;
            ++q;
        }
        return q - p;
    }
    char* q = p;
    char* seg = p;
    auto flush = [&](const char* upto) {
        if (upto > seg) h_.text(h_.user, seg, (int)(upto - seg));
    };
    while (q < end) {
        const unsigned char c = (unsigned char)*q;
        if (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != ']') {
            ++q;
            continue;
        }
        if (c == '<') break;
        if (c == '\t' || c == '\n') {
            ++q;
            continue;
        }
        if (c == ']') {
            // "]]>" may not stand in text.
            if (end - q >= 3) {
                if (q[1] == ']' && q[2] == '>') return -1;
            } else if (!last && (end - q == 1 || q[1] == ']')) {
                // A "]" or "]]" at the end of the buffer is held back, because the next bytes may
                // turn it into "]]>".
                break;
            }
            ++q;
            continue;
        }
        if (c == '\r') {
            // A carriage return in last place waits, or a pair cut by the buffer would yield two
            // newlines instead of one.
            if (q + 1 == end && !last) break;
            flush(q);
            h_.text(h_.user, "\n", 1);
            q += q + 1 < end && q[1] == '\n' ? 2 : 1;
            seg = q;
            continue;
        }
        if (c == '&') {
            bool more;
            const char* semi = xlx_semicolon(q, end, &more);
            if (!semi) {
                if (more && !last) break;
                return -1;
            }
            char ch[4];
            const int n = xlx_reference(q, semi, ch);
            if (!n) return -1;
            flush(q);
            h_.text(h_.user, ch, n);
            q = const_cast<char*>(semi) + 1;
            seg = q;
            continue;
        }
        if (c >= 0x80) {
            const int n = xlx_utf8((const unsigned char*)q, (size_t)(end - q));
            // Stop before the cut character; the flush below sends what precedes it, and the next
            // call to text returns 0 so that scan keeps the rest.
            if (n < 0 && !last) break;
            if (n <= 0) return -1;
            q += n;
            continue;
        }
        return -1;  // a control character
    }
    flush(q);
    return q - p;
}

// Decodes the value in place and returns its new end. The writer w never passes the reader r,
// because no reference is shorter than the UTF-8 it stands for: "&lt;" is 4 bytes for 1,
// "&#x10FFFF;" 10 for 4. A raw newline or tab becomes a space, while "&#10;" stays a newline.
char* xlx_scanner::value(char* p, char* end) {
    char* w = p;
    for (char* r = p; r < end;) {
        const unsigned char c = (unsigned char)*r;
        if (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != ']') {
            *w++ = (char)c, ++r;
        } else if (c == '&') {
            bool more;
            const char* semi = xlx_semicolon(r, end, &more);
            // The end is the closing quote, so a missing ';' is final and there is nothing to wait
            // for.
            if (!semi) return nullptr;
            char ch[4];
            const int n = xlx_reference(r, semi, ch);
            if (!n) return nullptr;
            std::memcpy(w, ch, (size_t)n);
            w += n;
            r = const_cast<char*>(semi) + 1;
        } else if (c == '\r') {
            *w++ = ' ';
            r += r + 1 < end && r[1] == '\n' ? 2 : 1;
        } else if (c == '\t' || c == '\n') {
            *w++ = ' ', ++r;
        } else if (c == ']') {
            if (end - r >= 3 && r[1] == ']' && r[2] == '>') return nullptr;
            *w++ = (char)c, ++r;
        } else if (c >= 0x80) {
            const int n = xlx_utf8((const unsigned char*)r, (size_t)(end - r));
            if (n <= 0) return nullptr;
            std::memmove(w, r, (size_t)n);
            w += n, r += n;
        } else {
            return nullptr;  // '<' or a control character
        }
    }
    return w;
}

// Fills atts_ with name and value pointers in turn, ending in a null, all pointing into the
// buffer. With no attributes the list is just that null.
bool xlx_scanner::attributes(char* p, char* close, bool* empty) {
    atts_.clear();
    *empty = false;
    char* q = p;
    for (;;) {
        const char* before = q;
        while (q < close && xlx_space((unsigned char)*q)) ++q;
        if (q == close) break;
        if (*q == '/') {
            if (q + 1 != close) return false;
            *empty = true;
            break;
        }
        // An attribute: white space before it, a name, '=', a quoted value.
        if (q == before || !xlx_name_start((unsigned char)*q)) return false;
        char* name = q;
        while (q < close && xlx_name_char((unsigned char)*q)) ++q;
        char* name_end = q;
        while (q < close && xlx_space((unsigned char)*q)) ++q;
        if (q == close || *q != '=') return false;
        ++q;
        while (q < close && xlx_space((unsigned char)*q)) ++q;
        if (q == close || (*q != '"' && *q != '\'')) return false;
        const char quote = *q++;
        char* v = q;
        char* v_end = (char*)std::memchr(q, quote, (size_t)(close - q));
        if (!v_end) return false;
        q = v_end + 1;
        // The terminators are written only after this: name_end may be the '=' already passed, and
        // w is at most the closing quote, so neither zero hits bytes still to be read.
        char* w = value(v, v_end);
        if (!w) return false;
        *name_end = 0;
        *w = 0;
        // Names sit at even indexes, hence the step of 2.
        for (size_t i = 0; i < atts_.size(); i += 2)
            if (std::strcmp(atts_[i], name) == 0) return false;  // repeated
        atts_.push_back(name);
        atts_.push_back(v);
    }
    atts_.push_back(nullptr);
    return true;
}

int64_t xlx_scanner::tag(char* p, char* end, bool last) {
    // The tag's '>' outside quoted values.
    char* close = nullptr;
    char quote = 0;
    // Nothing is changed or reported until the '>' is found, so an incomplete tag can be scanned
    // again from its start. A '>' inside quotes does not end the tag; a '<' inside them passes
    // here but is refused by value.
    for (char* q = p + 1; q < end; ++q) {
        const char c = *q;
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            close = q;
            break;
        } else if (c == '<') {
            return -1;
        }
    }
    if (!close) return last ? -1 : 0;
    const int64_t used = close + 1 - p;
    if (p[1] == '/') {
        if (where_ != at::content) return -1;
        char* name = p + 2;
        char* q = name;
        while (q < close && xlx_name_char((unsigned char)*q)) ++q;
        const size_t len = (size_t)(q - name);
        char* name_end = q;
        while (q < close && xlx_space((unsigned char)*q)) ++q;
        if (q != close || len == 0) return -1;
        // There is an open element whenever where_ is content, so back() has something to return.
        const uint32_t off = opens_.back();
        // names_ holds the open names end to end, each with a zero, and opens_ their offsets. With
        // "row" and "c" open the offsets are 0 and 4 and the size is 6, so the innermost length is
        // 6 - 4 - 1 = 1.
        if (names_.size() - off - 1 != len || std::memcmp(names_.data() + off, name, len) != 0) return -1;
        *name_end = 0;
        h_.end(h_.user, name);
        names_.resize(off);
        opens_.pop_back();
        if (opens_.empty()) where_ = at::epilog;
        return used;
    }
    if (where_ == at::epilog || !xlx_name_start((unsigned char)p[1])) return -1;  // also <? and <!
    char* name = p + 1;
    char* q = name;
    while (q < close && xlx_name_char((unsigned char)*q)) ++q;
    char* name_end = q;
    if (q < close && !xlx_space((unsigned char)*q) && *q != '/') return -1;
    bool empty = false;
    // Must run before the name is terminated: in `<c/>` the byte at name_end is the '/' that
    // attributes has to see.
    if (!attributes(q, close, &empty)) return -1;
    const size_t len = (size_t)(name_end - name);
    *name_end = 0;
    where_ = at::content;
    h_.start(h_.user, name, atts_.data());
    // An empty element gets its end call at once and is never pushed; if nothing is open, it was
    // the root and the document is over.
    if (empty) {
        h_.end(h_.user, name);
        if (opens_.empty()) where_ = at::epilog;
    } else {
        opens_.push_back((uint32_t)names_.size());
        // The name is copied because the buffer will have been reused by the time a distant end
        // tag is compared with it.
        names_.append(name, len);
        names_.push_back('\0');
    }
    return used;
}
