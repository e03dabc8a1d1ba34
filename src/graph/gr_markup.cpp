// Graph text with markup, and the Symbol encoding.
#include "graph/gr_markup.h"

#include <cstring>

#include "core/out_record.h"
#include "core/output_stream.h"

namespace {

// The rendered line a capture stream hands over.
struct gmk_line {
    // Tells an empty line from no line at all: it turns true only when an op 1 record arrives.
    bool got = false;
    std::string text;
    std::vector<uint16_t> start, style;  // run starts and styles; start.back() is the end
    std::vector<std::string> faces;
};

// Copies what it needs out of the record into the gmk_line passed as user. Each op 1 record
// replaces the one before, so the last line wins; other ops and null records are ignored.
int32_t gmk_sink(void* user, const uint8_t* rec, int op)
{
    if (op != 1 || !rec) return 0;
    auto* l = static_cast<gmk_line*>(user);
    char text[OUT_LINE_MAX + 1];
    const int len = out_record_plain_text(rec, text, sizeof text);
    l->got = true;
    l->text.assign(text, static_cast<size_t>(len));
    l->start.clear();
    l->style.clear();
    l->faces.clear();
    // The run table holds a 16-bit count n, then 4-byte pairs of start and style. Pair 1, for
    // example, has its start at byte 6 and its style at byte 8.
    const uint8_t* runs = rec + out_get16(rec + OUT_REC_RUNS);
    const unsigned n = out_get16(runs);
    // Pairs 0 to n are runs, so a count of 0 still gives one run.
    for (unsigned i = 0; i <= n && i < OUT_RUNS_MAX; ++i) {
        l->start.push_back(static_cast<uint16_t>(out_get16(runs + 2 + 4 * i)));
        l->style.push_back(static_cast<uint16_t>(out_get16(runs + 4 + 4 * i)));
    }
    // The start of the pair after the last run is where the text ends. It makes start one longer
    // than style, which gr_markup_render relies on.
    l->start.push_back(static_cast<uint16_t>(out_get16(runs + 2 + 4 * (n + 1))));
    // The face names lie back to back, each ended by a NUL; an empty name ends the list.
    for (const char* f = reinterpret_cast<const char*>(rec + out_get16(rec + OUT_REC_FACES)); *f; f += strlen(f) + 1)
        l->faces.emplace_back(f);
    return 0;
}

// The Symbol font's codes 0x20 to 0xFF in Unicode; 0 where a code has no
// character. Codes 0xD2-0xD4 and 0xE2-0xE4 (the serif and sans forms of the
// registered, copyright and trademark signs) take the ordinary signs, which
// every text face has.
constexpr uint16_t GMK_SYMBOL[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
    0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0xF8E5,
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 - 0x9F: no characters.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0xF8E6, 0xF8E7, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205,
    0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA,
    0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0xF8EB, 0xF8EC, 0xF8ED, 0xF8EE, 0xF8EF, 0xF8F0, 0xF8F1, 0xF8F2,
    0xF8F3, 0xF8F4, 0, 0x232A, 0x222B, 0x2320, 0xF8F5, 0x2321, 0xF8F6, 0xF8F7, 0xF8F8, 0xF8F9, 0xF8FA,
    0xF8FB, 0xF8FC, 0xF8FD, 0xF8FE, 0,
};

// Codes below 0x20 pass through unchanged, which also keeps the table index within 0 to 223. Code
// 0x61 reads entry 65 and gives U+03B1; 0x80 finds a 0 and gives the replacement character U+FFFD.
uint16_t gmk_symbol(uint8_t b)
{
    if (b < 0x20) return b;
    uint16_t u = GMK_SYMBOL[b - 0x20];
    return u ? u : 0xFFFD;
}

}  // namespace

// Runs the text through a capture stream and cuts the captured line into runs of one style and
// face. Returns 1 only when no stream can be made; a text that yields no line returns 0 with runs
// empty.
int gr_markup_render(const char* text, long n, std::vector<gr_markup_run>* runs)
{
    runs->clear();
    out_stream* s = out_stream_new(1);
    if (!s) return 1;
    gmk_line line;
    out_stream_set_width(s, OUT_LINE_BYTES);
    // The stream keeps a pointer to the local line, so it must be freed before this function
    // returns.
    out_stream_set_sink(s, gmk_sink, &line);
    out_stream_ovtx(s, text, n);
    out_stream_ovtx(s, "\n", 1);
    out_stream_free(s);
    if (!line.got) return 0;
    uint16_t prev_toggle = 0;
    size_t next_face = 0;
    std::string face = "default";
    for (size_t i = 0; i + 1 < line.start.size(); ++i) {
        // Clamping both ends to the text keeps substr from throwing when a run offset lies past
        // the end.
        const size_t a = std::min<size_t>(line.start[i], line.text.size());
        const size_t b = std::min<size_t>(line.start[i + 1], line.text.size());
        const uint16_t st = line.style[i];
        // The toggle bit marks a face change by flipping, not by its value. With faces ovMono and
        // default, toggles off, on, on, off give default, ovMono, ovMono, default.
        if ((st & OUT_STYLE_FACE_TOGGLE) != prev_toggle) {
            prev_toggle = st & OUT_STYLE_FACE_TOGGLE;
            if (next_face < line.faces.size()) face = line.faces[next_face++];
        }
        // Empty runs are dropped only after their toggle has been handled; skipping them earlier
        // would lose a face change and pair later runs with the wrong names.
        if (b <= a) continue;
        gr_markup_run r;
        r.text = line.text.substr(a, b - a);
        r.style = st & (OUT_STYLE_ITALIC | OUT_STYLE_BOLD | OUT_STYLE_SUPER | OUT_STYLE_SUB);
        r.face = face;
        runs->push_back(std::move(r));
    }
    return 0;
}

// Unknown names are taken as real face names. The result points into f or into name itself, so it
// is valid only while both live unchanged.
const char* gr_markup_face(const std::string& name, const gr_faces* f)
{
    if (name == "default") return f->face;
    if (name == "ovSans") return f->sans;
    if (name == "ovSerif") return f->serif;
    if (name == "ovMono") return f->mono;
    if (name == "ovSymbol") return f->symbol;
    return name.c_str();
}

// Writes one 16-bit unit per input byte and no terminator. When the text does not fit it returns
// -1 before writing anything.
int gdev_symbol_to_unicode(uint16_t* out, int cap, const char* text, long n)
{
    if (n > cap) return -1;
    for (long i = 0; i < n; ++i) out[i] = gmk_symbol(static_cast<uint8_t>(text[i]));
    return static_cast<int>(n);
}

// Returns the byte count, without a terminator, or -1 when out is too small; by then the
// characters that did fit have been written.
int gdev_symbol_to_utf8(char* out, int cap, const char* text, long n)
{
    int k = 0;
    for (long i = 0; i < n; ++i) {
        const unsigned u = gmk_symbol(static_cast<uint8_t>(text[i]));
        // Table values are 16 bits wide, so three bytes always suffice. Code 0x61 becomes U+03B1,
        // which takes two bytes, 0xCE 0xB1.
        const int need = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (k + need > cap) return -1;
        if (need == 1) {
            out[k++] = static_cast<char>(u);
        } else if (need == 2) {
            out[k++] = static_cast<char>(0xC0 | (u >> 6));
            out[k++] = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out[k++] = static_cast<char>(0xE0 | (u >> 12));
            out[k++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return k;
}
