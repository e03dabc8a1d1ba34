// The note on fields cut at a NUL byte.
#include "fileio/text/nul_cuts.h"

#include <string>

#include "core/output.h"

// Turns the tally that io_nul_cuts gathers into a single printed line, leaving out the line clause
// when no cut came with a known line.
void io_nul_note(const io_nul_cuts& cuts)
{
    if (cuts.fields <= 0) return;
    const long long n = static_cast<long long>(cuts.fields);
    std::string text = "(note: " + std::to_string(n) + (n == 1 ? " field" : " fields") + " cut at a NUL byte";
    if (cuts.first_line > 0)
        text += (n == 1 ? ", on line " : ", the first on line ") + std::to_string(cuts.first_line);
    out_note((text + ")").c_str());
}
