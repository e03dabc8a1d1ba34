// A quick XML scanner for the parts of .xlsx packages. It reads the plain
// XML that spreadsheet writers produce (UTF-8, ASCII names, the five named
// entities and character references, no DTD, comment, CDATA or processing
// instruction past the declaration) and reports elements and text through
// handlers of expat's own shape, with the same names, attribute values
// (references replaced, white space normalised) and text (line ends
// normalised) that expat would report.
//
// It vouches only for what it accepts: any document outside that plain
// form, well formed or not, stops it, and the caller then reads the part
// with expat, which gives the exact answer (or the exact error). A
// document it accepts is one expat accepts too.
//
// The caller inflates straight into the scanner's buffer (space, then
// scan), so the part is never held whole: a tag cut by the end of one
// piece waits at the front of the buffer for the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct xlx_handlers {
    void* user = nullptr;
    // atts: name, value, ..., null (expat's XML_StartElementHandler).
    void (*start)(void* user, const char* name, const char** atts) = nullptr;
    void (*end)(void* user, const char* name) = nullptr;
    // Text inside the root element, in pieces of any size.
    void (*text)(void* user, const char* s, int len) = nullptr;
};

class xlx_scanner {
public:
    explicit xlx_scanner(const xlx_handlers& h);

    // Room for at least `want` bytes after what is kept; *room gets its size.
    char* space(size_t want, size_t* room);
    // Scans the n bytes written into space(), with last set for the final
    // piece (n may be 0). False when the document leaves the plain form or
    // ends unfinished: the scanner is then spent.
    bool scan(size_t n, bool last);

private:
    enum class at { prolog, content, epilog };
    // Each returns the bytes consumed from p (0: needs more input), or -1
    // when the scanner gives up.
    int64_t tag(char* p, char* end, bool last);
    int64_t text(char* p, char* end, bool last);
    bool declaration(char* p, char* close);
    bool attributes(char* p, char* close, bool* empty);
    // Replaces references in place and normalises white space; the new end,
    // or null.
    char* value(char* p, char* end);

    xlx_handlers h_;
    std::vector<char> buf_;
    size_t kept_ = 0;       // bytes at the front carried from the last piece
    at where_ = at::prolog;
    bool begun_ = false;    // past the byte-order mark and declaration
    bool failed_ = false;
    std::string names_;     // the open elements' names, each ended by a 0
    std::vector<uint32_t> opens_;
    std::vector<const char*> atts_;
};
