// Writing .xlsx packages: the parts are made as text and deflated into a
// zip (minizip) under a temporary name beside the target, which is renamed
// over it only once the package is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file_stage.h"
#include "core/missing.h"
#include "fileio/xl/xl_kit.h"
#include "fileio/zip/zip_door.h"
#include "unicode/encoding_conv.h"
#include "unicode/utf8text.h"

// The names styles() writes as attribute values, picked by the book's style codes. They go out
// unescaped, so an entry must be plain attribute text, and the lengths here have to agree with the
// ranges styles() tests: border 1 to 13, fill 0 to 18, horizontal 0 to 7, vertical 0 to 4.
extern const char* const xlk_border_names[14];
extern const char* const xlk_fill_names[19];
extern const char* const xlk_halign_names[8];
extern const char* const xlk_valign_names[5];

namespace {

const char xlw_decl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char xlw_ns_main[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char xlw_ns_rel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Ends in a slash: the code that writes a relationship appends the last word of its type, such as
// worksheet, styles or image.
const char xlw_rel_type[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Where a text goes in a part. Character data keeps its tabs and line
// feeds; an attribute value writes them as references, which attribute
// normalisation would otherwise read as blanks. A cell's text also takes
// the workbook escape of characters XML cannot carry, _xHHHH_, and so
// writes an underscore that would read as the start of one as _x005F_.
enum class xlw_ctx { text, attr, cell };

// Whether s[i..] reads as a workbook escape: "_x", four hex digits, "_".
bool xlw_escape_at(std::string_view s, size_t i) {
    // An escape is seven bytes, so the length is tested first and the loop below needs no bounds
    // test of its own. In "_x0041_" at i = 0, bytes 2 to 5 are the digits and byte 6 closes it;
    // with six bytes left the answer is false.
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit((unsigned char)s[k])) return false;
    return true;
}

// A text as XML: valid UTF-8 (what the caller made of it, see xlw_utf8),
// the special characters escaped, a carriage return as a reference (a
// reader takes a literal one, or CR LF, for a line feed), and the
// characters XML 1.0 cannot carry at all (controls other than tab, line
// feed and carriage return, U+FFFE and U+FFFF) as _xHHHH_. A NUL byte is
// left out: no part can carry one (the cell writer cuts at it first).
void xlw_esc(std::string& out, std::string_view s, xlw_ctx ctx = xlw_ctx::text) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const long n = (long)s.size();
    // i counts bytes and moves by whole code points, so that the default case can copy a
    // character's source bytes unchanged.
    for (long i = 0; i < n;) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        // A step that does not advance ends the text; otherwise the loop would stay on the same
        // byte for good.
        if (next <= i) break;
        char buf[16];
        switch (cp) {
        // Leaves the switch only: i still moves past the NUL below.
        case 0: break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        case '\t':
        case '\n':
            if (ctx == xlw_ctx::attr) {
                std::snprintf(buf, sizeof buf, "&#%d;", (int)cp);
                out += buf;
            } else {
                out += (char)cp;
            }
            break;
        default:
            // This applies in every context, not only in cells. A malformed byte gives a negative
            // cp, which would pass the first test here as if it were a control; hence the need for
            // valid UTF-8 on entry. U+0001 becomes _x0001_.
            if (cp < 0x20 || cp == 0xFFFE || cp == 0xFFFF) {
                std::snprintf(buf, sizeof buf, "_x%04X_", (unsigned)cp);
                out += buf;
            } else if (ctx == xlw_ctx::cell && cp == '_' && xlw_escape_at(s, (size_t)i)) {
                // Only the underscore is replaced and the rest follows as it stands. The cell text
                // "_x0041_" goes out as _x005F_x0041_, which a reader turns back into the same
                // seven characters and not into "A".
                out += "_x005F_";
            } else {
                out.append(s.data() + i, (size_t)(next - i));
            }
        }
        i = next;
    }
}

// The text as UTF-8, which every part must be: itself when it is, else
// its bytes read as windows-1252 (as Orvel reads old files' texts), made
// into *made; *recoded tells which.
std::string_view xlw_utf8(std::string_view s, std::string* made, bool* recoded) {
    *recoded = false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const long n = (long)s.size();
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        if (cp < 0) {
            // One malformed byte has the whole text converted, not just that byte. A windows-1252
            // character takes at most three bytes in UTF-8 (0x80, the euro sign, is E2 82 AC), so
            // n * 3 bytes hold any result.
            made->assign((size_t)n * 3 + 1, '\0');
            const long m = u8_from_cp1252(s.data(), n, made->data(), (long)made->size());
            // A conversion that yields nothing, or fails with a negative count, leaves an empty
            // text.
            made->resize(m > 0 ? (size_t)m : 0);
            *recoded = true;
            // The view points into *made here and into s below, so it holds only while the caller
            // keeps that string alive and unchanged.
            return *made;
        }
    }
    return s;
}

