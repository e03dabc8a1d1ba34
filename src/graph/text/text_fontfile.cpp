/*
 * Turns a font specification such as "Arial Bold" into a font file or a standard PDF font name.
 * ttf_find_font_file drives the work: it parses the words into family and style, looks up a file
 * by family, and acts on the file's extension. For a collection it loads the whole file and has
 * ttf_collection_pick compare the names that ttf_read_face_names takes from each face. If no file
 * serves, the table of PDF families is the last resort. The int32_t functions report failure as
 * 198, except ttf_collection_pick, which gives -1.
 */
#include "graph/text/text_fontfile.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/platform.h"
#include "core/strutil.h"
#include "graph/devices/gdev_ps.h"

namespace {

// No font file worth reading is larger; a bigger one is skipped unread.
constexpr size_t TTF_FILE_MAX = size_t{256} << 20;

// Reads a big-endian value. Testing at > n first keeps n - at from wrapping, and at + 2 is never
// computed, so a huge offset cannot slip through.
bool ttf_get16(const uint8_t* d, size_t n, size_t at, uint32_t* v)
{
    if (at > n || n - at < 2) return false;
    *v = static_cast<uint32_t>(d[at]) << 8 | d[at + 1];
    return true;
}

bool ttf_get32(const uint8_t* d, size_t n, size_t at, uint32_t* v)
{
    if (at > n || n - at < 4) return false;
    *v = static_cast<uint32_t>(d[at]) << 24 | static_cast<uint32_t>(d[at + 1]) << 16 |
         static_cast<uint32_t>(d[at + 2]) << 8 | d[at + 3];
    return true;
}

// The name table of the face at table_dir: its offset and length.
bool ttf_name_table(const uint8_t* d, size_t n, size_t dir, size_t* off, size_t* len)
{
    uint32_t version, count;
    if (!ttf_get32(d, n, dir, &version) || (version != 0x00010000 && version != 0x74727565)) return false;
    if (!ttf_get16(d, n, dir + 4, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The table directory has a 12-byte header and 16-byte records: tag at 0, offset at 8,
        // length at 12. With dir 0, record 2 starts at 44.
        const size_t rec = dir + 12 + 16 * static_cast<size_t>(i);
        uint32_t tag, o, l;
        if (!ttf_get32(d, n, rec, &tag) || !ttf_get32(d, n, rec + 8, &o) || !ttf_get32(d, n, rec + 12, &l))
            return false;
        if (tag != 0x6E616D65) continue;  // "name"
        // Comparing l with n - o avoids an overflow in o + l. Once this holds, off + len lies
        // within the data, which ttf_read_face_names relies on for its end.
        if (o > n || l > n - o) return false;
        *off = o;
        *len = l;
        return true;
    }
    return false;
}

// A name string as bytes: Windows records are UTF-16 big-endian, of which
// only the characters below 128 are kept.
std::string ttf_name_text(const uint8_t* p, size_t len, bool utf16)
{
    std::string s;
    if (utf16) {
        // The bytes 00 41 give "A", while 00 E9 is dropped because its low byte is not below 128.
        // An odd last byte is ignored.
        for (size_t i = 0; i + 1 < len; i += 2)
            if (p[i] == 0 && p[i + 1] < 128) s += static_cast<char>(p[i + 1]);
    } else {
        s.assign(reinterpret_cast<const char*>(p), len);
    }
    // ps_squeeze_blanks works on a writable C string, hence the copy with its own NUL. The result
    // ends at the first NUL, even if the record holds one in the middle.
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back(0);
    ps_squeeze_blanks(buf.data());
    return buf.data();
}

bool ttf_contains(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

std::string ttf_lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ttf_slurp(const std::string& path, std::vector<uint8_t>* out)
{
    struct stat st;
    // Size and type are checked before the file is opened, so directories and devices are not
    // read.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > TTF_FILE_MAX)
        return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

struct pdf_family {
    const char* name;
    // The index is bold + 2 * italic, so the order of the four names matters.
    const char* fonts[4];  // regular, bold, italic, bold italic
};
const pdf_family PDF_FAMILIES[] = {
    {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Courier New", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Symbol", {"Symbol", "Symbol", "Symbol", "Symbol"}},
    {"Times", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Times New", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Times Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Times New Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"ZapfDingbats", {"ZapfDingbats", "ZapfDingbats", "ZapfDingbats", "ZapfDingbats"}},
};

}  // namespace

// "Arial; Times" gives "Arial" and " Times"; the blank left in front of the rest is skipped when
// the rest is split in turn. On 198 neither output is touched.
int32_t ttf_split_font_list(const char* list, std::string* first, std::string* rest)
{
    while (*list == ' ') ++list;
    if (!*list) return 198;
    const char* semi = strchr(list, ';');
    *first = semi ? std::string(list, semi) : std::string(list);
    *rest = semi ? std::string(semi + 1) : std::string();
    return 0;
}

int ttf_spec_has_word(const char* spec, const char* word)
{
    const char* p = spec;
    while (*p) {
        while (*p == ' ') ++p;
        const char* e = p;
        while (*e && *e != ' ') ++e;
        // The lengths must agree before the letters are compared, so "Bold" does not match
        // "Boldface".
        if (e > p && strlen(word) == static_cast<size_t>(e - p) && strncasecmp(p, word, static_cast<size_t>(e - p)) == 0)
            return 1;
        p = e;
    }
    return 0;
}

// "Times New Roman Bold Italic" gives the family "Times New Roman" with both flags set. Style
// words may stand between family words: "Arial Bold Narrow" gives "Arial Narrow" and bold. The
// flags are not cleared at the start, so the caller has to initialise them.
int32_t ttf_parse_font_spec(const char* spec, std::string* family, int* bold, int* italic)
{
    if (ttf_spec_has_word(spec, "Regular") &&
        (ttf_spec_has_word(spec, "Bold") || ttf_spec_has_word(spec, "Italic") || ttf_spec_has_word(spec, "Oblique")))
        return 198;
    std::vector<std::string> words;
    for (const char* p = spec; *p;) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* e = p;
        while (*e && *e != ' ' && *e != '\t') ++e;
        if (e > p) words.emplace_back(p, e);
        p = e;
    }
    if (words.empty()) return 198;
    // The first word must belong to the family; this is why the loop below can start at the second
    // word.
    for (const char* style : {"Regular", "Bold", "Italic", "Oblique"})
        if (strcasecmp(words[0].c_str(), style) == 0) return 198;
    *family = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        const char* w = words[i].c_str();
        // "Regular" ends the scan, so words after it do not join the family.
        if (strcasecmp(w, "Regular") == 0) {
            *bold = *italic = 0;
            break;
        }
        if (strcasecmp(w, "Bold") == 0) *bold = 1;
        else if (strcasecmp(w, "Italic") == 0 || strcasecmp(w, "Oblique") == 0) *italic = 1;
        else *family += " " + words[i];
    }
    return 0;
}

bool ttf_read_face_names(const uint8_t* d, size_t n, size_t dir, bool mac_first, ttf_face_names* out)
{
    size_t off, len;
    if (!ttf_name_table(d, n, dir, &off, &len)) return false;
    const size_t end = off + len;
    uint32_t count, strings;
    // The name table holds its record count at 2 and the start of its string storage at 4. Reads
    // are limited by end, the end of the table, and not by the end of the data.
    if (!ttf_get16(d, end, off + 2, &count) || !ttf_get16(d, end, off + 4, &strings)) return false;
    // Pass 0 takes the preferred platform, pass 1 the other.
    bool got[3] = {false, false, false};
    std::string* dst[3] = {&out->family, &out->style, &out->psname};
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < count; ++i) {
            // The records follow a 6-byte header and take 12 bytes each; one that is cut off makes
            // the whole call fail.
            const size_t rec = off + 6 + 12 * static_cast<size_t>(i);
            uint32_t plat, enc, lang, id, l, o;
            if (!ttf_get16(d, end, rec, &plat) || !ttf_get16(d, end, rec + 2, &enc) ||
                !ttf_get16(d, end, rec + 4, &lang) || !ttf_get16(d, end, rec + 6, &id) ||
                !ttf_get16(d, end, rec + 8, &l) || !ttf_get16(d, end, rec + 10, &o))
                return false;
            // With mac_first, a Macintosh record needs encoding 0 but may have any language, and a
            // Windows record needs encoding 1 and language 0x409. Otherwise the language must be 0
            // or have the low byte 9, which is English: 0x409 and 0x809 both pass.
            const bool mac = plat == 1 && (!mac_first || enc == 0) && (mac_first || lang == 0 || (lang & 0xFF) == 9);
            const bool win = plat == 3 && (mac_first ? enc == 1 && lang == 0x409 : (lang == 0 || (lang & 0xFF) == 9));
            // Without mac_first both platforms are taken in pass 0, so the order in the table
            // decides and pass 1 adds nothing.
            const bool take = mac_first ? (pass == 0 ? mac : win) : (pass == 0 && (mac || win));
            if (!take) continue;
            // Name ids 1, 2 and 6 are the family, the style and the PostScript name.
            const int slot = id == 1 ? 0 : id == 2 ? 1 : id == 6 ? 2 : -1;
            // The first record taken for a name stays, so pass 1 only fills what pass 0 left
            // empty.
            if (slot < 0 || got[slot]) continue;
            const size_t at = off + strings + o;
            // A string that lies outside the table is skipped and its slot stays open for a later
            // record.
            if (at > end || l > end - at) continue;
            *dst[slot] = ttf_name_text(d + at, l, plat == 3);
            got[slot] = true;
        }
    }
    // The search is case-sensitive, so "Demibold" needs its own test: it does not contain "Bold".
    out->bold = ttf_contains(out->style, "Bold") || ttf_contains(out->style, "Demibold");
    out->italic = ttf_contains(out->style, "Italic") || ttf_contains(out->style, "Oblique");
    return got[0] || got[1] || got[2];
}

