// The Word document bridge: one wrapper per static method of the Java
// document class com/orvel/docx/Ov2Docx, named docx_jni_ and the method's
// name (the two overloaded methods take a suffix). Each takes the method's
// parameters, an engine text (NUL-terminated UTF-8) for each String, and
// returns the method's int, or a negative code when the call could not be
// made or did not end normally:
//   -c      java_env_get failed with code c (its message printed)
//   -5101   the class, the method or a Java text could not be had
//   -5100   the method threw (its trace printed)
// The engine keeps no state between calls: every call finds the class and
// the method again, and each document lives on the Java side.
#pragma once
#include <jni.h>

#include <cstddef>
#include <cstdint>

constexpr char DOCX_CLASS[] = "com/orvel/docx/Ov2Docx";
constexpr int32_t DOCX_PART_BUF = 2048;

// Documents and queries.
int32_t docx_jni_newDoc();
int32_t docx_jni_loadDoc(const char* file);
int32_t docx_jni_saveDoc(int32_t doc, const char* file, int32_t flag);
int32_t docx_jni_zap(int32_t doc);
int32_t docx_jni_closeAll();
int32_t docx_jni_getMaxDocs();
int32_t docx_jni_getDocInUseCount();
int32_t docx_jni_isDocInUse(int32_t id);
int32_t docx_jni_getMainDocPartSize(int32_t doc);
// The part's text into buf (DOCX_PART_BUF bytes), cut at 2,047 bytes on a
// character start: 0, -1 when the method gave null (buf untouched), or a
// code as above.
int32_t docx_jni_getMainDocPartObjectAsString(int32_t doc, int32_t part, char* buf);
int32_t docx_jni_getWritableWidthTwips(int32_t doc);

// Document defaults and pages.
int32_t docx_jni_setDefaultFont(int32_t doc, const char* font);
int32_t docx_jni_setDefaultSize(int32_t doc, int32_t size);
int32_t docx_jni_setDefaultColor(int32_t doc, const char* color);
int32_t docx_jni_setPaperSize_str(int32_t doc, const char* size);
int32_t docx_jni_setPaperSize_int(int32_t doc, int32_t landscape);
int32_t docx_jni_addPageBreak(int32_t doc);

// Paragraphs.
int32_t docx_jni_outPara(int32_t doc, const char* text);
int32_t docx_jni_outPara_styled(int32_t doc, const char* s1, const char* s2);
int32_t docx_jni_paraAddText(int32_t doc, const char* text, int32_t flag, int32_t one);
int32_t docx_jni_addLineBreak(int32_t doc);
int32_t docx_jni_setParaPropToText(int32_t doc);
int32_t docx_jni_setPRFonts(int32_t doc, const char* font);
int32_t docx_jni_setPSz(int32_t doc, int32_t size);
int32_t docx_jni_setPB(int32_t doc, int32_t flag);
int32_t docx_jni_setPI(int32_t doc, int32_t flag);
int32_t docx_jni_setPColor(int32_t doc, const char* color);
int32_t docx_jni_setPJc(int32_t doc, const char* align);
int32_t docx_jni_setPValign(int32_t doc, const char* align);
int32_t docx_jni_setPInd(int32_t doc, const char* kind, int32_t amount);
int32_t docx_jni_setParaShd(int32_t doc, const char* s1, const char* s2, const char* s3);

// Runs of text.
int32_t docx_jni_addTextToRun(int32_t doc, const char* text, int32_t flag);
int32_t docx_jni_addTabToRun(int32_t doc);
int32_t docx_jni_addCr(int32_t doc);
int32_t docx_jni_addSymbol(int32_t doc, const char* s1, const char* s2);
int32_t docx_jni_addUnicodeChar(int32_t doc, const char* s, int32_t n);
int32_t docx_jni_setRRFonts(int32_t doc, const char* font);
int32_t docx_jni_setRSz(int32_t doc, int32_t size);
int32_t docx_jni_setRB(int32_t doc, int32_t flag);
int32_t docx_jni_setRI(int32_t doc, int32_t flag);
int32_t docx_jni_setRColor(int32_t doc, const char* color);
int32_t docx_jni_setRValign(int32_t doc, const char* align);
int32_t docx_jni_setRunShd(int32_t doc, const char* s1, const char* s2, const char* s3);
int32_t docx_jni_setRunHightlight(int32_t doc, const char* color);

// Images: called on the thread of the image runners below.
int32_t docx_jni_readImageFile(int32_t doc, const char* dir, const char* file, int32_t opt);
int32_t docx_jni_addImage(int32_t doc, int32_t a, int32_t b, int32_t opt, int32_t one);
int32_t docx_jni_addImageToCell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t cellopt,
                                int32_t opt, int32_t a, int32_t b);

// Tables, rows and cells.
int32_t docx_jni_newTable(int32_t doc, int32_t rows, int32_t cols, int32_t a, int32_t b, int32_t c);
int32_t docx_jni_addTableToCell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t inner, int32_t b,
                                int32_t c);
