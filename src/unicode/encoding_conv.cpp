/*
 * Converts text between UTF-8, UTF-16 and the character sets that ICU names, and answers questions
 * about ICU's converters and its data file. Most calls with a caller's buffer share one scheme:
 * arguments are checked, room_of works out how much may be written, ICU converts, and result_of
 * turns ICU's status into a byte count or -1. The allocating calls run the conversion twice, first
 * to measure and then to fill a zeroed buffer that the caller frees. Conversions from a named set
 * share one cached converter, the fixed sets keep one each, and conversions into a named set or
 * Latin-1 open and close their own.
 */
#include "unicode/encoding_conv.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <unicode/putil.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/output.h"
#include "core/startup.h"

namespace encoding_impl {

// Longest encoding name, in bytes, that the conversions into UTF-8 pass on; a longer name is cut
// here, and the cut form is also the cache key.
constexpr size_t NAME_MAX_BYTES = 59;

// The room a caller's buffer of size bytes gives a conversion (one byte is
// kept for the NUL), bounded by what ICU can count.
int32_t room_of(const void* dst, long size)
{
    // A room of 0 makes the callers pass ICU a null target, which turns the call into a pure
    // measurement. A size of 10 gives room for 9 bytes; a size of 1 or less gives 0.
    if (!dst || size <= 1) return 0;
    return static_cast<int32_t>(size - 1 < INT32_MAX ? size - 1 : INT32_MAX);
}

// Chooses what happens to input bytes that have no Unicode reading: 2 skips them, 3 stops with an
// error, 4 writes them as an escape, and any other mode substitutes. A failure is left in *e for
// the caller to test.
void set_to_callback(UConverter* c, int mode, UErrorCode* e)
{
    UConverterToUCallback cb = UCNV_TO_U_CALLBACK_SUBSTITUTE;
    if (mode == 2) cb = UCNV_TO_U_CALLBACK_SKIP;
    else if (mode == 3) cb = UCNV_TO_U_CALLBACK_STOP;
    else if (mode == 4) cb = UCNV_TO_U_CALLBACK_ESCAPE;
    ucnv_setToUCallBack(c, cb, nullptr, nullptr, nullptr, e);
}

// The same mode numbers for the opposite direction, where the trouble is a character the target
// set lacks.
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
    // Owned by the slot: callers must not close it, and it stays valid only until a get with
    // another name replaces it or a failed change of mode clears it.
    UConverter* conv = nullptr;
    std::string name;
    // -1 while the slot is empty; otherwise the mode whose callback is set on conv.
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
            // Both users of the slot share one converter, so the mode must be compared on every
            // call. After u8_from_encoding_alloc has left it at 3, a call for the same name with
            // mode 2 has to change the callback, or it would stop at the first bad byte instead of
            // skipping it.
            if (m == mode) return conv;
            set_to_callback(conv, m, &e);
            if (U_FAILURE(e)) {
                // The converter's callback no longer surely matches mode, so the whole slot is
                // dropped and the next call opens afresh.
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
        // The old converter is closed only now that the new one is ready; a name ICU does not know
        // leaves the cached converter in place.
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
    // An overflow is an answer, not a failure: n is then the full length needed, which exceeds the
    // room given. With room for 9 bytes and 12 needed the caller gets 12 and can retry with a size
    // of at least 13.
    if (e == U_BUFFER_OVERFLOW_ERROR) return n;
    if (U_FAILURE(e)) return -1;
    return n;
}

}  // namespace encoding_impl

long u8_from_encoding(const char* encoding, const char* text, long n, char* dst, long size, int mode)
{
    using namespace encoding_impl;
    // ICU counts in 32 bits, so a longer text is refused here rather than cut by the casts below.
    if (!encoding || !text || n < 0 || n > INT32_MAX) return -1;
    // The name is cut in a copy: the caller's text stays as it was.
    std::string name(encoding, strnlen(encoding, NAME_MAX_BYTES));
    UConverter* c = to_utf8.get(name, mode);
    if (!c) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const int32_t room = room_of(dst, size);
    const int32_t got = ucnv_toAlgorithmic(UCNV_UTF8, c, room ? dst : nullptr, room, text, static_cast<int32_t>(n), &e);
    return result_of(e, got);
}

