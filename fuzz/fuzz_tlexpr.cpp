// The bytes as matrix-language expressions: each line is compiled as one
// expression into a fresh code buffer, with the lines after it serving as
// continuation lines. Every failure must end in the compile's own abort,
// and a compile that succeeds leaves exactly one type on the type stack.
#include <string>
#include <vector>

#include "harness.h"
#include "tl_source.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/compiler/tlc_expr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_tl_lines src = fuzz_tl_split(data, size, 1);
    fuzz_input input;
    fuzz_tl_compile compile(&src);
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
    tlc_code_clear();
    return 0;
}
