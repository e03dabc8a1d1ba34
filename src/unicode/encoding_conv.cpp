#include "unicode/encoding_conv.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <cstring>
#include <string>

namespace encoding_impl {

constexpr size_t NAME_MAX_BYTES = 59;

void set_to_callback(UConverter* c, int mode, UErrorCode* e)
{
    UConverterToUCallback cb = UCNV_TO_U_CALLBACK_SUBSTITUTE;
    if (mode == 2) cb = UCNV_TO_U_CALLBACK_SKIP;
    else if (mode == 3) cb = UCNV_TO_U_CALLBACK_STOP;
    else if (mode == 4) cb = UCNV_TO_U_CALLBACK_ESCAPE;
    ucnv_setToUCallBack(c, cb, nullptr, nullptr, nullptr, e);
}

void set_from_callback(UConverter* c, int mode, UErrorCode* e)
{
    UConverterFromUCallback cb = UCNV_FROM_U_CALLBACK_SUBSTITUTE;
    const void* context = nullptr;
    if (mode == 2) cb = UCNV_FROM_U_CALLBACK_SKIP;
    else if (mode == 3) cb = UCNV_FROM_U_CALLBACK_STOP;
    else if (mode == 4) {
        cb = UCNV_FROM_U_CALLBACK_ESCAPE;
        context = UCNV_ESCAPE_C;
    }
    ucnv_setFromUCallBack(c, cb, context, nullptr, nullptr, e);
}

// The converter into UTF-8, kept for the next call of the same name; its
// callback follows the mode asked for.
struct to_utf8_slot {
    UConverter* conv = nullptr;
    std::string name;
    int mode = -1;
    ~to_utf8_slot() { clear(); }
    void clear()
    {
        if (conv) ucnv_close(conv);
        conv = nullptr;
        name.clear();
        mode = -1;
    }
    UConverter* get(const std::string& want, int m)
    {
        UErrorCode e = U_ZERO_ERROR;
        if (conv && want == name) {
            if (m == mode) return conv;
            set_to_callback(conv, m, &e);
            if (U_FAILURE(e)) {
                clear();
                return nullptr;
            }
            mode = m;
            return conv;
        }
        UConverter* c = ucnv_open(want.c_str(), &e);
        if (U_FAILURE(e)) return nullptr;
        set_to_callback(c, m, &e);
        if (U_FAILURE(e)) {
            ucnv_close(c);
            return nullptr;
        }
        clear();
        conv = c;
        name = want;
        mode = m;
        return conv;
    }
};
to_utf8_slot to_utf8;

// The result of a conversion call: the bytes written, the bytes needed
// when the room was short, -1 on any other error.
long result_of(UErrorCode e, int32_t n)
{
    if (e == U_BUFFER_OVERFLOW_ERROR) return n;
    if (U_FAILURE(e)) return -1;
    return n;
}

}  // namespace encoding_impl

long u8_from_encoding(const char* encoding, const char* text, long n, char* dst, long size, int mode)
{
    using namespace encoding_impl;
    if (!encoding || !text || n < 0 || n > INT32_MAX) return -1;
    std::string name(encoding, strnlen(encoding, NAME_MAX_BYTES));
    UConverter* c = to_utf8.get(name, mode);
    if (!c) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const int32_t room = dst && size > 0 ? static_cast<int32_t>(size - 1 < INT32_MAX ? size - 1 : INT32_MAX) : 0;
    ucnv_reset(c);
    const int32_t got = ucnv_toAlgorithmic(UCNV_UTF8, c, room ? dst : nullptr, room, text, static_cast<int32_t>(n), &e);
    return result_of(e, got);
}

long u8_into_encoding(const char* encoding, const char* text, long n, char* dst, long size, const char* substitution,
                      int mode)
{
    using namespace encoding_impl;
    if (!encoding || !text || n < 0 || n > INT32_MAX) return -1;
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(encoding, &e);
    if (U_FAILURE(e)) return -1;
    set_from_callback(c, mode, &e);
    if (U_SUCCESS(e) && substitution) ucnv_setSubstChars(c, substitution, 1, &e);
    if (U_FAILURE(e)) {
        ucnv_close(c);
        return -1;
    }
    const int32_t room = dst && size > 0 ? static_cast<int32_t>(size - 1 < INT32_MAX ? size - 1 : INT32_MAX) : 0;
    const int32_t got =
        ucnv_fromAlgorithmic(c, UCNV_UTF8, room ? dst : nullptr, room, text, static_cast<int32_t>(n), &e);
    ucnv_close(c);
    return result_of(e, got);
}