// Strict conversion (mode 3) into a new buffer. Three outcomes are possible: a buffer with
// *out_err 0, a buffer holding what was converted before bad input with *out_err 1, or null with
// *out_err 1. Both out pointers are written unconditionally and must not be null.
char* u8_from_encoding_alloc(const char* encoding, const char* text, long n, long* out_len, int* out_err)
{
    using namespace encoding_impl;
    *out_len = 0;
    *out_err = 1;
    if (!encoding || !text || n < 0 || n > INT32_MAX) return nullptr;
    std::string name(encoding, strnlen(encoding, NAME_MAX_BYTES));
    UConverter* c = to_utf8.get(name, 3);
    if (!c) return nullptr;
    UErrorCode e = U_ZERO_ERROR;
    // The measuring pass. A buffer overflow is expected with no target, so only other failures
    // mark the input as bad.
    const int32_t need = ucnv_toAlgorithmic(UCNV_UTF8, c, nullptr, 0, text, static_cast<int32_t>(n), &e);
    const bool bad = U_FAILURE(e) && e != U_BUFFER_OVERFLOW_ERROR;
    if (need < 0) return nullptr;
    char* buf = static_cast<char*>(std::calloc(static_cast<size_t>(need) + 1, 1));
    if (!buf) return nullptr;
    int32_t got = 0;
    if (need > 0) {
        // ICU functions return at once when handed a failed status, so the overflow left by the
        // measuring pass must be cleared first.
        e = U_ZERO_ERROR;
        got = ucnv_toAlgorithmic(UCNV_UTF8, c, buf, need, text, static_cast<int32_t>(n), &e);
        if (got < 0 || got > need) got = 0;
        if (U_FAILURE(e) && e != U_STRING_NOT_TERMINATED_WARNING && !bad && got == 0) {
            std::free(buf);
            return nullptr;
        }
    }
    // Bad input is reported with a buffer only if something was converted. If 2 bytes came out
    // before the stop, the caller gets those 2 and *out_err 1; if none did, it gets null.
    if (bad && got == 0) {
        std::free(buf);
        return nullptr;
    }
    buf[got] = 0;
    *out_len = got;
    *out_err = bad ? 1 : 0;
    return buf;
}

// Returns bytes written, bytes needed when the room is short, or -1. Unlike the calls into UTF-8,
// it takes the name uncut and opens a converter each time, so each exit after the open must close
// it.
long u8_to_named_encoding(const char* encoding, const char* text, long n, char* dst, long size,
                          const char* substitution, int mode)
{
    using namespace encoding_impl;
    if (!encoding || !text || n < 0 || n > INT32_MAX) return -1;
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(encoding, &e);
    if (U_FAILURE(e)) return -1;
    set_from_callback(c, mode, &e);
    // Only the first byte of substitution is used, and it shows only in the substituting mode. A
    // null keeps the converter's own substitute.
    if (U_SUCCESS(e) && substitution) ucnv_setSubstChars(c, substitution, 1, &e);
    if (U_FAILURE(e)) {
        ucnv_close(c);
        return -1;
    }
    const int32_t room = room_of(dst, size);
    const int32_t got =
        ucnv_fromAlgorithmic(c, UCNV_UTF8, room ? dst : nullptr, room, text, static_cast<int32_t>(n), &e);
    ucnv_close(c);
    return result_of(e, got);
}

