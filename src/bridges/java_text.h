// Texts crossing between the engine and Java. The engine's texts are byte
// strings; they travel through Java byte arrays decoded and encoded with a
// named character set, so that every byte comes back as it went. Which set
// depends on the version the calling code runs under: code written for
// 8-bit releases keeps its Latin-1 or Mac Roman texts.
#pragma once
#include <jni.h>

#include <cstddef>
#include <cstdint>

// The character set for a caller's version (x 100) and the charset
// setting (0 mac, 1 latin1).
const char* java_charset_name(int32_t version, int32_t charset);
// A new local java.lang.String from text, decoded by the current version's
// set; null when Java cannot make it (its exception stays pending).
jstring java_str_from_c(JNIEnv* env, const char* text);
// A new NUL-terminated text (mem_alloc'd; the caller frees it) holding s
// encoded by the current version's set; null for a null s, a text that
// cannot be encoded (the exception is cleared) or no memory (an
// OutOfMemoryError is left pending for the Java caller). len, when given,
// gets the number of bytes before the terminator: a Java string may hold
// U+0000, which makes a byte 0 inside the text.
char* java_str_to_c(JNIEnv* env, jstring s, size_t* len = nullptr);
// The class java/lang/String, kept for the run as a global reference.
jclass java_string_class(JNIEnv* env);
