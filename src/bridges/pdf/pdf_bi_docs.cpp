// The _pdf_ built-ins of documents, pages, fonts and paragraphs: each
// checks its arguments, makes one builder call and gives 0 or its own
// failure code.
#include "bridges/pdf/pdf_bi_args.h"
#include "bridges/pdf/pdf_builtins.h"
#include "bridges/pdf/pdf_doc.h"
#include "bridges/pdf/pdf_paragraph.h"
#include "bridges/pdf/pdf_text.h"
#include "trelm/vm/tlv_vmstate.h"

// Documents and pages; a document belongs to the nesting level of the
// trelm statement that made it.
void tlb__pdf_new(int32_t m)
{
    // With no kinds there is nothing to check, so ok() is true and is not asked. The value pdf_new
    // returns is itself the result, not a 0 or a failure code.
    pdf_bi_args a(m, "_pdf_new()", "");
    a.finish(pdf_new(tl_stmt_level));
}
void tlb__pdf_save(int32_t m)
{
    pdf_bi_args a(m, "_pdf_save()", "IS");
    // The pattern of the handlers below: after a failed check nothing is called or pushed and the
    // error stays for the machine to report. Otherwise the builder's nonzero return, whatever its
    // value, becomes this built-in's one code.
    if (a.ok()) a.finish_rc(pdf_save(a.i(0), a.s(1)), -6002);
}
void tlb__pdf_close(int32_t m)
{
    pdf_bi_args a(m, "_pdf_close()", "I");
    if (a.ok()) a.finish_rc(pdf_close(a.i(0)), -6003);
}
void tlb__pdf_closeall(int32_t m)
{
    pdf_bi_args a(m, "_pdf_closeall()", "");
    // Passes the current statement level, the same value _pdf_new hands to pdf_new, so both must
    // keep using tl_stmt_level. The result is 0 in every case.
    pdf_closeall(tl_stmt_level);
    a.finish(0);
}
void tlb__pdf_set_pagesize(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_pagesize()", "IS");
    if (a.ok()) a.finish_rc(pdf_set_pagesize(a.i(0), a.s(1)), -6005);
}
void tlb__pdf_set_margins(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_margins()", "IDDDD");
    // The four lengths go on in the order they were given, fractions kept; an absent one reads as
    // 0.
    if (a.ok()) a.finish_rc(pdf_set_margins(a.i(0), a.d(1), a.d(2), a.d(3), a.d(4)), -6006);
}
void tlb__pdf_set_bgcolor(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_bgcolor()", "IIII");
    // Kind 'I' truncates each colour part but does not limit it to a colour's range: 255.9 arrives
    // as 255 and 300 as 300. Any range check is left to the builder.
    if (a.ok()) a.finish_rc(pdf_set_bgcolor(a.i(0), a.i(1), a.i(2), a.i(3)), -6007);
}
void tlb__pdf_set_halignment(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_halignment()", "IS");
    if (a.ok()) a.finish_rc(pdf_set_halignment(a.i(0), a.s(1)), -6008);
}
void tlb__pdf_set_linespace(int32_t m)
{
    // 'D' keeps the fraction, so 1.5 arrives as 1.5, where 'I' would make it 1.
    pdf_bi_args a(m, "_pdf_set_linespace()", "ID");
    if (a.ok()) a.finish_rc(pdf_set_linespace(a.i(0), a.d(1)), -6009);
}
void tlb__pdf_set_font(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_font()", "ISS");
    // The third argument defaults to null rather than "", so the builder can tell an absent text
    // from one given empty.
    if (a.ok()) a.finish_rc(pdf_set_font(a.i(0), a.s(1), a.s(2, nullptr)), -6010);
}
void tlb__pdf_set_fontsize(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_fontsize()", "ID");
    if (a.ok()) a.finish_rc(pdf_set_fontsize(a.i(0), a.d(1)), -6011);
}
void tlb__pdf_set_color(int32_t m)
{
    pdf_bi_args a(m, "_pdf_set_color()", "IIII");
    if (a.ok()) a.finish_rc(pdf_set_color(a.i(0), a.i(1), a.i(2), a.i(3)), -6012);
}
void tlb__pdf_add_newpage(int32_t m)
{
    pdf_bi_args a(m, "_pdf_add_newpage()", "I");
    if (a.ok()) a.finish_rc(pdf_add_newpage(a.i(0)), -6013);
}
void tlb__pdf_add_linebreak(int32_t m)
{
    pdf_bi_args a(m, "_pdf_add_linebreak()", "I");
    if (a.ok()) a.finish_rc(pdf_add_linebreak(a.i(0)), -6014);
}
void tlb__pdf_add_image(int32_t m)
{
    pdf_bi_args a(m, "_pdf_add_image()", "ISDD");
    // The last two arguments may be left out and then read as -1, which keeps an absent one apart
    // from a given 0.
    if (a.ok()) a.finish_rc(pdf_add_image(a.i(0), a.s(1), a.d(2, -1), a.d(3, -1)), -6015);
}
void tlb__pdf_moveto(int32_t m)
{
    pdf_bi_args a(m, "_pdf_moveto()", "IDD");
    // The codes do not follow the order of the handlers: this one is -6066 after -6015. Each
    // belongs to its built-in, so a new handler needs a code of its own, not the next in line.
    if (a.ok()) a.finish_rc(pdf_moveto(a.i(0), a.d(1), a.d(2)), -6066);
}

