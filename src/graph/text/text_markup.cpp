// Graph text with markup, and the Symbol encoding.
#include "graph/text/text_markup.h"

#include <cstring>

#include "core/out_record.h"
#include "core/output_stream.h"
#include "graph/gr_ctx.h"

namespace {

// The rendered line a capture stream hands over.
struct gmk_line {
    bool got = false;
    std::string text;
    std::vector<uint16_t> start, style;  // run starts and styles; start.back() is the end
    std::vector<std::string> faces;
};

// Takes in records with op 1 and ignores the others. The fields are replaced each time, so if
// several lines arrive, the last one stays.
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
    const uint8_t* runs = rec + out_get16(rec + OUT_REC_RUNS);
    const unsigned n = out_get16(runs);
    // After the 2-byte count come entries of four bytes, start then style, for runs 0 to n. The
    // start of one more entry is the end of the last run: with n = 1 the starts are at bytes 2 and
    // 6 and the end at 10. So start is one longer than style.
    for (unsigned i = 0; i <= n && i < OUT_RUNS_MAX; ++i) {
        l->start.push_back(static_cast<uint16_t>(out_get16(runs + 2 + 4 * i)));
        l->style.push_back(static_cast<uint16_t>(out_get16(runs + 4 + 4 * i)));
    }
    l->start.push_back(static_cast<uint16_t>(out_get16(runs + 2 + 4 * (n + 1))));
    // The face names lie one after another, each with its NUL, and an empty name ends the list.
    for (const char* f = reinterpret_cast<const char*>(rec + out_get16(rec + OUT_REC_FACES)); *f; f += strlen(f) + 1)
        l->faces.emplace_back(f);
    return 0;
}

// A code with no character in the standard encoding becomes the
// replacement character, so that no stray byte reaches an exported file.
uint16_t gmk_symbol(uint8_t b)
{
    // Control codes pass through unchanged, without a lookup.
    if (b < 0x20) return b;
    const uint16_t u = gr_symbol_char(b);
    return u ? u : 0xFFFD;
}

}  // namespace

// The text goes through a private stream whose sink fills line, and that line is then cut into
// runs. When no line arrives the result is still 0, with runs empty.
int gr_markup_render(const char* text, long n, std::vector<gr_markup_run>* runs)
{
    runs->clear();
    out_stream* s = out_stream_new(1);
    if (!s) return 1;
    gmk_line line;
    out_stream_set_width(s, OUT_LINE_BYTES);
    // The stream keeps the address of line, so line has to live until out_stream_free has
    // returned.
    out_stream_set_sink(s, gmk_sink, &line);
    out_stream_ovtx(s, text, n);
    out_stream_ovtx(s, "\n", 1);
    out_stream_free(s);
    if (!line.got) return 0;
    uint16_t prev_toggle = 0;
    size_t next_face = 0;
    std::string face = "default";
    for (size_t i = 0; i + 1 < line.start.size(); ++i) {
        // Both ends are limited to the text length, so that substr cannot throw on a start beyond
        // the end.
        const size_t a = std::min<size_t>(line.start[i], line.text.size());
        const size_t b = std::min<size_t>(line.start[i + 1], line.text.size());
        const uint16_t st = line.style[i];
        // A change of the toggle bit, not its value, calls for the next face name: bits 0, 1, 1, 0
        // with the faces A and B give default, A, A, B. This has to come before the test for empty
        // runs, or a change on an empty run would be lost and later names would shift.
        if ((st & OUT_STYLE_FACE_TOGGLE) != prev_toggle) {
            prev_toggle = st & OUT_STYLE_FACE_TOGGLE;
            if (next_face < line.faces.size()) face = line.faces[next_face++];
        }
        if (b <= a) continue;
        gr_markup_run r;
        r.text = line.text.substr(a, b - a);
        r.style = st & (OUT_STYLE_ITALIC | OUT_STYLE_BOLD | OUT_STYLE_SUPER | OUT_STYLE_SUB);
        r.face = face;
        runs->push_back(std::move(r));
    }
    return 0;
}

// For "default" the pointer leads into *f, so it is good only as long as f exists.
const char* gr_markup_face(const std::string& name, const gr_faces* f)
{
    if (name == "default") return f->face;
    return gr_font_resolve(name.c_str(), f);
}

// One output unit per input byte, so the room can be checked once before anything is written. No
// terminator is added.
int gdev_symbol_to_unicode(uint16_t* out, int cap, const char* text, long n)
{
    if (n > cap) return -1;
    for (long i = 0; i < n; ++i) out[i] = gmk_symbol(static_cast<uint8_t>(text[i]));
    return static_cast<int>(n);
}

int gdev_symbol_to_utf8(char* out, int cap, const char* text, long n)
{
    int k = 0;
    for (long i = 0; i < n; ++i) {
        const unsigned u = gmk_symbol(static_cast<uint8_t>(text[i]));
        // The codes are 16 bits wide, so three bytes always suffice: 0xFFFD becomes EF BF BD.
        const int need = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        // The room is checked per character, so on -1 the buffer may already hold the characters
        // before this one.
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
