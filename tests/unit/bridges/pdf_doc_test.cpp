// The PDF builder's documents, fonts, text and paragraphs, each written
// into a scratch folder and read back with pdfinfo, pdftotext and
// pdffonts.
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "bridges/pdf/pdf_doc.h"
#include "bridges/pdf/pdf_paragraph.h"
#include "bridges/pdf/pdf_store.h"
#include "bridges/pdf/pdf_store_table.h"
#include "bridges/pdf/pdf_text.h"
#include "pdf_readback.h"
#include "support/temp_files.h"

// Fonts are found through fontconfig, which keeps its caches for the
// process; the leak checker is told to look past the library's allocations.
extern "C" const char* __lsan_default_suppressions()
{
    // Each line of this text is one suppression; "leak:" drops a reported leak whose allocation
    // stack has a frame in a module matching the name.
    return "leak:libfontconfig.so\n";
}

namespace {

// The document slots and the paragraph and table stores belong to the process, not to a test, so
// they are emptied before each one. Several tests rely on this: they expect the first pdf_new to
// return slot 0.
class PdfDoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        pdf_init();
        pdf_store_paragraph_release(-1);
        pdf_store_table_release(-1);
    }
    void TearDown() override
    {
        pdf_init();
        pdf_store_paragraph_release(-1);
    }
    std::string path(const char* name) const { return dir.path() + "/" + name; }
    scratch_dir dir{"pdf"};
};

// The names in folder dir.
std::string listing(const std::string& dir)
{
    std::string names;
    if (DIR* d = opendir(dir.c_str())) {
        // "." and ".." are skipped, while a hidden name such as ".tmp" is listed, so a temporary
        // under a dotted name would show. A folder that cannot be opened gives an empty string.
        // The order is readdir's, so an exact comparison suits a folder with a single file.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.' && e->d_name[1] != 0))
                names += std::string(e->d_name) + " ";
        closedir(d);
    }
    return names;
}

