/*
 * Makes a stream of its own the current one, with a sink that appends the plain text of what is
 * printed to a string the test reads back. The constructor saves the previous stream and the
 * destructor puts it back, so nested captures must end in reverse order. A separate helper rejoins
 * words cut across lines.
 */
#include "support/output_capture.h"

#include "core/output.h"
#include "core/output_stream.h"

output_capture::output_capture(int width)
{
    stream_ = out_stream_new(0);
    out_stream_set_width(stream_, width);
    out_stream_set_sink(stream_, reinterpret_cast<out_sink_fn>(&output_capture::sink), this);
    saved_current_ = out_current;
    out_current = stream_;
    out_threshold = 0;
    out_level = OUT_TEXT;
}

output_capture::~output_capture()
{
    // Put back before the free, so that out_current never points at a freed stream.
    out_current = saved_current_;
    out_stream_free(stream_);
}

int output_capture::sink(void* user, const unsigned char* data, int op)
{
    auto* self = static_cast<output_capture*>(user);
    if (op == 1 || op == 2) {
        char buf[1024];
        int n = out_record_plain_text(data, buf, sizeof buf);
        self->lines_.append(buf, static_cast<size_t>(n));
        if (op == 1) self->lines_ += '\n';
    }
    return 0;
}

std::string output_capture::text()
{
    // A partial line is delivered with operation 2 and stays in the stream;
    // take it without keeping it in lines_.
    std::string saved = lines_;
    // With "b" pending, the sink adds "b" to lines_ during this call; were it kept, finishing the
    // line as "bc" would give "bbc".
    out_stream_flush(stream_);
    std::string all = lines_;
    lines_ = saved;
    return all;
}

void output_capture::clear() { lines_.clear(); }

std::string unbroken(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            size_t j = i + 1;
            while (j < text.size() && text[j] == ' ') ++j;
            // In "ab\n  > cd", i lands on the space after ">" and the loop's increment moves to
            // "c", giving "abcd". Without the mark, newline and indent stay.
            if (text.compare(j, 2, "> ") == 0) {
                i = j + 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
