// The Type 1 writer and the charstring text: number encoding, charstring
// and eexec encryption, the font program read back by decrypting it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "font/t1_charstring.h"
#include "font/t1_writer.h"

namespace {

// Pairs of digits are read by position, so newlines have to be gone before the call, as wt_split
// sees to. The digits must be upper case: 'A' gives 10, and "D9" gives 13 * 16 + 9 = 217. An odd
// last digit is dropped.
std::vector<uint8_t> wt_unhex(const std::string& hex)
{
    std::vector<uint8_t> b;
    auto val = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) b.push_back((uint8_t)(val(hex[i]) * 16 + val(hex[i + 1])));
    return b;
}

// One routine undoes both layers of encryption: the key is 55665 for the eexec part and 4330 for a
// charstring. The four lead bytes stay in the result, and the callers skip them. With key 55665
// (0xD971) a first plain byte of 0 is stored as 0xD9, the key's high byte.
std::vector<uint8_t> wt_decrypt(const std::vector<uint8_t>& c, uint16_t key)
{
    std::vector<uint8_t> p;
    for (uint8_t b : c) {
        p.push_back((uint8_t)(b ^ (key >> 8)));
        // The next key comes from the encrypted byte, not the plain one, so b must not be replaced
        // before this step. The factor is unsigned because (255 + 65535) * 52845 is about 3.48e9,
        // which a signed int cannot hold; the cast to 16 bits keeps the key modulo 65536.
        key = (uint16_t)((b + key) * 52845u + 22719u);
    }
    return p;
}

// A charstring's decrypted bytes (after lenIV 4) back to operator text.
std::string wt_cs_text(const std::vector<uint8_t>& enc)
{
    // Two-byte operators, 12 followed by a second byte, are keyed as 1200 plus that byte, so 12 16
    // is found under 1216.
    static const std::map<int, const char*> ops = {
        {1, "hstem"},     {3, "vstem"},        {4, "vmoveto"},  {5, "rlineto"},  {6, "hlineto"},
        {7, "vlineto"},   {8, "rrcurveto"},    {9, "closepath"}, {10, "callsubr"}, {11, "return"},
        {13, "hsbw"},     {14, "endchar"},     {21, "rmoveto"}, {22, "hmoveto"}, {30, "vhcurveto"},
        {31, "hvcurveto"}, {1201, "vstem3"},   {1202, "hstem3"}, {1216, "callothersubr"}, {1217, "pop"},
        {1233, "setcurrentpoint"},
    };
    std::vector<uint8_t> b = wt_decrypt(enc, 4330);
    std::string s;
    // An operand or escape takes its further bytes by advancing i inside the body, so the loop's
    // own step lands on the start of the next token.
    for (size_t i = 4; i < b.size(); ++i) {
        int v = b[i];
        std::string tok;
        // The ranges mirror the encoder's: 139 is 0, 32 is -107 and 246 is 107. Two bytes reach
        // further: 250 255 is 3 * 256 + 255 + 108 = 1131, and 254 255 is -1131.
        if (v >= 32 && v <= 246) tok = std::to_string(v - 139);
        else if (v >= 247 && v <= 250) tok = std::to_string((v - 247) * 256 + b[++i] + 108);
        else if (v >= 251 && v <= 254) tok = std::to_string(-(v - 251) * 256 - b[++i] - 108);
        else if (v == 255) {
            // The four bytes are gathered big-endian in an unsigned value, and the sign comes back
            // with the cast: FF FF FB 94 reads as -1132.
            uint32_t u = 0;
            for (int k = 0; k < 4; ++k) u = u << 8 | b[++i];
            tok = std::to_string((int32_t)u);
        } else {
            // An operator not in the table is printed as "?" and its code, so a failed comparison
            // shows which byte was met.
            int code = v == 12 ? 1200 + b[++i] : v;
            auto f = ops.find(code);
            tok = f == ops.end() ? "?" + std::to_string(code) : f->second;
        }
        if (!s.empty()) s += ' ';
        s += tok;
    }
    return s;
}

struct wt_program {
    // clear runs up to and including the eexec line, hexpart is the digits with their newlines
    // removed, and trailer starts at the first run of 64 zeros.
    std::string clear, hexpart, trailer;
    std::vector<uint8_t> plain;  // the decrypted private part
    // The decoded charstring that follows "key N RD " in the private part.
    std::string charstring(const std::string& key) const
    {
        // The private part holds binary charstrings, zero bytes among them, so the string is built
        // from the range and its positions are the same as those in plain.
        std::string p(plain.begin(), plain.end());
        // The space after the key keeps "dup 1" from matching "dup 10", and "/A" from matching a
        // longer glyph name.
        size_t at = p.find(key + " ");
        if (at == std::string::npos) return "<none>";
        at += key.size() + 1;
        // atoi stops at the space after the number. The count is of encrypted bytes and includes
        // the four lead bytes that wt_cs_text skips.
        int n = std::atoi(p.c_str() + at);
        // Adding 3 steps over "RD " to the first binary byte. The end is taken from the count,
        // since a charstring may contain any byte value and no delimiter could be searched for.
        at = p.find("RD ", at) + 3;
        return wt_cs_text(std::vector<uint8_t>(plain.begin() + (long)at, plain.begin() + (long)at + n));
    }
};

