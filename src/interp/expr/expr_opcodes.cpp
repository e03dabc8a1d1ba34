// The opcode list read back: mnemonics, operand counts and the disassembler.
#include "interp/expr/expr_opcodes.h"

#include <array>
#include <cctype>

#include "interp/expr/expr.h"

namespace {

struct opcode_info {
    const char* name = nullptr;
    int8_t operands = 0;
};

// Lower-case mnemonics built once from the list.
struct opcode_table {
    std::array<opcode_info, EXPR_MAX_OPCODE + 1> rows{};
    std::array<std::string, EXPR_MAX_OPCODE + 1> names;
    opcode_table()
    {
        auto add = [&](const char* name, int number, int operands) {
            std::string& s = names[number];
            for (const char* p = name; *p; ++p) s += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
            // The row points into the string held in names, so it is set only after the last
            // character is added. Copying the table would leave the copy's rows pointing into the
            // original.
            rows[number] = {s.c_str(), static_cast<int8_t>(operands)};
        };
#define EXPR_OPCODE_ROW(name, number, operands) add(#name, number, operands);
        EXPR_OPCODE_LIST(EXPR_OPCODE_ROW)
#undef EXPR_OPCODE_ROW
    }
};

const opcode_table& table()
{
    static const opcode_table t;
    return t;
}

// Keeps every listed number inside the arrays the constructor indexes. Zero is excluded, which
// lets special forms use it for a count that is not allowed.
#define EXPR_OPCODE_MAX(name, number, operands) static_assert(number >= 1 && number <= EXPR_MAX_OPCODE);
EXPR_OPCODE_LIST(EXPR_OPCODE_MAX)
#undef EXPR_OPCODE_MAX

}  // namespace

const char* expr_opcode_name(int opcode)
{
    return opcode >= 1 && opcode <= EXPR_MAX_OPCODE ? table().rows[opcode].name : nullptr;
}

// Gives 0 for an unknown opcode as well; a negative count marks operands of variable length.
int expr_opcode_operands(int opcode) { return expr_opcode_name(opcode) ? table().rows[opcode].operands : 0; }

std::string expr_disasm(const expr_prog* prog)
{
    std::string out;
    const int16_t* w = prog->code;
    const int16_t* stop = prog->code + prog->code_last + 1;
    auto put = [&](const std::string& s) {
        if (!out.empty()) out += ' ';
        out += s;
    };
    // Stops at the end of the code, so a cut-off program prints what is there.
    auto operands = [&](int64_t n) {
        for (; n > 0 && w < stop; --n) put(std::to_string(*w++));
    };
    while (w < stop) {
        const int op = *w++;
        const char* name = expr_opcode_name(op);
        if (!name) {
            put("?" + std::to_string(op));
            continue;
        }
        put(name);
        const int n = expr_opcode_operands(op);
        if (n >= 0) {
            operands(n);
            continue;
        }
        // An interaction: flag, n, five words per level term, m, three per
        // further term.
        operands(1);
        // Read before operands(1) prints it and moves on. With two levels and one further term the
        // operands are 1 + 1 + 10 + 1 + 3 = 16 words; a negative count is taken as none.
        const int levels = w < stop ? *w : 0;
        operands(1);
        operands(5 * static_cast<int64_t>(levels > 0 ? levels : 0));
        const int further = w < stop ? *w : 0;
        operands(1);
        operands(3 * static_cast<int64_t>(further > 0 ? further : 0));
    }
    return out;
}