// An attribute value or character data that is no cell's text.
void xlw_esc_any(std::string& out, std::string_view s, xlw_ctx ctx) {
    std::string made;
    bool recoded;
    // With no NUL, find gives npos and substr takes the whole text. The recoded flag is dropped: a
    // changed sheet name, font name, number format or formula is not counted in the save notes,
    // which count cells.
    xlw_esc(out, xlw_utf8(s.substr(0, s.find('\0')), &made, &recoded), ctx);
}

// Writes the shortest decimal that reads back as the same double, with a point whatever the
// locale: 0.1 stays 0.1 and 1e300 becomes 1e+300. Infinity and NaN have no form as a number in the
// parts and go out as 0.
void xlw_num(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void xlw_int(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Takes a zero-based row and column and writes an A1 reference: row 0, column 0 is A1.
void xlw_ref(std::string& out, int32_t row, int32_t col) {
    char letters[8];
    int n = 0;
    // Letters count in base 26 without a zero digit, hence the one taken off before both the
    // remainder and the division. Column 27 starts as c = 28: 27 % 26 = 1 gives B, then c = 27 /
    // 26 = 1 gives A, then c = 0. The last letter is found first, so the loop below reads them
    // backwards: AB.
    for (int64_t c = (int64_t)col + 1; c > 0 && n < 8; c = (c - 1) / 26) letters[n++] = (char)('A' + (c - 1) % 26);
    while (n) out += letters[--n];
    xlw_int(out, (int64_t)row + 1);
}

// The leading FF is full opacity. The mask keeps the low 24 bits, red highest; without it a
// negative colour would print eight digits where six belong. 0x0000FF gives FF0000FF, blue.
void xlw_color(std::string& out, const char* tag, int32_t c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<%s rgb=\"FF%06X\"/>", tag, (unsigned)(c & 0xFFFFFF));
    out += buf;
}

// Runs parallel to the table in xlw_picture_mime. content_types() declares the extension and
// write() names the media parts and their relationships with it, so a new picture type needs an
// entry in both tables, a wider range test in both, and a slot in content_types().
const char* xlw_picture_ext(int32_t type) {
    static const char* const ext[] = {"png", "jpeg", "gif", "wmf", "bmp", "emf", "tiff"};
    return type >= 0 && type <= 6 ? ext[type] : "bin";
}
const char* xlw_picture_mime(int32_t type) {
    static const char* const mime[] = {"image/png",    "image/jpeg", "image/gif", "image/x-wmf",
                                       "image/bmp",    "image/x-emf", "image/tiff"};
    return type >= 0 && type <= 6 ? mime[type] : "application/octet-stream";
}

// The pixel size of a PNG, JPEG or GIF picture; 100 x 100 when unknown.
void xlw_picture_size(const xlk_picture& p, int64_t* w, int64_t* h) {
    *w = 100, *h = 100;
    const auto* b = (const unsigned char*)p.bytes.data();
    const size_t n = p.bytes.size();
    // PNG keeps width and height as big-endian 32-bit numbers at bytes 16 and 20, so 24 bytes must
    // be there. The top byte is widened to 64 bits before the shift, so a set high bit gives a
    // large number, not a negative one. GIF has little-endian 16-bit sizes at bytes 6 and 8.
    if (p.type == 0 && n >= 24) {
        *w = (int64_t)b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
        *h = (int64_t)b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    } else if (p.type == 2 && n >= 10) {
        *w = b[6] | b[7] << 8;
        *h = b[8] | b[9] << 8;
    } else if (p.type == 1) {
        // Walks the JPEG segments from just after the two-byte start marker. The bound keeps the
        // farthest byte read, i + 8, inside the data.
        for (size_t i = 2; i + 9 < n;) {
            // Each segment begins with FF; anything else means the walk has lost its place, and
            // the 100 x 100 default stands.
            if (b[i] != 0xFF) break;
            const unsigned m = b[i + 1];
            const size_t len = (size_t)b[i + 2] << 8 | b[i + 3];
            // A frame header: after the marker and the length comes one byte of sample precision,
            // then the height, then the width, in that order.
            if (m >= 0xC0 && m <= 0xC3) {
                *h = b[i + 5] << 8 | b[i + 6];
                *w = b[i + 7] << 8 | b[i + 8];
                break;
            }
            // The length counts its own two bytes but not the marker's two. A segment at i = 2
            // with length 16 puts the next marker at 20.
            i += 2 + len;
        }
    }
    // Each side is checked alone, so a zero or absurd width falls back to 100 while a sensible
    // height is kept.
    if (*w <= 0 || *w > 100000) *w = 100;
    if (*h <= 0 || *h > 100000) *h = 100;
}

// A cell of an ISO date (t="d") for a %tc moment.
void xlw_iso_date(std::string& o, double clock) {
    // The parts come back as year, month, day, hour, minute, second and millisecond. The text
    // written continues a cell element whose opening tag is still unfinished and also closes that
    // cell, so the caller must add nothing after it.
    int32_t p[7];
    xlk_clock_parts(clock, p);
    char buf[64];
    std::snprintf(buf, sizeof buf, " t=\"d\"><v>%04d-%02d-%02dT%02d:%02d:%02d.%03d</v></c>", (int)p[0], (int)p[1],
                  (int)p[2], (int)p[3], (int)p[4], (int)p[5], (int)p[6]);
    o += buf;
}

// Builds each XML part as one string and hands it to add(). The builders are tied by state:
// styles() fills the maps from format and font to index, shared_strings() fills text_notes_, and
// sheet() reads both, so those two must run before any sheet. notes_ only ever grows, so one
// writer serves one write().
class xlw_writer {
public:
    // Keeps the pointer and does not copy the book, which must outlive the writer.
    explicit xlw_writer(const xlk_book* b) : book_(b) {}
    bool write(const char* path, std::string* error);
    const xlk_save_notes& notes() const { return notes_; }

private:
    bool add(zipFile z, const std::string& name, const std::string& data);
    std::string content_types() const;
    std::string workbook() const;
    std::string workbook_rels() const;
    std::string styles();
    std::string shared_strings();
    std::string sheet(const xlk_sheet& s, int32_t index, bool has_drawing);
    std::string drawing(const xlk_sheet& s) const;

    const xlk_book* book_;
    // Keyed by address: a cell, row or column finds its style only if its fmt is the very pointer
    // that book_->format(i) returns. The value is the position in cellXfs.
    std::unordered_map<const xlk_format*, int32_t> fmt_index_;
    std::unordered_map<const xlk_font*, int32_t> font_index_;
    // What shared_strings wrote otherwise than the book holds it, by text;
    // the sheets count the cells.
    enum : uint8_t { XLW_NUL_CUT = 1, XLW_RECODED = 2 };
    // One byte of flags for each shared text, at the same index as the text. The flags are bits,
    // since a text can be both cut and recoded.
    std::vector<uint8_t> text_notes_;
    xlk_save_notes notes_;
};

std::string xlw_writer::content_types() const {
    std::string o = xlw_decl;
    o += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    o += "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
    o += "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // A package may declare an extension only once, so each type is written at its first picture.
    // Types outside 0 to 6 share slot 7, because they all become "bin".
    bool seen[8] = {};
    for (int32_t i = 0; i < book_->picture_count(); ++i) {
        const int32_t t = book_->picture(i)->type;
        const int k = t >= 0 && t <= 6 ? t : 7;
        if (seen[k]) continue;
        seen[k] = true;
        o += "<Default Extension=\"";
        o += xlw_picture_ext(t);
        o += "\" ContentType=\"";
        o += xlw_picture_mime(t);
        o += "\"/>";
    }
    o += "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (int32_t i = 0; i < book_->sheet_count(); ++i) {
        o += "<Override PartName=\"/xl/worksheets/sheet";
        xlw_int(o, i + 1);
        o += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // The test must agree with the one in write(), which adds a drawing part for just those
        // sheets that hold pictures. Drawings take the sheet's number, so with pictures only on
        // sheet 3 the one drawing is drawing3.xml.
        if (!book_->sheet(i)->pictures().empty()) {
            o += "<Override PartName=\"/xl/drawings/drawing";
            xlw_int(o, i + 1);
            o += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>";
        }
    }
    o += "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    o += "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    o += "</Types>";
    return o;
}

