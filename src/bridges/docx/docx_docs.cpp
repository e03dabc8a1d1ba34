// The _docx_ built-ins of documents, paragraphs and runs of text: each
// checks its arguments, makes one call of the document class and gives
// that call's integer.
#include "bridges/docx/docx_builtins.h"

#include "bridges/docx/docx_args.h"
#include "bridges/docx/docx_jni.h"

// Documents.
void tlb__docx_new(int32_t m)
{
    docx_args a(m, "_docx_new()", "");
    a.finish(docx_jni_newDoc());
}
void tlb__docx_load(int32_t m)
{
    docx_args a(m, "_docx_load()", "S", true);
    if (a.ok()) a.finish(docx_jni_loadDoc(a.s(0)));
}
void tlb__docx_save(int32_t m)
{
    docx_args a(m, "_docx_save()", "RSR");
    if (a.ok()) a.finish(docx_jni_saveDoc(a.i(0), a.s(1), a.i(2, 0)));
}
void tlb__docx_close(int32_t m)
{
    docx_args a(m, "_docx_close()", "R");
    if (a.ok()) a.finish(docx_jni_zap(a.i(0)));
}
void tlb__docx_closeall(int32_t m)
{
    docx_args a(m, "_docx_closeall()", "");
    a.finish(docx_jni_closeAll());
}
void tlb__docx_set_font(int32_t m)
{
    docx_args a(m, "_docx_set_font()", "RS");
    if (a.ok()) a.finish(docx_jni_setDefaultFont(a.i(0), a.s(1)));
}
void tlb__docx_set_size(int32_t m)
{
    docx_args a(m, "_docx_set_size()", "RR");
    if (a.ok()) a.finish(docx_jni_setDefaultSize(a.i(0), a.i(1)));
}
void tlb__docx_set_color(int32_t m)
{
    docx_args a(m, "_docx_set_color()", "RS");
    if (a.ok()) a.finish(docx_jni_setDefaultColor(a.i(0), a.s(1)));
}
void tlb__docx_set_papersize(int32_t m)
{
    docx_args a(m, "_docx_set_papersize()", "RS");
    if (a.ok()) a.finish(docx_jni_setPaperSize_str(a.i(0), a.s(1)));
}
void tlb__docx_set_landscape(int32_t m)
{
    docx_args a(m, "_docx_set_landscape()", "RR");
    if (a.ok()) a.finish(docx_jni_setPaperSize_int(a.i(0), a.i(1, 1)));
}
void tlb__docx_add_pagebreak(int32_t m)
{
    docx_args a(m, "_docx_add_pagebreak()", "R");
    if (a.ok()) a.finish(docx_jni_addPageBreak(a.i(0)));
}

// Paragraphs.
void tlb__docx_paragraph_new(int32_t m)
{
    docx_args a(m, "_docx_paragraph_new()", "RS");
    if (a.ok()) a.finish(docx_jni_outPara(a.i(0), a.s(1)));
}
void tlb__docx_paragraph_new_styledtext(int32_t m)
{
    docx_args a(m, "_docx_paragraph_new_styledtext()", "RSS", true);
    if (a.ok()) a.finish(docx_jni_outPara_styled(a.i(0), a.s(1), a.s(2)));
}
void tlb__docx_paragraph_add_text(int32_t m)
{
    docx_args a(m, "_docx_paragraph_add_text()", "RSR");
    if (a.ok()) a.finish(docx_jni_paraAddText(a.i(0), a.s(1), a.i(2, 1), 1));
}
void tlb__docx_paragraph_add_linebreak(int32_t m)
{
    docx_args a(m, "_docx_paragraph_add_linebreak()", "R");
    if (a.ok()) a.finish(docx_jni_addLineBreak(a.i(0)));
}
void tlb__docx_paragraph_apply_property(int32_t m)
{
    docx_args a(m, "_docx_paragraph_apply_property()", "R");
    if (a.ok()) a.finish(docx_jni_setParaPropToText(a.i(0)));
}
void tlb__docx_paragraph_set_font(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_font()", "RS");
    if (a.ok()) a.finish(docx_jni_setPRFonts(a.i(0), a.s(1)));
}
void tlb__docx_paragraph_set_textsize(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_textsize()", "RR");
    if (a.ok()) a.finish(docx_jni_setPSz(a.i(0), a.i(1)));
}
void tlb__docx_paragraph_set_bold(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_bold()", "RR");
    if (a.ok()) a.finish(docx_jni_setPB(a.i(0), a.i(1)));
}
void tlb__docx_paragraph_set_italic(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_italic()", "RR");
    if (a.ok()) a.finish(docx_jni_setPI(a.i(0), a.i(1)));
}
void tlb__docx_paragraph_set_color(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_color()", "RS");
    if (a.ok()) a.finish(docx_jni_setPColor(a.i(0), a.s(1)));
}
void tlb__docx_paragraph_set_halign(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_halign()", "RS");
    if (a.ok()) a.finish(docx_jni_setPJc(a.i(0), a.s(1)));
}
void tlb__docx_paragraph_set_valign(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_valign()", "RS");
    if (a.ok()) a.finish(docx_jni_setPValign(a.i(0), a.s(1)));
}
void tlb__docx_paragraph_set_ind(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_ind()", "RSR");
    if (a.ok()) a.finish(docx_jni_setPInd(a.i(0), a.s(1), a.i(2)));
}
void tlb__docx_paragraph_set_shading(int32_t m)
{
    docx_args a(m, "_docx_paragraph_set_shading()", "RSSS");
    if (a.ok()) a.finish(docx_jni_setParaShd(a.i(0), a.s(1), a.s(2), a.s(3)));
}

