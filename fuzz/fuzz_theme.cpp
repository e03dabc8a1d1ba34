// The bytes as a syntax theme file of the script editor: read over a
// base theme that holds every key, with every length, nesting and text
// checked; a refused file leaves the base theme as it was, and a theme
// that reads holds only theme keys, is written again and read back over
// nothing: every key comes back, with the same value where it was held in
// its settled form (a colour "#rrggbb", a style of two such colours and two
// flags, a version number).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/doedit/doedit_theme_file.h"
#include "harness.h"

namespace {

bool colour(const std::string& t)
{
    if (t.size() != 7 || t[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (!isxdigit(static_cast<unsigned char>(t[i])) || isupper(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

bool settled(const std::string& key, const std::string& v)
{
    if (theme_is_colour_key(key)) return colour(v);
    if (theme_is_style_key(key))
        return v.size() == 19 && colour(v.substr(0, 7)) && v[7] == ' ' && colour(v.substr(8, 7)) && v[15] == ' ' &&
               (v[16] == '0' || v[16] == '1') && v[17] == ' ' && (v[18] == '0' || v[18] == '1');
    if (v.empty() || v.size() > 18) return false;
    for (char c : v)
        if (!isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

[[noreturn]] void fault(const std::string& what)
{
    fprintf(stderr, "fuzz: %s\n", what.c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string path = fuzz_write_file("in.xml", data, size);
    ov_theme base;
    for (const char* key : theme_keys()) {
        const std::string k = key;
        base[k] = theme_is_style_key(k) ? "#00008b #ffffff 1 0" : theme_is_colour_key(k) ? "#e3e3e3" : "2";
    }
    ov_theme theme = base;
    if (theme_file_read(path, &theme) != 0) {
        if (theme != base) fault("a refused theme changed the base");
        return 0;
    }
    for (const auto& [key, value] : theme) {
        bool known = false;
        for (const char* k : theme_keys()) known = known || key == k;
        if (!known) fault("a theme read holds the key " + key);
    }
    const std::string again = path + ".again.xml";
    if (theme_file_write(again, theme) != 0) return 0;
    ov_theme back;
    if (theme_file_read(again, &back) != 0) fault("a theme written does not read again");
    for (const auto& [key, value] : theme) {
        const auto it = back.find(key);
        if (it == back.end() || (settled(key, value) && it->second != value))
            fault("theme key " + key + " was \"" + value + "\", reads back as \"" +
                  (it == back.end() ? "(none)" : it->second) + "\"");
    }
    return 0;
}