std::string xlw_writer::workbook() const {
    std::string o = xlw_decl;
    o += "<workbook xmlns=\"";
    o += xlw_ns_main;
    o += "\" xmlns:r=\"";
    o += xlw_ns_rel;
    o += "\"><workbookPr";
    if (book_->date_1904()) o += " date1904=\"1\"";
    o += "/><bookViews><workbookView activeTab=\"";
    xlw_int(o, book_->active_sheet());
    o += "\"/></bookViews><sheets>";
    for (int32_t i = 0; i < book_->sheet_count(); ++i) {
        o += "<sheet name=\"";
        xlw_esc_any(o, book_->sheet(i)->name(), xlw_ctx::attr);
        o += "\" sheetId=\"";
        xlw_int(o, i + 1);
        o += "\" r:id=\"rId";
        // The ids rId1 to rIdN are the ones workbook_rels() gives the sheets, in the same order; a
        // change to one numbering must be made in the other.
        xlw_int(o, i + 1);
        o += "\"/>";
    }
    o += "</sheets></workbook>";
    return o;
}

std::string xlw_writer::workbook_rels() const {
    std::string o = xlw_decl;
    o += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const int32_t n = book_->sheet_count();
    for (int32_t i = 0; i < n; ++i) {
        o += "<Relationship Id=\"rId";
        xlw_int(o, i + 1);
        o += "\" Type=\"";
        o += xlw_rel_type;
        o += "worksheet\" Target=\"worksheets/sheet";
        xlw_int(o, i + 1);
        o += ".xml\"/>";
    }
    // Styles and shared strings take the ids after the sheets: in a book of 3 sheets, rId4 and
    // rId5.
    o += "<Relationship Id=\"rId";
    xlw_int(o, n + 1);
    o += "\" Type=\"";
    o += xlw_rel_type;
    o += "styles\" Target=\"styles.xml\"/><Relationship Id=\"rId";
    xlw_int(o, n + 2);
    o += "\" Type=\"";
    o += xlw_rel_type;
    o += "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    return o;
}

