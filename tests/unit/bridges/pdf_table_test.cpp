// The PDF builder's tables: the limits and checks of their setters, and
// their layout into documents, read back with pdftotext and pdfimages.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "bridges/pdf/pdf_doc.h"
#include "bridges/pdf/pdf_paragraph.h"
#include "bridges/pdf/pdf_store.h"
#include "bridges/pdf/pdf_store_table.h"
#include "bridges/pdf/pdf_table.h"
#include "pdf_readback.h"
#include "support/temp_files.h"

namespace {

// Builds tables through the checked pdf_table calls, then looks at the result in two ways: in the
// store, where pdf_add_table leaves the computed position and width, and in the saved file, read
// back with outside tools. The document and the store are shared state, so both are reset around
// every test. GoogleTest makes a new fixture object for each test, which gives each its own
// scratch_dir for the files.
class PdfTable : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        pdf_init();
        pdf_store_paragraph_release(-1);
        pdf_store_table_release(-1);
    }
    std::string path(const char* name) const { return dir.path() + "/" + name; }
    scratch_dir dir{"pdft"};
};

// Writes an 8-bit grey image. It returns void because ASSERT_NE needs that, and a failed open
// leaves only this helper, not the calling test.
void grey_png(const std::string& path, int w, int h)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One byte per pixel, so a row is w bytes. The same row serves for all h lines.
    std::vector<png_byte> row(static_cast<size_t>(w), 90);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

// The words of a text, blanks and line ends squeezed to single blanks.
std::string words_of(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const char b = (c == '\n' || c == '\f') ? ' ' : c;
        // A blank is dropped at the start and after another blank, so "a\n\n b\f" becomes "a b"
        // plus one blank.
        if (!(b == ' ' && (out.empty() || out.back() == ' '))) out += b;
    }
    // At most one blank can be left at the end, so removing one is enough.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Row and column count from 1 as in the setters, and are lowered by one for the getter.
pdf_store_cell_info table_cell(int32_t t, int32_t row, int32_t col)
{
    pdf_store_cell_info c;
    EXPECT_EQ(pdf_store_cell_get(t, row - 1, col - 1, &c), 0);
    return c;
}

TEST_F(PdfTable, SizesAndTheFitOfTablesToAFill)
{
    // Too few or too many rows give -2 and too many columns -3, negative so that they differ from
    // any handle.
    EXPECT_EQ(pdf_table_new(0, 1), -2);
    EXPECT_EQ(pdf_table_new(65536, 1), -2);
    EXPECT_EQ(pdf_table_new(1, 51), -3);
    const int32_t t = pdf_table_new(3, 2);
    ASSERT_EQ(t, 0);
    int32_t rows = 0, cols = 0;
    EXPECT_EQ(pdf_table_fit(t, 3, 2, &rows, &cols), t);
    // Each dimension becomes the larger of the old and the wanted one: 3 by 2 fitted to 2 by 4 is
    // 3 by 4, so no row is lost.
    EXPECT_EQ(pdf_table_fit(t, 2, 4, &rows, &cols), t);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(pdf_table_fit(t, 2, 51, &rows, &cols), -3);
    // Handle 0 is still in use, so the new table gets 1. The size outputs may be null.
    EXPECT_EQ(pdf_table_fit(-1, 4, 4, nullptr, nullptr), 1);  // a new table
    EXPECT_EQ(pdf_table_release(500), 1);
    EXPECT_EQ(pdf_table_release(t), 0);
    EXPECT_FALSE(pdf_store_table_exists(t));
}

