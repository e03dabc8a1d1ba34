// Converting text between UTF-8 and the encodings ICU knows by name, UTF-8
// and UTF-16, the lists of converters, whole files from one encoding to
// another, and the check of ICU's data at start-up.
//
// Error modes (what happens to a sequence the source encoding does not
// allow, or a character the target lacks): 1 substitute the converter's
// substitution character, 2 skip it, 3 stop with an error, 4 write an
// escape (into UTF-8: ICU's own form; out of UTF-8: \uXXXX, or \UXXXXXXXX
// beyond U+FFFF); any other mode substitutes.
//
// The buffer functions write at most size - 1 bytes into dst and return the
// bytes written, or the bytes needed when dst is null or too small (so a
// caller measures first and converts second); -1 when the converter cannot
// be opened or the conversion fails. Nothing prints, except the file
// conversion and the data check, which report at the error level.
#pragma once
#include <cstdint>

struct UConverter;

// Text in the named encoding into UTF-8. The converter is kept for the
// next call that asks for the same name (names are cut at 59 bytes).
long u8_from_encoding(const char* encoding, const char* text, long n, char* dst, long size, int mode);
// The same with mode 3 (stop) into new memory (NUL-terminated; release with
// u8_free). *out_len gets the bytes converted; *out_err is 1 when the
// converter is missing, memory runs out or an invalid sequence stopped the
// conversion (the result then holds the text before it). Null when nothing
// could be produced.
char* u8_from_encoding_alloc(const char* encoding, const char* text, long n, long* out_len, int* out_err);
// UTF-8 text into the named encoding, with a converter opened for the
// call; substitution, when given, is the one byte put for a character the
// target lacks.
long u8_to_named_encoding(const char* encoding, const char* text, long n, char* dst, long size,
                          const char* substitution, int mode);
// UTF-8 into ISO-8859-1: characters outside Latin-1 become subst, or are
// skipped when subst is 0.
long u8_to_latin1(const char* text, long n, char* dst, long size, char subst);
// The same into new memory, NUL-terminated (release with u8_free); null on
// failure.
char* u8_to_latin1_alloc(const char* text, long n, char subst);
// windows-1252 and Mac Roman into UTF-8, into dst of cap bytes
// (NUL-terminated when it fits): the converted length, the length needed
// when dst is too small, -1 for null text or a missing converter.
long u8_from_cp1252(const char* text, long n, char* dst, long cap);
long u8_from_macroman(const char* text, long n, char* dst, long cap);
// 0 when ICU can open a converter of that name, else -1.
int u8_conv_exists(const char* encoding);
// Install the callbacks of a mode on a converter: 0 or -1.
int u8_set_to_callback(UConverter* conv, int mode);
int u8_set_from_callback(UConverter* conv, int mode);

// ---- UTF-16 ----------------------------------------------------------------------
// New NUL-terminated UTF-16 text (release with u16_free), or null.
char16_t* u8_to_u16_alloc(const char* text);
// Into buf (cleared first; at most cap - 1 units): 0, or -1 on bad
// arguments or an error.
int u8_to_u16(const char* text, char16_t* buf, long cap);
// New NUL-terminated UTF-8 text (release with u8_free), or null.
char* u16_to_u8_alloc(const char16_t* text);
// Into buf (cleared first; at most size - 1 bytes): 0 or -1.
int u16_to_u8(const char16_t* text, char* buf, long size);
// n units into buf of cap bytes: the length ICU reports (the length needed
// when it does not fit), -1 without a converter.
long u16n_to_u8(const char16_t* text, long n, char* buf, long cap);

// ---- The converters ICU offers ----------------------------------------------------
long u8_conv_count();
// The canonical name of converter i; null above 65535 or on error.
const char* u8_conv_name(long i);
// The number of aliases of a converter (-1 on error) and alias i (null).
long u8_conv_alias_count(const char* name);
const char* u8_conv_alias(const char* name, long i);

// ---- Whole files ---------------------------------------------------------------
// Converts the file at in_path from in_enc to out_enc at out_path. The
// callback names are "stop", "substitute", "skip", "escape", "icuescape",
// "javaescape", "cescape", "xmlhexescape", "xmldecescape" and
// "unicodeescape" (matched exactly). bom: -1 removes a leading byte-order
// mark, 1 adds one where the target can hold it and has none of its own,
// 0 leaves the text as it is. chunk 0 means 4,096 bytes.
//
// Every name is checked before anything is written; the output goes to a
// temporary file in the output's directory that replaces the output only
// at the end, so a failure never truncates an existing file and an output
// that is the input is refused. After an invalid character the output holds
// what came before it.
//
// 0 done; 603 a file cannot be opened; 198 a missing path, an invalid
// encoding or callback name, an output that is the input, or a read error;
// -1 an invalid character stopped the conversion or writing failed.
int u8_fileconv(const char* in_path, const char* in_enc, const char* in_cb, const char* out_path, const char* out_enc,
                const char* out_cb, int bom, long chunk);
struct u8_fileconv_rec;
// Releases a conversion's buffers, converters and files.
void u8_fileconv_close(u8_fileconv_rec* rec);

// ---- ICU's data ---------------------------------------------------------------
// Points ICU at the "utilities" directory of the installation (once, when
// the installation directory is known).
void u8_icu_data_dir_set();
// The name of the data file of the ICU in use ("icudt72l.dat" and so on).
const char* u8_icu_data_name();
// 1 when ICU's data can be had (linked into the library, or the data file
// in ICU's data directory), else 0, warning at the error level when warn is
// set.
int u8_icu_data_check(int warn);
