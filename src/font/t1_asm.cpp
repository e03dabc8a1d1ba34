// The Type 1 assembler: charstring operators and numbers to encoded,
// encrypted bytes; the private part eexec-encrypted, in hexadecimal lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "font/t1_writer.h"

namespace {

struct as_op {
    const char* name;
    uint8_t code, code2;  // code2: second byte after the escape 12, else 0
};

// Sorted by name for the binary search.
const as_op AS_OPS[] = {
    {"callothersubr", 12, 16}, {"callsubr", 10, 0},   {"closepath", 9, 0},  {"div", 12, 12},
    {"dotsection", 12, 0},     {"endchar", 14, 0},    {"hlineto", 6, 0},    {"hmoveto", 22, 0},
    {"hsbw", 13, 0},           {"hstem", 1, 0},       {"hstem3", 12, 2},    {"hvcurveto", 31, 0},
    {"pop", 12, 17},           {"return", 11, 0},     {"rlineto", 5, 0},    {"rmoveto", 21, 0},
    {"rrcurveto", 8, 0},       {"sbw", 12, 7},        {"seac", 12, 6},      {"setcurrentpoint", 12, 33},
    {"vhcurveto", 30, 0},      {"vlineto", 7, 0},     {"vmoveto", 4, 0},    {"vstem", 3, 0},
    {"vstem3", 12, 1},
};

bool as_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void as_put(t1_writer& w, const std::string& s)
{
    for (unsigned char c : s) t1_eexec_byte(w, c);
}

// Encrypts one charstring byte into the buffer; false when it is full.
bool as_cs_byte(t1_writer& w, uint8_t p)
{
    if ((int32_t)w.cs.size() >= T1_CS_BUFFER) return false;
    uint8_t c = (uint8_t)(p ^ (w.cs_key >> 8));
    // The key moves on with the encrypted byte, not the plain one, as the Type 1 cipher requires
    // for decryption to follow.
    w.cs_key = (uint16_t)((c + w.cs_key) * 52845u + 22719u);
    w.cs.push_back((char)c);
    return true;
}

// Steps 2 to 6 of a line outside a charstring.
int as_plain(t1_writer& w, std::string line)
{
    for (;;) {
        size_t cut = line.size();
        bool opens = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '%') break;
            if (line[i] == '\n') break;
            // A brace opens a charstring only after /Subrs has been seen; before that it is an
            // ordinary PostScript procedure, such as the one that defines rd_name.
            if (w.subr_mode && line[i] == '{') {
                cut = i, opens = true;
                break;
            }
        }
        std::string head = line.substr(0, cut);
        if (!opens && head == "currentfile eexec\n") {
            t1_eexec_start(w, head);
            return 0;
        }
        size_t at;
        if ((at = head.find("/Subrs")) != std::string::npos && at + 6 < head.size() && as_space(head[at + 6])) {
            w.subr_mode = true;
        } else if ((at = head.find("/lenIV")) != std::string::npos) {
            w.lenIV = std::atoi(head.c_str() + at + 6);
            if (w.lenIV < 0) w.lenIV = 0;
        } else if ((at = head.find("string currentfile")) != std::string::npos) {
            // The name is taken from the definition that holds these words: /RD {string
            // currentfile exch readstring pop} gives RD. t1_cs_end writes it before each
            // charstring's bytes.
            size_t slash = head.rfind('/', at);
            if (slash != std::string::npos) {
                size_t e = slash + 1;
                while (e < head.size() && !as_space(head[e]) && head[e] != '{') ++e;
                w.rd_name = head.substr(slash + 1, std::min<size_t>(e - slash - 1, 9));
            }
        }
        // The line that closes the file is itself still encrypted; only then does encryption end.
        as_put(w, head);
        if (head.find("currentfile closefile") != std::string::npos) t1_eexec_end(w);
        if (!opens) return 0;
        if (w.rd_name.empty()) return -1;
        t1_cs_start(w);
        // The charstring may end on the same line, and the rest goes round again: in dup 4 {
        // return } NP the head is dup 4, and after the charstring comes NP. If it is still open,
        // the next line continues it.
        line = line.substr(cut + 1);
        if (t1_cs_parse(w, line) < 0) return -1;
        if (w.in_cs) return 0;
    }
}

}  // namespace

void t1_asm_init(t1_writer& w, std::string* out)
{
    w = t1_writer{};
    w.out = out;
    w.eol = set_eolchar_text();
}

void t1_out_char(t1_writer& w, uint8_t p)
{
    if (p == '\n') w.out->append(w.eol);
    else w.out->push_back((char)p);
}

