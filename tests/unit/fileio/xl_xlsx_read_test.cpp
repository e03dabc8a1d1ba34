// The .xlsx reader's two paths over packages written by hand: the quick
// scanner and expat alone give the same book (every cell's type, number to
// the bit, text, format and formula, the texts in their order, rows,
// columns, merges and sheet settings), and the same message when the
// package is refused.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fileio/xl/xl_kit.h"
#include "xl_fixture.h"

namespace {

using xrt_parts = std::vector<std::pair<std::string, std::string>>;

// The common start of the namespace and relationship names; each use appends the rest, such as
// "spreadsheetml/2006/main".
const char* const XRT_NS = "http://schemas.openxmlformats.org/";

// Writes the parts in the order given. After the first failure ok stays false and the && skips the
// remaining steps, so one result tells whether the whole archive was written.
bool xrt_write_zip(const std::string& path, const xrt_parts& parts) {
    // Mode 0 creates the file anew. The tests below write several packages to the same path, and
    // each must replace the one before instead of being added to it.
    zipFile z = zipOpen64(path.c_str(), 0);
    if (!z) return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        ok = ok && zipOpenNewFileInZip64(z, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, data.data(), (unsigned)data.size()) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    // The archive is closed before ok is looked at, so the handle is released even when a part
    // failed. With the operands swapped, && would skip the close.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

// A package of the given sheets (name, worksheet XML), shared strings and
// styles (either may be empty: no part).
xrt_parts xrt_package(const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& strings,
                      const std::string& styles) {
    const std::string ns = XRT_NS;
    // The active tab is the last sheet: 1 for a book of two sheets, a value that differs from the
    // default of 0. The list must hold at least one sheet, because the size is unsigned and 1 is
    // subtracted from it.
    std::string wb = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<workbook xmlns=\"" + ns +
                     "spreadsheetml/2006/main\" xmlns:r=\"" + ns +
                     "officeDocument/2006/relationships\"><workbookPr date1904=\"false\"/><bookViews>"
                     "<workbookView activeTab=\"" +
                     std::to_string(sheets.size() - 1) + "\"/></bookViews><sheets>";
    std::string rels = "<Relationships xmlns=\"" + ns + "package/2006/relationships\">";
    xrt_parts parts;
    // The number ties three places together and must agree in them: i = 0 gives r:id "rId1" in the
    // workbook, the relationship "rId1", and the part xl/worksheets/sheet1.xml. The targets leave
    // out "xl/" since they are relative to the workbook's folder.
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The name goes into the attribute as it stands, so the caller has to escape it, as in
        // "Second &amp; last".
        wb += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + ns +
                "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml", sheets[i].second);
    }
    wb += "</sheets></workbook>";
    // The relationship and the part are added together or not at all, so the workbook never points
    // to a part that is absent.
    if (!strings.empty()) {
        rels += "<Relationship Id=\"rS\" Type=\"" + ns +
                "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.emplace_back("xl/sharedStrings.xml", strings);
    }
    if (!styles.empty()) {
        rels += "<Relationship Id=\"rT\" Type=\"" + ns +
                "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
        parts.emplace_back("xl/styles.xml", styles);
    }
    rels += "</Relationships>";
    // The entry point of the package comes after the sheets in the archive, so a reader has to
    // find parts by name and cannot rely on their order.
    parts.emplace_back("_rels/.rels", "<Relationships xmlns=\"" + ns +
                                          "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                                          "officeDocument/2006/relationships/officeDocument\" "
                                          "Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml", wb);
    parts.emplace_back("xl/_rels/workbook.xml.rels", rels);
    return parts;
}

// The inner XML is inserted unchecked. This lets the tests below pass broken markup through the
// same wrapper as good markup.
std::string xrt_sheet(const std::string& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"" +
           std::string(XRT_NS) + "spreadsheetml/2006/main\">" + inside + "</worksheet>";
}