TEST_F(PdfTable, SettersCheckTheirValues)
{
    const int32_t t = pdf_table_new(3, 3);
    struct {
        double a, b, c;
        // The sums are 0.9, 1, 1.0015 and 1.003. A small excess over 1 is tolerated, and the last
        // two cases enclose the limit.
        int rc;
    } widths[] = {{.3, .3, .3, 1}, {.3, .3, .4, 0}, {.3, .3, .4015, 0}, {.3, .3, .403, 1}};
    for (const auto& w : widths) {
        const double v[] = {w.a, w.b, w.c};
        EXPECT_EQ(pdf_table_set_columnwidths(t, 3, v), w.rc) << w.c;
    }
    const double two[] = {.5, .5};
    EXPECT_EQ(pdf_table_set_columnwidths(t, 2, two), 1);
    EXPECT_EQ(pdf_table_set_widthpercent(t, 0), 1);
    // Too large a fraction is accepted and cut to 1, while the 0 above is refused.
    EXPECT_EQ(pdf_table_set_widthpercent(t, 1.5), 0);
    pdf_store_table_info info;
    pdf_store_table_get(t, &info);
    EXPECT_EQ(info.width_fraction, 1);
    EXPECT_EQ(pdf_table_set_totalwidth(t, 0), 1);
    EXPECT_EQ(pdf_table_set_halignment(t, "Center"), 0);
    EXPECT_EQ(pdf_table_set_halignment(t, "justified"), 1);
    // Stored as 0, since the store uses negative indentations as markers for centre and right. It
    // also replaces the marker left by "Center".
    EXPECT_EQ(pdf_table_set_indentation(t, -4), 0);
    pdf_store_table_get(t, &info);
    EXPECT_EQ(info.indentation, 0);

    EXPECT_EQ(pdf_table_set_cell_borderwidth(t, 2, 1, "top", 3), 0);
    EXPECT_EQ(table_cell(t, 1, 1).border_bottom, 3);
    // A negative margin is raised to 0, while a negative font size below is refused.
    EXPECT_EQ(pdf_table_set_cell_margin(t, 2, 1, "all", -1), 0);
    EXPECT_EQ(table_cell(t, 2, 1).margin_top, 0);
    EXPECT_EQ(pdf_table_set_cell_valignment(t, 1, 1, "MIDDLE"), 0);
    EXPECT_EQ(pdf_table_set_cell_valignment(t, 1, 1, "center"), 1);
    EXPECT_EQ(pdf_table_set_cell_halignment(t, 1, 1, "stretch"), 0);
    EXPECT_EQ(pdf_table_set_cell_fontsize(t, 1, 1, -1), 1);
    // Family and style are joined to one font name, and the style is also kept as a number, 3 for
    // bold.
    EXPECT_EQ(pdf_table_set_cell_font(t, 1, 1, "Courier", "Bold"), 0);
    pdf_store_cell_font_info f;
    pdf_store_cell_font(t, 0, 0, &f);
    EXPECT_EQ(f.font_name, "Courier-Bold");
    EXPECT_EQ(f.style, 3);

    EXPECT_EQ(pdf_table_set_cell_colspan(t, 1, 2, 3), 1);  // past the last column
    EXPECT_EQ(pdf_table_set_cell_colspan(t, 1, 2, 1), 0);
    EXPECT_EQ(table_cell(t, 1, 3).colspan, 1);
    // Rows 2 to 4 of three. The 2 by 2 block below ends exactly at (3, 3) and fits.
    EXPECT_EQ(pdf_table_set_cell_rowspan(t, 2, 2, 3), 1);
    EXPECT_EQ(pdf_table_set_cell_span(t, 2, 2, 2, 2), 0);
    EXPECT_EQ(table_cell(t, 3, 3).rowspan, 0);

    grey_png(path("i.png"), 4, 4);
    EXPECT_EQ(pdf_table_set_cell_image(t, 1, 1, path("i.gif").c_str()), 1);
    EXPECT_EQ(pdf_table_set_cell_image(t, 1, 1, path("none.png").c_str()), 1);
    EXPECT_EQ(pdf_table_set_cell_image(t, 1, 1, path("i.png").c_str()), 0);
    EXPECT_EQ(table_cell(t, 1, 1).content_type, PDF_CELL_IMAGE);
}

TEST_F(PdfTable, ATableMayNotBeItsOwnCell)
{
    const int32_t a = pdf_table_new(2, 2), b = pdf_table_new(1, 1), c = pdf_table_new(1, 1);
    EXPECT_EQ(pdf_table_set_cell_table(a, 1, 1, a), 1);
    ASSERT_EQ(pdf_table_set_cell_table(a, 1, 1, b), 0);
    ASSERT_EQ(pdf_table_set_cell_table(b, 1, 1, c), 0);
    // The ring would run over two levels, c in b in a, so looking only at the direct parent of c
    // would miss it.
    EXPECT_EQ(pdf_table_set_cell_table(c, 1, 1, a), 1);
    EXPECT_EQ(pdf_table_set_cell_table(a, 1, 2, 500), 1);
}

