#include "trelm/front/tlf_msname.h"

#include <cstring>
#include <memory>

#include "matrix/stripes.h"

int32_t ms_canon_name(char* text, size_t capacity, int quiet)
{
    if (strchr(text, ' ')) return 198;
    // A spec is large: it lives on the heap for the call.
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_parse_spec(nullptr, spec.get(), text, 1420, quiet, 2, 1)) return rc;
    return ms_spec_text(spec.get(), 2, 0, text, capacity);
}