int32_t ttf_collection_pick(const uint8_t* d, size_t n, const char* family, int bold, int italic)
{
    uint32_t tag, faces;
    if (!ttf_get32(d, n, 0, &tag) || tag != 0x74746366 || !ttf_get32(d, n, 8, &faces)) return -1;  // "ttcf"
    // The upper limit keeps every index within int32_t, as -1 is reserved for no match.
    if (faces < 1 || faces > 0x7FFFFFFFu) return -1;
    int32_t plain = -1, any = -1;
    for (uint32_t i = 0; i < faces; ++i) {
        uint32_t dir;
        // A face table that runs past the file ends the search.
        if (!ttf_get32(d, n, 12 + 4 * static_cast<size_t>(i), &dir)) break;
        ttf_face_names f;
        // An unreadable face is passed over, so the other faces can still match. f is new for each
        // face, so no name carries over from the one before.
        if (!ttf_read_face_names(d, n, dir, true, &f)) continue;
        if (f.psname.size() + f.style.size() >= 120) continue;
        if (strcasecmp(f.psname.c_str(), family) != 0) continue;
        if (f.bold == (bold != 0) && f.italic == (italic != 0)) return static_cast<int32_t>(i);
        if (!f.bold && !f.italic) plain = static_cast<int32_t>(i);
        any = static_cast<int32_t>(i);
    }
    return plain >= 0 ? plain : any;
}

