#include "trelm/front/tlf_msname.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "matrix/stripes/stripes.h"

int32_t ms_canon_name(char* text, size_t capacity, int quiet)
{
    if (strchr(text, ' ')) return 198;
    // A spec is large: it lives on the heap for the call.
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_parse_spec(nullptr, spec.get(), text, MS_SYNTAX_LEVEL, quiet, 2, 1)) return rc;
    const std::string typed = text;
    if (int32_t rc = ms_spec_text(spec.get(), 2, 0, text, capacity)) return rc;
    // Only names and error terms are names; the text is rewritten either way.
    if (spec->type <= 1) return 0;
    if (quiet) return 101;
    if (spec->type == 3) return err_not_allowed(typed.c_str());
    out_level_scope lv(OUT_ERROR);
    out_text(spec->type == 2 ? "factor variables not allowed\n" : "interaction operators not allowed\n");
    return 101;
}
