#include "interp/autoload.h"

#include "core/output.h"

int32_t cmd_autoload(const char* word, const char* /*ext*/, int /*must_define*/)
{
    // The ado-path and the program cache come with the programs; until then
    // every word that is not built in is unrecognized.
    uint8_t saved = out_set_level(OUT_ERROR);
    out_ovtx_reset();
    out_text("command");
    out_text(" ");
    out_ovtx("{bf}");
    out_text(word);
    out_ovtx("{sf}");
    out_text(" is unrecognized\n");
    out_level = saved;
    return 199;
}
