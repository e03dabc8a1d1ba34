package com.orvel.xpi;

import java.io.PrintWriter;
import java.io.StringWriter;

/** Services of the engine for Java code, and the Java side of the engine's own needs. */
public final class XPIToolkit {
    private XPIToolkit() {}

    /** Prints the text as ovtx markup in the Results, line by line, and flushes. */
    public static native void display(String text);

    /** Prints the text as error text, line by line. */
    public static native void error(String text);

    /** With debug on prints like error and gives true; otherwise prints nothing. */
    public static native boolean errorDebug(String text);

    /** Counts one poll (the interface gets a pass now and then); the break flag, non-zero after Break. */
    public static native int pollstd();

    /** Gives the interface a pass now; the break flag. */
    public static native int pollnow();

    /** The engine's next temporary name. */
    public static native String getTempName();

    /** The path of the engine's next temporary file (not created). */
    public static native String getTempFile();

    public static native String getWorkingDir();

    /** Whether the text is a valid name that is not reserved. */
    public static native boolean isValidName(String name);

    /** The caller's version, for example 14.2. */
    public static native double getCallerVersion();

    /** The value by a numeric display format; null for an invalid format. */
    public static native String formatValue(double value, String format);

    /** The text of an exception's stack trace, as the engine prints it after a failed call. */
    public static String stackTraceToString(Exception e) {
        StringWriter text = new StringWriter();
        PrintWriter out = new PrintWriter(text);
        e.printStackTrace(out);
        out.flush();
        return text.toString();
    }

    /** Asks the Java collector to run (the engine's discard and jniinit under debug). */
    public static void callGC() {
        System.gc();
        System.runFinalization();
    }
}
