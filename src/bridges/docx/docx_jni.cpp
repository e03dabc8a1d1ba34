/*
 * Carries calls from C++ to the static methods of one Java class through JNI. A wrapper names the
 * method, writes its JNI signature and lists the parameters; call() finds the current thread's
 * Java environment, and call_on() turns the parameters into Java values, makes the call and cleans
 * up. The image functions at the end go through on_worker() instead, which makes the same kind of
 * call on a second thread while the first keeps serving events. A Java method's own integer comes
 * back unchanged, while failures on the way to it become negative codes. The documents themselves
 * are held on the Java side and are known here by number.
 */
#include "bridges/docx/docx_jni.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>

#include "bridges/java_host.h"
#include "bridges/java_main_queue.h"
#include "bridges/java_text.h"
#include "bridges/pdf/pdf_image.h"
#include "core/file_dirs.h"
#include "core/hooks.h"
#include "core/strutil.h"

namespace {

// One parameter of a call: an int, an engine text, or a text array (null
// when not passed).
struct jparam {
    // Decides which member of the jvalue is filled: the integer for 'I', the object reference for
    // 'S' and 'A'.
    char kind;  // 'I', 'S' or 'A'
    int32_t i = 0;
    // Borrowed, like texts below: the caller's strings must stay alive until the call returns.
    const char* s = nullptr;
    const char* const* texts = nullptr;
    int32_t n = 0;
};
jparam I(int32_t v) { return {'I', v}; }
// A null text becomes an empty one, so the Java method receives a string object and not null.
jparam S(const char* s) { return {'S', 0, s ? s : ""}; }
jparam A(int32_t flag, const char* const* texts, int32_t n)
{
    // The array is passed as Java null when its flag is 0 or it has no elements: A(0, texts, 5)
    // sends null although there are five texts.
    return {'A', 0, nullptr, flag != 0 && n >= 1 ? texts : nullptr, n};
}

// The arrays in call_on() have this size and the loop that fills them does not check it. The
// longest list at present is that of tableAddMatrix with 11 parameters, so a method with more than
// 12 needs a larger value.
constexpr size_t MAX_PARAMS = 12;
// The document class's code for a file it cannot read.
constexpr int32_t DOCX_E_IO = -6;

// The negative code of a failed java_env_get.
int32_t env_code(int32_t c) { return c > 0 ? -c : c; }

// The call on env: the class, the parameters made in order, the method, the
// call; every local reference deleted and any pending exception reported
// and cleared before the result is returned.
int32_t call_on(JNIEnv* env, const char* method, const char* sig, std::initializer_list<jparam> ps)
{
    jvalue v[MAX_PARAMS];
    jobject made[MAX_PARAMS];
    size_t nmade = 0;
    // This code stands until the method has been called, so it covers a missing class, a parameter
    // that could not be made and a method that was not found.
    int32_t result = -5101;
    jclass c = env->FindClass(DOCX_CLASS);
    if (c) {
        bool complete = true;
        size_t k = 0;
        for (const jparam& p : ps) {
            if (p.kind == 'I') {
                v[k].i = p.i;
            } else if (p.kind == 'S') {
                jstring s = java_str_from_c(env, p.s);
                if (!s) {
                    complete = false;
                    break;
                }
                made[nmade++] = s;
                v[k].l = s;
            } else {
                // A null array is an allowed parameter, so failure is recognised by texts being
                // present without an array having come back.
                jobjectArray a = p.texts ? docx_jni_string_array(env, p.texts, p.n) : nullptr;
                if (p.texts && !a) {
                    complete = false;
                    break;
                }
                // Only references that exist are noted for deletion. A null array still fills its
                // place in v.
                if (a) made[nmade++] = a;
                v[k].l = a;
            }
            ++k;
        }
        // The lookup is skipped after a failed parameter, because most JNI functions must not be
        // called while an exception is pending.
        jmethodID m = complete ? env->GetStaticMethodID(c, method, sig) : nullptr;
        if (m) {
            // JNI reads v by the types in sig and does not check them. The order and kinds of the
            // list therefore have to match the signature exactly, which the C++ compiler cannot
            // verify.
            result = env->CallStaticIntMethodA(c, m, v);
            // After a Java exception the returned integer has no meaning, so it is replaced by a
            // code of its own.
            if (env->ExceptionCheck()) result = -5100;
        }
        // On a thread that stays attached to Java, local references pile up until they are
        // deleted. Filling a table makes a call for each cell, so leaving them would exhaust
        // memory. Deleting references is allowed while an exception is pending.
        for (size_t i = 0; i < nmade; ++i) env->DeleteLocalRef(made[i]);
        env->DeleteLocalRef(c);
    }
    // Runs on the failure paths too, so an exception left by a failed class or method lookup does
    // not disturb the next call.
    java_exc_check(env, 0);
    return result;
}

int32_t call(const char* method, const char* sig, std::initializer_list<jparam> ps)
{
    JNIEnv* env = nullptr;
    // No Java call is attempted without an environment. A positive code from java_env_get() is
    // negated, so 3 comes back as -3 and cannot be taken for a valid id or count.
    if (int32_t rc = java_env_get(&env)) return env_code(rc);
    return call_on(env, method, sig, ps);
}

// The methods of a document alone, or of one integer, one text, a text
// and an integer, two or three texts after it.
int32_t doc_only(const char* method, int32_t doc) { return call(method, "(I)I", {I(doc)}); }
int32_t doc_int(const char* method, int32_t doc, int32_t n) { return call(method, "(II)I", {I(doc), I(n)}); }
// Local to this file. The doc_text() that docx_fill.cpp uses to prepare cell texts is another
// function.
int32_t doc_text(const char* method, int32_t doc, const char* s)
{
    return call(method, "(ILjava/lang/String;)I", {I(doc), S(s)});
}
int32_t doc_text_int(const char* method, int32_t doc, const char* s, int32_t n)
{
    return call(method, "(ILjava/lang/String;I)I", {I(doc), S(s), I(n)});
}
int32_t doc_two(const char* method, int32_t doc, const char* s1, const char* s2)
{
    return call(method, "(ILjava/lang/String;Ljava/lang/String;)I", {I(doc), S(s1), S(s2)});
}
int32_t doc_three(const char* method, int32_t doc, const char* s1, const char* s2, const char* s3)
{
    return call(method, "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)I", {I(doc), S(s1), S(s2), S(s3)});
}

// Runs work on a thread of its own, with its own Java environment, while
// this thread sleeps 1 microsecond between passes of the interface's
// Java-wait events and runs whatever the worker posts to the engine (its
// messages). The result is read only once the worker has published it.
template <class Work>
int32_t on_worker(Work work)
{
    // Lives on this function's stack and is shared with the worker by reference, which holds
    // because the function does not return before the join.
    struct wait_state {
        int32_t result = 0;
        std::atomic<bool> done{false};
    } st;
    std::thread worker([&st, &work] {
        // A JNIEnv belongs to one thread, so the worker must fetch its own and work has to use the
        // one it is given.
        JNIEnv* env = nullptr;
        const int32_t rc = java_env_get(&env);
        st.result = rc ? env_code(rc) : work(env);
        // The thread is detached after its last Java call and before done is set, since a thread
        // must not end while still attached to Java.
        java_thread_detach();
        // The release here pairs with the acquire in the waiting loop, so whoever sees done as
        // true also sees the finished result.
        st.done.store(true, std::memory_order_release);
    });
    while (!st.done.load(std::memory_order_acquire)) {
        // Joining straight away would block this thread, and a worker waiting for something it
        // posted here would then wait forever.
        java_main_serve_pending();
        usleep(1);
        gui_pump_java_events();
    }
    // Needed even though done is set: destroying a std::thread that has not been joined ends the
    // program.
    worker.join();
    return st.result;
}

}  // namespace

