// The text encodings of script files: the stored encoding numbers, the
// encodings offered when a file's bytes are not valid UTF-8 (by their
// position in that pop-up), and strict conversions through ICU between a
// file's bytes and the UTF-8 the editing component holds. Nothing here
// passes through a QString, so that a large file is converted once.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

enum : uint64_t {
    DOEDIT_ENC_DEFAULT = 0,  // stands for the program's encoding, UTF-8
    DOEDIT_ENC_UTF8 = 4,
    DOEDIT_ENC_LATIN1 = 5,
    DOEDIT_ENC_WINDOWS_CYRILLIC = 11,
    DOEDIT_ENC_WINDOWS_LATIN1 = 12,
    DOEDIT_ENC_MAC_ROMAN = 30,
};

struct doedit_encoding_item {
    uint64_t number = 0;         // 0 for the separator
    const char* name = nullptr;  // the item's title
    const char* converter = nullptr;  // ICU's name of the converter
};
// The encodings pop-up, positions 0 to 18 (position 2 is the separator).
constexpr int DOEDIT_ENCODING_POSITIONS = 19;
const doedit_encoding_item& doedit_encoding_at_position(int position);
// ICU's converter of a stored number (0 and UTF-8: "UTF-8"), or null.
const char* doedit_encoding_converter(uint64_t number);
// The 8-bit encoding a file falls back to when it is not UTF-8: ISO
// Latin 1 under `set charset latin1`, otherwise Mac OS Roman.
uint64_t doedit_fallback_encoding(bool charset_latin1);

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool doedit_valid_utf8(const char* s, size_t n);
// The bytes decoded from the encoding into UTF-8; false (*out emptied)
// when a sequence is not valid in it or the encoding is unknown.
bool doedit_decode_to_utf8(const QByteArray& bytes, uint64_t encoding, QByteArray* out);
// UTF-8 text encoded into the encoding; false (*out emptied) when a
// character cannot be held by it (nothing is replaced).
bool doedit_encode_from_utf8(const char* utf8, size_t n, uint64_t encoding, QByteArray* out);
// The same of a whole array, shared rather than copied when it is UTF-8
// already.
bool doedit_encode_from_utf8(const QByteArray& utf8, uint64_t encoding, QByteArray* out);
