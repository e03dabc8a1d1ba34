// Texts as Word and PDF documents hold them.
#include "bridges/doc_text.h"

#include <cstring>

#include "core/output.h"
#include "unicode/encoding_conv.h"
#include "unicode/utf8text.h"

namespace {

// A negative code point from u8_next ends the scan at once; empty text counts as UTF-8.
bool doc_is_utf8(const char* text, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (long i = 0; i < static_cast<long>(n);) {
        int32_t cp;
        i = u8_next(p, static_cast<long>(n), i, &cp);
        if (cp < 0) return false;
    }
    return true;
}

// Takes an unsigned char because bytes from 0x80 up, if signed, would be negative and pass as
// below 0x20. NUL matches too, so doc_text excludes it in its own scan.
bool doc_is_control(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

void doc_note(int64_t n, const char* one, const char* many, const char* kind)
{
    if (n > 0) out_notef("(note: %lld %s, which %s cannot hold)", static_cast<long long>(n), n == 1 ? one : many, kind);
}

}  // namespace

bool doc_text(const char* text, size_t n, std::string* out, doc_text_cuts* cuts)
{
    const void* nul = std::memchr(text, 0, n);
    bool controls = false;
    for (size_t i = 0; i < n && !controls; ++i) controls = text[i] != 0 && doc_is_control(static_cast<unsigned char>(text[i]));
    // Cutting before the filter and the UTF-8 test keeps bytes after the NUL out of both: "ab",
    // NUL, 0xFF becomes two bytes and needs no recoding.
    if (nul) n = static_cast<size_t>(static_cast<const char*>(nul) - text);
    std::string kept;
    if (controls) {
        for (size_t i = 0; i < n; ++i)
            if (!doc_is_control(static_cast<unsigned char>(text[i]))) kept += text[i];
        // text now points into kept, which therefore has to live until the output is written.
        text = kept.data(), n = kept.size();
    }
    // Tested after filtering, since a removal can join a split sequence: C3 01 A9 becomes C3 A9,
    // which is valid.
    const bool recode = !doc_is_utf8(text, n);
    if (!nul && !controls && !recode) return false;
    if (recode) {
        // A windows-1252 byte can take three bytes in UTF-8, as 0x80 becomes E2 82 AC. A
        // conversion result of zero or less leaves an empty string.
        std::string made(n * 3 + 1, '\0');
        const long m = u8_from_cp1252(text, static_cast<long>(n), made.data(), static_cast<long>(made.size()));
        made.resize(m > 0 ? static_cast<size_t>(m) : 0);
        *out = std::move(made);
    } else {
        out->assign(text, n);
    }
    // Counts texts, not bytes, and one text can raise several counters.
    if (cuts) {
        cuts->nul += nul ? 1 : 0;
        cuts->controls += controls ? 1 : 0;
        cuts->recoded += recode ? 1 : 0;
    }
    return true;
}

void doc_text_note(const doc_text_cuts& cuts, const char* kind)
{
    doc_note(cuts.nul, "text cut at a NUL byte", "texts cut at a NUL byte", kind);
    doc_note(cuts.controls, "text lost its control characters", "texts lost their control characters", kind);
    if (cuts.recoded > 0)
        out_notef("(note: %lld text%s not UTF-8, written as windows-1252 text)", static_cast<long long>(cuts.recoded),
                  cuts.recoded == 1 ? "" : "s");
}