// Copies at most max bytes and adds the closing zero, so dst needs room for max + 1. A cut moves
// back to the start of a UTF-8 character: of the three bytes of "aé" with max 2, the byte at 2
// continues the é, so n drops to 1 and only "a" is copied.
void docx_copy_cut(char* dst, const char* src, size_t n, size_t max)
{
    if (n > max) {
        n = max;
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
    }
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Gives a Java String array as a local reference that the caller has to delete, or null when the
// array itself could not be made. One text that cannot be converted does not fail the whole array
// but becomes an empty string.
jobjectArray docx_jni_string_array(JNIEnv* env, const char* const* texts, int32_t n)
{
    jclass sc = java_string_class(env);
    jstring empty = sc ? env->NewStringUTF("") : nullptr;
    // The array starts out filled with the empty string, so an element that is not replaced below
    // is empty and not null.
    jobjectArray a = empty ? env->NewObjectArray(n, sc, empty) : nullptr;
    if (empty) env->DeleteLocalRef(empty);
    if (!a) return nullptr;
    for (int32_t k = 0; k < n; ++k) {
        jstring s = java_str_from_c(env, texts[k] ? texts[k] : "");
        if (!s) {
            // The pending exception has to go before NewStringUTF may be called again.
            env->ExceptionClear();
            s = env->NewStringUTF("");
        }
        if (s) {
            env->SetObjectArrayElement(a, k, s);
            // The array keeps the string alive. Dropping the local reference here stops a long
            // list from filling the table of local references.
            env->DeleteLocalRef(s);
        }
    }
    return a;
}

int32_t docx_jni_newDoc() { return call("newDoc", "()I", {}); }
// The one text is the file. There is no document number to pass, as the call is what opens the
// document.
int32_t docx_jni_loadDoc(const char* file) { return call("loadDoc", "(Ljava/lang/String;)I", {S(file)}); }
int32_t docx_jni_saveDoc(int32_t doc, const char* file, int32_t flag)
{
    return call("saveDoc", "(ILjava/lang/String;I)I", {I(doc), S(file), I(flag)});
}
int32_t docx_jni_zap(int32_t doc) { return doc_only("zap", doc); }
int32_t docx_jni_closeAll() { return call("closeAll", "()I", {}); }
int32_t docx_jni_getMaxDocs() { return call("getMaxDocs", "()I", {}); }
int32_t docx_jni_getDocInUseCount() { return call("getDocInUseCount", "()I", {}); }
int32_t docx_jni_isDocInUse(int32_t id) { return call("isDocInUse", "(I)I", {I(id)}); }
int32_t docx_jni_getMainDocPartSize(int32_t doc) { return doc_only("getMainDocPartSize", doc); }

// Written out in full because call_on() handles integer results only and this method returns a
// string. buf must hold DOCX_PART_BUF bytes. The result is 0 with the text in buf, -1 when Java
// returns null, or one of the failure codes, and buf is written only in the first case.
int32_t docx_jni_getMainDocPartObjectAsString(int32_t doc, int32_t part, char* buf)
{
    JNIEnv* env = nullptr;
    if (int32_t rc = java_env_get(&env)) return env_code(rc);
    int32_t result = -5101;
    jclass c = env->FindClass(DOCX_CLASS);
    jmethodID m = c ? env->GetStaticMethodID(c, "getMainDocPartObjectAsString", "(II)Ljava/lang/String;") : nullptr;
    if (m) {
        // The arguments travel through a variable argument list, which does no conversion to the
        // signature's types, hence the explicit casts to jint.
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, m, static_cast<jint>(doc), static_cast<jint>(part)));
        if (env->ExceptionCheck()) {
            result = -5100;
        } else if (!s) {
            result = -1;
        } else if (char* text = java_str_to_c(env, s)) {
            // A longer text is cut at a character boundary to fit the buffer, without a sign of it
            // in the result.
            docx_copy_cut(buf, text, strlen(text), DOCX_PART_BUF - 1);
            free(text);
            result = 0;
        }
        // Tested because s is null when the method returned null.
        if (s) env->DeleteLocalRef(s);
    }
    if (c) env->DeleteLocalRef(c);
    java_exc_check(env, 0);
    return result;
}

