// The _docx_ built-ins of documents, paragraphs and runs of text: each
// checks its arguments, makes one call of the document class and gives
// that call's integer.
#include "bridges/docx/docx_builtins.h"

#include "bridges/docx/docx_args.h"
#include "bridges/docx/docx_jni.h"

// Documents.
void tlb__docx_new(int32_t m) { docx_forward(m, "_docx_new()", docx_jni_newDoc); }
void tlb__docx_load(int32_t m) { docx_forward(m, "_docx_load()", docx_jni_loadDoc, true); }
void tlb__docx_save(int32_t m) { docx_forward(m, "_docx_save()", docx_jni_saveDoc); }
// The Java method behind this built-in is named zap. It gets the document's number and nothing
// else.
void tlb__docx_close(int32_t m) { docx_forward(m, "_docx_close()", docx_jni_zap); }
void tlb__docx_closeall(int32_t m) { docx_forward(m, "_docx_closeall()", docx_jni_closeAll); }
void tlb__docx_set_font(int32_t m) { docx_forward(m, "_docx_set_font()", docx_jni_setDefaultFont); }
void tlb__docx_set_size(int32_t m) { docx_forward(m, "_docx_set_size()", docx_jni_setDefaultSize); }
void tlb__docx_set_color(int32_t m) { docx_forward(m, "_docx_set_color()", docx_jni_setDefaultColor); }
// This built-in and _docx_set_landscape() both end in the Java method setPaperSize, which is
// overloaded. The wrapper ending in _str picks the form that takes a text, the one ending in _int
// the form that takes an integer.
void tlb__docx_set_papersize(int32_t m) { docx_forward(m, "_docx_set_papersize()", docx_jni_setPaperSize_str); }
void tlb__docx_set_landscape(int32_t m)
{
    docx_args a(m, "_docx_set_landscape()", "RR");
    // The getters count arguments from 0, while tl_arg_any() and tl_arg() count from 1, so a.i(1,
    // 1) reads the built-in's second argument. No result is set when a.ok() is false.
    if (a.ok()) a.finish(docx_jni_setPaperSize_int(a.i(0), a.i(1, 1)));
}
void tlb__docx_add_pagebreak(int32_t m) { docx_forward(m, "_docx_add_pagebreak()", docx_jni_addPageBreak); }

// Paragraphs.
void tlb__docx_paragraph_new(int32_t m) { docx_forward(m, "_docx_paragraph_new()", docx_jni_outPara); }
void tlb__docx_paragraph_new_styledtext(int32_t m)
{
    // This goes to the same Java method as _docx_paragraph_new(), outPara, in its form with two
    // texts. The function passed here decides which form is called.
    docx_forward(m, "_docx_paragraph_new_styledtext()", docx_jni_outPara_styled, true);
}
void tlb__docx_paragraph_add_text(int32_t m)
{
    docx_args a(m, "_docx_paragraph_add_text()", "RSR");
    // The last 1 is a constant that the user cannot set. The Java method paraAddText takes it as a
    // fourth parameter after the flag, so it has to be supplied here.
    if (a.ok()) a.finish(docx_jni_paraAddText(a.i(0), a.s(1), a.i(2, 1), 1));
}
void tlb__docx_paragraph_add_linebreak(int32_t m)
{
    docx_forward(m, "_docx_paragraph_add_linebreak()", docx_jni_addLineBreak);
}
void tlb__docx_paragraph_apply_property(int32_t m)
{
    docx_forward(m, "_docx_paragraph_apply_property()", docx_jni_setParaPropToText);
}
void tlb__docx_paragraph_set_font(int32_t m) { docx_forward(m, "_docx_paragraph_set_font()", docx_jni_setPRFonts); }
void tlb__docx_paragraph_set_textsize(int32_t m) { docx_forward(m, "_docx_paragraph_set_textsize()", docx_jni_setPSz); }
void tlb__docx_paragraph_set_bold(int32_t m) { docx_forward(m, "_docx_paragraph_set_bold()", docx_jni_setPB); }
void tlb__docx_paragraph_set_italic(int32_t m) { docx_forward(m, "_docx_paragraph_set_italic()", docx_jni_setPI); }
void tlb__docx_paragraph_set_color(int32_t m) { docx_forward(m, "_docx_paragraph_set_color()", docx_jni_setPColor); }
void tlb__docx_paragraph_set_halign(int32_t m) { docx_forward(m, "_docx_paragraph_set_halign()", docx_jni_setPJc); }
void tlb__docx_paragraph_set_valign(int32_t m) { docx_forward(m, "_docx_paragraph_set_valign()", docx_jni_setPValign); }
// setPInd takes a text and then an integer after the document, so the built-in's arguments come in
// that order too.
void tlb__docx_paragraph_set_ind(int32_t m) { docx_forward(m, "_docx_paragraph_set_ind()", docx_jni_setPInd); }
void tlb__docx_paragraph_set_shading(int32_t m)
{
    docx_forward(m, "_docx_paragraph_set_shading()", docx_jni_setParaShd);
}

// Runs of text.
void tlb__docx_text_add_text(int32_t m)
{
    docx_args a(m, "_docx_text_add_text()", "RSR");
    // The argument pattern is that of _docx_paragraph_add_text(), a number, a text and a number,
    // but addTextToRun has no trailing constant.
    if (a.ok()) a.finish(docx_jni_addTextToRun(a.i(0), a.s(1), a.i(2, 1)));
}
void tlb__docx_text_add_tab(int32_t m) { docx_forward(m, "_docx_text_add_tab()", docx_jni_addTabToRun); }
void tlb__docx_text_add_cr(int32_t m) { docx_forward(m, "_docx_text_add_cr()", docx_jni_addCr); }
// A symbol is described by two texts, whereas _docx_text_add_unicodechar() below passes one text
// and one integer.
void tlb__docx_text_add_symbol(int32_t m) { docx_forward(m, "_docx_text_add_symbol()", docx_jni_addSymbol); }
void tlb__docx_text_add_unicodechar(int32_t m)
{
    docx_forward(m, "_docx_text_add_unicodechar()", docx_jni_addUnicodeChar);
}
void tlb__docx_text_set_font(int32_t m) { docx_forward(m, "_docx_text_set_font()", docx_jni_setRRFonts); }
void tlb__docx_text_set_size(int32_t m) { docx_forward(m, "_docx_text_set_size()", docx_jni_setRSz); }
void tlb__docx_text_set_bold(int32_t m) { docx_forward(m, "_docx_text_set_bold()", docx_jni_setRB); }
void tlb__docx_text_set_italic(int32_t m) { docx_forward(m, "_docx_text_set_italic()", docx_jni_setRI); }
void tlb__docx_text_set_color(int32_t m) { docx_forward(m, "_docx_text_set_color()", docx_jni_setRColor); }
void tlb__docx_text_set_valign(int32_t m) { docx_forward(m, "_docx_text_set_valign()", docx_jni_setRValign); }
void tlb__docx_text_set_shading(int32_t m) { docx_forward(m, "_docx_text_set_shading()", docx_jni_setRunShd); }
void tlb__docx_text_set_highlight(int32_t m)
{
    // The spelling Hightlight is also that of the string by which the Java method is looked up.
    // The C++ name can change freely, but that string has to equal the method's name in the Java
    // class.
    docx_forward(m, "_docx_text_set_highlight()", docx_jni_setRunHightlight, true);
}
