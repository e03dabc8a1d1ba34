// Graph text: character directives and the width measure.
#include "graph/text/text_directives.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/out_record.h"
#include "core/strutil.h"
#include "graph/text/text_font.h"
#include "graph/text/text_markup.h"
#include "graph/gr_settings.h"
#include "unicode/encoding_conv.h"
#include "unicode/utf8text.h"

namespace {

struct char_name {
    const char* name;
    uint8_t code;
};

// The named characters of {c NAME}; accented letters are generated below.
constexpr char_name NAMED[] = {
    {"AE", 198}, {"ae", 230}, {"ss", 223}, {"C=", 128}, {"L-", 163}, {"Y=", 165}, {"r?", 191},
    {"r!", 161}, {"S|", 36},  {"$|", 36},  {"'g", 96},  {"+", 43},   {"-", 45},   {"|", 124},
    {"TT", 45},  {"BT", 45},  {"LT", 124}, {"RT", 124}, {"TLC", 43}, {"TRC", 43}, {"BLC", 43},
    {"BRC", 43},
};

// Accented letters: base letters by mark and the Latin-1 code of each.
struct accent {
    const char* mark;
    const char* letters;
    // codes[i] belongs to letters[i], so a row's string and its array must keep the same length
    // and order; no code checks this.
    const uint8_t* codes;
};
constexpr uint8_t GRAVE[] = {192, 200, 204, 210, 217, 224, 232, 236, 242, 249};
constexpr uint8_t ACUTE[] = {193, 201, 205, 211, 218, 221, 225, 233, 237, 243, 250, 253};
constexpr uint8_t CIRC[] = {194, 202, 206, 212, 219, 226, 234, 238, 244, 251};
constexpr uint8_t TILDE[] = {195, 209, 213, 227, 241, 245};
constexpr uint8_t DIAER[] = {196, 203, 207, 214, 220, 228, 235, 239, 246, 252, 255};
constexpr uint8_t CEDIL[] = {199, 231};
constexpr uint8_t STROKE[] = {216, 248};
constexpr accent ACCENTS[] = {
    {"'g", "AEIOUaeiou", GRAVE}, {"'", "AEIOUYaeiouy", ACUTE}, {"^", "AEIOUaeiou", CIRC},
    {"~", "ANOano", TILDE},      {":", "AEIOUaeiouy", DIAER}, {",", "Cc", CEDIL},
    {"/", "Oo", STROKE},
};

// Exact names are tried first, then a base letter followed by a mark. For "e'" the mark "'"
// selects the ACUTE row, where e stands at index 7, giving 233. Case matters throughout, and 0
// means that the name is unknown.
int gtx_named_code(const std::string& a)
{
    for (const auto& n : NAMED)
        if (a == n.name) return n.code;
    if (a.size() >= 2) {
        const char* l = strchr("AEIOUYNCOaeiouync", a[0]);
        if (l) {
            std::string mark = a.substr(1);
            for (const auto& ac : ACCENTS) {
                // The whole remainder has to equal the mark, so "a'g" passes over the "'" row and
                // can match only "'g".
                if (mark != ac.mark) continue;
                const char* p = strchr(ac.letters, a[0]);
                // A known mark on a letter its row lacks, such as "N'", finds nothing here and
                // ends in the 0 below.
                if (p) return ac.codes[p - ac.letters];
            }
        }
    }
    return 0;
}

int gtx_hexval(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of the directive at p ("{c ...}"), with *end after its "}"; 0
// when there is none.
int gtx_directive(const char* p, const char** end)
{
    // The tests run left to right and stop at the first mismatch, so a text that ends after "{" or
    // "{c" is not read past its NUL.
    if (p[0] != '{' || p[1] != 'c' || p[2] != ' ') return 0;
    const char* q = p + 3;
    while (*q == ' ') ++q;
    // The name runs up to the closing brace. A second "{" or the end of the text stops the scan as
    // well, and then the text is no directive.
    const char* s = q;
    while (*q && *q != '}' && *q != '{') ++q;
    if (*q != '}') return 0;
    const char* e = q;
    while (e > s && e[-1] == ' ') --e;
    std::string a(s, static_cast<size_t>(e - s));
    if (a.empty() || a.size() > 11) return 0;
    int code = 0;
    // Exactly two hex digits are taken: "0x41" gives 4 * 16 + 1 = 65. "0x00" gives 0, which means
    // no directive, so it stays in the text as typed.
    if (a.size() == 4 && a[0] == '0' && a[1] == 'x' && gtx_hexval(a[2]) >= 0 && gtx_hexval(a[3]) >= 0) {
        code = gtx_hexval(a[2]) * 16 + gtx_hexval(a[3]);
    } else if ((code = gtx_named_code(a)) == 0) {
        bool digits = true;
        for (char c : a) digits = digits && isdigit(static_cast<unsigned char>(c));
        if (!digits) return 0;
        // More than four digits count as 1000, which the range test turns down, so strtol sees
        // short numbers only. "0065" gives 65, while "00065" is refused for its length.
        long v = a.size() > 4 ? 1000 : strtol(a.c_str(), nullptr, 10);
        code = (v >= 1 && v <= 255) ? static_cast<int>(v) : 0;
    }
    // *end is written only with a nonzero code, so the caller has to test the code before it uses
    // the pointer.
    if (code) *end = q + 1;
    return code;
}

// Widths in hundredths of the font size: table A (codes 0..127), L and M
// (codes 128..255 for the latin1 and mac character sets).
constexpr uint8_t TABLE_A[128] = {
    0,  66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66,
    66, 66, 66, 66, 66, 66, 29, 33, 35, 54, 54, 87, 65, 29, 33, 33, 38, 57, 29, 33, 29, 29, 54, 54, 54, 54,
    54, 54, 54, 54, 54, 54, 29, 29, 57, 57, 57, 54, 95, 65, 65, 71, 71, 65, 61, 77, 71, 23, 50, 65, 54, 80,
    69, 77, 65, 77, 69, 65, 63, 69, 65, 95, 65, 65, 61, 28, 29, 28, 49, 54, 29, 53, 53, 49, 53, 53, 29, 53,
    53, 23, 24, 48, 24, 80, 53, 54, 54, 54, 33, 50, 28, 54, 49, 71, 47, 50, 48, 33, 31, 33, 57, 66,
};
// Both upper tables are indexed by code - 128: code 233 reads TABLE_L[105], which is 53, the same
// width as plain e in TABLE_A.
constexpr uint8_t TABLE_L[128] = {
    65, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66,
    66, 66, 66, 66, 66, 66, 66, 33, 49, 54, 53, 65, 23, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66,
    66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 54, 65, 65, 65, 65, 65, 65, 66, 71, 65, 65, 65, 65, 30, 30,
    30, 30, 66, 69, 77, 77, 77, 77, 77, 66, 77, 69, 69, 69, 69, 65, 66, 66, 53, 53, 53, 53, 53, 53, 53, 49,
    53, 53, 53, 53, 23, 23, 23, 23, 53, 53, 54, 54, 54, 54, 54, 53, 54, 54, 54, 54, 54, 50, 53, 50,
};
constexpr uint8_t TABLE_M[128] = {
    65, 66, 71, 65, 69, 77, 69, 53, 53, 53, 53, 66, 66, 49, 53, 53, 53, 53, 23, 23, 23, 23, 53, 54, 54, 54,
    54, 54, 54, 54, 54, 54, 66, 66, 66, 54, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 77, 66, 66, 66, 66,
    65, 66, 66, 66, 66, 66, 66, 66, 66, 66, 53, 54, 54, 33, 66, 66, 66, 65, 66, 66, 66, 66, 66, 66, 65, 77,
    66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 50, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 65, 65, 65,
    65, 65, 30, 30, 30, 30, 54, 54, 66, 77, 69, 69, 69, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66,
};

int gtx_byte_width(uint8_t b, bool latin1) { return b < 128 ? TABLE_A[b] : (latin1 ? TABLE_L : TABLE_M)[b - 128]; }

bool gtx_cont(uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

// Works in a single pass: a byte that starts no recognised directive is copied unchanged,
// including the "{" of a malformed one, and scanning goes on with the next byte. Output stops at
// TR_EXPAND_MAX, which leaves room for the NUL.
char* tr_expand_chars(char* dst, const char* text)
{
    size_t n = 0;
    const char* p = text;
    while (*p && n < TR_EXPAND_MAX) {
        const char* end = nullptr;
        int code = *p == '{' ? gtx_directive(p, &end) : 0;
        if (!code) {
            dst[n++] = *p++;
            continue;
        }
        if (code < 128) {
            dst[n++] = static_cast<char>(code);
        } else {
            // The conversion gives one to four bytes for the single input byte; code 233, for
            // example, becomes the two bytes 0xC3 0xA9.
            char in = static_cast<char>(code), out[8];
            long k = u8_from_cp1252(&in, 1, out, sizeof out);
            // A converted character goes in whole or not at all. If it cannot be converted or does
            // not fit, expansion ends here and the rest of the text is left out.
            if (k <= 0 || k > 4 || n + static_cast<size_t>(k) > TR_EXPAND_MAX) break;
            memcpy(dst + n, out, static_cast<size_t>(k));
            n += static_cast<size_t>(k);
        }
        p = end;
    }
    dst[n] = 0;
    return dst + n;
}

// Directives are expanded first, so "{c e'}" is measured as one letter and not as seven
// characters. The widths are then added up character by character, without kerning.
double tr_graph_text_width_tables(const char* text, bool latin1)
{
    std::string buf(TR_EXPAND_MAX + 1, '\0');
    char* e = tr_expand_chars(buf.data(), text);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(buf.data());
    long len = static_cast<long>(e - buf.data());
    double sum = 0;
    long i = 0;
    while (i < len) {
        uint8_t b = s[i];
        if (b < 128) {
            sum += TABLE_A[b];
            ++i;
            continue;
        }
        int32_t cp = -1;
        int bytes = 0;
        // Two-byte sequences are decoded in place. Lead bytes 192 and 193 are left out because
        // they could only encode values below 128. For 0xC3 0xA9 the result is (3 << 6) | 41 =
        // 233.
        if (b >= 194 && b <= 223 && i + 1 < len && gtx_cont(s[i + 1])) {
            cp = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
            bytes = 2;
        } else if (b >= 225 && b <= 236 && i + 2 < len && gtx_cont(s[i + 1]) && gtx_cont(s[i + 2])) {
            // The range 225 to 236 leaves out leads 224 and 237, whose second byte is restricted
            // in valid UTF-8; those go to u8_decode_char.
            cp = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            bytes = 3;
        } else if (u8_decode_char(reinterpret_cast<const char*>(s + i), len - i, &cp, &bytes) != 0 || bytes < 1) {
            // A byte that starts no readable character counts 66, and stepping by one byte keeps
            // the loop moving.
            sum += 66;
            ++i;
            continue;
        }
        if (cp >= 0 && cp < 256) {
            sum += gtx_byte_width(static_cast<uint8_t>(cp), latin1);
        } else {
            // A character above 255 has no table entry, so the widths of its bytes are added. The
            // euro sign, bytes 226 130 172, gives 53 + 66 + 66 = 185 with latin1.
            for (int k = 0; k < bytes; ++k) sum += gtx_byte_width(s[i + k], latin1);
        }
        i += bytes;
    }
    return sum;
}

double tr_graph_text_width(const char* text)
{
    if (!set_graphexttext) return tr_graph_text_width_tables(text, set_charset == 1);
    // The markup is rendered as graph text and each run measured in its
    // face, size and style: 36 points, 20 for raised and lowered runs.
    std::vector<gr_markup_run> runs;
    if (gr_markup_render(text, static_cast<long>(strlen(text)), &runs) != 0) return 1.0;
    char deflt[256];
    str_lcopy(deflt, gr_screen.f.face, sizeof deflt);
    gr_faces faces = gr_screen.f;
    str_lcopy(faces.face, deflt, sizeof faces.face);
    constexpr uint16_t script = OUT_STYLE_SUPER | OUT_STYLE_SUB;
    double size = 36, sum = 0;
    uint16_t prev = 0;
    for (const gr_markup_run& r : runs) {
        // The size changes only where the raised or lowered bits change. A run with both bits set
        // keeps the size already in force, so it stays at 20 after a raised run and at 36 after a
        // normal one.
        if ((r.style & script) != (prev & script)) {
            if ((r.style & script) == 0) size = 36;
            else if ((r.style & script) != script) size = 20;
        }
        prev = r.style;
        double w;
        // One run that cannot be measured discards the sum so far, and the whole text is measured
        // from the tables instead, so the two kinds of width are not mixed.
        if (gr_font_measure_styled(gr_markup_face(r.face, &faces), r.style & OUT_STYLE_BOLD, r.style & OUT_STYLE_ITALIC,
                                   size, r.text.c_str(), &w) != 0)
            // No usable font on this system: the tables give a close figure.
            return tr_graph_text_width_tables(text, set_charset == 1);
        sum += w;
    }
    // The sum is in points at size 36, so 18 points become 50 hundredths of the font size.
    return sum / 36.0 * 100.0;
}
