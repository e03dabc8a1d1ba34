// The factory defaults of the interface's preferences and their typed
// readers. Every key lives in the preference store's group "ui" under the
// name the panes use; booleans and integers are stored as integers, fonts
// as "family,size" and colours as "#rrggbb".
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <span>

enum class prefs_kind : char { boolean, integer, font, colour };

struct prefs_default {
    const char* key;
    prefs_kind kind;
    int number;          // booleans and integers
    const char* text;    // colours; fonts take the default fixed-pitch face when null
};

// Every factory default, in one table.
std::span<const prefs_default> prefs_factory_defaults();
// The entry of a key, or null.
const prefs_default* prefs_factory_default(const char* key);
// The factory value as the store keeps it ("1", "80", "monospace,12", "#ff0000").
QString prefs_factory_text(const prefs_default& d);
// Registers every factory default as the initial value of its key (a key
// already registered keeps its value).
void prefs_register_defaults();
// A window's own defaults (the editor's syntax theme), registered with
// the factory defaults from then on; the desktop program adds them at start.
void prefs_add_defaults_registrar(void (*registrar)());

// Readers and writers by key.
bool prefs_bool(const char* key);
void prefs_set_bool(const char* key, bool on);
int prefs_int(const char* key);
void prefs_set_int(const char* key, int value);
QFont prefs_font(const char* key);
void prefs_set_font(const char* key, const QFont& f);
QColor prefs_colour(const char* key);
void prefs_set_colour(const char* key, const QColor& c);
// "family,size" and "#rrggbb" both ways; a text that is not one gives the
// fallback.
QString prefs_font_text(const QFont& f);
QFont prefs_font_from_text(const QString& text, const QFont& fallback);
QString prefs_colour_text(const QColor& c);
QColor prefs_colour_from_text(const QString& text, const QColor& fallback);
