package com.orvel.xpi;

/** The matrix language's global variables, read only; indexes count from 0. */
public final class Trelm {
    private Trelm() {}

    /** A real global's elements row by row; null for other types, absent names and empty matrices. */
    public static native double[] getTrelmReal(String name);

    /** A complex global's elements row by row, each as its real and imaginary part; null otherwise. */
    public static native double[] getTrelmComp(String name);

    /** A string global's elements row by row; null otherwise. */
    public static native String[] getTrelmString(String name);

    /** The number of rows; -1 when there is no such global. */
    public static native long getTrelmRowTotal(String name);

    /** The number of columns; -1 when there is no such global. */
    public static native long getTrelmColTotal(String name);

    /** Element (i, j) of a real global; the missing value otherwise. */
    public static native double getTrelmRealAt(String name, long i, long j);

    /** Element (i, j) of a complex global as its real and imaginary part; null otherwise. */
    public static native double[] getTrelmCompAt(String name, long i, long j);

    /** Element (i, j) of a string global; "" otherwise. */
    public static native String getTrelmStringAt(String name, long i, long j);

    /** "real", "complex", "string", "pointer", "struct" or "class"; "" when there is no such global. */
    public static native String getTrelmEltype(String name);
}