std::string xlw_writer::styles() {
    std::string o = xlw_decl;
    o += "<styleSheet xmlns=\"";
    o += xlw_ns_main;
    o += "\">";
    // Custom number formats, by id.
    std::vector<std::pair<int32_t, const std::string*>> custom;
    for (const auto& [id, text] : book_->custom_numfmts()) custom.emplace_back(id, &text);
    // Sorting by id makes the output independent of the order in which the book's container yields
    // the formats.
    std::sort(custom.begin(), custom.end());
    if (!custom.empty()) {
        o += "<numFmts count=\"";
        xlw_int(o, (int64_t)custom.size());
        o += "\">";
        for (const auto& [id, text] : custom) {
            o += "<numFmt numFmtId=\"";
            xlw_int(o, id);
            o += "\" formatCode=\"";
            xlw_esc_any(o, *text, xlw_ctx::attr);
            o += "\"/>";
        }
        o += "</numFmts>";
    }
    o += "<fonts count=\"";
    xlw_int(o, book_->font_count());
    o += "\">";
    for (int32_t i = 0; i < book_->font_count(); ++i) {
        const xlk_font& f = *book_->font(i);
        // Remembers the font's position for the cell formats below, which know their font only by
        // pointer.
        font_index_[&f] = i;
        o += "<font>";
        if (f.bold) o += "<b/>";
        if (f.italic) o += "<i/>";
        if (f.strikeout) o += "<strike/>";
        if (f.underline == 1) o += "<u/>";
        else if (f.underline == 2) o += "<u val=\"double\"/>";
        else if (f.underline == 33) o += "<u val=\"singleAccounting\"/>";
        else if (f.underline == 34) o += "<u val=\"doubleAccounting\"/>";
        if (f.script == 1) o += "<vertAlign val=\"superscript\"/>";
        else if (f.script == 2) o += "<vertAlign val=\"subscript\"/>";
        o += "<sz val=\"";
        xlw_num(o, f.size);
        o += "\"/>";
        xlw_color(o, "color", f.color);
        o += "<name val=\"";
        xlw_esc_any(o, f.name, xlw_ctx::attr);
        o += "\"/></font>";
    }
    o += "</fonts>";
    // Fills 0 and 1 are reserved by the format; each format has its own fill
    // and border after them (format i: fill i + 2, border i).
    const int32_t nf = book_->format_count();
    o += "<fills count=\"";
    xlw_int(o, nf + 2);
    o += "\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
    for (int32_t i = 0; i < nf; ++i) {
        const xlk_format& f = *book_->format(i);
        fmt_index_[&f] = i;
        o += "<fill><patternFill patternType=\"";
        // A code outside the table is written as entry 0, so the lookup stays within its 19 names.
        o += xlk_fill_names[f.fill >= 0 && f.fill < 19 ? f.fill : 0];
        o += "\">";
        if (f.fill != 0) {
            xlw_color(o, "fgColor", f.fill_fg);
            xlw_color(o, "bgColor", f.fill_bg);
        }
        o += "</patternFill></fill>";
    }
    o += "</fills><borders count=\"";
    xlw_int(o, nf);
    o += "\">";
    for (int32_t i = 0; i < nf; ++i) {
        const xlk_format& f = *book_->format(i);
        o += "<border";
        // The two low bits are independent: 1 draws the diagonal down, 2 draws it up, 3 both.
        if (f.diag_dir & 2) o += " diagonalUp=\"1\"";
        if (f.diag_dir & 1) o += " diagonalDown=\"1\"";
        o += ">";
        const struct {
            const char* tag;
            int32_t style, color;
        } sides[5] = {{"left", f.border_l, f.border_l_color},
                      {"right", f.border_r, f.border_r_color},
                      {"top", f.border_t, f.border_t_color},
                      {"bottom", f.border_b, f.border_b_color},
                      {"diagonal", f.diag_style, f.diag_color}};
        for (const auto& s : sides) {
            o += "<";
            o += s.tag;
            // Style 0 means no line. That and any code outside the table still write the side as
            // an empty element without a colour.
            if (s.style > 0 && s.style < 14) {
                o += " style=\"";
                o += xlk_border_names[s.style];
                o += "\">";
                xlw_color(o, "color", s.color);
                o += "</";
                o += s.tag;
                o += ">";
            } else {
                o += "/>";
            }
        }
        o += "</border>";
    }
    o += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs><cellXfs count=\"";
    xlw_int(o, nf);
    o += "\">";
    // The positions here are what fmt_index_ holds and what cells name as their style. Format 3
    // refers to fill 5, because of the two reserved fills, and to border 3; both lists above must
    // keep one entry per format for this to hold.
    for (int32_t i = 0; i < nf; ++i) {
        const xlk_format& f = *book_->format(i);
        auto fi = font_index_.find(f.font);
        o += "<xf numFmtId=\"";
        xlw_int(o, f.numfmt);
        o += "\" fontId=\"";
        // A font the book does not list falls back to font 0.
        xlw_int(o, fi == font_index_.end() ? 0 : fi->second);
        o += "\" fillId=\"";
        xlw_int(o, i + 2);
        o += "\" borderId=\"";
        xlw_int(o, i);
        o += "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" "
             "applyAlignment=\"1\" applyProtection=\"1\"><alignment horizontal=\"";
        o += xlk_halign_names[f.align_h >= 0 && f.align_h < 8 ? f.align_h : 0];
        o += "\" vertical=\"";
        // Out of range falls back to entry 2 here, while the horizontal alignment above falls back
        // to entry 0.
        o += xlk_valign_names[f.align_v >= 0 && f.align_v < 5 ? f.align_v : 2];
        o += "\"";
        if (f.wrap) o += " wrapText=\"1\"";
        if (f.shrink) o += " shrinkToFit=\"1\"";
        if (f.rotation > 0 && f.rotation <= 255) {
            o += " textRotation=\"";
            xlw_int(o, f.rotation);
            o += "\"";
        }
        if (f.indent > 0 && f.indent <= 250) {
            o += " indent=\"";
            xlw_int(o, f.indent);
            o += "\"";
        }
        o += "/><protection locked=\"";
        o += f.locked ? "1" : "0";
        o += "\" hidden=\"";
        o += f.hidden ? "1" : "0";
        o += "\"/></xf>";
    }
    o += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "</styleSheet>";
    return o;
}

