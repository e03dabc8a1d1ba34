/*
 * Splits the input into text lines and installs them as the compiler's global source while a
 * fuzz_tl_compile lives. The compiler is given a pointer to the lines, not a copy, so they must
 * outlive that object and stay where they are.
 */
#include "tl_source.h"

#include "harness.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"

int fuzz_tl_lines::read(void* user, const char** line)
{
    auto* l = static_cast<fuzz_tl_lines*>(user);
    if (l->next >= l->text.size()) return 1;
    *line = l->text[l->next++].c_str();
    return 0;
}

fuzz_tl_lines fuzz_tl_split(const uint8_t* data, size_t size, size_t first)
{
    fuzz_tl_lines src;
    src.next = first;
    // Even empty input yields one line, and "a\nb\n" yields three: "a", "b" and an empty one.
    src.text.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n')
            src.text.emplace_back();
        else
            src.text.back() += c == 0 ? ' ' : c;
    }
    return src;
}

fuzz_tl_compile::fuzz_tl_compile(fuzz_tl_lines* src) : types_(tl_types_new())
{
    tlc_types = types_.get();
    tlc_sym_clear();
    tlc_literals_clear();
    tlc_lines = {true, false, fuzz_tl_lines::read, src};
}

fuzz_tl_compile::~fuzz_tl_compile()
{
    tlc_lines = {};
    tlc_types = nullptr;
    tlc_sym_clear();
    tlc_literals_clear();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}