TEST_F(PdfTable, CellsAreLaidOutAndReadBackInOrder)
{
    const int32_t d = pdf_new(0);
    const int32_t t = pdf_table_new(2, 3);
    const char* texts[2][3] = {{"north", "east", "south"}, {"west", "up", "down"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) ASSERT_EQ(pdf_table_set_cell_string(t, r, c, texts[r - 1][c - 1]), 0);
    const int32_t p = pdf_paragraph_new();
    pdf_paragraph_add_string(p, "<%%>para");
    // The paragraph takes the place of the string "up" in this cell, so the text read back has
    // "para" there.
    ASSERT_EQ(pdf_table_set_cell_paragraph(t, 2, 2, p), 0);
    ASSERT_EQ(pdf_table_set_widthpercent(t, 0.5), 0);
    ASSERT_EQ(pdf_table_set_halignment(t, "right"), 0);
    ASSERT_EQ(pdf_add_table(d, t), 0);
    pdf_store_table_info info;
    // Read only after pdf_add_table, because width and position are worked out when the table is
    // placed on the page.
    pdf_store_table_get(t, &info);
    // Page width less a margin of 36 on both sides, 523.276. Half of it is 261.638, so a
    // right-aligned table starts at 297.638.
    const double pw = 595.276 - 72;
    EXPECT_NEAR(info.width, pw / 2, 1e-9);
    EXPECT_NEAR(info.x + info.width, 595.276 - 36, 1e-9);  // ends at the right margin
    // No bottom spacing: one line advance under the table.
    EXPECT_NEAR(pdf_doc_get(d)->cursor_y, info.y + pdf_doc_get(d)->line_advance, 1e-9);
    ASSERT_EQ(pdf_save(d, path("cells.pdf").c_str()), 0);
    // The layout mode of pdftotext keeps the cells of a row on one line, which makes the order
    // that of the rows.
    EXPECT_EQ(words_of(pdf_text_layout(path("cells.pdf"))), "north east south west para down");
    EXPECT_EQ(pdf_add_table(d, 500), 1);
}

// A paragraph cell beside a string cell, both longer than two pages: each
// continues where it stopped, and every word is drawn once.
TEST_F(PdfTable, ParagraphAndStringCellsContinueOnTheNextPieces)
{
    const int32_t d = pdf_new(0);
    const int32_t t = pdf_table_new(1, 2);
    std::string a, b;
    // Numbered words are all different, so a lost or repeated one can be named.
    for (int i = 1; i <= 500; ++i) {
        a += "a" + std::to_string(i) + " ";
        b += "b" + std::to_string(i) + " ";
    }
    ASSERT_EQ(pdf_table_set_cell_string(t, 1, 1, a.c_str()), 0);
    const int32_t p = pdf_paragraph_new();
    ASSERT_EQ(pdf_paragraph_add_string(p, ("<%%>" + b).c_str()), 0);
    ASSERT_EQ(pdf_table_set_cell_paragraph(t, 1, 2, p), 0);
    ASSERT_EQ(pdf_add_table(d, t), 0);
    ASSERT_EQ(pdf_save(d, path("two.pdf").c_str()), 0);
    // Without a "Pages" line pdf_info returns an empty string and std::stoi throws, which
    // GoogleTest reports as a failure.
    EXPECT_GE(std::stoi(pdf_info(path("two.pdf"), "Pages")), 2);
    // The blanks at both ends let the first and last word be searched like the others. With a
    // blank on each side, " a1 " is not found inside "a10".
    const std::string text = " " + words_of(pdf_text(path("two.pdf"))) + " ";
    for (int i = 1; i <= 500; ++i)
        for (const char* k : {" a", " b"}) {
            const std::string w = k + std::to_string(i) + " ";
            const size_t at = text.find(w);
            ASSERT_NE(at, std::string::npos) << w;
            EXPECT_EQ(text.find(w, at + 1), std::string::npos) << w;
        }
}

TEST_F(PdfTable, AnIndentationPlacesTheTableWhateverItsAlignment)
{
    const int32_t d = pdf_new(0);
    const double pw = 595.276 - 72;
    struct {
        double indentation, fraction, x;
    } cases[] = {
        {50, 0.5, 36 + 50},
        {400, 0.5, 36 + pw / 2},  // at most the free width
    };
    for (const auto& c : cases) {
        const int32_t t = pdf_table_new(1, 1);
        pdf_table_set_cell_string(t, 1, 1, "x");
        pdf_table_set_widthpercent(t, c.fraction);
        // Set before the indentation, which must win: a centred table of this width would start at
        // 36 + 130.819.
        pdf_table_set_halignment(t, "center");
        pdf_table_set_indentation(t, c.indentation);
        pdf_table_set_bottomspacing(t, 20);
        const double before = pdf_doc_get(d)->cursor_y;
        ASSERT_EQ(pdf_add_table(d, t), 0);
        pdf_store_table_info info;
        pdf_store_table_get(t, &info);
        EXPECT_NEAR(info.x, c.x, 1e-9) << c.indentation;
        // The given spacing of 20 takes the place of the line advance used when none is set. y is
        // the lower edge of the table and grows down the page.
        EXPECT_NEAR(pdf_doc_get(d)->cursor_y, info.y + 20, 1e-9);
        EXPECT_GT(info.y, before);
        // Released only after its position has been read, since the values are kept in the store
        // under this handle.
        pdf_table_release(t);
    }
}

TEST_F(PdfTable, ANestedTableTakesItsColumnLessTheMargins)
{
    const int32_t d = pdf_new(0);
    const int32_t outer = pdf_table_new(1, 2), inner = pdf_table_new(1, 1);
    pdf_table_set_cell_string(inner, 1, 1, "inside");
    pdf_table_set_widthpercent(inner, 0.5);
    ASSERT_EQ(pdf_table_set_cell_table(outer, 1, 2, inner), 0);
    pdf_table_set_cell_string(outer, 1, 1, "beside");
    ASSERT_EQ(pdf_add_table(d, outer), 0);
    pdf_store_table_info info;
    pdf_store_table_get(inner, &info);
    // The fraction applies to the room in the cell, not to the page: half of 523.276 is 261.638,
    // less two margins of 2 is 257.638, and half of that is 128.819.
    EXPECT_NEAR(info.width, ((595.276 - 72) / 2 - 4) * 0.5, 1e-9);
    ASSERT_EQ(pdf_save(d, path("nested.pdf").c_str()), 0);
    EXPECT_EQ(words_of(pdf_text(path("nested.pdf"))), "beside inside");
}

TEST_F(PdfTable, ARowTallerThanAPageIsDrawnInPiecesTheImageOnlyOnce)
{
    const int32_t d = pdf_new(0);
    const int32_t t = pdf_table_new(1, 2);
    std::string words;
    for (int i = 1; i <= 600; ++i) words += "word" + std::to_string(i) + " ";
    ASSERT_EQ(pdf_table_set_cell_string(t, 1, 1, words.c_str()), 0);
    grey_png(path("dot.png"), 40, 30);
    ASSERT_EQ(pdf_table_set_cell_image(t, 1, 2, path("dot.png").c_str()), 0);
    ASSERT_EQ(pdf_add_table(d, t), 0);
    ASSERT_EQ(pdf_save(d, path("tall.pdf").c_str()), 0);
    const int pages = std::stoi(pdf_info(path("tall.pdf"), "Pages"));
    EXPECT_GE(pages, 2);
    // The list ends in a blank, which words_of would have removed from the text it is compared
    // with.
    words.pop_back();
    // Comparing the whole text shows that no word is lost, repeated or out of order where the row
    // is cut between pages.
    EXPECT_EQ(words_of(pdf_text(path("tall.pdf"))), words);
    const std::string list = pdf_tool_output("pdfimages -list '" + path("tall.pdf") + "'");
    size_t lines = 0;
    // Adds one for each line end. An image drawn again with the next piece would add a line to the
    // list.
    for (char c : list) lines += c == '\n';
    EXPECT_EQ(lines, 3u) << list;  // the heading, its rule and one image
}

}  // namespace
