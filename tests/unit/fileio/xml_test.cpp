// The XML tree parser's internals (the tree it builds, callbacks, escaping,
// deep documents) and xmlsave and xmluse under Break, which no transcript
// can press.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "data/dataset.h"
#include "fileio/xml/xml_tree.h"
#include "fileio_fixture.h"
#include "support/output_capture.h"

namespace {

// The tree as text: elements as name[attr=value,...]{children}, text in
// quotes, nameless nodes as "?".
std::string xml_dump(const xml_node* n)
{
    std::string s;
    for (; n; n = n->next) {
        if (n->kind == XML_TEXT) {
            s += "'" + n->text + "'";
            continue;
        }
        s += n->name.empty() ? "?" : n->name;
        if (!n->attrs.empty()) {
            s += "[";
            for (size_t i = 0; i < n->attrs.size(); ++i) s += (i ? "," : "") + n->attrs[i].name + "=" + n->attrs[i].value;
            s += "]";
        }
        if (n->child) s += "{" + xml_dump(n->child) + "}";
        s += " ";
    }
    return s;
}

class XmlTreeTest : public FileIoTest {
protected:
    int32_t parse(const std::string& text, xml_doc* doc)
    {
        output_capture cap;
        const int32_t rc = xml_parse_bytes(text.data(), text.size(), doc);
        out_ = cap.text();
        return rc;
    }
};

TEST_F(XmlTreeTest, BuildsTheTreeOfTagsTextAndReferences)
{
    struct {
        const char* doc;
        const char* tree;
    } cases[] = {
        // White space alone between tags makes no text; one visible
        // character keeps the white space around it.
        {"<a>\n  <b/>\n</a>", "a{b } "},
        {"<a> x </a>", "a{' x '} "},
        // Entities are decoded once; references become UTF-8.
        {"<a>&amp;lt; &#65;&#x41; &#233;&#x20AC;</a>", "a{'&lt; AA \xc3\xa9\xe2\x82\xac'} "},
        // References to no character stay as written.
        {"<a>&#0;&#x110000;&#xD800;&#12</a>", "a{'&#0;&#x110000;&#xD800;&#12'} "},
        // Attributes in either quote, escaped values, white space around "=".
        {"<a x='1' y = \"a&gt;b\" z='it\"s'/>", "a[x=1,y=a>b,z=it\"s] "},
        // Comments go; a ">" inside one ends its tag early.
        {"<a><!-- gone --><b/></a>", "a{b } "},
        {"<a><!-- a > b --></a>", "a{? ' b -->'} "},
        // Declarations are nameless; a second "<" makes the first a nameless node.
        {"<?xml version='1.0'?><a/>", "? a "},
        {"<a <b>t</b>", "? b{'t'} "},
        // An element left open at the end of the file is accepted; text
        // that no tag follows is not.
        {"<a><b>text<c/>more", "a{b{'text'c } } "},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        xml_doc doc;
        ASSERT_EQ(parse(c.doc, &doc), 0) << out_;
        EXPECT_EQ(xml_dump(doc.first), c.tree);
    }
}

TEST_F(XmlTreeTest, BadEndTagsAndBadAttributesAreReported)
{
    struct {
        const char* doc;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"<a></b>", 610, "bad XML syntax\n"},
        {"</a><a/>", 610, "bad XML syntax\n"},
        {"<a></>", 610, "bad XML syntax\n"},
        {"<e x/>", 0, "element: e\nattribute x name must be followed with equal sign\n"},
        {"<e x=1/>", 0, "element: e\nattribute x's value was not delimited with quotes\n"},
        {"<e x= y '1'/>", 0, "element: e\nattribute x's value not delimited with quotes\n"},
        {"<e x='1/>", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        xml_doc doc;
        EXPECT_EQ(parse(c.doc, &doc), c.rc);
        EXPECT_EQ(out_, c.message);
        if (c.rc == 0) EXPECT_EQ(xml_dump(doc.first), "e ");
    }
}

struct xml_seen {
    std::vector<std::string> names;
    int32_t answer = 0;
};

int32_t xml_test_cb(xml_doc*, xml_node* n, void* arg)
{
    auto* s = static_cast<xml_seen*>(arg);
    s->names.push_back(n->name + ":" + xml_text_str(n, 100));
    return s->answer;
}

TEST_F(XmlTreeTest, CallbacksFreeKeepOrStop)
{
    const std::string text = "<r><o>1</o><o>2</o><p/></r>";
    struct {
        int32_t answer;
        int32_t rc;
        const char* tree;
        size_t calls;
    } cases[] = {{0, 0, "r{p } ", 2}, {-1, 0, "r{o{'1'} o{'2'} p } ", 2}, {459, 459, "r{o{'1'} } ", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        xml_doc doc;
        xml_seen seen;
        seen.answer = c.answer;
        ASSERT_EQ(xml_on_element(&doc, "o", xml_test_cb, &seen), 0);
        EXPECT_EQ(xml_on_element(&doc, "o", xml_test_cb, &seen), 9999);
        EXPECT_EQ(parse(text, &doc), c.rc);
        EXPECT_EQ(xml_dump(doc.first), c.tree);
        EXPECT_EQ(seen.names.size(), c.calls);
        EXPECT_EQ(seen.names[0], "o:1");
    }
    // Elements still open at the end of the file are finished innermost
    // first; b, freed by its callback, is gone when a's is called.
    xml_doc doc;
    xml_seen seen;
    xml_on_element(&doc, "a", xml_test_cb, &seen);
    xml_on_element(&doc, "b", xml_test_cb, &seen);
    EXPECT_EQ(parse("<a>x<b>y<c/>", &doc), 0);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"b:y", "a:x"}));
    EXPECT_EQ(doc.first, nullptr);
}

