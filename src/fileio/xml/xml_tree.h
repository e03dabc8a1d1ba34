// The XML reader of the dataset-XML and SpreadsheetML commands: a file read
// into a tree of elements, attributes and text, with a function per element
// name called as soon as such an element is complete, so that a large
// document is consumed element by element and dropped as it goes. It is not
// validating nor namespace-aware: it knows tags, quoted attributes, text,
// comments, the five predefined entities and character references;
// declarations, processing instructions and DOCTYPE are nodes without a
// name. Also the entity escaping of the XML writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Node kinds.
enum : int {
    XML_OTHER = 0,    // declaration, processing instruction, DOCTYPE, a tag holding a second "<"
    XML_OPEN = 3,     // element with content (an opening tag)
    XML_END = 4,      // end tag: removed once matched
    XML_EMPTY = 5,    // empty element ("/>")
    XML_TEXT = 6,     // text
    XML_COMMENT = 7,  // comment ("-->"): removed at once
};

struct xml_attr {
    std::string name;
    std::string value;
};

struct xml_node {
    std::string name;  // empty for declarations and text
    std::string text;  // text nodes
    std::vector<xml_attr> attrs;  // in document order
    xml_node* child = nullptr;
    xml_node* last_child = nullptr;
    xml_node* next = nullptr;
    xml_node* prev = nullptr;
    xml_node* parent = nullptr;
    bool decl = false;  // the tag began "<!" or "<?"
    int kind = XML_OTHER;
};

struct xml_doc;
// A callback receives the finished element: 0 frees it, a negative value
// keeps it in the tree, a positive return code stops the parse.
using xml_callback = int32_t (*)(xml_doc* doc, xml_node* node, void* arg);

struct xml_doc {
    xml_node* first = nullptr;  // the top-level nodes
    xml_node* last = nullptr;
    struct cb {
        std::string name;
        xml_callback fn;
        void* arg;
    };
    std::vector<cb> callbacks;
    xml_doc() = default;
    xml_doc(const xml_doc&) = delete;
    xml_doc& operator=(const xml_doc&) = delete;
    ~xml_doc();
};

// Parses the file at path into doc (callbacks called as elements finish).
// 0; 603 after the open failure's message; 610 after "bad XML syntax"; 692
// after a read failure; 909 without memory; a callback's code; the break
// code. An element left open at the end of the file is accepted.
int32_t xml_parse_file(const char* path, xml_doc* doc);
// The same over bytes in memory (the fuzz target and tests).
int32_t xml_parse_bytes(const char* bytes, size_t n, xml_doc* doc);
// Registers fn for elements of that name: 0, or 9999 when the name is
// registered already.
int32_t xml_on_element(xml_doc* doc, const char* name, xml_callback fn, void* arg);
// Frees every node and the callback list.
void xml_doc_free(xml_doc* doc);

// Lookups. xml_find searches depth first the node itself, its children and
// then its following siblings for the first node of that name and kind;
// xml_find_child starts at the node's first child.
xml_node* xml_find(xml_node* node, const char* name, int kind);
xml_node* xml_find_child(xml_node* node, const char* name, int kind);
const xml_attr* xml_attr_find(const xml_node* node, const char* name);
// Total length of the node's text children.
size_t xml_text_len(const xml_node* node);
// The text of all descendant text nodes, depth first, into dst, never more
// than size - 1 bytes; returns dst.
char* xml_text_get(const xml_node* node, char* dst, size_t size);
// The same as a string cut to at most max bytes.
std::string xml_text_str(const xml_node* node, size_t max);

// Escaping in place: "&" "<" ">" '"' "'" become their entities, tab, line
// feed and carriage return the references &#9; &#10; &#13;; what XML 1.0
// cannot hold at all is left out: the other control characters below 0x20,
// bytes that are no part of a UTF-8 character, U+FFFE and U+FFFF. 0, or
// 950 when the text would outgrow capacity bytes (its NUL included).
int32_t xml_escape(char* text, size_t capacity);
// Appends text escaped (as xml_escape) to out; whether it left out a byte.
bool xml_escape_append(std::string* out, const char* text, size_t n);
// Unescaping in place, left to right: the five entities and decimal and
// hexadecimal character references, a reference becoming the UTF-8 bytes
// of its character; a reference to no character stays as written.
void xml_unescape(std::string* text);
