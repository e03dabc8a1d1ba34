/*
 * Feeds short declaration texts to the lexer and checks the types and symbols that the compiler's
 * global tables hold afterwards. The first fixture gives each test a fresh type table and an empty
 * symbol table; the second adds helpers that run a whole declaration and return its error text.
 * Text passes through tlc_reset and a first tlc_next_token before a parsing routine is called,
 * since those routines start from the current token. Failures print a message and then throw
 * tlc_compile_failure, so tests capture the output and catch the exception. Types and symbols are
 * handled as indices into their tables.
 */
#include "trelm/compiler/tlc_symtab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/output_capture.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/compiler/tlc_types.h"

namespace {

// The fixture owns the type table through types, while the global tlc_types only borrows it.
// TearDown clears the global before the fixture, and the table with it, is destroyed.
class TlSymtab : public ::testing::Test {
protected:
    void SetUp() override
    {
        types = tl_types_new();
        tlc_types = types.get();
        tlc_sym_clear();
    }
    void TearDown() override
    {
        tlc_types = nullptr;
        tlc_sym_clear();
        // A test may install a lookup hook here; clearing it keeps the hook from affecting later
        // tests.
        tlc_external_type = nullptr;
    }
    // The type declared at the start of text, and the token after it.
    int32_t decl(const char* text, std::string* rest = nullptr)
    {
        tlc_reset(text);
        tlc_next_token();
        int32_t t = tlc_type_decl();
        // The parser stops on the first token that is not part of the type, so this is the
        // declared name, or empty when the text ends with the type.
        if (rest) *rest = tlc_lex.text;
        return t;
    }
    const tl_type_entry& entry(int32_t i) { return types->entries[i]; }
    std::unique_ptr<tl_type_table> types;
};

TEST_F(TlSymtab, TypeDeclarations)
{
    // A missing half of the type gets a default: "string" alone is a matrix, and "rowvector" alone
    // is transmorphic.
    const struct {
        const char* text;
        int eltype, orgtype;
        const char* rest;
    } cases[] = {
        {"real scalar x", TL_T_REAL, TL_O_SCALAR, "x"},
        {"string x", TL_T_STRING, TL_O_MATRIX, "x"},
        {"rowvector x", TL_T_TRANSMORPHIC, TL_O_ROWVECTOR, "x"},
        {"numeric colvector", TL_T_NUMERIC, TL_O_COLVECTOR, ""},
        {"complex vector f(", TL_T_COMPLEX, TL_O_VECTOR, "f"},
        {"void f", TL_T_TRANSMORPHIC, TL_O_VOID, "f"},
        {"struct S scalar s", TL_T_STRUCT, TL_O_SCALAR, "s"},
        {"class K matrix", TL_T_CLASS, TL_O_MATRIX, ""},
        {"pointer scalar p", TL_T_POINTER, TL_O_SCALAR, "p"},
    };
    for (const auto& c : cases) {
        std::string rest;
        int32_t t = decl(c.text, &rest);
        EXPECT_EQ(entry(t).eltype, c.eltype) << c.text;
        EXPECT_EQ(entry(t).orgtype, c.orgtype) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
    EXPECT_STREQ(tl_type_name(types.get(), decl("struct S scalar")), "S");
    // Equal declarations share one entry, so the index itself can be compared.
    EXPECT_EQ(decl("real scalar"), decl("real scalar"));
}

TEST_F(TlSymtab, PointerTargets)
{
    // Adding the default target first gives its index, which the plain pointer must then link to.
    int32_t tm = tl_type_add_simple(types.get(), TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
    int32_t plain = decl("pointer scalar p");
    EXPECT_EQ(entry(plain).link, tm);
    EXPECT_EQ(decl("pointer() scalar p"), plain);

    // "function" without a type stands for a transmorphic function; the flag sits on the target
    // entry, not on the pointer.
    int32_t to_fn = decl("pointer(function) scalar p");
    const tl_type_entry& fn = entry(entry(to_fn).link);
    EXPECT_EQ(fn.eltype, TL_T_TRANSMORPHIC);
    EXPECT_EQ(fn.function, 1);

    std::string rest;
    int32_t to_real = decl("pointer(real rowvector) matrix q", &rest);
    EXPECT_EQ(rest, "q");
    EXPECT_EQ(entry(to_real).orgtype, TL_O_MATRIX);
    EXPECT_EQ(entry(entry(to_real).link).eltype, TL_T_REAL);
    EXPECT_EQ(entry(entry(to_real).link).orgtype, TL_O_ROWVECTOR);

    int32_t to_real_fn = decl("pointer(real scalar function) scalar");
    EXPECT_EQ(entry(entry(to_real_fn).link).function, 1);
    EXPECT_EQ(entry(entry(to_real_fn).link).eltype, TL_T_REAL);

    int32_t nested = decl("pointer(pointer(string scalar) scalar) scalar");
    const tl_type_entry& inner = entry(entry(nested).link);
    EXPECT_EQ(inner.eltype, TL_T_POINTER);
    EXPECT_EQ(entry(inner.link).eltype, TL_T_STRING);

    output_capture cap;
    EXPECT_THROW(decl("pointer(real x"), tlc_compile_failure);
    EXPECT_EQ(cap.text(), "'x' found where ')' expected\n");
}

TEST_F(TlSymtab, TypeKeywords)
{
    // "function" is refused here although it is accepted inside pointer(...), because it cannot
    // begin a type.
    const struct {
        const char* text;
        bool is_type;
    } cases[] = {{"vector", true}, {"pointer", true}, {"class", true}, {"void", true},
                 {"function", false}, {"external", false}, {"x", false}, {"int", false}};
    for (const auto& c : cases) {
        tlc_reset(c.text);
        tlc_next_token();
        EXPECT_EQ(tlc_is_type_keyword(), c.is_type) << c.text;
    }
}

TEST_F(TlSymtab, AddFindAndKinds)
{
    EXPECT_EQ(tlc_sym_add("a", TLC_K_VARIABLE, TLC_S_ARGUMENT), 0);
    EXPECT_EQ(tlc_sym_add("f", TLC_K_FUNCTION, TLC_S_ARGUMENT), 1);
    EXPECT_EQ(tlc_sym_add("a", TLC_K_FUNCTION, TLC_S_EXTERNAL), 2);  // functions live apart
    EXPECT_EQ(tlc_sym_find("f", TLC_K_VARIABLE), -1);
    EXPECT_EQ(tlc_symbols[0].type, tl_type_add_simple(types.get(), TL_T_TRANSMORPHIC, TL_O_MATRIX, 0));

    {
        // Variables and read-first symbols share one set of names, so either kind collides with
        // the existing variable "a". The capture spans both failures and holds both messages.
        output_capture cap;
        EXPECT_THROW(tlc_sym_add("a", TLC_K_VARIABLE, TLC_S_ARGUMENT), tlc_compile_failure);
        EXPECT_THROW(tlc_sym_add("a", TLC_K_READ_FIRST, TLC_S_LOCAL), tlc_compile_failure);
        EXPECT_EQ(cap.text(), "symbol a multiply defined\nsymbol a multiply defined\n");
    }

    // Found as read-first, an unassigned variable becomes read-first.
    int32_t y = tlc_sym_use("y", TLC_K_VARIABLE, 1);
    EXPECT_EQ(tlc_symbols[y].storage, TLC_S_EXTERNAL);
    EXPECT_EQ(tlc_sym_find("y", TLC_K_READ_FIRST), y);
    EXPECT_EQ(tlc_symbols[y].kind, TLC_K_READ_FIRST);
    EXPECT_EQ(tlc_sym_find("y", TLC_K_VARIABLE), y);
    // Mark 1 alone does not protect the kind: "y" was used the same way and still became
    // read-first. Only tlc_sym_mark_assigned keeps "z" a variable.
    int32_t z = tlc_sym_use("z", TLC_K_VARIABLE, 1);
    tlc_sym_mark_assigned(z);
    EXPECT_EQ(tlc_sym_find("z", TLC_K_READ_FIRST), z);
    EXPECT_EQ(tlc_symbols[z].kind, TLC_K_VARIABLE);
}

TEST_F(TlSymtab, UseMarks)
{
    // Mark 2 records a read, 1 an assignment and 0 neither. A read counts as used_before_set only
    // if no assignment came first, which is why "x" gets that flag and "y" does not.
    int32_t x = tlc_sym_use("x", TLC_K_READ_FIRST, 2);
    EXPECT_TRUE(tlc_symbols[x].used && tlc_symbols[x].used_before_set && !tlc_symbols[x].set);
    int32_t y = tlc_sym_use("y", TLC_K_VARIABLE, 1);
    EXPECT_EQ(tlc_sym_use("y", TLC_K_READ_FIRST, 2), y);
    EXPECT_TRUE(tlc_symbols[y].set && tlc_symbols[y].used && !tlc_symbols[y].used_before_set);
    int32_t w = tlc_sym_use("w", TLC_K_VARIABLE, 0);
    EXPECT_FALSE(tlc_symbols[w].set || tlc_symbols[w].used);
}

TEST_F(TlSymtab, NewVariablesTakeExternalTypes)
{
    // Being static, the index can be read by the lambda below without a capture. It is set again
    // on each run because the type table is new.
    static int32_t class_k = -1;
    class_k = tl_type_add_class(types.get(), "K", TL_O_SCALAR, 0);
    tlc_external_type = [](tl_type_table*, const char* name) { return std::strcmp(name, "obj") == 0 ? class_k : -1; };
    const struct {
        const char* name;
        int kind, mark;
        bool inherit_flag, inherits;
    } cases[] = {
        {"obj", TLC_K_READ_FIRST, 2, true, true},
        {"obj", TLC_K_VARIABLE, 0, true, true},
        {"obj", TLC_K_VARIABLE, 1, true, false},  // only assigned: no look at the external
        {"other", TLC_K_READ_FIRST, 2, true, false},
        {"obj", TLC_K_READ_FIRST, 2, false, false},
    };
    for (const auto& c : cases) {
        // Clearing the symbols makes every row create its variable anew. The type table is left
        // alone, so class_k stays valid.
        tlc_sym_clear();
        tlc_inherit_external_types = c.inherit_flag;
        int32_t i = tlc_sym_use(c.name, c.kind, c.mark);
        EXPECT_EQ(tlc_symbols[i].type == class_k, c.inherits) << c.name << " " << c.mark;
    }
    // TearDown does not touch this flag, so it is put back here for later tests.
    tlc_inherit_external_types = true;
}

TEST_F(TlSymtab, FourHundredSymbols)
{
    for (int i = 0; i < TLC_MAX_SYMBOLS; ++i) tlc_sym_use(("v" + std::to_string(i)).c_str(), TLC_K_READ_FIRST, 2);
    // With the table full, a known name is still found, so the lookup comes before the check for
    // room.
    EXPECT_EQ(tlc_sym_use("v0", TLC_K_READ_FIRST, 2), 0);
    output_capture cap;
    EXPECT_THROW(tlc_sym_use("v400", TLC_K_READ_FIRST, 2), tlc_compile_failure);
    EXPECT_EQ(cap.text(), "no room to add more symbols\n");
}

}  // namespace

namespace {

class TlDeclaration : public TlSymtab {
protected:
    // Runs the declaration; the message it printed, if it failed.
    std::string declare(const char* text)
    {
        output_capture cap;
        tlc_reset(text);
        tlc_next_token();
        try {
            tlc_declaration();
        } catch (const tlc_compile_failure&) {
            return cap.text();
        }
        // An empty result means success; anything printed by a successful declaration is dropped.
        return "";
    }
    // Not a pure read: looking up an unassigned variable as TLC_K_READ_FIRST turns it into that
    // kind.
    const tlc_symbol& sym(const char* name, int kind)
    {
        int32_t i = tlc_sym_find(name, kind);
        EXPECT_GE(i, 0) << name;
        // EXPECT_GE does not stop the test, so a failed lookup falls back to index 0 instead of
        // indexing with -1.
        return tlc_symbols[static_cast<size_t>(i < 0 ? 0 : i)];
    }
};

TEST_F(TlDeclaration, LocalsAndExternals)
{
    EXPECT_EQ(declare("real scalar a, b; x"), "");
    const tlc_symbol& a = sym("a", TLC_K_VARIABLE);
    EXPECT_EQ(a.storage, TLC_S_LOCAL);
    EXPECT_EQ(a.declared, 1);
    EXPECT_EQ(types->entries[a.type].eltype, TL_T_REAL);
    EXPECT_EQ(sym("b", TLC_K_VARIABLE).type, a.type);
    EXPECT_EQ(tlc_lex.code, ';');

    tlc_sym_use("g", TLC_K_READ_FIRST, 2);  // used before it is declared external
    EXPECT_EQ(declare("external string matrix g, f()"), "");
    EXPECT_EQ(sym("g", TLC_K_READ_FIRST).storage, TLC_S_EXTERNAL);
    EXPECT_EQ(types->entries[sym("g", TLC_K_READ_FIRST).type].eltype, TL_T_STRING);
    EXPECT_EQ(sym("f", TLC_K_FUNCTION).declared, 1);
    // The four are a, b, g and f: declaring "g" external updated the symbol its earlier use had
    // made.
    EXPECT_EQ(tlc_symbols.size(), 4u);
}

TEST_F(TlDeclaration, Failures)
{
    tlc_is_builtin = [](const char* name) { return std::strcmp(name, "sqrt") == 0; };
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"real x, x", "symbol x multiply defined\n"},
        {"external sqrt()", "sqrt() is built-in\n"},
        {"real x y", "'y' found where nothing expected\n"},
        {"real scalar", "nothing found where name expected\n"},
    };
    for (const auto& c : cases) {
        // A failed declaration can leave symbols behind. Without this, the "x" of the first row
        // would make "real x y" fail as a duplicate instead of at "y".
        tlc_sym_clear();
        EXPECT_EQ(declare(c.text), c.message) << c.text;
    }
    // The hook is global and TearDown does not reset it.
    tlc_is_builtin = nullptr;
}

TEST_F(TlDeclaration, ContinuesAfterAComma)
{
    struct feed {
        static int read(void*, const char** line)
        {
            *line = "  y";
            return 0;
        }
    };
    // declare catches compile failures, so the saved line source is put back even if the
    // declaration fails.
    tlc_line_source saved = tlc_lines;
    tlc_lines = {true, false, feed::read, nullptr};
    EXPECT_EQ(declare("real x,"), "");
    tlc_lines = saved;
    EXPECT_EQ(sym("y", TLC_K_VARIABLE).declared, 1);
}

}  // namespace