// Everything a load puts into the book, as text.
std::string xrt_dump(const xlk_book& b) {
    // The two books hold their own format objects, so pointers could never match between dumps.
    // Each format is written as its index in its own book instead.
    std::map<const xlk_format*, int> fmt_index;
    for (int i = 0; i < b.format_count(); ++i) fmt_index[b.format(i)] = i;
    // A cell, row or column without a format is written as "-". A pointer to a format outside the
    // book's list makes at() throw, so such a mix-up cannot go unnoticed.
    auto fmt = [&](const xlk_format* f) { return f ? std::to_string(fmt_index.at(f)) : std::string("-"); };
    std::string out = "active " + std::to_string(b.active_sheet()) + " 1904 " + std::to_string(b.date_1904()) +
                      " formats " + std::to_string(b.format_count()) + " fonts " + std::to_string(b.font_count()) +
                      "\n";
    for (int i = 0; i < b.format_count(); ++i) out += " numfmt " + std::to_string(b.format(i)->numfmt);
    for (const auto& [id, text] : b.custom_numfmts()) out += "\n custom " + std::to_string(id) + " " + text;
    out += "\ntexts";
    // The texts are listed in order because the cells below refer to them by index: the same texts
    // in another order would be a difference.
    for (size_t i = 0; i < b.text_count(); ++i) out += " [" + b.text((uint32_t)i) + "]";
    for (int s = 0; s < b.sheet_count(); ++s) {
        const xlk_sheet* sh = b.sheet(s);
        out += "\nsheet " + sh->name() + " grid " + std::to_string(sh->gridlines());
        for (size_t r = 0; r < sh->rows().size(); ++r) {
            const xlk_row& row = sh->rows()[r];
            out += "\n row " + std::to_string(r) + " h " + std::to_string(row.height) + " hidden " +
                   std::to_string(row.hidden) + " fmt " + fmt(row.fmt) + ":";
            for (const xlk_cell& c : row.cells) {
                // The number is written as the bits of the double. std::to_string would give six
                // decimals, so 0.30000000000000004 and 0.3 would look alike; the bits also tell -0
                // from 0.
                uint64_t bits;
                std::memcpy(&bits, &c.num, sizeof bits);
                out += " (" + std::to_string(c.col) + " t" + std::to_string(c.type) + " " + std::to_string(bits) +
                       " s" + std::to_string(c.str) + " f" + fmt(c.fmt) + " F" + std::to_string(c.formula) + ")";
            }
        }
        for (const std::string& f : sh->formulas()) out += "\n formula " + f;
        for (const xlk_colinfo& c : sh->cols())
            out += "\n col " + std::to_string(c.first) + "-" + std::to_string(c.last) + " w " +
                   std::to_string(c.width) + " fmt " + fmt(c.fmt) + " hidden " + std::to_string(c.hidden);
        for (const xlk_merge& m : sh->merges())
            out += "\n merge " + std::to_string(m.row_first) + " " + std::to_string(m.row_last) + " " +
                   std::to_string(m.col_first) + " " + std::to_string(m.col_last);
    }
    return out;
}

class XlReadTest : public XlTest {
protected:
    // Loads the package both ways; false with the messages when they differ.
    void both(const xrt_parts& parts, bool want_ok, std::string* dump = nullptr) {
        // ASSERT_TRUE leaves only this helper, not the test that called it. The caller's dump then
        // stays empty and its own searches fail as well.
        const std::string p = path("t.xlsx");
        ASSERT_TRUE(xrt_write_zip(p, parts));
        // Two fresh books read the same file, so nothing from one load can reach the other.
        xlk_book quick(true), plain(true);
        const bool quick_ok = xlk_read_xlsx(&quick, p.c_str(), true);
        const bool plain_ok = xlk_read_xlsx(&plain, p.c_str(), false);
        // Expat's result is held against the expectation first and the quick path against expat's,
        // so a failure tells whether the package or the scanner is at odds with the test.
        EXPECT_EQ(plain_ok, want_ok) << plain.error_message();
        EXPECT_EQ(quick_ok, plain_ok);
        EXPECT_EQ(quick.error_message(), plain.error_message());
        // The contents are compared only after two successful loads. For a refused package just
        // the result and the message have to agree, not how far each book was filled.
        if (quick_ok && plain_ok) EXPECT_EQ(xrt_dump(quick), xrt_dump(plain));
        if (dump) *dump = xrt_dump(plain);
    }
};