TEST_F(XmlTreeTest, LookupsAndTextStayInsideTheirBounds)
{
    xml_doc doc;
    ASSERT_EQ(parse("<r><a k='v'>ab<b>cd</b>ef</a><c>x</c></r><c>top</c>", &doc), 0);
    xml_node* a = xml_find(doc.first, "a", XML_OPEN);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(xml_attr_find(a, "k")->value, "v");
    EXPECT_EQ(xml_attr_find(a, "z"), nullptr);
    EXPECT_EQ(xml_text_len(a), 4u);
    // The search covers the node, its children and its following siblings,
    // not the siblings of its parent.
    EXPECT_EQ(xml_find_child(a, "c", XML_OPEN), nullptr);
    EXPECT_EQ(xml_text_str(xml_find(a, "c", XML_OPEN), 10), "x");
    EXPECT_EQ(xml_text_str(xml_find(doc.first, "c", XML_OPEN), 10), "x");
    char buf[5];
    EXPECT_STREQ(xml_text_get(a, buf, sizeof buf), "abcd");
    EXPECT_STREQ(xml_text_get(a, buf, 3), "ab");
}

TEST_F(XmlTreeTest, EscapingInPlaceStopsAtTheCapacity)
{
    char text[32] = "a&b<c>'\"";
    EXPECT_EQ(xml_escape(text, sizeof text), 0);
    EXPECT_STREQ(text, "a&amp;b&lt;c&gt;&apos;&quot;");
    std::string back = text;
    xml_unescape(&back);
    EXPECT_EQ(back, "a&b<c>'\"");
    char small[10] = "<<";
    EXPECT_EQ(xml_escape(small, 8), 950);
    EXPECT_STREQ(small, "<<");
    EXPECT_EQ(xml_escape(small, 9), 0);
    EXPECT_STREQ(small, "&lt;&lt;");
}

TEST_F(XmlTreeTest, DeepDocumentsAreFreedWithoutRecursion)
{
    constexpr int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<d>";
    text += "x<e/>";
    xml_doc doc;
    ASSERT_EQ(parse(text, &doc), 0);
    EXPECT_EQ(xml_find(doc.first, "zz", XML_OPEN), nullptr);
    EXPECT_EQ(xml_text_str(doc.first, 10), "x");
}

// xmlsave and xmluse under Break: nothing half-written, nothing half-read;
// the file and the data in memory stay as they were.
class XmlBreakTest : public FileBreakTest {};

TEST_F(XmlBreakTest, BreakLeavesTheOldFileAndTheOldData)
{
    const std::string path = "/tmp/orvel_xml_break_" + std::to_string(getpid()) + ".xml";
    unlink(path.c_str());
    ASSERT_EQ(cmd("drop _all"), 0) << out_;
    ASSERT_EQ(cmd("set obs 1000"), 0) << out_;
    ASSERT_EQ(cmd("generate x = _n"), 0) << out_;
    ASSERT_EQ(cmd(("xmlsave " + path).c_str()), 0) << out_;
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(cmd("replace x = -x"), 0) << out_;
    for (const char* doctype : {"dta", "excel"}) {
        SCOPED_TRACE(doctype);
        util_poll_set_rate(100);
        poll_counter = 0;
        break_at_pass(5);
        EXPECT_EQ(cmd(("xmlsave " + path + ", replace doctype(" + doctype + ")").c_str()), 1) << out_;
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    util_poll_set_rate(100);
    poll_counter = 0;
    break_at_pass(5);
    EXPECT_EQ(cmd(("xmluse " + path + ", clear").c_str()), 1) << out_;
    gui_hooks.pump_events = nullptr;
    break_flag = 0;
    ASSERT_EQ(ds_K, 1u);
    ASSERT_EQ(ds_N, 1000u);
    EXPECT_EQ(ds_get_num(ds_current, 1, 1000), -1000);
    unlink(path.c_str());
}

}  // namespace
