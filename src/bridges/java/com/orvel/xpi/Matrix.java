package com.orvel.xpi;

/** The classic matrices, by a name, r(name), e(name), e(b) or e(V). */
public final class Matrix {
    private Matrix() {}

    /** All elements row by row; null when there is no such matrix or it is empty. */
    public static native double[] getMatrix(String ref);

    /** The number of rows; -1 when there is no such matrix. */
    public static native int getMatrixRow(String ref);

    /** The number of columns; -1 when there is no such matrix. */
    public static native int getMatrixCol(String ref);

    /** The row names, one per row; null on any failure. */
    public static native String[] getMatrixRowNames(String ref);

    /** The column names, one per column; null on any failure. */
    public static native String[] getMatrixColNames(String ref);
}