int32_t docx_jni_getWritableWidthTwips(int32_t doc) { return doc_only("getWritableWidthTwips", doc); }

int32_t docx_jni_setDefaultFont(int32_t doc, const char* font) { return doc_text("setDefaultFont", doc, font); }
int32_t docx_jni_setDefaultSize(int32_t doc, int32_t size) { return doc_int("setDefaultSize", doc, size); }
int32_t docx_jni_setDefaultColor(int32_t doc, const char* color) { return doc_text("setDefaultColor", doc, color); }
int32_t docx_jni_setPaperSize_str(int32_t doc, const char* size) { return doc_text("setPaperSize", doc, size); }
int32_t docx_jni_setPaperSize_int(int32_t doc, int32_t landscape) { return doc_int("setPaperSize", doc, landscape); }
int32_t docx_jni_addPageBreak(int32_t doc) { return doc_only("addPageBreak", doc); }

int32_t docx_jni_outPara(int32_t doc, const char* text) { return doc_text("outPara", doc, text); }
// Another pair of overloads: outPara with one text above and with two texts here.
int32_t docx_jni_outPara_styled(int32_t doc, const char* s1, const char* s2) { return doc_two("outPara", doc, s1, s2); }
int32_t docx_jni_paraAddText(int32_t doc, const char* text, int32_t flag, int32_t one)
{
    return call("paraAddText", "(ILjava/lang/String;II)I", {I(doc), S(text), I(flag), I(one)});
}
int32_t docx_jni_addLineBreak(int32_t doc) { return doc_only("addLineBreak", doc); }
int32_t docx_jni_setParaPropToText(int32_t doc) { return doc_only("setParaPropToText", doc); }
int32_t docx_jni_setPRFonts(int32_t doc, const char* font) { return doc_text("setPRFonts", doc, font); }
int32_t docx_jni_setPSz(int32_t doc, int32_t size) { return doc_int("setPSz", doc, size); }
int32_t docx_jni_setPB(int32_t doc, int32_t flag) { return doc_int("setPB", doc, flag); }
int32_t docx_jni_setPI(int32_t doc, int32_t flag) { return doc_int("setPI", doc, flag); }
int32_t docx_jni_setPColor(int32_t doc, const char* color) { return doc_text("setPColor", doc, color); }
int32_t docx_jni_setPJc(int32_t doc, const char* align) { return doc_text("setPJc", doc, align); }
int32_t docx_jni_setPValign(int32_t doc, const char* align) { return doc_text("setPValign", doc, align); }
int32_t docx_jni_setPInd(int32_t doc, const char* kind, int32_t amount)
{
    return doc_text_int("setPInd", doc, kind, amount);
}
int32_t docx_jni_setParaShd(int32_t doc, const char* s1, const char* s2, const char* s3)
{
    return doc_three("setParaShd", doc, s1, s2, s3);
}

