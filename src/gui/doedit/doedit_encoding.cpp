/*
 * Turns a file's bytes into UTF-8 and back without replacing a single character, and maps stored
 * encoding numbers to ICU converter names. Decoding and encoding look the name up first, and an
 * unknown number fails there. UTF-8 itself is only validated and handed on; every other encoding
 * goes through de_convert, which opens two strict converters for the call. No state is kept
 * between calls, and a failed conversion leaves the output empty.
 */
#include "gui/doedit/doedit_encoding.h"

#include <unicode/ucnv.h>

#include <memory>

#include "core/utf8.h"
#include "gui/shell/file_panels.h"

namespace {

// Mac OS Japanese, EUC-CN's Mac OS form and Big5's have no converter of
// their own; their nearest relatives decode them.
const doedit_encoding_item de_prompt_items[DOEDIT_ENCODING_POSITIONS] = {
    {30, "Mac OS Roman", "macintosh"},
    {12, "Western (Windows Latin 1)", "windows-1252"},
    {0, nullptr, nullptr},
    {0x80000631, "Chinese (GBK)", "GBK"},
    {0x80000632, "Chinese (GB 18030)", "gb18030"},
    {11, "Cyrillic (Windows)", "windows-1251"},
    {21, "Japanese (ISO 2022-JP)", "ISO-2022-JP"},
    {0x80000001, "Japanese (Mac OS)", "Shift_JIS"},
    {0x80000A01, "Japanese (Shift JIS)", "Shift_JIS"},
    {8, "Japanese (Windows, DOS)", "windows-31j"},
    {0x80000840, "Korean (ISO 2022-KR)", "ISO-2022-KR"},
    {0x80000930, "Simplified Chinese (GB 2312)", "EUC-CN"},
    {0x80000019, "Simplified Chinese (Mac OS)", "EUC-CN"},
    {0x80000421, "Simplified Chinese (Windows, DOS)", "windows-936"},
    {0x80000A03, "Traditional Chinese (Big 5)", "Big5"},
    {0x80000002, "Traditional Chinese (Mac OS)", "Big5"},
    {0x80000423, "Traditional Chinese (Windows, DOS)", "windows-950"},
    {5, "Western (ISO Latin 1)", "ISO-8859-1"},
    {0x8000020F, "Western (ISO Latin 9)", "ISO-8859-15"},
};

// Lets every return path in de_convert close its ICU handles. unique_ptr does not call this for a
// null pointer, so a failed open needs no special case.
struct de_cnv_closer {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using de_cnv_ptr = std::unique_ptr<UConverter, de_cnv_closer>;

// A converter that stops at the first sequence or character it cannot
// convert, instead of putting a substitute in.
de_cnv_ptr de_strict_converter(const char* name)
{
    // ICU calls do nothing once the status holds a failure, so one test after both setters covers
    // them. Warnings are not failures to U_FAILURE and do not reject a converter.
    UErrorCode st = U_ZERO_ERROR;
    de_cnv_ptr c(ucnv_open(name, &st));
    if (U_FAILURE(st)) return nullptr;
    // Both directions are set because the same function serves the source, which decodes, and the
    // target, which encodes.
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &st);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &st);
    if (U_FAILURE(st)) return nullptr;
    return c;
}

// from → to in one pass (through ICU's pivot buffer); false on any
// sequence that does not convert.
bool de_convert(const char* to_name, const char* from_name, const char* src, size_t n, QByteArray* out)
{
    // Emptied before any check, so each early return leaves nothing old behind. src must therefore
    // not point into *out's own buffer.
    out->clear();
    if (!to_name || !from_name) return false;
    // An empty text succeeds before any converter is opened.
    if (n == 0) return true;
    de_cnv_ptr to = de_strict_converter(to_name);
    de_cnv_ptr from = de_strict_converter(from_name);
    if (!to || !from) return false;
    // Most texts grow little; ICU says when the room is short.
    qsizetype room = static_cast<qsizetype>(n) + static_cast<qsizetype>(n / 4) + 16;
    // Each round converts the whole text afresh. For 1000 bytes the first room is 1000 + 250 + 16
    // = 1266; if that is short, the next is 1266 * 2 + 64 = 2596.
    for (;;) {
        out->resize(room);
        UErrorCode st = U_ZERO_ERROR;
        // Taken anew in each round: the resize may have moved the buffer, and the last call
        // advanced both pointers.
        char* target = out->data();
        const char* source = src;
        UChar pivot[1024];
        UChar* ps = pivot;
        UChar* pt = pivot;
        // The last two flags reset the converters and mark the input as complete, so a sequence
        // cut off at the end counts as an error.
        ucnv_convertEx(to.get(), from.get(), &target, out->data() + room, &source, src + n, pivot, &ps, &pt,
                       pivot + 1024, true, true, &st);
        if (st == U_BUFFER_OVERFLOW_ERROR) {
            // The aborted round may have left pending input or output in the converters; the next
            // round starts again at src.
            ucnv_resetToUnicode(from.get());
            ucnv_resetFromUnicode(to.get());
            room = room * 2 + 64;
            continue;
        }
        if (U_FAILURE(st)) {
            out->clear();
            return false;
        }
        // target now stands behind the last byte written, which cuts the spare room off.
        out->resize(target - out->data());
        return true;
    }
}

}  // namespace

