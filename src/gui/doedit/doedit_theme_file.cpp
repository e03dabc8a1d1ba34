/*
 * Converts a theme between its store form, a map of texts, and a property list file. The KEYS
 * table drives both directions, so entries it does not name are ignored on reading and left out on
 * writing. A style such as "#00008b #ffffff 0 0" becomes a dictionary of two colours and two
 * flags, and a colour loses its "#" in the file. Reading works on a copy and hands it over only if
 * the whole file was sound.
 */
#include "gui/doedit/doedit_theme_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "core/binfile.h"
#include "core/user_files.h"
#include "gui/shell/prefs_plist.h"

namespace {

constexpr off_t THEME_FILE_MAX = 1L << 20;  // a theme is a few kilobytes

// The order carries meaning: version, then the styles, then the plain colours. A new key must go
// into its own group, and a new style also moves FIRST_COLOUR up by one.
constexpr const char* KEYS[] = {
    "version",
    "syntaxPlainText", "syntaxKeywords", "syntaxStrings", "syntaxCompoundStrings", "syntaxNumbers",
    "syntaxOperators", "syntaxComments", "syntaxMacros", "syntaxFunctions", "syntaxBraceMatch",
    "syntaxUnmatchedBrace",
    "insertionPointColor", "selectedTextBackgroundColor", "hiliteLineColor", "invisibleCharactersColor",
    "allFoundTextHilightColor", "backgroundColor", "pageGuideColor", "dofileLineNumberForegroundColor",
    "dofileLineNumberBackgroundColor", "dofileBookmarkLineColor", "dofileBookmarkFillColor",
    "dofileCodeFoldingLineColor", "dofileCodeFoldingFillColor", "dofileCodeFoldingColor",
    "dofileCodeFoldingHighliteColor",
};
// Indexes 1 to 11 are styles and 12 to the end are colours.
constexpr size_t FIRST_STYLE = 1, FIRST_COLOUR = 12;

// Frees the root on every way out of a function, and with it all nodes below. It must not be
// copied, or two owners would free the same node.
struct plist_owner {
    plist_t p = nullptr;
    ~plist_owner()
    {
        if (p) plist_free(p);
    }
};

size_t key_index(const std::string& key)
{
    for (size_t i = 0; i < std::size(KEYS); ++i)
        if (key == KEYS[i]) return i;
    // One past the end stands for an unknown key; both range tests below reject it.
    return std::size(KEYS);
}

bool is_store_colour(const std::string& t)
{
    if (t.size() != 7 || t[0] != '#') return false;
    return std::all_of(t.begin() + 1, t.end(), [](char c) { return isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "#rrggbb" to the file's "rrggbb"; anything else goes as it is.
std::string file_colour(const std::string& t)
{
    if (!is_store_colour(t)) return t;
    std::string out = t.substr(1);
    for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

// A file's colour string in store form: the colour it spells, else itself.
std::string store_colour(const std::string& t)
{
    // Only texts of 3 or 6 characters are converted: "f80" becomes "#ff8800". A text already in
    // store form has 7 characters, so it comes back unchanged.
    double rgb[3];
    if (!theme_colour_from_hex(t, rgb)) return t;
    return theme_colour_text(rgb[0], rgb[1], rgb[2]);
}

// A string node's text ("" for another kind); a text holding a NUL marks
// the file as damaged.
std::string string_of(plist_t v, bool* damaged)
{
    if (!v || plist_get_node_type(v) != PLIST_STRING) return {};
    std::string out;
    if (prefs_plist_string(v, &out) != 0) *damaged = true;
    return out;
}

// The four parts of a store style; false when it is not one.
bool split_style(const std::string& t, std::string part[4])
{
    std::istringstream in(t);
    for (int i = 0; i < 4; ++i)
        if (!(in >> part[i])) return false;
    std::string more;
    // A fifth word makes the text no style. On failure the parts read so far stay filled in.
    return !(in >> more);
}

// A style dictionary of the file over the base style.
std::string style_from_dict(plist_t d, const std::string& base, bool* damaged)
{
    std::string part[4] = {"#000000", "#ffffff", "0", "0"};
    // The result may be ignored: an empty or short base leaves the preset values, black on white,
    // in the parts it does not supply.
    split_style(base, part);
    const char* names[2] = {"foreColor", "backColor"};
    for (int i = 0; i < 2; ++i) {
        plist_t v = plist_dict_get_item(d, names[i]);
        const std::string c = store_colour(string_of(v, damaged));
        // A missing or malformed colour keeps the base's part, so one bad entry does not spoil the
        // rest of the style.
        if (is_store_colour(c)) part[i] = c;
    }
    const char* flags[2] = {"bold", "italics"};
    for (int i = 0; i < 2; ++i) {
        plist_t v = plist_dict_get_item(d, flags[i]);
        // Only a real boolean counts; a flag given as a number or string leaves the base's flag in
        // place.
        if (v && plist_get_node_type(v) == PLIST_BOOLEAN) {
            uint8_t b = 0;
            plist_get_bool_val(v, &b);
            part[2 + i] = b ? "1" : "0";
        }
    }
    return part[0] + ' ' + part[1] + ' ' + part[2] + ' ' + part[3];
}

}  // namespace

std::span<const char* const> theme_keys() { return KEYS; }

bool theme_is_style_key(const std::string& key)
{
    const size_t i = key_index(key);
    return i >= FIRST_STYLE && i < FIRST_COLOUR;
}

bool theme_is_colour_key(const std::string& key)
{
    const size_t i = key_index(key);
    return i >= FIRST_COLOUR && i < std::size(KEYS);
}

std::string theme_colour_text(double r, double g, double b)
{
    // A hair above the product, so that 10/15 of 255 is 170 and not 169.
    auto part = [](double v) {
        // The clamp keeps each part within two hex digits, so the text always fits buf: "#", six
        // digits and the closing NUL.
        const double x = std::clamp(v, 0.0, 1.0) * 255.0 + 1e-9;
        return static_cast<int>(x);
    };
    char buf[8];
    snprintf(buf, sizeof buf, "#%02x%02x%02x", part(r), part(g), part(b));
    return buf;
}

// Three characters give one digit per part, scaled by 15; six give two, scaled by 255. So "f80"
// reads as 15/15, 8/15 and 0. For any other length it returns false and leaves rgb untouched.
bool theme_colour_from_hex(const std::string& text, double rgb[3])
{
    if (text.size() != 3 && text.size() != 6) return false;
    const size_t w = text.size() / 3;
    const double scale = w == 1 ? 15.0 : 255.0;
    for (size_t k = 0; k < 3; ++k) {
        int v = 0;
        for (size_t i = k * w; i < (k + 1) * w; ++i) {
            const char c = text[i];
            // A character that is no hex digit ends its part with what was read so far: "1g"
            // counts as 1, and "g1" as 0. The other parts are still read.
            if (!isxdigit(static_cast<unsigned char>(c))) break;
            v = v * 16 + (isdigit(static_cast<unsigned char>(c)) ? c - '0' : tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        rgb[k] = v / scale;
    }
    return true;
}

// The caller's map is the base: keys the file lacks, or holds in an unexpected kind of node, keep
// the value they came with. Returns 0 on success, and 1 with the map unchanged otherwise.
int theme_file_read(const std::string& path, ov_theme* theme)
{
    // A theme nests once: anything nested deeper than a few levels is refused unread.
    plist_owner root{static_cast<plist_t>(prefs_plist_read_dict(path, THEME_FILE_MAX, 8))};
    if (!root.p) return 1;
    ov_theme out = *theme;
    bool damaged = false;
    for (const char* key : KEYS) {
        plist_t v = plist_dict_get_item(root.p, key);
        if (!v) continue;
        const std::string k = key;
        switch (plist_get_node_type(v)) {
        case PLIST_DICT:
            // The base passed is the value already in the map, so a dictionary with only "bold" in
            // it changes just that part.
            if (theme_is_style_key(k)) out[k] = style_from_dict(v, out[k], &damaged);
            break;
        case PLIST_STRING:
            out[k] = store_colour(string_of(v, &damaged));
            break;
        case PLIST_UINT: {
            uint64_t n = 0;
            plist_get_uint_val(v, &n);
            // The cast reads the 64 bits as signed, so a value stored as 2^64 - 1 comes out as
            // "-1".
            out[k] = std::to_string(static_cast<int64_t>(n));
            break;
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(v, &b);
            out[k] = b ? "1" : "0";
            break;
        }
        default: break;
        }
    }
    // Checked after the loop, before anything reaches the caller, so a damaged file is refused
    // whole and not half applied.
    if (damaged) return 1;
    *theme = std::move(out);
    return 0;
}

// Keys absent from the map get no entry in the file, and a later read fills them from its base.
// The result is that of the final write, with 0 for success.
int theme_file_write(const std::string& path, const ov_theme& theme)
{
    plist_owner dict{plist_new_dict()};
    for (const char* key : KEYS) {
        const auto it = theme.find(key);
        if (it == theme.end()) continue;
        const std::string& v = it->second;
        plist_t node = nullptr;
        std::string part[4];
        // A style key whose text does not have exactly four words is not lost: it falls through
        // and is written as a plain string.
        if (theme_is_style_key(key) && split_style(v, part)) {
            node = plist_new_dict();
            plist_dict_set_item(node, "foreColor", plist_new_string(file_colour(part[0]).c_str()));
            plist_dict_set_item(node, "backColor", plist_new_string(file_colour(part[1]).c_str()));
            plist_dict_set_item(node, "bold", plist_new_bool(part[2] == "1"));
            plist_dict_set_item(node, "italics", plist_new_bool(part[3] == "1"));
        } else if (strcmp(key, "version") == 0) {
            // The version is the one entry written as a number: "100" becomes 100, and a text
            // without leading digits becomes 0.
            node = plist_new_uint(strtoull(v.c_str(), nullptr, 10));
        } else {
            node = plist_new_string(file_colour(v).c_str());
        }
        // The dictionary takes over the node, so only the root needs an owner.
        plist_dict_set_item(dict.p, key, node);
    }
    return prefs_plist_write_dict(path, dict.p);
}