int32_t docx_jni_addTextToRun(int32_t doc, const char* text, int32_t flag)
{
    return doc_text_int("addTextToRun", doc, text, flag);
}
int32_t docx_jni_addTabToRun(int32_t doc) { return doc_only("addTabToRun", doc); }
int32_t docx_jni_addCr(int32_t doc) { return doc_only("addCr", doc); }
int32_t docx_jni_addSymbol(int32_t doc, const char* s1, const char* s2) { return doc_two("addSymbol", doc, s1, s2); }
int32_t docx_jni_addUnicodeChar(int32_t doc, const char* s, int32_t n)
{
    return doc_text_int("addUnicodeChar", doc, s, n);
}
int32_t docx_jni_setRRFonts(int32_t doc, const char* font) { return doc_text("setRRFonts", doc, font); }
int32_t docx_jni_setRSz(int32_t doc, int32_t size) { return doc_int("setRSz", doc, size); }
int32_t docx_jni_setRB(int32_t doc, int32_t flag) { return doc_int("setRB", doc, flag); }
int32_t docx_jni_setRI(int32_t doc, int32_t flag) { return doc_int("setRI", doc, flag); }
int32_t docx_jni_setRColor(int32_t doc, const char* color) { return doc_text("setRColor", doc, color); }
int32_t docx_jni_setRValign(int32_t doc, const char* align) { return doc_text("setRValign", doc, align); }
int32_t docx_jni_setRunShd(int32_t doc, const char* s1, const char* s2, const char* s3)
{
    return doc_three("setRunShd", doc, s1, s2, s3);
}
// The method is found by this exact string, so it has to follow the Java class letter by letter.
int32_t docx_jni_setRunHightlight(int32_t doc, const char* color) { return doc_text("setRunHightlight", doc, color); }

