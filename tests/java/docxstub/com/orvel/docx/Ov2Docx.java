package com.orvel.docx;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;

/**
 * A stand-in for the document class that records every call: its name and
 * arguments (texts quoted, text arrays in brackets, null as null) go, one
 * line each, to docx-calls.txt in the home folder, marked when the call
 * came on another thread than the first. Documents are only ids; every
 * method answers 0 unless said otherwise. setDefaultFont throws for the
 * font "throw" and, for the font "overcount", makes getDocInUseCount count
 * one document more than isDocInUse confirms; getCellWidth is missing, readImageFile refuses "bad.png"
 * with -7, and getMainDocPartObjectAsString gives part 0 as a short text,
 * part 1 as 2,046 letters and an accented one, null for any other part.
 */
public final class Ov2Docx {
    static final Thread first = Thread.currentThread();
    static final boolean[] open = new boolean[3];
    static int tables = 0;
    static int extra = 0;

    private Ov2Docx() {}

    static String show(Object a) {
        if (a == null) return "null";
        if (a instanceof String) return "\"" + a + "\"";
        if (a instanceof String[]) {
            StringBuilder b = new StringBuilder("[");
            for (String s : (String[]) a) b.append(b.length() > 1 ? "," : "").append(show(s));
            return b.append(']').toString();
        }
        return a.toString();
    }

    static int log(String name, Object... args) {
        StringBuilder b = new StringBuilder(name).append('(');
        for (int k = 0; k < args.length; ++k) b.append(k > 0 ? "," : "").append(show(args[k]));
        b.append(')');
        if (Thread.currentThread() != first) b.append(" off the main thread");
        try (Writer w = new OutputStreamWriter(new FileOutputStream(System.getenv("HOME") + "/docx-calls.txt", true),
                StandardCharsets.UTF_8)) {
            w.write(b.append('\n').toString());
        } catch (IOException e) {
            return -99;
        }
        return 0;
    }

    public static int newDoc() {
        log("newDoc");
        for (int k = 0; k < open.length; ++k)
            if (!open[k]) {
                open[k] = true;
                return k;
            }
        return -1;
    }

    public static int zap(int a0) {
        log("zap", a0);
        if (a0 >= 0 && a0 < open.length) open[a0] = false;
        return 0;
    }

    public static int closeAll() {
        log("closeAll");
        for (int k = 0; k < open.length; ++k) open[k] = false;
        return 0;
    }

    public static int getMaxDocs() { return open.length; }

    public static int getDocInUseCount() {
        int n = 0;
        for (boolean b : open) n += b ? 1 : 0;
        return n + extra;
    }

    public static int isDocInUse(int a0) {
        log("isDocInUse", a0);
        return a0 >= 0 && a0 < open.length && open[a0] ? 1 : 0;
    }

    public static String getMainDocPartObjectAsString(int a0, int a1) {
        log("getMainDocPartObjectAsString", a0, a1);
        if (a1 == 0) return "<w:p>Gr\u00fc\u00dfe \ud83d\ude00</w:p>";
        if (a1 == 1) return "a".repeat(2046) + "\u00e9";
        return null;
    }

    public static int readImageFile(int a0, String a1, String a2, int a3) {
        String dir = System.getProperty("user.dir") + "/";
        log("readImageFile", a0, a1.equals(dir) ? "<cwd>/" : a1, a2, a3);
        return a2.equals("bad.png") ? -7 : 0;
    }

    public static int setDefaultFont(int a0, String a1) {
        log("setDefaultFont", a0, a1);
        if (a1.equals("throw")) throw new IllegalStateException("font refused");
        if (a1.equals("overcount")) extra = 1;
        return 0;
    }

    /** Table ids count up from 5. */
    public static int newTable(int a0, int a1, int a2, int a3, int a4, int a5) {
        log("newTable", a0, a1, a2, a3, a4, a5);
        return 5 + tables++;
    }

    public static int loadDoc(java.lang.String a0) {
        return log("loadDoc", a0);
    }

    public static int saveDoc(int a0, java.lang.String a1, int a2) {
        return log("saveDoc", a0, a1, a2);
    }

    public static int getMainDocPartSize(int a0) {
        return log("getMainDocPartSize", a0);
    }

    public static int getWritableWidthTwips(int a0) {
        return log("getWritableWidthTwips", a0);
    }

    public static int setDefaultSize(int a0, int a1) {
        return log("setDefaultSize", a0, a1);
    }

    public static int setDefaultColor(int a0, java.lang.String a1) {
        return log("setDefaultColor", a0, a1);
    }

