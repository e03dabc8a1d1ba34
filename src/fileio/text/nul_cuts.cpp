// The note on fields cut at a NUL byte.
#include "fileio/text/nul_cuts.h"

#include "core/output.h"

void io_nul_note(const io_nul_cuts& cuts)
{
    if (cuts.fields <= 0) return;
    out_level_scope lv(OUT_TEXT);
    const long long n = static_cast<long long>(cuts.fields);
    out_textf("(note: %lld field%s cut at a NUL byte", n, n == 1 ? "" : "s");
    if (cuts.first_line > 0)
        out_textf(n == 1 ? ", on line %lld" : ", the first on line %lld", static_cast<long long>(cuts.first_line));
    out_text(")\n");
}