int32_t ttf_find_font_file(const char* spec, std::string* text, int* kind, int* index)
{
    std::string family;
    int bold = 0, italic = 0;
    if (ttf_parse_font_spec(spec, &family, &bold, &italic)) return 198;
    for (const char* t : {"Times", "Times New", "Times Roman"})
        if (strcasecmp(family.c_str(), t) == 0) family = "Times New Roman";
    char path[PATH_MAX_ORVEL];
    // The file is looked up by family alone; bold and italic matter only for the face of a
    // collection and for the PDF name.
    if (util_font_file_path(family.c_str(), path, sizeof path) && path[0]) {
        const std::string p = path;
        const size_t dot = p.rfind('.');
        // The extension is compared in lower case, so "ARIAL.TTF" counts as .ttf.
        const std::string ext = dot == std::string::npos ? "" : ttf_lower(p.substr(dot));
        if (ext == ".ttf") {
            *text = p;
            *kind = 0;
            *index = -1;
            return 0;
        }
        if (ext == ".ttc") {
            std::vector<uint8_t> data;
            // A collection that cannot be read, or has no face of this name, falls through to the
            // PDF families.
            if (ttf_slurp(p, &data)) {
                const int32_t face = ttf_collection_pick(data.data(), data.size(), family.c_str(), bold, italic);
                if (face >= 0) {
                    *text = p;
                    *kind = 1;
                    *index = face;
                    return 0;
                }
            }
        }
        if (ext == ".pfa" || ext == ".pfb") {
            const std::string afm = p.substr(0, dot) + ".afm";
            struct stat st;
            // A Type 1 font counts only if its .afm file lies beside it. The length test covers
            // both paths, the ";" and a closing NUL.
            if (stat(afm.c_str(), &st) == 0 && afm.size() + 1 + p.size() < PATH_MAX_ORVEL) {
                *text = afm + ";" + p;
                *kind = 2;
                *index = -1;
                return 0;
            }
        }
    }
    // "Helvetica Bold Italic" arrives here as the family "Helvetica" with index 1 + 2 = 3, giving
    // "Helvetica-BoldOblique".
    for (const pdf_family& f : PDF_FAMILIES)
        if (strcasecmp(family.c_str(), f.name) == 0) {
            *text = f.fonts[(bold ? 1 : 0) + (italic ? 2 : 0)];
            *kind = 3;
            *index = -1;
            return 0;
        }
    return 198;
}
