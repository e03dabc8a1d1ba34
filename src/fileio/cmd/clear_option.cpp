// The scan for the clear option.
#include "fileio/cmd/clear_option.h"

#include <string>

#include "core/tokenizer.h"

// Scans a copy of the cursor token by token, tracking bracket depth and whether a comma has opened
// the options.
bool fio_line_has_clear(const tok_cursor& cur)
{
    tok_cursor scan;
    tok_save_full(&cur, &scan);
    int depth = 0;
    bool in_options = false;
    for (;;) {
        const std::string t = tok_next(&scan, tok_delims_std);
        if (t.empty()) return false;
        if (t == "(" || t == "[") {
            ++depth;
        } else if (t == ")" || t == "]") {
            // A closing bracket without its opener ends the scan with false.
            if (--depth < 0) return false;
        } else if (depth == 0 && t == ",") {
            // Each top-level comma toggles: in "x, a, clear" the second closes the options, so
            // clear is not counted.
            in_options = !in_options;
        } else if (depth == 0 && in_options && t == "clear") {
            return true;
        }
    }
}