// There are six items, 0 to 5, whatever the counts in the header say. Item 3 repeats item 0, and
// the expected list has five texts, so the duplicate is stored once: item 4 becomes text 3 and the
// empty item 5 becomes text 4. The phonetic run "ignored" must not be joined to "rich text".
const std::string XRT_STRINGS =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
    "main\" count=\"6\" uniqueCount=\"5\"><si><t>first</t></si><si><t xml:space=\"preserve\"> a &amp; b </t></si>"
    "<si><r><rPr><b/></rPr><t>rich</t></r><r><t> text</t></r><rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh></si>"
    "<si><t>first</t></si><si><t>line\r\nend &#233;&#x20AC;</t></si><si/></sst>";

// Three cell formats for the s attribute to choose from: 0 is plain, 1 joins the custom number
// format 164 to the bold Arial font, and 2 has the built-in format 14, no font id and an
// alignment. With the escapes undone, the custom text reads yyyy\-mm\-dd"x".
const std::string XRT_STYLES =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"1\">"
    "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd&quot;x&quot;\"/></numFmts><fonts count=\"2\"><font><sz "
    "val=\"11\"/><name val=\"Calibri\"/></font><font><b/><sz val=\"14\"/><color rgb=\"FFFF0000\"/><name "
    "val=\"Arial\"/></font></fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellXfs count=\"3\">"
    "<xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"164\" fontId=\"1\" applyNumberFormat=\"1\"/><xf numFmtId=\"14\">"
    "<alignment horizontal=\"center\" wrapText=\"1\"/></xf></cellXfs></styleSheet>";

