// Reading .xlsx packages: the zip is opened with minizip, each part is
// scanned in pieces as it is inflated (a part is never held whole), and
// the workbook, shared strings, styles and worksheets fill the book. The
// quick scanner (xl_xml_scan) reads the plain XML writers produce; a
// package it does not vouch for, or any failure on the way, is read again
// from the start by expat, whose answer and message stand.
// Every index, count and address the file gives is checked before use: a
// damaged package fails the load with a message, never an overrun.
#include <expat.h>
#include <unzip.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/missing.h"
#include "fileio/xl/xl_kit.h"
#include "fileio/xl/xl_xml_scan.h"
#include "fileio/zip/zip_door.h"

namespace {

// ---- Small parsers -----------------------------------------------------------------

// The name after its last colon (every element and attribute asks).
const char* xlr_local(const char* name) {
    const char* local = name;
    for (const char* p = name; *p; ++p)
        if (*p == ':') local = p + 1;
    return local;
}

const char* xlr_attr(const char** atts, const char* local) {
    for (int i = 0; atts[i]; i += 2)
        if (std::strcmp(xlr_local(atts[i]), local) == 0) return atts[i + 1];
    return nullptr;
}

bool xlr_bool(const char* v, bool dflt) {
    if (!v) return dflt;
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

int64_t xlr_int(const char* v, int64_t dflt) {
    if (!v || !*v) return dflt;
    char* end;
    errno = 0;
    const long long x = std::strtoll(v, &end, 10);
    if (errno || *end) return dflt;
    return x;
}

double xlr_num(const char* v, double dflt) {
    if (!v || !*v) return dflt;
    char* end;
    const double x = std::strtod(v, &end);
    if (*end || !std::isfinite(x)) return dflt;
    return x;
}

// A cell reference "AB12" into a 0-based row and column; false when it is
// not one or lies outside the sheet.
bool xlr_ref(const char* s, int32_t* row, int32_t* col) {
    int64_t c = 0, r = 0;
    int letters = 0, digits = 0;
    for (; *s >= 'A' && *s <= 'Z'; ++s, ++letters) {
        c = c * 26 + (*s - 'A' + 1);
        if (c > XLK_MAX_COLS) return false;
    }
    for (; *s >= '0' && *s <= '9'; ++s, ++digits) {
        r = r * 10 + (*s - '0');
        if (r > XLK_MAX_ROWS) return false;
    }
    if (*s || !letters || !digits || r < 1) return false;
    *row = (int32_t)(r - 1);
    *col = (int32_t)(c - 1);
    return true;
}

// The colours a file names by palette index (the first eight repeat at 8).
int32_t xlr_indexed_color(int64_t i) {
    static const int32_t base[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (i >= 0 && i < 16) return base[i % 8];
    if (i == 65) return 0xFFFFFF;
    return 0;
}

int32_t xlr_color(const char** atts, int32_t dflt) {
    if (const char* rgb = xlr_attr(atts, "rgb")) {
        const size_t n = std::strlen(rgb);
        if (n == 8 || n == 6) {
            char* end;
            const unsigned long v = std::strtoul(rgb, &end, 16);
            if (!*end) return (int32_t)(v & 0xFFFFFF);
        }
        return dflt;
    }
    if (const char* ix = xlr_attr(atts, "indexed")) return xlr_indexed_color(xlr_int(ix, 0));
    return dflt;
}

int32_t xlr_code(const char* v, const char* const* names, int32_t count, int32_t dflt) {
    if (!v) return dflt;
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(v, names[i]) == 0) return i;
    return dflt;
}

int xlr_hex4(const std::string& s, size_t i) {
    int v = 0;
    for (size_t k = i; k < i + 4; ++k) {
        const char c = s[k];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// The UTF-16 unit of a workbook escape "_xHHHH_" at s[i], or -1.
int xlr_escape_at(const std::string& s, size_t i) {
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return -1;
    return xlr_hex4(s, i + 2);
}

void xlr_put_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | cp >> 6), out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | cp >> 12), out += (char)(0x80 | (cp >> 6 & 0x3F)), out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | cp >> 18), out += (char)(0x80 | (cp >> 12 & 0x3F));
        out += (char)(0x80 | (cp >> 6 & 0x3F)), out += (char)(0x80 | (cp & 0x3F));
    }
}