// Texts go out in the book's order without gaps, since a string cell stores just the text's index:
// the element at position i must be text i, even when it is empty.
std::string xlw_writer::shared_strings() {
    std::string o = xlw_decl;
    o += "<sst xmlns=\"";
    o += xlw_ns_main;
    o += "\" count=\"";
    xlw_int(o, (int64_t)book_->text_count());
    o += "\" uniqueCount=\"";
    xlw_int(o, (int64_t)book_->text_count());
    o += "\">";
    text_notes_.assign(book_->text_count(), 0);
    std::string made;
    for (size_t i = 0; i < book_->text_count(); ++i) {
        o += "<si><t xml:space=\"preserve\">";
        std::string_view t = book_->text((uint32_t)i);
        const size_t nul = t.find('\0');
        // The cut comes before the encoding test, so bytes behind the NUL can neither cause a
        // recoding nor be flagged for one.
        if (nul != std::string_view::npos) t = t.substr(0, nul), text_notes_[i] |= XLW_NUL_CUT;
        bool recoded;
        // t may now view made, which the next round overwrites; it has to be written out within
        // this round.
        t = xlw_utf8(t, &made, &recoded);
        if (recoded) text_notes_[i] |= XLW_RECODED;
        xlw_esc(o, t, xlw_ctx::cell);
        o += "</t></si>";
    }
    o += "</sst>";
    return o;
}