// Writes a grey w x h PNG image to path.
void write_png(const std::string& path, int w, int h)
{
    FILE* f = fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper: the calling test goes on without the image and
    // fails later, where it uses it.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // At 8 bits of grey a pixel is one byte, so w bytes make a row; the same row is written h
    // times.
    std::vector<png_byte> row(static_cast<size_t>(w), 128);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

bool exists(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

TEST_F(PdfDoc, SavesOnlyPdfNamesIntoExistingFolders)
{
    const int32_t d = pdf_new(0);
    ASSERT_EQ(d, 0);
    EXPECT_EQ(pdf_save(d, path("o.txt").c_str()), 1);
    EXPECT_FALSE(exists(path("o.txt")));
    EXPECT_EQ(pdf_save(d, path("o").c_str()), 1);
    EXPECT_EQ(pdf_save(d, path("missing/o.pdf").c_str()), 1);
    EXPECT_FALSE(exists(path("missing")));
    // The extension is compared without regard to case, and the file keeps the name as given.
    ASSERT_EQ(pdf_save(d, path("o.Pdf").c_str()), 0);
    EXPECT_EQ(pdf_info(path("o.Pdf"), "Pages"), "1");
    EXPECT_EQ(pdf_info(path("o.Pdf"), "Page size"), "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(listing(dir.path()), "o.Pdf ");  // no temporary left beside it
    // Slot 7 holds no document, so a good path alone is not enough.
    EXPECT_EQ(pdf_save(7, path("x.pdf").c_str()), 1);
}

TEST_F(PdfDoc, NamedPageSizesApplyToTheCurrentAndLaterPages)
{
    const int32_t d = pdf_new(0);
    EXPECT_EQ(pdf_set_pagesize(d, "A6"), 1);
    ASSERT_EQ(pdf_set_pagesize(d, "a3"), 0);
    // The page added here starts as A3 too. The Letter call that follows changes only this second
    // page, which is why the first still reads back as A3.
    ASSERT_EQ(pdf_add_newpage(d), 0);
    ASSERT_EQ(pdf_set_pagesize(d, "Letter"), 0);
    ASSERT_EQ(pdf_save(d, path("sizes.pdf").c_str()), 0);
    const std::string f = path("sizes.pdf");
    EXPECT_EQ(pdf_info(f, "Pages"), "2");
    EXPECT_EQ(pdf_info(f, "Page    1 size", "-f 1 -l 2"), "841.89 x 1190.55 pts (A3)");
    EXPECT_EQ(pdf_info(f, "Page    2 size", "-f 1 -l 2"), "612 x 792 pts (letter)");
    // The document's height follows its current page, not its first.
    EXPECT_EQ(pdf_doc_get(d)->page_height, 792);
}

TEST_F(PdfDoc, FiftySlotsReusedAndClosedByLevel)
{
    // Slots are handed out from the lowest up, and the argument is the level that pdf_closeall
    // later selects by: even slots get level 0, odd ones level 1.
    for (int32_t i = 0; i < PDF_DOC_SLOTS; ++i) ASSERT_EQ(pdf_new(i % 2), i);
    EXPECT_EQ(pdf_new(0), -1);
    EXPECT_EQ(pdf_close(2), 0);
    EXPECT_EQ(pdf_close(2), 0);  // an empty slot
    EXPECT_EQ(pdf_close(50), 1);
    EXPECT_EQ(pdf_close(-1), 1);
    // The freed slot 2 is filled again, now at level 1, so pdf_closeall(1) must take it along with
    // the odd slots. That leaves 0, 4, 6 and so on up to 48.
    EXPECT_EQ(pdf_new(1), 2);
    EXPECT_EQ(pdf_closeall(1), 0);
    for (int32_t i = 0; i < PDF_DOC_SLOTS; ++i) EXPECT_EQ(pdf_doc_get(i) != nullptr, i % 2 == 0 && i != 2) << i;
    EXPECT_EQ(pdf_clear(0), 0);
    EXPECT_EQ(pdf_doc_get(0), nullptr);
}

TEST_F(PdfDoc, MarginsAndLineSpacingAreKeptInsideThePage)
{
    const int32_t d = pdf_new(0);
    pdf_doc* doc = pdf_doc_get(d);
    // A left margin of 600 is wider than the 595.276 point page and is not taken, so the margin
    // reads 36, while the right margin of 20 in the same call is.
    pdf_set_margins(d, 600, 10, 20, 30);
    EXPECT_EQ(doc->margin_left, 36);
    EXPECT_EQ(doc->margin_right, 20);
    // Left and right together would take 600 of 595.276 points, so the right margin becomes 0; a
    // bottom margin of 900 exceeds the height of 841.89 and becomes 0 as well.
    pdf_set_margins(d, 300, 10, 300, 900);
    EXPECT_EQ(doc->margin_right, 0);
    EXPECT_EQ(doc->margin_bottom, 0);
    pdf_set_linespace(d, 0);
    EXPECT_EQ(doc->line_spacing, 2);
    EXPECT_DOUBLE_EQ(doc->line_advance, doc->line_height + 2);
    // Too large a position is cut to 14400 and still reported as success, whereas a negative one
    // is refused.
    EXPECT_EQ(pdf_moveto(d, 10, 20000), 0);
    EXPECT_EQ(doc->cursor_y, 14400);
    EXPECT_EQ(pdf_moveto(d, -1, 0), 1);
    EXPECT_EQ(pdf_set_halignment(d, "Justified"), 0);
    EXPECT_EQ(doc->alignment, 3);
    EXPECT_EQ(pdf_set_halignment(d, "middle"), 1);
}

TEST_F(PdfDoc, ALineBreakOnTheLastLineStartsAPageInTheBackground)
{
    const int32_t d = pdf_new(0);
    pdf_doc* doc = pdf_doc_get(d);
    ASSERT_EQ(pdf_set_bgcolor(d, 0, 0, 255), 0);
    // The cursor is measured from the top of the page. This puts it at 804.89, one point above the
    // bottom margin at 805.89, so no further line fits and the break must open a page.
    ASSERT_EQ(pdf_moveto(d, 100, 841.89 - 36 - 1), 0);
    ASSERT_EQ(pdf_add_linebreak(d), 0);
    EXPECT_EQ(doc->pages.size(), 2u);
    EXPECT_EQ(doc->cursor_x, 36);
    EXPECT_EQ(doc->cursor_y, 36);
    ASSERT_EQ(pdf_save(d, path("blue.pdf").c_str()), 0);
    // Both pages are painted blue: a pixel of each, rendered.
    for (int page : {1, 2}) {
        const std::string n = std::to_string(page);
        // At 4 dots per inch the page is only some 33 by 47 pixels. A binary PPM ends in its pixel
        // data, three bytes each, so the last three bytes are the bottom right pixel, which lies
        // in the margin where only the background can paint.
        const std::string ppm = pdf_tool_output("pdftoppm -r 4 -f " + n + " -l " + n + " '" + path("blue.pdf") + "'");
        ASSERT_GT(ppm.size(), 3u) << page;
        const std::string pixel = ppm.substr(ppm.size() - 3);
        // The explicit length is needed because the expected bytes begin with zeros, which would
        // otherwise end the string at once.
        EXPECT_EQ(pixel, std::string("\x00\x00\xff", 3)) << page;
    }
}

TEST_F(PdfDoc, FontsStylesSizesAndMetrics)
{
    const int32_t d = pdf_new(0);
    pdf_doc* doc = pdf_doc_get(d);
    // The line height is the sum of the three values below it: 8.616 + 2.484 + 2.772 = 13.872.
    EXPECT_NEAR(doc->line_height, 13.872, 1e-9);
    EXPECT_NEAR(doc->ascent, 8.616, 1e-9);
    EXPECT_NEAR(doc->descent, 2.484, 1e-9);
    EXPECT_NEAR(doc->gap, 2.772, 1e-9);
    ASSERT_EQ(pdf_set_font(d, "helvetica", "bolditalic"), 0);
    EXPECT_STREQ(HPDF_Font_GetFontName(doc->font), "Helvetica-BoldOblique");
    EXPECT_EQ(doc->style, 7);
    // Neither an unknown style nor an unknown family may disturb the font already set; the style
    // is read again after both to show it.
    EXPECT_EQ(pdf_set_font(d, "Helvetica", "Heavy"), 1);
    EXPECT_EQ(pdf_set_font(d, "No Such Family", nullptr), 1);
    EXPECT_EQ(doc->style, 7);
    struct {
        double asked, got;
        int rc;
    } sizes[] = {{-1, 7, 1}, {0.5, 1, 0}, {1000, 600, 0}, {12, 12, 0}};
    // 7 is a size that no accepted row gives, so the first row shows that a refused size leaves
    // the old one. The others are brought into range instead: 0.5 becomes 1 and 1000 becomes 600.
    doc->font_size = 7;
    for (const auto& s : sizes) {
        EXPECT_EQ(pdf_set_fontsize(d, s.asked), s.rc) << s.asked;
        EXPECT_EQ(doc->font_size, s.got) << s.asked;
    }
    EXPECT_EQ(pdf_std_font_index("times roman", 3), 12);
    EXPECT_EQ(pdf_std_font_index("ZapfDingbats", 2), 13);
    EXPECT_EQ(pdf_std_font_index("Arial", 0), -1);
}

// Synthetic styles as the writer's content shows them (uncompressed):
// bold is filled-then-stroked text a thirtieth of the size wide in the
// fill colour, italic a text matrix slanted by tan 12 degrees.
TEST_F(PdfDoc, SyntheticBoldAndItalicAreDrawnByTheTextOutput)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    ASSERT_NE(pdf, nullptr);
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetFontAndSize(page, HPDF_GetFont(pdf, "Helvetica", nullptr), 15);
    // Red differs from the default black stroke, so "1 0 0 RG" can appear in the content only if
    // bold text sets the stroke colour itself.
    HPDF_Page_SetRGBFill(page, 1, 0, 0);
    HPDF_Page_BeginText(page);
    EXPECT_EQ(pdfw_text_out(page, 10, 20, "plain", 0, 0), 0u);
    // Drawn right after "plain" at the same x, so the move written is the difference, 0 and 60 -
    // 20 = 40, not the position.
    EXPECT_EQ(pdfw_text_out(page, 10, 60, "again", 0, 0), 0u);
    EXPECT_EQ(pdfw_text_out(page, 10, 40, "both", 3, 0), 0u);
    HPDF_Page_EndText(page);
    EXPECT_EQ(HPDF_Page_GetLineWidth(page), 1);  // restored
    const std::string file = path("styles.pdf");
    ASSERT_EQ(HPDF_SaveToFile(pdf, file.c_str()), 0u);
    HPDF_Free(pdf);
    const std::string bytes = read_whole_file(file);
    // Upright text is placed by a move from where the text object stands.
    EXPECT_NE(bytes.find("10 20 Td\012(plain) Tj"), std::string::npos);
    EXPECT_NE(bytes.find("0 40 Td\012(again) Tj"), std::string::npos);
    // 0.21256 is the tangent of 12 degrees. The matrix carries the absolute position 10 40, unlike
    // the relative moves of upright text.
    EXPECT_NE(bytes.find("1 0 0.21256 1 10 40 Tm"), std::string::npos);
    EXPECT_NE(bytes.find("2 Tr"), std::string::npos);
    // A thirtieth of the font size 15 is 0.5.
    EXPECT_NE(bytes.find("0.5 w"), std::string::npos);
    EXPECT_NE(bytes.find("1 0 0 RG"), std::string::npos);
    EXPECT_NE(bytes.find("0 Tr"), std::string::npos);
    // The order is by place on the page, not by drawing: PDF heights grow upward, so 60 comes
    // before 40 and 20.
    EXPECT_EQ(pdf_text(file), "again\nboth\nplain\n\n\f");  // top down
}

TEST_F(PdfDoc, TextFitsAtWordsElseByPrefix)
{
    const int32_t d = pdf_new(0);
    const double abc = pdf_text_width(d, "abc ");
    // The result counts the blank after the word, 4 for "abc ", so the next line can start at
    // "def". The one extra point is too little for the "d".
    EXPECT_EQ(pdf_text_fit(d, "abc def", abc + 1), 4);
    EXPECT_EQ(pdf_text_fit(d, "abcdef", pdf_text_width(d, "abc") + 0.1), 3);
    // Zero means that not even one character fits, so a caller that loops over the rest of a text
    // must not wait for progress here.
    EXPECT_EQ(pdf_text_fit(d, "abcdef", 0.1), 0);
    EXPECT_EQ(pdf_text_fit(d, "", 100), 0);
}

// A paragraph of runs in several fonts, added to a document and read back.
TEST_F(PdfDoc, StyleTagsSetTheRunsFontsAndRefuseWhatIsOutsideTheirForm)
{
    const int32_t p = pdf_paragraph_new();
    struct {
        const char* s;
        int rc;
    } strings[] = {
        {"Hello", 1},
        {"", 0},
        {"<%%>Hello ", 0},
        {"<%fname:Times,fstyle:2,fsize:14,fcolor:255 0 0,%>Warning ", 0},
        {"<%fname:Courier,fstyle:6,%>oblique ", 0},
        {"<%fsize:10.5,>small ", 0},
        {"<%fname:No Such Family,%>x", 1},
        {"<%fsize:14", 1},               // no ">"
        {"<%fsize:14>x", 1},             // no ","
        {"<%fcolor:255 0,%>x", 1},       // one blank
        {"<%fcolor:255,%>x", 1},
    };
    for (const auto& s : strings) EXPECT_EQ(pdf_paragraph_add_string(p, s.s), s.rc) << s.s;
    // Five strings were accepted but the empty one adds no run, and the refused ones leave nothing
    // behind. Runs 0 to 3 are therefore "Hello ", "Warning ", "oblique " and "small ".
    ASSERT_EQ(pdf_store_paragraph_run_count(p), 4);
    pdf_store_font_style r;
    ASSERT_EQ(pdf_store_run_get(p, 1, &r), 0);
    EXPECT_EQ(r.font_name, "Times-Bold");
    EXPECT_EQ(r.font_kind, 0);
    EXPECT_EQ(r.font_size, 14);
    EXPECT_EQ(r.style, 2);
    EXPECT_EQ(r.color[0], 255);
    EXPECT_EQ(r.color[1], 0);
    EXPECT_STREQ(pdf_store_run_text(p, 1), "Warning ");
    ASSERT_EQ(pdf_store_run_get(p, 2, &r), 0);
    EXPECT_EQ(r.font_name, "Courier-BoldOblique");
    ASSERT_EQ(pdf_store_run_get(p, 3, &r), 0);
    // A tag that names no family leaves the kind at -1, and its size of 10.5 is stored as the
    // whole number 10. The empty tag of run 0 is marked differently, with PDF_FONT_CONTINUE.
    EXPECT_EQ(r.font_kind, -1);
    EXPECT_EQ(r.font_size, 10);
    ASSERT_EQ(pdf_store_run_get(p, 0, &r), 0);
    EXPECT_EQ(r.font_kind, PDF_FONT_CONTINUE);

    const int32_t d = pdf_new(0);
    ASSERT_EQ(pdf_add_paragraph(d, p), 0);
    ASSERT_EQ(pdf_save(d, path("tags.pdf").c_str()), 0);
    EXPECT_EQ(pdf_text(path("tags.pdf")), "Hello Warning oblique small\n\n\f");
    const std::string fonts = pdf_tool_output("pdffonts '" + path("tags.pdf") + "'");
    EXPECT_NE(fonts.find("Times-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Courier-BoldOblique "), std::string::npos) << fonts;
}

TEST_F(PdfDoc, TrueTypeFontIsEmbeddedAndItsTextReadsBack)
{
    const int32_t d = pdf_new(0);
    ASSERT_EQ(pdf_set_font(d, "DejaVu Sans", nullptr), 0);
    const int32_t p = pdf_paragraph_new();
    ASSERT_EQ(pdf_paragraph_add_string(p, "<%%>caf\xC3\xA9"), 0);
    // This paragraph sets no font of its own and takes the document's, which is where the Book
    // face in the font list comes from; the second paragraph asks for Bold.
    ASSERT_EQ(pdf_add_paragraph(d, p), 0);
    const int32_t q = pdf_paragraph_new();
    ASSERT_EQ(pdf_paragraph_set_font(q, "DejaVu Sans", "Bold"), 0);
    // The literal is split before "e" because a hexadecimal escape takes every hex digit after it,
    // and "e" is one.
    ASSERT_EQ(pdf_paragraph_add_string(q, "<%%>Gr\xC3\xBC\xC3\x9F" "e"), 0);
    ASSERT_EQ(pdf_add_paragraph(d, q), 0);
    ASSERT_EQ(pdf_save(d, path("ttf.pdf").c_str()), 0);
    EXPECT_EQ(pdf_text(path("ttf.pdf")), "caf\xC3\xA9\nGr\xC3\xBC\xC3\x9F" "e\n\n\f");
    const std::string fonts = pdf_tool_output("pdffonts '" + path("ttf.pdf") + "'");
    EXPECT_NE(fonts.find("DejaVuSans,Book"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
    EXPECT_EQ(pdf_info(path("ttf.pdf"), "PDF version"), "1.6");
}

TEST_F(PdfDoc, JustifiedParagraphFlowsOntoANewPageAtTheTopMargin)
{
    const int32_t d = pdf_new(0);
    ASSERT_EQ(pdf_set_halignment(d, "justified"), 0);
    const int32_t p = pdf_paragraph_new();
    std::string words, expect;
    for (int i = 1; i <= 900; ++i) {
        const std::string w = "w" + std::to_string(i);
        words += w + " ";
    }
    ASSERT_EQ(pdf_paragraph_add_string(p, ("<%%>" + words).c_str()), 0);
    ASSERT_EQ(pdf_add_paragraph(d, p), 0);
    ASSERT_EQ(pdf_save(d, path("flow.pdf").c_str()), 0);
    EXPECT_EQ(pdf_info(path("flow.pdf"), "Pages"), "2");
    // Every word, in order, across both pages.
    std::string text = pdf_text(path("flow.pdf"));
    std::string got;
    // Line and page breaks fall wherever the layout put them, so they become blanks and runs of
    // blanks are then squeezed to one. A single blank stays at the end, as in the words
    // themselves.
    for (char& c : text) got += (c == '\n' || c == '\f') ? ' ' : c;
    std::string squeezed;
    for (char c : got)
        if (!(c == ' ' && (squeezed.empty() || squeezed.back() == ' '))) squeezed += c;
    EXPECT_EQ(squeezed, words);
    // The second page's first line lies at the top margin.
    const std::string box = pdf_tool_output("pdftotext -q -f 2 -l 2 -bbox '" + path("flow.pdf") + "' -");
    // The first yMin belongs to the first word listed on page 2. The 6 skips the attribute's name
    // and opening quote, and stod stops at the closing one.
    const size_t at = box.find("yMin=\"");
    ASSERT_NE(at, std::string::npos);
    const double ymin = std::stod(box.substr(at + 6));
    EXPECT_GT(ymin, 36);
    EXPECT_LT(ymin, 36 + 13.872);
}

TEST_F(PdfDoc, ARunLongerThanTheLineLimitIsBrokenThere)
{
    const int32_t d = pdf_new(0);
    ASSERT_EQ(pdf_page_set_width(d, 14400), 0);
    const int32_t p = pdf_paragraph_new();
    ASSERT_EQ(pdf_paragraph_set_fontsize(p, 1), 0);
    // At size 1 the 5000 letters need far less than the 14000 points offered, so width forces no
    // break and only the limit on a line's length can. Three lines of equal height mean that limit
    // lies between 1667 and 2499 characters.
    ASSERT_EQ(pdf_paragraph_add_string(p, ("<%%>" + std::string(5000, 'x')).c_str()), 0);
    double one = 0, all = 0;
    ASSERT_EQ(pdf_paragraph_line_height(d, p, 0, 1, &one, 14000), 0);
    ASSERT_EQ(pdf_paragraph_height(d, p, 0, &all, 14000), 0);
    EXPECT_GT(one, 0);
    EXPECT_DOUBLE_EQ(all, 3 * one);
    ASSERT_EQ(pdf_add_paragraph(d, p), 0);
    ASSERT_EQ(pdf_save(d, path("long.pdf").c_str()), 0);
    std::string text = pdf_text(path("long.pdf"));
    size_t xs = 0;
    for (char c : text) xs += c == 'x';
    EXPECT_EQ(xs, 5000u);
}

TEST_F(PdfDoc, ImagesAreShrunkToThePrintableArea)
{
    const int32_t d = pdf_new(0);
    pdf_doc* doc = pdf_doc_get(d);
    write_png(path("wide.PNG"), 1000, 500);
    write_png(path("tall.png"), 100, 2000);
    write_png(path("small.png"), 50, 20);
    ASSERT_EQ(pdf_add_image(d, path("wide.PNG").c_str(), -1, -1), 0);
    const double pw = 595.276 - 72;
    // The 1000 by 500 image is scaled to the printable width of 523.276, keeping its proportions,
    // so it is 261.638 high. The cursor then stands one line advance below it.
    EXPECT_NEAR(doc->cursor_y, 36 + pw / 2 + doc->line_advance, 1e-9);
    // The printable height is 841.89 - 72 = 769.89, so 2000 is scaled to that and the width to
    // about 38.5. This cannot fit under the first image, hence a second page, and filling it opens
    // the third.
    ASSERT_EQ(pdf_add_image(d, path("tall.png").c_str(), -1, -1), 0);
    // Put at the top of a new page, which it fills to the bottom margin:
    // the cursor goes on at the top of the next one.
    EXPECT_EQ(doc->pages.size(), 3u);
    EXPECT_NEAR(doc->cursor_y, 36 + doc->line_advance, 1e-9);
    ASSERT_EQ(pdf_add_image(d, path("small.png").c_str(), 30, -1), 0);
    struct {
        const char* name;
    } refused[] = {{"small.gif"}, {"missing.png"}, {"small"}};
    for (const auto& r : refused) EXPECT_EQ(pdf_add_image(d, path(r.name).c_str(), -1, -1), 1) << r.name;
    ASSERT_EQ(pdf_save(d, path("img.pdf").c_str()), 0);
    const std::string list = pdf_tool_output("pdfimages -list '" + path("img.pdf") + "'");
    // The list gives the pixels stored in the file, so shrinking affects only the drawn size and
    // the image data keeps its full resolution.
    EXPECT_NE(list.find(" 1000   500 "), std::string::npos) << list;
    EXPECT_NE(list.find(" 100  2000 "), std::string::npos) << list;
}

TEST_F(PdfDoc, ParagraphHandlesAndSettersAreChecked)
{
    EXPECT_EQ(pdf_paragraph_add_string(5000, "<%%>x"), 1);
    EXPECT_EQ(pdf_paragraph_release(5000), 1);
    const int32_t p = pdf_paragraph_new();
    EXPECT_EQ(pdf_paragraph_set_halignment(p, "stretch"), 0);
    EXPECT_EQ(pdf_paragraph_set_halignment(p, "up"), 1);
    // Out-of-range numbers are accepted and brought into range, -5 to 0 and the font size 1000 to
    // 600, while unknown names are refused. The result code alone therefore does not tell that a
    // value was kept as given.
    EXPECT_EQ(pdf_paragraph_set_leftIndent(p, -5), 0);
    EXPECT_EQ(pdf_paragraph_set_fontsize(p, 1000), 0);
    // The slanted faces of Times are called Italic; Oblique belongs to Helvetica and Courier.
    EXPECT_EQ(pdf_paragraph_set_font(p, "Times", "Oblique"), 1);
    pdf_store_paragraph_attrs a;
    pdf_store_paragraph_get(p, &a);
    EXPECT_EQ(a.halign, 4);
    EXPECT_EQ(a.left_indent, 0);
    EXPECT_EQ(a.font_size, 600);
    const int32_t d = pdf_new(0);
    EXPECT_EQ(pdf_add_paragraph(d, p), 0);  // no runs: nothing drawn
    EXPECT_EQ(pdf_add_paragraph(d, 4000), 1);
    // -1 stands for all paragraphs, so p is gone without being named.
    EXPECT_EQ(pdf_paragraph_release(-1), 0);
    EXPECT_FALSE(pdf_store_paragraph_exists(p));
}

}  // namespace
