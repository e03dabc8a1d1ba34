// Rendered-line records for the text-window tests: ovtx rendered by a real
// output stream, each finished line kept as the record a sink receives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/out_record.h"
#include "support/sink_stream.h"

struct rendered_lines : sink_stream<rendered_lines> {
    std::vector<std::vector<uint8_t>> records;

    explicit rendered_lines(const std::string& ovtx, int width = 79) : sink_stream(width)
    {
        this->ovtx(ovtx);
    }
    static int32_t sink(void* u, const uint8_t* d, int op)
    {
        if (op == 1) static_cast<rendered_lines*>(u)->records.emplace_back(d, d + out_get16(d + OUT_REC_TOTAL));
        return 0;
    }
    const uint8_t* operator[](size_t i) const { return records.at(i).data(); }
};