    public static int setPaperSize(int a0, java.lang.String a1) {
        return log("setPaperSize", a0, a1);
    }

    public static int setPaperSize(int a0, int a1) {
        return log("setPaperSize", a0, a1);
    }

    public static int addPageBreak(int a0) {
        return log("addPageBreak", a0);
    }

    public static int outPara(int a0, java.lang.String a1) {
        return log("outPara", a0, a1);
    }

    public static int outPara(int a0, java.lang.String a1, java.lang.String a2) {
        return log("outPara", a0, a1, a2);
    }

    public static int paraAddText(int a0, java.lang.String a1, int a2, int a3) {
        return log("paraAddText", a0, a1, a2, a3);
    }

    public static int addLineBreak(int a0) {
        return log("addLineBreak", a0);
    }

    public static int setParaPropToText(int a0) {
        return log("setParaPropToText", a0);
    }

    public static int setPRFonts(int a0, java.lang.String a1) {
        return log("setPRFonts", a0, a1);
    }

    public static int setPSz(int a0, int a1) {
        return log("setPSz", a0, a1);
    }

    public static int setPB(int a0, int a1) {
        return log("setPB", a0, a1);
    }

    public static int setPI(int a0, int a1) {
        return log("setPI", a0, a1);
    }

    public static int setPColor(int a0, java.lang.String a1) {
        return log("setPColor", a0, a1);
    }

    public static int setPJc(int a0, java.lang.String a1) {
        return log("setPJc", a0, a1);
    }

    public static int setPValign(int a0, java.lang.String a1) {
        return log("setPValign", a0, a1);
    }

    public static int setPInd(int a0, java.lang.String a1, int a2) {
        return log("setPInd", a0, a1, a2);
    }

    public static int setParaShd(int a0, java.lang.String a1, java.lang.String a2, java.lang.String a3) {
        return log("setParaShd", a0, a1, a2, a3);
    }

    public static int addTextToRun(int a0, java.lang.String a1, int a2) {
        return log("addTextToRun", a0, a1, a2);
    }

    public static int addTabToRun(int a0) {
        return log("addTabToRun", a0);
    }

    public static int addCr(int a0) {
        return log("addCr", a0);
    }

    public static int addSymbol(int a0, java.lang.String a1, java.lang.String a2) {
        return log("addSymbol", a0, a1, a2);
    }

    public static int addUnicodeChar(int a0, java.lang.String a1, int a2) {
        return log("addUnicodeChar", a0, a1, a2);
    }

    public static int setRRFonts(int a0, java.lang.String a1) {
        return log("setRRFonts", a0, a1);
    }

    public static int setRSz(int a0, int a1) {
        return log("setRSz", a0, a1);
    }

    public static int setRB(int a0, int a1) {
        return log("setRB", a0, a1);
    }

    public static int setRI(int a0, int a1) {
        return log("setRI", a0, a1);
    }

    public static int setRColor(int a0, java.lang.String a1) {
        return log("setRColor", a0, a1);
    }

    public static int setRValign(int a0, java.lang.String a1) {
        return log("setRValign", a0, a1);
    }

    public static int setRunShd(int a0, java.lang.String a1, java.lang.String a2, java.lang.String a3) {
        return log("setRunShd", a0, a1, a2, a3);
    }

    public static int setRunHightlight(int a0, java.lang.String a1) {
        return log("setRunHightlight", a0, a1);
    }

    public static int addImage(int a0, int a1, int a2, int a3, int a4) {
        return log("addImage", a0, a1, a2, a3, a4);
    }

    public static int addImageToCell(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7) {
        return log("addImageToCell", a0, a1, a2, a3, a4, a5, a6, a7);
    }

    public static int addTableToCell(int a0, int a1, int a2, int a3, int a4, int a5, int a6) {
        return log("addTableToCell", a0, a1, a2, a3, a4, a5, a6);
    }