// Paragraphs.
void tlb__pdf_paragraph_new(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_new()", "");
    // As in _pdf_new, the builder's return value is pushed unchanged. Unlike there, no statement
    // level is passed.
    a.finish(pdf_paragraph_new());
}
void tlb__pdf_add_paragraph(int32_t m)
{
    pdf_bi_args a(m, "_pdf_add_paragraph()", "II");
    // Both arguments are plain integers, so swapping them would still pass the checks here; the
    // order must match pdf_add_paragraph.
    if (a.ok()) a.finish_rc(pdf_add_paragraph(a.i(0), a.i(1)), -6052);
}
void tlb__pdf_paragraph_add_string(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_add_string()", "IS");
    // The text is read from the frame while the arguments are still on the stack: the builder call
    // is evaluated before finish_rc releases them.
    if (a.ok()) a.finish_rc(pdf_paragraph_add_string(a.i(0), a.s(1)), -6069);
}
void tlb__pdf_paragraph_clear_content(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_clear_content()", "I");
    if (a.ok()) a.finish_rc(pdf_paragraph_clear_content(a.i(0)), -6070);
}
void tlb__pdf_paragraph_release(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_release()", "I");
    if (a.ok()) a.finish_rc(pdf_paragraph_release(a.i(0)), -6071);
}
void tlb__pdf_paragraph_set_font(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_font()", "ISS");
    // Null for an absent third argument, as in _pdf_set_font; the two should stay alike.
    if (a.ok()) a.finish_rc(pdf_paragraph_set_font(a.i(0), a.s(1), a.s(2, nullptr)), -6053);
}
void tlb__pdf_paragraph_set_fontsize(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_fontsize()", "ID");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_fontsize(a.i(0), a.d(1)), -6054);
}
void tlb__pdf_paragraph_set_color(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_color()", "IIII");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_color(a.i(0), a.i(1), a.i(2), a.i(3)), -6055);
}
void tlb__pdf_paragraph_set_bgcolor(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_bgcolor()", "IIII");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_bgcolor(a.i(0), a.i(1), a.i(2), a.i(3)), -6058);
}
void tlb__pdf_paragraph_set_underline(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_underline()", "I");
    // Takes the handle alone: there is no argument for turning the underline off. Strikethru below
    // works the same way.
    if (a.ok()) a.finish_rc(pdf_paragraph_set_underline(a.i(0)), -6056);
}
void tlb__pdf_paragraph_set_strikethru(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_strikethru()", "I");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_strikethru(a.i(0)), -6057);
}
void tlb__pdf_paragraph_set_firstIndent(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_firstIndent()", "ID");
    // The indents and spacings from here on pass as 'D' without a sign or range check, so a
    // negative length reaches the builder as it stands.
    if (a.ok()) a.finish_rc(pdf_paragraph_set_firstIndent(a.i(0), a.d(1)), -6059);
}
void tlb__pdf_paragraph_set_leftIndent(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_leftIndent()", "ID");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_leftIndent(a.i(0), a.d(1)), -6060);
}
void tlb__pdf_paragraph_set_rightIndent(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_rightIndent()", "ID");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_rightIndent(a.i(0), a.d(1)), -6061);
}
void tlb__pdf_paragraph_set_linespace(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_linespace()", "ID");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_linespace(a.i(0), a.d(1)), -6062);
}
void tlb__pdf_paragraph_set_halignment(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_halignment()", "IS");
    // The alignment word is not checked here; one the builder turns down with a nonzero return
    // comes back as -6063.
    if (a.ok()) a.finish_rc(pdf_paragraph_set_halignment(a.i(0), a.s(1)), -6063);
}
void tlb__pdf_paragraph_set_topspacing(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_topspacing()", "ID");
    if (a.ok()) a.finish_rc(pdf_paragraph_set_topspacing(a.i(0), a.d(1)), -6064);
}
void tlb__pdf_paragraph_set_bottomspacing(int32_t m)
{
    pdf_bi_args a(m, "_pdf_paragraph_set_bottomspacing()", "ID");
    // An absent length reads as 0, so leaving it out has the same effect as giving 0.
    if (a.ok()) a.finish_rc(pdf_paragraph_set_bottomspacing(a.i(0), a.d(1)), -6065);
}
