// The bytes as matrix-language source: the first line is scanned to its end,
// the following lines serve as continuation lines. Numbers and strings go to
// the literal pools and type declarations are read where they begin, as the
// compiler does; every failure must end in the compile's own abort.
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "trelm/tl_lexer.h"
#include "trelm/tl_symtab.h"
#include "trelm/tl_types.h"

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
    try {
        tlc_reset(src.text[0].c_str());
        tlc_next_token();
        for (;;) {
            if (tlc_lex.code == TLC_EOL) {
                if (src.next >= src.text.size()) break;
                tlc_refill();
            }
            if (std::strlen(tlc_lex.text) > TLC_TOKEN_MAX) __builtin_trap();
            if (tlc_lex.code == TLC_NUMBER) tlc_add_real_literal(tlc_lex.value);
            if (tlc_lex.code == TLC_STRING) tlc_add_string_literal(tlc_lex.body);
            if (tlc_lex.code == TLC_NAME) tlc_sym_use(tlc_lex.text, TLC_K_READ_FIRST, 2);
            if (tlc_is_type_keyword()) {
                tlc_type_decl();
                continue;
            }
            if (tlc_lex.code == '(') tlc_peek2();
            tlc_next_token();
        }
    } catch (const tlc_compile_failure&) {
    } catch (const tlc_statement_failure&) {
    }
    tlc_lines = {};
    tlc_types = nullptr;
    tlc_sym_clear();
    tlc_literals_clear();
    return 0;
}
