/*
 * Compiles statements by recursive descent, emitting code straight into the unit while tokens are
 * read, with no tree in between. tlc_statement picks a routine from the current token, or from a
 * ':' after it, and the routines for blocks, branches and loops call it back for what they
 * contain. A forward jump is either emitted with operand 0 and patched once the place is reached,
 * or aimed at a tag defined later. The innermost loop's tags in tlc_unit and the brace depth in
 * tlc_open_blocks are shared state, so each nested construct restores them when it ends.
 */
#include "trelm/compiler/tlc_stmt.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/missing.h"
#include "core/settings.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_driver.h"
#include "trelm/compiler/tlc_expr.h"

// Depth of the blocks being compiled; above zero, stmt_end lets a '}' end a statement.
int32_t tlc_open_blocks = 0;

namespace {

enum : int32_t {
    SKW_FOR = 200,
    SKW_IF = 203,
    SKW_ELSE = 204,
    SKW_RETURN = 206,
    SKW_WHILE = 215,
    SKW_EXTERNAL = 220,
    SKW_BREAK = 224,
    SKW_CONTINUE = 225,
    SKW_DO = 226,
    SKW_GOTO = 227,
    SKW_VERSION = 247,
    SKW_PRAGMA = 248,
};

// A jump whose operand is a known or later-patched address; returns the
// operand's position.
int32_t emit_jump(int32_t op, int32_t target)
{
    tlc_emit(op);
    tlc_mark(TLC_MARK_JUMP);
    tlc_emit(target);
    return tlc_code_length() - 1;
}

// The operand is a tag's index, not an address, and its own kind of mark keeps the two apart until
// the tags are resolved. This lets break, continue and goto jump to places not yet compiled.
void emit_tag_jump(int32_t op, int32_t tag)
{
    tlc_emit(op);
    tlc_mark(TLC_MARK_TAG);
    tlc_emit(tag);
}

// The innermost loop's continue and break tags, put back when the loop's
// body has been compiled.
struct loop_scope {
    // Each nested loop keeps the outer pair in its own object, so after an inner loop a break
    // again leaves the outer one.
    int32_t saved_continue, saved_break;
    loop_scope(int32_t cont, int32_t brk)
        : saved_continue(tlc_unit.continue_tag), saved_break(tlc_unit.break_tag)
    {
        tlc_unit.continue_tag = cont;
        tlc_unit.break_tag = brk;
    }
    ~loop_scope()
    {
        tlc_unit.continue_tag = saved_continue;
        tlc_unit.break_tag = saved_break;
    }
};

// "(" c ")": the condition's value is left on the stack.
void stmt_condition()
{
    tlc_refill();
    tlc_match('(');
    tlc_expression(')');
}

// A statement that may begin on the next line (loop bodies, branches).
void stmt_body()
{
    tlc_refill();
    tlc_statement();
}

void stmt_block()
{
    tlc_next_token();
    struct open_block {
        open_block() { ++tlc_open_blocks; }
        ~open_block() { --tlc_open_blocks; }
    } inside;
    for (;;) {
        // Passes over line ends before the test, so '}' is found on a later line and an empty
        // block compiles to nothing.
        tlc_refill();
        if (tlc_lex.code == '}') break;
        tlc_statement();
    }
    tlc_next_token();
}

void if_statement()
{
    tlc_next_token();
    stmt_condition();
    // The 0 only holds the place; the operand is patched to the else branch, or to the end when
    // there is none.
    const int32_t to_else = emit_jump(TL_OP_JF, 0);
    stmt_body();
    // Where no further line may be read (a statement given after a colon)
    // the line's end ends the if: there is no else to wait for.
    if (tlc_lex.code != TLC_EOL || tlc_lines.allow_continuation) tlc_refill();
    if (tlc_lex.code != SKW_ELSE) {
        tlc_patch(to_else, tlc_code_length());
        return;
    }
    tlc_next_token();
    // Must be emitted before to_else is patched: the false case then lands behind this jump, at
    // the else branch, and the true case skips that branch.
    const int32_t to_end = emit_jump(TL_OP_JMP, 0);
    tlc_patch(to_else, tlc_code_length());
    stmt_body();
    tlc_patch(to_end, tlc_code_length());
}

void while_statement()
{
    tlc_next_token();
    const int32_t cont = tlc_tag_new(nullptr), brk = tlc_tag_new(nullptr);
    const int32_t top = tlc_code_length();
    // A continue goes back to the condition, not to the body, so the test is made again.
    tlc_tag_define(cont);
    stmt_condition();
    // A false condition and a break leave through the same tag.
    emit_tag_jump(TL_OP_JF, brk);
    {
        loop_scope loop(cont, brk);
        stmt_body();
    }
    emit_jump(TL_OP_JMP, top);
    tlc_tag_define(brk);
}

void do_statement()
{
    tlc_next_token();
    const int32_t cont = tlc_tag_new(nullptr), brk = tlc_tag_new(nullptr);
    const int32_t top = tlc_code_length();
    {
        loop_scope loop(cont, brk);
        stmt_body();
    }
    tlc_refill();
    tlc_match(SKW_WHILE);
    // The tag is defined only here, after the body, so a continue in a do loop skips forward to
    // the condition.
    tlc_tag_define(cont);
    stmt_condition();
    emit_tag_jump(TL_OP_JF, brk);
    emit_jump(TL_OP_JMP, top);
    tlc_tag_define(brk);
    tlc_expect(TLC_EOL);
    tlc_next_token();
}

// An optional part of the for header, up to the terminator; its value is
// not wanted.
void for_clause(int32_t terminator)
{
    // An empty clause emits nothing; otherwise the POP keeps the stack level, which matters for
    // the update since it runs on every pass.
    tlc_refill();
    if (tlc_lex.code == terminator) {
        tlc_next_token();
        return;
    }
    tlc_expression(terminator);
    tlc_emit(TL_OP_POP);
}

// The update is read before the body but must run after it, so the code is laid out as: start;
// top: condition, JF brk, JMP body; cont: update, JMP top; body: statements, JMP cont; brk.
void for_statement()
{
    tlc_next_token();
    tlc_refill();
    tlc_match('(');
    for_clause(';');
    const int32_t top = tlc_code_length();
    tlc_refill();
    // Compiled directly and not through for_clause, which would pop the value that the JF below
    // needs.
    tlc_expression(';');
    const int32_t cont = tlc_tag_new(nullptr), brk = tlc_tag_new(nullptr);
    emit_tag_jump(TL_OP_JF, brk);
    const int32_t to_body = emit_jump(TL_OP_JMP, 0);
    tlc_tag_define(cont);
    for_clause(')');
    emit_jump(TL_OP_JMP, top);
    tlc_patch(to_body, tlc_code_length());
    {
        loop_scope loop(cont, brk);
        stmt_body();
    }
    // The continue tag was defined before the body, so its position is known and a plain address
    // will do.
    const int32_t update = tlc_unit.tags[static_cast<std::size_t>(cont)].pos;
    emit_jump(TL_OP_JMP, update);
    tlc_tag_define(brk);
}

// The end of a statement: the line's end or ';', or inside a block the
// '}' that closes it, which is left for the block.
void stmt_end()
{
    if (tlc_open_blocks > 0 && tlc_lex.code == '}') return;
    tlc_expect(TLC_EOL);
    tlc_next_token();
}

void loop_exit(bool is_break)
{
    const int32_t tag = is_break ? tlc_unit.break_tag : tlc_unit.continue_tag;
    // Outside a loop the tags are undefined, since loop_scope sets them just for the body.
    if (tag == TLC_TAG_UNDEFINED) tlc_fail("misplaced break or continue\n");
    tlc_next_token();
    stmt_end();
    emit_tag_jump(TL_OP_JMP, tag);
}

void goto_statement()
{
    tlc_next_token();
    tlc_expect(TLC_NAME);
    // Looked up by name while the name is still the current token. The label itself may come later
    // in the source, as the jump goes by tag.
    const int32_t tag = tlc_tag_find(tlc_lex.text);
    tlc_next_token();
    stmt_end();
    emit_tag_jump(TL_OP_JMP, tag);
}

// A label is a whole statement here: what follows the colon is left for the next call of
// tlc_statement.
void stmt_label()
{
    tlc_expect(TLC_NAME);
    tlc_tag_define(tlc_tag_find(tlc_lex.text));
    tlc_next_token();  // the name
    tlc_next_token();  // the ":"
}

void version_statement()
{
    tlc_next_token();
    tlc_expect(TLC_NUMBER);
    const double v = tlc_lex.value;
    // Hundredths as a whole number: 14.2 gives 1420, and rounding absorbs the binary error of the
    // product. A missing value becomes 0 and so fails the range test, whose lowest accepted
    // version is 8.9.
    const double scaled = mv_is_missing(v) ? 0 : std::round(v * 100);
    if (!(scaled >= 890 && scaled <= TLC_RELEASE)) tlc_fail("version number invalid\n");
    tlc_next_token();
    tlc_expect(TLC_EOL);
    tlc_emit(TL_OP_VERSION);
    tlc_emit(static_cast<int32_t>(scaled));
    tlc_next_token();
}

void pragma_statement()
{
    tlc_next_token();
    // Both tests are made before the token moves on, because tlc_lex.text then holds the
    // variable's name.
    const bool unused = tlc_lex.code == TLC_NAME && std::strcmp(tlc_lex.text, "unused") == 0;
    const bool unset = tlc_lex.code == TLC_NAME && std::strcmp(tlc_lex.text, "unset") == 0;
    if (!unused && !unset) tlc_fail("invalid pragma\n");
    tlc_next_token();
    if (tlc_lex.code != TLC_NAME) tlc_fail("invalid pragma\n");
    const int32_t i = tlc_sym_find(tlc_lex.text, TLC_K_VARIABLE);
    if (i < 0) {
        char text[TLC_TOKEN_MAX + 16];
        std::snprintf(text, sizeof text, "%s not found\n", tlc_lex.text);
        tlc_fail(text);
    }
    if (unused)
        tlc_symbols[static_cast<std::size_t>(i)].used = 1;
    else
        tlc_symbols[static_cast<std::size_t>(i)].set = 1;
    tlc_next_token();
    tlc_expect(TLC_EOL);
    tlc_next_token();
}

void return_statement()
{
    tlc_next_token();
    if (tlc_lex.code == '(') {
        tlc_next_token();
        tlc_expression(')');
    } else {
        // A bare return pushes an empty value, so one value is on the stack at return_target in
        // either form.
        tlc_emit(TL_OP_PUSH_EMPTY);
    }
    stmt_end();
    emit_jump(TL_OP_JMP, tlc_unit_info.return_target);
}

void expression_statement()
{
    const int silent = tlc_expression(TLC_EOL);
    if (!silent) tlc_emit(TL_OP_DISPLAY);
    // The value is popped whether or not it was displayed, so the statement leaves the stack as it
    // found it.
    tlc_emit(TL_OP_POP);
}

}  // namespace

