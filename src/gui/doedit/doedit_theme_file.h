// Syntax themes as files: an XML property list whose root dictionary holds
// the theme keys, colours as six lower-case hexadecimal digits ("e3e3e3")
// and styles as dictionaries of "foreColor", "backColor", "bold" and
// "italics". In memory (and in the preferences) a theme keeps colours as
// "#rrggbb", styles as "fore back bold italics" ("#00008b #ffffff 1 0")
// and "version" as a number. Plain C++ over the property-list library.
#pragma once
#include <map>
#include <span>
#include <string>

using ov_theme = std::map<std::string, std::string>;

// The 27 keys a theme holds, "version" first, then the eleven styles and
// the fifteen colours; nothing else is read from a file.
std::span<const char* const> theme_keys();
bool theme_is_style_key(const std::string& key);
bool theme_is_colour_key(const std::string& key);

// Device RGB (0 to 1) to "#rrggbb": each part times 255, truncated.
std::string theme_colour_text(double r, double g, double b);
// A colour spelled by 3 or 6 characters: three equal parts, each read as
// hexadecimal as far as its digits go (0 when it begins with none), over
// 15 or 255. False for any other length.
bool theme_colour_from_hex(const std::string& text, double rgb[3]);

// Reads a theme file over base: each theme key the file holds replaces
// base's value. 0, or 1 when the file cannot be read or is not a
// dictionary, or holds a text with a NUL in it (*theme is then untouched).
int theme_file_read(const std::string& path, ov_theme* theme);
// Writes the theme's keys in file form, atomically: 0, or 1 with the old
// file (if any) as it was.
int theme_file_write(const std::string& path, const ov_theme& theme);