// A cell's text with the workbook escapes of characters XML cannot carry
// ("_x000D_", "_x0001_"; a pair for a character beyond the basic plane)
// replaced by the characters. An escape of NUL stays as it is written, as
// does one of half a pair: no text read from a file holds a NUL byte or
// a lone surrogate.
void xlr_unescape(std::string& s) {
    if (s.find("_x") == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const int u = xlr_escape_at(s, i);
        if (u > 0 && (u < 0xD800 || u > 0xDFFF)) {
            xlr_put_utf8(out, (uint32_t)u);
            i += 7;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            const int lo = xlr_escape_at(s, i + 7);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                xlr_put_utf8(out, 0x10000 + ((uint32_t)(u - 0xD800) << 10) + (uint32_t)(lo - 0xDC00));
                i += 14;
                continue;
            }
        }
        out += s[i++];
    }
    s.swap(out);
}

const char* const xlr_halign[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                                  "distributed"};
const char* const xlr_valign[] = {"top", "center", "bottom", "justify", "distributed"};

}  // namespace

// The tables the writer shares with the reader.
extern const char* const xlk_border_names[14];
extern const char* const xlk_fill_names[19];
const char* const xlk_border_names[14] = {"none",         "thin",       "medium",        "dashed",
                                          "dotted",       "thick",      "double",        "hair",
                                          "mediumDashed", "dashDot",    "mediumDashDot", "dashDotDot",
                                          "mediumDashDotDot", "slantDashDot"};
const char* const xlk_fill_names[19] = {"none",          "solid",          "mediumGray",    "darkGray",
                                        "lightGray",     "darkHorizontal", "darkVertical",  "darkDown",
                                        "darkUp",        "darkGrid",       "darkTrellis",   "lightHorizontal",
                                        "lightVertical", "lightDown",      "lightUp",       "lightGrid",
                                        "lightTrellis",  "gray125",        "gray0625"};
extern const char* const xlk_halign_names[8];
extern const char* const xlk_valign_names[5];
const char* const xlk_halign_names[8] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                                         "distributed"};
const char* const xlk_valign_names[5] = {"top", "center", "bottom", "justify", "distributed"};

namespace {

// ---- The package reader --------------------------------------------------------------

struct xlr_fill {
    int32_t pattern = 0, fg = 0, bg = 0xFFFFFF;
};
struct xlr_border {
    int32_t style[5] = {};  // left right top bottom diagonal
    int32_t color[5] = {};
    bool up = false, down = false;
};
struct xlr_xf {
    int64_t numfmt = 0, font = 0, fill = 0, border = 0;
    int32_t align_h = 0, align_v = 2, rotation = 0, indent = 0;
    bool wrap = false, shrink = false, locked = true, hidden = false;
};

class xlr_reader {
public:
    xlr_reader(xlk_book* book, bool quick) : book_(book), quick_(quick) {}
    ~xlr_reader() {
        if (zip_) unzClose(zip_);
    }

    bool open_file(const char* path) {
        // Through the door: a FIFO's waits end on a Break.
        zlib_filefunc64_def door;
        zip_door_funcs(&door);
        zip_ = unzOpen2_64(path, &door);
        if (!zip_) return fail("not a zip package");
        return true;
    }

    bool run();

private:
    enum class part { rels, workbook, strings, styles, sheet };

    bool fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        book_->set_error(error_);
        return false;
    }
    // Feeds the named part to the parser; missing: false, *found false.
    bool parse(const std::string& name, part kind, bool* found);
    // The part opened in the zip through expat, or through the quick scanner.
    bool parse_expat(const std::string& name);
    bool parse_quick(const std::string& name);
    static std::string resolve(const std::string& base_dir, const std::string& target);
    // Whether target, read from base_dir, has a ".." step above the top.
    static bool resolve_escapes(const std::string& base_dir, const std::string& target);

    static void XMLCALL on_start(void* ud, const char* name, const char** atts) {
        static_cast<xlr_reader*>(ud)->start(xlr_local(name), atts);
    }
    static void XMLCALL on_end(void* ud, const char* name) { static_cast<xlr_reader*>(ud)->end(xlr_local(name)); }
    static void XMLCALL on_text(void* ud, const char* s, int len) {
        auto* r = static_cast<xlr_reader*>(ud);
        if (r->collect_) r->text_.append(s, (size_t)len);
    }
    void start(const char* name, const char** atts);
    void end(const char* name);
    void start_styles(const char* name, const char** atts);
    void end_styles(const char* name);
    void start_sheet(const char* name, const char** atts);
    void end_sheet(const char* name);
    void build_styles();
    xlk_format* date_format(xlk_format* fmt, bool time_only);

    xlk_book* book_;
    bool quick_;
    unzFile zip_ = nullptr;
    std::string error_;
    XML_Parser parser_ = nullptr;
    part kind_ = part::rels;
    bool collect_ = false;
    std::string text_;
    bool bad_ = false;

    // relationships of the part being read: id -> (type, target)
    std::map<std::string, std::pair<std::string, std::string>> rels_;
    std::vector<std::pair<std::string, std::string>> sheets_;  // name, relationship id
    int64_t active_tab_ = 0;

