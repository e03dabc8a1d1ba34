// Output of the updater's messages.
#pragma once
#include <string>

#include "core/output.h"

// Writes text a line at a time, as markup or as plain text: the renderer
// measures a line's columns from the start of the write it began in, so a
// long line that follows another in the same write would be broken early.
inline void upd_write_lines(const std::string& text, bool markup)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string::npos ? text.size() : nl + 1;
        const std::string piece = text.substr(start, end - start);
        if (markup) out_ovtx(piece.c_str());
        else out_text(piece.c_str());
        start = end;
    }
}