// Makes the call on the current thread, without the file check. docx_read_image_file() below does
// the check and uses a worker.
int32_t docx_jni_readImageFile(int32_t doc, const char* dir, const char* file, int32_t opt)
{
    return call("readImageFile", "(ILjava/lang/String;Ljava/lang/String;I)I", {I(doc), S(dir), S(file), I(opt)});
}
int32_t docx_jni_addImage(int32_t doc, int32_t a, int32_t b, int32_t opt, int32_t one)
{
    return call("addImage", "(IIIII)I", {I(doc), I(a), I(b), I(opt), I(one)});
}
int32_t docx_jni_addImageToCell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t cellopt, int32_t opt,
                                int32_t a, int32_t b)
{
    return call("addImageToCell", "(IIIIIIII)I",
                {I(doc), I(table), I(row), I(col), I(cellopt), I(opt), I(a), I(b)});
}

// The integer returned is the table's id, which later calls pass back to address the table. The
// fill functions treat a negative value as a failure.
int32_t docx_jni_newTable(int32_t doc, int32_t rows, int32_t cols, int32_t a, int32_t b, int32_t c)
{
    return call("newTable", "(IIIIII)I", {I(doc), I(rows), I(cols), I(a), I(b), I(c)});
}
int32_t docx_jni_addTableToCell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t inner, int32_t b,
                                int32_t c)
{
    return call("addTableToCell", "(IIIIIII)I", {I(doc), I(table), I(row), I(col), I(inner), I(b), I(c)});
}
// The two flags go to Java as integers and also decide here whether their arrays are sent. A flag
// that is set with no names still arrives as set, next to a null array.
int32_t docx_jni_tableAddMatrix(const docx_matrix_call& c)
{
    return call("tableAddMatrix",
                "(IILjava/lang/String;I[Ljava/lang/String;I[Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                "String;ILjava/lang/String;)I",
                {I(c.doc), I(c.x), S(c.s1), I(c.rowflag), A(c.rowflag, c.rownames, c.nrow), I(c.colflag),
                 A(c.colflag, c.colnames, c.ncol), S(c.s2), S(c.s3), I(c.y), S(c.s4)});
}
// The list follows the signature, not the numbering of the names: s1 and s3 come before the three
// integers and s2 after them.
int32_t docx_jni_setTableBorder(int32_t doc, int32_t table, const char* s1, const char* s3, int32_t p, int32_t q,
                                int32_t r, const char* s2)
{
    return call("setTableBorder", "(IILjava/lang/String;Ljava/lang/String;IIILjava/lang/String;)I",
                {I(doc), I(table), S(s1), S(s3), I(p), I(q), I(r), S(s2)});
}
int32_t docx_jni_setTableWidth(int32_t doc, int32_t table, const char* s, int32_t n)
{
    return call("setTableWidth", "(IILjava/lang/String;I)I", {I(doc), I(table), S(s), I(n)});
}
int32_t docx_jni_setJc(int32_t doc, int32_t table, const char* align)
{
    return call("setJc", "(IILjava/lang/String;)I", {I(doc), I(table), S(align)});
}
int32_t docx_jni_setTblInd(int32_t doc, int32_t table, const char* s, int32_t n)
{
    return call("setTblInd", "(IILjava/lang/String;I)I", {I(doc), I(table), S(s), I(n)});
}
int32_t docx_jni_setTblCellMargin(int32_t doc, int32_t table, const char* s1, const char* s2, int32_t n)
{
    return call("setTblCellMargin", "(IILjava/lang/String;Ljava/lang/String;I)I",
                {I(doc), I(table), S(s1), S(s2), I(n)});
}
int32_t docx_jni_setCellSpacing(int32_t doc, int32_t table, const char* s, int32_t n)
{
    return call("setCellSpacing", "(IILjava/lang/String;I)I", {I(doc), I(table), S(s), I(n)});
}
int32_t docx_jni_setLayout(int32_t doc, int32_t table, const char* layout)
{
    return call("setLayout", "(IILjava/lang/String;)I", {I(doc), I(table), S(layout)});
}
int32_t docx_jni_getRowCount(int32_t doc, int32_t table) { return call("getRowCount", "(II)I", {I(doc), I(table)}); }
int32_t docx_jni_getColumnCount(int32_t doc, int32_t table, int32_t row)
{
    return call("getColumnCount", "(III)I", {I(doc), I(table), I(row)});
}
int32_t docx_jni_addRowAfter(int32_t doc, int32_t table, int32_t row, int32_t n)
{
    return call("addRowAfter", "(IIII)I", {I(doc), I(table), I(row), I(n)});
}
int32_t docx_jni_addRowBefore(int32_t doc, int32_t table, int32_t row, int32_t n)
{
    return call("addRowBefore", "(IIII)I", {I(doc), I(table), I(row), I(n)});
}
int32_t docx_jni_rmRow(int32_t doc, int32_t table, int32_t row)
{
    return call("rmRow", "(III)I", {I(doc), I(table), I(row)});
}
int32_t docx_jni_setRowJc(int32_t doc, int32_t table, int32_t row, const char* align)
{
    return call("setRowJc", "(IIILjava/lang/String;)I", {I(doc), I(table), I(row), S(align)});
}
int32_t docx_jni_setRowHeader(int32_t doc, int32_t table, int32_t row, int32_t flag)
{
    return call("setRowHeader", "(IIII)I", {I(doc), I(table), I(row), I(flag)});
}
int32_t docx_jni_setRowCantSplit(int32_t doc, int32_t table, int32_t row, int32_t flag)
{
    return call("setRowCantSplit", "(IIII)I", {I(doc), I(table), I(row), I(flag)});
}
int32_t docx_jni_rmRowBorder(int32_t doc, int32_t table, int32_t row, const char* s)
{
    return call("rmRowBorder", "(IIILjava/lang/String;)I", {I(doc), I(table), I(row), S(s)});
}
int32_t docx_jni_addCell(int32_t doc, int32_t table, int32_t row, int32_t col, const char* text)
{
    return call("addCell", "(IIIILjava/lang/String;)I", {I(doc), I(table), I(row), I(col), S(text)});
}
int32_t docx_jni_rmCell(int32_t doc, int32_t table, int32_t row, int32_t col)
{
    return call("rmCell", "(IIII)I", {I(doc), I(table), I(row), I(col)});
}
// Texts reach single table cells through this call. The fill functions count rows and columns from
// 1 and pass 0 for n.
int32_t docx_jni_modCell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n, const char* text)
{
    return call("modCell", "(IIIIILjava/lang/String;)I", {I(doc), I(table), I(row), I(col), I(n), S(text)});
}