    std::vector<std::string> shared_;
    std::vector<uint32_t> shared_ids_;  // the book's text of each, interned at first use
    bool in_si_ = false;
    int phonetic_ = 0;

    // styles
    std::string section_;
    std::vector<xlk_font> fonts_;
    std::vector<xlr_fill> fills_;
    std::vector<xlr_border> borders_;
    std::vector<xlr_xf> xfs_;
    int border_side_ = -1;
    std::vector<xlk_format*> formats_;
    // a date-time (or time) twin of each format a t="d" cell had
    std::map<std::pair<xlk_format*, bool>, xlk_format*> date_formats_;

    // the sheet being read
    xlk_sheet* sheet_ = nullptr;
    int32_t row_ = -1, col_ = -1;
    std::string cell_t_;
    xlk_format* cell_fmt_ = nullptr;
    bool cell_has_s_ = false, have_v_ = false, have_f_ = false, in_is_ = false;
    std::string v_, f_;
    int field_ = 0;  // 1 v, 2 f, 3 inline text
};

std::string xlr_reader::resolve(const std::string& base_dir, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::string path = base_dir + target;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string p = path.substr(i, j - i);
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!p.empty() && p != ".") {
            parts.push_back(p);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

bool xlr_reader::resolve_escapes(const std::string& base_dir, const std::string& target) {
    const std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : base_dir + target;
    int64_t depth = 0;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const size_t n = j - i;
        if (n == 2 && path.compare(i, 2, "..") == 0) {
            if (--depth < 0) return true;
        } else if (n && !(n == 1 && path[i] == '.')) {
            ++depth;
        }
        i = j + 1;
    }
    return false;
}

bool xlr_reader::parse(const std::string& name, part kind, bool* found) {
    *found = false;
    if (unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK) return false;
    *found = true;
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return fail("cannot read " + name);
    kind_ = kind;
    collect_ = false;
    text_.clear();
    bool ok = quick_ ? parse_quick(name) : parse_expat(name);
    if (unzCloseCurrentFile(zip_) == UNZ_CRCERROR && ok) ok = fail("damaged zip entry " + name);
    return ok;
}

bool xlr_reader::parse_expat(const std::string& name) {
    XML_Parser p = XML_ParserCreate(nullptr);
    if (!p) return fail("out of memory");
    parser_ = p;
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, on_start, on_end);
    XML_SetCharacterDataHandler(p, on_text);
    std::vector<char> buf(1 << 16);
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(zip_, buf.data(), (unsigned)buf.size());
        if (n < 0) {
            ok = fail("damaged zip entry " + name);
            break;
        }
        if (XML_Parse(p, buf.data(), n, n == 0) != XML_STATUS_OK) {
            ok = fail(bad_ ? error_ : "bad XML in " + name);
            break;
        }
        if (bad_) {
            ok = fail(error_);
            break;
        }
        if (n == 0) break;
    }
    XML_ParserFree(p);
    parser_ = nullptr;
    return ok;
}

bool xlr_reader::parse_quick(const std::string& name) {
    // Inflated straight into the scanner's buffer. Whatever stops the scan
    // is left for expat to name, so the message here is never shown.
    xlx_scanner scanner({this, on_start, on_end, on_text});
    for (;;) {
        size_t room;
        char* dst = scanner.space(1 << 16, &room);
        const int n = unzReadCurrentFile(zip_, dst, (unsigned)std::min<size_t>(room, 1u << 30));
        if (n < 0 || !scanner.scan((size_t)n, n == 0) || bad_) return fail("quick scan stopped in " + name);
        if (n == 0) return true;
    }
}

void xlr_reader::start(const char* name, const char** atts) {
    switch (kind_) {
    case part::rels:
        if (std::strcmp(name, "Relationship") == 0) {
            const char* id = xlr_attr(atts, "Id");
            const char* type = xlr_attr(atts, "Type");
            const char* target = xlr_attr(atts, "Target");
            if (id && type && target) rels_[id] = {type, target};
        }
        break;
    case part::workbook:
        if (std::strcmp(name, "workbookPr") == 0) {
            book_->set_date_1904(xlr_bool(xlr_attr(atts, "date1904"), false));
        } else if (std::strcmp(name, "workbookView") == 0) {
            active_tab_ = xlr_int(xlr_attr(atts, "activeTab"), 0);
        } else if (std::strcmp(name, "sheet") == 0) {
            const char* n = xlr_attr(atts, "name");
            const char* id = nullptr;
            for (int i = 0; atts[i]; i += 2)
                if (std::strcmp(xlr_local(atts[i]), "id") == 0 && std::strchr(atts[i], ':')) id = atts[i + 1];
            if (n && id) sheets_.emplace_back(n, id);
        }
        break;
    case part::strings:
        if (std::strcmp(name, "si") == 0) {
            in_si_ = true;
            text_.clear();
        } else if (std::strcmp(name, "rPh") == 0) {
            ++phonetic_;
        } else if (std::strcmp(name, "t") == 0 && in_si_ && !phonetic_) {
            collect_ = true;
        }
        break;
    case part::styles:
        start_styles(name, atts);
        break;
    case part::sheet:
        start_sheet(name, atts);
        break;
    }
}

