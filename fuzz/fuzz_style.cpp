// The bytes as a graph style file (its header read directly, and the file
// listed by stypop from the scratch folder), and as stored values of the
// graph settings and custom schemes read back at load.
#include <cstdlib>
#include <string>

#include "core/prefs.h"
#include "graph/gr_settings.h"
#include "graph/gr_style.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    gr_style_header h;
    gr_style_header_parse(reinterpret_cast<const char*>(data), size, &h);
    if (h.label.size() > GR_STYLE_NAME_MAX) abort();

    fuzz_write_file("color-fz.style", data, size);
    fuzz_write_file("color-p#fz.style", data, size);
    fuzz_run("global S_ADO \".\"");
    fuzz_run("stypop populate F color");
    fuzz_run("stypop clear F");
    fuzz_run("stypop stylefile color fz");

    // A value holds no line ends; the first line of the bytes is stored.
    std::string v(reinterpret_cast<const char*>(data), size);
    v = v.substr(0, v.find_first_of("\r\n"));
    if (v.size() > 79) v.resize(79);
    const char* keys[][2] = {{"gschemecustom_1", "pen_red"}, {"gschemecustom_1", "pen_thick"},
                             {"gschemecustom_1", "symmag_O"}, {"gscreen", "scheme"},
                             {"gscreen", "xsize"},           {"gscreen", "fontface"}};
    for (auto& k : keys) set_pref_put_str(k[0], k[1], v.c_str());
    gr_settings_defaults();
    gr_settings_load();
    if (gr_scheme_get(gr_screen.scheme) == nullptr) abort();
    for (auto& k : keys) set_pref_remove(k[0], k[1]);
    gr_settings_defaults();
    return 0;
}