    public static int tableAddMatrix(int a0, int a1, java.lang.String a2, int a3, java.lang.String[] a4, int a5, java.lang.String[] a6, java.lang.String a7, java.lang.String a8, int a9, java.lang.String a10) {
        return log("tableAddMatrix", a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
    }

    public static int setTableBorder(int a0, int a1, java.lang.String a2, java.lang.String a3, int a4, int a5, int a6, java.lang.String a7) {
        return log("setTableBorder", a0, a1, a2, a3, a4, a5, a6, a7);
    }

    public static int setTableWidth(int a0, int a1, java.lang.String a2, int a3) {
        return log("setTableWidth", a0, a1, a2, a3);
    }

    public static int setJc(int a0, int a1, java.lang.String a2) {
        return log("setJc", a0, a1, a2);
    }

    public static int setTblInd(int a0, int a1, java.lang.String a2, int a3) {
        return log("setTblInd", a0, a1, a2, a3);
    }

    public static int setTblCellMargin(int a0, int a1, java.lang.String a2, java.lang.String a3, int a4) {
        return log("setTblCellMargin", a0, a1, a2, a3, a4);
    }

    public static int setCellSpacing(int a0, int a1, java.lang.String a2, int a3) {
        return log("setCellSpacing", a0, a1, a2, a3);
    }

    public static int setLayout(int a0, int a1, java.lang.String a2) {
        return log("setLayout", a0, a1, a2);
    }

    public static int getRowCount(int a0, int a1) {
        return log("getRowCount", a0, a1);
    }

    public static int getColumnCount(int a0, int a1, int a2) {
        return log("getColumnCount", a0, a1, a2);
    }

    public static int addRowAfter(int a0, int a1, int a2, int a3) {
        return log("addRowAfter", a0, a1, a2, a3);
    }

    public static int addRowBefore(int a0, int a1, int a2, int a3) {
        return log("addRowBefore", a0, a1, a2, a3);
    }

    public static int rmRow(int a0, int a1, int a2) {
        return log("rmRow", a0, a1, a2);
    }

    public static int setRowJc(int a0, int a1, int a2, java.lang.String a3) {
        return log("setRowJc", a0, a1, a2, a3);
    }

    public static int setRowHeader(int a0, int a1, int a2, int a3) {
        return log("setRowHeader", a0, a1, a2, a3);
    }

    public static int setRowCantSplit(int a0, int a1, int a2, int a3) {
        return log("setRowCantSplit", a0, a1, a2, a3);
    }

    public static int rmRowBorder(int a0, int a1, int a2, java.lang.String a3) {
        return log("rmRowBorder", a0, a1, a2, a3);
    }

    public static int addCell(int a0, int a1, int a2, int a3, java.lang.String a4) {
        return log("addCell", a0, a1, a2, a3, a4);
    }

    public static int rmCell(int a0, int a1, int a2, int a3) {
        return log("rmCell", a0, a1, a2, a3);
    }

    public static int modCell(int a0, int a1, int a2, int a3, int a4, java.lang.String a5) {
        return log("modCell", a0, a1, a2, a3, a4, a5);
    }

    public static int modCellPjc(int a0, int a1, int a2, int a3, java.lang.String a4) {
        return log("modCellPjc", a0, a1, a2, a3, a4);
    }

    public static int setCellValign(int a0, int a1, int a2, int a3, java.lang.String a4) {
        return log("setCellValign", a0, a1, a2, a3, a4);
    }

    public static int setCellTextValign(int a0, int a1, int a2, int a3, java.lang.String a4) {
        return log("setCellTextValign", a0, a1, a2, a3, a4);
    }

    public static int setCellColor(int a0, int a1, int a2, int a3, java.lang.String a4) {
        return log("setCellColor", a0, a1, a2, a3, a4);
    }

    public static int setCellFont(int a0, int a1, int a2, int a3, java.lang.String a4) {
        return log("setCellFont", a0, a1, a2, a3, a4);
    }

    public static int setCellSize(int a0, int a1, int a2, int a3, int a4) {
        return log("setCellSize", a0, a1, a2, a3, a4);
    }

    public static int setCellBold(int a0, int a1, int a2, int a3, int a4) {
        return log("setCellBold", a0, a1, a2, a3, a4);
    }

    public static int setCellItalic(int a0, int a1, int a2, int a3, int a4) {
        return log("setCellItalic", a0, a1, a2, a3, a4);
    }

    public static int setCellRowSpan(int a0, int a1, int a2, int a3, int a4) {
        return log("setCellRowSpan", a0, a1, a2, a3, a4);
    }

    public static int setCellColSpan(int a0, int a1, int a2, int a3, int a4) {
        return log("setCellColSpan", a0, a1, a2, a3, a4);
    }

    public static int setCellShd(int a0, int a1, int a2, int a3, java.lang.String a4, java.lang.String a5, java.lang.String a6) {
        return log("setCellShd", a0, a1, a2, a3, a4, a5, a6);
    }

    public static int setCellBorder(int a0, int a1, int a2, int a3, java.lang.String a4, java.lang.String a5, java.lang.String a6) {
        return log("setCellBorder", a0, a1, a2, a3, a4, a5, a6);
    }

    public static int setCellWidth(int a0, int a1, int a2, int a3, java.lang.String a4, int a5) {
        return log("setCellWidth", a0, a1, a2, a3, a4, a5);
    }
}
