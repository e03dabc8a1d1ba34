// The TrueType face registry of the PostScript writer over the fixture
// fonts (tests/fixtures/fonts, made by make-fonts.py there): faces keyed by
// family, bold and italic from their name tables, the plain face standing
// in for a styled one, and a file the converter refuses writing nothing.
#include <gtest/gtest.h>

#include <string>

#include "graph/devices/gdev_outbuf.h"
#include "graph/devices/gdev_ps_ttf.h"

namespace ps_ttf_test {

std::string fonts_dir(const char* sub = "")
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/unit/")) + "/fixtures/fonts" + sub;
}

TEST(PsTtf, RegistryFromFontDirectories)
{
    ps_ttf_registry reg;
    std::string dirs = fonts_dir() + "; " + fonts_dir("/broken");
    EXPECT_EQ(ps_ttf_font(reg, dirs.c_str(), "Test Sans", 0x18, nullptr), "");  // found, no descriptor
    ASSERT_EQ(reg.faces.count("Test Sans:1:1"), 1u);
    EXPECT_EQ(reg.faces["Test Sans:1:1"].path, fonts_dir() + "/basic.ttf");
    EXPECT_EQ(reg.faces.count("Plain:0:0"), 1u);  // Semibold is not bold
    EXPECT_EQ(reg.faces.count("Symbolic:0:0"), 1u);
    EXPECT_EQ(reg.faces.count("Broken Sans:0:0"), 1u);
    EXPECT_EQ(reg.faces.size(), 4u);

    // Refused by the converter: no name, nothing written, not tried again.
    gr_outbuf out;
    EXPECT_EQ(ps_ttf_font(reg, dirs.c_str(), "Broken Sans", 0, &out), "");
    EXPECT_EQ(out.n, 0u);
    EXPECT_TRUE(reg.faces["Broken Sans:0:0"].failed);
    // A styled lookup falls back to the plain face, and to nothing else.
    EXPECT_EQ(ps_ttf_font(reg, dirs.c_str(), "Broken Sans", 0x10, &out), "");
    EXPECT_EQ(reg.faces.count("Broken Sans:1:0"), 0u);
    EXPECT_EQ(ps_ttf_font(reg, dirs.c_str(), "No Such", 0, &out), "");

    ps_ttf_reset(reg);
    EXPECT_TRUE(reg.faces.empty());
    EXPECT_FALSE(reg.scanned);
    EXPECT_EQ(ps_ttf_font(reg, "/nonexistent/dir", "Test Sans", 0x18, nullptr), "");
    EXPECT_TRUE(reg.faces.empty());
}

}  // namespace ps_ttf_test