wt_program wt_split(const std::string& out)
{
    wt_program r;
    size_t e = out.find("currentfile eexec\n");
    EXPECT_NE(e, std::string::npos);
    // 18 is the length of the searched text with its newline, so the encrypted part begins right
    // after it.
    e += 18;
    r.clear = out.substr(0, e);
    size_t z = out.find(std::string(64, '0'), e);
    EXPECT_NE(z, std::string::npos);
    std::string hex = out.substr(e, z - e);
    r.trailer = out.substr(z);
    // A full line is 64 digits, or 32 bytes. A line is the last when nothing follows its newline,
    // and that one may be shorter.
    size_t pos = 0;
    while (pos < hex.size()) {
        size_t nl = hex.find('\n', pos);
        std::string line = hex.substr(pos, nl - pos);
        if (nl + 1 < hex.size()) EXPECT_EQ(line.size(), 64u) << "a hex line before the last";
        else EXPECT_LE(line.size(), 64u);
        r.hexpart += line;
        pos = nl + 1;
    }
    r.plain = wt_decrypt(wt_unhex(r.hexpart), 55665);
    return r;
}

TEST(T1CsInt, NumberEncoding)
{
    // The values sit on both sides of each change of length: 107 is the last in one byte, 108 the
    // first in two, 1131 the last in two and 1132 the first that needs five. The negative values
    // do the same.
    struct Case {
        int32_t v;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {139}},        {107, {246}},       {-107, {32}},      {108, {247, 0}},
        {1131, {250, 255}}, {-108, {251, 0}},  {-1131, {254, 255}}, {1132, {255, 0, 0, 4, 108}},
        {-1132, {255, 0xFF, 0xFF, 0xFB, 0x94}},
    };
    for (const Case& c : cases) {
        // Five bytes is the longest form, the 255 prefix and a 32-bit value. The comparison takes
        // only the n bytes the encoder reports.
        uint8_t b[5];
        int n = t1_cs_int_bytes(c.v, b);
        EXPECT_EQ(std::vector<uint8_t>(b, b + n), c.bytes) << c.v;
    }
}

// A font of glyph 0 (no outline) and glyph 1 (a square), both used.
void wt_font(t1_conv& cv, t1_font_header& hdr, std::vector<int32_t>& enc)
{
    cv.glyphs.resize(2);
    cv.glyphs[0].name = ".notdef";
    cv.glyphs[0].flags = T1_GF_USED;
    cv.glyphs[0].scaled_width = 500;
    t1_glyph& a = cv.glyphs[1];
    a.name = "A";
    a.flags = T1_GF_USED;
    // The tests below expect this width to be written as 1000, while the 500 of glyph 0 comes out
    // unchanged.
    a.scaled_width = 12000;
    // The square goes up, right, down and back to 0,0 before it is closed. The next contour's move
    // therefore starts from 0,0 and is written as "300 hmoveto".
    t1_ig_moveto(a, 0, 0);
    t1_ig_lineto(a, 0, 200);
    t1_ig_lineto(a, 200, 200);
    t1_ig_lineto(a, 200, 0);
    t1_ig_lineto(a, 0, 0);
    t1_g_closepath(a);
    t1_ig_moveto(a, 300, 0);  // a horizontal move from the current point
    t1_ig_lineto(a, 300, 100);
    t1_ig_lineto(a, 400, 0);
    t1_g_closepath(a);
    cv.fh.bbox[0] = 0, cv.fh.bbox[1] = 0, cv.fh.bbox[2] = 400, cv.fh.bbox[3] = 200;
    // With every other code on glyph 0, code 66 has to appear in the program as /.notdef.
    enc.assign(256, 0);
    enc[65] = 1;
    hdr.ps_name = "Example";
    hdr.suffix = "-0";
    hdr.notice = "Made [c] here";
    hdr.frontend = "ttf";
    hdr.args_text = "-e -G a -l plane+0 font.ttf font ";
    hdr.creation_date = "Sat Dec 19 23:00:00 2026";
    hdr.force_bold = 0;
    // The header points into enc's storage. That is why the caller owns the vector: it must live,
    // and must not be resized, for as long as hdr is in use.
    hdr.encoding = enc.data();
}

