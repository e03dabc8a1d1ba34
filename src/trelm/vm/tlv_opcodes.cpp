#include "trelm/vm/tlv_opcodes.h"

#include <array>
#include <cstddef>

namespace {

// Each opcode's fixed words (opcode included) and, for the instructions
// with an inline name, the offset of the name's word count from the opcode
// (0: no name). An inline name adds its count word and its text words.
struct op_shape {
    int8_t fixed;
    int8_t name_at;
};

constexpr std::array<op_shape, TL_OP_COUNT> make_shapes()
{
    std::array<op_shape, TL_OP_COUNT> s{};
    for (auto& e : s) e = {1, 0};
    for (int op : {1, 4, 5, 6, 7, 8, 9, 10, 24, 28, 31, 33, 40, 44, 57, 84, 89, 92, 94, 95, 96, 119,
                   121, 140})
        s[op] = {2, 0};
    for (int op : {25, 35, 55, 141, 167}) s[op] = {3, 0};
    s[142] = {4, 0};
    s[165] = {5, 0};
    s[163] = {8, 0};
    s[164] = {9, 0};
    // opcode, name
    s[37] = {1, 1};
    for (int op = 97; op <= 111; ++op) s[op] = {1, 1};
    for (int op = 143; op <= 146; ++op) s[op] = {1, 1};
    for (int op = 156; op <= 159; ++op) s[op] = {1, 1};
    // opcode, one word, name
    s[34] = {2, 2};
    s[120] = {2, 2};
    for (int op = 122; op <= 137; ++op) s[op] = {2, 2};
    for (int op = 147; op <= 149; ++op) s[op] = {2, 2};
    for (int op = 160; op <= 162; ++op) s[op] = {2, 2};
    // opcode, three cache words, name (and the class hash for 166)
    s[138] = {4, 4};
    s[166] = {5, 4};
    // opcode, name, one word
    s[168] = {2, 1};
    return s;
}

constexpr std::array<op_shape, TL_OP_COUNT> shapes = make_shapes();

}  // namespace

int32_t tl_op_length(const int32_t* code, int32_t position)
{
    const int32_t op = code[position];
    if (op < 0 || op > TL_OP_LAST) return 1;
    const op_shape s = shapes[static_cast<std::size_t>(op)];
    if (s.name_at == 0) return s.fixed;
    int32_t words = code[position + s.name_at];
    // A damaged count must neither send a walker backwards nor overflow.
    if (words < 0) words = 0;
    if (words > (1 << 28)) words = 1 << 28;
    return s.fixed + 1 + words;
}

int32_t tl_op_length(const int32_t* code, int32_t position, int32_t count)
{
    if (position < 0 || position >= count) return 0;
    const int32_t op = code[position];
    if (op >= 0 && op <= TL_OP_LAST) {
        const op_shape s = shapes[static_cast<std::size_t>(op)];
        if (s.name_at != 0 && count - position <= s.name_at) return 0;
    }
    const int32_t n = tl_op_length(code, position);
    return n <= count - position ? n : 0;
}

namespace {

constexpr std::array<const char*, TL_OP_COUNT> make_names()
{
    std::array<const char*, TL_OP_COUNT> n{};
#define TL_OPCODE_NAME(name, number, in, out) n[number] = #name;
    TL_OPCODE_LIST(TL_OPCODE_NAME)
#undef TL_OPCODE_NAME
    return n;
}

constexpr std::array<const char*, TL_OP_COUNT> names = make_names();

// The text of the inline name whose count word is at code[at]: the bytes up
// to the first NUL within its words.
std::string name_text(const int32_t* code, int32_t at)
{
    std::string s;
    for (int32_t i = 0; i < code[at]; ++i) {
        const auto w = static_cast<uint32_t>(code[at + 1 + i]);
        for (int b = 0; b < 4; ++b) {
            const char c = static_cast<char>((w >> (8 * b)) & 0xff);
            if (c == '\0') return s;
            s += c;
        }
    }
    return s;
}

}  // namespace

std::string tl_disasm(const int32_t* code, int32_t count)
{
    std::string out;
    auto word = [&out](const std::string& w) {
        if (!out.empty()) out += ' ';
        out += w;
    };
    int32_t p = 0;
    while (p < count) {
        const int32_t op = code[p];
        const int32_t n = tl_op_length(code, p, count);
        if (op < 0 || op > TL_OP_LAST || names[static_cast<std::size_t>(op)] == nullptr) {
            word("?" + std::to_string(op));
            ++p;
            continue;
        }
        if (n == 0) {
            for (; p < count; ++p) word("?" + std::to_string(code[p]));
            break;
        }
        std::string name = names[static_cast<std::size_t>(op)];
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        word(name);
        const int32_t name_at = shapes[static_cast<std::size_t>(op)].name_at;
        for (int32_t i = 1; i < n; ++i) {
            if (name_at != 0 && i == name_at) {
                word('"' + name_text(code, p + i) + '"');
                if (code[p + i] > 0) i += code[p + i];
            } else {
                word(std::to_string(code[p + i]));
            }
        }
        p += n;
    }
    return out;
}
