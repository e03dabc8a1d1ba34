/*
 * Checks variable names, finds one in a table of fixed-size slots, and lends such a table to the
 * dataset globals for a while. The current rule tries a quick ASCII path, then falls back to a
 * character count, a forbidden-character scan and a first-letter test; the older rule counts
 * bytes. The view's constructor detaches the current dataset before it sets the globals, and its
 * destructor clears them before reattaching it.
 */
#include "data/varnames.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstring>

#include "data/dataset.h"

namespace {

// strchr also finds the terminating NUL, so c is tested first.
bool forbidden(char c) { return c && strchr("\\!@#$%^&*()-+=[]{}:;,'\"~<>?/|.", c) != nullptr; }

bool has_forbidden(const char* text)
{
    // Going byte by byte suits UTF-8, whose multibyte characters hold no ASCII bytes.
    for (const char* p = text; *p; ++p)
        if (forbidden(*p)) return true;
    return false;
}

bool ascii_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_word(unsigned char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool starts_with_letter(const char* text)
{
    if (text[0] == '_') return true;
    const int32_t bytes = static_cast<int32_t>(strlen(text));
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(text, i, bytes, c);
    return c >= 0 && u_isalpha(c);
}

}  // namespace

int32_t ds_name_length(const char* text)
{
    // ASCII text counts its bytes.
    int32_t ascii = 0;
    while (static_cast<unsigned char>(text[ascii]) - 1u < 0x7fu) ++ascii;
    if (text[ascii] == 0) return ascii;
    const int32_t bytes = ascii + static_cast<int32_t>(strlen(text + ascii));
    int32_t count = 0;
    for (int32_t i = 0; i < bytes; ++count) {
        UChar32 c;
        U8_NEXT(text, i, bytes, c);
        // One bad sequence discards the count so far, and the whole text is measured in bytes.
        if (c < 0) return bytes;
    }
    return count;
}

bool ds_name_ok(const char* text)
{
    // A name of ASCII letters, digits and underscores, first a letter or an
    // underscore, is decided by its length alone.
    const auto c0 = static_cast<unsigned char>(text[0]);
    if (c0 == '_' || ascii_letter(c0)) {
        int32_t n = 1;
        while (ascii_word(static_cast<unsigned char>(text[n]))) ++n;
        // A stop before the NUL, say at a blank or a UTF-8 byte, leaves the verdict to the full
        // check below.
        if (text[n] == 0) return n <= DS_NAME_MAX_CHARS;
    }
    return ds_name_length(text) <= DS_NAME_MAX_CHARS && !has_forbidden(text) && starts_with_letter(text);
}

bool ds_name_ok_ascii(const char* text)
{
    const char c = text[0];
    const bool first_ok = c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return strlen(text) <= DS_NAME_MAX_CHARS && !has_forbidden(text) && first_ok;
}

int32_t ds_name_index(const char* name, const char* names, int32_t count)
{
    const size_t len = strlen(name) + 1;  // the NUL too: a longer name is not a match
    // A longer name cannot fit a slot, and memcmp could run past the table's end.
    if (len > static_cast<size_t>(DS_NAME_SIZE)) return 0;
    for (int32_t v = 1; v <= count; ++v) {
        const char* n = names + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (n[0] == name[0] && memcmp(n, name, len) == 0) return v;
    }
    return 0;
}

ds_names_view::ds_names_view(const char* names, const uint16_t* types, uint32_t K) : saved_(ds_make_current(nullptr))
{
    ds_K = K;
    ds_N = 0;
    ds_nam = const_cast<char*>(names);
    ds_typ = const_cast<uint16_t*>(types);
}

ds_names_view::~ds_names_view()
{
    // The mirrors as they are without a current dataset, then the one that
    // was current.
    ds_K = 0;
    ds_nam = nullptr;
    ds_typ = nullptr;
    if (saved_) ds_make_current(saved_);
}
