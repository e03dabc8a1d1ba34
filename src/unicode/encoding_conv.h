// Converting text between UTF-8 and the encodings ICU knows by name.
//
// Error modes (what happens to a sequence the source encoding does not
// allow, or a character the target lacks): 1 substitute the converter's
// substitution character, 2 skip it, 3 stop with an error, 4 write an
// escape (into UTF-8: ICU's own form; out of UTF-8: \uXXXX, or \UXXXXXXXX
// beyond U+FFFF); any other mode substitutes.
//
// Both functions write at most size - 1 bytes into dst and return the
// bytes written, or the bytes needed when dst is null or too small (so a
// caller measures first and converts second); -1 when the converter cannot
// be opened or the conversion fails. Nothing is NUL-terminated or printed.
#pragma once

// Text in the named encoding into UTF-8. The converter is kept for the
// next call that asks for the same name.
long u8_from_encoding(const char* encoding, const char* text, long n, char* dst, long size, int mode);
// UTF-8 text into the named encoding, with a converter opened for the
// call; substitution, when given, is the one byte put for a character the
// target lacks.
long u8_into_encoding(const char* encoding, const char* text, long n, char* dst, long size, const char* substitution,
                      int mode);