// A nonzero subst stands in for each character Latin-1 lacks, and zero drops such characters.
// "aλb" gives "a?b" (3 bytes) with '?' and "ab" (2 bytes) with 0.
long u8_to_latin1(const char* text, long n, char* dst, long size, char subst)
{
    using namespace encoding_impl;
    if (!text || n < 0 || n > INT32_MAX) return -1;
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open("ISO-8859-1", &e);
    if (U_FAILURE(e)) return -1;
    if (subst) {
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &e);
        if (U_SUCCESS(e)) ucnv_setSubstChars(c, &subst, 1, &e);
    } else {
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &e);
    }
    if (U_FAILURE(e)) {
        ucnv_close(c);
        return -1;
    }
    const int32_t room = room_of(dst, size);
    const int32_t got =
        ucnv_fromAlgorithmic(c, UCNV_UTF8, room ? dst : nullptr, room, text, static_cast<int32_t>(n), &e);
    ucnv_close(c);
    return result_of(e, got);
}

char* u8_to_latin1_alloc(const char* text, long n, char subst)
{
    const long need = u8_to_latin1(text, n, nullptr, 0, subst);
    if (need < 0) return nullptr;
    char* buf = static_cast<char*>(std::calloc(static_cast<size_t>(need) + 1, 1));
    if (!buf) return nullptr;
    // Passing need + 1 makes room_of yield exactly need. ICU then has no space for a NUL, and the
    // zeroed last byte supplies it. A count that differs between the two passes is treated as
    // failure.
    if (need > 0 && u8_to_latin1(text, n, buf, need + 1, subst) != need) {
        std::free(buf);
        return nullptr;
    }
    return buf;
}

namespace encoding_impl {

// The converters of the fixed legacy conversions, kept for the process.
struct fixed_converter {
    // Not copied, so the string must outlive the object; the instances below use literals.
    const char* name;
    UConverter* conv = nullptr;
    // Remembers a failed open, so that later calls return null without asking ICU again.
    bool failed = false;
    explicit fixed_converter(const char* n) : name(n) {}
    ~fixed_converter()
    {
        if (conv) ucnv_close(conv);
    }
    UConverter* get()
    {
        if (!conv && !failed) {
            UErrorCode e = U_ZERO_ERROR;
            conv = ucnv_open(name, &e);
            if (U_FAILURE(e)) {
                conv = nullptr;
                failed = true;
            }
        }
        return conv;
    }
};
fixed_converter cp1252("windows-1252");
fixed_converter macroman("macroman");
fixed_converter utf8("utf-8");

// No callback is set, so ICU's default applies and unreadable bytes are substituted.
long from_fixed(fixed_converter& fc, const char* text, long n, char* dst, long cap)
{
    if (!text || n < 0 || n > INT32_MAX) return -1;
    UConverter* c = fc.get();
    if (!c) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const int32_t room = room_of(dst, cap);
    const int32_t got = ucnv_toAlgorithmic(UCNV_UTF8, c, room ? dst : nullptr, room, text, static_cast<int32_t>(n), &e);
    const long r = result_of(e, got);
    // The NUL is written only when the whole result fits. With cap 5, a result of 4 bytes is
    // terminated at dst[4]; a result of 5 is not, and the caller sees a return value not below
    // cap.
    if (r >= 0 && dst && r < cap) dst[r] = 0;
    return r;
}

}  // namespace encoding_impl

long u8_from_cp1252(const char* text, long n, char* dst, long cap)
{
    return encoding_impl::from_fixed(encoding_impl::cp1252, text, n, dst, cap);
}

long u8_from_macroman(const char* text, long n, char* dst, long cap)
{
    return encoding_impl::from_fixed(encoding_impl::macroman, text, n, dst, cap);
}

// Tests a name by opening a converter and closing it again; 0 means ICU can open it, -1 that it
// cannot or that the name is null.
int u8_conv_exists(const char* encoding)
{
    if (!encoding) return -1;
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(encoding, &e);
    if (c) ucnv_close(c);
    return U_SUCCESS(e) ? 0 : -1;
}