// The children of a worksheet have a fixed order in the schema: dimension, sheetViews,
// sheetFormatPr, cols, sheetData, mergeCells, drawing. A new element must be put in at its own
// place. index is zero-based, and has_drawing tells whether write() will add the relationship rId1
// that the drawing element names.
std::string xlw_writer::sheet(const xlk_sheet& s, int32_t index, bool has_drawing) {
    std::string o = xlw_decl;
    o += "<worksheet xmlns=\"";
    o += xlw_ns_main;
    o += "\" xmlns:r=\"";
    o += xlw_ns_rel;
    o += "\"><dimension ref=\"";
    const int32_t lr = s.last_row(), lc = s.last_col();
    xlw_ref(o, s.first_row(), s.first_col());
    // last_row and last_col are one past the end, hence the minus one. Rows 0 to 9 and columns 0
    // to 2 give last values 10 and 3 and the range A1:C10. When either is 0, the first reference
    // stands alone.
    if (lr > 0 && lc > 0) {
        o += ":";
        xlw_ref(o, lr - 1, lc - 1);
    }
    o += "\"/><sheetViews><sheetView workbookViewId=\"0\"";
    if (!s.gridlines()) o += " showGridLines=\"0\"";
    if (index == book_->active_sheet()) o += " tabSelected=\"1\"";
    o += "/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!s.cols().empty()) {
        o += "<cols>";
        for (const xlk_colinfo& c : s.cols()) {
            o += "<col min=\"";
            // first and last are zero-based and both inclusive, while the format counts from 1:
            // columns 0 to 2 become min 1, max 3.
            xlw_int(o, c.first + 1);
            o += "\" max=\"";
            xlw_int(o, c.last + 1);
            o += "\" width=\"";
            // A negative width means none was set: 8.43 is written in its place, without the
            // customWidth mark.
            xlw_num(o, c.width >= 0 ? c.width : 8.43);
            o += "\"";
            if (c.width >= 0) o += " customWidth=\"1\"";
            auto fi = fmt_index_.find(c.fmt);
            if (c.fmt && fi != fmt_index_.end()) {
                o += " style=\"";
                xlw_int(o, fi->second);
                o += "\"";
            }
            if (c.hidden) o += " hidden=\"1\"";
            o += "/>";
        }
        o += "</cols>";
    }
    o += "<sheetData>";
    const std::vector<xlk_row>& rows = s.rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const xlk_row& row = rows[r];
        // The row number is the position in the vector, so rows that carry nothing can be left
        // out: the r attribute of the next row shows the gap. A row without cells is still written
        // when it has a height, a format or is hidden.
        if (row.cells.empty() && row.height < 0 && !row.hidden && !row.fmt) continue;
        o += "<row r=\"";
        xlw_int(o, (int64_t)r + 1);
        o += "\"";
        if (row.height >= 0) {
            o += " ht=\"";
            xlw_num(o, row.height);
            o += "\" customHeight=\"1\"";
        }
        if (row.hidden) o += " hidden=\"1\"";
        auto rf = fmt_index_.find(row.fmt);
        if (row.fmt && rf != fmt_index_.end()) {
            o += " s=\"";
            xlw_int(o, rf->second);
            o += "\" customFormat=\"1\"";
        }
        o += ">";
        for (const xlk_cell& c : row.cells) {
            if (c.type == XLK_CELL_EMPTY) continue;
            o += "<c r=\"";
            xlw_ref(o, (int32_t)r, (int32_t)c.col);
            o += "\"";
            if (c.fmt) {
                auto fi = fmt_index_.find(c.fmt);
                // Style 0 is what a cell without the attribute gets, so it is not spelled out.
                if (fi != fmt_index_.end() && fi->second != 0) {
                    o += " s=\"";
                    xlw_int(o, fi->second);
                    o += "\"";
                }
            }
            const std::string* formula = c.formula >= 0 ? &s.formulas()[(size_t)c.formula] : nullptr;
            switch (c.type) {
            case XLK_CELL_NUMBER:
                // This applies to plain numbers only; a cell with a formula takes the ordinary
                // path below. The serial is turned into clock milliseconds under the book's date
                // system, and clock_days adds whole days of 86400000 ms.
                if (c.clock_days && !formula) {
                    // An ISO date that no serial holds goes out as it came in.
                    xlw_iso_date(o, xlk_serial_clock(c.num, book_->date_1904()) + c.clock_days * 86400000.0);
                    break;
                }
                o += ">";
                if (formula) {
                    o += "<f>";
                    xlw_esc_any(o, *formula, xlw_ctx::text);
                    o += "</f>";
                }
                // a formula with no known value is written without one
                if (formula && c.num >= MV_SYS) {
                    o += "</c>";
                    break;
                }
                o += "<v>";
                xlw_num(o, c.num);
                o += "</v></c>";
                break;
            case XLK_CELL_STRING:
                if (c.str < text_notes_.size()) {
                    // Counted here and not in shared_strings(), so the notes give cells, not
                    // texts: one cut text used by five cells adds 5. A text with both flags adds
                    // to both counts.
                    if (text_notes_[c.str] & XLW_NUL_CUT) ++notes_.nul_cut;
                    if (text_notes_[c.str] & XLW_RECODED) ++notes_.recoded;
                }
                o += " t=\"s\"><v>";
                xlw_int(o, c.str);
                o += "</v></c>";
                break;
            case XLK_CELL_BOOLEAN:
                o += c.num != 0 ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
                break;
            case XLK_CELL_ERROR: {
                const int32_t code = (int32_t)c.num;
                // The numeric code the book holds is written as its error text; a code not listed
                // here becomes #N/A.
                const char* t = code == 0    ? "#NULL!"
                                : code == 7  ? "#DIV/0!"
                                : code == 15 ? "#VALUE!"
                                : code == 23 ? "#REF!"
                                : code == 29 ? "#NAME?"
                                : code == 36 ? "#NUM!"
                                             : "#N/A";
                o += " t=\"e\"><v>";
                o += t;
                o += "</v></c>";
                break;
            }
            default:
                // Any other type is written without a value, so that the cell still carries its
                // style.
                o += "/>";
            }
        }
        o += "</row>";
    }
    o += "</sheetData>";
    if (!s.merges().empty()) {
        o += "<mergeCells count=\"";
        xlw_int(o, (int64_t)s.merges().size());
        o += "\">";
        for (const xlk_merge& m : s.merges()) {
            o += "<mergeCell ref=\"";
            // Unlike the sheet's last_row and last_col, the last row and column of a merge are
            // inclusive and go in as they are.
            xlw_ref(o, m.row_first, m.col_first);
            o += ":";
            xlw_ref(o, m.row_last, m.col_last);
            o += "\"/>";
        }
        o += "</mergeCells>";
    }
    if (has_drawing) o += "<drawing r:id=\"rId1\"/>";
    o += "</worksheet>";
    return o;
}

