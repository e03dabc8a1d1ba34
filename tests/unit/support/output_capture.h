// Captures what the output primitives print, as the plain text of each
// rendered line, for tests that check messages.
#pragma once
#include <string>

struct out_stream;

class output_capture {
public:
    explicit output_capture(int width = 79);
    ~output_capture();
    output_capture(const output_capture&) = delete;
    output_capture& operator=(const output_capture&) = delete;

    // Everything printed so far, each finished line followed by "\n"; a
    // partial line is flushed first.
    std::string text();
    void clear();
    out_stream* stream() const { return stream_; }

private:
    out_stream* stream_;
    out_stream* saved_current_;
    std::string lines_;
    static int sink(void* user, const unsigned char* data, int op);
};

// The printed text with the cuts of words too long for their line undone: a
// long word (a path in the test's temporary folder, whose length depends on
// where the tests run) is cut at the line's end and goes on on the next
// line, at the paragraph's indent, after "> ". Messages that name such a
// path compare the same whatever its length.
std::string unbroken(const std::string& text);