TEST(T1WriteFont, ProgramReadsBack)
{
    t1_conv cv;
    t1_font_header hdr;
    std::vector<int32_t> enc;
    wt_font(cv, hdr, enc);
    std::string out;
    ASSERT_EQ(t1_write_font(cv, hdr, &out), 0);
    wt_program p = wt_split(out);
    // rfind with position 0 can match only at the start, so a result of 0 means the program begins
    // with this text.
    EXPECT_EQ(p.clear.rfind("%!PS-AdobeFont-1.0: Example Made [c] here\n%%CreationDate: Sat Dec 19 23:00:00 2026\n"
                            "% Converted by Orvel 14.2/ttf\n% Args: -e -G a -l plane+0 font.ttf font \n",
                            0),
              0u);
    for (const char* s : {"/FontName /Example-0 def\n", "/FontMatrix [0.001 0 0 0.001 0 0] def\n",
                          "/ItalicAngle 0.000000 def\n", "/FontBBox {0 0 400 200} readonly def\n",
                          "dup 65 /A put\n", "dup 66 /.notdef put\n"})
        EXPECT_NE(p.clear.find(s), std::string::npos) << s;
    // Eight lines of 64 zeros make the 512 zeros that close an eexec section.
    std::string zeros;
    for (int i = 0; i < 8; ++i) zeros += std::string(64, '0') + "\n";
    EXPECT_EQ(p.trailer, zeros + "cleartomark\n");
    ASSERT_GE(p.plain.size(), 4u);
    // The lead bytes are zeros before encryption, not random ones, which is what lets the same
    // font give the same bytes twice.
    EXPECT_EQ(std::vector<uint8_t>(p.plain.begin(), p.plain.begin() + 4), std::vector<uint8_t>(4, 0));
    std::string priv(p.plain.begin() + 4, p.plain.end());
    EXPECT_EQ(priv.rfind("dup /Private 16 dict dup begin\n", 0), 0u);
    for (const char* s : {"/ForceBold false def\n", "/MinFeature {16 16} def\n", "/password 5839 def\n",
                          "/Subrs 5 array\n", "2 index /CharStrings 2 dict dup begin\n",
                          "mark currentfile closefile\n"})
        EXPECT_NE(priv.find(s), std::string::npos) << s;
    // Charstring lines must have been turned into encrypted bytes; operator text still standing
    // here would mean one was copied through as it was.
    EXPECT_EQ(priv.find("callsubr\n"), std::string::npos);
    EXPECT_EQ(p.charstring("/.notdef"), "0 500 hsbw endchar");
    EXPECT_EQ(p.charstring("/A"),
              "0 1000 hsbw 0 vmoveto 200 vlineto 200 hlineto -200 vlineto -200 hlineto closepath "
              "300 hmoveto 100 vlineto 100 -100 rlineto closepath endchar");
    // Subr 4 is the hint-replacement helper: it passes the number it is given through OtherSubr 3
    // and calls the Subr whose number comes back.
    EXPECT_EQ(p.charstring("dup 4"), "1 3 callothersubr pop callsubr return");

    // The same font again: the same bytes, but for the creation date.
    std::string again;
    hdr.creation_date = "Sun Dec 20 01:00:00 2026";
    ASSERT_EQ(t1_write_font(cv, hdr, &again), 0);
    // The comparison starts at the line after the creation date, the one line that is allowed to
    // differ.
    EXPECT_EQ(again.substr(again.find("% Converted")), out.substr(out.find("% Converted")));
}

