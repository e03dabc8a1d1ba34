// Helpers shared by the UTF-8 text modules.
#pragma once
#include <cstring>

namespace u8_detail {

inline const unsigned char* bytes_of(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// The length of text: n, or up to its NUL when n is negative.
inline long measured(const char* text, long n) { return n < 0 ? static_cast<long>(strlen(text)) : n; }

}  // namespace u8_detail