// A position outside 0 to 18 gives an empty item that looks like the separator: number 0 and null
// strings. Both kinds of reference stay valid for the life of the program.
const doedit_encoding_item& doedit_encoding_at_position(int position)
{
    static const doedit_encoding_item none{};
    if (position < 0 || position >= DOEDIT_ENCODING_POSITIONS) return none;
    return de_prompt_items[position];
}

// The prompt's table is searched before the Open panel's list, so its converter wins when both
// know a number.
const char* doedit_encoding_converter(uint64_t number)
{
    if (number == DOEDIT_ENC_DEFAULT || number == DOEDIT_ENC_UTF8) return "UTF-8";
    for (const doedit_encoding_item& e : de_prompt_items)
        if (e.number == number && e.converter) return e.converter;
    // The Open panel offers more encodings than the question does.
    for (const ov_encoding_item& e : OVAccessoryViewController::encodings())
        if (e.number == number && e.converter) return e.converter;
    // Null makes both conversions fail with an empty result.
    return nullptr;
}

// Both answers are entries of the prompt's table, at positions 17 and 0, so a converter name is
// found for them.
uint64_t doedit_fallback_encoding(bool charset_latin1)
{
    return charset_latin1 ? DOEDIT_ENC_LATIN1 : DOEDIT_ENC_MAC_ROMAN;
}

// Walks one code point at a time; a negative code point marks a bad sequence and ends the walk. No
// bytes at all count as valid.
bool doedit_valid_utf8(const char* s, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto len = static_cast<long>(n);
    for (long i = 0; i < len;) {
        int32_t cp;
        i = u8_next_general(p, len, i, &cp);
        if (cp < 0) return false;
    }
    return true;
}

bool doedit_decode_to_utf8(const QByteArray& bytes, uint64_t encoding, QByteArray* out)
{
    const char* name = doedit_encoding_converter(encoding);
    if (!name) {
        out->clear();
        return false;
    }
    if (encoding == DOEDIT_ENC_DEFAULT || encoding == DOEDIT_ENC_UTF8) {
        if (!doedit_valid_utf8(bytes.constData(), static_cast<size_t>(bytes.size()))) {
            out->clear();
            return false;
        }
        *out = bytes;  // shared, not copied
        return true;
    }
    return de_convert("UTF-8", name, bytes.constData(), static_cast<size_t>(bytes.size()), out);
}

bool doedit_encode_from_utf8(const char* utf8, size_t n, uint64_t encoding, QByteArray* out)
{
    const char* name = doedit_encoding_converter(encoding);
    if (!name) {
        out->clear();
        return false;
    }
    if (encoding == DOEDIT_ENC_DEFAULT || encoding == DOEDIT_ENC_UTF8) {
        if (!doedit_valid_utf8(utf8, n)) {
            out->clear();
            return false;
        }
        *out = QByteArray(utf8, static_cast<qsizetype>(n));
        return true;
    }
    // For example é, C3 A9 in UTF-8, becomes the single byte E9 in ISO-8859-1, while windows-1251
    // has no such letter and the call fails.
    return de_convert(name, "UTF-8", utf8, n, out);
}

// Only valid UTF-8 bound for UTF-8 is shared here. Invalid text falls through to the pointer form,
// which checks it again, empties *out and answers false.
bool doedit_encode_from_utf8(const QByteArray& utf8, uint64_t encoding, QByteArray* out)
{
    if ((encoding == DOEDIT_ENC_DEFAULT || encoding == DOEDIT_ENC_UTF8) &&
        doedit_valid_utf8(utf8.constData(), static_cast<size_t>(utf8.size()))) {
        *out = utf8;
        return true;
    }
    return doedit_encode_from_utf8(utf8.constData(), static_cast<size_t>(utf8.size()), encoding, out);
}