void xlr_reader::end(const char* name) {
    switch (kind_) {
    case part::strings:
        if (std::strcmp(name, "t") == 0) {
            collect_ = false;
        } else if (std::strcmp(name, "rPh") == 0) {
            if (phonetic_) --phonetic_;
        } else if (std::strcmp(name, "si") == 0) {
            xlr_unescape(text_);
            shared_.push_back(text_);
            text_.clear();
            in_si_ = false;
        }
        break;
    case part::styles:
        end_styles(name);
        break;
    case part::sheet:
        end_sheet(name);
        break;
    default:
        break;
    }
}

void xlr_reader::start_styles(const char* name, const char** atts) {
    if (!std::strcmp(name, "numFmts") || !std::strcmp(name, "fonts") || !std::strcmp(name, "fills") ||
        !std::strcmp(name, "borders") || !std::strcmp(name, "cellXfs") || !std::strcmp(name, "cellStyleXfs") ||
        !std::strcmp(name, "dxfs")) {
        section_ = name;
        return;
    }
    if (section_ == "numFmts" && !std::strcmp(name, "numFmt")) {
        const int64_t id = xlr_int(xlr_attr(atts, "numFmtId"), -1);
        const char* code = xlr_attr(atts, "formatCode");
        if (id >= 0 && id < 100000 && code) book_->set_custom_numfmt((int32_t)id, code);
    } else if (section_ == "fonts") {
        if (!std::strcmp(name, "font")) {
            fonts_.emplace_back();
            return;
        }
        if (fonts_.empty()) return;
        xlk_font& f = fonts_.back();
        const char* val = xlr_attr(atts, "val");
        if (!std::strcmp(name, "b")) f.bold = xlr_bool(val, true);
        else if (!std::strcmp(name, "i")) f.italic = xlr_bool(val, true);
        else if (!std::strcmp(name, "strike")) f.strikeout = xlr_bool(val, true);
        else if (!std::strcmp(name, "u")) {
            if (!val || !std::strcmp(val, "single")) f.underline = 1;
            else if (!std::strcmp(val, "double")) f.underline = 2;
            else if (!std::strcmp(val, "singleAccounting")) f.underline = 33;
            else if (!std::strcmp(val, "doubleAccounting")) f.underline = 34;
            else f.underline = 0;
        } else if (!std::strcmp(name, "vertAlign")) {
            f.script = val && !std::strcmp(val, "superscript") ? 1 : val && !std::strcmp(val, "subscript") ? 2 : 0;
        } else if (!std::strcmp(name, "sz")) {
            const double s = xlr_num(val, 11);
            f.size = s > 0 && s < 1000 ? s : 11;
        } else if (!std::strcmp(name, "color")) {
            f.color = xlr_color(atts, 0);
        } else if (!std::strcmp(name, "name")) {
            if (val) f.name = val;
        }
    } else if (section_ == "fills") {
        if (!std::strcmp(name, "fill")) {
            fills_.emplace_back();
        } else if (fills_.empty()) {
            return;
        } else if (!std::strcmp(name, "patternFill")) {
            fills_.back().pattern = xlr_code(xlr_attr(atts, "patternType"), xlk_fill_names, 19, 0);
        } else if (!std::strcmp(name, "fgColor")) {
            fills_.back().fg = xlr_color(atts, fills_.back().fg);
        } else if (!std::strcmp(name, "bgColor")) {
            fills_.back().bg = xlr_color(atts, fills_.back().bg);
        }
    } else if (section_ == "borders") {
        static const char* const sides[5] = {"left", "right", "top", "bottom", "diagonal"};
        if (!std::strcmp(name, "border")) {
            borders_.emplace_back();
            borders_.back().up = xlr_bool(xlr_attr(atts, "diagonalUp"), false);
            borders_.back().down = xlr_bool(xlr_attr(atts, "diagonalDown"), false);
            return;
        }
        if (borders_.empty()) return;
        for (int s = 0; s < 5; ++s) {
            if (!std::strcmp(name, sides[s])) {
                border_side_ = s;
                borders_.back().style[s] = xlr_code(xlr_attr(atts, "style"), xlk_border_names, 14, 0);
                return;
            }
        }
        if (!std::strcmp(name, "color") && border_side_ >= 0)
            borders_.back().color[border_side_] = xlr_color(atts, 0);
    } else if (section_ == "cellXfs") {
        if (!std::strcmp(name, "xf")) {
            xlr_xf x;
            x.numfmt = xlr_int(xlr_attr(atts, "numFmtId"), 0);
            x.font = xlr_int(xlr_attr(atts, "fontId"), 0);
            x.fill = xlr_int(xlr_attr(atts, "fillId"), 0);
            x.border = xlr_int(xlr_attr(atts, "borderId"), 0);
            xfs_.push_back(x);
        } else if (xfs_.empty()) {
            return;
        } else if (!std::strcmp(name, "alignment")) {
            xlr_xf& x = xfs_.back();
            x.align_h = xlr_code(xlr_attr(atts, "horizontal"), xlr_halign, 8, 0);
            x.align_v = xlr_code(xlr_attr(atts, "vertical"), xlr_valign, 5, 2);
            x.wrap = xlr_bool(xlr_attr(atts, "wrapText"), false);
            x.shrink = xlr_bool(xlr_attr(atts, "shrinkToFit"), false);
            const int64_t rot = xlr_int(xlr_attr(atts, "textRotation"), 0);
            x.rotation = rot >= 0 && rot <= 255 ? (int32_t)rot : 0;
            const int64_t ind = xlr_int(xlr_attr(atts, "indent"), 0);
            x.indent = ind >= 0 && ind <= 250 ? (int32_t)ind : 0;
        } else if (!std::strcmp(name, "protection")) {
            xfs_.back().locked = xlr_bool(xlr_attr(atts, "locked"), true);
            xfs_.back().hidden = xlr_bool(xlr_attr(atts, "hidden"), false);
        }
    }
}