std::string xlw_writer::drawing(const xlk_sheet& s) const {
    std::string o = xlw_decl;
    o += "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"";
    o += xlw_ns_rel;
    o += "\">";
    // Numbers the pictures of this sheet from 1. The embed id rIdK must match the relationships
    // write() makes, so both loops have to go through s.pictures() in the same order. The shape id
    // is k + 1.
    int32_t k = 0;
    for (const xlk_placed_picture& p : s.pictures()) {
        ++k;
        int64_t w, h;
        xlw_picture_size(*book_->picture(p.picture), &w, &h);
        // A scale that is zero, negative, infinite or NaN counts as 1.
        const double scale = p.scale > 0 && std::isfinite(p.scale) ? p.scale : 1.0;
        o += "<xdr:oneCellAnchor><xdr:from><xdr:col>";
        xlw_int(o, p.col);
        o += "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>";
        xlw_int(o, p.row);
        o += "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"";
        // Sizes are in EMU, 9525 to a pixel at 96 pixels per inch: 100 pixels at scale 1.5 give
        // 1428750. The same extent is written again in the shape's transform below, and the two
        // should stay equal.
        xlw_int(o, (int64_t)std::llround((double)w * 9525 * scale));
        o += "\" cy=\"";
        xlw_int(o, (int64_t)std::llround((double)h * 9525 * scale));
        o += "\"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"";
        xlw_int(o, k + 1);
        o += "\" name=\"Picture ";
        xlw_int(o, k);
        o += "\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId";
        xlw_int(o, k);
        o += "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
             "<a:ext cx=\"";
        xlw_int(o, (int64_t)std::llround((double)w * 9525 * scale));
        o += "\" cy=\"";
        xlw_int(o, (int64_t)std::llround((double)h * 9525 * scale));
        o += "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
             "<xdr:clientData/></xdr:oneCellAnchor>";
    }
    o += "</xdr:wsDr>";
    return o;
}

// Writes one whole entry, deflated at level 6 and stamped with the present local time. False means
// the package cannot be completed; the caller then stops adding parts but still has to close the
// zip.
bool xlw_writer::add(zipFile z, const std::string& name, const std::string& data) {
    zip_fileinfo zi{};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    zi.tmz_date.tm_sec = (uInt)tm.tm_sec;
    zi.tmz_date.tm_min = (uInt)tm.tm_min;
    zi.tmz_date.tm_hour = (uInt)tm.tm_hour;
    zi.tmz_date.tm_mday = (uInt)tm.tm_mday;
    zi.tmz_date.tm_mon = (uInt)tm.tm_mon;
    zi.tmz_date.tm_year = (uInt)(tm.tm_year + 1900);
    // Must be known when the entry is opened, since the local header is laid out then: sizes from
    // 4 GiB - 1 up do not fit its 32-bit fields.
    const int zip64 = data.size() >= 0xFFFFFFFFull ? 1 : 0;
    if (zipOpenNewFileInZip64(z, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, zip64) != ZIP_OK)
        return false;
    size_t pos = 0;
    while (pos < data.size()) {
        // minizip takes the length as an unsigned int, so a larger part goes in pieces of at most
        // 1 GiB. An empty part skips the loop and leaves a valid entry of no bytes.
        const size_t n = std::min<size_t>(data.size() - pos, 1u << 30);
        if (zipWriteInFileInZip(z, data.data() + pos, (unsigned)n) != ZIP_OK) {
            zipCloseFileInZip(z);
            return false;
        }
        pos += n;
    }
    return zipCloseFileInZip(z) == ZIP_OK;
}

