// Variable names made from column headings.
#include "fileio/text/varname.h"

#include <cstring>
#include <string>

#include "data/varnames.h"
#include "unicode/utf8names.h"
#include "unicode/utf8text.h"

namespace {

constexpr size_t KEPT_MAX = 80;  // characters kept from a heading before the cut to 32

bool vn_is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool vn_is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool vn_is_digit(char c) { return c >= '0' && c <= '9'; }

// The first n characters of a UTF-8 text (invalid bytes count one each).
size_t prefix_bytes(const char* text, size_t n)
{
    size_t at = 0, chars = 0;
    const size_t len = strlen(text);
    while (at < len && chars < n) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        size_t step = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text counts as one byte; this comes before the loop
        // below so that text[at + k] stays inside the text.
        if (at + step > len) step = 1;
        for (size_t k = 1; k < step; ++k)
            if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) step = 1;
        at += step;
        ++chars;
    }
    return at;
}

}  // namespace

int io_make_varname(char* text, bool keep_case)
{
    const long bytes = static_cast<long>(strlen(text));
    // As many characters as bytes means none takes several bytes, so the heading can be filtered
    // byte by byte.
    if (u8_strlen(text, bytes) == bytes) {
        const char* p = text;
        while (*p == ' ' || vn_is_digit(*p)) ++p;
        // Without keep_case, "2nd Qtr (Sales)" loses its leading digit, blanks and brackets and
        // becomes "ndqtrsales".
        std::string kept;
        for (; *p && kept.size() < KEPT_MAX; ++p) {
            const char c = *p;
            if (vn_is_digit(c) || c == '_' || vn_is_lower(c))
                kept += c;
            else if (vn_is_upper(c))
                kept += keep_case ? c : static_cast<char>(c - 'A' + 'a');
        }
        // Bytes are only dropped or replaced one for one, so the name and its NUL fit back into
        // text.
        kept.resize(std::min<size_t>(kept.size(), DS_NAME_MAX_CHARS));
        memcpy(text, kept.c_str(), kept.size() + 1);
    } else {
        std::string out(static_cast<size_t>(bytes) + 1, '\0');
        if (u8_name_chars(text, bytes, out.data(), bytes + 1) != 0) out[0] = 0;
        // The cut counts characters, not bytes, so no multi-byte character is split; it also
        // removes the unused NULs of the buffer.
        out.resize(prefix_bytes(out.c_str(), DS_NAME_MAX_CHARS));
        memcpy(text, out.c_str(), out.size() + 1);
    }
    // The heading is already overwritten when this gives 0: "2024" leaves text empty.
    return ds_name_ok(text) ? 1 : 0;
}