void xlr_reader::end_styles(const char* name) {
    if (!std::strcmp(name, section_.c_str())) section_.clear();
    if (!std::strcmp(name, "left") || !std::strcmp(name, "right") || !std::strcmp(name, "top") ||
        !std::strcmp(name, "bottom") || !std::strcmp(name, "diagonal"))
        border_side_ = -1;
}

void xlr_reader::build_styles() {
    book_->clear_styles();
    if (fonts_.empty()) fonts_.emplace_back();
    std::vector<xlk_font*> fonts;
    for (const xlk_font& f : fonts_) fonts.push_back(book_->add_font(&f));
    if (xfs_.empty()) xfs_.emplace_back();
    for (const xlr_xf& x : xfs_) {
        xlk_format f;
        f.numfmt = x.numfmt >= 0 && x.numfmt < 100000 ? (int32_t)x.numfmt : 0;
        f.font = x.font >= 0 && (size_t)x.font < fonts.size() ? fonts[(size_t)x.font] : fonts[0];
        if (x.fill >= 0 && (size_t)x.fill < fills_.size()) {
            const xlr_fill& fl = fills_[(size_t)x.fill];
            f.fill = fl.pattern;
            f.fill_fg = fl.fg;
            f.fill_bg = fl.bg;
        }
        if (x.border >= 0 && (size_t)x.border < borders_.size()) {
            const xlr_border& b = borders_[(size_t)x.border];
            f.border_l = b.style[0], f.border_r = b.style[1], f.border_t = b.style[2], f.border_b = b.style[3];
            f.border_l_color = b.color[0], f.border_r_color = b.color[1];
            f.border_t_color = b.color[2], f.border_b_color = b.color[3];
            f.diag_style = b.style[4];
            f.diag_color = b.color[4];
            f.diag_dir = (b.down ? 1 : 0) | (b.up ? 2 : 0);
        }
        f.align_h = x.align_h, f.align_v = x.align_v, f.wrap = x.wrap, f.shrink = x.shrink;
        f.rotation = x.rotation, f.indent = x.indent, f.locked = x.locked, f.hidden = x.hidden;
        formats_.push_back(book_->add_format(&f));
    }
}

