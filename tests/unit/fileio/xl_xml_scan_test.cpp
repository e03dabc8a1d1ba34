// The .xlsx reader's quick XML scanner held against expat over the same
// documents: whatever the scanner accepts, expat accepts with the same
// elements, attributes and text, however the bytes are cut into pieces;
// what it is not sure of it leaves to expat.
#include <expat.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fileio/xl/xl_xml_scan.h"

namespace {

// Events as one text: "<name a=v ...>", "</name>", and text runs in [ ].
struct xsx_log {
    // Text is gathered in run until a tag or the end of the document. Either parser may deliver
    // one text in several calls, cut at other places: "1", "&" and "2" must log the same [1&2] as
    // a single call would.
    std::string out, run;
    void flush() {
        if (!run.empty()) out += "[" + run + "]";
        run.clear();
    }
    // The attributes come as name, value, name, value and a closing null, hence the step of 2.
    // Pending text is flushed first, or it would land behind the tag it precedes.
    static void start(void* u, const char* name, const char** atts) {
        auto* l = static_cast<xsx_log*>(u);
        l->flush();
        l->out += "<" + std::string(name);
        for (int i = 0; atts[i]; i += 2) l->out += " " + std::string(atts[i]) + "=" + atts[i + 1] + ";";
        l->out += ">";
    }
    static void end(void* u, const char* name) {
        auto* l = static_cast<xsx_log*>(u);
        l->flush();
        l->out += "</" + std::string(name) + ">";
    }
    // The text has no closing NUL, so the length has to be used.
    static void text(void* u, const char* s, int len) { static_cast<xsx_log*>(u)->run.append(s, (size_t)len); }
};

// Expat gets the whole document in one call marked as the last. Events logged before an error are
// handed out too, so they count only when the result is true.
bool xsx_expat(const std::string& doc, std::string* events) {
    xsx_log log;
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetUserData(p, &log);
    XML_SetElementHandler(p, xsx_log::start, xsx_log::end);
    XML_SetCharacterDataHandler(p, xsx_log::text);
    const bool ok = XML_Parse(p, doc.data(), (int)doc.size(), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    log.flush();
    *events = log.out;
    return ok;
}

// The scanner fed in pieces of `piece` bytes (each written into its space).
bool xsx_quick(const std::string& doc, size_t piece, std::string* events) {
    xsx_log log;
    xlx_scanner sc({&log, xsx_log::start, xsx_log::end, xsx_log::text});
    size_t at = 0;
    // The end is announced by a round of its own with no bytes. Five bytes in pieces of 2 give
    // rounds of 2, 2, 1 and 0, and an empty document gets just the last. The piece must not be 0,
    // since the loop would then end before any data was fed.
    for (;;) {
        const size_t n = std::min(piece, doc.size() - at);
        size_t room;
        char* dst = sc.space(n, &room);
        doc.copy(dst, n, at);
        at += n;
        // A refusal returns at once and leaves *events as it was; the callers look at the events
        // only after true.
        if (!sc.scan(n, n == 0)) return false;
        if (n == 0) break;
    }
    log.flush();
    *events = log.out;
    return true;
}

struct xsx_case {
    const char* what;
    std::string doc;
    // False says nothing about expat: a comment or CDATA is well formed and still left to it. True
    // does promise that expat accepts the document.
    bool quick;  // the scanner takes it (else it leaves it to expat)
};

// This has to stay above the list of cases, which copies it while being built; objects in one
// source file are initialized in the order of their definitions.
const std::string DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Documents with a NUL inside are built with an explicit length, because a string made from a bare
// literal would end at the NUL.
const std::vector<xsx_case> xsx_cases = {
    {"a sheet's cells", DECL + "<worksheet xmlns=\"u\" xmlns:r=\"v\"><sheetData><row r=\"1\" spans=\"1:3\">"
                                "<c r=\"A1\" s=\"2\" t=\"s\"><v>0</v></c><c r=\"B1\"><f>SUM(A1:A2)</f><v>3.5</v></c>"
                                "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a b </t></is></c>"
                                "<c r=\"D1\"/></row></sheetData></worksheet>",
     true},
    {"no declaration, a byte-order mark", "\xEF\xBB\xBF<a x='1' y=\"it's\">t</a>", true},
    {"the declaration's other forms", "<?xml version='1.0'?><a/>\n\t ", true},
    {"lower-case encoding", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", true},
    {"references in text and values",
     "<a v=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#xe9;&#x20AC;&#x1F600;\">&lt;b&gt; &amp;amp; &#10;&#13;&#9;</a>", true},
    {"line ends in text and values", "<a v=\"x\r\ny\rz\nw\tv\">1\r\n2\r3\n4\r\r\n</a>", true},
    {"a character reference for a line end stays", "<a v=\"&#10;&#13;&#9;\"/>", true},
    {"UTF-8 text and values", "<a v=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\">\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD</a>", true},
    {"'>' and ']' in text and values", "<a v=\"a>b]\">x > y ] ]] z</a>", true},
    {"white space inside tags", "<a\n  x = \"1\"\t\ny='2' ></a\n >", true},
    {"names with dots, dashes and colons", "<x:a b.c-d=\"1\" x14ac:e=\"2\"><x:b_1/></x:a>", true},
    // Left to expat, well formed or not.
    {"a comment", "<a><!-- c --></a>", false},
    {"CDATA", "<a><![CDATA[x]]></a>", false},
    {"a processing instruction", "<a><?pi x?></a>", false},
    {"a document type", "<!DOCTYPE a><a/>", false},
    {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", false},
    {"a version other than 1.0", "<?xml version=\"1.1\"?><a/>", false},
    {"a name of other letters", "<a\xC3\xA9/>", false},
    {"an entity of a DTD", "<a>&nbsp;</a>", false},
    {"a reference to a control character", "<a>&#1;</a>", false},
    {"a reference to a surrogate", "<a>&#xD800;</a>", false},
    {"a reference to nothing", "<a>&#;</a>", false},
    {"a bare ampersand", "<a>a & b</a>", false},
    {"an unended reference", "<a>&amp</a>", false},
    {"a control character", std::string("<a>x\x01y</a>"), false},
    {"a NUL", std::string("<a>x\0y</a>", 9), false},
    {"broken UTF-8", "<a>\xC3(</a>", false},
    {"an overlong UTF-8 form", "<a>\xC0\xAF</a>", false},
    {"U+FFFE", "<a>\xEF\xBF\xBE</a>", false},
    {"a UTF-8 surrogate", "<a>\xED\xA0\x80</a>", false},
    {"a cut UTF-8 character at the end", "<a>\xE2\x82", false},
    {"']]>' in text", "<a>x]]>y</a>", false},
    {"'<' in a value", "<a v=\"<\"/>", false},
    {"an unquoted value", "<a v=1/>", false},
    {"attributes without space between", "<a x=\"1\"y=\"2\"/>", false},
    {"a repeated attribute", "<a x=\"1\" x=\"2\"/>", false},
    {"mismatched tags", "<a><b></a></b>", false},
    {"an unclosed element", "<a><b></b>", false},
    {"an end tag first", "</a>", false},
    {"two roots", "<a/><b/>", false},
    {"text after the root", "<a/>x", false},
    {"text before the root", "x<a/>", false},
    {"no root", "", false},
    {"white space alone", " \n", false},
    {"a declaration not at the start", " <?xml version=\"1.0\"?><a/>", false},
    {"a declaration without version", "<?xml encoding=\"UTF-8\"?><a/>", false},
    {"a cut tag at the end", "<a><b x=\"1\"", false},
    {"UTF-16", std::string("\xFF\xFE<\0a\0/\0>\0", 10), false},
};

TEST(XlXmlScan, WhatTheScannerAcceptsExpatReadsAlikeInPiecesOfAnySize) {
    for (const xsx_case& c : xsx_cases) {
        SCOPED_TRACE(c.what);
        std::string want;
        const bool expat_ok = xsx_expat(c.doc, &want);
        // The first size feeds the document in one go, and the added 1 keeps it above 0 for the
        // empty document. Size 1 cuts at each possible place, even within a UTF-8 character, a
        // reference or "\r\n"; 2 and 7 mix cut and uncut ones.
        for (const size_t piece : {c.doc.size() + 1, size_t(1), size_t(2), size_t(7)}) {
            SCOPED_TRACE(piece);
            std::string got;
            const bool quick_ok = xsx_quick(c.doc, piece, &got);
            // The expected answer is the same for each piece size, so how the bytes are cut may
            // not decide whether a document is taken.
            EXPECT_EQ(quick_ok, c.quick);
            // The check runs one way only. When the scanner declines, expat is free to accept or
            // refuse.
            if (quick_ok) {
                EXPECT_TRUE(expat_ok);
                EXPECT_EQ(got, want);
            }
        }
    }
}

TEST(XlXmlScan, ALongTextOrTagCrossesTheBuffer) {
    // Larger than the scanner's buffer: the text goes in pieces, the tag
    // waits whole.
    const std::string big(700000, 'x');
    // The opening tag alone is over 700000 bytes, and the text comes to 700000 + 1 + 700000
    // characters with the reference in the middle. The log joins the text again, so the pieces it
    // came in do not matter.
    const std::string doc = "<a v=\"" + big + "\">" + big + "&amp;" + big + "</a>";
    std::string want, got;
    ASSERT_TRUE(xsx_expat(doc, &want));
    // At 65536 bytes a time, both the tag and the text are spread over many calls.
    ASSERT_TRUE(xsx_quick(doc, 65536, &got));
    EXPECT_EQ(got, want);
}

TEST(XlXmlScan, MixturesOfTheTrickyPiecesNeverPassWhereExpatDiffers) {
    // Documents strung together from the pieces that matter (tags, values,
    // references good and bad, line ends, "]]>", broken UTF-8, comments), so
    // that their mixtures come up often. The scanner must take most of what
    // expat takes, or this tells little.
    const char* const bits[] = {"<a", "<b", ">", "/>", "</a>", "</b>", " x=\"1\"", " y='&amp;\t'", " x='2'",
                                "&lt;", "&#10;", "&#0;", "&#x1F600;", "&bad;", "&", "\r", "\r\n", "\n", "]]>", "]",
                                "\xC3\xA9", "\xC3", "\xED\xA0\x80", "<!--c-->", "text", " ", "\t", "\"", "'", "=",
                                "<?xml version=\"1.0\"?>", "<", ";"};
    // The seed is fixed, so a failing document comes up again on the next run with the same
    // standard library.
    std::mt19937 rng(20261220);
    std::uniform_int_distribution<size_t> pick(0, std::size(bits) - 1), count(1, 10);
    int taken = 0, expat_took = 0;
    const int tries = 2000;
    for (int i = 0; i < tries; ++i) {
        std::string inner;
        for (size_t k = count(rng); k > 0; --k) inner += bits[pick(rng)];
        // Three of four documents get a root element around them, as loose pieces seldom form one.
        // The fourth goes in bare, which tests what may stand before and after the root.
        const std::string doc = i % 4 == 0 ? inner : "<r>" + inner + "</r>";
        std::string want;
        const bool expat_ok = xsx_expat(doc, &want);
        expat_took += expat_ok;
        for (const size_t piece : {doc.size() + 1, size_t(1), size_t(3)}) {
            std::string got;
            // Declining is no failure here. What must not happen is that the scanner takes a
            // document which expat refuses or reads differently.
            if (!xsx_quick(doc, piece, &got)) continue;
            // Three sizes are tried per document, but it is counted for one of them only, so that
            // taken can be compared with expat_took, which also counts each document once.
            if (piece == 1) ++taken;
            ASSERT_TRUE(expat_ok) << doc;
            ASSERT_EQ(got, want) << doc;
        }
    }
    // A scanner that declined everything would pass the checks in the loop. This one asks for more
    // than half of expat's share: if expat took 300 documents, the scanner must have taken at
    // least 151.
    EXPECT_GT(taken, expat_took / 2) << expat_took;
}

}  // namespace
