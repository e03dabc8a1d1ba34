// The bytes as matrix-language expressions: each line is compiled as one
// expression into a fresh code buffer, with the lines after it serving as
// continuation lines. Every failure must end in the compile's own abort,
// and a compile that succeeds leaves exactly one type on the type stack.
#include <string>
#include <vector>

#include "harness.h"
#include "trelm/tl_emit.h"
#include "trelm/tl_lexer.h"
#include "trelm/tl_symtab.h"
#include "trelm/tl_types.h"
#include "trelm/tlc_expr.h"

namespace {

struct lines {
    std::vector<std::string> text;
    size_t next = 1;
    static int read(void* user, const char** line)
    {
        auto* l = static_cast<lines*>(user);
        if (l->next >= l->text.size()) return 1;
        *line = l->text[l->next++].c_str();
        return 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lines src;
    src.text.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n')
            src.text.emplace_back();
        else
            src.text.back() += c == 0 ? ' ' : c;
    }
    fuzz_input input;
    auto types = tl_types_new();
    tlc_types = types.get();
    tlc_sym_clear();
    tlc_literals_clear();
    tlc_lines = {true, false, lines::read, &src};
    size_t line = 0;
    while (line < src.text.size()) {
        tlc_code_clear();
        try {
            tlc_reset(src.text[line].c_str());
            tlc_next_token();
            tlc_expression(TLC_EOL);
            if (tlc_type_depth() != 1) __builtin_trap();
        } catch (const tlc_compile_failure&) {
        } catch (const tlc_statement_failure&) {
            break;
        }
        line = src.next;
        ++src.next;
    }
    tlc_lines = {};
    tlc_types = nullptr;
    tlc_sym_clear();
    tlc_literals_clear();
    tlc_code_clear();
    return 0;
}