namespace {
// The cell methods of one text after the cell's address.
int32_t cell_text(const char* method, int32_t doc, int32_t table, int32_t row, int32_t col, const char* s)
{
    // The four integers are the cell's address: document, table, row and column. The wrappers
    // below add the method's name to one of these three shapes.
    return call(method, "(IIIILjava/lang/String;)I", {I(doc), I(table), I(row), I(col), S(s)});
}
int32_t cell_int(const char* method, int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n)
{
    return call(method, "(IIIII)I", {I(doc), I(table), I(row), I(col), I(n)});
}
int32_t cell_three(const char* method, int32_t doc, int32_t table, int32_t row, int32_t col, const char* s1,
                   const char* s2, const char* s3)
{
    return call(method, "(IIIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)I",
                {I(doc), I(table), I(row), I(col), S(s1), S(s2), S(s3)});
}
}  // namespace

int32_t docx_jni_modCellPjc(int32_t doc, int32_t table, int32_t row, int32_t col, const char* align)
{
    // Addressed like a cell property, but the Java name has its own pattern, modCell instead of
    // setCell.
    return cell_text("modCellPjc", doc, table, row, col, align);
}
int32_t docx_jni_setCellValign(int32_t doc, int32_t table, int32_t row, int32_t col, const char* align)
{
    return cell_text("setCellValign", doc, table, row, col, align);
}
int32_t docx_jni_setCellTextValign(int32_t doc, int32_t table, int32_t row, int32_t col, const char* align)
{
    return cell_text("setCellTextValign", doc, table, row, col, align);
}
int32_t docx_jni_setCellColor(int32_t doc, int32_t table, int32_t row, int32_t col, const char* color)
{
    return cell_text("setCellColor", doc, table, row, col, color);
}
int32_t docx_jni_setCellFont(int32_t doc, int32_t table, int32_t row, int32_t col, const char* font)
{
    return cell_text("setCellFont", doc, table, row, col, font);
}
int32_t docx_jni_setCellSize(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t size)
{
    return cell_int("setCellSize", doc, table, row, col, size);
}
int32_t docx_jni_setCellBold(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t flag)
{
    return cell_int("setCellBold", doc, table, row, col, flag);
}
int32_t docx_jni_setCellItalic(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t flag)
{
    return cell_int("setCellItalic", doc, table, row, col, flag);
}
int32_t docx_jni_setCellRowSpan(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n)
{
    return cell_int("setCellRowSpan", doc, table, row, col, n);
}
int32_t docx_jni_setCellColSpan(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t n)
{
    return cell_int("setCellColSpan", doc, table, row, col, n);
}
int32_t docx_jni_setCellShd(int32_t doc, int32_t table, int32_t row, int32_t col, const char* s1, const char* s2,
                            const char* s3)
{
    return cell_three("setCellShd", doc, table, row, col, s1, s2, s3);
}
int32_t docx_jni_setCellBorder(int32_t doc, int32_t table, int32_t row, int32_t col, const char* s1, const char* s2,
                               const char* s3)
{
    return cell_three("setCellBorder", doc, table, row, col, s1, s2, s3);
}
int32_t docx_jni_setCellWidth(int32_t doc, int32_t table, int32_t row, int32_t col, const char* s, int32_t n)
{
    // Built directly on call(), since none of the three cell helpers takes a text followed by an
    // integer.
    return call("setCellWidth", "(IIIILjava/lang/String;I)I", {I(doc), I(table), I(row), I(col), S(s), I(n)});
}
int32_t docx_jni_getCellWidth(int32_t doc, int32_t table, int32_t row, int32_t col)
{
    return call("getCellWidth", "(IIII)I", {I(doc), I(table), I(row), I(col)});
}