// Runs of text.
void tlb__docx_text_add_text(int32_t m)
{
    docx_args a(m, "_docx_text_add_text()", "RSR");
    if (a.ok()) a.finish(docx_jni_addTextToRun(a.i(0), a.s(1), a.i(2, 1)));
}
void tlb__docx_text_add_tab(int32_t m)
{
    docx_args a(m, "_docx_text_add_tab()", "R");
    if (a.ok()) a.finish(docx_jni_addTabToRun(a.i(0)));
}
void tlb__docx_text_add_cr(int32_t m)
{
    docx_args a(m, "_docx_text_add_cr()", "R");
    if (a.ok()) a.finish(docx_jni_addCr(a.i(0)));
}
void tlb__docx_text_add_symbol(int32_t m)
{
    docx_args a(m, "_docx_text_add_symbol()", "RSS");
    if (a.ok()) a.finish(docx_jni_addSymbol(a.i(0), a.s(1), a.s(2)));
}
void tlb__docx_text_add_unicodechar(int32_t m)
{
    docx_args a(m, "_docx_text_add_unicodechar()", "RSR");
    if (a.ok()) a.finish(docx_jni_addUnicodeChar(a.i(0), a.s(1), a.i(2)));
}
void tlb__docx_text_set_font(int32_t m)
{
    docx_args a(m, "_docx_text_set_font()", "RS");
    if (a.ok()) a.finish(docx_jni_setRRFonts(a.i(0), a.s(1)));
}
void tlb__docx_text_set_size(int32_t m)
{
    docx_args a(m, "_docx_text_set_size()", "RR");
    if (a.ok()) a.finish(docx_jni_setRSz(a.i(0), a.i(1)));
}
void tlb__docx_text_set_bold(int32_t m)
{
    docx_args a(m, "_docx_text_set_bold()", "RR");
    if (a.ok()) a.finish(docx_jni_setRB(a.i(0), a.i(1)));
}
void tlb__docx_text_set_italic(int32_t m)
{
    docx_args a(m, "_docx_text_set_italic()", "RR");
    if (a.ok()) a.finish(docx_jni_setRI(a.i(0), a.i(1)));
}
void tlb__docx_text_set_color(int32_t m)
{
    docx_args a(m, "_docx_text_set_color()", "RS");
    if (a.ok()) a.finish(docx_jni_setRColor(a.i(0), a.s(1)));
}
void tlb__docx_text_set_valign(int32_t m)
{
    docx_args a(m, "_docx_text_set_valign()", "RS");
    if (a.ok()) a.finish(docx_jni_setRValign(a.i(0), a.s(1)));
}
void tlb__docx_text_set_shading(int32_t m)
{
    docx_args a(m, "_docx_text_set_shading()", "RSSS");
    if (a.ok()) a.finish(docx_jni_setRunShd(a.i(0), a.s(1), a.s(2), a.s(3)));
}
void tlb__docx_text_set_highlight(int32_t m)
{
    docx_args a(m, "_docx_text_set_highlight()", "RS", true);
    if (a.ok()) a.finish(docx_jni_setRunHightlight(a.i(0), a.s(1)));
}
