package com.orvel.docx;

/** A document class that does nothing: the benchmark of the Word bridge's own cost. */
public final class Ov2Docx {
    private Ov2Docx() {}

    public static int newTable(int doc, int rows, int cols, int width, int b, int add) { return 0; }

    public static int modCell(int doc, int table, int row, int col, int n, String text) { return 0; }
}
