// The UTF-8 encoders of the PDF writer: the two CID maps, registration,
// and text in an embedded TrueType font read back from the file.
#include <gtest/gtest.h>

#include <string>

#include "bridges/pdf/pdf_utf8.h"
#include "pdf_readback.h"
#include "support/temp_files.h"

namespace {

// Both maps are checked at the edges of their ranges. CID 0 is the answer for a code point that a
// map does not hold, surrogates included.
TEST(PdfUtf8, CodePointsMapToTheCidsOfEachMap)
{
    // The modern map keeps values below 0xD800, moves 0xE000 to 0xFFFF down by 0x800 to close the
    // surrogate gap, and puts 0x1F000 to 0x1F7FF in the 0x800 places this frees at the top:
    // 0x1F600 - 0x1F000 + 0xF800 = 0xFE00. In the ancient map 0xD7FF drops by 0x7000 and 0xE000 by
    // 0x7800, so they end up adjacent at 0x67FF and 0x6800.
    struct {
        uint32_t cp;
        uint16_t modern, ancient;
    } cases[] = {
        {0x41, 0x41, 0x41},        {0xD7FF, 0xD7FF, 0x67FF}, {0xD800, 0, 0},     {0xE000, 0xD800, 0x6800},
        {0xFFFF, 0xF7FF, 0x87FF},  {0x3000, 0x3000, 0},      {0x4E00, 0x4E00, 0}, {0x10000, 0, 0x8800},
        {0x12000, 0, 0xA000},      {0x13000, 0, 0xA800},     {0x16800, 0, 0xB000}, {0x1D000, 0, 0xB800},
        {0x1F000, 0xF800, 0xC800}, {0x1F600, 0xFE00, 0xCE00}, {0x1F7FF, 0xFFFF, 0xCFFF}, {0x1F800, 0, 0},
        {0x10FFFF, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pdf_utf8_modern_cid(nullptr, c.cp), c.modern) << std::hex << c.cp;
        EXPECT_EQ(pdf_utf8_ancient_cid(nullptr, c.cp), c.ancient) << std::hex << c.cp;
    }
}

TEST(PdfUtf8, RegistrationRefusesANonDocumentAndASecondTime)
{
    EXPECT_EQ(pdf_use_utf8_encoders(nullptr), 0x1025u);
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    ASSERT_NE(pdf, nullptr);
    // The count is compared with its own earlier value, so the test does not depend on how many
    // encoders a new document starts with.
    const HPDF_UINT before = pdf->encoder_list->count;
    EXPECT_EQ(pdf_use_utf8_encoders(pdf), 0u);
    EXPECT_EQ(pdf->encoder_list->count, before + 2);
    EXPECT_NE(HPDF_GetEncoder(pdf, PDF_UTF8_MODERN), nullptr);
    EXPECT_NE(HPDF_GetEncoder(pdf, PDF_UTF8_ANCIENT), nullptr);
    EXPECT_EQ(pdf->pdf_version, HPDF_VER_16);
    // A repeated registration has its own error code, and the unchanged count below shows that
    // neither encoder was added again.
    EXPECT_EQ(pdf_use_utf8_encoders(pdf), 0x100Eu);
    EXPECT_EQ(pdf->encoder_list->count, before + 2);
    HPDF_Free(pdf);
}

// Text through "Modern-UTF8-H" in DejaVu Sans: the widths the writer
// measures are per character, and the file gives the text back whole,
// characters the map moves (U+E000 and above) included.
TEST(PdfUtf8, TrueTypeTextReadsBack)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    ASSERT_NE(pdf, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    ASSERT_EQ(pdf_use_utf8_encoders(pdf), 0u);
    const char* name = HPDF_LoadTTFontFromFile(pdf, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", HPDF_TRUE);
    ASSERT_NE(name, nullptr);
    HPDF_Font font = pdf_utf8_get_font(pdf, name, PDF_UTF8_MODERN);
    ASSERT_NE(font, nullptr);
    // Asking again for the same name and encoder gives back the same font object.
    EXPECT_EQ(pdf_utf8_get_font(pdf, name, PDF_UTF8_MODERN), font);

    // These are 21 bytes but 14 characters: the three accented letters take two bytes each, the
    // ligature and the euro sign three each. The ligature, U+FB01, is the one the modern map
    // moves, to 0xF301.
    const std::string text = "café Grüße \xEF\xAC\x81 \xE2\x82\xAC";  // the fi ligature, the euro sign
    const HPDF_TextWidth tw = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                                                  static_cast<HPDF_UINT>(text.size()));
    EXPECT_EQ(tw.numchars, 14u);
    EXPECT_EQ(tw.numspace, 3u);
    const HPDF_TextWidth e = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>("e"), 1);
    const HPDF_TextWidth eacute = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>("\xC3\xA9"), 2);
    EXPECT_EQ(eacute.numchars, 1u);
    // The accented letter is as wide as the plain one in this font, so a measure taken per byte
    // would show up here.
    EXPECT_EQ(eacute.width, e.width);

    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetFontAndSize(page, font, 14);
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, 50, 700, text.c_str());
    HPDF_Page_EndText(page);
    const std::string path = temp_path("utf8.pdf");
    ASSERT_EQ(HPDF_SaveToFile(pdf, path.c_str()), 0u);
    HPDF_Free(pdf);

    EXPECT_EQ(pdf_info(path, "PDF version"), "1.6");
    // The extracted text carries two newlines and a form feed after the page's single line.
    EXPECT_EQ(pdf_text(path), text + "\n\n\f");
    remove(path.c_str());
}

}  // namespace