void xlr_reader::start_sheet(const char* name, const char** atts) {
    if (name[0] == 'c' && !name[1]) {
        // The first r, t and s, in one pass over a cell's attributes.
        const char *r = nullptr, *t = nullptr, *s = nullptr;
        for (int i = 0; atts[i]; i += 2) {
            const char* a = xlr_local(atts[i]);
            if (a[0] && !a[1]) {
                if (a[0] == 'r' && !r) r = atts[i + 1];
                else if (a[0] == 't' && !t) t = atts[i + 1];
                else if (a[0] == 's' && !s) s = atts[i + 1];
            }
        }
        int32_t row = row_, col = col_ + 1;
        if (r && !xlr_ref(r, &row, &col)) {
            bad_ = true, error_ = "bad cell reference in a worksheet";
            return;
        }
        if (row < 0) row = 0;
        row_ = row, col_ = col;
        cell_t_ = t ? t : "n";
        cell_has_s_ = s != nullptr;
        const int64_t si = xlr_int(s, 0);
        cell_fmt_ = si >= 0 && (size_t)si < formats_.size() ? formats_[(size_t)si] : formats_[0];
        have_v_ = have_f_ = in_is_ = false;
        v_.clear(), f_.clear();
    } else if (!std::strcmp(name, "v")) {
        field_ = 1, have_v_ = true, collect_ = true, text_.clear();
    } else if (!std::strcmp(name, "f")) {
        field_ = 2, have_f_ = true, collect_ = true, text_.clear();
    } else if (!std::strcmp(name, "is")) {
        in_is_ = true, have_v_ = true;
    } else if (!std::strcmp(name, "t") && in_is_) {
        field_ = 3, collect_ = true, text_.clear();
    } else if (!std::strcmp(name, "rPh")) {
        in_is_ = false;
    } else if (!std::strcmp(name, "row")) {
        const int64_t r = xlr_int(xlr_attr(atts, "r"), (int64_t)row_ + 2);
        if (r < 1 || r > XLK_MAX_ROWS) {
            bad_ = true, error_ = "bad row number in a worksheet";
            return;
        }
        row_ = (int32_t)(r - 1), col_ = -1;
        const char* ht = xlr_attr(atts, "ht");
        const bool hidden = xlr_bool(xlr_attr(atts, "hidden"), false);
        const bool custom = xlr_bool(xlr_attr(atts, "customFormat"), false);
        if ((ht && xlr_bool(xlr_attr(atts, "customHeight"), false)) || hidden || custom) {
            xlk_row* rw = sheet_->row_for_write(row_);
            const double h = xlr_num(ht, -1);
            rw->height = h >= 0 && h < 1000 ? h : -1;
            rw->hidden = hidden;
            const int64_t si = xlr_int(xlr_attr(atts, "s"), -1);
            if (custom && si >= 0 && (size_t)si < formats_.size()) rw->fmt = formats_[(size_t)si];
        }
    } else if (!std::strcmp(name, "col")) {
        const int64_t mn = xlr_int(xlr_attr(atts, "min"), 0), mx = xlr_int(xlr_attr(atts, "max"), 0);
        if (mn >= 1 && mx >= mn && mx <= XLK_MAX_COLS) {
            const double w = xlr_num(xlr_attr(atts, "width"), -1);
            const int64_t si = xlr_int(xlr_attr(atts, "style"), -1);
            xlk_format* f = si >= 0 && (size_t)si < formats_.size() ? formats_[(size_t)si] : nullptr;
            sheet_->set_col((int32_t)mn - 1, (int32_t)mx - 1, w >= 0 && w <= 255 ? w : -1, f,
                            xlr_bool(xlr_attr(atts, "hidden"), false));
        }
    } else if (!std::strcmp(name, "mergeCell")) {
        const char* ref = xlr_attr(atts, "ref");
        if (!ref) return;
        const char* colon = std::strchr(ref, ':');
        if (!colon) return;
        std::string a(ref, colon), b(colon + 1);
        int32_t r1, c1, r2, c2;
        if (xlr_ref(a.c_str(), &r1, &c1) && xlr_ref(b.c_str(), &r2, &c2)) sheet_->set_merge(r1, r2, c1, c2);
    } else if (!std::strcmp(name, "sheetView")) {
        sheet_->set_gridlines(xlr_bool(xlr_attr(atts, "showGridLines"), true));
    }
}

