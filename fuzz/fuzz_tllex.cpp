// The bytes as matrix-language source: the first line is scanned to its end,
// the following lines serve as continuation lines. Numbers and strings go to
// the literal pools and type declarations are read where they begin, as the
// compiler does; every failure must end in the compile's own abort.
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "tl_source.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_tl_lines src = fuzz_tl_split(data, size, 1);
    fuzz_input input;
    fuzz_tl_compile compile(&src);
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
    return 0;
}