void t1_out_byte(t1_writer& w, uint8_t p)
{
    if (!w.encrypting) {
        t1_out_char(w, p);
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    // 64 digits are 32 bytes; the break comes before the next byte, so a full last line gets its
    // end from t1_eexec_end.
    if (w.hex_col >= 64) {
        w.out->append(w.eol);
        w.hex_col = 0;
    }
    w.out->push_back(hex[p >> 4]);
    w.out->push_back(hex[p & 15]);
    w.hex_col += 2;
}

void t1_eexec_byte(t1_writer& w, uint8_t p)
{
    if (w.encrypting) {
        uint8_t c = (uint8_t)(p ^ (w.eexec_key >> 8));
        w.eexec_key = (uint16_t)((c + w.eexec_key) * 52845u + 22719u);
        t1_out_byte(w, c);
    } else {
        t1_out_byte(w, p);
    }
}

void t1_eexec_start(t1_writer& w, const std::string& line)
{
    for (unsigned char c : line) t1_out_char(w, c);
    w.encrypting = true;
    w.eexec_key = 55665;
    w.hex_col = 0;
    // Four lead bytes that a reader discards, encrypted like the rest. With key 55665 (0xD971) the
    // first zero comes out as D9.
    for (int i = 0; i < 4; ++i) t1_eexec_byte(w, 0);
}

void t1_eexec_end(t1_writer& w)
{
    w.out->append(w.eol);
    w.encrypting = false;
    w.hex_col = 0;
    // The 512 zeros a Type 1 font carries after its encrypted part, for cleartomark to follow.
    for (int i = 0; i < 8; ++i) {
        w.out->append(64, '0');
        w.out->append(w.eol);
    }
}

// Type 1 number forms by range, in one, two or five bytes: 100 is 239; 500 is 248 136, from 392 =
// 1 * 256 + 136; -500 is 252 136; 2000 is 255 0 0 7 208.
int t1_cs_int_bytes(int32_t v, uint8_t out[5])
{
    if (v >= -107 && v <= 107) {
        out[0] = (uint8_t)(v + 139);
        return 1;
    }
    if (v >= 108 && v <= 1131) {
        out[0] = (uint8_t)((v - 108) / 256 + 247);
        out[1] = (uint8_t)((v - 108) % 256);
        return 2;
    }
    if (v >= -1131 && v <= -108) {
        out[0] = (uint8_t)((-v - 108) / 256 + 251);
        out[1] = (uint8_t)((-v - 108) % 256);
        return 2;
    }
    uint32_t u = (uint32_t)v;
    out[0] = 255;
    for (int i = 0; i < 4; ++i) out[1 + i] = (uint8_t)(u >> (24 - 8 * i));
    return 5;
}

int t1_cs_int(t1_writer& w, int32_t v)
{
    uint8_t b[5];
    int n = t1_cs_int_bytes(v, b);
    for (int i = 0; i < n; ++i)
        if (!as_cs_byte(w, b[i])) return -1;
    return 0;
}

// Each charstring starts with a fresh key and lenIV zero bytes, so a /lenIV line counts only for
// charstrings opened after it.
void t1_cs_start(t1_writer& w)
{
    w.cs.clear();
    w.cs_key = 4330;
    w.in_cs = true;
    for (int i = 0; i < w.lenIV; ++i) as_cs_byte(w, 0);
}

// The count covers the encrypted bytes with the lenIV ones, as a reader takes exactly that many
// after the one blank. Within eexec these bytes are encrypted a second time.
void t1_cs_end(t1_writer& w)
{
    as_put(w, std::to_string(w.cs.size()) + " ");
    as_put(w, w.rd_name + " ");
    for (unsigned char c : w.cs) t1_eexec_byte(w, c);
    w.cs.clear();
    w.in_cs = false;
}

// Encodes tokens up to the closing brace or the end of the line. After a brace, line holds what
// follows it and in_cs is false; otherwise line is empty and the charstring stays open for the
// next line.
int t1_cs_parse(t1_writer& w, std::string& line)
{
    if (w.rd_name.empty()) return -1;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && as_space(line[i])) ++i;
        if (i >= n) break;
        size_t j = i;
        while (j < n && !as_space(line[j])) ++j;
        std::string tok = line.substr(i, j - i);
        if (tok[0] == '%') {
            line.clear();
            return 0;
        }
        if (tok[0] == '}') {
            line = line.substr(i + 1);
            t1_cs_end(w);
            return 0;
        }
        // Eleven characters hold the longest 32-bit number, -2147483648. A lone sign is no number;
        // it goes to the operator search and fails there.
        bool num = std::strchr("+-0123456789", tok[0]) != nullptr && tok.size() <= 11;
        for (size_t k = 1; num && k < tok.size(); ++k) num = tok[k] >= '0' && tok[k] <= '9';
        if (num && (tok.size() > 1 || (tok[0] >= '0' && tok[0] <= '9'))) {
            long long v = std::strtoll(tok.c_str(), nullptr, 10);
            if (v < INT32_MIN || v > INT32_MAX) return -1;
            if (t1_cs_int(w, (int32_t)v) < 0) return -1;
        } else {
            const as_op* b = std::begin(AS_OPS);
            const as_op* e = std::end(AS_OPS);
            const as_op* f = std::lower_bound(b, e, tok, [](const as_op& o, const std::string& t) {
                return std::strcmp(o.name, t.c_str()) < 0;
            });
            if (f == e || tok != f->name) return -1;
            if (!as_cs_byte(w, f->code)) return -1;
            if (f->code == 12 && !as_cs_byte(w, f->code2)) return -1;
        }
        i = j;
    }
    line.clear();
    return 0;
}

// An open charstring gets the line first; what follows its closing brace is then handled as plain
// text.
int t1_asm_line(t1_writer& w, const std::string& text)
{
    std::string line = text;
    if (w.in_cs) {
        if (t1_cs_parse(w, line) < 0) return -1;
        if (w.in_cs) return 0;
        if (line.empty()) return 0;
    }
    return as_plain(w, line);
}