bool xlw_writer::write(const char* path, std::string* error) {
    // The temporary file beside the target (beside the file a link leads
    // to), created exclusively.
    file_dest dest;
    file_stage stage;
    // Zero is success for both calls; the stage is opened only when the destination was found.
    if (file_dest_find(path, &dest) != 0 || stage.open(dest, false) != 0) {
        *error = "cannot create the file";
        return false;
    }
    const std::string tmp = stage.write_path();
    // Through the door: a FIFO written in place waits for its reader, and
    // every write for room, until a Break.
    zlib_filefunc64_def door;
    zip_door_funcs(&door);
    zipFile z = zipOpen2_64(tmp.c_str(), APPEND_STATUS_CREATE, nullptr, &door);
    bool ok = z != nullptr;
    if (ok) {
        // The && chain sets the order as well as stopping at the first failure: a builder runs
        // only after the parts before it were added. That is how styles() and shared_strings()
        // have filled their tables by the time the loop below calls sheet().
        ok = add(z, "[Content_Types].xml", content_types()) &&
             add(z, "_rels/.rels",
                 std::string(xlw_decl) +
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"" + xlw_rel_type +
                     "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>") &&
             add(z, "xl/workbook.xml", workbook()) && add(z, "xl/_rels/workbook.xml.rels", workbook_rels()) &&
             add(z, "xl/styles.xml", styles()) && add(z, "xl/sharedStrings.xml", shared_strings());
        for (int32_t i = 0; ok && i < book_->sheet_count(); ++i) {
            const xlk_sheet& s = *book_->sheet(i);
            const bool pics = !s.pictures().empty();
            const std::string n = std::to_string(i + 1);
            ok = add(z, "xl/worksheets/sheet" + n + ".xml", sheet(s, i, pics));
            // The parts below belong to sheets with pictures only. The relationship rId1 is the
            // one the drawing element in the sheet refers to.
            if (!ok || !pics) continue;
            std::string rels = std::string(xlw_decl) +
                               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Type=\"" + xlw_rel_type +
                               "drawing\" Target=\"../drawings/drawing" + n + ".xml\"/></Relationships>";
            ok = add(z, "xl/worksheets/_rels/sheet" + n + ".xml.rels", rels) &&
                 add(z, "xl/drawings/drawing" + n + ".xml", drawing(s));
            std::string drels = std::string(xlw_decl) +
                                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
            int32_t k = 0;
            // One relationship for each placement, not for each picture: a picture placed twice
            // gets two ids that lead to the same media part.
            for (const xlk_placed_picture& p : s.pictures()) {
                ++k;
                drels += "<Relationship Id=\"rId" + std::to_string(k) + "\" Type=\"" + xlw_rel_type +
                         "image\" Target=\"../media/image" + std::to_string(p.picture + 1) + "." +
                         xlw_picture_ext(book_->picture(p.picture)->type) + "\"/>";
            }
            drels += "</Relationships>";
            ok = ok && add(z, "xl/drawings/_rels/drawing" + n + ".xml.rels", drels);
        }
        // Media parts are numbered by the picture's position in the book plus 1, as the
        // relationships above name them, and each picture is stored once however many sheets show
        // it.
        for (int32_t i = 0; ok && i < book_->picture_count(); ++i) {
            const xlk_picture& p = *book_->picture(i);
            ok = add(z, "xl/media/image" + std::to_string(i + 1) + "." + xlw_picture_ext(p.type), p.bytes);
        }
        // Runs after a failed part too, since it releases the handle. On success it writes the
        // zip's central directory, without which the package cannot be read, so its result counts
        // like that of any part.
        if (zipClose(z, nullptr) != ZIP_OK) ok = false;
    }
    // Reached only with the zip complete and closed; a failure of the commit itself is reported as
    // a failed write too.
    if (ok) ok = stage.commit(file_user_mode(0)) == 0;
    if (!ok) *error = "cannot write the file";
    return ok;
}

}  // namespace

// Each call uses a fresh writer, so no indexes or counts carry over. *error is set only on failure
// and must not be null; notes may be null. After a failure the notes are reset, not left with
// counts from a part of the sheets.
bool xlk_write_xlsx(const xlk_book* book, const char* path, std::string* error, xlk_save_notes* notes) {
    xlw_writer w(book);
    const bool ok = w.write(path, error);
    if (notes) *notes = ok ? w.notes() : xlk_save_notes{};
    return ok;
}