TEST_F(XlReadTest, TheQuickScanAndExpatFillTheSameBookCellByCell) {
    // Numbers that are hard to read exactly, in and out of range; booleans;
    // inline, shared and rich strings with references and line ends;
    // formulas with cached numbers, texts, booleans and errors; styled
    // empty cells; cells and rows without addresses.
    std::string cells = "<sheetViews><sheetView showGridLines=\"0\"/></sheetViews><cols><col min=\"1\" max=\"2\" "
                        "width=\"12.5\" style=\"1\" customWidth=\"1\"/></cols><sheetData>";
    // The list holds values at the edges of a double: the largest, the smallest normal and the one
    // just below it, the smallest above zero, and two beyond either end. Others, like "0x1A",
    // "1,5" and "NaN", are not plain decimal numbers; for these the test fixes no value and only
    // asks both paths to agree.
    const char* const numbers[] = {"0.1",
                                   "2.2250738585072011e-308",
                                   "2.2250738585072014E-308",
                                   "4.9406564584124654e-324",
                                   "1e-400",
                                   "1.7976931348623157e308",
                                   "1e309",
                                   "9007199254740993",
                                   "-0",
                                   "0.30000000000000004",
                                   "123456789012345678901234567890",
                                   "8.9999999999999996e-1",
                                   " 7",
                                   "0x1A",
                                   "1,5",
                                   "NaN",
                                   ".5e+3"};
    // Entry i goes into row i + 1 of the file, while read_num below counts rows from 0. So entry
    // 7, 9007199254740993, sits in A8 and is read back as row 7. Column B repeats the number with
    // style 1, so that numbers are read with and without a format.
    int r = 1;
    for (const char* n : numbers) {
        const std::string row = std::to_string(r++);
        cells += "<row r=\"" + row + "\"><c r=\"A" + row + "\"><v>" + n + "</v></c><c r=\"B" + row +
                 "\" s=\"1\"><v>" + n + "</v></c></row>";
    }
    cells += "<row r=\"40\" ht=\"30\" customHeight=\"1\" hidden=\"1\">"
             "<c r=\"A40\" t=\"b\"><v>1</v></c><c r=\"B40\" t=\"b\"><v>0</v></c><c r=\"C40\" t=\"b\"><v>true</v></c>"
             "<c r=\"D40\" t=\"s\"><v>0</v></c><c r=\"E40\" t=\"s\"><v>1</v></c><c r=\"F40\" t=\"s\"><v>2</v></c>"
             "<c r=\"G40\" t=\"s\"><v>3</v></c><c r=\"H40\" t=\"s\"><v>4</v></c><c r=\"I40\" t=\"s\"><v>5</v></c>"
             "<c r=\"J40\" t=\"s\"><v>0</v></c></row>"
             "<row r=\"41\"><c r=\"A41\" t=\"inlineStr\"><is><t>&lt;tag&gt; &amp; &quot;q&quot; &#233;</t></is></c>"
             "<c r=\"B41\" t=\"inlineStr\"><is><r><t>two </t></r><r><t>runs</t></r></is></c>"
             "<c r=\"C41\" t=\"inlineStr\"><is><t>first</t></is></c>"
             "<c r=\"D41\" t=\"inlineStr\"><is><t>tab\there\r\nand\rcr</t><rPh><t>no</t></rPh></is></c>"
             "<c r=\"E41\" t=\"inlineStr\"><is><t/></is></c></row>"
             "<row r=\"42\"><c r=\"A42\"><f>A1+B1</f><v>2.5</v></c><c r=\"B42\" t=\"str\"><f>\"x\"&amp;\"y\"</f>"
             "<v>xy</v></c><c r=\"C42\" t=\"b\"><f>TRUE()</f><v>1</v></c><c r=\"D42\" t=\"e\"><f>1/0</f>"
             "<v>#DIV/0!</v></c><c r=\"E42\"><f>NOW()</f></c><c r=\"F42\" s=\"2\"><f t=\"shared\" ref=\"F42:F43\" "
             "si=\"0\">A42*2</f><v>5</v></c><c r=\"G42\" t=\"e\"><v>#N/A</v></c><c r=\"H42\" t=\"d\">"
             "<v>2024-01-02T03:04:05</v></c></row>"
             "<row r=\"43\"><c r=\"A43\" s=\"2\"/><c r=\"B43\" s=\"1\"></c><c r=\"C43\"/><c r=\"F43\">"
             "<f t=\"shared\" si=\"0\"/><v>10</v></c></row>"
             "<row><c><v>1</v></c><c t=\"inlineStr\"><is><t>no address</t></is></c></row>"
             "<row r=\"50\" customFormat=\"1\" s=\"1\"><c r=\"C50\"><v>3</v></c></row>"
             "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A45:B46\"/></mergeCells>";
    std::string dump;
    // The second sheet has no rows, which tests an empty sheet, an escaped sheet name and an
    // active tab other than the first.
    both(xrt_package({{"Data", xrt_sheet(cells)}, {"Second &amp; last", xrt_sheet("<sheetData/>")}}, XRT_STRINGS,
                     XRT_STYLES),
         true, &dump);
    // What the two agree on is what the file says.
    EXPECT_NE(dump.find("texts [first] [ a & b ] [rich text] [line\nend \xC3\xA9\xE2\x82\xAC] []"), std::string::npos)
        << dump;
    // C41 holds "first" and stands between "two runs" and the text with the tab, yet no text
    // appears between them here: an inline string equal to a known text adds no new one. The
    // "\r\n" and the lone "\r" have each become "\n", as XML demands.
    EXPECT_NE(dump.find("[<tag> & \"q\" \xC3\xA9] [two runs] [tab\there\nand\ncr]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("sheet Second & last"), std::string::npos);
    // The file is still there from the call above, as the folder is removed only after the test.
    // This load leaves out the last argument and so takes the reader's default path.
    xlk_book b(true);
    ASSERT_TRUE(xlk_read_xlsx(&b, path("t.xlsx").c_str()));
    const xlk_sheet* s = b.sheet(0);
    EXPECT_EQ(s->read_num(0, 0, nullptr), 0.1);
    EXPECT_EQ(s->read_num(3, 0, nullptr), 4.9406564584124654e-324);
    // 9007199254740993 is 2^53 + 1, halfway between two doubles. The tie goes to the even one,
    // 9007199254740992.
    EXPECT_EQ(s->read_num(7, 0, nullptr), 9007199254740992.0);
    // The sign is asked for directly, because -0 == 0 holds and a plain comparison would miss its
    // loss.
    EXPECT_TRUE(std::signbit(s->read_num(8, 0, nullptr)));
    EXPECT_EQ(s->read_num(16, 0, nullptr), 500);
    EXPECT_EQ(*s->read_formula(41, 0), "A1+B1");
}

TEST_F(XlReadTest, PartsTheQuickScanLeavesAreReadByExpat) {
    // A comment, CDATA and another encoding: well formed, but expat's to read.
    const std::string row = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
    // The row text stops inside an open <t>, so each case supplies its own content and closes the
    // tags. The third is written without xrt_sheet, whose declaration says UTF-8: the single byte
    // E9 is a letter in ISO-8859-1 but malformed as UTF-8 before "<".
    for (const std::string& sheet :
         {xrt_sheet("<!-- made by hand -->" + row + "x</t></is></c></row></sheetData>"),
          xrt_sheet(row + "<![CDATA[<kept>]]></t></is></c></row></sheetData>"),
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet>" + row + "caf\xE9</t></is></c></row>"
          "</sheetData></worksheet>"}) {
        SCOPED_TRACE(sheet);
        std::string dump;
        // The empty arguments leave out the shared strings and styles, so these packages also show
        // that a workbook loads without either part.
        both(xrt_package({{"S", sheet}}, "", ""), true, &dump);
        // This matches a cell in column 0 of type 2 with number bits 0 and text 0, so the inline
        // string must have arrived as the book's first text.
        EXPECT_NE(dump.find("(0 t2 0 s0"), std::string::npos) << dump;
    }
}

TEST_F(XlReadTest, RefusedPackagesGiveExpatsMessage) {
    // The good row stands in front of the break in the first case, so the fault comes up only
    // after valid cells have been read.
    const std::string ok_row = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const struct {
        const char* what;
        std::string sheet;
    } cases[] = {
        {"broken XML", xrt_sheet("<sheetData>" + ok_row + "<row></sheetData>")},
        {"a bad reference", xrt_sheet("<sheetData><row><c r=\"1A\"><v>1</v></c></row></sheetData>")},
        // Two faults in one piece: the later one's message is kept.
        {"a bad reference, then a bad shared string",
         xrt_sheet("<sheetData><row><c r=\"ZZZZ1\"/><c r=\"B1\" t=\"s\"><v>9</v></c></row></sheetData>")},
        {"a bad row number", xrt_sheet("<sheetData><row r=\"0\"/></sheetData>")},
        {"a fault, then broken XML", xrt_sheet("<sheetData><row r=\"0\"/><a></sheetData>")},
    };
    // Each sheet is wrong in its own way: letters must come before digits in a reference, rows
    // count from 1, and shared string 9 is past the six items of XRT_STRINGS. The helper checks
    // both that the load fails and that the two messages are equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        both(xrt_package({{"S", c.sheet}}, XRT_STRINGS, ""), false);
    }
}

}  // namespace
