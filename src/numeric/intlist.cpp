/*
 * Reads integer lists such as 1-3,7. Text without a minus sign goes to the interpreter through the
 * hook table; otherwise num_parse_intlist walks the text itself, taking each number from
 * num_parse_int_item and expanding ranges in place.
 */
#include "numeric/intlist.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "numeric/hooks.h"

namespace {

const char* skip_blanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// The number-list reader's option bits: bounded below and above.
constexpr int NUMLIST_BOUNDED = 8 | 16;

}  // namespace

const char* num_parse_int_item(const char* text, int32_t* value)
{
    const char* p = skip_blanks(text);
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && *end != ',' && *end != '-') ++end;
    std::string word(p, end);
    int32_t v = 0;
    // Both failure returns leave the caller's value untouched.
    if (syn_str_to_int(word.c_str(), &v) != 0) return nullptr;
    if (v < 1 || v > NUM_INTLIST_MAX) return nullptr;
    *value = v;
    return end;
}

int32_t num_parse_intlist(tok_cursor* cur, const char* text, int32_t* n, int32_t* values)
{
    *n = 0;
    if (!strchr(text, '-')) {
        // Without ranges written with a minus sign, the number-list reader
        // handles everything (a/b, a(d)b, ...).
        if (!num_hooks.numlist_ints) return err_rc(198);
        int32_t r = num_hooks.numlist_ints(cur, text, values, 0, NUM_INTLIST_MAX, NUMLIST_BOUNDED, 1, NUM_INTLIST_MAX);
        if (r < 0) return err_rc(-r);
        *n = r;
        return 0;
    }
    const char* p = skip_blanks(text);
    int32_t count = 0;
    while (*p) {
        if (count >= NUM_INTLIST_MAX) return err_rc(198);
        int32_t a = 0;
        p = num_parse_int_item(p, &a);
        if (!p) return err_rc(198);
        values[count++] = a;
        if (*p == '-') {
            int32_t b = 0;
            // The second number must follow the minus sign directly.
            if (p[1] == ' ' || p[1] == '\t') return err_rc(198);
            p = num_parse_int_item(p + 1, &b);
            // a is already counted, so the range adds b - a numbers: with 1998 stored, 1-3 still
            // fits and 1-4 is refused. A falling range is refused too.
            if (!p || b < a || b - a > NUM_INTLIST_MAX - count) return err_rc(198);
            for (int32_t v = a + 1; v <= b; ++v) values[count++] = v;
        }
        p = skip_blanks(p);
        // Takes one comma at most; after a trailing comma the loop meets the end and the list is
        // accepted.
        if (*p == ',') p = skip_blanks(p + 1);
    }
    *n = count;
    return 0;
}
