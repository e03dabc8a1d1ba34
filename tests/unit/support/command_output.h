// Commands called directly on their arguments, not through the executor,
// with what they print captured at width 79.
#pragma once
#include <cstdint>
#include <string>

#include "core/tokenizer.h"
#include "support/output_capture.h"

using command_fn = int32_t (*)(tok_cursor*);

// Runs cmd on args and returns what it printed; its return code goes to
// *rc when rc is given.
inline std::string printed_by(command_fn cmd, const char* args, int32_t* rc = nullptr)
{
    output_capture cap(79);
    tok_cursor cur;
    tok_init(&cur, args);
    const int32_t r = cmd(&cur);
    if (rc) *rc = r;
    return cap.text();
}