// The serial number of an ISO 8601 date, YYYY-MM-DD with an optional time
// (T or a blank, HH:MM, :SS and a fraction of a second) and an optional
// zone (Z or an offset, which a serial number cannot keep and so is left
// out), or of a time of day alone (HH:MM, :SS and a fraction), which is
// the fraction of a day; false for other text. *time_only tells the two
// apart; *clock_days is what the cell adds to the serial's clock to read as
// the moment named.
bool xlr_iso_serial(const std::string& v, const xlk_book& book, double* serial, bool* time_only, int8_t* clock_days) {
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    const char* p = v.c_str();
    auto digits = [&p](int n, int32_t* out) {
        int32_t x = 0;
        for (int i = 0; i < n; ++i, ++p) {
            if (*p < '0' || *p > '9') return false;
            x = x * 10 + (*p - '0');
        }
        *out = x;
        return true;
    };
    auto clock = [&]() {
        if (!digits(2, &h) || *p++ != ':' || !digits(2, &mi)) return false;
        if (*p == ':') {
            ++p;
            if (!digits(2, &sec)) return false;
            if (*p == '.' || *p == ',') {
                ++p;
                double frac = 0, scale = 100;
                if (*p < '0' || *p > '9') return false;
                for (; *p >= '0' && *p <= '9'; ++p, scale /= 10) frac += (*p - '0') * scale;
                ms = (int32_t)std::lround(frac);
            }
        }
        return true;
    };
    *time_only = v.size() > 2 && v[2] == ':';
    *clock_days = 0;
    if (*time_only) {
        if (!clock() || *p || h > 23 || mi > 59 || sec > 59 || ms > 999) return false;
        *serial = ((double)h * 3600000.0 + (double)mi * 60000.0 + (double)sec * 1000.0 + ms) / 86400000.0;
        return true;
    }
    if (!digits(4, &y) || *p++ != '-' || !digits(2, &mo) || *p++ != '-' || !digits(2, &d)) return false;
    if (*p == 'T' || *p == ' ') {
        ++p;
        if (!clock()) return false;
        if (*p == 'Z') ++p;
        else if ((*p == '+' || *p == '-') && p[1] >= '0' && p[1] <= '9') p += std::strlen(p);
    }
    if (*p || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return false;
    *serial = book.date_pack(y, mo, d, h, mi, sec, ms);
    // The serial reads as another day where the 1900 system's day 0 meets
    // the count of the days before it: the cell keeps the difference.
    const double named = xlk_parts_clock(y, mo, d, h, mi, sec, ms);
    *clock_days = (int8_t)std::llround((named - xlk_serial_clock(*serial, book.date_1904())) / 86400000.0);
    return true;
}

// The cell's format, or, where it shows no date, the same format with the
// built-in date-time number format (the time-of-day one for a time alone),
// made once for each format and kind it is asked of.
xlk_format* xlr_reader::date_format(xlk_format* fmt, bool time_only) {
    if (fmt && xlk_numfmt_is_date(fmt->numfmt, book_->custom_numfmt(fmt->numfmt))) return fmt;
    xlk_format*& made = date_formats_[{fmt, time_only}];
    if (!made) {
        xlk_format model = fmt ? *fmt : xlk_format{};
        model.numfmt = time_only ? 21 : 22;  // h:mm:ss, m/d/yy h:mm
        made = book_->add_format(&model);
    }
    return made;
}

int32_t xlr_error_code(const std::string& s) {
    static const std::pair<const char*, int32_t> codes[] = {{"#NULL!", 0},  {"#DIV/0!", 7}, {"#VALUE!", 15},
                                                            {"#REF!", 23},  {"#NAME?", 29}, {"#NUM!", 36},
                                                            {"#N/A", 42}};
    for (const auto& [t, c] : codes)
        if (s == t) return c;
    return 42;
}

void xlr_reader::end_sheet(const char* name) {
    if (!std::strcmp(name, "v") || !std::strcmp(name, "f") || (!std::strcmp(name, "t") && field_ == 3)) {
        if (field_ == 1) v_ = text_;
        else if (field_ == 2) f_ = text_;
        else if (field_ == 3) v_ += text_;
        collect_ = false, field_ = 0;
        return;
    }
    if (!std::strcmp(name, "is")) {
        in_is_ = false;
        return;
    }
    if (std::strcmp(name, "c") != 0) return;
    xlk_format* fmt = cell_fmt_;
    bool ok = true;
    if (cell_t_ == "s") {
        if (!have_v_) return;
        const int64_t i = xlr_int(v_.c_str(), -1);
        if (i < 0 || (size_t)i >= shared_.size()) {
            bad_ = true, error_ = "bad shared-string index in a worksheet";
            return;
        }
        uint32_t& id = shared_ids_[(size_t)i];
        if (id == UINT32_MAX) id = book_->intern(shared_[(size_t)i]);
        ok = sheet_->write_text(row_, col_, id, fmt);
    } else if (cell_t_ == "d") {
        // An ISO 8601 date, date-time or time of day (openpyxl writes dates
        // and times so when asked): its serial number, under a date-time (or
        // time) format when the cell's style has none, so that it imports as
        // a clock value. Text that is no such date stays text.
        double serial;
        bool time_only = false;
        int8_t clock_days = 0;
        if (xlr_iso_serial(v_, *book_, &serial, &time_only, &clock_days))
            ok = sheet_->write_iso_date(row_, col_, serial, clock_days, date_format(fmt, time_only));
        else ok = sheet_->write_str(row_, col_, v_, fmt);
    } else if (cell_t_ == "inlineStr" || cell_t_ == "str") {
        xlr_unescape(v_);
        ok = sheet_->write_str(row_, col_, v_, fmt);
    } else if (cell_t_ == "b") {
        ok = sheet_->write_bool(row_, col_, xlr_bool(v_.c_str(), false), fmt);
    } else if (cell_t_ == "e") {
        ok = sheet_->write_error(row_, col_, xlr_error_code(v_), fmt);
    } else if (have_v_ && v_.find_first_not_of(" \t\r\n") != std::string::npos) {
        xlk_cell* c = sheet_->append_cell(row_, col_);
        if (!c) {
            ok = false;
        } else {
            c->type = XLK_CELL_NUMBER;
            // A value past the largest double parses as an infinity, which
            // number_from_file takes as beyond range; text that is no
            // number stays 0.
            char* end;
            const double x = std::strtod(v_.c_str(), &end);
            c->num = *end ? 0 : book_->number_from_file(x);
            c->fmt = fmt;
        }
    } else if (have_f_) {
        // A formula whose writer left no cached value, or an empty one
        // (openpyxl writes <v></v>): its value is not known here, so the cell
        // reads as missing.
        ok = sheet_->write_num(row_, col_, MV_SYS, fmt);
    } else if (cell_has_s_ || have_v_) {
        // An empty value is no value: a blank cell.
        ok = sheet_->write_blank(row_, col_, fmt);
    }
    if (ok && have_f_ && sheet_->cell_type(row_, col_) == XLK_CELL_NUMBER)
        ok = sheet_->write_formula(row_, col_, f_, fmt, sheet_->read_num(row_, col_, nullptr));
    if (!ok) bad_ = true, error_ = "bad cell in a worksheet";
}

bool xlr_reader::run() {
    bool found;
    // The package's main part.
    std::string workbook = "xl/workbook.xml";
    if (parse("_rels/.rels", part::rels, &found)) {
        for (const auto& [id, tt] : rels_)
            if (tt.first.size() >= 14 && tt.first.compare(tt.first.size() - 14, 14, "officeDocument") == 0)
                workbook = resolve("", tt.second);
    } else if (found) {
        return false;
    }
    const size_t slash = workbook.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : workbook.substr(0, slash + 1);
    const std::string rels_name = dir + "_rels/" + workbook.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
    rels_.clear();
    if (!parse(rels_name, part::rels, &found)) return fail(found ? error_ : "the workbook has no relationships");
    if (!parse(workbook, part::workbook, &found)) return fail(found ? error_ : "no workbook in the package");

    std::string strings, styles;
    for (const auto& [id, tt] : rels_) {
        const std::string& type = tt.first;
        if (type.size() >= 13 && type.compare(type.size() - 13, 13, "sharedStrings") == 0)
            strings = resolve(dir, tt.second);
        else if (type.size() >= 6 && type.compare(type.size() - 6, 6, "styles") == 0)
            styles = resolve(dir, tt.second);
    }
    if (!strings.empty() && !parse(strings, part::strings, &found) && found) return false;
    if (!styles.empty() && !parse(styles, part::styles, &found) && found) return false;
    build_styles();
    shared_ids_.assign(shared_.size(), UINT32_MAX);

    for (const auto& [name, id] : sheets_) {
        auto it = rels_.find(id);
        if (it == rels_.end()) return fail("sheet " + name + " has no part");
        sheet_ = book_->add_sheet(name);
        if (!sheet_) return fail("bad or repeated sheet name " + name);
        row_ = -1, col_ = -1;
        const std::string& type = it->second.first;
        const std::string& target = it->second.second;
        // A worksheet's part lies in the package and is there: a target that
        // climbs out of it, or names a part the zip lacks, is a damaged
        // workbook (another kind of sheet, a chart's, reads as empty).
        const bool worksheet = type.size() >= 10 && type.compare(type.size() - 10, 10, "/worksheet") == 0;
        if (resolve_escapes(dir, target)) return fail("sheet " + name + " points outside the package");
        if (!parse(resolve(dir, target), part::sheet, &found)) {
            if (found) return false;
            if (worksheet) return fail("sheet " + name + " has no part " + target);
        }
    }
    if (active_tab_ >= 0 && active_tab_ < book_->sheet_count()) book_->set_active_sheet((int32_t)active_tab_);
    return true;
}

}  // namespace

bool xlk_read_xlsx(xlk_book* book, const char* path, bool quick) {
    if (quick) {
        {
            xlr_reader r(book, true);
            if (r.open_file(path) && r.run()) return true;
        }
        // From a new book's state, as the load began.
        book->reset();
        book->set_error("");
    }
    xlr_reader r(book, false);
    return r.open_file(path) && r.run();
}