void tlc_line_number()
{
    if (!set_trelmlnum) return;
    tlc_emit(TL_OP_LINE);
    tlc_emit(tlc_line_count);
}

void tlc_statement()
{
    tlc_line_number();
    const int32_t code = tlc_lex.code;
    // The line end is not consumed; the caller's next tlc_refill or token read deals with it.
    if (code == TLC_EOL) return;
    if (code == ';') {
        tlc_next_token();
        return;
    }
    // Tested before the keywords, so a keyword followed by ':' reaches stmt_label and is refused
    // there as not being a name.
    if (tlc_peek() == ':') {
        stmt_label();
        return;
    }
    switch (code) {
    case '{': stmt_block(); return;
    case SKW_IF: if_statement(); return;
    case SKW_WHILE: while_statement(); return;
    case SKW_DO: do_statement(); return;
    case SKW_FOR: for_statement(); return;
    case SKW_BREAK: loop_exit(true); return;
    case SKW_CONTINUE: loop_exit(false); return;
    case SKW_GOTO: goto_statement(); return;
    case SKW_VERSION: version_statement(); return;
    case SKW_PRAGMA: pragma_statement(); return;
    default: break;
    }
    // Outside a body, return and the type keywords get no special treatment and go on to the
    // expression compiler.
    if (tlc_unit_info.in_body) {
        if (code == SKW_RETURN) {
            return_statement();
            return;
        }
        if (code == SKW_EXTERNAL || tlc_is_type_keyword()) {
            tlc_declaration();
            // tlc_declaration stops on the line end it has checked, which is consumed here.
            tlc_next_token();
            return;
        }
    }
    expression_statement();
}
