/*
 * Turns a text into a quoted literal, choosing plain or compound quotes by its content and
 * refusing what neither form can hold.
 */
#include "interp/text/literal.h"

bool literal_quote(const std::string& text, bool escape_macros, std::string* out)
{
    // A refusal comes before any write, so out keeps its old value.
    if (text.find("\"'") != std::string::npos || text.find_first_of("\r\n") != std::string::npos) return false;
    const bool compound = text.find('"') != std::string::npos;
    std::string s;
    s.reserve(text.size() + 8);
    s += compound ? "`\"" : "\"";
    for (const char c : text) {
        if (escape_macros && (c == '$' || c == '`')) s += '\\';
        s += c;
    }
    s += compound ? "\"'" : "\"";
    *out = std::move(s);
    return true;
}
