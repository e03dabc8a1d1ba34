// A stream with a test's own sink attached: Derived provides
// static int32_t sink(void* self, const uint8_t* record, int op).
#pragma once
#include <string>

#include "core/output_stream.h"

template <class Derived>
struct sink_stream {
    out_stream* s;

    explicit sink_stream(int width = 79)
    {
        s = out_stream_new(0);
        out_stream_set_width(s, width);
        out_stream_set_sink(s, &Derived::sink, static_cast<Derived*>(this));
    }
    ~sink_stream()
    {
        out_stream_set_sink(s, nullptr, nullptr);
        out_stream_free(s);
    }
    sink_stream(const sink_stream&) = delete;
    sink_stream& operator=(const sink_stream&) = delete;

    void ovtx(const std::string& t) { out_stream_ovtx(s, t.data(), static_cast<long>(t.size())); }
    void plain(const std::string& t) { out_stream_plain(s, t.data(), static_cast<long>(t.size())); }
};
