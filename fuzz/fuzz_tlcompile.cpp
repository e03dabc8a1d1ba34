// The bytes as matrix-language source compiled unit after unit, as a block
// of the trelm command would: each unit (a statement, a function or a struct
// definition) starts on the next unread line and reads the lines it needs.
// The input's length picks the optimiser and line-number settings. Every
// failure must end in the compile's own abort, and a unit that compiles
// must leave code that the instruction-length table walks to its end.
#include <string>
#include <vector>

#include "core/settings.h"
#include "harness.h"
#include "tl_source.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_driver.h"

namespace {

// Walks the body and prologue up to the literal pools.
void check_code(const tl_function* f)
{
    if (!f || f->nwords < 4) __builtin_trap();
    if (f->code[2] != TL_OP_JMP) return;  // a struct definition
    int32_t p = 2;
    while (p < f->nwords) {
        const int32_t op = f->code[p];
        if (op == TL_OP_REAL_POOL || op == TL_OP_STRING_POOL || op == TL_OP_POOL_FILLER) return;
        if (op < 0 || op > TL_OP_LAST) __builtin_trap();
        const int32_t n = tl_op_length(f->code, p, f->nwords);
        if (n <= 0) __builtin_trap();
        p += n;
    }
}

void clear_functions()
{
    std::vector<tl_function*> all;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) all.push_back(f);
    for (tl_function* f : all) tl_fn_destroy(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_tl_lines src = fuzz_tl_split(data, size, 0);
    fuzz_input input;
    const uint8_t saved_optimize = set_trelmoptimize, saved_lnum = set_trelmlnum;
    set_trelmoptimize = (size & 1) == 0;
    set_trelmlnum = (size & 2) != 0;
    const int32_t saved_level = tl_stmt_level;
    tl_stmt_level = 1;
    tlc_lines = {true, false, fuzz_tl_lines::read, &src};
    while (src.next < src.text.size()) {
        const char* first = src.text[src.next++].c_str();
        tlc_reset(first);
        try {
            if (tlc_compile() == 0) {
                // The statement, or the last function defined.
                const tl_function* f = tl_find_istmt();
                if (!f) f = tl_fn_next(nullptr);
                check_code(f);
            }
        } catch (const tlc_statement_failure&) {
            break;
        }
        if (tlc_compile_state != TLC_STATE_IDLE) __builtin_trap();
    }
    tlc_lines = {};
    clear_functions();
    tl_stmt_level = saved_level;
    set_trelmoptimize = saved_optimize;
    set_trelmlnum = saved_lnum;
    return 0;
}