// Applies the mode numbers to a converter the caller owns and still has to close.
int u8_set_to_callback(UConverter* conv, int mode)
{
    if (!conv) return -1;
    UErrorCode e = U_ZERO_ERROR;
    encoding_impl::set_to_callback(conv, mode, &e);
    return U_SUCCESS(e) ? 0 : -1;
}

int u8_set_from_callback(UConverter* conv, int mode)
{
    if (!conv) return -1;
    UErrorCode e = U_ZERO_ERROR;
    encoding_impl::set_from_callback(conv, mode, &e);
    return U_SUCCESS(e) ? 0 : -1;
}

// ---- UTF-16 ----------------------------------------------------------------------

namespace encoding_impl {

// Both types are 16 bits wide; the cast only bridges whichever type ICU was configured to use for
// UChar.
const UChar* uc(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

}  // namespace encoding_impl

char16_t* u8_to_u16_alloc(const char* text)
{
    if (!text) return nullptr;
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    // Malformed UTF-8 becomes U+FFFD instead of failing. The length is in UTF-16 units, not
    // characters: "a" followed by an emoji outside the basic plane counts 3, so 4 units are
    // allocated.
    u_strFromUTF8WithSub(nullptr, 0, &len, text, -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e) && e != U_BUFFER_OVERFLOW_ERROR) return nullptr;
    auto* buf = static_cast<char16_t*>(std::calloc(static_cast<size_t>(len) + 1, sizeof(char16_t)));
    if (!buf) return nullptr;
    e = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(buf), len + 1, nullptr, text, -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e)) {
        std::free(buf);
        return nullptr;
    }
    return buf;
}

// cap counts 16-bit units, including the closing NUL. Text that does not fit is an error, not a
// cut: cap 4 takes 3 units, while 4 units give -1 and an empty string.
int u8_to_u16(const char* text, char16_t* buf, long cap)
{
    if (!text || !buf || cap <= 0 || cap > INT32_MAX) return -1;
    std::memset(buf, 0, static_cast<size_t>(cap) * sizeof(char16_t));
    UErrorCode e = U_ZERO_ERROR;
    // ICU is told of one unit less than there is, so the last one stays zero from the memset even
    // when the text fills the rest.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(buf), static_cast<int32_t>(cap - 1), nullptr, text, -1, 0xFFFD,
                         nullptr, &e);
    if (U_FAILURE(e)) {
        buf[0] = 0;
        return -1;
    }
    return 0;
}

char* u16_to_u8_alloc(const char16_t* text)
{
    using namespace encoding_impl;
    if (!text) return nullptr;
    UErrorCode e = U_ZERO_ERROR;
    int32_t len = 0;
    // An unpaired surrogate is written as U+FFFD, which takes 3 bytes in UTF-8. The text must end
    // in a NUL, as the -1 length makes ICU look for it.
    u_strToUTF8WithSub(nullptr, 0, &len, uc(text), -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e) && e != U_BUFFER_OVERFLOW_ERROR) return nullptr;
    char* buf = static_cast<char*>(std::calloc(static_cast<size_t>(len) + 1, 1));
    if (!buf) return nullptr;
    e = U_ZERO_ERROR;
    u_strToUTF8WithSub(buf, len + 1, nullptr, uc(text), -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e)) {
        std::free(buf);
        return nullptr;
    }
    return buf;
}

// size is in bytes and includes the NUL; as in u8_to_u16, a result that does not fit leaves an
// empty string and -1.
int u16_to_u8(const char16_t* text, char* buf, long size)
{
    using namespace encoding_impl;
    if (!text || !buf || size <= 0 || size > INT32_MAX) return -1;
    std::memset(buf, 0, static_cast<size_t>(size));
    UErrorCode e = U_ZERO_ERROR;
    u_strToUTF8WithSub(buf, static_cast<int32_t>(size - 1), nullptr, uc(text), -1, 0xFFFD, nullptr, &e);
    if (U_FAILURE(e)) {
        buf[0] = 0;
        return -1;
    }
    return 0;
}