// The String[] parameters as engine texts with their counts: an array is
// passed only when the flag before it is non-zero and its count is at
// least 1, else null.
struct docx_matrix_call {
    int32_t doc, x;
    const char* s1;
    int32_t rowflag;
    const char* const* rownames;
    int32_t nrow;
    int32_t colflag;
    const char* const* colnames;
    int32_t ncol;
    const char* s2;
    const char* s3;
    int32_t y;
    const char* s4;
};
int32_t docx_jni_tableAddMatrix(const docx_matrix_call& c);
int32_t docx_jni_setTableBorder(int32_t doc, int32_t table, const char* s1, const char* s3, int32_t p, int32_t q,
                                int32_t r, const char* s2);
int32_t docx_jni_setTableWidth(int32_t doc, int32_t table, const char* s, int32_t n);
int32_t docx_jni_setJc(int32_t doc, int32_t table, const char* align);
int32_t docx_jni_setTblInd(int32_t doc, int32_t table, const char* s, int32_t n);
int32_t docx_jni_setTblCellMargin(int32_t doc, int32_t table, const char* s1, const char* s2, int32_t n);
int32_t docx_jni_setCellSpacing(int32_t doc, int32_t table, const char* s, int32_t n);
int32_t docx_jni_setLayout(int32_t doc, int32_t table, const char* layout);
int32_t docx_jni_getRowCount(int32_t doc, int32_t table);
int32_t docx_jni_getColumnCount(int32_t doc, int32_t table, int32_t row);
int32_t docx_jni_addRowAfter(int32_t doc, int32_t table, int32_t row, int32_t n);
int32_t docx_jni_addRowBefore(int32_t doc, int32_t table, int32_t row, int32_t n);
int32_t docx_jni_rmRow(int32_t doc, int32_t table, int32_t row);
int32_t docx_jni_setRowJc(int32_t doc, int32_t table, int32_t row, const char* align);
int32_t docx_jni_setRowHeader(int32_t doc, int32_t table, int32_t row, int32_t flag);
int32_t docx_jni_setRowCantSplit(int32_t doc, int32_t table, int32_t row, int32_t flag);
int32_t docx_jni_rmRowBorder(int32_t doc, int32_t table, int32_t row, const char* s);
int32_t docx_jni_addCell(int32_t doc, int32_t table, int32_t row, int32_t col, const char* text);
int32_t docx_jni_rmCell(int32_t doc, int32_t table, int32_t row, int32_t col);
int32_t docx_jni_modCell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n, const char* text);
int32_t docx_jni_modCellPjc(int32_t doc, int32_t table, int32_t row, int32_t col, const char* align);
int32_t docx_jni_setCellValign(int32_t doc, int32_t table, int32_t row, int32_t col, const char* align);
int32_t docx_jni_setCellTextValign(int32_t doc, int32_t table, int32_t row, int32_t col, const char* align);
int32_t docx_jni_setCellColor(int32_t doc, int32_t table, int32_t row, int32_t col, const char* color);
int32_t docx_jni_setCellFont(int32_t doc, int32_t table, int32_t row, int32_t col, const char* font);
int32_t docx_jni_setCellSize(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t size);
int32_t docx_jni_setCellBold(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t flag);
int32_t docx_jni_setCellItalic(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t flag);
int32_t docx_jni_setCellRowSpan(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n);
int32_t docx_jni_setCellColSpan(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n);
int32_t docx_jni_setCellShd(int32_t doc, int32_t table, int32_t row, int32_t col, const char* s1, const char* s2,
                            const char* s3);
int32_t docx_jni_setCellBorder(int32_t doc, int32_t table, int32_t row, int32_t col, const char* s1, const char* s2,
                               const char* s3);
int32_t docx_jni_setCellWidth(int32_t doc, int32_t table, int32_t row, int32_t col, const char* s, int32_t n);
int32_t docx_jni_getCellWidth(int32_t doc, int32_t table, int32_t row, int32_t col);

// A Java array of the n texts, each made as a String by the current
// version's character set (an element that cannot be made is an empty
// string); null when the array cannot be made.
jobjectArray docx_jni_string_array(JNIEnv* env, const char* const* texts, int32_t n);
// Copies at most max bytes of src (n bytes) into dst, cut at a character
// start, and terminates it: the texts handed to or read back from the
// class are cut this way to fit their buffers.
void docx_copy_cut(char* dst, const char* src, size_t n, size_t max);

// The image calls, each run on a thread of its own while the calling
// thread waits, pumping the interface's Java-wait events and serving what
// the worker posts to the engine. readImageFile gets the working directory
// with its trailing "/"; a negative result of it is returned at once.
int32_t docx_read_image_file(int32_t doc, const char* file, int32_t opt);
int32_t docx_add_image(int32_t doc, const char* file, int32_t a, int32_t b, int32_t opt, int32_t one);
int32_t docx_add_image_to_cell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t cellopt, int32_t opt,
                               const char* file, int32_t a, int32_t b);