int32_t docx_read_image_file(int32_t doc, const char* file, int32_t opt)
{
    char cwd[PATH_MAX_ORVEL];
    char dir[PATH_MAX_ORVEL];
    // Java resolves a relative name against the directory in which it was started, so the engine's
    // current directory is sent along with the file.
    path_getcwd(cwd, sizeof cwd);
    str_lcopy(dir, cwd, sizeof dir);
    // A damaged PNG or JPEG is refused as an unreadable file is, before
    // the document takes its bytes.
    const std::string path = file && file[0] == '/' ? std::string(file) : std::string(dir) + "/" + (file ? file : "");
    // Java gets the directory and the name separately, but the check needs one path: with /data as
    // the current directory, a.png is tested as /data/a.png and /tmp/a.png as it stands. A null
    // name skips the check and reaches Java as an empty text.
    if (file && !pdf_image_file_sound(path.c_str())) return DOCX_E_IO;
    // The lambda may capture the local buffers by reference because on_worker() returns only after
    // the thread has ended.
    return on_worker([&](JNIEnv* env) {
        // call_on() is used and not call(), because the worker's environment is already at hand.
        return call_on(env, "readImageFile", "(ILjava/lang/String;Ljava/lang/String;I)I",
                       {I(doc), S(dir), S(file), I(opt)});
    });
}

// Two Java calls in a fixed order: the file is read for the document, then the image is placed.
// addImage receives neither the file name nor the read's result, so the read for the same document
// has to come first.
int32_t docx_add_image(int32_t doc, const char* file, int32_t a, int32_t b, int32_t opt, int32_t one)
{
    const int32_t read = docx_read_image_file(doc, file, opt);
    // Only a negative result stops here. Zero or a positive value goes on to the placing, and its
    // amount is not used further.
    if (read < 0) return read;
    // This is a second worker, started after the first has been joined, so the two calls do not
    // overlap.
    return on_worker([&](JNIEnv* env) {
        return call_on(env, "addImage", "(IIIII)I", {I(doc), I(a), I(b), I(opt), I(one)});
    });
}

// The same two steps as docx_add_image(), with the image placed in a table cell. opt is used
// twice, once for reading the file and once for placing the image, while cellopt goes to the
// placing alone.
int32_t docx_add_image_to_cell(int32_t doc, int32_t table, int32_t row, int32_t col, int32_t cellopt, int32_t opt,
                               const char* file, int32_t a, int32_t b)
{
    const int32_t read = docx_read_image_file(doc, file, opt);
    // When reading fails, the cell has not been touched yet and the read's code is the result.
    if (read < 0) return read;
    return on_worker([&](JNIEnv* env) {
        return call_on(env, "addImageToCell", "(IIIIIIII)I",
                       {I(doc), I(table), I(row), I(col), I(cellopt), I(opt), I(a), I(b)});
    });
}