TEST(T1WriteFont, CurvesAndSubstitution)
{
    t1_conv cv;
    t1_font_header hdr;
    std::vector<int32_t> enc;
    wt_font(cv, hdr, enc);
    t1_glyph& a = cv.glyphs[1];
    // A curve on the vertical through its start, put after the first line,
    // and a general one to the corner the next line started from (which is
    // then a move of nothing and writes no command).
    t1_pathel* c = t1_new_element(a, 'C', false);
    // Index 2 is the end point and 0 and 1 are the control points. The curve runs from 0,200
    // straight up to 0,230, so the optimised text has "30 vlineto" in its place.
    c->ix[0] = c->ix[1] = c->ix[2] = 0;
    c->iy[0] = 210, c->iy[1] = 220, c->iy[2] = 230;
    t1_insert_after(a.first->next, c);
    t1_pathel* d = t1_new_element(a, 'C', false);
    // From 0,230 the steps are 50,30 then 100,0 then 50,-60, the six numbers expected before
    // rrcurveto.
    d->ix[0] = 50, d->iy[0] = 260, d->ix[1] = 150, d->iy[1] = 260, d->ix[2] = 200, d->iy[2] = 200;
    t1_insert_after(c, d);
    a.ngroups = 2;
    // A stem is its low edge, its high edge and 1 for vertical; {300, 400, 1} is written as
    // position and width, "300 100 vstem". The group ends are exclusive: stems 0 and 1 belong to
    // group 0, stem 2 to group 1.
    a.sbstems = {{0, 200, 1}, {0, 200, 0}, {300, 400, 1}};
    a.group_ends = {2, 3};
    int k = 0;
    // With the two curves put in, the first contour has eight elements from its move to its close,
    // so the group changes exactly where the second contour starts.
    for (t1_pathel* e = a.first; e; e = e->next, ++k) e->group = (int8_t)(k < 8 ? 0 : 1);
    std::string out;
    ASSERT_EQ(t1_write_font(cv, hdr, &out), 0);
    wt_program p = wt_split(out);
    std::string priv(p.plain.begin() + 4, p.plain.end());
    // The five standard Subrs are followed by one for each hint group, numbered 5 and 6. The glyph
    // selects them with "5 4 callsubr" and "6 4 callsubr".
    EXPECT_NE(priv.find("/Subrs 7 array\n"), std::string::npos);
    EXPECT_EQ(p.charstring("dup 5"), "0 200 vstem 0 200 hstem return");
    EXPECT_EQ(p.charstring("dup 6"), "300 100 vstem return");
    EXPECT_EQ(p.charstring("/A"),
              "0 1000 hsbw 5 4 callsubr 0 vmoveto 200 vlineto 30 vlineto 50 30 100 0 50 -60 rrcurveto "
              "-200 vlineto -200 hlineto closepath 6 4 callsubr 300 hmoveto 100 vlineto 100 -100 rlineto "
              "closepath endchar");

    // Without the optimisation every move is general; absolute operators
    // are refused by the writer.
    cv.opt.optimize = false;
    std::string plain;
    ASSERT_EQ(t1_write_font(cv, hdr, &plain), 0);
    EXPECT_EQ(wt_split(plain).charstring("/.notdef"), "0 500 hsbw endchar");
    // The straight curve stays a curve here: 210, 220 and 230 from a start of 200 are three steps
    // of 10.
    EXPECT_NE(wt_split(plain).charstring("/A").find("0 0 rmoveto 0 200 rlineto 0 10 0 10 0 10 rrcurveto"), std::string::npos);
    cv.opt.absolute = true;
    std::string bad;
    EXPECT_EQ(t1_write_font(cv, hdr, &bad), -1);
}

TEST(T1AsmLine, CharstringsAndPlainText)
{
    std::string out;
    t1_writer w;
    t1_asm_init(w, &out);
    // Before any /Subrs line a brace is text.
    ASSERT_EQ(t1_asm_line(w, "dup 0 {3 vstem}\n"), 0);
    EXPECT_EQ(out, "dup 0 {3 vstem}\n");
    ASSERT_EQ(t1_asm_line(w, "currentfile eexec\n"), 0);
    ASSERT_EQ(t1_asm_line(w, "/Subrs 1 array\n"), 0);
    EXPECT_EQ(t1_asm_line(w, "dup 0 {\n"), -1);  // no RD name yet
    // The refused line came after a /Subrs line, so the writer is started afresh. The text is
    // emptied as well, because wt_split cuts at the first eexec line it finds.
    t1_asm_init(w, &out);
    out.clear();
    ASSERT_EQ(t1_asm_line(w, "currentfile eexec\n"), 0);
    // The order matters: the /RD line supplies the name that introduces binary data, /Subrs makes
    // braces open charstrings, and the closefile line ends the encrypted part whose trailing zeros
    // wt_split looks for.
    for (const char* l : {"/RD{string currentfile exch readstring pop}executeonly def\n", "/Subrs 1 array\n",
                          "% a comment { does not open\n", "dup 0 {\n", "\t3 0 callothersubr\n", "\treturn } NP\n",
                          "dup 1 { 5 vmoveto } NP\n", "mark currentfile closefile\n"})
        ASSERT_EQ(t1_asm_line(w, l), 0) << l;
    wt_program p = wt_split(out);
    std::string priv(p.plain.begin() + 4, p.plain.end());
    EXPECT_NE(priv.find("% a comment { does not open\n"), std::string::npos);
    EXPECT_EQ(p.charstring("dup 0"), "3 0 callothersubr return");  // opened and closed on different lines
    EXPECT_EQ(p.charstring("dup 1"), "5 vmoveto");
    // Text after the closing brace follows the binary data on the same line.
    EXPECT_NE(priv.find(" NP\ndup 1 "), std::string::npos);
    t1_asm_init(w, &out);
    ASSERT_EQ(t1_asm_line(w, "/RD{string currentfile exch readstring pop}executeonly def\n"), 0);
    ASSERT_EQ(t1_asm_line(w, "/Subrs 1 array\n"), 0);
    EXPECT_EQ(t1_asm_line(w, "dup 0 { 1 2 lineto } NP\n"), -1);  // not an operator of charstrings
}

}  // namespace
