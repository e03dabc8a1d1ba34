// What a Word or PDF document can hold of a text. Neither holds a NUL byte
// (the text is cut there), nor a control character other than tab, line
// feed and carriage return (XML carries none, a PDF draws none: each is
// left out); both are UTF-8, so a text that is not is read as
// windows-1252, as Orvel reads old files' texts. The document built-ins
// pass every text through doc_text and say once per call what they cut.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct doc_text_cuts {
    int64_t nul = 0;       // texts cut at a NUL byte
    int64_t controls = 0;  // texts that lost control characters
    int64_t recoded = 0;   // texts read as windows-1252
    bool any() const { return nul || controls || recoded; }
};

// The n bytes of text as the document takes them; false (out untouched)
// when they stand as they are.
bool doc_text(const char* text, size_t n, std::string* out, doc_text_cuts* cuts);
// The notes of what was cut, naming the document kind ("a Word document").
void doc_text_note(const doc_text_cuts& cuts, const char* kind);