// Takes a counted text, so NUL units inside it are converted too. No byte is held back here: a
// result of exactly cap bytes has no NUL after it. A null buf only measures, and a return above
// cap means the buffer was too short.
long u16n_to_u8(const char16_t* text, long n, char* buf, long cap)
{
    using namespace encoding_impl;
    UConverter* c = utf8.get();
    if (!c || !text || n < 0 || n > INT32_MAX || cap < 0 || cap > INT32_MAX) return -1;
    UErrorCode e = U_ZERO_ERROR;
    return ucnv_fromUChars(c, buf, static_cast<int32_t>(buf ? cap : 0), uc(text), static_cast<int32_t>(n), &e);
}

// ---- The converters ICU offers ----------------------------------------------------

long u8_conv_count() { return ucnv_countAvailable(); }

const char* u8_conv_name(long i)
{
    // The range is checked before the cast to 32 bits, which could otherwise turn a huge index
    // into a valid one. The name returned belongs to ICU and must not be freed.
    if (i < 0 || i > 65535) return nullptr;
    return ucnv_getAvailableName(static_cast<int32_t>(i));
}

long u8_conv_alias_count(const char* name)
{
    if (!name) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const uint16_t n = ucnv_countAliases(name, &e);
    return U_FAILURE(e) ? -1 : n;
}

const char* u8_conv_alias(const char* name, long i)
{
    // ICU takes a 16-bit index here; without the bound, 65536 would wrap to 0 and return the first
    // alias.
    if (!name || i < 0 || i > 65535) return nullptr;
    UErrorCode e = U_ZERO_ERROR;
    const char* a = ucnv_getAlias(name, static_cast<uint16_t>(i), &e);
    return U_FAILURE(e) ? nullptr : a;
}

// ---- ICU's data ---------------------------------------------------------------

namespace encoding_impl {
bool data_dir_done = false;
}

void u8_icu_data_dir_set()
{
    using namespace encoding_impl;
    // An empty install_dir leaves the flag unset, so a later call can still set the directory once
    // it is known. After one success further calls do nothing.
    if (data_dir_done || !install_dir[0]) return;
    std::string dir(install_dir);
    if (dir.back() != '/') dir += '/';
    dir += "utilities";
    u_setDataDirectory(dir.c_str());
    data_dir_done = true;
}

// Joined from literals at compile time, so the name follows the ICU headers the program is built
// with; the l marks little-endian data.
const char* u8_icu_data_name() { return "icudt" U_ICU_VERSION_SHORT "l.dat"; }

// Returns 1 if ICU's data is linked in or its file is present, else 0; warn affects only the
// message.
int u8_icu_data_check(int warn)
{
    // Debian's ICU carries its data in a library linked with the program:
    // the root resource bundle opens from there without any file.
    UErrorCode e = U_ZERO_ERROR;
    UResourceBundle* root = ures_open(nullptr, "root", &e);
    // The default-locale warning also counts as success in ICU, so it is excluded: only a bundle
    // found as asked for proves that the data is there.
    const bool linked = U_SUCCESS(e) && e != U_USING_DEFAULT_WARNING;
    if (root) ures_close(root);
    if (linked) return 1;
    const char* dir = u_getDataDirectory();
    if (!dir || !*dir) {
        if (warn) {
            out_level_scope lv(OUT_ERROR);
            out_text("ICU data directory not set\n");
        }
        return 0;
    }
    std::string path(dir);
    if (path.back() != '/') path += '/';
    path += u8_icu_data_name();
    struct stat sb;
    // Looks only for a regular file of that name (links are followed); its contents are not
    // examined.
    if (stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) return 1;
    if (warn) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{p 0 4 2}\n");
        out_ovtx("Some Unicode string functions will not behave correctly because ICU data file ");
        out_text(u8_icu_data_name());
        out_ovtx(" cannot be found at directory: ");
        out_text((std::string("\"") + dir + "\"").c_str());
        out_ovtx("{p_end}\n");
    }
    return 0;
}
